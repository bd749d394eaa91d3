// Frame strip: moving pictures and loading orders by drag and drop, adding
// the file manager's files, scrolling while dragging, and deleting frames on
// the guillotine with its animation. Frames are real small GIF and JPEG files.
#include "editor/framestrip.h"
#include "editor/projectwindow.h"
#include "editor/stripdrag.h"
#include "images/frmfiles.h"
#include "mainwindow_fixture.h"
#include "project/frameops.h"
#include "project/frameremove.h"
#include "project/projectformat.h"
#include "shell/artwork.h"
#include "tst_gif_fixtures.h"

#include <QAccessible>
#include <QDir>
#include <QDropEvent>
#include <QFileDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QTabWidget>
#include <QMimeData>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTimer>
#include <QtTest>

namespace {

// 840 twips at 15 twips to the pixel make 56 pixels, so position 1 starts at x 0, position 3 at
// 112 and position p at (p - 1) * 56.
constexpr int SlotPx = 840 / 15;  // a thumbnail's slot in pixels

// The main window with pictures "A", "B", ... as frames of the current
// sequence (links "a", "b", ...), a saved project and the file manager's
// folder pointing at the program directory.
struct Strip {
    // Members are initialised in the order they are declared: the fixture first, then the
    // reference into it, then the old directory. That last one is read before the constructor body
    // changes the current directory.
    MainWindowFixture f;
    frmMain &w = *f.w;
    QString oldCurrent = QDir::currentPath();

    // The saved flag just gives the project a path; no project file is written. Without a path,
    // files dropped from the file manager first lead to a request to save.
    explicit Strip(int frames, bool saved = true)
    {
        QDir::setCurrent(f.program.path());
        if (saved)
            SetProjectPath(f.program.file(QStringLiteral("anim.vk3")));
        for (int i = 0; i < frames; ++i)
            addPicture(QString(QChar('A' + i)));
        // Frame records count from 1 and element 0 is a placeholder, so frame 1 gets link "a" to
        // go with picture "A".
        for (int i = 1; i <= frames; ++i)
            CurrentSequence().FrameList[i].LinkURL = QString(QChar('a' + i - 1));
        // Adding the frames marks the project as changed. The flag is cleared last, so a test that
        // finds it set knows its own action did it.
        ProjectDirty = false;
    }
    ~Strip()
    {
        // The destructor body runs before the members are destroyed, so the file manager goes
        // while the main window still exists. The current directory is moved out of the program
        // folder before the fixture that holds that folder ends.
        delete frmFiles::existing();
        QDir::setCurrent(oldCurrent);
    }

    QString picture(const QString &name, const QString &ext = QStringLiteral("gif"))
    {
        // The first character sets both size and colour, so letters next to each other give
        // different pictures. "A" is 65: 20 + 65 % 7 = 22 wide, 16 + 65 % 5 = 16 high, hue 65 * 37
        // % 360 = 245. Names that share a first letter, such as F1 and F2, look alike and are told
        // apart by file name.
        const int n = name.isEmpty() ? 0 : name.at(0).unicode();
        return f.picture(name + QLatin1Char('.') + ext, 20 + n % 7, 16 + n % 5,
                         QColor::fromHsv((n * 37) % 360, 200, 220));
    }
    void addPicture(const QString &name) { AddFrameFile(picture(name)); }

    // The folder and the last extension are dropped, so F2.gif and F2.jpg both read as "F2" in the
    // expected lists.
    static QString Name(const QString &path) { return QFileInfo(path).completeBaseName(); }

    // Pictures and numbers by position, as the records hold them and as the strip shows them.
    QString modelPictures() const
    {
        QStringList out;
        const Animation &seq = CurrentSequence();
        for (int i = 1; i <= seq.FrameCount(); ++i)
            out << Name(seq.FrameList[i].ImageFile);
        return out.join(QLatin1Char(','));
    }
    QString modelOrders() const
    {
        QStringList out;
        const Animation &seq = CurrentSequence();
        for (int i = 1; i <= seq.FrameCount(); ++i)
            out << seq.FrameList[i].Order;
        return out.join(QLatin1Char(','));
    }
    QString stripPictures() const
    {
        QStringList out;
        for (int p = 1; p <= FramesShown; ++p) {
            // The picture's name comes from the tool tip, which holds its path. A long strip has
            // no thumbnail for frames far out of view, and those show as "?" instead of stopping
            // the test.
            const QLabel *t = w.ThumbnailAt(p);
            out << (t ? Name(t->toolTip()) : QStringLiteral("?"));
        }
        return out.join(QLatin1Char(','));
    }
    QString stripNumbers() const
    {
        QStringList out;
        for (int p = 1; p <= FramesShown; ++p) {
            const QLabel *l = w.NumberLabelAt(p);
            out << (l ? l->text() : QStringLiteral("?"));
        }
        return out.join(QLatin1Char(','));
    }
    // Links still travel with their pictures.
    bool linksFollowPictures() const
    {
        const Animation &seq = CurrentSequence();
        for (int i = 1; i <= seq.FrameCount(); ++i) {
            const QString name = Name(seq.FrameList[i].ImageFile);
            // Just the one-letter pictures are checked, since those are the ones given a matching
            // link. Names such as F1 or Big are skipped. A test that adds a one-letter picture
            // later must set its link itself before calling this.
            if (name.size() == 1 && seq.FrameList[i].LinkURL != name.toLower())
                return false;
        }
        return true;
    }

    // One loaded thumbnail and one label per position, on the slot grid,
    // and none beyond: what every later search by position relies on.
    QString gridFault() const
    {
        // Index 0 in both arrays is the template control and is no frame, so only keys from 1 up
        // are counted.
        int thumbs = 0, labels = 0;
        for (auto it = w.ledframe.cbegin(); it != w.ledframe.cend(); ++it)
            thumbs += it.key() >= 1 ? 1 : 0;
        for (auto it = w.lblFrame.cbegin(); it != w.lblFrame.cend(); ++it)
            labels += it.key() >= 1 ? 1 : 0;
        // Equal counts are expected only while the whole strip is short enough for each frame to
        // have its controls. The long-strip tests therefore use scrolledThrough instead.
        if (thumbs != FramesShown || labels != FramesShown)
            return QStringLiteral("%1 thumbnails, %2 labels for %3 frames").arg(thumbs).arg(labels).arg(FramesShown);
        for (int p = 1; p <= FramesShown; ++p) {
            const QLabel *t = w.ThumbnailAt(p);
            const QLabel *l = w.NumberLabelAt(p);
            if (!t || !l)
                return QStringLiteral("position %1 has no thumbnail or label").arg(p);
            if (t->x() != (p - 1) * SlotPx || l->x() != t->x())
                return QStringLiteral("position %1 is off the grid (%2, %3)").arg(p).arg(t->x()).arg(l->x());
            if (t->isHidden() || l->isHidden())
                return QStringLiteral("position %1 is hidden").arg(p);
        }
        if (FramesShown != CurrentSequence().FrameCount())
            return QStringLiteral("strip %1, records %2").arg(FramesShown).arg(CurrentSequence().FrameCount());
        return QString();
    }

    // Whether a strip control shows in the visible part of the strip.
    bool inView(const QWidget *c) const
    {
        // A control's geometry is relative to the holder, which slides under the fixed container.
        // Adding the holder's position converts it: x 112 with the holder at -95 lies at 17 in the
        // container. Partly visible counts as in view.
        return c && !c->isHidden()
               && c->geometry().translated(w.picFrameHolder->pos()).intersects(w.picContainer->rect());
    }

    // Pictures and numbers by position as the user sees them scrolling the
    // strip from end to end with its scroll bar; "?" where none showed.
    QPair<QString, QString> scrolledThrough()
    {
        QMap<int, QString> pictures, numbers;
        QScrollBar *bar = w.HScroll1;
        // The step is clamped to the maximum and the loop ends only after that last position has
        // been read. A strip with nothing to scroll has maximum 0 and gets exactly one pass.
        for (int v = 0;; v = qMin(v + bar->singleStep(), bar->maximum())) {
            bar->setValue(v);
            for (int p = 1; p <= FramesShown; ++p) {
                const QLabel *t = w.ThumbnailAt(p);
                const QLabel *l = w.NumberLabelAt(p);
                // Both controls of a position must be in view together before it is recorded. A
                // position that never had both stays out of the maps and comes out as "?".
                if (inView(t) && inView(l)) {
                    pictures[p] = Name(t->toolTip());
                    numbers[p] = l->text();
                }
            }
            if (v == bar->maximum())
                break;
        }
        // The strip is left at its start, so a caller that needs another scroll position has to
        // set it again afterwards.
        bar->setValue(0);
        QStringList pics, nums;
        for (int p = 1; p <= FramesShown; ++p) {
            pics << pictures.value(p, QStringLiteral("?"));
            nums << numbers.value(p, QStringLiteral("?"));
        }
        return {pics.join(QLatin1Char(',')), nums.join(QLatin1Char(','))};
    }

    // Strip controls, templates left out.
    int controls() const
    {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // The 2 takes off the template at index 0 of each array, so a frame with its thumbnail and
        // label counts as two.
        return int(w.ledframe.size() + w.lblFrame.size()) - 2;
    }

    // Drag-over events of a dragged strip control on a widget.
    void dragOver(const QString &sourceKind, QWidget *src, QWidget *onto, int times)
    {
        // The drag data carries the control's member index, not its position; the two differ once
        // something has been moved. The index is looked up from the widget, and key() gives 0, the
        // template, for a widget that is not in the array.
        const bool thumb = sourceKind == QLatin1String("thumb");
        const int k = thumb ? int(w.ledframe.key(static_cast<QLabel *>(src)))
                            : int(w.lblFrame.key(static_cast<QLabel *>(src)));
        // The drag events merely point at the mime data and do not own it, so it has to outlive
        // all of them.
        std::unique_ptr<QMimeData> mime(MakeStripDragData(thumb, k));
        QDragEnterEvent enter(QPoint(3, 3), Qt::MoveAction, mime.get(), Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(onto, &enter);
        // The y coordinate alternates between 3 and 4, so two moves in a row never have the same
        // point. Together with the enter event the target gets times + 1 events.
        for (int i = 0; i < times; ++i) {
            QDragMoveEvent move(QPoint(3, 3 + i % 2), Qt::MoveAction, mime.get(), Qt::LeftButton, Qt::NoModifier);
            QCoreApplication::sendEvent(onto, &move);
        }
    }

    // The position is used for thumbnails and labels alone. An unknown kind gives null, and drop()
    // turns a null source or target into a plain false.
    QWidget *target(const QString &kind, int position)
    {
        if (kind == QLatin1String("thumb"))
            return w.ThumbnailAt(position);
        if (kind == QLatin1String("label"))
            return w.NumberLabelAt(position);
        if (kind == QLatin1String("holder"))
            return w.picFrameHolder;
        if (kind == QLatin1String("trash"))
            return w.imgTrash;
        return nullptr;
    }

    // Drops the strip control of that kind at a position on a widget, as the
    // toolkit delivers a drop (the drag data names the source).
    bool drop(const QString &sourceKind, int from, QWidget *onto)
    {
        return drop(sourceKind, target(sourceKind, from), onto);
    }
    bool drop(const QString &sourceKind, QWidget *src, QWidget *onto)
    {
        // A frame without a control at the moment gives a null widget here. Returning false makes
        // the calling check fail instead of crashing the whole run.
        if (!src || !onto)
            return false;
        const int k = sourceKind == QLatin1String("thumb") ? int(w.ledframe.key(static_cast<QLabel *>(src)))
                                                           : int(w.lblFrame.key(static_cast<QLabel *>(src)));
        std::unique_ptr<QMimeData> mime(MakeStripDragData(sourceKind == QLatin1String("thumb"), k));
        // The drop lands in the middle of the target, and the enter event comes first, as in a
        // real drag. Both have to be accepted with a move action for the result to be true.
        const QPointF at(onto->width() / 2.0, onto->height() / 2.0);
        QDragEnterEvent enter(at.toPoint(), Qt::MoveAction, mime.get(), Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(onto, &enter);
        QDropEvent drop(at, Qt::MoveAction, mime.get(), Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(onto, &drop);
        // Taken: accepted with an action (a refusal on a strip control is
        // accepted with none, so that it does not reach the strip behind).
        return enter.isAccepted() && enter.dropAction() == Qt::MoveAction
               && drop.isAccepted() && drop.dropAction() == Qt::MoveAction;
    }

    // The file manager's list with these entries; selected ones marked by '*',
    // the current one by '>'.
    QListWidget *fileList(const QStringList &entries)
    {
        // The one file manager window is reused, so a second call refills the same list and a
        // pointer from an earlier call stays usable.
        frmFiles *files = frmFiles::instance();
        QListWidget *list = files->File1;
        list->clear();
        list->setSelectionMode(QAbstractItemView::ExtendedSelection);
        for (QString e : entries) {
            bool selected = false, current = false;
            // The markers may come in either order and are stripped one at a time: "*>F2.jpg" sets
            // both flags and leaves "F2.jpg".
            while (e.startsWith(QLatin1Char('*')) || e.startsWith(QLatin1Char('>'))) {
                (e.startsWith(QLatin1Char('*')) ? selected : current) = true;
                e.remove(0, 1);
            }
            auto *item = new QListWidgetItem(e, list);
            // Making an item current would normally select it as well. NoUpdate keeps the two
            // apart, so ">F3.jpg" is current without being selected.
            if (current)
                list->setCurrentItem(item, QItemSelectionModel::NoUpdate);
            item->setSelected(selected);
        }
        return list;
    }
};

// Answers the save dialog: cancels, or saves to a path.
struct SaveDialogAnswer {
    QStringList titles;
    QString saveTo;  // empty: cancel
    SaveDialogAnswer()
    {
        // The handler stands in for the modal loop and reads saveTo when a dialog opens, so a test
        // can set the path after construction. Anything other than a file dialog is cancelled. The
        // lambda holds this, so the destructor has to remove it.
        SetModalHandler([this](QDialog *d) {
            titles << d->windowTitle();
            auto *fd = qobject_cast<QFileDialog *>(d);
            if (!fd || saveTo.isEmpty())
                return int(QDialog::Rejected);
            fd->selectFile(saveTo);
            return int(QDialog::Accepted);
        });
    }
    ~SaveDialogAnswer() { SetModalHandler({}); }
};

// QPixmap has no comparison by content, while QImage compares pixel by pixel, so pictures are
// converted before they are compared.
QImage Picture(const QLabel *l) { return l->pixmap().toImage(); }

} // namespace

// Almost every test builds its own Strip, but frames, project path and strip counters are globals
// of the program, so a test sets up what it relies on. The checks read the records and the visible
// controls separately: a move that updated only one of them shows up as a difference.
class TestStrip : public QObject {
    Q_OBJECT
private slots:
    // Plain removal logic.
    void orderAfterRemoval_data();
    void orderAfterRemoval();
    void removeFrameRecord();
    void stripArrayPositions();

    // Moves.
    void moves_data();
    void moves();
    void mouseDownNamesTheDraggedControl();
    void foreignDropsAreIgnored();

    // Deleting frames.
    void removal_data();
    void removal();
    void removalKeepsTheStripUsable();
    void removalShrinksTheExtentAndTheUrlPage();
    void guillotineAnimation();
    void guillotineRunsOnItsTimer();

    // Scrolling.
    void scrollPosition_data();
    void scrollPosition();
    void scrollAreas();
    void scrollBoxDragMovesTheStrip();

    // Long strips.
    void longStripHasControlsOnlyWhereSeen();
    void longStripMovesDeletesAndAdds();
    void draggedControlStaysWhileTheStripScrolls();

    // Accessibility.
    void loadingOrdersAreReadable();

    // Files from the file manager.
    void filesDroppedOnAThumbnail_data();
    void filesDroppedOnAThumbnail();
    void fileDroppedOnTheFreeStrip();
    void frameLimit_data();
    void frameLimit();
    void stripIndexDoesNotWrap();
    void unsavedProjectAsksFirst_data();
    void unsavedProjectAsksFirst();
    void unsavedProjectSavedThenAdds();
};

// --- Plain removal logic -------------------------------------------------------

void TestStrip::orderAfterRemoval_data()
{
    QTest::addColumn<QString>("order");
    QTest::addColumn<double>("delOrder");
    QTest::addColumn<QString>("expected");
    QTest::newRow("above goes down") << "4" << 2.0 << "3";
    QTest::newRow("equal stays") << "2" << 2.0 << "2";
    QTest::newRow("below stays") << "1" << 2.0 << "1";
    // Text that gives no number above the deleted one is returned untouched, not rewritten as a
    // number.
    QTest::newRow("text kept when not above") << "x" << 2.0 << "x";
    // The space is skipped and reading stops at the first letter, so the value is 12. That is
    // above 3, and the result is 11 without the trailing text.
    QTest::newRow("leading number read") << " 12abc" << 3.0 << "11";
    // 32768 does not fit a signed 16-bit integer, so the order has to be handled in a wider type
    // before one is taken off.
    QTest::newRow("large") << "32768" << 1.0 << "32767";
}

void TestStrip::orderAfterRemoval()
{
    QFETCH(QString, order);
    QFETCH(double, delOrder);
    QFETCH(QString, expected);
    QCOMPARE(OrderAfterRemoval(order, delOrder), expected);
}

void TestStrip::removeFrameRecord()
{
    // The vector starts with the placeholder at element 0. With three frames its size is 4, the
    // valid positions are 1 to 3, and both 0 and 4 must be refused without changing anything.
    QVector<FrameEntry> frames(1);
    for (const char *n : {"A", "B", "C"})
        frames.append(FrameEntry{QString::fromLatin1(n), QString::fromLatin1(n).toLower(), QString()});
    QVERIFY(!RemoveFrameRecord(frames, 0));
    QVERIFY(!RemoveFrameRecord(frames, 4));
    QCOMPARE(frames.size(), 4);
    QVERIFY(RemoveFrameRecord(frames, 2));
    QCOMPARE(frames.size(), 3);
    // C has moved from position 3 to 2 and brought its link along, since whole records shift, not
    // single fields.
    QCOMPARE(frames[2].ImageFile, QStringLiteral("C"));
    QCOMPARE(frames[2].LinkURL, QStringLiteral("c"));
    // With A and C left, position 2 is removed before 1, and the placeholder must survive the last
    // removal.
    QVERIFY(RemoveFrameRecord(frames, 2));
    QVERIFY(RemoveFrameRecord(frames, 1));
    QCOMPARE(frames.size(), 1);  // element 0 only: no frames
}

// Members by position, through rotations, a removal with its gap closed and
// a hole left behind.
void TestStrip::stripArrayPositions()
{
    StripArray a;
    // Lists the member index found at each position. Member indices stay with their control; a
    // rotation changes only where they stand.
    const auto order = [&a](int count) {
        QStringList out;
        for (int p = 1; p <= count; ++p)
            out << QString::number(a.at(p));
        return out.join(QLatin1Char(','));
    };
    for (int k = 1; k <= 5; ++k)
        a.load(k, k);
    // The member at position 1 goes to 4 and those at 2 to 4 each step down one: 1,2,3,4,5 becomes
    // 2,3,4,1,5. The next call goes the other way, from 5 to 2, and pushes the members between up
    // by one.
    QVERIFY(a.rotate(1, 4));
    QCOMPARE(order(5), QStringLiteral("2,3,4,1,5"));
    QVERIFY(a.rotate(5, 2));
    QCOMPARE(order(5), QStringLiteral("2,5,3,4,1"));
    QCOMPARE(a.positionOf(5), 2);
    // A rotation with an end that has no member, or at position 0, is refused as a whole. The list
    // after it must be the same as before.
    QVERIFY(!a.rotate(4, 6));  // no member at 6
    QVERIFY(!a.rotate(0, 2));
    QCOMPARE(order(5), QStringLiteral("2,5,3,4,1"));

    // Removal takes two steps: the positions after the gap move down, then the member itself is
    // unloaded. From 2,5,3,4,1 this leaves 2,3,4,1. The other members keep their indices, so index
    // 5 is now a hole and position 5 reads 0.
    a.closeGap(2, 5);  // member 5 goes
    a.unload(5);
    QCOMPARE(order(4), QStringLiteral("2,3,4,1"));
    QCOMPARE(a.at(5), 0);
    QVERIFY(!a.isLoaded(5));
    QCOMPARE(a.positionOf(1), 4);
    // The new member takes index 6 while standing at position 5, so the last index no longer
    // equals the number of members.
    a.load(6, 5);
    QCOMPARE(order(5), QStringLiteral("2,3,4,1,6"));
    QCOMPARE(a.lastIndex(), 6);
    a.clear();
    QCOMPARE(a.at(1), 0);
    QCOMPARE(a.lastIndex(), 0);
}

// --- Moves ---------------------------------------------------------------------

void TestStrip::moves_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<int>("from");
    QTest::addColumn<QString>("onto");
    QTest::addColumn<int>("to");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<QString>("pictures");
    QTest::addColumn<QString>("numbers");
    // Moving a thumbnail carries the picture and its link, while the loading orders stay at their
    // positions. That is why the numbers still read 1,2,3,4.
    QTest::newRow("thumbnail 1 on 3") << "thumb" << 1 << "thumb" << 3 << true << "B,C,A,D" << "1,2,3,4";
    QTest::newRow("thumbnail 3 on 1") << "thumb" << 3 << "thumb" << 1 << true << "C,A,B,D" << "1,2,3,4";
    QTest::newRow("thumbnail 4 on 2") << "thumb" << 4 << "thumb" << 2 << true << "A,D,B,C" << "1,2,3,4";
    // A drop on itself is a valid drop that changes nothing, unlike the refused ones at the end of
    // the table.
    QTest::newRow("thumbnail on itself") << "thumb" << 2 << "thumb" << 2 << true << "A,B,C,D" << "1,2,3,4";
    // Moving a label shifts the numbers only. Number 3 goes to the front and 1 and 2 each move one
    // place on, giving 3,1,2,4 under unchanged pictures.
    QTest::newRow("label 3 on 1") << "label" << 3 << "label" << 1 << true << "A,B,C,D" << "3,1,2,4";
    QTest::newRow("label 1 on 4") << "label" << 1 << "label" << 4 << true << "A,B,C,D" << "2,3,4,1";
    // The free strip stands for the end: picture B leaves position 2, C and D close up, and B
    // lands at 4.
    QTest::newRow("thumbnail 2 on free strip") << "thumb" << 2 << "holder" << 0 << true << "A,C,D,B" << "1,2,3,4";
    QTest::newRow("last thumbnail on free strip") << "thumb" << 4 << "holder" << 0 << true << "A,B,C,D" << "1,2,3,4";
    QTest::newRow("label 1 on free strip") << "label" << 1 << "holder" << 0 << true << "A,B,C,D" << "2,3,4,1";
    QTest::newRow("last label on free strip") << "label" << 4 << "holder" << 0 << true << "A,B,C,D" << "1,2,3,4";
    // A drop counts only between controls of the same kind, and only thumbnails go on the
    // guillotine. The last three rows must leave both pictures and numbers alone.
    QTest::newRow("thumbnail on a label") << "thumb" << 1 << "label" << 3 << false << "A,B,C,D" << "1,2,3,4";
    QTest::newRow("label on a thumbnail") << "label" << 1 << "thumb" << 3 << false << "A,B,C,D" << "1,2,3,4";
    QTest::newRow("label on the guillotine") << "label" << 2 << "trash" << 0 << false << "A,B,C,D" << "1,2,3,4";
}

void TestStrip::moves()
{
    QFETCH(QString, source);
    QFETCH(int, from);
    QFETCH(QString, onto);
    QFETCH(int, to);
    QFETCH(bool, accepted);
    QFETCH(QString, pictures);
    QFETCH(QString, numbers);

    Strip s(4);
    // For the holder and the guillotine the position in the table is 0 and is not used by
    // target().
    QCOMPARE(s.drop(source, from, s.target(onto, to)), accepted);
    QCOMPARE(s.modelPictures(), pictures);
    QCOMPARE(s.stripPictures(), pictures);
    QCOMPARE(s.modelOrders(), numbers);
    QCOMPARE(s.stripNumbers(), numbers);
    QVERIFY(s.linksFollowPictures());
    QCOMPARE(s.gridFault(), QString());
    // QCOMPARE wants both sides to be of one type, and FramesShown is a 16-bit integer, hence the
    // cast.
    QCOMPARE(FramesShown, qint16(4));
}

void TestStrip::mouseDownNamesTheDraggedControl()
{
    Strip s(3);
    QLabel *thumb = s.w.ThumbnailAt(2);
    QLabel *label = s.w.NumberLabelAt(3);
    // Pressing either button records the control. What is stored is its member index, so it is
    // compared with the array key and not with the position.
    QTest::mousePress(thumb, Qt::RightButton, Qt::NoModifier, QPoint(5, 5));
    QTest::mouseRelease(thumb, Qt::RightButton, Qt::NoModifier, QPoint(5, 5));
    QCOMPARE(int(DragFrameIndex), s.w.ledframe.key(thumb));
    QTest::mousePress(label, Qt::LeftButton, Qt::NoModifier, QPoint(3, 3));
    QTest::mouseRelease(label, Qt::LeftButton, Qt::NoModifier, QPoint(3, 3));
    QCOMPARE(int(DragFrameIndex), s.w.lblFrame.key(label));
    // A click alone moves nothing.
    QCOMPARE(s.stripPictures(), QStringLiteral("A,B,C"));
    QCOMPARE(s.stripNumbers(), QStringLiteral("1,2,3"));
}

void TestStrip::foreignDropsAreIgnored()
{
    Strip s(3);
    QLineEdit stranger;
    QListWidget otherList;
    // The sources are no control at all, a foreign widget, a list that is not the file manager's,
    // and the thumbnail template at index 0. The last two have the right widget type, so a check
    // by type alone would let them through.
    for (QWidget *src : {static_cast<QWidget *>(nullptr), static_cast<QWidget *>(&stranger),
                         static_cast<QWidget *>(&otherList), static_cast<QWidget *>(s.w.ledframe.value(0))}) {
        // The highest key belongs to a real frame, so the target is valid and only the source can
        // be the reason for ignoring the drop.
        s.w.ledframe_DragDrop(s.w.ledframe.lastKey(), src, 0, 0);
        s.w.lblFrame_DragDrop(s.w.lblFrame.lastKey(), src, 0, 0);
        s.w.picFrameHolder_DragDrop(src, 0, 0);
        s.w.imgTrash_DragDrop(src, 0, 0);
    }
    QCOMPARE(s.stripPictures(), QStringLiteral("A,B,C"));
    QCOMPARE(s.stripNumbers(), QStringLiteral("1,2,3"));
    QVERIFY(!ProjectDirty);
    QVERIFY(!s.w.Timer2->isActive());

    // Drag data from another process names none of our controls.
    QMimeData mime;
    // The kind and index name a thumbnail that exists here. The process number is one off, and
    // this alone must get the drop refused.
    mime.setData(StripDragMime, QByteArray("ledframe 1 ") + QByteArray::number(QCoreApplication::applicationPid() + 1));
    QDropEvent drop(QPointF(5, 5), Qt::MoveAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(s.w.imgTrash, &drop);
    QVERIFY(!drop.isAccepted());
    QCOMPARE(FramesShown, qint16(3));
}

// --- Deleting frames -----------------------------------------------------------

void TestStrip::removal_data()
{
    QTest::addColumn<int>("frames");
    QTest::addColumn<int>("labelFrom");   // a label move first (0: none)
    QTest::addColumn<int>("labelTo");
    QTest::addColumn<int>("position");
    QTest::addColumn<QString>("pictures");
    QTest::addColumn<QString>("numbers");
    QTest::newRow("first") << 4 << 0 << 0 << 1 << "B,C,D" << "1,2,3";
    QTest::newRow("middle") << 4 << 0 << 0 << 2 << "A,C,D" << "1,2,3";
    QTest::newRow("last") << 4 << 0 << 0 << 4 << "A,B,C" << "1,2,3";
    // With no frames left, the joined lists are empty strings, which is what the two expected
    // columns hold.
    QTest::newRow("only") << 1 << 0 << 0 << 1 << "" << "";
    // The label move turns 1,2,3,4 into 3,1,2,4. Deleting position 3 takes number 2 away and
    // leaves 3,1,4. Each number above 2 then goes down by one, giving 2,1,3.
    QTest::newRow("number 2 of 3,1,2,4") << 4 << 3 << 1 << 3 << "A,B,D" << "2,1,3";
    // Here the highest number is deleted, so nothing lies above it and the other numbers stay as
    // they are.
    QTest::newRow("number 4 of 4,1,2,3") << 4 << 4 << 1 << 1 << "B,C,D" << "1,2,3";
}

void TestStrip::removal()
{
    QFETCH(int, frames);
    QFETCH(int, labelFrom);
    QFETCH(int, labelTo);
    QFETCH(int, position);
    QFETCH(QString, pictures);
    QFETCH(QString, numbers);

    Strip s(frames);
    if (labelFrom)
        QVERIFY(s.drop(QStringLiteral("label"), labelFrom, s.target(QStringLiteral("label"), labelTo)));
    // Cleared after the preparing label move, so the check below shows that the deletion itself
    // marks the project as changed.
    ProjectDirty = false;
    // The last index and the holder's width are kept from before the deletion, because a deletion
    // must leave both unchanged.
    const qint16 lastIndex = LastStripIndex;
    const int holderWidth = s.w.picFrameHolder->width();

    QVERIFY(s.drop(QStringLiteral("thumb"), position, s.w.imgTrash));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    QCOMPARE(int(DeletePosition), position);
    QCOMPARE(int(FramesShown), frames - 1);
    QCOMPARE(s.modelPictures(), pictures);
    QCOMPARE(s.stripPictures(), pictures);
    QCOMPARE(s.modelOrders(), numbers);
    QCOMPARE(s.stripNumbers(), numbers);
    QVERIFY(s.linksFollowPictures());
    QCOMPARE(s.gridFault(), QString());
    QVERIFY(ProjectDirty);
    QVERIFY(s.w.Timer2->isActive());
    QCOMPARE(s.w.Timer2->interval(), 100);
    // Worked out again only when the strip is next rebuilt.
    QCOMPARE(LastStripIndex, lastIndex);
    QCOMPARE(s.w.picFrameHolder->width(), holderWidth);
    // Even an empty sequence keeps its placeholder record, so the list has size 1 while the frame
    // count is 0.
    if (frames == 1) {
        QCOMPARE(CurrentSequence().FrameList.size(), 1);  // element 0 only
        QCOMPARE(CurrentSequence().FrameCount(), 0);
    }
}

// After deletions leave holes in the control arrays, moves, additions and
// further deletions still find every control by its position.
void TestStrip::removalKeepsTheStripUsable()
{
    Strip s(5);
    QVERIFY(s.drop(QStringLiteral("thumb"), 2, s.w.imgTrash));        // A,C,D,E
    QVERIFY(s.drop(QStringLiteral("thumb"), 1, s.target(QStringLiteral("thumb"), 3)));  // C,D,A,E
    QVERIFY(s.drop(QStringLiteral("label"), 4, s.target(QStringLiteral("label"), 1)));  // numbers 4,1,2,3
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    s.addPicture(QStringLiteral("F"));                                   // C,D,A,E,F with 5
    // linksFollowPictures checks each one-letter picture, and a newly added frame does not have
    // the matching link yet.
    CurrentSequence().FrameList[5].LinkURL = QStringLiteral("f");
    QCOMPARE(s.gridFault(), QString());
    // The numbers are 4,1,2,3,5 before this. Removing position 1 takes the 4 away, and just the 5
    // lies above it, so 1,2,3,4 remains.
    QVERIFY(s.drop(QStringLiteral("thumb"), 1, s.w.imgTrash));        // D,A,E,F: number 4 goes
    QVERIFY(s.drop(QStringLiteral("thumb"), 4, s.w.picFrameHolder));  // last stays last
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(s.modelPictures(), QStringLiteral("D,A,E,F"));
    QCOMPARE(s.stripPictures(), QStringLiteral("D,A,E,F"));
    QCOMPARE(s.modelOrders(), QStringLiteral("1,2,3,4"));
    QCOMPARE(s.stripNumbers(), QStringLiteral("1,2,3,4"));
    QCOMPARE(s.gridFault(), QString());
    QVERIFY(s.linksFollowPictures());
}

void TestStrip::removalShrinksTheExtentAndTheUrlPage()
{
    Strip s(2);
    // The fixture's own pictures are at most 26 by 20 pixels, so this one alone sets the extent of
    // 90 by 70, and removing it has to shrink both sides.
    AddFrameFile(s.f.picture(QStringLiteral("Big.gif"), 90, 70, Qt::blue));
    QCOMPARE(CurrentSequence().AnimWidth, qint16(90));
    // The current frame is set to the one about to go. It must fall back to 2, the last one left,
    // and the URL page then has to show the picture B that belongs there.
    CurrentFrame = 3;
    QVERIFY(s.drop(QStringLiteral("thumb"), 3, s.w.imgTrash));
    QVERIFY(CurrentSequence().AnimWidth < 90);
    QVERIFY(CurrentSequence().AnimHeight < 70);
    QCOMPARE(CurrentFrame, qint16(2));
    s.w.tabMain->setCurrentIndex(frmMain::PageURL);
    QCOMPARE(Strip::Name(s.w.txtFrame->text()), QStringLiteral("B"));
}

void TestStrip::guillotineAnimation()
{
    Strip s(3);
    QList<QImage> stages;
    // If two successive stages had the same picture, the comparisons below could not tell a step
    // from no step, so that is ruled out first.
    for (int i = 0; i <= 3; ++i)
        stages << ArtworkTrash(i).toImage();
    for (int i = 1; i <= 3; ++i)
        QVERIFY2(stages[i] != stages[i - 1], "the guillotine stages differ");
    QCOMPARE(Picture(s.w.imgTrash), stages[0]);

    QVERIFY(s.drop(QStringLiteral("thumb"), 1, s.w.imgTrash));
    // The real timer is stopped so that no tick of its own can slip in between the ones called by
    // hand.
    s.w.Timer2->stop();  // ticked by hand below
    s.w.Timer2_Timer();
    QCOMPARE(s.w.GuillotineStep, qint16(1));
    QCOMPARE(Picture(s.w.imgTrash), stages[1]);

    // A deletion while the blade falls goes on from the current step.
    s.w.Timer2->start();
    QVERIFY(s.drop(QStringLiteral("thumb"), 1, s.w.imgTrash));
    QCOMPARE(s.w.GuillotineStep, qint16(1));
    QVERIFY(s.w.Timer2->isActive());

    // The steps run 1, 2, 3 and back to 0. The timer is still active at stage 3, and the tick that
    // restores the resting picture is the one that stops it.
    s.w.Timer2_Timer();
    QCOMPARE(Picture(s.w.imgTrash), stages[2]);
    s.w.Timer2_Timer();
    QCOMPARE(Picture(s.w.imgTrash), stages[3]);
    QVERIFY(s.w.Timer2->isActive());
    s.w.Timer2_Timer();
    QCOMPARE(Picture(s.w.imgTrash), stages[0]);
    QCOMPARE(s.w.GuillotineStep, qint16(0));
    QVERIFY(!s.w.Timer2->isActive());
}

void TestStrip::guillotineRunsOnItsTimer()
{
    Strip s(2);
    QList<QImage> seen;
    QVERIFY(s.drop(QStringLiteral("thumb"), 2, s.w.imgTrash));
    // The queued connection runs the lambda after the handlers called directly for the same tick,
    // so it records the picture that the tick has already changed, whatever the order of the
    // connections.
    QObject::connect(s.w.Timer2, &QTimer::timeout, &s.w, [&] { seen << Picture(s.w.imgTrash); },
                     Qt::QueuedConnection);
    QElapsedTimer clock;
    clock.start();
    QTRY_VERIFY_WITH_TIMEOUT(!s.w.Timer2->isActive(), 3000);
    // Four ticks come to 400 ms, and 50 ms are allowed for ticks that arrive a little early.
    QVERIFY(clock.elapsed() >= 350);  // four ticks of 100 ms
    // The timer stops within the fourth tick, but the queued record of that tick is delivered
    // later, so the count is waited for.
    QTRY_COMPARE(seen.size(), 4);
    for (int i = 0; i < 4; ++i)
        QCOMPARE(seen[i], ArtworkTrash((i + 1) % 4).toImage());
}

// --- Scrolling -----------------------------------------------------------------

void TestStrip::scrollPosition_data()
{
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("holderLeft");  // pixels: -(value + 0.5) x 10 twips
    QTest::newRow("0") << 0 << 0;
    // Half a unit is added before the conversion: 3.5 * 10 = 35 twips, divided by 15 gives 2.33,
    // rounded to 2 pixels to the left. For 142 it is 1425 / 15 = 95 exactly.
    QTest::newRow("3") << 3 << -2;
    QTest::newRow("85") << 85 << -57;
    QTest::newRow("142") << 142 << -95;
}

void TestStrip::scrollPosition()
{
    QFETCH(int, value);
    QFETCH(int, holderLeft);
    Strip s(8);
    QCOMPARE(s.w.HScroll1->maximum(), 142);
    s.w.HScroll1->setValue(value);
    // Called by hand after setValue has already moved the strip. The position is worked out from
    // the bar's value and not added up, so a repeated call must give the same place.
    s.w.HScroll1_Change();
    QCOMPARE(s.w.picFrameHolder->x(), holderLeft);
    s.w.HScroll1_Scroll();
    QCOMPARE(s.w.picFrameHolder->x(), holderLeft);
}

void TestStrip::scrollAreas()
{
    Strip s(9);
    QScrollBar *bar = s.w.HScroll1;
    const int max = bar->maximum();
    // The range has to leave room for the steps below, which start at 7, at 20 and at three short
    // of the end.
    QVERIFY(max > 10);
    QLabel *thumb = s.w.ThumbnailAt(1);
    QLabel *label = s.w.NumberLabelAt(1);

    // Only a dragged thumbnail or label scrolls, by 5 each time, within the range.
    bar->setValue(7);
    s.w.imgLeftScroll_DragOver(nullptr, 0, 0, 2);
    s.w.imgLeftScroll_DragOver(frmFiles::instance()->File1, 0, 0, 2);
    QCOMPARE(bar->value(), 7);
    // From 7 one step gives 2. The next would give -3 and is held at 0, and a further one at the
    // end of the range changes nothing.
    s.w.imgLeftScroll_DragOver(thumb, 0, 0, 2);
    QCOMPARE(bar->value(), 2);
    s.w.imgLeftScroll_DragOver(label, 0, 0, 2);
    QCOMPARE(bar->value(), 0);
    QCOMPARE(s.w.picFrameHolder->x(), 0);
    s.w.imgLeftScroll_DragOver(thumb, 0, 0, 2);
    QCOMPARE(bar->value(), 0);

    bar->setValue(max - 3);
    // Starting three below the maximum, a step of 5 must stop at the maximum instead of going two
    // past it.
    s.w.imgRightScroll_DragOver(label, 0, 0, 2);
    QCOMPARE(bar->value(), max);
    QCOMPARE(s.w.picFrameHolder->x(), qRound(-(max + 0.5) * 10 / 15));
    s.w.imgRightScroll_DragOver(thumb, 0, 0, 2);
    QCOMPARE(bar->value(), max);

    // Every drag-over event over the area scrolls once; a drop there does nothing.
    bar->setValue(20);
    // The enter event scrolls as well as the move, so two events take the bar from 20 to 15 and
    // then to 10.
    std::unique_ptr<QMimeData> mime(MakeStripDragData(true, s.w.ledframe.key(thumb)));
    QDragEnterEvent enter(QPoint(3, 3), Qt::MoveAction, mime.get(), Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(s.w.imgLeftScroll, &enter);
    QDragMoveEvent move(QPoint(3, 6), Qt::MoveAction, mime.get(), Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(s.w.imgLeftScroll, &move);
    QCOMPARE(bar->value(), 10);
    QVERIFY(enter.isAccepted() && move.isAccepted());
    // The event is accepted so that further drag moves keep arriving, but with no action, which
    // marks the area as no place to drop.
    QCOMPARE(enter.dropAction(), Qt::IgnoreAction);
    QDropEvent drop(QPointF(3, 6), Qt::MoveAction, mime.get(), Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(s.w.imgLeftScroll, &drop);
    QVERIFY(!drop.isAccepted());
    QCOMPARE(FramesShown, qint16(9));
    QCOMPARE(s.stripPictures(), QStringLiteral("A,B,C,D,E,F,G,H,I"));
}

// The scroll box dragged with the mouse: the strip follows before the release.
void TestStrip::scrollBoxDragMovesTheStrip()
{
    Strip s(30);
    QScrollBar *bar = s.w.HScroll1;
    // The bar is made at least 16 pixels high so that there is a scroll box to press.
    bar->resize(bar->width(), qMax(bar->height(), 16));
    // The style option a scroll bar paints itself with, filled from outside.
    QStyleOptionSlider opt;
    opt.initFrom(bar);
    opt.subControls = QStyle::SC_All;
    opt.orientation = bar->orientation();
    if (bar->orientation() == Qt::Horizontal)
        opt.state |= QStyle::State_Horizontal;
    opt.minimum = bar->minimum();
    opt.maximum = bar->maximum();
    opt.sliderPosition = bar->sliderPosition();
    opt.sliderValue = bar->value();
    opt.singleStep = bar->singleStep();
    opt.pageStep = bar->pageStep();
    opt.upsideDown = bar->invertedAppearance();
    const QRect box = bar->style()->subControlRect(QStyle::CC_ScrollBar, &opt, QStyle::SC_ScrollBarSlider, bar);
    QVERIFY(box.isValid());

    QTest::mousePress(bar, Qt::LeftButton, Qt::NoModifier, box.center());
    QVERIFY(bar->isSliderDown());
    // The mouse moves in two steps, and the position is read after the second one, 150 pixels from
    // where the box was pressed.
    QTest::mouseMove(bar, box.center() + QPoint(120, 0));
    QTest::mouseMove(bar, box.center() + QPoint(150, 0));
    const int dragged = bar->sliderPosition();
    QVERIFY(dragged > 0);
    // While the box is held, the slider position runs ahead of the value. A strip that followed
    // the value alone would stand still until the release.
    QCOMPARE(bar->value(), 0);  // the change comes with the release
    const int left = qRound(-(dragged + 0.5) * 10 / 15);
    QCOMPARE(s.w.picFrameHolder->x(), left);
    // The frames now in view have their controls already.
    const int first = -left / SlotPx + 1;
    QVERIFY(s.inView(s.w.ThumbnailAt(first + 1)));

    QTest::mouseRelease(bar, Qt::LeftButton, Qt::NoModifier, box.center() + QPoint(150, 0));
    QCOMPARE(bar->value(), dragged);
    QCOMPARE(s.w.picFrameHolder->x(), left);
}

// --- Long strips ---------------------------------------------------------------

// However long the strip, only the frames in and near view have controls;
// scrolling gives every frame its control on its slot as it comes into view.
void TestStrip::longStripHasControlsOnlyWhereSeen()
{
    Strip s(0);
    const QStringList names{"A", "B", "C", "D", "E"};
    QStringList pictures, numbers;
    // Five names repeat over 300 frames, so the picture alone does not tell positions apart. The
    // loading orders, which run from 1 to 300, do.
    for (int i = 0; i < 300; ++i) {
        s.addPicture(names[i % 5]);
        pictures << names[i % 5];
        numbers << QString::number(i + 1);
    }
    QCOMPARE(FramesShown, qint16(300));
    // Counted at the start of the strip and used again at its end. With a thumbnail and a label
    // for each frame, 300 frames would need 600 controls.
    const int few = s.controls();
    QVERIFY2(few > 0 && few <= 60, qPrintable(QString::number(few)));
    QVERIFY(s.inView(s.w.ThumbnailAt(1)));
    QVERIFY(!s.w.ThumbnailAt(250));

    QScrollBar *bar = s.w.HScroll1;
    // The division gives 24670.5 here. Rounding halves to the even number makes that 24670, where
    // ordinary rounding would give 24671 and the check would be off by one.
    QCOMPARE(bar->maximum(), int(RoundHalfEven((300 * 840 + 840 - 6135) / 10.0)));
    bar->setValue(bar->maximum());
    QLabel *last = s.w.ThumbnailAt(300);
    QVERIFY(s.inView(last));
    QCOMPARE(last->x(), 299 * SlotPx);
    QCOMPARE(frmMain::StripTag(last), QStringLiteral("300"));
    QCOMPARE(Strip::Name(last->toolTip()), QStringLiteral("E"));
    QCOMPARE(s.w.NumberLabelAt(300)->text(), QStringLiteral("300"));
    QCOMPARE(s.w.NumberLabelAt(300)->x(), 299 * SlotPx);
    // Controls that scroll out of view are given up, so the count at the far end may not exceed
    // the count at the start.
    QVERIFY(!s.w.ThumbnailAt(1));
    QVERIFY(s.controls() <= few);

    const QPair<QString, QString> seen = s.scrolledThrough();
    QCOMPARE(seen.first, pictures.join(QLatin1Char(',')));
    QCOMPARE(seen.second, numbers.join(QLatin1Char(',')));
}

// Moves, deletions and additions reach frames that have no control at the
// time, and what the user then scrolls to matches the records.
void TestStrip::longStripMovesDeletesAndAdds()
{
    Strip s(0);
    // The numbers are padded to two digits, P01 to P40, so the names read the same way as the
    // expected list built further down.
    for (int i = 1; i <= 40; ++i)
        s.addPicture(QStringLiteral("P%1").arg(i, 2, 10, QLatin1Char('0')));

    // Thumbnail 2 to the end of the strip, far out of view.
    QVERIFY(s.drop(QStringLiteral("thumb"), 2, s.w.picFrameHolder));
    QVERIFY(!s.w.ThumbnailAt(40));
    // Label 1 to the end.
    QVERIFY(s.drop(QStringLiteral("label"), 1, s.w.picFrameHolder));
    // Scrolled to the end: the frame before the last goes on the guillotine.
    s.w.HScroll1->setValue(s.w.HScroll1->maximum());
    // Position 39 holds P40 with the highest number, 40. Nothing lies above it, so the other
    // numbers stay, and the picture added next gets 40 again.
    QVERIFY(s.drop(QStringLiteral("thumb"), 39, s.w.imgTrash));
    // A frame added while the strip shows its start.
    s.w.HScroll1->setValue(0);
    s.addPicture(QStringLiteral("Q"));
    QCOMPARE(FramesShown, qint16(40));
    QVERIFY(s.controls() <= 60);

    QStringList pictures{QStringLiteral("P01")};
    for (int i = 3; i <= 39; ++i)
        pictures << QStringLiteral("P%1").arg(i, 2, 10, QLatin1Char('0'));
    pictures << QStringLiteral("P02") << QStringLiteral("Q");
    QCOMPARE(s.modelPictures(), pictures.join(QLatin1Char(',')));
    const QPair<QString, QString> seen = s.scrolledThrough();
    // The records were compared with the expected list just before, so matching the records here
    // ties what is seen to that list as well.
    QCOMPARE(seen.first, s.modelPictures());
    QCOMPARE(seen.second, s.modelOrders());
}

// A pressed control keeps its control while drag-overs on a scroll area carry
// the strip far from it, and it drops on the frame it was carried to.
void TestStrip::draggedControlStaysWhileTheStripScrolls()
{
    Strip s(0);
    for (int i = 1; i <= 60; ++i)
        s.addPicture(QStringLiteral("P%1").arg(i, 2, 10, QLatin1Char('0')));
    // A QPointer turns null when its label is deleted, so the test can tell whether the control
    // was kept or let go without touching freed memory.
    QPointer<QLabel> thumb = s.w.ThumbnailAt(2);
    QTest::mousePress(thumb, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    // The enter event and 1000 moves of 5 units each could cover 5005. The bar for 60 frames ends
    // at 4510, so the end is certainly reached.
    s.dragOver(QStringLiteral("thumb"), thumb, s.w.imgRightScroll, 1000);
    QCOMPARE(s.w.HScroll1->value(), s.w.HScroll1->maximum());
    QVERIFY(thumb);
    QCOMPARE(s.w.ThumbnailAt(2), thumb.data());
    // P02 goes from position 2 to 59, and the pictures from 3 to 59 each step back one. This is
    // why P59 is found at 58 afterwards.
    QVERIFY(s.drop(QStringLiteral("thumb"), thumb, s.w.ThumbnailAt(59)));
    QTest::mouseRelease(thumb, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    QCOMPARE(s.w.ThumbnailAt(59), thumb.data());  // the control went with its picture
    QCOMPARE(thumb->x(), 58 * SlotPx);
    QCOMPARE(Strip::Name(thumb->toolTip()), QStringLiteral("P02"));
    QCOMPARE(Strip::Name(s.w.ThumbnailAt(58)->toolTip()), QStringLiteral("P59"));
    QCOMPARE(Strip::Name(CurrentSequence().FrameList[59].ImageFile), QStringLiteral("P02"));

    // Carried back to the start and released there, it is let go: its slot
    // is out of view.
    QTest::mousePress(thumb, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    s.dragOver(QStringLiteral("thumb"), thumb, s.w.imgLeftScroll, 1000);
    QCOMPARE(s.w.HScroll1->value(), 0);
    // Still held by the mouse button, the control has to survive although position 59 is now far
    // out of view.
    QVERIFY(thumb);
    QTest::mouseRelease(thumb, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    // The release hands the control over for deletion, and the pointer turns null only once the
    // deferred delete event has run.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!thumb);
    QVERIFY(!s.w.ThumbnailAt(59));
    QCOMPARE(s.scrolledThrough().first, s.modelPictures());
}

// --- Accessibility -------------------------------------------------------------

void TestStrip::loadingOrdersAreReadable()
{
    Strip s(3);
    QVERIFY(s.drop(QStringLiteral("label"), 3, s.target(QStringLiteral("label"), 1)));  // 3,1,2
    const auto name = [&](QWidget *c) {
        // A widget without an accessibility interface gives an empty name, so the comparison fails
        // instead of the test reading through a null pointer.
        QAccessibleInterface *a = QAccessible::queryAccessibleInterface(c);
        return a ? a->text(QAccessible::Name) : QString();
    };
    QCOMPARE(name(s.w.NumberLabelAt(1)), QStringLiteral("Loading order of frame 1: 3"));
    QCOMPARE(name(s.w.NumberLabelAt(2)), QStringLiteral("Loading order of frame 2: 1"));
    QCOMPARE(name(s.w.ThumbnailAt(2)), QStringLiteral("Frame 2"));
    // The deletion of number 1 renumbers what is read out too.
    QVERIFY(s.drop(QStringLiteral("thumb"), 2, s.w.imgTrash));
    QCOMPARE(name(s.w.NumberLabelAt(1)), QStringLiteral("Loading order of frame 1: 2"));
    QCOMPARE(name(s.w.NumberLabelAt(2)), QStringLiteral("Loading order of frame 2: 1"));
}

// --- Files from the file manager ----------------------------------------------

void TestStrip::filesDroppedOnAThumbnail_data()
{
    QTest::addColumn<QStringList>("entries");
    QTest::addColumn<int>("position");
    QTest::addColumn<QString>("pictures");
    QTest::addColumn<QString>("numbers");
    // The new frames take the next free numbers, 4 and 5, and go in front of the target in their
    // list order. Here the numbers travel with their frames: B and C keep 2 and 3 although they
    // now stand at 4 and 5.
    QTest::newRow("two files at 2") << QStringList{"*F1.gif", "*F2.gif"} << 2 << "A,F1,F2,B,C" << "1,4,5,2,3";
    QTest::newRow("at the first") << QStringList{"*F1.gif", "*F2.jpg"} << 1 << "F1,F2,A,B,C" << "4,5,1,2,3";
    // The new frame goes before the last one, not behind it. Only a drop on the free strip
    // appends.
    QTest::newRow("at the last") << QStringList{"*F1.gif"} << 3 << "A,B,F1,C" << "1,2,4,3";
    // Four of the five entries fall out: a text file, one that is not selected, one that does not
    // exist on disk, and one that is current but not selected.
    QTest::newRow("only selected frame files")
        << QStringList{"*notes.txt", "F1.gif", "*F2.gif", "*missing.gif", ">F3.jpg"} << 2 << "A,F2,B,C" << "1,4,2,3";
    QTest::newRow("nothing selected") << QStringList{">F1.gif"} << 2 << "A,B,C" << "1,2,3";
}

void TestStrip::filesDroppedOnAThumbnail()
{
    QFETCH(QStringList, entries);
    QFETCH(int, position);
    QFETCH(QString, pictures);
    QFETCH(QString, numbers);

    Strip s(3);
    s.picture(QStringLiteral("F1"));
    s.picture(QStringLiteral("F2"));
    s.picture(QStringLiteral("F2"), QStringLiteral("jpg"));
    s.picture(QStringLiteral("F3"), QStringLiteral("jpg"));
    QFile text(s.f.program.file(QStringLiteral("notes.txt")));
    QVERIFY(text.open(QIODevice::WriteOnly));
    text.write("not a picture");
    text.close();
    QListWidget *list = s.fileList(entries);
    // The list holds bare file names, so they can be found only if the file manager's folder is
    // the one where the pictures were written.
    QCOMPARE(frmFiles::instance()->Dir1Path(), s.f.program.path());

    QLabel *target = s.w.ThumbnailAt(position);
    // The source is the file manager's list and not a strip control, so the handler is called
    // directly with that list.
    s.w.ledframe_DragDrop(s.w.ledframe.key(target), list, 0, 0);

    QCOMPARE(s.modelPictures(), pictures);
    QCOMPARE(s.stripPictures(), pictures);
    QCOMPARE(s.modelOrders(), numbers);
    QCOMPARE(s.stripNumbers(), numbers);
    QCOMPARE(s.gridFault(), QString());
    QVERIFY(s.linksFollowPictures());
    QCOMPARE(frmFiles::instance()->lblFile->text(), QStringLiteral("Ready to add files."));
    QVERIFY(s.f.messages.messages.isEmpty());
    // The row with nothing selected adds no frame, so there is no newest thumbnail to compare
    // with.
    if (FramesShown > 3)
        QCOMPARE(DragFrameIndex, LastStripIndex);  // the newest thumbnail
}

void TestStrip::fileDroppedOnTheFreeStrip()
{
    Strip s(2);
    s.picture(QStringLiteral("F1"));
    s.picture(QStringLiteral("F2"), QStringLiteral("jpg"));
    // Both entries are selected, but F2 is also the current one. That tells the two rules apart: a
    // thumbnail takes the selection, the free strip takes the current entry.
    QListWidget *list = s.fileList({QStringLiteral("*F1.gif"), QStringLiteral("*>F2.jpg")});

    // Only the current entry is appended, not every selected one.
    s.w.picFrameHolder_DragDrop(list, 0, 0);
    QCOMPARE(s.modelPictures(), QStringLiteral("A,B,F2"));
    QCOMPARE(s.stripPictures(), QStringLiteral("A,B,F2"));
    QCOMPARE(s.stripNumbers(), QStringLiteral("1,2,3"));
    QCOMPARE(s.gridFault(), QString());
    QCOMPARE(frmFiles::instance()->lblFile->text(), QStringLiteral("Ready to add files."));
    QVERIFY(ProjectDirty);

    // A current entry that is no frame file adds nothing.
    s.fileList({QStringLiteral(">F1.txt")});
    s.w.picFrameHolder_DragDrop(list, 0, 0);
    QCOMPARE(FramesShown, qint16(3));
}

void TestStrip::unsavedProjectAsksFirst_data()
{
    QTest::addColumn<bool>("onThumbnail");
    QTest::newRow("on a thumbnail") << true;
    QTest::newRow("on the free strip") << false;
}

void TestStrip::unsavedProjectAsksFirst()
{
    QFETCH(bool, onThumbnail);
    // No project path is set, which is the condition that brings up the message.
    Strip s(2, false);
    s.picture(QStringLiteral("F1"));
    QListWidget *list = s.fileList({QStringLiteral("*>F1.gif")});
    // A marker text: if it is still there at the end, the drop stopped before the file manager's
    // status line was touched.
    frmFiles::instance()->lblFile->setText(QStringLiteral("before"));
    SaveDialogAnswer cancel;

    if (onThumbnail)
        s.w.ledframe_DragDrop(s.w.ledframe.key(s.w.ThumbnailAt(1)), list, 0, 0);
    else
        s.w.picFrameHolder_DragDrop(list, 0, 0);

    QCOMPARE(s.f.messages.messages.size(), 1);
    const MessageRecord &m = s.f.messages.messages.first();
    QCOMPARE(m.text, QStringLiteral("Please save this animation, so ") + ProgramTitle
                         + QStringLiteral(" can resolve relative references."));
    QCOMPARE(m.title, QStringLiteral("File Not Saved"));
    QCOMPARE(m.buttons(), int(Msg::OkOnly));
    QCOMPARE(m.icon(), int(Msg::Exclamation));
    // One message and then one save dialog, which is cancelled. The drop must then leave frames,
    // status line and window title unchanged.
    QCOMPARE(cancel.titles.size(), 1);  // the save dialog followed
    QCOMPARE(s.modelPictures(), QStringLiteral("A,B"));
    QCOMPARE(s.stripPictures(), QStringLiteral("A,B"));
    QCOMPARE(frmFiles::instance()->lblFile->text(), QStringLiteral("before"));
    QCOMPARE(s.w.windowTitle(), ProgramTitle);
}

void TestStrip::unsavedProjectSavedThenAdds()
{
    Strip s(2, false);
    s.picture(QStringLiteral("F1"));
    QListWidget *list = s.fileList({QStringLiteral("*>F1.gif")});
    SaveDialogAnswer save;
    // The handler looks at this path when the dialog opens, so it answers the save dialog by
    // choosing this file.
    save.saveTo = s.f.program.file(QStringLiteral("named.vk3"));

    s.w.ledframe_DragDrop(s.w.ledframe.key(s.w.ThumbnailAt(1)), list, 0, 0);

    QCOMPARE(s.f.messages.messages.size(), 1);
    QVERIFY(QFileInfo::exists(save.saveTo));
    QCOMPARE(ProjectPath(), save.saveTo);
    // After the save the same drop goes on without being repeated: F1 is put before A and takes
    // the next number, 3.
    QCOMPARE(s.stripPictures(), QStringLiteral("F1,A,B"));
    QCOMPARE(s.stripNumbers(), QStringLiteral("3,1,2"));
    QVERIFY(ProjectDirty);  // the new frame came after the save
}

QTEST_MAIN(TestStrip)
// A sequence holds at most 32,767 frames. A project of that many is opened;
// every way of adding refuses the next frame with one message, and Save and
// Open keep every frame.
void TestStrip::frameLimit_data()
{
    QTest::addColumn<QString>("way");
    QTest::newRow("file manager's Add") << "add";
    QTest::newRow("files dropped on a thumbnail") << "thumbnail";
    QTest::newRow("file dropped on the free strip") << "free strip";
    QTest::newRow("animated GIF imported") << "import";
}

void TestStrip::frameLimit()
{
    QFETCH(QString, way);
    Strip s(0);
    const bool import = way == QLatin1String("import");
    // An import of two images into a sequence one frame short of the limit.
    const int frames = import ? MaxSequenceFrames - 1 : MaxSequenceFrames;
    // The frames are written into the records and saved as a project file, which is then opened.
    // All of them point at one picture file, so no more than one has to be created.
    QVector<Animation> anims(1);
    anims[0].SetFrameCount(frames);
    const QString a = s.picture(QStringLiteral("A"));
    for (int i = 1; i <= frames; ++i)
        anims[0].FrameList[i] = {a, QString(), QString::number(i)};
    const QString path = s.f.program.file(QStringLiteral("anim.vk3"));
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(WriteProject3(s.w.ReadFields(), anims));
    }
    // The same answering handler serves the Open dialog, since it merely selects a path in
    // whichever file dialog comes up.
    SaveDialogAnswer open;
    open.saveTo = path;
    s.w.elatool_Click(2);  // Open
    QCOMPARE(s.w.windowTitle(), ProgramTitle + QStringLiteral(" - ") + path);
    QCOMPARE(int(FramesShown), frames);

    s.picture(QStringLiteral("F1"));
    s.picture(QStringLiteral("F2"));
    {
        QFile gif(s.f.program.file(QStringLiteral("two.gif")));
        QVERIFY(gif.open(QIODevice::WriteOnly));
        using namespace gifx;
        // Both images are 8 by 6, so each needs 48 pixel values. One is filled with colour 1 and
        // the other with colour 2.
        gif.write(Screen(8, 6, Palette(4)) + Gce(0, 10) + Image(0, 0, 8, 6, {}, QByteArray(48, '\1')) + Gce(0, 10)
                  + Image(0, 0, 8, 6, {}, QByteArray(48, '\2')) + Trailer());
    }
    // F1 is both selected and current, F2 just selected, so one list serves Add, both kinds of
    // drop and, after the current row is changed, the import.
    QListWidget *list = s.fileList({QStringLiteral("*>F1.gif"), QStringLiteral("*F2.gif"), QStringLiteral("two.gif")});
    frmFiles *files = frmFiles::instance();
    if (way == QLatin1String("add")) {
        files->cmdOptions[0]->click();
    } else if (way == QLatin1String("thumbnail")) {
        s.w.ledframe_DragDrop(s.w.ledframe.key(s.w.ThumbnailAt(1)), list, 0, 0);
    } else if (way == QLatin1String("free strip")) {
        s.w.picFrameHolder_DragDrop(list, 0, 0);
    } else {
        // Row 2 is the animated GIF, counting from 0; the import works on the current entry.
        list->setCurrentRow(2);
        files->cmdConvert->click();
    }

    // Two files are offered on some ways, yet there may be one message and not one for each file.
    // The import begins at 32,766 frames: its first image fills the last place and the second is
    // refused.
    QCOMPARE(s.f.messages.messages.size(), 1);
    QCOMPARE(s.f.messages.messages[0].text, QStringLiteral("An animation sequence can hold at most 32,767 frames."));
    QCOMPARE(s.f.messages.messages[0].icon(), int(Msg::Exclamation));
    QCOMPARE(int(FramesShown), MaxSequenceFrames);
    QCOMPARE(CurrentSequence().FrameCount(), MaxSequenceFrames);
    QCOMPARE(files->lblFile->text(), QStringLiteral("Ready to add files."));
    // The last frame can be scrolled to and shows its picture.
    QVERIFY(s.w.HScroll1->maximum() > 0);
    s.w.HScroll1->setValue(s.w.HScroll1->maximum());
    QVERIFY(s.inView(s.w.ThumbnailAt(MaxSequenceFrames)));
    QCOMPARE(s.w.NumberLabelAt(MaxSequenceFrames)->text(), QString::number(MaxSequenceFrames));
    if (import)
        QCOMPARE(Strip::Name(CurrentSequence().FrameList[MaxSequenceFrames].ImageFile), QStringLiteral("two_frame1"));

    QVERIFY(SaveProject(0));
    QFile saved(path);
    QVERIFY(saved.open(QIODevice::ReadOnly));
    // The count is looked for in the saved bytes themselves, line end included, so it does not
    // depend on the code that reads projects.
    QVERIFY(saved.readAll().contains("TotalFrames_0: 32767\r\n"));
    saved.close();
    ProjectDirty = false;
    s.w.elatool_Click(2);  // opened again: every frame is there
    QCOMPARE(int(FramesShown), MaxSequenceFrames);
    QCOMPARE(s.w.HScroll1->maximum() > 0, true);
}

// Deleting and adding frames again and again uses up the strip's member
// indices; at the last one the strip is numbered afresh, and every new frame
// still gets its thumbnail and number.
void TestStrip::stripIndexDoesNotWrap()
{
    Strip s(3);
    const QString d = s.picture(QStringLiteral("D"));
    // Each round adds a picture and deletes it again. The strip stays at three frames while the
    // last index climbs by one, until a single index is left before the limit.
    while (LastStripIndex < MaxSequenceFrames - 1) {
        AddFrameFile(d);
        s.w.imgTrash_DragDrop(s.w.ThumbnailAt(FramesShown), 0, 0);
    }
    QCOMPARE(s.stripPictures(), QStringLiteral("A,B,C"));
    s.picture(QStringLiteral("E"));
    s.picture(QStringLiteral("F"));
    s.fileList({QStringLiteral("*E.gif"), QStringLiteral("*F.gif")});
    // Both files are added in one go, so the fresh numbering has to happen in the middle of the
    // run. E is already in the strip by then and must not be lost.
    frmFiles::instance()->cmdOptions[0]->click();

    // After the fresh numbering the five members have the indices 1 to 5, so the last index equals
    // the frame count again.
    QCOMPARE(LastStripIndex, qint16(5));  // E took the last index, F found the strip numbered afresh
    QCOMPARE(s.modelPictures(), QStringLiteral("A,B,C,E,F"));
    QCOMPARE(s.stripPictures(), QStringLiteral("A,B,C,E,F"));
    QCOMPARE(s.stripNumbers(), QStringLiteral("1,2,3,4,5"));
    QCOMPARE(s.gridFault(), QString());
    // Names and numbers could be right on controls that were rebuilt without an image, so the
    // pictures themselves are checked too.
    for (int p = 1; p <= 5; ++p)
        QVERIFY(!Picture(s.w.ThumbnailAt(p)).isNull());
    QVERIFY(s.f.messages.messages.isEmpty());
    // Moves and deletions go on finding every member by its position.
    QVERIFY(s.drop(QStringLiteral("thumb"), 5, s.w.ThumbnailAt(1)));
    QCOMPARE(s.stripPictures(), QStringLiteral("F,A,B,C,E"));
    s.w.imgTrash_DragDrop(s.w.ThumbnailAt(2), 0, 0);
    QCOMPARE(s.stripPictures(), QStringLiteral("F,B,C,E"));
    QCOMPARE(s.gridFault(), QString());
}

#include "tst_strip.moc"
