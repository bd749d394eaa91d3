/*
 * Lets the user set a delay and a disposal choice for each frame of the current sequence and
 * export the result as one GIF. Form_Load copies the file names into Frames, DisplayFrame puts one
 * entry into the fields, and the change handlers store edits back into that entry at once, so
 * cmdCreate_Click can hand Frames to the exporter without collecting anything. Two members keep
 * this consistent: shown_ names the entry being edited, 0 for none, and loading_ silences the
 * handlers while code fills the fields. Nothing is written back to the sequence.
 */
#include "gif/frmgif89a.h"

#include "gif/gifexport.h"
#include "platform/accessible.h"
#include "platform/launch.h"
#include "platform/messages.h"
#include "project/mainwindow.h"
#include "project/model.h"
#include "shell/errors.h"
#include "shell/files.h"
#include "shell/globals.h"
#include "shell/settings.h"

#include <QComboBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {
// Sizes are given in twips, 15 to a pixel, so the picture box of 3000 by 2250 becomes 200 by 150
// pixels.
constexpr int kTwips = 15;
constexpr int Px(int twips) { return twips / kTwips; }
const QSize kPictureBox(Px(3000), Px(2250));
const QString kGifFilter = QStringLiteral("GIF Files|*.gif");

QLabel *fieldLabel(const QString &caption, QWidget *buddy, const char *name, QWidget *parent)
{
    auto *label = new QLabel(caption, parent);
    label->setObjectName(QLatin1String(name));
    // The buddy makes the letter after the caption's ampersand a shortcut to the field, so the
    // field has to be created before its label.
    label->setBuddy(buddy);
    NameAfter(buddy, caption);
    return label;
}
} // namespace

frmGif89a::frmGif89a(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmGif89a"));
    setWindowTitle(QStringLiteral("Export To Gif 89a"));
    setModal(true);

    picFrame = new QLabel(this);
    picFrame->setObjectName(QStringLiteral("picFrame"));
    picFrame->setAccessibleName(QStringLiteral("Frame picture"));
    picFrame->setFixedSize(kPictureBox);
    picFrame->setAlignment(Qt::AlignCenter);
    picFrame->setFrameShape(QFrame::Panel);
    picFrame->setFrameShadow(QFrame::Sunken);

    spnFrame = new QSpinBox(this);
    spnFrame->setObjectName(QStringLiteral("spnFrame"));
    lblFrame = fieldLabel(QStringLiteral("&Frame:"), spnFrame, "lblFrame", this);
    lblFileName = new QLabel(this);
    lblFileName->setObjectName(QStringLiteral("lblFileName"));
    lblFileName->setAccessibleName(QStringLiteral("Frame file"));
    lblFileName->setTextInteractionFlags(Qt::TextSelectableByMouse);

    txtDelay = new QLineEdit(this);
    txtDelay->setObjectName(QStringLiteral("txtDelay"));
    lblDelay = fieldLabel(QStringLiteral("&Delay (1/100 sec):"), txtDelay, "lblDelay", this);

    cmbDisposal = new QComboBox(this);
    cmbDisposal->setObjectName(QStringLiteral("cmbDisposal"));
    // The order of the entries matters: the index is stored as DisposalFlag, and DisposalMethod
    // takes 1 to mean "None".
    cmbDisposal->addItems({QStringLiteral("Background Colour"), QStringLiteral("None")});
    lblDisposal = fieldLabel(QStringLiteral("D&isposal:"), cmbDisposal, "lblDisposal", this);

    cmbPalette = new QComboBox(this);
    cmbPalette->setObjectName(QStringLiteral("cmbPalette"));
    cmbPalette->addItems({QStringLiteral("off"), QStringLiteral("on")});
    lblPalette = fieldLabel(QStringLiteral("Local &Palette:"), cmbPalette, "lblPalette", this);

    txtRepeat = new QLineEdit(this);
    txtRepeat->setObjectName(QStringLiteral("txtRepeat"));
    lblRepeat = fieldLabel(QStringLiteral("&Repeat Count:"), txtRepeat, "lblRepeat", this);

    cmdCreate = new QPushButton(QStringLiteral("Create GIF89a"), this);
    cmdCreate->setObjectName(QStringLiteral("cmdCreate"));
    cmdView = new QPushButton(QStringLiteral("View GIF89a"), this);
    cmdView->setObjectName(QStringLiteral("cmdView"));
    cmdClose = new QPushButton(QStringLiteral("Close"), this);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    for (QPushButton *b : {cmdCreate, cmdView, cmdClose}) {
        b->setAccessibleName(b->text());
        // Buttons in a QDialog are auto-default unless told otherwise, and Enter in a text field
        // would then press one of them.
        b->setAutoDefault(false);
        b->setMinimumWidth(Px(1500));
    }

    auto *fields = new QGridLayout;
    fields->addWidget(lblFrame, 0, 0);
    fields->addWidget(spnFrame, 0, 1);
    fields->addWidget(lblFileName, 1, 0, 1, 2);
    fields->addWidget(lblDelay, 2, 0);
    fields->addWidget(txtDelay, 2, 1);
    fields->addWidget(lblDisposal, 3, 0);
    fields->addWidget(cmbDisposal, 3, 1);
    fields->addWidget(lblPalette, 4, 0);
    fields->addWidget(cmbPalette, 4, 1);
    fields->addWidget(lblRepeat, 5, 0);
    fields->addWidget(txtRepeat, 5, 1);
    fields->setRowStretch(6, 1);

    auto *top = new QHBoxLayout;
    top->addWidget(picFrame, 0, Qt::AlignTop);
    top->addLayout(fields, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cmdCreate);
    buttons->addWidget(cmdView);
    buttons->addWidget(cmdClose);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addSpacing(Px(120));
    layout->addLayout(buttons);

    setTabOrder(spnFrame, txtDelay);
    setTabOrder(txtDelay, cmbDisposal);
    setTabOrder(cmbDisposal, cmbPalette);
    setTabOrder(cmbPalette, txtRepeat);
    setTabOrder(txtRepeat, cmdCreate);
    setTabOrder(cmdCreate, cmdView);
    setTabOrder(cmdView, cmdClose);

    // DisplayFrame sets the spin box itself; without the test that change would call it again.
    connect(spnFrame, &QSpinBox::valueChanged, this, [this](int n) {
        if (!loading_)
            DisplayFrame(n);
    });
    // The fields edit the shown frame directly.
    connect(txtDelay, &QLineEdit::textChanged, this, [this](const QString &text) {
        // The text DisplayFrame puts in must not count as an edit, and with shown_ at 0 there is
        // no entry to store into.
        if (!loading_ && shown_ >= 1 && shown_ < Frames.size())
            Frames[shown_].Delay = text;
    });
    connect(cmbDisposal, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (!loading_ && shown_ >= 1 && shown_ < Frames.size() && index >= 0)
            Frames[shown_].DisposalFlag = qint16(index);
    });
    connect(cmdCreate, &QPushButton::clicked, this, [this] { cmdCreate_Click(); });
    connect(cmdView, &QPushButton::clicked, this, [this] { cmdView_Click(); });
    connect(cmdClose, &QPushButton::clicked, this, [this] { cmdClose_Click(); });
}

void frmGif89a::Form_Load()
{
    const Animation &sequence = CurrentSequence();
    // The count is held between 0 and the frames the sequence really has: FramesShown 12 with 8
    // frames gives 8. Frames gets one element more, so that its indexes match the 1-based frame
    // numbers.
    const int count = qBound(0, int(FramesShown), sequence.FrameCount());
    Frames = QVector<GifFrame>(count + 1);
    for (int n = 1; n <= count; ++n)
        Frames[n].FileName = sequence.FrameList.at(n).ImageFile;

    // Clearing the fields and changing the range emit change signals. They are ignored here, and
    // the DisplayFrame call at the end fills the window once.
    loading_ = true;
    cmbDisposal->setCurrentIndex(0);
    cmbPalette->setCurrentIndex(0);
    txtDelay->clear();
    txtRepeat->clear();
    spnFrame->setRange(count > 0 ? 1 : 0, count);
    loading_ = false;

    // The final size must be known before the window can be centred by it.
    adjustSize();
    if (MainForm) {
        const QRect main = MainForm->frameGeometry();
        const QSize own = frameGeometry().size();
        move(main.x() + (main.width() - own.width()) / 2, main.y() + (main.height() - own.height()) / 2);
    }
    DisplayFrame(1);
}

void frmGif89a::DisplayFrame(int n)
{
    // An empty sequence ends up here too, through DisplayFrame(1). Setting shown_ to 0 makes the
    // field handlers ignore typing.
    if (n < 1 || n >= Frames.size()) {
        shown_ = 0;
        picFrame->clear();
        lblFileName->clear();
        return;
    }
    shown_ = n;
    const GifFrame &frame = Frames.at(n);
    loading_ = true;
    spnFrame->setValue(n);
    txtDelay->setText(frame.Delay);
    // A flag other than 1 shows as the first entry, just as DisposalMethod exports it.
    cmbDisposal->setCurrentIndex(frame.DisposalFlag == 1 ? 1 : 0);
    loading_ = false;

    lblFileName->setText(GetFileName(frame.FileName));
    QImageReader reader(frame.FileName);
    QImage image = reader.read();
    // An unreadable picture only leaves the box blank; the frame stays selected and its fields can
    // still be edited.
    if (image.isNull()) {
        picFrame->clear();
        return;
    }
    // Pictures are shrunk but never enlarged: 400 by 150 becomes 200 by 75, while 50 by 50 stays
    // as it is.
    if (image.width() > kPictureBox.width() || image.height() > kPictureBox.height())
        image = image.scaled(kPictureBox, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    picFrame->setPixmap(QPixmap::fromImage(image));
}

QString frmGif89a::AskForFile(bool save)
{
    CommonDialog dlg;
    dlg.owner = this;
    dlg.DialogTitle = save ? QStringLiteral("Create GIF89a") : QStringLiteral("View GIF89a");
    dlg.Filter = kGifFilter;
    dlg.FilterIndex = 1;
    // Bit 4096 makes RunFileDialog insist on an existing file when viewing. Bit 2 is left out when
    // saving, so the dialog does not ask about overwriting; cmdCreate_Click does.
    dlg.Flags = save ? 4 : (4 | 4096);
    // The last file written is offered again, but only while this window lives, since
    // ShowGif89aExport builds a new one each time. Before that, the project's folder is the
    // starting point.
    if (!LastGifFile.isEmpty()) {
        dlg.InitDir = GetDirectory(LastGifFile);
        dlg.FileName = LastGifFile;
    } else if (!DocumentPath.isEmpty()) {
        dlg.InitDir = GetDirectory(DocumentPath);
    }
    if (!(save ? dlg.ShowSave() : dlg.ShowOpen()))
        return QString();
    QString path = dlg.FileName;
    if (save && GetExtension(path).isEmpty())
        path += QStringLiteral(".gif");
    return path;
}

void frmGif89a::cmdCreate_Click()
{
    if (Frames.size() < 2)
        return;
    const QString path = AskForFile(true);
    if (path.isEmpty())
        return;
    // Asked here and not in the dialog because AskForFile may have added ".gif" after the dialog
    // closed; the test has to look at the name that will be written.
    if (QFileInfo::exists(path)
        && MsgBox(path + QStringLiteral(" already exists.\nDo you want to replace it?"),
                  Msg::YesNo | Msg::Exclamation, QStringLiteral("Create GIF89a")) != Msg::Yes)
        return;
    SetBusyPointer();
    QString error;
    const bool ok = ExportGif89a(Frames, txtRepeat->text(), cmbPalette->currentIndex() == 1, path, &error);
    // The pointer is restored before the result is examined, so an error message does not appear
    // under the busy pointer.
    ResetPointer();
    if (!ok) {
        ShowError(error);
        return;
    }
    LastGifFile = path;
}

void frmGif89a::cmdView_Click()
{
    const QString path = AskForFile(false);
    // Covers a cancelled dialog as well as a name that is a folder or no longer exists; both end
    // without a message.
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return;
    const QString browser = GetIniString(QStringLiteral("File Locations"), QStringLiteral("Default Browser"));
    if (browser.isEmpty()) {
        MsgBox(QStringLiteral("Please choose a default browser on the Options page first."),
               Msg::OkOnly | Msg::Exclamation);
        return;
    }
    if (!StartProgram(browser, {path}))
        ShowError(QStringLiteral("Unable to start the browser ") + browser + QStringLiteral("."));
}

void frmGif89a::cmdClose_Click() { done(QDialog::Rejected); }

void ShowGif89aExport()
{
    frmGif89a dlg(MainForm);
    // Has to run before the window is shown, because the constructor only builds the widgets and
    // leaves Frames empty.
    dlg.Form_Load();
    ShowModal(&dlg);
}
