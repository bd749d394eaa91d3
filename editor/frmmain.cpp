/*
 * Builds the main window in code, control by control, and routes its signals and key and focus
 * events to the numbered or named handler methods. The constructor calls one Build method per
 * panel or tab page, in an order that matters because some pages fill slots in lists and maps that
 * an earlier page created. WireHandlers runs after them, so the starting texts set while building
 * reach no handler and do not mark the project as changed. After that, signals go straight to the
 * handlers, while F1, Enter and focus changes on the watched controls pass through eventFilter
 * first. A static pointer holds the window that the applet generators read their fields from and
 * write them to.
 */
#include "editor/frmmain.h"

#include "applet/appletgen.h"
#include "applet/references.h"
#include "editor/framestrip.h"
#include "platform/accessible.h"
#include "platform/help.h"
#include "project/model.h"
#include "shell/globals.h"


#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStyle>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

// ---------------------------------------------------------------------------
// Small controls

SpinButton::SpinButton(QWidget *parent) : QWidget(parent)
{
    // The two buttons are stacked without gaps and their clicks are passed on as SpinUp and
    // SpinDown, so users of the control need not know the inner buttons. With auto-repeat on, a
    // button that is held down keeps emitting clicked, and each of those repeats gives one more
    // step signal.
    auto *box = new QVBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    box->setSpacing(0);
    up = new QToolButton(this);
    up->setArrowType(Qt::UpArrow);
    up->setAccessibleName(QStringLiteral("Next frame"));
    down = new QToolButton(this);
    down->setArrowType(Qt::DownArrow);
    down->setAccessibleName(QStringLiteral("Previous frame"));
    for (QToolButton *b : {up, down}) {
        b->setFixedSize(20, 18);
        b->setAutoRepeat(true);
        box->addWidget(b);
    }
    connect(up, &QToolButton::clicked, this, &SpinButton::SpinUp);
    connect(down, &QToolButton::clicked, this, &SpinButton::SpinDown);
}

// ---------------------------------------------------------------------------
// Help control

void HelpControl::ShowHelp()
{
    // The file and context are noted in shown before the help call is made. The :: on that call is
    // needed because the member of the same name hides the global function inside this class.
    shown.append({HelpFile, HelpContext});
    ::ShowHelp(HelpFile, HelpContext);
}

// ---------------------------------------------------------------------------
// Construction

namespace {

// Design measures are in twips, 15 to the pixel. The division is whole-number, so a measure that
// is no multiple of 15 loses its fraction: Px(735) is 49, and Px(740) is 49 too.
constexpr int kTwips = 15;
constexpr int Px(int twips) { return twips / kTwips; }

// Client area: 7635 x 6765 twips, scaled up so every control stays legible at
// the toolkit's default font; the proportions are kept.
constexpr double kScale = 1.3;
const QSize kClientSize(int(Px(7635) * kScale), int(Px(6765) * kScale));

// F1 on any control shows its context in the application's help file.
void SetHelp(QWidget *w, int context) { SetHelpContext(w, context); }

// Ties a label to the field it describes and names the field after the same text through
// NameAfter. A null buddy gives a plain label. Most callers pass no parent; the label gets one
// when the layout that holds it is put on a page, so a caption left out of every layout would have
// no owner.
QLabel *Caption(const QString &text, QWidget *buddy, QWidget *parent = nullptr)
{
    auto *l = new QLabel(text, parent);
    if (buddy) {
        l->setBuddy(buddy);
        NameAfter(buddy, text);
    }
    return l;
}

// The object name is set here so that a field can be found by the name of its member, and by the
// index where it is one of a list.
QLineEdit *Field(const QString &name, QWidget *parent = nullptr)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(name);
    return e;
}

// A list the user can only choose from; its text cannot be typed. It starts without entries, so it
// has no current index until something fills it.
QComboBox *DropList(const QString &name)
{
    auto *c = new QComboBox;
    c->setObjectName(name);
    c->setEditable(false);
    return c;
}

// A box that can be typed in as well as chosen from. NoInsert keeps Enter from adding the typed
// text to the list, so entries get there only when code puts them there.
QComboBox *EditCombo(const QString &name)
{
    auto *c = new QComboBox;
    c->setObjectName(name);
    c->setEditable(true);
    c->setInsertPolicy(QComboBox::NoInsert);
    return c;
}

// Builds the object name of one member of a control list: Indexed("txtprop", 3) gives
// "txtprop(3)".
QString Indexed(const char *name, int i)
{
    return QStringLiteral("%1(%2)").arg(QLatin1String(name)).arg(i);
}

// Explanatory text that wraps to the width of its page and starts at the top left corner.
QLabel *WrappedText(const QString &name, const QString &text)
{
    auto *l = new QLabel(text);
    l->setObjectName(name);
    l->setWordWrap(true);
    l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return l;
}

// Decorations: a small film strip in a tint of its own.
QPixmap FilmPixmap(QColor tint, QSize size)
{
    // The pixmap is made transparent first, because a new one has undefined contents and the
    // rounded corners leave some pixels unpainted. The height must not be 0, as it is a divisor
    // below.
    QPixmap pm(size);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(QColor(40, 40, 40));
    p.setPen(Qt::NoPen);
    p.drawRoundedRect(QRectF(0, 0, size.width(), size.height()), 3, 3);
    // Holes are a tenth of the height but at least 3 pixels, with gaps as wide as the holes. For
    // 64 by 36 that is 3 pixels, so a pair is drawn at x = 3, 9 and so on up to 57; at 63 the hole
    // would run past the edge and the loop ends.
    const int hole = qMax(3, size.height() / 10);
    p.setBrush(Qt::white);
    for (int x = 3; x + hole < size.width(); x += hole * 2) {
        p.drawRect(x, 2, hole, hole);
        p.drawRect(x, size.height() - hole - 2, hole, hole);
    }
    // As many roughly square frames as fit the width, and at least one, which also keeps the next
    // division from having a zero divisor. For 64 by 36 there is one frame, fw is 60, and its
    // picture lies at (4, 7) with 56 by 22 pixels, clear of the lower holes that begin at y = 31.
    const int frames = qMax(1, size.width() / size.height());
    const int fw = (size.width() - 4) / frames;
    for (int i = 0; i < frames; ++i) {
        QRect r(2 + i * fw + 2, hole + 4, fw - 4, size.height() - 2 * hole - 8);
        QLinearGradient g(r.topLeft(), r.bottomRight());
        g.setColorAt(0, tint.lighter(150));
        g.setColorAt(1, tint);
        p.setBrush(g);
        p.drawRect(r);
    }
    return pm;
}

// The label is fixed to the picture's own size so that a layout with spare room cannot stretch it.
QLabel *Decoration(const QString &name, QColor tint, QSize size)
{
    auto *l = new QLabel;
    l->setObjectName(name);
    l->setPixmap(FilmPixmap(tint, size));
    l->setFixedSize(size);
    l->setAccessibleName(QStringLiteral("Decoration"));
    return l;
}

// The icon comes from the running style, so the application object must exist before this is
// called. The pixmap can come out smaller than asked for, which is why callers centre it in a
// label of fixed size.
QPixmap StylePixmap(QStyle::StandardPixmap sp, int size)
{
    return QApplication::style()->standardIcon(sp).pixmap(size, size);
}

// index appears only in the object name; the click handler gets the key under which the caller
// stores the label in imgBrowse. Both must be the same number, as in imgBrowse[4] =
// BrowsePicture(4, ...), or the name and the handler disagree.
ClickLabel *BrowsePicture(int index, const QString &forWhat)
{
    auto *l = new ClickLabel;
    l->setObjectName(Indexed("imgBrowse", index));
    l->setPixmap(StylePixmap(QStyle::SP_DirOpenIcon, 16));
    l->setFixedSize(22, 22);
    l->setAlignment(Qt::AlignCenter);
    l->setCursor(Qt::PointingHandCursor);
    l->setAccessibleName(QStringLiteral("Browse for ") + forWhat);
    l->setToolTip(QStringLiteral("Browse..."));
    return l;
}

} // namespace

// The window that instance() and existing() hand out. It is null until the first window is
// constructed and again after that window is destroyed.
frmMain *frmMain::self = nullptr;

// Creates the window on the first call and returns the same one afterwards. The constructor
// already stores itself in self, so the assignment here only repeats that value. Once the window
// has been destroyed, the next call builds a new one.
frmMain *frmMain::instance()
{
    if (!self)
        self = new frmMain;
    return self;
}

// Unlike instance(), this creates nothing and can return null, so callers have to test the result.
frmMain *frmMain::existing() { return self; }

frmMain::frmMain(QWidget *parent) : QWidget(parent)
{
    // The first window claims the pointer before any control is built, so existing() finds it from
    // here on, even during the rest of the construction. A second window leaves the claim of the
    // first alone.
    if (!self)
        self = this;
    setObjectName(QStringLiteral("frmMain"));
    // Closing the window must not delete the object: self and the control pointers are still read
    // afterwards.
    setAttribute(Qt::WA_DeleteOnClose, false);
    setWindowFlags(Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint
                   | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint
                   | Qt::WindowCloseButtonHint);
    setWindowTitle(ProgramTitle);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(192, 192, 192));
    setPalette(pal);
    setAutoFillBackground(true);
    // Ending the program is handed over as a callback, so code that knows nothing of this window
    // can leave the event loop.
    EndProgram = [] { QCoreApplication::quit(); };
    cmDlg.owner = this;
    cmdColour.owner = this;
    // The applet generators read the fields of whichever main window exists.
    SetAppletWindowSource(
        [] {
            // The window is looked up at every call instead of being captured. The callbacks can
            // therefore outlive it: with no window the reader returns a default MainFields and the
            // writer does nothing, as it also does for an index outside txtprop.
            const frmMain *m = existing();
            return m ? m->ReadFields() : MainFields();
        },
        [](int index, const QString &text) {
            // Written as if typed: the box's change handling runs.
            if (frmMain *m = existing(); m && index >= 0 && index < m->txtprop.size())
                m->txtprop[index]->setText(text);
        });

    auto *top = new QVBoxLayout(this);
    top->setContentsMargins(6, 4, 6, 4);
    top->setSpacing(4);

    // The toolbar buttons have to exist before the row is filled, because elatool[i] on a missing
    // key would insert a null entry. Key 6 is not used; the Upload and Check-It buttons stand
    // between 5 and 7 as members of their own.
    BuildToolbar();
    auto *bar = new QHBoxLayout;
    bar->setSpacing(2);
    for (int i : {0, 1, 2, 3, 4, 5})
        bar->addWidget(elatool[i]);
    bar->addWidget(cmdUpload);
    bar->addWidget(cmdCheckIt);
    bar->addWidget(elatool[7]);
    bar->addWidget(elatool[8]);
    bar->addStretch();
    top->addLayout(bar);

    BuildSequencePanel();
    top->addWidget(picAnimBak);

    // The order of these calls is more than the order of the tabs. BuildFramesPage creates the
    // Label2 list that the Effects and Properties pages fill, and BuildPropertiesPage resets
    // imgBrowse and creates the Image3 list that later pages complete. Tab positions count as
    // well: tabMain_Click compares the current index with PageURL, so a page inserted ahead of URL
    // shifts what that constant has to match.
    tabMain = new QTabWidget;
    tabMain->setObjectName(QStringLiteral("tabMain"));
    tabMain->setAccessibleName(QStringLiteral("Pages"));
    SetHelp(tabMain, 11);
    tabMain->addTab(BuildFramesPage(), QStringLiteral("Frames"));
    tabMain->addTab(BuildEffectsPage(), QStringLiteral("Effects"));
    tabMain->addTab(BuildPropertiesPage(), QStringLiteral("Properties"));
    tabMain->addTab(BuildUrlPage(), QStringLiteral("URL"));
    tabMain->addTab(BuildAdvancedPage(), QStringLiteral("Advanced"));
    tabMain->addTab(BuildControlPanelPage(), QStringLiteral("Control Panel"));
    tabMain->addTab(BuildPreviewPage(), QStringLiteral("Preview"));
    tabMain->addTab(BuildOptionsPage(), QStringLiteral("Options"));
    top->addWidget(tabMain, 1);

    Image4 = new QLabel;
    Image4->setObjectName(QStringLiteral("Image4"));
    Image4->setAccessibleName(QStringLiteral("Banner"));
    {
        // The banner is as wide as the client area less the layout's left and right margins of 6
        // pixels each: 661 - 12 = 649.
        QPixmap pm(kClientSize.width() - 12, 18);
        QPainter p(&pm);
        QLinearGradient g(0, 0, pm.width(), 0);
        g.setColorAt(0, QColor(0, 0, 128));
        g.setColorAt(1, QColor(16, 132, 208));
        p.fillRect(pm.rect(), g);
        p.setPen(Qt::white);
        QFont f = p.font();
        f.setBold(true);
        p.setFont(f);
        p.drawText(pm.rect().adjusted(8, 0, -8, 0), Qt::AlignVCenter | Qt::AlignRight, ProgramTitle);
        // Painting is ended explicitly so that the pixmap is finished before the label takes its
        // copy.
        p.end();
        Image4->setPixmap(pm);
    }
    top->addWidget(Image4);

    // Both timers get only their interval here and stay stopped; WireHandlers connects their
    // ticks. Being children of the window, they are deleted with it.
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(200);
    Timer2 = new QTimer(this);
    Timer2->setObjectName(QStringLiteral("Timer2"));
    Timer2->setInterval(100);

    setFixedSize(kClientSize);
    // Wiring comes last for two reasons. It dereferences nearly every control, so all the pages
    // must be built, and texts set while building, such as "False" in cmbRollover, must not run
    // change handlers or set ProjectDirty. The same goes for the currentChanged signal that adding
    // the first tab emits.
    WireHandlers();
    InstallHelpKey();
}

frmMain::~frmMain()
{
    // Each global is cleared only if it points at this very window, so destroying a second window
    // does not make the first one unreachable.
    if (self == this)
        self = nullptr;
    if (MainForm == this)
        MainForm = nullptr;
}

void frmMain::BuildToolbar()
{
    // One row per numbered button. The index is the key in elatool and the number that
    // elatool_Click receives, so it must stay with its caption when rows are moved or added. An &
    // in a caption marks the letter that works with Alt.
    struct Tool { int index; const char *caption; QStyle::StandardPixmap icon; int help; };
    const Tool tools[] = {
        {0, "&Preview", QStyle::SP_FileDialogContentsView, 136},
        {1, "&New", QStyle::SP_FileIcon, 1},
        {2, "&Open", QStyle::SP_DialogOpenButton, 2},
        {3, "&Save", QStyle::SP_DialogSaveButton, 3},
        {4, "&Add", QStyle::SP_FileDialogNewFolder, 4},
        {5, "&Output", QStyle::SP_ArrowForward, 5},
        {7, "&Quit", QStyle::SP_DialogCloseButton, 6},
        {8, "&Help", QStyle::SP_DialogHelpButton, 7},
    };
    // The design size is 49 by 59 pixels; scaled by 1.3 and cut to whole pixels, every tool button
    // is 63 by 76.
    const QSize size(int(Px(735) * kScale), int(Px(885) * kScale));
    // Shared by the numbered buttons and the two single ones, so all have the same size, icon
    // placing and help set-up. The button has no parent yet; it gets one when the constructor adds
    // the row to the window's layout.
    auto make = [&](const QString &name, const QString &caption, QStyle::StandardPixmap icon, int help) {
        auto *b = new QToolButton;
        b->setObjectName(name);
        b->setText(caption);
        b->setIcon(style()->standardIcon(icon));
        b->setIconSize(QSize(24, 24));
        b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        b->setFixedSize(size);
        b->setAutoRaise(false);
        SetHelp(b, help);
        return b;
    };
    for (const Tool &t : tools)
        elatool[t.index] = make(Indexed("elatool", t.index), QString::fromLatin1(t.caption), t.icon, t.help);
    cmdUpload = make(QStringLiteral("cmdUpload"), QStringLiteral("&Upload"), QStyle::SP_ArrowUp, 58);
    cmdCheckIt = make(QStringLiteral("cmdCheckIt"), QStringLiteral("&Check-It"), QStyle::SP_DialogApplyButton, 130);
}

void frmMain::BuildSequencePanel()
{
    picAnimBak = new QFrame;
    picAnimBak->setObjectName(QStringLiteral("picAnimBak"));
    picAnimBak->setFrameShape(QFrame::StyledPanel);
    auto *row = new QHBoxLayout(picAnimBak);
    row->setContentsMargins(6, 4, 6, 4);

    // In spite of the cmb prefix this is a list box with several rows in view, so its handlers
    // deal with rows and with a current row of -1, which a drop-down would not show the user in
    // the same way.
    cmbCurrentAnimation = new QListWidget;
    cmbCurrentAnimation->setObjectName(QStringLiteral("cmbCurrentAnimation"));
    cmbCurrentAnimation->setFixedHeight(52);
    SetHelp(cmbCurrentAnimation, 8);
    cmbCurrentAnimation->setAccessibleName(QStringLiteral("Animation Sequences"));
    lblCurrentAnimation = Caption(QStringLiteral("Animation Sequences"), cmbCurrentAnimation);
    lblCurrentAnimation->setObjectName(QStringLiteral("lblCurrentAnimation"));

    cmdAddAnimation = new QPushButton(QStringLiteral("Add Sequence"));
    cmdAddAnimation->setObjectName(QStringLiteral("cmdAddAnimation"));
    SetHelp(cmdAddAnimation, 9);
    cmdRemoveAnimations = new QPushButton(QStringLiteral("Remove Sequence"));
    cmdRemoveAnimations->setObjectName(QStringLiteral("cmdRemoveAnimations"));
    SetHelp(cmdRemoveAnimations, 10);

    row->addWidget(lblCurrentAnimation, 0, Qt::AlignTop);
    row->addWidget(cmbCurrentAnimation, 1);
    auto *buttons = new QVBoxLayout;
    buttons->addWidget(cmdAddAnimation);
    buttons->addWidget(cmdRemoveAnimations);
    row->addLayout(buttons);
}

QWidget *frmMain::BuildFramesPage()
{
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("pageFrames"));
    auto *v = new QVBoxLayout(page);

    // Three empty slots, one per page with such a text. This page fills slot 1, the Effects page
    // slot 0 and the Properties page slot 2, so this assignment has to run before those two pages
    // are built or it would wipe their pointers.
    Label2 = {nullptr, nullptr, nullptr};
    Label2[1] = WrappedText(Indexed("Label2", 1),
        QStringLiteral("To add frames to your animation,  click the Add button above. To delete frames, "
                       "drag them onto the guillotine below. Test your animation by clicking the Preview "
                       "button. When your animation is ready, click the Output button. Note that you can "
                       "create an animation with only one frame - this will appear to the user as a static "
                       "image file that moves around the screen."));
    v->addWidget(Label2[1]);

    // The strip keeps its design geometry in pixels: the frame operations
    // place thumbnails by it.
    picContainer = new QFrame;
    picContainer->setObjectName(QStringLiteral("picContainer"));
    picContainer->setFrameShape(QFrame::NoFrame);
    // The strip is 409 by 85 pixels and, unlike the window, is not multiplied by kScale.
    picContainer->setFixedSize(Px(6135), Px(1275));
    picContainer->setAutoFillBackground(true);
    {
        QPalette p = picContainer->palette();
        p.setColor(QPalette::Window, QColor(128, 128, 128));
        picContainer->setPalette(p);
    }
    // The holder is a child placed by hand and in no layout, so it can be moved or widened inside
    // the container, which clips whatever lies outside its own 409 pixels.
    picFrameHolder = new QWidget(picContainer);
    picFrameHolder->setObjectName(QStringLiteral("picFrameHolder"));
    picFrameHolder->setGeometry(0, 0, Px(6135), Px(1275));
    picFrameHolder->setAccessibleName(QStringLiteral("Frame strip"));
    SetHelp(picFrameHolder, 14);
    // Entry 0 of the thumbnails and number labels is created hidden. Frames are numbered from 1,
    // and ThumbnailAt takes a key of 0 to mean no thumbnail. The picture is 56 by 49 pixels and
    // the number label starts at y = 48, so the two overlap by one pixel row.
    auto *thumb = new QLabel(picFrameHolder);
    thumb->setObjectName(Indexed("ledframe", 0));
    thumb->setGeometry(0, 0, Px(840), Px(735));
    thumb->setScaledContents(true);
    thumb->setFrameShape(QFrame::Box);
    thumb->setAlignment(Qt::AlignCenter);
    thumb->hide();
    ledframe[0] = thumb;
    auto *number = new QLabel(picFrameHolder);
    number->setObjectName(Indexed("lblFrame", 0));
    number->setGeometry(0, Px(720), Px(855), Px(285));
    number->setAlignment(Qt::AlignCenter);
    number->hide();
    lblFrame[0] = number;

    HScroll1 = new QScrollBar(Qt::Horizontal);
    HScroll1->setObjectName(QStringLiteral("HScroll1"));
    HScroll1->setAccessibleName(QStringLiteral("Scroll frames"));
    // With a range of 0 to 0 the bar cannot move until the range is widened.
    HScroll1->setRange(0, 0);
    HScroll1->setSingleStep(85);
    HScroll1->setPageStep(85);
    // Without tracking, valueChanged waits until the user lets go of the slider, while sliderMoved
    // is emitted during the drag. That is what lets HScroll1_Scroll and HScroll1_Change stand for
    // the two phases.
    HScroll1->setTracking(false);
    HScroll1->setFixedWidth(Px(6135));
    SetHelp(HScroll1, 15);

    auto scrollArea = [](const char *name, const QString &acc) {
        auto *l = new ClickLabel;
        l->setObjectName(QString::fromLatin1(name));
        l->setFixedSize(16, Px(1275));
        l->setAccessibleName(acc);
        return l;
    };
    imgLeftScroll = scrollArea("imgLeftScroll", QStringLiteral("Scroll strip left"));
    imgRightScroll = scrollArea("imgRightScroll", QStringLiteral("Scroll strip right"));

    // With no spacing the scroll areas touch the strip, and the bar sits in the strip's own
    // column, so both keep the same left and right edges.
    auto *stripRow = new QGridLayout;
    stripRow->setHorizontalSpacing(0);
    stripRow->setVerticalSpacing(0);
    stripRow->addWidget(imgLeftScroll, 0, 0);
    stripRow->addWidget(picContainer, 0, 1);
    stripRow->addWidget(imgRightScroll, 0, 2);
    stripRow->addWidget(HScroll1, 1, 1);
    auto *stripLine = new QHBoxLayout;
    stripLine->addStretch();
    stripLine->addLayout(stripRow);
    stripLine->addStretch();
    v->addLayout(stripLine);

    // Below the strip: loading order, guillotine, conversion, play window.
    opttweening = new QCheckBox(QStringLiteral("Frame Loading Order"));
    opttweening->setObjectName(QStringLiteral("opttweening"));
    SetHelp(opttweening, 13);

    imgTrash = new ClickLabel;
    imgTrash->setObjectName(QStringLiteral("imgTrash"));
    imgTrash->setFixedSize(Px(615), Px(990));
    imgTrash->setAlignment(Qt::AlignCenter);
    imgTrash->setAccessibleName(QStringLiteral("Guillotine: drop a frame here to delete it"));
    imgTrash->setToolTip(QStringLiteral("Drag frames here to delete them"));

    cmdImport = new QToolButton;
    cmdImport->setObjectName(QStringLiteral("cmdImport"));
    cmdImport->setText(QStringLiteral("&Image Conversion"));
    cmdImport->setIcon(style()->standardIcon(QStyle::SP_DesktopIcon));
    cmdImport->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    cmdImport->setIconSize(QSize(24, 24));
    SetHelp(cmdImport, 129);

    ledPlay = new QLabel;
    ledPlay->setObjectName(QStringLiteral("ledPlay"));
    ledPlay->setFixedSize(Px(1455), Px(1080));
    ledPlay->setFrameShape(QFrame::Box);
    ledPlay->setFrameShadow(QFrame::Plain);
    ledPlay->setAlignment(Qt::AlignCenter);
    ledPlay->setScaledContents(true);
    ledPlay->setAccessibleName(QStringLiteral("Play window"));

    // The position in this list is the number elaControls_Click receives: 0 for Play, 1 for Single
    // step, 2 for Stop. The names must therefore stay in this order.
    elaControls.clear();
    const char *names[] = {"Play", "Single step", "Stop"};
    auto *controls = new QHBoxLayout;
    controls->setSpacing(0);
    for (int i = 0; i < 3; ++i) {
        auto *b = new ClickLabel;
        b->setObjectName(Indexed("elaControls", i));
        b->setFixedSize(Px(495), Px(375));
        b->setAlignment(Qt::AlignCenter);
        b->setCursor(Qt::PointingHandCursor);
        b->setAccessibleName(QString::fromLatin1(names[i]));
        b->setToolTip(QString::fromLatin1(names[i]));
        elaControls.append(b);
        controls->addWidget(b);
    }
    Image1 = Decoration(QStringLiteral("Image1"), QColor(200, 120, 40), QSize(64, 36));

    auto *lower = new QHBoxLayout;
    auto *leftCol = new QVBoxLayout;
    leftCol->addWidget(opttweening);
    leftCol->addWidget(Image1);
    leftCol->addStretch();
    lower->addLayout(leftCol);
    lower->addStretch();
    lower->addWidget(imgTrash, 0, Qt::AlignTop);
    lower->addSpacing(10);
    lower->addWidget(cmdImport, 0, Qt::AlignTop);
    lower->addStretch();
    auto *play = new QVBoxLayout;
    play->setSpacing(2);
    play->addWidget(ledPlay);
    play->addLayout(controls);
    play->addStretch();
    lower->addLayout(play);
    v->addLayout(lower);
    v->addStretch();
    return page;
}

QWidget *frmMain::BuildEffectsPage()
{
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("pageEffects"));
    auto *v = new QVBoxLayout(page);
    Label2[0] = WrappedText(Indexed("Label2", 0),
        QStringLiteral("This screen lets you control the speed of the animation, how many times the "
                       "animation repeats, the way the animation moves around the screen, and how long the "
                       "animation waits before ending or re-starting. Note that 1000 milliseconds=1 second."));
    v->addWidget(Label2[0]);

    // The index says which setting a field holds, and it differs from the order on screen: 0 time
    // between frames, 1 delay before restarting, 2 repeats, 3 and 4 horizontal and vertical speed,
    // 5 stop time. Clearing first keeps those positions right.
    txtEffect.clear();
    for (int i = 0; i < 6; ++i) {
        QLineEdit *e = Field(Indexed("txtEffect", i));
        e->setFixedWidth(64);
        txtEffect.append(e);
    }
    txtEffect[0]->setText(QStringLiteral("   "));
    txtSoundStop = Field(QStringLiteral("txtSoundStop"));
    txtSoundStop->setFixedWidth(64);
    cmbCollision = DropList(QStringLiteral("cmbCollision"));
    cmbWrap = DropList(QStringLiteral("cmbWrap"));
    // Entry 0 is the horizontal direction and entry 1 the vertical one; WireHandlers passes this
    // number to cmbDirection_Click.
    cmbDirection = {DropList(Indexed("cmbDirection", 0)), DropList(Indexed("cmbDirection", 1))};
    // Help contexts by field index, not by screen position: txtEffect[5] gets 24 although it
    // stands in the sixth row of the left half.
    const int helps[] = {19, 20, 23, 28, 29, 24};
    for (int i = 0; i < 6; ++i)
        SetHelp(txtEffect[i], helps[i]);
    SetHelp(txtSoundStop, 21);
    SetHelp(cmbCollision, 22);
    SetHelp(cmbWrap, 25);
    SetHelp(cmbDirection[0], 26);
    SetHelp(cmbDirection[1], 27);

    auto *grid = new QGridLayout;
    grid->setHorizontalSpacing(6);
    int r = 0;
    // Adds one row to the left half, in columns 0 to 2, and moves r on. r is captured by
    // reference, so the order of the calls below is the order of the rows.
    auto left = [&](const QString &caption, QWidget *field, const QString &unit) {
        QLabel *l = Caption(caption, field);
        l->setWordWrap(true);
        grid->addWidget(l, r, 0);
        // A field without a unit (the collision list) takes the unit's column too.
        grid->addWidget(field, r, 1, 1, unit.isEmpty() ? 2 : 1);
        if (!unit.isEmpty())
            grid->addWidget(new QLabel(unit), r, 2);
        ++r;
    };
    left(QStringLiteral("Time Between Frames"), txtEffect[0], QStringLiteral("milliseconds"));
    left(QStringLiteral("Delay Before Restarting (After reaching Edge) "), txtEffect[1], QStringLiteral("milliseconds"));
    left(QStringLiteral("Stop Sound After"), txtSoundStop, QStringLiteral("milliseconds"));
    left(QStringLiteral("On Collision "), cmbCollision, QString());
    left(QStringLiteral("Repeat Animation"), txtEffect[2], QStringLiteral("times"));
    left(QStringLiteral("Stop Animation After"), txtEffect[5], QStringLiteral("seconds"));

    // The right half starts again at the top, in columns 4 and 5; column 3 is only a gap of 14
    // pixels. It has five rows against six on the left, which leaves row 5 free for the
    // decoration.
    r = 0;
    auto right = [&](const QString &caption, QWidget *field) {
        grid->addWidget(Caption(caption, field), r, 4);
        // The lists fill the column; the speed fields keep their width.
        grid->addWidget(field, r, 5, qobject_cast<QComboBox *>(field) ? Qt::Alignment() : Qt::AlignLeft);
        ++r;
    };
    right(QStringLiteral("Behavior at Edge"), cmbWrap);
    right(QStringLiteral("Horz Direction"), cmbDirection[0]);
    right(QStringLiteral("Horz Speed"), txtEffect[3]);
    right(QStringLiteral("Vert Direction"), cmbDirection[1]);
    right(QStringLiteral("Vert Speed"), txtEffect[4]);
    grid->setColumnMinimumWidth(3, 14);
    grid->setColumnStretch(0, 3);
    grid->setColumnStretch(4, 2);
    Image2 = Decoration(QStringLiteral("Image2"), QColor(40, 140, 60), QSize(64, 36));
    grid->addWidget(Image2, 5, 5, Qt::AlignRight | Qt::AlignBottom);
    v->addLayout(grid);
    v->addStretch();
    return page;
}

QWidget *frmMain::BuildPropertiesPage()
{
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("pageProperties"));
    auto *v = new QVBoxLayout(page);
    Label2[2] = WrappedText(Indexed("Label2", 2),
        QStringLiteral("This screen lets you control the appearance of the Java applet on your web page. "
                       "The Startup Image will be displayed to users who do not have a Java-compatible web browser."));
    v->addWidget(Label2[2]);

    // The fields are known by index throughout: 0 width, 1 height, 2 background colour, 3
    // background image, 4 soundtrack, 5 startup image, 6 and 7 the left and top start position.
    // The applet window source writes into them by the same numbers, so a new field belongs at the
    // end.
    txtprop.clear();
    for (int i = 0; i < 8; ++i)
        txtprop.append(Field(Indexed("txtprop", i)));
    const int helps[] = {32, 33, 34, 37, 38, 39, 30, 31};
    for (int i = 0; i < 8; ++i)
        SetHelp(txtprop[i], helps[i]);
    for (int i : {0, 1, 6, 7})
        txtprop[i]->setFixedWidth(64);
    // The colour cannot be typed; it is chosen through Image7. Code can still set the text of a
    // disabled field, and textChanged is emitted as usual.
    txtprop[2]->setEnabled(false);
    txtprop[2]->setFixedWidth(90);

    Picture2 = new QFrame;
    Picture2->setObjectName(QStringLiteral("Picture2"));
    Picture2->setFrameShape(QFrame::Box);
    Picture2->setFixedSize(22, 22);
    Picture2->setAutoFillBackground(true);
    Picture2->setAccessibleName(QStringLiteral("Background Color swatch"));
    SetHelp(Picture2, 34);
    {
        // The frame paints its own background from the Window role of its palette, so the swatch
        // takes another colour by a change of that role.
        QPalette p = Picture2->palette();
        p.setColor(QPalette::Window, Qt::white);
        Picture2->setPalette(p);
    }
    Image7 = new ClickLabel;
    Image7->setObjectName(QStringLiteral("Image7"));
    Image7->setPixmap(StylePixmap(QStyle::SP_DesktopIcon, 16));
    Image7->setFixedSize(22, 22);
    Image7->setAlignment(Qt::AlignCenter);
    Image7->setCursor(Qt::PointingHandCursor);
    Image7->setAccessibleName(QStringLiteral("Choose Background Color"));
    Image7->setToolTip(QStringLiteral("Choose a colour"));
    Image7->setKeyboardClickable(true);  // the colour field itself is disabled
    cmbURL = EditCombo(QStringLiteral("cmbURL"));
    SetHelp(cmbURL, 36);
    // Gives every browse key from 1 to 9 an entry. This page replaces 1 to 3, the Advanced page 7
    // to 9 and the Options page 4 to 6, so running this loop after those pages would throw their
    // pointers away.
    for (int i = 1; i <= 9; ++i)
        imgBrowse[i] = nullptr;
    imgBrowse[1] = BrowsePicture(1, QStringLiteral("Background Image"));
    imgBrowse[2] = BrowsePicture(2, QStringLiteral("Soundtrack"));
    imgBrowse[3] = BrowsePicture(3, QStringLiteral("Startup Image"));

    auto *grid = new QGridLayout;
    grid->addWidget(Caption(QStringLiteral("Start Position Left"), txtprop[6]), 0, 0);
    grid->addWidget(txtprop[6], 0, 1, Qt::AlignLeft);
    grid->addWidget(Caption(QStringLiteral("Start Position Top"), txtprop[7]), 1, 0);
    grid->addWidget(txtprop[7], 1, 1, Qt::AlignLeft);
    grid->addWidget(Caption(QStringLiteral("Width"), txtprop[0]), 0, 2, Qt::AlignRight);
    grid->addWidget(txtprop[0], 0, 3, Qt::AlignLeft);
    grid->addWidget(Caption(QStringLiteral("Height"), txtprop[1]), 1, 2, Qt::AlignRight);
    grid->addWidget(txtprop[1], 1, 3, Qt::AlignLeft);

    auto *colour = new QHBoxLayout;
    colour->addWidget(Picture2);
    colour->addWidget(Image7);
    colour->addWidget(txtprop[2]);
    colour->addStretch();
    grid->addWidget(Caption(QStringLiteral("Background Color"), txtprop[2]), 2, 0);
    grid->addLayout(colour, 2, 1, 1, 3);
    grid->addWidget(Caption(QStringLiteral("URL"), cmbURL), 3, 0);
    grid->addWidget(cmbURL, 3, 1, 1, 4);
    // One row for a file path: the caption, the field across three columns, and the browse picture
    // in the fifth column, where the wider URL box above ends too.
    auto pathRow = [&](int row, const QString &caption, QLineEdit *field, ClickLabel *browse) {
        grid->addWidget(Caption(caption, field), row, 0);
        grid->addWidget(field, row, 1, 1, 3);
        grid->addWidget(browse, row, 4);
    };
    pathRow(4, QStringLiteral("Background Image"), txtprop[3], imgBrowse[1]);
    pathRow(5, QStringLiteral("Soundtrack"), txtprop[4], imgBrowse[2]);
    pathRow(6, QStringLiteral("Startup Image"), txtprop[5], imgBrowse[3]);
    grid->setColumnStretch(3, 1);
    v->addLayout(grid);

    // Slot 1 is left null for the Options page, which assigns it by index and so needs this
    // two-entry list to exist already.
    Image3 = {Decoration(QStringLiteral("Image3(0)"), QColor(60, 90, 200), QSize(64, 36)), nullptr};
    v->addWidget(Image3[0], 0, Qt::AlignRight);
    v->addStretch();
    return page;
}

QWidget *frmMain::BuildUrlPage()
{
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("pageURL"));
    auto *v = new QVBoxLayout(page);
    lblAssCaptions = WrappedText(QStringLiteral("lblAssCaptions"),
        QStringLiteral("This screen allows you to associate a URL with each individual frame. Enter the "
                       "URL in the Box provided, or select an existing one from the drop down list. . "));
    v->addWidget(lblAssCaptions);

    ledAssociations = new QLabel;
    ledAssociations->setObjectName(QStringLiteral("ledAssociations"));
    ledAssociations->setFixedSize(Px(1455), Px(1080));
    ledAssociations->setFrameShape(QFrame::Box);
    ledAssociations->setFrameShadow(QFrame::Plain);
    ledAssociations->setAlignment(Qt::AlignCenter);
    ledAssociations->setScaledContents(true);
    ledAssociations->setAccessibleName(QStringLiteral("Frame picture"));
    spnFrames = new SpinButton;
    spnFrames->setObjectName(QStringLiteral("spnFrames"));
    spnFrames->setAccessibleName(QStringLiteral("Step through frames"));

    txtFrame = Field(QStringLiteral("txtFrame"));
    // Read-only instead of disabled: the user can still focus the field and select the file name,
    // and setText still works, but typing changes nothing.
    txtFrame->setReadOnly(true);
    txtFrame->setText(QStringLiteral("<No Frames Currently Specified>"));
    {
        QPalette p = txtFrame->palette();
        p.setColor(QPalette::Base, QColor(192, 192, 192));
        txtFrame->setPalette(p);
    }
    SetHelp(txtFrame, 44);
    cmbFrameURL = EditCombo(QStringLiteral("cmbFrameURL"));
    SetHelp(cmbFrameURL, 45);

    auto *row = new QHBoxLayout;
    row->addWidget(ledAssociations, 0, Qt::AlignTop);
    row->addWidget(spnFrames, 0, Qt::AlignTop);
    row->addSpacing(8);
    auto *fields = new QVBoxLayout;
    fields->addWidget(Caption(QStringLiteral("Frame Filename"), txtFrame));
    fields->addWidget(txtFrame);
    fields->addSpacing(6);
    fields->addWidget(Caption(QStringLiteral("Frame URL"), cmbFrameURL));
    fields->addWidget(cmbFrameURL);
    fields->addStretch();
    row->addLayout(fields, 1);
    v->addLayout(row);
    Image5 = Decoration(QStringLiteral("Image5"), QColor(150, 60, 160), QSize(64, 36));
    v->addWidget(Image5, 0, Qt::AlignRight);
    v->addStretch();
    return page;
}

QWidget *frmMain::BuildAdvancedPage()
{
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("pageAdvanced"));
    auto *grid = new QGridLayout(page);

    cmbPriority = new QListWidget;
    cmbPriority->setObjectName(QStringLiteral("cmbPriority"));
    cmbPriority->setFixedWidth(130);
    SetHelp(cmbPriority, 48);
    cmbPriority->setAccessibleName(QStringLiteral("Screen Priority"));
    cmdPUp = new QPushButton(QStringLiteral("Up"));
    cmdPUp->setObjectName(QStringLiteral("cmdPUp"));
    SetHelp(cmdPUp, 49);
    cmdPDown = new QPushButton(QStringLiteral("Down"));
    cmdPDown->setObjectName(QStringLiteral("cmdPDown"));
    SetHelp(cmdPDown, 50);

    cmbRollover = EditCombo(QStringLiteral("cmbRollover"));
    // The box has no entries yet, but an editable one can hold a text that is not in its list. It
    // is set before the signals are wired and so does not count as a change to the project.
    cmbRollover->setEditText(QStringLiteral("False"));
    SetHelp(cmbRollover, 51);
    cmbTransitions = DropList(QStringLiteral("cmbTransitions"));
    SetHelp(cmbTransitions, 53);
    txtFadeDelay = Field(QStringLiteral("txtFadeDelay"));
    txtFadeDelay->setFixedWidth(64);
    SetHelp(txtFadeDelay, 54);
    txtAnimSound = Field(QStringLiteral("txtAnimSound"));
    SetHelp(txtAnimSound, 52);
    txtCollSound = Field(QStringLiteral("txtCollSound"));
    SetHelp(txtCollSound, 55);
    txtEndImage = Field(QStringLiteral("txtEndImage"));
    SetHelp(txtEndImage, 56);
    cmbEndURL = EditCombo(QStringLiteral("cmbEndURL"));
    SetHelp(cmbEndURL, 57);
    // The keys do not follow the order of the rows: 9 belongs to the animation soundtrack, 7 to
    // the collision sound and 8 to the end image. imgBrowse_Click receives these numbers.
    imgBrowse[9] = BrowsePicture(9, QStringLiteral("Animation Soundtrack"));
    imgBrowse[7] = BrowsePicture(7, QStringLiteral("Collision Sound"));
    imgBrowse[8] = BrowsePicture(8, QStringLiteral("End Image"));

    // A small grid of its own, so that the list can span three rows beside the two buttons without
    // stretching the rows of the outer grid.
    auto *priority = new QGridLayout;
    priority->addWidget(Caption(QStringLiteral("Screen Priority"), cmbPriority), 0, 0, 1, 2);
    priority->addWidget(cmbPriority, 1, 0, 3, 1);
    priority->addWidget(cmdPUp, 1, 1);
    priority->addWidget(cmdPDown, 2, 1);
    cmbPriority->setFixedHeight(92);
    grid->addLayout(priority, 0, 0, 4, 1, Qt::AlignTop);

    grid->setColumnMinimumWidth(1, 12);
    grid->addWidget(Caption(QStringLiteral("Rollover Animation "), cmbRollover), 0, 2);
    grid->addWidget(cmbRollover, 0, 3, 1, 2);
    grid->addWidget(Caption(QStringLiteral("Transitions"), cmbTransitions), 1, 2);
    grid->addWidget(cmbTransitions, 1, 3, 1, 2);
    grid->addWidget(Caption(QStringLiteral("Fade Delay"), txtFadeDelay), 2, 2);
    auto *fade = new QHBoxLayout;
    fade->addWidget(txtFadeDelay);
    fade->addWidget(new QLabel(QStringLiteral("Milliseconds")));
    fade->addStretch();
    grid->addLayout(fade, 2, 3, 1, 2);

    // The field takes columns 2 and 3 and the browse picture column 4. A row without a picture, as
    // for the end URL, gives that column to the field as well, so all rows end at the same edge.
    auto pathRow = [&](int row, const QString &caption, QWidget *field, ClickLabel *browse) {
        grid->addWidget(Caption(caption, field), row, 0);
        grid->addWidget(field, row, 2, 1, browse ? 2 : 3);
        if (browse)
            grid->addWidget(browse, row, 4);
    };
    pathRow(4, QStringLiteral("Animation Soundtrack"), txtAnimSound, imgBrowse[9]);
    pathRow(5, QStringLiteral("Collision Sound"), txtCollSound, imgBrowse[7]);
    pathRow(6, QStringLiteral("End Image"), txtEndImage, imgBrowse[8]);
    pathRow(7, QStringLiteral("End URL"), cmbEndURL, nullptr);
    grid->setColumnStretch(3, 1);
    grid->setRowStretch(8, 1);
    return page;
}

QWidget *frmMain::BuildControlPanelPage()
{
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("pageControlPanel"));
    auto *v = new QVBoxLayout(page);
    // Creates, names and places one box. The calls below therefore set the order on screen, and a
    // box added this way must also join the list in WireHandlers to mark the project as changed.
    auto check = [&](const char *name, const char *caption, int help) {
        auto *c = new QCheckBox(QString::fromLatin1(caption));
        c->setObjectName(QString::fromLatin1(name));
        SetHelp(c, help);
        v->addWidget(c);
        return c;
    };
    chkcntSpeed = check("chkcntSpeed", "Provide Speed Control", 59);
    chkcntDirection = check("chkcntDirection", "Provide Direction Control", 60);
    chkcntBehaviour = check("chkcntBehaviour", "Provide Behaviour At Edge Control", 61);
    chkcntSound = check("chkcntSound", "Provide Sound Control", 62);
    chkcntPause = check("chkcntPause", "Provide Pause Control", 63);
    txtcntDelay = Field(QStringLiteral("txtcntDelay"));
    txtcntDelay->setFixedWidth(64);
    SetHelp(txtcntDelay, 64);
    txtcntIncrement = Field(QStringLiteral("txtcntIncrement"));
    txtcntIncrement->setFixedWidth(64);
    SetHelp(txtcntIncrement, 65);
    auto *grid = new QGridLayout;
    grid->addWidget(Caption(QStringLiteral("Maximum Delay Between Frames"), txtcntDelay), 0, 0);
    grid->addWidget(txtcntDelay, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Milliseconds")), 0, 2);
    grid->addWidget(Caption(QStringLiteral("Speed Increment"), txtcntIncrement), 1, 0);
    grid->addWidget(txtcntIncrement, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("Milliseconds")), 1, 2);
    grid->setColumnStretch(3, 1);
    v->addSpacing(6);
    v->addLayout(grid);
    Image6 = Decoration(QStringLiteral("Image6"), QColor(180, 40, 40), QSize(64, 36));
    v->addWidget(Image6, 0, Qt::AlignRight);
    v->addStretch();
    return page;
}

QWidget *frmMain::BuildPreviewPage()
{
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("pagePreview"));
    auto *v = new QVBoxLayout(page);
    Label5 = WrappedText(QStringLiteral("Label5"),
        QStringLiteral("This screen allows you to preview your Velk animation, provided you have the Java "
                       "Development Kit installed.  Simply press the preview button to begin or refresh the preview."));
    v->addWidget(Label5);

    picPreview = new QFrame;
    picPreview->setObjectName(QStringLiteral("picPreview"));
    picPreview->setFrameShape(QFrame::Panel);
    picPreview->setFrameShadow(QFrame::Sunken);
    picPreview->setAccessibleName(QStringLiteral("Preview area"));
    // The applet area is a hidden child of the sunken panel and in no layout, so it keeps whatever
    // geometry it is given and can be larger than the panel, which clips it.
    olePreview = new QWidget(picPreview);
    olePreview->setObjectName(QStringLiteral("olePreview"));
    olePreview->setAccessibleName(QStringLiteral("Applet preview"));
    SetHelp(olePreview, 930);
    olePreview->hide();
    scrpreviewv = new QScrollBar(Qt::Vertical);
    scrpreviewv->setObjectName(QStringLiteral("scrpreviewv"));
    scrpreviewv->setAccessibleName(QStringLiteral("Scroll preview vertically"));
    // Both bars start disabled, as there is nothing to scroll before a preview.
    scrpreviewv->setEnabled(false);
    scrpreviewh = new QScrollBar(Qt::Horizontal);
    scrpreviewh->setObjectName(QStringLiteral("scrpreviewh"));
    scrpreviewh->setAccessibleName(QStringLiteral("Scroll preview horizontally"));
    scrpreviewh->setEnabled(false);
    cmdPreview = new QPushButton(QStringLiteral("Preview"));
    cmdPreview->setObjectName(QStringLiteral("cmdPreview"));
    SetHelp(cmdPreview, 46);
    cmdStop = new QPushButton(QStringLiteral("Stop"));
    cmdStop->setObjectName(QStringLiteral("cmdStop"));
    SetHelp(cmdStop, 940);

    auto *area = new QGridLayout;
    area->setSpacing(0);
    area->addWidget(picPreview, 0, 0);
    area->addWidget(scrpreviewv, 0, 1);
    area->addWidget(scrpreviewh, 1, 0);
    v->addLayout(area, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdPreview);
    buttons->addWidget(cmdStop);
    v->addLayout(buttons);
    return page;
}

QWidget *frmMain::BuildOptionsPage()
{
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("pageOptions"));
    auto *v = new QVBoxLayout(page);
    lblAbout = WrappedText(QStringLiteral("lblAbout"), QString());
    lblAbout->setFrameShape(QFrame::StyledPanel);
    lblAbout->setMinimumHeight(48);
    v->addWidget(lblAbout);

    // The page owns all three boxes: the hidden one is in no layout.
    chkOptions = {new QCheckBox(QStringLiteral("Choose browser before each preview"), page),
                  new QCheckBox(QStringLiteral("Show Tooltips"), page),
                  new QCheckBox(QStringLiteral("Don't show tutorial screen at startup"), page)};
    for (int i = 0; i < 3; ++i)
        chkOptions[i]->setObjectName(Indexed("chkOptions", i));
    SetHelp(chkOptions[0], 40);
    SetHelp(chkOptions[2], 960);
    // Box 1 is disabled and hidden but keeps its place in the list, so that box 2 still reaches
    // chkOptions_Click as number 2.
    chkOptions[1]->setEnabled(false);
    chkOptions[1]->hide();
    v->addWidget(chkOptions[0]);
    v->addWidget(chkOptions[2]);

    // Index 0 is the default directory, 1 the browser and 2 the directory of the .class files,
    // while the rows below show them in the order 2, 0, 1. Only number 2 counts as a project
    // setting in WireHandlers.
    txtOptions = {Field(Indexed("txtOptions", 0)), Field(Indexed("txtOptions", 1)), Field(Indexed("txtOptions", 2))};
    SetHelp(txtOptions[0], 42);
    SetHelp(txtOptions[1], 43);
    SetHelp(txtOptions[2], 41);
    imgBrowse[6] = BrowsePicture(6, QStringLiteral(".class files Directory"));
    imgBrowse[4] = BrowsePicture(4, QStringLiteral("Default Directory"));
    imgBrowse[5] = BrowsePicture(5, QStringLiteral("Default Browser"));
    auto *grid = new QGridLayout;
    auto row = [&](int r, const QString &caption, QLineEdit *field, ClickLabel *browse) {
        grid->addWidget(Caption(caption, field), r, 0);
        grid->addWidget(field, r, 1);
        grid->addWidget(browse, r, 2);
    };
    row(0, QStringLiteral(".class files Directory"), txtOptions[2], imgBrowse[6]);
    row(1, QStringLiteral("Default Directory"), txtOptions[0], imgBrowse[4]);
    row(2, QStringLiteral("Default Browser"), txtOptions[1], imgBrowse[5]);
    grid->setColumnStretch(1, 1);
    v->addSpacing(4);
    v->addLayout(grid);
    Image3[1] = Decoration(QStringLiteral("Image3(1)"), QColor(60, 90, 200), QSize(64, 36));
    v->addWidget(Image3[1], 0, Qt::AlignRight);
    v->addStretch();
    return page;
}

// ---------------------------------------------------------------------------
// Signals to handlers

void frmMain::WireHandlers()
{
    // To be run once, when all controls exist: a second run would connect every handler twice.
    // Indexes are captured by value, since the loop variable is gone by the time a signal arrives.
    for (auto it = elatool.cbegin(); it != elatool.cend(); ++it) {
        const qint16 index = qint16(it.key());
        connect(it.value(), &QToolButton::clicked, this, [this, index] { elatool_Click(index); });
    }
    connect(cmdUpload, &QToolButton::clicked, this, [this] { cmdUpload_Click(); });
    connect(cmdCheckIt, &QToolButton::clicked, this, [this] { cmdCheckIt_Click(); });
    connect(cmdImport, &QToolButton::clicked, this, [this] { cmdImport_Click(); });

    // This signal comes from clicks, the arrow keys and rows selected by code alike. When the list
    // is emptied the row is -1, and then there is no sequence to switch to.
    connect(cmbCurrentAnimation, &QListWidget::currentRowChanged, this, [this](int row) {
        if (row >= 0)
            cmbCurrentAnimation_Click();
    });
    connect(cmdAddAnimation, &QPushButton::clicked, this, [this] { cmdAddAnimation_Click(); });
    connect(cmdRemoveAnimations, &QPushButton::clicked, this, [this] { cmdRemoveAnimations_Click(); });
    connect(cmdPUp, &QPushButton::clicked, this, [this] { cmdPUp_Click(); });
    connect(cmdPDown, &QPushButton::clicked, this, [this] { cmdPDown_Click(); });
    // Qt reports the new page but the handler takes the old one, so the last index is kept in
    // lastPage_. Going from Frames to URL with lastPage_ at 0 stores 3 and calls tabMain_Click(0).
    // It is updated before the call so that a page change made inside the handler would see the
    // right previous page.
    connect(tabMain, &QTabWidget::currentChanged, this, [this](int) {
        const int previous = lastPage_;
        lastPage_ = tabMain->currentIndex();
        tabMain_Click(previous);
    });

    connect(Timer1, &QTimer::timeout, this, [this] { Timer1_Timer(); });
    connect(Timer2, &QTimer::timeout, this, [this] { Timer2_Timer(); });
    connect(HScroll1, &QScrollBar::valueChanged, this, [this](int) { HScroll1_Change(); });
    connect(HScroll1, &QScrollBar::sliderMoved, this, [this](int) { HScroll1_Scroll(); });
    WireStrip();
    for (int i = 0; i < elaControls.size(); ++i)
        connect(elaControls[i], &ClickLabel::clicked, this, [this, i] { elaControls_Click(i); });

    // textChanged also fires when code sets a different text, so loading values into the fields
    // runs the same handling as typing. The event filter adds what signals do not give: Enter with
    // a key code, and focus changes with their reason.
    for (int i = 0; i < txtEffect.size(); ++i) {
        connect(txtEffect[i], &QLineEdit::textChanged, this, [this, i] { txtEffect_Change(i); });
        txtEffect[i]->installEventFilter(this);
    }
    for (int i = 0; i < txtprop.size(); ++i) {
        connect(txtprop[i], &QLineEdit::textChanged, this, [this, i] { txtprop_Change(i); });
        txtprop[i]->installEventFilter(this);
    }
    // currentIndexChanged reports changes made by code as well as by the user, but stays silent
    // when the entry that is already current is chosen again.
    for (int i = 0; i < cmbDirection.size(); ++i) {
        connect(cmbDirection[i], &QComboBox::currentIndexChanged, this, [this, i] { cmbDirection_Click(i); });
        cmbDirection[i]->installEventFilter(this);
    }
    connect(cmbWrap, &QComboBox::currentIndexChanged, this, [this] { cmbWrap_Click(); });
    cmbWrap->installEventFilter(this);
    connect(cmbCollision, &QComboBox::currentIndexChanged, this, [this] { cmbCollision_Click(); });
    WireUrlHistory();
    connect(cmbURL, &QComboBox::editTextChanged, this, [this] { cmbURL_Change(); });
    // activated is emitted only for a choice by the user, so showing another frame's link in this
    // box from code is not taken for one.
    connect(cmbFrameURL, &QComboBox::activated, this, [this] { cmbFrameURL_Click(); });
    connect(txtAnimSound, &QLineEdit::textChanged, this, [this] { txtAnimSound_Change(); });
    // The other project settings are kept in their controls alone; editing
    // them changes the project as much as any field above.
    const auto changed = [] { ProjectDirty = true; };
    // Of the option fields only number 2 is in this list; editing the default directory or the
    // browser does not set ProjectDirty here.
    for (QLineEdit *e : {txtSoundStop, txtFadeDelay, txtCollSound, txtEndImage, txtcntDelay, txtcntIncrement,
                         txtOptions[2]})
        connect(e, &QLineEdit::textChanged, this, changed);
    for (QComboBox *c : {cmbCollision, cmbRollover, cmbTransitions})
        connect(c, &QComboBox::currentIndexChanged, this, changed);
    for (QComboBox *c : {cmbRollover, cmbEndURL})  // text can be typed
        connect(c, &QComboBox::editTextChanged, this, changed);
    for (QCheckBox *c : {chkcntSpeed, chkcntDirection, chkcntBehaviour, chkcntSound, chkcntPause})
        connect(c, &QCheckBox::toggled, this, changed);
    txtFrame->installEventFilter(this);
    connect(spnFrames, &SpinButton::SpinUp, this, [this] { spnFrames_SpinUp(); });
    connect(spnFrames, &SpinButton::SpinDown, this, [this] { spnFrames_SpinDown(); });
    connect(Image7, &ClickLabel::clicked, this, [this] { Image7_Click(); });
    // The key, not the position in the map, is handed to the handler. Entries that are still null
    // are skipped, since connecting from a null sender would only fail with a warning.
    for (auto it = imgBrowse.cbegin(); it != imgBrowse.cend(); ++it) {
        const int index = it.key();
        if (it.value())
            connect(it.value(), &ClickLabel::clicked, this, [this, index] { imgBrowse_Click(index); });
    }

    for (int i = 0; i < chkOptions.size(); ++i)
        connect(chkOptions[i], &QCheckBox::stateChanged, this, [this, i] { chkOptions_Click(i); });
    for (QLineEdit *e : txtOptions)
        e->installEventFilter(this);

    connect(cmdPreview, &QPushButton::clicked, this, [this] { cmdPreview_Click(); });
    connect(cmdStop, &QPushButton::clicked, this, [this] { cmdStop_Click(); });
    connect(scrpreviewh, &QScrollBar::valueChanged, this, [this] { scrpreviewh_Change(); });
    connect(scrpreviewv, &QScrollBar::valueChanged, this, [this] { scrpreviewv_Change(); });

    // F1 on the 3-D buttons goes to their own handlers.
    QList<QWidget *> buttons = {cmdUpload, cmdCheckIt, cmdImport, cmdAddAnimation, cmdRemoveAnimations,
                                cmdPUp, cmdPDown, cmdPreview, cmdStop};
    // A button gets its own F1 handler only if it is watched here and also tested for in
    // eventFilter; a new one needs both entries. Without the test, its F1 falls through that
    // function unhandled.
    for (QToolButton *b : elatool)
        buttons << b;
    for (QWidget *b : buttons)
        b->installEventFilter(this);
}

namespace {
// Finds which member of a control list an event belongs to by comparing addresses, or gives -1.
// The cast brings the element to the same base type as the watched object, and the template serves
// line edits and combo boxes alike.
template <typename T>
int IndexOf(const QList<T *> &list, const QObject *o)
{
    for (int i = 0; i < list.size(); ++i)
        if (static_cast<const QObject *>(list[i]) == o)
            return i;
    return -1;
}
} // namespace

// Sees the events of every control watched in WireHandlers before the control does. True ends the
// event here; false lets the control handle it as usual. Focus changes and mouse releases are only
// observed, so those branches return false even after a handler has run.
bool frmMain::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if (type == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_F1) {
            // Packs the modifiers into one number: 1 for Shift, 2 for Ctrl, 4 for Alt, added
            // together. Ctrl+Shift+F1 gives 3, and F1 alone gives 0.
            const int shift = int(key->modifiers() & Qt::ShiftModifier ? 1 : 0)
                              | int(key->modifiers() & Qt::ControlModifier ? 2 : 0)
                              | int(key->modifiers() & Qt::AltModifier ? 4 : 0);
            for (auto it = elatool.cbegin(); it != elatool.cend(); ++it)
                if (watched == it.value()) { elatool_KeyDown(it.key(), 112, shift); return true; }
            if (watched == cmdUpload) { cmdUpload_KeyDown(112, shift); return true; }
            if (watched == cmdCheckIt) { cmdCheckIt_KeyDown(112, shift); return true; }
            if (watched == cmdImport) { cmdImport_KeyDown(112, shift); return true; }
            if (watched == cmdAddAnimation) { cmdAddAnimation_KeyDown(112, shift); return true; }
            if (watched == cmdRemoveAnimations) { cmdRemoveAnimations_KeyDown(112, shift); return true; }
            if (watched == cmdPUp) { cmdPUp_KeyDown(112, shift); return true; }
            if (watched == cmdPDown) { cmdPDown_KeyDown(112, shift); return true; }
            if (watched == cmdPreview) { cmdPreview_KeyDown(112, shift); return true; }
            if (watched == cmdStop) { cmdStop_KeyDown(112, shift); return true; }
            // F1 on a watched field that is no button stays unhandled here and goes on to the
            // field.
            return false;
        }
        const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        if (enter) {
            // Return and the keypad's Enter both arrive as 13. A handler swallows the key by
            // setting ascii to 0; if it leaves the value alone, or the control has no handler
            // here, the key goes on to the control.
            int ascii = 13;
            bool handled = true;
            if (int i = IndexOf(txtEffect, watched); i >= 0)
                txtEffect_KeyPress(i, ascii);
            else if (int j = IndexOf(txtprop, watched); j >= 0)
                txtprop_KeyPress(j, ascii);
            else if (int k = IndexOf(cmbDirection, watched); k >= 0)
                cmbDirection_KeyPress(k, ascii);
            else if (watched == cmbWrap)
                cmbWrap_KeyPress(ascii);
            else
                handled = false;
            if (handled && ascii == 0)
                return true;  // swallowed
        }
        return false;
    }
    if (type == QEvent::FocusOut) {
        // Opening a popup, such as a context menu or a drop-down list, takes the focus for a
        // moment while the user is still at work in the field, so nothing is committed then.
        auto *fe = static_cast<QFocusEvent *>(event);
        if (fe->reason() == Qt::PopupFocusReason)
            return false;
        // The URL boxes commit through their own watcher (WireUrlHistory).
        if (int i = IndexOf(txtOptions, watched); i >= 0)
            txtOptions_LostFocus(i);
        // A message window or another program taking the focus is no
        // leaving of a numeric field: the edit goes on when it comes back.
        else if (StoredNumber(watched) && fe->reason() != Qt::ActiveWindowFocusReason)
            NumberField_LostFocus(static_cast<QLineEdit *>(watched));
        return false;
    }
    if (type == QEvent::FocusIn) {
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
        // Notes the current sequence and its stored number when an edit begins. Coming back from
        // another window or a popup continues the same edit, so the note is left alone: if the
        // field held 5 at the start, a message window in between does not replace that 5 with a
        // later value.
        if (const qint16 *stored = StoredNumber(watched);
            stored && reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
            numberAtEdit_[static_cast<QLineEdit *>(watched)] = {CurrentAnimation, *stored};
        return false;
    }
    if (type == QEvent::MouseButtonRelease && watched == txtFrame) {
        // The click handler runs from the event loop, after the line edit has finished with the
        // release itself. With the window as context object, the call is dropped if the window is
        // destroyed first.
        QTimer::singleShot(0, this, [this] { txtFrame_Click(); });
        return false;
    }
    return QWidget::eventFilter(watched, event);
}

// ---------------------------------------------------------------------------
// Strip tags

QString frmMain::StripTag(const QWidget *w)
{
    // The tag is a dynamic property, so any widget can carry one without a subclass. A null widget
    // and a widget that was never tagged both give an empty string.
    return w ? w->property("Tag").toString() : QString();
}

void frmMain::SetStripTag(QWidget *w, const QString &tag)
{
    // A null widget is ignored, so callers can pass the result of a lookup that found nothing.
    if (w)
        w->setProperty("Tag", tag);
}

QLabel *frmMain::ThumbnailAt(int position) const
{
    // Goes from a place in the strip to the key of its thumbnail, and from there to the label. Key
    // 0 means no thumbnail, and value() returns null for an unknown key where operator[] would
    // insert an entry.
    const int k = StripThumbs.at(position);
    return k ? ledframe.value(k) : nullptr;
}

// ---------------------------------------------------------------------------
// Page change

void frmMain::tabMain_Click(int previous)
{
    Q_UNUSED(previous);
    // The URL page is refreshed when it is entered, so a change of the current frame made on
    // another page shows up there. The link box is enabled or disabled on every page change, by
    // whether FramesShown is 0.
    if (tabMain->currentIndex() == PageURL)
        ShowFrameFields(CurrentFrame);
    cmbFrameURL->setEnabled(FramesShown != 0);
}
