// The settings file, the recent-entry lists and the list-box helpers.
#include "platform/profile.h"
#include "shell/globals.h"
#include "shell/settings.h"
#include "support/testenv.h"

#include <QComboBox>
#include <QFile>
#include <QKeyEvent>
#include <QListWidget>
#include <QtTest>

namespace {
// QVERIFY returns from the function it stands in, so this helper has to return void. A failed open
// marks the test as failed, but the calling test carries on with its next line.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// A file that cannot be opened gives a null array. QCOMPARE takes that as equal to an empty one,
// so a test that must tell a missing file from an empty one asks QFile::exists instead.
QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
} // namespace

// Qt Test runs a slot once for each row that the slot of the same name ending in _data sets up.
// Tests that reach the settings file build their own ProgramDirFixture first and only then use
// IniFile, so entries written by one test are not expected by the next.
class TestSettings : public QObject {
    Q_OBJECT
private slots:
    void read_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        // Several rows share this text. The blanks around the quoted value, around the equals sign
        // and at the line's end are deliberate: the rows below look for values without them.
        const QByteArray base = "[General]\r\nToolTips=Yes\r\nINI_GEN_TUTORIAL=  \"False\"  \r\nEmpty=\r\n"
                                "[File Locations]\r\nDefault Directory = /home/u/web \r\n";
        QTest::newRow("plain") << base << "General" << "ToolTips" << "Yes";
        QTest::newRow("names ignore case") << base << "GENERAL" << "tooltips" << "Yes";
        // The blanks outside the quotes go as well as the pair of quotes itself, so the ten
        // characters from the first blank to the closing quote, and the two blanks after it, come
        // down to False.
        QTest::newRow("blanks and quotes dropped") << base << "General" << "INI_GEN_TUTORIAL" << "False";
        QTest::newRow("blanks around the key") << base << "File Locations" << "Default Directory" << "/home/u/web";
        QTest::newRow("empty value") << base << "General" << "Empty" << "";
        // The result is the same as for a key with an empty value. A caller of the read functions
        // cannot tell the two apart.
        QTest::newRow("missing key") << base << "General" << "Nothing" << "";
        QTest::newRow("missing section") << base << "Web Server" << "Default Login" << "";
        QTest::newRow("key of another section") << base << "File Locations" << "ToolTips" << "";
        QTest::newRow("LF line ends") << QByteArray("[a]\nk=v\n") << "a" << "k" << "v";
        QTest::newRow("CR line ends") << QByteArray("[a]\rk=v\r") << "a" << "k" << "v";
        // Quotes are dropped only as a pair; a lone opening quote belongs to the value.
        QTest::newRow("one quote kept") << QByteArray("[a]\r\nk=\"v\r\n") << "a" << "k" << "\"v";
        QTest::newRow("first section counts") << QByteArray("[a]\nk=1\n[a]\nk=2\n") << "a" << "k" << "1";
        // The literal is split before the e because a hex escape takes every hex digit that
        // follows: unsplit, \x9fe would be read as one escape.
        QTest::newRow("UTF-8") << QByteArray("[a]\nk=Gr\xc3\xbc\xc3\x9f" "e\n") << "a" << "k" << QString::fromUtf8("Grüße");
        // The value is also the last line and has no line end, so this row covers reading up to
        // the end of the file too.
        QTest::newRow("cut at 249") << QByteArray("[a]\nk=") + QByteArray(300, 'x') << "a" << "k" << QString(249, 'x');
        // The byte E9 followed by a carriage return is no valid UTF-8, so it has to be read as
        // Latin-1 rather than become a replacement character.
        QTest::newRow("Latin-1 value") << QByteArray("[Web Server]\r\nDefault Login=Jos\xe9\r\n") << "Web Server"
                                       << "Default Login" << QString::fromUtf8("José");
        // The choice of encoding cannot be made once for the file or even for the value: C3 A4 and
        // C3 B6 are read as UTF-8 pairs, while the lone E9 after them is read as Latin-1.
        QTest::newRow("UTF-8 and a Latin-1 byte in one value")
            << QByteArray("[File Locations]\r\nDefault Directory=/Bilder \xc3\xa4 \xc3\xb6/Caf\xe9\r\n")
            << "File Locations" << "Default Directory" << QString::fromUtf8("/Bilder ä ö/Café");
        QTest::newRow("Latin-1 section name") << QByteArray("[Caf\xe9]\nk=v\n") << QString::fromUtf8("Café") << "k"
                                              << "v";
        // If the mark were left on the first line, that line would not begin with a bracket and
        // the section would not be found.
        QTest::newRow("after a byte-order mark") << QByteArray("\xef\xbb\xbf[General]\r\nToolTips=Yes\r\n")
                                                 << "General" << "ToolTips" << "Yes";
        // 248 characters and then a pair: the cut never keeps half of it.
        QTest::newRow("cut before a surrogate pair")
            << QByteArray("[a]\nk=") + QByteArray(248, 'x') + "\xf0\x9f\x98\x80yz" << "a" << "k" << QString(248, 'x');
        // The limit counts UTF-16 units, and the pair takes two: 247 + 2 = 249 just fits and only
        // yz is cut. In the row above, 248 + 2 = 250 is one too many, so the whole pair goes.
        QTest::newRow("a pair that fits is kept")
            << QByteArray("[a]\nk=") + QByteArray(247, 'x') + "\xf0\x9f\x98\x80yz" << "a" << "k"
            << QString(247, 'x') + QString::fromUtf8("\xf0\x9f\x98\x80");
    }
    void read()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, section);
        QFETCH(QString, key);
        QFETCH(QString, value);
        ProgramDirFixture dir;
        writeFile(IniFile, content);
        QCOMPARE(GetIniString(section, key), value);
        // Both ways of reading must agree: the one that takes a path, given IniFile, and the one
        // that uses the program's own settings file.
        QCOMPARE(GetIniStringFrom(IniFile, section, key), value);
    }

    void missingFileReadsEmptyAndCreatesNothing()
    {
        ProgramDirFixture dir;
        QCOMPARE(GetIniString("General", "ToolTips"), QString());
        QVERIFY(!QFile::exists(IniFile));
        // An empty path counts as a file without entries, not as an error.
        QCOMPARE(GetIniStringFrom(QString(), "General", "ToolTips"), QString());
    }

    void write_data()
    {
        QTest::addColumn<QByteArray>("before");
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QByteArray>("after");
        // A null array as the content before makes write() create no file at all, so the write has
        // to make both the file and the section.
        QTest::newRow("new file") << QByteArray() << "General" << "ToolTips" << "Yes"
                                  << QByteArray("[General]\r\nToolTips=Yes\r\n");
        QTest::newRow("empty value") << QByteArray() << "General" << "Key" << ""
                                     << QByteArray("[General]\r\nKey=\r\n");
        // The section is found whatever its case and its header keeps its spelling, but the key's
        // line is written anew with the caller's spelling: tooltips=No becomes ToolTips=Yes. The
        // blanks in "A = 1" stay, as that line is not touched.
        QTest::newRow("replaced in place, others kept")
            << QByteArray("; mine\r\n[General]\r\nA = 1\r\ntooltips=No\r\nB=2\r\n\r\n[Other]\r\nX=y\r\n")
            << "GENERAL" << "ToolTips" << "Yes"
            << QByteArray("; mine\r\n[General]\r\nA = 1\r\nToolTips=Yes\r\nB=2\r\n\r\n[Other]\r\nX=y\r\n");
        // The new key goes in front of the blank line that parts the sections, so that the gap
        // stays between them.
        QTest::newRow("new key after the section's last line")
            << QByteArray("[General]\r\nA=1\r\n\r\n[Other]\r\nX=y\r\n") << "general" << "B" << "2"
            << QByteArray("[General]\r\nA=1\r\nB=2\r\n\r\n[Other]\r\nX=y\r\n");
        // The last line has to be ended first; otherwise the new header would be joined to it as
        // X=y[General] and be lost as a section.
        QTest::newRow("new section at the end, no final line end")
            << QByteArray("[Other]\r\nX=y") << "General" << "B" << "2"
            << QByteArray("[Other]\r\nX=y\r\n[General]\r\nB=2\r\n");
        QTest::newRow("LF file keeps LF") << QByteArray("[a]\nk=1\n") << "a" << "j" << "2"
                                          << QByteArray("[a]\nk=1\nj=2\n");
        // A line break in a value must not add lines, keys or sections.
        QTest::newRow("CR LF in the value") << QByteArray("[a]\r\nk=1\r\n") << "a" << "k" << "x\r\n[b]\r\nz=1"
                                            << QByteArray("[a]\r\nk=x[b]z=1\r\n");
        QTest::newRow("LF in the key") << QByteArray() << "a" << "k\nevil" << "1"
                                       << QByteArray("[a]\r\nkevil=1\r\n");
        // Lines the write does not change keep their bytes, whatever their
        // encoding and line ends.
        QTest::newRow("Latin-1 lines elsewhere")
            << QByteArray("[Web Server]\r\nDefault Login=Jos\xe9\r\n[URLCOMBO]\r\nCOMBO0=http://h/caf\xe9.htm\r\n"
                          "[General]\r\nToolTips=No\r\n")
            << "General" << "ToolTips" << "Yes"
            << QByteArray("[Web Server]\r\nDefault Login=Jos\xe9\r\n[URLCOMBO]\r\nCOMBO0=http://h/caf\xe9.htm\r\n"
                          "[General]\r\nToolTips=Yes\r\n");
        // The new value is written as UTF-8 (C3 A9) beside a Latin-1 E9 that keeps its byte. One
        // file can thus hold both encodings, which is why reading has to cope with the mixture.
        QTest::newRow("Latin-1 line in the same section")
            << QByteArray("[URLCOMBO]\r\nCOMBO0=http://h/caf\xe9.htm\r\nCOMBO1=b\r\n") << "URLCOMBO" << "COMBO1"
            << QString::fromUtf8("é")
            << QByteArray("[URLCOMBO]\r\nCOMBO0=http://h/caf\xe9.htm\r\nCOMBO1=\xc3\xa9\r\n");
        QTest::newRow("byte-order mark kept") << QByteArray("\xef\xbb\xbf[General]\r\nToolTips=No\r\n") << "General"
                                              << "ToolTips" << "Yes"
                                              << QByteArray("\xef\xbb\xbf[General]\r\nToolTips=Yes\r\n");
        QTest::newRow("byte-order mark, new section")
            << QByteArray("\xef\xbb\xbf[a]\nk=1\n") << "b" << "j" << "2"
            << QByteArray("\xef\xbb\xbf[a]\nk=1\n[b]\nj=2\n");
        QTest::newRow("CR-only lines") << QByteArray("[a]\rk=1\rCOMBO0=caf\xe9\r\r[b]\rx=y\r") << "a" << "k" << "2"
                                       << QByteArray("[a]\rk=2\rCOMBO0=caf\xe9\r\r[b]\rx=y\r");
        // A lone CR is copied as the line end of the new line, and the empty line between two CRs
        // is still seen as the gap before the next section.
        QTest::newRow("CR-only lines, new key") << QByteArray("[a]\rk=1\r\r[b]\rx=y\r") << "a" << "j" << "2"
                                                << QByteArray("[a]\rk=1\rj=2\r\r[b]\rx=y\r");
        QTest::newRow("LF-only lines") << QByteArray("[a]\nk=1\nName=Jos\xe9\n") << "a" << "k" << "2"
                                       << QByteArray("[a]\nk=2\nName=Jos\xe9\n");
        // Four kinds of line ending stand in one file: CR LF, LF, CR and none. The changed line
        // keeps its own CR LF, and the last line stays without an end.
        QTest::newRow("mixed line ends each kept")
            << QByteArray("[a]\r\nx=1\ny=\xe9\rk=1\r\nz=2") << "a" << "k" << "3"
            << QByteArray("[a]\r\nx=1\ny=\xe9\rk=3\r\nz=2");
        // Replacing a last line adds no line end, whereas adding something after such a line does.
        QTest::newRow("unterminated key line stays unterminated")
            << QByteArray("[a]\r\nk=1") << "a" << "k" << "2" << QByteArray("[a]\r\nk=2");
    }
    void write()
    {
        QFETCH(QByteArray, before);
        QFETCH(QString, section);
        QFETCH(QString, key);
        QFETCH(QString, value);
        QFETCH(QByteArray, after);
        ProgramDirFixture dir;
        // The test is for null, not for empty: an empty but non-null array would still create a
        // file of no bytes.
        if (!before.isNull())
            writeFile(IniFile, before);
        WriteIniString(section, key, value);
        QCOMPARE(readFile(IniFile), after);
    }

    void writeReadRoundTrip()
    {
        ProgramDirFixture dir;
        WriteIniString("General", "Long", QString(300, 'a'));
        QCOMPARE(GetIniString("General", "Long"), QString(249, 'a'));
        // A null string does not remove the key. As a missing key reads as empty too, only the
        // look into the file's bytes shows that the line is still there.
        WriteIniString("General", "Long", QString());
        QCOMPARE(GetIniString("General", "Long"), QString());
        QVERIFY(readFile(IniFile).contains("Long=\r\n"));
        WriteIniString("General", "Broken", "one\ntwo");
        QCOMPARE(GetIniString("General", "Broken"), QString("onetwo"));
        // The text after the line break must not have turned into a key of its own.
        QCOMPARE(GetIniString("General", "two"), QString());
    }

    void failedWriteIsReported()
    {
        // The folder does not exist, and the write must report that with false instead of creating
        // it.
        QVERIFY(!WriteProfileString("/nonexistent-dir-velk/velk.ini", "a", "k", "v"));
        QVERIFY(!QFile::exists("/nonexistent-dir-velk/velk.ini"));
    }

    void yesIgnoresCase()
    {
        ProgramDirFixture dir;
        WriteIniString("General", "Choose Browser Before Preview", "YES");
        QVERIFY(IniSettingIsYes("General", "Choose Browser Before Preview"));
        // Only the whole word counts as yes, so a short form means no.
        WriteIniString("General", "Choose Browser Before Preview", "y");
        QVERIFY(!IniSettingIsYes("General", "Choose Browser Before Preview"));
    }

    void loadSkipsGaps()
    {
        ProgramDirFixture dir;
        // The empty COMBO1 is passed over without ending the list, and COMBO10 is not taken into
        // it.
        writeFile(IniFile, "[URLCOMBO]\r\nCOMBO0=http://a/\r\nCOMBO1=\r\nCOMBO2=http://b/\r\nCOMBO10=http://x/\r\n");
        QCOMPARE(LoadRecentList("URLCOMBO", "COMBO"), (QStringList{"http://a/", "http://b/"}));
        QComboBox box;
        box.addItem("kept");
        LoadRecentCombo(&box, "URLCOMBO", "COMBO");
        // Loading adds to what the box already holds: the one item from before and the two from
        // the file.
        QCOMPARE(box.count(), 3);
        QCOMPARE(box.itemText(1), QString("http://a/"));
    }

    void commit_data()
    {
        QTest::addColumn<QStringList>("list");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("result");
        QStringList ten;
        for (int i = 0; i < 10; ++i)
            ten << QString("e%1").arg(i);
        // The first nine, e0 to e8, with the new entry in front make ten again; e9 is the one that
        // falls out.
        QStringList tenAfterNew = ten.mid(0, 9);
        tenAfterNew.prepend("new");
        QStringList fourUp = ten;
        // Moving index 4 to the front gives e4, e0, e1, e2, e3, e5 and so on: the entries that
        // were above it slide down one place and the rest stay.
        fourUp.move(4, 0);
        QStringList twelve = ten + QStringList{"e10", "e11"};
        // Of twelve entries only e11 is lost, so a list already longer than ten is not cut back to
        // ten.
        QStringList twelveAfter = twelve.mid(0, 11);
        twelveAfter.prepend("new");
        QTest::newRow("into empty") << QStringList{} << "a" << QStringList{"a"};
        QTest::newRow("new on top") << QStringList{"a", "b"} << "c" << QStringList{"c", "a", "b"};
        QTest::newRow("tenth drops out") << ten << "new" << tenAfterNew;
        QTest::newRow("entry 4 to the top") << ten << "e4" << fourUp;
        QTest::newRow("top stays") << QStringList{"a", "b"} << "a" << QStringList{"a", "b"};
        // The match at index 2 is the one moved up, giving x, x, a. Had the first match been
        // taken, the list would have stayed x, a, x. Duplicates are not merged.
        QTest::newRow("last equal entry counts") << QStringList{"x", "a", "x"} << "x" << QStringList{"x", "x", "a"};
        // The entry moves up with the spelling it has in the list; the typed spelling is not taken
        // over.
        QTest::newRow("case ignored") << QStringList{"a", "HOST"} << "host" << QStringList{"HOST", "a"};
        QTest::newRow("longer list keeps its length") << twelve << "new" << twelveAfter;
    }
    void commit()
    {
        QFETCH(QStringList, list);
        QFETCH(QString, text);
        QFETCH(QStringList, result);
        QCOMPARE(CommitRecentEntry(list, text), result);
    }

    void commitExactWhenAsked()
    {
        // With case counting, HOST is no match, so the typed text goes in as a new entry and both
        // spellings stay.
        QCOMPARE(CommitRecentEntry({"a", "HOST"}, "host", Qt::CaseSensitive), (QStringList{"host", "a", "HOST"}));
    }

    void commitOnBoxRewritesKeysFromZeroAndKeepsTheRest()
    {
        ProgramDirFixture dir;
        // The file holds five entries but the box gets only three. The commit writes c, a, b to
        // COMBO0 to COMBO2 and leaves COMBO3 and COMBO4 as they were, so loading afterwards gives
        // five entries again.
        writeFile(IniFile, "[HOSTCOMBO]\r\nCOMBO0=a\r\nCOMBO1=b\r\nCOMBO2=c\r\nCOMBO3=old3\r\nCOMBO4=old4\r\n");
        QComboBox box;
        box.setEditable(true);
        box.addItems({"a", "b", "c"});
        box.setEditText("c");
        CommitRecentCombo(&box, "HOSTCOMBO", "COMBO");
        QCOMPARE(box.currentIndex(), 0);
        QCOMPARE(box.currentText(), QString("c"));
        QCOMPARE(LoadRecentList("HOSTCOMBO", "COMBO"), (QStringList{"c", "a", "b", "old3", "old4"}));
        // The flag is global, so if it stayed set after the call, later code would still see an
        // update in progress.
        QVERIFY(!UpdatingList);
    }

    void findExact()
    {
        QComboBox box;
        box.addItems({"alpha", "Beta", "beta"});
        // Beta and beta both match when case is ignored; the lower index is returned. The next
        // check shows that the beginning of an entry is not enough.
        QCOMPARE(FindListItemExact(&box, "BETA"), 1);
        QCOMPARE(FindListItemExact(&box, "bet"), -1);
        QListWidget list;
        list.addItems({"one", "two"});
        QCOMPARE(FindListItemExact(&list, "TWO"), 1);
        QCOMPARE(FindListItemExact(&list, ""), -1);
    }

    void ctrlD_data()
    {
        QTest::addColumn<int>("key");
        // The modifiers travel through the table as a plain int, as the key does, and are turned
        // back into Qt's flags when the event is built.
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<bool>("removed");
        QTest::newRow("Ctrl+D") << int(Qt::Key_D) << int(Qt::ControlModifier) << true;
        QTest::newRow("Ctrl+Shift+D") << int(Qt::Key_D) << int(Qt::ControlModifier | Qt::ShiftModifier) << true;
        QTest::newRow("D alone") << int(Qt::Key_D) << int(Qt::NoModifier) << false;
        QTest::newRow("Ctrl+E") << int(Qt::Key_E) << int(Qt::ControlModifier) << false;
    }
    void ctrlD()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(bool, removed);
        ProgramDirFixture dir;
        WriteIniString("HOSTCOMBO", "COMBO0", "ftp.example.org");
        QComboBox box;
        box.setEditable(true);
        box.addItems({"ftp.example.org", "other"});
        // The typed text differs from the entry in case, so the removal has to find the entry
        // without regard to case.
        box.setEditText("FTP.Example.ORG");
        QKeyEvent ev(QEvent::KeyPress, key, Qt::KeyboardModifiers(modifiers));
        ComboKeyDown(&box, &ev);
        QCOMPARE(box.count(), removed ? 1 : 2);
        // The entry removed is the box's current item, and a combo box changes its edit text when
        // that item goes. The typed text must nevertheless be the same afterwards.
        QCOMPARE(box.currentText(), QString("FTP.Example.ORG"));
        QCOMPARE(GetIniString("HOSTCOMBO", "COMBO0"), QString("ftp.example.org"));  // file untouched
        QVERIFY(!UpdatingList);
    }

    void ctrlDOnEmptyList()
    {
        QComboBox box;
        box.setEditable(true);
        box.setEditText("x");
        // This form takes the key as a number, and 68 is the value of Qt::Key_D. With no entry to
        // match, the call must leave the list alone.
        ComboKeyDown(&box, 68, 2);
        QCOMPARE(box.count(), 0);
    }
};

// The combo boxes and list widgets need a QApplication, which the main function made by this macro
// creates before the tests run.
QTEST_MAIN(TestSettings)
#include "tst_settings.moc"
