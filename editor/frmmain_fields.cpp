// Field handlers of the main window: effects, properties, URL page, URL
// history and the options page; all the fields as one plain record.
#include "editor/frmmain.h"

#include "editor/fieldrules.h"
#include "editor/framestrip.h"
#include "editor/frmurl.h"
#include "applet/appletgen.h"
#include "applet/references.h"
#include "editor/projectwindow.h"
#include "platform/messages.h"
#include "project/model.h"
#include "shell/errors.h"
#include "shell/files.h"
#include "shell/globals.h"
#include "shell/numbers.h"
#include "shell/settings.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFrame>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QSignalBlocker>
#include <QScrollBar>
#include <QTimer>

namespace {

// A field's value as a 16-bit number: false leaves the record field alone.
bool FieldNumber(const QString &text, qint16 &out)
{
    return FieldInt16(text, out);
}

bool takingBack = false;  // set while QueueTakeBack puts the text back

// Takes back an edit that made a start-position field no number, once the
// change handler has ended: the field shows again the last text it took, so
// a paste is taken back whole, not only its last character. The cursor
// stays where the edit was.
void QueueTakeBack(QLineEdit *field, const QString &back)
{
    const int from = field->cursorPosition() - int(field->text().size() - back.size());
    QTimer::singleShot(0, field, [field, back, from] {
        takingBack = true;
        field->setText(back);
        takingBack = false;
        field->setCursorPosition(qBound(0, from, int(back.size())));
    });
}

const QString kUrlSection = QStringLiteral("URLCOMBO");
const QString kUrlPrefix = QStringLiteral("COMBO");

QStringList ListOf(const QComboBox *box)
{
    QStringList items;
    for (int i = 0; i < box->count(); ++i)
        items << box->itemText(i);
    return items;
}

// Commits text into the box's list, writes the list over the URL history
// and selects entry 0. An entry equal but for letter case is the same entry:
// it moves to the top, and takes the letter case just typed, since a URL's
// path is case-sensitive and the box must go on showing the address as
// typed. Refilling the list is no edit of the box.
void CommitUrl(QComboBox *box, const QString &text)
{
    QStringList items = CommitRecentEntry(ListOf(box), text, Qt::CaseInsensitive);
    items[0] = text;
    {
        const QSignalBlocker block(box);
        box->clear();
        box->addItems(items);
        box->setCurrentIndex(0);
    }
    WriteRecentList(kUrlSection, kUrlPrefix, items);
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
    case 3: StoreNumber(txtEffect[3], seq.HSpeed); break;
    case 4: StoreNumber(txtEffect[4], seq.VSpeed); break;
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
    // A start position must read as a number (or be blank). Only the field
    // that changed is checked and only its own edit is taken back, so a
    // bad value that a project file put into one field neither blocks the
    // edits of the others nor eats their text.
    if (index == 6 || index == 7) {
        QLineEdit *field = txtprop[index];
        const QString text = field->text();
        if (!text.trimmed().isEmpty() && !ReadsAsNumber(text)) {
            // Typed by the user when the field has the focus; asked before
            // the message window takes it.
            const bool typed = field->hasFocus();
            MsgBox(index == 6 ? QStringLiteral("The Left Start Position should be a number.")
                              : QStringLiteral("The Top Start Position should be a number."));
            if (typed)
                QueueTakeBack(field, acceptedText_.value(field));
            return;
        }
        acceptedText_[field] = text;
    }
    ProjectDirty = true;
    switch (index) {
    case 3:
        AppletFiles.BackgroundURL = PreviewFileUrl(txtprop[3]->text(), CurrentDocumentPath());
        break;
    case 6: StoreNumber(txtprop[6], CurrentSequence().StartLeft); break;
    case 7: StoreNumber(txtprop[7], CurrentSequence().StartTop); break;
    default: break;
    }
}

qint16 *frmMain::StoredNumber(const QObject *field)
{
    if (!field)
        return nullptr;
    Animation &seq = CurrentSequence();
    if (field == txtEffect.value(3))
        return &seq.HSpeed;
    if (field == txtEffect.value(4))
        return &seq.VSpeed;
    if (field == txtprop.value(6))
        return &seq.StartLeft;
    if (field == txtprop.value(7))
        return &seq.StartTop;
    return nullptr;
}

void frmMain::StoreNumber(QLineEdit *field, qint16 &out)
{
    if (FieldNumber(field->text(), out)) {
        // A number the program put there (New, Open, another sequence shown)
        // is where the next edit begins, also while the field keeps the
        // focus: a toolbar command takes none.
        if (!field->isModified() && !takingBack)
            numberAtEdit_[field] = {CurrentAnimation, out};
        return;
    }
    // Out of range: while the user edits, the value from before the edit
    // stands, not the one the last keystroke that fitted gave.
    const auto start = numberAtEdit_.constFind(field);
    if (field->hasFocus() && start != numberAtEdit_.cend() && start->sequence == CurrentAnimation)
        out = start->value;
}

void frmMain::NumberField_LostFocus(QLineEdit *field)
{
    const qint16 *stored = StoredNumber(field);
    if (!stored)
        return;
    // What the field shows is what is saved: a text that reads as another
    // number (out of range, a fraction, trailing letters) shows the stored
    // number again. A blank field stands for 0.
    const QString text = field->text();
    double shown = 0;
    if (!text.trimmed().isEmpty() && !(ReadsAsNumber(text, &shown) && shown == *stored))
        field->setText(QString::number(*stored));
    numberAtEdit_[field] = {CurrentAnimation, *stored};
}

void frmMain::txtAnimSound_Change()
{
    ProjectDirty = true;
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
    txtprop[2]->setText(ColourText(c));
    QPalette p = Picture2->palette();
    p.setColor(QPalette::Window, QColor(int(c % 256), int((c / 256) % 256), int((c / 65536) % 256)));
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

    // A cancelled dialog changes nothing, the two folder pickers included
    // (they would otherwise store whatever folder happens to be current, or
    // empty the class-file directory).
    if (!confirmed)
        return;
    // Confirming makes the chosen file's folder current: that folder is the
    // default directory picked.
    const QString path = index == 4 ? QDir::currentPath() : cmDlg.FileName;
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
    case 6: txtOptions[2]->setText(GetDirectory(path)); break;
    case 7: txtCollSound->setText(path); break;
    case 8: txtEndImage->setText(path); break;
    case 9: txtAnimSound->setText(path); break;
    default: break;
    }
}

// --- URL history -------------------------------------------------------------

void frmMain::cmbCollision_Click()
{
    if (cmbCollision->currentIndex() == 2 && FramesShown > 0)
        frmURL::instance()->ShowDialog();
}

void frmMain::cmbURL_KeyPress(int &keyAscii)
{
    if (keyAscii != 13)
        return;
    const QString before = cmbURL->currentText();
    if (before.isEmpty())
        return;
    CommitUrl(cmbURL, before);
}

void frmMain::cmbEndURL_KeyPress(int &keyAscii)
{
    if (keyAscii != 13)
        return;
    const QString before = cmbEndURL->currentText();
    if (before.isEmpty())
        return;
    CommitUrl(cmbEndURL, before);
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
    if (CurrentFrame >= 1 && CurrentFrame <= seq.FrameCount()) {
        QString &link = seq.FrameList[CurrentFrame].LinkURL;
        if (link != text) {
            link = text;
            ProjectDirty = true;
        }
    }
    // An empty text is committed too and becomes an empty entry.
    CommitUrl(cmbFrameURL, text);
}

void frmMain::cmbURL_LostFocus() { int k = 13; cmbURL_KeyPress(k); }
void frmMain::cmbEndURL_LostFocus() { int k = 13; cmbEndURL_KeyPress(k); }
void frmMain::cmbFrameURL_LostFocus() { int k = 13; cmbFrameURL_KeyPress(k); }
void frmMain::cmbFrameURL_Click() { int k = 13; cmbFrameURL_KeyPress(k); }

void frmMain::CommitEditedField()
{
    // The window's focus child, also while a message or dialog is active.
    QWidget *f = focusWidget();
    if (!f)
        return;
    const auto in = [f](const QWidget *box) { return f == box || box->isAncestorOf(f); };
    if (in(cmbURL))
        cmbURL_LostFocus();
    else if (in(cmbEndURL))
        cmbEndURL_LostFocus();
    else if (in(cmbFrameURL))
        cmbFrameURL_LostFocus();
    else if (const int i = int(txtOptions.indexOf(qobject_cast<QLineEdit *>(f))); i >= 0)
        txtOptions_LostFocus(i);
    else if (StoredNumber(f))
        NumberField_LostFocus(static_cast<QLineEdit *>(f));
    // The other fields store every change as it is made.
}

namespace {

// Enter and leaving the box, for the three URL boxes. Keys and focus reach
// an editable combo box itself (its line edit only through the box), so
// this watches the boxes. Enter passes on after the commit; leaving is a
// move to another control of the window, not the window losing the focus
// or the box's own list opening (which takes the focus twice, the second
// time for a reason of its own).
class UrlBoxEvents : public QObject {
public:
    explicit UrlBoxEvents(frmMain *w) : QObject(w), w_(w) {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent *>(event)->key();
            if (key != Qt::Key_Return && key != Qt::Key_Enter)
                return false;
            int ascii = 13;
            if (watched == w_->cmbURL)
                w_->cmbURL_KeyPress(ascii);
            else if (watched == w_->cmbEndURL)
                w_->cmbEndURL_KeyPress(ascii);
            else if (watched == w_->cmbFrameURL)
                w_->cmbFrameURL_KeyPress(ascii);
            return false;
        }
        if (event->type() == QEvent::FocusOut) {
            const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
            if (reason == Qt::PopupFocusReason || reason == Qt::ActiveWindowFocusReason)
                return false;
            if (const auto *box = qobject_cast<QComboBox *>(watched)) {
                const QWidget *now = QApplication::focusWidget();
                if (now && box->view() && now->window() == box->view()->window())
                    return false;
            }
            if (watched == w_->cmbURL)
                w_->cmbURL_LostFocus();
            else if (watched == w_->cmbEndURL)
                w_->cmbEndURL_LostFocus();
            else if (watched == w_->cmbFrameURL)
                w_->cmbFrameURL_LostFocus();
        }
        return false;
    }

private:
    frmMain *w_;
};

} // namespace

void frmMain::WireUrlHistory()
{
    auto *events = new UrlBoxEvents(this);
    for (QComboBox *box : {cmbURL, cmbEndURL, cmbFrameURL}) {
        box->installEventFilter(events);
        // Addresses are kept as typed: no completion turns a typed
        // address into a longer history entry.
        box->setCompleter(nullptr);
    }
    // The collision list reports every pick, also of the entry already
    // chosen, so "Go To URL" picked again brings the dialog up again.
    connect(cmbCollision, &QComboBox::activated, this, [this] { cmbCollision_Click(); });
    // Enter in the frame-link box is its commit alone: the box must not
    // also report the entry it then shows as a pick, whose commit would
    // store that entry's letter case over the link as typed.
    cmbFrameURL->setDuplicatesEnabled(true);
}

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

// ---------------------------------------------------------------------------
// The plain record

namespace {

ComboValue ReadCombo(const QComboBox *c)
{
    ComboValue v;
    v.text = c->currentText();
    v.index = c->currentIndex();
    for (int i = 0; i < c->count(); ++i)
        v.items << c->itemText(i);
    return v;
}

ComboValue ReadList(const QListWidget *l)
{
    ComboValue v;
    v.index = l->currentRow();
    for (int i = 0; i < l->count(); ++i)
        v.items << l->item(i)->text();
    v.text = v.index >= 0 ? v.items.value(v.index) : QString();
    return v;
}

void ApplyCombo(QComboBox *c, const ComboValue &v)
{
    {
        const QSignalBlocker block(c);
        c->clear();
        c->addItems(v.items);
        c->setCurrentIndex(-1);
    }
    // The choice and text run the box's handlers, as a user's edit would.
    c->setCurrentIndex(v.index < c->count() ? v.index : -1);
    if (c->isEditable())
        c->setEditText(v.text);
}

void ApplyList(QListWidget *l, const ComboValue &v)
{
    {
        const QSignalBlocker block(l);
        l->clear();
        l->addItems(v.items);
        l->setCurrentRow(-1);
    }
    if (v.index >= 0 && v.index < l->count())
        l->setCurrentRow(v.index);
}

} // namespace

MainFields frmMain::ReadFields() const
{
    MainFields f;
    f.caption = windowTitle();
    for (int i = 0; i < 8; ++i)
        f.txtprop[i] = txtprop[i]->text();
    for (int i = 0; i < 6; ++i)
        f.txtEffect[i] = txtEffect[i]->text();
    for (int i = 0; i < 3; ++i) {
        f.txtOptions[i] = txtOptions[i]->text();
        f.chkOptions[i] = chkOptions[i]->isChecked();
    }
    f.txtSoundStop = txtSoundStop->text();
    f.cmbCollision = ReadCombo(cmbCollision);
    f.cmbWrap = ReadCombo(cmbWrap);
    f.cmbDirection[0] = ReadCombo(cmbDirection[0]);
    f.cmbDirection[1] = ReadCombo(cmbDirection[1]);
    f.cmbURL = ReadCombo(cmbURL);
    f.cmbFrameURL = ReadCombo(cmbFrameURL);
    f.cmbEndURL = ReadCombo(cmbEndURL);
    f.cmbPriority = ReadList(cmbPriority);
    f.cmbCurrentAnimation = ReadList(cmbCurrentAnimation);
    f.cmbRollover = ReadCombo(cmbRollover);
    f.cmbTransitions = ReadCombo(cmbTransitions);
    f.txtFadeDelay = txtFadeDelay->text();
    f.txtAnimSound = txtAnimSound->text();
    f.txtCollSound = txtCollSound->text();
    f.txtEndImage = txtEndImage->text();
    f.chkcntSpeed = chkcntSpeed->isChecked();
    f.chkcntDirection = chkcntDirection->isChecked();
    f.chkcntBehaviour = chkcntBehaviour->isChecked();
    f.chkcntSound = chkcntSound->isChecked();
    f.chkcntPause = chkcntPause->isChecked();
    f.txtcntDelay = txtcntDelay->text();
    f.txtcntIncrement = txtcntIncrement->text();
    f.opttweening = opttweening->isChecked();
    const QColor c = Picture2->palette().color(QPalette::Window);
    f.backColour[0] = c.red();
    f.backColour[1] = c.green();
    f.backColour[2] = c.blue();
    return f;
}

void frmMain::ApplyFields(const MainFields &f)
{
    setWindowTitle(f.caption);
    // The sequence first: its switch fills the sequence's fields, which the
    // record's values then replace (and write back to that sequence).
    ApplyList(cmbCurrentAnimation, f.cmbCurrentAnimation);
    ApplyList(cmbPriority, f.cmbPriority);
    for (int i = 0; i < 8; ++i)
        txtprop[i]->setText(f.txtprop[i]);
    for (int i = 0; i < 6; ++i)
        txtEffect[i]->setText(f.txtEffect[i]);
    for (int i = 0; i < 3; ++i) {
        txtOptions[i]->setText(f.txtOptions[i]);
        chkOptions[i]->setChecked(f.chkOptions[i]);
    }
    txtSoundStop->setText(f.txtSoundStop);
    ApplyCombo(cmbCollision, f.cmbCollision);
    ApplyCombo(cmbWrap, f.cmbWrap);
    ApplyCombo(cmbDirection[0], f.cmbDirection[0]);
    ApplyCombo(cmbDirection[1], f.cmbDirection[1]);
    ApplyCombo(cmbURL, f.cmbURL);
    ApplyCombo(cmbFrameURL, f.cmbFrameURL);
    ApplyCombo(cmbEndURL, f.cmbEndURL);
    ApplyCombo(cmbRollover, f.cmbRollover);
    ApplyCombo(cmbTransitions, f.cmbTransitions);
    txtFadeDelay->setText(f.txtFadeDelay);
    txtAnimSound->setText(f.txtAnimSound);
    txtCollSound->setText(f.txtCollSound);
    txtEndImage->setText(f.txtEndImage);
    chkcntSpeed->setChecked(f.chkcntSpeed);
    chkcntDirection->setChecked(f.chkcntDirection);
    chkcntBehaviour->setChecked(f.chkcntBehaviour);
    chkcntSound->setChecked(f.chkcntSound);
    chkcntPause->setChecked(f.chkcntPause);
    txtcntDelay->setText(f.txtcntDelay);
    txtcntIncrement->setText(f.txtcntIncrement);
    opttweening->setChecked(f.opttweening);
    QPalette p = Picture2->palette();
    p.setColor(QPalette::Window, QColor(f.backColour[0], f.backColour[1], f.backColour[2]));
    Picture2->setPalette(p);
}
