#pragma once
// What the file manager window computes: the file type patterns, the files
// and folders of a directory, the drives, the texts it shows, and where an
// imported frame is copied.
#include <QString>
#include <QStringList>

// The pattern of a type item's data: 0 "*.*", 1 "*.gif", 2 "*.jpg"; any
// other value keeps the current pattern.
QString PatternForType(int itemData, const QString &current);

// True when name matches one of the wildcard patterns (* and ?; "[" and "]"
// are ordinary characters) of pattern, separated by ";", letter case ignored. "*.*" matches every name, also one
// without a dot; an empty pattern matches every name too.
bool MatchesPattern(const QString &name, const QString &pattern);

// The normal (not hidden) files of dir that match pattern, bare names sorted
// ignoring letter case. A directory that cannot be read gives none.
QStringList ListMatchingFiles(const QString &dir, const QString &pattern);
// The normal (not hidden) subdirectories of dir, bare names sorted likewise.
QStringList ListSubdirectories(const QString &dir);

// The drives: the file system root "/" and the user's home folder (when it
// is not the root itself).
QStringList DriveList();
// The drive a path lies on: the longest drive that holds it ("/" when none
// other does).
QString DriveOfPath(const QStringList &drives, const QString &path);

// A size label: caption, a blank for a number that is not negative, the
// number ("Width :" and 120 give "Width : 120").
QString SizeCaption(const QString &caption, qint64 value);
// True when path names an existing file whose last extension, in small
// letters, is "gif" or "jpg" (so "A.JPG" and "my.anim.gif" are shown too).
bool CanPreview(const QString &path);

// Texts of the window's messages.
QString DeletePrompt(const QString &path);
QString SaveFirstText();
QString ImportFailedText(const QString &path);
// An animation none of whose frames could be copied beside the project.
QString ImportCopyFailedText(const QString &path);

// Where an imported frame file is copied: the project file's folder and the
// frame's file name. When a different file already has that name there, the
// first free name made of the frame's base name, "_" and a number 2, 3, ...,
// so nothing of the user's is replaced. A file there with the same bytes
// (or the frame file itself) keeps its name.
QString ImportCopyTarget(const QString &projectPath, const QString &frameFile);
