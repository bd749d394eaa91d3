#include "platform/filewrite.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QString errnoText(int err)
{
    return QString::fromLocal8Bit(std::strerror(err));
}

// The file a write to path replaces: a symbolic link stays a link.
QString resolvedTarget(const QString &path)
{
    const QFileInfo info(path);
    if (info.isSymLink()) {
        const QString target = info.canonicalFilePath();
        if (!target.isEmpty())
            return target;
    }
    return path;
}

} // namespace

FileReplacer::FileReplacer(const QString &path, Durability durability)
    : target_(resolvedTarget(path)), durability_(durability)
{
}

FileReplacer::~FileReplacer()
{
    cancel();
}

bool FileReplacer::fail(int err)
{
    if (!failed_)
        error_ = errnoText(err);
    failed_ = true;
    return false;
}

bool FileReplacer::open()
{
    if (fd_ >= 0 || failed_)
        return !failed_;
    if (target_.isEmpty())
        return fail(ENOENT);
    const QByteArray target = QFile::encodeName(target_);
    struct stat old {};
    const bool existed = ::stat(target.constData(), &old) == 0;
    if (existed && !S_ISREG(old.st_mode))
        return fail(S_ISDIR(old.st_mode) ? EISDIR : EINVAL);
    // A file the user may not write stays so, although its folder would let it be replaced.
    if (existed && ::access(target.constData(), W_OK) != 0)
        return fail(errno);
    const qsizetype slash = target.lastIndexOf('/');
    const QByteArray dir = target.left(slash + 1);
    const QByteArray name = target.mid(slash + 1).left(200);  // room for the suffix within a name's limit
    // A hidden name beside the target, so the rename stays on one file system.
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QByteArray candidate = dir + '.' + name + '.'
            + QByteArray::number(QRandomGenerator::global()->generate(), 36) + ".new";
        const int fd = ::open(candidate.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) {
            fd_ = fd;
            temp_ = candidate;
            break;
        }
        if (errno != EEXIST)
            return fail(errno);
    }
    if (fd_ < 0)
        return fail(EEXIST);
    // A replaced file keeps its permissions; a new one gets 0666 less the umask.
    if (existed && ::fchmod(fd_, old.st_mode & 07777) != 0) {
        fail(errno);
        cancel();
        return false;
    }
    return true;
}

namespace {
constexpr qsizetype BufferSize = 64 * 1024;
}

bool FileReplacer::write(const char *data, qsizetype n)
{
    if (failed_ || fd_ < 0)
        return failed_ ? false : fail(EBADF);
    if (buffer_.size() + n <= BufferSize) {
        buffer_.append(data, n);
        return true;
    }
    if (!flushBuffer())
        return false;
    if (n >= BufferSize)
        return writeOut(data, n);
    buffer_.append(data, n);
    return true;
}

bool FileReplacer::flushBuffer()
{
    const bool ok = writeOut(buffer_.constData(), buffer_.size());
    buffer_.clear();
    return ok;
}

bool FileReplacer::writeOut(const char *data, qsizetype n)
{
    while (n > 0) {
        const ssize_t done = ::write(fd_, data, size_t(n));
        if (done < 0) {
            if (errno == EINTR)
                continue;
            return fail(errno);
        }
        if (done == 0)
            return fail(ENOSPC);
        data += done;
        n -= done;
    }
    return true;
}

bool FileReplacer::commit()
{
    if (failed_ || fd_ < 0) {
        if (!failed_)
            fail(EBADF);
        cancel();
        return false;
    }
    // A delayed write error surfaces at the sync or the close at the latest.
    bool ok = flushBuffer();
    if (ok && durability_ == Durability::Synced && ::fsync(fd_) != 0 && errno != EINVAL && errno != EROFS)
        ok = fail(errno);
    if (::close(fd_) != 0 && ok)
        ok = fail(errno);
    fd_ = -1;
    if (ok && ::rename(temp_.constData(), QFile::encodeName(target_).constData()) != 0)
        ok = fail(errno);
    if (!ok) {
        cancel();
        return false;
    }
    // The folder is not synced: after a crash it holds the old file or the new
    // one, each of them whole.
    temp_.clear();
    return true;
}

void FileReplacer::cancel()
{
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
    if (!temp_.isEmpty()) {
        ::unlink(temp_.constData());
        temp_.clear();
    }
    buffer_.clear();
}

bool WriteFileReplacing(const QString &path, const QByteArray &data, QString *error, Durability durability)
{
    FileReplacer file(path, durability);
    const bool ok = file.open() && file.write(data) && file.commit();
    if (!ok && error)
        *error = file.errorString();
    return ok;
}

bool CopyFileReplacing(const QString &source, const QString &target, QString *error, Durability durability)
{
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly)) {
        if (error)
            *error = in.errorString();
        return false;
    }
    FileReplacer out(target, durability);
    bool ok = out.open();
    QByteArray block(64 * 1024, Qt::Uninitialized);
    while (ok) {
        const qint64 n = in.read(block.data(), block.size());
        if (n < 0) {
            if (error)
                *error = in.errorString();
            return false;
        }
        if (n == 0)
            break;
        ok = out.write(block.constData(), n);
    }
    ok = ok && out.commit();
    if (!ok && error)
        *error = out.errorString();
    return ok;
}
