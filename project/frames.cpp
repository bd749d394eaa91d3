#include "project/frames.h"

#include "editor/frmmain.h"
#include "images/frmfiles.h"
#include "project/frameops.h"
#include "project/model.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QScrollBar>

namespace {

constexpr int TwipsPerPixel = 15;
const QString NoFramesText = QStringLiteral("<No Frames Currently Specified>");

frmMain *Main()
{
    return qobject_cast<frmMain *>(MainForm);
}

// A new strip member made like its template (hidden until placed).
QLabel *CopyThumbnail(const QLabel *tpl, QWidget *holder, int k)
{
    auto *t = new QLabel(holder);
    t->setObjectName(QStringLiteral("ledframe(%1)").arg(k));
    t->resize(tpl->size());
    t->setScaledContents(tpl->hasScaledContents());
    t->setFrameShape(tpl->frameShape());
    t->setAlignment(tpl->alignment());
    t->setFocusPolicy(tpl->focusPolicy());
    t->setAcceptDrops(tpl->acceptDrops());
    t->hide();
    return t;
}

QLabel *CopyNumberLabel(const QLabel *tpl, QWidget *holder, int k)
{
    auto *l = new QLabel(holder);
    l->setObjectName(QStringLiteral("lblFrame(%1)").arg(k));
    l->setGeometry(tpl->geometry());
    l->setAlignment(tpl->alignment());
    l->setAcceptDrops(tpl->acceptDrops());
    l->hide();
    return l;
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

// The thumbnail at a strip position. Positions are unique among loaded
// members, so the first match in index order is the only one; the search
// starts at the newest member, where the strip's end usually is.
QLabel *ThumbnailAtPosition(const frmMain *w, int position)
{
    const QString tag = QString::number(position);
    for (auto it = w->ledframe.cend(); it != w->ledframe.cbegin();) {
        --it;
        if (it.key() < 1 || !it.value())
            continue;
        if (frmMain::StripTag(it.value()).trimmed() == tag)
            return it.value();
    }
    return w->ThumbnailAt(position);  // a tag written differently ("03")
}

} // namespace

bool LoadPictureInto(QLabel *box, const QString &file)
{
    return box && ShowPicture(box, file);
}

void AddFrameFile(const QString &file)
{
    // Missing files and other types are passed over without a word.
    if (!IsAcceptableFrameFile(file))
        return;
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
}

void LoadFrameImage(qint32 frame)
{
    Animation &seq = CurrentSequence();
    if (frame < 1 || frame > seq.FrameCount())
        return;  // no such frame: the strip keeps matching the frame list
    const FrameEntry &entry = seq.FrameList[frame];

    ++FramesShown;
    ++LastStripIndex;
    const int k = LastStripIndex;
    ProjectDirty = true;

    frmMain *w = Main();
    if (!w || !w->picFrameHolder || !w->ledframe.value(0) || !w->lblFrame.value(0)) {
        // No strip to show it in: the extent is still the frame's.
        RaiseExtent(seq, FrameImageSize(entry.ImageFile));
        return;
    }
    QLabel *tplThumb = w->ledframe.value(0);
    QLabel *tplLabel = w->lblFrame.value(0);
    QLabel *thumb = CopyThumbnail(tplThumb, w->picFrameHolder, k);
    QLabel *number = CopyNumberLabel(tplLabel, w->picFrameHolder, k);
    w->ledframe[k] = thumb;
    w->lblFrame[k] = number;
    // The strip's mouse and drop handlers see the new pair through the window.
    thumb->installEventFilter(w);
    number->installEventFilter(w);

    QSize size;
    ShowPicture(thumb, entry.ImageFile, &size);  // unreadable: an empty thumbnail keeps its place
    number->setText(entry.Order);
    thumb->setToolTip(entry.ImageFile);

    RaiseExtent(seq, size);
    if (size.isValid()) {
        if (size.width() > MaxFrameWidth)
            MaxFrameWidth = qint16(qMin(size.width(), 32767));
        if (size.height() > MaxFrameHeight)
            MaxFrameHeight = qint16(qMin(size.height(), 32767));
    }

    // Right after the previous last thumbnail (the parked template for the first).
    int prevLeft, prevWidth;
    if (const QLabel *prev = FramesShown == 1 ? tplThumb : ThumbnailAtPosition(w, FramesShown - 1)) {
        prevLeft = prev->x() * TwipsPerPixel;
        prevWidth = prev->width() * TwipsPerPixel;
    } else {
        prevWidth = tplThumb->width() * TwipsPerPixel;
        prevLeft = (FramesShown - 2) * prevWidth;  // on the slot grid
    }
    const int containerWidth = w->picContainer ? w->picContainer->width() * TwipsPerPixel
                                               : StripContainerWidth;
    const StripPlacement place = PlaceNextThumbnail(prevLeft, prevWidth, containerWidth);
    w->picFrameHolder->resize(place.holderWidth / TwipsPerPixel, w->picFrameHolder->height());
    if (w->HScroll1)
        w->HScroll1->setMaximum(place.scrollMax);

    const int left = place.left / TwipsPerPixel;
    thumb->move(left, 0);
    number->move(left, tplLabel->y());

    const QString tag = QString::number(FramesShown);
    frmMain::SetStripTag(thumb, tag);
    frmMain::SetStripTag(number, tag);
    thumb->setAccessibleName(QStringLiteral("Frame ") + tag);
    number->setAccessibleName(QStringLiteral("Loading order of frame ") + tag);
    thumb->show();
    number->show();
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
}

void MoveFrame(qint32 a, qint32 b)
{
    if (MoveFrameOrder(CurrentSequence().FrameList, a, b) && a != b)
        ProjectDirty = true;
}

void MoveFrameFile(qint32 a, qint32 b)
{
    if (MoveFramePicture(CurrentSequence().FrameList, a, b) && a != b)
        ProjectDirty = true;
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
