// The play window's rules: the interval of "Time Between Frames" and the
// order in which play, pause, step and stop show the strip's frames.
#include "editor/playback.h"

#include <QtTest>

class TestPlay : public QObject {
    Q_OBJECT
private slots:
    void interval_data();
    void interval();
    void playShowsFramesInTurnAndPausesAndContinues();
    void stepShowsNextFrameAndWraps();
    void stepWhilePlayingStops();
    void stopKeepsPosition();
    void emptyStripShowsNothing();
    void shorterStripWrapsToFirst();
    void unknownButtonChangesNothing();
};

void TestPlay::interval_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("ms");
    QTest::newRow("empty") << "" << 200;
    QTest::newRow("design blanks") << "   " << 200;
    QTest::newRow("zero") << "0" << 200;
    QTest::newRow("double zero") << "00" << 200;
    QTest::newRow("no number") << "abc" << 200;
    QTest::newRow("plain") << "150" << 150;
    QTest::newRow("half to even down") << "150.5" << 150;
    QTest::newRow("half to even up") << "151.5" << 152;
    QTest::newRow("leading number") << "75ms" << 75;
    QTest::newRow("below a half") << "0.4" << 200;
    QTest::newRow("negative") << "-100" << 200;
    QTest::newRow("timer limit") << "65535" << 65535;
    QTest::newRow("above timer limit") << "65536" << 200;
    QTest::newRow("huge") << "1e30" << 200;
}

void TestPlay::interval()
{
    QFETCH(QString, text);
    QFETCH(int, ms);
    QCOMPARE(PlayInterval(text), ms);
}

void TestPlay::playShowsFramesInTurnAndPausesAndContinues()
{
    PlayState s;
    PlayCommand c = PlayClick(s, 0, QStringLiteral("150"));
    QCOMPARE(c.timer, PlayCommand::Start);
    QCOMPARE(c.interval, 150);
    QVERIFY(!c.stepNow);  // the first frame comes one interval later
    QVERIFY(s.PlayRunning);

    QList<int> shown;
    for (int i = 0; i < 5; ++i)
        shown << PlayTick(s, 3);
    QCOMPARE(shown, (QList<int>{1, 2, 3, 1, 2}));

    c = PlayClick(s, 0, QStringLiteral("150"));  // pause
    QCOMPARE(c.timer, PlayCommand::Stop);
    QVERIFY(!s.PlayRunning);

    c = PlayClick(s, 0, QStringLiteral("150"));  // continue
    QCOMPARE(c.timer, PlayCommand::Start);
    QCOMPARE(PlayTick(s, 3), qint16(3));
}

void TestPlay::stepShowsNextFrameAndWraps()
{
    PlayState s;
    QList<int> shown;
    for (int i = 0; i < 4; ++i) {
        const PlayCommand c = PlayClick(s, 1, QString());
        QCOMPARE(c.timer, PlayCommand::Stop);
        QVERIFY(c.stepNow);
        shown << PlayTick(s, 3);
    }
    QCOMPARE(shown, (QList<int>{1, 2, 3, 1}));
}

void TestPlay::stepWhilePlayingStops()
{
    PlayState s;
    PlayClick(s, 0, QString());
    PlayTick(s, 3);
    const PlayCommand c = PlayClick(s, 1, QString());
    QVERIFY(!s.PlayRunning);
    QCOMPARE(c.timer, PlayCommand::Stop);
    QVERIFY(c.stepNow);
    QCOMPARE(PlayTick(s, 3), qint16(2));
}

void TestPlay::stopKeepsPosition()
{
    PlayState s;
    PlayClick(s, 0, QString());
    PlayTick(s, 4);
    PlayTick(s, 4);
    const PlayCommand c = PlayClick(s, 2, QString());
    QCOMPARE(c.timer, PlayCommand::Stop);
    QVERIFY(!c.stepNow);
    QVERIFY(!s.PlayRunning);
    QCOMPARE(s.PlayPosition, qint16(2));
    PlayClick(s, 0, QString());
    QCOMPARE(PlayTick(s, 4), qint16(3));
}

void TestPlay::emptyStripShowsNothing()
{
    PlayState s;
    s.PlayPosition = 2;
    QCOMPARE(PlayTick(s, 0), qint16(0));
    QCOMPARE(s.PlayPosition, qint16(2));
}

void TestPlay::shorterStripWrapsToFirst()
{
    PlayState s;
    s.PlayPosition = 3;  // then another sequence with two frames became current
    QCOMPARE(PlayTick(s, 2), qint16(1));
    QCOMPARE(PlayTick(s, 2), qint16(2));
}

void TestPlay::unknownButtonChangesNothing()
{
    PlayState s;
    PlayClick(s, 0, QString());
    const PlayCommand c = PlayClick(s, 7, QString());
    QCOMPARE(c.timer, PlayCommand::Keep);
    QVERIFY(!c.stepNow);
    QVERIFY(s.PlayRunning);
}

QTEST_GUILESS_MAIN(TestPlay)
#include "tst_play.moc"
