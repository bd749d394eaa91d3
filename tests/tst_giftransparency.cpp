// The transparent colour of a GIF's first image: read, look up, rewrite.
#include "gif/transparency.h"
#include "shell/globals.h"
#include "support/testenv.h"
#include "tst_gif_fixtures.h"

#include <QDir>
#include <QProcess>
#include <QtTest>
#include <memory>

using namespace gifx;

namespace {
// Checks reading a GIF's transparent colour, finding a colour in its table and rewriting the file
// with another transparent index. GetTransparentColour and ExamineGif leave the colour table in
// the shared sTableData; SetTransparentColour looks its colour up there, so tests read the file or
// fill the table by hand first. SetTransparentIndex takes the index directly. Tables and colours
// are strings with one character per byte, which is what the Latin-1 conversion here gives for all
// values from 0 to 255. Rewrites are compared byte for byte, and a failed one must leave the file
// as it was.
QString chars(const QByteArray &bytes) { return QString::fromLatin1(bytes); }
// The colour of table entry i as a 32-bit RGB value, red in the lowest byte.
qint32 rgbOf(const QByteArray &table, int i)
{
    // The cast to quint8 comes first because char may be signed, and a byte such as 0xFF would
    // otherwise spread its sign into the higher bits. Bytes 12 34 56 give 0x563412.
    return qint32(quint8(table[3 * i])) | (qint32(quint8(table[3 * i + 1])) << 8)
           | (qint32(quint8(table[3 * i + 2])) << 16);
}
} // namespace

class TestGifTransparency : public QObject {
    Q_OBJECT
    std::unique_ptr<ProgramDirFixture> env;

    QString file(const QByteArray &data, const QString &name = QStringLiteral("t.gif"))
    {
        return env->writeFile(name, data);
    }

private slots:
    void init()
    {
        env = std::make_unique<ProgramDirFixture>();
        // The table is shared state that outlives the fixture, so a table left by one test would
        // otherwise reach the next.
        sTableData.clear();
    }
    void cleanup() { env.reset(); }

    // Each row gives a file, the table expected in sTableData and the three colour bytes expected
    // back. An empty colour with a table means a readable GIF without a usable transparent colour;
    // both empty means that the file was refused.
    void read_data()
    {
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<QByteArray>("table");
        QTest::addColumn<QByteArray>("colour");
        const QByteArray global = Palette(4), local = Palette(8, 3);
        const QByteArray screen = Screen(4, 4, global);
        // Index 2 starts at byte 2 * 3 = 6 of the table.
        QTest::newRow("transparent in global table")
            << screen + Gce(2, 10, true, 2) + Image(0, 0, 4, 4) + Trailer() << global << global.mid(6, 3);
        // The index refers to the image's local table when it has one: 5 * 3 = 15 lies beyond the
        // 12 bytes of the global table.
        QTest::newRow("transparent in local table")
            << screen + Gce(0, 0, true, 5) + Image(0, 0, 4, 4, local) + Trailer() << local << local.mid(15, 3);
        // The index byte still says 2, but without the flag it means nothing.
        QTest::newRow("flag clear") << screen + Gce(2, 10, false, 2) + Image(0, 0, 4, 4) + Trailer() << global
                                    << QByteArray();
        QTest::newRow("no control extension, local table")
            << screen + Image(0, 0, 4, 4, local) + Trailer() << local << QByteArray();
        // The control extension before the first image counts, with index 1 at byte 3, even with a
        // comment in between. Index 3 belongs to the second image and must not be picked up.
        QTest::newRow("extensions before the first image")
            << screen + Loop(0) + Comment("hello") + Gce(1, 4, true, 1) + Comment("after") + Image(0, 0, 4, 4)
                   + Gce(0, 0, true, 3) + Image(0, 0, 4, 4) + Trailer()
            << global << global.mid(3, 3);
        // The plain text uses up the first control extension, so index 1 is not the image's. Index
        // 2 is, and it is looked up in the local table at byte 6.
        QTest::newRow("plain text before the first image")
            << screen + Gce(0, 0, true, 1) + PlainText("hi") + Gce(0, 0, true, 2) + Image(0, 0, 4, 4, local)
                   + Trailer()
            << local << local.mid(6, 3);
        // Reading the colour accepts GIF87a, which the splitter of animations refuses.
        QTest::newRow("GIF87a") << Screen(4, 4, global, 0, "GIF87a") + Image(0, 0, 4, 4) + Trailer() << global
                                << QByteArray();
        // Four entries have indices 0 to 3. Index 4 gives no colour, but the table is still
        // reported.
        QTest::newRow("index beyond the table")
            << screen + Gce(0, 0, true, 4) + Image(0, 0, 4, 4) + Trailer() << global << QByteArray();
        // With no image to supply a local table, the global one is reported.
        QTest::newRow("no image") << screen + Trailer() << global << QByteArray();
        QTest::newRow("no trailer") << screen + Gce(2, 10, true, 2) + Image(0, 0, 4, 4) << global << global.mid(6, 3);
        QTest::newRow("bytes of no block after the image")
            << screen + Gce(2, 10, true, 1) + Image(0, 0, 4, 4) + "\x99junk" << global << global.mid(3, 3);
        QTest::newRow("not a GIF") << QByteArray("PNG and more bytes than a screen") << QByteArray() << QByteArray();
        // Two bytes less leave the image without its terminator. No graphic is complete then, so
        // not even the global table is reported.
        QTest::newRow("truncated") << (screen + Gce(2, 10, true, 2) + Image(0, 0, 4, 4)).chopped(2) << QByteArray()
                                   << QByteArray();
        // The sub-block claims 0x50, or 80 bytes, and none follow.
        QTest::newRow("bad sub-block size") << screen + Gce(2, 10, true, 2) + QByteArray("\x2C\0\0\0\0\4\0\4\0\0\2\x50", 12)
                                            << QByteArray() << QByteArray();
    }
    void read()
    {
        QFETCH(QByteArray, data);
        QFETCH(QByteArray, table);
        QFETCH(QByteArray, colour);
        const QString path = file(data);
        // The old value makes a refused file visible: the table must be emptied, not just left
        // unset.
        sTableData = QStringLiteral("old");
        QCOMPARE(GetTransparentColour(path), chars(colour));
        QCOMPARE(sTableData, chars(table));
        // With a second argument the table is left alone.
        sTableData = QStringLiteral("kept");
        QCOMPARE(GetTransparentColour(path, 0), chars(colour));
        QCOMPARE(sTableData, QStringLiteral("kept"));
    }

    void missingFileReadsEmpty()
    {
        sTableData = QStringLiteral("old");
        QCOMPARE(GetTransparentColour(env->file(QStringLiteral("none.gif"))), QString());
        QVERIFY(sTableData.isEmpty());
        // Opening the file for reading must not create it.
        QVERIFY(!QFile::exists(env->file(QStringLiteral("none.gif"))));
    }

    void findPaletteIndex_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("colour");
        QTest::addColumn<int>("index");
        QTest::newRow("first entry") << QStringLiteral("abcdefghi") << QStringLiteral("abc") << 0;
        // Entries are three characters each, so "ghi" at position 6 has index 6 / 3 = 2.
        QTest::newRow("last entry") << QStringLiteral("abcdefghi") << QStringLiteral("ghi") << 2;
        QTest::newRow("first of two equal") << QStringLiteral("xyzabcabc") << QStringLiteral("abc") << 1;
        // "abc" does occur in the text, at position 1, but it straddles the entries "xab" and
        // "cyz". A plain substring search would find it.
        QTest::newRow("only whole entries") << QStringLiteral("xabcyz") << QStringLiteral("abc") << -1;
        QTest::newRow("exact comparison") << QStringLiteral("ABC") << QStringLiteral("abc") << -1;
        QTest::newRow("none") << QStringLiteral("abcdef") << QStringLiteral("zzz") << -1;
        QTest::newRow("empty table") << QString() << QStringLiteral("abc") << -1;
        // The explicit lengths keep the zero bytes. The entry 00 FF 00 starts at byte 3 and so has
        // index 1; a zero must not end the text.
        QTest::newRow("bytes 0 and 255") << chars(QByteArray("\x01\x02\x03\x00\xFF\x00", 6))
                                         << chars(QByteArray("\x00\xFF\x00", 3)) << 1;
    }
    void findPaletteIndex()
    {
        QFETCH(QString, table);
        QFETCH(QString, colour);
        QFETCH(int, index);
        sTableData = table;
        QCOMPARE(FindPaletteIndex(colour), qint16(index));
    }

    // The control extension's flag and index change; its other bits, its
    // delay and every other byte stay.
    void rewriteExistingControlExtension()
    {
        const QByteArray global = Palette(4);
        // The head is GIF87a although it holds extensions, so that the change of signature can be
        // seen.
        const QByteArray head = Screen(4, 4, global, 0, "GIF87a") + Loop(2) + Comment("keep");
        const QByteArray rest = Comment("after") + Image(0, 0, 4, 4) + Gce(1, 9) + Image(1, 1, 2, 2) + Trailer();
        const QString path = file(head + Gce(3, 0x1234, false, 0, true) + rest);
        // Called for its side effect: it fills sTableData, in which SetTransparentColour finds the
        // index.
        GetTransparentColour(path);
        MessageRecorder messages;
        QVERIFY(SetTransparentColour(rgbOf(global, 3), path));
        QVERIFY(messages.messages.isEmpty());
        // The second image's Gce(1, 9) is part of rest and must come through unchanged.
        QByteArray expected = head + Gce(3, 0x1234, true, 3, true) + rest;
        // Control extensions belong to GIF89a, so the rewrite raises the signature too. It has the
        // same length, and nothing after it moves.
        expected.replace(0, 6, "GIF89a");
        QCOMPARE(ReadBytes(path), expected);
        QCOMPARE(GetTransparentColour(path), chars(global.mid(9, 3)));
    }

    void insertNewControlExtension()
    {
        const QByteArray local = Palette(8, 1);
        // A plain-text extension before the image keeps its own control extension.
        const QByteArray head = Screen(4, 4, Palette(4)) + Comment("before") + Gce(0, 0, true, 1) + PlainText("t");
        const QByteArray image = Image(0, 0, 4, 4, local);
        const QByteArray tail = Gce(2, 5) + Image(0, 0, 4, 4) + Trailer();
        const QString path = file(head + image + tail);
        QCOMPARE(GetTransparentColour(path), QString());
        QCOMPARE(sTableData, chars(local));
        // The colour comes from the local table that the read above stored; entry 6 would not
        // exist in the global table of 4.
        QVERIFY(SetTransparentColour(rgbOf(local, 6), path));
        // Eight bytes are inserted directly before the image: introducer, label, size 4, flags
        // with the transparent bit alone, a delay of two zero bytes, index 6 and the terminator.
        QCOMPARE(ReadBytes(path), head + QByteArray("\x21\xF9\x04\x01\x00\x00\x06\x00", 8) + image + tail);
        QCOMPARE(GetTransparentColour(path), chars(local.mid(18, 3)));
    }

    // The rewritten file is still a GIF that giflib reads, with the index.
    void rewrittenFileDecodes()
    {
        QVector<Frame> frames{{Stripes(16, 8, 1), 12, 2, -1}, {Stripes(16, 8, 2), 3, 1, -1}};
        const QString path = file(Encode(frames, 0));
        GetTransparentColour(path);
        // Latin-1 turns the characters back into the same bytes, so rgbOf can read the table.
        const QByteArray table = sTableData.toLatin1();
        QVERIFY(SetTransparentColour(rgbOf(table, 77), path));
        const std::optional<Decoded> d = Decode(ReadBytes(path));
        QVERIFY(d);
        QCOMPARE(d->images.size(), 2);
        // The first image alone is changed; the second stays without a transparent index.
        QCOMPARE(d->transparent, (QVector<int>{77, -1}));
        QCOMPARE(d->delays, (QVector<int>{12, 3}));
        QCOMPARE(d->images[0], Rgb(frames[0].picture));
    }

    // A table may hold a colour twice, as ImageMagick's "-transparent" writes
    // it: black at 0, the transparent black at 2. The index is what counts.
    void duplicateColoursKeepTheirIndex()
    {
        // Entries 0, 2 and 3 are all black and entry 1 is red.
        const QByteArray table("\0\0\0\xFF\0\0\0\0\0\0\0\0", 12);
        QByteArray pixels;
        // Four pixels use entry 0, four use entry 1 and eight use entry 2, so both blacks occur in
        // the picture.
        for (int i = 0; i < 16; ++i)
            pixels.append(char(i < 4 ? 0 : i < 8 ? 1 : 2));
        const QByteArray screen = Screen(4, 4, table);
        const QByteArray image = Image(0, 0, 4, 4, {}, pixels);
        const QString path = file(screen + Gce(0, 0, true, 2) + image + Trailer());
        const std::optional<GifTransparency> info = ExamineGif(path);
        QVERIFY(info);
        // Looking up the colour would give 0, the first black. ExamineGif therefore reports the
        // index itself next to the colour.
        QCOMPARE(info->index, 2);
        QCOMPARE(info->colour, table.left(3));
        QCOMPARE(sTableData, chars(table));

        // Setting 0 and then 2 must change the index byte and nothing else, so the second call
        // brings back the original file.
        QVERIFY(SetTransparentIndex(0, path));
        QCOMPARE(ReadBytes(path), screen + Gce(0, 0, true, 0) + image + Trailer());
        QVERIFY(SetTransparentIndex(2, path));
        QCOMPARE(ReadBytes(path), screen + Gce(0, 0, true, 2) + image + Trailer());
    }

    // A file without a trailer is rewritten like any other, still without one.
    void fileWithoutTrailerIsRewritten()
    {
        const QByteArray head = Screen(4, 4, Palette(4)) + Gce(2, 10);
        const QByteArray image = Image(0, 0, 4, 4);
        const QString path = file(head + image);
        MessageRecorder messages;
        QVERIFY(SetTransparentIndex(3, path));
        QVERIFY(messages.messages.isEmpty());
        // The flag and index are set in the existing control extension, and no trailer is added.
        QCOMPARE(ReadBytes(path), Screen(4, 4, Palette(4)) + Gce(2, 10, true, 3) + image);
    }

    void indexBeyondTableLeavesFile()
    {
        const QByteArray data = Screen(4, 4, Palette(4)) + Image(0, 0, 4, 4) + Trailer();
        const QString path = file(data);
        MessageRecorder messages;
        // Index 4 is the first one past a table of 4. The -1 is what FindPaletteIndex returns for
        // an unknown colour, so it must not be written as an index.
        QVERIFY(!SetTransparentIndex(4, path));
        QVERIFY(!SetTransparentIndex(-1, path));
        QVERIFY(messages.messages.isEmpty());
        QCOMPARE(ReadBytes(path), data);
    }

    void colourNotInTableLeavesFile()
    {
        const QByteArray data = Screen(4, 4, Palette(4)) + Gce(2, 10) + Image(0, 0, 4, 4) + Trailer();
        const QString path = file(data);
        GetTransparentColour(path);
        MessageRecorder messages;
        // Red is the lowest byte, so this is red FC, green FD, blue FE, a colour the palette
        // lacks. The refusal is silent, unlike the one for a file that cannot be read.
        QVERIFY(!SetTransparentColour(0x00FEFDFC, path));
        QVERIFY(messages.messages.isEmpty());
        QCOMPARE(ReadBytes(path), data);
    }

    // A table read from another file may hold the colour at an index the
    // file's own table does not have.
    void indexBeyondFileTableLeavesFile()
    {
        const QByteArray data = Screen(4, 4, Palette(2)) + Image(0, 0, 4, 4) + Trailer();
        const QString path = file(data);
        // Set by hand to stand for a table read from another file: entry 3 is found here, but the
        // file's own table ends at index 1.
        sTableData = chars(Palette(4));
        MessageRecorder messages;
        QVERIFY(!SetTransparentColour(rgbOf(Palette(4), 3), path));
        QVERIFY(messages.messages.isEmpty());
        QCOMPARE(ReadBytes(path), data);
    }

    void unreadableFileReportsAndLeavesFile_data()
    {
        QTest::addColumn<QByteArray>("data");
        const QByteArray good = Screen(4, 4, Palette(4)) + Gce(2, 10) + Image(0, 0, 4, 4) + Trailer();
        QTest::newRow("not a GIF") << QByteArray("BM some bitmap bytes");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("cut in the image") << good.left(good.size() - 6);
        QByteArray badGce = good;
        // 13 bytes of signature and descriptor, 12 of table, then introducer and label put the
        // block size at offset 27.
        badGce[13 + 12 + 2] = 7;  // the control extension's block size
        QTest::newRow("control extension size 7") << badGce;
    }
    void unreadableFileReportsAndLeavesFile()
    {
        QFETCH(QByteArray, data);
        const QString path = file(data);
        // The colour must be found in the table, so that the failure comes from reading the file
        // and not from the lookup.
        sTableData = chars(Palette(4));
        MessageRecorder messages;
        QVERIFY(!SetTransparentColour(rgbOf(Palette(4), 1), path));
        // One failure must give one message, not one per step that notices it.
        QCOMPARE(messages.messages.size(), 1);
        QCOMPARE(messages.messages[0].text, QStringLiteral("An error has occured reading the file."));
        QCOMPARE(messages.messages[0].style, 0);
        QCOMPARE(messages.messages[0].title, ProgramTitle);
        QCOMPARE(ReadBytes(path), data);
    }

    void missingFileIsNotCreated()
    {
        sTableData = chars(Palette(4));
        MessageRecorder messages;
        const QString path = env->file(QStringLiteral("gone.gif"));
        QVERIFY(!SetTransparentColour(rgbOf(Palette(4), 1), path));
        QCOMPARE(messages.messages.size(), 1);
        QVERIFY(!QFile::exists(path));
    }

    // When the new content cannot be written beside the file, the old file
    // stays as it was and the call fails.
    void failedWriteLeavesOriginal()
    {
        const QByteArray data = Screen(4, 4, Palette(4)) + Gce(2, 10) + Image(0, 0, 4, 4) + Trailer();
        // The file gets a directory of its own, so that locking it leaves the rest of the fixture
        // writable.
        QVERIFY(QDir().mkpath(env->file(QStringLiteral("locked"))));
        const QString path = file(data, QStringLiteral("locked/t.gif"));
        const QString dir = env->file(QStringLiteral("locked"));
        // Even root cannot add files to an immutable directory.
        if (QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("+i"), dir}) != 0)
            QSKIP("cannot make a directory immutable here");
        GetTransparentColour(path);
        MessageRecorder messages;
        const bool ok = SetTransparentColour(rgbOf(Palette(4), 2), path);
        // The lock is taken off before anything is checked: a failed QVERIFY returns at once, and
        // the fixture could not remove an immutable directory.
        QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("-i"), dir});
        QVERIFY(!ok);
        QCOMPARE(messages.messages.size(), 1);
        // An immutable directory takes no new entries, but a file already in it can still be
        // written. Overwriting in place would thus have changed it, so this also shows that the
        // new content goes to a separate file first.
        QCOMPARE(ReadBytes(path), data);
    }
};

// Needs no display, as these tests use no GUI application object.
QTEST_GUILESS_MAIN(TestGifTransparency)
#include "tst_giftransparency.moc"
