// The main window's field handlers: what the effect and property fields
// store, which edits mark the project changed, the start-position check,
// Enter to Tab, the colour swatch, the browse pictures, the URL history of
// the three main-window boxes and the options page.
#include "applet/appletgen.h"
#include "editor/fieldrules.h"
#include "editor/framestrip.h"
#include "mainwindow_fixture.h"
#include "shell/settings.h"

#include <QCheckBox>
#include <QClipboard>
#include <QRegularExpression>
#include <QColorDialog>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFrame>
#include <QAbstractItemView>
#include <QLineEdit>
#include <QMessageBox>
#include <QSpinBox>
#include <QToolButton>
#include <QtTest>

namespace {

// Lists the entries from top to bottom, empty ones included. The text in the edit line is not
// among them unless it has been committed as an entry.
QStringList Items(const QComboBox *c)
{
    QStringList out;
    for (int i = 0; i < c->count(); ++i)
        out << c->itemText(i);
    return out;
}

// Gives the settings file as raw bytes, or nothing if it can't be opened. Comparing two such
// copies shows that an action wrote nothing, and the bytes also show entries with empty values,
// which LoadRecentList skips.
QByteArray IniBytes()
{
    QFile f(IniFile);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Replaces the whole settings file, since opening for writing empties it first. The file is
// closed, and so written out, when f goes out of scope.
void WriteIni(const QByteArray &text)
{
    QFile f(IniFile);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(text);
}

// Gives the window the keyboard focus, so focus changes run their handlers.
bool Activate(QWidget *w)
{
    // The window must be visible before it can become active. The wait runs the event loop until
    // it is, and false comes back if that takes too long.
    w->show();
    w->activateWindow();
    return QTest::qWaitForWindowActive(w);
}

// Answers each real message window that comes up by a mouse click on its
// first button, and keeps its text.
class MessageWindowAnswerer : public QObject {
public:
    QStringList texts;
    MessageWindowAnswerer()
    {
        connect(&timer_, &QTimer::timeout, this, [this] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!box || !box->isVisible() || box->buttons().isEmpty())
                return;
            texts << box->text();
            QTest::mouseClick(box->buttons().first(), Qt::LeftButton);
        });
        timer_.start(10);
    }
private:
    QTimer timer_;
};

QByteArray TenEntryHistory()
{
    QByteArray ini = "[General]\r\nINI_GEN_TUTORIAL=Yes\r\n[URLCOMBO]\r\n";
    for (int i = 0; i < 10; ++i)
        ini += "COMBO" + QByteArray::number(i) + "=http://h" + QByteArray::number(i) + "/\r\n";
    return ini;
}

// Saves through the toolbar's Save button, the save dialog answered with
// path; the bytes written.
QByteArray SaveByButton(frmMain &w, const QString &path)
{
    SetModalHandler([path](QDialog *d) {
        auto *fd = qobject_cast<QFileDialog *>(d);
        if (!fd)
            return int(QDialog::Rejected);
        fd->selectFile(path);
        return int(QDialog::Accepted);
    });
    QTest::mouseClick(w.elatool[3], Qt::LeftButton);
    SetModalHandler({});
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

int PageOf(const QString &box)
{
    return box == "cmbURL" ? frmMain::PageProperties : box == "cmbEndURL" ? frmMain::PageAdvanced : frmMain::PageURL;
}

const QByteArray kHistory = "[General]\r\nINI_GEN_TUTORIAL=Yes\r\n[URLCOMBO]\r\n"
                            "COMBO0=http://a.example/\r\nCOMBO1=http://b.example/\r\n"
                            "COMBO2=http://c.example/\r\nCOMBO3=http://d.example/\r\n";

} // namespace

class TestFields : public QObject {
    Q_OBJECT

    // A window loaded over the given settings file.
    std::unique_ptr<MainWindowFixture> Window(const QByteArray &ini = QByteArray())
    {
        // Without settings text, the window the fixture has already loaded is used as it is.
        auto win = std::make_unique<MainWindowFixture>();
        if (!ini.isEmpty()) {
            // The fixture has loaded once already; load again over these settings.
            win->w.reset();
            // The settings must be on disk before Form_Load runs below, because the new window
            // takes its lists and options from them.
            WriteIni(ini);
            win->w = std::make_unique<frmMain>();
            // The callback belongs to the window object, so the new window needs its own. An empty
            // one keeps the test program running if the window calls it.
            win->w->EndProgram = [] {};
            win->w->Form_Load();
            // Cleared after loading, so that a later True comes from what the test does.
            ProjectDirty = false;
        }
        return win;
    }

    // A window with two frames in the strip, showing frame 1 on the URL page.
    std::unique_ptr<MainWindowFixture> WindowWithFrames(const QByteArray &ini = kHistory)
    {
        // Frames count from 1: a.gif becomes FrameList[1] and b.gif FrameList[2]. CurrentFrame is
        // set by hand together with ShowFrameFields, so the number and the fields shown agree.
        auto win = Window(ini);
        AddFrameFile(win->picture(QStringLiteral("a.gif"), 20, 10, Qt::red));
        AddFrameFile(win->picture(QStringLiteral("b.gif"), 20, 10, Qt::blue));
        CurrentFrame = 1;
        ShowFrameFields(1);
        ProjectDirty = false;
        return win;
    }

private slots:
    // Runs after each test row. The handlers are lambdas, some of which hold references to a
    // test's local variables, so none may stay installed once that test has returned.
    void cleanup() { SetModalHandler({}); }

    // --- Plain rules ----------------------------------------------------------

    void readsAsNumber_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("numeric");
        QTest::newRow("digits") << "12" << true;
        QTest::newRow("surrounding blanks") << "  -7 " << true;
        QTest::newRow("decimal point") << "2.5" << true;
        QTest::newRow("point first") << ".5" << true;
        QTest::newRow("exponent") << "1e3" << true;
        QTest::newRow("too large, still a number") << "1e400" << true;
        QTest::newRow("D is no exponent") << "1d2" << false;
        QTest::newRow("minus alone") << "-" << false;
        QTest::newRow("point alone") << "." << false;
        QTest::newRow("trailing letters") << "12abc" << false;
        QTest::newRow("blank inside") << "1 2" << false;
        QTest::newRow("hexadecimal") << "&H10" << false;
        QTest::newRow("empty") << "" << false;
    }

    void readsAsNumber()
    {
        QFETCH(QString, text);
        QFETCH(bool, numeric);
        QCOMPARE(ReadsAsNumber(text), numeric);
    }

    void colourText_data()
    {
        QTest::addColumn<uint>("colour");
        QTest::addColumn<QString>("text");
        // A component of 0 is written as "00", while others get no padding: 5 stays "5".
        QTest::newRow("black") << 0u << "00,00,00";
        QTest::newRow("white") << 0xFFFFFFu << "255,255,255";
        // Red sits in the lowest byte, then green, then blue: 5 + 10 * 256 + 200 * 65536 is
        // 13109765 and reads "5,10,200".
        QTest::newRow("5 10 200") << uint(5 + 10 * 256 + 200 * 65536) << "5,10,200";
        QTest::newRow("255 0 128") << uint(255 + 128 * 65536) << "255,00,128";
    }

    void colourText()
    {
        QFETCH(uint, colour);
        QFETCH(QString, text);
        QCOMPARE(ColourText(colour), text);
    }

    // --- Effect and property fields -------------------------------------------

    // Each numeric field keeps its leading number, rounded halves to even;
    // a number outside the 16-bit range leaves the record as it was (7).
    void numberFieldsStoreTheirNumber_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("expected");
        for (const char *f : {"txtEffect(3)", "txtEffect(4)"}) {
            const QString n = QString::fromLatin1(f);
            QTest::addRow("%s leading number", f) << n << "12abc" << 12;
            QTest::addRow("%s no number", f) << n << "abc" << 0;
            QTest::addRow("%s empty", f) << n << "" << 0;
            QTest::addRow("%s blanks inside", f) << n << " 1 2" << 12;
            QTest::addRow("%s hexadecimal", f) << n << "&H10" << 16;
            QTest::addRow("%s half down to even", f) << n << "2.5" << 2;
            QTest::addRow("%s half up to even", f) << n << "3.5" << 4;
            QTest::addRow("%s lowest", f) << n << "-32768" << -32768;
            QTest::addRow("%s rounds past the top", f) << n << "32767.5" << 7;
            QTest::addRow("%s too large", f) << n << "40000" << 7;
            QTest::addRow("%s too large for any number", f) << n << "1e400" << 7;
            QTest::addRow("%s too small for any number", f) << n << "-1e400" << 7;
            QTest::addRow("%s D ends the number", f) << n << "1d2" << 1;
        }
        for (const char *f : {"txtprop(6)", "txtprop(7)"}) {
            const QString n = QString::fromLatin1(f);
            QTest::addRow("%s number", f) << n << "-15" << -15;
            QTest::addRow("%s blanks only", f) << n << "   " << 0;
            QTest::addRow("%s half down to even", f) << n << "2.5" << 2;
            QTest::addRow("%s exponent", f) << n << "1e2" << 100;
            QTest::addRow("%s too large", f) << n << "40000" << 7;
            QTest::addRow("%s too large for any number", f) << n << "1e400" << 7;
        }
    }

    void numberFieldsStoreTheirNumber()
    {
        QFETCH(QString, field);
        QFETCH(QString, text);
        QFETCH(int, expected);
        auto win = Window();
        // The controls carry their array index in the object name, so "txtEffect(3)" finds the
        // same field as txtEffect[3].
        QLineEdit *e = win->w->findChild<QLineEdit *>(field);
        QVERIFY(e);
        // The 7 gives a refused number something to leave in place, and makes the next setText a
        // real change also when the row's text is empty.
        e->setText(QStringLiteral("7"));
        ProjectDirty = false;
        e->setText(text);
        const Animation &seq = CurrentSequence();
        // Picks the record that belongs to the field; what is left for the last case is
        // txtprop(7), the top start position.
        const qint16 value = field == "txtEffect(3)" ? seq.HSpeed
                           : field == "txtEffect(4)" ? seq.VSpeed
                           : field == "txtprop(6)"   ? seq.StartLeft
                                                     : seq.StartTop;
        QCOMPARE(int(value), expected);
        // The flag is set in the rows with a refused number too: the text was edited even if the
        // record kept its 7.
        QVERIFY(ProjectDirty);
        QVERIFY(win->messages.messages.isEmpty());
    }

    // Repeat and TimeOut are kept as text, with the leading blank and without reading a number.
    // The combo boxes store the index of the chosen entry.
    void textFieldsStoreAsTyped()
    {
        auto win = Window();
        win->w->txtEffect[2]->setText(QStringLiteral(" 3 times"));
        win->w->txtEffect[5]->setText(QStringLiteral("2.5"));
        win->w->cmbWrap->setCurrentIndex(1);
        win->w->cmbDirection[0]->setCurrentIndex(2);
        win->w->cmbDirection[1]->setCurrentIndex(1);
        const Animation &seq = CurrentSequence();
        QCOMPARE(seq.Repeat, QStringLiteral(" 3 times"));
        QCOMPARE(seq.TimeOut, QStringLiteral("2.5"));
        QCOMPARE(seq.Edge, qint16(1));
        QCOMPARE(seq.HDirection, qint16(2));
        QCOMPARE(seq.VDirection, qint16(1));
    }

    // Typing into "Background Image" gives the browser preview the URL of
    // the file the field names. Prefixing "file:///" to the field's reference
    // would make a reference relative to the project a URL of the root.
    void backgroundFieldGivesThePreviewUrl_data()
    {
        QTest::addColumn<QString>("text");   // "@" stands for the project's directory
        QTest::addColumn<QString>("url");
        QTest::newRow("full path") << "@/bg.gif" << "file://@/bg.gif";
        QTest::newRow("reference relative to the project") << "bg.gif" << "file://@/bg.gif";
        QTest::newRow("reference into a subfolder") << "pics/bg.gif" << "file://@/pics/bg.gif";
        QTest::newRow("web address") << "http://x.example/bg.gif" << "http://x.example/bg.gif";
        QTest::newRow("emptied") << "" << "";
    }

    void backgroundFieldGivesThePreviewUrl()
    {
        QFETCH(QString, text);
        QFETCH(QString, url);
        auto win = Window();
        frmMain &w = *win->w;
        const QString project = win->program.file(QStringLiteral("p.vk3"));
        const QString dir = QFileInfo(project).absolutePath();
        // The title carries the project's path, and that is enough to make the window treat the
        // project as saved; p.vk3 itself is not created.
        w.setWindowTitle(ProgramTitle + QStringLiteral(" - ") + project);
        // A first text makes the following one a change in each row. Without it the empty row
        // could set an empty field to empty, and no change handler would run.
        w.txtprop[3]->setText(QStringLiteral("old.gif"));
        w.txtprop[3]->setText(text.replace(QLatin1Char('@'), dir));
        QCOMPARE(AppletFiles.BackgroundURL, url.replace(QLatin1Char('@'), dir));
    }

    // Which edits mark the project changed, and which leave the flag alone.
    void dirtyFlag_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<bool>("dirty");
        for (int i = 0; i <= 5; ++i)
            QTest::addRow("txtEffect(%d)", i) << QString("txtEffect(%1)").arg(i) << true;
        for (int i = 0; i <= 7; ++i)
            QTest::addRow("txtprop(%d)", i) << QString("txtprop(%1)").arg(i) << true;
        QTest::newRow("applet link") << "cmbURL" << true;
        QTest::newRow("edge") << "cmbWrap" << true;
        QTest::newRow("horizontal direction") << "cmbDirection(0)" << true;
        QTest::newRow("vertical direction") << "cmbDirection(1)" << true;
        QTest::newRow("sequence soundtrack") << "txtAnimSound" << true;
        QTest::newRow("stop sound after") << "txtSoundStop" << true;
        QTest::newRow("collision") << "cmbCollision" << true;
        QTest::newRow("rollover") << "cmbRollover" << true;
        QTest::newRow("transitions") << "cmbTransitions" << true;
        QTest::newRow("fade delay") << "txtFadeDelay" << true;
        QTest::newRow("collision sound") << "txtCollSound" << true;
        QTest::newRow("end image") << "txtEndImage" << true;
        QTest::newRow("end link") << "cmbEndURL" << true;
        QTest::newRow("panel delay") << "txtcntDelay" << true;
        QTest::newRow("panel increment") << "txtcntIncrement" << true;
        for (const char *box : {"chkcntSpeed", "chkcntDirection", "chkcntBehaviour", "chkcntSound", "chkcntPause"})
            QTest::addRow("panel box %s", box) << box << true;
        QTest::newRow("class-file directory") << "txtOptions(2)" << true;
        // Settings of the program, not of the project.
        QTest::newRow("default directory") << "txtOptions(0)" << false;
        QTest::newRow("choose browser option") << "chkOptions(0)" << false;
    }

    void dirtyFlag()
    {
        QFETCH(QString, control);
        QFETCH(bool, dirty);
        auto win = Window();
        QWidget *c = win->w->findChild<QWidget *>(control);
        QVERIFY2(c, qPrintable(control));
        ProjectDirty = false;
        if (auto *e = qobject_cast<QLineEdit *>(c)) {
            e->setText(QStringLiteral("5"));
        } else if (auto *b = qobject_cast<QComboBox *>(c)) {
            if (b->isEditable())
                b->setEditText(QStringLiteral("http://x.example/"));
            else
                b->setCurrentIndex(b->currentIndex() == 1 ? 0 : 1);
        } else if (auto *k = qobject_cast<QCheckBox *>(c)) {
            k->setChecked(!k->isChecked());
        } else {
            QFAIL("unexpected control type");
        }
        QCOMPARE(ProjectDirty, dirty);
    }

    // A character that makes a start position no number is refused with the
    // message and taken back; the field is then stored again.
    void startPositionTakesBackTheCharacter_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("kept");
        QTest::addColumn<int>("stored");
        QTest::addColumn<QString>("message");
        const QString left = QStringLiteral("The Left Start Position should be a number.");
        const QString top = QStringLiteral("The Top Start Position should be a number.");
        QTest::newRow("letter after digits") << 6 << "12x" << "12" << 12 << left;
        QTest::newRow("minus alone") << 6 << "-" << "" << 0 << left;
        QTest::newRow("top") << 7 << "4q" << "4" << 4 << top;
        // The check and the number stored agree: D makes no exponent.
        QTest::newRow("D after digits") << 6 << "1d" << "1" << 1 << left;
    }

    void startPositionTakesBackTheCharacter()
    {
        QFETCH(int, index);
        QFETCH(QString, typed);
        QFETCH(QString, kept);
        QFETCH(int, stored);
        QFETCH(QString, message);
        auto win = Window();
        QLineEdit *field = win->w->txtprop[index];
        // The message and the taking back follow real typing, so the window must be active and the
        // field must hold the focus.
        QVERIFY(Activate(win->w.get()));
        // A field on a hidden page can't get the focus, so its page is brought up first.
        win->w->tabMain->setCurrentIndex(frmMain::PageProperties);
        field->clear();
        field->setFocus();
        QVERIFY(field->hasFocus());
        QTest::keyClicks(field, typed);
        // Waits for the text to settle, because the character may go only after the key press has
        // been handled.
        QTRY_COMPARE(field->text(), kept);
        // Taking the character back changes the field once more; that second change must not bring
        // the message up again.
        QCOMPARE(win->messages.messages.size(), 1);
        QCOMPARE(win->messages.messages[0].text, message);
        QCOMPARE(win->messages.messages[0].style, 0);  // OK button, no icon
        const Animation &seq = CurrentSequence();
        QCOMPARE(int(index == 6 ? seq.StartLeft : seq.StartTop), stored);
    }

    // The number a numeric field shows once the user leaves it, by Tab, by a
    // click on another field or by a toolbar command, is the number stored
    // and saved, however it was typed or pasted. A number out of range
    // leaves the value from before the edit (7 here), not the last
    // keystroke's that fitted; a paste that is no start position is taken
    // back whole.
    void numberShownIsNumberSaved_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("how");    // keys or paste
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("leave");  // tab, click or save
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QByteArray>("line"); // the file's line for the field
        QTest::addColumn<int>("messages");
        struct Field { const char *name, *line; };
        const Field fields[] = {{"txtEffect(3)", "H Speed_"}, {"txtEffect(4)", "V Speed_"},
                                {"txtprop(6)", "sPosleft_"}, {"txtprop(7)", "sPosTop_"}};
        for (const Field &f : fields) {
            const bool start = QByteArray(f.name).startsWith("txtprop");
            for (const char *leave : {"tab", "click", "save"}) {
                QTest::addRow("%s keys 40000 %s", f.name, leave)
                    << f.name << "keys" << "40000" << leave << "7" << QByteArray(f.line) << 0;
                QTest::addRow("%s paste 40000 %s", f.name, leave)
                    << f.name << "paste" << "40000" << leave << "7" << QByteArray(f.line) << 0;
            }
            QTest::addRow("%s keys 4000", f.name) << f.name << "keys" << "4000" << "tab" << "4000" << QByteArray(f.line) << 0;
            QTest::addRow("%s paste -250", f.name) << f.name << "paste" << "-250" << "save" << "-250" << QByteArray(f.line) << 0;
            QTest::addRow("%s keys 2.5", f.name) << f.name << "keys" << "2.5" << "click" << "2" << QByteArray(f.line) << 0;
            if (start) {
                // "e" alone is no exponent yet: the message takes it back
                // and the digits typed after it make 1400.
                QTest::addRow("%s keys 1e400", f.name)
                    << f.name << "keys" << "1e400" << "tab" << "1400" << QByteArray(f.line) << 1;
                // Too large to read, though written as a number.
                QTest::addRow("%s paste 1e400", f.name)
                    << f.name << "paste" << "1e400" << "save" << "7" << QByteArray(f.line) << 0;
                QTest::addRow("%s paste 1d2", f.name)
                    << f.name << "paste" << "1d2" << "tab" << "7" << QByteArray(f.line) << 1;
                QTest::addRow("%s paste 1d2 save", f.name)
                    << f.name << "paste" << "1d2" << "save" << "7" << QByteArray(f.line) << 1;
            } else {
                QTest::addRow("%s keys 1e400", f.name)
                    << f.name << "keys" << "1e400" << "tab" << "7" << QByteArray(f.line) << 0;
                QTest::addRow("%s keys 1e400 save", f.name)
                    << f.name << "keys" << "1e400" << "save" << "7" << QByteArray(f.line) << 0;
                QTest::addRow("%s paste 12abc", f.name)
                    << f.name << "paste" << "12abc" << "click" << "12" << QByteArray(f.line) << 0;
            }
        }
    }

    void numberShownIsNumberSaved()
    {
        QFETCH(QString, field);
        QFETCH(QString, how);
        QFETCH(QString, input);
        QFETCH(QString, leave);
        QFETCH(QString, shown);
        QFETCH(QByteArray, line);
        QFETCH(int, messages);
        auto win = WindowWithFrames();  // Save wants frames
        frmMain &w = *win->w;
        auto *edit = w.findChild<QLineEdit *>(field);
        QVERIFY(edit);
        const bool effects = field.startsWith("txtEffect");
        QVERIFY(Activate(&w));
        w.tabMain->setCurrentIndex(effects ? frmMain::PageEffects : frmMain::PageProperties);
        // Another field of the same page to click on.
        QLineEdit *other = effects ? w.txtEffect[0] : w.txtprop[0];
        QTest::mouseClick(edit, Qt::LeftButton);
        QVERIFY(edit->hasFocus());
        QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(edit, QStringLiteral("7"));
        QCOMPARE(edit->text(), QStringLiteral("7"));
        QTest::keyClick(edit, Qt::Key_Tab);
        QTest::mouseClick(edit, Qt::LeftButton);
        QVERIFY(edit->hasFocus());
        QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
        if (how == "keys") {
            for (const QChar c : input) {  // one key at a time, as a user types
                QTest::keyClicks(edit, QString(c));
                QTest::qWait(1);
            }
        } else {
            QGuiApplication::clipboard()->setText(input);
            QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
        }
        QTest::qWait(20);  // a take-back is queued
        QCOMPARE(win->messages.messages.size(), messages);

        const QString path = win->program.file(QStringLiteral("numbers.vk3"));
        QByteArray saved;
        if (leave == "tab") {
            QTest::keyClick(edit, Qt::Key_Tab);
            QVERIFY(!edit->hasFocus());
        } else if (leave == "click") {
            QTest::mouseClick(other, Qt::LeftButton);
            QVERIFY(other->hasFocus());
        } else {
            saved = SaveByButton(w, path);
            QVERIFY(edit->hasFocus());  // the toolbar takes no focus
        }
        QCOMPARE(edit->text(), shown);
        if (saved.isEmpty())
            saved = SaveByButton(w, path);
        const QRegularExpression re(QRegularExpression::escape(QString::fromLatin1(line))
                                    + QStringLiteral("\\d+ :\\s*(\\S*)\r\n"));
        const QRegularExpressionMatch m = re.match(QString::fromLatin1(saved));
        QVERIFY2(m.hasMatch(), saved.constData());
        QCOMPARE(m.captured(1), shown);
    }

    // New or Open on the toolbar leaves the focus in the numeric field:
    // a number out of range typed next leaves the value the new project
    // shows, not the last one of the project that is gone.
    void numberOutOfRangeAfterNewOrOpen_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<int>("command");  // the toolbar button
        QTest::addColumn<QString>("shown");
        for (const auto &[name, line] : {std::pair{"txtEffect(3)", "H Speed_"}, std::pair{"txtprop(6)", "sPosleft_"}}) {
            QTest::addRow("%s New", name) << name << QByteArray(line) << 1 << "0";
            QTest::addRow("%s Open", name) << name << QByteArray(line) << 2 << "20";
        }
    }

    void numberOutOfRangeAfterNewOrOpen()
    {
        QFETCH(QString, field);
        QFETCH(QByteArray, line);
        QFETCH(int, command);
        QFETCH(QString, shown);
        auto win = WindowWithFrames();
        frmMain &w = *win->w;
        auto *edit = w.findChild<QLineEdit *>(field);
        QVERIFY(edit);
        QVERIFY(Activate(&w));
        w.tabMain->setCurrentIndex(field.startsWith("txtEffect") ? frmMain::PageEffects : frmMain::PageProperties);
        const auto typeInto = [edit](const QString &text) {
            QTest::mouseClick(edit, Qt::LeftButton);
            QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
            for (const QChar c : text)
                QTest::keyClicks(edit, QString(c));
        };
        // The project to open holds 20.
        typeInto(QStringLiteral("20"));
        const QString other = win->program.file(QStringLiteral("twenty.vk3"));
        QVERIFY(!SaveByButton(w, other).isEmpty());
        typeInto(QStringLiteral("7"));
        QVERIFY(edit->hasFocus());

        win->messages.answers << Msg::No;  // the changes to 7 are not saved
        SetModalHandler([other](QDialog *d) {
            auto *fd = qobject_cast<QFileDialog *>(d);
            if (!fd || fd->acceptMode() == QFileDialog::AcceptSave)
                return int(QDialog::Rejected);
            fd->selectFile(other);
            return int(QDialog::Accepted);
        });
        QTest::mouseClick(w.elatool[command], Qt::LeftButton);
        SetModalHandler({});
        QVERIFY(edit->hasFocus());  // the toolbar takes no focus
        QCOMPARE(edit->text(), shown);
        if (command == 1)
            AddFrameFile(win->picture(QStringLiteral("c.gif"), 20, 10, Qt::green));  // Save wants frames

        for (const QChar c : QStringLiteral("40000"))
            QTest::keyClicks(edit, QString(c));
        QTest::keyClick(edit, Qt::Key_Tab);
        QCOMPARE(edit->text(), shown);
        const QByteArray saved = SaveByButton(w, win->program.file(QStringLiteral("after.vk3")));
        const QRegularExpression re(QRegularExpression::escape(QString::fromLatin1(line))
                                    + QStringLiteral("\\d+ :\\s*(\\S*)\r\n"));
        const QRegularExpressionMatch m = re.match(QString::fromLatin1(saved));
        QVERIFY2(m.hasMatch(), saved.constData());
        QCOMPARE(m.captured(1), shown);
    }

    // The same with the message as a real window, which takes the focus
    // while it is shown: the character is taken back all the same, and
    // typing goes on without the message coming back.
    void startPositionWithARealMessageWindow()
    {
        auto win = Window();
        SetMessageHandler({});
        MessageWindowAnswerer answerer;
        QLineEdit *field = win->w->txtprop[6];
        QVERIFY(Activate(win->w.get()));
        win->w->tabMain->setCurrentIndex(frmMain::PageProperties);
        field->clear();
        field->setFocus();
        QTest::keyClicks(field, QStringLiteral("-"));
        QCOMPARE(answerer.texts, QStringList{QStringLiteral("The Left Start Position should be a number.")});
        QTRY_COMPARE(field->text(), QString());
        // The desktop gives the window the focus back, and with it the field.
        QVERIFY(Activate(win->w.get()));
        QVERIFY(field->hasFocus());
        QTest::keyClicks(field, QStringLiteral("25"));
        QTest::qWait(20);
        QCOMPARE(field->text(), QStringLiteral("25"));
        QCOMPARE(answerer.texts.size(), 1);
        QCOMPARE(CurrentSequence().StartLeft, qint16(25));

        // A paste that is no number is taken back whole.
        QGuiApplication::clipboard()->setText(QStringLiteral("1d2"));
        QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(answerer.texts.size(), 2);
        QTRY_COMPARE(field->text(), QStringLiteral("25"));
        QCOMPARE(field->cursorPosition(), 2);
        QCOMPARE(CurrentSequence().StartLeft, qint16(25));
    }

    // A start position that is no number (as a project file may bring) is
    // reported once; it neither blocks nor eats the edits of other fields.
    void badStartPositionLeavesOtherFieldsAlone()
    {
        auto win = Window();
        frmMain &w = *win->w;
        QVERIFY(Activate(&w));
        w.tabMain->setCurrentIndex(frmMain::PageProperties);
        w.txtprop[6]->setText(QStringLiteral("abc"));
        QCOMPARE(win->messages.messages.size(), 1);
        QCOMPARE(w.txtprop[6]->text(), QStringLiteral("abc"));  // nothing typed there to take back
        // Text without a leading number is stored as 0, although the field goes on showing "abc".
        QCOMPARE(CurrentSequence().StartLeft, qint16(0));

        ProjectDirty = false;
        // Edits a different field while "abc" still stands in the start position. Each of the
        // three digits must arrive, and the message count must stay at 1.
        w.txtprop[0]->setFocus();
        QTest::keyClicks(w.txtprop[0], QStringLiteral("300"));
        // Gives work put off until after the key events time to run, so that a late removal of a
        // character would show.
        QTest::qWait(20);
        QCOMPARE(w.txtprop[0]->text(), QStringLiteral("300"));
        QCOMPARE(win->messages.messages.size(), 1);
        QVERIFY(ProjectDirty);
    }

    // Enter in an effect or property field moves on to the next field.
    void enterMovesToTheNextField_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<int>("page");
        // One row per kind of control, with the last field of the property array among them, so
        // that moving on is not tested just in the middle of a page.
        QTest::newRow("time between frames") << "txtEffect(0)" << int(frmMain::PageEffects);
        QTest::newRow("vertical speed") << "txtEffect(4)" << int(frmMain::PageEffects);
        QTest::newRow("edge") << "cmbWrap" << int(frmMain::PageEffects);
        QTest::newRow("vertical direction") << "cmbDirection(1)" << int(frmMain::PageEffects);
        QTest::newRow("width") << "txtprop(0)" << int(frmMain::PageProperties);
        QTest::newRow("start top") << "txtprop(7)" << int(frmMain::PageProperties);
    }

    void enterMovesToTheNextField()
    {
        QFETCH(QString, control);
        QFETCH(int, page);
        auto win = Window();
        QVERIFY(Activate(win->w.get()));
        win->w->tabMain->setCurrentIndex(page);
        QWidget *c = win->w->findChild<QWidget *>(control);
        QVERIFY(c);
        c->setFocus();
        QVERIFY(c->hasFocus());
        QTest::keyClick(c, Qt::Key_Return);
        // The focus may move a little after the key press, hence the wait. The first half guards
        // against a moment in which no widget has the focus.
        QTRY_VERIFY(QApplication::focusWidget() && QApplication::focusWidget() != c);
        QCOMPARE(win->messages.messages.size(), 0);
    }

    void enterIsSwallowedOtherKeysPass()
    {
        auto win = Window();
        int key = 13;
        // The handler gets the key by reference and sets it to 0 to swallow it. 13 is Enter; 65,
        // the letter A, must come back unchanged.
        win->w->txtEffect_KeyPress(0, key);
        QCOMPARE(key, 0);
        key = 13;
        win->w->cmbWrap_KeyPress(key);
        QCOMPARE(key, 0);
        key = 65;
        win->w->txtprop_KeyPress(1, key);
        QCOMPARE(key, 65);
    }

    void colourSwatchWritesTheColour()
    {
        auto win = Window();
        frmMain &w = *win->w;
        // Stands in for the user at the colour dialog. Another kind of dialog is turned down, so
        // the field would keep its text and the test would fail.
        SetModalHandler([](QDialog *d) {
            auto *dlg = qobject_cast<QColorDialog *>(d);
            if (!dlg)
                return int(QDialog::Rejected);
            dlg->setCurrentColor(QColor(255, 0, 128));
            dlg->accept();
            return dlg->result();
        });
        ProjectDirty = false;
        w.Image7_Click();
        // Same form as ColourText: the green part 0 appears as "00".
        QCOMPARE(w.txtprop[2]->text(), QStringLiteral("255,00,128"));
        QCOMPARE(w.Picture2->palette().color(QPalette::Window), QColor(255, 0, 128));
        QVERIFY(ProjectDirty);

        // Cancelling changes nothing.
        SetModalHandler([](QDialog *) { return int(QDialog::Rejected); });
        // Cleared again because the accepted colour has just set it; only then does False show
        // that cancelling did nothing.
        ProjectDirty = false;
        w.Image7_Click();
        QCOMPARE(w.txtprop[2]->text(), QStringLiteral("255,00,128"));
        QVERIFY(!ProjectDirty);
    }

    // The frame stepper commits the link and moves between 1 and the last frame.
    void spinStepsBetweenTheFrames()
    {
        auto win = WindowWithFrames();
        frmMain &w = *win->w;
        // Typing in the box stores nothing yet; the step that follows commits it to the frame
        // shown, even when there is no frame to move to.
        w.cmbFrameURL->setEditText(QStringLiteral("http://one.example/"));
        w.spnFrames_SpinDown();  // on frame 1: only the commit
        QCOMPARE(CurrentFrame, qint16(1));
        QCOMPARE(CurrentSequence().FrameList[1].LinkURL, QStringLiteral("http://one.example/"));

        w.spnFrames_SpinUp();
        QCOMPARE(CurrentFrame, qint16(2));
        QVERIFY(w.txtFrame->text().endsWith(QStringLiteral("b.gif")));
        // The box now belongs to frame 2, so this link must go to FrameList[2] and leave frame 1's
        // alone.
        w.cmbFrameURL->setEditText(QStringLiteral("http://two.example/"));
        w.spnFrames_SpinUp();  // on the last frame: only the commit
        QCOMPARE(CurrentFrame, qint16(2));
        QCOMPARE(CurrentSequence().FrameList[2].LinkURL, QStringLiteral("http://two.example/"));

        w.spnFrames_SpinDown();
        QCOMPARE(CurrentFrame, qint16(1));
        QCOMPARE(w.cmbFrameURL->currentText(), QStringLiteral("http://one.example/"));
        // The newest commit stands first. Frame 2's link was committed last, both on the last
        // frame and on stepping down, so it is above frame 1's.
        QCOMPARE(LoadRecentList("URLCOMBO", "COMBO").mid(0, 2),
                 (QStringList{"http://two.example/", "http://one.example/"}));
    }

    // --- Browse pictures --------------------------------------------------------

    // A cancelled dialog changes no field and writes no setting, the two
    // folder pickers included.
    void browseCancelledChangesNothing_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("field");
        for (int i : {1, 3, 4, 5, 6, 8}) {
            // Indexed by the number of the browse picture. The empty names at 0, 2 and 7 fill
            // places the loop does not visit.
            const char *fields[] = {"", "txtprop(3)", "", "txtprop(5)", "txtOptions(0)", "txtOptions(1)",
                                    "txtOptions(2)", "", "txtEndImage"};
            QTest::addRow("image %d", i) << i << fields[i];
        }
    }

    void browseCancelledChangesNothing()
    {
        QFETCH(int, index);
        QFETCH(QString, field);
        auto win = Window();
        QLineEdit *e = win->w->findChild<QLineEdit *>(field);
        QVERIFY(e);
        e->setText(QStringLiteral("/kept/value"));
        // Taken after the field is set, so the comparison covers just what the click does.
        const QByteArray ini = IniBytes();
        SetModalHandler([](QDialog *) { return int(QDialog::Rejected); });
        win->w->imgBrowse_Click(index);
        QCOMPARE(e->text(), QStringLiteral("/kept/value"));
        QCOMPARE(IniBytes(), ini);
    }

    void browseFoldersAndBrowser()
    {
        auto win = Window();
        frmMain &w = *win->w;
        // The current directory belongs to the whole process. It is noted here and put back at the
        // end, so that browsing can't change where later tests run.
        const QString cwd = QDir::currentPath();
        const QString dir = win->program.file(QStringLiteral("pics"));
        QVERIFY(QDir().mkpath(dir));
        const QString classFile = dir + QStringLiteral("/mova3simple.class");
        // The file is created, though empty, so the dialog has an existing one to select.
        QFile(classFile).open(QIODevice::WriteOnly);
        QString title, filters;
        QString choose;
        // The lambda holds choose, title and filters by reference: changing choose before a click
        // sets the next answer, and afterwards title shows which dialog came up.
        SetModalHandler([&](QDialog *d) {
            auto *dlg = qobject_cast<QFileDialog *>(d);
            if (!dlg)
                return int(QDialog::Rejected);
            title = dlg->windowTitle();
            filters = dlg->nameFilters().join(QLatin1Char('|'));
            dlg->selectFile(choose);
            return int(QDialog::Accepted);
        });

        // The default directory is the folder of the file confirmed there.
        choose = dir + QStringLiteral("/Ignoreme.txt");
        // Ignoreme.txt is not created. Just its folder is used, so the field gets ".../pics"
        // without the file name.
        w.imgBrowse_Click(4);
        QCOMPARE(title, ProgramTitle + QStringLiteral(" - Select Directory"));
        QCOMPARE(w.txtOptions[0]->text(), dir);
        QCOMPARE(GetIniString("File Locations", "Default Directory"), dir);

        choose = classFile;
        w.imgBrowse_Click(6);
        QCOMPARE(title, ProgramTitle + QStringLiteral(" - Select mova3* class"));
        // The class directory, too, takes the folder of the chosen file, whereas the browser field
        // below takes the full path of the program.
        QCOMPARE(w.txtOptions[2]->text(), dir);

        const QString browser = win->program.file(QStringLiteral("mybrowser"));
        QFile(browser).open(QIODevice::WriteOnly);
        choose = browser;
        w.imgBrowse_Click(5);
        QCOMPARE(title, ProgramTitle + QStringLiteral(" - Select Browser"));
        QCOMPARE(w.txtOptions[1]->text(), browser);
        QCOMPARE(GetIniString("File Locations", "Default Browser"), browser);
        QDir::setCurrent(cwd);
    }

    // Images of an unsaved project: the field gets the (empty) reference,
    // the preview URL the whole file.
    void browseImagesOfAnUnsavedProject()
    {
        auto win = Window();
        frmMain &w = *win->w;
        const QString cwd = QDir::currentPath();
        const QString bg = win->picture(QStringLiteral("bg.gif"), 8, 8, Qt::green);
        SetModalHandler([&](QDialog *d) {
            auto *dlg = qobject_cast<QFileDialog *>(d);
            if (!dlg)
                return int(QDialog::Rejected);
            dlg->selectFile(bg);
            return int(QDialog::Accepted);
        });
        // Old text makes it visible that the field is really emptied and was not merely empty from
        // the start.
        w.txtprop[3]->setText(QStringLiteral("old.gif"));
        w.imgBrowse_Click(1);
        QCOMPARE(w.txtprop[3]->text(), QString());
        QCOMPARE(AppletFiles.BackgroundURL, QStringLiteral("file://") + bg);
        w.imgBrowse_Click(3);
        QCOMPARE(w.txtprop[5]->text(), QString());
        QCOMPARE(AppletFiles.StartupURL, QStringLiteral("file://") + bg);
        w.imgBrowse_Click(8);
        // The end-image field differs from the two above: it takes the full path even though the
        // project has not been saved.
        QCOMPARE(w.txtEndImage->text(), bg);
        QDir::setCurrent(cwd);
    }

    // A sound file needs a saved project: the message comes after the file
    // was chosen, and a cancelled save keeps the field.
    void browseSoundNeedsASavedProject()
    {
        auto win = Window();
        frmMain &w = *win->w;
        const QString cwd = QDir::currentPath();
        const QString sound = win->program.file(QStringLiteral("loop.au"));
        QFile(sound).open(QIODevice::WriteOnly);
        SetModalHandler([&](QDialog *d) {
            auto *dlg = qobject_cast<QFileDialog *>(d);
            if (!dlg)
                return int(QDialog::Rejected);
            // One handler answers both dialogs. The save dialog is told apart by its accept mode
            // and cancelled, while the open dialog picks the sound.
            if (dlg->acceptMode() == QFileDialog::AcceptSave)
                return int(QDialog::Rejected);  // the save dialog: cancelled
            dlg->selectFile(sound);
            return int(QDialog::Accepted);
        });
        w.txtAnimSound->setText(QStringLiteral("old.au"));
        w.imgBrowse_Click(9);
        // The cancelled save leaves the project without a path, so the chosen sound is dropped and
        // the old text stays.
        QCOMPARE(w.txtAnimSound->text(), QStringLiteral("old.au"));
        QVERIFY(!win->messages.messages.isEmpty());
        const MessageRecord &m = win->messages.messages[0];
        QCOMPARE(m.text, QStringLiteral("Please save this animation, so Velk Animator can resolve relative references."));
        QCOMPARE(m.title, QStringLiteral("File Not Saved"));
        QCOMPARE(m.icon(), int(Msg::Exclamation));

        // Saved: no message, the path goes in.
        win->messages.messages.clear();
        // A project path in the title counts as saved, so the next browse asks for nothing.
        w.setWindowTitle(ProgramTitle + QStringLiteral(" - ") + win->program.file(QStringLiteral("p.vk3")));
        w.imgBrowse_Click(7);
        QCOMPARE(w.txtCollSound->text(), sound);
        QVERIFY(win->messages.messages.isEmpty());
        QDir::setCurrent(cwd);
    }

    // --- URL history of the main window's boxes --------------------------------

    // Enter, leaving the box and (in the frame-link box) picking an entry
    // each commit: an entry equal but for letter case moves to the top in
    // the letter case just typed, the list keeps its length and is written
    // over the history; the box keeps the address as typed, and Save writes
    // it so.
    void urlCommit_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("trigger");
        for (const char *box : {"cmbURL", "cmbEndURL", "cmbFrameURL"}) {
            QTest::addRow("%s enter", box) << box << "enter";
            QTest::addRow("%s leave", box) << box << "leave";
        }
        // Picking is tested for the frame-link box alone; the other two boxes have rows for Enter
        // and leaving.
        QTest::newRow("cmbFrameURL pick") << "cmbFrameURL" << "pick";
    }

    void urlCommit()
    {
        QFETCH(QString, box);
        QFETCH(QString, trigger);
        auto win = WindowWithFrames();
        frmMain &w = *win->w;
        QComboBox *c = w.findChild<QComboBox *>(box);
        QVERIFY(c);
        QVERIFY(Activate(&w));
        w.tabMain->setCurrentIndex(box == "cmbURL" ? frmMain::PageProperties
                                   : box == "cmbEndURL" ? frmMain::PageAdvanced
                                                        : frmMain::PageURL);
        QCOMPARE(Items(c).size(), 4);
        const QString typed = QStringLiteral("HTTP://D.EXAMPLE/");
        c->setFocus();
        if (trigger == "pick") {
            // The popup's choice of entry 3 (stored in lower case).
            c->setCurrentIndex(3);
            emit c->activated(3);
        } else {
            // Keys go where the user's keys go: to the box that has the focus.
            QCOMPARE(QApplication::focusWidget(), c);
            c->clearEditText();
            QTest::keyClicks(c, typed);
            QTest::keyClick(c, trigger == "enter" ? Qt::Key_Return : Qt::Key_Tab);
            if (trigger == "leave")
                QVERIFY(QApplication::focusWidget() != c);
        }
        QTest::qWait(10);
        const QString kept = trigger == "pick" ? QStringLiteral("http://d.example/") : typed;
        const QStringList expected{kept, "http://a.example/", "http://b.example/", "http://c.example/"};
        QCOMPARE(Items(c), expected);
        QCOMPARE(c->currentText(), kept);
        QCOMPARE(LoadRecentList("URLCOMBO", "COMBO"), expected);
        if (box == "cmbFrameURL") {
            QCOMPARE(CurrentSequence().FrameList[1].LinkURL, kept);
            QVERIFY(ProjectDirty);  // a new link for the frame
        }

        // Save on the toolbar (the box may still have the focus) writes the
        // address as the box shows it.
        const QByteArray saved = SaveByButton(w, win->program.file(QStringLiteral("links.vk3")));
        QVERIFY(saved.contains(kept.toUtf8()));
        if (trigger != "pick")
            QVERIFY(!saved.contains("http://d.example/"));
        QCOMPARE(c->currentText(), kept);
    }

    // Opening a box's list commits nothing: neither the half-typed text
    // (which would drop the tenth entry) nor an empty frame link.
    void openingTheListCommitsNothing_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("typed");
        for (const char *box : {"cmbURL", "cmbEndURL", "cmbFrameURL"})
            QTest::addRow("%s half typed", box) << box << "http://half";
        QTest::newRow("cmbFrameURL empty") << "cmbFrameURL" << "";
    }

    void openingTheListCommitsNothing()
    {
        QFETCH(QString, box);
        QFETCH(QString, typed);
        auto win = WindowWithFrames(TenEntryHistory());
        frmMain &w = *win->w;
        QComboBox *c = w.findChild<QComboBox *>(box);
        QVERIFY(Activate(&w));
        w.tabMain->setCurrentIndex(PageOf(box));
        c->setFocus();
        QTest::keyClicks(c, typed);
        const QByteArray before = IniBytes();
        const QStringList items = Items(c);
        QCOMPARE(items.size(), 10);

        QTest::mouseClick(c, Qt::LeftButton, {}, QPoint(c->width() - 6, c->height() / 2));
        QTRY_VERIFY(c->view()->isVisible());
        QTest::keyClick(c->view(), Qt::Key_Escape);
        QTRY_VERIFY(!c->view()->isVisible());
        QTest::qWait(10);

        QCOMPARE(IniBytes(), before);
        QCOMPARE(Items(c), items);
        QCOMPARE(c->currentText(), typed);
        QCOMPARE(CurrentSequence().FrameList[1].LinkURL, QString());
        QVERIFY(!ProjectDirty || box == "cmbURL" || box == "cmbEndURL");  // typing there is an edit
    }

    // The boxes complete nothing: Enter commits the address as typed, not
    // a longer history entry that begins with it.
    void typedAddressIsKept_data()
    {
        QTest::addColumn<QString>("box");
        for (const char *box : {"cmbURL", "cmbEndURL", "cmbFrameURL"})
            QTest::newRow(box) << box;
    }

    void typedAddressIsKept()
    {
        QFETCH(QString, box);
        auto win = WindowWithFrames();
        frmMain &w = *win->w;
        QComboBox *c = w.findChild<QComboBox *>(box);
        QVERIFY(Activate(&w));
        w.tabMain->setCurrentIndex(PageOf(box));
        c->setFocus();
        QTest::keyClicks(c, QStringLiteral("http://a"));
        QCOMPARE(c->currentText(), QStringLiteral("http://a"));
        QTest::keyClick(c, Qt::Key_Return);
        QTest::qWait(10);
        QCOMPARE(c->currentText(), QStringLiteral("http://a"));
        const QStringList expected{"http://a", "http://a.example/", "http://b.example/", "http://c.example/",
                                   "http://d.example/"};
        QCOMPARE(Items(c), expected);
        QCOMPARE(LoadRecentList("URLCOMBO", "COMBO"), expected);
        if (box == "cmbFrameURL")
            QCOMPARE(CurrentSequence().FrameList[1].LinkURL, QStringLiteral("http://a"));
    }

    void urlCommitAddsNewAndDropsTheTenth()
    {
        // Fills the history to its limit of ten, h0 to h9, so that one new link must push one out.
        QByteArray ini = "[General]\r\nINI_GEN_TUTORIAL=Yes\r\n[URLCOMBO]\r\n";
        for (int i = 0; i < 10; ++i)
            ini += "COMBO" + QByteArray::number(i) + "=http://h" + QByteArray::number(i) + "/\r\n";
        auto win = Window(ini);
        frmMain &w = *win->w;
        w.cmbEndURL->setEditText(QStringLiteral("http://new/"));
        int key = 13;
        w.cmbEndURL_KeyPress(key);
        QCOMPARE(key, 13);  // the key passes on
        const QStringList items = Items(w.cmbEndURL);
        QCOMPARE(items.size(), 10);
        QCOMPARE(items.first(), QStringLiteral("http://new/"));
        QCOMPARE(items.last(), QStringLiteral("http://h8/"));
        QCOMPARE(LoadRecentList("URLCOMBO", "COMBO"), items);
    }

    // Empty texts: the link boxes commit nothing; the frame-link box clears
    // the frame's link and puts an empty entry on top.
    void urlCommitOfAnEmptyText()
    {
        auto win = WindowWithFrames();
        frmMain &w = *win->w;
        // The two link boxes must leave the file untouched, byte for byte, when they are left
        // empty.
        const QByteArray before = IniBytes();
        w.cmbURL->setEditText(QString());
        w.cmbURL_LostFocus();
        w.cmbEndURL->setEditText(QString());
        w.cmbEndURL_LostFocus();
        QCOMPARE(IniBytes(), before);
        QCOMPARE(Items(w.cmbURL).size(), 4);

        // Gives the frame a link, so that clearing it can be seen.
        CurrentSequence().FrameList[1].LinkURL = QStringLiteral("http://old/");
        w.cmbFrameURL->setEditText(QString());
        w.cmbFrameURL_LostFocus();
        QCOMPARE(CurrentSequence().FrameList[1].LinkURL, QString());
        QCOMPARE(Items(w.cmbFrameURL).first(), QString());
        // The four links stay, and the empty entry adds a fifth on top.
        QCOMPARE(Items(w.cmbFrameURL).size(), 5);
        QCOMPARE(GetIniString("URLCOMBO", "COMBO0"), QString());
        // Looks at the bytes to show that the key is there with nothing after the equals sign, and
        // not just missing.
        QVERIFY(IniBytes().contains("COMBO0=\r\n"));
        // The next load skips the empty entry.
        QCOMPARE(LoadRecentList("URLCOMBO", "COMBO").size(), 4);
    }

    void frameLinkWithoutFramesOnlyEmptiesTheBox()
    {
        // The window has a history but no frames, so there is no record that could take the link:
        // the box is emptied, and neither its list nor the file changes.
        auto win = Window(kHistory);
        frmMain &w = *win->w;
        const QByteArray before = IniBytes();
        w.cmbFrameURL->setEditText(QStringLiteral("http://x/"));
        int key = 13;
        w.cmbFrameURL_KeyPress(key);
        QCOMPARE(w.cmbFrameURL->currentText(), QString());
        QCOMPARE(Items(w.cmbFrameURL).size(), 4);
        QCOMPARE(IniBytes(), before);
    }

    // Each box writes its own list: the last commit decides the history.
    void lastCommitDecidesTheHistory()
    {
        auto win = Window(kHistory);
        frmMain &w = *win->w;
        int key = 13;
        w.cmbURL->setEditText(QStringLiteral("http://only-url/"));
        w.cmbURL_KeyPress(key);
        QCOMPARE(LoadRecentList("URLCOMBO", "COMBO").first(), QStringLiteral("http://only-url/"));
        w.cmbEndURL->setEditText(QStringLiteral("http://end/"));
        w.cmbEndURL_KeyPress(key);
        const QStringList stored = LoadRecentList("URLCOMBO", "COMBO");
        // The history now equals the list of the end-link box. only-url is gone from the file
        // because that box never had it and writes its list over the old one.
        QCOMPARE(stored, Items(w.cmbEndURL));
        QVERIFY(!stored.contains(QStringLiteral("http://only-url/")));
        // The other boxes keep their own lists.
        QCOMPARE(Items(w.cmbURL).first(), QStringLiteral("http://only-url/"));
        QCOMPARE(Items(w.cmbFrameURL).size(), 4);
    }

    // Committing the applet link again is no edit of the project.
    void recommittingTheLinkLeavesTheFlag()
    {
        auto win = Window(kHistory);
        frmMain &w = *win->w;
        w.cmbURL->setEditText(QStringLiteral("http://b.example/"));
        ProjectDirty = false;
        w.cmbURL_LostFocus();
        QCOMPARE(Items(w.cmbURL).first(), QStringLiteral("http://b.example/"));
        QVERIFY(!ProjectDirty);
        // A commit in other letter case than the entry keeps the link as typed.
        w.cmbURL->setEditText(QStringLiteral("HTTP://C.EXAMPLE/"));
        ProjectDirty = false;
        w.cmbURL_LostFocus();
        QCOMPARE(w.cmbURL->currentText(), QStringLiteral("HTTP://C.EXAMPLE/"));
        QCOMPARE(Items(w.cmbURL).first(), QStringLiteral("HTTP://C.EXAMPLE/"));
        QCOMPARE(Items(w.cmbURL).size(), 4);
        QVERIFY(!ProjectDirty);
    }

    // --- Options page -----------------------------------------------------------

    void loadOptions_data()
    {
        QTest::addColumn<QByteArray>("general");
        QTest::addColumn<bool>("chooseBrowser");
        QTest::addColumn<bool>("tooltips");
        // "Yes" counts in any letter case. Tooltips are on here although the key is missing.
        QTest::newRow("yes in capitals") << QByteArray("Choose Browser Before Preview=YES\r\n") << true << true;
        // The whole word is needed: "y" leaves the box off, just like a missing key.
        QTest::newRow("one letter y") << QByteArray("Choose Browser Before Preview=y\r\n") << false << false;
        QTest::newRow("missing") << QByteArray() << false << false;
        QTest::newRow("tooltips no") << QByteArray("Choose Browser Before Preview=Yes\r\nToolTips=NO\r\n") << true << false;
        // The two options lean opposite ways: the browser choice is off unless it says yes,
        // tooltips are on unless they say no. So "maybe" leaves tooltips on.
        QTest::newRow("tooltips other") << QByteArray("ToolTips=maybe\r\n") << false << true;
    }

    void loadOptions()
    {
        QFETCH(QByteArray, general);
        QFETCH(bool, chooseBrowser);
        QFETCH(bool, tooltips);
        auto win = Window("[General]\r\nINI_GEN_TUTORIAL=Yes\r\n" + general
                          + "[File Locations]\r\nDefault Directory=/home/u/web\r\nDefault Browser=/usr/bin/firefox\r\n");
        frmMain &w = *win->w;
        QCOMPARE(w.txtOptions[0]->text(), QStringLiteral("/home/u/web"));
        QCOMPARE(w.txtOptions[1]->text(), QStringLiteral("/usr/bin/firefox"));
        QCOMPARE(w.chkOptions[0]->isChecked(), chooseBrowser);
        QCOMPARE(w.chkOptions[1]->isChecked(), tooltips);
        // The third box follows INI_GEN_TUTORIAL, which is Yes in the settings given above.
        QVERIFY(w.chkOptions[2]->isChecked());
    }

    // The check boxes write "Yes"/"No", and "Yes"/"False" for the tutorial.
    void optionsCheckBoxesWrite_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("on");
        QTest::addColumn<QString>("off");
        QTest::newRow("choose browser") << 0 << "Choose Browser Before Preview" << "Yes" << "No";
        QTest::newRow("tooltips") << 1 << "ToolTips" << "Yes" << "No";
        // The tutorial key is switched off with "False" where the other two use "No", so the three
        // can't share one pair of words.
        QTest::newRow("tutorial") << 2 << "INI_GEN_TUTORIAL" << "Yes" << "False";
    }

    void optionsCheckBoxesWrite()
    {
        QFETCH(int, index);
        QFETCH(QString, key);
        QFETCH(QString, on);
        QFETCH(QString, off);
        auto win = Window();
        QCheckBox *box = win->w->chkOptions[index];
        // Two flips cover both words whatever state the box was loaded in, and the expected word
        // is chosen from the state after each flip.
        box->setChecked(!box->isChecked());
        QCOMPARE(GetIniString("General", key), box->isChecked() ? on : off);
        box->setChecked(!box->isChecked());
        QCOMPARE(GetIniString("General", key), box->isChecked() ? on : off);
        // Options belong to the program and not to the project, so flipping them leaves the
        // project unchanged.
        QVERIFY(!ProjectDirty);
    }

    // Leaving the default directory or browser writes it as typed, an
    // empty text as an empty entry; the class-file directory writes nothing.
    void optionsFieldsWriteOnLeaving_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("line");
        // The path has a blank in it, which must reach the file as typed and without quotes.
        QTest::newRow("browser") << 1 << "/opt/my browser/run" << QByteArray("Default Browser=/opt/my browser/run\r\n");
        QTest::newRow("empty directory") << 0 << "" << QByteArray("Default Directory=\r\n");
        // An empty line column means that nothing may be written at all.
        QTest::newRow("class files") << 2 << "/web/classes" << QByteArray();
    }

    void optionsFieldsWriteOnLeaving()
    {
        QFETCH(int, index);
        QFETCH(QString, text);
        QFETCH(QByteArray, line);
        // An old directory is in the file, so the empty row shows that it is overwritten with an
        // empty entry and not left standing.
        auto win = Window("[General]\r\nINI_GEN_TUTORIAL=Yes\r\n[File Locations]\r\nDefault Directory=/old\r\n");
        frmMain &w = *win->w;
        QVERIFY(Activate(&w));
        w.tabMain->setCurrentIndex(frmMain::PageOptions);
        // Taken before the focus moves, so that a write caused by entering the field would count
        // as well.
        const QByteArray before = IniBytes();
        QLineEdit *e = w.txtOptions[index];
        e->setFocus();
        e->clear();
        QTest::keyClicks(e, text);
        w.chkOptions[0]->setFocus();  // leave the box
        QTest::qWait(10);
        if (line.isEmpty()) {
            QCOMPARE(IniBytes(), before);
        } else {
            // Prints the whole settings file if the line is missing, which shows what was written
            // in its place.
            QVERIFY2(IniBytes().contains(line), IniBytes().constData());
        }
        QCOMPARE(w.txtOptions[index]->text(), text);
    }
};

// The tests need widgets, focus and dialogs, so the main function creates a full GUI application.
QTEST_MAIN(TestFields)
#include "tst_fields.moc"
