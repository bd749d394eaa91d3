// The GIF block reader and the splitter of animated GIF89a files, on files
// written byte by byte and by giflib.
#include "gif/gifblocks.h"
#include "gif/gifimport.h"
#include "shell/globals.h"
#include "support/testenv.h"
#include "tst_gif_fixtures.h"

#include <QDir>
#include <QMap>
#include <QtTest>
#include <memory>

using namespace gifx;

// Runs animated GIFs through ImportAnimatedGif and compares each frame file in the temporary
// directory, byte for byte or decoded, with what the test put in. Most inputs are joined from
// small block builders (Screen, Gce, Image and the like), so the expected frame is the same block
// bytes passed through frameFile. Others come from giflib, or are checked against what gifsicle
// reports. Results carry a loop count as text and a list of frame entries in which frame n sits at
// index n; refused input gives the text "Quabbit" and an empty list. The fixture is rebuilt around
// each test, so frame files never carry over.
class TestGifImport : public QObject {
    Q_OBJECT
    std::unique_ptr<ProgramDirFixture> env;

    // Returns the path of the written file, ready to hand to the importer. The name matters,
    // because frame files are named after it.
    QString source(const QString &name, const QByteArray &data) { return env->writeFile(name, data); }
    QStringList tempFiles() const { return QDir(TempDir()).entryList(QDir::Files); }

    // "GIF89a", the screen descriptor and global table of source, one frame's bytes, 3B 00.
    static QByteArray frameFile(const QByteArray &screen, const QByteArray &frame)
    {
        // mid(6) drops the source's own six-byte signature, so that the descriptor and global
        // table follow the fixed "GIF89a". The explicit length 2 keeps the zero byte after the
        // trailer, which a plain literal would lose.
        return QByteArray("GIF89a") + screen.mid(6) + frame + QByteArray("\x3B\x00", 2);
    }

private slots:
    void init()
    {
        // Qt Test calls this before each test function and each data row. The temporary directory
        // must exist before a test lists it; frameFileNaming removes it again on purpose.
        env = std::make_unique<ProgramDirFixture>();
        QVERIFY(QDir().mkpath(TempDir()));
    }
    // Runs after a failed test as well, so the fixture is gone before the next one is built.
    void cleanup() { env.reset(); }

    void oneFrame()
    {
        const QByteArray screen = Screen(4, 4, Palette(4));
        // The control extension holds disposal 2 and delay 10, values that differ from the
        // defaults checked below.
        const QByteArray frame = Gce(2, 10) + Image(0, 0, 4, 4);
        const QString path = source(QStringLiteral("one.gif"), screen + frame + Trailer());

        const GifImportResult r = ImportAnimatedGif(path);
        QCOMPARE(r.LoopCount, QStringLiteral("0"));
        // One frame gives two entries: entry 0 is an empty placeholder, so that frame numbers can
        // be used as indexes.
        QCOMPARE(r.FrameFiles.size(), 2);
        QVERIFY(r.FrameFiles[0].FileName.isEmpty());
        QCOMPARE(r.FrameFiles[1].FileName, TempDir() + QStringLiteral("/one_frame1.gif"));
        QCOMPARE(ReadBytes(r.FrameFiles[1].FileName), frameFile(screen, frame));
        // Disposal and delay are not copied into the entry: it reports 0 and an empty delay
        // although the frame has 2 and 10. Those values stay in the control extension inside the
        // frame file, as the byte comparison above shows.
        QCOMPARE(r.FrameFiles[1].DisposalFlag, qint16(0));
        QVERIFY(r.FrameFiles[1].Delay.isEmpty());
    }

    // Application and comment extensions are left out, a comment between a
    // graphic control extension and its image is dropped, an image without
    // a control extension and a plain-text extension are frames too.
    void severalFramesWithLoopAndComments()
    {
        const QByteArray screen = Screen(8, 6, Palette(4));
        const QByteArray image1 = Image(0, 0, 8, 6);
        const QByteArray image2 = Image(2, 1, 4, 4, Palette(2, 7));  // local colour table
        const QByteArray text = PlainText("hi");
        const QByteArray image4 = Image(1, 1, 2, 2);
        // Four graphics follow: an image with a control extension, one without, a plain text and a
        // last image. The second image comes right after the first, so it also shows that a
        // control extension is used up by one graphic.
        const QByteArray data = screen + Comment("made by a test") + Loop(3)
            + Gce(1, 5) + Comment("dropped") + image1
            + image2
            + Gce(2, 20, true, 3) + text
            + Comment("between") + Gce(0, 7, false, 0, true) + image4
            + Comment("at the end") + Trailer();
        const QString path = source(QStringLiteral("anim.gif"), data);

        const GifImportResult r = ImportAnimatedGif(path);
        QCOMPARE(r.LoopCount, QStringLiteral("3"));
        QCOMPARE(r.FrameFiles.size(), 5);
        // The expected bytes per frame, without the comments and the loop extension. The second
        // frame has no control extension, and none is made up for it.
        const QList<QByteArray> frames = {Gce(1, 5) + image1, image2, Gce(2, 20, true, 3) + text,
                                          Gce(0, 7, false, 0, true) + image4};
        for (int n = 1; n <= 4; ++n) {
            QCOMPARE(r.FrameFiles[n].FileName, TempDir() + QStringLiteral("/anim_frame%1.gif").arg(n));
            // Frame numbers start at 1 and the expected list at 0. The second frame keeps its
            // local table while the global table is still written in front of it.
            QCOMPARE(ReadBytes(r.FrameFiles[n].FileName), frameFile(screen, frames[n - 1]));
        }
        // Counts the files on disk as well, so a stray file for a comment or for the placeholder
        // entry would fail here.
        QCOMPARE(tempFiles().size(), 4);
    }

    // Each row gives a signature, the loop extensions to write and the loop text expected. The
    // expected text also decides how many entries loopCount looks for.
    void loopCount_data()
    {
        QTest::addColumn<QByteArray>("signature");
        QTest::addColumn<QList<int>>("loops");  // loop extensions in file order
        QTest::addColumn<QString>("expected");
        QTest::newRow("no loop extension") << QByteArray("GIF89a") << QList<int>{} << QStringLiteral("0");
        QTest::newRow("0") << QByteArray("GIF89a") << QList<int>{0} << QStringLiteral("0");
        QTest::newRow("1") << QByteArray("GIF89a") << QList<int>{1} << QStringLiteral("1");
        // The count is stored low byte first: 0x0201 is written as 01 02 and read as 1 + 2 * 256 =
        // 513.
        QTest::newRow("second byte counts 256") << QByteArray("GIF89a") << QList<int>{0x0201} << QStringLiteral("513");
        QTest::newRow("32767") << QByteArray("GIF89a") << QList<int>{32767} << QStringLiteral("32767");
        // Counts above 32767, the largest signed 16-bit value, give an empty text. That is not a
        // refusal: the frame is still split off, so two entries are expected.
        QTest::newRow("32768") << QByteArray("GIF89a") << QList<int>{32768} << QString();
        QTest::newRow("65535") << QByteArray("GIF89a") << QList<int>{65535} << QString();
        QTest::newRow("last extension wins") << QByteArray("GIF89a") << QList<int>{4, 9} << QStringLiteral("9");
        // The splitter takes the exact signature "GIF89a". GIF87a, another final letter or lower
        // case are refused even though the blocks behind them are well formed.
        QTest::newRow("GIF87a") << QByteArray("GIF87a") << QList<int>{} << QStringLiteral("Quabbit");
        QTest::newRow("GIF89b") << QByteArray("GIF89b") << QList<int>{2} << QStringLiteral("Quabbit");
        QTest::newRow("lower case") << QByteArray("gif89a") << QList<int>{} << QStringLiteral("Quabbit");
    }
    void loopCount()
    {
        QFETCH(QByteArray, signature);
        QFETCH(QList<int>, loops);
        QFETCH(QString, expected);
        QByteArray data = Screen(2, 2, Palette(2), 0, signature.constData());
        for (int n : loops)
            data += Loop(n);
        // One small frame follows the loops, so an accepted file gives the placeholder and one
        // frame.
        data += Gce(0, 1) + Image(0, 0, 2, 2) + Trailer();
        const GifImportResult r = ImportAnimatedGif(source(QStringLiteral("loop.gif"), data));
        QCOMPARE(r.LoopCount, expected);
        // An empty expected text falls on the accepted side here, with two entries; "Quabbit"
        // alone means none.
        QCOMPARE(r.FrameFiles.size(), expected == QLatin1String("Quabbit") ? 0 : 2);
    }

    // Frames split from a giflib animation decode again to the same pictures,
    // each with its own delay, disposal and transparency.
    void giflibAnimationSplitsIntoDecodableFrames()
    {
        QVector<Frame> frames;
        // Delays are 10, 20 and 30, disposals 2, 2 and 1. The first frame has transparent index 5
        // and the others -1, meaning none. The middle picture has 16 colours and its neighbours
        // 256, so a frame paired with the wrong table or values would show.
        for (int i = 0; i < 3; ++i)
            frames << Frame{Stripes(20, 10, i, i == 1 ? 16 : 256), 10 * (i + 1), i == 2 ? 1 : 2, i == 0 ? 5 : -1};
        const QByteArray gif = Encode(frames, 7);
        QVERIFY(!gif.isEmpty());
        const GifImportResult r = ImportAnimatedGif(source(QStringLiteral("stripes.gif"), gif));
        QCOMPARE(r.LoopCount, QStringLiteral("7"));
        QCOMPARE(r.FrameFiles.size(), 4);
        for (int n = 1; n <= 3; ++n) {
            const std::optional<Decoded> d = Decode(ReadBytes(r.FrameFiles[n].FileName));
            QVERIFY(d);
            // Each frame file must decode by itself to exactly one image, which proves that it
            // carries the tables it needs.
            QCOMPARE(d->images.size(), 1);
            // Pictures are compared as RGB, because what counts is the colour each pixel ends up
            // with.
            QCOMPARE(d->images[0], Rgb(frames[n - 1].picture));
            QCOMPARE(d->delays[0], frames[n - 1].delay);
            QCOMPARE(d->disposals[0], frames[n - 1].disposal);
            QCOMPARE(d->transparent[0], frames[n - 1].transparent);
        }
    }

    void zeroByteEndsTheBlocks()
    {
        // The zero byte is built with a count because a "\0" literal would append nothing. Reading
        // stops at it, so "junk" is not looked at and the image before it is kept.
        const QByteArray data = Screen(2, 2, Palette(2)) + Image(0, 0, 2, 2) + QByteArray(1, '\0') + "junk";
        const GifImportResult r = ImportAnimatedGif(source(QStringLiteral("zero.gif"), data));
        QCOMPARE(r.LoopCount, QStringLiteral("0"));
        QCOMPARE(r.FrameFiles.size(), 2);
    }

    void fileWithoutFrames()
    {
        // The file is complete but holds no graphic. It is accepted with its loop count of 2,
        // unlike a refused file, and the list is wholly empty: the placeholder entry comes with
        // the first frame.
        const QByteArray data = Screen(2, 2, Palette(2)) + Loop(2) + Comment("nothing") + Trailer();
        const GifImportResult r = ImportAnimatedGif(source(QStringLiteral("empty.gif"), data));
        QCOMPARE(r.LoopCount, QStringLiteral("2"));
        QVERIFY(r.FrameFiles.isEmpty());
        QVERIFY(tempFiles().isEmpty());
    }

    // The name is taken before the first dot of the file name; an existing
    // frame file is replaced; a missing temporary directory is made.
    void frameFileNaming()
    {
        // Removes the directory that init made, so the import below has to create it.
        QVERIFY(QDir(TempDir()).removeRecursively());
        const QByteArray screen = Screen(2, 2, Palette(2));
        const QByteArray frame = Image(0, 0, 2, 2);
        // The directory name holds a dot too. Cutting the whole path at its first dot would go
        // wrong here; the name must come from "my.anim.gif" alone, which gives "my".
        QVERIFY(QDir().mkpath(env->file(QStringLiteral("my.site"))));
        const QString path = source(QStringLiteral("my.site/my.anim.gif"), screen + frame + Trailer());
        QCOMPARE(FrameFilePath(path, 12), TempDir() + QStringLiteral("/my_frame12.gif"));

        GifImportResult r = ImportAnimatedGif(path);
        QCOMPARE(r.FrameFiles.value(1).FileName, TempDir() + QStringLiteral("/my_frame1.gif"));
        // The 500 bytes are far longer than a frame of 2 by 2 pixels. If the second import wrote
        // over the start without shortening the file, the x bytes left behind would fail the
        // comparison.
        QVERIFY(WriteBytes(r.FrameFiles[1].FileName, QByteArray(500, 'x')));
        r = ImportAnimatedGif(path);
        QCOMPARE(ReadBytes(r.FrameFiles[1].FileName), frameFile(screen, frame));
    }

    // Each row breaks off or goes wrong before a first graphic is complete. That is why all of
    // them are refused outright and none is read in part.
    void malformed_data()
    {
        QTest::addColumn<QByteArray>("data");
        const QByteArray screen = Screen(4, 4, Palette(4));
        const QByteArray image = Image(0, 0, 4, 4);
        QTest::newRow("empty file") << QByteArray();
        QTest::newRow("signature only") << QByteArray("GIF89a");
        // The signature takes 6 bytes and the descriptor 7, so 11 bytes leave the descriptor two
        // short.
        QTest::newRow("screen descriptor cut") << screen.left(11);
        QTest::newRow("global table cut") << screen.left(screen.size() - 1);
        QTest::newRow("extension cut after label") << screen + QByteArray("\x21\xFE", 2);
        // The sub-block claims 0x40, or 64 bytes, and 3 follow. The literal is split before "abc"
        // because those letters are hex digits and would join the escape.
        QTest::newRow("comment runs past the end") << screen + QByteArray("\x21\xFE\x40" "abc", 6);
        QTest::newRow("comment without terminator") << screen + QByteArray("\x21\xFE\x03" "abc", 6);
        // The sub-blocks are well formed here, five data bytes and a terminator. The row fails on
        // the size alone, since a control extension must hold exactly 4 bytes; the next row tests
        // 3.
        QTest::newRow("control extension of 5 bytes") << screen + QByteArray("\x21\xF9\x05\0\0\0\0\0\0", 9) + image + Trailer();
        QTest::newRow("control extension of 3 bytes") << screen + QByteArray("\x21\xF9\x03\0\0\0\0", 7) + image + Trailer();
        QTest::newRow("descriptor cut") << screen + image.left(7);
        // An image descriptor takes 10 bytes and the table of 8 colours 24, so 20 bytes leave 10
        // of the 24.
        QTest::newRow("local table cut") << screen + Image(0, 0, 4, 4, Palette(8)).left(20);
        QTest::newRow("no code size") << screen + image.left(10);
        QByteArray code0 = image, code12 = image;
        // Without a local table the code size is the byte after the 10-byte descriptor, at offset
        // 10, and the first sub-block length is at 11. LZW codes in a GIF start one bit wider than
        // the code size and end at 12 bits, so 12 is too large.
        code0[10] = 0;
        code12[10] = 12;
        QTest::newRow("code size 0") << screen + code0 + Trailer();
        QTest::newRow("code size 12") << screen + code12 + Trailer();
        QByteArray longBlock = image;
        longBlock[11] = char(0xFF);  // the first data sub-block claims 255 bytes
        QTest::newRow("data sub-block past the end") << screen + longBlock + Trailer();
    }
    void malformed()
    {
        QFETCH(QByteArray, data);
        const GifImportResult r = ImportAnimatedGif(source(QStringLiteral("bad.gif"), data));
        QCOMPARE(r.LoopCount, QStringLiteral("Quabbit"));
        QVERIFY(r.FrameFiles.isEmpty());
        // A refused file must leave nothing on disk, so no frame may be written before the refusal
        // is known.
        QVERIFY(tempFiles().isEmpty());
    }

    // A file that other readers read is read up to its last complete block:
    // without a trailer, or with bytes after that block that begin no block.
    void readUpToLastCompleteBlock_data()
    {
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<QList<QByteArray>>("frames");
        const QByteArray image = Image(0, 0, 4, 4), second = Gce(1, 9, true, 3) + Image(1, 1, 2, 2);
        // A bare header that ends on a block boundary is accepted with no frames, while the cut
        // headers in malformed are refused.
        QTest::newRow("no trailer after the header") << QByteArray() << QList<QByteArray>{};
        QTest::newRow("no trailer after an image") << image << QList<QByteArray>{image};
        QTest::newRow("no trailer after two images") << image + second << QList<QByteArray>{image, second};
        QTest::newRow("bytes after the last image") << image + QByteArray("\x99 junk") << QList<QByteArray>{image};
        // The reader does not search for the next block after an unknown byte, so the well-formed
        // second image is not found.
        QTest::newRow("unknown block between images")
            << image + QByteArray(1, '\x99') + second + Trailer() << QList<QByteArray>{image};
    }
    void readUpToLastCompleteBlock()
    {
        QFETCH(QByteArray, data);
        QFETCH(QList<QByteArray>, frames);
        const QByteArray screen = Screen(4, 4, Palette(4));
        const GifImportResult r = ImportAnimatedGif(source(QStringLiteral("open.gif"), screen + data));
        QCOMPARE(r.LoopCount, QStringLiteral("0"));
        // Without frames the list is empty; otherwise it is one longer than the frames because of
        // entry 0.
        QCOMPARE(r.FrameFiles.size(), frames.isEmpty() ? 0 : frames.size() + 1);
        for (qsizetype n = 1; n <= frames.size(); ++n)
            QCOMPARE(ReadBytes(r.FrameFiles[n].FileName), frameFile(screen, frames[n - 1]));
    }

    // Cut anywhere, a file is read up to its last complete block; cut
    // before its first graphic is complete, it is refused.
    void cutAnywhereReadsCompleteBlocks()
    {
        const QList<QByteArray> blocks = {Screen(6, 4, Palette(4)), Loop(1), Comment("c"), Gce(2, 3),
                                          Image(0, 0, 6, 4), Image(1, 1, 2, 2, Palette(2)), PlainText("t"),
                                          Trailer()};
        // Running totals of finished graphics after each block: both images and the plain text
        // count, the other blocks do not.
        const QList<int> graphicsAfter = {0, 0, 0, 0, 1, 2, 3, 3};
        QByteArray data;
        QMap<qsizetype, int> ends;  // where a block ends: the graphics complete there
        for (qsizetype i = 0; i < blocks.size(); ++i) {
            data += blocks[i];
            ends.insert(data.size(), graphicsAfter[i]);
        }
        // Tries every length from 0 to the whole file. The screen block is 13 + 12 = 25 bytes: cut
        // at 25, the file is read with no graphics; cut at 26, inside the loop extension, it is
        // refused. Once the first image is complete, any longer cut is read.
        for (qsizetype n = 0; n <= data.size(); ++n) {
            // The graphics of the last block that ends at n or before.
            auto last = ends.upperBound(n);
            // upperBound gives the first block end beyond n, so the entry before it is the last
            // one reached. Stepping back from begin() is not allowed, hence the separate case for
            // cuts inside the screen block.
            const int complete = last == ends.begin() ? 0 : std::prev(last).value();
            const std::optional<GifLayout> gif = ReadGifLayout(data.left(n), "GIF89a");
            QVERIFY2(bool(gif) == (ends.contains(n) || complete > 0), qPrintable(QString::number(n)));
            if (gif)
                QCOMPARE(gif->graphics.size(), complete);
        }
        // Cut inside the plain text: the two images.
        const GifImportResult r = ImportAnimatedGif(source(QStringLiteral("cut.gif"), data.left(data.size() - 3)));
        // The loop extension lies before the cut, so its count still holds.
        QCOMPARE(r.LoopCount, QStringLiteral("1"));
        QCOMPARE(r.FrameFiles.size(), 3);
        QCOMPARE(ReadBytes(r.FrameFiles[2].FileName), frameFile(blocks[0], blocks[5]));
    }

    // An animation written by gifsicle, its trailer replaced by bytes that
    // begin a block but form none complete: its three images as gifsicle
    // reads the file without those bytes, whatever they are.
    void animationEndingInBrokenBlock_data()
    {
        QTest::addColumn<QByteArray>("ending");
        // "!" is the byte 0x21 that starts an extension. The second "!" is then its label and "g"
        // a sub-block length of 103, with 6 bytes left.
        QTest::newRow("!!garbage") << QByteArray("!!garbage");
        // "," is 0x2C, the start of an image. Its descriptor needs 9 more bytes and "garbage" has
        // 7.
        QTest::newRow(",garbage") << QByteArray(",garbage");
        QTest::newRow("lone !") << QByteArray("!");
        QTest::newRow("lone ,") << QByteArray(",");
        QTest::newRow("control extension cut") << QByteArray("\x21\xF9\x04\x01\x14", 5);
        QTest::newRow("control extension of 5 bytes") << QByteArray("\x21\xF9\x05\x01\x14\0\0\0\0", 9);
        // Here the descriptor is complete: its ninth byte, "a" (0x61), has the top bit clear and
        // so announces no local table. The next byte, "n", is then a code size of 110, which no
        // image can have.
        QTest::newRow("long garbage after ,") << QByteArray(",garbage and a lot more bytes after it, well past a descriptor");
        QTest::newRow("image cut in its data") << QByteArray("\x2C\0\0\0\0\x06\0\x04\0\0\x02\x05\xC4\x8E", 14);
        QTest::newRow("!!garbage after the trailer") << QByteArray("\x3B!!garbage");
    }
    void animationEndingInBrokenBlock()
    {
        QFETCH(QByteArray, ending);
        const QByteArray anim = ReadBytes(QStringLiteral(VELK_TEST_DATA "/pictures/gifsicle-anim.gif"));
        // Makes sure that chopped(1) below takes off the trailer and nothing else.
        QVERIFY(anim.endsWith('\x3B'));
        const QString clean = source(QStringLiteral("clean.gif"), anim);
        const std::optional<GifsicleInfo> info = Gifsicle(clean);
        QVERIFY2(info, "gifsicle is needed for this test (scripts/setup installs it)");
        QCOMPARE(info->images, 3);
        const GifImportResult expected = ImportAnimatedGif(clean);
        QCOMPARE(expected.LoopCount, QStringLiteral("3"));
        QList<QByteArray> frames;
        // value() gives an empty entry when a frame is missing, so a short list ends in a failed
        // check and not in an access out of range.
        for (int n = 1; n <= 3; ++n)
            frames << ReadBytes(expected.FrameFiles.value(n).FileName);

        const GifImportResult r = ImportAnimatedGif(source(QStringLiteral("anim.gif"), anim.chopped(1) + ending));
        QCOMPARE(r.LoopCount, QStringLiteral("3"));
        QCOMPARE(r.FrameFiles.size() - 1, info->images);
        for (int n = 1; n <= info->images; ++n) {
            QCOMPARE(ReadBytes(r.FrameFiles[n].FileName), frames[n - 1]);
            const std::optional<Decoded> d = Decode(frames[n - 1]);
            QVERIFY(d);
            // gifsicle's indices were read from the clean file; the frames decoded here were shown
            // equal to those split from the broken one.
            QCOMPARE(d->transparent[0], info->transparent[n - 1]);
        }
    }

    // An animation written by giflib, its trailer cut off or followed by
    // bytes of no block: its frames and their transparent indices as
    // gifsicle reports them.
    void openEndedAnimationAsGifsicleReadsIt_data()
    {
        QTest::addColumn<QByteArray>("ending");  // put in place of the trailer
        QTest::newRow("no trailer") << QByteArray();
        QTest::newRow("bytes of no block") << QByteArray("\x99\x01\x02", 3);
    }
    void openEndedAnimationAsGifsicleReadsIt()
    {
        QFETCH(QByteArray, ending);
        QVector<Frame> frames;
        // The middle frame has transparent index 6, the others none, so a control extension moved
        // to a neighbour would show.
        for (int i = 0; i < 3; ++i)
            frames << Frame{Stripes(12, 8, i, 16), 5, 1, i == 1 ? 6 : -1};
        QByteArray gif = Encode(frames, 0);
        QVERIFY(gif.endsWith('\x3B'));
        gif.chop(1);
        const QString path = source(QStringLiteral("open.gif"), gif + ending);
        // gifsicle reads the same open-ended file as the importer, not a clean copy as in the test
        // before.
        const std::optional<GifsicleInfo> info = Gifsicle(path);
        QVERIFY2(info, "gifsicle is needed for this test (scripts/setup installs it)");
        QCOMPARE(info->images, 3);

        const GifImportResult r = ImportAnimatedGif(path);
        QCOMPARE(r.LoopCount, QStringLiteral("0"));
        QCOMPARE(r.FrameFiles.size() - 1, info->images);
        for (int n = 1; n <= info->images; ++n) {
            const std::optional<Decoded> d = Decode(ReadBytes(r.FrameFiles[n].FileName));
            QVERIFY(d);
            QCOMPARE(d->transparent[0], info->transparent[n - 1]);
            QCOMPARE(d->images[0], Rgb(frames[n - 1].picture));
        }
    }

    void missingFile()
    {
        // A file that cannot be read gives the same result as a malformed one.
        const GifImportResult r = ImportAnimatedGif(env->file(QStringLiteral("nothing.gif")));
        QCOMPARE(r.LoopCount, QStringLiteral("Quabbit"));
        QVERIFY(r.FrameFiles.isEmpty());
    }
};

// The guiless main creates a QCoreApplication, so no display is needed. The moc output is included
// below because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TestGifImport)
#include "tst_gifimport.moc"
