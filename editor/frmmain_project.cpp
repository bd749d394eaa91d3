// Project files of the main window: the save and load procedures that read
// and fill the window, the caption that shows the project's path.
#include "editor/frmmain.h"

#include "editor/framestrip.h"
#include "editor/projectwindow.h"
#include "platform/messages.h"
#include "project/model.h"
#include "project/projectfile.h"
#include "project/projectformat.h"
#include "shell/errors.h"
#include "shell/files.h"
#include "shell/globals.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>

namespace {

const QString CaptionSeparator = QStringLiteral(" - ");

frmMain *mainWindow() { return qobject_cast<frmMain *>(MainForm); }

// The name the save dialog offers an untitled project that was read from a
// ".vkr" whose ".vk3" name was taken; "" otherwise.
QString proposedPath;

QString captionFor(const QString &path)
{
    return path.isEmpty() ? ProgramTitle : ProgramTitle + CaptionSeparator + path;
}

MainFields currentFields()
{
    if (frmMain *w = mainWindow())
        return w->ReadFields();
    MainFields f;
    f.caption = captionFor(DocumentPath);
    return f;
}

// The hourglass for the rest of a scope.
struct BusyScope {
    BusyScope() { SetBusyPointer(); }
    ~BusyScope() { ResetPointer(); }
};

// The dialog that names the project file; "" when cancelled.
QString askProjectName(qint16 mode, const MainFields &f)
{
    QFileDialog dialog(mainWindow(), ProgramTitle + CaptionSeparator
                                         + (mode == 1 ? QStringLiteral("New") : QStringLiteral("Save"))
                                         + QStringLiteral(" File"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilter(QStringLiteral("Velk 3 Files (*.vk3)"));
    dialog.setDefaultSuffix(QStringLiteral("vk3"));
    const QString current = ProjectPath();
    // Without a default directory the project's own folder, so that Save and
    // Enter replaces the user's file and never writes a copy elsewhere.
    if (!f.txtOptions[0].isEmpty())
        dialog.setDirectory(f.txtOptions[0]);
    else if (!current.isEmpty())
        dialog.setDirectory(GetDirectory(current));
    if (!current.isEmpty())
        dialog.selectFile(StripExtension(GetFileName(current)));
    else if (mode != 1 && !proposedPath.isEmpty())
        dialog.selectFile(proposedPath);  // beside the ".vkr"; the dialog asks before replacing it
    if (ShowModal(&dialog) != QDialog::Accepted)
        return QString();
    return dialog.selectedFiles().value(0);
}

// An empty, untitled project, after a file that could not be read.
void clearProject()
{
    if (frmMain *w = mainWindow()) {
        w->ClearFields();
    } else {
        ResetAnimations();
        CurrentAnimation = 0;
        FramesShown = 0;
    }
    SetProjectPath(QString());
}

// Puts a project that was read into the model and the window.
void applyProject(MainFields f, const QVector<Animation> &anims, const QString &path)
{
    auto setModel = [](const QVector<Animation> &model) {
        Animations = model;
        LastAnimation = qint16(model.size() - 1);
        CurrentAnimation = LastAnimation;
    };
    // Applying the fields runs the window's sequence switch, which would fill
    // the strip; with the frames held back until the end the strip is filled
    // once, and no handler meanwhile sees frames shown (the collision box
    // opens its URL dialog only then).
    QVector<Animation> withoutFrames = anims;
    for (Animation &a : withoutFrames)
        a.FrameList.clear();
    setModel(withoutFrames);
    f.caption = captionFor(path);
    if (frmMain *w = mainWindow()) {
        w->ApplyFields(f);
        w->txtFrame->setText(QStringLiteral("<No Frames Currently Specified>"));
        if (LastAnimation > 0)
            w->cmdRemoveAnimations->setEnabled(true);
    }
    SetProjectPath(path);
    // The fields' handlers may have written into the current record while
    // the window took the values; the file's own values stand.
    setModel(anims);
    ProjectDirty = true;
    RefreshAllFrames();
}

// Puts references rebased for a moved project file into the model and the window.
void applyRebased(const MainFields &f, const QVector<Animation> &anims)
{
    for (qsizetype i = 0; i < anims.size() && i < Animations.size(); ++i)
        Animations[i] = anims.at(i);
    frmMain *w = mainWindow();
    if (!w)
        return;
    const auto put = [](QLineEdit *field, const QString &text) {
        if (field && field->text() != text)
            field->setText(text);
    };
    put(w->txtprop[3], f.txtprop[3]);
    put(w->txtprop[4], f.txtprop[4]);
    put(w->txtprop[5], f.txtprop[5]);
    put(w->txtOptions[2], f.txtOptions[2]);
    put(w->txtCollSound, f.txtCollSound);
    put(w->txtEndImage, f.txtEndImage);
    put(w->txtAnimSound, f.txtAnimSound);
}

} // namespace

QString ProjectPath()
{
    if (QWidget *w = MainForm) {
        const QString caption = w->windowTitle();
        if (caption.compare(ProgramTitle, Qt::CaseInsensitive) == 0)
            return QString();
        const QString prefix = ProgramTitle + CaptionSeparator;
        if (caption.startsWith(prefix, Qt::CaseInsensitive))
            return caption.mid(prefix.size());
    }
    return DocumentPath;
}

void SetProjectPath(const QString &path)
{
    proposedPath.clear();
    DocumentPath = path;
    if (QWidget *w = MainForm)
        w->setWindowTitle(captionFor(path));
}

bool SaveProject(qint16 mode)
{
    const QString oldPath = ProjectPath();
    // An untitled project read from a ".vkr" holds references from that file's folder.
    const QString referencesFrom = oldPath.isEmpty() ? proposedPath : oldPath;
    QString path = oldPath;
    const MainFields before = currentFields();
    if (path.isEmpty() || mode == 2) {
        path = askProjectName(mode, before);
        if (path.isEmpty())
            return false;
        CopyClassFiles(GetDirectory(path));
    }

    BusyScope busy;
    // Read the fields now: the dialog may have let other events run.
    MainFields f = currentFields();
    const qsizetype count = qBound<qsizetype>(1, qsizetype(LastAnimation) + 1, Animations.size());
    QVector<Animation> anims = Animations.mid(0, count);
    // Relative references must lead from the new folder to the same files.
    const bool rebased = !referencesFrom.isEmpty() && RebaseProjectReferences(f, anims, referencesFrom, path);
    const QByteArray bytes = WriteProject3(f, anims);

    QString error;
    if (!WriteProjectFile(path, bytes, &error)) {
        ShowError(QStringLiteral("The project could not be saved to ") + path + QStringLiteral(".")
                  + CrLf + error);
        return false;
    }
    SetProjectPath(path);
    if (rebased)
        applyRebased(f, anims);
    ProjectDirty = false;
    return true;
}

namespace {
using ProjectReader = bool (*)(QByteArray, MainFields &, QVector<Animation> &, QString *);

// Reads a project file with its reader into the window and the model, kept
// under savedPath ("" untitled); an unreadable file gives message and an
// empty project, and false.
bool loadProject(const QString &path, ProjectReader read, const QString &message, const QString &savedPath)
{
    QByteArray bytes;
    MainFields f = currentFields();
    QVector<Animation> anims;
    if (!ReadProjectFile(path, bytes) || !read(std::move(bytes), f, anims, nullptr)) {
        MsgBox(message, Msg::OkOnly | Msg::Exclamation);
        clearProject();
        return false;
    }
    applyProject(f, anims, savedPath);
    return true;
}
} // namespace

void LoadProject3(const QString &path)
{
    loadProject(path, ReadProject3, InvalidProject3Message, path);
}

void LoadProject2(const QString &path)
{
    // Later saves go to the ".vk3" name, never over the older file. When a
    // file of that name is already there, no save may replace it unasked: the
    // project stays untitled, and its first save asks for the name, offering
    // that one.
    const QString saved = Project3PathFor(path);
    const bool taken = QFileInfo::exists(saved);
    if (loadProject(path, ReadProject2, InvalidProject2Message, taken ? QString() : saved) && taken)
        proposedPath = saved;
}

bool QuerySaveChanges()
{
    if (FramesShown == 0 && LastAnimation == 0)
        return true;
    if (!ProjectDirty)
        return true;
    const QString path = ProjectPath();
    const QString name = path.isEmpty() ? QStringLiteral("(Untitled)") : path;
    const int answer = MsgBox(QStringLiteral("Do you want to save changes to document ") + name,
                              Msg::YesNoCancel | Msg::Question, QStringLiteral("Save Changes?"));
    if (answer == Msg::Yes)
        return SaveProject(0); // a cancelled or failed save stops the command
    return answer == Msg::No;
}
