/*
 * Checks that an animation's frame count follows the value set, even back to zero, while its frame
 * list still holds one entry.
 */
#include "project/model.h"

#include <QtTest>

class TestModel : public QObject {
    Q_OBJECT
private slots:
    void frameCountIsExplicit()
    {
        Animation a;
        QCOMPARE(a.FrameCount(), 0);
        a.SetFrameCount(2);
        QCOMPARE(a.FrameCount(), 2);
        a.SetFrameCount(0);
        QCOMPARE(a.FrameCount(), 0);
        QCOMPARE(a.FrameList.size(), 1);
    }
};

QTEST_GUILESS_MAIN(TestModel)
#include "tst_model.moc"
