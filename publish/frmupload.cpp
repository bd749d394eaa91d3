/*
 * Runs the modal dialog that publishes a project's files to a web server by FTP, or checks that
 * the server holds them. Each list entry is a text, normally the local path, a tab and the
 * relative directory, and both commands work through a copy of those texts. A send goes through
 * validation, login, the change to the host directory and the creation of directories before files
 * are put one by one, and failures are collected for a closing report. Waiting on the server lets
 * window events run, so busy_ keeps a second command out and unloaded_ tells code still on the
 * stack that the dialog has closed. Connected and EnterHostDirectory must succeed, in that order,
 * before RemoteRoot is used. During a send, labels and bar are painted from the shown... members
 * at intervals.
 */
#include "publish/frmupload.h"

#include "applet/references.h"
#include "platform/accessible.h"
#include "platform/ftpclient.h"
#include "platform/help.h"
#include "platform/messages.h"
#include "platform/sessionend.h"
#include "project/mainwindow.h"
#include "project/model.h"
#include "publish/password.h"
#include "publish/transfertype.h"
#include "shell/errors.h"
#include "shell/files.h"
#include "shell/globals.h"
#include "shell/settings.h"
#include "shell/utility.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDeadlineTimer>
#include <QDialogButtonBox>
#include <QDir>
#include <QEventLoop>
#include <QFileDialog>
#include <QFileInfo>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <limits>

namespace {

constexpr int kTwips = 15;
// Integer division drops the remainder: the dialog's 9600 by 7400 becomes 640 by 493 pixels, and
// the list's minimum height of 2000 becomes 133.
constexpr int Px(int twips) { return twips / kTwips; }
// The key code lstFilesToSend_KeyDown compares with. eventFilter passes this value on in place of
// Qt's own code for the Delete key.
constexpr int kDeleteKey = 46;
// ms between two paintings of the labels and the bar while files are sent:
// painting each file's state would cost more than sending a small file.
constexpr int kPaintInterval = 40;
// Parts the local path from the relative directory in a list entry, and the fields of the key
// under which btnSend_Click remembers a host directory.
const QChar Tab = QLatin1Char('\t');

// Loading and committing recent hosts must use the same section and prefix, or a host stored by
// one would not be found by the other.
const QString HostSection = QStringLiteral("HOSTCOMBO");
const QString HostPrefix = QStringLiteral("COMBO");
const QString ServerSection = QStringLiteral("Web Server");

// The buddy gets its accessible name from the caption unless it already has one, so a name set
// beforehand wins. The label is made without a parent; the layout it is later added to gives it
// one.
QLabel *Caption(const QString &text, QWidget *buddy, const QString &name)
{
    auto *l = new QLabel(text);
    l->setObjectName(name);
    if (buddy) {
        l->setBuddy(buddy);
        if (buddy->accessibleName().isEmpty())
            NameAfter(buddy, text);
    }
    return l;
}

QPushButton *Button(const QString &text, const QString &name)
{
    auto *b = new QPushButton(text);
    b->setObjectName(name);
    // The ampersand marks the shortcut letter and would be noise in a spoken name: "&Add Files" is
    // announced as "Add Files".
    b->setAccessibleName(QString(text).remove(QLatin1Char('&')));
    // Enter in the host box commits the host; it must not press a button.
    b->setAutoDefault(false);
    return b;
}

// "desc|pattern|desc|pattern" as the file dialog's name filters.
QStringList NameFilters(const QString &filter)
{
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList out;
    // Stepping by two with i + 1 inside the list means a last description without a pattern is
    // dropped. "HTML files|*.htm*;*.ht3;*.pub" comes out as "HTML files (*.htm* *.ht3 *.pub)".
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QString patterns = parts[i + 1];
        patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
        // "*.*" would demand a dot in the name under Qt's matching; "*" also shows files that have
        // no extension.
        patterns.replace(QStringLiteral("*.*"), QStringLiteral("*"));
        out << parts[i] + QStringLiteral(" (") + patterns + QLatin1Char(')');
    }
    return out;
}

// Decides in three places whether a name is a pattern: when the dialog accepts, when it enables
// Open, and when btnAdd_Click chooses between listing a folder and adding one file.
bool HasWildcard(const QString &name)
{
    return name.contains(QLatin1Char('*')) || name.contains(QLatin1Char('?'));
}

// The open dialog of "&Add Files": a name holding "*" or "?" is a pattern that
// the window lists itself, so it is taken as typed rather than looked up as a
// file (or taken for a new filter of the dialog's own view).
class PatternFileDialog : public QFileDialog {
public:
    explicit PatternFileDialog(QWidget *parent) : QFileDialog(parent)
    {
        // The hooks below look up Qt's own child widgets by object name. A native dialog has no
        // such children, so a pattern could not be caught there.
        setOption(QFileDialog::DontUseNativeDialog, true);
    }
    // Stays empty when an ordinary file was accepted, which is how btnAdd_Click tells the two
    // outcomes apart.
    QString pattern;  // the pattern accepted, as a full path

    void accept() override
    {
        const auto *name = findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
        const QString typed = name ? name->text().trimmed() : QString();
        if (HasWildcard(typed)) {
            pattern = QDir::isAbsolutePath(typed) ? typed : directory().absoluteFilePath(typed);
            // Calls QDialog's version directly, skipping QFileDialog's, which would look for an
            // existing file of that name and refuse to close.
            QDialog::accept();
            return;
        }
        QFileDialog::accept();
    }

protected:
    void showEvent(QShowEvent *event) override
    {
        QFileDialog::showEvent(event);
        // The dialog can receive more than one show event; without this flag each would connect
        // the same handler again.
        if (hooked_)
            return;
        hooked_ = true;
        // The dialog's own check (the name must be an existing file) runs
        // first and disables Open; a pattern enables it again.
        auto *name = findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
        auto *buttons = findChild<QDialogButtonBox *>(QStringLiteral("buttonBox"));
        if (!name || !buttons)
            return;
        // Qt runs slots in the order they were connected, so this one, added when the dialog is
        // shown, has the last word on the Open button for each edit. It only enables; a name
        // without a wildcard is left to the dialog's own verdict.
        connect(name, &QLineEdit::textChanged, this, [buttons](const QString &text) {
            if (QPushButton *open = buttons->button(QDialogButtonBox::Open); open && HasWildcard(text.trimmed()))
                open->setEnabled(true);
        });
    }

private:
    bool hooked_ = false;
};

// Shared wording: NotSentLine puts it in brackets at the end of a line, and SendReport recognises
// such lines by that ending. Both must use this one constant or the extra advice would no longer
// appear.
const QString OutsideHostDirectory = QStringLiteral("outside the host directory");

// A file that was not sent, by its path, and why. A file missing here says so
// whatever the session made of it.
QString NotSentLine(const QString &local, QString why = QString())
{
    // The missing file outranks the reason passed in, since the session's error would then be a
    // consequence. With an existing file and an empty reason the line is the bare path.
    if (!QFileInfo(local).isFile())
        why = QStringLiteral("not found on this computer");
    return why.isEmpty() ? local : local + QStringLiteral(" (") + why + QLatin1Char(')');
}

// What the user sees once a send has run through the list.
QString SendReport(int sent, const QStringList &notSent)
{
    // The heading depends on the number sent, not on failures: 3 sent and 2 failed still opens
    // with "Finished uploading files.", followed by the two failed paths.
    QString text = sent > 0 ? QStringLiteral("Finished uploading files.") : QStringLiteral("No file was sent.");
    if (notSent.isEmpty())
        return text;
    text += CrLf + CrLf + QStringLiteral("These files were not sent:") + CrLf + notSent.join(CrLf);
    const QString outside = QStringLiteral(" (") + OutsideHostDirectory + QLatin1Char(')');
    // One matching line is enough, so the advice appears once however many files lie outside.
    if (std::any_of(notSent.begin(), notSent.end(), [&](const QString &l) { return l.endsWith(outside); }))
        text += CrLf + CrLf
            + QStringLiteral("A file outside the host directory lies outside the project's folder, and nothing is "
                             "written above the host directory. Keep the files inside the project's folder, or "
                             "save the project in a folder that holds them all and choose the matching higher "
                             "host directory.");
    return text;
}

} // namespace

// The client and the timer are children of the dialog, so Qt deletes them with it. Form_Load comes
// last because it fills widgets that BuildLayout creates.
frmUpload::frmUpload(QWidget *parent) : QDialog(parent), ftp(new FtpClient(this)), paintTimer_(new QTimer(this))
{
    paintTimer_->setSingleShot(true);
    connect(paintTimer_, &QTimer::timeout, this, [this] { PaintSendState(); });
    setObjectName(QStringLiteral("frmUpload"));
    setWindowTitle(QStringLiteral("Auto Upload"));
    setModal(true);
    BuildLayout();

    connect(ftp, &FtpClient::Connected, this, [this] { ftp_Connect(); });
    connect(ftp, &FtpClient::Disconnected, this, [this] { ftp_Disconnect(); });
    connect(ftp, &FtpClient::Progress, this, [this](qint64 s, qint64 t, int p) { ftp_Progress(s, t, p); });

    Form_Load();
}

frmUpload::~frmUpload() = default;

// Builds the widgets, their layout and their connections once, before any setting is read. Widgets
// made without a parent are adopted when the layouts holding them are attached to the dialog or a
// group box.
void frmUpload::BuildLayout()
{
    Label6 = new QLabel(QStringLiteral(
        "Use this screen to automatically send your  files to your web server so that they can be seen by the "
        "world. You can also have the files on your server checked to see if they are in the correct "
        "directories. "));
    Label6->setObjectName(QStringLiteral("Label6"));
    Label6->setWordWrap(true);

    // --- Server fields ---------------------------------------------------------
    Frame2 = new QGroupBox(QStringLiteral("WWW Server Information"));
    Frame2->setObjectName(QStringLiteral("Frame2"));
    cmbHost = new QComboBox;
    cmbHost->setObjectName(QStringLiteral("cmbHost"));
    cmbHost->setEditable(true);
    // The host list follows the recent-entry rule, not the box's own insertion.
    cmbHost->setInsertPolicy(QComboBox::NoInsert);
    cmbHost->setMinimumContentsLength(22);
    txtRemoteDirectory = new QLineEdit;
    txtRemoteDirectory->setObjectName(QStringLiteral("txtRemoteDirectory"));
    txtLoginAs = new QLineEdit;
    txtLoginAs->setObjectName(QStringLiteral("txtLoginAs"));
    txtPassword = new QLineEdit;
    txtPassword->setObjectName(QStringLiteral("txtPassword"));
    txtPassword->setEchoMode(QLineEdit::Password);
    // One "*" for each character, whatever the style's own mask character.
    txtPassword->setStyleSheet(QStringLiteral("lineedit-password-character: 42;"));
    Host = Caption(QStringLiteral("Host"), cmbHost, QStringLiteral("Host"));
    Label3 = Caption(QStringLiteral("Directory"), txtRemoteDirectory, QStringLiteral("Label3"));
    Label4 = Caption(QStringLiteral("Login As"), txtLoginAs, QStringLiteral("Label4"));
    Label5 = Caption(QStringLiteral("Password"), txtPassword, QStringLiteral("Label5"));
    btnEditServers = Button(QStringLiteral("Edit WWW Server List"), QStringLiteral("btnEditServers"));
    // The button stays disabled and its click handler is empty.
    btnEditServers->setEnabled(false);
    auto *server = new QGridLayout(Frame2);
    server->addWidget(Host, 0, 0);
    server->addWidget(cmbHost, 0, 1);
    server->addWidget(Label3, 1, 0);
    server->addWidget(txtRemoteDirectory, 1, 1);
    server->addWidget(Label4, 2, 0);
    server->addWidget(txtLoginAs, 2, 1);
    server->addWidget(Label5, 3, 0);
    server->addWidget(txtPassword, 3, 1);
    server->addWidget(btnEditServers, 4, 1, Qt::AlignRight);
    server->setColumnStretch(1, 1);

    // --- Transfer options --------------------------------------------------------
    Frame3 = new QGroupBox(QStringLiteral("Transfer Options"));
    Frame3->setObjectName(QStringLiteral("Frame3"));
    chkAddHTML = new QCheckBox(QStringLiteral("Add .html extension to files"));
    chkAddHTML->setObjectName(QStringLiteral("chkAddHTML"));
    chkTranslateSlashes = new QCheckBox(QStringLiteral("Change '\\' to '/' in file paths"));
    chkTranslateSlashes->setObjectName(QStringLiteral("chkTranslateSlashes"));
    chkTranslateSlashes->setChecked(true);
    auto *options = new QVBoxLayout(Frame3);
    options->addWidget(chkAddHTML);
    options->addWidget(chkTranslateSlashes);
    const QStringList cases{QStringLiteral("Preserve Case"), QStringLiteral("Upper Case"),
                            QStringLiteral("Lower Case")};
    // The index is the meaning: CaseChoice reads button 1 as upper case, button 2 as lower case
    // and otherwise preserves the case, so the order of these texts must match it. The help
    // contexts further down follow the same order, 114 to 116.
    for (int i = 0; i < cases.size(); ++i) {
        auto *rb = new QRadioButton(cases[i]);
        rb->setObjectName(QStringLiteral("rbCase(%1)").arg(i));
        rbCase << rb;
        options->addWidget(rb);
    }
    rbCase[0]->setChecked(true);
    options->addStretch(1);

    // --- Hidden settings ----------------------------------------------------------
    Frame1 = new QGroupBox(QStringLiteral("Send Which Files ?"), this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    auto *which = new QVBoxLayout(Frame1);
    const QStringList sets{QStringLiteral("Current Document"), QStringLiteral("All Opened Documents"),
                           QStringLiteral("Current Project")};
    for (int i = 0; i < sets.size(); ++i) {
        auto *rb = new QRadioButton(sets[i]);
        rb->setObjectName(QStringLiteral("optFilesToSend(%1)").arg(i));
        optFilesToSend << rb;
        which->addWidget(rb);
        // clicked is raised by a click and not by setChecked, so code that checks a button must
        // call optFilesToSend_Click itself, as Form_Load does.
        connect(rb, &QRadioButton::clicked, this, [this, i] { optFilesToSend_Click(i); });
    }
    chkSendSupport = new QCheckBox(QStringLiteral("Send support files"));
    chkSendSupport->setObjectName(QStringLiteral("chkSendSupport"));
    Label2 = Caption(QStringLiteral("(graphics && sound files etc.)"), chkSendSupport, QStringLiteral("Label2"));
    chkMakeDirs = new QCheckBox(QStringLiteral("Make Remote Directories"));
    chkMakeDirs->setObjectName(QStringLiteral("chkMakeDirs"));
    // Starts checked so that the first send creates the directories; btnSend_Click clears it after
    // that pass.
    chkMakeDirs->setChecked(true);
    which->addWidget(chkSendSupport);
    which->addWidget(Label2);
    which->addWidget(chkMakeDirs);
    connect(chkSendSupport, &QCheckBox::clicked, this, [this] { chkSendSupport_Click(); });
    Frame1->hide();

    // --- The list -------------------------------------------------------------------
    lstFilesToSend = new QListWidget;
    lstFilesToSend->setObjectName(QStringLiteral("lstFilesToSend"));
    // Several rows can be selected at once, so btnRemove_Click goes through the whole list rather
    // than taking just the current row.
    lstFilesToSend->setSelectionMode(QAbstractItemView::ExtendedSelection);
    lstFilesToSend->setMinimumHeight(Px(2000));
    lblRelCheck = Caption(QStringLiteral("File"), lstFilesToSend, QStringLiteral("lblRelCheck"));
    Label8 = new QLabel(QStringLiteral("Relative Dir."), this);
    Label8->setObjectName(QStringLiteral("Label8"));
    Label8->hide();
    btnAdd = Button(QStringLiteral("&Add Files"), QStringLiteral("btnAdd"));
    btnRemove = Button(QStringLiteral("&Remove File(s)"), QStringLiteral("btnRemove"));

    // --- Status -------------------------------------------------------------------
    lblRemoteDir = new QLabel;
    lblRemoteDir->setObjectName(QStringLiteral("lblRemoteDir"));
    lblRemoteDir->setTextInteractionFlags(Qt::TextSelectableByMouse);
    Label7 = Caption(QStringLiteral("Host Dir."), lblRemoteDir, QStringLiteral("Label7"));
    txtRelativeDir = new QLineEdit;
    txtRelativeDir->setObjectName(QStringLiteral("txtRelativeDir"));
    // The user cannot type here while it is disabled, but setText from code still raises
    // textChanged, so txtRelativeDir_Change has to tell such updates apart.
    txtRelativeDir->setEnabled(false);
    Label1 = Caption(QStringLiteral("Relative Dir."), txtRelativeDir, QStringLiteral("Label1"));
    Label1->hide();
    lblftpstatus = new QLabel;
    lblftpstatus->setObjectName(QStringLiteral("lblftpstatus"));
    Label9 = Caption(QStringLiteral("FTP Status"), lblftpstatus, QStringLiteral("Label9"));
    pbProgress = new QProgressBar;
    pbProgress->setObjectName(QStringLiteral("pbProgress"));
    pbProgress->setAccessibleName(QStringLiteral("Progress"));
    pbProgress->setRange(0, 100);
    pbProgress->setValue(0);
    pbProgress->hide();
    lblWhich = new QLabel;
    lblWhich->setObjectName(QStringLiteral("lblWhich"));
    lblWhich->setAccessibleName(QStringLiteral("File number"));
    lblWhich->hide();
    // The list keeps its height when the bar shows during a send.
    for (QWidget *w : {static_cast<QWidget *>(pbProgress), static_cast<QWidget *>(lblWhich)}) {
        QSizePolicy p = w->sizePolicy();
        p.setRetainSizeWhenHidden(true);
        w->setSizePolicy(p);
    }

    auto *send = Button(QStringLiteral("&Send File(s)"), QStringLiteral("btnSend(0)"));
    btnSend << send;
    command1 = Button(QStringLiteral("&Check File(s)"), QStringLiteral("command1"));
    btnClose = Button(QStringLiteral("&Close"), QStringLiteral("btnClose"));

    // --- Layout ---------------------------------------------------------------------
    auto *top = new QHBoxLayout;
    top->addWidget(Frame2, 3);
    top->addWidget(Frame3, 2);

    auto *listButtons = new QVBoxLayout;
    listButtons->addWidget(btnAdd);
    listButtons->addWidget(btnRemove);
    listButtons->addStretch(1);
    auto *listRow = new QHBoxLayout;
    listRow->addWidget(lstFilesToSend, 1);
    listRow->addLayout(listButtons);

    auto *status = new QGridLayout;
    status->addWidget(Label7, 0, 0);
    status->addWidget(lblRemoteDir, 0, 1);
    status->addWidget(Label1, 0, 2);
    status->addWidget(txtRelativeDir, 0, 3);
    status->addWidget(Label9, 1, 0);
    status->addWidget(lblftpstatus, 1, 1, 1, 3);
    status->addWidget(pbProgress, 2, 0, 1, 3);
    status->addWidget(lblWhich, 2, 3);
    status->setColumnStretch(1, 2);
    status->setColumnStretch(3, 1);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(send);
    buttons->addWidget(command1);
    buttons->addWidget(btnClose);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(Label6);
    layout->addLayout(top);
    layout->addWidget(lblRelCheck);
    layout->addLayout(listRow, 1);
    layout->addLayout(status);
    layout->addLayout(buttons);

    setTabOrder(cmbHost, txtRemoteDirectory);
    setTabOrder(txtRemoteDirectory, txtLoginAs);
    setTabOrder(txtLoginAs, txtPassword);

    // --- Help contexts ----------------------------------------------------------------
    SetHelpContext(cmbHost, 109);
    SetHelpContext(txtRemoteDirectory, 110);
    SetHelpContext(txtLoginAs, 111);
    SetHelpContext(txtPassword, 112);
    SetHelpContext(btnEditServers, 113);
    for (int i = 0; i < rbCase.size(); ++i)
        SetHelpContext(rbCase[i], 114 + i);
    SetHelpContext(chkTranslateSlashes, 117);
    SetHelpContext(chkAddHTML, 118);
    SetHelpContext(lstFilesToSend, 119);

    // --- Events -----------------------------------------------------------------------
    // The editable box itself has the focus and passes keys on to its line edit.
    cmbHost->installEventFilter(this);
    // These boxes are filtered for the sake of FocusIn, where eventFilter selects their whole
    // text.
    for (QLineEdit *e : {txtRemoteDirectory, txtLoginAs, txtPassword})
        e->installEventFilter(this);
    lstFilesToSend->installEventFilter(this);
    connect(btnAdd, &QPushButton::clicked, this, [this] { btnAdd_Click(); });
    connect(btnRemove, &QPushButton::clicked, this, [this] { btnRemove_Click(); });
    connect(btnEditServers, &QPushButton::clicked, this, [this] { btnEditServers_Click(); });
    connect(send, &QPushButton::clicked, this, [this] { btnSend_Click(0); });
    connect(command1, &QPushButton::clicked, this, [this] { command1_Click(); });
    connect(btnClose, &QPushButton::clicked, this, [this] { btnClose_Click(); });
    // The change of row covers moves by keyboard, and the click below covers a click on the row
    // that is already current. Both may fire for one click, which is harmless since the handler
    // just shows the entry again.
    connect(lstFilesToSend, &QListWidget::currentRowChanged, this, [this] { lstFilesToSend_Click(); });
    connect(lstFilesToSend, &QListWidget::itemClicked, this, [this] { lstFilesToSend_Click(); });
    connect(lstFilesToSend, &QListWidget::itemDoubleClicked, this, [this] { lstFilesToSend_DblClick(); });
    connect(txtRelativeDir, &QLineEdit::textChanged, this, [this] { txtRelativeDir_Change(); });

    resize(Px(9600), Px(7400));
}

// --- Opening and closing ----------------------------------------------------------

void frmUpload::Form_Load()
{
    // Centred on the main window, not on the screen.
    if (QWidget *main = MainForm ? MainForm : parentWidget()) {
        const QRect m = main->frameGeometry();
        const QSize own = frameGeometry().size();
        // Half of the spare width and height goes on each side: a main window at x 100 that is
        // 1000 wide puts a dialog 640 wide at 100 + 360 / 2 = 280.
        move(m.x() + (m.width() - own.width()) / 2, m.y() + (m.height() - own.height()) / 2);
    }
    SetOurTabs();
    LoadRecentCombo(cmbHost, HostSection, HostPrefix);
    // Loading the hosts may leave one selected. The box is emptied first, so it stays blank when
    // SetupFromSettings finds no remembered host to select.
    cmbHost->setCurrentIndex(-1);
    cmbHost->setEditText(QString());
    optFilesToSend[0]->setChecked(true);
    optFilesToSend_Click(0);
    SetupFromSettings();
    FtpBuildFileList();
}

void frmUpload::Form_Unload()
{
    if (unloaded_)
        return;
    // Set before the disconnect, so that waits and loops further up the stack see the closing as
    // soon as they resume, stop their work and show no more messages.
    unloaded_ = true;
    // A login or an exchange still under way ends with the window.
    if (ftp->IsConnecting() || busy_)
        ftp->Disconnect();
    ResetPointer();
}

// QDialog's accept and reject both end here, so the session is cut off by whichever way the dialog
// closes. A second call passes through Form_Unload without effect.
void frmUpload::done(int result)
{
    Form_Unload();
    QDialog::done(result);
}

void frmUpload::SetupFromSettings()
{
    txtRemoteDirectory->setText(GetIniString(ServerSection, QStringLiteral("Default Directory")));
    txtLoginAs->setText(GetIniString(ServerSection, QStringLiteral("Default Login")));
    txtPassword->setText(DecodePassword(GetIniString(ServerSection, QStringLiteral("Default Password"))));
    if (cmbHost->count() > 0)
        cmbHost->setCurrentIndex(0);
    // No site file: the main window has no status bar that could name one.
}

void frmUpload::SetOurTabs() {}

// While files are sent the text is only noted and painted with the rest of the state at the next
// interval. Outside a send it goes to the label at once.
void frmUpload::FTPStatus(const QString &sStatus)
{
    if (sending_) {
        shownStatus_ = sStatus;
        ShowSendState();
        return;
    }
    lblftpstatus->setText(sStatus);
}

// Adds up in 64 bits and caps the result: two files of 1,500,000,000 bytes make 3,000,000,000,
// which is returned as 2,147,483,647 instead of wrapping to a negative number.
qint32 frmUpload::GetTotalBytes() const
{
    qint64 total = 0;
    for (int i = 0; i < lstFilesToSend->count(); ++i)
        total += lstFilesToSend->item(i)->data(Qt::UserRole).toLongLong();
    return qint32(qMin<qint64>(total, std::numeric_limits<qint32>::max()));
}

// Returns copies of the texts, so a caller can loop over them while events run and the user
// changes the list.
QStringList frmUpload::Entries() const
{
    QStringList out;
    for (int i = 0; i < lstFilesToSend->count(); ++i)
        out << lstFilesToSend->item(i)->text();
    return out;
}

// --- The list -----------------------------------------------------------------------

void frmUpload::FtpBuildFileList()
{
    const MainWindow *main = MainWindow::loaded();
    // Without a main window there are no fields to read, and the list is left as it was.
    if (!main)
        return;
    const MainFields fields = main->ReadFields();
    const QString doc = CurrentDocumentPath();
    // Starts from nothing, so files added by hand with btnAdd_Click are gone after a rebuild.
    lstFilesToSend->clear();
    for (const UploadSource &s :
         UploadSources(Animations, LastAnimation, fields, doc, AlwaysAbsoluteReferences(), ProgramDir()))
        AddFileToList(s.path, true, s.relDir);
}

// Appends one entry and, if support files are wanted, the files its page links to. The size and
// the spoken name are kept as item data, apart from the text that the send parses.
void frmUpload::AddFileToList(const QString &sFile, bool bScanLinks, const QString &sRelDir)
{
    const UploadEntry e = MakeUploadEntry(sFile, sRelDir);
    auto *item = new QListWidgetItem(e.text);
    item->setData(Qt::UserRole, e.size);
    item->setData(Qt::AccessibleTextRole, EntryName(e.text));
    // The former value is put back rather than plain false, so a caller that has already raised
    // the flag finds it still raised.
    const bool was = UpdatingList;
    UpdatingList = true;
    lstFilesToSend->addItem(item);
    UpdatingList = was;
    // Linked files come back through this method with bScanLinks false, so the search goes one
    // level deep and two pages that link to each other cannot keep it running.
    if (chkSendSupport->isChecked() && bScanLinks)
        for (const QString &tag : PageLinkTags)
            ScanFileForLinks(StripLineSuffix(sFile), tag);
}

void frmUpload::ScanFileForLinks(const QString &sFile, const QString &sTag)
{
    bool opened = false;
    QString error;
    const QList<UploadSource> found = ScanPageLinks(sFile, sTag, &opened, &error);
    // A page that could not be opened is reported under its own name and adds nothing; its own
    // entry is already in the list.
    if (!opened) {
        MsgBox(QStringLiteral("Error: ") + error, Msg::Exclamation, sFile);
        return;
    }
    for (const UploadSource &s : found)
        AddFileToList(s.path, false, s.relDir);
}

void frmUpload::optFilesToSend_Click(int) { FtpBuildFileList(); }
void frmUpload::chkSendSupport_Click() { FtpBuildFileList(); }
void frmUpload::btnEditServers_Click() {}

void frmUpload::btnAdd_Click()
{
    PatternFileDialog dlg(this);
    dlg.setOption(QFileDialog::HideNameFilterDetails, true);
    dlg.setAcceptMode(QFileDialog::AcceptOpen);
    dlg.setFileMode(QFileDialog::ExistingFile);
    dlg.setWindowTitle(ProgramTitle + QStringLiteral(" - Open File  (Wildcards Allowed)"));
    const QStringList filters = NameFilters(QStringLiteral(
        "All Files|*.*|HTML files|*.htm*;*.ht3;*.pub|HTML 3 files|*.ht3|HTML 2 files|*.htm"
        "|Published files|*.pub|Text Files|*.txt"));
    dlg.setNameFilters(filters);
    // Counted from zero, so this preselects "HTML files" and not "All Files".
    dlg.selectNameFilter(filters.at(1));
    dlg.setDefaultSuffix(GetIniString(QStringLiteral("Editing"), QStringLiteral("Default Document Extension")));
    if (ShowModal(&dlg) != QDialog::Accepted)
        return;
    const QStringList chosen = dlg.selectedFiles();
    // The pattern goes first, because accepting one bypasses the dialog's own choice of file,
    // whose selection would then not be what the user typed.
    const QString name = !dlg.pattern.isEmpty() ? dlg.pattern : chosen.isEmpty() ? QString() : chosen.first();
    if (name.isEmpty()) {
        MsgBox(QStringLiteral("Resource shortage: filename not returned."), Msg::Exclamation,
               QStringLiteral("Out of Memory"));
        return;
    }
    // The chosen file's folder becomes the current directory, as it always has.
    QDir::setCurrent(QFileInfo(name).absolutePath());
    if (HasWildcard(name)) {
        QStringList names;
        ListFiles(name, names);
        // Each match keeps the pattern's folder, so it is found wherever the
        // current directory goes later.
        const qsizetype cut = name.lastIndexOf(QLatin1Char('/'));
        const QString dir = cut < 0 ? QString() : name.left(cut);
        for (const QString &n : names)
            AddFileToList(JoinPath(dir, n), true, QString());
    } else {
        AddFileToList(name, true, QString());
    }
}

void frmUpload::btnRemove_Click()
{
    if (lstFilesToSend->currentRow() < 0)
        return;
    const bool was = UpdatingList;
    UpdatingList = true;
    // Runs from the end because taking a row shifts the rows after it: with rows 1 and 3 selected,
    // 3 goes first and row 1 keeps its number. takeItem hands the item over to the caller, so it
    // is deleted here.
    for (int i = lstFilesToSend->count() - 1; i >= 0; --i)
        if (lstFilesToSend->item(i)->isSelected())
            delete lstFilesToSend->takeItem(i);
    UpdatingList = was;
}

// Shows the relative directory of the current entry and remembers its path, so that
// txtRelativeDir_Change can put the entry together again.
void frmUpload::lstFilesToSend_Click()
{
    QListWidgetItem *item = lstFilesToSend->currentItem();
    if (!item)
        return;
    // Filling the box raises textChanged; the flag keeps that from being written back into the
    // entry as if the user had typed it.
    UpdatingList = true;
    const QString entry = item->text();
    const qsizetype tab = entry.indexOf(Tab);
    // In "/site/a.htm", a tab and "img" the tab is at index 11: the box shows "img" and
    // "/site/a.htm" is remembered.
    if (tab >= 0) {
        txtRelativeDir->setText(entry.mid(tab + 1));
        rememberedPath_ = entry.left(tab);
    } else {
        txtRelativeDir->clear();
    }
    UpdatingList = false;
}

void frmUpload::txtRelativeDir_Change()
{
    if (UpdatingList)
        return;
    // Replaces the part after the tab and keeps the path. This relies on rememberedPath_ belonging
    // to the current row, which lstFilesToSend_Click sees to when the row changes.
    if (QListWidgetItem *item = lstFilesToSend->currentItem())
        item->setText(rememberedPath_ + Tab + txtRelativeDir->text());
}

void frmUpload::lstFilesToSend_DblClick()
{
    QListWidgetItem *item = lstFilesToSend->currentItem();
    if (!item)
        return;
    // Shows the size stored when the entry was made; the file is not looked at again.
    MsgBox(QLatin1Char(' ') + QString::number(item->data(Qt::UserRole).toLongLong()) + QStringLiteral(" bytes"));
}

void frmUpload::lstFilesToSend_KeyDown(int keyCode, int)
{
    // Goes through the button rather than its handler, so the key does nothing while the button is
    // disabled.
    if (keyCode == kDeleteKey)
        btnRemove->click();
}

// --- Recent hosts --------------------------------------------------------------------

void frmUpload::cmbHost_KeyPress(int &keyAscii)
{
    // 13 is the code of Enter. An empty box is not committed, so leaving it blank adds no empty
    // host to the recent list.
    if (keyAscii != 13 || cmbHost->currentText().isEmpty())
        return;
    // Hosts are compared without regard to case, so the same name typed in capitals does not count
    // as another host.
    CommitRecentCombo(cmbHost, HostSection, HostPrefix, Qt::CaseInsensitive);
}

void frmUpload::cmbHost_LostFocus()
{
    // Leaving the box counts as pressing Enter, so a host that was typed and then tabbed away from
    // is remembered too.
    int k = 13;
    cmbHost_KeyPress(k);
}

void frmUpload::cmbHost_KeyDown(int keyCode, int shift) { ComboKeyDown(cmbHost, qint16(keyCode), qint16(shift)); }

// Returning true stops an event here. That is done for keys handled in full; focus events go on to
// the base class, because the widgets still need them.
bool frmUpload::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == cmbHost) {
        if (event->type() == QEvent::KeyPress) {
            auto *k = static_cast<QKeyEvent *>(event);
            if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
                int ascii = 13;
                cmbHost_KeyPress(ascii);
                // Enter ends here, so it does not travel on to the dialog.
                return true;
            }
            if (k->key() == Qt::Key_D && (KeyShiftState(k) & 2)) {
                cmbHost_KeyDown(68, KeyShiftState(k));
                return true;
            }
        } else if (event->type() == QEvent::FocusOut) {
            // Opening the box's own list, or another window taking over, is not leaving it.
            const Qt::FocusReason why = static_cast<QFocusEvent *>(event)->reason();
            if (why != Qt::PopupFocusReason && why != Qt::ActiveWindowFocusReason)
                cmbHost_LostFocus();
        }
    } else if (event->type() == QEvent::FocusIn
               && (watched == txtRemoteDirectory || watched == txtLoginAs || watched == txtPassword)) {
        // After the click that gave the focus has placed the cursor.
        auto *w = static_cast<QWidget *>(watched);
        // A delay of zero runs this once the events already waiting are done. With the box as
        // context object, the call is dropped if the box is destroyed first.
        QTimer::singleShot(0, w, [w] { SelectAllText(w); });
    } else if (watched == lstFilesToSend && event->type() == QEvent::KeyPress) {
        auto *k = static_cast<QKeyEvent *>(event);
        if (k->key() == Qt::Key_Delete) {
            lstFilesToSend_KeyDown(kDeleteKey, KeyShiftState(k));
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// --- FTP session ----------------------------------------------------------------------

bool frmUpload::ValidateUploadFields()
{
    const int style = Msg::OkOnly | Msg::Exclamation;
    if (cmbHost->currentText().isEmpty()) {
        MsgBox(QStringLiteral("Please enter a host name for the page to be sent to"), style,
               QStringLiteral("No Host Name"));
        cmbHost->setFocus();
        return false;
    }
    if (txtLoginAs->text().isEmpty()) {
        MsgBox(QStringLiteral("Please enter a login name on the host site"), style, QStringLiteral("No Login Name"));
        txtLoginAs->setFocus();
        return false;
    }
    if (txtPassword->text().isEmpty()) {
        MsgBox(QStringLiteral("Please enter a password for '") + txtLoginAs->text() + QLatin1Char('\''), style,
               QStringLiteral("No Login Name"));
        txtPassword->setFocus();
        return false;
    }
    if (lstFilesToSend->count() == 0) {
        MsgBox(QStringLiteral("No files to send"), style, QStringLiteral("No Files"));
        return false;
    }
    return true;
}

// In milliseconds: with a client time-out of 10,000 the limit is 61,000, the last second being a
// margin over the six steps.
int frmUpload::ConnectWaitLimit() const
{
    // Connection, greeting, user, password, mode and directory: one client
    // time-out each at most.
    return ftp->Timeout * 6 + 1000;
}

// Turns the client's login, which reports by signals, into a call that returns the outcome. Events
// keep running meanwhile, so the dialog may have been closed by the time this returns.
bool frmUpload::ConnectToHost()
{
    SetBusyPointer();
    bool result = true;
    ftp->HostName = cmbHost->currentText();
    ftp->UserName = txtLoginAs->text();
    ftp->SetPassword(txtPassword->text());
    ftp->Connect();

    // Window events run while the client logs in; the wait is bounded even if
    // the client never reports.
    QDeadlineTimer deadline(ConnectWaitLimit());
    // Ends on success or on a positive error. Both are read from the client and not from the
    // signals, so a signal that came between two of the short loops is not missed.
    while (!ftp->IsConnected() && ftp->Error() <= 0) {
        // A program that is ending runs no event loop: waiting would only spin.
        const bool ending = SessionEnding();
        if (deadline.hasExpired() || unloaded_ || ending) {
            ftp->Disconnect();
            // Set after the disconnect, so the check below finds an error and takes the failure
            // path even if the client had reported none.
            ftp->SetError(unloaded_ || ending ? FtpClient::Aborted : FtpClient::TimedOut);
            break;
        }
        QEventLoop loop;
        connect(ftp, &FtpClient::Connected, &loop, &QEventLoop::quit);
        connect(ftp, &FtpClient::Failed, &loop, &QEventLoop::quit);
        // Wakes the loop ten times a second even when no signal comes; otherwise the deadline, the
        // closing of the dialog and the end of the session would go unnoticed.
        QTimer::singleShot(100, &loop, &QEventLoop::quit);
        loop.exec();
    }
    if (ftp->Error() > 0) {
        if (!unloaded_)
            MsgBox(QStringLiteral("Couldn't log in.  Please check that the Login and Password are correct."),
                   Msg::OkOnly | Msg::Information);
        result = false;
        // The failure has been dealt with; a leftover code would end the wait of the next attempt
        // before it began.
        ftp->SetError(0);
    }
    ResetPointer();
    return result;
}

NameCase frmUpload::CaseChoice() const
{
    if (rbCase[1]->isChecked())
        return NameCase::Upper;
    if (rbCase[2]->isChecked())
        return NameCase::Lower;
    return NameCase::Preserve;
}

QString frmUpload::SetRemoteFile(const QString &sLocalFile, const QString &sRelDir) const
{
    return RemoteFileName(sLocalFile, sRelDir, CaseChoice(), chkAddHTML->isChecked());
}

// Runs a send from validation to report. The steps that fail show their own message, so a failed
// send goes straight to the cleanup at the end without a report.
void frmUpload::btnSend_Click(int)
{
    // The connect wait lets events run; a second command waits its turn.
    if (busy_ || !ValidateUploadFields())
        return;
    busy_ = true;
    // The order matters: the host directory can be entered only in a live session, and the short
    // circuit skips it when the login failed.
    bool failed = !Connected() || !EnterHostDirectory();
    // The directories are made once in each host directory a send goes to.
    const QString site = ftp->HostName + Tab + QString::number(ftp->Port) + Tab + ftp->UserName + Tab + RemoteRoot;
    if (chkMakeDirs->isChecked())
        makeDirs_ = true;
    if (!failed && (chkMakeDirs->isChecked() || (makeDirs_ && !dirsMadeIn_.contains(site)))) {
        FTPStatus(QStringLiteral("Creating Remote Directories"));
        if (!FtpMakeDirectories())
            failed = true;
        chkMakeDirs->setChecked(false);
        dirsMadeIn_ << site;
    }
    // The dialog may have been closed while the directories were being made; then no file is put.
    if (!failed && !unloaded_) {
        SendFiles();
        // A file that did not arrive is never reported as sent; closed
        // meanwhile, nobody is there to read it.
        if (!unloaded_)
            MsgBox(SendReport(sentCount_, notSent_));
    }
    ResetPointer();
    // Cleared as the last step, after the report is closed, so neither command can start while
    // that message is open.
    busy_ = false;
}

bool frmUpload::FtpMakeDirectories()
{
    // The plan is made from the same entries and the same choice of case as the remote file names,
    // so that directories and files agree on a server that tells cases apart.
    for (const DirectoryStep &step : PlanRemoteDirectories(Entries(), CaseChoice())) {
        ftp->Directory = step.name;
        if (step.nested) {
            MsgBox(QStringLiteral("Velk cannot support the creation of subdirectories below the current directory.")
                   + CrLf + CrLf + QStringLiteral("Please create those directories manually."));
            // A nested directory is left to the user and does not stop the send; the remaining
            // steps are still tried.
            continue;
        }
        if (ftp->MakeDirectory())
            continue;
        // A directory already there (from an earlier upload) serves as well.
        if (ftp->IsConnected() && ftp->DirectoryExists(step.name)) {
            // The refusal left its error in the client. Cleared, it cannot be taken for a failure
            // of what comes next.
            ftp->SetError(0);
            continue;
        }
        if (unloaded_)
            return false;
        MsgBox(QStringLiteral("Unable to create directory ") + step.name, Msg::OkOnly | Msg::Exclamation);
        return false;
    }
    return true;
}

// Puts the files one after another; a file that fails is noted and the loop goes on to the next.
// Needs a session that stands in RemoteRoot, and leaves the outcome in sentCount_ and notSent_ for
// the report.
void frmUpload::SendFiles()
{
    notSent_.clear();
    sentCount_ = 0;
    pbProgress->setValue(0);
    pbProgress->show();
    sending_ = true;
    // Starting from the texts on screen keeps the first painting from blanking a label that has no
    // new value yet.
    shownWhich_ = lblWhich->text();
    shownDir_ = lblRemoteDir->text();
    shownStatus_ = lblftpstatus->text();
    shownProgress_ = 0;
    const QStringList entries = Entries();
    const int count = int(entries.size());
    // Closing the dialog sets unloaded_ during a put, and the loop ends before the next file is
    // begun.
    for (int i = 0; i < count && !unloaded_; ++i) {
        shownWhich_ = QStringLiteral("%1/%2").arg(i + 1).arg(count);
        ShowSendState();
        const QString &entry = entries[i];
        if (!entry.contains(Tab))
            continue;
        const QString local = EntryLocalPath(entry);
        const QString relDir = EntryRelativeDir(entry);
        // Clears what the previous file left behind, since the check after the transfer type would
        // blame this file for it.
        ftp->SetError(0);
        SetTransferType(ftp, LastExtension(local));
        // In the wrong mode a file would arrive altered: it is not sent.
        if (ftp->Error() != 0) {
            notSent_ << NotSentLine(local, SessionFailure(QStringLiteral("transfer mode refused")));
            continue;
        }
        QString remote = SetRemoteFile(local, relDir);
        // Nothing is written above the host directory.
        if (!StaysInHostDirectory(remote)) {
            notSent_ << NotSentLine(local, OutsideHostDirectory);
            continue;
        }
        if (!IsSupportEntry(entry)) {
            // Back to the host directory; a file must not land anywhere else.
            if (!ftp->ReturnTo(RemoteRoot)) {
                notSent_ << NotSentLine(local, SessionFailure(QStringLiteral("no directory ") + RemoteRoot));
                continue;
            }
            if (!chkTranslateSlashes->isChecked()) {
                // Into the file's own directory, then the bare name.
                const QString dir = RemoteDirPart(remote);
                if (!dir.isEmpty() && !ftp->ChangeDirectory(dir)) {
                    // The bare name would land in the wrong directory.
                    notSent_ << NotSentLine(local, QStringLiteral("no directory ") + dir);
                    continue;
                }
                remote = RemoteNamePart(remote);
            }
        }
        shownDir_ = ftp->CurrentDirectory();
        ftp->LocalFile = local;
        ftp->RemoteFile = remote;
        FTPStatus(QStringLiteral("Putting ") + remote);
        // The hourglass stays for the whole send rather than flickering between files.
        SetBusyPointer();
        // Waits for the transfer and lets events run, so progress is painted and a click on Close
        // gets through. A false result covers every failure, and SessionFailure supplies the
        // reason if the client has one.
        const bool sent = ftp->Put();
        if (!sent)
            notSent_ << NotSentLine(local, SessionFailure(QString()));
        else
            ++sentCount_;
    }
    ResetPointer();
    // Cleared before the lines below, so that the closing FTPStatus writes to the label directly
    // and a late painting has nothing to do.
    sending_ = false;
    paintTimer_->stop();
    // Written directly, because the last directory may have been noted within the interval and not
    // painted yet.
    lblRemoteDir->setText(shownDir_);
    pbProgress->hide();
    pbProgress->setValue(0);
    lblWhich->clear();
    FTPStatus(QString());
}

// Limits painting to about one in 40 ms: a change 10 ms after the last painting starts the timer
// for the remaining 30. The first call paints at once, as painted_ is not yet valid.
void frmUpload::ShowSendState()
{
    if (!painted_.isValid() || painted_.hasExpired(kPaintInterval)) {
        PaintSendState();
        return;
    }
    // The latest state is painted once the interval is over.
    if (!paintTimer_->isActive())
        paintTimer_->start(int(qMax<qint64>(1, kPaintInterval - painted_.elapsed())));
}

void frmUpload::PaintSendState()
{
    paintTimer_->stop();
    // Restarted on each painting, whether asked for directly or by the timer, so the interval
    // counts from the latest one.
    painted_.start();
    if (!sending_)
        return;
    // Each widget is touched only if its value differs, which saves a repaint for parts that stay
    // the same from file to file, such as the directory.
    if (lblWhich->text() != shownWhich_)
        lblWhich->setText(shownWhich_);
    if (lblRemoteDir->text() != shownDir_)
        lblRemoteDir->setText(shownDir_);
    if (lblftpstatus->text() != shownStatus_)
        lblftpstatus->setText(shownStatus_);
    if (pbProgress->value() != shownProgress_)
        pbProgress->setValue(shownProgress_);
}

// Asks the server about each entry without sending anything. It goes on after a missing file, so
// the user hears of each one, but stops when the session or the host directory cannot be had.
void frmUpload::command1_Click()
{
    if (busy_)
        return;
    busy_ = true;
    bool missing = false;
    bool stopped = false;
    const QStringList entries = Entries();
    const int count = int(entries.size());
    for (int i = 0; i < count && !stopped; ++i) {
        lblWhich->setText(QStringLiteral("%1/%2").arg(i + 1).arg(count));
        const QString path = CheckPathFor(entries[i]);
        ftp->SetError(0);
        // Connected, and in the host directory the box names now.
        if (!Connected() || !EnterHostDirectory()) {
            stopped = true;
            break;
        }
        // Every path is relative to the host directory.
        ftp->ReturnTo(RemoteRoot);
        bool found = ftp->Error() == 0;
        if (found) {
            ftp->RemoteFile = path;
            ftp->Query();
            // A remote copy that RemoteCopyIsStale rejects on its size is reported in the same way
            // as one that is absent.
            found = ftp->Error() == 0
                    && !RemoteCopyIsStale(EntryLocalPath(entries[i]), ftp->RemoteSize());
            // The query ran in binary mode: the mark follows.
            if (ftp->Binary() && ftp->Tag == QLatin1String("A"))
                ftp->Tag = QStringLiteral("I");
        }
        if (unloaded_) {
            stopped = true;
            break;
        }
        if (!found) {
            MsgBox(QStringLiteral("The file ") + path + QStringLiteral(" was not found."));
            missing = true;
        }
    }
    // Stopping early leaves entries unchecked, so the message that all is well needs both flags to
    // be false.
    if (!stopped && !missing)
        MsgBox(QStringLiteral("All the required files were found."));
    busy_ = false;
}

bool frmUpload::Connected()
{
    if (ftp->IsConnected())
        return true;
    if (unloaded_)
        return false;
    FTPStatus(QStringLiteral("Connecting..."));
    if (!ConnectToHost())
        return false;
    // Must be noted before any change of directory: EnterHostDirectory counts relative names from
    // here.
    loginDir_ = ftp->CurrentDirectory();
    // What was recorded belongs to the former session. A new login starts in its own directory, so
    // RemoteRoot has to be worked out again.
    rootRecorded_ = false;
    return true;
}

// Leaves the session in the directory the box names and RemoteRoot holding its path. If the box is
// unchanged since the last success it returns there; otherwise it enters the directory afresh.
bool frmUpload::EnterHostDirectory()
{
    const QString hostDir = txtRemoteDirectory->text();
    if (rootRecorded_ && hostDir == rootHostDir_) {
        // An earlier send may have left the session in one of its subdirectories.
        if (ftp->ReturnTo(RemoteRoot))
            return true;
        if (!unloaded_)
            MsgBox(QStringLiteral("Could not change to ") + hostDir);
        ftp->SetError(0);
        return false;
    }
    // Withdrawn before trying, so a failure on the way leaves no record that the next call could
    // mistake for the directory now named.
    rootRecorded_ = false;
    ftp->SetError(0);
    // The box names its directory from the login directory.
    // An absolute name needs no way back to the login directory (which a
    // server that names no directory leaves unknown once left by one).
    bool ok = hostDir.startsWith(QLatin1Char('/')) || ftp->ReturnTo(loginDir_);
    if (ok && !hostDir.isEmpty()) {
        FTPStatus(QStringLiteral("Changing Directory..."));
        ok = ftp->ChangeDirectory(hostDir);
    }
    if (!ok || ftp->Error() > 0) {
        if (!unloaded_)
            MsgBox(QStringLiteral("Could not change to ") + hostDir);
        ftp->SetError(0);
        return false;
    }
    // Taken from the client after the change and not from the box, which may hold a relative name
    // or nothing.
    RemoteRoot = ftp->CurrentDirectory();
    // A directory counted from an unnamed login directory stays relative to
    // it: "/" in front would name another one.
    if (ftp->DirectoryNamed() && !RemoteRoot.startsWith(QLatin1Char('/')))
        RemoteRoot.prepend(QLatin1Char('/'));
    lblRemoteDir->setText(RemoteRoot);
    // Recorded together and only after success, so rootRecorded_ being true means that RemoteRoot
    // belongs to rootHostDir_.
    rootHostDir_ = hostDir;
    rootRecorded_ = true;
    return true;
}

QString frmUpload::SessionFailure(const QString &refusal) const
{
    // The client's own failures (time-out, lost connection, a reply that
    // does not read as FTP) say why; a server's refusal gives the caller's words.
    const int code = ftp->Error();
    if (code > 0 && code < 100)
        return ftp->ErrorText();
    return refusal;
}

void frmUpload::btnClose_Click()
{
    ResetPointer();
    // Also ends an exchange under way, whose wait lets this click through.
    if (ftp->IsConnected() || ftp->IsConnecting())
        ftp->Disconnect();
    ResetPointer();
    done(QDialog::Accepted);
}

void frmUpload::ftp_Connect()
{
    // After any login the first file sets its mode itself, whatever the mark said.
    ftp->Tag.clear();
    FTPStatus(QStringLiteral("Connected"));
}

void frmUpload::ftp_Disconnect() { FTPStatus(QStringLiteral("Disconnected")); }

void frmUpload::ftp_Progress(qint64, qint64, int percent)
{
    // A percentage outside the bar's 0 to 100 is ignored, and the bar keeps its last value.
    if (percent < pbProgress->minimum() || percent > pbProgress->maximum())
        return;
    if (sending_) {
        // A fast transfer can report more often than the bar needs painting, so during a send the
        // value is only noted and the latest one is painted at the next interval.
        shownProgress_ = percent;
        ShowSendState();
        return;
    }
    pbProgress->setValue(percent);
}
