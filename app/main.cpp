#include "main_window.h"
#include "platform.h"

int main(int argc, char *argv[])
{
    klingenmass::platform::StartupGuard startup;
    klingenmass::Application application(argc, argv);
    klingenmass::TKlingenmass window;
    window.show();
    startup.Started();
    return QApplication::exec();
}
