// The animation applet and control-panel applet texts.
#include "applet/appletgen.h"
#include "applet/references.h"
#include "shell/globals.h"
#include "support/testenv.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Project path shared by most tests. Its folder, /web/anim, is what references are made relative
// to, so /web/anim/classes comes out as "classes". The tests that use it compare text only and
// need no file there.
const QString kProject = QStringLiteral("/web/anim/show.vk3");

// context() turns this into the two preview flags of AppletContext. MakeCode is the case where
// neither flag is set.
enum class Mode { MakeCode, Preview, InWindow };

ComboValue combo(const QStringList &items, int index)
{
    // items.value() gives an empty string for an index outside the list, so index -1 models a box
    // with nothing selected: empty text, but the items still there.
    return ComboValue{items.value(index), index, items};
}

// The main window's fields right after New, in a saved project.
MainFields newFields()
{
    // These values form the baseline that gives the simple applet class. Rollover therefore starts
    // at index 1, "False", and collision and transitions at index 0; classChoice() changes one of
    // them at a time.
    MainFields f;
    f.caption = ProgramTitle + " - " + kProject;
    f.cmbCollision = combo({"Overlap", "Bounce", "Go To URL"}, 0);
    f.cmbWrap = combo({"Bounce Off Edge", "Disappear Off Edge"}, 0);
    f.cmbDirection[0] = combo({"Don't Move Sideways", "Left to Right", "Right to Left"}, 0);
    f.cmbDirection[1] = combo({"Don't Move Up And Down", "Top to Bottom", "Bottom to Top"}, 0);
    f.cmbRollover = combo({"True", "False"}, 1);
    f.cmbTransitions = combo({"Off", "Left", "Right", "Up", "Down", "Fade"}, 0);
    f.cmbPriority = combo({"Animation 1"}, 0);
    f.cmbCurrentAnimation = combo({"Animation 1"}, 0);
    return f;
}

FrameEntry frame(const QString &file, const QString &link = QString(), const QString &order = QString())
{
    return FrameEntry{file, link, order};
}

Animation sequence(const QList<FrameEntry> &frames, qint16 width = 100, qint16 height = 80)
{
    Animation a;
    a.SetFrameCount(int(frames.size()));
    // FrameList counts from 1, so frames.at(0) goes to FrameList[1] and element 0 stays unused.
    // SetFrameCount() comes first because the loop assigns to elements and appends none.
    for (int j = 0; j < frames.size(); ++j)
        a.FrameList[j + 1] = frames.at(j);
    a.AnimWidth = width;
    a.AnimHeight = height;
    return a;
}

// One sequence of two frames.
QVector<Animation> twoFrames()
{
    // Both frames carry an order text, but it reaches the applet text only when opttweening is
    // set, as frameOrder() checks.
    return {sequence({frame("/web/anim/img/a.gif", {}, "1"), frame("/web/anim/img/b.gif", {}, "2")})};
}

// Every project-wide field set.
MainFields allFields()
{
    // Several values hold characters that mean something in markup, such as the quotes and
    // ampersand in the URL and the angle brackets in the collision link, so the golden texts cover
    // escaping as well as plain values.
    MainFields f = newFields();
    f.txtprop[0] = "320";
    f.txtprop[1] = "200";
    f.txtprop[2] = "255,0,0";
    f.txtprop[3] = "img/bg.gif";
    f.txtprop[4] = "/web/anim/snd/music.au";
    f.txtprop[5] = "img/start.gif";
    f.txtEffect[0] = "100";
    f.txtEffect[1] = "2000";
    f.txtOptions[2] = "/web/anim/classes";
    f.txtSoundStop = "/web/anim/snd/stop.au";
    // Index 2 is the link choice, and its item text is the address itself, not the words "Go To
    // URL".
    f.cmbCollision = combo({"Overlap", "Bounce", "http://example.com/hit?x=<1>"}, 2);
    f.cmbRollover = combo({"True", "False"}, 0);
    f.cmbTransitions = combo({"Off", "Left", "Right", "Up", "Down", "Fade"}, 5);
    f.txtFadeDelay = "50MS";
    f.cmbURL.text = "http://example.com/?a=1&b=\"2\"";
    f.cmbEndURL.text = "http://example.com/end.html";
    f.txtCollSound = "/web/anim/snd/hit.au";
    f.txtEndImage = "/web/anim/img/end.gif";
    f.opttweening = true;
    return f;
}

// Three sequences with links, frame order, movement and time-outs.
QVector<Animation> threeSequences()
{
    // The numbers are picked so that the applet size comes from the second sequence. Its right
    // edge is 150 + 40 = 190 against 10 + 100 = 110 here, and its bottom edge is 20 + 40 = 60
    // against -4 + 50 = 46 here.
    Animation s0 = sequence({frame("/web/anim/img/a.gif", "http://a.example/", "2"),
                             frame("/web/anim/img/b.gif", {}, "3"),
                             frame("/web/anim/img/c.gif", "http://b.example/?x=1&y=2", "1")},
                            100, 50);
    s0.HDirection = 2;
    s0.HSpeed = 5;
    s0.VDirection = 1;
    s0.VSpeed = 3;
    s0.StartLeft = 10;
    s0.StartTop = -4;
    s0.TimeOut = "2.5";
    s0.Repeat = "3";
    s0.Edge = 1;
    s0.AnimSound = "/web/anim/snd/s0.au";

    Animation s1 = sequence({frame("/web/anim/img/d.gif", "http://c.example/", "1")}, 40, 40);
    s1.HDirection = 1;
    s1.HSpeed = 7;
    s1.VDirection = 2;
    s1.VSpeed = 2;
    s1.StartLeft = 150;
    s1.StartTop = 20;
    s1.TimeOut = "10";

    Animation s2 = sequence({frame("/web/anim/img/e.gif", {}, "1"), frame("/web/anim/img/f.gif", {}, "2")}, 30, 30);
    s2.HSpeed = 9;  // no direction: no movement
    // Text that is no number still gives a time-out parameter, with the value 0; timeout() has the
    // same case with "soon".
    s2.TimeOut = "abc";
    return {s0, s1, s2};
}

MainFields threeSequenceFields()
{
    MainFields f = newFields();
    // The order of these items, not the selected index, decides the priority parameter: "Animation
    // 1", "Animation 3", "Animation 2" becomes "0,2,1".
    f.cmbPriority = combo({"Animation 1", "Animation 3", "Animation 2"}, 0);
    f.cmbCurrentAnimation = combo({"Animation 1", "Animation 2", "Animation 3"}, 0);
    f.cmbCollision = combo({"Overlap", "Bounce", "Go To URL"}, 1);
    f.opttweening = true;
    return f;
}

QByteArray golden(const QString &name)
{
    // VELK_TEST_DATA is a string literal set by the build and joined to "/applet/" at compile
    // time. The file is opened without QIODevice::Text, so its line ends reach the byte comparison
    // unchanged.
    QFile f(QStringLiteral(VELK_TEST_DATA "/applet/") + name + ".txt");
    if (!f.open(QIODevice::ReadOnly))
        qFatal("missing golden text %s", qPrintable(name));
    return f.readAll();
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    // Makes no folders, so the caller has to create the parent first. An existing file is
    // replaced, which the tests of edited and overwritten files rely on.
    QFile f(path);
    if (f.open(QIODevice::WriteOnly))
        f.write(bytes);
}

} // namespace

// Lets QTest carry a Mode in a data column and QFETCH read it back. It specialises a Qt template,
// so it has to stand outside the unnamed namespace.
Q_DECLARE_METATYPE(Mode)

class TestAppletGen : public QObject {
    Q_OBJECT
private:
    // One directory serves the whole test class, and init() empties it before each test function
    // and each data row.
    QTemporaryDir program_;
    AppletContext context(Mode mode) const
    {
        // The temporary directory lies inside the program directory, so a test can put the
        // program's own files in one and look for copies in the other. Tests that need a project
        // on disk replace documentPath afterwards.
        AppletContext ctx;
        ctx.previewMode = mode == Mode::Preview;
        ctx.inWindowPreview = mode == Mode::InWindow;
        ctx.documentPath = kProject;
        ctx.programDir = program_.path();
        ctx.tempDir = program_.filePath("temp");
        return ctx;
    }
    // Runs the generator with the context for the mode. Pass files to see what a call adds to
    // lists kept between calls; without it the lists are thrown away. The outcome is copied out
    // only when asked for.
    QString animation(const MainFields &f, const QVector<Animation> &anims, Mode mode,
                      FileLists *files = nullptr, AppletOutcome *outcome = nullptr) const
    {
        FileLists own;
        AppletOutcome out;
        const QString text = MakeAnimationAppletText(f, anims, context(mode), files ? *files : own, out);
        if (outcome)
            *outcome = out;
        return text;
    }
    // The value of one param line of a text; "<none>" when it is missing.
    static QString param(const QString &text, const QString &name)
    {
        // The match is exact in letter case, so it does not find the panel's velksimple line,
        // which is written with "Value="; the tests look for that one with contains().
        const QString start = "<param name=\"" + name + "\" value=\"";
        const qsizetype at = text.indexOf(start);
        if (at < 0)
            return "<none>";
        const qsizetype from = at + start.size();
        // The value runs to the next quote and is returned still escaped. That works because a
        // quote inside a value is written as &quot;, so `1,2,3">` comes back whole as
        // 1,2,3&quot;&gt;.
        return text.mid(from, text.indexOf('"', from) - from);
    }

private slots:
    void init()
    {
        // This removes the directory itself as well as its contents; making "temp" on the next
        // line brings both back.
        QDir(program_.path()).removeRecursively();
        QDir().mkpath(program_.filePath("temp"));
        ForgetTempCopies(program_.filePath("temp"));  // as a new project does
    }

    void goldenTexts_data();
    void goldenTexts();
    void fileListsGrow();
    void sizeFromSequencesWhenBoxesEmpty();
    void classChoice_data();
    void classChoice();
    void codeBaseByMode();
    void collisionValue_data();
    void collisionValue();
    void priorityUsesWholeSequenceNumber_data();
    void priorityUsesWholeSequenceNumber();
    void frameOrder_data();
    void frameOrder();
    void movement_data();
    void movement();
    void timeout_data();
    void timeout();
    void valuesNeverBreakMarkup();
    void sequenceWithoutFrames();
    void inWindowCopiesFilesUnderBareNames();
    void sameNamedFramesGetOwnCopies_data();
    void sameNamedFramesGetOwnCopies();
    void everyFileKindGetsItsOwnCopy();
    void editedSourceIsCopiedAgain();
    void previewsCopyTheClassFile();
    void panelGolden_data();
    void panelGolden();
    void panelEmptyWithoutControls();
    void panelSimpleFlagFollowsTheAnimationClass();
    void panelCopiesItsFilesOnlyInPreviews();
    void programEntriesReadWindowAndFlags();
};

void TestAppletGen::goldenTexts_data()
{
    QTest::addColumn<QString>("name");
    // The number picks the fields and sequences in goldenTexts(): 0 is a new project, 1 has the
    // project-wide fields set, and 2 is the project of three sequences.
    QTest::addColumn<int>("project");
    QTest::addColumn<Mode>("mode");
    QTest::newRow("new state, make code") << "new_makecode" << 0 << Mode::MakeCode;
    QTest::newRow("new state, browser preview") << "new_preview" << 0 << Mode::Preview;
    QTest::newRow("new state, in-window preview") << "new_inwindow" << 0 << Mode::InWindow;
    QTest::newRow("all fields, make code") << "fields_makecode" << 1 << Mode::MakeCode;
    QTest::newRow("all fields, browser preview") << "fields_preview" << 1 << Mode::Preview;
    QTest::newRow("all fields, in-window preview") << "fields_inwindow" << 1 << Mode::InWindow;
    QTest::newRow("three sequences, make code") << "sequences_makecode" << 2 << Mode::MakeCode;
}

void TestAppletGen::goldenTexts()
{
    QFETCH(QString, name);
    QFETCH(int, project);
    QFETCH(Mode, mode);
    QString text;
    switch (project) {
    case 0: text = animation(newFields(), twoFrames(), mode); break;
    case 1: text = animation(allFields(), twoFrames(), mode); break;
    default: text = animation(threeSequenceFields(), threeSequences(), mode); break;
    }
    const QByteArray expected = golden(name);
    // Line by line first, for a readable difference; then every byte.
    QCOMPARE(text.split("\r\n"), QString::fromUtf8(expected).split("\r\n"));
    QCOMPARE(text.toUtf8(), expected);
}

void TestAppletGen::fileListsGrow()
{
    // The same lists go through two calls, so the checks show which texts are added to and which
    // are started again.
    FileLists files;
    // Make-code mode has to leave the URL alone. In preview mode it is replaced, which
    // programEntriesReadWindowAndFlags() checks.
    files.BackgroundURL = "kept";
    animation(allFields(), twoFrames(), Mode::MakeCode, &files);
    // The separator is "\n\r", in that order, and not the "\r\n" used between lines of the applet
    // text.
    QCOMPARE(files.Notice, QString("The following files must be in the paths specified, \n\r"
                                   "relative to the location of your saved Velk file. (.Vk3)\n\r"
                                   "/web/anim/img/a.gif\n\r/web/anim/img/b.gif\n\r"));
    QCOMPARE(files.BackgroundFiles, QString("img/bg.gif\n\r"));
    // Only the project soundtrack is listed here, by bare name. The stop and collision sounds set
    // in allFields() do not appear, nor does a separator, which is why the second call gives
    // "music.aumusic.au".
    QCOMPARE(files.SoundNames, QString("music.au"));
    // The end image comes before the startup image, and each keeps the form its box holds: an
    // absolute path for one, a relative reference for the other.
    QCOMPARE(files.SupportFiles, QString("/web/anim/img/end.gif\n\rimg/start.gif\n\r"));
    QCOMPARE(files.BackgroundURL, QString("kept"));

    // The lists grow with every call; the notice holds the last sequence.
    animation(allFields(), threeSequences(), Mode::MakeCode, &files);
    QCOMPARE(files.SoundNames, QString("music.aumusic.au"));
    QVERIFY(files.Notice.endsWith("(.Vk3)\n\r/web/anim/img/e.gif\n\r/web/anim/img/f.gif\n\r"));
    QCOMPARE(files.BackgroundFiles, QString("img/bg.gif\n\rimg/bg.gif\n\r"));

    // The in-window preview lists no background file.
    FileLists inWindow;
    animation(allFields(), twoFrames(), Mode::InWindow, &inWindow);
    QCOMPARE(inWindow.BackgroundFiles, QString());
    QCOMPARE(inWindow.SupportFiles, QString("/web/anim/img/end.gif\n\rimg/start.gif\n\r"));
}

void TestAppletGen::sizeFromSequencesWhenBoxesEmpty()
{
    AppletOutcome out;
    const QString text = animation(threeSequenceFields(), threeSequences(), Mode::MakeCode, nullptr, &out);
    // Width is the largest StartLeft plus AnimWidth, here 150 + 40. Height is the largest StartTop
    // plus AnimHeight, here 20 + 40. Both maxima come from the second sequence.
    QVERIFY(text.startsWith("<APPLET Code=\"mova3complex.class\" WIDTH=190 HEIGHT=60>\r\n"));
    QCOMPARE(out.width, QString("190"));
    QCOMPARE(out.height, QString("60"));

    MainFields f = newFields();
    // Only the width box is filled, so each dimension is seen to be handled by itself: the typed
    // width gives an empty outcome, while the height is still worked out.
    f.txtprop[0] = "50%";
    animation(f, twoFrames(), Mode::MakeCode, nullptr, &out);
    QCOMPARE(out.width, QString());  // typed: left as it is
    QCOMPARE(out.height, QString("80"));

    // Sequences left of the origin never give a negative size.
    QVector<Animation> anims = twoFrames();
    // -500 + 100 and -500 + 80 are both below zero, so both dimensions stop at 0.
    anims[0].StartLeft = -500;
    anims[0].StartTop = -500;
    const QString neg = animation(newFields(), anims, Mode::MakeCode, nullptr, &out);
    QVERIFY(neg.startsWith("<APPLET Code=\"mova3simple.class\" WIDTH=0 HEIGHT=0>\r\n"));
}

void TestAppletGen::classChoice_data()
{
    // The number selects the one change that classChoice() makes to the baseline, and 0 makes
    // none. Each other row shows that its feature alone is enough for the complex class.
    QTest::addColumn<int>("feature");
    QTest::addColumn<QString>("className");
    QTest::newRow("nothing complex") << 0 << "mova3simple.class";
    QTest::newRow("transition") << 1 << "mova3complex.class";
    QTest::newRow("rollover") << 2 << "mova3complex.class";
    QTest::newRow("loading order") << 3 << "mova3complex.class";
    QTest::newRow("collision bounce") << 4 << "mova3complex.class";
    QTest::newRow("project soundtrack") << 5 << "mova3complex.class";
    QTest::newRow("collision sound") << 6 << "mova3complex.class";
    QTest::newRow("soundtrack of the second sequence only") << 7 << "mova3complex.class";
    QTest::newRow("a link on one frame") << 8 << "mova3complex.class";
    QTest::newRow("rollover with nothing selected") << 9 << "mova3complex.class";
}

void TestAppletGen::classChoice()
{
    QFETCH(int, feature);
    QFETCH(QString, className);
    MainFields f = newFields();
    // Two sequences, so that cases 7 and 8 can change the second alone. A choice based on the
    // first sequence only would still give the simple class there.
    QVector<Animation> anims = {twoFrames().first(), twoFrames().first()};
    f.cmbPriority = combo({"Animation 1", "Animation 2"}, 0);
    switch (feature) {
    case 1: f.cmbTransitions.index = 1; break;
    case 2: f.cmbRollover.index = 0; break;
    case 3: f.opttweening = true; break;
    case 4: f.cmbCollision.index = 1; break;
    case 5: f.txtprop[4] = "/web/anim/a.au"; break;
    case 6: f.txtCollSound = "/web/anim/hit.au"; break;
    case 7: anims[1].AnimSound = "/web/anim/s.au"; break;
    case 8: anims[1].FrameList[2].LinkURL = "http://x/"; break;
    // Only index 1, "False", counts as no rollover. With nothing selected the index is -1, and the
    // complex class is chosen.
    case 9: f.cmbRollover.index = -1; break;
    default: break;
    }
    const QString text = animation(f, anims, Mode::MakeCode);
    QVERIFY2(text.startsWith("<APPLET Code=\"" + className + "\""), qPrintable(text.left(60)));
    // UsesSimpleApplet() has to agree with the class named in the text, because the page and the
    // control panel would otherwise describe different applets.
    QCOMPARE(UsesSimpleApplet(f, anims), className == "mova3simple.class");
    // The control panel's flag says the same.
    f.chkcntSpeed = true;
    const QString panel = MakeControlPanelAppletText(f, anims, context(Mode::MakeCode));
    const QString flag = className == "mova3simple.class" ? "True" : "False";
    QVERIFY(panel.contains("<param name=\"velksimple\" Value=\"" + flag + "\">\r\n"));
}

void TestAppletGen::codeBaseByMode()
{
    MainFields f = newFields();
    f.txtOptions[2] = "/web/anim/classes";
    // The class folder lies beside the project, so the make-code text names it relative to the
    // project. Both previews need the full file URL, since their page lies in the temporary
    // directory.
    QVERIFY(animation(f, twoFrames(), Mode::MakeCode).startsWith("<APPLET CodeBase=\"classes\" Code="));
    QVERIFY(animation(f, twoFrames(), Mode::Preview)
                .startsWith("<APPLET CodeBase=\"file:///web/anim/classes\" Code="));
    // The in-window page lies in the temporary directory: the folder's own URL.
    QVERIFY(animation(f, twoFrames(), Mode::InWindow)
                .startsWith("<APPLET CodeBase=\"file:///web/anim/classes\" Code="));
    f.chkcntSpeed = true;
    // The panel text starts with a line break before its tag, unlike the animation text, and uses
    // the same code base.
    QVERIFY(MakeControlPanelAppletText(f, twoFrames(), context(Mode::InWindow))
                .startsWith("\r\n<APPLET CodeBase=\"file:///web/anim/classes\" Code=\"duzevod.arodi\""));
    f.chkcntSpeed = false;

    // A folder typed relative to the project is that folder of the project's.
    f.txtOptions[2] = "classes";
    // The typed "classes" is resolved against /web/anim, the project's folder, so the three modes
    // give the same results as for the absolute path above.
    QVERIFY(animation(f, twoFrames(), Mode::MakeCode).startsWith("<APPLET CodeBase=\"classes\" Code="));
    QVERIFY(animation(f, twoFrames(), Mode::Preview)
                .startsWith("<APPLET CodeBase=\"file:///web/anim/classes\" Code="));
    QVERIFY(animation(f, twoFrames(), Mode::InWindow)
                .startsWith("<APPLET CodeBase=\"file:///web/anim/classes\" Code="));
    f.txtOptions[2] = "/web/anim/classes";

    // Never saved: no code base in make-code mode, a file URL in the browser preview.
    AppletContext ctx = context(Mode::MakeCode);
    // Without a project path there is nothing to be relative to. Make-code therefore drops the
    // attribute, while the preview can still use the absolute folder.
    ctx.documentPath.clear();
    FileLists files;
    AppletOutcome out;
    QVERIFY(MakeAnimationAppletText(f, twoFrames(), ctx, files, out).startsWith("<APPLET Code=\"mova3simple"));
    ctx.previewMode = true;
    QVERIFY(MakeAnimationAppletText(f, twoFrames(), ctx, files, out)
                .startsWith("<APPLET CodeBase=\"file:///web/anim/classes\" Code="));
}

void TestAppletGen::collisionValue_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("value");
    QTest::newRow("overlap") << 0 << "overlap";
    QTest::newRow("bounce") << 1 << "bounce";
    QTest::newRow("the collision link") << 2 << "http://hit.example/";
    // combo() leaves the text empty for -1, so the expected address can come only from the item
    // list. Any index other than 0 or 1 that is tested here ends at the link.
    QTest::newRow("nothing selected") << -1 << "http://hit.example/";
}

void TestAppletGen::collisionValue()
{
    QFETCH(int, index);
    QFETCH(QString, value);
    MainFields f = newFields();
    f.cmbCollision = combo({"Overlap", "Bounce", "http://hit.example/"}, index);
    QCOMPARE(param(animation(f, twoFrames(), Mode::MakeCode), "on_collision"), value);
}

void TestAppletGen::priorityUsesWholeSequenceNumber_data()
{
    QTest::addColumn<QStringList>("items");
    QTest::addColumn<QString>("value");
    // Each value is the number in the item's name less one, in list order: "Animation 3" in second
    // place gives 2 in second place.
    QTest::newRow("third moved up") << QStringList{"Animation 1", "Animation 3", "Animation 2"} << "0,2,1";
    QStringList eleven;
    eleven << "Animation 10" << "Animation 11";
    for (int i = 1; i <= 9; ++i)
        eleven << QString("Animation %1").arg(i);
    // Two-digit numbers have to be read whole. Taking just one digit would turn "Animation 10"
    // into sequence 1 or 0, and the list would name a sequence twice.
    QTest::newRow("sequences 10 and 11 first") << eleven << "9,10,0,1,2,3,4,5,6,7,8";
    QTest::newRow("no items: no param") << QStringList() << "<none>";
}

void TestAppletGen::priorityUsesWholeSequenceNumber()
{
    QFETCH(QStringList, items);
    QFETCH(QString, value);
    MainFields f = newFields();
    f.cmbPriority = combo(items, 0);
    // At least one sequence is always passed, so the row without items tests the missing parameter
    // and not a project that has no sequences.
    QVector<Animation> anims(qMax(1, int(items.size())), twoFrames().first());
    QCOMPARE(param(animation(f, anims, Mode::MakeCode), "priority"), value);
}

void TestAppletGen::frameOrder_data()
{
    QTest::addColumn<QStringList>("orders");
    QTest::addColumn<QString>("value");
    QTest::newRow("natural order") << QStringList{"1", "2", "3"} << "0,1,2";
    // The value lists zero-based frame numbers sorted by their order text. The fourth frame has
    // order 1, so 3 comes first, followed by 0, 1 and 2 for the orders 2, 3 and 4.
    QTest::newRow("last loaded first") << QStringList{"2", "3", "4", "1"} << "3,0,1,2";
    QStringList ten;
    for (int i = 1; i <= 10; ++i)
        ten << QString::number(i);
    // The orders are compared as numbers. Sorted as text, "10" would come before "2" and frame 9
    // would move to second place.
    QTest::newRow("ten frames") << ten << "0,1,2,3,4,5,6,7,8,9";
    // Frames that share a position keep their list order, and the frame with the unreadable "x" is
    // left out, so two numbers remain out of three frames.
    QTest::newRow("shared and missing positions") << QStringList{"1", "1", "x"} << "0,1";
    QTest::newRow("no readable order") << QStringList{"", "a"} << "";
}

void TestAppletGen::frameOrder()
{
    QFETCH(QStringList, orders);
    QFETCH(QString, value);
    QList<FrameEntry> frames;
    for (const QString &o : orders)
        frames << frame("/web/anim/f.gif", {}, o);
    MainFields f = newFields();
    // Without opttweening the parameter must be missing altogether, whatever the order texts say.
    QCOMPARE(param(animation(f, {sequence(frames)}, Mode::MakeCode), "frameorder_0"), QString("<none>"));
    f.opttweening = true;
    QCOMPARE(param(animation(f, {sequence(frames)}, Mode::MakeCode), "frameorder_0"), value);
}

void TestAppletGen::movement_data()
{
    QTest::addColumn<int>("hdir");
    QTest::addColumn<int>("hspeed");
    QTest::addColumn<int>("vdir");
    QTest::addColumn<int>("vspeed");
    QTest::addColumn<QString>("value");
    // Direction 2 puts a minus before the speed and direction 1 leaves it as it is. Direction 0
    // gives 0 whatever the speed, so the 7 here does not show.
    QTest::newRow("right to left") << 2 << 5 << 0 << 7 << "-5,0";
    QTest::newRow("left to right, bottom to top") << 1 << 4 << 2 << 3 << "4,-3";
    QTest::newRow("top to bottom") << 0 << 4 << 1 << 3 << "0,3";
    // The direction reverses a speed that is negative already: -5 going right to left becomes 5.
    QTest::newRow("negative speed right to left") << 2 << -5 << 0 << 0 << "5,0";
    // The minus is written even for speed 0, so the expected text is "-0". A comparison of numbers
    // would not notice the difference, and this one of strings does.
    QTest::newRow("right to left and bottom to top at speed 0") << 2 << 0 << 2 << 0 << "-0,-0";
}

void TestAppletGen::movement()
{
    QFETCH(int, hdir);
    QFETCH(int, hspeed);
    QFETCH(int, vdir);
    QFETCH(int, vspeed);
    QFETCH(QString, value);
    QVector<Animation> anims = twoFrames();
    anims[0].HDirection = qint16(hdir);
    anims[0].HSpeed = qint16(hspeed);
    anims[0].VDirection = qint16(vdir);
    anims[0].VSpeed = qint16(vspeed);
    QCOMPARE(param(animation(newFields(), anims, Mode::MakeCode), "move_0"), value);
}

void TestAppletGen::timeout_data()
{
    QTest::addColumn<QString>("stopAfter");
    QTest::addColumn<QString>("value");
    // The text is in seconds and the parameter in milliseconds. Only an empty text leaves the
    // parameter out; one that cannot be read gives 0.
    QTest::newRow("empty: no param") << "" << "<none>";
    QTest::newRow("whole seconds") << "10" << "10000";
    QTest::newRow("a fraction") << "2.5" << "2500";
    // Reading stops at the first character that does not belong to the number, so "3 seconds" is 3
    // and gives 3000.
    QTest::newRow("leading number") << "3 seconds" << "3000";
    QTest::newRow("not a number") << "soon" << "0";
    // 0.0125 × 1000 is 12.5, so the fraction has to survive the conversion and not be rounded to
    // whole milliseconds.
    QTest::newRow("small fraction") << "0.0125" << "12.5";
}

void TestAppletGen::timeout()
{
    QFETCH(QString, stopAfter);
    QFETCH(QString, value);
    QVector<Animation> anims = twoFrames();
    anims[0].TimeOut = stopAfter;
    QCOMPARE(param(animation(newFields(), anims, Mode::MakeCode), "timeout_0"), value);
}

void TestAppletGen::valuesNeverBreakMarkup()
{
    MainFields f = newFields();
    // A size is normally written without quotes. This one holds a blank, and unquoted the part
    // after it would be read as an attribute of its own, so the expected tag has the width in
    // quotes and the height, 80, bare.
    f.txtprop[0] = "100 onload=x";
    f.txtprop[2] = "1,2,3\"><script>";
    f.cmbEndURL.text = "a&b";
    QVector<Animation> anims = twoFrames();
    // The link also makes the project complex, hence the class name expected in the tag below.
    anims[0].FrameList[1].LinkURL = "http://x/\"><b>";
    const QString text = animation(f, anims, Mode::MakeCode);
    QVERIFY(text.startsWith("<APPLET Code=\"mova3complex.class\" WIDTH=\"100 onload=x\" HEIGHT=80>\r\n"));
    QCOMPARE(param(text, "bg"), QString("1,2,3&quot;&gt;&lt;script&gt;"));
    QCOMPARE(param(text, "endurl"), QString("a&amp;b"));
    QCOMPARE(param(text, "URL_0"), QString("http://x/&quot;&gt;&lt;b&gt;"));
    QVERIFY(!text.contains("<script>"));
    QVERIFY(!text.contains("<b>"));

    f.chkcntSound = true;
    // The panel text is built separately, so its escaping is checked on its own, for its delay box
    // and for the shared background colour.
    f.txtcntDelay = "<i>";
    const QString panel = MakeControlPanelAppletText(f, anims, context(Mode::MakeCode));
    QVERIFY(panel.contains("<param name=\"maxDelay\" value=\"&lt;i&gt;\">\r\n"));
    QVERIFY(panel.contains("<param name=\"bg\" value=\"1,2,3&quot;&gt;&lt;script&gt;\">\r\n"));
}

void TestAppletGen::sequenceWithoutFrames()
{
    // The first pass empties the first sequence and the second pass the second, so the missing
    // frames must be noticed in either place.
    for (int empty = 0; empty < 2; ++empty) {
        QVector<Animation> anims = {twoFrames().first(), twoFrames().first()};
        anims[empty] = Animation();
        MainFields f = newFields();
        f.txtOptions[2] = program_.filePath("classes");
        QDir().mkdir(f.txtOptions[2]);
        // The class file is really there to be copied, and its target folder exists. Its absence
        // from that folder afterwards therefore shows that the generator stopped before copying.
        writeFile(program_.filePath("mova3simple.class"), "simple");
        AppletOutcome out;
        QCOMPARE(animation(f, anims, Mode::Preview, nullptr, &out), QString());
        QVERIFY(out.missingFrames);
        QCOMPARE(out.height, QString("80"));  // the size was worked out before
        // No class file is put in place.
        QVERIFY(!QFileInfo::exists(f.txtOptions[2] + "/mova3simple.class"));
    }
    // A sequence whose last frame was removed keeps element 0 only.
    Animation removed;
    removed.SetFrameCount(0);
    // Only the unused element 0 is left, so the list is not empty although there is no frame. A
    // check for an empty list alone would miss this.
    removed.FrameList.resize(1);
    AppletOutcome out;
    QCOMPARE(animation(newFields(), {removed}, Mode::MakeCode, nullptr, &out), QString());
    QVERIFY(out.missingFrames);
}

void TestAppletGen::inWindowCopiesFilesUnderBareNames()
{
    const QString art = program_.filePath("art");
    QDir().mkdir(art);
    writeFile(art + "/a.gif", "A");
    writeFile(art + "/b.gif", "B");
    writeFile(art + "/bg.gif", "BG");
    writeFile(art + "/hit.au", "HIT");
    // Already in the temporary directory before any copy is made, and equal to b.gif except for
    // letter case.
    writeFile(program_.filePath("temp/B.GIF"), "old B");

    MainFields f = newFields();
    f.caption = ProgramTitle + " - " + program_.filePath("show.vk3");
    f.txtprop[3] = "art/bg.gif";  // the box holds the reference
    f.txtCollSound = art + "/hit.au";
    QVector<Animation> anims = {sequence({frame(art + "/a.gif"), frame(art + "/b.gif")})};
    AppletContext ctx = context(Mode::InWindow);
    // The background reference "art/bg.gif" is relative, so the project has to lie in the program
    // directory for it to lead to the file written above.
    ctx.documentPath = program_.filePath("show.vk3");
    FileLists files;
    AppletOutcome out;
    const QString text = MakeAnimationAppletText(f, anims, ctx, files, out);
    // B.GIF came from elsewhere: b.gif gets a name of its own.
    QCOMPARE(param(text, "imagelist_0"), QString("a.gif, b_2.gif"));
    QCOMPARE(param(text, "background"), QString("bg.gif"));
    QCOMPARE(param(text, "collision_Sound"), QString("hit.au"));

    const QDir temp(program_.filePath("temp"));
    // Sorting by QDir::Name puts capital letters first, so B.GIF leads the list. The list also
    // proves that nothing else was copied.
    QCOMPARE(temp.entryList(QDir::Files, QDir::Name),
             (QStringList{"B.GIF", "a.gif", "b_2.gif", "bg.gif", "hit.au"}));
    QFile old(temp.filePath("B.GIF"));
    QVERIFY(old.open(QIODevice::ReadOnly));
    QCOMPARE(old.readAll(), QByteArray("old B"));
}

// Frames of equal names from different folders, in any letter case: each
// source file has its own copy, and the reference names it as on disk.
void TestAppletGen::sameNamedFramesGetOwnCopies_data()
{
    QTest::addColumn<QStringList>("frames");  // below the program directory
    QTest::addColumn<QString>("imagelist");
    QTest::newRow("two folders") << QStringList{"x/a.gif", "y/a.gif"} << "a.gif, a_2.gif";
    // Names are compared without regard to letter case, yet each copy keeps the letters of its own
    // source: the second is A_2.gif, not a_2.gif.
    QTest::newRow("other letter case") << QStringList{"x/a.gif", "z/A.gif"} << "a.gif, A_2.gif";
    QTest::newRow("three folders") << QStringList{"x/a.gif", "y/a.gif", "z/A.gif"} << "a.gif, a_2.gif, A_3.gif";
    // The same path gets the same copy again, so the third entry repeats a.gif instead of taking a
    // new number.
    QTest::newRow("one file twice") << QStringList{"x/a.gif", "y/a.gif", "x/a.gif"} << "a.gif, a_2.gif, a.gif";
    // The second source has already taken a_2.gif, so a file really called that gets a suffix of
    // its own, giving a_2_2.gif.
    QTest::newRow("named like a later copy")
        << QStringList{"x/a.gif", "y/a.gif", "w/a_2.gif"} << "a.gif, a_2.gif, a_2_2.gif";
    // The names of the program's own files are kept free whatever the letter case, even though
    // just one frame is in the sequence.
    QTest::newRow("a control-panel picture's name") << QStringList{"x/JoyNW.gif"} << "JoyNW_2.gif";
    QTest::newRow("an applet class's name") << QStringList{"x/mova3simple.class"} << "mova3simple_2.class";
    // Without an extension the number goes at the very end, and blanks and letters outside ASCII
    // stay as they are.
    QTest::newRow("blanks and umlauts, no extension")
        << QStringList{"My Wörk/bild ä", "Ünter Ordner/bild ä"} << "bild ä, bild ä_2";
}

void TestAppletGen::sameNamedFramesGetOwnCopies()
{
    QFETCH(QStringList, frames);
    QFETCH(QString, imagelist);
    QList<FrameEntry> entries;
    for (const QString &rel : frames) {
        const QString path = program_.filePath(rel);
        QDir().mkpath(QFileInfo(path).path());
        // Each file holds its own relative path, so the contents of a copy tell which source it
        // was made from.
        writeFile(path, rel.toUtf8());
        entries << frame(path);
    }
    MainFields f = newFields();
    // Ticking a control makes the panel text real, so its pictures are copied into the same
    // temporary directory as the frames.
    f.chkcntPause = true;
    writeFile(program_.filePath("joynw.gif"), "control panel");
    writeFile(program_.filePath("mova3simple.class"), "applet");
    const QString text = animation(f, {sequence(entries)}, Mode::InWindow)
        + MakeControlPanelAppletText(f, {sequence(entries)}, context(Mode::InWindow));
    QCOMPARE(param(text, "imagelist_0"), imagelist);

    const QStringList refs = imagelist.split(", ");
    const QDir temp(program_.filePath("temp"));
    for (int i = 0; i < frames.size(); ++i) {
        // The directory listing is searched for the exact spelling. Opening the file alone would
        // also succeed with the wrong letter case on a file system that ignores case.
        QVERIFY2(temp.entryList(QDir::Files).contains(refs.at(i)), qPrintable(refs.at(i)));
        QFile copy(temp.filePath(refs.at(i)));
        QVERIFY(copy.open(QIODevice::ReadOnly));
        QCOMPARE(copy.readAll(), frames.at(i).toUtf8());
    }
    // The program's own files beside the page stay the program's.
    QFile panel(temp.filePath("joynw.gif"));
    QVERIFY(panel.open(QIODevice::ReadOnly));
    QCOMPARE(panel.readAll(), QByteArray("control panel"));
}

// Every kind of file the page names by bare name: sounds of the project,
// of a sequence and of collisions, background, startup and end images.
void TestAppletGen::everyFileKindGetsItsOwnCopy()
{
    MainFields f = newFields();
    f.caption = ProgramTitle + " - " + program_.filePath("show.vk3");
    // Makes a file that contains its own relative path and returns its full path, so a field can
    // be filled and its source created in one step.
    const auto source = [this](const QString &rel) {
        const QString path = program_.filePath(rel);
        QDir().mkpath(QFileInfo(path).path());
        writeFile(path, rel.toUtf8());
        return path;
    };
    // The two boxes hold references, so their files are made by the separate source() calls below,
    // whose returned paths are not needed.
    f.txtprop[3] = "b/p.gif";  // references relative to the project
    f.txtprop[5] = "s/p.gif";
    f.txtEndImage = source("e/p.gif");
    source("b/p.gif");
    source("s/p.gif");
    f.txtprop[4] = source("m/s.au");
    f.txtCollSound = source("c/s.au");
    QVector<Animation> anims = {sequence({frame(source("f/p.gif"))})};
    anims[0].AnimSound = source("q/s.au");
    AppletContext ctx = context(Mode::InWindow);
    ctx.documentPath = program_.filePath("show.vk3");
    FileLists files;
    AppletOutcome out;
    const QString text = MakeAnimationAppletText(f, anims, ctx, files, out);

    // Maps each parameter to the contents its copy must have. Four sources are called p.gif and
    // three s.au, so all but one of each need a new name.
    const QMap<QString, QString> expected{{"background", "b/p.gif"}, {"startup", "s/p.gif"},
                                          {"endimage", "e/p.gif"}, {"imagelist_0", "f/p.gif"},
                                          {"soundtrack", "m/s.au"}, {"collision_Sound", "c/s.au"},
                                          {"soundtrack_0", "q/s.au"}};
    QSet<QString> names;
    for (auto it = expected.begin(); it != expected.end(); ++it) {
        const QString name = param(text, it.key());
        QVERIFY2(!name.contains('/'), qPrintable(it.key() + ": " + name));
        // Lowered before counting, so two names that differ only in letter case count as one and
        // fail the size check below.
        names << name.toLower();
        QFile copy(program_.filePath("temp/" + name));
        QVERIFY2(copy.open(QIODevice::ReadOnly), qPrintable(it.key() + ": " + name));
        QCOMPARE(copy.readAll(), it.value().toUtf8());
    }
    QCOMPARE(names.size(), expected.size());

    // The browser preview's page lies in the temporary directory too: its
    // sounds name their own copies. The make-code text refers to sounds as
    // to frames, relative to the project, where the upload puts them.
    const QString preview = MakeAnimationAppletText(f, anims, context(Mode::Preview), files, out);
    QCOMPARE(param(preview, "collision_Sound"), param(text, "collision_Sound"));
    QCOMPARE(param(preview, "soundtrack_0"), param(text, "soundtrack_0"));
    // The project path is set to the one on disk because sounds are expected relative to it:
    // m/s.au, not a full path.
    AppletContext makeCode = context(Mode::MakeCode);
    makeCode.documentPath = ctx.documentPath;
    const QString code = MakeAnimationAppletText(f, anims, makeCode, files, out);
    QCOMPARE(param(code, "soundtrack"), QString("m/s.au"));
    QCOMPARE(param(code, "collision_Sound"), QString("c/s.au"));
    QCOMPARE(param(code, "soundtrack_0"), QString("q/s.au"));
}

// A source edited since its copy was made, or a copy that went, is copied
// again; the name stays.
void TestAppletGen::editedSourceIsCopiedAgain()
{
    const QString a = program_.filePath("x/a.gif");
    const QString b = program_.filePath("y/a.gif");
    QDir().mkpath(program_.filePath("x"));
    QDir().mkpath(program_.filePath("y"));
    writeFile(a, "first A");
    writeFile(b, "first B");
    const QVector<Animation> anims = {sequence({frame(a), frame(b)})};
    const QString copyA = program_.filePath("temp/a.gif");
    const QString copyB = program_.filePath("temp/a_2.gif");
    // Gives empty bytes for a missing file, so a copy that was not made fails the comparison
    // instead of ending the run.
    const auto bytes = [](const QString &path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };

    QCOMPARE(param(animation(newFields(), anims, Mode::InWindow), "imagelist_0"), QString("a.gif, a_2.gif"));
    QCOMPARE(bytes(copyB), QByteArray("first B"));

    // Edited on disk, same size, a moment later.
    writeFile(b, "later B");
    QFile edited(b);
    QVERIFY(edited.open(QIODevice::ReadWrite));
    // "first B" and "later B" have the same length, so only the modification time shows the edit.
    // Moving it five seconds ahead keeps the test independent of how finely the file system
    // records time.
    QVERIFY(edited.setFileTime(QDateTime::currentDateTime().addSecs(5), QFileDevice::FileModificationTime));
    edited.close();
    // The other copy is deleted in the same round, so one call has to refresh b's copy and restore
    // a's, with both names unchanged.
    QFile::remove(copyA);
    QCOMPARE(param(animation(newFields(), anims, Mode::InWindow), "imagelist_0"), QString("a.gif, a_2.gif"));
    QCOMPARE(bytes(copyB), QByteArray("later B"));
    QCOMPARE(bytes(copyA), QByteArray("first A"));

    // A copy that something else wrote over is made again as well.
    writeFile(copyA, "overwritten");
    animation(newFields(), anims, Mode::InWindow);
    QCOMPARE(bytes(copyA), QByteArray("first A"));
}

void TestAppletGen::previewsCopyTheClassFile()
{
    writeFile(program_.filePath("mova3simple.class"), "simple");
    const QDir temp(program_.filePath("temp"));
    MainFields f = newFields();

    // Make-code goes first, while the temporary directory is still empty; after a preview the
    // class file would be there and the check would prove nothing.
    animation(f, twoFrames(), Mode::MakeCode);
    QVERIFY(!temp.exists("mova3simple.class"));

    animation(f, twoFrames(), Mode::Preview);
    QVERIFY(temp.exists("mova3simple.class"));

    // With a class folder set, the class file goes there and not beside the page, matching the
    // code base that the text names.
    f.txtOptions[2] = program_.filePath("classes");
    QDir().mkdir(f.txtOptions[2]);
    animation(f, twoFrames(), Mode::InWindow);
    QVERIFY(QFileInfo::exists(f.txtOptions[2] + "/mova3simple.class"));
}

void TestAppletGen::panelGolden_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("project");
    QTest::addColumn<Mode>("mode");
    // The number picks the branch in panelGolden(): 0 ticks the pause box only, 1 ticks every
    // control with its own settings, and 2 starts from allFields().
    QTest::newRow("pause box only, make code") << "panel_pause_makecode" << 0 << Mode::MakeCode;
    QTest::newRow("every box, browser preview") << "panel_all_preview" << 1 << Mode::Preview;
    QTest::newRow("complex project, in-window preview") << "panel_fields_inwindow" << 2 << Mode::InWindow;
}

void TestAppletGen::panelGolden()
{
    QFETCH(QString, name);
    QFETCH(int, project);
    QFETCH(Mode, mode);
    MainFields f = newFields();
    if (project == 0) {
        f.chkcntPause = true;
    } else if (project == 1) {
        f.chkcntSpeed = f.chkcntDirection = f.chkcntBehaviour = f.chkcntSound = f.chkcntPause = true;
        f.txtprop[2] = "0,128,255";
        f.txtOptions[2] = "/web/anim/classes";
        // Capital letters on purpose: the panel writes this box and the next in lower case.
        f.txtcntDelay = "2000MS";
        f.txtcntIncrement = "5X";
    } else {
        f = allFields();
        f.chkcntDirection = true;
        // velkSpeed is taken from this box, so emptying it makes the golden text cover a project
        // without a speed.
        f.txtEffect[0].clear();
    }
    const QString text = MakeControlPanelAppletText(f, twoFrames(), context(mode));
    const QByteArray expected = golden(name);
    QCOMPARE(text.split("\r\n"), QString::fromUtf8(expected).split("\r\n"));
    QCOMPARE(text.toUtf8(), expected);
}

void TestAppletGen::panelEmptyWithoutControls()
{
    // The picture exists in the program directory, so finding no copy means that none was made,
    // not that there was nothing to copy. allFields() ticks no control.
    writeFile(program_.filePath("joynw.gif"), "x");
    MainFields f = allFields();
    QCOMPARE(MakeControlPanelAppletText(f, twoFrames(), context(Mode::Preview)), QString());
    QVERIFY(!QFileInfo::exists(program_.filePath("temp/joynw.gif")));
}

void TestAppletGen::panelSimpleFlagFollowsTheAnimationClass()
{
    // velkSpeed, maxDelay and scrollInc are lowered, not checked as numbers.
    MainFields f = newFields();
    f.chkcntSpeed = true;
    f.txtEffect[0] = "FAST";
    const QString text = MakeControlPanelAppletText(f, twoFrames(), context(Mode::MakeCode));
    QVERIFY(text.contains("<param name=\"velkSpeed\" value=\"fast\">\r\n"));
    QVERIFY(text.contains("<param name=\"velksimple\" Value=\"True\">\r\n"));
    // The colour box is empty in a new project, and the parameter is then left out instead of
    // being written with an empty value.
    QVERIFY(!text.contains("name=\"bg\""));
}

void TestAppletGen::panelCopiesItsFilesOnlyInPreviews()
{
    // Both lists have to stay sorted by name, since they are compared directly with sorted
    // directory listings.
    const QStringList classes{"cycler.class", "dialknob.class", "duzevod.arodi", "flipsw.class"};
    const QStringList images{"back-dn.gif", "back-up.gif", "bounce.gif", "foo1.gif", "fwd-dn.gif",
                             "fwd-up.gif", "joybase.gif", "joycent.gif", "joye.gif", "joyn.gif",
                             "joyne.gif", "joynw.gif", "joys.gif", "joyse.gif", "joysw.gif",
                             "joyw.gif", "pausedn.gif", "pauseup.gif", "playdn.gif", "playup.gif",
                             "sounddn.gif", "soundup.gif", "wrap.gif"};
    for (const QString &n : classes + images)
        writeFile(program_.filePath(n), n.toUtf8());
    MainFields f = newFields();
    // One ticked control is enough for the whole set to be copied, not just the pictures that
    // belong to it.
    f.chkcntSound = true;
    const QDir temp(program_.filePath("temp"));

    MakeControlPanelAppletText(f, twoFrames(), context(Mode::MakeCode));
    QCOMPARE(temp.entryList(QDir::Files), QStringList());

    // No class-file directory: everything into the temporary directory.
    MakeControlPanelAppletText(f, twoFrames(), context(Mode::InWindow));
    QStringList all = classes + images;
    // Joining two sorted lists does not give a sorted one: back-dn.gif has to come before
    // cycler.class.
    all.sort();
    QCOMPARE(temp.entryList(QDir::Files, QDir::Name), all);

    // With one, the class files go there and the images stay in temp.
    QDir(temp).removeRecursively();
    // Removing the old copies took the directory away too, and it must exist again before the next
    // call. Anything found there afterwards comes from that call.
    QDir().mkpath(temp.path());
    f.txtOptions[2] = program_.filePath("classes");
    QDir().mkdir(f.txtOptions[2]);
    MakeControlPanelAppletText(f, twoFrames(), context(Mode::Preview));
    QCOMPARE(QDir(f.txtOptions[2]).entryList(QDir::Files, QDir::Name), classes);
    QCOMPARE(temp.entryList(QDir::Files, QDir::Name), images);
}

void TestAppletGen::programEntriesReadWindowAndFlags()
{
    ProgramDirFixture program;
    MessageRecorder recorder;
    MainFields f = allFields();
    // The functions tested here read program-wide variables instead of arguments, so the sequences
    // are kept and put back at the end.
    QVector<Animation> saved = Animations;
    Animations = twoFrames();
    QList<QPair<int, QString>> written;
    // The fields are captured by reference, so each later change to f is seen by the next call
    // without setting the source again. The second function records what would be written to the
    // size boxes.
    SetAppletFieldSource([&f] { return f; },
                         [&written](int index, const QString &text) { written << qMakePair(index, text); });
    DocumentPath = kProject;

    // A stale or doubled reference kept by the window is not used: the
    // preview URL comes from the box itself.
    AppletFiles = FileLists();
    AppletFiles.BackgroundURL = "file:///file:///old/bg.gif";
    AppletFiles.StartupURL = "file:///elsewhere/start.gif";
    // Set only around the one call, so the golden comparisons further down run in make-code mode.
    PreviewMode = true;
    const QString text = MakeAnimationApplet();
    PreviewMode = false;
    QCOMPARE(param(text, "background"), QString("file:///web/anim/img/bg.gif"));
    QCOMPARE(param(text, "startup"), QString("file:///web/anim/img/start.gif"));
    QCOMPARE(AppletFiles.BackgroundURL, QString("file:///web/anim/img/bg.gif"));
    QCOMPARE(AppletFiles.StartupURL, QString("file:///web/anim/img/start.gif"));
    QCOMPARE(param(text, "imagelist_0"), QString("file:///web/anim/img/a.gif, file:///web/anim/img/b.gif"));
    // allFields() has both sizes typed in, 320 and 200, so nothing may be written back.
    QVERIFY(written.isEmpty());

    // Empty size boxes get the worked-out size written back.
    f = newFields();
    QCOMPARE(MakeAnimationApplet().toUtf8(), golden("new_makecode"));
    // The numbers are the positions of the size boxes in txtprop: 0 for the width and 1 for the
    // height.
    QCOMPARE(written, (QList<QPair<int, QString>>{{0, "100"}, {1, "80"}}));
    QVERIFY(recorder.messages.isEmpty());

    f.chkcntPause = true;
    QCOMPARE(MakeControlPanelApplet().toUtf8(), golden("panel_pause_makecode"));

    // A sequence without frames: the message, and no text.
    Animations.append(Animation());
    // The new sequence has no frames, while the first still has two. One empty sequence is enough
    // to stop the whole text.
    QCOMPARE(MakeAnimationApplet(), QString());
    QCOMPARE(recorder.messages.size(), 1);
    QCOMPARE(recorder.messages.first().text, QString("You must have at least one frame to create an animation."));
    QCOMPARE(recorder.messages.first().title, ProgramTitle + " - Error");

    // Both functions hold references to locals of this test, so they have to be removed before it
    // returns.
    SetAppletFieldSource({}, {});
    Animations = saved;
    DocumentPath.clear();
}

QTEST_MAIN(TestAppletGen)
#include "tst_appletgen.moc"
