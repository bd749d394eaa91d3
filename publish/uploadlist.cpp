#include "publish/uploadlist.h"

#include "applet/references.h"
#include "shell/files.h"
#include "shell/utility.h"

#include <QFile>
#include <QFileInfo>
#include <QTextStream>

#include <limits>

namespace {

const QChar Tab = QLatin1Char('\t');
const QChar Slash = QLatin1Char('/');
// Leading blanks that tell a file found by ScanPageLinks from one the project names itself. Code
// that needs the real path has to trim them first.
const QString SupportMark = QStringLiteral("   ");

// Gives "a/b" for "a/b/c.gif", and an empty string when there is no slash.
QString dirOf(const QString &path)
{
    const qsizetype at = path.lastIndexOf(Slash);
    return at < 0 ? QString() : path.left(at);
}

QString withoutLeadingBlanks(const QString &text)
{
    qsizetype i = 0;
    while (i < text.size() && text.at(i) == QLatin1Char(' '))
        ++i;
    return text.mid(i);
}

// A file to list: a path names its file even when it holds "?" or "*"
// (legal in names here); a bare name is looked for as FileExists does.
bool isListedFile(const QString &path)
{
    if (path.contains(Slash))
        return QFileInfo(path).isFile() && QFileInfo(path).isReadable();
    return FileExists(path);
}

} // namespace

// Strips only the blank character. A Tab stays, so an entry with an empty directory keeps its
// separator when trimmed.
QString TrimBlanks(const QString &text)
{
    qsizetype from = 0;
    qsizetype to = text.size();
    while (from < to && text.at(from) == QLatin1Char(' '))
        ++from;
    while (to > from && text.at(to - 1) == QLatin1Char(' '))
        --to;
    return text.mid(from, to - from);
}

QString UploadRelativeDir(const QString &path, const QString &documentPath, bool absoluteRefs)
{
    // The page refers to the file by this reference, so the file belongs in
    // its directory, spelled as the page spells it (letter case included:
    // the web server tells case apart).
    const QString ref = ReferenceFor(path, documentPath, absoluteRefs);
    // A URL names no directory below the host directory.
    if (ref.isEmpty() || IsUrl(ref))
        return QString();
    // "images/a.gif" gives "images"; a plain "a.gif" gives an empty string, meaning the host
    // directory itself.
    return dirOf(ref);
}

QList<UploadSource> UploadSources(const QVector<Animation> &animations, int lastAnimation, const MainFields &f,
                                  const QString &documentPath, bool absoluteRefs, const QString &programDir)
{
    QList<UploadSource> out;
    // text: a path or a reference as the page writes it; the file is sent
    // from where it lies, into the directory the page looks in.
    const auto add = [&](const QString &text) {
        QString path = text;
        if (!text.startsWith(Slash)) {
            const QString file = FieldFilePath(text, documentPath);
            if (file.isEmpty() && IsUrl(text.trimmed()))
                return;  // a web address: nothing to send
            if (!file.isEmpty())
                path = file;
        }
        out.append({path, UploadRelativeDir(text, documentPath, absoluteRefs)});
    };

    const int last = qMin(lastAnimation, int(animations.size()) - 1);
    for (int i = 0; i <= last; ++i) {
        const Animation &a = animations.at(i);
        for (int k = 1; k <= a.FrameCount(); ++k)
            add(a.FrameList.at(k).ImageFile);
        if (!a.AnimSound.isEmpty())
            add(a.AnimSound);
    }

    for (const QString &field : {f.txtprop[3], f.txtprop[4], f.txtprop[5], f.txtCollSound, f.txtEndImage}) {
        const QString text = withoutLeadingBlanks(field);
        if (!text.isEmpty())
            add(text);
    }

    // The program's own file: where the page has it, else the program's copy.
    const auto makerFile = [&](const QString &dir, const QString &name) {
        QString path = dir + (dir.endsWith(Slash) ? QString() : QString(Slash)) + name;
        if (!QFileInfo(path).isFile()) {
            const QString program = FindFileNoCase(programDir, name);
            if (!program.isEmpty())
                return program;
        }
        return path;
    };
    const bool fromOptions = !f.txtOptions[2].isEmpty();
    // Blanks around the directory go first, so the name joins the directory itself.
    const QString classText = fromOptions ? f.txtOptions[2].trimmed() : dirOf(documentPath);
    QString classDir = classText;
    if (fromOptions && !classText.startsWith(Slash)) {
        const QString dir = FieldFilePath(classText, documentPath);
        if (!dir.isEmpty())
            classDir = dir;
    }
    const bool panel = f.chkcntSpeed || f.chkcntDirection || f.chkcntSound || f.chkcntPause || f.chkcntBehaviour;
    QStringList names = AnimationClassFiles;
    if (panel)
        names << ControlPanelClassFiles;
    for (const QString &name : names) {
        const QString page = classText + (classText.endsWith(Slash) ? QString() : QString(Slash)) + name;
        out.append({makerFile(classDir, name), UploadRelativeDir(page, documentPath, absoluteRefs)});
    }
    // The control panel's pictures: the page names them bare, beside itself.
    if (panel) {
        for (const QString &name : ControlPanelPictures())
            out.append({makerFile(dirOf(documentPath), name), QString()});
    }
    return out;
}

UploadEntry MakeUploadEntry(const QString &file, const QString &relDir)
{
    QString f = file;
    // A ":line" suffix goes, unless the path names a file as it stands (a
    // colon is a legal character in a file name here).
    if (!isListedFile(TrimBlanks(f)))
        f = StripLineSuffix(f);
    UploadEntry e;
    const QString trimmed = TrimBlanks(f);
    e.text = f + Tab + relDir;
    if (!isListedFile(trimmed)) {
        e.missing = true;
        return e;
    }
    const qint64 size = QFileInfo(trimmed).size();
    e.size = qint32(qMin<qint64>(size, std::numeric_limits<qint32>::max()));
    return e;
}

bool IsSupportEntry(const QString &entry) { return entry.startsWith(SupportMark); }

QString EntryLocalPath(const QString &entry)
{
    const qsizetype tab = entry.indexOf(Tab);
    return TrimBlanks(tab < 0 ? entry : entry.left(tab));
}

QString EntryName(const QString &entry)
{
    const QString path = EntryLocalPath(entry);
    return path.isEmpty() ? QStringLiteral("File not found") : path;
}

QString EntryRelativeDir(const QString &entry)
{
    const qsizetype tab = entry.indexOf(Tab);
    return tab < 0 ? QString() : entry.mid(tab + 1);
}

// Differs from EntryRelativeDir only when an entry has several Tabs: for "a", Tab, "b", Tab, "c"
// this gives "c", the other everything after the first Tab.
QString EntryLastRelativeDir(const QString &entry)
{
    const qsizetype tab = entry.lastIndexOf(Tab);
    return tab < 0 ? QString() : entry.mid(tab + 1);
}

QString RemoteFileName(const QString &localFile, const QString &relDir, NameCase nameCase, bool addHtml)
{
    QString file = localFile;
    QString dir = relDir;
    if (nameCase == NameCase::Upper) {
        file = file.toUpper();
        dir = dir.toUpper();
    } else if (nameCase == NameCase::Lower) {
        file = file.toLower();
        dir = dir.toLower();
    }
    // Added after the case change, so the new extension stays lower case even with
    // NameCase::Upper.
    if (addHtml)
        file = StripExtension(file) + QStringLiteral(".html");
    const QString name = GetFileName(file);
    if (dir.isEmpty())
        return name;
    return dir.endsWith(Slash) ? dir + name : dir + Slash + name;
}

QString RemoteDirPart(const QString &remote) { return dirOf(remote); }

// Without a slash lastIndexOf gives -1, so mid(0) returns the whole name.
QString RemoteNamePart(const QString &remote) { return remote.mid(remote.lastIndexOf(Slash) + 1); }

bool StaysInHostDirectory(const QString &remote)
{
    if (remote.startsWith(Slash) || remote.startsWith(QLatin1Char('\\')))
        return false;
    // A server on another system may take "\" as its separator too.
    QString parts = remote;
    parts.replace(QLatin1Char('\\'), Slash);
    // Only a whole part equal to ".." is refused: "img/../x" fails, while "a..b/x" passes.
    for (const QString &part : parts.split(Slash))
        if (part == QLatin1String(".."))
            return false;
    return true;
}

// Lists each directory once, in order of first use. The case option must be the one given to
// RemoteFileName, or the directories made would not match the names sent.
QList<DirectoryStep> PlanRemoteDirectories(const QStringList &entries, NameCase nameCase)
{
    QList<DirectoryStep> steps;
    QStringList seen;
    for (const QString &entry : entries) {
        if (!entry.contains(Tab))
            continue;
        QString dir = EntryLastRelativeDir(entry);
        dir.replace(QLatin1Char('\\'), Slash);
        if (nameCase == NameCase::Upper)
            dir = dir.toUpper();
        else if (nameCase == NameCase::Lower)
            dir = dir.toLower();
        // Directories of a case-telling server compare exactly.
        if (dir.isEmpty() || seen.contains(dir))
            continue;
        // Noted before the host directory test, so a refused directory is not examined again for
        // later entries.
        seen << dir;
        // A directory outside the host directory is never made; its files
        // are refused when they are sent.
        if (!StaysInHostDirectory(dir))
            continue;
        steps.append({dir, dir.contains(Slash)});
    }
    return steps;
}

QString CheckPathFor(const QString &entry)
{
    const QString e = TrimBlanks(entry);
    const qsizetype first = e.indexOf(Tab);
    const QString local = first < 0 ? e : e.left(first);
    const QString dir = EntryLastRelativeDir(e);
    const QString name = withoutLeadingBlanks(GetFileName(local));
    if (dir.isEmpty())
        return name;
    return dir.endsWith(Slash) ? dir + name : dir + Slash + name;
}

QList<UploadSource> ScanPageLinks(const QString &page, const QString &tag, bool *opened, QString *error)
{
    QList<UploadSource> found;
    const QString path = TrimBlanks(page);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        if (opened)
            *opened = false;
        if (error)
            *error = file.errorString();
        return found;
    }
    // An empty result can also mean a page without links; only this flag tells that from a page
    // that could not be read.
    if (opened)
        *opened = true;
    QTextStream in(&file);
    // Matched anywhere in the value, so "//" covers web addresses and ".htm" also covers ".html".
    static const QStringList notFiles{QStringLiteral("mailto:"), QStringLiteral("//"), QStringLiteral(".htm"),
                                      QStringLiteral("#")};
    while (!in.atEnd()) {
        const QString line = in.readLine();
        qsizetype pos = 0;
        for (;;) {
            const qsizetype at = line.indexOf(tag, pos, Qt::CaseInsensitive);
            if (at < 0)
                break;
            const qsizetype start = at + tag.size();
            // A value is only taken from a tag closed on the same line.
            const qsizetype close = line.indexOf(QLatin1Char('>'), start);
            if (close < 0)
                break;
            const qsizetype blank = line.indexOf(QLatin1Char(' '), start);
            // The value ends at the first blank or at ">", whichever comes first. With tag "src=",
            // the line "<img src=pics/a.gif border=0>" has start 9 and end 19, giving
            // "pics/a.gif"; the search resumes at 20.
            const qsizetype end = blank >= 0 && blank < close ? blank : close;
            QString value = line.mid(start, end - start);
            pos = end + 1;
            if (value.isEmpty())
                continue;  // names no file
            bool special = false;
            for (const QString &s : notFiles)
                special = special || value.contains(s, Qt::CaseInsensitive);
            if (special) {
                if (value.contains(QStringLiteral("file:///"), Qt::CaseInsensitive))
                    found.append({SupportMark + UrlToLocalPath(value), QString()});
                continue;
            }
            const QString full = ResolveRelativePath(path, value);
            // The directory keeps the page's spelling: "../pics/a.gif" gives "../pics", which
            // StaysInHostDirectory later rejects.
            found.append({SupportMark + full, dirOf(value)});
        }
    }
    return found;
}
