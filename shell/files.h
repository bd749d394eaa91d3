#pragma once
// Path and file helpers. Paths use the native separator "/"; every absolute
// path starts at the one root "/", which plays the part of a drive.
#include <QString>
#include <QStringList>

// True when the file system has at least one normal (not hidden) file or
// directory matching path; wildcards (* ?) allowed in the last part.
bool PathExists(const QString &path);
// True when path names a readable file (not a directory, not a pattern).
// A bare name is looked for in the program directory, the current directory
// and then the directories of PATH.
bool FileExists(const QString &path);

// The extension and the rest split at the first dot of the file name (the last
// path part); a dot in a directory name never splits. For names shown or
// derived from a name.
QString GetExtension(const QString &path);
QString StripExtension(const QString &path);
// The text after the last dot of the file name: what decides a file's type
// ("anim.v2.vkr" gives "vkr"); "" when the file name has no dot.
QString LastExtension(const QString &path);
// The text after the last "/"; "" when the path ends with "/".
QString GetFileName(const QString &path);
// The directory part: "/" for a file at the root, "" for a bare name; an
// existing directory (with or without the trailing "/") is itself.
QString GetDirectory(const QString &path);
// dir and name with exactly one "/" between them.
QString JoinPath(const QString &dir, const QString &name);
// An absolute path with the symbolic links of its folder resolved, the
// name after the last "/" kept: where the system finds what a relative
// reference from that folder names. A folder that does not exist keeps its path.
QString RealFolderPath(const QString &path);

// The local path of a "file:///" URL (surrounding double quotes dropped);
// any other text comes back as given. Nothing is decoded, and a "|" stays.
QString UrlToLocalPath(const QString &url);
// The text without one leading and one trailing double quote (a reference
// as an attribute's value may still carry them).
QString Unquoted(const QString &text);
// The full path of a reference made in the page docPath. ref loses its
// surrounding double quotes in place.
QString ResolveRelativePath(const QString &docPath, QString &ref);
// True when name matches the wildcard pattern, letter case ignored. Only "*"
// and "?" are wildcards; "[" and "]" are ordinary characters.
bool WildcardMatches(const QString &name, const QString &pattern);
// Names (without directory) of the normal files matching pattern, joined with
// ","; names is set to them (a comma in a name splits nothing), and only
// when there is at least one. A pattern whose
// extension has three or more characters keeps only names with an extension of
// that length (so "*.htm" does not return "page.html").
QString ListFiles(const QString &pattern, QStringList &names);
