#pragma once
// Shared test fixtures: a fresh program directory and a recorder that
// answers message boxes and modal dialogs.
#include "platform/messages.h"

#include <QByteArray>
#include <QList>
#include <QTemporaryDir>
#include <memory>

// Writes bytes to path, making its folders first; false when that failed.
bool WriteFileBytes(const QString &path, const QByteArray &bytes);
// A file's bytes; empty when it cannot be read.
QByteArray ReadFileBytes(const QString &path);

// Points the program directory at a new temporary directory for one test.
class ProgramDirFixture {
public:
    ProgramDirFixture();
    ~ProgramDirFixture();
    QString path() const { return dir_->path(); }
    QString file(const QString &name) const { return dir_->filePath(name); }
    // Writes bytes to a file of that name in the directory and gives its
    // path; a test cannot go on without it, so a failure stops the run.
    QString writeFile(const QString &name, const QByteArray &bytes) const;
private:
    std::unique_ptr<QTemporaryDir> dir_;
};

// Records every message box and answers from a queue (Ok/first answer when empty).
class MessageRecorder {
public:
    MessageRecorder();
    ~MessageRecorder();
    QList<MessageRecord> messages;
    QList<int> answers;  // answers given in turn
private:
};
