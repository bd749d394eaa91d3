// The play window's rules: the interval of "Time Between Frames" and the
// order in which play, pause, step and stop show the strip's frames.
#include "editor/framestrip.h"
#include "editor/playback.h"
#include "mainwindow_fixture.h"
#include "platform/messages.h"
#include "project/projectformat.h"

#include <QFileDialog>
#include <QToolButton>

#include <QLabel>
#include <QLineEdit>
#include <QTimer>
#include <QtTest>

namespace {

// The colour the play window shows (away from the pictures' black diagonal).
QColor Shown(const QLabel *box)
{
    // A label without a picture gives a null image, and the invalid QColor() returned for it
    // equals none of the colours the tests expect. Otherwise the sample is taken two columns in
    // from the right edge on the third row: for an image 40 pixels wide, at (37, 2).
    const QImage img = box->pixmap().toImage();
    return img.isNull() ? QColor() : img.pixelColor(img.width() - 3, 2);
}

} // namespace

// The slots up to unknownButtonChangesNothing drive PlayClick and PlayTick on a bare PlayState,
// with no window or timer. The later ones check the same rules through frmMain, where a click on
// elaControls also has to move Timer1 and the picture in ledPlay. QtTest runs the private slots in
// the order declared here and takes the rows of a slot from the one with the same name and
// "_data".
class TestPlay : public QObject {
    Q_OBJECT
private slots:
    void interval_data();
    void interval();
    void playShowsFramesInTurnAndPausesAndContinues();
    void stepShowsNextFrameAndWraps();
    void stepWhilePlayingStops();
    void stopKeepsPosition();
    void emptyStripShowsNothing();
    void shorterStripWrapsToFirst();
    void unknownButtonChangesNothing();

    void windowStepsThroughTheStrip();
    void windowPlaysEveryFrameLeftAfterADeletion();
    void windowWalksALongStrip();
    void windowPlaysAtTheFieldsInterval_data();
    void windowPlaysAtTheFieldsInterval();
    void windowTimerShowsFramesInTurn();
    void windowIgnoresClicksWhileBusy();
    void windowWithoutFramesShowsNothing();
    void newOrOpenClearsThePicture_data();
    void newOrOpenClearsThePicture();
};

void TestPlay::interval_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("ms");
    // 200 is the interval for a text that yields no usable number. Empty, blank, zero and
    // non-numeric texts must all end there, so that playing still starts.
    QTest::newRow("empty") << "" << 200;
    QTest::newRow("design blanks") << "   " << 200;
    QTest::newRow("zero") << "0" << 200;
    QTest::newRow("double zero") << "00" << 200;
    QTest::newRow("no number") << "abc" << 200;
    QTest::newRow("plain") << "150" << 150;
    // Halves go to the even neighbour: 150.5 lies between 150 and 151 and gives 150, while 151.5
    // gives 152. Rounding halves up would turn the first into 151.
    QTest::newRow("half to even down") << "150.5" << 150;
    QTest::newRow("half to even up") << "151.5" << 152;
    QTest::newRow("leading number") << "75ms" << 75;
    // Rounded to a whole number this is 0, and it gets the same 200 as a typed "0".
    QTest::newRow("below a half") << "0.4" << 200;
    QTest::newRow("negative") << "-100" << 200;
    // 65535 is the largest interval taken as it stands. One more is not cut back to the limit but
    // falls to 200.
    QTest::newRow("timer limit") << "65535" << 65535;
    QTest::newRow("above timer limit") << "65536" << 200;
    // 1e30 does not fit an int, and converting such a double to int is undefined in C++, so the
    // limit has to be judged on the floating value.
    QTest::newRow("huge") << "1e30" << 200;
}

void TestPlay::interval()
{
    QFETCH(QString, text);
    QFETCH(int, ms);
    QCOMPARE(PlayInterval(text), ms);
}

void TestPlay::playShowsFramesInTurnAndPausesAndContinues()
{
    PlayState s;
    // Button 0 plays when nothing runs and pauses while PlayRunning is set. PlayClick changes the
    // state and returns the timer's part, whether to start or stop and at which interval, for the
    // caller to carry out.
    PlayCommand c = PlayClick(s, 0, QStringLiteral("150"));
    QCOMPARE(c.timer, PlayCommand::Start);
    QCOMPARE(c.interval, 150);
    QVERIFY(!c.stepNow);  // the first frame comes one interval later
    QVERIFY(s.PlayRunning);

    // PlayTick returns the number of the frame to show, counted from 1. Five ticks over three
    // frames give 1, 2, 3, 1, 2 and leave the position at 2, which is why the tick after pause and
    // continue must give 3.
    QList<int> shown;
    for (int i = 0; i < 5; ++i)
        shown << PlayTick(s, 3);
    QCOMPARE(shown, (QList<int>{1, 2, 3, 1, 2}));

    c = PlayClick(s, 0, QStringLiteral("150"));  // pause
    QCOMPARE(c.timer, PlayCommand::Stop);
    QVERIFY(!s.PlayRunning);

    c = PlayClick(s, 0, QStringLiteral("150"));  // continue
    QCOMPARE(c.timer, PlayCommand::Start);
    QCOMPARE(PlayTick(s, 3), qint16(3));
}

void TestPlay::stepShowsNextFrameAndWraps()
{
    PlayState s;
    QList<int> shown;
    for (int i = 0; i < 4; ++i) {
        // A step asks for a stopped timer even when nothing was playing. The click itself shows
        // nothing: stepNow tells the caller to make one tick at once, which the test does by hand.
        const PlayCommand c = PlayClick(s, 1, QString());
        QCOMPARE(c.timer, PlayCommand::Stop);
        QVERIFY(c.stepNow);
        shown << PlayTick(s, 3);
    }
    QCOMPARE(shown, (QList<int>{1, 2, 3, 1}));
}

void TestPlay::stepWhilePlayingStops()
{
    PlayState s;
    PlayClick(s, 0, QString());
    PlayTick(s, 3);
    const PlayCommand c = PlayClick(s, 1, QString());
    QVERIFY(!s.PlayRunning);
    QCOMPARE(c.timer, PlayCommand::Stop);
    QVERIFY(c.stepNow);
    // The one tick while playing showed frame 1, so the step goes on to 2 and does not begin again
    // at the first frame.
    QCOMPARE(PlayTick(s, 3), qint16(2));
}

void TestPlay::stopKeepsPosition()
{
    PlayState s;
    PlayClick(s, 0, QString());
    PlayTick(s, 4);
    PlayTick(s, 4);
    // Stop differs from a step in that stepNow stays false, and it does not rewind: after two
    // ticks the position is still 2, and playing again shows 3 next.
    const PlayCommand c = PlayClick(s, 2, QString());
    QCOMPARE(c.timer, PlayCommand::Stop);
    QVERIFY(!c.stepNow);
    QVERIFY(!s.PlayRunning);
    QCOMPARE(s.PlayPosition, qint16(2));
    PlayClick(s, 0, QString());
    QCOMPARE(PlayTick(s, 4), qint16(3));
}

void TestPlay::emptyStripShowsNothing()
{
    PlayState s;
    s.PlayPosition = 2;
    // With no frames the tick returns 0, which is no frame number, and leaves the stored position
    // alone.
    QCOMPARE(PlayTick(s, 0), qint16(0));
    QCOMPARE(s.PlayPosition, qint16(2));
}

void TestPlay::shorterStripWrapsToFirst()
{
    PlayState s;
    s.PlayPosition = 3;  // then another sequence with two frames became current
    // Any position at or past the count leads to frame 1. A plain remainder would go wrong here: 3
    // % 2 + 1 is 2 and would skip the first frame.
    QCOMPARE(PlayTick(s, 2), qint16(1));
    QCOMPARE(PlayTick(s, 2), qint16(2));
}

void TestPlay::unknownButtonChangesNothing()
{
    PlayState s;
    PlayClick(s, 0, QString());
    // Keep is a third timer command beside Start and Stop. It lets a click on an unknown button
    // leave a running timer running.
    const PlayCommand c = PlayClick(s, 7, QString());
    QCOMPARE(c.timer, PlayCommand::Keep);
    QVERIFY(!c.stepNow);
    QVERIFY(s.PlayRunning);
}

void TestPlay::windowStepsThroughTheStrip()
{
    MainWindowFixture win;
    frmMain &w = *win.w;
    AddFrameFile(win.picture("1.gif", 40, 30, Qt::red));
    AddFrameFile(win.picture("2.gif", 40, 30, Qt::green));
    AddFrameFile(win.picture("3.gif", 40, 30, Qt::blue));
    QList<QColor> shown;
    for (int i = 0; i < 4; ++i) {
        w.elaControls_Click(1);
        shown << Shown(w.ledPlay);
    }
    QCOMPARE(shown, (QList<QColor>{Qt::red, Qt::green, Qt::blue, Qt::red}));
    QVERIFY(!w.Timer1->isActive());
    // The flag has to be down again after a step, since the window drops clicks on these buttons
    // while it is set.
    QVERIFY(!w.PlayBusy);

    // Play, then a step: playing stops and the next frame shows once.
    w.elaControls_Click(0);
    QVERIFY(w.Timer1->isActive());
    w.elaControls_Click(1);
    QVERIFY(!w.Timer1->isActive());
    QVERIFY(!w.PlayRunning);
    // The four steps ended on frame 1 and the click on play showed nothing yet, so the step that
    // stops it brings frame 2.
    QCOMPARE(Shown(w.ledPlay), QColor(Qt::green));

    // A strip of two after position 3: the next tick wraps to frame 1.
    w.PlayPosition = 3;
    // Cutting the sequence changes the model alone. The strip's old controls are unloaded and
    // LastStripIndex set back to 0 before RefreshAllFrames fills the strip again from the two
    // frames left.
    CurrentSequence().SetFrameCount(2);
    w.Unload_images();
    LastStripIndex = 0;
    RefreshAllFrames();
    w.elaControls_Click(1);
    QCOMPARE(w.PlayPosition, qint16(1));
    QCOMPARE(Shown(w.ledPlay), QColor(Qt::red));
}

void TestPlay::windowPlaysEveryFrameLeftAfterADeletion()
{
    MainWindowFixture win;
    frmMain &w = *win.w;
    AddFrameFile(win.picture("1.gif", 40, 30, Qt::red));
    AddFrameFile(win.picture("2.gif", 40, 30, Qt::green));
    AddFrameFile(win.picture("3.gif", 40, 30, Qt::blue));
    // Frame 2 taken out on the guillotine: a hole at index 2, the pair at
    // index 3 now at position 2.
    w.imgTrash_DragDrop(w.ThumbnailAt(2), 0, 0);
    QCOMPARE(FramesShown, qint16(2));

    QList<QColor> shown;
    // Playing goes by position and not by list index: position 2 now means the pair at index 3.
    // The steps show red, blue and red again, with no blank turn for the hole.
    for (int i = 0; i < 3; ++i) {
        w.elaControls_Click(1);
        shown << Shown(w.ledPlay);
    }
    QCOMPARE(shown, (QList<QColor>{Qt::red, Qt::blue, Qt::red}));
}

// Frames far out of the strip's view, which have no controls, play in turn.
void TestPlay::windowWalksALongStrip()
{
    MainWindowFixture win;
    frmMain &w = *win.w;
    const QList<QColor> colours{Qt::red, Qt::green, Qt::blue};
    QStringList files;
    for (int i = 0; i < 3; ++i)
        files << win.picture(QStringLiteral("%1.gif").arg(i), 40, 30, colours[i]);
    for (int i = 0; i < 40; ++i)
        AddFrameFile(files[i % 3]);
    // Proves that the last frame really has no control, without which the walk below would not
    // cover such frames.
    QVERIFY(!w.ThumbnailAt(40));

    QList<QColor> shown, expected;
    // The 41st step wraps from frame 40 to frame 1. Both are red (39 % 3 and 40 % 40 are 0), so
    // the colours alone cannot tell the wrap, and the position is checked as well.
    for (int i = 0; i < 41; ++i) {
        w.elaControls_Click(1);
        shown << Shown(w.ledPlay);
        expected << colours[(i % 40) % 3];
    }
    QCOMPARE(shown, expected);
    QCOMPARE(w.PlayPosition, qint16(1));
}

void TestPlay::windowPlaysAtTheFieldsInterval_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("ms");
    QTest::newRow("empty") << "" << 200;
    QTest::newRow("0") << "0" << 200;
    QTest::newRow("00") << "00" << 200;
    QTest::newRow("abc") << "abc" << 200;
    QTest::newRow("150") << "150" << 150;
    QTest::newRow("150.5") << "150.5" << 150;
}

void TestPlay::windowPlaysAtTheFieldsInterval()
{
    QFETCH(QString, text);
    QFETCH(int, ms);
    MainWindowFixture win;
    frmMain &w = *win.w;
    w.txtEffect[0]->setText(text);
    w.elaControls_Click(0);
    QVERIFY(w.PlayRunning);
    QVERIFY(w.Timer1->isActive());
    QCOMPARE(w.Timer1->interval(), ms);
    w.elaControls_Click(0);  // pause
    QVERIFY(!w.PlayRunning);
    QVERIFY(!w.Timer1->isActive());
    // Started once more so that stop is tried on a running timer and not on the one that pause has
    // already halted.
    w.elaControls_Click(0);
    w.elaControls_Click(2);  // stop
    QVERIFY(!w.PlayRunning);
    QVERIFY(!w.Timer1->isActive());
}

void TestPlay::windowTimerShowsFramesInTurn()
{
    MainWindowFixture win;
    frmMain &w = *win.w;
    AddFrameFile(win.picture("1.gif", 40, 30, Qt::red));
    AddFrameFile(win.picture("2.gif", 40, 30, Qt::green));
    AddFrameFile(win.picture("3.gif", 40, 30, Qt::blue));
    w.txtEffect[0]->setText("5");
    QList<QColor> shown;
    // The queued connection delivers the lambda from the event loop, after the slots connected
    // directly to this timeout have returned. It therefore reads the picture that the tick has
    // just put up.
    QObject::connect(w.Timer1, &QTimer::timeout, &w,
                     [&] { shown << Shown(w.ledPlay); }, Qt::QueuedConnection);
    w.elaControls_Click(0);
    // More than four ticks may have come by the time the condition is looked at, so the check
    // below takes the first four pictures.
    QTRY_VERIFY_WITH_TIMEOUT(shown.size() >= 4, 5000);
    w.elaControls_Click(0);
    QCOMPARE(shown.mid(0, 4), (QList<QColor>{Qt::red, Qt::green, Qt::blue, Qt::red}));
}

void TestPlay::windowIgnoresClicksWhileBusy()
{
    MainWindowFixture win;
    frmMain &w = *win.w;
    AddFrameFile(win.picture("1.gif", 40, 30, Qt::red));
    // Set by hand, as if a frame were just being shown. Both clicks must be dropped whole: no
    // timer, no new position, no picture.
    w.PlayBusy = true;
    w.elaControls_Click(0);
    w.elaControls_Click(1);
    QVERIFY(!w.Timer1->isActive());
    QCOMPARE(w.PlayPosition, qint16(0));
    QVERIFY(w.ledPlay->pixmap().isNull());
}

void TestPlay::windowWithoutFramesShowsNothing()
{
    MainWindowFixture win;
    frmMain &w = *win.w;
    w.elaControls_Click(1);
    w.elaControls_Click(0);
    // Called directly, so the tick on an empty strip is tried without waiting for the interval.
    w.Timer1_Timer();
    w.elaControls_Click(2);
    QCOMPARE(w.PlayPosition, qint16(0));
    QVERIFY(w.ledPlay->pixmap().isNull());
}

void TestPlay::newOrOpenClearsThePicture_data()
{
    QTest::addColumn<int>("command");  // the toolbar button
    // The number is the button's index in elatool, which the test clicks.
    QTest::newRow("New") << 1;
    QTest::newRow("Open") << 2;
}

// After New or Open the play window no longer shows the last picture of the
// project before; the opened project's frames show from the next step.
void TestPlay::newOrOpenClearsThePicture()
{
    QFETCH(int, command);
    MainWindowFixture win;
    frmMain &w = *win.w;
    w.show();
    const QString other = win.program.file("other.vk3");
    {
        QVector<Animation> anims(1);
        anims[0].SetFrameCount(1);
        anims[0].FrameList[1].ImageFile = win.picture("yellow.gif", 40, 30, Qt::yellow);
        anims[0].FrameList[1].Order = "1";
        MainFields f;
        f.cmbCollision.items = QStringList{"Overlap", "Bounce", "Go To URL"};
        f.cmbCollision.index = 0;
        // The file is closed at the end of this block, so its bytes are on disk before the window
        // opens it.
        QFile file(other);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(WriteProject3(f, anims));
    }
    AddFrameFile(win.picture("1.gif", 40, 30, Qt::red));
    AddFrameFile(win.picture("2.gif", 40, 30, Qt::green));
    QTest::mouseClick(w.elaControls[1], Qt::LeftButton);  // single step
    QCOMPARE(Shown(w.ledPlay), QColor(Qt::red));

    // The save question answered No; the dialog of New cancelled, that of
    // Open answered with the other project.
    win.messages.answers << Msg::No;
    // The handler answers modal dialogs in place of a user. Whatever is not an open dialog is
    // rejected, so New goes on untitled while Open gets the other project's path.
    SetModalHandler([&](QDialog *d) {
        auto *fd = qobject_cast<QFileDialog *>(d);
        if (!fd || fd->acceptMode() == QFileDialog::AcceptSave)
            return int(QDialog::Rejected);
        fd->selectFile(other);
        return int(QDialog::Accepted);
    });
    QTest::mouseClick(w.elatool[command], Qt::LeftButton);
    // The handler refers to locals of this function and is taken out before they go.
    SetModalHandler({});
    QCOMPARE(FramesShown, qint16(command == 2 ? 1 : 0));
    QVERIFY(w.ledPlay->pixmap().isNull());
    QTest::mouseClick(w.elaControls[1], Qt::LeftButton);
    if (command == 2)
        QCOMPARE(Shown(w.ledPlay), QColor(Qt::yellow));
    else
        QVERIFY(w.ledPlay->pixmap().isNull());
}

QTEST_MAIN(TestPlay)
#include "tst_play.moc"
