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
    // The viewer may be a script that starts programs of its own, which a
    // signal to the viewer alone would leave running. So a small shell leads
    // a process group of its own with the viewer in it, and ends the whole
    // group when it is told to (Stop) or when the program ends however it
    // ends, a kill -9 too (the parent-death signal survives the shell's start).
    const pid_t parent = ::getpid();
    process_->setChildProcessModifier([parent] {
        ::setpgid(0, 0);
        ::prctl(PR_SET_PDEATHSIG, SIGTERM);
        if (::getppid() != parent)
            ::_exit(1);  // the program ended before the request was made
    });
    static const QString watcher = QStringLiteral(
        "trap 'trap \"\" TERM HUP INT; { kill -TERM 0; (sleep 2; kill -KILL 0) & wait \"$v\"; kill -KILL 0; } 2>/dev/null' TERM HUP INT\n"
        "\"$0\" \"$@\" & v=$!\n"
        "wait \"$v\"\n");
    // A full path never reads as one of the viewer's options.
    process_->start(QStringLiteral("/bin/sh"),
                    {QStringLiteral("-c"), watcher, program, QFileInfo(page_).absoluteFilePath()});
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
        // The shell leads the viewer's group; until it is reaped its id names
        // that group and no other.
        const pid_t group = pid_t(process_->processId());
        if (group > 0)
            ::kill(-group, SIGTERM);
        if (!process_->waitForFinished(4000)) {
            if (group > 0)
                ::kill(-group, SIGKILL);
            process_->kill();
            process_->waitForFinished(2000);
        }
    }
    delete process_;
    process_ = nullptr;
}
