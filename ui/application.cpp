// SPDX-License-Identifier: GPL-3.0-or-later
#include "application.h"

#include "application_info.h"
#include "handler_boundary.h"
#include "message_boxes.h"
#include "pointer_buttons.h"
#include "type_ahead.h"

#include <QIcon>
#include <QLibraryInfo>
#include <QTranslator>

#include <csignal>

namespace klingenmass {

namespace platform {

void PrepareApplication(QApplication &application)
{
    // By default a write past the file-size limit (ulimit -f) ends the
    // process, and the unsaved log with it; ignored, the write fails and
    // the save shows its error box.
    std::signal(SIGXFSZ, SIG_IGN);
    QApplication::setApplicationDisplayName(ProgramTitle());
    const QString id = QString::fromLatin1(klingenmass::application::Id);
    QGuiApplication::setDesktopFileName(id);
    // Qt names the X11 window class after the application: the desktop's
    // StartupWMClass then finds the window.
    QCoreApplication::setApplicationName(id);
    QIcon icon;
    for (const int size : {48, 32})
        icon.addFile(QStringLiteral(":/icons/%1x%1/%2.png").arg(size).arg(id), QSize(size, size));
    QApplication::setWindowIcon(icon);
    // Without the catalogue Qt's own texts stay English; that is no reason to fail.
    auto *translator = new QTranslator(&application);
    if (translator->load(QLocale(QLocale::German, QLocale::Germany), QStringLiteral("qtbase"),
                         QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(translator);
    TakeButtonsFromPointingDevice(application);
}

} // namespace platform

Application::Application(int &argc, char **argv) : QApplication(argc, argv)
{
    platform::PrepareApplication(*this);
}

bool Application::notify(QObject *receiver, QEvent *event)
{
    if (platform::KeyboardTypeAhead().Drops(receiver, event))
        return true;
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        // Reported, so dealt with: nobody else is to act on a half-handled event.
        platform::ShowCurrentException(activeWindow());
        return true;
    }
}

} // namespace klingenmass
