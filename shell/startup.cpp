#include "shell/startup.h"

#include "shell/globals.h"

#include <QApplication>
#include <QMainWindow>

int RunVelk(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QMainWindow w;
    w.setWindowTitle(ProgramTitle);
    w.show();
    return app.exec();
}
