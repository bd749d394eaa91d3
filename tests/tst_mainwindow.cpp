// The main window: its load, its reset, its close rules, the field record
// and the field handlers that write the current sequence.
#include "editor/framestrip.h"
#include "editor/frmmain.h"
#include "platform/help.h"
#include "gifmaker.h"
#include "platform/messages.h"
#include "project/model.h"
#include "shell/files.h"
#include "shell/globals.h"
#include "shell/settings.h"
#include "support/testenv.h"

#include <QAccessible>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFrame>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <memory>

namespace {

// Collects the item texts in row order, so one comparison with a QStringList checks the contents,
// the order and the count together.
QStringList Items(const QComboBox *c)
{
    QStringList out;
    for (int i = 0; i < c->count(); ++i)
        out << c->itemText(i);
    return out;
}

// Same idea as the overload above, for the two list widgets that hold the sequence list and the
// priority list; their rows are items, so the text is read through item().
QStringList Items(const QListWidget *l)
{
    QStringList out;
    for (int i = 0; i < l->count(); ++i)
        out << l->item(i)->text();
    return out;
}

// Replaces whatever the file held, as WriteOnly truncates. The file is not opened in text mode, so
// the CR LF pairs in the tests' strings reach the disk unchanged. QVERIFY can only return from
// this helper: when the open fails, the test is marked as failed but the caller carries on.
void WriteIni(const QString &path, const QString &text)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(text.toUtf8());
}

} // namespace

// Runs the real window against a temporary program directory, with message boxes and modal dialogs
// answered by the test. The window is built by Load and not by init, because each test first
// chooses its settings text. Much of the project state (Animations, FramesShown, ProjectDirty,
// DocumentPath and others) lives in globals outside the window, so tests set those by hand where a
// rule depends on them and read them back to see what a handler did.
class MainWindowTest : public QObject {
    Q_OBJECT

    std::unique_ptr<ProgramDirFixture> dir;
    // Takes the place of the user at message boxes: a test puts the replies into answers
    // beforehand and afterwards reads text and title from messages. The recorded list keeps
    // growing through a test, so a second prompt is expected as size 2.
    std::unique_ptr<MessageRecorder> messages;
    QList<QDialog *> modals;
    // Class names of the modal dialogs that reached the handler set in init, in the order they
    // came. An empty list is how the close tests show that no dialog was opened.
    QStringList modalClasses;
    std::unique_ptr<frmMain> w;
    // Counts calls of the window's EndProgram hook, which Load replaces. The hook only counts, so
    // the test process lives on after a close and can look at the window and at the saved file.
    int endCalls = 0;

    // A loaded window over a settings file of the given text.
    void Load(const QString &ini)
    {
        // The settings must be on disk before the window is built and Form_Load runs, since the
        // tests expect the loaded fields to reflect them. EndProgram is replaced before Form_Load
        // too, so that nothing in the load can reach the original hook.
        WriteIni(IniFile, ini);
        w = std::make_unique<frmMain>();
        w->EndProgram = [this] { ++endCalls; };
        w->Form_Load();
    }

    // Keyboard focus is only given inside an active window, so tests that type as a user does call
    // this first. It returns false when the window does not become active before the wait runs
    // out; callers wrap it in QVERIFY to stop there.
    bool Activate()
    {
        w->activateWindow();
        return QTest::qWaitForWindowActive(w.get());
    }

    // An edit a user makes: "250" typed into Stop Sound After. True when it
    // marked the project changed.
    bool TypeSoundStop()
    {
        // The page has to be in front before setFocus, because a field on a hidden tab page cannot
        // take the focus. The returned flag says something only if the caller cleared ProjectDirty
        // beforehand.
        w->tabMain->setCurrentIndex(frmMain::PageEffects);
        w->txtSoundStop->setFocus();
        QTest::keyClicks(w->txtSoundStop, QStringLiteral("250"));
        return ProjectDirty;
    }

private slots:
    // Qt Test calls this before each test function and again before each data row, so rows do not
    // inherit counters, recorded messages or files from one another.
    void init()
    {
        dir = std::make_unique<ProgramDirFixture>();
        messages = std::make_unique<MessageRecorder>();
        modals.clear();
        modalClasses.clear();
        endCalls = 0;
        // Each modal dialog is noted and answered as if the user had cancelled it. Without this a
        // dialog such as the tutorial prompt would wait for input and hang the run.
        SetModalHandler([this](QDialog *d) {
            modalClasses << QString::fromLatin1(d->metaObject()->className());
            return int(QDialog::Rejected);
        });
    }

    void cleanup()
    {
        // The teardown runs backwards: the window goes first, while the modal handler, the message
        // recorder and the program directory still exist for anything its destruction may touch.
        // Qt Test also calls cleanup after a failed test, so the next one starts from the same
        // state.
        w.reset();
        SetModalHandler({});
        messages.reset();
        dir.reset();
    }

    void loadShowsOneSequenceOnFramesPage()
    {
        // The history has an empty entry (COMBO1) and a gap from COMBO2 to COMBO9. The load has to
        // skip both without stopping, which leaves three entries in key order, with the capital in
        // "Two" kept.
        Load(QStringLiteral("[URLCOMBO]\r\nCOMBO0=http://one.example/\r\nCOMBO1=\r\n"
                            "COMBO2=http://Two.example/page.htm\r\nCOMBO9=http://nine.example/\r\n"
                            "[General]\r\nINI_GEN_TUTORIAL=Yes\r\n"));
        QCOMPARE(w->windowTitle(), ProgramTitle);
        QCOMPARE(MainForm, static_cast<QWidget *>(w.get()));
        QVERIFY(w->isVisible());
        // The page count is fixed here, so adding or removing a tab needs this number changed as
        // well.
        QCOMPARE(w->tabMain->count(), 8);
        QCOMPARE(w->tabMain->tabText(w->tabMain->currentIndex()), QStringLiteral("Frames"));

        const QStringList one{QStringLiteral("Animation 1")};
        QCOMPARE(Items(w->cmbCurrentAnimation), one);
        QCOMPARE(w->cmbCurrentAnimation->currentRow(), 0);
        QCOMPARE(Items(w->cmbPriority), one);
        QCOMPARE(w->cmbPriority->currentRow(), 0);
        QCOMPARE(Animations.size(), 1);
        // LastAnimation is the index of the last sequence, not a count: one sequence gives 0, and
        // Animations.size() is one more.
        QCOMPARE(LastAnimation, qint16(0));
        QCOMPARE(CurrentAnimation, qint16(0));
        QCOMPARE(Animations[0].FrameCount(), 0);
        QCOMPARE(FramesShown, qint16(0));
        // Frame numbers start at 1, and CurrentFrame stands at 1 even while the strip is empty and
        // FramesShown is 0.
        QCOMPARE(CurrentFrame, qint16(1));

        // Fixed lists: items in order and the starting choice.
        QCOMPARE(Items(w->cmbDirection[0]), (QStringList{"Don't Move Sideways", "Left to Right", "Right to Left"}));
        QCOMPARE(Items(w->cmbDirection[1]), (QStringList{"Don't Move Up And Down", "Top to Bottom", "Bottom to Top"}));
        QCOMPARE(Items(w->cmbWrap), (QStringList{"Bounce Off Edge", "Disappear Off Edge"}));
        QCOMPARE(Items(w->cmbCollision), (QStringList{"Overlap", "Bounce", "Go To URL"}));
        QCOMPARE(Items(w->cmbRollover), (QStringList{"True", "False"}));
        QCOMPARE(Items(w->cmbTransitions), (QStringList{"Off", "Left", "Right", "Up", "Down", "Fade"}));
        for (QComboBox *c : {w->cmbDirection[0], w->cmbDirection[1], w->cmbWrap, w->cmbCollision, w->cmbTransitions})
            QCOMPARE(c->currentIndex(), 0);
        // The rollover box is left out of the loop above because its starting choice is "False",
        // the second item, and not row 0.
        QCOMPARE(w->cmbRollover->currentText(), QStringLiteral("False"));
        QCOMPARE(w->cmbTransitions->currentText(), QStringLiteral("Off"));

        // The URL history in key order in all three boxes, none of them showing an entry.
        const QStringList history{"http://one.example/", "http://Two.example/page.htm", "http://nine.example/"};
        // The three boxes are editable, so filling the list and showing a text are separate
        // things: the history must be there to choose from while the edit line stays empty.
        for (QComboBox *c : {w->cmbURL, w->cmbFrameURL, w->cmbEndURL}) {
            QCOMPARE(Items(c), history);
            QCOMPARE(c->currentText(), QString());
        }

        // With no frame loaded the field shows this fixed text instead of a file name.
        QCOMPARE(w->txtFrame->text(), QStringLiteral("<No Frames Currently Specified>"));
        QVERIFY(w->txtEffect[0]->text().isEmpty());
        QVERIFY(w->lblAbout->text().startsWith(ProgramTitle + QStringLiteral(" 3.1") + CrLf));
        QCOMPARE(ErrorTrapSwitch, false);
        QCOMPARE(HelpFileName, QStringLiteral("velk.hlp"));
        QCOMPARE(HelpFile(), JoinPath(ProgramDir(), QStringLiteral("velk.hlp")));
        QVERIFY(QDir(TempDir()).exists());
    }

    void loadAsksForTutorialUnlessSwitchedOff_data()
    {
        // Only the value Yes, in upper or lower case, suppresses the prompt. Another value such as
        // "False" counts the same as a missing key, and the empty string in the last row stands
        // for the missing key.
        QTest::addColumn<QString>("setting");
        QTest::addColumn<bool>("prompt");
        QTest::newRow("Yes") << "Yes" << false;
        QTest::newRow("YES in capitals") << "YES" << false;
        QTest::newRow("False") << "False" << true;
        QTest::newRow("missing") << "" << true;
    }

    void loadAsksForTutorialUnlessSwitchedOff()
    {
        QFETCH(QString, setting);
        QFETCH(bool, prompt);
        // For the "missing" row an empty file is written, without even the section. Writing
        // "INI_GEN_TUTORIAL=" with nothing after it would test a present but empty key instead.
        Load(setting.isEmpty() ? QString() : QStringLiteral("[General]\r\nINI_GEN_TUTORIAL=") + setting + CrLf);
        // Counts this one class instead of the whole list, so the test does not depend on other
        // dialogs the load might show.
        QCOMPARE(modalClasses.count(QStringLiteral("frmTutorial")), prompt ? 1 : 0);
        // The third option box has the opposite sense to the prompt: ticked means the tutorial
        // question is switched off.
        QCOMPARE(w->chkOptions[2]->isChecked(), !prompt);
        // The prompt leaves the ordinary help file in force.
        QCOMPARE(HelpFileName, QStringLiteral("velk.hlp"));
    }

    void loadReadsOptions()
    {
        // "YES" in capitals checks that this option, too, is read without regard to case.
        Load(QStringLiteral("[File Locations]\r\nDefault Directory=/srv/web\r\nDefault Browser=/usr/bin/firefox\r\n"
                            "[General]\r\nChoose Browser Before Preview=YES\r\nINI_GEN_TUTORIAL=Yes\r\n"));
        QCOMPARE(w->txtOptions[0]->text(), QStringLiteral("/srv/web"));
        QCOMPARE(w->txtOptions[1]->text(), QStringLiteral("/usr/bin/firefox"));
        QVERIFY(w->chkOptions[0]->isChecked());
        // isHidden is true only for a widget that was hidden itself. isVisible would be no proof
        // here, as it is also false for a control that merely sits on a page behind the current
        // one.
        QVERIFY(w->chkOptions[1]->isHidden());
        QVERIFY(!w->chkOptions[1]->isEnabled());
    }

    // Gives each field a value that differs from its reset value, calls ClearFields once, then
    // checks what must be emptied, what must stay and what the one new sequence looks like. When a
    // field is added to the project, it belongs in both halves of this test.
    void clearFieldsAfterEdits()
    {
        Load(QStringLiteral("[URLCOMBO]\r\nCOMBO0=http://kept.example/\r\n[General]\r\nINI_GEN_TUTORIAL=Yes\r\n"));
        // A project with edits everywhere, two sequences and frames in the strip.
        for (int i = 0; i < 6; ++i)
            w->txtEffect[i]->setText(QString::number(10 + i));
        // The numbers differ by index (10 to 15 above, 20 to 27 here), so a failing comparison
        // shows which field kept its old value.
        for (int i = 0; i < 8; ++i)
            w->txtprop[i]->setText(QString::number(20 + i));
        w->txtSoundStop->setText(QStringLiteral("500"));
        // A collision link is stored by overwriting the third item, "Go To URL", with the address.
        // Resetting only the selected row would leave that address in the list, which is why the
        // items are compared again after the reset.
        w->cmbCollision->setItemText(2, QStringLiteral("http://collide.example/"));
        w->cmbCollision->setCurrentIndex(2);
        w->cmbWrap->setCurrentIndex(1);
        w->cmbDirection[0]->setCurrentIndex(2);
        w->cmbDirection[1]->setCurrentIndex(1);
        w->cmbRollover->setCurrentIndex(0);
        w->cmbTransitions->setCurrentIndex(5);
        w->cmbURL->setEditText(QStringLiteral("http://applet.example/"));
        w->cmbFrameURL->setEditText(QStringLiteral("http://frame.example/"));
        w->cmbEndURL->setEditText(QStringLiteral("http://end.example/"));
        w->txtFadeDelay->setText(QStringLiteral("40"));
        w->txtAnimSound->setText(QStringLiteral("/s/a.au"));
        w->txtCollSound->setText(QStringLiteral("/s/c.au"));
        w->txtEndImage->setText(QStringLiteral("/i/end.gif"));
        w->txtOptions[0]->setText(QStringLiteral("/srv/web"));
        w->txtOptions[1]->setText(QStringLiteral("/usr/bin/browser"));
        // This third options field belongs to the project and is expected to be emptied, whereas
        // the two before it are program settings and must survive.
        w->txtOptions[2]->setText(QStringLiteral("/srv/classes"));
        for (QCheckBox *c : {w->opttweening, w->chkcntSpeed, w->chkcntDirection, w->chkcntBehaviour,
                             w->chkcntSound, w->chkcntPause})
            c->setChecked(true);
        w->txtcntDelay->setText(QStringLiteral("90"));
        w->txtcntIncrement->setText(QStringLiteral("5"));
        w->HScroll1->setMaximum(142);
        {
            QPalette p = w->Picture2->palette();
            p.setColor(QPalette::Window, QColor(5, 10, 200));
            w->Picture2->setPalette(p);
        }
        w->setWindowTitle(ProgramTitle + QStringLiteral(" - /p/old.vk3"));
        // The globals and the two lists are brought to two sequences by hand and have to agree:
        // size 2, last index 1, two rows in each list. The new row goes to the top of the priority
        // list, so the two lists also differ in order.
        Animations.resize(2);
        LastAnimation = 1;
        w->cmbCurrentAnimation->addItem(QStringLiteral("Animation 2"));
        w->cmbPriority->insertItem(0, QStringLiteral("Animation 2"));
        // Strip pairs 1 and 3 loaded, 2 removed earlier (a hole).
        Animations[0].SetFrameCount(2);
        // Keys 1 and 3 without 2 mean that a reset which walks the strip by index meets a missing
        // pair. The labels are children of picFrameHolder, as real strip entries would be found
        // there.
        for (int k : {1, 3}) {
            w->ledframe[k] = new QLabel(w->picFrameHolder);
            w->lblFrame[k] = new QLabel(w->picFrameHolder);
        }
        // LastStripIndex is the highest key in use and FramesShown the number of pairs, so with
        // the hole they are 3 and 2. Code that takes one for the other would miss pair 3.
        LastStripIndex = 3;
        FramesShown = 2;
        MaxFrameWidth = 120;
        MaxFrameHeight = 80;
        CurrentFrame = 2;

        w->ClearFields();

        // Emptied, except that the fields of the new sequence show its numbers.
        const QString effects[6] = {"", "", "", "0", "0", ""};
        for (int i = 0; i < 6; ++i)
            QCOMPARE(w->txtEffect[i]->text(), effects[i]);
        // The last two fields show the start position of the new sequence, hence "0"; the six
        // before them are plain text of the project and come back empty.
        const QString props[8] = {"", "", "", "", "", "", "0", "0"};
        for (int i = 0; i < 8; ++i)
            QCOMPARE(w->txtprop[i]->text(), props[i]);
        for (QLineEdit *e : {w->txtSoundStop, w->txtFadeDelay, w->txtAnimSound, w->txtCollSound, w->txtEndImage,
                             w->txtcntDelay, w->txtcntIncrement, w->txtOptions[2]})
            QVERIFY2(e->text().isEmpty(), qPrintable(e->objectName()));
        for (QComboBox *c : {w->cmbURL, w->cmbFrameURL, w->cmbEndURL}) {
            QVERIFY2(c->currentText().isEmpty(), qPrintable(c->objectName()));
            // The typed address goes, but the history read from the settings file remains
            // selectable.
            QCOMPARE(Items(c), QStringList{QStringLiteral("http://kept.example/")});
        }
        for (QCheckBox *c : {w->opttweening, w->chkcntSpeed, w->chkcntDirection, w->chkcntBehaviour,
                             w->chkcntSound, w->chkcntPause})
            QVERIFY2(!c->isChecked(), qPrintable(c->objectName()));

        // The collision link does not survive into the new project.
        QCOMPARE(Items(w->cmbCollision), (QStringList{"Overlap", "Bounce", "Go To URL"}));
        QCOMPARE(w->cmbCollision->currentIndex(), 0);
        QCOMPARE(w->cmbWrap->currentIndex(), 0);
        QCOMPARE(w->cmbDirection[0]->currentIndex(), 0);
        QCOMPARE(w->cmbDirection[1]->currentIndex(), 0);
        QCOMPARE(w->cmbRollover->currentText(), QStringLiteral("False"));
        QCOMPARE(w->cmbTransitions->currentText(), QStringLiteral("Off"));
        QCOMPARE(w->HScroll1->maximum(), 0);
        // The background colour returns to white, from the 5,10,200 put into the palette above.
        QCOMPARE(w->Picture2->palette().color(QPalette::Window), QColor(255, 255, 255));

        // Settings stay.
        QCOMPARE(w->txtOptions[0]->text(), QStringLiteral("/srv/web"));
        QCOMPARE(w->txtOptions[1]->text(), QStringLiteral("/usr/bin/browser"));

        // One empty, untitled sequence again.
        QCOMPARE(w->windowTitle(), ProgramTitle);
        const QStringList one{QStringLiteral("Animation 1")};
        QCOMPARE(Items(w->cmbCurrentAnimation), one);
        QCOMPARE(w->cmbCurrentAnimation->currentRow(), 0);
        QCOMPARE(Items(w->cmbPriority), one);
        QCOMPARE(w->cmbPriority->currentRow(), 0);
        QCOMPARE(Animations.size(), 1);
        QCOMPARE(LastAnimation, qint16(0));
        QCOMPARE(CurrentAnimation, qint16(0));
        // The reference is taken after ClearFields, because changing the size of the list can move
        // or destroy its elements.
        const Animation &seq = Animations[0];
        QVERIFY(seq.Repeat.isEmpty() && seq.TimeOut.isEmpty() && seq.AnimSound.isEmpty());
        QCOMPARE(seq.HSpeed, qint16(0));
        QCOMPARE(seq.Edge, qint16(0));
        QCOMPARE(seq.FrameCount(), 0);
        QCOMPARE(FramesShown, qint16(0));
        QCOMPARE(LastStripIndex, qint16(0));
        QCOMPARE(MaxFrameWidth, qint16(0));
        QCOMPARE(MaxFrameHeight, qint16(0));
        QCOMPARE(CurrentFrame, qint16(1));
        // Only the entry with key 0 outlives the reset; keys 1 and 3 must be gone from both
        // containers. The braces build a list with the single element 0, not an empty list.
        QCOMPARE(w->ledframe.keys(), QList<int>{0});
        QCOMPARE(w->lblFrame.keys(), QList<int>{0});
    }

    void closeUntitledEndsWithoutPrompt()
    {
        Load(QStringLiteral("[General]\r\nINI_GEN_TUTORIAL=Yes\r\n"));
        // The changed flag alone does not bring the prompt: this project is untitled and has no
        // frames, so there is nothing worth asking about. closeUntitledWithChangesAsks adds a
        // frame and expects the question.
        ProjectDirty = true;
        QVERIFY(w->close());
        QCOMPARE(endCalls, 1);
        QVERIFY(messages->messages.isEmpty());
        QVERIFY(modalClasses.isEmpty());
        // An untitled project leaves no path behind, so the key is still missing and reads as an
        // empty string.
        QCOMPARE(GetIniString(QStringLiteral("General"), QStringLiteral("Last Animation Open")), QString());
    }

    void closeNamedSavesFirst()
    {
        Load(QStringLiteral("[General]\r\nINI_GEN_TUTORIAL=Yes\r\n"));
        const QString path = dir->file(QStringLiteral("web/show.vk3"));
        // The folder has to exist before the close, since saving does not create it; the next test
        // relies on exactly that to make a save fail.
        QVERIFY(QDir().mkpath(dir->file(QStringLiteral("web"))));
        // A named project shows in two places, the path after the title in the caption and
        // DocumentPath. Tests that pose as one set both together.
        w->setWindowTitle(ProgramTitle + QStringLiteral(" - ") + path);
        DocumentPath = path;
        w->txtEffect[2]->setText(QStringLiteral("7"));
        QVERIFY(w->close());
        QVERIFY(QFile::exists(path));
        // After a successful save the path is remembered in the settings, so the key must hold
        // exactly the path that was closed.
        QCOMPARE(GetIniString(QStringLiteral("General"), QStringLiteral("Last Animation Open")), path);
        QCOMPARE(endCalls, 1);
        QVERIFY(modalClasses.isEmpty());
    }

    void closeStaysOpenWhenSaveFails()
    {
        Load(QStringLiteral("[General]\r\nINI_GEN_TUTORIAL=Yes\r\n"));
        // A directory that does not exist: the save cannot be written.
        const QString path = dir->file(QStringLiteral("missing/dir/show.vk3"));
        w->setWindowTitle(ProgramTitle + QStringLiteral(" - ") + path);
        DocumentPath = path;
        // close() returns false when the window refuses the close event. ProjectDirty is left here
        // as Load leaves it; with the flag cleared first, unwritableProjectEndsOnlyWithoutChanges
        // expects the same failure to end the program.
        QVERIFY(!w->close());
        QVERIFY(w->isVisible());
        QCOMPARE(endCalls, 0);
        QVERIFY(!QFile::exists(path));
        // A failed save must not be recorded as the last project opened.
        QCOMPARE(GetIniString(QStringLiteral("General"), QStringLiteral("Last Animation Open")), QString());
    }

    // Fills a MainFields record, writes it to the controls with ApplyFields, reads a second record
    // with ReadFields and compares the two field by field. A field added to the record needs a
    // value and a comparison here, or its loss would go unnoticed.
    void fieldsRoundTrip()
    {
        Load(QStringLiteral("[General]\r\nINI_GEN_TUTORIAL=Yes\r\n"));
        // The record selects row 1 of the sequence list, so a second sequence has to exist, with
        // LastAnimation as its index, before the record is applied.
        Animations.resize(2);
        LastAnimation = 1;
        MainFields f;
        f.caption = ProgramTitle + QStringLiteral(" - /p/a.vk3");
        for (int i = 0; i < 8; ++i)
            f.txtprop[i] = QString::number(100 + i);
        // Holds the same three numbers as backColour further down, so the text field and the
        // colour describe one background.
        f.txtprop[2] = QStringLiteral("5,10,200");
        f.txtprop[3] = QStringLiteral("back.gif");
        for (int i = 0; i < 6; ++i)
            f.txtEffect[i] = QString::number(200 + i);
        f.txtOptions[0] = QStringLiteral("/d");
        f.txtOptions[1] = QStringLiteral("/b");
        f.txtOptions[2] = QStringLiteral("/c");
        f.chkOptions[0] = true;
        f.chkOptions[2] = true;
        f.txtSoundStop = QStringLiteral("300");
        // A ComboValue holds the shown text, the selected row and all items. Here the link has
        // replaced the third item, so the text equals items[2] and the index is 2.
        f.cmbCollision = {QStringLiteral("http://c.example/"), 2, {"Overlap", "Bounce", "http://c.example/"}};
        f.cmbWrap = {QStringLiteral("Disappear Off Edge"), 1, {"Bounce Off Edge", "Disappear Off Edge"}};
        f.cmbDirection[0] = {QStringLiteral("Right to Left"), 2, {"Don't Move Sideways", "Left to Right", "Right to Left"}};
        f.cmbDirection[1] = {QStringLiteral("Top to Bottom"), 1, {"Don't Move Up And Down", "Top to Bottom", "Bottom to Top"}};
        // Covers the three states of an editable box: a typed text that is not in the list has
        // index -1, a chosen entry keeps its row (1 in the next line), and an empty box has index
        // -1 with its items intact.
        f.cmbURL = {QStringLiteral("http://typed.example/"), -1, {"http://h1.example/", "http://h2.example/"}};
        f.cmbFrameURL = {QStringLiteral("http://h2.example/"), 1, {"http://h1.example/", "http://h2.example/"}};
        f.cmbEndURL = {QString(), -1, {"http://h1.example/"}};
        // The priority list runs in the opposite order to the sequence list, so the round trip
        // must keep the order of rows and not rebuild it from the sequence numbers.
        f.cmbPriority = {QStringLiteral("Animation 1"), 1, {"Animation 2", "Animation 1"}};
        f.cmbCurrentAnimation = {QStringLiteral("Animation 2"), 1, {"Animation 1", "Animation 2"}};
        f.cmbRollover = {QStringLiteral("True"), 0, {"True", "False"}};
        f.cmbTransitions = {QStringLiteral("Fade"), 5, {"Off", "Left", "Right", "Up", "Down", "Fade"}};
        f.txtFadeDelay = QStringLiteral("25");
        f.txtAnimSound = QStringLiteral("/s/a.au");
        f.txtCollSound = QStringLiteral("/s/c.au");
        f.txtEndImage = QStringLiteral("/i/e.gif");
        // Speed and sound are ticked while direction, behaviour and pause stay off, so boxes
        // exchanged with a neighbour show up in the comparison.
        f.chkcntSpeed = true;
        f.chkcntSound = true;
        f.txtcntDelay = QStringLiteral("900");
        f.txtcntIncrement = QStringLiteral("15");
        f.opttweening = true;
        f.backColour[0] = 5;
        f.backColour[1] = 10;
        f.backColour[2] = 200;

        w->ApplyFields(f);
        const MainFields g = w->ReadFields();

        QCOMPARE(g.caption, f.caption);
        for (int i = 0; i < 8; ++i)
            QCOMPARE(g.txtprop[i], f.txtprop[i]);
        for (int i = 0; i < 6; ++i)
            QCOMPARE(g.txtEffect[i], f.txtEffect[i]);
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(g.txtOptions[i], f.txtOptions[i]);
            QCOMPARE(g.chkOptions[i], f.chkOptions[i]);
        }
        QCOMPARE(g.txtSoundStop, f.txtSoundStop);
        // Compares the three parts separately, because a typed text and a chosen row can show the
        // same text with different indexes. The name in what tells which box failed. QVERIFY2
        // leaves only the lambda, so the remaining boxes are still compared.
        auto same = [](const ComboValue &a, const ComboValue &b, const char *what) {
            QVERIFY2(a.text == b.text, what);
            QVERIFY2(a.index == b.index, what);
            QVERIFY2(a.items == b.items, what);
        };
        same(g.cmbCollision, f.cmbCollision, "cmbCollision");
        same(g.cmbWrap, f.cmbWrap, "cmbWrap");
        same(g.cmbDirection[0], f.cmbDirection[0], "cmbDirection(0)");
        same(g.cmbDirection[1], f.cmbDirection[1], "cmbDirection(1)");
        same(g.cmbURL, f.cmbURL, "cmbURL");
        same(g.cmbFrameURL, f.cmbFrameURL, "cmbFrameURL");
        same(g.cmbEndURL, f.cmbEndURL, "cmbEndURL");
        same(g.cmbPriority, f.cmbPriority, "cmbPriority");
        same(g.cmbCurrentAnimation, f.cmbCurrentAnimation, "cmbCurrentAnimation");
        same(g.cmbRollover, f.cmbRollover, "cmbRollover");
        same(g.cmbTransitions, f.cmbTransitions, "cmbTransitions");
        QCOMPARE(g.txtFadeDelay, f.txtFadeDelay);
        QCOMPARE(g.txtAnimSound, f.txtAnimSound);
        QCOMPARE(g.txtCollSound, f.txtCollSound);
        QCOMPARE(g.txtEndImage, f.txtEndImage);
        QCOMPARE(g.chkcntSpeed, true);
        QCOMPARE(g.chkcntDirection, false);
        QCOMPARE(g.chkcntBehaviour, false);
        QCOMPARE(g.chkcntSound, true);
        QCOMPARE(g.chkcntPause, false);
        QCOMPARE(g.txtcntDelay, f.txtcntDelay);
        QCOMPARE(g.txtcntIncrement, f.txtcntIncrement);
        QCOMPARE(g.opttweening, true);
        QCOMPARE(g.backColour[0], 5);
        QCOMPARE(g.backColour[1], 10);
        QCOMPARE(g.backColour[2], 200);
    }

    void urlPageEnablesFrameLinkOnlyWithFrames()
    {
        Load(QStringLiteral("[General]\r\nINI_GEN_TUTORIAL=Yes\r\n"));
        w->tabMain->setCurrentIndex(frmMain::PageURL);
        QVERIFY(!w->cmbFrameURL->isEnabled());
        // The link box is enabled or disabled when the URL page is selected. Selecting the page
        // that is already in front changes nothing, so the test leaves it, sets FramesShown and
        // comes back.
        w->tabMain->setCurrentIndex(frmMain::PageFrames);
        FramesShown = 1;
        w->tabMain->setCurrentIndex(frmMain::PageURL);
        QVERIFY(w->cmbFrameURL->isEnabled());
    }

    void f1ShowsHelpContext_data()
    {
        // The first column is the object name that findChild looks for. For members of a control
        // array it includes the index, as in "elatool(3)", so renaming an object breaks its row.
        QTest::addColumn<QString>("control");
        QTest::addColumn<int>("context");
        QTest::newRow("Preview button") << "elatool(0)" << 136;
        QTest::newRow("Save button") << "elatool(3)" << 3;
        QTest::newRow("Quit button") << "elatool(7)" << 6;
        QTest::newRow("Check-It") << "cmdCheckIt" << 130;
        QTest::newRow("Add Sequence") << "cmdAddAnimation" << 9;
        QTest::newRow("Stop") << "cmdStop" << 940;
        QTest::newRow("Time Between Frames") << "txtEffect(0)" << 19;
        QTest::newRow("Start Position Top") << "txtprop(7)" << 31;
        QTest::newRow("URL box") << "cmbURL" << 36;
    }

    void f1ShowsHelpContext()
    {
        QFETCH(QString, control);
        QFETCH(int, context);
        Load(QStringLiteral("[General]\r\nINI_GEN_TUTORIAL=Yes\r\n"));
        auto *target = w->findChild<QWidget *>(control);
        QVERIFY(target);
        // Bring the control's page forward so it can take the focus.
        for (int i = 0; i < w->tabMain->count(); ++i)
            if (w->tabMain->widget(i)->isAncestorOf(target))
                w->tabMain->setCurrentIndex(i);
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w.get()));
        target->setFocus();
        // Taking the count before the key press and expecting exactly one more shows that a single
        // request was made, and that LastHelpRequest below belongs to this key and not to an
        // earlier call.
        const int before = HelpRequestCount();
        // The key goes to the widget that holds the focus, as a real key press would, and not
        // directly to the target.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F1);
        QCOMPARE(HelpRequestCount(), before + 1);
        QCOMPARE(LastHelpRequest().context, context);
        QCOMPARE(LastHelpRequest().file, JoinPath(ProgramDir(), QStringLiteral("velk.hlp")));
    }

    // The effect fields write the current sequence by the leading-number rule.
    void effectFieldsWriteSequence_data()
    {
        // The number at the start of the text counts and the rest is ignored: "12abc" gives 12 and
        // "abc" gives 0. Halves go to the even neighbour, so 2.5 becomes 2 and 3.5 becomes 4.
        // 40000 is above 32767, the largest qint16, and leaves the old value 7 in place.
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("expected");
        QTest::newRow("leading number") << "12abc" << 12;
        QTest::newRow("no number") << "abc" << 0;
        QTest::newRow("half to even down") << "2.5" << 2;
        QTest::newRow("half to even up") << "3.5" << 4;
        QTest::newRow("out of range keeps") << "40000" << 7;
    }

    void effectFieldsWriteSequence()
    {
        QFETCH(QString, text);
        QFETCH(int, expected);
        Load(QStringLiteral("[General]\r\nINI_GEN_TUTORIAL=Yes\r\n"));
        // Starting from 7 keeps the outcomes apart: a refused value leaves 7, while a text without
        // a number gives 0.
        w->txtEffect[3]->setText(QStringLiteral("7"));
        ProjectDirty = false;
        w->txtEffect[3]->setText(text);
        QCOMPARE(int(CurrentSequence().HSpeed), expected);
        // The flag is expected for the out-of-range row too: the field's text has changed even
        // though the sequence kept its value.
        QVERIFY(ProjectDirty);
    }

    // Every edit of the project, made as a user makes it, marks the project
    // changed: New then asks before it discards the edit.
    void everyEditBringsTheSavePrompt_data()
    {
        // Each row names a control, the page it sits on and the input a user would give it. A new
        // field that belongs to the project needs a row here.
        QTest::addColumn<QString>("control");
        QTest::addColumn<int>("page");
        QTest::addColumn<QString>("input");  // text typed, or "key:down", "key:up", "key:space", "click"
        const int effects = frmMain::PageEffects, url = frmMain::PageURL, adv = frmMain::PageAdvanced;
        const int panel = frmMain::PageControlPanel, opts = frmMain::PageOptions;
        // The tab at the end is sent as the Tab key and moves the focus out of the box, so this
        // row also covers leaving the field after typing.
        QTest::newRow("frame link") << "cmbFrameURL" << url << "http://frame.example/\t";
        QTest::newRow("sequence soundtrack") << "txtAnimSound" << adv << "/s/loop.au";
        QTest::newRow("stop sound after") << "txtSoundStop" << effects << "500";
        QTest::newRow("on collision") << "cmbCollision" << effects << "key:down";
        // Rollover starts on "False", the last item, so only the Up key changes the choice. The
        // lists that start on their first item use Down.
        QTest::newRow("rollover") << "cmbRollover" << adv << "key:up";
        QTest::newRow("transitions") << "cmbTransitions" << adv << "key:down";
        QTest::newRow("fade delay") << "txtFadeDelay" << adv << "40";
        QTest::newRow("collision sound") << "txtCollSound" << adv << "/s/hit.au";
        QTest::newRow("end image") << "txtEndImage" << adv << "end.gif";
        QTest::newRow("end link") << "cmbEndURL" << adv << "http://end.example/";
        QTest::newRow("screen priority") << "cmdPUp" << adv << "click";
        QTest::newRow("panel speed box") << "chkcntSpeed" << panel << "key:space";
        QTest::newRow("panel pause box") << "chkcntPause" << panel << "key:space";
        QTest::newRow("panel delay") << "txtcntDelay" << panel << "900";
        QTest::newRow("panel increment") << "txtcntIncrement" << panel << "15";
        QTest::newRow("class-file directory") << "txtOptions(2)" << opts << "/srv/classes";
    }

    void everyEditBringsTheSavePrompt()
    {
        QFETCH(QString, control);
        QFETCH(int, page);
        QFETCH(QString, input);
        Load(QStringLiteral("[General]\r\nINI_GEN_TUTORIAL=Yes\r\n"));
        QImage img(8, 6, QImage::Format_RGB32);
        img.fill(Qt::green);
        const QString frame = dir->file(QStringLiteral("a.gif"));
        // A real image file is needed because AddFrameFile loads it. The frame also matters for
        // the prompt, since an untitled project without frames closes without asking.
        QVERIFY(WriteGifFile(img, frame));
        AddFrameFile(frame);
        QCOMPARE(int(FramesShown), 1);
        w->cmdAddAnimation->click();  // a second sequence to put first
        w->cmbCurrentAnimation->setCurrentRow(0);  // back to the one with the frame
        // Confirms that the sequence holding the frame is shown again; without a frame on show the
        // frame link box would be disabled and could not be typed into.
        QCOMPARE(int(FramesShown), 1);
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w.get()));
        w->tabMain->setCurrentIndex(page);
        QWidget *c = w->findChild<QWidget *>(control);
        QVERIFY(c && c->isVisible());
        // Cleared only after the set-up is complete, as adding the frame and the sequence may mark
        // the project changed themselves. From here on only the input under test can set the flag.
        ProjectDirty = false;

        if (input == QLatin1String("click")) {
            QTest::mouseClick(c, Qt::LeftButton);
        } else {
            c->setFocus();
            // Stops the test if the control refused the focus, so that a failure points at the
            // focus and not at the handler.
            QCOMPARE(QApplication::focusWidget(), c);
            if (input == QLatin1String("key:down"))
                QTest::keyClick(c, Qt::Key_Down);
            else if (input == QLatin1String("key:up"))
                QTest::keyClick(c, Qt::Key_Up);
            else if (input == QLatin1String("key:space"))
                QTest::keyClick(c, Qt::Key_Space);
            else
                QTest::keyClicks(c, input);
        }
        QVERIFY(ProjectDirty);

        // The reply has to be in place before the click, because the question is asked and
        // answered while the click is being handled.
        messages->answers = {Msg::Cancel};
        QTest::mouseClick(w->elatool[1], Qt::LeftButton);
        // Exactly one message also shows that neither the set-up nor the edit raised one of its
        // own.
        QCOMPARE(messages->messages.size(), 1);
        QCOMPARE(messages->messages[0].text, QStringLiteral("Do you want to save changes to document (Untitled)"));
        QCOMPARE(messages->messages[0].title, QStringLiteral("Save Changes?"));
        QCOMPARE(int(FramesShown), 1);  // Cancel keeps the project
    }

    // Closing an untitled project with changes asks too; Cancel keeps the
    // window open, No ends the program without saving.
    void closeUntitledWithChangesAsks()
    {
        Load(QStringLiteral("[General]\r\nINI_GEN_TUTORIAL=Yes\r\n"));
        QImage img(8, 6, QImage::Format_RGB32);
        img.fill(Qt::green);
        const QString frame = dir->file(QStringLiteral("a.gif"));
        QVERIFY(WriteGifFile(img, frame));
        AddFrameFile(frame);
        ProjectDirty = false;
        // Setting the text from code is enough to mark the project here, so the handler reacts to
        // the change of text and not only to key presses.
        w->txtSoundStop->setText(QStringLiteral("250"));

        messages->answers = {Msg::Cancel};
        QVERIFY(!w->close());
        QCOMPARE(messages->messages.size(), 1);
        QCOMPARE(messages->messages[0].title, QStringLiteral("Save Changes?"));
        QVERIFY(w->isVisible());
        QCOMPARE(endCalls, 0);

        // The second close needs a reply of its own. The recorded messages are not cleared in
        // between, which is why two are expected afterwards.
        messages->answers = {Msg::No};
        QVERIFY(w->close());
        QCOMPARE(messages->messages.size(), 2);
        QCOMPARE(endCalls, 1);
        QVERIFY(modalClasses.isEmpty());
    }

    // The toolbar's Quit ends the program as the close box does: a named
    // project is saved first, an untitled one with changes asks, and Cancel
    // keeps the program running.
    void quitClosesAsTheCloseBox_data()
    {
        QTest::addColumn<bool>("named");
        QTest::addColumn<bool>("changed");
        QTest::addColumn<int>("answer");  // to "Save Changes?"; 0 when none is expected
        QTest::addColumn<bool>("ends");
        // A named project gets no question whether changed or not, as it is simply saved. Among
        // the untitled rows only the one with changes and the reply Cancel keeps the program
        // running.
        QTest::newRow("named, changed") << true << true << 0 << true;
        QTest::newRow("named, unchanged") << true << false << 0 << true;
        QTest::newRow("untitled, changed, Cancel") << false << true << int(Msg::Cancel) << false;
        QTest::newRow("untitled, changed, No") << false << true << int(Msg::No) << true;
        QTest::newRow("untitled, unchanged") << false << false << 0 << true;
    }

    void quitClosesAsTheCloseBox()
    {
        QFETCH(bool, named);
        QFETCH(bool, changed);
        QFETCH(int, answer);
        QFETCH(bool, ends);
        Load(QStringLiteral("[General]\r\nINI_GEN_TUTORIAL=Yes\r\n"));
        // The path is made for untitled rows too, although they do not use it, so that the check
        // at the end can show that no file appeared there.
        const QString path = dir->file(QStringLiteral("show.vk3"));
        if (named) {
            w->setWindowTitle(ProgramTitle + QStringLiteral(" - ") + path);
            DocumentPath = path;
        }
        QImage img(8, 6, QImage::Format_RGB32);
        img.fill(Qt::green);
        const QString frame = dir->file(QStringLiteral("a.gif"));
        QVERIFY(WriteGifFile(img, frame));
        AddFrameFile(frame);
        ProjectDirty = false;
        QVERIFY(Activate());
        if (changed)
            QVERIFY(TypeSoundStop());
        // Zero in the answer column means that no question is expected, so no reply is queued and
        // the message count below must be 0.
        if (answer)
            messages->answers = {answer};

        QTest::mouseClick(w->elatool[7], Qt::LeftButton);

        QCOMPARE(messages->messages.size(), answer ? 1 : 0);
        if (answer) {
            QCOMPARE(messages->messages[0].title, QStringLiteral("Save Changes?"));
            QCOMPARE(messages->messages[0].text, QStringLiteral("Do you want to save changes to document (Untitled)"));
        }
        QCOMPARE(endCalls, ends ? 1 : 0);
        QCOMPARE(w->isVisible(), !ends);
        QVERIFY(modalClasses.isEmpty());
        // A named project is written even when nothing changed, so the file must exist for both
        // named rows and for no untitled one.
        QCOMPARE(QFile::exists(path), named);
        if (named) {
            QFile saved(path);
            QVERIFY(saved.open(QIODevice::ReadOnly));
            const QByteArray bytes = saved.readAll();
            QVERIFY(bytes.contains(frame.toLocal8Bit()));  // the frame is kept
            // The typed value must be in the file exactly when it was typed. The text, including
            // its two spaces before the number, follows the layout of the saved file, so a change
            // of that layout has to be made here as well.
            QCOMPARE(bytes.contains("Sound Stop :  250"), changed);
            QVERIFY(!ProjectDirty);
        }
    }

    // A named project whose file cannot be written (its folder is gone):
    // with changes the window stays, so that they can be saved elsewhere;
    // without any, the failure is reported and the program ends, since
    // nothing would be lost.
    void unwritableProjectEndsOnlyWithoutChanges_data()
    {
        // Crosses both ways of closing with both states of the project, as Quit and the close box
        // must follow the same rule.
        QTest::addColumn<bool>("byQuit");
        QTest::addColumn<bool>("changed");
        QTest::newRow("Quit, unchanged") << true << false;
        QTest::newRow("Quit, changed") << true << true;
        QTest::newRow("close box, unchanged") << false << false;
        QTest::newRow("close box, changed") << false << true;
    }

    void unwritableProjectEndsOnlyWithoutChanges()
    {
        QFETCH(bool, byQuit);
        QFETCH(bool, changed);
        Load(QStringLiteral("[General]\r\nINI_GEN_TUTORIAL=Yes\r\n"));
        // The folder "gone" is not created, so the save has nowhere to write.
        const QString path = dir->file(QStringLiteral("gone/show.vk3"));
        w->setWindowTitle(ProgramTitle + QStringLiteral(" - ") + path);
        DocumentPath = path;
        ProjectDirty = false;
        QVERIFY(Activate());
        if (changed)
            QVERIFY(TypeSoundStop());

        if (byQuit)
            QTest::mouseClick(w->elatool[7], Qt::LeftButton);
        else
            w->close();

        // One message means that the failure is reported and that no "Save Changes?" question
        // follows it.
        QCOMPARE(messages->messages.size(), 1);  // the failed save, reported
        QVERIFY2(messages->messages[0].text.contains(path), qPrintable(messages->messages[0].text));
        QCOMPARE(endCalls, changed ? 0 : 1);
        QCOMPARE(w->isVisible(), changed);
        // A failed save must leave the flag as it was. Clearing it would let the next attempt to
        // close end the program and lose the changes.
        QCOMPARE(ProjectDirty, changed);
        QVERIFY(!QFile::exists(path));
    }

    // The two lists are named by their labels, as every other control.
    void listsCarryTheirLabels()
    {
        Load(QStringLiteral("[General]\r\nINI_GEN_TUTORIAL=Yes\r\n"));
        const QPair<QWidget *, QString> lists[] = {{w->cmbCurrentAnimation, "Animation Sequences"},
                                                   {w->cmbPriority, "Screen Priority"}};
        for (const auto &[list, name] : lists) {
            // The name is read through the accessibility interface, as a screen reader gets it. Qt
            // owns the returned object, so it is not deleted here.
            QAccessibleInterface *a = QAccessible::queryAccessibleInterface(list);
            QVERIFY(a);
            QCOMPARE(a->text(QAccessible::Name), name);
        }
    }

    void sequenceFieldsAndDirtyFlag()
    {
        Load(QStringLiteral("[General]\r\nINI_GEN_TUTORIAL=Yes\r\n"));
        ProjectDirty = false;
        w->txtAnimSound->setText(QStringLiteral("/s/loop.au"));
        QCOMPARE(CurrentSequence().AnimSound, QStringLiteral("/s/loop.au"));
        QVERIFY(ProjectDirty);
        // Cleared again so that the group of edits below has to set the flag anew.
        ProjectDirty = false;

        w->txtEffect[2]->setText(QStringLiteral("3"));
        w->txtEffect[5]->setText(QStringLiteral("20"));
        w->cmbWrap->setCurrentIndex(1);
        w->cmbDirection[1]->setCurrentIndex(2);
        w->txtprop[6]->setText(QStringLiteral("15"));
        QVERIFY(ProjectDirty);
        const Animation &seq = CurrentSequence();
        // Repeat and TimeOut are kept as the text that was typed, whereas the lists store their
        // row number (1 for Edge, 2 for VDirection) and the start position is stored as a number.
        QCOMPARE(seq.Repeat, QStringLiteral("3"));
        QCOMPARE(seq.TimeOut, QStringLiteral("20"));
        QCOMPARE(seq.Edge, qint16(1));
        QCOMPARE(seq.VDirection, qint16(2));
        QCOMPARE(seq.StartLeft, qint16(15));

        // A start position that is no number is refused with a message.
        ProjectDirty = false;
        // Start positions are stricter than the effect fields: a text without a number is not
        // taken as 0 but refused with a message that names the field, and the project does not
        // count as changed.
        w->txtprop[7]->setText(QStringLiteral("-"));
        QCOMPARE(messages->messages.size(), 1);
        QCOMPARE(messages->messages[0].text, QStringLiteral("The Top Start Position should be a number."));
        QVERIFY(!ProjectDirty);
    }
};

// Creates the QApplication that widgets need before any test runs. The generated moc file is
// included after it because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(MainWindowTest)
#include "tst_mainwindow.moc"
