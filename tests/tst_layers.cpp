// The folders stand in layers, and every include arrow runs downwards:
// platform/ at the ground, then shell/, project/, applet/ and gif/, images/
// and publish/, editor/ on top. No file includes a header from a folder
// above its own: windows reach the main window through project/mainwindow.h,
// and start-up through the procedures shell/startup.h declares, both
// implemented in editor/.
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QtTest>

namespace {

const QHash<QString, int> Layer = {
    {"platform", 0}, {"resources", 0}, {"shell", 1}, {"project", 2}, {"applet", 3},
    {"gif", 3},      {"images", 4},    {"publish", 4}, {"editor", 5},
};

} // namespace

class TestLayers : public QObject {
    Q_OBJECT
private slots:
    void includesRunDownwards()
    {
        const QDir root(QStringLiteral(VELK_SOURCE_DIR));
        const QRegularExpression include(QStringLiteral("^\\s*#\\s*include\\s+\"([a-z]+)/([^\"]+)\""),
                                         QRegularExpression::MultilineOption);
        QStringList upwards;
        int files = 0;
        for (auto it = Layer.cbegin(); it != Layer.cend(); ++it) {
            QDirIterator dir(root.filePath(it.key()), {"*.cpp", "*.h"}, QDir::Files);
            while (dir.hasNext()) {
                const QString path = dir.next();
                const QString file = root.relativeFilePath(path);
                QFile f(path);
                QVERIFY2(f.open(QIODevice::ReadOnly), qPrintable(file));
                ++files;
                const QString text = QString::fromUtf8(f.readAll());
                for (auto m = include.globalMatch(text); m.hasNext();) {
                    const auto match = m.next();
                    const QString folder = match.captured(1);
                    const QString target = folder + '/' + match.captured(2);
                    if (Layer.contains(folder) && Layer.value(folder) > it.value())
                        upwards << file + QStringLiteral(" -> ") + target;
                }
            }
        }
        QVERIFY(files > 50);  // the tree was found
        upwards.sort();
        QVERIFY2(upwards.isEmpty(), qPrintable(upwards.join(QLatin1Char('\n'))));
    }
};

QTEST_GUILESS_MAIN(TestLayers)
#include "tst_layers.moc"
