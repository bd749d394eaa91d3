/*
 * Shows a dialog in which the user picks, types or browses for a browser program and starts a
 * preview with it. ShowBrowserChooser creates the form, fills it with Form_Load and then runs it
 * modally. Choosing an entry, pressing Enter, leaving the box and browsing for a file all end in
 * Commit, which passes the box to the list of recent browsers. The shared UpdatingList flag keeps
 * the filling of the list from being taken for a choice by the user.
 */
#include "applet/frmbrowser.h"

#include "applet/appletgen.h"
#include "applet/preview.h"
#include "platform/accessible.h"
#include "platform/help.h"
#include "platform/messages.h"
#include "project/mainwindow.h"
#include "shell/artwork.h"
#include "shell/errors.h"
#include "shell/files.h"
#include "shell/globals.h"
#include "shell/settings.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFocusEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Loading and committing must use the same section and prefix, or the list saved by one would not
// be found by the other.
const QString kSection = QStringLiteral("BROWSERLIST");
const QString kPrefix = QStringLiteral("BROWSER");
// The Windows virtual-key code of F1. Qt::Key_F1 has another value, so eventFilter translates
// between the two.
constexpr int kF1 = 112;

void letEventsRun() { QCoreApplication::processEvents(); }

// The browse picture: a raised grey button face with an open folder and a
// curved arrow, 24 by 22.
QPixmap browsePicture()
{
    QPixmap pm(24, 22);
    pm.fill(QColor(192, 192, 192));
    QPainter p(&pm);
    p.setPen(Qt::white);
    p.drawLine(0, 0, 23, 0);
    p.drawLine(0, 0, 0, 21);
    p.setPen(QColor(128, 128, 128));
    p.drawLine(1, 20, 22, 20);
    p.drawLine(22, 1, 22, 20);
    p.setPen(Qt::black);
    p.drawLine(0, 21, 23, 21);
    p.drawLine(23, 0, 23, 21);
    // The folder.
    p.setPen(Qt::black);
    p.setBrush(QColor(255, 255, 0));
    p.drawPolygon(QPolygon({QPoint(4, 8), QPoint(8, 8), QPoint(9, 10), QPoint(17, 10), QPoint(17, 17),
                            QPoint(4, 17)}));
    p.setBrush(QColor(128, 128, 0));
    p.drawPolygon(QPolygon({QPoint(6, 12), QPoint(20, 12), QPoint(17, 17), QPoint(4, 17)}));
    // The curved arrow above it.
    p.setBrush(Qt::NoBrush);
    // Qt counts arc angles in sixteenths of a degree, counterclockwise from three o'clock, so this
    // is the upper half of the ellipse. It ends on the right at 19,6, where the two lines of the
    // arrowhead meet.
    p.drawArc(QRect(10, 2, 9, 8), 0, 180 * 16);
    p.drawLine(19, 6, 17, 4);
    p.drawLine(19, 6, 20, 4);
    return pm;
}

} // namespace

frmBrowser::frmBrowser(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmBrowser"));
    setWindowTitle(QStringLiteral("Choose Browser"));

    Label1 = new QLabel(QStringLiteral("Use this screen to switch between different browsers for previewing "
                                       "your work. To add a new browser, just click the Browse button or type "
                                       "a file name."),
                        this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setWordWrap(true);

    cmbBrowser = new QComboBox(this);
    cmbBrowser->setObjectName(QStringLiteral("cmbBrowser"));
    cmbBrowser->setEditable(true);
    // Keeps Qt from adding typed text to the list by itself when Enter is pressed; entries are
    // left to Commit.
    cmbBrowser->setInsertPolicy(QComboBox::NoInsert);
    cmbBrowser->setMinimumContentsLength(30);
    Label1->setBuddy(cmbBrowser);
    // The label is the screen's instruction: the box is named for what it
    // holds, and the instruction describes it.
    NameAfter(cmbBrowser, QStringLiteral("Browser"));
    cmbBrowser->setAccessibleDescription(Label1->text());

    auto *browse = new ClickLabel(this);
    browse->setObjectName(QStringLiteral("imgBrowse(0)"));
    browse->setPixmap(browsePicture());
    browse->setFixedSize(24, 22);
    browse->setAccessibleName(QStringLiteral("Browse"));
    browse->setToolTip(QStringLiteral("Browse"));
    imgBrowse.insert(0, browse);

    const QStringList captions{QStringLiteral("&Preview"), QStringLiteral("&Cancel"), QStringLiteral("&Help")};
    for (int i = 0; i < captions.size(); ++i) {
        auto *b = new QPushButton(captions[i], this);
        b->setObjectName(QStringLiteral("cmdOptions(%1)").arg(i));
        // Push buttons in a QDialog are auto-default unless told otherwise, and Enter could then
        // press one of them.
        b->setAutoDefault(false);
        b->installEventFilter(this);
        SetHelpContext(b, 0);
        cmdOptions << b;
        // The index is captured by value, because the loop variable is gone by the time a click
        // arrives.
        connect(b, &QPushButton::clicked, this, [this, i] { cmdOptions_Click(i); });
    }

    auto *row = new QHBoxLayout;
    row->addWidget(cmbBrowser, 1);
    row->addWidget(browse);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    for (QPushButton *b : cmdOptions)
        buttons->addWidget(b);
    auto *box = new QVBoxLayout(this);
    box->addWidget(Label1);
    box->addLayout(row);
    box->addLayout(buttons);

    // An editable combo box is two widgets, the box and its line edit. Both are watched, so Enter
    // is caught whichever of them receives the key.
    cmbBrowser->installEventFilter(this);
    if (cmbBrowser->lineEdit())
        cmbBrowser->lineEdit()->installEventFilter(this);
    // Qt sends activated only for a choice made by the user, not for setCurrentIndex. That is why
    // Form_Load calls cmbBrowser_Click itself.
    connect(cmbBrowser, &QComboBox::activated, this, [this](int) { cmbBrowser_Click(); });
    connect(browse, &ClickLabel::clicked, this, [this] { imgBrowse_Click(0); });
    connect(browse, &ClickLabel::mouseDown, this, [this] { imgBrowse_MouseDown(0); });
    connect(browse, &ClickLabel::mouseUp, this, [this] { imgBrowse_MouseUp(0); });
    connect(this, &QDialog::finished, this, [this](int) { Form_Unload(); });

    setTabOrder(cmbBrowser, cmdOptions[0]);
    setTabOrder(cmdOptions[0], cmdOptions[1]);
    setTabOrder(cmdOptions[1], cmdOptions[2]);
    cmbBrowser->setFocus();
}

void frmBrowser::Form_Load()
{
    const bool wasUpdating = UpdatingList;
    UpdatingList = true;
    cmbBrowser->clear();
    LoadRecentCombo(cmbBrowser, kSection, kPrefix);
    // Restored before the first entry is picked, since cmbBrowser_Click does nothing while the
    // flag is set. The former value is put back rather than false, so an update already under way
    // further out stays marked.
    UpdatingList = wasUpdating;
    if (cmbBrowser->count() > 0) {
        cmbBrowser->setCurrentIndex(0);
        cmbBrowser_Click();  // picking an entry commits it
    } else {
        cmbBrowser->setEditText(QString());
    }
    letEventsRun();
    ResetPointer();
}

void frmBrowser::Commit()
{
    CommitRecentCombo(cmbBrowser, kSection, kPrefix, Qt::CaseSensitive);
}

void frmBrowser::cmbBrowser_KeyPress(int &keyAscii)
{
    if (keyAscii != 13)
        return;
    Commit();
    // Zero marks the key as used up. The event filter gets the same effect by returning true after
    // this call.
    keyAscii = 0;
}

void frmBrowser::cmbBrowser_LostFocus() { Commit(); }

void frmBrowser::cmbBrowser_Click()
{
    if (UpdatingList)
        return;
    Commit();
}

void frmBrowser::imgBrowse_Click(int index)
{
    if (index != 0)
        return;
    letEventsRun();
    MainWindow *main = MainWindow::existing();
    CommonDialog own;
    // With a main window its dialog object is shared, so settings from an earlier use may still be
    // in it; that is why the fields are all assigned again below. Without one, a local dialog
    // owned by this form is used.
    CommonDialog &dlg = main ? main->CommonDialogControl() : own;
    if (!main)
        dlg.owner = this;
    dlg.InitDir = CurrentMainFields().txtOptions[0];
    dlg.DialogTitle = ProgramTitle + QStringLiteral(" - Choose Browser");
    dlg.Filter = QStringLiteral("Program Files  (*.exe)|*.exe|All Files (*.*)|*.*");
    dlg.FilterIndex = 0;
    dlg.FileName.clear();
    dlg.CancelError = false;
    dlg.Flags = 4096 | 2048 | 4 | 8;  // file and path must exist, no read-only box, directory kept
    // The current directory is kept, whatever the dialog does.
    const QString current = QDir::currentPath();
    const bool confirmed = dlg.ShowOpen();
    QDir::setCurrent(current);
    letEventsRun();
    if (!confirmed || dlg.FileName.isEmpty())
        return;
    // Setting the text from code does not send activated, so the commit has to follow by hand. A
    // cancelled dialog returns before this and leaves the box as it was.
    cmbBrowser->setEditText(dlg.FileName);
    Commit();
}

void frmBrowser::imgBrowse_MouseDown(int index)
{
    // value() gives a null pointer for an index that is not in the map, so an unknown index is
    // ignored.
    if (ClickLabel *b = imgBrowse.value(index))
        PressToolImage(b);
}

void frmBrowser::imgBrowse_MouseUp(int index)
{
    if (ClickLabel *b = imgBrowse.value(index))
        RestoreToolImage(b);
}

void frmBrowser::cmdOptions_Click(int index)
{
    SetBusyPointer();
    switch (index) {
    case 0: {
        const QString browser = cmbBrowser->currentText();
        // With no browser named the dialog stays open. The cases leave by break rather than
        // return, so that ResetPointer below undoes the busy pointer.
        if (browser.isEmpty())
            break;
        letEventsRun();
        ShowPreview(browser);
        done(QDialog::Accepted);
        break;
    }
    case 1:
        done(QDialog::Rejected);
        break;
    case 2: {
        // F1 to the focused button, which turns it into help.
        QWidget *focused = QApplication::focusWidget();
        // When the focus is on no button, or on no widget at all, the cast gives null and indexOf
        // gives -1; the Help button's own index, 2, is used then.
        const int at = int(cmdOptions.indexOf(qobject_cast<QPushButton *>(focused)));
        cmdOptions_KeyDown(at >= 0 ? at : 2, kF1, 0);
        break;
    }
    default:
        break;
    }
    ResetPointer();
}

void frmBrowser::cmdOptions_KeyDown(int index, int keyCode, int shift)
{
    if (keyCode != kF1 || index < 0 || index >= cmdOptions.size())
        return;
    // The three buttons carry no help context of their own.
    const QString file = JoinPath(ProgramDir(), QStringLiteral("velk.hlp"));
    if (MainWindow *main = MainWindow::existing()) {
        main->ShowHelpThrough(file, 0);
    } else {
        ShowHelp(file, 0);
    }
}

void frmBrowser::Form_Unload() {}

bool frmBrowser::eventFilter(QObject *watched, QEvent *event)
{
    const bool inBox = watched == cmbBrowser || watched == cmbBrowser->lineEdit();
    if (inBox && event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            int ascii = 13;
            cmbBrowser_KeyPress(ascii);
            // Stops the key here. Passed on, Enter could reach the dialog and press a default
            // button.
            return true;
        }
    }
    if (watched == cmbBrowser && event->type() == QEvent::FocusOut) {
        const auto reason = static_cast<QFocusEvent *>(event)->reason();
        // Opening the drop-down list or switching to another window also takes the focus away, but
        // the user has not left the box, so a half-typed name is not committed.
        if (reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason)
            cmbBrowser_LostFocus();
    }
    if (event->type() == QEvent::KeyPress) {
        // For a watched object that is not a push button the cast gives null, which is not in the
        // list, so only the three buttons get past the test below.
        const int at = int(cmdOptions.indexOf(qobject_cast<QPushButton *>(watched)));
        auto *key = static_cast<QKeyEvent *>(event);
        if (at >= 0 && key->key() == Qt::Key_F1) {
            cmdOptions_KeyDown(at, kF1, 0);
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void ShowBrowserChooser()
{
    frmBrowser chooser(MainForm);
    // Must come before the form is shown: the constructor leaves the list empty, and only
    // Form_Load fills it and picks the first entry.
    chooser.Form_Load();
    ShowModal(&chooser);
}
