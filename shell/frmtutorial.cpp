#include "shell/frmtutorial.h"

#include "platform/help.h"
#include "resources/pictures.h"
#include "shell/errors.h"
#include "shell/globals.h"
#include "shell/settings.h"

#include <QCheckBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace {
const QString TutorialSection = QStringLiteral("General");
const QString TutorialKey = QStringLiteral("INI_GEN_TUTORIAL");
}

bool TutorialWanted(const QString &setting)
{
    // A missing key reads as an empty string and so counts as wanted, as do "False" and "no";
    // "YES" does not.
    return setting.compare(QStringLiteral("yes"), Qt::CaseInsensitive) != 0;
}

bool ShouldShowTutorial()
{
    return TutorialWanted(GetIniString(TutorialSection, TutorialKey));
}

frmTutorial::frmTutorial(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
                          | Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(QStringLiteral("frmTutorial"));
    setWindowTitle(QStringLiteral("Velk Tutorial "));

    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setPixmap(QPixmap::fromImage(TutorialPicture()));
    Image1->setAlignment(Qt::AlignTop | Qt::AlignHCenter);
    Image1->setAccessibleName(QStringLiteral("Tutorial"));
    Label1 = new QLabel(QStringLiteral("Click the tutorial button for a short tutorial of Velk 3."), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setWordWrap(true);
    Label1->setMinimumWidth(220);
    cmdTutorial = new QPushButton(QStringLiteral("&Tutorial"), this);
    cmdTutorial->setObjectName(QStringLiteral("cmdTutorial"));
    cmdClose = new QPushButton(QStringLiteral("&Close"), this);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    chkTutorial = new QCheckBox(QStringLiteral("Don't show this screen in the future."), this);
    chkTutorial->setObjectName(QStringLiteral("chkTutorial"));
    chkTutorial->setChecked(false);

    auto *top = new QHBoxLayout;
    top->setSpacing(14);
    top->addWidget(Image1);
    top->addWidget(Label1, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cmdTutorial);
    buttons->addWidget(cmdClose);
    auto *all = new QVBoxLayout(this);
    all->setContentsMargins(16, 16, 16, 12);
    all->setSpacing(12);
    all->addLayout(top);
    all->addWidget(chkTutorial);
    all->addLayout(buttons);
    all->setSizeConstraint(QLayout::SetFixedSize);

    cmdTutorial->setDefault(true);
    connect(cmdTutorial, &QPushButton::clicked, this, &frmTutorial::cmdTutorial_Click);
    connect(cmdClose, &QPushButton::clicked, this, &frmTutorial::cmdClose_Click);
    // Runs also when code sets the box, as a click would.
    connect(chkTutorial, &QCheckBox::toggled, this, &frmTutorial::chkTutorial_Click);

    Form_Load();
}

frmTutorial::~frmTutorial()
{
    // Unloaded without closing (never shown): the ordinary help file still comes back.
    if (!unloaded_) {
        HelpFileName = QStringLiteral("velk.hlp");
        ApplyHelpFileName();
    }
}

void frmTutorial::Form_Load()
{
    // The size must be settled before the move, which uses width() and height(): a dialog 400
    // pixels wide on a screen 1920 pixels wide that starts at 0 goes to x = 760.
    adjustSize();
    if (QScreen *screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->geometry();
        move(area.x() + (area.width() - width()) / 2, area.y() + (area.height() - height()) / 2);
    }
    HelpFileName = QStringLiteral("velk3tut.hlp");
    ApplyHelpFileName();
}

void frmTutorial::cmdTutorial_Click()
{
    SendHelpKey();
}

void frmTutorial::cmdClose_Click()
{
    SetBusyPointer();
    // On a visible dialog close() reaches done() through QDialog's reject(), which sets unloaded_,
    // so the call below is then skipped.
    close();
    if (!unloaded_)  // not shown (a test's modal handler): unload all the same
        done(QDialog::Rejected);
}

void frmTutorial::chkTutorial_Click()
{
    const bool checked = chkTutorial->isChecked();
    // "False" brings the prompt back at the next check, since TutorialWanted takes anything but
    // "yes" as wanted.
    WriteIniString(TutorialSection, TutorialKey, checked ? QStringLiteral("Yes") : QStringLiteral("False"));
    // The main window may not exist or may lack this box; then just the setting is written.
    if (MainForm)
        if (auto *box = MainForm->findChild<QCheckBox *>(QStringLiteral("chkOptions(2)")))
            box->setChecked(checked);
}

void frmTutorial::Form_QueryUnload()
{
    HelpFileName = QStringLiteral("velk.hlp");
    ApplyHelpFileName();
    SetBusyPointer();
}

void frmTutorial::done(int result)
{
    // The flag goes up before the unload step, so a second done(), or the destructor later, does
    // not run it again.
    if (!unloaded_) {
        unloaded_ = true;
        Form_QueryUnload();
    }
    // Comes last, because it hides the dialog and ends exec(): the code waiting there already
    // finds the ordinary help file name.
    QDialog::done(result);
}
