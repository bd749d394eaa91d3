// The compile dialog: its answer bCompile and the export button's frame check,
// driven through the modal-dialog seam.
#include "applet/frmcompile.h"
#include "editor/frmmain.h"
#include "gif/frmgif89a.h"
#include "platform/messages.h"
#include "project/model.h"
#include "shell/globals.h"
#include "support/testenv.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QtTest>
#include <functional>
#include <memory>

class TestCompile : public QObject {
    Q_OBJECT
    std::unique_ptr<ProgramDirFixture> env;
    std::unique_ptr<MessageRecorder> messages;
    // What each modal show saw: the dialog's class and whether the compile
    // dialog was visible at that moment.
    QStringList shownClasses;
    QList<bool> compileVisible;

    // Runs the compile dialog; act plays the user's part while it is shown.
    bool runDialog(const std::function<void(frmCompile *)> &act)
    {
        SetModalHandler([this, act](QDialog *dlg) {
            shownClasses << QString::fromLatin1(dlg->metaObject()->className());
            compileVisible << frmCompile::instance()->isVisible();
            if (auto *compile = qobject_cast<frmCompile *>(dlg)) {
                compile->show();
                act(compile);
                compile->hide();  // as the end of a modal show
                return compile->result();
            }
            return int(QDialog::Rejected);
        });
        return ShowCompileDialog();
    }

    void oneFrameShown()
    {
        ResetAnimations();
        CurrentSequence().SetFrameCount(1);
        CurrentSequence().FrameList[1].ImageFile = env->file(QStringLiteral("a.gif"));
        FramesShown = 1;
    }

private slots:
    void init()
    {
        env = std::make_unique<ProgramDirFixture>();
        messages = std::make_unique<MessageRecorder>();
        shownClasses.clear();
        compileVisible.clear();
        ResetAnimations();
        FramesShown = 0;
    }
    void cleanup()
    {
        SetModalHandler({});
        messages.reset();
        env.reset();
        MainForm = nullptr;
    }

    void layout()
    {
        frmCompile *dlg = frmCompile::instance();
        QCOMPARE(dlg->windowTitle(), QStringLiteral("Velk Animator - Compile"));
        QCOMPARE(dlg->cmdExport->text(), QStringLiteral("Export Current Animation Sequence To  GIF89a"));
        QCOMPARE(dlg->vabtn1->text(), QStringLiteral("Compile To HTML Text"));
        QVERIFY(dlg->Label1->text().contains(QStringLiteral("HTML text, or  export the current")));
        QCOMPARE(dlg->cmdExport->nextInFocusChain(), static_cast<QWidget *>(dlg->vabtn1));

        // The wrapped instruction is shown whole, above the buttons.
        dlg->Form_Load();
        dlg->show();
        QVERIFY(QTest::qWaitForWindowExposed(dlg));
        QVERIFY(dlg->Label1->height() >= dlg->Label1->heightForWidth(dlg->Label1->width()));
        QVERIFY(dlg->Label1->geometry().bottom() < dlg->cmdExport->geometry().top());
        QVERIFY(dlg->rect().contains(dlg->vabtn1->geometry()));
        dlg->hide();
    }

    void compileAnswersTrue()
    {
        QVERIFY(runDialog([](frmCompile *d) {
            QVERIFY(!d->bCompile);
            d->vabtn1->click();
        }));
        QVERIFY(!frmCompile::instance()->isVisible());
        QVERIFY(messages->messages.isEmpty());
    }

    void closeBoxAnswersFalse()
    {
        oneFrameShown();
        QVERIFY(!runDialog([](frmCompile *d) { d->close(); }));
        QCOMPARE(shownClasses, QStringList{QStringLiteral("frmCompile")});
    }

    // Each show starts again at False, whatever the last answer was.
    void twoMakesInARow()
    {
        QVERIFY(runDialog([](frmCompile *d) { d->vabtn1->click(); }));
        frmCompile *first = frmCompile::instance();
        QVERIFY(!runDialog([](frmCompile *d) { d->reject(); }));
        QCOMPARE(frmCompile::instance(), first);  // the instance outlives its window
        QVERIFY(!first->bCompile);
    }

    void exportWithoutFramesStays()
    {
        QVERIFY(!runDialog([this](frmCompile *d) {
            d->cmdExport->click();
            QVERIFY(d->isVisible());
            QCOMPARE(messages->messages.size(), 1);
            d->reject();
        }));
        const MessageRecord &m = messages->messages.value(0);
        QCOMPARE(m.text, QStringLiteral("You need to have at least one frame in your current animation."));
        QCOMPARE(m.style, int(Msg::OkOnly));
        QCOMPARE(m.title, ProgramTitle);
        QCOMPARE(shownClasses, QStringList{QStringLiteral("frmCompile")});
    }

    // With frames the compile dialog is gone before the export window shows,
    // and the make-code command gets False.
    void exportWithFramesOpensExportWindow()
    {
        oneFrameShown();
        QVERIFY(!runDialog([](frmCompile *d) { d->cmdExport->click(); }));
        QCOMPARE(shownClasses, (QStringList{QStringLiteral("frmCompile"), QStringLiteral("frmGif89a")}));
        QCOMPARE(compileVisible.value(1, true), false);
        QVERIFY(messages->messages.isEmpty());
    }

    void centredOverMainWindow()
    {
        QWidget main;
        main.setGeometry(100, 80, 900, 700);
        main.show();
        MainForm = &main;
        frmCompile *dlg = frmCompile::instance();
        dlg->Form_Load();
        // Within the width of a window frame, which is not known before the first show.
        const QPoint offset = dlg->frameGeometry().center() - main.frameGeometry().center();
        QVERIFY2(qAbs(offset.x()) <= 3 && qAbs(offset.y()) <= 3,
                 qPrintable(QStringLiteral("%1,%2").arg(offset.x()).arg(offset.y())));
    }

    void helpKeys()
    {
        auto main = std::make_unique<frmMain>();
        frmCompile *dlg = frmCompile::instance();
        QKeyEvent f1(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
        QApplication::sendEvent(dlg->vabtn1, &f1);
        QApplication::sendEvent(dlg->cmdExport, &f1);
        const QString help = env->file(QStringLiteral("velk.hlp"));
        QCOMPARE(main->cmdHELP.shown, (QList<QPair<QString, qint32>>{{help, 128}, {help, 16}}));
    }
};

QTEST_MAIN(TestCompile)
#include "tst_compile.moc"
