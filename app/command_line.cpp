// SPDX-License-Identifier: GPL-3.0-or-later
#include "command_line.h"

#include "application_info.h"

#include <QCommandLineOption>
#include <QCommandLineParser>

#include <array>
#include <cstdio>

namespace klingenmass::command_line {

namespace {

// The exit code of a command line the program does not understand, as
// getopt-based tools use it.
constexpr int kUsageError = 2;

// Starts the usage line, the version line and both lines of an error message, so they agree on the
// name.
const QString kProgram = QString::fromLatin1(application::Name);

QCommandLineOption HelpOption()
{
    return {{QStringLiteral("h"), QStringLiteral("help")},
            QStringLiteral("zeigt diese Hilfe an und beendet das Programm")};
}

QCommandLineOption VersionOption()
{
    return {{QStringLiteral("v"), QStringLiteral("version")},
            QStringLiteral("zeigt die Versionsnummer an und beendet das Programm")};
}

// An option QApplication takes out of argv itself when it is built; the
// command line only has to let it through, with its value.
struct QtOption {
    const char *name;
    const char *value; // empty for a switch
    const char *description;
    bool joinedValue; // Qt also reads "-name=value"
};

constexpr std::array kQtOptions{
    QtOption{"style", "STIL", "zeichnet das Fenster im Qt-Stil STIL, etwa Fusion", true},
    QtOption{"stylesheet", "DATEI", "gestaltet das Fenster nach dem Qt-Stylesheet in DATEI", true},
    QtOption{"platform", "NAME", "nimmt die Qt-Plattform NAME (xcb, wayland, offscreen)", false},
    QtOption{"platformtheme", "THEMA", "nimmt das Plattformthema THEMA für Qts eigene Dialoge", false},
    QtOption{"platformpluginpath", "ORDNER", "sucht die Plattform-Plugins von Qt auch in ORDNER", false},
    QtOption{"plugin", "NAME", "lädt zusätzlich das Qt-Plugin NAME (etwa für Eingabegeräte)", false},
    QtOption{"display", "ANZEIGE", "öffnet das Fenster auf der X-Anzeige ANZEIGE", false},
    QtOption{"qwindowgeometry", "GEOMETRIE", "legt Größe und Lage des Fensters fest (BREITExHÖHE+X+Y)",
             false},
    QtOption{"qwindowtitle", "TITEL", "zeigt TITEL als Titel des Fensters", false},
    QtOption{"qwindowicon", "DATEI", "zeigt das Bild in DATEI als Symbol des Fensters", false},
    QtOption{"reverse", "", "ordnet das Fenster von rechts nach links an", false},
    // The desktop's session manager starts the program again with the session
    // it was saved in.
    QtOption{"session", "SITZUNG", "setzt die Sitzung SITZUNG der Sitzungsverwaltung fort", false},
};

// Joins the names in the order the option was built with, one dash for a single letter and two for
// longer names: "h" and "help" become "-h, --help".
QString OptionNames(const QCommandLineOption &option)
{
    QStringList names;
    for (const QString &name : option.names())
        names << (name.size() == 1 ? QStringLiteral("-") : QStringLiteral("--")) + name;
    return names.join(QStringLiteral(", "));
}

QString OptionNames(const QtOption &option)
{
    const QString name = QLatin1Char('-') + QLatin1String(option.name);
    return *option.value ? name + QLatin1Char(' ') + QLatin1String(option.value) : name;
}

QString OptionLine(const QString &names, const QString &description)
{
    // Wide enough for the longest Qt option, so every description starts in one column.
    constexpr int kNamesWidth = 27;
    return QStringLiteral("  %1  %2\n").arg(names.leftJustified(kNamesWidth), description);
}

// Qt's own help text has English headings; this one is German and keeps the
// layout help2man reads into the manual page: each heading ending in a colon
// becomes a section of it.
QString HelpText(const QList<QCommandLineOption> &options)
{
    QString text = QStringLiteral("Aufruf: %1 [OPTION]\n").arg(kProgram);
    text += QStringLiteral("Vergleicht zwei Waffen für den Kampf am Spieltisch: Attacke- und Paradewert\n"
                           "beider Waffen ergeben die Modifikatoren der einen gegen die andere, die das\n"
                           "Fenster in einer nummerierten Liste festhält.\n"
                           "Ohne Option öffnet sich das Fenster.\n\nOptionen:\n");
    for (const QCommandLineOption &option : options)
        text += OptionLine(OptionNames(option), option.description());
    text += QStringLiteral("\nQt-Optionen (auch mit zwei Strichen, etwa --style):\n");
    for (const QtOption &option : kQtOptions)
        text += OptionLine(OptionNames(option), QString::fromUtf8(option.description));
    return text;
}

QString VersionText()
{
    return QStringLiteral("%1 %2\n").arg(kProgram, QString::fromLatin1(application::Version));
}

QString UsageErrorText(const QString &problem)
{
    // The two-argument arg() fills both places in one pass, so a "%1" inside the user's own text
    // is left as typed.
    return QStringLiteral("%1: %2\n„%1 --help“ zeigt die möglichen Optionen.\n").arg(kProgram, problem);
}

// The argument as the user typed it, with its dashes and without a value.
QString TypedOption(const QString &optionName, const QStringList &arguments)
{
    for (const QString &argument : arguments.mid(1)) {
        const QString word = argument.section(QLatin1Char('='), 0, 0);
        // The parser reports names without dashes. For the name "foo", both "-foo" and "--foo=x"
        // match here and are returned as "-foo" and "--foo".
        if (word.startsWith(QLatin1Char('-')) &&
            QStringView(word).mid(word.startsWith(QStringLiteral("--")) ? 2 : 1) == optionName)
            return word;
    }
    return optionName;
}

// The parser fails on an unknown option or on a value given to one of the
// two switches ("--help=x").
QString ParseProblem(const QCommandLineParser &parser, const QStringList &arguments)
{
    // Unknown names come first, so "--foo=x" is reported as an unknown option, not as one that
    // takes no value.
    const QStringList unknown = parser.unknownOptionNames();
    if (!unknown.isEmpty())
        return QStringLiteral("unbekannte Option „%1“").arg(TypedOption(unknown.first(), arguments));
    for (const QString &argument : arguments.mid(1)) {
        if (argument.startsWith(QLatin1Char('-')) && argument.contains(QLatin1Char('=')))
            return QStringLiteral("die Option „%1“ nimmt keinen Wert an")
                .arg(argument.section(QLatin1Char('='), 0, 0));
    }
    return QStringLiteral("ungültige Befehlszeile");
}

const QtOption *FindQtOption(QStringView word)
{
    word = word.mid(word.startsWith(QStringLiteral("--")) ? 2 : 1);
    for (const QtOption &option : kQtOptions) {
        if (word == QLatin1String(option.name))
            return &option;
    }
    return nullptr;
}

// Drops Qt's options and their values from the arguments, so that only the
// program's own remain to be read. Returns what is wrong with a Qt option, if
// anything is.
std::optional<QString> DropQtOptions(QStringList &arguments)
{
    QStringList rest{arguments.mid(0, 1)};
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString &argument = arguments[i];
        if (!argument.startsWith(QLatin1Char('-'))) {
            rest << argument;
            continue;
        }
        const QString word = argument.section(QLatin1Char('='), 0, 0);
        const QtOption *option = FindQtOption(word);
        if (!option) {
            rest << argument;
            continue;
        }
        const bool joined = word.size() < argument.size();
        if (joined && !(*option->value && option->joinedValue)) {
            if (!*option->value)
                return QStringLiteral("die Option „%1“ nimmt keinen Wert an").arg(word);
            return QStringLiteral("die Option „%1“ erwartet ihren Wert als nächstes Argument").arg(word);
        }
        if (*option->value && !joined) {
            if (i + 1 == arguments.size())
                return QStringLiteral("die Option „%1“ braucht einen Wert").arg(word);
            ++i;
        }
    }
    arguments = rest;
    return std::nullopt;
}

} // namespace

std::optional<Reply> Read(const QStringList &commandLine)
{
    QStringList arguments = commandLine;
    if (const std::optional<QString> problem = DropQtOptions(arguments))
        return Reply{{}, UsageErrorText(*problem), kUsageError};

    const QList<QCommandLineOption> options{HelpOption(), VersionOption()};
    QCommandLineParser parser;
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.addOptions(options);

    if (!parser.parse(arguments))
        return Reply{{}, UsageErrorText(ParseProblem(parser, arguments)), kUsageError};
    if (!parser.positionalArguments().isEmpty())
        return Reply{
            {},
            UsageErrorText(
                QStringLiteral("unerwartetes Argument „%1“").arg(parser.positionalArguments().first())),
            kUsageError};
    if (parser.isSet(options[0]))
        return Reply{HelpText(options), {}, 0};
    if (parser.isSet(options[1]))
        return Reply{VersionText(), {}, 0};
    return std::nullopt;
}

std::optional<int> Answer(int argc, char *argv[])
{
    // Built from argv by hand because QCoreApplication::arguments() needs an application object,
    // and main() creates that only after this call.
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    const std::optional<Reply> reply = Read(arguments);
    if (!reply)
        return std::nullopt;
    // One of the two texts is empty in each reply, so both can be written unconditionally. The
    // output is UTF-8 whatever the locale.
    std::fputs(reply->standardOutput.toUtf8().constData(), stdout);
    std::fputs(reply->standardError.toUtf8().constData(), stderr);
    return reply->exitCode;
}

} // namespace klingenmass::command_line
