// The frame strip of the main window: the thumbnails of the current
// sequence's frames, and the frame fields of the URL page.
#include "editor/frmmain.h"

#include "editor/framestrip.h"
#include "images/frmfiles.h"
#include "platform/messages.h"
#include "project/frameops.h"
#include "project/model.h"
#include "shell/errors.h"
#include "shell/globals.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QScrollBar>
#include <QTimer>

namespace {

constexpr int TwipsPerPixel = 15;
const QString NoFramesText = QStringLiteral("<No Frames Currently Specified>");

frmMain *Main()
{
    return qobject_cast<frmMain *>(MainForm);
}

// The frame's picture, decoded at the display area of the box.
bool ShowPicture(QLabel *box, const QString &file, QSize *original = nullptr)
{
    const QImage img = ReadScaledImage(file, box->contentsRect().size(), original);
    if (img.isNull())
        return false;
    box->setPixmap(QPixmap::fromImage(img));
    return true;
}

} // namespace

bool LoadPictureInto(QLabel *box, const QString &file)
{
    return box && ShowPicture(box, file);
}

bool RefuseFrameBeyondLimit()
{
    if (CurrentSequence().FrameCount() < MaxSequenceFrames)
        return false;
    MsgBox(FrameLimitMessage, Msg::OkOnly | Msg::Exclamation);
    return true;
}

FrameAdded AddFrameFile(const QString &file)
{
    // Missing files and other types are passed over without a word.
    if (!IsAcceptableFrameFile(file))
        return FrameAdded::NotAFrame;
    if (RefuseFrameBeyondLimit())
        return FrameAdded::SequenceFull;
    if (frmFiles *files = frmFiles::existing(); files && files->lblFile) {
        files->lblFile->setText(QStringLiteral("Adding File ") + file);
        files->lblFile->repaint();
    }
    if (frmMain *w = Main(); w && w->cmbFrameURL)
        w->cmbFrameURL->setEnabled(true);

    const qint32 n = AppendFrame(CurrentSequence(), file);
    DragFrameIndex = -1;
    DropPosition = -1;
    LoadFrameImage(n);
    return FrameAdded::Added;
}

void LoadFrameImage(qint32 frame)
{
    Animation &seq = CurrentSequence();
    if (frame < 1 || frame > seq.FrameCount())
        return;  // no such frame: the strip keeps matching the frame list
    if (FramesShown >= MaxSequenceFrames)
        return;  // the counters stop at the most frames a sequence holds

    frmMain *w = Main();
    // Deletions leave member indices unused; at the last one the strip is
    // numbered afresh, so that no index wraps.
    if (LastStripIndex >= MaxSequenceFrames) {
        if (w)
            w->RenumberStrip();
        else
            LastStripIndex = FramesShown;  // no strip, no members to keep
    }
    // Read without a write access, which would copy a frame list still
    // shared with the project just read.
    const FrameEntry &entry = seq.FrameList.at(frame);
    ++FramesShown;
    ++LastStripIndex;
    const int k = LastStripIndex;
    ProjectDirty = true;

    const QLabel *tplThumb = w ? w->ledframe.value(0) : nullptr;
    if (!w || !w->picFrameHolder || !tplThumb || !w->lblFrame.value(0)) {
        // No strip to show it in: the extent is still the frame's.
        RaiseExtent(seq, FrameExtent(entry.ImageFile));
        return;
    }

    // Unreadable: an empty thumbnail keeps its place and adds no extent.
    frmMain::StripPicture pic;
    if (const auto kept = w->StripReuse.constFind(entry.ImageFile); kept != w->StripReuse.cend()) {
        pic = *kept;
    } else {
        pic.picture = ReadScaledImage(entry.ImageFile, w->ThumbnailArea(), &pic.size);
        // Kept for every frame: three bytes a pixel where no pixel is transparent.
        if (!pic.picture.isNull() && !pic.picture.hasAlphaChannel())
            pic.picture.convertTo(QImage::Format_RGB888);
        pic.file = entry.ImageFile;
    }
    RaiseExtent(seq, pic.size);
    if (pic.size.isValid()) {
        if (pic.size.width() > MaxFrameWidth)
            MaxFrameWidth = qint16(qMin(pic.size.width(), 32767));
        if (pic.size.height() > MaxFrameHeight)
            MaxFrameHeight = qint16(qMin(pic.size.height(), 32767));
    }

    // Right after the previous last thumbnail (the parked template for the
    // first); every thumbnail is a copy of the template, so the previous one
    // stands on the slot grid.
    const int slot = tplThumb->width() * TwipsPerPixel;
    const int prevLeft = FramesShown == 1 ? tplThumb->x() * TwipsPerPixel : (FramesShown - 2) * slot;
    const int containerWidth = w->picContainer ? w->picContainer->width() * TwipsPerPixel
                                               : StripContainerWidth;
    const StripPlacement place = PlaceNextThumbnail(prevLeft, slot, containerWidth);
    w->picFrameHolder->resize(place.holderWidth / TwipsPerPixel, w->picFrameHolder->height());
    if (w->HScroll1)
        w->HScroll1->setMaximum(place.scrollMax);

    w->LoadStripPair(k, FramesShown, pic, entry.Order);
}

void RefreshAllFrames()
{
    FramesShown = 0;
    // Every sequence gets its own extent now, not only the one shown.
    for (int i = 0; i < Animations.size(); ++i)
        if (i != CurrentAnimation)
            ComputeExtent(Animations[i]);
    Animation &seq = CurrentSequence();
    seq.AnimWidth = 0;
    seq.AnimHeight = 0;
    frmMain *w = Main();
    QWidget *holder = w ? w->picFrameHolder : nullptr;
    const bool updates = holder && holder->updatesEnabled();
    if (holder)
        holder->setUpdatesEnabled(false);  // one repaint for the whole strip
    const qint32 n = seq.FrameCount();
    for (qint32 j = 1; j <= n; ++j)
        LoadFrameImage(j);
    if (holder)
        holder->setUpdatesEnabled(updates);
    if (w) {
        // Until the program next waits for events, the files cannot have
        // changed since they were decoded: showing this sequence again (the
        // Open command does) may take the pictures from the strip.
        w->StripFresh = true;
        QTimer::singleShot(0, w, [w] { w->StripFresh = false; });
    }
}

void ShowFrameFields(qint32 frame)
{
    frmMain *w = Main();
    if (!w || !w->txtFrame || !w->cmbFrameURL)
        return;
    if (FramesShown == 0) {
        w->txtFrame->setText(NoFramesText);
        w->cmbFrameURL->setEditText(QString());
        return;
    }
    const Animation &seq = CurrentSequence();
    if (frame < 1 || frame > seq.FrameCount())
        return;
    const FrameEntry &entry = seq.FrameList[frame];
    if (w->ledAssociations)
        ShowPicture(w->ledAssociations, entry.ImageFile);
    w->txtFrame->setText(entry.ImageFile);
    w->cmbFrameURL->setEditText(entry.LinkURL);
}
