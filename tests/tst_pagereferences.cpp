// Every file the applet text names is found by the URL rules a browser
// applies, whatever characters its name holds: in the Output text (a page
// beside the project), in the browser preview and in the in-window preview.
#include "applet/frmcompile.h"
#include "applet/references.h"
#include "mainwindow_fixture.h"
#include "platform/appletcontainer.h"
#include "project/mainwindow.h"
#include "publish/appletscan.h"
#include "shell/settings.h"

#include <QCheckBox>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QLineEdit>
#include <QRegularExpression>
#include <QTabWidget>
#include <QUrl>
#include <QtTest>

namespace {

class FakeContainer : public AppletContainer {
public:
    bool Ready() const override { return true; }
    bool Start() override { return true; }
    void Stop() override {}
};

// An attribute value as the browser reads it: entities replaced.
QString attributeText(QString v)
{
    v.replace(QStringLiteral("&quot;"), QStringLiteral("\""));
    v.replace(QStringLiteral("&lt;"), QStringLiteral("<"));
    v.replace(QStringLiteral("&gt;"), QStringLiteral(">"));
    v.replace(QStringLiteral("&amp;"), QStringLiteral("&"));
    return v;
}

QString param(const QString &text, const QString &name)
{
    const QRegularExpression line(QStringLiteral("<param name=\"") + QRegularExpression::escape(name)
                                  + QStringLiteral("\" value=\"([^\"]*)\""));
    const auto m = line.match(text);
    return m.hasMatch() ? attributeText(m.captured(1)) : QString();
}

// The local file a reference names, resolved against base (a file URL) by
// the URL rules: a "#" starts a fragment, a "?" a query, %-escapes are read.
QString resolve(const QUrl &base, const QString &ref)
{
    const QUrl url = base.resolved(QUrl(ref));
    return url.isLocalFile() ? url.toLocalFile() : QString();
}

} // namespace

class TestPageReferences : public QObject {
    Q_OBJECT
private slots:
    void init() { ResetAnimations(); }
    void cleanup()
    {
        SetModalHandler({});
        DocumentPath.clear();
    }

    void everyReferenceNamesItsFile_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("mode");
        const QStringList names{QStringLiteral("hash#1"),    QStringLiteral("q?x"),     QStringLiteral("pct%41"),
                                QStringLiteral("pct%zz"),    QStringLiteral("comma, y"), QStringLiteral("a blank"),
                                QStringLiteral("bild_ä"), QStringLiteral("this & that")};
        for (const QString &mode : {QStringLiteral("Output"), QStringLiteral("browser preview"),
                                    QStringLiteral("in-window preview")})
            for (const QString &name : names)
                QTest::addRow("%s, %s", qPrintable(mode), qPrintable(name)) << name << mode;
    }

    void everyReferenceNamesItsFile()
    {
        QFETCH(QString, name);
        QFETCH(QString, mode);
        MainWindowFixture main;
        frmMain &w = *main.w;
        const QString proj = main.program.file(QStringLiteral("proj"));
        const QString doc = proj + QStringLiteral("/show.vk3");
        DocumentPath = doc;
        w.setWindowTitle(ProgramTitle + QStringLiteral(" - ") + doc);

        // Each file holds its own path, so a reference that finds another
        // file ("pct%41" read as "pctA") is told apart.
        const auto file = [&](const QString &rel) {
            const QString path = proj + QLatin1Char('/') + rel;
            if (!WriteFileBytes(path, rel.toUtf8()))
                return QString();
            return path;
        };
        file(QStringLiteral("pctA.gif"));  // what "pct%41" would name unescaped
        const QString frame1 = file(name + QStringLiteral(".gif"));
        const QString frame2 = file(QStringLiteral("dir ") + name + QStringLiteral("/") + name + QStringLiteral(".gif"));
        const QString sound = file(QStringLiteral("snd ") + name + QStringLiteral("/") + name + QStringLiteral(".au"));
        const QString hit = file(name + QStringLiteral(".au"));
        const QString bg = file(QStringLiteral("bg/") + name + QStringLiteral(".gif"));
        const QString end = file(name + QStringLiteral(" end.gif"));
        const QString classes = proj + QStringLiteral("/cl ") + name;
        for (const QString &c : AnimationClasses() + ControlPanelClasses()) {
            QVERIFY(WriteFileBytes(classes + QLatin1Char('/') + c, "class"));
            QVERIFY(WriteFileBytes(main.program.file(c), "class"));
        }
        QVERIFY(!frame1.isEmpty() && !frame2.isEmpty() && !sound.isEmpty() && !hit.isEmpty() && !bg.isEmpty());

        // The frame strip takes no name with "?" (it reads as a pattern), but
        // a project file read from disk holds such names: the frames are put
        // in place in the sequence as the reader does.
        AddFrameFile(file(QStringLiteral("one.gif")));
        AddFrameFile(file(QStringLiteral("two.gif")));
        QCOMPARE(CurrentSequence().FrameCount(), 2);
        CurrentSequence().FrameList[1].ImageFile = frame1;
        CurrentSequence().FrameList[2].ImageFile = frame2;
        w.txtprop[0]->setText(QStringLiteral("200"));
        w.txtprop[1]->setText(QStringLiteral("100"));
        w.txtprop[3]->setText(MakeReference(bg));  // as the browse button fills it
        w.txtprop[4]->setText(sound);
        w.txtCollSound->setText(hit);
        w.txtEndImage->setText(end);
        w.txtOptions[2]->setText(classes);
        w.chkcntSpeed->setChecked(true);  // a second applet with the same code base

        QString text;
        QUrl base;
        if (mode == QLatin1String("Output")) {
            SetModalHandler([](QDialog *d) {
                if (auto *c = qobject_cast<frmCompile *>(d))
                    c->vabtn1_Click();
                return int(QDialog::Accepted);
            });
            w.elatool_Click(5);
            text = QGuiApplication::clipboard()->text();
            base = QUrl::fromLocalFile(proj + QStringLiteral("/page.htm"));  // the user's page beside the project
        } else if (mode == QLatin1String("browser preview")) {
            WriteIniString(QStringLiteral("General"), QStringLiteral("Disable DDE"), QStringLiteral("yes"));
            WriteIniString(QStringLiteral("File Locations"), QStringLiteral("Default Browser"),
                           QStringLiteral("/bin/true"));
            w.elatool_Click(0);
            const QStringList pages = QDir(TempDir()).entryList({QStringLiteral("vk*.htm")}, QDir::Files);
            QCOMPARE(pages.size(), 1);
            const QString page = TempDir() + QLatin1Char('/') + pages.first();
            text = QString::fromLocal8Bit(ReadFileBytes(page));
            base = QUrl::fromLocalFile(page);
        } else {
            FakeContainer fake;
            w.SetPreviewContainer(&fake);
            w.tabMain->setCurrentIndex(frmMain::PagePreview);
            w.cmdPreview_Click();
            text = QString::fromLocal8Bit(ReadFileBytes(fake.Page()));
            base = QUrl::fromLocalFile(fake.Page());
            w.SetPreviewContainer(nullptr);
        }
        QVERIFY2(text.contains(QLatin1String("</APPLET>")), qPrintable(text));

        // Each value names its files; a list is split at its commas.
        const QList<QPair<QString, QStringList>> expected{
            {QStringLiteral("imagelist_0"), {frame1, frame2}}, {QStringLiteral("soundtrack"), {sound}},
            {QStringLiteral("collision_Sound"), {hit}},        {QStringLiteral("background"), {bg}},
            {QStringLiteral("endimage"), {end}}};
        for (const auto &[key, sources] : expected) {
            const QStringList refs = param(text, key).split(QLatin1Char(','));
            QCOMPARE(refs.size(), sources.size());
            for (qsizetype i = 0; i < refs.size(); ++i) {
                const QString ref = refs[i].trimmed();
                const QString found = resolve(base, ref);
                QVERIFY2(QFileInfo(found).isFile(), qPrintable(key + ": " + ref + " -> " + found));
                QCOMPARE(ReadFileBytes(found), ReadFileBytes(sources[i]));
            }
        }

        // The code base of both applets leads to their class files.
        static const QRegularExpression opening(QStringLiteral("<APPLET CodeBase=\"([^\"]*)\" Code=\"([^\"]*)\""));
        int applets = 0;
        for (auto it = opening.globalMatch(text); it.hasNext(); ++applets) {
            const auto m = it.next();
            QString codeBase = attributeText(m.captured(1));
            if (!codeBase.endsWith(QLatin1Char('/')))
                codeBase += QLatin1Char('/');
            const QUrl folder = base.resolved(QUrl(codeBase));
            QCOMPARE(QDir(folder.toLocalFile()).absolutePath(), QDir(classes).absolutePath());
            QVERIFY2(QFileInfo(resolve(folder, m.captured(2))).isFile(), qPrintable(m.captured(0)));
        }
        QCOMPARE(applets, 2);

        // The program's own page check reads the Output page as a browser
        // does: it finds every file too.
        if (mode == QLatin1String("Output")) {
            const QString page = proj + QStringLiteral("/page.htm");
            QVERIFY(WriteFileBytes(page, text.toUtf8()));
            for (const QString &picture : ControlPanelPictures())  // as the upload puts them beside the page
                QVERIFY(WriteFileBytes(proj + QLatin1Char('/') + picture, "picture"));
            const QStringList refs = CollectAppletRefs(text);
            QVERIFY(refs.size() >= 8);
            for (const QString &ref : refs) {
                PageProblem problem;
                QVERIFY2(IsWebAddress(ref) || !CheckAppletRef(page, ref, problem),
                         qPrintable(ref + ": " + problem.message));
            }
        }
    }

    // Names without URL characters keep today's text, byte for byte.
    void ordinaryNamesAreWrittenAsThey_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("reference");
        QTest::newRow("blank") << "/web/anim/my pics/a b.gif" << "my pics/a b.gif";
        QTest::newRow("umlaut") << "/web/anim/bild_ä.gif" << "bild_ä.gif";
        QTest::newRow("ampersand") << "/web/anim/this & that.gif" << "this & that.gif";
        QTest::newRow("semicolon, brackets, plus") << "/web/anim/a;b [1]+.gif" << "a;b [1]+.gif";
    }
    void ordinaryNamesAreWrittenAsThey()
    {
        QFETCH(QString, path);
        QFETCH(QString, reference);
        QCOMPARE(PageReference(ReferenceFor(path, QStringLiteral("/web/anim/show.vk3"), false)), reference);
        QCOMPARE(MakeFileUrl(path), QStringLiteral("file://") + path);
    }
};

QTEST_MAIN(TestPageReferences)
#include "tst_pagereferences.moc"
