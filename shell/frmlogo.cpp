/*
 * Keeps one hidden window alive as the holder of the logo, created by instance() and dropped by
 * unload().
 */
#include "shell/frmlogo.h"

#include "resources/pictures.h"

#include <QPointer>

namespace {
QPointer<frmLogo> logo;
}

frmLogo::frmLogo()
{
    setObjectName(QStringLiteral("frmLogo"));
    imgLogo = new QLabel(this);
    imgLogo->setObjectName(QStringLiteral("imgLogo"));
    imgLogo->setPixmap(QPixmap::fromImage(LogoPicture()));
    imgLogo->resize(imgLogo->pixmap().size());
}

frmLogo *frmLogo::instance()
{
    if (!logo)
        logo = new frmLogo;
    return logo;
}

bool frmLogo::isLoaded() { return !logo.isNull(); }

void frmLogo::unload()
{
    // Deleting null does nothing; after a real delete the QPointer reads null by itself.
    delete logo.data();
}
