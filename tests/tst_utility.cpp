// Text and field helpers, and the leading-number rule.
#include "platform/busy.h"
#include "shell/numbers.h"
#include "shell/utility.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QtTest>

class TestUtility : public QObject {
    Q_OBJECT
private slots:
    void split_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("parts");
        // Empty text still gives one part, an empty one, so the expected count is 1 and not 0.
        QTest::newRow("empty") << "" << QStringList{""};
        QTest::newRow("no delimiter") << "abc" << QStringList{"abc"};
        QTest::newRow("trailing delimiter") << "a,b," << QStringList{"a", "b", ""};
        QTest::newRow("two in a row") << "a,,b" << QStringList{"a", "", "b"};
        QTest::newRow("leading delimiter") << ",a" << QStringList{"", "a"};
    }
    void split()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, parts);
        // Five stale entries, more than any row expects, show that the list is replaced: appended
        // or leftover parts would fail the comparison below.
        QStringList got{"old", "old", "old", "old", "old"};
        QCOMPARE(SplitString(text, QLatin1Char(','), got), qint32(parts.size()));
        QCOMPARE(got, parts);
    }

    void replace_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("find");
        QTest::addColumn<QString>("replacement");
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("result");
        QTest::newRow("backslashes") << "a\\b\\c" << "\\" << "/" << 1 << "a/b/c";
        // Inserted text must not be searched again, or the ampersands just written would match
        // once more.
        QTest::newRow("replacement holds find") << "a&b&c" << "&" << "&&" << 1 << "a&&b&&c";
        // Mode 0 respects case, so only the last, lower-case x is replaced; 1 and -1 both ignore
        // case.
        QTest::newRow("exact mode") << "aXax" << "x" << "-" << 0 << "aXa-";
        QTest::newRow("ignore case") << "aXax" << "x" << "-" << 1 << "a-a-";
        QTest::newRow("minus one ignores case") << "aXax" << "x" << "-" << -1 << "a-a-";
        QTest::newRow("not found") << "abc" << "z" << "-" << 1 << "abc";
        // One pass from left to right: the first two slashes become one, the third has no partner
        // left, and the result is not rescanned, which would shrink it to a/b.
        QTest::newRow("triple slash") << "a///b" << "//" << "/" << 1 << "a//b";
        QTest::newRow("empty find") << "abc" << "" << "-" << 1 << "abc";
    }
    void replace()
    {
        QFETCH(QString, text);
        QFETCH(QString, find);
        QFETCH(QString, replacement);
        QFETCH(int, mode);
        QFETCH(QString, result);
        QString v = text;
        ReplaceInPlace(v, find, replacement, qint16(mode));
        QCOMPARE(v, result);
        // ReplaceText takes no mode and ignores case, so the exact row is left out: it would give
        // a-a- instead of aXa-.
        if (mode != 0)
            QCOMPARE(ReplaceText(text, find, replacement), result);
    }

    // Both replace calls must leave the busy flag as they found it: set around ReplaceText, clear
    // around ReplaceInPlace.
    void replaceKeepsPointer()
    {
        SetBusy(true);
        ReplaceText("a\\b", "\\", "/");
        QVERIFY(IsBusy());
        SetBusy(false);
        QString s = "a\\b";
        ReplaceInPlace(s, "\\", "/", 1);
        QVERIFY(!IsBusy());
    }

    void inStrRev_data()
    {
        QTest::addColumn<int>("start");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("find");
        QTest::addColumn<int>("position");
        // Positions count from 1 and 0 means not found. A start of 0 searches the whole text, so
        // the last of these seven characters is 7.
        QTest::newRow("trailing separator") << 0 << "/a/web/" << "/" << 7;
        QTest::newRow("bare name") << 0 << "a.gif" << "/" << 0;
        QTest::newRow("empty") << 0 << "" << "/" << 0;
        QTest::newRow("case ignored") << 0 << "aXbx" << "X" << 4;
        // A start of 3 limits the search to aXb, so the match is the X at 2 and not the x at 4.
        QTest::newRow("from a start") << 3 << "aXbx" << "x" << 2;
        QTest::newRow("longer find") << 0 << "ab" << "abc" << 0;
        QTest::newRow("tab at the end") << 0 << "a\tb\t" << "\t" << 4;
    }
    void inStrRev()
    {
        QFETCH(int, start);
        QFETCH(QString, text);
        QFETCH(QString, find);
        QFETCH(int, position);
        QCOMPARE(int(InStrRev(start, text, find)), position);
    }

    void cutsAndPads_data()
    {
        QTest::addColumn<QString>("got");
        QTest::addColumn<QString>("expected");
        QTest::newRow("strip 1 of 3") << StripRight("abc", 1) << "ab";
        QTest::newRow("strip 2 of 2") << StripRight("ab", 2) << "";
        QTest::newRow("strip 2 of 1") << StripRight("a", 2) << "";
        QTest::newRow("strip 0") << StripRight("abc", 0) << "abc";
        QTest::newRow("pad hex") << PadLeft("ff", "0", 6) << "0000ff";
        QTest::newRow("pad longer") << PadLeft("1234567", "0", 6) << "1234567";
        QTest::newRow("pad first char of fill") << PadLeft("1", "xy", 3) << "xx1";
        QTest::newRow("pad empty fill") << PadLeft("1", "", 3) << "1";
        QTest::newRow("normalize capitals") << NormalizeCase("  /WEB/A.GIF ") << "/web/a.gif";
        QTest::newRow("normalize mixed") << NormalizeCase(" /Web/a.gif  ") << "/Web/a.gif";
        QTest::newRow("normalize keeps tabs") << NormalizeCase("\tA") << "\ta";
        QTest::newRow("min text") << MinOf(QString("b"), QString("A")) << "A";
        QTest::newRow("max text equal") << MaxOf(QString("a"), QString("A")) << "A";
    }
    void cutsAndPads()
    {
        QFETCH(QString, got);
        QFETCH(QString, expected);
        QCOMPARE(got, expected);
    }

    void upperCaseAndMinMax()
    {
        // Text without any letters, even empty text, counts as upper case.
        QVERIFY(IsUpperCase(""));
        QVERIFY(IsUpperCase("123/"));
        QVERIFY(IsUpperCase("/WEB/A.GIF"));
        QVERIFY(!IsUpperCase("/WEB/a.GIF"));
        QCOMPARE(MinOf(3, 4), 3);
        QCOMPARE(MaxOf(-1, -1), -1);
        QCOMPARE(MaxOf(5, 2), 5);
        QCOMPARE(MinOf(5, 2), 2);
    }

    void leadingNumber_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("value");
        QTest::newRow("empty") << "" << 0.0;
        QTest::newRow("text") << "abc" << 0.0;
        QTest::newRow("integer") << "42" << 42.0;
        QTest::newRow("digits then letters") << "12px" << 12.0;
        // Spaces, tabs and line feeds are skipped even between digits, whereas a carriage return
        // ends the number, as the last row shows.
        QTest::newRow("blanks inside") << " 1 2\t3\n4" << 1234.0;
        QTest::newRow("negative") << "-7.5" << -7.5;
        QTest::newRow("plus") << "+3" << 3.0;
        QTest::newRow("point first") << ".5x" << 0.5;
        QTest::newRow("exponent") << "1.5e3" << 1500.0;
        QTest::newRow("negative exponent") << "25E-1" << 2.5;
        QTest::newRow("bare e") << "3e" << 3.0;
        QTest::newRow("e then letters") << "3ex" << 3.0;
        QTest::newRow("second point") << "1.2.3" << 1.2;
        QTest::newRow("sign alone") << "-" << 0.0;
        QTest::newRow("hex") << "&H1F" << 31.0;
        QTest::newRow("hex lower") << "&hff" << 255.0;
        // Values that fit 16 bits are read as signed: 65535 - 65536 = -1. The next row needs a
        // 17th bit and stays positive.
        QTest::newRow("hex 16-bit wraps") << "&HFFFF" << -1.0;
        QTest::newRow("hex long") << "&H10000" << 65536.0;
        QTest::newRow("octal") << "&O17" << 15.0;
        QTest::newRow("ampersand alone") << "&" << 0.0;
        QTest::newRow("carriage return ends") << "1\r2" << 1.0;
    }
    void leadingNumber()
    {
        QFETCH(QString, text);
        QFETCH(double, value);
        QCOMPARE(LeadingNumber(text), value);
    }

    void toInt16_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<int>("result");
        QTest::newRow("half to even down") << 2.5 << true << 2;
        QTest::newRow("half to even up") << 3.5 << true << 4;
        QTest::newRow("negative half") << -2.5 << true << -2;
        QTest::newRow("rounds") << 2.6 << true << 3;
        QTest::newRow("top") << 32767.0 << true << 32767;
        QTest::newRow("bottom") << -32768.0 << true << -32768;
        QTest::newRow("above") << 32768.0 << false << 99;
        // The range is checked after rounding: 32767.5 goes to the even 32768 and fails, while
        // -32768.4 goes to -32768 and passes.
        QTest::newRow("rounds above") << 32767.5 << false << 99;
        QTest::newRow("below") << -32769.0 << false << 99;
        QTest::newRow("rounds into range") << -32768.4 << true << -32768;
    }
    void toInt16()
    {
        QFETCH(double, value);
        QFETCH(bool, ok);
        QFETCH(int, result);
        // On failure the output must stay untouched, so the failing rows expect this 99 back.
        qint16 out = 99;
        QCOMPARE(ToInt16(value, out), ok);
        QCOMPARE(int(out), result);
    }

    void selection()
    {
        QLineEdit line("hello");
        line.setSelection(0, 0);
        SelectAllText(&line);
        QCOMPARE(line.selectedText(), QString("hello"));
        line.deselect();
        SelectAllOnFocus(&line);
        QCOMPARE(line.selectedText(), QString("hello"));

        QPlainTextEdit multi("two\nlines");
        SelectAllOnFocus(&multi);
        // Focus selects everything in a single-line box but leaves a multi-line one alone.
        QVERIFY(!multi.textCursor().hasSelection());

        QComboBox editable;
        // The inner line edit exists only once the box is editable, so this comes before any use
        // of lineEdit().
        editable.setEditable(true);
        editable.setEditText("host");
        editable.lineEdit()->deselect();
        SelectAllOnFocus(&editable);
        QCOMPARE(editable.lineEdit()->selectedText(), QString("host"));
        SelectAllText(&editable);  // not a text box: nothing happens, nothing breaks

        QComboBox dropDown;
        dropDown.addItem("x");
        SelectAllOnFocus(&dropDown);  // a drop-down list has no text to select
    }
};

// Supplies main() with the application object the widgets above need. The moc include follows
// because the Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(TestUtility)
#include "tst_utility.moc"
