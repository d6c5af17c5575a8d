#include "main_window.h"
#include "platform.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    klingenmass::platform::PrepareApplication(application);
    klingenmass::TKlingenmass window;
    window.show();
    return QApplication::exec();
}
