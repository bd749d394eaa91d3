#include "applet/references.h"

#include "platform/filewrite.h"
#include "project/model.h"
#include "shell/files.h"
#include "shell/globals.h"
#include "shell/settings.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QRegularExpression>
#include <QWidget>

#include <algorithm>
#include <cctype>

namespace {

// Cuts a path into parts that run up to and including a "/"; the last part is
// what follows the last "/" (it may be empty).
QStringList cutParts(const QString &path)
{
    QStringList parts;
    qsizetype start = 0;
    for (qsizetype i = 0; i < path.size(); ++i) {
        if (path.at(i) == QLatin1Char('/')) {
            parts << path.mid(start, i - start + 1);
            start = i + 1;
        }
    }
    parts << path.mid(start);
    return parts;
}

QString joinParts(const QStringList &parts, qsizetype from)
{
    QString out;
    for (qsizetype i = from; i < parts.size(); ++i)
        out += parts.at(i);
    return out;
}

bool isAbsolute(const QString &path) { return path.startsWith(QLatin1Char('/')); }

QString projectDirOf(const QString &documentPath)
{
    const qsizetype at = documentPath.lastIndexOf(QLatin1Char('/'));
    return at < 0 ? QString() : documentPath.left(at + 1);
}

} // namespace

QString RelativePath(const QString &target, const QString &base)
{
    // The file system tells letter case apart, so parts compare exactly: a
    // directory that differs only by case is another directory.
    const QStringList t = cutParts(target);
    const QStringList b = cutParts(base);
    const qsizetype T = t.size() - 1;
    const qsizetype B = b.size() - 1;

    if (T > B) {
        bool sameDirs = true;
        for (qsizetype i = 0; i < B && sameDirs; ++i)
            sameDirs = t.at(i) == b.at(i);
        if (sameDirs)
            return joinParts(t, B);
    }
    for (qsizetype k = 0; k <= T && k <= B; ++k) {
        if (t.at(k) != b.at(k))
            return QStringLiteral("../").repeated(int(B - k)) + joinParts(t, k);
    }
    return QString();
}

bool IsUrl(const QString &text)
{
    static const QRegularExpression scheme(QStringLiteral("^[A-Za-z][A-Za-z0-9+.\\-]*://"));
    return text.startsWith(QStringLiteral("file:"), Qt::CaseInsensitive) || scheme.match(text).hasMatch();
}

QString UrlEscapePath(const QString &path)
{
    QString out;
    out.reserve(path.size());
    for (const QChar c : path) {
        switch (c.unicode()) {
        case '%': out += QStringLiteral("%25"); break;
        case '#': out += QStringLiteral("%23"); break;
        case '?': out += QStringLiteral("%3F"); break;
        case ',': out += QStringLiteral("%2C"); break;
        default: out += c;
        }
    }
    return out;
}

QString UrlUnescapePath(const QString &path)
{
    if (!path.contains(QLatin1Char('%')))
        return path;
    const QByteArray in = path.toUtf8();
    QByteArray out;
    out.reserve(in.size());
    const auto hex = [](char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; };
    for (qsizetype i = 0; i < in.size(); ++i) {
        if (in.at(i) == '%' && i + 2 < in.size() && hex(in.at(i + 1)) && hex(in.at(i + 2))) {
            out += char(in.mid(i + 1, 2).toInt(nullptr, 16));
            i += 2;
        } else {
            out += in.at(i);
        }
    }
    return QString::fromUtf8(out);
}

QString PageReference(const QString &ref)
{
    return IsUrl(ref) ? ref : UrlEscapePath(ref);
}

QString MakeFileUrl(const QString &path)
{
    if (path.isEmpty() || IsUrl(path))
        return path;
    if (isAbsolute(path))
        return QStringLiteral("file://") + UrlEscapePath(path);
    return path;
}

QString ReferenceFor(const QString &path, const QString &documentPath, bool absolute)
{
    if (path.isEmpty() || documentPath.isEmpty())
        return QString();
    const QString &base = documentPath;

    // Only an absolute path on the same root as the project can be relative to
    // it; a reference that is already relative, or a URL, stays as it is.
    const bool keepAsIs = absolute || !isAbsolute(path) || !isAbsolute(base);
    // Relative between the real folders, as the system resolves the reference
    // from the file's folder when one is reached through a symbolic link.
    QString ref = keepAsIs ? path : RelativePath(RealFolderPath(path), RealFolderPath(base));
    if (ref.isEmpty())
        ref = path;

    if (ref.size() > 1) {
        if (ref.startsWith(QLatin1Char('\\')))
            ref.remove(0, 1);
        // Blanks go; letter case stays, since the reference must find the
        // file on a file system that tells case apart.
        ref = ref.trimmed();
    }
    if (isAbsolute(ref))
        return MakeFileUrl(ref);
    ref.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return ref;
}

QString FieldFilePath(const QString &text, const QString &documentPath)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return QString();
    if (t.startsWith(QStringLiteral("file:"), Qt::CaseInsensitive)) {
        // The inverse of MakeFileUrl. "#" and "?" stay part of the name: a
        // file URL in a box names a file, never a query or a fragment.
        QString rest = t.mid(5);
        while (rest.startsWith(QStringLiteral("//")))
            rest.remove(0, 1);
        const QString decoded = UrlUnescapePath(rest);
        // A URL written by hand without escapes names its file as written.
        if (decoded != rest && !QFileInfo::exists(decoded) && QFileInfo::exists(rest))
            return rest;
        return decoded;
    }
    if (IsUrl(t))
        return QString();
    if (isAbsolute(t))
        return t;
    // From the project file's real folder, as the system resolves it.
    const QString dir = projectDirOf(RealFolderPath(documentPath));
    if (dir.isEmpty() || !isAbsolute(dir))
        return QString();
    QString rel = t;
    rel.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return QDir::cleanPath(dir + rel);
}

QString PreviewFileUrl(const QString &text, const QString &documentPath)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return QString();
    if (IsUrl(t) && !t.startsWith(QStringLiteral("file:"), Qt::CaseInsensitive))
        return t;
    const QString file = FieldFilePath(t, documentPath);
    return file.isEmpty() ? t : MakeFileUrl(file);
}

QString DocumentPathFromCaption(const QString &caption)
{
    if (caption.size() <= ProgramTitle.size())
        return QString();
    return caption.mid(ProgramTitle.size() + 3);
}

QString FindFileNoCase(const QString &dir, const QString &name)
{
    if (dir.isEmpty() || name.isEmpty())
        return QString();
    const QDir d(dir);
    if (QFileInfo(d.filePath(name)).isFile())
        return d.filePath(name);
    const QStringList entries = d.entryList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QString &entry : entries) {
        if (entry.compare(name, Qt::CaseInsensitive) == 0)
            return d.filePath(entry);
    }
    return QString();
}

namespace {

// What a copy in the temporary directory was made from, to tell when it is stale.
struct TempCopy {
    QString name;
    qint64 sourceSize = -1;
    QDateTime sourceTime;
    qint64 copySize = -1;
    QDateTime copyTime;
};

// The copies made in one temporary directory.
struct TempCopies {
    QHash<QString, TempCopy> bySource;  // by the source's canonical path
    QSet<QString> names;                // the copies' names, in lower case
};

// Per temporary directory.
QHash<QString, TempCopies> &tempCopies()
{
    static QHash<QString, TempCopies> copies;
    return copies;
}

QString dirKey(const QString &dir) { return QDir::cleanPath(QFileInfo(dir).absoluteFilePath()); }

// While a run of copies is open: per temporary directory, the names of its
// files in lower case, listed once and kept up to date by the copies made.
QHash<QString, QSet<QString>> &runListings()
{
    static QHash<QString, QSet<QString>> listings;
    return listings;
}
int openRuns = 0;

// Names the program puts into the temporary directory itself.
bool isProgramName(const QString &name)
{
    const auto same = [&name](const QString &n) { return n.compare(name, Qt::CaseInsensitive) == 0; };
    if (std::any_of(AnimationClasses().begin(), AnimationClasses().end(), same)
        || std::any_of(ControlPanelClasses().begin(), ControlPanelClasses().end(), same)
        || std::any_of(ControlPanelPictures().begin(), ControlPanelPictures().end(), same))
        return true;
    // Preview pages, which every preview deletes.
    return name.startsWith(QStringLiteral("vk"), Qt::CaseInsensitive)
        && name.endsWith(QStringLiteral(".htm"), Qt::CaseInsensitive);
}

// True when dir holds a file of that name in any letter case. Within a run
// the one listing answers; a file of exactly that name is looked up anyway.
bool inDirNoCase(const QString &dir, const QString &name)
{
    if (openRuns > 0) {
        auto it = runListings().find(dirKey(dir));
        if (it == runListings().end()) {
            QSet<QString> listed;
            for (const QString &entry : QDir(dir).entryList(QDir::Files | QDir::Hidden | QDir::System))
                listed.insert(entry.toLower());
            it = runListings().insert(dirKey(dir), listed);
        }
        return it->contains(name.toLower()) || QFileInfo(QDir(dir).filePath(name)).isFile();
    }
    return !FindFileNoCase(dir, name).isEmpty();
}

void noteInDir(const QString &dir, const QString &name)
{
    if (openRuns == 0)
        return;
    const auto it = runListings().find(dirKey(dir));
    if (it != runListings().end())
        it->insert(name.toLower());
}

// A name for a new copy that no file in dir and no other copy has, in any letter case.
QString freeName(const QString &name, const QString &dir, const TempCopies &copies)
{
    const auto taken = [&](const QString &candidate) {
        return isProgramName(candidate) || copies.names.contains(candidate.toLower()) || inDirNoCase(dir, candidate);
    };
    if (!taken(name))
        return name;
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    const QString stem = dot > 0 ? name.left(dot) : name;
    const QString ext = dot > 0 ? name.mid(dot) : QString();
    for (int n = 2;; ++n) {
        const QString candidate = stem + QLatin1Char('_') + QString::number(n) + ext;
        if (!taken(candidate))
            return candidate;
    }
}

// True when the two files hold the same bytes.
bool sameContent(const QString &a, const QString &b)
{
    QFile fa(a), fb(b);
    if (!fa.open(QIODevice::ReadOnly) || !fb.open(QIODevice::ReadOnly) || fa.size() != fb.size())
        return false;
    constexpr qint64 chunk = 1 << 16;
    while (!fa.atEnd()) {
        const QByteArray x = fa.read(chunk);
        const QByteArray y = fb.read(chunk);
        if (x.isEmpty() || x != y)
            return false;
    }
    return fb.atEnd();
}

} // namespace

QString CopyToDir(const QString &path, const QString &tempDir)
{
    const QString name = GetFileName(path);
    const QFileInfo source(path);
    if (name.isEmpty() || !QFileInfo(tempDir).isDir())
        return name;
    const QDir dir(tempDir);
    if (QFileInfo(source.absolutePath()).canonicalFilePath() == QFileInfo(tempDir).canonicalFilePath())
        return source.fileName();

    TempCopies &copies = tempCopies()[dirKey(tempDir)];
    const auto remember = [&](const QString &key, const TempCopy &copy) {
        copies.bySource.insert(key, copy);
        copies.names.insert(copy.name.toLower());
    };
    if (!source.isFile()) {
        // A missing file keeps a name of its own with nothing behind it, never
        // another source's copy: the page then shows nothing in its place.
        const QString missing = QDir::cleanPath(source.absoluteFilePath());
        const auto it = copies.bySource.constFind(missing);
        if (it != copies.bySource.cend()) {
            QFile::remove(dir.filePath(it->name));
            return it->name;
        }
        TempCopy reserved;
        reserved.name = freeName(name, tempDir, copies);
        remember(missing, reserved);
        return reserved.name;
    }
    const QString key = source.canonicalFilePath();
    const auto it = copies.bySource.constFind(key);
    const bool known = it != copies.bySource.cend();
    TempCopy copy;
    if (known)
        copy = *it;
    else
        copy.name = freeName(name, tempDir, copies);
    const QString target = dir.filePath(copy.name);
    // Made again when the source changed or something else wrote over the
    // copy. A picture put in place of another of the same size with its time
    // kept (as cp -p, tar and unzip do) shows only in the bytes.
    const QFileInfo made(target);
    if (known && made.isFile() && copy.sourceSize == source.size() && copy.sourceTime == source.lastModified()
        && copy.copySize == made.size() && copy.copyTime == made.lastModified() && sameContent(path, target))
        return copy.name;
    if (!CopyFileReplacing(path, target, nullptr, Durability::Unsynced)) {
        if (!known)
            remember(key, copy);  // the name stays this source's
        return copy.name;
    }
    noteInDir(tempDir, copy.name);
    const QFileInfo fresh(target);
    copy.sourceSize = source.size();
    copy.sourceTime = source.lastModified();
    copy.copySize = fresh.size();
    copy.copyTime = fresh.lastModified();
    remember(key, copy);
    return copy.name;
}

TempCopyRun::TempCopyRun()
{
    ++openRuns;
}

TempCopyRun::~TempCopyRun()
{
    if (--openRuns == 0)
        runListings().clear();
}

void ForgetTempCopies(const QString &tempDir)
{
    tempCopies().remove(dirKey(tempDir));
    runListings().remove(dirKey(tempDir));
}

const QStringList &AnimationClasses()
{
    static const QStringList names{QStringLiteral("mova3simple.class"), QStringLiteral("mova3complex.class")};
    return names;
}

const QStringList &ControlPanelClasses()
{
    static const QStringList names{QStringLiteral("duzevod.arodi"), QStringLiteral("dialknob.class"),
                                   QStringLiteral("cycler.class"), QStringLiteral("flipsw.class")};
    return names;
}

const QStringList &ControlPanelPictures()
{
    static const QStringList names{
        QStringLiteral("joynw.gif"),   QStringLiteral("joyn.gif"),    QStringLiteral("joyne.gif"),
        QStringLiteral("joyw.gif"),    QStringLiteral("joycent.gif"), QStringLiteral("joye.gif"),
        QStringLiteral("joysw.gif"),   QStringLiteral("joys.gif"),    QStringLiteral("joyse.gif"),
        QStringLiteral("joybase.gif"), QStringLiteral("foo1.gif"),    QStringLiteral("fwd-up.gif"),
        QStringLiteral("fwd-dn.gif"),  QStringLiteral("back-dn.gif"), QStringLiteral("back-up.gif"),
        QStringLiteral("bounce.gif"),  QStringLiteral("wrap.gif"),    QStringLiteral("playup.gif"),
        QStringLiteral("playdn.gif"),  QStringLiteral("soundup.gif"), QStringLiteral("sounddn.gif"),
        QStringLiteral("pauseup.gif"), QStringLiteral("pausedn.gif")};
    return names;
}

bool RefreshFile(const QString &name, const QString &targetDir, const QString &programDir)
{
    const QString source = FindFileNoCase(programDir, name);
    if (source.isEmpty() || !QFileInfo(targetDir).isDir())
        return false;
    const QString target = QDir(targetDir).filePath(name);
    const QString existing = FindFileNoCase(targetDir, name);
    // Target and source are one file when the target is the program directory.
    if (!existing.isEmpty() && QFileInfo(existing).canonicalFilePath() == QFileInfo(source).canonicalFilePath()) {
        if (existing != target)
            QFile::rename(existing, target);
        return QFileInfo(target).isFile();
    }

    // Only a complete copy replaces the old file; one whose name differs in
    // case goes once the copy is in place.
    if (!CopyFileReplacing(source, target))
        return false;
    if (existing.isEmpty() || existing == target)
        return true;
    // Two entries only where the file system tells the names apart.
    const QStringList names = QDir(targetDir).entryList(QDir::Files | QDir::Hidden | QDir::System);
    if (!names.contains(GetFileName(existing), Qt::CaseSensitive) || !names.contains(name, Qt::CaseSensitive))
        return true;
    return QFile::remove(existing);
}

QString CurrentDocumentPath()
{
    if (MainForm)
        return DocumentPathFromCaption(MainForm->windowTitle());
    return DocumentPath;
}

bool AlwaysAbsoluteReferences()
{
    return GetIniString(QStringLiteral("General"), QStringLiteral("Always Use Absolute References"))
               .compare(QStringLiteral("yes"), Qt::CaseInsensitive) == 0;
}

QString MakeReference(const QString &path)
{
    if (path.isEmpty())
        return QString();
    const QString doc = CurrentDocumentPath();
    if (doc.isEmpty())
        return QString();
    return ReferenceFor(path, doc, AlwaysAbsoluteReferences());
}

QString CopyToTempDir(const QString &path)
{
    return CopyToDir(path, TempDir());
}

void RefreshProgramFile(const QString &name, const QString &targetDir)
{
    RefreshFile(name, targetDir, ProgramDir());
}

void PrepareTempDir()
{
    // At start-up the first failing step ends the preparation; later on a
    // failing step is skipped.
    const bool stopAtFailure = ErrorTrapSwitch;
    const QString temp = TempDir();
    ForgetTempCopies(temp);
    QDir dir(temp);
    if (!QFileInfo(temp).isDir()) {
        if (!QDir().mkdir(temp) && stopAtFailure)
            return;
    } else {
        const QStringList files = dir.entryList(QDir::Files | QDir::Hidden | QDir::System);
        for (const QString &file : files) {
            if (!dir.remove(file) && stopAtFailure)
                return;
        }
    }
    for (const QString &name : AnimationClasses()) {
        if (!RefreshFile(name, temp, ProgramDir()) && stopAtFailure)
            return;
    }
}
