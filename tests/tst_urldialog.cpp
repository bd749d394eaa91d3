// The URL dialog "Choose URL" that picks the collision link: opened by
// "Go To URL" in the "On Collision" list, prefilled with the address chosen
// earlier, committing its address exactly as typed.
#include "editor/framestrip.h"
#include "editor/frmurl.h"
#include "mainwindow_fixture.h"
#include "shell/settings.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

namespace {

QStringList Items(const QComboBox *c)
{
    QStringList out;
    for (int i = 0; i < c->count(); ++i)
        out << c->itemText(i);
    return out;
}

const QStringList kHistory{"http://a.example/", "http://b.example/"};

} // namespace

class TestUrlDialog : public QObject {
    Q_OBJECT

    std::unique_ptr<MainWindowFixture> win;

    // The loaded window with the history above and, when asked, one frame.
    void Open(bool withFrame = true)
    {
        win = std::make_unique<MainWindowFixture>();
        WriteRecentList("URLCOMBO", "COMBO", kHistory);
        if (withFrame)
            AddFrameFile(win->picture(QStringLiteral("a.gif"), 10, 10, Qt::red));
        win->w->show();
    }

    // The user's pick of "Go To URL".
    void PickGoToUrl()
    {
        QComboBox *c = win->w->cmbCollision;
        c->setCurrentIndex(2);
        emit c->activated(2);
    }

    // The dialog released by OK or Cancel is gone once events have run.
    static void LetUnloadFinish() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

private slots:
    void cleanup()
    {
        if (frmURL *d = frmURL::existing())
            d->Form_Unload();
        LetUnloadFinish();
        win.reset();
    }

    void layout()
    {
        Open();
        PickGoToUrl();
        frmURL *d = frmURL::existing();
        QVERIFY(d);
        QCOMPARE(d->windowTitle(), QStringLiteral("Choose URL"));
        QCOMPARE(d->Label1->text(), QStringLiteral("Please enter the URL address below"));
        QCOMPARE(d->Label1->buddy(), d->cmbURL);
        QCOMPARE(d->cmdOk->text(), QStringLiteral("&Ok"));
        QCOMPARE(d->cmdCancel->text(), QStringLiteral("&Cancel"));
        QVERIFY(d->cmbURL->isEditable());
        QVERIFY(!d->isModal());
        // Centred on the main window.
        const QWidget &m = *win->w;
        QCOMPARE(d->x(), m.x() + (m.width() - d->width()) / 2);
        QCOMPARE(d->y(), m.y() + (m.height() - d->height()) / 2);
    }

    void noDialogWithoutFramesOrForOtherChoices()
    {
        Open(false);
        PickGoToUrl();
        QVERIFY(!frmURL::existing());
        win->w->cmbCollision->setCurrentIndex(1);
        AddFrameFile(win->picture(QStringLiteral("b.gif"), 10, 10, Qt::red));
        win->w->cmbCollision->setCurrentIndex(0);
        QVERIFY(!frmURL::existing());
    }

    // OK: the address replaces the third entry's text, moves to the top of
    // the history and the dialog is released; the next opening prefills it.
    void okSetsTheCollisionLink()
    {
        Open();
        PickGoToUrl();
        frmURL *d = frmURL::existing();
        QVERIFY(d && d->isVisible());
        QCOMPARE(d->cmbURL->currentText(), QString());  // nothing chosen before
        QCOMPARE(Items(d->cmbURL), kHistory);

        d->cmbURL->setEditText(QStringLiteral("http://hit.example/"));
        ProjectDirty = false;
        d->cmdOk->click();
        QVERIFY(!frmURL::existing());
        QCOMPARE(win->w->cmbCollision->itemText(2), QStringLiteral("http://hit.example/"));
        QCOMPARE(win->w->cmbCollision->currentText(), QStringLiteral("http://hit.example/"));
        QCOMPARE(LoadRecentList("URLCOMBO", "COMBO"),
                 (QStringList{"http://hit.example/", "http://a.example/", "http://b.example/"}));
        QVERIFY(ProjectDirty);  // the collision link belongs to the project
        // The project and the applet text read the link from there.
        QCOMPARE(win->w->ReadFields().cmbCollision.items.value(2), QStringLiteral("http://hit.example/"));
        LetUnloadFinish();

        PickGoToUrl();
        d = frmURL::existing();
        QVERIFY(d);
        QCOMPARE(d->cmbURL->currentText(), QStringLiteral("http://hit.example/"));
        QCOMPARE(Items(d->cmbURL).first(), QStringLiteral("http://hit.example/"));
    }

    void cancelKeepsTheCollisionLink()
    {
        Open();
        win->w->cmbCollision->setItemText(2, QStringLiteral("http://old.example/"));
        PickGoToUrl();
        frmURL *d = frmURL::existing();
        QVERIFY(d);
        QCOMPARE(d->cmbURL->currentText(), QStringLiteral("http://old.example/"));
        d->cmbURL->setEditText(QStringLiteral("http://other.example/"));
        d->cmdCancel->click();
        QVERIFY(!frmURL::existing());
        QCOMPARE(win->w->cmbCollision->itemText(2), QStringLiteral("http://old.example/"));
        QCOMPARE(LoadRecentList("URLCOMBO", "COMBO"), kHistory);
    }

    // OK with an empty box only hides the dialog; it stays loaded.
    void okWithoutAnAddressHides()
    {
        Open();
        PickGoToUrl();
        frmURL *d = frmURL::existing();
        d->cmdOk->click();
        QCOMPARE(frmURL::existing(), d);
        QVERIFY(!d->isVisible());
        QCOMPARE(win->w->cmbCollision->itemText(2), QStringLiteral("Go To URL"));
        QCOMPARE(LoadRecentList("URLCOMBO", "COMBO"), kHistory);
        // Brought up again, the list is the history once, not twice.
        PickGoToUrl();
        QVERIFY(d->isVisible());
        QCOMPARE(Items(d->cmbURL), kHistory);
    }

    // The dialog compares exactly: the address in capitals is a new entry,
    // committed as typed even when the user leaves the box for the button.
    // The address is committed exactly as typed: letter case counts, and
    // nothing completes it to a longer history entry.
    void commitIsExact_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("enter");  // Enter pressed in the box first
        QTest::newRow("capitals") << "HTTP://A.EXAMPLE/" << false;
        QTest::newRow("capitals, Enter") << "HTTP://A.EXAMPLE/" << true;
        QTest::newRow("beginning of an entry") << "http://a" << false;
        QTest::newRow("beginning of an entry, Enter") << "http://a" << true;
    }

    void commitIsExact()
    {
        QFETCH(QString, typed);
        QFETCH(bool, enter);
        Open();
        QVERIFY(QTest::qWaitForWindowActive(win->w.get()));
        PickGoToUrl();
        frmURL *d = frmURL::existing();
        d->activateWindow();
        QTRY_VERIFY(d->isActiveWindow());
        d->cmbURL->setFocus();
        QCOMPARE(QApplication::focusWidget(), d->cmbURL);
        QTest::keyClicks(d->cmbURL, typed);
        if (enter) {
            QTest::keyClick(d->cmbURL, Qt::Key_Return);
            QCOMPARE(d->cmbURL->currentText(), typed);
            QVERIFY(frmURL::existing());
        }
        QTest::keyClick(d->cmbURL, Qt::Key_Tab);  // on to the OK button
        QCOMPARE(QApplication::focusWidget(), d->cmdOk);
        QCOMPARE(d->cmbURL->currentText(), typed);
        QTest::mouseClick(d->cmdOk, Qt::LeftButton);
        QVERIFY(!frmURL::existing());
        QCOMPARE(win->w->cmbCollision->itemText(2), typed);
        QCOMPARE(LoadRecentList("URLCOMBO", "COMBO"), (QStringList{typed, "http://a.example/", "http://b.example/"}));
    }

    // Switching to the main window and back keeps what the user typed and
    // does not load the history again.
    void switchingWindowsKeepsTheTypedAddress()
    {
        Open();
        PickGoToUrl();
        frmURL *d = frmURL::existing();
        d->cmbURL->setEditText(QStringLiteral("http://typed.example/"));
        for (int i = 0; i < 2; ++i) {
            win->w->activateWindow();
            QTRY_VERIFY(win->w->isActiveWindow());
            d->activateWindow();
            QTRY_VERIFY(d->isActiveWindow());
        }
        // Picking "Go To URL" again while it is open only brings it forward.
        PickGoToUrl();
        QCOMPARE(frmURL::existing(), d);
        QCOMPARE(d->cmbURL->currentText(), QStringLiteral("http://typed.example/"));
        QCOMPARE(Items(d->cmbURL), kHistory);
        d->cmdOk->click();
        QCOMPARE(LoadRecentList("URLCOMBO", "COMBO").size(), 3);
    }

    // The close box unloads like Cancel.
    void closeBoxUnloads()
    {
        Open();
        PickGoToUrl();
        frmURL *d = frmURL::existing();
        d->cmbURL->setEditText(QStringLiteral("http://x.example/"));
        d->close();
        QVERIFY(!frmURL::existing());
        QCOMPARE(win->w->cmbCollision->itemText(2), QStringLiteral("Go To URL"));
    }
};

QTEST_MAIN(TestUrlDialog)
#include "tst_urldialog.moc"
