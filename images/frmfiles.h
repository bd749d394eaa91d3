#pragma once
// The file manager window "Velk File Manager" (modeless): browse folders,
// filter and preview image files, delete a file, add the selected files as
// frames of the current sequence, drag them onto the main window's frame
// strip, import an animated GIF89a file as frames.
#include <QListWidget>
#include <QString>
#include <QTreeWidget>
#include <QWidget>
#include <functional>

class QComboBox;
class QDrag;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;

// The mime type of a drag from the file list: the folder and the selected
// names, one per line. The drop's source() is the file list itself.
inline const QString FileListMimeType = QStringLiteral("application/x-velk-file-list");

// The directory list: the path from the top of the drive down to the current
// folder, and the folders inside it. Double-click or Enter on a folder makes
// it current.
class DirListBox : public QTreeWidget {
    Q_OBJECT
public:
    explicit DirListBox(QWidget *parent = nullptr);
    QString path() const { return path_; }
    // Makes dir (absolute, or relative to the current folder) current, the
    // tree starting at top. False, and nothing changed, when it is no
    // readable folder.
    bool setPath(const QString &dir, const QString &top);
signals:
    void pathChanged(const QString &path);
private:
    void rebuild(const QString &top);
    QString path_;
};

// The file list, which drags its selected files with a picture of its own.
class FileListBox : public QListWidget {
    Q_OBJECT
public:
    using QListWidget::QListWidget;
    QString folder;  // the folder the names belong to
    // Test hook: runs a drag instead of QDrag::exec ({} restores it).
    static std::function<Qt::DropAction(QDrag *)> dragRunner;
protected:
    void startDrag(Qt::DropActions supportedActions) override;
};

class frmFiles : public QWidget {
    Q_OBJECT
public:
    explicit frmFiles(QWidget *parent = nullptr);
    ~frmFiles() override;

    QLabel *Label1;          // instruction
    QLabel *Label2;          // "File Name"
    QLineEdit *txtFile;      // full path of the file last clicked
    QLabel *Label3;          // "Directories"
    DirListBox *Dir1;
    QLabel *Label4;          // "Files"
    // The file list: bare names of the folder Dir1Path(); several may be
    // selected, the current entry is the one with the focus. Dragging from it
    // onto the main window's frame strip adds frames (the drop's source() is
    // this widget).
    QListWidget *File1 = nullptr;
    QLabel *Label7;          // "Preview"
    QLabel *ledPreview;
    QLabel *lblHeight;
    QLabel *lblWidth;
    QLabel *Label5;          // "Drives"
    QComboBox *Drive1;       // "/" and the home folder
    QLabel *Label6;          // "List Files of Type"
    QComboBox *cmbTypes;
    QFrame *Image1;          // frames the status line
    QLabel *lblStatus;
    QLabel *lblFile;         // status of the adding, shared with the frame operations
    QList<QPushButton *> cmdOptions;  // 0 Add, 1 Close, 2 Help
    QPushButton *cmdConvert;          // Import Gif89a

    // The folder shown by the directory list Dir1.
    QString Dir1Path() const;
    // The pattern of the file list ("*.gif" after loading).
    QString File1Pattern() const { return pattern_; }
    // The type item picked in cmbTypes, -1 when none (the text was typed).
    int TypeIndex() const { return typeIndex_; }

    // The single instance, created (and loaded) on first use; released when
    // the window closes.
    static frmFiles *instance();
    static frmFiles *existing();

    // Handlers. Key handlers take the key code and set it to 0 to swallow it;
    // shift is 1 Shift, 2 Ctrl, 4 Alt.
    void Form_Load();
    void Drive1_Change();
    void Dir1_Change();
    void cmbTypes_Click();
    void cmbTypes_KeyPress(int &keyAscii);
    void cmbTypes_KeyDown(int &keyCode, int shift);
    void File1_Click();
    void File1_DblClick();
    void File1_KeyDown(int &keyCode, int shift);
    void txtFile_KeyPress(int &keyAscii);
    void cmdOptions_Click(int index);
    void cmdConvert_Click();
    void cmdOptions_KeyDown(int index, int keyCode, int shift);
    void cmdConvert_KeyDown(int keyCode, int shift);

    // Moves the directory list (and the drive and file lists with it; the
    // same folder again reads its files afresh); false, nothing changed,
    // when dir is no readable folder.
    bool SetDir1Path(const QString &dir);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void AddSelectedFiles();
    void ImportGif89a();
    void ShowPreview(const QString &path);
    void RefreshFileList();
    void SelectDrive(const QString &drive);
    void ShowButtonHelp(int context);
    QString CurrentFilePath() const;

    QString pattern_;
    int typeIndex_ = -1;
    bool adding_ = false;
    static frmFiles *self;
};

// The check made before files become frames: while the project has no file
// yet, the "File Not Saved" box asks for a save and the save dialog follows.
// True when the project has a file (already, or saved now); false when the
// save was cancelled or failed, and then nothing may be added.
bool RequireSavedProject();
