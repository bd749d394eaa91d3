/*
 * Keeps one lazily created widget whose child labels hold the pictures, and hands these out as
 * pixmaps. Pressing a button saves its picture in toolSlot and releasing it puts back whatever the
 * slot holds. There is one slot for all buttons, so a press must be followed by the restore of the
 * same button before another is pressed.
 */
#include "shell/artwork.h"

#include "resources/pictures.h"

#include <QPainter>
#include <QPointer>

namespace {
// A QPointer turns null if the widget is destroyed, so instance() would then build a new one
// instead of returning a dangling pointer.
QPointer<frmArtwork> artwork;

QLabel *imageControl(QWidget *parent, const QString &name, const QImage &picture)
{
    auto *label = new QLabel(parent);
    label->setObjectName(name);
    label->setPixmap(QPixmap::fromImage(picture));
    label->resize(picture.size());
    return label;
}
} // namespace

frmArtwork::frmArtwork()
{
    setObjectName(QStringLiteral("frmArtwork"));
    picTool = new QLabel(this);
    picTool->setObjectName(QStringLiteral("picTool"));
    picTool->resize(390 / 15, 360 / 15);
    imgAnimPlay = imageControl(this, QStringLiteral("imgAnimPlay"), PlayFacePicture());
    imgAnimFrame = imageControl(this, QStringLiteral("imgAnimFrame"), StepFacePicture());
    imgAnimStop = imageControl(this, QStringLiteral("imgAnimStop"), StopFacePicture());
    // The position in the list is the stage number, which ArtworkTrash() relies on.
    for (int i = 0; i < 4; ++i)
        imgTrash << imageControl(this, QStringLiteral("imgTrash(%1)").arg(i), GuillotinePicture(i));
}

frmArtwork::~frmArtwork() = default;

frmArtwork *frmArtwork::instance()
{
    if (!artwork)
        artwork = new frmArtwork;  // never shown; lives with the program
    return artwork;
}

QPixmap ArtworkPlayFace() { return frmArtwork::instance()->imgAnimPlay->pixmap(); }
QPixmap ArtworkStepFace() { return frmArtwork::instance()->imgAnimFrame->pixmap(); }
QPixmap ArtworkStopFace() { return frmArtwork::instance()->imgAnimStop->pixmap(); }

QPixmap ArtworkTrash(int stage)
{
    frmArtwork *a = frmArtwork::instance();
    // QList::value() gives a null pointer for an index out of range, so the clamp protects the
    // call through it.
    return a->imgTrash.value(qBound(0, stage, 3))->pixmap();
}

void PressToolImage(QLabel *button)
{
    if (!button)
        return;
    frmArtwork *a = frmArtwork::instance();
    a->toolSlot = button->pixmap();
    // The copy detaches when painted on, so toolSlot keeps the raised picture.
    QPixmap pressed = a->toolSlot;
    if (!pressed.isNull()) {
        QPainter p(&pressed);
        p.setPen(Qt::black);
        // Only the top and left edges of the outline fall on the picture.
        p.drawLine(0, 0, pressed.width() - 1, 0);
        p.drawLine(0, 0, 0, pressed.height() - 1);
    }
    a->picTool->setPixmap(pressed);
    button->setPixmap(pressed);
}

void RestoreToolImage(QLabel *button)
{
    // The slot is not emptied, so a repeated restore gives the same picture again.
    if (button)
        button->setPixmap(frmArtwork::instance()->toolSlot);
}
