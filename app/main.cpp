#include "command_line.h"
#include "main_window.h"
#include "platform.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    if (const auto exitCode = klingenmass::command_line::Answer(argc, argv))
        return *exitCode;
    klingenmass::platform::StartupGuard startup;
    QApplication application(argc, argv);
    startup.Started();
    klingenmass::platform::PrepareApplication(application);
    klingenmass::TKlingenmass window;
    window.show();
    return QApplication::exec();
}
