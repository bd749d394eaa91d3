/*
 * Lets the user browse folders, preview pictures and hand files to the animation as frames. Folder
 * changes run through SetDir1Path: the directory list checks and stores the path, and its
 * pathChanged signal refills the file list and moves the drive box to match. Handlers that set the
 * boxes or lists block their signals, so one update does not start another. eventFilter turns key
 * presses into numeric codes, and a handler writes 0 back to mark a key as used. The adding_ flag
 * keeps adding and importing from overlapping, and self holds the shared window until it closes.
 */
#include "images/frmfiles.h"

#include "gif/gifimport.h"
#include "images/conversion.h"
#include "images/filemanager.h"
#include "platform/accessible.h"
#include "platform/filewrite.h"
#include "platform/help.h"
#include "platform/messages.h"
#include "project/mainwindow.h"
#include "project/model.h"
#include "shell/errors.h"
#include "shell/files.h"
#include "shell/globals.h"
#include "shell/utility.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QDrag>
#include <QFile>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QImageReader>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>

namespace {

constexpr int kTwips = 15;
// Integer division drops the remainder: Px(2700) gives 180 and Px(100) gives 6.
constexpr int Px(int twips) { return twips / kTwips; }

const QString kReady = QStringLiteral("Ready to add files.");
const QString kDriveError = QStringLiteral(
    "Velk is unable to read from the specified drive. For floppy drives, check that a disk is in the drive. "
    "For network drives, make sure the drive is available.");

// Ties a caption to its control in two ways: as the label's buddy and through NameAfter. The
// constructor still names the lists and the preview itself afterwards.
QLabel *fieldLabel(const QString &caption, QWidget *buddy, const char *name, QWidget *parent)
{
    auto *label = new QLabel(caption, parent);
    label->setObjectName(QLatin1String(name));
    label->setBuddy(buddy);
    NameAfter(buddy, caption);
    return label;
}

// Packs the modifiers into one number, 1 for Shift, 2 for Ctrl and 4 for Alt, added together:
// Ctrl+Shift gives 3. Handlers test for 0 to accept a key pressed without them.
int shiftState(const QKeyEvent *key)
{
    const Qt::KeyboardModifiers m = key->modifiers();
    return (m & Qt::ShiftModifier ? 1 : 0) | (m & Qt::ControlModifier ? 2 : 0) | (m & Qt::AltModifier ? 4 : 0);
}

// Qt reports the main key as Return and the keypad's as Enter, so both are tested.
bool isEnter(const QKeyEvent *key) { return key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter; }

// Raises UpdatingList for a scope and puts back what it was.
struct UpdatingListScope {
    // Initialised before the constructor body runs, so it holds the value from before the flag is
    // raised. Nested scopes therefore leave the flag raised until the outermost one ends.
    bool old = UpdatingList;
    UpdatingListScope() { UpdatingList = true; }
    ~UpdatingListScope() { UpdatingList = old; }
};

} // namespace

// ---------------------------------------------------------------------------
// Directory list

DirListBox::DirListBox(QWidget *parent) : QTreeWidget(parent)
{
    setHeaderHidden(true);
    setColumnCount(1);
    setRootIsDecorated(false);
    setIndentation(12);
    setUniformRowHeights(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
}

// Opens dir, taking a relative path from the folder shown now, or from the process's current
// folder at first. A refused path returns false with list and path unchanged. The execute right is
// checked as well because a folder cannot be entered without it. The signal goes out after the
// rebuild, so its receivers find the new path and tree in place.
bool DirListBox::setPath(const QString &dir, const QString &top)
{
    const QString base = path_.isEmpty() ? QDir::currentPath() : path_;
    const QString target = QDir::cleanPath(QDir(base).absoluteFilePath(dir));
    const QFileInfo info(target);
    if (dir.isEmpty() || !info.isDir() || !info.isReadable() || !info.isExecutable())
        return false;
    const bool changed = target != path_;
    path_ = target;
    rebuild(top);
    if (changed)
        emit pathChanged(path_);
    return true;
}

// Draws the tree from path_, which setPath must have stored already. With top "/home/u" and path
// "/home/u/pics" it shows "/home/u", under it "pics", and under that the subfolders of "pics".
// Other branches are not listed.
void DirListBox::rebuild(const QString &topDir)
{
    QString top = QDir::cleanPath(topDir);
    // "/" needs its own test, since adding a slash would look for "//". An empty top passes the
    // prefix test with any absolute path, so the next line checks for it separately.
    const bool inside = path_ == top || top == QLatin1String("/") || path_.startsWith(top + QLatin1Char('/'));
    if (top.isEmpty() || !inside)
        top = QStringLiteral("/");

    clear();
    const QIcon open = style()->standardIcon(QStyle::SP_DirOpenIcon);
    const QIcon closed = style()->standardIcon(QStyle::SP_DirIcon);

    // The chain from the top of the drive down to the current folder.
    auto *item = new QTreeWidgetItem(this, QStringList(top));
    // Each item carries its full path under UserRole, as its text is just one folder name. The
    // activation handler reads the path from there.
    item->setData(0, Qt::UserRole, top);
    item->setIcon(0, open);
    QString at = top;
    // What is left after the top may begin with a slash: "/home/u/pics" less "/home/u" is "/pics".
    // Skipping empty parts makes that one step, "pics", and gives no step when path and top are
    // equal.
    const QString rest = path_.mid(top.size());
    for (const QString &part : rest.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        at = JoinPath(at, part);
        item->setExpanded(true);
        item = new QTreeWidgetItem(item, QStringList(part));
        item->setData(0, Qt::UserRole, at);
        item->setIcon(0, open);
    }
    QTreeWidgetItem *current = item;
    for (const QString &name : ListSubdirectories(path_)) {
        auto *child = new QTreeWidgetItem(current, QStringList(name));
        child->setData(0, Qt::UserRole, JoinPath(path_, name));
        child->setIcon(0, closed);
    }
    current->setExpanded(true);
    setCurrentItem(current);
    scrollToItem(current);
}

// ---------------------------------------------------------------------------
// File list

std::function<Qt::DropAction(QDrag *)> FileListBox::dragRunner;

// Packs the selected names into a drag. The data is UTF-8 text with the folder on the first line
// and one bare name on each line after it, in list order and not in the order of selection.
void FileListBox::startDrag(Qt::DropActions)
{
    QStringList names;
    for (int i = 0; i < count(); ++i) {
        if (item(i)->isSelected())
            names << item(i)->text();
    }
    if (names.isEmpty())
        return;

    auto *mime = new QMimeData;
    mime->setData(FileListMimeType, (QStringList{folder} + names).join(QLatin1Char('\n')).toUtf8());

    // The drag picture: a file, with the number of files when there are several.
    QPixmap picture = style()->standardIcon(QStyle::SP_FileIcon).pixmap(32, 32);
    if (names.size() > 1) {
        QPainter p(&picture);
        QFont f = p.font();
        f.setBold(true);
        f.setPixelSize(11);
        p.setFont(f);
        // The badge sits in the lower right corner: on a 32 by 32 picture it starts at 14, 18 and
        // is 18 wide and 14 high.
        const QRect badge(picture.width() - 18, picture.height() - 14, 18, 14);
        p.fillRect(badge, palette().highlight());
        p.setPen(palette().highlightedText().color());
        p.drawText(badge, Qt::AlignCenter, QString::number(names.size()));
    }

    // The drag takes ownership of the mime data, so that is not deleted here.
    auto *drag = new QDrag(this);
    drag->setMimeData(mime);
    drag->setPixmap(picture);
    drag->setHotSpot(QPoint(picture.width() / 2, picture.height() / 2));
    // When dragRunner is set it takes the place of exec, and the drag has to be released here.
    // deleteLater leaves it valid until control is back in the event loop.
    if (dragRunner) {
        dragRunner(drag);
        drag->deleteLater();
        return;
    }
    drag->exec(Qt::CopyAction, Qt::CopyAction);  // Qt releases the drag when it ends
}

// ---------------------------------------------------------------------------
// The window

frmFiles *frmFiles::self = nullptr;

// Builds the controls, lays them out, connects the handlers and opens the current folder, in that
// order. The type box stays empty here; Form_Load fills it and centres the window.
frmFiles::frmFiles(QWidget *parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("frmFiles"));
    setWindowTitle(QStringLiteral("Velk File Manager"));
    // Closing the window destroys it, so code that runs across a dialog must check that the object
    // still exists. The destructor clears self for the same reason.
    setAttribute(Qt::WA_DeleteOnClose);

    Label1 = new QLabel(QStringLiteral("Drag and drop files from the list below into the Animation window, or "
                                       "just double-click them, to add frames to your animation. "),
                        this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setWordWrap(true);

    txtFile = new QLineEdit(this);
    txtFile->setObjectName(QStringLiteral("txtFile"));
    Label2 = fieldLabel(QStringLiteral("File Name"), txtFile, "Label2", this);

    Dir1 = new DirListBox(this);
    Dir1->setObjectName(QStringLiteral("Dir1"));
    Label3 = fieldLabel(QStringLiteral("Directories"), Dir1, "Label3", this);
    Dir1->setAccessibleName(Label3->text());  // item views do not take their buddy's text

    auto *files = new FileListBox(this);
    // RefreshFileList casts File1 back to FileListBox to set its folder, so File1 must go on
    // pointing to an object of that type.
    File1 = files;
    File1->setObjectName(QStringLiteral("File1"));
    File1->setSelectionMode(QAbstractItemView::ExtendedSelection);
    File1->setDragEnabled(true);
    File1->setDragDropMode(QAbstractItemView::DragOnly);
    File1->setDefaultDropAction(Qt::CopyAction);
    Label4 = fieldLabel(QStringLiteral("Files"), File1, "Label4", this);
    File1->setAccessibleName(Label4->text());

    ledPreview = new QLabel(this);
    ledPreview->setObjectName(QStringLiteral("ledPreview"));
    ledPreview->setFixedSize(Px(2700), Px(2700));
    ledPreview->setFrameShape(QFrame::Panel);
    ledPreview->setFrameShadow(QFrame::Sunken);
    ledPreview->setAlignment(Qt::AlignCenter);
    Label7 = fieldLabel(QStringLiteral("Preview"), ledPreview, "Label7", this);
    ledPreview->setAccessibleName(Label7->text());
    // The size labels have no fixed accessible name, so they tell their text ("Width : 30").
    lblHeight = new QLabel(this);
    lblHeight->setObjectName(QStringLiteral("lblHeight"));
    lblWidth = new QLabel(this);
    lblWidth->setObjectName(QStringLiteral("lblWidth"));

    Drive1 = new QComboBox(this);
    Drive1->setObjectName(QStringLiteral("Drive1"));
    for (const QString &drive : DriveList())
        Drive1->addItem(style()->standardIcon(QStyle::SP_DriveHDIcon), drive, drive);
    Label5 = fieldLabel(QStringLiteral("Drives"), Drive1, "Label5", this);

    cmbTypes = new QComboBox(this);
    cmbTypes->setObjectName(QStringLiteral("cmbTypes"));
    cmbTypes->setEditable(true);
    // Enter is used to apply a typed pattern. Without NoInsert Qt would add that pattern to the
    // list as a new item, and the default completer could change the text while it is being typed.
    cmbTypes->setInsertPolicy(QComboBox::NoInsert);
    cmbTypes->setCompleter(nullptr);
    Label6 = fieldLabel(QStringLiteral("List Files of Type"), cmbTypes, "Label6", this);

    Image1 = new QFrame(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setFrameShape(QFrame::Box);
    Image1->setAccessibleName(QStringLiteral("Status"));
    lblStatus = new QLabel(QStringLiteral("Status : "), Image1);
    lblStatus->setObjectName(QStringLiteral("lblStatus"));
    lblFile = new QLabel(QStringLiteral("Ready To Add Files."), Image1);
    lblFile->setObjectName(QStringLiteral("lblFile"));
    lblFile->setMinimumWidth(1);  // long paths are cut, never widen the window
    lblStatus->setBuddy(lblFile);

    const char *captions[] = {"&Add", "&Close", "&Help"};
    // The position in cmdOptions is the index that cmdOptions_Click and cmdOptions_KeyDown switch
    // on: 0 adds, 1 closes, 2 shows help. The order on screen is set apart from it, further down.
    for (int i = 0; i < 3; ++i) {
        auto *b = new QPushButton(QString::fromLatin1(captions[i]), this);
        b->setObjectName(QStringLiteral("cmdOptions(%1)").arg(i));
        b->setAutoDefault(false);
        cmdOptions << b;
    }
    cmdConvert = new QPushButton(QStringLiteral("&Import Gif89a"), this);
    cmdConvert->setObjectName(QStringLiteral("cmdConvert"));
    cmdConvert->setAutoDefault(false);

    // Layout: file name, then directories | files | preview, drives and
    // types under the lists, the status line, the buttons.
    const int listWidth = Px(3000);
    const int listHeight = Px(2700);
    Dir1->setMinimumSize(listWidth, listHeight);
    File1->setMinimumSize(listWidth, listHeight);

    auto *grid = new QGridLayout;
    grid->setHorizontalSpacing(Px(180));
    grid->addWidget(Label3, 0, 0);
    grid->addWidget(Label4, 0, 1);
    grid->addWidget(Label7, 0, 2);
    grid->addWidget(Dir1, 1, 0);
    grid->addWidget(File1, 1, 1);
    auto *preview = new QVBoxLayout;
    preview->addWidget(ledPreview);
    preview->addWidget(lblHeight);
    preview->addWidget(lblWidth);
    preview->addStretch(1);
    // Spans three grid rows, so the preview column runs beside the lists, the captions below them
    // and the two boxes.
    grid->addLayout(preview, 1, 2, 3, 1);
    grid->addWidget(Label5, 2, 0);
    grid->addWidget(Label6, 2, 1);
    grid->addWidget(Drive1, 3, 0);
    grid->addWidget(cmbTypes, 3, 1);
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(1, 1);
    grid->setRowStretch(1, 1);

    auto *status = new QHBoxLayout(Image1);
    status->setContentsMargins(Px(90), Px(45), Px(90), Px(45));
    status->addWidget(lblStatus);
    status->addWidget(lblFile, 1);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    // On screen the import button stands between Add and Close. The tab order below follows the
    // same sequence and has to be changed with it.
    for (QPushButton *b : {cmdOptions[0], cmdConvert, cmdOptions[1], cmdOptions[2]}) {
        b->setMinimumWidth(Px(1500));
        buttons->addWidget(b);
    }
    buttons->addStretch(1);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(Label1);
    layout->addWidget(Label2);
    layout->addWidget(txtFile);
    layout->addLayout(grid, 1);
    layout->addWidget(Image1);
    layout->addLayout(buttons);

    setTabOrder(txtFile, Dir1);
    setTabOrder(Dir1, File1);
    setTabOrder(File1, Drive1);
    setTabOrder(Drive1, cmbTypes);
    setTabOrder(cmbTypes, cmdOptions[0]);
    setTabOrder(cmdOptions[0], cmdConvert);
    setTabOrder(cmdConvert, cmdOptions[1]);
    setTabOrder(cmdOptions[1], cmdOptions[2]);

    // The numbers of the four buttons appear again in cmdOptions_KeyDown and cmdConvert_KeyDown,
    // so both places must be changed together.
    SetHelpContext(cmdOptions[0], 70);
    SetHelpContext(cmdOptions[1], 71);
    SetHelpContext(cmdOptions[2], 72);
    SetHelpContext(txtFile, 74);
    SetHelpContext(Dir1, 75);
    SetHelpContext(File1, 76);
    SetHelpContext(Drive1, 77);
    SetHelpContext(cmbTypes, 78);
    SetHelpContext(cmdConvert, 950);
    InstallHelpKey();

    // Handlers.
    connect(Dir1, &DirListBox::pathChanged, this, [this] { Dir1_Change(); });
    // toString gives a copy of the path before SetDir1Path runs. That matters because the rebuild
    // clears the tree and deletes the activated item.
    connect(Dir1, &QTreeWidget::itemActivated, this, [this](QTreeWidgetItem *item) {
        if (item)
            SetDir1Path(item->data(0, Qt::UserRole).toString());
    });
    connect(Drive1, &QComboBox::currentIndexChanged, this, [this] { Drive1_Change(); });
    // activated comes from a choice by the user, also when the same item is chosen again, and not
    // from setCurrentIndex. The index is stored first because cmbTypes_Click works from
    // typeIndex_.
    connect(cmbTypes, &QComboBox::activated, this, [this](int index) {
        typeIndex_ = index;
        cmbTypes_Click();
    });
    // Typing makes the text a pattern of its own, marked by -1. textEdited is not sent for text
    // set by code, so showing "*.gif" after a choice keeps the chosen index.
    connect(cmbTypes->lineEdit(), &QLineEdit::textEdited, this, [this] { typeIndex_ = -1; });
    // The current item can also change to none, and then there is no file to show.
    connect(File1, &QListWidget::currentItemChanged, this, [this](QListWidgetItem *item) {
        if (item)
            File1_Click();
    });
    connect(File1, &QListWidget::itemDoubleClicked, this, [this] { File1_DblClick(); });
    for (int i = 0; i < cmdOptions.size(); ++i)
        connect(cmdOptions[i], &QPushButton::clicked, this, [this, i] { cmdOptions_Click(i); });
    connect(cmdConvert, &QPushButton::clicked, this, [this] { cmdConvert_Click(); });
    // In an editable combo box the keys go to its line edit, so both objects are watched.
    for (QObject *o : std::initializer_list<QObject *>{txtFile, File1, cmbTypes, cmbTypes->lineEdit(),
                                                       cmdOptions[0], cmdOptions[1], cmdOptions[2], cmdConvert})
        o->installEventFilter(this);

    // The lists start in the current folder.
    pattern_ = QStringLiteral("*.*");
    // pattern_ must be set before this call, which fills the file list by way of pathChanged and
    // Dir1_Change. That is also why the connections are made earlier.
    SetDir1Path(QDir::currentPath());
    resize(sizeHint());
}

// The test keeps a window that was created apart from instance() from clearing the pointer to the
// shared one.
frmFiles::~frmFiles()
{
    if (self == this)
        self = nullptr;
}

// Creates the window on first use and again after it was closed. self is set before Form_Load,
// which processes events, so a call to instance() from there gets this window and does not create
// a second one.
frmFiles *frmFiles::instance()
{
    if (!self) {
        self = new frmFiles;
        self->Form_Load();
    }
    return self;
}

// Gives null when no window is open, for callers that must not create one.
frmFiles *frmFiles::existing() { return self; }

QString frmFiles::Dir1Path() const { return Dir1->path(); }

// The way to change folder for the tree, the drive box, the file name field and the default
// folder. It returns false when dir is empty or cannot be opened, and the lists then stay as they
// are. A new folder fills the file list through the signal; the same folder sends no signal, so
// the list is refreshed directly.
bool frmFiles::SetDir1Path(const QString &dir)
{
    if (dir.isEmpty())
        return false;
    const QString base = Dir1->path().isEmpty() ? QDir::currentPath() : Dir1->path();
    // Made absolute here already, because DriveOfPath compares whole paths and its answer becomes
    // the top of the tree.
    const QString target = QDir::cleanPath(QDir(base).absoluteFilePath(dir));
    const QString before = Dir1->path();
    if (!Dir1->setPath(target, DriveOfPath(DriveList(), target)))
        return false;
    if (Dir1->path() == before)
        RefreshFileList();  // the same folder again: its files are read afresh
    return true;
}

// Uses the current item, which is one file even when several are selected. Without one the name is
// empty, so the click, double-click and delete handlers check for an item first.
QString frmFiles::CurrentFilePath() const
{
    const QListWidgetItem *item = File1->currentItem();
    return JoinPath(Dir1Path(), item ? item->text() : QString());
}

// Needs the finished controls of the constructor. The folder is set first, still under "*.*";
// choosing the first type afterwards reads the files again as "*.gif".
void frmFiles::Form_Load()
{
    if (MainForm) {
        const QRect main = MainForm->frameGeometry();
        const QSize own = frameGeometry().size();
        // Centres this window over the main one: a main window at x 100 and 800 wide puts a window
        // 400 wide at x 300.
        move(main.x() + (main.width() - own.width()) / 2, main.y() + (main.height() - own.height()) / 2);
    }
    if (const MainWindow *w = MainWindow::loaded()) {
        const QString defaultDir = w->DefaultDirectory();
        if (!defaultDir.isEmpty())
            SetDir1Path(defaultDir);  // a folder that is gone leaves the list where it is
    }
    {
        const QSignalBlocker block(cmbTypes);
        cmbTypes->clear();
        // The data values 1 and 2 are the keys that PatternForType turns into "*.gif" and "*.jpg".
        cmbTypes->addItem(QStringLiteral("GIF Files(*.gif)"), 1);
        cmbTypes->addItem(QStringLiteral("JPG Files(*.jpg)"), 2);
        cmbTypes->setCurrentIndex(0);
    }
    typeIndex_ = 0;
    cmbTypes_Click();
    QCoreApplication::processEvents();
    ResetPointer();
}

// Only makes the box agree with the folder, so its signal is blocked. Otherwise opening
// "/home/u/pics" would select "/home/u", and Drive1_Change would then move the folder up to
// "/home/u". A drive not in the box leaves the selection alone.
void frmFiles::SelectDrive(const QString &drive)
{
    const int index = Drive1->findData(drive);
    if (index >= 0 && index != Drive1->currentIndex()) {
        const QSignalBlocker block(Drive1);
        Drive1->setCurrentIndex(index);
    }
}

// When the drive cannot be opened the folder has not changed, so the box goes back to the drive
// that holds it.
void frmFiles::Drive1_Change()
{
    const QString drive = Drive1->currentData().toString();
    if (!SetDir1Path(drive)) {
        ShowError(kDriveError);
        SelectDrive(DriveOfPath(DriveList(), Dir1Path()));
    }
}

void frmFiles::Dir1_Change()
{
    RefreshFileList();
    SelectDrive(DriveOfPath(DriveList(), Dir1Path()));
}

// Reads the files again with the current folder and pattern. Blocking File1 stops
// currentItemChanged from reaching File1_Click while the list is replaced; the view still redraws,
// as it listens to its model. The folder is stored with the names so that a drag pairs them
// correctly.
void frmFiles::RefreshFileList()
{
    const QSignalBlocker block(File1);
    File1->clear();
    File1->addItems(ListMatchingFiles(Dir1Path(), pattern_));
    static_cast<FileListBox *>(File1)->folder = Dir1Path();
}

// A choice from the list is treated like Enter, code 13, so both go through the same code.
void frmFiles::cmbTypes_Click()
{
    int key = 13;
    cmbTypes_KeyPress(key);
}

// Applies the type or pattern on Enter. With a valid typeIndex_ the pattern comes from the item's
// data, and the box then shows "*.gif" in place of "GIF Files(*.gif)". With -1 the text itself is
// the pattern, so "a*.png;*.bmp" can be typed.
void frmFiles::cmbTypes_KeyPress(int &keyAscii)
{
    if (keyAscii != 13)
        return;
    keyAscii = 0;
    if (typeIndex_ >= 0 && typeIndex_ < cmbTypes->count()) {
        pattern_ = PatternForType(cmbTypes->itemData(typeIndex_).toInt(), pattern_);
        RefreshFileList();
        const QSignalBlocker block(cmbTypes);
        cmbTypes->setEditText(pattern_);
    } else {
        pattern_ = cmbTypes->currentText();
        RefreshFileList();
    }
}

// Moves through the types with Up (38) and Down (40) and applies each at once. Other keys and keys
// with a modifier keep their code, which leaves them to the combo box.
void frmFiles::cmbTypes_KeyDown(int &keyCode, int shift)
{
    if ((keyCode != 40 && keyCode != 38) || shift != 0)
        return;
    const bool down = keyCode == 40;
    // Cleared before the range check, so that the box does not act on the key at either end of the
    // list.
    keyCode = 0;
    const UpdatingListScope updating;
    // With two types, Down goes from -1 to 0 to 1 and stays there; Up goes back through 0 to -1,
    // where the text counts as a typed pattern.
    const int next = down ? MinOf(cmbTypes->count() - 1, typeIndex_ + 1) : MaxOf(typeIndex_ - 1, -1);
    if (next == typeIndex_)
        return;
    typeIndex_ = next;
    {
        const QSignalBlocker block(cmbTypes);
        // Kept because setCurrentIndex(-1) empties the line edit.
        const QString text = cmbTypes->currentText();
        cmbTypes->setCurrentIndex(next);
        if (next < 0)
            cmbTypes->setEditText(text);  // no item: the pattern shown stays
    }
    cmbTypes_Click();
}

// The field shows the path of whichever file becomes current; the preview is drawn for those
// CanPreview accepts.
void frmFiles::File1_Click()
{
    if (!File1->currentItem())
        return;
    const QString path = CurrentFilePath();
    txtFile->setText(path);
    if (CanPreview(path))
        ShowPreview(path);
}

// Asks the reader for the size before decoding, so a large picture can be decoded straight to the
// preview's size. The labels show the size of the file's picture, not of the reduced one.
void frmFiles::ShowPreview(const QString &path)
{
    QImageReader reader(path);
    QSize size = reader.size();
    const QSize box = ledPreview->contentsRect().size();
    // Smaller pictures are not enlarged. In a box of 180 by 180, 900 by 450 becomes 180 by 90;
    // 5000 by 10 would become 180 by 0, so each side is raised to at least 1.
    if (size.isValid() && (size.width() > box.width() || size.height() > box.height()))
        reader.setScaledSize(size.scaled(box, Qt::KeepAspectRatio).expandedTo(QSize(1, 1)));
    QImage image = reader.read();
    // Some formats tell no size in advance. Then the decoded picture supplies it and is reduced
    // afterwards.
    if (!image.isNull() && !size.isValid()) {
        size = image.size();
        if (size.width() > box.width() || size.height() > box.height())
            image = image.scaled(box, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    }
    // A picture that cannot be read shows nothing rather than the last one.
    if (image.isNull())
        ledPreview->clear();
    else
        ledPreview->setPixmap(QPixmap::fromImage(image));
    // The sizes are the header's, a GIF's logical screen, also when the
    // picture is too large to decode (the reader gives its first image's).
    if (const std::optional<QByteArray> data = ReadWholeFile(path))
        if (const std::optional<QSize> header = HeaderSize(*data))
            size = *header;
    if (size.isValid()) {
        lblWidth->setText(SizeCaption(QStringLiteral("Width :"), size.width()));
        lblHeight->setText(SizeCaption(QStringLiteral("Height :"), size.height()));
    } else {
        lblWidth->clear();
        lblHeight->clear();
    }
}

// Goes on as the Add button does, so the project check and the limit on frames apply here too.
void frmFiles::File1_DblClick()
{
    if (!File1->currentItem())
        return;
    txtFile->setText(CurrentFilePath());
    cmdOptions_Click(0);
}

// Deletes the current file after a question. It acts on that one file, even when more are
// selected.
void frmFiles::File1_KeyDown(int &keyCode, int)
{
    if (keyCode != 46)
        return;
    // Marks the key as used before anything else, so it goes no further when there is no file or
    // the answer is no.
    keyCode = 0;
    QListWidgetItem *item = File1->currentItem();
    if (!item)
        return;  // no file to delete
    const QString path = CurrentFilePath();
    if (MsgBox(DeletePrompt(path), Msg::YesNo | Msg::Exclamation, QStringLiteral("Delete File?")) != Msg::Yes)
        return;
    // A failed deletion is passed over; the entry goes only with its file.
    if (QFile::remove(path) && File1->row(item) >= 0)
        delete File1->takeItem(File1->row(item));
}

// Enter opens the typed folder. A relative path starts from the folder shown: in "/home/u", "pics"
// opens "/home/u/pics" and ".." opens "/home".
void frmFiles::txtFile_KeyPress(int &keyAscii)
{
    if (keyAscii != 13)
        return;
    keyAscii = 0;
    SetDir1Path(txtFile->text());  // anything but a folder is passed over
}

void frmFiles::cmdOptions_Click(int index)
{
    switch (index) {
    case 0: AddSelectedFiles(); break;
    case 1: close(); break;
    default: SendHelpKey(); break;
    }
}

void frmFiles::cmdConvert_Click() { ImportGif89a(); }

// Makes sure the project has a path, which the import needs to find the folder for its frames.
// After the message it offers to save, and both a successful save and a path are required before
// it returns true.
bool RequireSavedProject()
{
    if (!ProjectPath().isEmpty())
        return true;
    MsgBox(SaveFirstText(), Msg::OkOnly | Msg::Exclamation, QStringLiteral("File Not Saved"));
    return SaveProject(0) && !ProjectPath().isEmpty();
}

// Adds the selected files in list order once the project is saved. adding_ turns away a second
// start while the first is still running, for instance while the save dialog is open.
void frmFiles::AddSelectedFiles()
{
    if (!MainForm || adding_)
        return;
    // The window can be closed and deleted during the save. The pointer then becomes null, and no
    // member may be touched any more, adding_ included.
    const QPointer<frmFiles> guard(this);
    adding_ = true;
    if (!RequireSavedProject()) {
        if (guard)
            adding_ = false;
        return;
    }
    if (!guard)
        return;
    // Folder and names are taken before the first frame is added, so later changes to the lists do
    // not alter what is added.
    const QString dir = Dir1Path();
    QStringList names;
    for (int i = 0; i < File1->count(); ++i) {
        if (File1->item(i)->isSelected())
            names << File1->item(i)->text();
    }
    for (const QString &name : names)
        if (AddFrameFile(JoinPath(dir, name)) == FrameAdded::SequenceFull)
            break;  // said once; the rest would be refused too
    lblFile->setText(kReady);
    adding_ = false;
}

// Splits the current GIF into frame files, copies them beside the project and adds each copy. The
// project must be saved first, because its folder is where the copies go. A frame that cannot be
// copied is noted and the rest go on.
void frmFiles::ImportGif89a()
{
    if (adding_)
        return;
    const QString path = CurrentFilePath();
    if (LastExtension(path) != QLatin1String("gif")) {
        MsgBox(QStringLiteral("Only GIF89a Files may be imported."), Msg::OkOnly | Msg::Exclamation);
        return;
    }
    const QPointer<frmFiles> guard(this);
    adding_ = true;
    const bool saved = RequireSavedProject();
    if (!guard)
        return;
    if (!saved) {
        adding_ = false;
        return;
    }

    SetBusyPointer();
    const GifImportResult result = ImportAnimatedGif(path);
    // Taken before the first frame is added. Comparing with it at the end tells whether the
    // sequence grew, whatever became of single frames.
    const qint32 before = CurrentSequence().FrameCount();
    QStringList failed;
    bool full = false;  // the sequence took no further frame
    if (result.LoopCount != ImportFailedWord) {
        const QString project = ProjectPath();
        // Entry 0 is not read as a frame; the frames start at 1.
        for (qsizetype n = 1; n < result.FrameFiles.size(); ++n) {
            const QString frame = result.FrameFiles.at(n).FileName;
            if (frame.isEmpty())
                continue;
            // No copy for a frame that the sequence would refuse.
            if ((full = RefuseFrameBeyondLimit()))
                break;
            // Never over another file: the target is free, the same bytes, or the frame itself.
            const QString target = ImportCopyTarget(project, frame);
            // ImportCopyTarget returns an existing path only when that file already has the
            // frame's content, so it can be added without copying.
            const bool ready = QFileInfo::exists(target) || CopyFileReplacing(frame, target);
            if (ready)
                AddFrameFile(target);
            else
                failed << GetFileName(frame);
            lblFile->setText(kReady);
        }
    }
    // Restored before the message boxes, so they do not appear under the busy pointer.
    ResetPointer();
    // Finished only when frames were added; an animation without an image,
    // or one whose frames could not be copied, is a failure. At the frame
    // limit the import ended with its own message.
    if (full) {
        if (!failed.isEmpty())
            ShowError(QStringLiteral("These frames could not be copied into the folder of the project and were "
                                     "not added:")
                      + CrLf + failed.join(CrLf));
    } else if (CurrentSequence().FrameCount() > before) {
        // When some frames were added and others failed, two messages follow each other: this one
        // and the list of names.
        MsgBox(QStringLiteral("Velk has finished importing files."), Msg::OkOnly | Msg::Information);
        if (!failed.isEmpty())
            ShowError(QStringLiteral("These frames could not be copied into the folder of the project and were "
                                     "not added:")
                      + CrLf + failed.join(CrLf));
    } else if (!failed.isEmpty()) {
        MsgBox(ImportCopyFailedText(path), Msg::OkOnly | Msg::Exclamation);
    } else {
        MsgBox(ImportFailedText(path), Msg::OkOnly | Msg::Exclamation);
    }
    ResetPointer();
    adding_ = false;
}

// Goes through the main window when one is loaded; otherwise the help file is opened directly.
void frmFiles::ShowButtonHelp(int context)
{
    if (MainWindow *w = MainWindow::loaded()) {
        w->ShowHelpThrough(HelpFile(), context);
    } else {
        ShowHelp(HelpFile(), context);
    }
}

void frmFiles::cmdOptions_KeyDown(int index, int keyCode, int)
{
    static const int contexts[] = {70, 71, 72};
    // 112 is the code eventFilter passes for F1. The range check keeps the index inside the table.
    if (keyCode == 112 && index >= 0 && index < 3)
        ShowButtonHelp(contexts[index]);
}

void frmFiles::cmdConvert_KeyDown(int keyCode, int)
{
    if (keyCode == 112)
        ShowButtonHelp(950);
}

// Translates key presses of the watched controls into codes: 13 Enter, 38 Up, 40 Down, 46 Delete,
// 112 F1. Where a handler takes the code by reference, 0 afterwards means used, and returning true
// keeps the key from the control.
bool frmFiles::eventFilter(QObject *watched, QEvent *event)
{
    // The timer is tied to txtFile, so it is dropped if the field is destroyed first. Returning
    // false lets the field handle the focus as usual.
    if (event->type() == QEvent::FocusIn && watched == txtFile) {
        // After the click that gave the focus has placed the cursor.
        QTimer::singleShot(0, txtFile, [this] { SelectAllOnFocus(txtFile); });
        return false;
    }
    if (event->type() != QEvent::KeyPress)
        return QWidget::eventFilter(watched, event);

    auto *key = static_cast<QKeyEvent *>(event);
    const int shift = shiftState(key);
    // F1 is answered here for the four buttons; on the other watched controls it is passed on.
    if (key->key() == Qt::Key_F1) {
        for (int i = 0; i < cmdOptions.size(); ++i) {
            if (watched == cmdOptions[i]) {
                cmdOptions_KeyDown(i, 112, shift);
                return true;
            }
        }
        if (watched == cmdConvert) {
            cmdConvert_KeyDown(112, shift);
            return true;
        }
        return false;
    }
    if (watched == txtFile && isEnter(key)) {
        int ascii = 13;
        txtFile_KeyPress(ascii);
        return ascii == 0;
    }
    if (watched == File1 && key->key() == Qt::Key_Delete) {
        int code = 46;
        File1_KeyDown(code, shift);
        return code == 0;
    }
    if (watched == cmbTypes || watched == cmbTypes->lineEdit()) {
        if (isEnter(key)) {
            int ascii = 13;
            cmbTypes_KeyPress(ascii);
            return ascii == 0;
        }
        // With a modifier the code comes back unchanged, so Alt+Down still reaches the combo box
        // and opens its list.
        if (key->key() == Qt::Key_Down || key->key() == Qt::Key_Up) {
            int code = key->key() == Qt::Key_Down ? 40 : 38;
            cmbTypes_KeyDown(code, shift);
            return code == 0;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// Gives activation and focus back to the main window, if there is one, before this window is
// destroyed.
void frmFiles::closeEvent(QCloseEvent *event)
{
    QWidget *main = MainForm ? MainForm : MainWindow::existing() ? MainWindow::existing()->widget() : nullptr;
    if (main) {
        main->activateWindow();
        main->setFocus(Qt::OtherFocusReason);
    }
    event->accept();  // WA_DeleteOnClose releases the instance
}
