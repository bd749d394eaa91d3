// Project files: the ".vk3" bytes, its reader's rules, the ".vkr" reader, and
// the save, open and save-prompt procedures around them.
#include "applet/references.h"
#include "editor/frmmain.h"
#include "editor/projectwindow.h"
#include "project/model.h"
#include "project/projectformat.h"
#include "shell/globals.h"
#include "gifmaker.h"
#include "support/testenv.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QStringDecoder>
#include <QToolButton>
#include <QtTest>

namespace {

// The window's state after ClearFields: fixed lists filled, first choices.
MainFields clearedFields()
{
    MainFields f;
    f.caption = ProgramTitle;
    // An index of -1 gives a box without a choice. at() must not be called with it, so the text is
    // left empty in that case.
    auto combo = [](QStringList items, int index) {
        ComboValue c;
        c.items = items;
        c.index = index;
        c.text = index >= 0 ? items.at(index) : QString();
        return c;
    };
    f.cmbDirection[0] = combo({"Don't Move Sideways", "Left to Right", "Right to Left"}, 0);
    f.cmbDirection[1] = combo({"Don't Move Up And Down", "Top to Bottom", "Bottom to Top"}, 0);
    f.cmbWrap = combo({"Bounce Off Edge", "Disappear Off Edge"}, 0);
    f.cmbCollision = combo({"Overlap", "Bounce", "Go To URL"}, 0);
    f.cmbRollover = combo({"True", "False"}, 1);
    // The choice is the second entry, so rollover is "False" in a cleared window and is written as
    // 1.
    f.cmbTransitions = combo({"Off", "Left", "Right", "Up", "Down", "Fade"}, 0);
    f.cmbCurrentAnimation = combo({"Animation 1"}, 0);
    f.cmbPriority = combo({"Animation 1"}, 0);
    return f;
}

FrameEntry frame(const QString &file, const QString &link, const QString &order)
{
    FrameEntry e;
    e.ImageFile = file;
    e.LinkURL = link;
    e.Order = order;
    return e;
}

// A project with every field that the file carries set to its own value.
MainFields fullFields(int sequences)
{
    MainFields f = clearedFields();
    f.txtOptions[2] = "/web/classes";
    f.txtprop[0] = "320";
    f.txtprop[1] = "200";
    f.txtprop[2] = "12,34,56";
    f.txtprop[3] = "/web/bg.gif";
    f.txtprop[4] = "/web/song.mid";
    f.txtprop[5] = "/web/start.gif";
    // The entries run backwards: for three sequences "Animation 3", "Animation 2", "Animation 1".
    // A reader that rebuilt the list in natural order would be noticed.
    f.cmbPriority.items.clear();
    for (int i = sequences; i >= 1; --i)
        f.cmbPriority.items << QString("Animation %1").arg(i);
    f.cmbPriority.index = -1;
    f.cmbPriority.text.clear();
    f.cmbRollover.index = 0;
    f.cmbRollover.text = "True";
    f.cmbTransitions.index = 5;
    f.cmbTransitions.text = "Fade";
    // The two blanks in front are intended, as the fade delay is one of the values that must come
    // back with them.
    f.txtFadeDelay = "  250";
    f.txtEffect[0] = "100";
    f.txtEffect[1] = "2000";
    f.txtSoundStop = "5000";
    // A collision address has no field of its own. It takes the place of the third entry, which is
    // then the chosen one and is written instead of an index.
    f.cmbCollision.items[2] = "http://example.com/hit";
    f.cmbCollision.index = 2;
    f.cmbCollision.text = "http://example.com/hit";
    f.txtCollSound = "/web/crash.wav";
    f.txtEndImage = "/web/end.gif";
    f.cmbURL.text = "http://example.com/";
    f.cmbEndURL.text = "http://example.com/end";
    // Three of the five boxes are checked; direction and sound stay off, so both states go through
    // the file.
    f.chkcntSpeed = true;
    f.chkcntBehaviour = true;
    f.chkcntPause = true;
    f.txtcntDelay = "500";
    f.txtcntIncrement = "50";
    return f;
}

QVector<Animation> fullSequences(int count)
{
    // The values depend on the index, so sequences that were swapped or shifted do not compare
    // equal. Some are below zero: sequence 0 has StartLeft -5 and sequence 2 has 15, with StartTop
    // 0 and -2.
    QVector<Animation> anims(count);
    for (int i = 0; i < count; ++i) {
        Animation &a = anims[i];
        const int frames = i % 3; // 0, 1 or 2 frames
        a.SetFrameCount(frames);
        // With two frames the orders are "2" and "1", against the frames' own numbering, and the
        // first frame alone has a link. An order made up from the index, or a link given to the
        // wrong frame, would show.
        for (int j = 1; j <= frames; ++j)
            a.FrameList[j] = frame(QString("/web/s%1/f%2.gif").arg(i).arg(j),
                                   j == 1 ? QString("http://example.com/%1").arg(i) : QString(),
                                   QString::number(frames + 1 - j));
        a.StartLeft = qint16(10 * i - 5);
        a.StartTop = qint16(-i);
        a.HDirection = qint16(i % 3);
        a.VDirection = qint16((i + 1) % 3);
        a.HSpeed = qint16(i + 1);
        a.VSpeed = qint16(2 * i);
        a.Repeat = QString::number(i + 3);
        a.AnimSound = QString("/web/sound%1.wav").arg(i);
        a.TimeOut = QString::number(60 + i);
        a.Edge = qint16(i % 2);
    }
    return anims;
}

QStringList linesOf(const QByteArray &bytes)
{
    QStringList lines = QString::fromUtf8(bytes).split("\r\n");
    // Text that ends in a line end splits into one empty part too many, which is dropped. A last
    // line without its line end gives the same list, so comparing lists does not prove that the
    // final line end is there.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

QByteArray joinLines(const QStringList &lines)
{
    // The counterpart of linesOf(): the last line gets its line end too, as in a written file.
    return (lines.join("\r\n") + "\r\n").toUtf8();
}

// bytes with line n (1-based) replaced.
QByteArray withLine(const QByteArray &bytes, int n, const QString &line)
{
    // n must name a line that exists, from 1 to the number of lines. The other lines keep their
    // places, which lets the tests address a value by its line number in the file.
    QStringList lines = linesOf(bytes);
    lines[n - 1] = line;
    return joinLines(lines);
}

void compareSequences(const QVector<Animation> &got, const QVector<Animation> &want)
{
    // The sizes come first because a QCOMPARE that fails returns from this function. The loops
    // below therefore do not index past the end of a shorter list.
    QCOMPARE(got.size(), want.size());
    for (int i = 0; i < want.size(); ++i) {
        const Animation &g = got[i], &w = want[i];
        QCOMPARE(g.FrameCount(), w.FrameCount());
        for (int j = 1; j <= w.FrameCount(); ++j) {
            QCOMPARE(g.FrameList[j].ImageFile, w.FrameList[j].ImageFile);
            QCOMPARE(g.FrameList[j].LinkURL, w.FrameList[j].LinkURL);
            QCOMPARE(g.FrameList[j].Order, w.FrameList[j].Order);
        }
        QCOMPARE(g.StartLeft, w.StartLeft);
        QCOMPARE(g.StartTop, w.StartTop);
        QCOMPARE(g.HDirection, w.HDirection);
        QCOMPARE(g.VDirection, w.VDirection);
        QCOMPARE(g.HSpeed, w.HSpeed);
        QCOMPARE(g.VSpeed, w.VSpeed);
        QCOMPARE(g.Repeat, w.Repeat);
        QCOMPARE(g.AnimSound, w.AnimSound);
        QCOMPARE(g.TimeOut, w.TimeOut);
        QCOMPARE(g.Edge, w.Edge);
    }
}

// The header values as the window holds them after reading.
void compareHeader(const MainFields &g, const MainFields &w)
{
    QCOMPARE(g.txtOptions[2], w.txtOptions[2]);
    for (int i = 0; i < 6; ++i)
        QCOMPARE(g.txtprop[i], w.txtprop[i]);
    // Priority entries are expected as "animation 3" where the window had "Animation 3", so the
    // wanted list is put in small letters before the comparison.
    QStringList priority;
    for (const QString &e : w.cmbPriority.items)
        priority << e.toLower(); // entries come back with a small letter
    QCOMPARE(g.cmbPriority.items, priority);
    QCOMPARE(g.cmbRollover.index, w.cmbRollover.index);
    QCOMPARE(g.cmbTransitions.index, w.cmbTransitions.index);
    QCOMPARE(g.txtFadeDelay, w.txtFadeDelay);
    QCOMPARE(g.txtEffect[0], w.txtEffect[0]);
    QCOMPARE(g.txtEffect[1], w.txtEffect[1]);
    QCOMPARE(g.txtSoundStop, w.txtSoundStop);
    // Index and entries are both compared: the index tells which kind of collision was read, the
    // third entry holds the address if there is one.
    QCOMPARE(g.cmbCollision.index, w.cmbCollision.index);
    QCOMPARE(g.cmbCollision.items, w.cmbCollision.items);
    QCOMPARE(g.txtCollSound, w.txtCollSound);
    QCOMPARE(g.txtEndImage, w.txtEndImage);
    QCOMPARE(g.cmbURL.text, w.cmbURL.text);
    QCOMPARE(g.cmbEndURL.text, w.cmbEndURL.text);
    QCOMPARE(g.chkcntSpeed, w.chkcntSpeed);
    QCOMPARE(g.chkcntDirection, w.chkcntDirection);
    QCOMPARE(g.chkcntBehaviour, w.chkcntBehaviour);
    QCOMPARE(g.chkcntSound, w.chkcntSound);
    QCOMPARE(g.chkcntPause, w.chkcntPause);
    QCOMPARE(g.txtcntDelay, w.txtcntDelay);
    QCOMPARE(g.txtcntIncrement, w.txtcntIncrement);
}

QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeAll(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// Answers the next file dialog with a path ("" cancels) and keeps what it showed.
struct DialogAnswer {
    QString path;
    int shown = 0;
    QString title, directory, proposed;
    DialogAnswer()
    {
        SetModalHandler([this](QDialog *d) {
            // Counted before the type is looked at, so a modal dialog of another kind is noticed
            // as well. The tests use the count to show that no dialog came up.
            ++shown;
            auto *fd = qobject_cast<QFileDialog *>(d);
            if (!fd)
                return int(QDialog::Rejected);
            title = fd->windowTitle();
            directory = fd->directory().absolutePath();
            // Read before selectFile() below changes the selection: this is the name the program
            // itself proposed, or empty if it proposed none.
            proposed = fd->selectedFiles().value(0);
            if (path.isEmpty())
                return int(QDialog::Rejected);
            fd->selectFile(path);
            return int(QDialog::Accepted);
        });
    }
    ~DialogAnswer() { SetModalHandler({}); }
};

// Model globals as after start-up, with no main window.
void resetModel()
{
    // With no window set, the procedures under test work on the model globals alone. The tests
    // that need a window make their own frmMain.
    MainForm = nullptr;
    ResetAnimations();
    CurrentAnimation = 0;
    FramesShown = 0;
    ProjectDirty = false;
    DocumentPath.clear();
}

} // namespace

// Three layers are tested. The writer and the two readers work on bytes and field values, with no
// files; the save, open and prompt procedures work on temporary directories, with DialogAnswer and
// MessageRecorder taking the user's part; the last group runs the real window. Everything shares
// the model globals, such as Animations, DocumentPath and ProjectDirty.
class TestProjectFile : public QObject {
    Q_OBJECT
private slots:
    // QtTest calls init() before each test and before each data row, so a project left by one does
    // not reach the next. Loops inside a test have to call resetModel() themselves.
    void init() { resetModel(); }

    // --- writer -------------------------------------------------------------
    void smallProjectBytes();
    void emptyPriorityLine();
    void newProjectRoundTrip();
    void lineBreaksInValuesAreNotWritten();

    // --- round trips --------------------------------------------------------
    void everyFieldRoundTrips();
    void tenSequences();
    void twelveSequences();
    void priorityOrder();

    // --- reader rules -------------------------------------------------------
    void titleCheck_data();
    void titleCheck();
    void leadingBlanks_data();
    void leadingBlanks();
    void valuesThatDoNotConvert_data();
    void valuesThatDoNotConvert();
    void checkBoxesAndPanelBoxes();
    void collisionLine_data();
    void collisionLine();
    void backgroundColour_data();
    void backgroundColour();
    void invalidCounts_data();
    void invalidCounts();
    void otherLineEndings();
    void wholeNumbers_data();
    void wholeNumbers();

    // --- ".vkr" reader ------------------------------------------------------
    void project2Reads();
    void project2Errors_data();
    void project2Errors();
    void project2Fields();

    // --- procedures ---------------------------------------------------------
    void saveAsksForNameAndCopiesClassFiles();
    void saveCancelledWritesNothing();
    void saveReplacesFileWithoutDialog();
    void failedSaveIsReported();
    void openInvalidFiles();
    void openKeepsPathExactly();
    void openProject2SavesAsProject3();
    void notAProject_data();
    void notAProject();
    void largestSequenceOpens_data();
    void largestSequenceOpens();
    void saveQuestion_data();
    void saveQuestion();
    void saveQuestionNotAsked();
    void windowRoundTrip();
    void strayByteKeepsOtherLines();
    void saveAsThroughASymbolicLink();
    void strayBytesTakeLatin1Alone_data();
    void strayBytesTakeLatin1Alone();
    void openFillsStripOnce_data();
    void openFillsStripOnce();
};

// ---- writer ---------------------------------------------------------------

void TestProjectFile::smallProjectBytes()
{
    MainFields f = fullFields(2);
    // The first sequence has a value in each field, the second is left as it is made, so the
    // golden text shows both a filled and an empty block.
    QVector<Animation> anims(2);
    anims[0].SetFrameCount(2);
    anims[0].FrameList[1] = frame("/web/a.gif", "http://example.com/a", "2");
    anims[0].FrameList[2] = frame("/web/b.jpg", "", "1");
    anims[0].StartLeft = 10;
    anims[0].StartTop = -5;
    anims[0].HDirection = 1;
    anims[0].VDirection = 2;
    anims[0].HSpeed = 3;
    anims[0].VSpeed = 4;
    anims[0].Repeat = "3";
    anims[0].AnimSound = "/web/s0.wav";
    anims[0].TimeOut = "60";
    anims[0].Edge = 1;

    // "Total Anims" holds the last index, 1 for two sequences, while "TotalFrames" holds a real
    // count. Priorities are written as zero-based indexes, so "Animation 2, Animation 1" becomes
    // "1, 0". The five boxes follow as 1, 0, 1, 0, 1 for speed, direction, behaviour, sound and
    // pause; the second "Speed:" line is the sound box. These spellings are part of the format.
    const QStringList expected = {
        "Velk Title:   Velk 3 Animation",
        "Code Base :   /web/classes",
        "Width :       320",
        "Height :      200",
        "Prioriy :     1, 0",
        "rollover     :0",
        "transition   :5",
        "fadeDelay    :  250",
        "Time Between :100",
        "Restart Delay:2000",
        "Sound Stop :  5000",
        "Collision    :http://example.com/hit",
        "Coll Sound :  /web/crash.wav",
        "BG Color :    12,34,56",
        "Background :  /web/bg.gif",
        "Soundtrack :  /web/song.mid",
        "Startup Img : /web/start.gif",
        "End Image   : /web/end.gif",
        "Global URL  : http://example.com/",
        "End URL     : http://example.com/end",
        "Total Anims : 1",
        "Speed:        1",
        "Direction:    0",
        "Behaviour:    1",
        "Speed:        0",
        "Pause:        1",
        "Delay:        500",
        "Increment:    50",
        "TotalFrames_0: 2",
        "Frame_0 :       /web/a.gif",
        "URL_0 :         http://example.com/a",
        "Order_:0 :      2",
        "Frame_0 :       /web/b.jpg",
        "URL_0 :         ",
        "Order_:0 :      1",
        "sPosleft_0 :    10",
        "sPosTop_0 :     -5",
        "H Direction_0: 1",
        "V Direction_0: 2",
        "H Speed_0 :    3",
        "V Speed_0 :    4",
        "Repeat_0 :     3",
        "Soundtrack_0 : /web/s0.wav",
        "Time Out_0 :   60",
        "Edge_    0:    1",
        "TotalFrames_1: 0",
        "sPosleft_1 :    0",
        "sPosTop_1 :     0",
        "H Direction_1: 0",
        "V Direction_1: 0",
        "H Speed_1 :    0",
        "V Speed_1 :    0",
        "Repeat_1 :     ",
        "Soundtrack_1 : ",
        "Time Out_1 :   ",
        "Edge_    1:    0",
    };
    // The golden text itself: every header label is 14 characters.
    const char *labels[] = {"Velk Title:   ", "Code Base :   ", "Width :       ", "Height :      ",
                            "Prioriy :     ", "rollover     :", "transition   :", "fadeDelay    :",
                            "Time Between :", "Restart Delay:", "Sound Stop :  ", "Collision    :",
                            "Coll Sound :  ", "BG Color :    ", "Background :  ", "Soundtrack :  ",
                            "Startup Img : ", "End Image   : ", "Global URL  : ", "End URL     : ",
                            "Total Anims : ", "Speed:        ", "Direction:    ", "Behaviour:    ",
                            "Speed:        ", "Pause:        ", "Delay:        ", "Increment:    "};
    // The reader finds a header value by its column, so a label of another length would shift the
    // value. The check guards the golden text against a miscounted blank.
    for (int i = 0; i < 28; ++i) {
        QCOMPARE(qstrlen(labels[i]), 14u);
        QVERIFY(expected[i].startsWith(labels[i]));
    }

    const QByteArray bytes = WriteProject3(f, anims);
    QCOMPARE(linesOf(bytes), expected);
    // Comparing the lists first gives a readable failure. The bytes are compared as well because
    // linesOf() hides a missing last line end.
    QCOMPARE(bytes, joinLines(expected));
    QVERIFY(bytes.endsWith("Edge_    1:    0\r\n"));
}

void TestProjectFile::emptyPriorityLine()
{
    MainFields f = clearedFields();
    f.cmbPriority.items.clear();
    const QStringList lines = linesOf(WriteProject3(f, QVector<Animation>(1)));
    // Without entries the line is 12 characters long, two fewer than the label with its blanks.
    // Nothing stands at column 15, and the reader must take that as an empty list and not as an
    // error.
    QCOMPARE(lines[4], QString("Prioriy :   "));

    MainFields back = clearedFields();
    QVector<Animation> anims;
    QVERIFY(ReadProject3(joinLines(lines), back, anims));
    QVERIFY(back.cmbPriority.items.isEmpty());
}

void TestProjectFile::newProjectRoundTrip()
{
    // Right after New: one sequence, no frames.
    const MainFields f = clearedFields();
    const QByteArray bytes = WriteProject3(f, QVector<Animation>(1));
    const QStringList lines = linesOf(bytes);
    // 28 header lines and one block of 11: the frame count, two positions, two directions, two
    // speeds, repeat, sound, time-out and edge. A frame would add three more.
    QCOMPARE(lines.size(), 28 + 11);
    QCOMPARE(lines[28], QString("TotalFrames_0: 0"));
    QCOMPARE(lines[5], QString("rollover     :1"));
    QCOMPARE(lines[11], QString("Collision    :0"));

    MainFields back = clearedFields();
    QVector<Animation> anims;
    QVERIFY(ReadProject3(bytes, back, anims));
    MainFields expected = f;
    // The one header value that does not come back as it was: an empty colour is read as this
    // text, so the expected fields are changed before the comparison.
    expected.txtprop[2] = "256,256,256";
    compareHeader(back, expected);
    compareSequences(anims, QVector<Animation>(1));
    // The empty colour line reads as the box text "256,256,256" and white.
    QCOMPARE(back.txtprop[2], QString("256,256,256"));
    // The box says 256 but a colour component ends at 255, so the value is cut to that.
    QCOMPARE(back.backColour[0], 255);
}

void TestProjectFile::lineBreaksInValuesAreNotWritten()
{
    MainFields f = fullFields(1);
    // Fields are found by their place in the file, so a line break inside a value would push the
    // lines after it down by one. The writer has to drop these characters from header, frame and
    // sequence values alike.
    f.txtprop[3] = "/web/b\r\ng.gif";
    f.cmbURL.text = "http://example.com/\n";
    QVector<Animation> anims(1);
    anims[0].SetFrameCount(1);
    anims[0].FrameList[1] = frame("/web/x\ny.gif", "http://a\r/", "1");
    anims[0].Repeat = "1\r2";

    const QByteArray bytes = WriteProject3(f, anims);
    // 28 header lines, 3 for the frame and 11 for the sequence make 42 line ends. A break that
    // slipped through would raise one of the two counts.
    QCOMPARE(bytes.count('\n'), 28 + 3 + 11);
    QCOMPARE(bytes.count('\r'), 28 + 3 + 11);

    MainFields back = clearedFields();
    QVector<Animation> read;
    QVERIFY(ReadProject3(bytes, back, read));
    QCOMPARE(back.txtprop[3], QString("/web/bg.gif"));
    QCOMPARE(back.cmbURL.text, QString("http://example.com/"));
    QCOMPARE(read[0].FrameList[1].ImageFile, QString("/web/xy.gif"));
    QCOMPARE(read[0].FrameList[1].LinkURL, QString("http://a/"));
    // The break goes and the text on both sides closes up, so "1\r2" is read as "12".
    QCOMPARE(read[0].Repeat, QString("12"));
    QCOMPARE(read[0].AnimSound, QString()); // later lines did not move
}

// ---- round trips ------------------------------------------------------------

void TestProjectFile::everyFieldRoundTrips()
{
    const MainFields f = fullFields(3);
    const QVector<Animation> anims = fullSequences(3);
    MainFields back = clearedFields();
    QVector<Animation> read;
    QString why;
    // The reader's reason is handed to QVERIFY2, so a refusal says why in the test's output.
    QVERIFY2(ReadProject3(WriteProject3(f, anims), back, read, &why), qPrintable(why));
    compareHeader(back, f);
    compareSequences(read, anims);
    // The colour comes back twice: as the text in the box, which compareHeader has checked, and
    // here as the three numbers taken from it.
    QCOMPARE(back.backColour[0], 12);
    QCOMPARE(back.backColour[1], 34);
    QCOMPARE(back.backColour[2], 56);

    // The sequence list names every sequence and the last one is current,
    // with its values in the per-sequence fields.
    QCOMPARE(back.cmbCurrentAnimation.items, (QStringList{"Animation 1", "Animation 2", "Animation 3"}));
    QCOMPARE(back.cmbCurrentAnimation.index, 2);
    // The window's fields must show the sequence with index 2: repeat "5", speed 3, time-out "62",
    // left 15 and top -2. Values of sequence 0 or 1 would differ in each of these.
    QCOMPARE(back.txtEffect[2], anims[2].Repeat);
    QCOMPARE(back.txtEffect[3], QString::number(anims[2].HSpeed));
    QCOMPARE(back.txtEffect[5], anims[2].TimeOut);
    QCOMPARE(back.txtprop[6], QString::number(anims[2].StartLeft));
    QCOMPARE(back.txtprop[7], QString::number(anims[2].StartTop));
    QCOMPARE(back.txtAnimSound, anims[2].AnimSound);
    QCOMPARE(back.cmbDirection[0].index, int(anims[2].HDirection));
    QCOMPARE(back.cmbDirection[1].index, int(anims[2].VDirection));
    QCOMPARE(back.cmbWrap.index, int(anims[2].Edge));

    // Values the file does not carry keep the window's.
    MainFields settings = clearedFields();
    // Set before reading to values that do not occur in the file. The reader must leave them
    // alone, since it fills the same MainFields that also hold the program's settings.
    settings.txtOptions[0] = "/home/u/projects";
    settings.chkOptions[2] = true;
    QVERIFY(ReadProject3(WriteProject3(f, anims), settings, read));
    QCOMPARE(settings.txtOptions[0], QString("/home/u/projects"));
    QVERIFY(settings.chkOptions[2]);
}

void TestProjectFile::tenSequences()
{
    const MainFields f = fullFields(10);
    const QVector<Animation> anims = fullSequences(10);
    const QByteArray bytes = WriteProject3(f, anims);
    const QStringList lines = linesOf(bytes);

    // One digit per priority entry, as the older form has it: sequence 10 is -1.
    QCOMPARE(lines[4], QString("Prioriy :     -1, 8, 7, 6, 5, 4, 3, 2, 1, 0"));
    QVERIFY(lines.contains("TotalFrames_9: 0"));
    // Sequence 8 has two frames (8 % 3 is 2) with orders "2" and "1", and this is the line of its
    // second one. Sequence 9 has no frames.
    QVERIFY(lines.contains("Order_:8 :      1"));
    QVERIFY(lines.contains("Edge_    9:    1"));
    QVERIFY(lines.contains("Soundtrack_9 : /web/sound9.wav"));

    MainFields back = clearedFields();
    QVector<Animation> read;
    QVERIFY(ReadProject3(bytes, back, read));
    // The -1 must be understood on the way back, or the priority list would lose sequence 10 or
    // name it wrongly.
    compareHeader(back, f);
    compareSequences(read, anims);
    QCOMPARE(back.cmbPriority.items.first(), QString("animation 10"));
}

void TestProjectFile::twelveSequences()
{
    const MainFields f = fullFields(12);
    const QVector<Animation> anims = fullSequences(12);
    const QByteArray bytes = WriteProject3(f, anims);
    const QStringList lines = linesOf(bytes);
    // Above 10 the number less one is written in full: 12 gives 11 and 11 gives 10. Sequence 10
    // alone stands as -1, so the twelve values remain different and can be read back.
    QCOMPARE(lines[4], QString("Prioriy :     11, 10, -1, 8, 7, 6, 5, 4, 3, 2, 1, 0"));
    // Two-digit indexes keep the lines' composition; the colon of these
    // reaches column 15, and the value is still found after its label.
    QVERIFY(lines.contains("TotalFrames_11: 2"));
    QVERIFY(lines.contains("H Direction_10: 1"));
    QVERIFY(lines.contains("Soundtrack_11 : /web/sound11.wav"));

    MainFields back = clearedFields();
    QVector<Animation> read;
    QVERIFY(ReadProject3(bytes, back, read));
    compareHeader(back, f);
    compareSequences(read, anims);
    QCOMPARE(back.cmbCurrentAnimation.items.size(), 12);
    QCOMPARE(back.cmbCurrentAnimation.items.last(), QString("Animation 12"));
    QCOMPARE(back.cmbCurrentAnimation.index, 11);
}

void TestProjectFile::priorityOrder()
{
    MainFields f = clearedFields();
    // Neither rising nor falling, so the order itself must be carried: entries 3, 1, 2 are written
    // as 2, 0, 1 and read back in that order.
    f.cmbPriority.items = QStringList{"Animation 3", "Animation 1", "Animation 2"};
    const QByteArray bytes = WriteProject3(f, fullSequences(3));
    QCOMPARE(linesOf(bytes)[4], QString("Prioriy :     2, 0, 1"));
    MainFields back = clearedFields();
    QVector<Animation> read;
    QVERIFY(ReadProject3(bytes, back, read));
    QCOMPARE(back.cmbPriority.items, (QStringList{"animation 3", "animation 1", "animation 2"}));

    // A part that is not a number adds nothing.
    QVERIFY(ReadProject3(withLine(bytes, 5, "Prioriy :     x, 1,, 2.5"), back, read));
    QCOMPARE(back.cmbPriority.items, (QStringList{"animation 2", "animation 3"}));
}

// ---- reader rules -----------------------------------------------------------

void TestProjectFile::titleCheck_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<bool>("valid");
    QTest::newRow("as written") << "Velk Title:   Velk 3 Animation" << true;
    QTest::newRow("capitals") << "Velk Title:   VELK 3 ANIMATION" << true;
    // "Anything else " is 14 characters long, so the title still starts at column 15. What stands
    // before that column does not matter.
    QTest::newRow("label not checked") << "Anything else Velk 3 Animation" << true;
    // The title must match as a whole apart from letter case. Blanks are not trimmed on either
    // side, so one too many is enough to refuse the file.
    QTest::newRow("trailing blank") << "Velk Title:   Velk 3 Animation " << false;
    QTest::newRow("leading blank") << "Velk Title:    Velk 3 Animation" << false;
    QTest::newRow("version 2") << "Velk Title:   Velk 2 Animation" << false;
    QTest::newRow("empty") << "" << false;
}

void TestProjectFile::titleCheck()
{
    QFETCH(QString, line);
    QFETCH(bool, valid);
    const QByteArray bytes = withLine(WriteProject3(fullFields(1), fullSequences(1)), 1, line);
    MainFields f = clearedFields();
    QVector<Animation> anims;
    QCOMPARE(ReadProject3(bytes, f, anims), valid);
    if (!valid) {
        // A refused file changes nothing: neither the header fields nor the sequences may be
        // filled in part.
        QCOMPARE(f.txtprop[0], QString()); // untouched
        QVERIFY(anims.isEmpty());
    }
    QVERIFY(!ReadProject3(QByteArray(), f, anims));
}

void TestProjectFile::leadingBlanks_data()
{
    QTest::addColumn<int>("line");
    QTest::addColumn<QString>("written");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("readBack");

    // Most lines drop the blanks at the left of their value...
    QTest::newRow("code base") << 2 << "Code Base :     /classes" << "txtOptions2" << "/classes";
    QTest::newRow("width") << 3 << "Width :         320" << "txtprop0" << "320";
    QTest::newRow("time between") << 9 << "Time Between :  100" << "txtEffect0" << "100";
    QTest::newRow("sound stop") << 11 << "Sound Stop :     9" << "txtSoundStop" << "9";
    QTest::newRow("background") << 15 << "Background :    /web/bg.gif" << "txtprop3" << "/web/bg.gif";
    QTest::newRow("global url") << 19 << "Global URL  :   http://x/" << "cmbURL" << "http://x/";
    QTest::newRow("blanks at the right stay") << 18 << "End Image   : e.gif  " << "txtEndImage" << "e.gif  ";
    // Only the blank is dropped on the left. A tab belongs to the value and must still be there.
    QTest::newRow("tab is no blank") << 17 << "Startup Img : \ts.gif" << "txtprop5" << "\ts.gif";
    // ...while these keep them.
    QTest::newRow("fade delay") << 8 << "fadeDelay    :  250" << "txtFadeDelay" << "  250";
    QTest::newRow("panel delay") << 27 << "Delay:          5" << "txtcntDelay" << "  5";
    // The label is 14 characters wide, the value starts with the fifth blank after the colon, and
    // so one blank remains before the 7.
    QTest::newRow("panel increment") << 28 << "Increment:     7" << "txtcntIncrement" << " 7";
    // The value starts at column 15 whatever the label holds.
    QTest::newRow("short label") << 3 << "Width:" << "txtprop0" << "";
    // "Height :123456" fills the first 14 characters, so "78" is left as the value. The colon is
    // not what the reader goes by.
    QTest::newRow("column 15") << 4 << "Height :12345678" << "txtprop1" << "78";
}

static QString fieldNamed(const MainFields &f, const QString &name)
{
    // Data rows can name a field as text this way. For the two field arrays the digits after the
    // prefix are the index, so "txtprop3" means txtprop[3].
    if (name.startsWith("txtprop"))
        return f.txtprop[name.mid(7).toInt()];
    if (name.startsWith("txtEffect"))
        return f.txtEffect[name.mid(9).toInt()];
    if (name == "txtOptions2")
        return f.txtOptions[2];
    if (name == "txtSoundStop")
        return f.txtSoundStop;
    if (name == "cmbURL")
        return f.cmbURL.text;
    if (name == "txtEndImage")
        return f.txtEndImage;
    if (name == "txtFadeDelay")
        return f.txtFadeDelay;
    if (name == "txtcntDelay")
        return f.txtcntDelay;
    if (name == "txtcntIncrement")
        return f.txtcntIncrement;
    // A name not known here gives a value that no row expects, so a misspelt row fails.
    return "?";
}

void TestProjectFile::leadingBlanks()
{
    QFETCH(int, line);
    QFETCH(QString, written);
    QFETCH(QString, field);
    QFETCH(QString, readBack);
    const QByteArray bytes = withLine(WriteProject3(fullFields(1), fullSequences(1)), line, written);
    MainFields f = clearedFields();
    QVector<Animation> anims;
    QVERIFY(ReadProject3(bytes, f, anims));
    QCOMPARE(fieldNamed(f, field), readBack);
}

void TestProjectFile::valuesThatDoNotConvert_data()
{
    // Lines of a one-sequence project with one frame: 29 TotalFrames,
    // 30-32 the frame, 33 sPosleft, 34 sPosTop, 35 H Direction,
    // 36 V Direction, 37 H Speed, 38 V Speed, 42 Edge.
    QTest::addColumn<int>("line");
    QTest::addColumn<QString>("written");
    QTest::addColumn<QString>("what");
    QTest::addColumn<int>("expected");

    // Positions take a whole number or nothing: letters after the digits make the value 0. The
    // speeds further down are more lenient and use the number the text begins with.
    QTest::newRow("start left with letters") << 33 << "sPosleft_0 :    12px" << "StartLeft" << 0;
    // 2.5 is halfway and goes to the even 2.
    QTest::newRow("start left rounded") << 33 << "sPosleft_0 :    2.5" << "StartLeft" << 2;
    // Above 32767, the largest 16-bit value, the result is 0 and not the limit.
    QTest::newRow("start left out of range") << 33 << "sPosleft_0 :    40000" << "StartLeft" << 0;
    // "&H" marks a hexadecimal number, so 10 means 16.
    QTest::newRow("start top hex") << 34 << "sPosTop_0 :     &H10" << "StartTop" << 16;
    QTest::newRow("direction empty") << 35 << "H Direction_0: " << "HDirection" << 0;
    // The leading 7.5 is taken and rounds to the even 8. The same text in a position would give 0.
    QTest::newRow("speed leading number") << 37 << "H Speed_0 :    7.5px" << "HSpeed" << 8;
    QTest::newRow("speed no number") << 37 << "H Speed_0 :    fast" << "HSpeed" << 0;
    // A blank between digits is skipped in a speed, giving 12. ConvertInt16 refuses the same text,
    // as the wholeNumbers rows show.
    QTest::newRow("speed blanks inside") << 38 << "V Speed_0 :    1 2" << "VSpeed" << 12;
    QTest::newRow("speed out of range") << 38 << "V Speed_0 :    99999" << "VSpeed" << 0;
    QTest::newRow("edge not a number") << 42 << "Edge_    0:    yes" << "Edge" << 0;
    QTest::newRow("frame count not a number") << 29 << "TotalFrames_0: x" << "frames" << 0;
    // The box has two entries, so index 7 is refused and the choice from before the reading stays.
    // That choice is 1, set by clearedFields().
    QTest::newRow("rollover refused index") << 6 << "rollover     :7" << "rollover" << 1;
    QTest::newRow("rollover rounded") << 6 << "rollover     :0.4" << "rollover" << 0;
    // -1 is accepted and means that no entry is chosen, unlike an index past the end.
    QTest::newRow("transition none") << 7 << "transition   :-1" << "transition" << -1;
    // The text counts as 0. Since the line holds the last index and not a count, this still makes
    // one sequence.
    QTest::newRow("sequence count not a number") << 21 << "Total Anims : two" << "sequences" << 1;
}

void TestProjectFile::valuesThatDoNotConvert()
{
    QFETCH(int, line);
    QFETCH(QString, written);
    QFETCH(QString, what);
    QFETCH(int, expected);

    QVector<Animation> one(1);
    // Exactly one sequence with one frame, which fixes the line numbers that the rows use.
    one[0].SetFrameCount(1);
    one[0].FrameList[1] = frame("/a.gif", "", "1");
    MainFields source = fullFields(1);
    // The file is written with rollover 1, so the row that expects 0 can get it from nowhere but
    // its changed line.
    source.cmbRollover.index = 1;
    QByteArray bytes = WriteProject3(source, one);
    bytes = withLine(bytes, line, written);

    MainFields f = clearedFields();
    QVector<Animation> anims;
    QString why;
    QVERIFY2(ReadProject3(bytes, f, anims, &why), qPrintable(why));
    const Animation &a = anims[0];
    const QMap<QString, int> got = {
        {"StartLeft", a.StartLeft}, {"StartTop", a.StartTop}, {"HDirection", a.HDirection},
        {"HSpeed", a.HSpeed}, {"VSpeed", a.VSpeed}, {"Edge", a.Edge}, {"frames", a.FrameCount()},
        {"rollover", f.cmbRollover.index}, {"transition", f.cmbTransitions.index},
        {"sequences", int(anims.size())}};
    // A name missing from the map gives -99, which no row expects, so a misspelt row cannot pass
    // by chance.
    QCOMPARE(got.value(what, -99), expected);
}

void TestProjectFile::checkBoxesAndPanelBoxes()
{
    MainFields src = clearedFields();
    QByteArray bytes = WriteProject3(src, QVector<Animation>(1));
    // These are the header's last seven lines: five check boxes, then the delay and the increment.
    bytes = withLine(bytes, 22, "Speed:        1");
    bytes = withLine(bytes, 23, "Direction:     1");   // number value 1
    // The box lines count as checked when their value is the number 1. " 1" and "1.0" are that
    // number in another form, while 2 leaves the box alone.
    bytes = withLine(bytes, 24, "Behaviour:    2");
    bytes = withLine(bytes, 25, "Speed:        1.0");
    bytes = withLine(bytes, 26, "Pause:        0");
    bytes = withLine(bytes, 27, "Delay:        0");
    bytes = withLine(bytes, 28, "Increment:    -3");

    // Reading only ever checks a box and only fills the two boxes with a
    // number above 0: what the window had stays otherwise.
    MainFields f = clearedFields();
    // Set against the file's 0 on purpose: a project with pause off must not clear a box that is
    // already checked. The reader relies on the fields having been cleared before.
    f.chkcntPause = true;
    f.txtcntDelay = "900";
    f.txtcntIncrement = "10";
    QVector<Animation> anims;
    QVERIFY(ReadProject3(bytes, f, anims));
    QVERIFY(f.chkcntSpeed);
    QVERIFY(f.chkcntDirection);
    QVERIFY(!f.chkcntBehaviour);
    QVERIFY(f.chkcntSound);
    QVERIFY(f.chkcntPause);
    // Neither 0 nor -3 is above 0, so both boxes keep the values they had.
    QCOMPARE(f.txtcntDelay, QString("900"));
    QCOMPARE(f.txtcntIncrement, QString("10"));
}

void TestProjectFile::collisionLine_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("third");
    QTest::newRow("overlap") << "0" << 0 << "Go To URL";
    QTest::newRow("bounce") << "1" << 1 << "Go To URL";
    QTest::newRow("url") << "http://example.com/" << 2 << "http://example.com/";
    // The value is compared as text with its blanks. " 1" is therefore not the index 1 but an
    // address, and becomes the third entry.
    QTest::newRow("blank kept") << " 1" << 2 << " 1";
}

void TestProjectFile::collisionLine()
{
    QFETCH(QString, value);
    QFETCH(int, index);
    QFETCH(QString, third);
    const QByteArray bytes =
        withLine(WriteProject3(clearedFields(), QVector<Animation>(1)), 12, "Collision    :" + value);
    MainFields f = clearedFields();
    QVector<Animation> anims;
    QVERIFY(ReadProject3(bytes, f, anims));
    QCOMPARE(f.cmbCollision.index, index);
    QCOMPARE(f.cmbCollision.items.value(2), third);
    // An address replaces the third entry; it must not be added as a fourth.
    QCOMPARE(f.cmbCollision.items.size(), 3);
}

void TestProjectFile::backgroundColour_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("box");
    QTest::addColumn<int>("r");
    QTest::addColumn<int>("g");
    QTest::addColumn<int>("b");
    QTest::newRow("empty") << "" << "256,256,256" << 255 << 255 << 255;
    QTest::newRow("three") << "12,34,56" << "12,34,56" << 12 << 34 << 56;
    // Components that the text does not give are 0, while the box keeps the text as it was
    // written.
    QTest::newRow("two") << "12,34" << "12,34" << 12 << 34 << 0;
    // The single number is the red part. 300 is cut to 255 in the colour but not in the box.
    QTest::newRow("no commas") << "300" << "300" << 255 << 0 << 0;
    QTest::newRow("left blanks") << "  1,2,3" << "1,2,3" << 1 << 2 << 3;
    // Characters that are no digits are skipped inside a component, so "r1x0" gives 10 and " g 2 "
    // gives 2.
    QTest::newRow("other characters") << "r1x0, g 2 ,b3;" << "r1x0, g 2 ,b3;" << 10 << 2 << 3;
    QTest::newRow("empty components") << ",,7" << ",,7" << 0 << 0 << 7;
    // Twenty digits do not fit an int. The component must end at 255 and not wrap round to some
    // other number.
    QTest::newRow("many digits") << "99999999999999999999,1" << "99999999999999999999,1" << 255 << 1 << 0;
    // Commas beyond the second open components that nobody asks for, and they must not be stored
    // past the third.
    QTest::newRow("commas only") << ",,,,,," << ",,,,,," << 0 << 0 << 0;
}

void TestProjectFile::backgroundColour()
{
    QFETCH(QString, value);
    QFETCH(QString, box);
    QFETCH(int, r);
    QFETCH(int, g);
    QFETCH(int, b);
    const QByteArray bytes =
        withLine(WriteProject3(clearedFields(), QVector<Animation>(1)), 14, "BG Color :    " + value);
    MainFields f = clearedFields();
    // Started at 1, so that a component missing from the value is seen to be set to 0 and not
    // merely left.
    f.backColour[0] = f.backColour[1] = f.backColour[2] = 1;
    QVector<Animation> anims;
    QVERIFY(ReadProject3(bytes, f, anims));
    QCOMPARE(f.txtprop[2], box);
    QCOMPARE(f.backColour[0], r);
    QCOMPARE(f.backColour[1], g);
    QCOMPARE(f.backColour[2], b);
}

void TestProjectFile::invalidCounts_data()
{
    QTest::addColumn<QByteArray>("bytes");
    // The first block has no frames and 11 lines, the second has one frame and 14. With the
    // header's 28 lines that makes 53, which is what the false counts below are measured against.
    const QByteArray good = WriteProject3(fullFields(2), fullSequences(2)); // 0 and 1 frame
    const QStringList lines = linesOf(good);
    // As the last index, 2 asks for three sequences, and the file has two blocks.
    QTest::newRow("more sequences than lines") << withLine(good, 21, "Total Anims : 2");
    // A count as large as this has to be checked against the lines present before anything is
    // built from it. The test also puts a time limit on the refusal.
    QTest::newRow("largest sequence count") << withLine(good, 21, "Total Anims : 32767");
    QTest::newRow("negative sequence count") << withLine(good, 21, "Total Anims : -1");
    QTest::newRow("more frames than lines") << withLine(good, 29, "TotalFrames_0: 3");
    QTest::newRow("largest frame count") << withLine(good, 29, "TotalFrames_0: 32767");
    QTest::newRow("negative frame count") << withLine(good, 29, "TotalFrames_0: -2");
    // Behind the 28 header lines and the 11 of the first block, the 40th line counts the second
    // block's frames. Two frames need three lines more than there are, so the check must go on to
    // the last block.
    QTest::newRow("frames of the last sequence missing")
        << withLine(good, 40, "TotalFrames_1: 2");
    QTest::newRow("file ends in the header") << joinLines(lines.mid(0, 20));
    // One missing line at the very end is enough: a block has to be complete.
    QTest::newRow("file ends in a block") << joinLines(lines.mid(0, lines.size() - 1));
}

void TestProjectFile::invalidCounts()
{
    QFETCH(QByteArray, bytes);
    MainFields f = clearedFields();
    QVector<Animation> anims;
    QElapsedTimer t;
    t.start();
    QVERIFY(!ReadProject3(bytes, f, anims));
    // The time limit shows that a count of 32767 is refused from the number of lines and not after
    // long work.
    QVERIFY(t.elapsed() < 1000);
    // Sequences, header fields and the list of animations must all be as before the call.
    QVERIFY(anims.isEmpty());
    QCOMPARE(f.txtprop[0], QString());
    QCOMPARE(f.cmbCurrentAnimation.items, QStringList{"Animation 1"});

    // The same file with its counts mended reads (the check is not too strict),
    // and lines after the last block are passed over.
    const QByteArray good = WriteProject3(fullFields(2), fullSequences(2));
    QVERIFY(ReadProject3(good + "extra line\r\n", f, anims));
    QCOMPARE(anims.size(), 2);
}

void TestProjectFile::otherLineEndings()
{
    const QByteArray crlf = WriteProject3(fullFields(2), fullSequences(2));
    QByteArray lf = crlf;
    lf.replace("\r\n", "\n");
    QByteArray cr = crlf;
    cr.replace("\r\n", "\r");
    QByteArray noLast = crlf;
    // Takes away the last CR and LF, so the final line simply ends with the file.
    noLast.chop(2);
    for (const QByteArray &bytes : {lf, cr, noLast}) {
        // New fields for each form, since reading leaves some of them alone and a value from the
        // round before would hide a loss.
        MainFields f = clearedFields();
        QVector<Animation> anims;
        QVERIFY(ReadProject3(bytes, f, anims));
        compareHeader(f, fullFields(2));
        compareSequences(anims, fullSequences(2));
    }
}

void TestProjectFile::wholeNumbers_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<int>("value");
    QTest::newRow("plain") << "12" << true << 12;
    QTest::newRow("blanks around") << "  -7 " << true << -7;
    // Halves go to the even neighbour, 2.5 to 2 and 3.5 to 4.
    QTest::newRow("half to even down") << "2.5" << true << 2;
    QTest::newRow("half to even up") << "3.5" << true << 4;
    QTest::newRow("exponent") << "1e2" << true << 100;
    // "&H" stands for base 16 and "&O" for base 8: 1F is 31 and 17 is 15. Without digits behind it
    // the prefix is no number.
    QTest::newRow("hex") << "&H1F" << true << 31;
    QTest::newRow("octal") << "&O17" << true << 15;
    // -32768 is the lowest 16-bit value and still converts. 32768 is one above the highest and
    // fails instead of wrapping to a negative number.
    QTest::newRow("lowest") << "-32768" << true << -32768;
    QTest::newRow("too large") << "32768" << false << 0;
    // The whole text has to be a number, apart from blanks around it.
    QTest::newRow("letters after") << "12px" << false << 0;
    QTest::newRow("blank inside") << "1 2" << false << 0;
    QTest::newRow("empty") << "" << false << 0;
    QTest::newRow("sign only") << "-" << false << 0;
    QTest::newRow("bare hex prefix") << "&H" << false << 0;
}

void TestProjectFile::wholeNumbers()
{
    QFETCH(QString, text);
    QFETCH(bool, ok);
    QFETCH(int, value);
    qint16 out = 0;
    QCOMPARE(ConvertInt16(text, out), ok);
    QCOMPARE(int(out), value);
}

// ---- ".vkr" reader ----------------------------------------------------------

void TestProjectFile::project2Reads()
{
    // Three frames, then three links with the second one empty.
    const QByteArray bytes = joinLines({
        "Frame :       /web/a.gif",
        "Frame :         /web/b.gif",
        "Frame :       /web/c.gif",
        "URL :         http://example.com/a",
        "URL :         <No URL Currently Specified>",
        "URL :           http://example.com/c",
        "sPosleft :    10",
        "sPosTop :      -4",
        "H Direction : 2",
        "V Direction : 1",
        "Edge Behavior:1",
        "Some Label :  passed over",
        "short",
    });
    MainFields f = clearedFields();
    QVector<Animation> anims = fullSequences(4); // whatever memory held before
    QString why;
    QVERIFY2(ReadProject2(bytes, f, anims, &why), qPrintable(why));
    // The older format knows a single sequence, so the four that were in memory must be gone.
    QCOMPARE(anims.size(), 1);
    const Animation &a = anims[0];
    QCOMPARE(a.FrameCount(), 3);
    QCOMPARE(a.FrameList[2].ImageFile, QString("/web/b.gif"));
    // The file gives no order; the frames are numbered as they come.
    QCOMPARE(a.FrameList[1].Order, QString("1"));
    QCOMPARE(a.FrameList[3].Order, QString("3"));
    QCOMPARE(a.FrameList[1].LinkURL, QString("http://example.com/a"));
    QCOMPARE(a.FrameList[2].LinkURL, QString());
    QCOMPARE(a.FrameList[3].LinkURL, QString("http://example.com/c"));
    QCOMPARE(a.StartLeft, qint16(10));
    QCOMPARE(a.StartTop, qint16(-4));
    QCOMPARE(a.HDirection, qint16(2));
    QCOMPARE(a.VDirection, qint16(1));
    QCOMPARE(a.Edge, qint16(1));
    QCOMPARE(f.cmbCurrentAnimation.items, QStringList{"Animation 1"});
    QCOMPARE(f.cmbDirection[0].index, 2);
    QCOMPARE(f.cmbWrap.index, 1);

    // Frame and link lines may alternate; labels ignore letter case; a
    // line of 14 characters adds no frame.
    QVERIFY(ReadProject2(joinLines({"Frame :       /a.gif", "url :         http://a/",
                                    "FRAME :       /b.gif", "Frame :       ", "URL :         http://b/"}),
                         f, anims));
    QCOMPARE(anims[0].FrameCount(), 2);
    QCOMPARE(anims[0].FrameList[1].LinkURL, QString("http://a/"));
    QCOMPARE(anims[0].FrameList[2].LinkURL, QString("http://b/"));

    // An empty link line before any frame is no error.
    QVERIFY(ReadProject2(joinLines({"URL :         <no url currently specified>", "Frame :       /a.gif"}),
                         f, anims));
    QCOMPARE(anims[0].FrameCount(), 1);
    QCOMPARE(anims[0].FrameList[1].LinkURL, QString());
}

void TestProjectFile::project2Errors_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("link before any frame")
        << joinLines({"URL :         http://a/", "Frame :       /a.gif"});
    // The first link takes the only frame, and the second finds none to belong to.
    QTest::newRow("more links than frames")
        << joinLines({"Frame :       /a.gif", "URL :         http://a/", "URL :         http://b/"});
    QTest::newRow("start position not a number")
        << joinLines({"Frame :       /a.gif", "sPosleft :    left"});
    // Here a number with letters behind it refuses the whole file. In the ".vk3" reader the same
    // kind of text just gives 0.
    QTest::newRow("start position with letters") << joinLines({"sPosTop :     5px"});
    QTest::newRow("direction out of range") << joinLines({"H Direction : 70000"});
    // Blanks alone are no number, and an empty value is refused like a wrong one.
    QTest::newRow("edge empty") << joinLines({"Edge Behavior:   "});
}

void TestProjectFile::project2Errors()
{
    QFETCH(QByteArray, bytes);
    MainFields f = clearedFields();
    QVector<Animation> anims;
    QVERIFY(!ReadProject2(bytes, f, anims));
    // Frames were already read in some rows when the error came, but nothing of them may reach the
    // caller.
    QVERIFY(anims.isEmpty());
    QCOMPARE(f.txtprop[0], QString());
}

void TestProjectFile::project2Fields()
{
    // The values start at column 15 as in the newer format, but blanks left over in front of them
    // are mostly kept here.
    const QByteArray bytes = joinLines({
        "H Speed :        5",
        "V Speed :     2.5",
        "Time Between : 100",
        "Restart Delay:  50",
        "Repeat :      3",
        "Time Out :    60",
        "Width :         320",
        "Height :      200",
        "BG Color :      12",
        "Background :   /bg.gif",
        "Soundtrack :  /s.mid",
        "Startup Img : /st.gif",
    });
    MainFields f = clearedFields();
    // The class directory is a field that this format has no line for, so the window's value has
    // to survive.
    f.txtOptions[2] = "/classes"; // not in the file: stays
    QVector<Animation> anims;
    QVERIFY(ReadProject2(bytes, f, anims));
    // Left blanks are kept in the fields...
    QCOMPARE(f.txtEffect[3], QString("   5"));
    QCOMPARE(f.txtEffect[0], QString(" 100"));
    QCOMPARE(f.txtEffect[1], QString("  50"));
    QCOMPARE(f.txtprop[0], QString("  320"));
    QCOMPARE(f.txtprop[3], QString(" /bg.gif"));
    QCOMPARE(f.txtprop[4], QString("/s.mid"));
    QCOMPARE(f.txtprop[5], QString("/st.gif"));
    // ...except the colour, whose missing components are 0.
    QCOMPARE(f.txtprop[2], QString("12"));
    QCOMPARE(f.backColour[0], 12);
    QCOMPARE(f.backColour[1], 0);
    QCOMPARE(f.txtOptions[2], QString("/classes"));
    // The sequence takes what the fields' handlers give it.
    QCOMPARE(anims[0].HSpeed, qint16(5));
    QCOMPARE(anims[0].VSpeed, qint16(2));
    QCOMPARE(anims[0].Repeat, QString("3"));
    QCOMPARE(anims[0].TimeOut, QString("60"));
    QCOMPARE(anims[0].FrameCount(), 0);

    // A colour value of blanks only is the empty one: white.
    f.backColour[0] = f.backColour[1] = f.backColour[2] = 0;
    QVERIFY(ReadProject2(joinLines({"BG Color :      "}), f, anims));
    QCOMPARE(f.txtprop[2], QString("256,256,256"));
    QCOMPARE(f.backColour[0] + f.backColour[1] + f.backColour[2], 3 * 255);
}

// ---- procedures -------------------------------------------------------------

void TestProjectFile::saveAsksForNameAndCopiesClassFiles()
{
    ProgramDirFixture program;
    writeAll(program.file("mova3simple.class"), "simple");
    writeAll(program.file("mova3complex.class"), "complex");
    QTemporaryDir site;
    // A class file that already lies beside the project belongs to the user. Its other content
    // lets the test tell whether it was left alone.
    writeAll(site.filePath("mova3complex.class"), "mine"); // never overwritten

    MessageRecorder messages;
    DialogAnswer dialog;
    dialog.path = site.filePath("show.vk3");
    ProjectDirty = true;
    // Mode 1 asks for a name under the title "New File". Mode 2, further down, is Save As; mode 0
    // is the plain save, which asks only while the project has no name.
    QVERIFY(SaveProject(1));
    QCOMPARE(dialog.shown, 1);
    QCOMPARE(dialog.title, ProgramTitle + " - New File");
    // The name is taken over and the dirty flag cleared once the file is written. The failing
    // saves in failedSaveIsReported show that both stay as they were otherwise.
    QCOMPARE(DocumentPath, site.filePath("show.vk3"));
    QCOMPARE(ProjectPath(), site.filePath("show.vk3"));
    QVERIFY(!ProjectDirty);
    QVERIFY(readAll(site.filePath("show.vk3")).startsWith("Velk Title:   Velk 3 Animation\r\n"));
    QCOMPARE(readAll(site.filePath("mova3simple.class")), QByteArray("simple"));
    QCOMPARE(readAll(site.filePath("mova3complex.class")), QByteArray("mine"));
    QVERIFY(messages.messages.isEmpty());

    // Save As proposes the file's base name; the new directory gets the class
    // files too, and a missing one in the program directory is passed over.
    QFile::remove(program.file("mova3complex.class"));
    QDir(site.path()).mkdir("other");
    dialog.path = site.filePath("other/second.vk3");
    QVERIFY(SaveProject(2));
    QCOMPARE(dialog.title, ProgramTitle + " - Save File");
    // Only the file name is compared, since the dialog may put its directory in front of it.
    QCOMPARE(QFileInfo(dialog.proposed).fileName(), QString("show.vk3"));
    QCOMPARE(DocumentPath, site.filePath("other/second.vk3"));
    QVERIFY(QFile::exists(site.filePath("other/mova3simple.class")));
    QVERIFY(!QFile::exists(site.filePath("other/mova3complex.class")));
    QVERIFY(messages.messages.isEmpty());
}

void TestProjectFile::saveCancelledWritesNothing()
{
    ProgramDirFixture program;
    writeAll(program.file("mova3simple.class"), "simple");
    QTemporaryDir site;
    DialogAnswer dialog; // cancels
    ProjectDirty = true;
    // An untitled project needs a name even for the plain save, so the dialog comes up. Cancelling
    // it returns false and leaves the project changed and unnamed.
    QVERIFY(!SaveProject(0));
    QCOMPARE(dialog.shown, 1);
    QVERIFY(ProjectDirty);
    QCOMPARE(DocumentPath, QString());

    // Save As on a named project: cancelling keeps its name and writes nothing.
    DocumentPath = site.filePath("named.vk3");
    QVERIFY(!SaveProject(2));
    QVERIFY(!QFile::exists(site.filePath("named.vk3")));
    QCOMPARE(DocumentPath, site.filePath("named.vk3"));
    // Neither the project nor a class file may be left behind by a cancelled dialog.
    QVERIFY(QDir(site.path()).entryList(QDir::Files).isEmpty());
}

void TestProjectFile::saveReplacesFileWithoutDialog()
{
    ProgramDirFixture program;
    writeAll(program.file("mova3simple.class"), "simple");
    QTemporaryDir site;
    const QString path = site.filePath("Show.vk3");
    writeAll(path, "old content");
    DocumentPath = path;
    Animations = fullSequences(2);
    // LastAnimation is the index of the last sequence, so it has to be set together with the list:
    // 1 for two sequences.
    LastAnimation = 1;
    ProjectDirty = true;
    DialogAnswer dialog;
    MessageRecorder messages;
    QVERIFY(SaveProject(0));
    QCOMPARE(dialog.shown, 0);
    QVERIFY(!ProjectDirty);
    // There is no window in this test, so the header is written from default fields. They are not
    // the ones of clearedFields().
    QCOMPARE(readAll(path), WriteProject3(MainFields{}, fullSequences(2)));
    // Mode 0 on a named project copies no class files.
    QVERIFY(!QFile::exists(site.filePath("mova3simple.class")));
    QVERIFY(messages.messages.isEmpty());
}

void TestProjectFile::failedSaveIsReported()
{
    QTemporaryDir site;
    // Writing fails because the directory is not there, and the save must not make it.
    const QString path = site.filePath("gone/show.vk3"); // its directory is missing
    DocumentPath = path;
    ProjectDirty = true;
    MessageRecorder messages;
    QVERIFY(!SaveProject(0));
    QCOMPARE(messages.messages.size(), 1);
    QCOMPARE(messages.messages[0].title, ProgramTitle + " - Error");
    QCOMPARE(messages.messages[0].icon(), int(Msg::Exclamation));
    QVERIFY(messages.messages[0].text.contains(path));
    QVERIFY(ProjectDirty);
    // Name and dirty flag are unchanged after the failure, so the user can try again and is still
    // asked before the project is dropped.
    QCOMPARE(DocumentPath, path);

    // A name chosen in the dialog that cannot be written leaves the old one.
    const QString named = site.filePath("named.vk3");
    writeAll(named, "old content");
    DocumentPath = named;
    DialogAnswer dialog;
    // A path below an ordinary file cannot be opened for writing. The old file must keep its
    // content, as the new name was never taken over.
    dialog.path = site.filePath("named.vk3/inside.vk3"); // a file is no directory
    QVERIFY(!SaveProject(2));
    QCOMPARE(messages.messages.size(), 2);
    QCOMPARE(DocumentPath, named);
    QCOMPARE(readAll(named), QByteArray("old content"));
    QVERIFY(ProjectDirty);
}

void TestProjectFile::openInvalidFiles()
{
    QTemporaryDir site;
    const QString bad = site.filePath("bad.vk3");
    // The file asks for sequences up to index 500 and holds one, so it passes the title check and
    // fails at the count.
    writeAll(bad, withLine(WriteProject3(fullFields(1), fullSequences(1)), 21, "Total Anims : 500"));
    const QString old = site.filePath("bad.vkr");
    writeAll(old, joinLines({"URL :         http://a/"}));

    struct Case { QString path; bool version3; };
    // A damaged file, a missing one and a directory are all met with the same message. The user is
    // not told which it was, and the state afterwards is the same too.
    for (const Case &c : {Case{bad, true}, Case{site.filePath("missing.vk3"), true},
                          Case{site.path(), true}, Case{old, false},
                          Case{site.filePath("missing.vkr"), false}}) {
        resetModel();
        // A project of three sequences is in memory before each case, so the checks below show
        // that it is gone and was not kept beside the error.
        Animations = fullSequences(3);
        LastAnimation = 2;
        DocumentPath = "/earlier.vk3";
        // A new recorder in each round, so one message is expected each time and the count does
        // not add up.
        MessageRecorder messages;
        if (c.version3)
            LoadProject3(c.path);
        else
            LoadProject2(c.path);
        QCOMPARE(messages.messages.size(), 1);
        QCOMPARE(messages.messages[0].text,
                 c.version3 ? QString("This is not a valid Velk 3 Saved File.")
                            : QString("An error occurred while trying to load the Velk 2 file."));
        QCOMPARE(messages.messages[0].style, Msg::OkOnly | Msg::Exclamation);
        QCOMPARE(messages.messages[0].title, ProgramTitle);
        // An empty, untitled project.
        QCOMPARE(Animations.size(), 1);
        QCOMPARE(LastAnimation, qint16(0));
        QCOMPARE(DocumentPath, QString());
    }
}

void TestProjectFile::openKeepsPathExactly()
{
    QTemporaryDir site;
    const QString path = site.filePath("My Show.Vk3");
    writeAll(path, WriteProject3(fullFields(3), fullSequences(3)));
    MessageRecorder messages;
    LoadProject3(path);
    QVERIFY(messages.messages.isEmpty());
    QCOMPARE(DocumentPath, path);
    QCOMPARE(Animations.size(), 3);
    QCOMPARE(LastAnimation, qint16(2));
    // The last sequence of the file becomes the current one after opening, index 2 of three.
    QCOMPARE(CurrentAnimation, qint16(2));
    QVERIFY(ProjectDirty);
    compareSequences(Animations, fullSequences(3));
}

void TestProjectFile::openProject2SavesAsProject3()
{
    QTemporaryDir site;
    const QString path = site.filePath("Old Show.vkr");
    const QByteArray original = joinLines({"Frame :       /web/a.gif", "URL :         http://a/"});
    writeAll(path, original);
    MessageRecorder messages;
    LoadProject2(path);
    QVERIFY(messages.messages.isEmpty());
    // The project takes the newer format's name at once, so that the next save cannot overwrite
    // the older file with bytes its own reader does not know.
    QCOMPARE(DocumentPath, site.filePath("Old Show.vk3"));
    QCOMPARE(Animations[0].FrameList[1].LinkURL, QString("http://a/"));
    QVERIFY(ProjectDirty);

    // The save that follows (close, save prompt) writes the new format
    // beside the older file, which stays as it was.
    DialogAnswer dialog;
    QVERIFY(SaveProject(0));
    QCOMPARE(dialog.shown, 0);
    QCOMPARE(readAll(path), original);
    MainFields f = clearedFields();
    QVector<Animation> anims;
    QVERIFY(ReadProject3(readAll(site.filePath("Old Show.vk3")), f, anims));
    QCOMPARE(anims[0].FrameList[1].ImageFile, QString("/web/a.gif"));

    // The extension is replaced, or added when there is none. The dot in the directory "/p.d" must
    // not be taken for the start of one.
    QCOMPARE(Project3PathFor("/p/x.vkr"), QString("/p/x.vk3"));
    QCOMPARE(Project3PathFor("/p.d/x"), QString("/p.d/x.vk3"));
}

// Files that are no project are refused at once, with the reader's message
// and an empty project, however many lines they hold.
void TestProjectFile::notAProject_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    // Four million empty lines: refusing them must not cost work or memory for each line. The rows
    // put them after nothing, after a title and after a good start of a file, so that the reader
    // is tried at different depths.
    const QByteArray feeds(4 * 1024 * 1024, '\n');
    const QByteArray title = "Velk Title:   Velk 3 Animation\r\n";
    QTest::newRow("line feeds, vk3") << "feeds.vk3" << feeds;
    QTest::newRow("line feeds, vkr") << "feeds.vkr" << feeds;
    QTest::newRow("carriage returns, vkr") << "returns.vkr" << QByteArray(feeds.size(), '\r');
    QTest::newRow("title, then line feeds") << "titled.vk3" << title + feeds;
    // The first 600 bytes are from a good file, so the title passes and the refusal has to come
    // from what follows.
    QTest::newRow("title, header, then line feeds")
        << "header.vk3" << WriteProject3(fullFields(1), fullSequences(1)).left(600) + feeds;
    QTest::newRow("title after a line end") << "late.vk3" << "\r\n" + title + feeds;
    QTest::newRow("text without labels, vkr") << "notes.vkr" << QByteArray("just some notes\r\nnothing here\r\n");
    // A frame's path longer than the file system allows is no project either.
    QTest::newRow("frame path of 20 MB, vkr") << "long.vkr" << "Frame :       /" + QByteArray(20 * 1024 * 1024, 'a') + "\r\n";
    // A slash and 4096 letters make 4097 bytes, just above the 4096 that Linux allows for a path.
    QTest::newRow("frame path over PATH_MAX, vkr") << "path.vkr" << "Frame :       /" + QByteArray(4096, 'a') + "\r\n";
    // The path as a whole is short, but its last part has 260 bytes and a file name may have 255.
    // Each part must be measured, not just the total.
    QTest::newRow("name over NAME_MAX, vkr")
        << "name.vkr" << "Frame :       /p/" + QByteArray(256, 'a') + ".gif\r\n";
    // 128 letters look short enough, but each takes two bytes in UTF-8, which makes 256. The limit
    // counts bytes and not characters.
    QTest::newRow("name of 128 umlauts (256 bytes), vkr")
        << "umlaut.vkr" << "Frame :       /p/" + QString(128, QChar(0xE4)).toUtf8() + "\r\n";
    // The second of these sequences has one frame, so FrameList[1] exists there. The newer format
    // must apply the same limit to frame paths.
    QVector<Animation> overlong = fullSequences(2);
    overlong[1].FrameList[1].ImageFile = "/p/" + QString(300, QLatin1Char('b')) + ".gif";
    QTest::newRow("name over NAME_MAX, vk3") << "name.vk3" << WriteProject3(fullFields(2), overlong);
}

void TestProjectFile::notAProject()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QTemporaryDir site;
    const QString path = site.filePath(name);
    writeAll(path, bytes);
    Animations = fullSequences(2);
    LastAnimation = 1;
    MessageRecorder messages;
    // The test picks the loader from the ending of the row's file name, and with it the message to
    // expect.
    const bool version2 = name.endsWith(".vkr");
    QElapsedTimer timer;
    timer.start();
    if (version2)
        LoadProject2(path);
    else
        LoadProject3(path);
    QVERIFY2(timer.elapsed() < 5000, "refused at once");
    QCOMPARE(messages.messages.size(), 1);
    QCOMPARE(messages.messages[0].text, version2 ? InvalidProject2Message : InvalidProject3Message);
    // The two sequences from before the call are gone; one empty, untitled sequence is what
    // remains.
    QCOMPARE(Animations.size(), 1);
    QCOMPARE(Animations[0].FrameCount(), 0);
    QCOMPARE(DocumentPath, QString());
}

// A sequence of the most frames a count can give still opens, in both formats.
void TestProjectFile::largestSequenceOpens_data()
{
    QTest::addColumn<bool>("version2");
    QTest::newRow("vk3") << false;
    QTest::newRow("vkr") << true;
}

void TestProjectFile::largestSequenceOpens()
{
    QFETCH(bool, version2);
    // The largest 16-bit number, and so the highest count the format can carry. The loops count in
    // int, since a 16-bit counter could never get past this value to end them.
    constexpr int Frames = 32767;
    QTemporaryDir site;
    QString path;
    if (version2) {
        path = site.filePath("big.vkr");
        QByteArray bytes;
        // The older format needs no more than a line for each frame, so the file is put together
        // here without a writer.
        for (int j = 1; j <= Frames; ++j)
            bytes += "Frame :       /web/f" + QByteArray::number(j) + ".gif\r\n";
        writeAll(path, bytes);
    } else {
        path = site.filePath("big.vk3");
        QVector<Animation> anims(1);
        anims[0].SetFrameCount(Frames);
        for (int j = 1; j <= Frames; ++j)
            anims[0].FrameList[j] = frame(QStringLiteral("/web/f%1.gif").arg(j), QString(), QString::number(j));
        writeAll(path, WriteProject3(clearedFields(), anims));
    }
    MessageRecorder messages;
    if (version2)
        LoadProject2(path);
    else
        LoadProject3(path);
    QVERIFY(messages.messages.isEmpty());
    QCOMPARE(Animations[0].FrameCount(), Frames);
    // The last frame is checked because an index or an order number one too large would show there
    // first.
    QCOMPARE(Animations[0].FrameList[Frames].ImageFile, QString("/web/f32767.gif"));
    QCOMPARE(Animations[0].FrameList[Frames].Order, QString("32767"));
}

void TestProjectFile::saveQuestion_data()
{
    QTest::addColumn<bool>("named");
    QTest::addColumn<int>("answer");
    QTest::addColumn<QString>("saveTo");   // the dialog's answer, "" cancels
    // goOn tells whether the caller may drop the project, written whether the file was saved. They
    // differ in the row "no": nothing is written and the program goes on all the same.
    QTest::addColumn<bool>("goOn");
    QTest::addColumn<bool>("written");

    QTest::newRow("no") << false << int(Msg::No) << "" << true << false;
    QTest::newRow("cancel") << false << int(Msg::Cancel) << "" << false << false;
    QTest::newRow("yes, untitled, named in the dialog") << false << int(Msg::Yes) << "a.vk3" << true << true;
    QTest::newRow("yes, untitled, dialog cancelled") << false << int(Msg::Yes) << "" << false << false;
    QTest::newRow("yes, named") << true << int(Msg::Yes) << "" << true << true;
    // A failed save has to count like Cancel. Going on would lose the changes the user asked to
    // keep.
    QTest::newRow("yes, save fails") << true << int(Msg::Yes) << "fail" << false << false;
}

void TestProjectFile::saveQuestion()
{
    QFETCH(bool, named);
    QFETCH(int, answer);
    QFETCH(QString, saveTo);
    QFETCH(bool, goOn);
    QFETCH(bool, written);

    ProgramDirFixture program;
    QTemporaryDir site;
    // For the failing row the directory does not exist. "fail" is a mark for this test and not a
    // file name.
    const QString path = saveTo == "fail" ? site.filePath("missing/p.vk3") : site.filePath("p.vk3");
    if (named)
        DocumentPath = path;
    Animations = fullSequences(2);
    LastAnimation = 1;
    ProjectDirty = true;

    MessageRecorder messages;
    // The recorder gives this answer to the first question, the one about saving.
    messages.answers << answer;
    DialogAnswer dialog;
    // In the rows without a name to save to, the dialog's path stays empty, which cancels it.
    if (!saveTo.isEmpty() && saveTo != "fail")
        dialog.path = site.filePath(saveTo);

    QCOMPARE(QuerySaveChanges(), goOn);
    QVERIFY(!messages.messages.isEmpty());
    // The first message is the question. The row with the failing save records another one after
    // it, so the number of messages is not checked.
    const MessageRecord &q = messages.messages[0];
    QCOMPARE(q.text, "Do you want to save changes to document " + (named ? path : QString("(Untitled)")));
    QCOMPARE(q.style, Msg::YesNoCancel | Msg::Question);
    QCOMPARE(q.title, QString("Save Changes?"));
    // The project counts as unchanged exactly when it was written; answering No leaves it marked
    // as changed.
    QCOMPARE(!ProjectDirty, written);
    if (written)
        QVERIFY(QFile::exists(named ? path : site.filePath(saveTo)));
}

void TestProjectFile::saveQuestionNotAsked()
{
    MessageRecorder messages;
    // One sequence without frames in the strip: no question, even when changed.
    ProjectDirty = true;
    // resetModel() leaves one sequence and FramesShown at 0. There is nothing worth saving in
    // that, whatever the dirty flag says.
    QVERIFY(QuerySaveChanges());
    // Unchanged: no question.
    ProjectDirty = false;
    LastAnimation = 1;
    FramesShown = 3;
    // The other way round: several sequences and frames in the strip, but no change since the last
    // save.
    QVERIFY(QuerySaveChanges());
    QVERIFY(messages.messages.isEmpty());
}

void TestProjectFile::windowRoundTrip()
{
    ProgramDirFixture program;
    writeAll(IniFile, "[General]\r\nINI_GEN_TUTORIAL=Yes\r\n");
    MessageRecorder messages;
    DialogAnswer dialog;
    frmMain w;
    // Replaced by a function that does nothing, so the window cannot end the test program.
    w.EndProgram = [] {};
    w.Form_Load();
    // From here on the save and open procedures take their fields from this window.
    QCOMPARE(MainForm, &w);

    // The window's own controls, as a user set them.
    w.txtprop[0]->setText("320");
    w.txtprop[3]->setText("/web/bg.gif");
    w.txtEffect[0]->setText("100");
    w.txtFadeDelay->setText("  250");
    w.chkcntSound->setChecked(true);
    w.txtcntDelay->setText("500");
    w.cmbTransitions->setCurrentIndex(3);
    w.cmbURL->setEditText("http://example.com/");
    Animations = fullSequences(2);
    LastAnimation = 1;

    QTemporaryDir site;
    const QString path = site.filePath("Window.vk3");
    // This field holds the default directory, where the dialog of an untitled project has to
    // start.
    w.txtOptions[0]->setText(site.path()); // the default directory
    dialog.path = path;
    QVERIFY(SaveProject(0));
    QCOMPARE(dialog.directory, QDir(site.path()).absolutePath());
    QCOMPARE(w.windowTitle(), ProgramTitle + " - " + path);
    QVERIFY(!ProjectDirty);

    // The window is emptied between saving and loading, so the values checked below must have come
    // from the file.
    w.ClearFields();
    QCOMPARE(w.windowTitle(), ProgramTitle);
    LoadProject3(path);
    QVERIFY(messages.messages.isEmpty());
    QCOMPARE(w.windowTitle(), ProgramTitle + " - " + path);
    QCOMPARE(w.txtprop[0]->text(), QString("320"));
    QCOMPARE(w.txtprop[3]->text(), QString("/web/bg.gif"));
    QCOMPARE(w.txtEffect[0]->text(), QString("100"));
    QCOMPARE(w.txtFadeDelay->text(), QString("  250"));
    QVERIFY(w.chkcntSound->isChecked());
    QCOMPARE(w.txtcntDelay->text(), QString("500"));
    QCOMPARE(w.cmbTransitions->currentIndex(), 3);
    QCOMPARE(w.cmbURL->currentText(), QString("http://example.com/"));
    QCOMPARE(w.cmbCurrentAnimation->count(), 2);
    // The row counts from 0, so 1 is the second sequence, the last one of the file.
    QCOMPARE(w.cmbCurrentAnimation->currentRow(), 1);
    QCOMPARE(w.txtFrame->text(), QString("<No Frames Currently Specified>"));
    QCOMPARE(LastAnimation, qint16(1));
    compareSequences(Animations.mid(0, 2), fullSequences(2));
    QVERIFY(ProjectDirty);

    // An invalid file leaves an empty, untitled window.
    writeAll(path, "nothing");
    // The path is the one just opened, now with other content. The failed open must not leave the
    // fields or the title of the project before it.
    LoadProject3(path);
    QCOMPARE(messages.messages.size(), 1);
    QCOMPARE(w.windowTitle(), ProgramTitle);
    QCOMPARE(w.txtprop[0]->text(), QString());
    // The window is a local of this test, so the global pointer is cleared before it goes.
    MainForm = nullptr;
}

// Save As into a folder reached through a symbolic link: the references
// lead from the folder where the file really lies, as the system reads them.
void TestProjectFile::saveAsThroughASymbolicLink()
{
    ProgramDirFixture program;
    writeAll(IniFile, "[General]\r\nINI_GEN_TUTORIAL=Yes\r\n");
    MessageRecorder messages;
    DialogAnswer dialog;
    frmMain w;
    w.EndProgram = [] {};
    w.Form_Load();
    w.show();

    // site/old/show.vk3 names files in site/art; site/link leads to a folder
    // at another depth.
    QTemporaryDir site;
    QDir root(site.path());
    for (const char *dir : {"old", "art/classes", "real/deep/dir"})
        QVERIFY(root.mkpath(dir));
    // The link sits one folder below the site, its target three. From "old", "../art" is right.
    // Worked out from the link's own path it would stay "../art", but the system goes up from the
    // target, where it means "real/deep/art", which does not exist.
    QVERIFY(QFile::link(site.filePath("real/deep/dir"), site.filePath("link")));
    QImage picture(8, 6, QImage::Format_RGB32);
    picture.fill(Qt::red);
    for (const char *name : {"bg.gif", "start.gif", "end.gif", "frame.gif"})
        QVERIFY(WriteGifFile(picture, site.filePath(QString("art/") + name)));
    for (const char *name : {"sound.au", "coll.au", "anim.au"})
        writeAll(site.filePath(QString("art/") + name), "sound");

    // All of these references are relative to the folder "old" and have to be rewritten when the
    // project moves.
    MainFields f = clearedFields();
    f.txtprop[3] = "../art/bg.gif";
    f.txtprop[4] = "../art/sound.au";
    f.txtprop[5] = "../art/start.gif";
    f.txtOptions[2] = "../art/classes";
    f.txtCollSound = "../art/coll.au";
    f.txtEndImage = "../art/end.gif";
    f.txtAnimSound = "../art/anim.au";
    QVector<Animation> anims(1);
    anims[0].AnimSound = "../art/anim.au";
    anims[0].SetFrameCount(1);
    anims[0].FrameList[1] = frame("../art/frame.gif", "", "1");
    const QString oldPath = site.filePath("old/show.vk3");
    writeAll(oldPath, WriteProject3(f, anims));
    LoadProject3(oldPath);
    QVERIFY(messages.messages.isEmpty());
    QCOMPARE(w.windowTitle(), ProgramTitle + " - " + oldPath);

    // Save on the toolbar, the real save dialog answered with the link's path.
    const QString newPath = site.filePath("link/copy.vk3");
    dialog.path = newPath;
    QTest::mouseClick(w.elatool[3], Qt::LeftButton);
    // One dialog, although the project already has a name: Save on the toolbar goes through the
    // save dialog here.
    QCOMPARE(dialog.shown, 1);
    QVERIFY(messages.messages.isEmpty());
    QCOMPARE(w.windowTitle(), ProgramTitle + " - " + newPath);

    MainFields back = clearedFields();
    QVector<Animation> read;
    // The file is read at its real place and not through the link, which shows that it landed in
    // the target folder.
    QVERIFY(ReadProject3(readAll(site.filePath("real/deep/dir/copy.vk3")), back, read));
    const QString realDir = site.filePath("real/deep/dir/");
    const QStringList refs{back.txtprop[3], back.txtprop[4], back.txtprop[5], back.txtOptions[2],
                           back.txtCollSound, back.txtEndImage, back.txtAnimSound, read[0].AnimSound,
                           read[0].FrameList[1].ImageFile};
    const QStringList names{"bg.gif", "sound.au", "start.gif", "classes", "coll.au",
                            "end.gif", "anim.au", "anim.au", "frame.gif"};
    for (qsizetype i = 0; i < refs.size(); ++i) {
        // Three levels up from "real/deep/dir" is the site, so each reference becomes
        // "../../../art/" and the name.
        QCOMPARE(refs[i], "../../../art/" + names[i]);
        // From the real folder, and through the link as the system goes.
        QVERIFY2(QFileInfo::exists(realDir + refs[i]), qPrintable(refs[i]));
        // The system follows the link first and applies ".." to the folder it reached, so the same
        // reference holds from here.
        QVERIFY2(QFileInfo::exists(site.filePath("link/") + refs[i]), qPrintable(refs[i]));
    }
    // The window goes on with the same references, and finds the files.
    QCOMPARE(w.txtprop[3]->text(), QString("../../../art/bg.gif"));
    // DocumentPath still goes through the link. Turning a reference into a path has to follow the
    // link too, or it would end three levels above "link".
    QCOMPARE(FieldFilePath(w.txtprop[3]->text(), DocumentPath), site.filePath("art/bg.gif"));
    // A picture chosen now is named from the real folder too.
    const QString cwd = QDir::currentPath();
    dialog.path = site.filePath("art/start.gif");
    w.imgBrowse_Click(3);
    QDir::setCurrent(cwd);
    QCOMPARE(w.txtprop[5]->text(), QString("../../../art/start.gif"));
    MainForm = nullptr;
}

void TestProjectFile::strayBytesTakeLatin1Alone_data()
{
    QTest::addColumn<QByteArray>("written");  // the frame path's bytes
    QTest::addColumn<QString>("read");
    // The pairs C3 A4 and C3 B6 are good UTF-8 for two umlauts. E9 announces a longer sequence,
    // but a dot follows, so this one byte is taken as Latin-1 and gives an e with an accent.
    QTest::newRow("stray after UTF-8") << QByteArray("/Bilder \xc3\xa4 \xc3\xb6/Caf\xe9.gif")
                                       << QString::fromUtf8("/Bilder ä ö/Café.gif");
    // The stray bytes come first here. They must not switch the rest of the line to Latin-1, where
    // the euro sign's three bytes would become three characters.
    QTest::newRow("stray before UTF-8") << QByteArray("/\xe9t\xe9/\xe2\x82\xac.gif")
                                        << QString::fromUtf8("/été/€.gif");
    // C3 needs one more byte and gets a slash. C3 alone is replaced, and the slash must not be
    // swallowed with it.
    QTest::newRow("sequence cut short") << QByteArray("/a\xc3/\xc3\xa4") << QString::fromUtf8("/aÃ/ä");
    // C0 AF would be a slash written in two bytes, a form that UTF-8 forbids. Both bytes become
    // Latin-1 characters, and no extra slash enters the path.
    QTest::newRow("overlong form") << QByteArray("/\xc0\xaf\xc3\xa4") << QString::fromUtf8("/À¯ä");
    // ED A0 80 would be half of a surrogate pair, which UTF-8 does not allow, so it gives three
    // Latin-1 characters. The four bytes after it are a valid character outside the 16-bit range.
    QTest::newRow("surrogate") << QByteArray("/\xed\xa0\x80\xf0\x9f\x98\x80")
                               << QString::fromUtf8("/í\u00a0\u0080😀");
}

// Only the bytes that are no UTF-8 take the Latin-1 fallback.
void TestProjectFile::strayBytesTakeLatin1Alone()
{
    QFETCH(QByteArray, written);
    QFETCH(QString, read);
    QVector<Animation> anims(1);
    anims[0].SetFrameCount(2);
    // A QString cannot carry bytes that are no valid text, so a plain path is written first and
    // then exchanged in the finished bytes.
    anims[0].FrameList[1] = frame("/web/placeholder.gif", "", "1");
    anims[0].FrameList[2] = frame(QString::fromUtf8("/web/Grüße.gif"), "", "2");
    QByteArray bytes = WriteProject3(fullFields(1), anims);
    const qsizetype at = bytes.indexOf("/web/placeholder.gif");
    QVERIFY(at > 0);
    // The new path may have another length. That is harmless, since lines end at their line end
    // and not at a fixed offset.
    bytes.replace(at, qsizetype(strlen("/web/placeholder.gif")), written);

    MainFields back = clearedFields();
    QVector<Animation> got;
    QVERIFY(ReadProject3(bytes, back, got));
    QCOMPARE(got[0].FrameList[1].ImageFile, read);
    // The second frame's umlauts are good UTF-8 and must not be touched by the fallback used for
    // the first.
    QCOMPARE(got[0].FrameList[2].ImageFile, QString::fromUtf8("/web/Grüße.gif"));
}

void TestProjectFile::strayByteKeepsOtherLines()
{
    ProgramDirFixture program;
    writeAll(IniFile, "[General]\r\nINI_GEN_TUTORIAL=Yes\r\n");
    MessageRecorder messages;
    DialogAnswer dialog;
    frmMain w;
    w.EndProgram = [] {};
    w.Form_Load();
    w.show();

    // Non-ASCII paths in the header and in the frame lines, saved by the program.
    QTemporaryDir site;
    const QString background = QString::fromUtf8("/web/Grüße/hintergrund.gif");
    const QString first = site.filePath(QString::fromUtf8("Bilder Ä.jpg"));
    // The stray byte's file lies in a folder whose name is UTF-8.
    QVERIFY(QDir(site.path()).mkdir(QString::fromUtf8("Bilder ä ö")));
    const QString stray = site.filePath(QString::fromUtf8("Bilder ä ö/Cafe.jpg"));
    const QString last = site.filePath(QString::fromUtf8("ψ€.jpg"));
    // Real pictures, because opening the project fills the strip from these files and the test
    // counts the frames shown.
    for (const QString &file : {first, stray, last}) {
        QImage picture(8, 6, QImage::Format_RGB32);
        picture.fill(Qt::red);
        QVERIFY(picture.save(file, "JPEG"));
    }
    w.txtprop[2]->setText("12,34,56");
    w.txtprop[3]->setText(background);
    Animations = QVector<Animation>(1);
    Animations[0].SetFrameCount(3);
    Animations[0].FrameList[1] = frame(first, "", "1");
    Animations[0].FrameList[2] = frame(stray, "", "2");
    Animations[0].FrameList[3] = frame(last, "", "3");
    LastAnimation = 0;
    const QString path = site.filePath("Stray.vk3");
    dialog.path = path;
    QVERIFY(SaveProject(0));
    // These bytes are kept as the reference: the damaged copy is made from them, and at the end
    // the rewritten file is compared with them.
    const QByteArray saved = readAll(path);
    QVERIFY(saved.contains(background.toUtf8()));

    // An older tool wrote the file name in Latin-1, a single byte 0xE9 after
    // the folder's UTF-8 on the same line: only that byte is no UTF-8.
    const QString strayLatin1 = site.filePath(QString::fromUtf8("Bilder ä ö/Café.jpg"));
    // On disk the file gets its accented name in UTF-8. If the single byte is read properly, the
    // path leads to this file.
    QVERIFY(QFile::rename(stray, strayLatin1));
    QByteArray bytes = saved;
    const qsizetype at = bytes.indexOf(stray.toUtf8());
    QVERIFY(at > 0);
    bytes.replace(at, stray.toUtf8().size(),
                  site.filePath(QString::fromUtf8("Bilder ä ö/")).toUtf8() + "Caf\xe9.jpg");
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString whole = utf8.decode(bytes);
    // Makes sure that the damage is real. Were the bytes still valid UTF-8, the test would pass
    // without the fallback.
    QVERIFY(utf8.hasError());
    writeAll(path, bytes);

    // Open and Save on the toolbar, as the user does.
    ProjectDirty = false;
    // The dialog's answer is still the path from the save above, so Open gets the damaged file.
    // The project counts as unchanged, so the save question does not come first.
    QTest::mouseClick(w.elatool[2], Qt::LeftButton);
    QVERIFY(messages.messages.isEmpty());
    QCOMPARE(w.windowTitle(), ProgramTitle + " - " + path);
    QCOMPARE(w.txtprop[3]->text(), background);
    QCOMPARE(Animations[0].FrameList[1].ImageFile, first);
    QCOMPARE(Animations[0].FrameList[2].ImageFile, strayLatin1);
    QCOMPARE(Animations[0].FrameList[3].ImageFile, last);
    QCOMPARE(FramesShown, qint16(3));
    QTest::mouseClick(w.elatool[3], Qt::LeftButton);
    QVERIFY(messages.messages.isEmpty());
    QVERIFY(!ProjectDirty);

    // Every other line is written as it was; the stray line now in UTF-8.
    QByteArray expected = saved;
    // The offset found in the copy also fits here, since the copy was changed from that place on.
    // The expected file differs from the first save in this one path, now with its accent in two
    // bytes.
    expected.replace(at, stray.toUtf8().size(), strayLatin1.toUtf8());
    QCOMPARE(readAll(path), expected);
    MainForm = nullptr;
}

void TestProjectFile::openFillsStripOnce_data()
{
    QTest::addColumn<bool>("version3");
    QTest::newRow(".vk3") << true;
    QTest::newRow(".vkr") << false;
}

void TestProjectFile::openFillsStripOnce()
{
    QFETCH(bool, version3);
    ProgramDirFixture program;
    writeAll(IniFile, "[General]\r\nINI_GEN_TUTORIAL=Yes\r\n");
    MessageRecorder messages;
    frmMain w;
    w.EndProgram = [] {};
    w.Form_Load();

    QTemporaryDir site;
    QImage picture(20, 10, QImage::Format_RGB32);
    picture.fill(Qt::red);
    QVERIFY(picture.save(site.filePath("a.jpg")));
    QVERIFY(picture.save(site.filePath("b.jpg")));
    // Two sequences of two frames each for the newer format, while the older file holds just one.
    // In both cases the current sequence has two frames.
    QVector<Animation> anims(2);
    for (Animation &a : anims) {
        a.SetFrameCount(2);
        a.FrameList[1] = frame(site.filePath("a.jpg"), "", "1");
        a.FrameList[2] = frame(site.filePath("b.jpg"), "", "2");
    }
    const QString path = site.filePath(version3 ? "show.vk3" : "show.vkr");
    writeAll(path, version3 ? WriteProject3(fullFields(2), anims)
                            : joinLines({"Frame :       " + site.filePath("a.jpg"),
                                         "Frame :       " + site.filePath("b.jpg")}));
    // The strip is empty before loading, so the counts below come from the opening alone.
    w.ClearFields();
    if (version3)
        LoadProject3(path);
    else
        LoadProject2(path);
    QVERIFY(messages.messages.isEmpty());
    // The current sequence's two frames, shown once.
    QCOMPARE(FramesShown, qint16(2));
    // The strip's last index has to agree with the number of frames shown, as the next frame added
    // goes on from it.
    QCOMPARE(LastStripIndex, qint16(2));
    QCOMPARE(CurrentSequence().FrameCount(), 2);
    MainForm = nullptr;
}

QTEST_MAIN(TestProjectFile)
#include "tst_projectfile.moc"
