/*
 * Carries a Qt program from its start to its message windows. StartupGuard swaps in its own
 * message handler and holds back what Qt says until Started() replays it or a fatal message ends
 * the process. PrepareApplication() then sets names, icon and translations on the existing
 * application object. The box functions share ShowBox(), and ShowCurrentException() turns a caught
 * exception into an error box. The guard's state lives in file-level variables, so it serves one
 * guard at a time.
 */
#include "platform.h"

#include "application_info.h"
#include "modifier_rule.h"

#include <QApplication>
#include <QFileInfo>
#include <QFontDatabase>
#include <QIcon>
#include <QLibraryInfo>
#include <QMessageBox>
#include <QTranslator>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <exception>

namespace klingenmass::platform {

namespace {

const QString kApplicationId = QString::fromLatin1(application::Id);

} // namespace

QString ProgramTitleFromPath(const QString &programPath)
{
    const QString fileName = QFileInfo(programPath).fileName();
    // Without a full stop indexOf() gives -1, and left(-1) keeps the whole name. "/opt/ABC.v2.exe"
    // gives "ABC" here and "Abc" below.
    const QString stem = fileName.left(fileName.indexOf(QLatin1Char('.')));
    return stem.left(1) + stem.mid(1).toLower();
}

QString ProgramTitle()
{
    return ProgramTitleFromPath(QCoreApplication::applicationFilePath());
}

namespace {

struct HeldMessage {
    QtMsgType type;
    // A copy, because the context's category pointer need not outlive the handler call.
    QByteArray category;
    QString text;
};

QtMessageHandler handlerBeforeStart = nullptr;
QList<HeldMessage> heldMessages;

bool DisplayUnreachable()
{
    return std::any_of(heldMessages.cbegin(), heldMessages.cend(), [](const HeldMessage &held) {
        return held.text.contains(QLatin1String("could not connect to display"));
    });
}

// A missing display is the common case and gets one clear line. Anything
// else that stops Qt is rarer and needs its diagnostics, so those follow.
[[noreturn]] void GiveUp(const QString &fatal)
{
    if (DisplayUnreachable()) {
        std::fputs("Klingenmass: Keine grafische Anzeige erreichbar (DISPLAY oder WAYLAND_DISPLAY prüfen).\n",
                   stderr);
    } else {
        std::fputs("Klingenmass: Die grafische Oberfläche konnte nicht starten.\n", stderr);
        for (const HeldMessage &held : heldMessages)
            std::fprintf(stderr, "%s\n", held.text.toLocal8Bit().constData());
        // The fatal message was not added to the held ones, so it is printed separately, last.
        std::fprintf(stderr, "%s\n", fatal.toLocal8Bit().constData());
    }
    // Ends at once without destructors or exit handlers, and before Qt can abort.
    std::_Exit(1);
}

void HoldOrGiveUp(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (type == QtFatalMsg)
        GiveUp(message);
    heldMessages.append({type, QByteArray(context.category), message});
}

} // namespace

StartupGuard::StartupGuard()
{
    handlerBeforeStart = qInstallMessageHandler(HoldOrGiveUp);
}

StartupGuard::~StartupGuard()
{
    Started();
}

void StartupGuard::Started()
{
    // Null once the messages were passed on, so the destructor does nothing after an explicit
    // Started().
    if (!handlerBeforeStart)
        return;
    // Restored before the replay, so that a message raised meanwhile goes straight to the earlier
    // handler instead of being held.
    qInstallMessageHandler(handlerBeforeStart);
    for (const HeldMessage &held : std::exchange(heldMessages, {})) {
        const QMessageLogContext context(nullptr, 0, nullptr, held.category.constData());
        handlerBeforeStart(held.type, context, held.text);
    }
    handlerBeforeStart = nullptr;
}

void PrepareApplication(QApplication &application)
{
    QApplication::setApplicationDisplayName(ProgramTitle());
    QGuiApplication::setDesktopFileName(kApplicationId);
    // Qt names the X11 window class after the application: the desktop's
    // StartupWMClass then finds the window.
    QCoreApplication::setApplicationName(kApplicationId);
    QIcon icon;
    // Both %1 take the size, giving for instance ":/icons/48x48/" before the file name.
    for (const int size : {48, 32})
        icon.addFile(QStringLiteral(":/icons/%1x%1/%2.png").arg(size).arg(kApplicationId), QSize(size, size));
    QApplication::setWindowIcon(icon);
    // Without the catalogue Qt's own texts stay English; that is no reason to fail.
    auto *translator = new QTranslator(&application);
    if (translator->load(QLocale(QLocale::German, QLocale::Germany), QStringLiteral("qtbase"),
                         QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(translator);
}

namespace {

void ShowBox(QWidget *parent, QMessageBox::Icon icon, const QString &text)
{
    QMessageBox box(icon, ProgramTitle(), text, QMessageBox::Ok, parent);
    // Keeps Qt from reading markup in a message that quotes user text.
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

} // namespace

void ShowMessage(QWidget *parent, const QString &text)
{
    ShowBox(parent, QMessageBox::NoIcon, text);
}

QString ErrorBoxText(const QString &message)
{
    // Compares character codes: letters and digits lie above the full stop (46) and get one added,
    // while "." and "!" (33) stay as they are. The empty check must precede back().
    if (!message.isEmpty() && message.back() > QLatin1Char('.'))
        return message + QLatin1Char('.');
    return message;
}

void ShowErrorBox(QWidget *parent, const QString &message)
{
    ShowBox(parent, QMessageBox::Critical, ErrorBoxText(message));
}

void ShowCurrentException(QWidget *owner) noexcept
{
    try {
        // Rethrows the exception being handled, so this may only be called from within a catch
        // block; with none active the program terminates.
        throw;
    } catch (const ConversionError &error) {
        ShowErrorBox(owner, QString::fromStdString(error.Message()));
    } catch (const std::exception &error) {
        ShowErrorBox(owner, QString::fromUtf8(error.what()));
    } catch (...) {
        ShowErrorBox(owner, QStringLiteral("Unbekannter Fehler"));
    }
}

QFont ResolveFont(const QStringList &families, int pixelSize, bool bold)
{
    QFont font;
    const QStringList installed = QFontDatabase::families();
    for (const QString &family : families) {
        // The first installed family in the caller's order wins; if none is installed, the font
        // keeps the application's default family.
        if (installed.contains(family, Qt::CaseInsensitive)) {
            font.setFamily(family);
            break;
        }
    }
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    return font;
}

} // namespace klingenmass::platform
