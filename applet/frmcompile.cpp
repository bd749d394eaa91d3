/*
 * Builds a small modal dialog with an export and a compile button and tells the caller whether to
 * compile. ShowCompileDialog loads the single instance, shows it and reads bCompile once the modal
 * show has returned. Choosing to compile only sets that flag and leaves the work to the caller,
 * whereas the GIF export runs from the button's own handler with the flag still false.
 */
#include "applet/frmcompile.h"

#include "gif/frmgif89a.h"
#include "platform/messages.h"
#include "project/mainwindow.h"
#include "project/model.h"
#include "shell/errors.h"
#include "shell/files.h"
#include "shell/globals.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// Differs from Qt::Key_F1: eventFilter translates the Qt key to this code, which the KeyDown
// handlers compare with.
constexpr int kF1 = 112;
constexpr int kTwips = 15;
// Integer division drops a remainder; the sizes used here divide evenly, such as 5400 / 15 = 360.
constexpr int Px(int twips) { return twips / kTwips; }
} // namespace

frmCompile *frmCompile::self = nullptr;

frmCompile::frmCompile(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmCompile"));
    setWindowTitle(ProgramTitle + QStringLiteral(" - Compile"));
    setModal(true);

    Label1 = new QLabel(QStringLiteral(
        "Now that you have finished creating your animations, you can now compile the animation to HTML text, "
        "or  export the current animation sequence to a GIF89a animation or an AVI file. If you have any "
        "problems running your animation once it is saved to a HTML file, then use the Check-It function to "
        "diagnose any problems."), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setWordWrap(true);

    cmdExport = new QPushButton(QStringLiteral("Export Current Animation Sequence To  GIF89a"), this);
    cmdExport->setObjectName(QStringLiteral("cmdExport"));
    vabtn1 = new QPushButton(QStringLiteral("Compile To HTML Text"), this);
    vabtn1->setObjectName(QStringLiteral("vabtn1"));
    for (QPushButton *b : {cmdExport, vabtn1}) {
        b->setAccessibleName(b->text());
        b->setAutoDefault(false);
        b->setMinimumHeight(Px(495));
        b->installEventFilter(this);
    }
    setTabOrder(cmdExport, vabtn1);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(Label1);
    layout->addSpacing(Px(120));
    layout->addWidget(cmdExport);
    layout->addWidget(vabtn1);
    setFixedWidth(Px(5400));
    // A window does not grow to a wrapped label's height by itself.
    const QMargins m = layout->contentsMargins();
    // The label gets only the width inside the margins: with 11 on each side the text wraps at 360
    // - 22 = 338, and measuring at 360 could count a line too few.
    Label1->setMinimumHeight(Label1->heightForWidth(Px(5400) - m.left() - m.right()));

    connect(vabtn1, &QPushButton::clicked, this, [this] { vabtn1_Click(); });
    connect(cmdExport, &QPushButton::clicked, this, [this] { cmdExport_Click(); });
}

frmCompile *frmCompile::instance()
{
    if (!self)
        self = new frmCompile;
    return self;
}

void frmCompile::Form_Load()
{
    ResetPointer();
    // Must precede the centring below, which uses the resulting size.
    adjustSize();
    if (MainForm) {
        const QRect main = MainForm->frameGeometry();
        const QSize own = frameGeometry().size();
        move(main.x() + (main.width() - own.width()) / 2, main.y() + (main.height() - own.height()) / 2);
    }
    // The instance is reused, so without this a true from an earlier showing would be returned
    // when the user merely closes the window.
    bCompile = false;
}

void frmCompile::vabtn1_Click()
{
    bCompile = true;
    done(QDialog::Accepted);
}

void frmCompile::cmdExport_Click()
{
    if (FramesShown > 0) {
        // The dialog is closed and pending events are handled before the export opens. Without any
        // frame it stays open behind the message, so the user can still compile.
        done(QDialog::Rejected);
        QCoreApplication::processEvents();
        ShowGif89aExport();
        return;
    }
    MsgBox(QStringLiteral("You need to have at least one frame in your current animation."), Msg::OkOnly);
}

void frmCompile::vabtn1_KeyDown(int keyCode, int) { if (keyCode == kF1) ShowButtonHelp(128); }

void frmCompile::cmdExport_KeyDown(int keyCode, int) { if (keyCode == kF1) ShowButtonHelp(16); }

void frmCompile::Form_Unload() {}

void frmCompile::ShowButtonHelp(int context)
{
    if (MainWindow *main = MainWindow::existing())
        main->ShowHelpThrough(JoinPath(ProgramDir(), QStringLiteral("velk.hlp")), context);
}

// Takes F1 only from the two buttons; returning true stops the key there, so the dialog does not
// handle it as well.
bool frmCompile::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == Qt::Key_F1) {
        if (watched == vabtn1) {
            vabtn1_KeyDown(kF1, 0);
            return true;
        }
        if (watched == cmdExport) {
            cmdExport_KeyDown(kF1, 0);
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void frmCompile::closeEvent(QCloseEvent *event)
{
    Form_Unload();
    QDialog::closeEvent(event);
}

bool ShowCompileDialog()
{
    frmCompile *dlg = frmCompile::instance();
    dlg->Form_Load();
    ShowModal(dlg);
    return dlg->bCompile;
}
