#pragma once
// A small file system that really runs out of space: a tmpfs mounted in the
// test program's own mount namespace, so the kernel itself answers ENOSPC.
#include <QString>
#include <QTemporaryDir>

// Gives the program a private mount namespace; call first in main, while
// it is the only thread (the namespace is a thread's). "" when it worked,
// else why not.
QString EnterPrivateMounts();

class FullDisk {
public:
    explicit FullDisk(qint64 size = 1024 * 1024);
    ~FullDisk();
    // "" once mounted, else why it could not be.
    QString failure() const { return failure_; }
    QString path() const { return dir_.path(); }
    QString file(const QString &name) const { return dir_.filePath(name); }
    // Writes a file on the disk as any tool would (the disk must not be full).
    bool put(const QString &name, const QByteArray &bytes) const;
    // Takes every free block but freeBytes (rounded down to whole pages).
    bool fill(qint64 freeBytes = 0);
    // Gives the filled space back.
    void unfill();
    // Names of the files in the directory, hidden ones too.
    QStringList entries(const QString &dir = QString()) const;

private:
    QTemporaryDir dir_;
    QString failure_;
    bool mounted_ = false;
};
