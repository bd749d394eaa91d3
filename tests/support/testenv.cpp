/*
 * Gives a test its own program directory and scripted answers to message boxes, both installed
 * through program-wide hooks. The fixtures set those hooks when built and reset the program
 * directory and message handler when destroyed, so they must outlive the code under test.
 */
#include "support/testenv.h"

#include "shell/globals.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

bool WriteFileBytes(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

QByteArray ReadFileBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

ProgramDirFixture::ProgramDirFixture() : dir_(std::make_unique<QTemporaryDir>())
{
    SetProgramDir(dir_->path());
    IniFile = dir_->filePath(QStringLiteral("velk.ini"));
}

QString ProgramDirFixture::writeFile(const QString &name, const QByteArray &bytes) const
{
    const QString path = file(name);
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
    return path;
}

ProgramDirFixture::~ProgramDirFixture()
{
    SetProgramDir(QString());
}

MessageRecorder::MessageRecorder()
{
    // The handler holds this, so the destructor has to take it out before the lists go.
    SetMessageHandler([this](const MessageRecord &rec) {
        messages << rec;
        // With answers {No, Cancel} the first two boxes get those, and a third falls to the
        // switch.
        if (!answers.isEmpty())
            return answers.takeFirst();
        switch (rec.buttons()) {
        case Msg::YesNo:
        case Msg::YesNoCancel: return int(Msg::Yes);
        case Msg::RetryCancel: return int(Msg::Retry);
        case Msg::AbortRetryIgnore: return int(Msg::Abort);
        default: return int(Msg::Ok);
        }
    });
}

MessageRecorder::~MessageRecorder()
{
    SetMessageHandler({});
}
