#include "platform/appletcontainer.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

#include <csignal>
#include <sys/prctl.h>
#include <unistd.h>

AppletContainer::~AppletContainer() = default;

AppletViewerContainer::AppletViewerContainer(QObject *parent) : QObject(parent)
{
    // The program's windows are not destroyed when it ends, so the viewer
    // is stopped as the event loop finishes.
    if (QCoreApplication *app = QCoreApplication::instance())
        connect(app, &QCoreApplication::aboutToQuit, this, &AppletViewerContainer::Stop);
}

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
    Stop();
    const QString program = ViewerProgram();
    if (program.isEmpty() || page_.isEmpty())
        return false;
    process_ = new QProcess(this);
    process_->setProcessChannelMode(QProcess::ForwardedChannels);
    // A program that ends without stopping it (killed, crashed) takes the
    // viewer with it.
    const pid_t parent = ::getpid();
    process_->setChildProcessModifier([parent] {
        ::prctl(PR_SET_PDEATHSIG, SIGTERM);
        if (::getppid() != parent)
            ::_exit(1);  // the program ended before the request was made
    });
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
        if (!process_->waitForFinished(2000)) {
            process_->kill();
            process_->waitForFinished(2000);
        }
    }
    delete process_;
    process_ = nullptr;
}
