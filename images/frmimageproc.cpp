/*
 * Shows an opened picture beside a GIF and a JPEG version of it, each backed by a working file on
 * disk, and saves either version under a chosen name. Opening puts the path into lblFile, and
 * lblFile_Change leads to LoadProcImage, which fills the views and writes working copies;
 * rbJpeg_Click then makes the JPEG copy afresh from the original. The paths sit in the "Tag"
 * property of the info boxes (0 GIF, 1 JPEG, 2 original), and saving copies the tagged file
 * instead of encoding again. PictureView's signals keep the three views scrolled together, refresh
 * the info labels and feed the eye-dropper. The transparent colour is kept as a palette index plus
 * a display colour, and the index goes into a GIF only after it is saved.
 */
#include "images/frmimageproc.h"

#include "applet/references.h"
#include "gif/gifblocks.h"
#include "gif/gifexport.h"
#include "gif/transparency.h"
#include "images/conversion.h"
#include "platform/filewrite.h"
#include "platform/help.h"
#include "platform/messages.h"
#include "project/mainwindow.h"
#include "project/model.h"
#include "shell/clicklabel.h"
#include "shell/errors.h"
#include "shell/files.h"
#include "shell/globals.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QVBoxLayout>

// ---------------------------------------------------------------------------
// PictureView

PictureView::PictureView(QWidget *parent) : QAbstractScrollArea(parent)
{
    setFrameShape(QFrame::Panel);
    setFrameShadow(QFrame::Sunken);
    // Without focus, Tab passes the view by and a click on it leaves the keyboard where it was.
    setFocusPolicy(Qt::NoFocus);
}

QColor PictureView::background() const { return palette().color(QPalette::Window); }

// The ranges come first because painting and picking read the scroll bars, which a smaller picture
// forces back into range. The signal goes last, so that its receivers find the new picture in
// place. A null image is allowed: its size of 0 gives empty ranges and a blank view.
void PictureView::setPicture(const QImage &picture)
{
    image = picture;
    updateRanges();
    viewport()->update();
    emit imageChanged();
}

// The scroll position is counted in picture pixels, since pictures are drawn unscaled.
QPoint PictureView::offset() const
{
    return {horizontalScrollBar()->value(), verticalScrollBar()->value()};
}

// The scroll bars clamp the values, so a view with a smaller range stops at its own limit. Each
// bar that really moves also emits viewChanged through scrollContentsBy.
void PictureView::setOffset(const QPoint &offset)
{
    horizontalScrollBar()->setValue(offset.x());
    verticalScrollBar()->setValue(offset.y());
    viewport()->update();
}

std::optional<QRgb> PictureView::colourAt(const QPoint &viewportPos) const
{
    const QPoint p = viewportPos + offset();
    // Both rectangles are tested: a position outside the viewport can still fall on a part of the
    // picture that is scrolled out of sight, and such a pixel must not be picked.
    if (image.isNull() || !image.rect().contains(p) || !viewport()->rect().contains(viewportPos))
        return std::nullopt;
    const QRgb c = image.pixel(p);
    const int a = qAlpha(c);
    if (a == 255)
        return qRgb(qRed(c), qGreen(c), qBlue(c));
    // A partly transparent pixel is drawn over the view's background.
    const QColor bg = background();
    // Weighted mean of pixel and background, rounded by the 127. With a = 128, fg = 200 and back =
    // 100 it is (25600 + 12700 + 127) / 255 = 150; a = 0 gives the background itself.
    auto mix = [a](int fg, int back) { return (fg * a + back * (255 - a) + 127) / 255; };
    return qRgb(mix(qRed(c), bg.red()), mix(qGreen(c), bg.green()), mix(qBlue(c), bg.blue()));
}

std::optional<int> PictureView::indexAt(const QPoint &viewportPos) const
{
    const QPoint p = viewportPos + offset();
    // A picture without a colour table has no indices, and ldGif_MouseUp then searches by colour
    // instead. This test also catches the null image.
    if (image.colorCount() == 0 || !image.rect().contains(p) || !viewport()->rect().contains(viewportPos))
        return std::nullopt;
    return image.pixelIndex(p);
}

void PictureView::paintEvent(QPaintEvent *)
{
    QPainter painter(viewport());
    painter.fillRect(viewport()->rect(), background());
    // The source rectangle starts at the scroll offset and has the viewport's size, so nothing is
    // scaled; where the picture ends sooner, the background filled above shows.
    if (!image.isNull())
        painter.drawImage(QPoint(0, 0), image, QRect(offset(), viewport()->size()));
}

void PictureView::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    // The ranges depend on the viewport's size as well as the picture's, so a resize needs them
    // worked out anew.
    updateRanges();
}

// Runs on each change of a scroll bar, whether by the user or by setOffset. viewChanged is what
// alignViews listens to.
void PictureView::scrollContentsBy(int, int)
{
    viewport()->update();
    emit viewChanged();
}

void PictureView::mousePressEvent(QMouseEvent *event)
{
    emit mousePressed(event->button(), event->modifiers());
}

// Qt sends the release to the widget where the button went down, so the position may lie outside
// the viewport; colourAt and indexAt answer none for it.
void PictureView::mouseReleaseEvent(QMouseEvent *event)
{
    emit mouseReleased(event->position().toPoint(), event->button());
}

// The range is what does not fit: a picture 500 wide in a view 200 wide scrolls from 0 to 300, one
// 150 wide stays at 0.
void PictureView::updateRanges()
{
    const QSize view = viewport()->size();
    horizontalScrollBar()->setRange(0, qMax(0, image.width() - view.width()));
    verticalScrollBar()->setRange(0, qMax(0, image.height() - view.height()));
    horizontalScrollBar()->setPageStep(qMax(1, view.width()));
    verticalScrollBar()->setPageStep(qMax(1, view.height()));
}

// ---------------------------------------------------------------------------
// Construction

namespace {

// Both names are fixed, so there is one pair of working files in the program folder and the next
// picture overwrites them.
const QString WorkingGif = QStringLiteral("zxtmppic.gif");
const QString WorkingJpeg = QStringLiteral("zxtmppic.jpg");

// The eye-dropper, 32 x 32, its tip at (5, 26): the pointer's hot spot.
QPixmap EyeDropperPicture()
{
    QPixmap pix(32, 32);
    pix.fill(Qt::transparent);
    QPainter p(&pix);
    p.setRenderHint(QPainter::Antialiasing);
    // The origin moves to the middle of pixel (5, 26), and the rotation turns the x axis up to the
    // right, so the shapes below are drawn lying flat from the tip. The hot spot given in
    // imgEyeDropper_Click must move with it.
    p.translate(5.5, 26.5);
    p.rotate(-45);
    // Tube from the tip upwards to the right, bulb at the end.
    QPainterPath glass;
    glass.moveTo(0, 0);
    glass.lineTo(6, -2.5);
    glass.lineTo(20, -2.5);
    glass.lineTo(20, 2.5);
    glass.lineTo(6, 2.5);
    glass.closeSubpath();
    p.setPen(QPen(Qt::black, 1.2));
    p.setBrush(QColor(210, 230, 245));
    p.drawPath(glass);
    p.setBrush(QColor(60, 60, 60));
    p.drawRect(QRectF(20, -4, 3, 8));
    p.setBrush(QColor(200, 40, 40));
    p.drawRoundedRect(QRectF(23, -3.5, 6, 7), 3, 3);
    return pix;
}

// Control array style names: Indexed("rbJpeg", 2) gives "rbJpeg(2)".
QString Indexed(const char *name, int i) { return QStringLiteral("%1(%2)").arg(QLatin1String(name)).arg(i); }

// Red goes into the lowest byte, the reverse of QRgb: 0xFF336699 becomes 0x996633. The alpha is
// dropped.
qint32 ColourValue(QRgb c) { return qint32(qRed(c)) | qint32(qGreen(c)) << 8 | qint32(qBlue(c)) << 16; }

// The inverse of ColourValue, giving an opaque colour.
QColor ColourOf(qint32 v) { return QColor(v & 0xFF, (v >> 8) & 0xFF, (v >> 16) & 0xFF); }

// "desc|pattern|..." as the file dialog's filters, showing each description.
QStringList NameFilters(const QString &filter)
{
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList out;
    // Takes the parts in pairs; a last description without a pattern is left out.
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        // As a wildcard "*.*" asks for a dot in the name, so files without an extension would be
        // missing from the list.
        const QString pattern = parts[i + 1] == QLatin1String("*.*") ? QStringLiteral("*") : parts[i + 1];
        out << parts[i] + QStringLiteral(" (") + pattern + QLatin1Char(')');
    }
    return out;
}

// The save dialog with its default extension and overwrite prompt; the
// chosen path, or none when cancelled.
std::optional<QString> RunSaveDialog(QWidget *owner, const SaveSetup &s)
{
    QFileDialog dlg(owner);
    // Qt wants this option set before the other properties of the dialog.
    dlg.setOption(QFileDialog::DontUseNativeDialog, true);
    dlg.setOption(QFileDialog::HideNameFilterDetails, true);
    dlg.setAcceptMode(QFileDialog::AcceptSave);
    dlg.setFileMode(QFileDialog::AnyFile);
    dlg.setWindowTitle(s.title);
    const QStringList filters = NameFilters(s.filter);
    dlg.setNameFilters(filters);
    // value(0) gives an empty string when there are no filters, where an index would be out of
    // range.
    dlg.selectNameFilter(filters.value(0));
    if (!s.initDir.isEmpty())
        dlg.setDirectory(s.initDir);
    // Added when the name is typed without an extension.
    dlg.setDefaultSuffix(s.defaultExt);
    if (!s.fileName.isEmpty())
        dlg.selectFile(s.fileName);
    if (ShowModal(&dlg) != QDialog::Accepted || dlg.selectedFiles().isEmpty())
        return std::nullopt;
    return dlg.selectedFiles().first();
}

// Working copies that could not be written in one command (opening a
// picture runs a preset too) are told of once, when the command ends.
class CopyFailures {
public:
    // Instances nest: opening a picture holds one while LoadProcImage and rbJpeg_Click create
    // their own. Only the outermost clears the flag, so an inner one cannot wipe out a failure
    // already noted.
    CopyFailures()
    {
        if (depth_++ == 0)
            failed_ = false;
    }
    ~CopyFailures()
    {
        // Only the outermost instance reports, so several failed copies in one command give a
        // single message.
        if (--depth_ == 0 && failed_)
            MsgBox(QStringLiteral("An error has occured writing the file."));
    }
    CopyFailures(const CopyFailures &) = delete;
    CopyFailures &operator=(const CopyFailures &) = delete;
    static void note() { failed_ = true; }

private:
    static inline int depth_ = 0;
    static inline bool failed_ = false;
};

// A working copy that cannot be written (a full disk) goes, so that no copy
// of an earlier picture stands in for this one.
bool WriteCopy(const std::optional<QByteArray> &data, const QString &path)
{
    // Having no data or no path does not count as a write failure: nothing is noted and a file
    // already at the path is not touched.
    if (!data || path.isEmpty())
        return false;
    if (WriteFileReplacing(path, *data, nullptr, Durability::Unsynced))
        return true;
    QFile::remove(path);
    CopyFailures::note();
    return false;
}

} // namespace

frmImageProc *frmImageProc::self = nullptr;

frmImageProc::frmImageProc(QWidget *parent)
    : QWidget(parent, Qt::Window), cmdlgPic(std::make_unique<CommonDialog>())
{
    setObjectName(QStringLiteral("frmImageProc"));
    setWindowTitle(QStringLiteral("Image Processing"));
    // Closing the window by its frame destroys it, and the destructor then clears self. The Close
    // button only hides it.
    setAttribute(Qt::WA_DeleteOnClose);
    cmdlgPic->owner = this;

    auto label = [this](const char *name, const QString &text) {
        auto *l = new QLabel(text, this);
        l->setObjectName(QLatin1String(name));
        return l;
    };
    auto view = [this](const char *name, const QString &title) {
        auto *v = new PictureView(this);
        v->setObjectName(QLatin1String(name));
        v->setAccessibleName(title);
        v->setMinimumSize(200, 200);
        return v;
    };

    Label4 = label("Label4", QStringLiteral("Original Image"));
    Label2 = label("Label2", QStringLiteral("GIF Compressed"));
    Label3 = label("Label3", QStringLiteral("JPEG Compressed"));
    Label1 = label("Label1", QStringLiteral("Compression Factor"));
    ledOpen = view("ledOpen", Label4->text());
    ldGif = view("ldGif", Label2->text());
    ldjpeg = view("ldjpeg", Label3->text());
    Label4->setBuddy(ledOpen);
    Label2->setBuddy(ldGif);
    Label3->setBuddy(ldjpeg);

    auto *presets = new QButtonGroup(this);
    // The captions are data too: rbJpeg_Click passes the button's text to JpegPresetPercent, so a
    // changed caption changes the compression.
    const QStringList captions = {QStringLiteral("100%"), QStringLiteral("80%"), QStringLiteral("70%"),
                                  QStringLiteral("60%"), QStringLiteral("50%"), QStringLiteral("Other")};
    for (int i = 0; i < captions.size(); ++i) {
        auto *rb = new QRadioButton(captions[i], this);
        rb->setObjectName(Indexed("rbJpeg", i));
        presets->addButton(rb, i);
        rbJpeg << rb;
        if (i < 5)
            SetHelpContext(rb, 90 + i);
    }
    Label1->setBuddy(rbJpeg[0]);
    // "Other" exists but stays hidden, without a help context or a click handler.
    rbJpeg[5]->hide();
    txtOther = new QLineEdit(this);
    txtOther->setObjectName(QStringLiteral("txtOther"));
    txtOther->setAccessibleName(QStringLiteral("Other"));
    txtOther->hide();
    lblDescription = label("lblDescription", QString());
    lblDescription->hide();

    const QStringList frameTitles = {QStringLiteral("GIF Image Information"), QStringLiteral("JPEG Image Information"),
                                     QStringLiteral("Original Image Information")};
    // One index serves boxes, labels and tags alike: 0 GIF, 1 JPEG, 2 original.
    for (int i = 0; i < 3; ++i) {
        auto *box = new QGroupBox(frameTitles[i], this);
        box->setObjectName(Indexed("fraInfo", i));
        box->setProperty("Tag", QString());
        fraInfo << box;
        auto *bits = new QLabel(QStringLiteral("bitsperpixel"), box);
        bits->setObjectName(Indexed("lblBitsPerPixel", i));
        lblBitsPerPixel << bits;
        auto *size = new QLabel(QStringLiteral("disksize"), box);
        size->setObjectName(Indexed("lbldisksize", i));
        lbldisksize << size;
    }
    lblWidth = new QLabel(QStringLiteral("width"), fraInfo[2]);
    lblWidth->setObjectName(QStringLiteral("lblWidth"));
    lblHeight = new QLabel(QStringLiteral("height"), fraInfo[2]);
    lblHeight->setObjectName(QStringLiteral("lblHeight"));

    auto button = [this](const char *name, const QString &text) {
        auto *b = new QPushButton(text, this);
        b->setObjectName(QLatin1String(name));
        b->setAutoDefault(false);
        return b;
    };
    cmdOpenimg = button("cmdOpenimg", QStringLiteral("&Open File"));
    // Here 0 is JPEG and 1 is GIF, the reverse of the info boxes; btnsave_Click turns the index
    // round.
    btnsave << button("btnsave(0)", QStringLiteral("Save &Jpeg")) << button("btnsave(1)", QStringLiteral("Save &Gif"));
    btnClose = button("btnClose", QStringLiteral("&Close"));

    frmTransparent = new QGroupBox(QStringLiteral("Transparent GIF"), this);
    frmTransparent->setObjectName(QStringLiteral("frmTransparent"));
    Label5 = new QLabel(QStringLiteral("Transparent Colour"), frmTransparent);
    Label5->setObjectName(QStringLiteral("Label5"));
    Frame1 = new QFrame(frmTransparent);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Frame1->setFrameShape(QFrame::Box);
    Frame1->setFixedSize(40, 26);
    shpTransColour = new QFrame(Frame1);
    shpTransColour->setObjectName(QStringLiteral("shpTransColour"));
    shpTransColour->setAccessibleName(Label5->text());
    shpTransColour->setAutoFillBackground(true);
    shpTransColour->setGeometry(4, 4, 32, 18);
    Label5->setBuddy(shpTransColour);
    imgEyeDropper = new ClickLabel(frmTransparent);
    imgEyeDropper->setObjectName(QStringLiteral("imgEyeDropper"));
    imgEyeDropper->setAccessibleName(QStringLiteral("Eye-dropper"));
    imgEyeDropper->setToolTip(QStringLiteral("Pick the transparent colour from the GIF picture"));
    imgEyeDropper->setPixmap(EyeDropperPicture());
    imgEyeDropper->setFixedSize(32, 32);
    chkTransparent = new QCheckBox(QStringLiteral("Make Transparent"), frmTransparent);
    chkTransparent->setObjectName(QStringLiteral("chkTransparent"));

    lblFile = new QLabel(this);
    lblFile->setObjectName(QStringLiteral("lblFile"));
    lblFile->hide();

    // These calls write to the colour swatch and the save buttons, so they must follow the
    // creation of both.
    setTransColour(0xC0C0C0);
    setPictureRead(false);  // the save buttons wait for a picture
    layOut();

    connect(cmdOpenimg, &QPushButton::clicked, this, [this] { cmdOpenimg_Click(); });
    // clicked, unlike toggled, is not emitted by setChecked, so selectPreset can mark a preset
    // without encoding anything.
    for (int i = 0; i < 5; ++i)
        connect(rbJpeg[i], &QRadioButton::clicked, this, [this, i] { rbJpeg_Click(i); });
    // The facts are read from the working file, not from the picture on view. Code that sets the
    // picture before writing the file must call ShowImageInfo again afterwards.
    connect(ldGif, &PictureView::imageChanged, this, [this] { ShowImageInfo(QStringLiteral("gif")); });
    connect(ldjpeg, &PictureView::imageChanged, this, [this] { ShowImageInfo(QStringLiteral("jpeg")); });
    for (PictureView *v : {ledOpen, ldGif, ldjpeg})
        connect(v, &PictureView::viewChanged, this, [this, v] { alignViews(v); });
    connect(imgEyeDropper, &ClickLabel::clicked, this, [this] { imgEyeDropper_Click(); });
    connect(ldGif, &PictureView::mouseReleased, this, [this](const QPoint &pos) { ldGif_MouseUp(pos); });
    // toggled also answers setChecked calls in the code, so the swatch follows the box however it
    // changes.
    connect(chkTransparent, &QCheckBox::toggled, this, [this] { chkTransparent_Click(); });
    for (int i = 0; i < 2; ++i)
        connect(btnsave[i], &QPushButton::clicked, this, [this, i] { btnsave_Click(i); });
    connect(btnClose, &QPushButton::clicked, this, [this] { btnClose_Click(); });
    connect(ldjpeg, &PictureView::mousePressed, this,
            [this](Qt::MouseButton b, Qt::KeyboardModifiers m) { ldjpeg_MouseDown(b, m); });

    // Centred over the main window, which owns it and so stays beneath it.
    if (QWidget *main = parentWidget()) {
        // layOut has already given the window its size, which the centring needs: over a main
        // window at x = 100 and 1200 wide, a window 860 wide goes to 100 + 170 = 270.
        const QRect m = main->geometry();
        move(m.left() + (m.width() - width()) / 2, m.top() + (m.height() - height()) / 2);
    }
}

frmImageProc::~frmImageProc()
{
    if (self == this)
        self = nullptr;
}

void frmImageProc::layOut()
{
    auto *grid = new QGridLayout(this);
    grid->setHorizontalSpacing(10);
    grid->setVerticalSpacing(6);
    grid->addWidget(Label4, 0, 0);
    grid->addWidget(Label2, 0, 1);
    grid->addWidget(Label3, 0, 2);
    grid->addWidget(Label1, 0, 3);
    grid->addWidget(ledOpen, 1, 0);
    grid->addWidget(ldGif, 1, 1);
    grid->addWidget(ldjpeg, 1, 2);

    auto *column = new QVBoxLayout;
    for (int i = 0; i < 5; ++i)
        column->addWidget(rbJpeg[i]);
    column->addSpacing(12);
    column->addWidget(cmdOpenimg);
    column->addWidget(btnsave[0]);
    column->addWidget(btnsave[1]);
    column->addWidget(btnClose);
    column->addStretch(1);
    // Spans the rows of the views and of the info boxes, so the button column does not stretch
    // either of them.
    grid->addLayout(column, 1, 3, 2, 1);

    for (int i : {2, 0, 1}) {
        auto *box = new QVBoxLayout(fraInfo[i]);
        if (i == 2) {
            box->addWidget(lblWidth);
            box->addWidget(lblHeight);
        }
        box->addWidget(lblBitsPerPixel[i]);
        box->addWidget(lbldisksize[i]);
        box->addStretch(1);
    }
    grid->addWidget(fraInfo[2], 2, 0);
    grid->addWidget(fraInfo[0], 2, 1);
    grid->addWidget(fraInfo[1], 2, 2);

    auto *bottom = new QHBoxLayout(frmTransparent);
    bottom->addWidget(Label5);
    bottom->addWidget(Frame1);
    bottom->addSpacing(8);
    bottom->addWidget(imgEyeDropper);
    bottom->addSpacing(8);
    bottom->addWidget(chkTransparent);
    bottom->addStretch(1);
    grid->addWidget(frmTransparent, 3, 0, 1, 4);

    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(2, 1);
    grid->setRowStretch(1, 1);
    // Starts at 860 x 480 or larger, where the contents ask for more.
    resize(sizeHint().expandedTo(QSize(860, 480)));
}

// Creates the window on first use without showing it. The main window is its parent, so Qt deletes
// it along with that at the latest.
frmImageProc *frmImageProc::instance()
{
    if (!self)
        self = new frmImageProc(MainForm);
    return self;
}

// Null until instance() has run and again after the window is destroyed; never creates one.
frmImageProc *frmImageProc::existing() { return self; }

// ---------------------------------------------------------------------------
// State helpers

QString frmImageProc::tag(int index) const { return fraInfo[index]->property("Tag").toString(); }

void frmImageProc::setTag(int index, const QString &path) { fraInfo[index]->setProperty("Tag", path); }

// Changes the colour and its swatch only. transparentIndex is separate, and callers set it
// themselves to match.
void frmImageProc::setTransColour(qint32 colour)
{
    transparentColour = colour;
    QPalette pal = shpTransColour->palette();
    pal.setColor(QPalette::Window, ColourOf(colour));
    shpTransColour->setPalette(pal);
}

// A picture was opened and read.
bool frmImageProc::pictureOpened() const { return pictureRead && !cmdlgPic->FileName.isEmpty(); }

// Only marks the button; callers that want the JPEG made again call rbJpeg_Click too.
void frmImageProc::selectPreset(int index) { rbJpeg[index]->setChecked(true); }

// ---------------------------------------------------------------------------
// Open and process

void frmImageProc::cmdOpenimg_Click()
{
    cmdlgPic->DialogTitle = ProgramTitle + QStringLiteral(" - Open Picture ");
    cmdlgPic->Filter = OpenPictureFilter;
    cmdlgPic->FilterIndex = 0;
    const MainWindow *main = MainWindow::existing();
    cmdlgPic->InitDir = main ? main->DefaultDirectory() : QString();
    cmdlgPic->Flags = 4 | 2048 | 32768;
    if (!cmdlgPic->ShowOpen())
        return;
    const QString path = cmdlgPic->FileName;
    // Lives to the end of the command, so the copies written by LoadProcImage and by the preset
    // share one message.
    const CopyFailures failures;
    const QImage picture = LoadPicture(path);
    if (picture.isNull()) {
        ShowNoPicture();
        MsgBox(QStringLiteral("The file ") + path + QStringLiteral(" could not be read as a picture."),
               Msg::OkOnly | Msg::Exclamation);
        return;
    }
    // Must come before the processing: until pictureOpened() is true, chkTransparent_Click takes
    // the check mark off again, and a GIF's own transparency would not show.
    setPictureRead(true);
    ledOpen->setPicture(picture);
    // Opened again, the same picture is processed again too (the working
    // copies may have been deleted by Close meanwhile).
    lblFile->setText(path);
    // Called directly, as SetFile does nothing when the path is the same as before.
    lblFile_Change();

    if (const std::optional<ImageFacts> facts = tag(2).isEmpty() ? std::nullopt : ReadImageFacts(tag(2))) {
        lblBitsPerPixel[2]->setText(BitsPerPixelText(facts->bitsPerPixel));
        lbldisksize[2]->setText(BytesText(facts->bytes));
    }
    selectPreset(0);
    // Checking the button emits no click, so the preset is run here. It encodes the JPEG copy from
    // the original picture.
    rbJpeg_Click(0);
}

void frmImageProc::ShowNoPicture()
{
    // Nothing of the previous picture stays to be saved under this name.
    setPictureRead(false);
    // The files go before the tags are cleared, since the tags hold their paths. tag(2) names the
    // user's own file and is left out.
    for (int i : {0, 1})
        if (!tag(i).isEmpty())
            QFile::remove(tag(i));
    for (int i : {0, 1, 2})
        setTag(i, QString());
    lblFile->clear();
    // Each empty picture emits imageChanged, but with the tags already empty ShowImageInfo finds
    // nothing to read. The placeholder texts are put back after this.
    for (PictureView *v : {ledOpen, ldGif, ldjpeg})
        v->setPicture(QImage());
    lblWidth->setText(QStringLiteral("width"));
    lblHeight->setText(QStringLiteral("height"));
    for (int i : {0, 1, 2}) {
        lblBitsPerPixel[i]->setText(QStringLiteral("bitsperpixel"));
        lbldisksize[i]->setText(QStringLiteral("disksize"));
    }
    eyeDropperMode = false;
    unsetCursor();
    transparentIndex = -1;
    setTransColour(0xC0C0C0);
    chkTransparent->setChecked(false);
    sTableData.clear();
}

void frmImageProc::setPictureRead(bool read)
{
    // One half of pictureOpened(), and the state of the save buttons; both change together here.
    pictureRead = read;
    for (QPushButton *b : btnsave)
        b->setEnabled(read);
}

void frmImageProc::SetFile(const QString &path)
{
    // Besides sparing work, this ends the mutual calls with lblFile_Change should a resolved path
    // equal the name it came from.
    if (lblFile->text() == path)
        return;
    lblFile->setText(path);
    lblFile_Change();
}

void frmImageProc::lblFile_Change()
{
    const QString name = lblFile->text();
    if (name.isEmpty())
        return;
    if (!QDir::isAbsolutePath(name)) {
        // Relative to the saved project; with none it stays unprocessed.
        const QString doc = CurrentDocumentPath();
        if (!QDir::isAbsolutePath(doc))
            return;
        QString ref = name;
        SetFile(ResolveRelativePath(doc, ref));
        return;
    }
    LoadProcImage();
}

// Works by the extension. A GIF is copied with its own colour table; a "jpg" is first written as a
// JPEG, and the GIF copy is made from that result; anything else is encoded as a GIF directly. No
// branch returns early, so the pointer is always reset at the end.
void frmImageProc::LoadProcImage()
{
    const CopyFailures failures;
    const QString path = lblFile->text();
    SetBusyPointer();
    const QString ext = LastExtension(path).toLower();
    const QString dir = ProgramDir();
    // Nothing of the previous picture's transparency carries over.
    transparentIndex = -1;
    setTransColour(0xC0C0C0);
    chkTransparent->setChecked(false);

    if (ext == QLatin1String("gif")) {
        const QString gifPath = JoinPath(dir, WorkingGif);
        setTag(0, gifPath);
        // "zxtmppic.gif" becomes "zxtmppic.jpg", the same file the other branch uses.
        setTag(1, StripExtension(gifPath) + QStringLiteral(".jpg"));
        setTag(2, cmdlgPic->FileName);
        const QImage picture = LoadPicture(path);
        if (!picture.isNull()) {
            ldGif->setPicture(picture);
            // The GIF's own table and indices, so a colour of its table is
            // one of the working copy's at the same index.
            WriteCopy(EncodePictureGif8(picture), gifPath);
        }
        // Only fills the view; the JPEG file for this picture is written by rbJpeg_Click.
        ldjpeg->setPicture(ldGif->picture());
        selectPreset(0);
        // The signal from setPicture came before the copy was written, so the facts are read again
        // now.
        ShowImageInfo(QStringLiteral("gif"));
        // The working GIF keeps the original's indices, so its own
        // transparent index is the working GIF's too (when the copy is new).
        const std::optional<GifTransparency> info = ExamineGif(path);
        if (!picture.isNull() && info && info->index >= 0) {
            const QByteArray &c = info->colour;
            // Three bytes in the order red, green, blue. The quint8 casts matter where char is
            // signed: 0xC0 would otherwise widen to -64 and set all the higher bits.
            setTransColour(qint32(quint8(c[0])) | qint32(quint8(c[1])) << 8 | qint32(quint8(c[2])) << 16);
            transparentIndex = info->index;
            shpTransColour->show();
            chkTransparent->setChecked(true);
        }
    } else {
        const QString jpegPath = JoinPath(dir, WorkingJpeg);
        const QString gifPath = StripExtension(jpegPath) + QStringLiteral(".gif");
        if (ext == QLatin1String("jpg")) {
            setTag(0, gifPath);
            setTag(1, jpegPath);
            setTag(2, cmdlgPic->FileName);
            const QImage picture = LoadPicture(path);
            if (!picture.isNull()) {
                ldjpeg->setPicture(picture);
                if (WriteCopy(EncodeJpeg24(picture, 15), jpegPath)) {
                    // Read back from disk, so that the view and the GIF copy made from it show
                    // what the JPEG compression really did.
                    const QImage saved = LoadPicture(jpegPath);
                    if (!saved.isNull()) {
                        ldjpeg->setPicture(saved);
                        WriteCopy(EncodePictureGif8(saved), gifPath);
                    }
                } else {
                    QFile::remove(gifPath);  // made from the JPEG copy: not this picture's
                }
            }
            // The view takes the written GIF, so its indices are those of the file that will be
            // saved.
            const QImage gif = LoadPicture(gifPath);
            if (!gif.isNull())
                ldGif->setPicture(gif);
            GetTransparentColour(gifPath);
            selectPreset(0);
        } else {
            setTag(0, gifPath);
            setTag(1, jpegPath);
            setTag(2, cmdlgPic->FileName);
            const QImage picture = LoadPicture(path);
            if (!picture.isNull()) {
                // The GIF view shows the 8-bit copy, so a colour picked there
                // is one of the copy's entries.
                // Its clear area is drawn as the original view draws it.
                const QRgb clear = ledOpen->background().rgb();
                const QImage copy =
                    WriteCopy(EncodePictureGif8(picture, clear), gifPath) ? LoadPicture(gifPath) : QImage();
                // Without a readable copy the view falls back to the picture itself, which may
                // have no indices to pick.
                ldGif->setPicture(copy.isNull() ? picture : copy);
                ldjpeg->setPicture(picture);
            }
            ShowImageInfo(QStringLiteral("gif"));
            GetTransparentColour(gifPath);
            selectPreset(0);
        }
    }
    ResetPointer();
}

void frmImageProc::ShowImageInfo(const QString &sWhich)
{
    // Whatever is not "gif" means JPEG, so callers may pass "jpeg" or "jpg".
    const int i = sWhich == QLatin1String("gif") ? 0 : 1;
    const QString path = tag(i);
    const std::optional<ImageFacts> facts = path.isEmpty() ? std::nullopt : ReadImageFacts(path);
    // Without a readable file the labels keep what they showed.
    if (!facts)
        return;
    // Width and height have one pair of labels, in the original's box, which both versions write
    // to.
    lblWidth->setText(WidthText(facts->width));
    lblHeight->setText(HeightText(facts->height));
    lblBitsPerPixel[i]->setText(BitsPerPixelText(facts->bitsPerPixel));
    lbldisksize[i]->setText(BytesText(facts->bytes));
}

// ---------------------------------------------------------------------------
// JPEG presets and view alignment

void frmImageProc::rbJpeg_Click(int index)
{
    const CopyFailures failures;
    const double p = JpegPresetPercent(rbJpeg[index]->text());
    // Every preset starts from the original, never from the last JPEG copy.
    if (!ledOpen->picture().isNull())
        ldjpeg->setPicture(ledOpen->picture());
    SetBusyPointer();
    const QString jpegPath = tag(1);
    // With no picture opened the tag is empty and WriteCopy does nothing. After a failed write the
    // view keeps the uncompressed original.
    if (WriteCopy(EncodeJpeg24(ldjpeg->picture(), JpegQualityFactor(p)), jpegPath)) {
        const QImage saved = LoadPicture(jpegPath);
        if (!saved.isNull())
            ldjpeg->setPicture(saved);
    }
    ShowImageInfo(QStringLiteral("jpg"));
    ResetPointer();
    // The pictures set above may have moved the scroll bars, so the view is lined up with the GIF
    // again.
    ldjpeg->setOffset(ldGif->offset());
}

void frmImageProc::alignViews(PictureView *changed)
{
    // setOffset makes the other views emit viewChanged, which leads back here. Without the flag, a
    // view that can only scroll to 100 would pull one at 300 back to 100.
    if (aligning)
        return;
    aligning = true;
    for (PictureView *v : {ldjpeg, ldGif, ledOpen})
        if (v != changed)
            v->setOffset(changed->offset());
    aligning = false;
}

// ---------------------------------------------------------------------------
// Transparent colour

void frmImageProc::imgEyeDropper_Click()
{
    if (!pictureOpened())
        return;
    eyeDropperMode = true;
    // Set on the whole window, so the pointer stays an eye-dropper on the way to the GIF view. (5,
    // 26) is the tip drawn in EyeDropperPicture.
    setCursor(QCursor(EyeDropperPicture(), 5, 26));
}

// Runs on each release over the GIF view, whichever button it was, but acts only after the
// eye-dropper was clicked. One pick ends the mode.
void frmImageProc::ldGif_MouseUp(const QPoint &pos)
{
    if (!eyeDropperMode)
        return;
    const std::optional<QRgb> colour = ldGif->colourAt(pos);
    if (!colour)
        return;  // off the picture: mode and pointer stay
    // The index under the pointer, not the first entry of the same colour.
    const std::optional<int> index = ldGif->indexAt(pos);
    const qint32 value = ColourValue(*colour);
    if (index) {
        transparentIndex = *index;
    } else {
        const char rgb[] = {char(value & 0xFF), char((value >> 8) & 0xFF), char((value >> 16) & 0xFF)};
        // The explicit length of 3 keeps zero bytes, as in black, from cutting the string short;
        // Latin-1 turns each byte into one character.
        transparentIndex = FindPaletteIndex(QString::fromLatin1(rgb, 3));
    }
    setTransColour(value);
    unsetCursor();
    eyeDropperMode = false;
    chkTransparent->setChecked(true);
}

void frmImageProc::chkTransparent_Click()
{
    if (!pictureOpened()) {
        // This emits toggled and enters the handler once more; the box is then already clear, so
        // it stops there.
        chkTransparent->setChecked(false);
        return;
    }
    shpTransColour->setVisible(chkTransparent->isChecked());
}

// ---------------------------------------------------------------------------
// Save and close

void frmImageProc::btnsave_Click(int index)
{
    // Save button 0 is JPEG and its file is tag 1; button 1 is GIF with tag 0.
    const QString source = tag(1 - index);
    const SaveSetup setup = MakeSaveSetup(source, lblFile->text());
    ResetPointer();
    const std::optional<QString> chosen = RunSaveDialog(this, setup);
    if (!chosen)
        return;
    // No working copy (Close deleted it): nothing to save.
    const std::optional<QByteArray> data = ReadWholeFile(source);
    if (!data)
        return;
    // The working copy's bytes are saved as they are, so the file equals what was shown and
    // measured. Transparency is set afterwards in the chosen file, not in the working copy.
    if (!WriteFileReplacing(*chosen, *data)) {
        MsgBox(QStringLiteral("An error has occured writing the file."));
        return;
    }
    // Only an index picked in this picture, or its own, becomes transparent.
    if (setup.gifSave && chkTransparent->isChecked() && transparentIndex >= 0)
        SetTransparentIndex(transparentIndex, *chosen);
}

void frmImageProc::btnClose_Click()
{
    // Only the two working copies are deleted; tag(2) is the user's original.
    for (int i : {0, 1})
        if (!tag(i).isEmpty())
            QFile::remove(tag(i));
    // Hiding does not set off WA_DeleteOnClose, so the instance keeps its picture and tags. Saving
    // works again once a picture has been opened anew.
    hide();
}

void frmImageProc::ldjpeg_MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers modifiers)
{
    // Needs Shift together with the right button; other presses do nothing.
    if (button == Qt::RightButton && (modifiers & Qt::ShiftModifier))
        MsgBox(QStringLiteral("Godsdammit ! I missed an episode of Babylon 5 to code this ! :("), Msg::Information,
               QStringLiteral("Waaaaaaaaah !"));
}
