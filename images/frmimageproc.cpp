#include "images/frmimageproc.h"

frmImageProc *frmImageProc::self = nullptr;

frmImageProc::frmImageProc(QWidget *parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("frmImageProc"));
    setWindowTitle(QStringLiteral("Image Processing"));
    setAttribute(Qt::WA_DeleteOnClose);
    resize(480, 360);
}

frmImageProc *frmImageProc::instance()
{
    if (!self) {
        self = new frmImageProc;
        QObject::connect(self, &QObject::destroyed, [] { self = nullptr; });
    }
    return self;
}
