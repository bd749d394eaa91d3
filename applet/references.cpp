#include "applet/references.h"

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
#include <QUrl>
#include <QWidget>

#include <algorithm>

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

QString MakeFileUrl(const QString &path)
{
    if (path.isEmpty() || IsUrl(path))
        return path;
    if (isAbsolute(path))
        return QStringLiteral("file://") + path;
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
    QString ref = keepAsIs ? path : RelativePath(path, base);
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
        // The inverse of MakeFileUrl, which writes the path as it is: "#",
        // "?" and "%" belong to the file's name, not to URL syntax.
        QString rest = t.mid(5);
        while (rest.startsWith(QStringLiteral("//")))
            rest.remove(0, 1);
        // A URL typed with %-escapes names the decoded file when only that exists.
        if (!QFileInfo::exists(rest)) {
            const QUrl url(t);
            if (url.isLocalFile() && QFileInfo::exists(url.toLocalFile()))
                return url.toLocalFile();
        }
        return rest;
    }
    if (IsUrl(t))
        return QString();
    if (isAbsolute(t))
        return t;
    const QString dir = projectDirOf(documentPath);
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

// The bytes of source into a new file target. A copy for the preview needs
// no flush to the disk, which QFile::copy waits for at every file.
bool copyBytes(const QString &source, const QString &target)
{
    QFile in(source);
    QFile out(target);
    if (!in.open(QIODevice::ReadOnly) || !out.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    constexpr qint64 chunk = 1 << 16;
    while (!in.atEnd()) {
        const QByteArray block = in.read(chunk);
        if (block.isEmpty())
            return false;  // a read error before the end
        if (out.write(block) != block.size())
            return false;
    }
    if (in.error() != QFileDevice::NoError)
        return false;
    out.close();
    return out.error() == QFileDevice::NoError;
}

// Copies source over target; the old target goes only once the copy is complete.
bool copyReplacing(const QString &source, const QString &target)
{
    const QFileInfo t(target);
    const QString fresh = t.dir().filePath(QStringLiteral(".%1.new").arg(t.fileName()));
    QFile::remove(fresh);
    if (!copyBytes(source, fresh)) {
        QFile::remove(fresh);
        return false;
    }
    QFile::remove(target);
    if (!QFile::rename(fresh, target)) {
        QFile::remove(fresh);
        return false;
    }
    return true;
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
    if (!copyReplacing(path, target)) {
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

    // Copy beside the target first; only a complete copy replaces the old file.
    const QString fresh = QDir(targetDir).filePath(QStringLiteral(".%1.new").arg(name));
    QFile::remove(fresh);
    if (!QFile::copy(source, fresh)) {
        QFile::remove(fresh);
        return false;
    }
    if (!existing.isEmpty() && !QFile::remove(existing)) {
        QFile::remove(fresh);
        return false;
    }
    if (existing != target)
        QFile::remove(target);
    if (!QFile::rename(fresh, target)) {
        QFile::remove(fresh);
        return false;
    }
    return true;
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
