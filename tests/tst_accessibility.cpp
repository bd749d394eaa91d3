// What a screen reader meets: every control a user can reach in any window of
// the program tells its name, fields and lists by their labels (not by the
// value they hold), and the background colour is chosen from the keyboard.
#include "applet/frmbrowser.h"
#include "applet/frmcompile.h"
#include "editor/framestrip.h"
#include "editor/frmurl.h"
#include "gif/frmgif89a.h"
#include "images/frmfiles.h"
#include "images/frmimageproc.h"
#include "mainwindow_fixture.h"
#include "platform/accessible.h"
#include "publish/frmupload.h"
#include "shell/clicklabel.h"
#include "shell/frmabout.h"
#include "shell/frmtutorial.h"
#include "shell/settings.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QColorDialog>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QTabWidget>
#include <QtTest>

namespace {

// The way a control is shown in a failure: its object path, role and class;
// an item of a list or tree by the control that holds it.
QString Describe(QAccessibleInterface *a)
{
    if (!a->object())
        return (a->parent() ? Describe(a->parent()) : QString()) + QStringLiteral(" > item [role %1]").arg(int(a->role()));
    QStringList path;
    for (QObject *o = a->object(); o; o = o->parent())
        if (!o->objectName().isEmpty())
            path.prepend(o->objectName());
    return QStringLiteral("%1 [role %2] %3")
        .arg(path.join(QLatin1Char('/')))
        .arg(int(a->role()))
        .arg(QLatin1String(a->object()->metaObject()->className()));
}

// Every focusable control shown to the user that has no name, or whose name
// is only the value it holds (a list announced as "Overlap"), walking the
// accessibility tree from the window down as an assistive tool does.
void Unnamed(QAccessibleInterface *a, QStringList &out, int depth = 0)
{
    if (!a || depth > 40)
        return;
    const QAccessible::State s = a->state();
    if (s.invisible)
        return;  // nor anything inside it
    const QString name = a->text(QAccessible::Name).trimmed();
    const QString value = a->text(QAccessible::Value).trimmed();
    if (s.focusable && name.isEmpty())
        out << Describe(a);
    else if (s.focusable && a->role() == QAccessible::ComboBox && !value.isEmpty() && name == value)
        out << Describe(a) + QStringLiteral(" named by its value \"%1\"").arg(value);
    for (int i = 0; i < a->childCount(); ++i)
        Unnamed(a->child(i), out, depth + 1);
}

QStringList UnnamedIn(QWidget *window)
{
    QStringList out;
    Unnamed(QAccessible::queryAccessibleInterface(window), out);
    return out;
}

QString NameOf(QObject *o)
{
    QAccessibleInterface *a = QAccessible::queryAccessibleInterface(o);
    return a ? a->text(QAccessible::Name) : QStringLiteral("<none>");
}

} // namespace

class TestAccessibility : public QObject {
    Q_OBJECT

    std::unique_ptr<MainWindowFixture> main;

    // A main window with one frame, so that every page shows its controls.
    void Open()
    {
        main = std::make_unique<MainWindowFixture>();
        AddFrameFile(main->picture(QStringLiteral("a.gif"), 12, 10, Qt::red));
        main->w->show();
        main->w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(main->w.get()));
    }

private slots:
    void cleanup()
    {
        SetModalHandler({});
        if (frmURL *d = frmURL::existing())
            d->Form_Unload();
        delete frmFiles::existing();
        delete frmImageProc::existing();
        if (frmAbout::isLoaded())
            frmAbout::instance()->Form_Unload();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        main.reset();
    }

    // A caption's name: without the access-key marks and the blanks around it.
    void labelNames_data()
    {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("name");
        QTest::newRow("access key") << "&Host" << "Host";
        QTest::newRow("inner access key") << "D&isposal:" << "Disposal:";
        QTest::newRow("trailing blank") << "On Collision " << "On Collision";
        QTest::newRow("doubled ampersand") << "Save && &Quit" << "Save & Quit";
        QTest::newRow("ampersand last") << "Odd&" << "Odd";
        QTest::newRow("line break") << "Delay Before\nRestarting" << "Delay Before Restarting";
    }
    void labelNames()
    {
        QFETCH(QString, caption);
        QFETCH(QString, name);
        QCOMPARE(LabelName(caption), name);
    }

    // Each window of the program, walked whole: no reachable control is nameless.
    void everyControlHasAName_data()
    {
        QTest::addColumn<QString>("window");
        const char *pages[] = {"Frames", "Effects", "Properties", "URL", "Advanced", "Control Panel", "Preview",
                               "Options"};
        for (int page = 0; page < 8; ++page)
            QTest::addRow("main window, page %s", pages[page]) << QStringLiteral("main:%1").arg(page);
        for (const char *w : {"file manager", "conversion", "upload", "compile", "export", "browser chooser",
                              "URL dialog", "tutorial", "about"})
            QTest::newRow(w) << QString::fromLatin1(w);
    }
    void everyControlHasAName()
    {
        QFETCH(QString, window);
        Open();
        QStringList unnamed;
        auto walk = [&](QWidget *w) {
            w->show();
            QVERIFY(QTest::qWaitForWindowExposed(w));
            unnamed = UnnamedIn(w);
        };
        if (window.startsWith(QLatin1String("main:"))) {
            main->w->tabMain->setCurrentIndex(window.mid(5).toInt());
            walk(main->w.get());
        } else if (window == QLatin1String("file manager")) {
            main->w->txtOptions[0]->setText(main->program.path());
            walk(frmFiles::instance());
        } else if (window == QLatin1String("conversion")) {
            walk(frmImageProc::instance());
        } else if (window == QLatin1String("upload")) {
            frmUpload up(main->w.get());
            up.Form_Load();  // lists the frame and the applet's class files
            walk(&up);
        } else if (window == QLatin1String("compile")) {
            frmCompile::instance()->Form_Load();
            walk(frmCompile::instance());
            frmCompile::instance()->hide();
        } else if (window == QLatin1String("export")) {
            frmGif89a dlg;
            dlg.Form_Load();
            walk(&dlg);
        } else if (window == QLatin1String("browser chooser")) {
            frmBrowser chooser;
            chooser.Form_Load();
            walk(&chooser);
        } else if (window == QLatin1String("URL dialog")) {
            main->w->cmbCollision->setCurrentIndex(2);
            emit main->w->cmbCollision->activated(2);
            QVERIFY(frmURL::existing());
            walk(frmURL::existing());
        } else if (window == QLatin1String("tutorial")) {
            frmTutorial dlg(main->w.get());
            dlg.Form_Load();
            walk(&dlg);
        } else if (window == QLatin1String("about")) {
            frmAbout::instance()->Form_Load();
            walk(frmAbout::instance());
        }
        QVERIFY2(unnamed.isEmpty(), qPrintable(QStringLiteral("without a name:\n  ") + unnamed.join("\n  ")));
    }

    // The lists and address boxes are told by their labels, while the item or
    // address they show stays their value.
    void fieldsAreNamedByTheirLabels_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("typed");  // typed into an address box; otherwise Down picks the next item
        QTest::newRow("On Collision") << "cmbCollision" << "On Collision" << "";
        QTest::newRow("Behavior at Edge") << "cmbWrap" << "Behavior at Edge" << "";
        QTest::newRow("Horz Direction") << "cmbDirection(0)" << "Horz Direction" << "";
        QTest::newRow("Vert Direction") << "cmbDirection(1)" << "Vert Direction" << "";
        QTest::newRow("Rollover Animation") << "cmbRollover" << "Rollover Animation" << "";
        QTest::newRow("Transitions") << "cmbTransitions" << "Transitions" << "";
        QTest::newRow("URL") << "cmbURL" << "URL" << "http://a.example/x?y=1&z=2";
        QTest::newRow("Frame URL") << "cmbFrameURL" << "Frame URL" << "http://frame.example/";
        QTest::newRow("End URL") << "cmbEndURL" << "End URL" << "http://end.example/";
    }
    void fieldsAreNamedByTheirLabels()
    {
        QFETCH(QString, control);
        QFETCH(QString, name);
        QFETCH(QString, typed);
        Open();
        auto *box = main->w->findChild<QComboBox *>(control);
        QVERIFY(box);
        // Show the page that holds it.
        QWidget *page = box;
        while (page && main->w->tabMain->indexOf(page) < 0)
            page = page->parentWidget();
        QVERIFY(page);
        main->w->tabMain->setCurrentWidget(page);
        box->setFocus();
        QTRY_VERIFY(box->hasFocus());
        if (typed.isEmpty()) {
            QTest::keyClick(box, Qt::Key_Down);
        } else {
            box->lineEdit()->selectAll();
            QTest::keyClicks(box->lineEdit(), typed);
        }
        const QString shown = box->isEditable() ? box->lineEdit()->text() : box->currentText();
        QVERIFY(!shown.isEmpty());
        QAccessibleInterface *a = QAccessible::queryAccessibleInterface(box);
        QCOMPARE(a->role(), QAccessible::ComboBox);
        QCOMPARE(a->text(QAccessible::Name), name);
        QCOMPARE(a->text(QAccessible::Value), shown);
        if (box->isEditable()) {  // the text field inside is the same field
            QCOMPARE(NameOf(box->lineEdit()), name);
            QCOMPARE(a->childCount(), 2);
            QCOMPARE(a->child(1)->object(), box->lineEdit());
        }
        QCOMPARE(a->child(0)->object(), box->view());  // the drop-down list
        // The assistive tool's "open" shows the list, as a click does (an
        // address box without a history has no list to show).
        QVERIFY(a->actionInterface());
        QVERIFY(a->actionInterface()->actionNames().contains(QAccessibleActionInterface::showMenuAction()));
        if (box->count() > 0) {
            a->actionInterface()->doAction(QAccessibleActionInterface::showMenuAction());
            QTRY_VERIFY(box->view()->isVisible());
            box->hidePopup();
        }
    }

    // The lists and boxes of the dialogs, by their labels too, with what the
    // user typed or what the list shows as value.
    void dialogBoxesAreNamedByTheirLabels()
    {
        Open();
        auto check = [](QComboBox *box, const QString &name) {
            QAccessibleInterface *a = QAccessible::queryAccessibleInterface(box);
            QCOMPARE(a->text(QAccessible::Name), name);
            QCOMPARE(a->text(QAccessible::Value), box->currentText());
        };
        {
            frmGif89a dlg;
            dlg.Form_Load();
            check(dlg.cmbDisposal, QStringLiteral("Disposal:"));
            check(dlg.cmbPalette, QStringLiteral("Local Palette:"));
        }
        {
            frmBrowser chooser;
            chooser.Form_Load();
            chooser.show();
            QVERIFY(QTest::qWaitForWindowExposed(&chooser));
            QTest::keyClicks(chooser.cmbBrowser->lineEdit(), QStringLiteral("/usr/bin/browser"));
            check(chooser.cmbBrowser, QStringLiteral("Browser"));
            QVERIFY(QAccessible::queryAccessibleInterface(chooser.cmbBrowser)
                        ->text(QAccessible::Description).startsWith(QLatin1String("Use this screen")));
        }
        main->w->cmbCollision->setCurrentIndex(2);
        emit main->w->cmbCollision->activated(2);
        frmURL *d = frmURL::existing();
        QVERIFY(d);
        QTest::keyClicks(d->cmbURL->lineEdit(), QStringLiteral("http://collide.example/"));
        check(d->cmbURL, QStringLiteral("Please enter the URL address below"));
    }

    // The upload window: the host box by its label; each row of the file
    // list by the file it lists, a missing one as such.
    void uploadWindowNamesHostAndRows()
    {
        Open();
        WriteIniString(QStringLiteral("HOSTCOMBO"), QStringLiteral("COMBO0"), QStringLiteral("ftp.example.org"));
        frmUpload up(main->w.get());
        up.Form_Load();
        up.show();
        QVERIFY(QTest::qWaitForWindowExposed(&up));
        QCOMPARE(up.cmbHost->currentText(), QStringLiteral("ftp.example.org"));
        QAccessibleInterface *host = QAccessible::queryAccessibleInterface(up.cmbHost);
        QCOMPARE(host->text(QAccessible::Name), QStringLiteral("Host"));
        QCOMPARE(host->text(QAccessible::Value), QStringLiteral("ftp.example.org"));

        const QString frame = CurrentSequence().FrameList[1].ImageFile;
        QAccessibleInterface *list = QAccessible::queryAccessibleInterface(up.lstFilesToSend);
        QCOMPARE(list->text(QAccessible::Name), QStringLiteral("File"));
        QStringList rows;
        for (int i = 0; i < list->childCount(); ++i)
            rows << list->child(i)->text(QAccessible::Name);
        QCOMPARE(rows.size(), up.lstFilesToSend->count());
        QVERIFY2(rows.contains(QDir::toNativeSeparators(frame)) || rows.contains(frame), qPrintable(rows.join('|')));
        for (int i = 0; i < up.lstFilesToSend->count(); ++i) {
            const QString text = up.lstFilesToSend->item(i)->text();
            QCOMPARE(rows[i], text == QLatin1String("\t") ? QStringLiteral("File not found") : text.section('\t', 0, 0).trimmed());
        }

        up.reject();
    }

    // The file manager's file-name box by its label, whatever path it shows.
    void fileManagerNamesTheFileNameBox()
    {
        Open();
        main->w->txtOptions[0]->setText(main->program.path());
        frmFiles *files = frmFiles::instance();
        files->show();
        QVERIFY(QTest::qWaitForWindowExposed(files));
        QListWidgetItem *item = nullptr;
        for (int i = 0; i < files->File1->count() && !item; ++i)
            if (files->File1->item(i)->text() == QLatin1String("a.gif"))
                item = files->File1->item(i);
        QVERIFY(item);
        QTest::mouseClick(files->File1->viewport(), Qt::LeftButton, {}, files->File1->visualItemRect(item).center());
        QVERIFY(files->txtFile->text().endsWith(QLatin1String("a.gif")));
        QCOMPARE(NameOf(files->txtFile), QStringLiteral("File Name"));
        QCOMPARE(NameOf(files->cmbTypes), QStringLiteral("List Files of Type"));
        QCOMPARE(NameOf(files->Drive1), QStringLiteral("Drives"));
    }

    // Tab from the height field reaches the colour picture, which shows its
    // focus; Space or Enter opens the colour dialog a click opens.
    void colourFromTheKeyboard_data()
    {
        QTest::addColumn<int>("key");  // 0: a mouse click
        QTest::newRow("Space") << int(Qt::Key_Space);
        QTest::newRow("Return") << int(Qt::Key_Return);
        QTest::newRow("keypad Enter") << int(Qt::Key_Enter);
        QTest::newRow("click") << 0;
    }
    void colourFromTheKeyboard()
    {
        QFETCH(int, key);
        Open();
        frmMain &w = *main->w;
        w.tabMain->setCurrentIndex(2);
        w.txtprop[1]->setFocus();
        QTRY_VERIFY(w.txtprop[1]->hasFocus());
        QTest::keyClick(w.txtprop[1], Qt::Key_Tab);
        QTRY_VERIFY(w.Image7->hasFocus());
        QCOMPARE(NameOf(w.Image7), QStringLiteral("Choose Background Color"));

        // The focus frame: the picture's edge in the highlight colour, only while focused.
        const QColor highlight = w.Image7->palette().color(QPalette::Highlight);
        QCOMPARE(w.Image7->grab().toImage().pixelColor(1, 1), highlight);

        int dialogs = 0;
        SetModalHandler([&dialogs](QDialog *d) {
            auto *dlg = qobject_cast<QColorDialog *>(d);
            if (!dlg)
                return int(QDialog::Rejected);
            ++dialogs;
            dlg->setCurrentColor(QColor(5, 10, 200));
            dlg->accept();
            return dlg->result();
        });
        if (key)
            QTest::keyClick(w.Image7, Qt::Key(key), key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
        else
            QTest::mouseClick(w.Image7, Qt::LeftButton);
        QCOMPARE(dialogs, 1);
        QCOMPARE(w.txtprop[2]->text(), QStringLiteral("5,10,200"));
        QCOMPARE(w.Picture2->palette().color(QPalette::Window), QColor(5, 10, 200));

        // Tab goes on to the address box; the frame is gone.
        QTest::keyClick(w.Image7, Qt::Key_Tab);
        QTRY_VERIFY(!w.Image7->hasFocus());
        QVERIFY(w.Image7->grab().toImage().pixelColor(1, 1) != highlight);
    }

    // A cancelled dialog opened from the keyboard changes nothing; other keys
    // open nothing.
    void colourKeysThatDoNotChoose()
    {
        Open();
        frmMain &w = *main->w;
        w.tabMain->setCurrentIndex(2);
        w.Image7->setFocus();
        QTRY_VERIFY(w.Image7->hasFocus());
        int dialogs = 0;
        SetModalHandler([&dialogs](QDialog *) { ++dialogs; return int(QDialog::Rejected); });
        ProjectDirty = false;
        QTest::keyClick(w.Image7, Qt::Key_Space);
        QCOMPARE(dialogs, 1);
        QVERIFY(w.txtprop[2]->text().isEmpty());
        QVERIFY(!ProjectDirty);
        QTest::keyClick(w.Image7, Qt::Key_A);
        QTest::keyClick(w.Image7, Qt::Key_Space, Qt::ControlModifier);
        QCOMPARE(dialogs, 1);
    }
};

QTEST_MAIN(TestAccessibility)
#include "tst_accessibility.moc"
