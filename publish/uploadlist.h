#pragma once
// The upload list: every file the project's pages need on the web server,
// each with its directory relative to the host directory, and the remote
// names the FTP session gives them. Plain functions on plain values.
//
// A list entry is one text: the local path (three leading blanks mark a
// support file found inside the page listed before it), a TAB, and the
// relative directory ("/" separated, "" for the host directory itself).
// A file missing when it is listed gives an entry of the TAB alone.
#include "project/fields.h"
#include "project/model.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVector>

struct UploadSource {
    QString path;    // local path as collected
    QString relDir;  // remote directory relative to the host directory
    bool operator==(const UploadSource &o) const { return path == o.path && relDir == o.relDir; }
};

// The control-panel applet and its helper classes, after the two animation applets.
inline const QStringList AnimationClassFiles{QStringLiteral("mova3simple.class"),
                                             QStringLiteral("mova3complex.class")};
inline const QStringList ControlPanelClassFiles{QStringLiteral("dialknob.class"), QStringLiteral("duzevod.arodi"),
                                                QStringLiteral("cycler.class"), QStringLiteral("flipsw.class")};

// The files the page needs, in list order, each with its remote directory:
// each sequence's frames then its sound, the image and sound fields of the
// main window, the applet class files in the directory of the page's code base
// (the class-file directory of the options page, else the project's), and,
// while a control-panel box is checked, the control panel's class files there
// too and its pictures beside the page. A field's reference relative to the
// project is taken from the project's folder; a web address is no file to send.
// The program's own files come from where the page has them, else, as the
// previews take them, from programDir.
QList<UploadSource> UploadSources(const QVector<Animation> &animations, int lastAnimation,
                                  const MainFields &fields, const QString &documentPath, bool absoluteRefs,
                                  const QString &programDir = QString());

// The remote directory of a file: the directory part of its page reference.
// "" for a project never saved and for a file referred to by a URL.
QString UploadRelativeDir(const QString &path, const QString &documentPath, bool absoluteRefs);

struct UploadEntry {
    QString text;    // list entry
    qint32 size = 0; // bytes, 0 for a missing file
    bool missing = false;
};
// The entry for a file: path, TAB, relative directory and the file's size.
// A file that does not exist keeps its entry (so every message can name it),
// with the size 0. A trailing ":line" is cut from a path that does not name a
// file as it stands.
UploadEntry MakeUploadEntry(const QString &file, const QString &relDir);

// --- Parts of an entry ------------------------------------------------------------
QString TrimBlanks(const QString &text);          // blanks (not TABs) off both ends
bool IsSupportEntry(const QString &entry);        // begins with three blanks
QString EntryLocalPath(const QString &entry);     // before the first TAB, blanks trimmed
// What a screen reader says for the entry's row: the file it lists, or
// "File not found" for the bare TAB of a missing file.
QString EntryName(const QString &entry);
QString EntryRelativeDir(const QString &entry);   // after the first TAB
QString EntryLastRelativeDir(const QString &entry); // after the last TAB

// --- Remote names -----------------------------------------------------------------
enum class NameCase { Preserve = 0, Upper = 1, Lower = 2 };

// The remote name of a file (SetRemoteFile): the relative directory and the
// file name, both in the chosen case, the name ending in ".html" when addHtml.
QString RemoteFileName(const QString &localFile, const QString &relDir, NameCase nameCase, bool addHtml);
// The directory part of a remote path ("" when it has none) and its last part.
QString RemoteDirPart(const QString &remote);
QString RemoteNamePart(const QString &remote);
// False for a remote path that could leave the host directory: an absolute
// one, or one with a ".." part.
bool StaysInHostDirectory(const QString &remote);

// The directories to make before the first send, in list order, each once,
// in the letter case the files are sent under.
struct DirectoryStep {
    QString name;
    bool nested = false;  // more than one level: not made, the user is told
    bool operator==(const DirectoryStep &o) const { return name == o.name && nested == o.nested; }
};
QList<DirectoryStep> PlanRemoteDirectories(const QStringList &entries, NameCase nameCase = NameCase::Preserve);

// The path "&Check File(s)" asks the server for: the relative directory and
// the bare file name, relative to the client's current directory.
QString CheckPathFor(const QString &entry);

// --- Support files of a page --------------------------------------------------------
// The files a page names after tag (SRC=, <A HREF=, ...), as support entries
// (path with three leading blanks). opened is false when the page cannot be
// read, with the reason in error.
QList<UploadSource> ScanPageLinks(const QString &page, const QString &tag, bool *opened = nullptr,
                                  QString *error = nullptr);
inline const QStringList PageLinkTags{QStringLiteral("SRC="), QStringLiteral("<A HREF="),
                                      QStringLiteral("LOWSRC="), QStringLiteral("BACKGROUND=")};
