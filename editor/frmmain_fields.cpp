// Field handlers of the main window: effects, properties, URL page, URL
// history and the options page.
#include "editor/frmmain.h"

#include "applet/appletgen.h"
#include "applet/references.h"
#include "platform/messages.h"
#include "project/frames.h"
#include "project/model.h"
#include "project/projectfile.h"
#include "shell/files.h"
#include "shell/globals.h"
#include "shell/numbers.h"
#include "shell/settings.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFrame>
#include <QKeyEvent>
#include <QLineEdit>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTimer>

namespace {

// A field's value as a 16-bit number: false leaves the record field alone.
bool FieldNumber(const QString &text, qint16 &out)
{
    return ToInt16(LeadingNumber(text), out);
}

// The platform's numeric test: the whole text, apart from surrounding
// blanks, reads as a number.
bool IsNumeric(const QString &text)
{
    static const QRegularExpression re(
        QStringLiteral("^[+-]?(\\d+\\.?\\d*|\\.\\d+)([eEdD][+-]?\\d+)?$"));
    return re.match(text.trimmed()).hasMatch();
}

// Takes back the character just typed in whatever control has the focus.
void QueueBackspace()
{
    QTimer::singleShot(0, qApp, [] {
        if (QWidget *w = QApplication::focusWidget()) {
            QKeyEvent press(QEvent::KeyPress, Qt::Key_Backspace, Qt::NoModifier);
            QApplication::sendEvent(w, &press);
            QKeyEvent release(QEvent::KeyRelease, Qt::Key_Backspace, Qt::NoModifier);
            QApplication::sendEvent(w, &release);
        }
    });
}

const QString kNoFrames = QStringLiteral("<No Frames Currently Specified>");

} // namespace

// --- Effect, property and advanced fields ----------------------------------

void frmMain::txtEffect_Change(int index)
{
    ProjectDirty = true;
    Animation &seq = CurrentSequence();
    const QString text = txtEffect.value(index) ? txtEffect[index]->text() : QString();
    switch (index) {
    case 2: seq.Repeat = text; break;
    case 3: FieldNumber(text, seq.HSpeed); break;
    case 4: FieldNumber(text, seq.VSpeed); break;
    case 5: seq.TimeOut = text; break;
    default: break;
    }
}

void frmMain::cmbDirection_Click(int index)
{
    ProjectDirty = true;
    if (index == 0)
        CurrentSequence().HDirection = qint16(cmbDirection[0]->currentIndex());
    else if (index == 1)
        CurrentSequence().VDirection = qint16(cmbDirection[1]->currentIndex());
}

void frmMain::cmbWrap_Click()
{
    ProjectDirty = true;
    CurrentSequence().Edge = qint16(cmbWrap->currentIndex());
}

void frmMain::txtprop_Change(int index)
{
    const QString left = txtprop[6]->text();
    if (!left.trimmed().isEmpty() && !IsNumeric(left)) {
        MsgBox(QStringLiteral("The Left Start Position should be a number."));
        QueueBackspace();
        return;
    }
    const QString top = txtprop[7]->text();
    if (!top.trimmed().isEmpty() && !IsNumeric(top)) {
        MsgBox(QStringLiteral("The Top Start Position should be a number."));
        QueueBackspace();
        return;
    }
    ProjectDirty = true;
    switch (index) {
    case 3:
        AppletFiles.BackgroundURL = PreviewFileUrl(txtprop[3]->text(), CurrentDocumentPath());
        break;
    case 6: FieldNumber(left, CurrentSequence().StartLeft); break;
    case 7: FieldNumber(top, CurrentSequence().StartTop); break;
    default: break;
    }
}

void frmMain::txtAnimSound_Change()
{
    CurrentSequence().AnimSound = txtAnimSound->text();
}

void frmMain::cmbURL_Change()
{
    ProjectDirty = true;
}

namespace {
void EnterToTab(QWidget *from, int &keyAscii)
{
    if (keyAscii != 13)
        return;
    keyAscii = 0;
    if (QWidget *w = from ? from->window() : nullptr)
        QTimer::singleShot(0, w, [w] {
            QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
            if (QWidget *f = QApplication::focusWidget())
                QApplication::sendEvent(f, &tab);
            else
                QApplication::sendEvent(w, &tab);
        });
}
} // namespace

void frmMain::txtEffect_KeyPress(int index, int &keyAscii) { EnterToTab(txtEffect.value(index), keyAscii); }
void frmMain::txtprop_KeyPress(int index, int &keyAscii) { EnterToTab(txtprop.value(index), keyAscii); }
void frmMain::cmbDirection_KeyPress(int index, int &keyAscii) { EnterToTab(cmbDirection.value(index), keyAscii); }
void frmMain::cmbWrap_KeyPress(int &keyAscii) { EnterToTab(cmbWrap, keyAscii); }

void frmMain::txtFrame_Click()
{
    txtFrame->selectAll();
}

void frmMain::spnFrames_SpinDown()
{
    int enter = 13;
    cmbFrameURL_KeyPress(enter);
    if (CurrentFrame <= 1)
        return;
    --CurrentFrame;
    ShowFrameFields(CurrentFrame);
}

void frmMain::spnFrames_SpinUp()
{
    int enter = 13;
    cmbFrameURL_KeyPress(enter);
    if (CurrentFrame >= FramesShown)
        return;
    ++CurrentFrame;
    ShowFrameFields(CurrentFrame);
}

void frmMain::Image7_Click()
{
    cmdColour.CancelError = true;
    if (!cmdColour.ShowColor())
        return;
    const quint32 c = cmdColour.Color;
    const int rgb[3] = {int(c % 256), int((c / 256) % 256), int((c / 65536) % 256)};
    auto part = [](int v) { return v == 0 ? QStringLiteral("00") : QString::number(v); };
    txtprop[2]->setText(part(rgb[0]) + QLatin1Char(',') + part(rgb[1]) + QLatin1Char(',') + part(rgb[2]));
    QPalette p = Picture2->palette();
    p.setColor(QPalette::Window, QColor(rgb[0], rgb[1], rgb[2]));
    Picture2->setPalette(p);
}

void frmMain::imgBrowse_Click(int index)
{
    static const QString images = QStringLiteral("GIF Files (*.gif)|*.gif|JPG files (*.jpg)|*.jpg|All Files (*.*)|*.*");
    static const QString sounds = QStringLiteral("AU Files (*.au)|*.au|All Files (*.*)|*.*");
    constexpr int flagsA = 4 + 2048 + 32768 + 4096;
    constexpr int flagsB = 4 + 2048 + 32768 + 256;
    constexpr int flagsC = 4 + 2048;
    QString title, filter;
    int flags = flagsA;
    switch (index) {
    case 1: title = QStringLiteral(" - Select Background"); filter = images; break;
    case 2: case 7: case 9: title = QStringLiteral(" - Audio Selection"); filter = sounds; break;
    case 3: title = QStringLiteral(" - Select Startup Image"); filter = images; break;
    case 4: title = QStringLiteral(" - Select Directory"); filter = QStringLiteral("All Files (*.*)|*.*"); flags = flagsB; break;
    case 5: title = QStringLiteral(" - Select Browser"); filter = QStringLiteral("Program Files (*.exe)|*.exe|All Files (*.*)|*.*"); break;
    case 6: title = QStringLiteral(" - Select mova3* class"); filter = QStringLiteral("mova3*.class File (*.class)|*.class"); flags = flagsC; break;
    case 8: title = QStringLiteral(" - Select End Image"); filter = images; break;
    default: return;
    }
    cmDlg.FileName = (index == 4 || index == 6) ? QStringLiteral("Ignoreme.txt") : QString();
    cmDlg.DialogTitle = ProgramTitle + title;
    cmDlg.Filter = filter;
    cmDlg.FilterIndex = 1;
    cmDlg.Flags = flags;
    cmDlg.InitDir = txtOptions[0]->text();
    const bool confirmed = cmDlg.ShowOpen();
    QCoreApplication::processEvents();

    QString path;
    if (index == 4)
        path = QDir::currentPath();
    else if (confirmed || index == 6)
        path = cmDlg.FileName;
    if (path.isEmpty())
        return;

    if (index == 2 || index == 7 || index == 9) {
        if (windowTitle().size() <= ProgramTitle.size()) {
            MsgBox(QStringLiteral("Please save this animation, so ") + ProgramTitle
                       + QStringLiteral(" can resolve relative references."),
                   Msg::OkOnly | Msg::Exclamation, QStringLiteral("File Not Saved"));
            if (!SaveProject(0))
                return;
        }
    }
    switch (index) {
    case 1:
        txtprop[3]->setText(MakeReference(path));
        AppletFiles.BackgroundURL = MakeFileUrl(path);
        break;
    case 2: txtprop[4]->setText(path); break;
    case 3:
        txtprop[5]->setText(MakeReference(path));
        AppletFiles.StartupURL = MakeFileUrl(path);
        break;
    case 4:
        txtOptions[0]->setText(path);
        WriteIniString(QStringLiteral("File Locations"), QStringLiteral("Default Directory"), path);
        break;
    case 5:
        txtOptions[1]->setText(path);
        WriteIniString(QStringLiteral("File Locations"), QStringLiteral("Default Browser"), path);
        break;
    case 6: txtOptions[2]->setText(confirmed ? GetDirectory(path) : QString()); break;
    case 7: txtCollSound->setText(path); break;
    case 8: txtEndImage->setText(path); break;
    case 9: txtAnimSound->setText(path); break;
    default: break;
    }
}

// --- URL history -------------------------------------------------------------

void frmMain::cmbCollision_Click()
{
    // The URL dialog that picks the collision link is opened here once it exists.
}

void frmMain::cmbURL_KeyPress(int &keyAscii)
{
    if (keyAscii == 13 && !cmbURL->currentText().isEmpty())
        CommitRecentCombo(cmbURL, QStringLiteral("URLCOMBO"), QStringLiteral("COMBO"));
}

void frmMain::cmbEndURL_KeyPress(int &keyAscii)
{
    if (keyAscii == 13 && !cmbEndURL->currentText().isEmpty())
        CommitRecentCombo(cmbEndURL, QStringLiteral("URLCOMBO"), QStringLiteral("COMBO"));
}

void frmMain::cmbFrameURL_KeyPress(int &keyAscii)
{
    if (keyAscii != 13)
        return;
    const QString text = cmbFrameURL->currentText();
    if (txtFrame->text().compare(kNoFrames, Qt::CaseInsensitive) == 0) {
        cmbFrameURL->setEditText(QString());
        return;
    }
    Animation &seq = CurrentSequence();
    if (CurrentFrame >= 1 && CurrentFrame <= seq.FrameCount())
        seq.FrameList[CurrentFrame].LinkURL = text;

    QStringList items;
    for (int i = 0; i < cmbFrameURL->count(); ++i)
        items << cmbFrameURL->itemText(i);
    items = CommitRecentEntry(items, text);
    WriteRecentList(QStringLiteral("URLCOMBO"), QStringLiteral("COMBO"), items);
    const QSignalBlocker block(cmbFrameURL);
    cmbFrameURL->clear();
    cmbFrameURL->addItems(items);
    cmbFrameURL->setCurrentIndex(0);
}

void frmMain::cmbURL_LostFocus() { int k = 13; cmbURL_KeyPress(k); }
void frmMain::cmbEndURL_LostFocus() { int k = 13; cmbEndURL_KeyPress(k); }
void frmMain::cmbFrameURL_LostFocus() { int k = 13; cmbFrameURL_KeyPress(k); }
void frmMain::cmbFrameURL_Click() { int k = 13; cmbFrameURL_KeyPress(k); }

// --- Options page --------------------------------------------------------------

void frmMain::LoadOptions()
{
    const QString files = QStringLiteral("File Locations");
    const QString general = QStringLiteral("General");
    txtOptions[0]->setText(GetIniString(files, QStringLiteral("Default Directory")));
    txtOptions[1]->setText(GetIniString(files, QStringLiteral("Default Browser")));
    bool flag = false;
    QString v = GetIniString(general, QStringLiteral("Choose Browser Before Preview"));
    if (!v.isEmpty())
        flag = v.compare(QLatin1String("yes"), Qt::CaseInsensitive) == 0;
    chkOptions[0]->setChecked(flag);
    v = GetIniString(general, QStringLiteral("ToolTips"));
    if (!v.isEmpty())
        flag = v.compare(QLatin1String("no"), Qt::CaseInsensitive) != 0;
    chkOptions[1]->setChecked(flag);
}

void frmMain::chkOptions_Click(int index)
{
    const QString general = QStringLiteral("General");
    const bool on = chkOptions[index]->checkState() != Qt::Unchecked;
    switch (index) {
    case 0:
        WriteIniString(general, QStringLiteral("Choose Browser Before Preview"), on ? QStringLiteral("Yes") : QStringLiteral("No"));
        break;
    case 1:
        WriteIniString(general, QStringLiteral("ToolTips"), on ? QStringLiteral("Yes") : QStringLiteral("No"));
        break;
    case 2:
        WriteIniString(general, QStringLiteral("INI_GEN_TUTORIAL"),
                       chkOptions[2]->checkState() == Qt::Checked ? QStringLiteral("Yes") : QStringLiteral("False"));
        break;
    default: break;
    }
}

void frmMain::txtOptions_LostFocus(int index)
{
    if (index == 0)
        WriteIniString(QStringLiteral("File Locations"), QStringLiteral("Default Directory"), txtOptions[0]->text());
    else if (index == 1)
        WriteIniString(QStringLiteral("File Locations"), QStringLiteral("Default Browser"), txtOptions[1]->text());
}
