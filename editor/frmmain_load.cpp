// Load, reset and close of the main window: the lists and fields a new
// window or a new project starts with, and the questions before it closes.
#include "editor/frmmain.h"

#include "applet/references.h"
#include "editor/framestrip.h"
#include "editor/projectwindow.h"
#include "platform/messages.h"
#include "project/model.h"
#include "shell/artwork.h"
#include "shell/errors.h"
#include "shell/frmtutorial.h"
#include "shell/globals.h"
#include "shell/settings.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QScopeGuard>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTabWidget>


namespace {

// Fills a fixed list without running its click handler: a filled list has
// no choice until the program makes one.
void FillList(QComboBox *c, const QStringList &items)
{
    const QSignalBlocker block(c);
    c->clear();
    c->addItems(items);
    c->setCurrentIndex(-1);
}

// Appends an entry to an editable box's list, leaving its text as it was.
void AppendKeepingText(QComboBox *c, const QString &item)
{
    const QSignalBlocker block(c);
    const QString text = c->currentText();
    const int index = c->currentIndex();
    c->addItem(item);
    c->setCurrentIndex(index);
    c->setEditText(text);
}

} // namespace

void frmMain::Form_Load()
{
    MainForm = this;
    SetBusyPointer();
    setWindowTitle(ProgramTitle);
    DocumentPath.clear();

    imgTrash->setPixmap(ArtworkTrash(0));
    elaControls[0]->setPixmap(ArtworkPlayFace());
    elaControls[1]->setPixmap(ArtworkStepFace());
    elaControls[2]->setPixmap(ArtworkStopFace());

    CenterForm(this);
    tabMain->setCurrentIndex(PageFrames);

    // The sequence exists before anything selects it.
    CurrentAnimation = 0;
    ResetAnimations();
    cmbCurrentAnimation->addItem(QStringLiteral("Animation 1"));
    cmbPriority->addItem(QStringLiteral("Animation 1"));
    cmbCurrentAnimation->setCurrentRow(0);
    cmbPriority->setCurrentRow(0);
    ResetAnimations();

    ledframe[0]->move(-ledframe[0]->width(), ledframe[0]->y());
    lblFrame[0]->move(-lblFrame[0]->width(), lblFrame[0]->y());

    FillList(cmbDirection[0], {QStringLiteral("Don't Move Sideways"), QStringLiteral("Left to Right"),
                               QStringLiteral("Right to Left")});
    FillList(cmbDirection[1], {QStringLiteral("Don't Move Up And Down"), QStringLiteral("Top to Bottom"),
                               QStringLiteral("Bottom to Top")});
    FillList(cmbWrap, {QStringLiteral("Bounce Off Edge"), QStringLiteral("Disappear Off Edge")});
    FillList(cmbCollision, {QStringLiteral("Overlap"), QStringLiteral("Bounce"), QStringLiteral("Go To URL")});
    FillList(cmbRollover, {QStringLiteral("True"), QStringLiteral("False")});
    cmbRollover->setCurrentIndex(1);
    FillList(cmbTransitions, {QStringLiteral("Off"), QStringLiteral("Left"), QStringLiteral("Right"),
                              QStringLiteral("Up"), QStringLiteral("Down"), QStringLiteral("Fade")});
    cmbTransitions->setCurrentIndex(0);

    for (int i = 0; i <= 9; ++i) {
        const QString url = GetIniString(QStringLiteral("URLCOMBO"), QStringLiteral("COMBO") + QString::number(i));
        if (url.isEmpty())
            continue;
        AppendKeepingText(cmbEndURL, url);
        AppendKeepingText(cmbFrameURL, url);
        AppendKeepingText(cmbURL, url);
    }

    CurrentFrame = 1;
    DragFrameIndex = -1;
    DropPosition = -1;

    ClearFields();

    lblAbout->setText(ProgramTitle + QStringLiteral(" 3.1") + CrLf
                      + QStringLiteral("Animations for your web pages: build sequences of frames, set how they "
                                       "move, and paste the applet code into your page."));
    ErrorTrapSwitch = false;
    LoadOptions();

    show();
    QCoreApplication::processEvents();

    ShowFrameFields(CurrentFrame);

    if (GetIniString(QStringLiteral("General"), QStringLiteral("INI_GEN_TUTORIAL"))
            .compare(QLatin1String("Yes"), Qt::CaseInsensitive) != 0) {
        frmTutorial dlg;
        ShowModal(&dlg);
    } else {
        chkOptions[2]->setChecked(true);
    }

    HelpFileName = QStringLiteral("velk.hlp");
    ApplyHelpFileName();
    ResetPointer();
}

void frmMain::ClearFields()
{
    for (QLineEdit *e : txtEffect)
        e->clear();
    for (int i = 0; i <= 5; ++i)
        txtprop[i]->clear();

    PrepareTempDir();

    cmbDirection[0]->setCurrentIndex(0);
    cmbDirection[1]->setCurrentIndex(0);
    cmbRollover->setCurrentIndex(1);
    cmbTransitions->setCurrentIndex(0);
    cmbWrap->setCurrentIndex(0);
    // A new project never inherits the last one's collision link.
    if (cmbCollision->count() > 2)
        cmbCollision->setItemText(2, QStringLiteral("Go To URL"));
    cmbCollision->setCurrentIndex(0);

    cmbURL->setEditText(QString());
    cmbFrameURL->setEditText(QString());
    txtAnimSound->clear();
    cmbEndURL->setEditText(QString());
    txtFadeDelay->clear();
    txtSoundStop->clear();

    HScroll1->setMaximum(0);
    {
        QPalette p = Picture2->palette();
        p.setColor(QPalette::Window, QColor(255, 255, 255));
        Picture2->setPalette(p);
    }

    CurrentFrame = 1;
    txtprop[6]->clear();
    txtprop[7]->clear();
    txtOptions[2]->clear();
    txtCollSound->clear();
    txtEndImage->clear();

    MaxFrameWidth = 0;
    MaxFrameHeight = 0;

    for (QCheckBox *c : {opttweening, chkcntSpeed, chkcntDirection, chkcntBehaviour, chkcntSound, chkcntPause})
        c->setChecked(false);
    txtcntDelay->clear();
    txtcntIncrement->clear();

    if (CurrentSequence().FrameCount() > 0)
        Unload_images();
    // The play window shows nothing of the project that is gone.
    ledPlay->clear();

    FramesShown = 0;
    ResetAnimations();
    setWindowTitle(ProgramTitle);
    // Untitled, and no longer offering the name of a file read from a ".vkr".
    SetProjectPath(QString());
    CurrentAnimation = 0;
    LastAnimation = 0;
    LastStripIndex = 0;

    cmbCurrentAnimation->clear();
    cmbPriority->clear();
    cmbCurrentAnimation->addItem(QStringLiteral("Animation 1"));
    cmbPriority->addItem(QStringLiteral("Animation 1"));
    cmbCurrentAnimation->setCurrentRow(0);
    cmbPriority->setCurrentRow(0);

    // Nothing the handlers wrote back meanwhile survives.
    ResetAnimations();
}

void frmMain::Unload_images()
{
    for (QMap<int, QLabel *> *controls : {&ledframe, &lblFrame}) {
        for (auto it = controls->begin(); it != controls->end();) {
            if (it.key() < 1) {
                ++it;
                continue;
            }
            if (QLabel *c = it.value()) {
                c->hide();
                c->deleteLater();
            }
            it = controls->erase(it);
        }
    }
    StripThumbs.clear();
    StripLabels.clear();
    StripPictures.clear();
    StripCaptions.clear();
}

void frmMain::Form_QueryUnload(bool &cancel, int unloadMode)
{
    Q_UNUSED(unloadMode);
    CommitEditedField();
    const QString caption = windowTitle();
    if (caption.size() > ProgramTitle.size()) {
        if (SaveProject(0)) {
            // The caption may carry the path the save just gave it.
            const QString path = windowTitle().mid(ProgramTitle.size() + 3);
            WriteIniString(QStringLiteral("General"), QStringLiteral("Last Animation Open"), path);
        } else if (ProjectDirty) {
            // The failure was reported; the changes stay to be saved elsewhere.
            cancel = true;
            return;
        }
        // A project without changes that cannot be written again loses
        // nothing: the program still ends.
    } else if (!QuerySaveChanges()) {
        // An untitled project with changes is not dropped without a question.
        cancel = true;
        return;
    }
    if (EndProgram)
        EndProgram();
}

int frmMain::Form_SessionEnd()
{
    const bool wasUnattended = Unattended();
    SetUnattended(true);
    const auto restore = qScopeGuard([wasUnattended] { SetUnattended(wasUnattended); });
    CommitEditedField();
    if (windowTitle().size() <= ProgramTitle.size())
        return 0;
    if (!SaveProject(0))
        return 1;
    const QString path = windowTitle().mid(ProgramTitle.size() + 3);
    WriteIniString(QStringLiteral("General"), QStringLiteral("Last Animation Open"), path);
    return 0;
}

void frmMain::Form_Unload(bool &cancel)
{
    Q_UNUSED(cancel);
    if (self == this)
        self = nullptr;
    if (MainForm == this)
        MainForm = nullptr;
}

void frmMain::closeEvent(QCloseEvent *event)
{
    bool cancel = false;
    Form_QueryUnload(cancel, 0);
    if (cancel) {
        event->ignore();
        return;
    }
    Form_Unload(cancel);
    event->accept();
}
