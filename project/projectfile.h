#pragma once
// Project files on disk: reading and writing their bytes, the applet class
// files beside a project, and the references a moved project file keeps.
// The formats themselves are in project/projectformat.h; the save and load
// procedures that read and fill the main window are editor/projectwindow.h.
#include "project/fields.h"
#include "project/model.h"

#include <QByteArray>
#include <QString>
#include <QVector>

// Puts the animation applet class files beside a newly named project; an
// existing file is never replaced and a copy that fails is passed over.
void CopyClassFiles(const QString &dir);
// The file's bytes, or false for a missing, unreadable, special or
// oversized file (which no reader takes).
bool ReadProjectFile(const QString &path, QByteArray &bytes);
// Writes the bytes to path; the old file is replaced only once the new one
// is complete. False (and the reason in *error) when that failed.
bool WriteProjectFile(const QString &path, const QByteArray &bytes, QString *error = nullptr);
// Rebases every reference to a file or folder in the fields and the
// sequences for a project file moved from one path to another; true when one
// of them changed.
bool RebaseProjectReferences(MainFields &f, QVector<Animation> &anims, const QString &from, const QString &to);
