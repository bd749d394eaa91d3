#include "platform/help.h"

#include <QApplication>
#include <QDesktopServices>
#include <QFileInfo>
#include <QKeyEvent>
#include <QPointer>
#include <QUrl>
#include <QVariant>
#include <QWidget>

namespace {
const char *ContextProperty = "HelpContextID";

QString helpFile;
HelpRequest lastRequest;
int requestCount = 0;
std::function<bool(const QString &)> opener;

class HelpKeyFilter : public QObject {
public:
    using QObject::QObject;
protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress || static_cast<QKeyEvent *>(event)->key() != Qt::Key_F1)
            return false;
        // Act only once the key has come up to the window unhandled, so a
        // control with F1 handling of its own keeps it.
        auto *w = qobject_cast<QWidget *>(watched);
        if (!w || !w->isWindow())
            return false;
        QWidget *focus = QApplication::focusWidget();
        // A focused control in another window is ignored; the context search then starts at the
        // window itself.
        const QWidget *target = focus && focus->window() == w ? focus : w;
        ShowHelp(HelpFile(), HelpContextOf(target));
        return true;
    }
};

// Becomes null when the application object deletes the filter, so InstallHelpKey can then install
// a new one.
QPointer<HelpKeyFilter> filter;
} // namespace

void SetHelpFile(const QString &path) { helpFile = path; }

QString HelpFile() { return helpFile; }

void ShowHelp(const QString &file, int context)
{
    // Recorded and counted before the file is checked, so a request without a usable file still
    // shows up, with handedOver false.
    lastRequest = HelpRequest{file, context, false};
    ++requestCount;
    if (file.isEmpty() || !QFileInfo(file).isFile())
        return;
    lastRequest.handedOver = opener ? opener(file) : QDesktopServices::openUrl(QUrl::fromLocalFile(file));
}

HelpRequest LastHelpRequest() { return lastRequest; }

int HelpRequestCount() { return requestCount; }

void SetHelpContext(QWidget *control, int context)
{
    if (control)
        control->setProperty(ContextProperty, context);
}

int HelpContextOf(const QWidget *control)
{
    for (const QWidget *w = control; w; w = w->parentWidget()) {
        // A control without the property yields 0, so 0 means that the search goes on with the
        // parent.
        const int c = w->property(ContextProperty).toInt();
        if (c != 0)
            return c;
    }
    return 0;
}

void InstallHelpKey()
{
    if (filter || !qApp)
        return;
    filter = new HelpKeyFilter(qApp);
    qApp->installEventFilter(filter);
}

void SendHelpKey()
{
    InstallHelpKey();
    QWidget *target = QApplication::focusWidget();
    if (!target)
        target = QApplication::activeWindow();
    if (!target) {
        ShowHelp(HelpFile(), 0);
        return;
    }
    QKeyEvent press(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
    QApplication::sendEvent(target, &press);
}

void SetHelpOpener(std::function<bool(const QString &)> o) { opener = std::move(o); }
