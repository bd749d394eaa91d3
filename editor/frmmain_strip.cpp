// Frame strip of the main window: scrolling, moving pictures and loading
// orders by drag and drop, adding the file manager's files, and deleting a
// frame on the guillotine.
//
// Strip controls are found by their position tag, never by index: removals
// leave holes in the control arrays. A move only exchanges left values
// between the controls of one kind, so every control stays on the slot grid.
#include "editor/frmmain.h"

#include "editor/stripdrag.h"
#include "images/frmfiles.h"
#include "platform/messages.h"
#include "project/frameops.h"
#include "project/frameremove.h"
#include "project/frames.h"
#include "project/model.h"
#include "project/projectfile.h"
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
#include <QPointer>
#include <QScrollBar>
#include <QTimer>

namespace {

constexpr int kTwips = 15;

const QString ReadyText = QStringLiteral("Ready to add files.");

int PositionOf(const QWidget *w)
{
    return int(LeadingNumber(frmMain::StripTag(w)));
}

// Index of a loaded member (k >= 1) of a strip array; 0 when w is none.
int MemberIndex(const QMap<int, QLabel *> &members, const QObject *w)
{
    if (!w)
        return 0;
    for (auto it = members.cbegin(); it != members.cend(); ++it)
        if (it.key() >= 1 && it.value() == w)
            return it.key();
    return 0;
}

// The first loaded member, in index order, whose tag reads as the position.
QLabel *MemberAt(const QMap<int, QLabel *> &members, int position)
{
    for (auto it = members.cbegin(); it != members.cend(); ++it) {
        if (it.key() < 1 || !it.value())
            continue;
        if (LeadingNumber(frmMain::StripTag(it.value())) == position)
            return it.value();
    }
    return nullptr;
}

void SetPosition(QLabel *w, int position, bool thumbnail)
{
    const QString tag = QString::number(position);
    frmMain::SetStripTag(w, tag);
    w->setAccessibleName((thumbnail ? QStringLiteral("Frame ") : QStringLiteral("Loading order of frame ")) + tag);
}

// The members at positions lo..hi; empty when one of them is missing.
QList<QLabel *> MembersBetween(const QMap<int, QLabel *> &members, int lo, int hi)
{
    QList<QLabel *> out;
    for (int p = lo; p <= hi; ++p) {
        QLabel *w = MemberAt(members, p);
        if (!w)
            return {};
        out << w;
    }
    return out;
}

// Slot rotation: the member at position a goes to position b, those in
// between move one slot towards a; lefts stay with the slots.
void RotateSlots(const QList<QLabel *> &range, int lo, int a, int b, bool thumbnail)
{
    QList<int> lefts;
    for (const QLabel *w : range)
        lefts << w->x();
    QList<QLabel *> moved = range;
    moved.move(a - lo, b - lo);
    for (int i = 0; i < moved.size(); ++i) {
        moved[i]->move(lefts[i], moved[i]->y());
        SetPosition(moved[i], lo + i, thumbnail);
    }
}

// Moves the thumbnails (thumbnail true) or the labels from position a to b,
// and the matching records. Nothing changes unless both are frames shown and
// every control between them is found, so strip and records stay in step.
bool MoveStripItem(frmMain &w, int a, int b, bool thumbnail)
{
    const int count = qMin(int(FramesShown), CurrentSequence().FrameCount());
    if (a == b || a < 1 || b < 1 || a > count || b > count)
        return false;
    const int lo = qMin(a, b);
    const QList<QLabel *> range = MembersBetween(thumbnail ? w.ledframe : w.lblFrame, lo, qMax(a, b));
    if (range.isEmpty())
        return false;
    if (thumbnail)
        MoveFrameFile(a, b);
    else
        MoveFrame(a, b);
    RotateSlots(range, lo, a, b, thumbnail);
    return true;
}

// Members after position delPos move one slot left and one position down.
void CloseGap(QMap<int, QLabel *> &members, int delPos, int count, bool thumbnail)
{
    QLabel *removed = MemberAt(members, delPos);
    if (!removed)
        return;
    int left = removed->x();
    for (int p = delPos + 1; p <= count; ++p) {
        QLabel *w = MemberAt(members, p);
        if (!w)
            continue;
        const int former = w->x();
        w->move(left, w->y());
        SetPosition(w, p - 1, thumbnail);
        left = former;
    }
}

void UnloadMember(QMap<int, QLabel *> &members, int k)
{
    QLabel *w = members.value(k);
    if (k < 1 || !w)
        return;
    members.remove(k);
    w->hide();
    w->deleteLater();  // it may be the source of the drag that is ending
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
        return true;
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
    return MemberAt(lblFrame, position);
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
    QPointer<QLabel> target = index >= 1 ? ledframe.value(index) : nullptr;
    if (!target)
        return;

    if (MemberIndex(ledframe, source)) {
        MoveStripItem(*this, PositionOf(source), PositionOf(target), true);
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
    if (!files || !list || !target)
        return;  // closed while the save dialog was open
    const QString dir = files->Dir1Path();
    QStringList names;
    for (int row = 0; row < list->count(); ++row)
        if (list->item(row)->isSelected())
            names << list->item(row)->text();

    for (const QString &name : names) {
        const int before = CurrentSequence().FrameCount();
        AddFrameFile(JoinPath(dir, name));
        if (CurrentSequence().FrameCount() <= before || !target)
            continue;  // not a frame file
        DragFrameIndex = LastStripIndex;
        const int newPos = FramesShown;
        const int b = PositionOf(target);
        MoveStripItem(*this, newPos, b, true);
        MoveStripItem(*this, newPos, b, false);
    }
    ShowReady();
}

void frmMain::lblFrame_DragDrop(int index, QWidget *source, int, int)
{
    QLabel *target = index >= 1 ? lblFrame.value(index) : nullptr;
    if (!target || !MemberIndex(lblFrame, source))
        return;
    MoveStripItem(*this, PositionOf(source), PositionOf(target), false);
}

void frmMain::picFrameHolder_DragDrop(QWidget *source, int, int)
{
    DropPosition = FramesShown;
    if (MemberIndex(ledframe, source)) {
        MoveStripItem(*this, PositionOf(source), FramesShown, true);
        return;
    }
    if (MemberIndex(lblFrame, source)) {
        MoveStripItem(*this, PositionOf(source), FramesShown, false);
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
    const int delPos = PositionOf(source);
    if (delPos < 1 || delPos > FramesShown || delPos > CurrentSequence().FrameCount())
        return;  // not a frame of the sequence shown: nothing to remove

    DeletePosition = qint16(delPos);
    Change_LabelCaptions(qint16(delPos));
    RemoveFrameAt();
    if (!Timer2->isActive())
        Timer2->start();  // a running animation goes on from its step

    if (delPos < FramesShown)
        CloseGap(ledframe, delPos, FramesShown, true);
    UnloadMember(ledframe, k);

    --FramesShown;
    ProjectDirty = true;
    // The sequence's extent is that of the frames it still has.
    ComputeExtent(CurrentSequence());
    // The URL page never shows a frame that is gone.
    if (CurrentFrame > FramesShown)
        CurrentFrame = qMax<qint16>(1, FramesShown);
}

// --- Frame removal -----------------------------------------------------------

void frmMain::Change_LabelCaptions(qint16 DelPos)
{
    QLabel *delLabel = MemberAt(lblFrame, DelPos);
    if (!delLabel)
        return;
    const double delOrder = LeadingNumber(delLabel->text());
    const int delIndex = MemberIndex(lblFrame, delLabel);

    RenumberOrdersAfterRemoval(CurrentSequence().FrameList, FramesShown, delOrder);
    for (auto it = lblFrame.cbegin(); it != lblFrame.cend(); ++it) {
        if (it.key() >= 1 && it.value())
            it.value()->setText(OrderAfterRemoval(it.value()->text(), delOrder));
    }

    if (DelPos < FramesShown)
        CloseGap(lblFrame, DelPos, FramesShown, false);
    UnloadMember(lblFrame, delIndex);
}

void frmMain::RemoveFrameAt()
{
    RemoveFrameRecord(CurrentSequence().FrameList, DeletePosition);
}

// --- Scrolling ---------------------------------------------------------------

void frmMain::HScroll1_Change()
{
    // One unit is 10 twips; value 0 puts the holder half a unit left.
    const double twips = -(HScroll1->value() + 0.5) * 10;
    picFrameHolder->move(qRound(twips / kTwips), picFrameHolder->y());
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
