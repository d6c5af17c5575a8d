// SPDX-License-Identifier: GPL-3.0-or-later
#include "command_line.h"

#include "application_info.h"

#include <QCommandLineOption>
#include <QCommandLineParser>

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

// Joins the names in the order the option was built with, one dash for a single letter and two for
// longer names: "h" and "help" become "-h, --help".
QString OptionNames(const QCommandLineOption &option)
{
    QStringList names;
    for (const QString &name : option.names())
        names << (name.size() == 1 ? QStringLiteral("-") : QStringLiteral("--")) + name;
    return names.join(QStringLiteral(", "));
}

// Qt's own help text has English headings; this one is German and keeps the
// layout help2man reads into the manual page.
QString HelpText(const QList<QCommandLineOption> &options)
{
    QString text = QStringLiteral("Aufruf: %1 [OPTION]\n").arg(kProgram);
    text += QStringLiteral("Vergleicht zwei Waffen für den Kampf am Spieltisch: Attacke- und Paradewert\n"
                           "beider Waffen ergeben die Modifikatoren der einen gegen die andere, die das\n"
                           "Fenster in einer nummerierten Liste festhält.\n"
                           "Ohne Option öffnet sich das Fenster.\n\nOptionen:\n");
    // Padding to 14 lines up the descriptions: "-h, --help" has 10 characters and "-v, --version"
    // 13. A longer list of names would not be cut but would push its description to the right.
    for (const QCommandLineOption &option : options)
        text += QStringLiteral("  %1  %2\n").arg(OptionNames(option).leftJustified(14), option.description());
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

} // namespace

std::optional<Reply> Read(const QStringList &arguments)
{
    // The order matters twice: Read() picks the options by index below, and the help text lists
    // them in this order.
    const QList<QCommandLineOption> options{HelpOption(), VersionOption()};
    QCommandLineParser parser;
    // Without this mode "-help" would be read as the separate letters h, e, l and p.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.addOptions(options);

    // parse() only reports failure, whereas process() would print its own message and exit.
    if (!parser.parse(arguments))
        return Reply{{}, UsageErrorText(ParseProblem(parser, arguments)), kUsageError};
    // Checked before the switches, so "--help foo" is an error with exit code 2, not a request for
    // help.
    if (!parser.positionalArguments().isEmpty())
        return Reply{
            {},
            UsageErrorText(
                QStringLiteral("unerwartetes Argument „%1“").arg(parser.positionalArguments().first())),
            kUsageError};
    // Help wins when both switches are given.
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
