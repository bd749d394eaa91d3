// Frame strip of the main window: scrolling, moving pictures and loading
// orders by drag and drop, adding the file manager's files, and deleting a
// frame on the guillotine.
//
// Every member of the strip arrays has a record of its position; only the
// members in and near the visible part have controls, made and let go as the
// strip scrolls or changes. Members are found by their position, never by
// index: removals leave holes in the arrays. A move only rotates positions
// between the members of one kind, so every control stays on the slot grid.
#include "editor/frmmain.h"

#include "editor/framestrip.h"
#include "editor/projectwindow.h"
#include "editor/stripdrag.h"
#include "images/frmfiles.h"
#include "platform/messages.h"
#include "project/frameops.h"
#include "project/frameremove.h"
#include "project/frames.h"
#include "project/model.h"
#include "shell/artwork.h"
#include "shell/errors.h"
#include "shell/files.h"
#include "shell/globals.h"
#include "shell/numbers.h"

#include <QApplication>
#include <QDrag>
#include <QDropEvent>
#include <QListWidget>
#include <QMimeData>
#include <QMouseEvent>
#include <QPixmap>
#include <QPointer>
#include <QScrollBar>
#include <QTimer>

namespace {

constexpr int kTwips = 15;
// Slots on either side of the visible part whose members keep controls, so
// that a short scroll finds them made.
constexpr int MarginSlots = 8;

const QString ReadyText = QStringLiteral("Ready to add files.");

// Index of a member (k >= 1) of a strip array that has this control; 0 when none.
int MemberIndex(const QMap<int, QLabel *> &members, const QObject *w)
{
    if (!w)
        return 0;
    for (auto it = members.cbegin(); it != members.cend(); ++it)
        if (it.key() >= 1 && it.value() == w)
            return it.key();
    return 0;
}

// The strip position of a thumbnail or label control; 0 for any other.
int PositionOf(const frmMain &w, const QWidget *c)
{
    if (const int k = MemberIndex(w.ledframe, c))
        return w.StripThumbs.positionOf(k);
    if (const int k = MemberIndex(w.lblFrame, c))
        return w.StripLabels.positionOf(k);
    return 0;
}

bool Covers(const StripArray &a, int lo, int hi)
{
    for (int p = lo; p <= hi; ++p)
        if (!a.at(p))
            return false;
    return true;
}

// Moves the thumbnails (thumbnail true) or the labels from position a to b,
// and the matching records. Nothing changes unless both are frames shown and
// every member between them is loaded, so strip and records stay in step.
bool MoveStripItem(frmMain &w, int a, int b, bool thumbnail)
{
    const int count = qMin(int(FramesShown), CurrentSequence().FrameCount());
    if (a == b || a < 1 || b < 1 || a > count || b > count)
        return false;
    StripArray &members = thumbnail ? w.StripThumbs : w.StripLabels;
    if (!Covers(members, qMin(a, b), qMax(a, b)))
        return false;
    if (thumbnail)
        MoveFrameFile(a, b);
    else
        MoveFrame(a, b);
    members.rotate(a, b);
    w.SyncStrip();
    return true;
}

// Lets a member's control go, if it has one.
void DropControl(QMap<int, QLabel *> &controls, int k)
{
    QLabel *c = k >= 1 ? controls.take(k) : nullptr;
    if (!c)
        return;
    c->hide();
    c->deleteLater();  // it may be the source of the drag that is ending
}

QListWidget *FileList()
{
    frmFiles *f = frmFiles::existing();
    return f ? f->File1 : nullptr;
}

bool IsFileList(const QWidget *source)
{
    const QListWidget *list = FileList();
    return list && source && (source == list || source == list->viewport());
}

void ShowReady()
{
    if (frmFiles *f = frmFiles::existing(); f && f->lblFile)
        f->lblFile->setText(ReadyText);
}

// Frames are added by reference to their files, which needs a project file
// to resolve against. False when the user does not save the project.
bool ProjectSavedForDrop()
{
    if (!ProjectPath().isEmpty())
        return true;
    MsgBox(QStringLiteral("Please save this animation, so ") + ProgramTitle
               + QStringLiteral(" can resolve relative references."),
           Msg::OkOnly | Msg::Exclamation, QStringLiteral("File Not Saved"));
    return SaveProject(0);
}

int Twips(double px) { return int(px * kTwips); }

// Mouse buttons and shift state as the handlers take them.
int ButtonCode(Qt::MouseButton b)
{
    switch (b) {
    case Qt::LeftButton: return 1;
    case Qt::RightButton: return 2;
    case Qt::MiddleButton: return 4;
    default: return 0;
    }
}

int ShiftCode(Qt::KeyboardModifiers m)
{
    return (m & Qt::ShiftModifier ? 1 : 0) | (m & Qt::ControlModifier ? 2 : 0) | (m & Qt::AltModifier ? 4 : 0);
}

// Turns the toolkit's mouse and drag events on the strip into the window's
// handlers. It watches every child of the holder, so the thumbnail pairs
// that the frame loading creates are covered from their creation on.
class StripEvents : public QObject {
public:
    explicit StripEvents(frmMain *w) : QObject(w), w_(w) {}

    void watch(QObject *o) { if (o) o->installEventFilter(this); }

    // The control a drag comes from: the toolkit's source when it knows it,
    // otherwise one of our own strip drags named by its data.
    QWidget *dropSource(const QDropEvent *e) const
    {
        if (auto *src = qobject_cast<QWidget *>(e->source())) {
            if (IsFileList(src))
                return FileList();
            return src;
        }
        bool thumbnail = false;
        int k = 0;
        if (!ReadStripDragData(e->mimeData(), &thumbnail, &k))
            return nullptr;
        return thumbnail ? w_->ledframe.value(k) : w_->lblFrame.value(k);
    }

protected:
    bool eventFilter(QObject *o, QEvent *e) override
    {
        switch (e->type()) {
        case QEvent::ChildAdded:
            if (o == w_->picFrameHolder)
                watch(static_cast<QChildEvent *>(e)->child());
            return false;
        case QEvent::MouseButtonPress: return mousePress(o, static_cast<QMouseEvent *>(e));
        case QEvent::MouseMove: return mouseMove(o, static_cast<QMouseEvent *>(e));
        case QEvent::MouseButtonRelease:
            if (o == pressed_)
                pressed_ = nullptr;
            release();
            return false;
        case QEvent::DragEnter:
        case QEvent::DragMove: return dragOver(o, static_cast<QDragMoveEvent *>(e));
        case QEvent::Drop: return drop(o, static_cast<QDropEvent *>(e));
        default: return false;
        }
    }

private:
    bool mousePress(QObject *o, QMouseEvent *e)
    {
        const int t = MemberIndex(w_->ledframe, o);
        const int l = t ? 0 : MemberIndex(w_->lblFrame, o);
        if (!t && !l)
            return false;
        const QPointF p = e->position();
        const int button = ButtonCode(e->button()), shift = ShiftCode(e->modifiers());
        if (t)
            w_->ledframe_MouseDown(t, button, shift, Twips(p.x()), Twips(p.y()));
        else
            w_->lblFrame_MouseDown(l, button, shift, Twips(p.x()), Twips(p.y()));
        pressed_ = static_cast<QLabel *>(o);
        pressPos_ = p.toPoint();
        // The pressed control stays while the strip scrolls under a drag.
        w_->StripHeldThumb = t;
        w_->StripHeldLabel = l;
        e->accept();
        return true;
    }

    // The drag starts once the pointer has moved a little with the button
    // held, so a plain click does not begin one.
    bool mouseMove(QObject *o, QMouseEvent *e)
    {
        if (o != pressed_ || e->buttons() == Qt::NoButton)
            return false;
        if ((e->position().toPoint() - pressPos_).manhattanLength() < QApplication::startDragDistance())
            return true;
        QPointer<QLabel> source = pressed_;
        pressed_ = nullptr;
        const int t = MemberIndex(w_->ledframe, source);
        const int k = t ? t : MemberIndex(w_->lblFrame, source);
        if (!k)
            return true;
        auto *drag = new QDrag(source);  // the toolkit deletes it when the drag ends
        drag->setMimeData(MakeStripDragData(t != 0, k));
        drag->setPixmap(source->grab());  // the control's picture follows the pointer
        drag->setHotSpot(pressPos_);
        drag->exec(Qt::MoveAction);
        release();  // the drag took the button's release
        return true;
    }

    void release()
    {
        if (!w_->StripHeldThumb && !w_->StripHeldLabel)
            return;
        w_->StripHeldThumb = 0;
        w_->StripHeldLabel = 0;
        w_->SyncStrip();
    }

    enum Target { None, Thumb, Label, Holder, Trash, LeftScroll, RightScroll };

    Target targetOf(QObject *o, int *index) const
    {
        if ((*index = MemberIndex(w_->ledframe, o)))
            return Thumb;
        if ((*index = MemberIndex(w_->lblFrame, o)))
            return Label;
        if (o == w_->picFrameHolder) return Holder;
        if (o == w_->imgTrash) return Trash;
        if (o == w_->imgLeftScroll) return LeftScroll;
        if (o == w_->imgRightScroll) return RightScroll;
        return None;
    }

    bool accepts(Target t, const QWidget *src) const
    {
        const bool thumb = MemberIndex(w_->ledframe, src) != 0;
        const bool label = MemberIndex(w_->lblFrame, src) != 0;
        const bool files = IsFileList(src);
        switch (t) {
        case Thumb: return thumb || files;
        case Label: return label;
        case Holder: return thumb || label || files;
        case Trash: return thumb;
        case LeftScroll:
        case RightScroll: return thumb || label;
        default: return false;
        }
    }

    // How a strip target answers a drag. Files are copied (the file list
    // never loses an entry to a drop here), the strip's own controls moved.
    // The toolkit sends a drag's moves and its drop only to the widget that
    // took its entry, so a strip control that refuses the source still takes
    // it, with no action: the drop then does not reach the strip behind it.
    // The scroll areas take dragged strip controls the same way, to see
    // every move over them, and never a drop.
    void answer(Target t, QWidget *src, QDropEvent *e) const
    {
        const bool drop = e->type() == QEvent::Drop;
        const bool scrollArea = t == LeftScroll || t == RightScroll;
        if (scrollArea && drop) {
            e->ignore();
            return;
        }
        if (!accepts(t, src) || scrollArea) {
            if (t == Thumb || t == Label || (scrollArea && accepts(t, src))) {
                e->setDropAction(Qt::IgnoreAction);
                e->accept();
            } else {
                e->ignore();
            }
            return;
        }
        const Qt::DropAction action = IsFileList(src) ? Qt::CopyAction : Qt::MoveAction;
        e->setDropAction(e->possibleActions() & action ? action : Qt::IgnoreAction);
        e->accept();
    }

    bool dragOver(QObject *o, QDragMoveEvent *e)
    {
        int index = 0;
        const Target t = targetOf(o, &index);
        if (t == None)
            return false;
        QWidget *src = dropSource(e);
        const QPointF p = e->position();
        const int state = e->type() == QEvent::DragEnter ? 0 : 2;
        if (t == LeftScroll)
            w_->imgLeftScroll_DragOver(src, Twips(p.x()), Twips(p.y()), state);
        else if (t == RightScroll)
            w_->imgRightScroll_DragOver(src, Twips(p.x()), Twips(p.y()), state);
        answer(t, src, e);
        return true;
    }

    bool drop(QObject *o, QDropEvent *e)
    {
        int index = 0;
        const Target t = targetOf(o, &index);
        if (t == None)
            return false;
        QWidget *src = dropSource(e);
        // The handlers may unload controls and open dialogs: answer the drag first.
        answer(t, src, e);
        const QPointF p = e->position();
        const int x = Twips(p.x()), y = Twips(p.y());
        switch (t) {
        case Thumb: w_->ledframe_DragDrop(index, src, x, y); break;
        case Label: w_->lblFrame_DragDrop(index, src, x, y); break;
        case Holder: w_->picFrameHolder_DragDrop(src, x, y); break;
        case Trash: w_->imgTrash_DragDrop(src, x, y); break;
        default: break;
        }
        return true;
    }

    frmMain *w_;
    QPointer<QLabel> pressed_;
    QPoint pressPos_;
};

// Scrolls the strip by delta units within the scroll bar's range.
void ScrollStrip(frmMain &w, int delta)
{
    QScrollBar *bar = w.HScroll1;
    const int value = qBound(bar->minimum(), bar->value() + delta, bar->maximum());
    if (value != bar->value())
        bar->setValue(value);  // runs HScroll1_Change
    else
        w.HScroll1_Change();
    w.update();
}

} // namespace

void frmMain::WireStrip()
{
    auto *events = new StripEvents(this);
    // New pairs copy the templates, drop acceptance included.
    for (QWidget *target : {static_cast<QWidget *>(ledframe.value(0)), static_cast<QWidget *>(lblFrame.value(0)),
                            picFrameHolder, static_cast<QWidget *>(imgTrash),
                            static_cast<QWidget *>(imgLeftScroll), static_cast<QWidget *>(imgRightScroll)}) {
        if (!target)
            continue;
        target->setAcceptDrops(true);
        events->watch(target);
    }
    for (auto it = ledframe.cbegin(); it != ledframe.cend(); ++it)
        if (it.key() >= 1) events->watch(it.value());
    for (auto it = lblFrame.cbegin(); it != lblFrame.cend(); ++it)
        if (it.key() >= 1) events->watch(it.value());
}

QLabel *frmMain::NumberLabelAt(int position) const
{
    const int k = StripLabels.at(position);
    return k ? lblFrame.value(k) : nullptr;
}

// --- Strip records and controls ------------------------------------------------

namespace {

// A new thumbnail control made like its template.
QLabel *CopyThumbnail(const QLabel *tpl, QWidget *holder, int k)
{
    auto *t = new QLabel(holder);
    t->hide();
    t->setObjectName(QStringLiteral("ledframe(%1)").arg(k));
    t->resize(tpl->size());
    t->setScaledContents(tpl->hasScaledContents());
    t->setFrameShape(tpl->frameShape());
    t->setAlignment(tpl->alignment());
    t->setFocusPolicy(tpl->focusPolicy());
    t->setAcceptDrops(tpl->acceptDrops());
    return t;
}

QLabel *CopyNumberLabel(const QLabel *tpl, QWidget *holder, int k)
{
    auto *l = new QLabel(holder);
    l->hide();
    l->setObjectName(QStringLiteral("lblFrame(%1)").arg(k));
    l->setGeometry(tpl->geometry());
    l->setAlignment(tpl->alignment());
    l->setAcceptDrops(tpl->acceptDrops());
    return l;
}

void SetIfChanged(QWidget *c, const QString &tag, const QString &name)
{
    if (frmMain::StripTag(c) != tag)
        frmMain::SetStripTag(c, tag);
    if (c->accessibleName() != name)
        c->setAccessibleName(name);
}

// Positions whose members have controls: the visible slots and a margin.
struct StripWindow {
    int lo = 1, hi = 0;
    bool holds(int p) const { return p >= lo && p <= hi; }
};

StripWindow VisibleWindow(const frmMain &w)
{
    StripWindow win;
    const QLabel *tpl = w.ledframe.value(0);
    if (!tpl || !w.picFrameHolder)
        return win;
    const int slot = qMax(1, tpl->width());
    const int seen = qMax(0, -w.picFrameHolder->x());
    const int view = w.picContainer ? w.picContainer->width() : w.picFrameHolder->width();
    win.lo = qMax(1, seen / slot + 1 - MarginSlots);
    win.hi = qMin(int(FramesShown), (seen + view) / slot + 1 + MarginSlots);
    return win;
}

// The slot of a position, in pixels of the holder.
int SlotLeft(const frmMain &w, int position)
{
    return (position - 1) * w.ledframe.value(0)->width();
}

void PlaceThumb(frmMain &w, int k)
{
    const int p = w.StripThumbs.positionOf(k);
    if (!p)
        return;
    QLabel *c = w.ledframe.value(k);
    if (!c) {
        c = CopyThumbnail(w.ledframe.value(0), w.picFrameHolder, k);
        w.ledframe[k] = c;
        c->installEventFilter(&w);  // F1 and the window's own watchers
        if (k < w.StripPictures.size()) {
            const frmMain::StripPicture &pic = w.StripPictures[k];
            if (!pic.picture.isNull())
                c->setPixmap(QPixmap::fromImage(pic.picture));
            c->setToolTip(pic.file);
        }
    }
    const QPoint at(SlotLeft(w, p), 0);
    if (c->pos() != at)
        c->move(at);
    const QString tag = QString::number(p);
    SetIfChanged(c, tag, QStringLiteral("Frame ") + tag);
    if (c->isHidden())
        c->show();
}

void PlaceLabel(frmMain &w, int k)
{
    const int p = w.StripLabels.positionOf(k);
    if (!p)
        return;
    QLabel *c = w.lblFrame.value(k);
    if (!c) {
        c = CopyNumberLabel(w.lblFrame.value(0), w.picFrameHolder, k);
        w.lblFrame[k] = c;
        c->installEventFilter(&w);
    }
    const QString caption = w.StripCaptions.value(k);
    if (c->text() != caption)
        c->setText(caption);
    const QPoint at(SlotLeft(w, p), w.lblFrame.value(0)->y());
    if (c->pos() != at)
        c->move(at);
    // The number itself is part of the name, so that it can be read out.
    const QString tag = QString::number(p);
    SetIfChanged(c, tag, QStringLiteral("Loading order of frame %1: %2").arg(tag, caption));
    if (c->isHidden())
        c->show();
}

// Lets go the controls of members that are gone or outside the window.
void TrimControls(QMap<int, QLabel *> &controls, const StripArray &members, const StripWindow &win, int held)
{
    for (auto it = controls.begin(); it != controls.end();) {
        const int k = it.key();
        const int p = k >= 1 ? members.positionOf(k) : 0;
        if (k >= 1 && (p == 0 || !(win.holds(p) || k == held))) {
            QLabel *c = it.value();
            it = controls.erase(it);
            if (c) {
                c->hide();
                c->deleteLater();
            }
        } else {
            ++it;
        }
    }
}

} // namespace

QSize frmMain::ThumbnailArea() const
{
    const QLabel *tpl = ledframe.value(0);
    return tpl ? tpl->contentsRect().size() : QSize();
}

void frmMain::LoadStripPair(int k, int position, const StripPicture &picture, const QString &caption)
{
    if (k < 1 || position < 1)
        return;
    if (StripPictures.size() <= k)
        StripPictures.resize(k + 1);
    if (StripCaptions.size() <= k)
        StripCaptions.resize(k + 1);
    StripPictures[k] = picture;
    StripCaptions[k] = caption;
    StripThumbs.load(k, position);
    StripLabels.load(k, position);
    if (!ledframe.value(0) || !lblFrame.value(0) || !picFrameHolder)
        return;
    if (VisibleWindow(*this).holds(position)) {
        PlaceThumb(*this, k);
        PlaceLabel(*this, k);
    }
}

QSize frmMain::StripExtent() const
{
    QSize extent(0, 0);
    for (int k = 1; k <= StripThumbs.lastIndex(); ++k)
        if (StripThumbs.isLoaded(k) && k < StripPictures.size() && StripPictures[k].size.isValid())
            extent = extent.expandedTo(StripPictures[k].size);
    return extent;
}

void frmMain::KeepStripPictures()
{
    StripReuse.clear();
    for (int k = 1; k <= StripThumbs.lastIndex() && k < StripPictures.size(); ++k)
        if (StripThumbs.isLoaded(k))
            StripReuse.insert(StripPictures[k].file, StripPictures[k]);
}

void frmMain::RenumberStrip()
{
    const int shown = qMin(int(FramesShown), CurrentSequence().FrameCount());
    const int value = HScroll1 ? HScroll1->value() : 0;
    const bool updates = picFrameHolder && picFrameHolder->updatesEnabled();
    if (picFrameHolder)
        picFrameHolder->setUpdatesEnabled(false);
    KeepStripPictures();
    Unload_images();
    StripHeldThumb = 0;
    StripHeldLabel = 0;
    FramesShown = 0;
    LastStripIndex = 0;
    for (int j = 1; j <= shown; ++j)
        LoadFrameImage(j);
    StripReuse.clear();
    if (HScroll1)
        HScroll1->setValue(value);
    if (picFrameHolder)
        picFrameHolder->setUpdatesEnabled(updates);
    SyncStrip();
}

void frmMain::SyncStrip()
{
    if (!ledframe.value(0) || !lblFrame.value(0) || !picFrameHolder)
        return;
    const StripWindow win = VisibleWindow(*this);
    TrimControls(ledframe, StripThumbs, win, StripHeldThumb);
    TrimControls(lblFrame, StripLabels, win, StripHeldLabel);
    for (int p = win.lo; p <= win.hi; ++p) {
        PlaceThumb(*this, StripThumbs.at(p));
        PlaceLabel(*this, StripLabels.at(p));
    }
    PlaceThumb(*this, StripHeldThumb);
    PlaceLabel(*this, StripHeldLabel);
}

// --- Starting a drag ---------------------------------------------------------

void frmMain::ledframe_MouseDown(int index, int, int, int, int)
{
    DragFrameIndex = qint16(index);
}

void frmMain::lblFrame_MouseDown(int index, int, int, int, int)
{
    DragFrameIndex = qint16(index);
}

// --- Drops -------------------------------------------------------------------

void frmMain::ledframe_DragDrop(int index, QWidget *source, int, int)
{
    // The target is followed by its member index: its control may go while
    // the dropped files push it along the strip.
    if (!StripThumbs.isLoaded(index))
        return;

    if (MemberIndex(ledframe, source)) {
        MoveStripItem(*this, PositionOf(*this, source), StripThumbs.positionOf(index), true);
        return;
    }
    if (!IsFileList(source))
        return;

    // Each selected file is appended and then moved, picture and number
    // together, in front of the target frame: the files keep their list order.
    if (!ProjectSavedForDrop())
        return;
    QPointer<frmFiles> files = frmFiles::existing();
    QPointer<QListWidget> list = FileList();
    if (!files || !list || !StripThumbs.isLoaded(index))
        return;  // closed while the save dialog was open
    const QString dir = files->Dir1Path();
    QStringList names;
    for (int row = 0; row < list->count(); ++row)
        if (list->item(row)->isSelected())
            names << list->item(row)->text();

    // Followed by its position from here: adding a frame may number the
    // strip's members afresh.
    int b = StripThumbs.positionOf(index);
    for (const QString &name : names) {
        const int before = CurrentSequence().FrameCount();
        const FrameAdded added = AddFrameFile(JoinPath(dir, name));
        if (added == FrameAdded::SequenceFull)
            break;  // said once; the rest would be refused too
        if (CurrentSequence().FrameCount() <= before)
            continue;  // not a frame file
        DragFrameIndex = LastStripIndex;
        const int newPos = FramesShown;
        MoveStripItem(*this, newPos, b, true);
        MoveStripItem(*this, newPos, b, false);
        ++b;  // the target frame moved one place on
    }
    ShowReady();
}

void frmMain::lblFrame_DragDrop(int index, QWidget *source, int, int)
{
    if (!StripLabels.isLoaded(index) || !MemberIndex(lblFrame, source))
        return;
    MoveStripItem(*this, PositionOf(*this, source), StripLabels.positionOf(index), false);
}

void frmMain::picFrameHolder_DragDrop(QWidget *source, int, int)
{
    DropPosition = FramesShown;
    if (MemberIndex(ledframe, source)) {
        MoveStripItem(*this, PositionOf(*this, source), FramesShown, true);
        return;
    }
    if (MemberIndex(lblFrame, source)) {
        MoveStripItem(*this, PositionOf(*this, source), FramesShown, false);
        return;
    }
    if (!IsFileList(source))
        return;

    // Only the entry that has the focus is appended.
    if (!ProjectSavedForDrop())
        return;
    frmFiles *files = frmFiles::existing();
    QListWidget *list = FileList();
    if (!files || !list)
        return;
    if (const QListWidgetItem *item = list->currentItem())
        AddFrameFile(JoinPath(files->Dir1Path(), item->text()));
    ShowReady();
}

void frmMain::imgTrash_DragDrop(QWidget *source, int, int)
{
    const int k = MemberIndex(ledframe, source);
    if (!k)
        return;
    const int delPos = StripThumbs.positionOf(k);
    if (delPos < 1 || delPos > FramesShown || delPos > CurrentSequence().FrameCount())
        return;  // not a frame of the sequence shown: nothing to remove

    DeletePosition = qint16(delPos);
    Change_LabelCaptions(qint16(delPos));
    RemoveFrameAt();
    if (!Timer2->isActive())
        Timer2->start();  // a running animation goes on from its step

    if (delPos < FramesShown)
        StripThumbs.closeGap(delPos, FramesShown);
    StripThumbs.unload(k);
    if (k < StripPictures.size())
        StripPictures[k] = StripPicture();
    DropControl(ledframe, k);

    --FramesShown;
    ProjectDirty = true;
    // The sequence's extent is that of the frames it still has, by the
    // sizes their thumbnails were loaded with.
    const QSize extent = StripExtent();
    CurrentSequence().AnimWidth = qint16(qMin(extent.width(), 32767));
    CurrentSequence().AnimHeight = qint16(qMin(extent.height(), 32767));
    // The URL page never shows a frame that is gone.
    if (CurrentFrame > FramesShown)
        CurrentFrame = qMax<qint16>(1, FramesShown);
    SyncStrip();
}

// --- Frame removal -----------------------------------------------------------

void frmMain::Change_LabelCaptions(qint16 DelPos)
{
    const int delIndex = StripLabels.at(DelPos);
    if (!delIndex)
        return;
    const double delOrder = LeadingNumber(StripCaptions.value(delIndex));

    RenumberOrdersAfterRemoval(CurrentSequence().FrameList, FramesShown, delOrder);
    for (int k = 1; k <= StripLabels.lastIndex() && k < StripCaptions.size(); ++k)
        if (StripLabels.isLoaded(k))
            StripCaptions[k] = OrderAfterRemoval(StripCaptions[k], delOrder);

    if (DelPos < FramesShown)
        StripLabels.closeGap(DelPos, FramesShown);
    StripLabels.unload(delIndex);
    DropControl(lblFrame, delIndex);
    SyncStrip();
}

void frmMain::RemoveFrameAt()
{
    RemoveFrameRecord(CurrentSequence().FrameList, DeletePosition);
}

// --- Scrolling ---------------------------------------------------------------

void frmMain::HScroll1_Change()
{
    // One unit is 10 twips; value 0 puts the holder half a unit left. The
    // box's own position is the value, also while it is being dragged.
    const double twips = -(HScroll1->sliderPosition() + 0.5) * 10;
    picFrameHolder->move(qRound(twips / kTwips), picFrameHolder->y());
    SyncStrip();
}

void frmMain::HScroll1_Scroll() { HScroll1_Change(); }

void frmMain::imgLeftScroll_DragOver(QWidget *source, int, int, int)
{
    if (MemberIndex(ledframe, source) || MemberIndex(lblFrame, source))
        ScrollStrip(*this, -5);
}

void frmMain::imgRightScroll_DragOver(QWidget *source, int, int, int)
{
    if (MemberIndex(ledframe, source) || MemberIndex(lblFrame, source))
        ScrollStrip(*this, 5);
}

// --- Guillotine ----------------------------------------------------------------

void frmMain::Timer2_Timer()
{
    ++GuillotineStep;
    if (GuillotineStep <= 3) {
        imgTrash->setPixmap(ArtworkTrash(GuillotineStep));
        return;
    }
    Timer2->stop();
    GuillotineStep = 0;
    imgTrash->setPixmap(ArtworkTrash(0));
}
