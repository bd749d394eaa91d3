// Sequence removal with its screen-priority list, the priority moves, and the
// main window's sequence list: each sequence keeps its own frames and fields.
#include "editor/framestrip.h"
#include "mainwindow_fixture.h"
#include "project/frameops.h"

#include <QComboBox>
#include <QDateTime>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QtTest>

namespace {

// Gives the texts from top to bottom, so one comparison checks both the names and their order. The
// window's cmbCurrentAnimation and cmbPriority are list widgets despite their prefix.
QStringList Entries(const QListWidget *list)
{
    QStringList out;
    for (int i = 0; i < list->count(); ++i)
        out << list->item(i)->text();
    return out;
}

using Window = MainWindowFixture;

} // namespace

// The first tests call the functions on plain lists and records; the others click through a main
// window. Each of those builds its own Window first and starts from a single sequence. The window
// and the globals Animations, CurrentAnimation, LastAnimation, FramesShown and ProjectDirty are
// checked together, since a switch must store the fields in the old record before it shows the new
// one. Sequence indexes count from 0, the names in the lists and the frames from 1.
class TestSequences : public QObject {
    Q_OBJECT
private slots:
    void names();
    void priorityAfterRemoval_data();
    void priorityAfterRemoval();
    void removeMovesLaterRecordsDown();
    void removeRefusesLastSequence();
    void priorityMoves_data();
    void priorityMoves();

    void addSequenceStartsEmpty();
    void switchKeepsOwnFramesAndFields();
    void switchBetweenLongSequences();
    void removalShowsFilesAsTheyAreNow();
    void extentIsEachSequencesOwn();
    void removeRenumbersListsAndPriority();
    void removeLastSequenceSelectsPrevious();
    void removeWithOneSequenceDoesNothing();
    void priorityButtons();
    void priorityButtonsWithoutSelection();
    void sequenceWithAllFramesDeleted();
};

// SequenceName takes an index from 0, SequenceNumberOf gives the number shown, from 1, so index 0
// comes back as 1. That leaves 0 free to mean that the text names no sequence. Letter case is
// ignored, but the rest of the text must be a number: "2b" is not read as 2.
void TestSequences::names()
{
    QCOMPARE(SequenceName(0), QString("Animation 1"));
    QCOMPARE(SequenceNumberOf("Animation 12"), 12);
    QCOMPARE(SequenceNumberOf("animation 3"), 3);
    QCOMPARE(SequenceNumberOf("ANIMATION 2"), 2);
    QCOMPARE(SequenceNumberOf("Animation"), 0);
    QCOMPARE(SequenceNumberOf("Animation x"), 0);
    QCOMPARE(SequenceNumberOf("Animation 2b"), 0);
    QCOMPARE(SequenceNumberOf("Other 2"), 0);
}

// The entry of the removed sequence goes, higher numbers drop by one and the order stays. Removing
// index 0 from 3, 1, 2 takes out "Animation 1", turns 3 into 2 and 2 into 1, and leaves 2, 1.
void TestSequences::priorityAfterRemoval_data()
{
    QTest::addColumn<QStringList>("before");
    QTest::addColumn<int>("removed");  // 0-based sequence
    QTest::addColumn<QStringList>("after");

    QTest::newRow("first of three, priority 3 1 2")
        << QStringList{"Animation 3", "Animation 1", "Animation 2"} << 0
        << QStringList{"Animation 2", "Animation 1"};
    QTest::newRow("middle of three")
        << QStringList{"Animation 3", "Animation 1", "Animation 2"} << 1
        << QStringList{"Animation 2", "Animation 1"};
    QTest::newRow("last of three")
        << QStringList{"Animation 3", "Animation 1", "Animation 2"} << 2
        << QStringList{"Animation 1", "Animation 2"};
    // Only the number is rewritten: the small letters of the entry are kept.
    QTest::newRow("read from a file, small letters")
        << QStringList{"animation 2", "animation 3", "animation 1"} << 0
        << QStringList{"animation 1", "animation 2"};
    QTest::newRow("entry naming no sequence stays")
        << QStringList{"Animation 2", "Sprite", "Animation 1"} << 0
        << QStringList{"Animation 1", "Sprite"};
    // Nothing is dropped here because no entry names number 2, but number 3 must still become 2 to
    // follow its sequence.
    QTest::newRow("no entry for the removed one")
        << QStringList{"Animation 1", "Animation 3"} << 1
        << QStringList{"Animation 1", "Animation 2"};
}

// The removed sequence is given by index while the entries hold numbers, so index 0 stands for
// "Animation 1".
void TestSequences::priorityAfterRemoval()
{
    QFETCH(QStringList, before);
    QFETCH(int, removed);
    QFETCH(QStringList, after);
    QCOMPARE(PriorityAfterRemoval(before, removed), after);
}

// Each record carries its number in Repeat and in the name of its picture, which shows that fields
// and frames move together. The first appended frame is FrameList[1]; element 0 is not a frame.
void TestSequences::removeMovesLaterRecordsDown()
{
    QVector<Animation> anims(3);
    for (int i = 0; i < 3; ++i) {
        anims[i].Repeat = QString::number(i + 1);
        AppendFrame(anims[i], QStringLiteral("/p/%1.gif").arg(i + 1));
    }
    // Records 1 and 2 move to 0 and 1, so what was second is now found at index 0.
    QVERIFY(RemoveSequenceRecord(anims, 0));
    QCOMPARE(anims.size(), 2);
    QCOMPARE(anims[0].Repeat, QString("2"));
    QCOMPARE(anims[0].FrameList[1].ImageFile, QString("/p/2.gif"));
    QCOMPARE(anims[1].Repeat, QString("3"));

    QVERIFY(RemoveSequenceRecord(anims, 1));  // the last: nothing moves
    QCOMPARE(anims.size(), 1);
    QCOMPARE(anims[0].Repeat, QString("2"));
}

// At least one sequence must remain, and the index must lie within the list. A refused call
// returns false and leaves the list as it was.
void TestSequences::removeRefusesLastSequence()
{
    QVector<Animation> anims(1);
    QVERIFY(!RemoveSequenceRecord(anims, 0));
    QCOMPARE(anims.size(), 1);
    QVector<Animation> two(2);
    // Index 2 is one past the end of two records, the nearest wrong value above; -1 is what a list
    // without a current row gives.
    QVERIFY(!RemoveSequenceRecord(two, 2));
    QVERIFY(!RemoveSequenceRecord(two, -1));
    QCOMPARE(two.size(), 2);
}

// A delta of -1 moves towards the top, 1 towards the bottom. The last column is the row the moved
// entry has afterwards, or the old row when nothing moved.
void TestSequences::priorityMoves_data()
{
    QTest::addColumn<int>("selected");
    QTest::addColumn<int>("delta");
    QTest::addColumn<QStringList>("after");
    QTest::addColumn<int>("selectedAfter");
    QTest::newRow("up") << 1 << -1 << QStringList{"B", "A", "C"} << 0;
    QTest::newRow("down") << 1 << 1 << QStringList{"A", "C", "B"} << 2;
    QTest::newRow("up from top") << 0 << -1 << QStringList{"A", "B", "C"} << 0;
    QTest::newRow("down from bottom") << 2 << 1 << QStringList{"A", "B", "C"} << 2;
    QTest::newRow("up, none selected") << -1 << -1 << QStringList{"A", "B", "C"} << -1;
    // Here -1 plus 1 gives 0, which is a valid row. Checking only the target row would let this
    // through, so the selected row has to be checked as well.
    QTest::newRow("down, none selected") << -1 << 1 << QStringList{"A", "B", "C"} << -1;
}

// MovePriorityEntry changes the list in place and returns the row to select, so both are compared.
void TestSequences::priorityMoves()
{
    QFETCH(int, selected);
    QFETCH(int, delta);
    QFETCH(QStringList, after);
    QFETCH(int, selectedAfter);
    QStringList list{"A", "B", "C"};
    QCOMPARE(MovePriorityEntry(list, selected, delta), selectedAfter);
    QCOMPARE(list, after);
}

// The fields are filled before the click so that two things show: the new sequence does not take
// them over, and the old record has received them.
void TestSequences::addSequenceStartsEmpty()
{
    Window win;
    frmMain &w = *win.w;
    const QString a = win.picture("a.gif", 30, 20, Qt::red);
    AddFrameFile(a);
    w.txtEffect[2]->setText("4");
    w.txtAnimSound->setText("song.au");
    // Adding the frame and typing may have set the flag already. Cleared here, it can only be set
    // again by the click.
    ProjectDirty = false;

    w.cmdAddAnimation->click();
    QCOMPARE(Entries(w.cmbCurrentAnimation), (QStringList{"Animation 1", "Animation 2"}));
    QCOMPARE(Entries(w.cmbPriority), (QStringList{"Animation 1", "Animation 2"}));
    QCOMPARE(w.cmbCurrentAnimation->currentRow(), 1);
    QCOMPARE(w.cmbPriority->currentRow(), 1);
    // LastAnimation is the index of the last sequence, not their number: with two sequences it is
    // 1.
    QCOMPARE(CurrentAnimation, qint16(1));
    QCOMPARE(LastAnimation, qint16(1));
    QVERIFY(ProjectDirty);
    QVERIFY(w.cmdRemoveAnimations->isEnabled());

    // The new record's fields do not all start alike: some boxes are empty and others show "0".
    // Both are checked, since an empty box and a zero are different texts.
    QCOMPARE(w.txtEffect[2]->text(), QString());
    QCOMPARE(w.txtEffect[3]->text(), QString("0"));
    QCOMPARE(w.txtEffect[4]->text(), QString("0"));
    QCOMPARE(w.txtEffect[5]->text(), QString());
    QCOMPARE(w.txtprop[6]->text(), QString("0"));
    QCOMPARE(w.txtprop[7]->text(), QString("0"));
    QCOMPARE(w.cmbDirection[0]->currentIndex(), 0);
    QCOMPARE(w.cmbDirection[1]->currentIndex(), 0);
    QCOMPARE(w.cmbWrap->currentIndex(), 0);
    QCOMPARE(w.txtAnimSound->text(), QString());
    QCOMPARE(w.txtFrame->text(), QString("<No Frames Currently Specified>"));
    QCOMPARE(w.cmbFrameURL->currentText(), QString());
    QCOMPARE(FramesShown, qint16(0));
    // No control may be left over from the frame of the first sequence, and with nothing to show
    // the strip cannot scroll.
    QVERIFY(!w.ThumbnailAt(1));
    QCOMPARE(w.HScroll1->maximum(), 0);
    // The first sequence kept what was typed for it.
    QCOMPARE(Animations[0].Repeat, QString("4"));
    QCOMPARE(Animations[0].AnimSound, QString("song.au"));
    // One frame was added and one is counted; element 0 of the frame list is left out of the
    // count.
    QCOMPARE(Animations[0].FrameCount(), 1);
}

// Both sequences get different values in the same boxes, then the test switches there and back. A
// box that is not stored, or not filled again, would show the other sequence's value.
void TestSequences::switchKeepsOwnFramesAndFields()
{
    Window win;
    frmMain &w = *win.w;
    const QString a = win.picture("a.gif", 40, 30, Qt::red);
    const QString b = win.picture("b.jpg", 40, 30, Qt::green);
    const QString c = win.picture("c.gif", 40, 30, Qt::blue);
    AddFrameFile(a);
    AddFrameFile(b);
    w.txtEffect[2]->setText("3");
    w.txtEffect[3]->setText("7");
    w.txtEffect[5]->setText("12");
    w.cmbDirection[0]->setCurrentIndex(2);
    w.cmbDirection[1]->setCurrentIndex(1);
    w.cmbWrap->setCurrentIndex(1);
    w.txtprop[6]->setText("15");
    w.txtAnimSound->setText("one.au");

    w.cmdAddAnimation->click();
    AddFrameFile(c);
    w.txtEffect[2]->setText("9");
    w.txtprop[7]->setText("-4");
    w.txtAnimSound->setText("two.au");

    ProjectDirty = false;
    // Changing the row is all it takes: the list's signal stores the shown fields, loads the strip
    // and fills the boxes.
    w.cmbCurrentAnimation->setCurrentRow(0);
    QCOMPARE(CurrentAnimation, qint16(0));
    QCOMPARE(FramesShown, qint16(2));
    QCOMPARE(LastStripIndex, qint16(2));
    QVERIFY(ProjectDirty);  // the frames were loaded into the strip again
    // A thumbnail's tooltip holds the path of its file, so it tells which frame the control shows.
    QCOMPARE(w.ThumbnailAt(1)->toolTip(), a);
    QCOMPARE(w.ThumbnailAt(2)->toolTip(), b);
    QVERIFY(!w.ThumbnailAt(3));
    QCOMPARE(w.txtEffect[2]->text(), QString("3"));
    QCOMPARE(w.txtEffect[3]->text(), QString("7"));
    QCOMPARE(w.txtEffect[5]->text(), QString("12"));
    QCOMPARE(w.cmbDirection[0]->currentIndex(), 2);
    QCOMPARE(w.cmbDirection[1]->currentIndex(), 1);
    QCOMPARE(w.cmbWrap->currentIndex(), 1);
    QCOMPARE(w.txtprop[6]->text(), QString("15"));
    // Never typed for this sequence. The "-4" of the second one must not stay in the box.
    QCOMPARE(w.txtprop[7]->text(), QString("0"));
    QCOMPARE(w.txtAnimSound->text(), QString("one.au"));
    QCOMPARE(w.txtFrame->text(), a);  // frame 1 on the URL page
    QCOMPARE(CurrentFrame, qint16(1));

    w.cmbCurrentAnimation->setCurrentRow(1);
    QCOMPARE(FramesShown, qint16(1));
    QCOMPARE(w.ThumbnailAt(1)->toolTip(), c);
    QVERIFY(!w.ThumbnailAt(2));
    QCOMPARE(w.txtEffect[2]->text(), QString("9"));
    QCOMPARE(w.txtprop[7]->text(), QString("-4"));
    // The first sequence had index 2 here; the second was never given a direction and must show
    // the first entry again.
    QCOMPARE(w.cmbDirection[0]->currentIndex(), 0);
    QCOMPARE(w.txtAnimSound->text(), QString("two.au"));
    QCOMPARE(w.txtFrame->text(), c);

    // The records were not disturbed by the fields being shown.
    QCOMPARE(Animations[0].Repeat, QString("3"));
    // List positions are stored as numbers: index 2 of cmbDirection[0] is HDirection 2, and index
    // 1 of cmbWrap is Edge 1.
    QCOMPARE(Animations[0].HDirection, qint16(2));
    QCOMPARE(Animations[0].Edge, qint16(1));
    QCOMPARE(Animations[0].FrameCount(), 2);
    QCOMPARE(Animations[1].Repeat, QString("9"));
    QCOMPARE(Animations[1].StartTop, qint16(-4));
    QCOMPARE(Animations[1].FrameCount(), 1);
}

// Switching between long sequences gives controls only to the frames in
// view; the far end of each strip shows that sequence's own frames.
void TestSequences::switchBetweenLongSequences()
{
    Window win;
    frmMain &w = *win.w;
    const QString a = win.picture("a.gif", 40, 30, Qt::red);
    const QString b = win.picture("b.jpg", 40, 30, Qt::green);
    // Far more frames than the strip can show at once, and a different number in each sequence, so
    // a length left over from the other one is noticed.
    for (int i = 0; i < 200; ++i)
        AddFrameFile(a);
    w.cmdAddAnimation->click();
    for (int i = 0; i < 150; ++i)
        AddFrameFile(b);

    // The second sequence is current when the loop starts, so each of the three passes is a real
    // switch: to the first, to the second and back.
    for (int row : {0, 1, 0}) {
        w.cmbCurrentAnimation->setCurrentRow(row);
        // Controls released with deleteLater() go only when their event is delivered. The test
        // does not return to the event loop in between, so it delivers these events itself.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        const int frames = row == 0 ? 200 : 150;
        const QString file = row == 0 ? a : b;
        QCOMPARE(int(FramesShown), frames);
        // Two kinds of control are counted together. The limit stays the same for 200 and 150
        // frames, so the number of controls must not grow with the length of the sequence.
        QVERIFY(w.ledframe.size() + w.lblFrame.size() <= 62);
        QCOMPARE(w.ThumbnailAt(1)->toolTip(), file);
        // After a switch the strip stands at its start, so the last frame has no control yet.
        // Scrolling to the end has to make one.
        QVERIFY(!w.ThumbnailAt(frames));
        w.HScroll1->setValue(w.HScroll1->maximum());
        QCOMPARE(w.ThumbnailAt(frames)->toolTip(), file);
        QCOMPARE(w.NumberLabelAt(frames)->text(), QString::number(frames));
        // Nothing may follow the last frame. When the shorter sequence is shown, frame 151 would
        // be one of the longer one's.
        QVERIFY(!w.ThumbnailAt(frames + 1));
    }
}

// The sequence that takes the removed one's place shows its files as they
// are now, though the strip showed the same file before.
void TestSequences::removalShowsFilesAsTheyAreNow()
{
    Window win;
    frmMain &w = *win.w;
    AddFrameFile(win.picture("a.gif", 40, 30, Qt::red));
    const QString x = win.picture("x.gif", 40, 30, Qt::red);
    w.cmdAddAnimation->click();
    AddFrameFile(x);
    w.cmdAddAnimation->click();
    AddFrameFile(x);
    // Back to the middle sequence. The one after it holds the same file, so after the removal the
    // path at this place is the same and only the picture can differ.
    w.cmbCurrentAnimation->setCurrentRow(1);
    // Reads one pixel of the first thumbnail, in the middle across and three below the top edge,
    // as a sign of which picture it was made from.
    const auto shown = [&] {
        return w.ThumbnailAt(1)->pixmap().toImage().pixelColor(w.ThumbnailArea().width() / 2, 3);
    };
    QCOMPARE(shown(), QColor(Qt::red));

    // Writes a new picture over the file of the same name; x still names it.
    QVERIFY(!win.picture("x.gif", 40, 30, Qt::blue).isEmpty());
    {
        QFile f(x);
        // setFileTime needs an open file, and ReadWrite opens it without emptying it.
        QVERIFY(f.open(QIODevice::ReadWrite));
        // Both pictures may be written within the same tick of the file system's clock. Five
        // seconds ahead, the new file surely has another time than the one the strip was loaded
        // from.
        QVERIFY(f.setFileTime(QDateTime::currentDateTime().addSecs(5), QFileDevice::FileModificationTime));
    }
    w.cmdRemoveAnimations->click();
    QCOMPARE(int(CurrentAnimation), 1);
    QCOMPARE(w.ThumbnailAt(1)->toolTip(), x);
    QCOMPARE(shown(), QColor(Qt::blue));
}

// The extent is the largest width and the largest height, each taken by itself. Frames of 60 by 40
// and 30 by 70 give 60 by 70, which is the size of neither.
void TestSequences::extentIsEachSequencesOwn()
{
    Window win;
    frmMain &w = *win.w;
    AddFrameFile(win.picture("big.gif", 200, 150, Qt::red));
    QCOMPARE(Animations[0].AnimWidth, qint16(200));
    QCOMPARE(Animations[0].AnimHeight, qint16(150));

    // A sequence loaded after one with larger frames gets its own extent.
    w.cmdAddAnimation->click();
    AddFrameFile(win.picture("small.jpg", 60, 40, Qt::green));
    AddFrameFile(win.picture("narrow.gif", 30, 70, Qt::blue));
    QCOMPARE(Animations[1].AnimWidth, qint16(60));
    QCOMPARE(Animations[1].AnimHeight, qint16(70));

    // Showing the larger sequence in between must not carry its 200 over to the second one.
    w.cmbCurrentAnimation->setCurrentRow(0);
    w.cmbCurrentAnimation->setCurrentRow(1);
    QCOMPARE(Animations[0].AnimWidth, qint16(200));
    QCOMPARE(Animations[1].AnimWidth, qint16(60));
    QCOMPARE(Animations[1].AnimHeight, qint16(70));

    // After a project is read, every sequence has its extent, shown or not.
    Animations[0].AnimWidth = Animations[0].AnimHeight = 0;
    Animations[1].AnimWidth = Animations[1].AnimHeight = 0;
    // Brings the strip and its globals to an empty state, with no extent known, before everything
    // is loaded again.
    w.Unload_images();
    LastStripIndex = 0;
    CurrentAnimation = 0;
    // Only the current sequence gets into the strip, but the extents of all of them have to be
    // worked out here, since the second one is not shown afterwards.
    RefreshAllFrames();
    QCOMPARE(FramesShown, qint16(1));
    QCOMPARE(Animations[0].AnimWidth, qint16(200));
    QCOMPARE(Animations[1].AnimWidth, qint16(60));
    QCOMPARE(Animations[1].AnimHeight, qint16(70));
}

// Repeat is kept as text, so words can mark the records and show which one ended up where.
void TestSequences::removeRenumbersListsAndPriority()
{
    Window win;
    frmMain &w = *win.w;
    w.txtEffect[2]->setText("first");
    w.cmdAddAnimation->click();
    w.txtEffect[2]->setText("second");
    AddFrameFile(win.picture("b.gif", 20, 20, Qt::green));
    w.cmdAddAnimation->click();
    w.txtEffect[2]->setText("third");
    // Priority: sequences 3, 1, 2.
    w.cmbPriority->item(0)->setText("Animation 3");
    w.cmbPriority->item(1)->setText("Animation 1");
    w.cmbPriority->item(2)->setText("Animation 2");

    w.cmbCurrentAnimation->setCurrentRow(0);
    ProjectDirty = false;
    w.cmdRemoveAnimations->click();

    QCOMPARE(LastAnimation, qint16(1));
    QCOMPARE(Animations.size(), 2);
    QCOMPARE(Animations[0].Repeat, QString("second"));
    QCOMPARE(Animations[0].FrameCount(), 1);
    QCOMPARE(Animations[1].Repeat, QString("third"));
    QCOMPARE(Entries(w.cmbCurrentAnimation), (QStringList{"Animation 1", "Animation 2"}));
    // After the first one is removed, the last sequence is selected, not the one that moved into
    // index 0. The strip and the boxes must follow it.
    QCOMPARE(w.cmbCurrentAnimation->currentRow(), 1);
    QCOMPARE(CurrentAnimation, qint16(1));
    QCOMPARE(w.txtEffect[2]->text(), QString("third"));
    // Old 3 before old 2, as they were; the removed one's entry is gone.
    QCOMPARE(Entries(w.cmbPriority), (QStringList{"Animation 2", "Animation 1"}));
    // Row 0 holds "Animation 2", the entry of the sequence that is now selected.
    QCOMPARE(w.cmbPriority->currentRow(), 0);
    QVERIFY(ProjectDirty);
    QVERIFY(w.cmdRemoveAnimations->isEnabled());

    // Removes the selected sequence, the one marked "third". The one with the frame stays, so one
    // thumbnail is shown.
    w.cmdRemoveAnimations->click();
    QCOMPARE(LastAnimation, qint16(0));
    QCOMPARE(Animations[0].Repeat, QString("second"));
    QCOMPARE(Entries(w.cmbCurrentAnimation), QStringList{"Animation 1"});
    QCOMPARE(Entries(w.cmbPriority), QStringList{"Animation 1"});
    QCOMPARE(FramesShown, qint16(1));
    // With one sequence left there is nothing more to remove, so the button goes off.
    QVERIFY(!w.cmdRemoveAnimations->isEnabled());
}

// The box still shows "third" when the removal starts. Storing it after the records have changed
// would overwrite "second", so both remaining records are checked.
void TestSequences::removeLastSequenceSelectsPrevious()
{
    Window win;
    frmMain &w = *win.w;
    w.txtEffect[2]->setText("first");
    w.cmdAddAnimation->click();
    w.txtEffect[2]->setText("second");
    w.cmdAddAnimation->click();
    w.txtEffect[2]->setText("third");
    w.cmdRemoveAnimations->click();
    QCOMPARE(LastAnimation, qint16(1));
    QCOMPARE(Animations[0].Repeat, QString("first"));
    QCOMPARE(Animations[1].Repeat, QString("second"));
    QCOMPARE(CurrentAnimation, qint16(1));
    QCOMPARE(w.txtEffect[2]->text(), QString("second"));
    QCOMPARE(Entries(w.cmbPriority), (QStringList{"Animation 1", "Animation 2"}));
}

void TestSequences::removeWithOneSequenceDoesNothing()
{
    Window win;
    frmMain &w = *win.w;
    AddFrameFile(win.picture("a.gif", 20, 20, Qt::red));
    ProjectDirty = false;
    // Called directly because click() does nothing on a disabled button, and the button is
    // disabled while one sequence is left. This way the handler's own check is tested.
    w.cmdRemoveAnimations_Click();
    QCOMPARE(LastAnimation, qint16(0));
    QCOMPARE(Animations[0].FrameCount(), 1);
    QCOMPARE(Entries(w.cmbCurrentAnimation), QStringList{"Animation 1"});
    QCOMPARE(Entries(w.cmbPriority), QStringList{"Animation 1"});
    // A removal that was refused changes nothing that would have to be saved.
    QVERIFY(!ProjectDirty);
}

// The selection has to travel with the entry, or repeated clicks would move a different one each
// time. "Animation 3" goes from row 2 to 1 to 0, stays there on the third click and comes back to
// 1.
void TestSequences::priorityButtons()
{
    Window win;
    frmMain &w = *win.w;
    w.cmdAddAnimation->click();
    w.cmdAddAnimation->click();
    QCOMPARE(w.cmbPriority->currentRow(), 2);
    ProjectDirty = false;
    w.cmdPUp->click();
    QCOMPARE(Entries(w.cmbPriority), (QStringList{"Animation 1", "Animation 3", "Animation 2"}));
    QCOMPARE(w.cmbPriority->currentRow(), 1);
    w.cmdPUp->click();
    w.cmdPUp->click();  // already at the top
    QCOMPARE(Entries(w.cmbPriority), (QStringList{"Animation 3", "Animation 1", "Animation 2"}));
    QCOMPARE(w.cmbPriority->currentRow(), 0);
    w.cmdPDown->click();
    QCOMPARE(Entries(w.cmbPriority), (QStringList{"Animation 1", "Animation 3", "Animation 2"}));
    QCOMPARE(w.cmbPriority->currentRow(), 1);
    QVERIFY(ProjectDirty);  // the order is saved with the project
}

// clearSelection() removes the highlight but leaves the current row at 1, so the buttons have to
// look at the selection. Going by the current row, Down would do nothing at the bottom, but Up
// would swap the two entries.
void TestSequences::priorityButtonsWithoutSelection()
{
    Window win;
    frmMain &w = *win.w;
    w.cmdAddAnimation->click();
    w.cmbPriority->clearSelection();  // as after a project was read
    w.cmdPDown->click();
    w.cmdPUp->click();
    QCOMPARE(Entries(w.cmbPriority), (QStringList{"Animation 1", "Animation 2"}));
}

void TestSequences::sequenceWithAllFramesDeleted()
{
    Window win;
    frmMain &w = *win.w;
    // Makes the second sequence current, so that the first can be changed behind the window and is
    // loaded afresh by the switch.
    w.cmdAddAnimation->click();
    Animations[0].SetFrameCount(0);  // its last frame was removed: element 0 only
    w.cmbCurrentAnimation->setCurrentRow(0);
    // Element 0 is still in the frame list but must not be shown as a frame. The boxes read as
    // they do for a sequence that never had one.
    QCOMPARE(FramesShown, qint16(0));
    QVERIFY(!w.ThumbnailAt(1));
    QCOMPARE(w.txtFrame->text(), QString("<No Frames Currently Specified>"));
    QCOMPARE(w.cmbFrameURL->currentText(), QString());
}

// These tests make widgets and pixmaps, so they need a full QApplication.
QTEST_MAIN(TestSequences)
#include "tst_sequences.moc"
