/*
 * Builds a tmpfs of a chosen size inside a private mount namespace, so tests meet a real ENOSPC.
 * EnterPrivateMounts() has to run first: it leaves its outcome in one shared string, and each
 * FullDisk constructor copies that string and mounts only when it is empty. fill() then uses up
 * the space with one hidden filler file, which unfill() deletes and entries() leaves out.
 */
#include "support/fulldisk.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

namespace {
QString lastError(const char *what)
{
    return QStringLiteral("%1: %2").arg(QLatin1String(what), QString::fromLocal8Bit(std::strerror(errno)));
}
QString &namespaceFailure()
{
    // Until EnterPrivateMounts() has run this text is the failure, so a FullDisk made too early
    // reports it and mounts nothing.
    static QString failure = QStringLiteral("EnterPrivateMounts() was not called");
    return failure;
}
const char *const FillerName = ".filler";
} // namespace

namespace {
bool writeProcFile(const char *path, const QByteArray &text)
{
    const int fd = ::open(path, O_WRONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool ok = ::write(fd, text.constData(), size_t(text.size())) == text.size();
    ::close(fd);
    return ok;
}

// Without the right to mount: a user namespace of its own, where this user
// is root and may mount a tmpfs.
bool enterUserNamespace()
{
    // Both ids are read before unshare(), since inside the new namespace they read as the overflow
    // id until the maps are written.
    const QByteArray uid = QByteArray::number(::getuid()), gid = QByteArray::number(::getgid());
    if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0)
        return false;
    // The kernel refuses an unprivileged gid_map write until setgroups is denied.
    writeProcFile("/proc/self/setgroups", "deny");
    return writeProcFile("/proc/self/uid_map", "0 " + uid + " 1") && writeProcFile("/proc/self/gid_map", "0 " + gid + " 1");
}
} // namespace

QString EnterPrivateMounts()
{
    if (::unshare(CLONE_NEWNS) != 0) {
        const QString failure = lastError("unshare(CLONE_NEWNS)");
        if (!enterUserNamespace())
            return namespaceFailure() = failure + QStringLiteral(", and ") + lastError("a user namespace");
    }
    // Nothing mounted here is seen outside this program.
    if (::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
        return namespaceFailure() = lastError("making / private");
    return namespaceFailure() = QString();
}

FullDisk::FullDisk(qint64 size)
{
    failure_ = namespaceFailure();
    if (!failure_.isEmpty())
        return;
    if (!dir_.isValid()) {
        failure_ = QStringLiteral("no temporary directory");
        return;
    }
    const QByteArray options = "size=" + QByteArray::number(size) + ",mode=0755";
    if (::mount("tmpfs", QFile::encodeName(dir_.path()).constData(), "tmpfs", 0, options.constData()) != 0) {
        failure_ = lastError("mount -t tmpfs");
        return;
    }
    mounted_ = true;
}

FullDisk::~FullDisk()
{
    // MNT_DETACH works even with files still open. This body runs before dir_ is destroyed, so the
    // folder is unmounted by the time it is removed.
    if (mounted_)
        ::umount2(QFile::encodeName(dir_.path()).constData(), MNT_DETACH);
}

bool FullDisk::put(const QString &name, const QByteArray &bytes) const
{
    QDir().mkpath(QFileInfo(file(name)).path());
    QFile f(file(name));
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size() && f.flush();
}

bool FullDisk::fill(qint64 freeBytes)
{
    const QByteArray name = QFile::encodeName(file(QLatin1String(FillerName)));
    const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    static const char page[4096] = {};
    // A second fill() appends to the filler already there, so counting starts at its present
    // length.
    qint64 size = ::lseek(fd, 0, SEEK_END);
    for (;;) {
        const ssize_t n = ::write(fd, page, sizeof page);
        if (n <= 0)
            break;
        size += n;
    }
    // Read before close(), which may change errno.
    const bool full = errno == ENOSPC;
    // With size 1048576 and freeBytes 10000, two whole pages (8192 bytes) are given back and
    // 1040384 are kept.
    const qint64 keep = qMax<qint64>(0, size - (freeBytes / 4096) * 4096);
    const bool ok = full && ::ftruncate(fd, keep) == 0;
    ::close(fd);
    return ok;
}

void FullDisk::unfill()
{
    QFile::remove(file(QLatin1String(FillerName)));
}

QStringList FullDisk::entries(const QString &dir) const
{
    QStringList names = QDir(dir.isEmpty() ? path() : file(dir))
                            .entryList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    names.removeAll(QLatin1String(FillerName));
    return names;
}
