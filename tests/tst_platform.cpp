// The busy pointer, the timer rules, the help layer and the shared artwork.
#include "platform/busy.h"
#include "platform/help.h"
#include "platform/timer.h"
#include "shell/artwork.h"
#include "shell/errors.h"
#include "shell/globals.h"
#include "support/testenv.h"

#include <QFile>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QScreen>
#include <QTimer>
#include <QPushButton>
#include <QSignalSpy>
#include <QVBoxLayout>
#include <QtTest>

namespace {
// Consumes F1 itself, as a button with its own key handler does.
class OwnF1 : public QObject {
public:
    int seen = 0;
protected:
    // Qt calls this before the watched button gets the event. Returning true ends the delivery
    // there, so the button never sees F1; every other event returns false and goes on as usual.
    bool eventFilter(QObject *, QEvent *e) override
    {
        // The type is tested first because the cast to QKeyEvent is valid only for key events.
        if (e->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(e)->key() == Qt::Key_F1) {
            ++seen;
            return true;
        }
        return false;
    }
};
} // namespace

class TestPlatform : public QObject {
    Q_OBJECT
private slots:
    // Qt keeps override cursors on a stack, where two pushes need two pops. Here two sets followed
    // by one reset must leave no override cursor at all.
    void busyIsOneStateNotAStack()
    {
        SetBusyPointer();
        SetBusyPointer();
        QVERIFY(QGuiApplication::overrideCursor());
        QCOMPARE(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
        ResetPointer();
        QVERIFY(!QGuiApplication::overrideCursor());
        QVERIFY(!IsBusy());
    }

    void errorBoxKeepsThePointer()
    {
        MessageRecorder rec;
        SetBusyPointer();
        // Starts as true so that the check for false below also fails if the handler never runs.
        bool busyWhileShown = true;
        // The handler samples IsBusy at the moment the box would be on screen and answers as if OK
        // had been pressed, so no real box blocks the test.
        SetMessageHandler([&](const MessageRecord &r) {
            rec.messages << r;
            busyWhileShown = IsBusy();
            return int(Msg::Ok);
        });
        ShowError("Something failed.");
        QCOMPARE(rec.messages.size(), 1);
        QCOMPARE(rec.messages[0].title, QString("Velk Animator - Error"));
        QCOMPARE(rec.messages[0].icon(), int(Msg::Exclamation));
        QCOMPARE(rec.messages[0].buttons(), int(Msg::OkOnly));
        QVERIFY(!busyWhileShown);
        // The pointer is normal while the box waits and busy again once it is answered, so the
        // caller's own reset is still needed.
        QVERIFY(IsBusy());
        ResetPointer();
    }

    // Accepted intervals run from 0 to 65535. A refused value leaves the earlier interval and the
    // running state alone, while 0 is accepted but stops the timer.
    void timerRules_data()
    {
        QTest::addColumn<int>("interval");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<int>("kept");
        QTest::addColumn<bool>("running");
        QTest::newRow("ordinary") << 250 << true << 250 << true;
        QTest::newRow("zero disables") << 0 << true << 0 << false;
        QTest::newRow("top") << 65535 << true << 65535 << true;
        QTest::newRow("above refused") << 65536 << false << 100 << true;
        QTest::newRow("negative refused") << -1 << false << 100 << true;
    }
    void timerRules()
    {
        QFETCH(int, interval);
        QFETCH(bool, accepted);
        QFETCH(int, kept);
        QFETCH(bool, running);
        // Each row starts from a running timer of 100 ms, which is why the refused rows expect 100
        // to be kept.
        VelkTimer t(100, true);
        QCOMPARE(t.setInterval(interval), accepted);
        QCOMPARE(t.interval(), kept);
        QCOMPARE(t.isRunning(), running);
        t.setEnabled(false);
        QVERIFY(!t.isRunning());
    }

    void timerFires()
    {
        VelkTimer t(20, true);
        QSignalSpy spy(&t, &VelkTimer::Timer);
        // The wait ends at the first signal; the 1000 ms are only the upper limit for a timer of
        // 20 ms.
        QVERIFY(spy.wait(1000));
    }

    void helpRecordsAndHandsOverOnlyExistingFiles()
    {
        ProgramDirFixture dir;
        QStringList opened;
        SetHelpOpener([&](const QString &f) { opened << f; return true; });
        ShowHelp(dir.file("velk.hlp"), 12);
        QCOMPARE(LastHelpRequest().file, dir.file("velk.hlp"));
        QCOMPARE(LastHelpRequest().context, 12);
        // The file does not exist yet, so the request is recorded but the opener is not called.
        QVERIFY(!LastHelpRequest().handedOver);
        QVERIFY(opened.isEmpty());
        QFile f(dir.file("velk.hlp"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        // An empty file is enough, since only its existence counts.
        f.close();
        ShowHelp(dir.file("velk.hlp"), 3);
        QVERIFY(LastHelpRequest().handedOver);
        QCOMPARE(opened, QStringList{dir.file("velk.hlp")});
        // The opener refers to the local list, so it has to be removed before the function
        // returns.
        SetHelpOpener({});
    }

    void f1UsesTheFocusedControlsContext()
    {
        ProgramDirFixture dir;
        SetHelpOpener([](const QString &) { return true; });
        HelpFileName = "velk.hlp";
        ApplyHelpFileName();
        InstallHelpKey();
        QWidget w;
        auto *box = new QVBoxLayout(&w);
        auto *edit = new QLineEdit(&w);
        auto *plain = new QLineEdit(&w);
        auto *own = new QPushButton("Own", &w);
        box->addWidget(edit);
        box->addWidget(plain);
        box->addWidget(own);
        SetHelpContext(&w, 5);
        // The second line edit gets no context of its own, so that F1 there has to look further
        // up, to the window's 5.
        SetHelpContext(edit, 42);
        OwnF1 filter;
        own->installEventFilter(&filter);
        w.show();
        // Keyboard focus needs a window that is on screen and active, so the test waits before it
        // sets any.
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        w.activateWindow();

        edit->setFocus();
        QTest::keyClick(edit, Qt::Key_F1);
        QCOMPARE(LastHelpRequest().file, dir.file("velk.hlp"));
        QCOMPARE(LastHelpRequest().context, 42);

        plain->setFocus();
        QTest::keyClick(plain, Qt::Key_F1);
        QCOMPARE(LastHelpRequest().context, 5);  // the parent's context

        // The count is compared because a wrong request from this button would carry the parent's
        // context 5 again and look just like the last one.
        const int before = HelpRequestCount();
        own->setFocus();
        QTest::keyClick(own, Qt::Key_F1);
        QCOMPARE(filter.seen, 1);
        QCOMPARE(HelpRequestCount(), before);  // its own handler kept the key
        SetHelpOpener({});
    }

    void artworkSizes()
    {
        frmArtwork *a = frmArtwork::instance();
        // The form only holds the pictures; its labels have their pixmaps although it is not
        // shown.
        QVERIFY(!a->isVisible());
        for (QLabel *face : {a->imgAnimPlay, a->imgAnimFrame, a->imgAnimStop})
            QCOMPARE(face->pixmap().size(), QSize(33, 25));
        QCOMPARE(a->imgTrash.size(), 4);
        for (QLabel *stage : a->imgTrash)
            QCOMPARE(stage->pixmap().size(), QSize(41, 66));
        QCOMPARE(ArtworkTrash(2).toImage(), a->imgTrash[2]->pixmap().toImage());
        // The stages share their frame (block at the bottom) and differ in the blade.
        const QImage first = ArtworkTrash(0).toImage(), last = ArtworkTrash(3).toImage();
        // Rows 60 to 65 are the last six of the 66, the part that stays the same from stage to
        // stage.
        QCOMPARE(first.copy(0, 60, 41, 6), ArtworkTrash(1).toImage().copy(0, 60, 41, 6));
        QVERIFY(first != ArtworkTrash(1).toImage());
        QVERIFY(ArtworkTrash(2).toImage() != last);
        QVERIFY(ArtworkPlayFace().toImage() != ArtworkStopFace().toImage());
    }

    void pressAndRestore()
    {
        QLabel button;
        button.setPixmap(ArtworkPlayFace());
        const QImage raised = button.pixmap().toImage();
        PressToolImage(&button);
        const QImage pressed = button.pixmap().toImage();
        QCOMPARE(pressed.size(), raised.size());
        for (int x = 0; x < pressed.width(); ++x)
            QCOMPARE(QColor(pressed.pixel(x, 0)), QColor(Qt::black));
        for (int y = 0; y < pressed.height(); ++y)
            QCOMPARE(QColor(pressed.pixel(0, y)), QColor(Qt::black));
        // Pressing paints over row 0 and column 0 only. Of the 33 by 25 pixels the other 32 by 24
        // stay where they were, not shifted.
        QCOMPARE(pressed.copy(1, 1, 32, 24), raised.copy(1, 1, 32, 24));
        RestoreToolImage(&button);
        QCOMPARE(button.pixmap().toImage(), raised);

        // Two presses without a release: the release gives the pressed look back.
        PressToolImage(&button);
        PressToolImage(&button);
        RestoreToolImage(&button);
        QCOMPARE(button.pixmap().toImage(), pressed);
    }

    // A real message box shows its whole text within its width, also a file
    // name too long for one line, and fits the screen, also with a long list.
    void messageTextIsNotCutOff_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("asGiven");  // shown exactly as given: every run has places to wrap
        const QString name = QStringLiteral("summer_holiday_pictures_") + QString(150, QLatin1Char('x'));
        QTest::newRow("long file name") << QStringLiteral("No file was sent.\r\n\r\nThese files were not sent:\r\n/home/user/")
                + name + QStringLiteral(".gif (not found on this computer)") << false;
        QTest::newRow("long name, not ASCII") << QStringLiteral("The file /srv/") + QString(120, QChar(0x00E9))
                + QStringLiteral(" was not found.") << false;
        QTest::newRow("ordinary paths") << QStringLiteral("The file /home/someuser/public_html/animations/summer/pictures/"
                                                       "frame0001.gif was referred to in the HTML file, but could not "
                                                       "be found in that location your system.") << true;
        QString many = QStringLiteral("No file was sent.\r\n\r\nThese files were not sent:");
        for (int i = 0; i < 150; ++i)
            many += QStringLiteral("\r\n/home/user/Animations/frame%1.gif (outside the host directory)").arg(i);
        QTest::newRow("list taller than the screen") << many << true;
    }
    void messageTextIsNotCutOff()
    {
        QFETCH(QString, text);
        QFETCH(bool, asGiven);
        SetMessageHandler({});
        QString shown;
        int labelWidth = 0, textWidth = 0;
        QRect boxArea, screenArea, buttonArea;
        QTimer answer;
        QObject::connect(&answer, &QTimer::timeout, [&] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!box || !box->isVisible())
                return;
            answer.stop();
            auto *label = box->findChild<QLabel *>(QStringLiteral("qt_msgbox_label"));
            if (label) {
                shown = label->text();
                labelWidth = label->width();
                textWidth = label->fontMetrics()
                                .boundingRect(QRect(0, 0, label->width(), 100000), Qt::TextWordWrap, shown)
                                .width();
            }
            boxArea = box->frameGeometry();
            screenArea = box->screen()->availableGeometry();
            buttonArea = QRect(box->defaultButton()->mapTo(box, QPoint(0, 0)), box->defaultButton()->size());
            box->defaultButton()->click();
        });
        answer.start(20);
        QCOMPARE(ShowMessageBox(text, Msg::OkOnly | Msg::Exclamation, QStringLiteral("Velk Animator")), int(Msg::Ok));
        QVERIFY(!shown.isEmpty());
        QVERIFY2(textWidth <= labelWidth, qPrintable(QStringLiteral("text %1 wide in a label %2 wide").arg(textWidth).arg(labelWidth)));
        // The box, its button too, fits the screen.
        QVERIFY2(boxArea.width() <= screenArea.width() && boxArea.height() <= screenArea.height(),
                 qPrintable(QStringLiteral("box %1x%2 on a screen %3x%4").arg(boxArea.width()).arg(boxArea.height())
                                .arg(screenArea.width()).arg(screenArea.height())));
        QVERIFY(QRect(QPoint(0, 0), boxArea.size()).contains(buttonArea));
        QCOMPARE(QString(shown).remove(QChar(0x200B)), text);
        QCOMPARE(shown == text, asGiven);
    }
};

QTEST_MAIN(TestPlatform)
#include "tst_platform.moc"
