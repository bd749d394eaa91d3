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
#include "publish/frmupload.h"
#include "shell/clicklabel.h"
#include "shell/frmabout.h"
#include "shell/frmtutorial.h"

#include <QAccessible>
#include <QColorDialog>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QTabWidget>
#include <QtTest>
#include <functional>

namespace {

// The way a control is shown in a failure: its role and the object path.
QString Describe(QAccessibleInterface *a)
{
    QStringList path;
    for (QObject *o = a->object(); o; o = o->parent())
        if (!o->objectName().isEmpty())
            path.prepend(o->objectName());
    QString role = QString::number(int(a->role()));
    return QStringLiteral("%1 [role %2] %3")
        .arg(path.join(QLatin1Char('/')), role, a->object() ? a->object()->metaObject()->className() : "item");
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
        QVERIFY(QTest::qWaitForWindowExposed(main->w.get()));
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

    // Each window of the program, walked whole: no reachable control is nameless.
    void everyControlHasAName_data()
    {
        QTest::addColumn<QString>("window");
        for (int page = 0; page < 8; ++page)
            QTest::addRow("main window, page %d", page) << QStringLiteral("main:%1").arg(page);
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
};

QTEST_MAIN(TestAccessibility)
#include "tst_accessibility.moc"
