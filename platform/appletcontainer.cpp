/*
 * Shows a page's applet by running the external Java applet viewer as a child process, which Start
 * launches and Stop or the destructor ends.
 */
#include "platform/appletcontainer.h"

#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

AppletContainer::~AppletContainer() = default;

AppletViewerContainer::AppletViewerContainer(QObject *parent) : QObject(parent) {}

AppletViewerContainer::~AppletViewerContainer()
{
    Stop();
}

QString AppletViewerContainer::ViewerProgram()
{
    return QStandardPaths::findExecutable(QStringLiteral("appletviewer"));
}

bool AppletViewerContainer::Ready() const
{
    return !ViewerProgram().isEmpty();
}

bool AppletViewerContainer::Start()
{
    // Ends a viewer still running, so a container has at most one. If anything below fails,
    // process_ is null again.
    Stop();
    const QString program = ViewerProgram();
    if (program.isEmpty() || page_.isEmpty())
        return false;
    process_ = new QProcess(this);
    process_->setProcessChannelMode(QProcess::ForwardedChannels);
    // A full path never reads as one of the viewer's options.
    process_->start(program, {QFileInfo(page_).absoluteFilePath()});
    if (!process_->waitForStarted(5000)) {
        delete process_;
        process_ = nullptr;
        return false;
    }
    return true;
}

void AppletViewerContainer::Stop()
{
    if (!process_)
        return;
    if (process_->state() != QProcess::NotRunning) {
        process_->terminate();
        // Gives the viewer two seconds to quit by itself before killing it; the second wait lets
        // the killed process finish before its object is deleted.
        if (!process_->waitForFinished(2000)) {
            process_->kill();
            process_->waitForFinished(2000);
        }
    }
    delete process_;
    process_ = nullptr;
}
