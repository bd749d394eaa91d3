#pragma once
// File references of the applet text and the temporary directory.
//
// Paths here are native: every absolute path starts at the one root "/".
// A local file becomes, in the applet text, a reference relative to the saved
// project (make-code mode), a file URL (browser preview) or a bare name with a
// copy in the temporary directory (in-window preview).
#include <QString>
#include <QStringList>

// --- Plain rules (no globals, no settings) ----------------------------------

// The reference of path for a project saved as documentPath ("" when never
// saved). absolute: the "Always Use Absolute References" setting. A relative
// reference names its folders and file as they are (the main window's boxes
// show it so); PageReference writes it into a page. An absolute one is a file URL.
QString ReferenceFor(const QString &path, const QString &documentPath, bool absolute);
// Target relative to the directory of base (a file path); "" when no part differs.
QString RelativePath(const QString &target, const QString &base);
// A path or file name as it stands in a URL: "%", "#", "?" and "," as
// %-escapes, since they would start an escape, a query or a fragment, or split
// a list of names; every other character stays as it is (blanks, letters
// beyond ASCII and "&" name the file as they are).
QString UrlEscapePath(const QString &path);
// The path a URL's path part names: every "%" and two hex digits as the
// byte they stand for (UTF-8); any other "%" stays.
QString UrlUnescapePath(const QString &path);
// A reference as a page writes it: a URL as it is, a relative reference
// with UrlEscapePath.
QString PageReference(const QString &ref);
// "file://" and the absolute path with UrlEscapePath; a text that already is
// a URL stays as it is.
QString MakeFileUrl(const QString &path);
// True for a text that names a URL ("file:", "http://" ...) rather than a path.
bool IsUrl(const QString &text);
// The local file a field names: its text is a path, a reference relative to
// the project's directory (folders and name as they are), or a file URL
// (%-escapes read; a URL written unescaped by hand still finds its file).
// "" for a non-file URL or a relative reference of a project never saved.
QString FieldFilePath(const QString &text, const QString &documentPath);
// The browser-preview URL of the file a field names (see FieldFilePath);
// a non-file URL stays as it is.
QString PreviewFileUrl(const QString &text, const QString &documentPath);
// The project path held in a main-window caption: ProgramTitle, " - ", path.
QString DocumentPathFromCaption(const QString &caption);

// The file of that name in dir, matched without regard to letter case
// (an exact match first); "" when there is none.
QString FindFileNoCase(const QString &dir, const QString &name);
// The copy of the file path in tempDir, and its name as spelled on disk.
// Each source file has a copy of its own: under its bare name while no other
// file there (nor one of the program's own files) has that name in any letter
// case, else under the bare name with "_2", "_3" ... before the extension. A
// copy whose source changed since is made again. A file already in tempDir is
// its own copy. A missing source copies nothing and keeps a name no other
// source's copy has (its bare name while that is free).
QString CopyToDir(const QString &path, const QString &tempDir);
// While one is open, the temporary directory's file names are listed once,
// not for every copy: one preview's copies cost the same per file however
// many there are. Open one around a preview's generators.
class TempCopyRun {
public:
    TempCopyRun();
    ~TempCopyRun();
    TempCopyRun(const TempCopyRun &) = delete;
    TempCopyRun &operator=(const TempCopyRun &) = delete;
};
// Forgets the copies made in tempDir (it has just been emptied).
void ForgetTempCopies(const QString &tempDir);
// A fresh copy of the program's own file name from programDir in targetDir.
// The target is replaced only once the copy has been made, so a file that
// cannot be replaced stays. True when the fresh copy is in place.
bool RefreshFile(const QString &name, const QString &targetDir, const QString &programDir);

// The program's own files that a preview puts beside its page, in the order
// they are copied: the animation applet's class files, the control panel's
// class files and its pictures.
const QStringList &AnimationClasses();
const QStringList &ControlPanelClasses();
const QStringList &ControlPanelPictures();

// --- The operations as the program calls them -------------------------------

// The document path now: from the main window's caption, else DocumentPath.
QString CurrentDocumentPath();
// True when "Always Use Absolute References" of "General" is "yes".
bool AlwaysAbsoluteReferences();

QString MakeReference(const QString &path);
QString CopyToTempDir(const QString &path);
void RefreshProgramFile(const QString &name, const QString &targetDir);
// Creates or empties the temporary directory and puts the two animation
// applet class files into it.
void PrepareTempDir();
