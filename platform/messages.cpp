#include "platform/messages.h"

#include <QDialog>
#include <QGridLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTextBoundaryFinder>

namespace {
MessageHandler messageHandler;
ModalHandler modalHandler;
bool unattended = false;

QMessageBox::Icon toIcon(int icon)
{
    switch (icon) {
    case Msg::Critical: return QMessageBox::Critical;
    case Msg::Question: return QMessageBox::Question;
    case Msg::Exclamation: return QMessageBox::Warning;
    case Msg::Information: return QMessageBox::Information;
    default: return QMessageBox::NoIcon;
    }
}

// The answer that does nothing more: Cancel, No or Abort.
int unattendedAnswer(const MessageRecord &rec)
{
    switch (rec.buttons()) {
    case Msg::OkCancel:
    case Msg::YesNoCancel:
    case Msg::RetryCancel: return Msg::Cancel;
    case Msg::AbortRetryIgnore: return Msg::Abort;
    case Msg::YesNo: return Msg::No;
    default: return Msg::Ok;
    }
}

// The box grows no wider than a part of the screen and wraps its text only
// where a line may break: a longer run without such a place (a long file
// name) would be cut off at the box's edge. Such a run gets a zero-width
// place to wrap every few dozen characters.
QString WrappableText(const QString &text)
{
    constexpr qsizetype longestRun = 40;
    QTextBoundaryFinder breaks(QTextBoundaryFinder::Line, text);
    QString out;
    out.reserve(text.size() + text.size() / longestRun);
    qsizetype run = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        breaks.setPosition(i);
        if (breaks.isAtBoundary()) {
            run = 0;
        } else if (run >= longestRun && !text[i].isLowSurrogate() && !text[i].isMark()) {
            out += QChar(0x200B);
            run = 0;
        }
        out += text[i];
        ++run;
    }
    return out;
}

// A text taller than the screen has room for (a long list of files) is shown
// in a scrolling area, so that the box and its buttons stay on the screen.
void FitToScreen(QMessageBox &box)
{
    auto *label = box.findChild<QLabel *>(QStringLiteral("qt_msgbox_label"));
    auto *grid = qobject_cast<QGridLayout *>(box.layout());
    const QScreen *screen = box.screen();
    if (!label || !grid || !screen)
        return;
    const QRect avail = screen->availableGeometry();
    const int room = avail.height() / 2;
    // The width the box would give its text: its lines whole, up to about half the screen.
    label->setWordWrap(false);
    const int width = qMin(label->sizeHint().width(), qMin(avail.width() / 2, 500));
    label->setWordWrap(true);
    if (label->heightForWidth(width) <= room)
        return;
    auto *scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("messageText"));
    scroll->setAccessibleName(box.windowTitle());
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    scroll->setWidgetResizable(true);
    delete grid->replaceWidget(label, scroll);
    scroll->setWidget(label);
    scroll->setFixedSize(width + scroll->verticalScrollBar()->sizeHint().width(), room);
}
} // namespace

int ShowMessageBox(const QString &text, int style, const QString &title)
{
    MessageRecord rec{text, style, title};
    if (unattended) {
        qWarning("%s: %s", qPrintable(rec.title), qPrintable(rec.text));
        return unattendedAnswer(rec);
    }
    if (messageHandler)
        return messageHandler(rec);

    QMessageBox box(toIcon(rec.icon()), rec.title, WrappableText(rec.text));
    struct Choice { QString caption; int answer; };
    QList<Choice> choices;
    switch (rec.buttons()) {
    case Msg::OkCancel: choices = {{"OK", Msg::Ok}, {"Cancel", Msg::Cancel}}; break;
    case Msg::AbortRetryIgnore: choices = {{"&Abort", Msg::Abort}, {"&Retry", Msg::Retry}, {"&Ignore", Msg::Ignore}}; break;
    case Msg::YesNoCancel: choices = {{"&Yes", Msg::Yes}, {"&No", Msg::No}, {"Cancel", Msg::Cancel}}; break;
    case Msg::YesNo: choices = {{"&Yes", Msg::Yes}, {"&No", Msg::No}}; break;
    case Msg::RetryCancel: choices = {{"&Retry", Msg::Retry}, {"Cancel", Msg::Cancel}}; break;
    default: choices = {{"OK", Msg::Ok}}; break;
    }
    QList<QPushButton *> buttons;
    for (const Choice &c : choices) {
        const bool reject = c.answer == Msg::Cancel || (rec.buttons() == Msg::OkOnly);
        buttons << box.addButton(c.caption, reject ? QMessageBox::RejectRole : QMessageBox::AcceptRole);
    }
    box.setDefaultButton(buttons.first());
    FitToScreen(box);
    box.exec();
    // The session ended while the box waited: nobody answered it.
    if (unattended)
        return unattendedAnswer(rec);
    const int at = int(buttons.indexOf(static_cast<QPushButton *>(box.clickedButton())));
    if (at < 0) // closed by its close box or Escape
        return choices.last().answer == Msg::Cancel ? int(Msg::Cancel) : choices.first().answer;
    return choices[at].answer;
}

int ShowModal(QDialog *dialog)
{
    if (unattended)
        return QDialog::Rejected;
    if (modalHandler)
        return modalHandler(dialog);
    return dialog->exec();
}

void SetMessageHandler(MessageHandler handler) { messageHandler = std::move(handler); }
void SetModalHandler(ModalHandler handler) { modalHandler = std::move(handler); }

void SetUnattended(bool on) { unattended = on; }
bool Unattended() { return unattended; }
