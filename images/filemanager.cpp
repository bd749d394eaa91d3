/*
 * Computes lists, texts and target paths for the file manager without touching a widget. Folder
 * listings go through one sorted directory read, which the file list then narrows by wildcard
 * pattern. The import target is worked out by comparing file contents, so an equal file is reused
 * and a different one is left alone. Nothing is kept between calls; the functions only read the
 * disk and return values.
 */
#include "images/filemanager.h"

#include "shell/files.h"
#include "shell/globals.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

// An empty dir gives an empty list at once, because QDir takes an empty path as the current folder
// and would list that instead.
QStringList sortedEntries(const QString &dir, QDir::Filters filters)
{
    if (dir.isEmpty())
        return {};
    // QDir::Hidden is left out, so dot files stay out of the lists.
    return QDir(dir).entryList(filters | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
}

// Compares sizes before opening anything, so files of different length cost no reading. Equal
// sizes are then read in step, 65536 bytes at a time, which keeps large files out of memory. A
// file that cannot be opened counts as different.
bool sameBytes(const QString &a, const QString &b)
{
    QFile fa(a), fb(b);
    if (fa.size() != fb.size() || !fa.open(QIODevice::ReadOnly) || !fb.open(QIODevice::ReadOnly))
        return false;
    constexpr qint64 chunk = 1 << 16;
    while (!fa.atEnd()) {
        if (fa.read(chunk) != fb.read(chunk))
            return false;
    }
    return fb.atEnd();
}

} // namespace

QString PatternForType(int itemData, const QString &current)
{
    switch (itemData) {
    case 0: return QStringLiteral("*.*");
    case 1: return QStringLiteral("*.gif");
    case 2: return QStringLiteral("*.jpg");
    default: return current;
    }
}

bool MatchesPattern(const QString &name, const QString &pattern)
{
    const QStringList parts = pattern.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    if (parts.isEmpty())
        return true;
    for (QString part : parts) {
        part = part.trimmed();
        // Blanks around a part are dropped, so "*.gif; *.jpg" works. A part of blanks alone
        // matches every name.
        if (part.isEmpty() || part == QLatin1String("*.*") || part == QLatin1String("*"))
            return true;
        if (WildcardMatches(name, part))
            return true;
    }
    return false;
}

QStringList ListMatchingFiles(const QString &dir, const QString &pattern)
{
    QStringList names;
    for (const QString &name : sortedEntries(dir, QDir::Files)) {
        if (MatchesPattern(name, pattern))
            names << name;
    }
    return names;
}

QStringList ListSubdirectories(const QString &dir)
{
    return sortedEntries(dir, QDir::Dirs);
}

QStringList DriveList()
{
    QStringList drives{QStringLiteral("/")};
    const QString home = QDir::cleanPath(QDir::homePath());
    if (!home.isEmpty() && home != drives.first())
        drives << home;
    return drives;
}

QString DriveOfPath(const QStringList &drives, const QString &path)
{
    const QString clean = QDir::cleanPath(path);
    QString best = QStringLiteral("/");
    for (const QString &drive : drives) {
        const QString d = QDir::cleanPath(drive);
        // The slash added to the drive keeps "/home/u" from holding "/home/u2/pics"; "/" already
        // ends in one and is used as it is.
        const bool inside = clean == d || clean.startsWith(d.endsWith(QLatin1Char('/')) ? d : d + QLatin1Char('/'));
        if (inside && d.size() > best.size())
            best = d;
    }
    return best;
}

QString SizeCaption(const QString &caption, qint64 value)
{
    return caption + (value >= 0 ? QStringLiteral(" ") : QString()) + QString::number(value);
}

bool CanPreview(const QString &path)
{
    if (!QFileInfo(path).isFile() || !FileExists(path))
        return false;
    const QString ext = LastExtension(path).toLower();
    return ext == QLatin1String("gif") || ext == QLatin1String("jpg");
}

QString DeletePrompt(const QString &path)
{
    return QStringLiteral("Are you sure you want to delete the file ") + path + QStringLiteral("?");
}

QString SaveFirstText()
{
    return QStringLiteral("Please save this animation, so ") + ProgramTitle
           + QStringLiteral(" can resolve relative references.");
}

QString ImportFailedText(const QString &path)
{
    return QStringLiteral("Unable to Import File ") + path
           + QStringLiteral(". Please make sure that it is a valid GIF89a File.");
}

QString ImportCopyFailedText(const QString &path)
{
    return QStringLiteral("Unable to Import File ") + path
           + QStringLiteral(". Its frames could not be copied into the folder of the project.");
}

QString ImportCopyTarget(const QString &projectPath, const QString &frameFile)
{
    const QString dir = GetDirectory(projectPath);
    const QString name = GetFileName(frameFile);
    const QString target = JoinPath(dir, name);
    const QFileInfo existing(target);
    if (!existing.exists())
        return target;
    // Canonical paths are compared first, so the frame file reached through a link is recognised
    // without reading it.
    if (existing.isFile()
        && (existing.canonicalFilePath() == QFileInfo(frameFile).canonicalFilePath() || sameBytes(target, frameFile)))
        return target;

    // Only the last extension is split off: "my.anim.gif" is tried as "my.anim_2.gif", then
    // "my.anim_3.gif". A folder bearing the name is also stepped over. A numbered file with the
    // same bytes is returned again, so repeated imports do not pile up copies.
    const QFileInfo info(name);
    const QString base = info.completeBaseName();
    const QString suffix = info.suffix().isEmpty() ? QString() : QLatin1Char('.') + info.suffix();
    for (int k = 2;; ++k) {
        const QString candidate = JoinPath(dir, base + QLatin1Char('_') + QString::number(k) + suffix);
        const QFileInfo c(candidate);
        if (!c.exists())
            return candidate;
        if (c.isFile() && sameBytes(candidate, frameFile))
            return candidate;
    }
}
