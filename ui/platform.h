#pragma once

// The small layer between the window's handlers and Qt: the program title,
// the modal message window, the error box and the boundary that keeps an
// exception from leaving an event handler.

#include <QFont>
#include <QString>
#include <QStringList>

#include <utility>

class QApplication;
class QWidget;

namespace klingenmass::platform {

// The program file's name without folder and without everything from its first
// full stop on, every letter after the first in lower case.
QString ProgramTitleFromPath(const QString &programPath);
QString ProgramTitle();

// Qt answers a missing display with several lines of plugin diagnostics and
// an abort. While the application object is being built, this holds Qt's
// messages back; if the start fails, the user reads one clear German line and
// the program exits with code 1. Started() passes the held messages on.
class StartupGuard {
public:
    StartupGuard();
    ~StartupGuard();
    StartupGuard(const StartupGuard &) = delete;
    StartupGuard &operator=(const StartupGuard &) = delete;

    void Started();
};

// Sets the display name and loads Qt's German texts for its own dialogs and menus.
void PrepareApplication(QApplication &application);

// A modal window with the text, one "OK" button and no icon.
void ShowMessage(QWidget *parent, const QString &text);

// The error box appends a full stop unless the message already ends in a
// character that sorts at or before ".".
QString ErrorBoxText(const QString &message);
void ShowErrorBox(QWidget *parent, const QString &message);

// Shows the exception being handled in the error box; call only from a catch block.
void ShowCurrentException(QWidget *owner) noexcept;

// Runs one event handler: an exception leaving it is shown in the error box,
// the rest of the handler is skipped and the program goes on. Qt's event loop
// must never see an exception.
template <typename Handler> void RunHandler(QWidget *owner, Handler &&handler) noexcept
{
    try {
        std::forward<Handler>(handler)();
    } catch (...) {
        ShowCurrentException(owner);
    }
}

// A slot for connect() that runs a member handler inside RunHandler.
template <typename Owner> auto Handler(Owner *owner, void (Owner::*handler)())
{
    return [owner, handler] { RunHandler(owner, [owner, handler] { (owner->*handler)(); }); };
}

// The first of the wanted typefaces that is installed, else the system's
// choice; asking only for installed families spares Qt a costly alias search.
QFont ResolveFont(const QStringList &families, int pixelSize, bool bold = false);

} // namespace klingenmass::platform
