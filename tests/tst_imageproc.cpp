// The image conversion window: working copies, JPEG presets, information,
// saving, the transparent colour and the window's life.
#include "gif/transparency.h"
#include "images/conversion.h"
#include "images/frmimageproc.h"
#include "platform/help.h"
#include "project/model.h"
#include "shell/globals.h"
#include "support/testenv.h"
#include "tst_gif_fixtures.h"

#include "editor/frmmain.h"

#include <QCheckBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QAccessible>
#include <QtTest>
#include <memory>

using namespace gifx;

namespace {

// What a save dialog proposed when it was shown.
struct ShownDialog {
    QString title;
    QString proposed;  // the preset path
    QString suffix;
    QStringList filters;
};

// Answers the file dialogs in turn with a path; an empty path cancels.
struct Dialogs {
    QStringList answers;
    QList<ShownDialog> shown;
    // The handler captures this object's address, so the object must stay where it is for as long
    // as the handler is installed.
    Dialogs()
    {
        SetModalHandler([this](QDialog *dlg) {
            // Other modal dialogs are rejected and not recorded, so the tests can count on shown
            // holding file dialogs alone.
            auto *fd = qobject_cast<QFileDialog *>(dlg);
            if (!fd)
                return int(QDialog::Rejected);
            // Recorded before the answer is looked at, so a cancelled dialog appears in the list
            // too. value(0) gives an empty path when the dialog proposes none.
            shown.append({fd->windowTitle(), fd->selectedFiles().value(0), fd->defaultSuffix(), fd->nameFilters()});
            // An empty queue acts like a cancel, so a dialog that a test did not expect cannot
            // block the run.
            const QString path = answers.isEmpty() ? QString() : answers.takeFirst();
            if (path.isEmpty())
                return int(QDialog::Rejected);
            fd->selectFile(path);
            return int(QDialog::Accepted);
        });
    }
    // Removes the handler before the object it points to is gone.
    ~Dialogs() { SetModalHandler({}); }
};

// A picture with flat areas of a few colours.
QImage FewColours(int w, int h)
{
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(qRgb(255, 0, 0));
    // At a width of 40, columns 0 to 19 stay red and columns 20 to 39 become qRgb(10, 200, 30).
    // The eye-dropper test picks its points by this split.
    for (int y = 0; y < h; ++y)
        for (int x = w / 2; x < w; ++x)
            img.setPixel(x, y, qRgb(10, 200, 30));
    return img;
}

// A picture of many colours, which JPEG quality tells apart.
QImage Photo(int w, int h)
{
    QImage img(w, h, QImage::Format_RGB32);
    // A fixed seed gives the same picture on each run, so file sizes can be compared. The unsigned
    // arithmetic below wraps at 32 bits, which is well defined.
    quint32 seed = 12345;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            seed = seed * 1103515245u + 12345u;
            // The upper bits are used because the low bits of such a generator repeat after a
            // short cycle. The noise runs from 0 to 63.
            const int noise = int((seed >> 16) % 64);
            // Ramp plus noise can reach 317, so the remainder brings it back into 0 to 255.
            img.setPixel(x, y, qRgb((x * 255 / w + noise) % 256, (y * 255 / h + noise) % 256, (x + y + noise) % 256));
        }
    return img;
}

// An indexed picture using all of a 256-entry table.
QImage Grey256(int w, int h)
{
    QImage img(w, h, QImage::Format_Indexed8);
    img.setColorCount(256);
    for (int i = 0; i < 256; ++i)
        img.setColor(i, qRgb(i, i, i));
    // On an indexed image setPixel takes a table index. Counting through the pixels reaches index
    // 255 only from 256 pixels upwards; the 40 x 30 picture used here has 1200.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            img.setPixel(x, y, uint((x + y * w) % 256));
    return img;
}

// The table must hold at least 3 * i + 3 bytes. The casts keep bytes above 127 from turning
// negative.
QRgb ColourOf(const QByteArray &table, int i)
{
    return qRgb(quint8(table[3 * i]), quint8(table[3 * i + 1]), quint8(table[3 * i + 2]));
}

// The window's colour values keep red in the lowest byte, while a QRgb keeps blue there. The value
// 0x001EC80A becomes qRgb(10, 200, 30), with alpha 255 as in ColourOf, so the two can be compared
// directly.
QRgb FromValue(qint32 v) { return qRgb(v & 0xFF, (v >> 8) & 0xFF, (v >> 16) & 0xFF); }

// The largest difference of two colours' channels; alpha too when asked.
int ChannelDiff(QRgb a, QRgb b, bool alpha = false)
{
    int d = qMax(qMax(qAbs(qRed(a) - qRed(b)), qAbs(qGreen(a) - qGreen(b))), qAbs(qBlue(a) - qBlue(b)));
    return alpha ? qMax(d, qAbs(qAlpha(a) - qAlpha(b))) : d;
}

// Where a picture differs from the reference beyond `tolerance` (colours
// of clear pixels aside), as "x,y" texts; with `opaqueOnly` only the
// reference's opaque pixels are compared, by colour.
QStringList Differences(const QImage &picture, const QImage &reference, int tolerance, bool opaqueOnly = false)
{
    if (picture.size() != reference.size())
        return {QStringLiteral("size %1x%2").arg(picture.width()).arg(picture.height())};
    const QImage a = picture.convertToFormat(QImage::Format_ARGB32);
    const QImage r = reference.convertToFormat(QImage::Format_ARGB32);
    QStringList out;
    for (int y = 0; y < r.height(); ++y)
        for (int x = 0; x < r.width(); ++x) {
            const QRgb u = a.pixel(x, y), v = r.pixel(x, y);
            if (opaqueOnly && qAlpha(v) < 255)
                continue;
            const bool off = opaqueOnly ? ChannelDiff(u, v) > tolerance
                                        : qAbs(qAlpha(u) - qAlpha(v)) > tolerance
                                              || (qAlpha(v) > 0 && ChannelDiff(u, v) > tolerance);
            if (off)
                out << QStringLiteral("%1,%2").arg(x).arg(y);
        }
    return out;
}

// The mean difference in brightness over the reference's opaque pixels:
// JPEG keeps brightness closely, colour only at half resolution.
double MeanDifference(const QImage &picture, const QImage &reference)
{
    const QImage a = picture.convertToFormat(QImage::Format_ARGB32);
    const QImage r = reference.convertToFormat(QImage::Format_ARGB32);
    double sum = 0;
    int n = 0;
    for (int y = 0; y < r.height(); ++y)
        for (int x = 0; x < r.width(); ++x) {
            const QRgb u = a.pixel(x, y), v = r.pixel(x, y);
            if (qAlpha(v) < 255)
                continue;
            sum += qAbs(qGray(u) - qGray(v));
            ++n;
        }
    return n ? sum / n : 0;
}

} // namespace

class TestImageProc : public QObject {
    Q_OBJECT
    std::unique_ptr<ProgramDirFixture> env;
    std::unique_ptr<MessageRecorder> messages;
    std::unique_ptr<Dialogs> dialogs;
    // Becomes null by itself when the window is deleted, which lets the tests tell a hidden window
    // from a destroyed one.
    QPointer<frmImageProc> win;

    QString workGif() const { return env->file(QStringLiteral("zxtmppic.gif")); }
    QString workJpeg() const { return env->file(QStringLiteral("zxtmppic.jpg")); }

    // With no format given, Qt chooses one by the extension of the name. A failed write ends the
    // whole run, because a test without its input picture would only report misleading errors.
    QString savePicture(const QImage &img, const QString &name, const char *format = nullptr, int quality = -1)
    {
        const QString path = env->file(name);
        if (!img.save(path, format, quality))
            qFatal("cannot write %s", qPrintable(path));
        return path;
    }
    QString writeFile(const QString &name, const QByteArray &data) { return env->writeFile(name, data); }
    // A 4-colour GIF, left half index 0, right half index 2, with index 2
    // transparent when asked.
    QString smallGif(const QString &name, int w, int h, bool transparent)
    {
        QByteArray pixels;
        // At a width of 8, columns 0 to 3 get index 0 and columns 4 to 7 index 2, so index 2 is in
        // use whether or not it is marked transparent.
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                pixels.append(char(x < w / 2 ? 0 : 2));
        QByteArray gif = Screen(w, h, Palette(4));
        if (transparent)
            gif += Gce(0, 0, true, 2);
        gif += Image(0, 0, w, h, {}, pixels) + Trailer();
        return writeFile(name, gif);
    }
    void open(const QString &path)
    {
        // The answer has to be queued first, since the dialog is shown and answered inside the
        // call that follows.
        dialogs->answers << path;
        win->cmdOpenimg_Click();
    }

private slots:
    void init()
    {
        env = std::make_unique<ProgramDirFixture>();
        messages = std::make_unique<MessageRecorder>();
        dialogs = std::make_unique<Dialogs>();
        sTableData.clear();
        // An empty path stands for a project that has not been saved; relative picture names
        // depend on it.
        DocumentPath.clear();
        win = frmImageProc::instance();
        // The tests ask isVisible() of child widgets, which is true only while the window itself
        // is shown.
        win->show();
    }
    void cleanup()
    {
        // The window goes first, while the handlers and the directory it works with still exist.
        // Deleting a null pointer does nothing, so this also suits a window that has already
        // deleted itself.
        delete win.data();
        dialogs.reset();
        messages.reset();
        env.reset();
    }

    // --- logic ---------------------------------------------------------------

    void presetFactors_data()
    {
        // The factor rises as the percentage falls, and converting it for Qt must give the
        // caption's number back: 80% becomes 53, and 53 becomes quality 80.
        QTest::addColumn<QString>("caption");
        QTest::addColumn<int>("factor");
        QTest::addColumn<int>("quality");
        QTest::newRow("100%") << "100%" << 2 << 100;
        QTest::newRow("80%") << "80%" << 53 << 80;
        QTest::newRow("70%") << "70%" << 78 << 70;
        QTest::newRow("60%") << "60%" << 104 << 60;
        QTest::newRow("50%") << "50%" << 129 << 50;
    }
    void presetFactors()
    {
        QFETCH(QString, caption);
        QFETCH(int, factor);
        QFETCH(int, quality);
        QCOMPARE(JpegQualityFactor(JpegPresetPercent(caption)), factor);
        QCOMPARE(QtJpegQuality(factor), quality);
    }
    void presetFactorEdges()
    {
        QCOMPARE(QtJpegQuality(15), 95);  // the JPEG working copy's first save
        QCOMPARE(QtJpegQuality(255), 1);
        // A factor past 255 ends at 0 and a factor of 0 at 100, so the result stays in the range
        // Qt takes. A negative quality would make Qt use its default instead.
        QCOMPARE(QtJpegQuality(300), 0);
        QCOMPARE(QtJpegQuality(0), 100);
    }

    void infoTexts()
    {
        // Numbers from 0 upwards get a leading blank where a negative one has its sign.
        QCOMPARE(NumberText(24), QStringLiteral(" 24"));
        QCOMPARE(NumberText(0), QStringLiteral(" 0"));
        QCOMPARE(NumberText(-3), QStringLiteral("-3"));
        QCOMPARE(WidthText(40), QStringLiteral("Width : 40"));
        QCOMPARE(HeightText(30), QStringLiteral("Height : 30"));
        QCOMPARE(BitsPerPixelText(8), QStringLiteral("Bits Per Pixel : 8"));
        QCOMPARE(BytesText(1234), QStringLiteral("Bytes : 1234"));
    }

    void headerFacts_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("bits");
        QTest::newRow("gif 4 colours") << "gif2" << 2;
        // The screen's table has 2 entries and would give 1 bit. The image's own table of 16
        // entries decides, which gives 4.
        QTest::newRow("gif local table of 16") << "gif4local" << 4;
        QTest::newRow("jpeg colour") << "jpeg" << 24;
        QTest::newRow("jpeg grey") << "jpeggrey" << 8;
        QTest::newRow("bmp 24") << "bmp24" << 24;
        QTest::newRow("bmp 8") << "bmp8" << 8;
        QTest::newRow("png rgb") << "png24" << 24;
        QTest::newRow("png rgba") << "png32" << 32;
    }
    void headerFacts()
    {
        QFETCH(QString, kind);
        QFETCH(int, bits);
        const QImage rgb = FewColours(40, 30);
        QString path;
        // The last branch has no test of its kind, so a new row in the data needs its own branch
        // or it is run as a PNG with alpha.
        if (kind == "gif2")
            path = smallGif("a.gif", 40, 30, false);
        else if (kind == "gif4local")
            path = writeFile("a.gif", Screen(40, 30, Palette(2)) + Image(0, 0, 40, 30, Palette(16)) + Trailer());
        else if (kind == "jpeg")
            path = savePicture(rgb, "a.jpg");
        else if (kind == "jpeggrey")
            path = savePicture(rgb.convertToFormat(QImage::Format_Grayscale8), "a.jpg");
        else if (kind == "bmp24")
            path = savePicture(rgb, "a.bmp");
        else if (kind == "bmp8")
            path = savePicture(Grey256(40, 30), "a.bmp");
        else if (kind == "png24")
            path = savePicture(rgb, "a.png");
        else
            path = savePicture(rgb.convertToFormat(QImage::Format_ARGB32), "a.png");
        const std::optional<ImageFacts> facts = ReadImageFacts(path);
        QVERIFY(facts);
        QCOMPARE(facts->bitsPerPixel, bits);
        QCOMPARE(facts->width, 40);
        QCOMPARE(facts->height, 30);
        QCOMPARE(facts->bytes, QFileInfo(path).size());
    }
    void headerCutShort()
    {
        // These are valid signatures with nothing behind them: the JPEG has no frame header, the
        // bitmap and the GIF no size fields. The answer is 0 bits and not a read past the end.
        QCOMPARE(HeaderBitsPerPixel(QByteArray("\xFF\xD8\xFF\xE0", 4)), 0);
        QCOMPARE(HeaderBitsPerPixel(QByteArray("BM")), 0);
        QCOMPARE(HeaderBitsPerPixel(QByteArray("GIF89a")), 0);
        // An unknown format and a missing file both give no facts at all, so callers must test the
        // result before using it.
        QVERIFY(!ReadImageFacts(writeFile("junk.jpg", "not a picture")));
        QVERIFY(!ReadImageFacts(env->file("missing.gif")));
    }

    void gifKeepsItsTable()
    {
        // A 4-colour GIF becomes an 8-bit GIF whose table starts with the
        // original's table and whose pixels keep their indices.
        const QByteArray table = Palette(4);
        const QImage img = DecodeGifFirstImage(ReadBytes(smallGif("a.gif", 8, 4, true)));
        QCOMPARE(img.format(), QImage::Format_Indexed8);
        const std::optional<QByteArray> gif = EncodePictureGif8(img);
        QVERIFY(gif);
        QVERIFY(gif->startsWith("GIF89a"));
        QCOMPARE(HeaderBitsPerPixel(*gif), 8);
        const std::optional<GifTransparency> info = ReadTransparency(*gif);
        QVERIFY(info);
        // 256 entries of three bytes. The four original entries fill the first 12, which the next
        // check compares.
        QCOMPARE(info->table.size(), 768);
        QCOMPARE(info->table.left(12), table);
        const QImage back = DecodeGifFirstImage(*gif);
        // In the 8 x 4 picture (0, 0) lies in the left half with index 0 and (7, 3) in the right
        // half with index 2. Kept indices matter because the transparent colour is stored as one.
        QCOMPARE(back.pixelIndex(0, 0), 0);
        QCOMPARE(back.pixelIndex(7, 3), 2);
        QCOMPARE(back.pixel(7, 3), ColourOf(table, 2));
    }
    void fewColoursKeptExactly()
    {
        // Two colours fit into the table with room to spare, so nothing may be rounded. For the
        // photo further down only depth and size are checked, because its colours may have to be
        // approximated.
        const std::optional<QByteArray> gif = EncodePictureGif8(FewColours(20, 10));
        QVERIFY(gif);
        const QImage back = DecodeGifFirstImage(*gif);
        QCOMPARE(back.pixel(0, 0), qRgb(255, 0, 0));
        QCOMPARE(back.pixel(19, 9), qRgb(10, 200, 30));
        // Many colours still give an 8-bit GIF.
        const std::optional<QByteArray> photo = EncodePictureGif8(Photo(64, 64));
        QVERIFY(photo);
        QCOMPARE(HeaderBitsPerPixel(*photo), 8);
        QCOMPARE(DecodeGifFirstImage(*photo).size(), QSize(64, 64));
    }
    void decodeInterlacedImageOnItsScreen()
    {
        // An interlaced 4 x 8 image at x 2 on a 6 x 8 screen: rows are stored
        // 0, 4, 2, 6, 1, 3, 5, 7; row r holds index r % 3; the screen around
        // the image takes the transparent index 3.
        QByteArray pixels;
        // Interlaced rows come in four passes: each eighth row from 0, each eighth from 4, each
        // fourth from 2 and each second from 1. With 8 rows that is 0, then 4, then 2 and 6, then
        // 1, 3, 5 and 7.
        for (int r : {0, 4, 2, 6, 1, 3, 5, 7})
            pixels.append(QByteArray(4, char(r % 3)));
        QByteArray image = Image(2, 0, 4, 8, {}, pixels);
        // Byte 9 of the image block holds its flags, after the separator and four 16-bit values
        // for position and size. Bit 0x40 marks the rows as interlaced.
        image[9] = char(quint8(image[9]) | 0x40);
        const QImage img = DecodeGifFirstImage(Screen(6, 8, Palette(4)) + Gce(0, 0, true, 3) + image + Trailer());
        QCOMPARE(img.size(), QSize(6, 8));
        for (int y = 0; y < 8; ++y) {
            // The image covers columns 2 to 5, so column 0 is bare screen and column 3 lies inside
            // the image.
            QCOMPARE(img.pixelIndex(0, y), 3);
            QCOMPARE(img.pixelIndex(3, y), y % 3);
        }
    }
    void decodeRefusesBrokenGif()
    {
        // The signature is right, but a single byte follows where the screen descriptor needs
        // seven.
        QVERIFY(DecodeGifFirstImage(QByteArray("GIF89a\x01")).isNull());
        QVERIFY(DecodeGifFirstImage(Screen(4, 4, Palette(4)) + Trailer()).isNull());  // no image
        QVERIFY(DecodeGifFirstImage(QByteArray("PNG")).isNull());
    }

    void saveSetup()
    {
        // The working copy's extension decides the type, the order of the filters and the default
        // extension. The original supplies the folder and the base name, so cat.bmp is proposed as
        // cat.jpg.
        const SaveSetup jpeg = MakeSaveSetup(QStringLiteral("/p/zxtmppic.jpg"), QStringLiteral("/home/u/pics/cat.bmp"));
        QCOMPARE(jpeg.initDir, QStringLiteral("/home/u/pics"));
        QCOMPARE(jpeg.title, QStringLiteral("Velk Animator - Save Graphic As"));
        QCOMPARE(jpeg.filter, QStringLiteral("JPEG (*.jpg)|*.jpg|GIF (*.gif)|*.gif|All Files (*.*)|*.*"));
        QCOMPARE(jpeg.defaultExt, QStringLiteral("jpg"));
        QCOMPARE(jpeg.fileName, QStringLiteral("cat.jpg"));
        QVERIFY(!jpeg.gifSave);
        const SaveSetup gif = MakeSaveSetup(QStringLiteral("/p/zxtmppic.gif"), QStringLiteral("/home/u/pics/cat.bmp"));
        QCOMPARE(gif.filter, QStringLiteral("GIF (*.GIF)|*.gif|JPEG (*.JPG)|*.jpg|All Files (*.*)|*.*"));
        QCOMPARE(gif.fileName, QStringLiteral("cat.gif"));
        QVERIFY(gif.gifSave);
        // Nothing opened yet: no name, and it counts as a GIF save.
        const SaveSetup none = MakeSaveSetup(QString(), QString());
        QCOMPARE(none.fileName, QString());
        QVERIFY(none.gifSave);
    }

    // --- the window ----------------------------------------------------------

    void workingCopies_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("originalBits");
        QTest::newRow("gif") << "gif" << 2;
        QTest::newRow("jpeg") << "jpg" << 24;
        QTest::newRow("bitmap") << "bmp" << 24;
        QTest::newRow("png") << "png" << 32;
    }
    void workingCopies()
    {
        QFETCH(QString, kind);
        QFETCH(int, originalBits);
        QString original;
        if (kind == "gif")
            original = smallGif("pic.gif", 40, 30, false);
        else if (kind == "png")
            original = savePicture(FewColours(40, 30).convertToFormat(QImage::Format_ARGB32), "pic.png");
        else
            original = savePicture(FewColours(40, 30), "pic." + kind);
        open(original);

        QCOMPARE(win->lblFile->text(), original);
        QCOMPARE(win->tag(0), workGif());
        QCOMPARE(win->tag(1), workJpeg());
        QCOMPARE(win->tag(2), original);
        const QByteArray gif = ReadBytes(workGif()), jpeg = ReadBytes(workJpeg());
        QVERIFY(gif.startsWith("GIF89a"));
        QVERIFY(jpeg.startsWith("\xFF\xD8"));
        QCOMPARE(HeaderBitsPerPixel(gif), 8);
        QCOMPARE(HeaderBitsPerPixel(jpeg), 24);
        QCOMPARE(ReadImageFacts(workGif())->width, 40);
        QCOMPARE(ReadImageFacts(workJpeg())->height, 30);

        QCOMPARE(win->lblWidth->text(), QStringLiteral("Width : 40"));
        QCOMPARE(win->lblHeight->text(), QStringLiteral("Height : 30"));
        QCOMPARE(win->lblBitsPerPixel[0]->text(), QStringLiteral("Bits Per Pixel : 8"));
        QCOMPARE(win->lblBitsPerPixel[1]->text(), QStringLiteral("Bits Per Pixel : 24"));
        QCOMPARE(win->lblBitsPerPixel[2]->text(), BitsPerPixelText(originalBits));
        QCOMPARE(win->lbldisksize[0]->text(), BytesText(gif.size()));
        QCOMPARE(win->lbldisksize[1]->text(), BytesText(jpeg.size()));
        QCOMPARE(win->lbldisksize[2]->text(), BytesText(QFileInfo(original).size()));
        QVERIFY(win->rbJpeg[0]->isChecked());
        QCOMPARE(win->ledOpen->picture().size(), QSize(40, 30));
        QCOMPARE(win->ldjpeg->picture().size(), QSize(40, 30));

        // The table the transparent colour is matched against: the
        // original's for a GIF, the working GIF's otherwise.
        const QByteArray table = ReadTransparency(kind == "gif" ? ReadBytes(original) : gif)->table;
        QCOMPARE(sTableData, QString::fromLatin1(table));
        // The GIF view shows the 8-bit picture: a GIF's own first image, else
        // the working copy.
        QCOMPARE(win->ldGif->picture(), DecodeGifFirstImage(kind == "gif" ? ReadBytes(original) : gif));
        QCOMPARE(win->ldGif->picture().format(), QImage::Format_Indexed8);
        QVERIFY(messages->messages.isEmpty());

        // The information labels tell their values to assistive tools too.
        for (QLabel *label : {win->lblWidth, win->lblHeight}) {
            QAccessibleInterface *a = QAccessible::queryAccessibleInterface(label);
            QVERIFY(a);
            QCOMPARE(a->text(QAccessible::Name), label->text());
        }
    }

    void presets()
    {
        // A bitmap loses nothing, so the sizes below depend only on the preset. The noise in the
        // picture keeps them well apart.
        open(savePicture(Photo(120, 90), "photo.bmp"));
        QList<qint64> sizes;
        for (int i = 0; i < 5; ++i) {
            win->rbJpeg[i]->click();
            const QByteArray jpeg = ReadBytes(workJpeg());
            QCOMPARE(HeaderBitsPerPixel(jpeg), 24);
            QCOMPARE(win->lbldisksize[1]->text(), BytesText(jpeg.size()));
            // The view shows the compressed copy.
            QCOMPARE(win->ldjpeg->picture(), QImage::fromData(jpeg));
            sizes << jpeg.size();
        }
        // The buttons run from the best quality down, so each file must be strictly smaller than
        // the one before.
        for (int i = 1; i < 5; ++i)
            QVERIFY2(sizes[i] < sizes[i - 1], "a lower preset gives a smaller file");

        // Each preset starts from the original: 50% then 80% is 80% at once.
        win->rbJpeg[1]->click();
        const QByteArray direct = ReadBytes(workJpeg());
        win->rbJpeg[4]->click();
        win->rbJpeg[1]->click();
        QCOMPARE(ReadBytes(workJpeg()), direct);
    }

    void transparentGifRoundTrip()
    {
        const QString original = smallGif("logo.gif", 40, 30, true);
        const QRgb transparent = ColourOf(Palette(4), 2);
        open(original);
        // The window takes the colour over from the opened GIF and ticks the box itself; the user
        // has picked nothing yet.
        QCOMPARE(FromValue(win->transColour()), transparent);
        QVERIFY(win->chkTransparent->isChecked());
        QVERIFY(win->shpTransColour->isVisible());
        QCOMPARE(win->shpTransColour->palette().color(QPalette::Window).rgb(), transparent);

        const QString saved = env->file("out/logo.gif");
        // Saving does not create missing folders, so the target's folder has to be there first.
        QDir().mkpath(env->file("out"));
        dialogs->answers << saved;
        win->btnsave[1]->click();
        const ShownDialog &d = dialogs->shown.last();
        QCOMPARE(d.title, QStringLiteral("Velk Animator - Save Graphic As"));
        // The proposal is the original's folder and name, not the working copy's.
        QCOMPARE(d.proposed, env->file("logo.gif"));
        QCOMPARE(d.suffix, QStringLiteral("gif"));
        // The filter "GIF (*.GIF)|*.gif" is split at the bar and its pattern put in brackets, the
        // form Qt expects. The description's own brackets stay, hence the two pairs.
        QCOMPARE(d.filters.value(0), QStringLiteral("GIF (*.GIF) (*.gif)"));
        // Index 2 starts at byte 6. The second argument leaves sTableData alone, because later
        // saves from the window look their colour up in it.
        QCOMPARE(GetTransparentColour(saved, 1), QString::fromLatin1(Palette(4).mid(6, 3)));
        QCOMPARE(HeaderBitsPerPixel(ReadBytes(saved)), 8);

        // Without "Make Transparent" the copy is the working GIF as it is.
        win->chkTransparent->setChecked(false);
        QVERIFY(!win->shpTransColour->isVisible());
        dialogs->answers << env->file("out/plain.gif");
        win->btnsave[1]->click();
        // Equal bytes show that the saved copy was not rewritten. The check after it shows that
        // the original's transparency did not slip in by way of the working GIF.
        QCOMPARE(ReadBytes(env->file("out/plain.gif")), ReadBytes(workGif()));
        QCOMPARE(GetTransparentColour(env->file("out/plain.gif"), 1), QString());
        QVERIFY(messages->messages.isEmpty());
    }

    void saveJpeg()
    {
        open(savePicture(Photo(60, 40), "shot.bmp"));
        // Choosing a preset rewrites the working JPEG, and the save must deliver exactly those
        // bytes without compressing again.
        win->rbJpeg[2]->click();
        win->chkTransparent->setChecked(true);  // not used for a JPEG
        dialogs->answers << env->file("shot.jpg");
        win->btnsave[0]->click();
        QCOMPARE(dialogs->shown.last().proposed, env->file("shot.jpg"));
        QCOMPARE(dialogs->shown.last().suffix, QStringLiteral("jpg"));
        QCOMPARE(dialogs->shown.last().filters.value(0), QStringLiteral("JPEG (*.jpg) (*.jpg)"));
        QCOMPARE(ReadBytes(env->file("shot.jpg")), ReadBytes(workJpeg()));
        // A name typed without extension gets the default one.
        dialogs->answers << env->file("bare");
        win->btnsave[0]->click();
        QVERIFY(QFile::exists(env->file("bare.jpg")));
    }

    void saveCancelledOrFailing()
    {
        open(smallGif("logo.gif", 20, 10, true));
        const QString keep = writeFile("keep.gif", "old bytes");
        dialogs->answers << QString();  // cancel
        win->btnsave[1]->click();
        QCOMPARE(ReadBytes(keep), QByteArray("old bytes"));
        QCOMPARE(ReadBytes(env->file("logo.gif")).left(6), QByteArray("GIF89a"));  // the original untouched

        // A file that cannot be written is reported, never taken as saved.
        dialogs->answers << env->file("no/such/dir/x.gif");
        win->btnsave[1]->click();
        // One message for the failed write and none for the cancel before it.
        QCOMPARE(messages->messages.size(), 1);
        QCOMPARE(messages->messages[0].text, QStringLiteral("An error has occured writing the file."));
        QVERIFY(!QFile::exists(env->file("no/such/dir/x.gif")));
    }

    void eyeDropper()
    {
        // Before a picture is opened neither the eye-dropper nor the box works.
        win->imgEyeDropper_Click();
        QVERIFY(!win->eyeDropperOn());
        // The window takes the tick back, since there is no colour to make transparent yet.
        win->chkTransparent->setChecked(true);
        QVERIFY(!win->chkTransparent->isChecked());

        open(savePicture(FewColours(40, 30), "flat.bmp"));
        QVERIFY(!win->chkTransparent->isChecked());
        // A real mouse click goes through the label's event handling, which the direct call above
        // bypasses.
        QTest::mouseClick(win->imgEyeDropper, Qt::LeftButton);
        QVERIFY(win->eyeDropperOn());
        QCOMPARE(win->cursor().shape(), Qt::BitmapCursor);
        QCOMPARE(win->cursor().hotSpot(), QPoint(5, 26));

        // A scroll area gets its mouse events on the viewport, so clicks must be sent there and
        // not to the view itself.
        QWidget *gifView = win->ldGif->viewport();
        // The picture is 40 x 30, so this point hits nothing and the eye-dropper has to stay on
        // for another try.
        QTest::mouseClick(gifView, Qt::LeftButton, {}, QPoint(150, 150));  // off the picture
        QVERIFY(win->eyeDropperOn());
        QTest::mouseClick(gifView, Qt::RightButton, {}, QPoint(30, 10));  // any button picks
        QVERIFY(!win->eyeDropperOn());
        QCOMPARE(win->cursor().shape(), Qt::ArrowCursor);
        // Column 30 lies in the right half of the picture.
        QCOMPARE(FromValue(win->transColour()), qRgb(10, 200, 30));
        QVERIFY(win->chkTransparent->isChecked());
        QVERIFY(win->shpTransColour->isVisible());
        // Once picked, a further click does not change the colour.
        QTest::mouseClick(gifView, Qt::LeftButton, {}, QPoint(5, 10));
        QCOMPARE(FromValue(win->transColour()), qRgb(10, 200, 30));

        dialogs->answers << env->file("flat.gif");
        win->btnsave[1]->click();
        // 0A C8 1E is 10, 200, 30, the colour picked above. It can be found because a picture of
        // two colours keeps them exactly.
        QCOMPARE(GetTransparentColour(env->file("flat.gif"), 1), QString::fromLatin1("\x0A\xC8\x1E", 3));
    }

    // A many-coloured bitmap: the GIF view shows the 8-bit copy, and the
    // saved GIF's transparent entry is the picked pixel's, its pixels those
    // of the copy.
    void bitmapPickedInCompressedView()
    {
        open(savePicture(Photo(40, 30), "photo.bmp"));
        const QImage shown = win->ldGif->picture();
        QCOMPARE(shown, DecodeGifFirstImage(ReadBytes(workGif())));
        win->imgEyeDropper_Click();
        QTest::mouseClick(win->ldGif->viewport(), Qt::LeftButton, {}, QPoint(17, 9));
        const int picked = shown.pixelIndex(17, 9);
        QCOMPARE(win->transIndex(), picked);
        QCOMPARE(FromValue(win->transColour()), shown.pixel(17, 9));

        dialogs->answers << env->file("p.gif");
        win->btnsave[1]->click();
        const std::optional<Decoded> saved = Decode(ReadBytes(env->file("p.gif")));
        QVERIFY(saved);
        QCOMPARE(saved->transparent, QVector<int>{picked});
        QCOMPARE(saved->images[0], Rgb(shown));
        QCOMPARE(DecodeGifFirstImage(ReadBytes(env->file("p.gif"))), shown);
        QVERIFY(messages->messages.isEmpty());
    }

    // A palette that holds black twice, as ImageMagick's "-transparent"
    // writes it: the black square at index 0, the transparent black area at
    // index 2. The index picked or the file's own is saved, never the first
    // entry of the same colour.
    void duplicateColoursKeepTheIndexPicked()
    {
        const QByteArray table("\0\0\0\xFF\0\0\0\0\0\0\0\0", 12);
        QByteArray pixels;
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x)
                pixels.append(char(x < 4 && y < 4 ? 0 : x >= 4 && y >= 4 ? 1 : 2));
        const QString original =
            writeFile("square.gif", Screen(8, 8, table) + Gce(0, 0, true, 2) + Image(0, 0, 8, 8, {}, pixels) + Trailer());
        open(original);
        QVERIFY(win->chkTransparent->isChecked());
        QCOMPARE(win->transIndex(), 2);
        QCOMPARE(FromValue(win->transColour()), qRgb(0, 0, 0));

        const QImage before = DecodeGifFirstImage(ReadBytes(original));
        dialogs->answers << env->file("own.gif");
        win->btnsave[1]->click();
        QCOMPARE(Decode(ReadBytes(env->file("own.gif")))->transparent, QVector<int>{2});
        const QImage own = DecodeGifFirstImage(ReadBytes(env->file("own.gif")));
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x)
                QCOMPARE(own.pixelIndex(x, y), before.pixelIndex(x, y));

        // Picking the black square makes index 0 transparent, not index 2.
        win->imgEyeDropper_Click();
        QTest::mouseClick(win->ldGif->viewport(), Qt::LeftButton, {}, QPoint(1, 1));
        QCOMPARE(win->transIndex(), 0);
        dialogs->answers << env->file("square2.gif");
        win->btnsave[1]->click();
        QCOMPARE(Decode(ReadBytes(env->file("square2.gif")))->transparent, QVector<int>{0});
        // And back: the area picked is index 2 again.
        win->imgEyeDropper_Click();
        QTest::mouseClick(win->ldGif->viewport(), Qt::LeftButton, {}, QPoint(6, 1));
        QCOMPARE(win->transIndex(), 2);
        QVERIFY(messages->messages.isEmpty());
    }

    // A picture without transparency opened after one with it starts clean:
    // its save makes nothing transparent, even with the box checked by hand.
    void newPictureStartsClean_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("gif") << "gif";
        QTest::newRow("bitmap") << "bmp";
    }
    void newPictureStartsClean()
    {
        QFETCH(QString, kind);
        open(smallGif("logo.gif", 20, 10, true));
        QVERIFY(win->chkTransparent->isChecked());
        open(kind == "gif" ? smallGif("plain.gif", 20, 10, false) : savePicture(FewColours(20, 10), "plain.bmp"));
        QVERIFY(!win->chkTransparent->isChecked());
        QVERIFY(!win->shpTransColour->isVisible());
        QCOMPARE(win->transIndex(), -1);
        QCOMPARE(win->transColour(), 0xC0C0C0);

        dialogs->answers << env->file("out1.gif");
        win->btnsave[1]->click();
        QCOMPARE(Decode(ReadBytes(env->file("out1.gif")))->transparent, QVector<int>{-1});
        QTest::mouseClick(win->chkTransparent, Qt::LeftButton);
        QVERIFY(win->chkTransparent->isChecked());
        dialogs->answers << env->file("out2.gif");
        win->btnsave[1]->click();
        QCOMPARE(ReadBytes(env->file("out2.gif")), ReadBytes(workGif()));
        QCOMPARE(Decode(ReadBytes(env->file("out2.gif")))->transparent, QVector<int>{-1});
    }

    // The alpha area of a picture is an entry of its own in the 8-bit copy,
    // drawn as the original view draws it: picked there, exactly that area
    // becomes transparent, not an opaque black of the same value and not a
    // grey looked up in the table.
    void alphaAreaPickedAsTransparent_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("few colours") << "few";
        QTest::newRow("many colours") << "many";
        QTest::newRow("palette with a clear entry") << "palette";
    }
    void alphaAreaPickedAsTransparent()
    {
        QFETCH(QString, kind);
        QImage img = (kind == "many" ? Photo(40, 30) : FewColours(40, 30)).convertToFormat(QImage::Format_ARGB32);
        for (int y = 0; y < 30; ++y)
            for (int x = 0; x < 10; ++x) {
                img.setPixel(x, y, qRgba(0, 0, 0, 0));          // clear
                img.setPixel(x + 10, y, qRgba(0, 0, 0, 255));   // opaque black
            }
        if (kind == "palette") {  // written as a palette PNG with a clear entry
            img = img.convertToFormat(QImage::Format_Indexed8, Qt::ThresholdDither | Qt::AvoidDither);
            QVERIFY(img.hasAlphaChannel());
        }
        const QString path = savePicture(img, "alpha.png");
        if (kind == "palette")
            QCOMPARE(QImage(path).format(), QImage::Format_Indexed8);
        open(path);
        const QImage shown = win->ldGif->picture();
        QCOMPARE(shown.format(), QImage::Format_Indexed8);
        const int clear = shown.pixelIndex(2, 2);
        QVERIFY(shown.pixelIndex(12, 2) != clear);
        QCOMPARE(shown.pixel(2, 2), win->ledOpen->background().rgb());

        win->imgEyeDropper_Click();
        QTest::mouseClick(win->ldGif->viewport(), Qt::LeftButton, {}, QPoint(2, 2));
        QCOMPARE(win->transIndex(), clear);
        QCOMPARE(FromValue(win->transColour()), shown.pixel(2, 2));
        dialogs->answers << env->file("alpha.gif");
        win->btnsave[1]->click();
        const QByteArray saved = ReadBytes(env->file("alpha.gif"));
        QCOMPARE(ReadTransparency(saved)->index, clear);
        const QImage back = DecodeGifFirstImage(saved);
        for (int y = 0; y < 30; ++y)
            for (int x = 0; x < 40; ++x)
                QCOMPARE(back.pixelIndex(x, y) == clear, x < 10);
    }

    // A GIF without its trailer opens with its transparent colour, the one
    // gifsicle reports.
    void gifWithoutTrailerKeepsItsColour()
    {
        QByteArray gif = ReadBytes(smallGif("open.gif", 20, 10, true));
        QVERIFY(gif.endsWith('\x3B'));
        gif.chop(1);
        const QString path = writeFile("open.gif", gif);
        const std::optional<GifsicleInfo> info = Gifsicle(path);
        QVERIFY2(info, "gifsicle is needed for this test (scripts/setup installs it)");
        QCOMPARE(info->transparent, QVector<int>{2});
        open(path);
        QVERIFY(win->chkTransparent->isChecked());
        QCOMPARE(win->transIndex(), info->transparent[0]);
        QCOMPARE(FromValue(win->transColour()), ColourOf(Palette(4), info->transparent[0]));
        QCOMPARE(win->ldGif->picture().size(), QSize(20, 10));
        dialogs->answers << env->file("closed.gif");
        win->btnsave[1]->click();
        QCOMPARE(Decode(ReadBytes(env->file("closed.gif")))->transparent, info->transparent);
    }

    // Pictures as ImageMagick and Pillow write them, every PNG kind and the
    // common BMP and JPEG kinds, opened through the window: the original
    // view shows the reference decode, the GIF copy and its view hold the
    // reference's colours (the clear area in the view's background) and the
    // JPEG copy and its view are the reference within JPEG's loss. The
    // reference of a PNG is ImageMagick's own reading of it as 8-bit RGBA;
    // Qt reads the BMP and JPEG kinds itself.
    void everyPictureKindReadRight_data()
    {
        QTest::addColumn<QString>("name");
        const QDir data(QStringLiteral(VELK_TEST_DATA "/pictures"));
        const QStringList names =
            data.entryList({QStringLiteral("*.png"), QStringLiteral("*.bmp"), QStringLiteral("*.jpg")}, QDir::Files);
        for (const QString &name : names)
            if (!name.startsWith(QLatin1String("ref-")))
                QTest::newRow(qPrintable(name)) << name;
    }
    void everyPictureKindReadRight()
    {
        QFETCH(QString, name);
        const QString source = QStringLiteral(VELK_TEST_DATA "/pictures/") + name;
        const QString path = writeFile(name, ReadBytes(source));
        const bool png = name.endsWith(QLatin1String(".png")), jpeg = name.endsWith(QLatin1String(".jpg"));
        const QImage reference = png ? QImage(QStringLiteral(VELK_TEST_DATA "/pictures/ref-") + name) : QImage(source);
        QVERIFY(!reference.isNull());

        dialogs->answers << path;
        QTest::mouseClick(win->cmdOpenimg, Qt::LeftButton);
        QVERIFY(messages->messages.isEmpty());
        QCOMPARE(win->lblWidth->text(), WidthText(reference.width()));
        QCOMPARE(win->lblHeight->text(), HeightText(reference.height()));

        // Lossless kinds: the original view is the reference, to rounding.
        QCOMPARE(Differences(win->ledOpen->picture(), reference, jpeg ? 0 : 1, jpeg), QStringList());

        // The GIF copy: the few colours kept, the clear area in the colour
        // the views are drawn on. From a JPEG it is made of the JPEG copy at
        // quality factor 15, so it is near the reference only.
        const QImage gif = DecodeGifFirstImage(ReadBytes(workGif()));
        QVERIFY(!gif.isNull());
        QImage expected = reference.convertToFormat(QImage::Format_ARGB32);
        const QRgb clear = win->ledOpen->background().rgb();
        for (int y = 0; y < expected.height(); ++y)
            for (int x = 0; x < expected.width(); ++x)
                if (qAlpha(expected.pixel(x, y)) < 128)
                    expected.setPixel(x, y, clear);
                else
                    expected.setPixel(x, y, expected.pixel(x, y) | 0xFF000000u);
        if (jpeg)
            QVERIFY2(MeanDifference(gif, expected) < 12, qPrintable(QString::number(MeanDifference(gif, expected))));
        else
            QCOMPARE(Differences(gif, expected, 1), QStringList());
        QCOMPARE(win->ldGif->picture().convertToFormat(QImage::Format_RGB32), gif.convertToFormat(QImage::Format_RGB32));

        // The JPEG copy at 100% and its view, over the opaque pixels.
        const QImage jpg = LoadPicture(workJpeg());
        QCOMPARE(jpg.size(), reference.size());
        QVERIFY2(MeanDifference(jpg, reference) < 12, qPrintable(QString::number(MeanDifference(jpg, reference))));
        QCOMPARE(win->ldjpeg->picture(), jpg);
    }

    // An animation written by gifsicle, its trailer replaced by bytes that
    // begin a block but form none complete: it opens with the transparent
    // colour gifsicle reports for the file without those bytes.
    void gifEndingInBrokenBlockKeepsItsColour_data()
    {
        QTest::addColumn<QByteArray>("ending");
        QTest::newRow("!!garbage") << QByteArray("!!garbage");
        QTest::newRow(",garbage") << QByteArray(",garbage");
        QTest::newRow("cut control extension") << QByteArray("\x21\xF9\x04", 3);
    }
    void gifEndingInBrokenBlockKeepsItsColour()
    {
        QFETCH(QByteArray, ending);
        const QByteArray anim = ReadBytes(QStringLiteral(VELK_TEST_DATA "/pictures/gifsicle-anim.gif"));
        const std::optional<GifsicleInfo> info = Gifsicle(writeFile("clean.gif", anim));
        QVERIFY2(info, "gifsicle is needed for this test (scripts/setup installs it)");
        QCOMPARE(info->transparent.value(0), 1);
        QVERIFY(anim.endsWith('\x3B'));
        const QString path = writeFile("open.gif", anim.chopped(1) + ending);

        dialogs->answers << path;
        QTest::mouseClick(win->cmdOpenimg, Qt::LeftButton);
        QVERIFY(win->chkTransparent->isChecked());
        QCOMPARE(win->transIndex(), 1);
        QCOMPARE(FromValue(win->transColour()), qRgb(0, 0, 255));
        QCOMPARE(sTableData, QString::fromLatin1(ReadTransparency(anim)->table));
        QCOMPARE(win->ldGif->picture().size(), QSize(6, 4));
        dialogs->answers << env->file("saved.gif");
        QTest::mouseClick(win->btnsave[1], Qt::LeftButton);
        QCOMPARE(Decode(ReadBytes(env->file("saved.gif")))->transparent, QVector<int>{1});
    }

    void viewsStayAligned()
    {
        // The picture has to be larger than the views, or the scroll bars would have no range and
        // the values below would be cut to 0.
        open(savePicture(Photo(500, 400), "big.bmp"));
        win->ldGif->horizontalScrollBar()->setValue(60);
        win->ldGif->verticalScrollBar()->setValue(25);
        QCOMPARE(win->ledOpen->offset(), QPoint(60, 25));
        QCOMPARE(win->ldjpeg->offset(), QPoint(60, 25));
        // The original's view can lead as well as the GIF's. Only the vertical bar moves here, and
        // the horizontal 60 has to survive.
        win->ledOpen->verticalScrollBar()->setValue(40);
        QCOMPARE(win->ldGif->offset(), QPoint(60, 40));
        // A new JPEG copy is shown at the same place.
        win->rbJpeg[3]->click();
        QCOMPARE(win->ldjpeg->offset(), QPoint(60, 40));
    }

    void closeButtonHidesAndDeletesCopies()
    {
        const QString original = smallGif("logo.gif", 20, 10, true);
        open(original);
        QVERIFY(QFile::exists(workGif()) && QFile::exists(workJpeg()));
        const QString table = sTableData;
        win->btnClose->click();
        // Delivers pending deleteLater() calls, which would otherwise wait for an event loop. Had
        // the button asked for deletion, the window would be gone now and the check of win below
        // would fail.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!QFile::exists(workGif()));
        QVERIFY(!QFile::exists(workJpeg()));
        QVERIFY(win);
        QVERIFY(!win->isVisible());
        // The hidden window is still the one instance, so it comes back with its picture, colour
        // and table.
        QCOMPARE(frmImageProc::instance(), win.data());

        // Shown again, it is as it was; a save finds no working copy.
        win->show();
        QCOMPARE(win->ledOpen->picture().size(), QSize(20, 10));
        QCOMPARE(sTableData, table);
        QVERIFY(win->chkTransparent->isChecked());
        // The window still shows its picture, but the file to copy is gone. The save then ends
        // without a file and without a message.
        dialogs->answers << env->file("after.gif");
        win->btnsave[1]->click();
        QVERIFY(!QFile::exists(env->file("after.gif")));
        QVERIFY(messages->messages.isEmpty());

        // Opening the same picture again makes the copies again.
        open(original);
        QVERIFY(QFile::exists(workGif()) && QFile::exists(workJpeg()));
    }

    void closeBoxUnloads()
    {
        open(savePicture(FewColours(20, 10), "a.bmp"));
        win->close();
        // Closing by the title bar destroys the window through a deferred delete, so the event has
        // to be delivered before win can become null.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!win);
        QCOMPARE(frmImageProc::existing(), nullptr);
        // Here the working copies stay on disk, in contrast to the Close button, which removes
        // them.
        QVERIFY(QFile::exists(workGif()) && QFile::exists(workJpeg()));
        // Keeps the new window in win, so that cleanup() deletes it and the next test starts with
        // its own.
        win = frmImageProc::instance();  // a fresh window
        QVERIFY(win->lblFile->text().isEmpty());
    }

    void cancelledOpenChangesNothing()
    {
        dialogs->answers << QString();
        win->cmdOpenimg_Click();
        QVERIFY(win->lblFile->text().isEmpty());
        QVERIFY(!QFile::exists(workGif()));
        QCOMPARE(dialogs->shown.size(), 1);
        // The blank at the end belongs to the title.
        QCOMPARE(dialogs->shown[0].title, QStringLiteral("Velk Animator - Open Picture "));
        QCOMPARE(dialogs->shown[0].filters.size(), 10);
    }

    void relativePathFollowsTheProject()
    {
        QDir().mkpath(env->file("site/pics"));
        const QString pic = env->file("site/pics/a.bmp");
        QVERIFY(FewColours(20, 10).save(pic));
        // Unsaved project: a relative name is not processed.
        win->SetFile(QStringLiteral("pics/a.bmp"));
        QVERIFY(!QFile::exists(workGif()));
        DocumentPath = env->file("site/anim.vk3");
        // No b.bmp was ever written. A missing picture must not keep the next call from working.
        win->SetFile(QStringLiteral("pics/b.bmp"));
        win->SetFile(QStringLiteral("pics/a.bmp"));
        // The label shows the full path: the project file's folder joined with the relative name.
        QCOMPARE(win->lblFile->text(), pic);
        QVERIFY(QFile::exists(workGif()));
    }

    // A file that cannot be read as a picture is reported; the window then
    // shows no picture and has nothing to save, until a picture is read.
    void unreadablePictureIsReported_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        const QByteArray whole = Screen(20, 10, Palette(4)) + Image(0, 0, 20, 10, {}, QByteArray(200, '\1')) + Trailer();
        QTest::newRow("truncated GIF") << whole.left(whole.size() / 2);
        QTest::newRow("screen over the pixel limit")
            << Screen(65535, 65535, Palette(4)) + Image(0, 0, 2, 2, {}, QByteArray(4, '\1')) + Trailer();
        QTest::newRow("GIF89a without an image") << Screen(20, 10, Palette(4)) + Trailer();
    }

    void unreadablePictureIsReported()
    {
        QFETCH(QByteArray, bytes);
        open(smallGif("logo.gif", 20, 10, true));
        QVERIFY(win->btnsave[1]->isEnabled());
        const QString broken = writeFile("broken.gif", bytes);
        dialogs->answers << broken;
        QTest::mouseClick(win->cmdOpenimg, Qt::LeftButton);

        QCOMPARE(messages->messages.size(), 1);
        QCOMPARE(messages->messages[0].text,
                 QStringLiteral("The file ") + broken + QStringLiteral(" could not be read as a picture."));
        QCOMPARE(messages->messages[0].icon(), int(Msg::Exclamation));
        QCOMPARE(messages->messages[0].title, QStringLiteral("Velk Animator"));
        for (PictureView *v : {win->ledOpen, win->ldGif, win->ldjpeg})
            QVERIFY(v->picture().isNull());
        QCOMPARE(win->lblWidth->text(), QStringLiteral("width"));
        QCOMPARE(win->lbldisksize[0]->text(), QStringLiteral("disksize"));
        QVERIFY(!win->chkTransparent->isChecked());
        QVERIFY(!QFile::exists(workGif()) && !QFile::exists(workJpeg()));

        // Neither save writes anything, over the unreadable file or elsewhere.
        const int dialogsShown = int(dialogs->shown.size());
        for (int i : {0, 1}) {
            QVERIFY(!win->btnsave[i]->isEnabled());
            dialogs->answers << broken;
            QTest::mouseClick(win->btnsave[i], Qt::LeftButton);
            dialogs->answers.clear();
        }
        QCOMPARE(int(dialogs->shown.size()), dialogsShown);
        QCOMPARE(ReadBytes(broken), bytes);
        QTest::mouseClick(win->chkTransparent, Qt::LeftButton);
        QVERIFY(!win->chkTransparent->isChecked());

        // A picture read again can be saved again.
        open(smallGif("next.gif", 20, 10, false));
        QCOMPARE(messages->messages.size(), 1);
        QVERIFY(win->btnsave[1]->isEnabled());
        dialogs->answers << env->file("saved.gif");
        QTest::mouseClick(win->btnsave[1], Qt::LeftButton);
        QCOMPARE(ReadBytes(env->file("saved.gif")), ReadBytes(workGif()));
    }

    void helpContextsAndJpegViewMessage()
    {
        // The presets have the help contexts 90 to 94, in button order.
        for (int i = 0; i < 5; ++i)
            QCOMPARE(HelpContextOf(win->rbJpeg[i]), 90 + i);
        // A sixth button exists in the array but is not shown, so loops over the presets stop at
        // 5.
        QVERIFY(!win->rbJpeg[5]->isVisible());
        QTest::mouseClick(win->ldjpeg->viewport(), Qt::RightButton, Qt::ShiftModifier, QPoint(5, 5));
        QCOMPARE(messages->messages.size(), 1);
        QCOMPARE(messages->messages[0].title, QStringLiteral("Waaaaaaaaah !"));
        QCOMPARE(messages->messages[0].icon(), int(Msg::Information));
        // Without Shift the same click says nothing, so the count stays at 1.
        QTest::mouseClick(win->ldjpeg->viewport(), Qt::RightButton, {}, QPoint(5, 5));
        QCOMPARE(messages->messages.size(), 1);
    }
};

// Widgets, cursors and palettes need a full QApplication, which this macro creates.
QTEST_MAIN(TestImageProc)
#include "tst_imageproc.moc"
