#pragma once
// Whole-file writes that never leave a half-written file behind: the content
// goes to a new file beside the target, is written, flushed and synced with
// every step checked, and only then renamed over the target. On any failure
// the new file is removed and the old one (if any) stays byte for byte.
#include <QByteArray>
#include <QString>

// Whether the new file is synced to the disk before the rename. Either way
// a reader sees the old file or the whole new one; the sync is for a crash
// or power loss, and costs time. Files the program makes again from the
// project (the temporary directory, working copies, an exported GIF) go
// unsynced; the project, the settings and other files of the user's own
// are synced.
enum class Durability { Synced, Unsynced };

class FileReplacer {
public:
    // Writes to a new file beside path (a symbolic link's target is the file replaced).
    explicit FileReplacer(const QString &path, Durability durability = Durability::Synced);
    ~FileReplacer();  // an uncommitted new file is removed
    FileReplacer(const FileReplacer &) = delete;
    FileReplacer &operator=(const FileReplacer &) = delete;

    bool open();
    // All n bytes are taken (small pieces are gathered first), or false;
    // a failure of a gathered piece shows at the latest in commit().
    bool write(const char *data, qsizetype n);
    bool write(const QByteArray &data) { return write(data.constData(), data.size()); }
    // Syncs and closes the new file and renames it over the target; false
    // (the target untouched) when any step fails or an earlier one did.
    bool commit();
    void cancel();
    // Why the last step failed ("" when none did).
    QString errorString() const { return error_; }

private:
    bool fail(int err);
    bool writeOut(const char *data, qsizetype n);
    bool flushBuffer();
    QString target_;
    Durability durability_;
    QByteArray buffer_;  // small pieces gathered into whole writes
    QByteArray temp_;
    int fd_ = -1;
    bool failed_ = false;
    QString error_;
};

// Replaces the file's content with data, only once all of it is written;
// false (the old file, if any, left in place) when that fails.
bool WriteFileReplacing(const QString &path, const QByteArray &data, QString *error = nullptr,
                        Durability durability = Durability::Synced);

// Copies source's bytes to target the same way: target is either the old
// file or the whole copy, never part of it.
bool CopyFileReplacing(const QString &source, const QString &target, QString *error = nullptr,
                       Durability durability = Durability::Synced);
