// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QApplication>

namespace klingenmass {

namespace platform {

// Names the program (its title for the task bar, its ID for the desktop
// entry), gives its windows the program's icon, loads Qt's German texts
// for its own dialogs and menus, and lets a write past the file-size limit
// fail like one to a full disk.
void PrepareApplication(QApplication &application);

} // namespace platform

// The program's application object, prepared as above. Its event delivery
// is the last net under every handler: an exception that escapes one, be it
// from our code or from Qt's own (out of memory while pasting, say), is shown
// in the error box, and the program goes on with the event it was handling
// dropped. Every key passes the type-ahead watch on its way (type_ahead.h).
class Application : public QApplication {
    Q_OBJECT

public:
    Application(int &argc, char **argv);

    bool notify(QObject *receiver, QEvent *event) override;
};

} // namespace klingenmass
