// The animated GIF89a assembler and its export window; every written file is
// decoded again with giflib.
#include "gif/frmgif89a.h"
#include "gif/gifblocks.h"
#include "gif/gifexport.h"
#include "platform/messages.h"
#include "project/model.h"
#include "shell/globals.h"
#include "shell/settings.h"
#include "support/testenv.h"
#include "tst_gif_fixtures.h"

#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QtTest>
#include <memory>

using namespace gifx;

namespace {
// The picture with other pixels but the same colour table.
QImage Shifted(const QImage &picture, int by)
{
    // A deep copy keeps the size and the colour table, so Encode and the assembler see equal
    // palettes, and only the pixel indices differ.
    QImage img = picture.copy();
    for (int y = 0; y < img.height(); ++y) {
        uchar *line = img.scanLine(y);
        // Indices wrap at 256, for example 253 shifted by 5 becomes 2. The picture therefore needs
        // a full table of 256 colours; with a smaller one the shift could point past its end.
        for (int x = 0; x < img.width(); ++x)
            line[x] = uchar((line[x] + by) % 256);
    }
    return img;
}

// The file dialogs answer with a path, or are cancelled when it is empty.
struct DialogAnswer {
    // Read each time a dialog opens, so a test can change it between two clicks.
    QString path;
    int shown = 0;
    DialogAnswer() { install(); }
    // The handler holds a pointer to this object, so it has to be removed before the object goes
    // away.
    ~DialogAnswer() { SetModalHandler({}); }
    void install()
    {
        SetModalHandler([this](QDialog *dlg) {
            ++shown;
            // A dialog that is not a file dialog is rejected too, even when a path is set.
            auto *files = qobject_cast<QFileDialog *>(dlg);
            if (!files || path.isEmpty())
                return int(QDialog::Rejected);
            // The selection must be made before the dialog is accepted, because the caller asks
            // the dialog for its selected file afterwards.
            files->selectFile(path);
            return int(QDialog::Accepted);
        });
    }
};
} // namespace

// Checks the export from the inside out: the text readers first, then assembly from bytes in
// memory, export from frame records, and last the window driven through its widgets. Each test
// function and each data row gets a new program directory from init, so files and settings do not
// carry over, while the global animation state does and is reset by the window tests themselves.
// Results are judged by decoding the written bytes with giflib, not by trusting the exporter's own
// reader alone.
class TestGifExport : public QObject {
    Q_OBJECT
    std::unique_ptr<ProgramDirFixture> env;

    // Returns the full path of the new file, which the tests pass on as a frame's file name. Needs
    // the fixture made by init.
    QString write(const QString &name, const QByteArray &data) { return env->writeFile(name, data); }

private slots:
    void init()
    {
        env = std::make_unique<ProgramDirFixture>();
        // The fixture has to exist before this call. The JPEG test later expects its converted GIF
        // in this directory.
        QVERIFY(QDir().mkpath(TempDir()));
    }
    void cleanup() { env.reset(); }

    void numberTexts_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("value");
        // An empty text gives -1, which stands for "not set": the frame keeps its own delay, or
        // the file gets no loop extension. That differs from "0", which is a real value.
        QTest::newRow("empty") << QString() << -1;
        QTest::newRow("number") << QStringLiteral("25") << 25;
        QTest::newRow("zero") << QStringLiteral("0") << 0;
        QTest::newRow("leading number") << QStringLiteral("12 ticks") << 12;
        // Halves go to the even neighbour, so 12.5 gives 12 while 13.5 gives 14. Plain rounding up
        // would pass the second row but not this one.
        QTest::newRow("half to even down") << QStringLiteral("12.5") << 12;
        QTest::newRow("half to even up") << QStringLiteral("13.5") << 14;
        QTest::newRow("negative") << QStringLiteral("-3") << 0;
        // Delay and loop count are 16-bit words in a GIF, so 65535 is the largest value that can
        // be stored.
        QTest::newRow("too large") << QStringLiteral("70000") << 65535;
        QTest::newRow("no number") << QStringLiteral("fast") << 0;
        QTest::newRow("hexadecimal") << QStringLiteral("&H10") << 16;
    }
    void numberTexts()
    {
        QFETCH(QString, text);
        QFETCH(int, value);
        QCOMPARE(ReadDelayText(text), value);
        QCOMPARE(ReadRepeatText(text), value);
    }

    void disposalChoices()
    {
        // The argument is the index in the window's list, the result the GIF disposal code: 2
        // restores the background, 0 asks for nothing.
        QCOMPARE(DisposalMethod(0), 2);  // "Background Colour"
        QCOMPARE(DisposalMethod(1), 0);  // "None"
    }

    // Frames of their own GIF files become one animation: the largest frame
    // sets the screen, delays and disposal as asked, a frame's own delay and
    // transparency kept, colours unchanged with or without local palettes.
    void assembledFileDecodes_data()
    {
        QTest::addColumn<bool>("localPalette");
        QTest::addColumn<int>("loop");
        QTest::addColumn<QVector<bool>>("localTables");
        // Frame 0 supplies the global table. Frame 1 has other colours and needs a table of its
        // own, while frames 2 and 3 share the colours of frame 0 and do without one.
        QTest::newRow("palette off, loop 4") << false << 4 << QVector<bool>{false, true, false, false};
        QTest::newRow("palette on, loop for ever") << true << 0 << QVector<bool>{true, true, true, true};
        QTest::newRow("no loop extension") << false << -1 << QVector<bool>{false, true, false, false};
    }
    void assembledFileDecodes()
    {
        QFETCH(bool, localPalette);
        QFETCH(int, loop);
        QFETCH(QVector<bool>, localTables);
        const QImage a = Stripes(20, 10, 1);
        // The fields are picture, delay, disposal and transparent index. A delay of -1 makes
        // Encode leave out the control extension altogether.
        const QVector<Frame> sources = {
            {a, 9, 1, 3},                  // own control extension with transparency
            {Stripes(30, 8, 2, 64), 4, 3, -1},  // other colours, wider
            {Shifted(a, 5), -1, 0, -1},    // no control extension
            {Shifted(a, 9), 6, 2, -1},
        };
        QVector<ExportFrame> frames;
        // -1 keeps the frame's own delay and any other value replaces it, 0 included. Against the
        // sources this gives 10 over 9, the kept 4, 0 for the frame without an extension, and 0
        // over 6.
        const QVector<int> delays = {10, -1, -1, 0};
        const QVector<int> disposals = {DisposalBackground, DisposalNone, DisposalBackground, DisposalNone};
        for (int i = 0; i < sources.size(); ++i)
            frames << ExportFrame{Encode({sources[i]}), delays[i], disposals[i]};
        ExportOptions options;
        options.localPalette = localPalette;
        options.loopCount = loop;

        const std::optional<QByteArray> gif = AssembleGif89a(frames, options);
        QVERIFY(gif);
        QVERIFY(gif->startsWith("GIF89a"));
        // Written straight to a file, the bytes are the same.
        const QString path = env->file(QStringLiteral("written.gif"));
        // Same frames and options as above, so any difference in the bytes comes from the writing
        // path.
        QCOMPARE(WriteGif89a(frames, options, path), GifWriteResult::Written);
        QCOMPARE(ReadBytes(path), *gif);
        const std::optional<Decoded> d = Decode(*gif);
        QVERIFY(d);
        // Width and height come from different frames: 30 from the 30 x 8 picture and 10 from the
        // 20 x 10 ones.
        QCOMPARE(d->width, 30);
        QCOMPARE(d->height, 10);
        QCOMPARE(d->loop, loop);
        QCOMPARE(d->delays, (QVector<int>{10, 4, 0, 0}));
        // The requested disposals win over the 1, 3, 0 and 2 stored in the source files.
        QCOMPARE(d->disposals, (QVector<int>{2, 0, 2, 0}));
        QCOMPARE(d->transparent, (QVector<int>{3, -1, -1, -1}));
        QCOMPARE(d->localTable, localTables);
        QCOMPARE(d->images.size(), 4);
        // Compared as RGB, so the check holds whether a frame is drawn from the global table or
        // from its own.
        for (int i = 0; i < 4; ++i)
            QCOMPARE(d->images[i], Rgb(sources[i].picture));

        // Each image's LZW data is the frame file's own, byte for byte.
        const std::optional<GifLayout> out = ReadGifLayout(*gif, "GIF89a");
        QVERIFY(out);
        QCOMPARE(out->graphics.size(), 4);
        for (int i = 0; i < 4; ++i) {
            const std::optional<GifLayout> in = ReadGifLayout(frames[i].gif, "GIF");
            QVERIFY(in);
            const GifGraphic &src = in->graphics.first(), &dst = out->graphics[i];
            // Equal pixels would not show that the data was compressed anew, so the compressed
            // ranges themselves are compared, from the start of the image data to the end of its
            // block.
            QCOMPARE(gif->mid(dst.dataStart, dst.block.end - dst.dataStart),
                     frames[i].gif.mid(src.dataStart, src.block.end - src.dataStart));
        }
    }

    void badFramesAreNamed_data()
    {
        QTest::addColumn<QByteArray>("second");
        // The last three bytes are the trailer, the block terminator and one byte of image data,
        // so the cut falls inside the data.
        QTest::newRow("truncated") << Encode({{Stripes(8, 8, 3), 1, 2, -1}}).chopped(3);
        // Well formed as far as it goes, but with no image to take.
        QTest::newRow("no image") << Screen(4, 4, Palette(4)) + Trailer();
        QTest::newRow("not a GIF") << QByteArray("nothing of the kind");
    }
    void badFramesAreNamed()
    {
        QFETCH(QByteArray, second);
        // The good frame comes first, so the reported index must be 1 and cannot be mistaken for a
        // plain zero. Indices here count from 0.
        const QVector<ExportFrame> frames = {{Encode({{Stripes(8, 8, 1), 1, 2, -1}})}, {second}};
        qsizetype bad = -1;
        QVERIFY(!AssembleGif89a(frames, {}, &bad));
        QCOMPARE(bad, qsizetype(1));
    }

    // From the window's frame records: texts read as numbers, a JPEG frame
    // first saved as an 8-bit GIF in the temporary directory.
    void exportFrameRecords()
    {
        const QImage a = Stripes(16, 12, 4);
        const QString gif1 = write(QStringLiteral("one.gif"), Encode({{a, 3, 1, -1}}));
        const QString gif2 = write(QStringLiteral("two.gif"), Encode({{Shifted(a, 1), -1, 0, -1}}));
        const QString jpeg = env->file(QStringLiteral("photo.jpg"));
        QImage photo(16, 12, QImage::Format_RGB32);
        // One flat colour keeps JPEG loss and the reduction to 256 colours small enough for the
        // tolerance of 12 per channel below.
        photo.fill(qRgb(200, 40, 10));
        QVERIFY(photo.save(jpeg, "JPEG", 95));

        // Records count from 1 and entry 0 stays empty, so four records give three images.
        QVector<GifFrame> frames(4);
        frames[1] = {gif1, 0, QString()};          // keeps its own delay 3
        frames[2] = {jpeg, 1, QStringLiteral("50")};
        frames[3] = {gif2, 0, QStringLiteral("7.5")};
        const QString out = env->file(QStringLiteral("out.gif"));
        QString error;
        QVERIFY2(ExportGif89a(frames, QStringLiteral("2"), false, out, &error), qPrintable(error));

        const std::optional<Decoded> d = Decode(ReadBytes(out));
        QVERIFY(d);
        QCOMPARE(d->images.size(), 3);
        // 3 is the first file's own delay, 50 was typed, and 7.5 rounds to the even 8.
        QCOMPARE(d->delays, (QVector<int>{3, 50, 8}));
        QCOMPARE(d->disposals, (QVector<int>{2, 0, 2}));
        QCOMPARE(d->loop, 2);
        QCOMPARE(d->images[0], Rgb(a));
        QCOMPARE(d->images[2], Rgb(Shifted(a, 1)));
        // The JPEG frame went through an 8-bit GIF that giflib reads.
        const QString converted = TempDir() + QStringLiteral("/photo.gif");
        const QByteArray convertedBytes = ReadBytes(converted);
        QVERIFY(convertedBytes.startsWith("GIF89a"));
        // Byte 10 follows the 6 signature bytes and the 4 bytes of screen size. Bit 0x80 says that
        // a global table follows, and the low three bits n give 2^(n+1) entries, so 7 means 256.
        QCOMPARE(quint8(convertedBytes[10]) & 0x87, 0x87);  // a global table of 256 colours
        const std::optional<Decoded> c = Decode(convertedBytes);
        QVERIFY(c);
        const QRgb px = c->images[0].pixel(5, 5);
        QVERIFY(qAbs(qRed(px) - 200) < 12 && qAbs(qGreen(px) - 40) < 12 && qAbs(qBlue(px) - 10) < 12);
        QCOMPARE(d->images[1], c->images[0]);
    }

    void failedExportLeavesOutput()
    {
        const QString good = write(QStringLiteral("good.gif"), Encode({{Stripes(8, 8, 1), 1, 2, -1}}));
        // Two bytes less removes the trailer and the block terminator.
        const QString cut = write(QStringLiteral("cut.gif"), ReadBytes(good).chopped(2));  // inside its image
        const QString out = write(QStringLiteral("out.gif"), "old content");
        QVector<GifFrame> frames(3);
        frames[1].FileName = good;
        // One file exists but is cut short; the other is missing and would have to be converted
        // first. Both must give the same message, with the frame number counted from 1.
        for (const QString &second : {cut, env->file(QStringLiteral("missing.jpg"))}) {
            frames[2].FileName = second;
            QString error;
            QVERIFY(!ExportGif89a(frames, QString(), false, out, &error));
            QCOMPARE(error, QStringLiteral("Unable to read frame 2 (%1).").arg(second));
            QCOMPARE(ReadBytes(out), QByteArray("old content"));
        }
        const QString nowhere = env->file(QStringLiteral("no such dir/out.gif"));
        // With both frames readable again, only the missing directory can make the export fail.
        frames[2].FileName = good;
        QString error;
        QVERIFY(!ExportGif89a(frames, QString(), false, nowhere, &error));
        QCOMPARE(error, QStringLiteral("Unable to write the file %1.").arg(nowhere));
        QVERIFY(!QFile::exists(nowhere));
    }

    // --- The window --------------------------------------------------------

    void windowTakesShownFrames()
    {
        ResetAnimations();
        Animation &seq = CurrentSequence();
        seq.SetFrameCount(3);
        for (int n = 1; n <= 3; ++n)
            seq.FrameList[n].ImageFile = write(QStringLiteral("f%1.gif").arg(n), Encode({{Stripes(8, 6, n), 1, 2, -1}}));
        // Fewer than the three frames of the sequence, so the window must take two. With the
        // unused entry 0 its list then has three records.
        FramesShown = 2;
        frmGif89a dlg;
        // Form_Load has to clear this text; without it the empty check below would prove nothing.
        dlg.txtRepeat->setText(QStringLiteral("left over"));
        dlg.Form_Load();
        QCOMPARE(dlg.windowTitle(), QStringLiteral("Export To Gif 89a"));
        QCOMPARE(dlg.Frames.size(), 3);
        QVERIFY(dlg.Frames[0].FileName.isEmpty());
        QCOMPARE(dlg.Frames[2].FileName, seq.FrameList[2].ImageFile);
        QVERIFY(dlg.Frames[1].Delay.isEmpty());
        QCOMPARE(dlg.spnFrame->maximum(), 2);
        QCOMPARE(dlg.ShownFrame(), 1);
        QVERIFY(!dlg.picFrame->pixmap().isNull());
        QCOMPARE(dlg.cmbDisposal->currentText(), QStringLiteral("Background Colour"));
        QCOMPARE(dlg.cmbPalette->currentText(), QStringLiteral("off"));
        QVERIFY(dlg.txtDelay->text().isEmpty());
        QVERIFY(dlg.txtRepeat->text().isEmpty());
        QCOMPARE(dlg.lblDelay->buddy(), static_cast<QWidget *>(dlg.txtDelay));

        // The fields edit the frame shown; stepping shows each frame's own.
        dlg.txtDelay->setText(QStringLiteral("25"));
        // Changing the spin box must keep what was typed for frame 1 and load the still empty
        // delay of frame 2.
        dlg.spnFrame->setValue(2);
        QCOMPARE(dlg.ShownFrame(), 2);
        QVERIFY(dlg.txtDelay->text().isEmpty());
        dlg.txtDelay->setText(QStringLiteral("7"));
        dlg.cmbDisposal->setCurrentIndex(1);
        dlg.spnFrame->setValue(1);
        QCOMPARE(dlg.txtDelay->text(), QStringLiteral("25"));
        QCOMPARE(dlg.cmbDisposal->currentIndex(), 0);
        QCOMPARE(dlg.Frames[2].DisposalFlag, qint16(1));

        // Create: the file chosen in the dialog is written.
        dlg.txtRepeat->setText(QStringLiteral("3"));
        dlg.cmbPalette->setCurrentIndex(1);
        DialogAnswer answer;
        answer.path = env->file(QStringLiteral("made.gif"));
        // The click returns only after the dialog has been answered and the file written, so the
        // file can be read at once.
        dlg.cmdCreate->click();
        const std::optional<Decoded> d = Decode(ReadBytes(answer.path));
        QVERIFY(d);
        QCOMPARE(d->delays, (QVector<int>{25, 7}));
        QCOMPARE(d->disposals, (QVector<int>{2, 0}));
        QCOMPARE(d->loop, 3);
        // With the palette on, the first image carries a local table as well.
        QCOMPARE(d->localTable, (QVector<bool>{true, true}));
        QCOMPARE(dlg.LastGifFile, answer.path);

        // An existing file is replaced only when the user says so.
        MessageRecorder messages;
        // Only one answer is queued, and the first click uses it up.
        messages.answers << Msg::No;
        dlg.txtRepeat->setText(QStringLiteral("9"));
        dlg.cmdCreate->click();
        QCOMPARE(messages.messages.size(), 1);
        QCOMPARE(messages.messages[0].buttons(), int(Msg::YesNo));
        // Still the old count of 3 although the field now says 9, so the file was left alone.
        QCOMPARE(Decode(ReadBytes(answer.path))->loop, 3);
        dlg.cmdCreate->click();  // answered Yes
        QCOMPARE(Decode(ReadBytes(answer.path))->loop, 9);

        // A cancelled dialog writes nothing.
        answer.path.clear();
        dlg.cmdCreate->click();
        // The count stays at two: cancelling ends the command before any question about replacing
        // a file.
        QCOMPARE(messages.messages.size(), 2);
    }

    void windowReportsFailedExport()
    {
        ResetAnimations();
        CurrentSequence().SetFrameCount(1);
        // The signature is right and the seven bytes after it fill the screen descriptor, but the
        // file ends before any image.
        CurrentSequence().FrameList[1].ImageFile = write(QStringLiteral("bad.gif"), "GIF89a broken");
        FramesShown = 1;
        frmGif89a dlg;
        dlg.Form_Load();
        DialogAnswer answer;
        answer.path = env->file(QStringLiteral("never.gif"));
        MessageRecorder messages;
        dlg.cmdCreate->click();
        QCOMPARE(messages.messages.size(), 1);
        QCOMPARE(messages.messages[0].title, ProgramTitle + QStringLiteral(" - Error"));
        QVERIFY(messages.messages[0].text.contains(QStringLiteral("frame 1")));
        QVERIFY(!QFile::exists(answer.path));
        // The last file is remembered only after a successful export.
        QVERIFY(dlg.LastGifFile.isEmpty());
    }

    // View starts the default browser with the chosen file as its argument.
    void viewStartsDefaultBrowser()
    {
        const QString shown = env->file(QStringLiteral("shown.txt"));
        // The script writes each argument on a line of its own, so a path split at its space would
        // show up as two lines. The browser's own name holds a space too.
        const QString browser = write(QStringLiteral("my browser"),
                                      "#!/bin/sh\nprintf '%s\\n' \"$@\" > \"" + shown.toLocal8Bit() + "\"\n");
        QFile::setPermissions(browser, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        // The space and the semicolon would break the name apart if it went through a shell
        // unquoted.
        const QString gif = write(QStringLiteral("a b;c.gif"), Encode({{Stripes(4, 4, 1), 1, 2, -1}}));
        ResetAnimations();
        FramesShown = 0;
        frmGif89a dlg;
        dlg.Form_Load();
        DialogAnswer answer;
        answer.path = gif;
        MessageRecorder messages;

        dlg.cmdView->click();  // no browser set yet
        QCOMPARE(messages.messages.size(), 1);
        QCOMPARE(messages.messages[0].icon(), int(Msg::Exclamation));

        WriteIniString(QStringLiteral("File Locations"), QStringLiteral("Default Browser"), browser);
        dlg.cmdView->click();
        // The browser runs as a separate process, so its output is polled for until it appears.
        QTRY_COMPARE(ReadBytes(shown), gif.toLocal8Bit() + "\n");
        QCOMPARE(messages.messages.size(), 1);
    }
};

// The window tests use widgets, so they need the application object that this main function
// creates.
QTEST_MAIN(TestGifExport)
#include "tst_gifexport.moc"
