#include "main_window.h"
#include "platform.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    klingenmass::platform::StartupGuard startup;
    QApplication application(argc, argv);
    startup.Started();
    klingenmass::platform::PrepareApplication(application);
    klingenmass::TKlingenmass window;
    window.show();
    return QApplication::exec();
}
