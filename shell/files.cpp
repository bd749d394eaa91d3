#include "shell/files.h"

#include "shell/globals.h"
#include "shell/utility.h"

#include <QDir>
#include <QFileInfo>
#include <QProcessEnvironment>
#include <QRegularExpression>

namespace {
const QChar Sep = QLatin1Char('/');

bool hasWildcard(const QString &s)
{
    return s.contains(QLatin1Char('*')) || s.contains(QLatin1Char('?'));
}

bool isReadableFile(const QString &path)
{
    const QFileInfo info(path);
    return info.isFile() && info.isReadable();
}

// The file name and its position in path.
qsizetype nameStart(const QString &path)
{
    return path.lastIndexOf(Sep) + 1;
}

// A wildcard pattern as an expression. Only "*" and "?" are wildcards: "["
// and "]" are ordinary characters of a file name, escaped with the rest.
QRegularExpression wildcardExpression(const QString &pattern)
{
    QString rx;
    rx.reserve(pattern.size() * 2 + 2);
    for (const QChar c : pattern) {
        if (c == QLatin1Char('*'))
            rx += QStringLiteral(".*");
        else if (c == QLatin1Char('?'))
            rx += QLatin1Char('.');
        else
            rx += QRegularExpression::escape(QString(c));
    }
    return QRegularExpression(QRegularExpression::anchoredPattern(rx), QRegularExpression::CaseInsensitiveOption
                                                                           | QRegularExpression::DotMatchesEverythingOption);
}

// The names in dir that match the wildcard pattern (filters as for QDir).
QStringList matchingEntries(const QString &dir, const QString &pattern, QDir::Filters filters)
{
    const QRegularExpression re = wildcardExpression(pattern);
    QStringList names;
    for (const QString &n : QDir(dir).entryList(filters | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase))
        if (re.match(n).hasMatch())
            names << n;
    return names;
}
} // namespace

bool WildcardMatches(const QString &name, const QString &pattern)
{
    return wildcardExpression(pattern).match(name).hasMatch();
}

bool PathExists(const QString &path)
{
    if (path.isEmpty())
        return false;
    QString p = path;
    if (p.size() > 1 && p.endsWith(Sep)) {
        // "dir/" names the directory itself.
        while (p.size() > 1 && p.endsWith(Sep))
            p.chop(1);
        return QFileInfo(p).isDir();
    }
    if (p == QStringLiteral("/"))
        return true;
    const qsizetype at = nameStart(p);
    const QString name = p.mid(at);
    const QString dir = at > 0 ? p.left(at) : QStringLiteral(".");
    if (hasWildcard(name)) {
        if (hasWildcard(dir))
            return false;
        return !matchingEntries(dir, name, QDir::Files | QDir::Dirs).isEmpty();
    }
    if (hasWildcard(dir) || name.startsWith(QLatin1Char('.')))
        return name == QStringLiteral(".") || name == QStringLiteral("..") ? QFileInfo(p).isDir() : false;
    return QFileInfo::exists(p);
}

// A path with a separator is tested as it stands. A bare name is looked up like a command: the
// program's directory, the current one, then those in PATH. Directories and unreadable files do
// not count.
bool FileExists(const QString &path)
{
    if (path.isEmpty() || hasWildcard(path))
        return false;
    if (path.contains(Sep))
        return isReadableFile(path);
    QStringList dirs{ProgramDir(), QDir::currentPath()};
    const QString envPath = QProcessEnvironment::systemEnvironment().value(QStringLiteral("PATH"));
    dirs << envPath.split(QLatin1Char(':'), Qt::SkipEmptyParts);
    for (const QString &d : dirs)
        if (isReadableFile(QDir(d).filePath(path)))
            return true;
    return false;
}

QString LastExtension(const QString &path)
{
    const qsizetype at = nameStart(path);
    const qsizetype dot = path.lastIndexOf(QLatin1Char('.'));
    return dot < at ? QString() : path.mid(dot + 1);
}

QString GetExtension(const QString &path)
{
    const qsizetype at = nameStart(path);
    // Takes the first dot of the name, not the last: "a.b/c.tar.gz" gives "tar.gz". Starting at
    // the name keeps dots in directories out of it. StripExtension() cuts at the same dot, giving
    // "a.b/c".
    const qsizetype dot = path.indexOf(QLatin1Char('.'), at);
    return dot < 0 ? QString() : path.mid(dot + 1);
}

QString StripExtension(const QString &path)
{
    const qsizetype at = nameStart(path);
    const qsizetype dot = path.indexOf(QLatin1Char('.'), at);
    return dot < 0 ? path : path.left(dot);
}

QString GetFileName(const QString &path)
{
    return path.mid(nameStart(path));
}

QString RealFolderPath(const QString &path)
{
    const qsizetype last = path.lastIndexOf(QLatin1Char('/'));
    if (last < 0)
        return path;
    const QString folder = last == 0 ? QStringLiteral("/") : path.left(last);
    const QString real = QFileInfo(folder).canonicalFilePath();
    if (real.isEmpty() || real == folder)
        return path;
    return (real.endsWith(QLatin1Char('/')) ? real : real + QLatin1Char('/')) + path.mid(last + 1);
}

QString GetDirectory(const QString &path)
{
    const qsizetype last = path.lastIndexOf(Sep);
    if (last < 0)
        return QString();
    QString result;
    if (!FileExists(path) && PathExists(path)) {
        const qsizetype star = path.indexOf(QStringLiteral("/*"));
        if (path.endsWith(Sep))
            result = path.left(path.size() - 1);
        else if (star >= 0)
            result = path.left(star);
        else
            result = path;
    } else {
        result = path.left(last);
    }
    // The root keeps its separator, as a drive root would.
    if (result.isEmpty() && path.startsWith(Sep))
        result = QStringLiteral("/");
    return result;
}

// Puts one separator between the parts whether dir ends with one, name begins with one, or both:
// "/a/" and "/b" give "/a/b". An empty name after "/a" gives "/a/".
QString JoinPath(const QString &dir, const QString &name)
{
    if (dir.isEmpty())
        return name;
    if (dir.endsWith(Sep)) {
        if (name.isEmpty() || name == QStringLiteral("/"))
            return dir;
        if (name.startsWith(Sep))
            return dir + name.mid(1);
        return dir + name;
    }
    if (name.startsWith(Sep))
        return dir + name;
    return dir + Sep + name;
}

QString Unquoted(const QString &text)
{
    QString s = text;
    if (s.startsWith(QLatin1Char('"')))
        s.remove(0, 1);
    if (s.endsWith(QLatin1Char('"')))
        s.chop(1);
    return s;
}

QString UrlToLocalPath(const QString &url)
{
    const QString s = Unquoted(url);
    const qsizetype at = s.indexOf(QStringLiteral("///"));
    if (at < 0)
        return url;
    // Keep the third slash: it is the root of the absolute path. There are
    // no drives here, so a "|" is a character of the name and stays.
    return s.mid(at + 2);
}

QString ResolveRelativePath(const QString &docPath, QString &ref)
{
    ref = Unquoted(ref);
    QString docDir = GetDirectory(docPath);
    QString refDir = GetDirectory(ref);
    const QString name = GetFileName(ref);
    // A reference at the root ("/a.gif") is taken relative to the document.
    if (refDir == QStringLiteral("/"))
        refDir.clear();
    // Each leading ".." climbs one directory; the parts are counted off
    // before refDir is cut once, so a long climb costs only its length.
    qsizetype up = 0;
    while (QStringView(refDir).mid(up).startsWith(QLatin1String(".."))) {
        up += 3;
        const qsizetype cut = docDir.lastIndexOf(Sep);
        if (cut >= 0)
            docDir.truncate(cut);
    }
    refDir = refDir.mid(up);
    QString result = docDir + Sep + JoinPath(refDir, name);
    ReplaceInPlace(result, QStringLiteral("//"), QStringLiteral("/"), 1);
    return result;
}

QString ListFiles(const QString &pattern, QStringList &names)
{
    QString p = pattern;
    const qsizetype nul = p.indexOf(QChar(0));
    if (nul >= 0)
        p.truncate(nul);
    const qsizetype k = GetExtension(p).size();
    const bool lengthFilter = k > 2;

    const qsizetype at = nameStart(p);
    const QString namePattern = p.mid(at);
    const QString dir = at > 0 ? p.left(at) : QStringLiteral(".");
    if (namePattern.isEmpty() || hasWildcard(dir))
        return QString();
    QStringList kept;
    // "*.*" also matches names without a dot, as it always has.
    const QString filter = namePattern == QStringLiteral("*.*") ? QStringLiteral("*") : namePattern;
    // Names come back as the file system spells them: proper-casing them would
    // name files that do not exist on a file system that tells case apart.
    for (const QString &n : matchingEntries(dir, filter, QDir::Files))
        if (!lengthFilter || GetExtension(n).size() == k)
            kept << n;
    if (kept.isEmpty())
        return QString();
    // The list is filled from the names themselves: a comma is a character
    // of a name and splits nothing.
    names = kept;
    return kept.join(QLatin1Char(','));
}
