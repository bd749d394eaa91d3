/*
 * Moves a project's raw bytes to and from disk, puts the applet class files beside it and rewrites
 * its references when it moves. Turning bytes into fields and sequences is left to
 * project/projectformat. The functions share no state: results go back through reference
 * parameters and a bool.
 */
#include "project/projectfile.h"

#include "platform/filewrite.h"
#include "project/projectformat.h"
#include "project/rebase.h"
#include "shell/files.h"
#include "shell/globals.h"

#include <QFile>
#include <QFileInfo>

namespace {

const char *const ClassFiles[] = {"mova3simple.class", "mova3complex.class"};

bool rebase(QString &ref, const QString &from, const QString &to)
{
    const QString moved = RebaseReference(ref, from, to);
    // Equal text counts as unchanged, so true means ref was really rewritten.
    if (moved == ref)
        return false;
    ref = moved;
    return true;
}

} // namespace

void CopyClassFiles(const QString &dir)
{
    for (const char *name : ClassFiles) {
        const QString target = JoinPath(dir, QString::fromLatin1(name));
        if (QFileInfo::exists(target))
            continue;
        CopyFileReplacing(JoinPath(ProgramDir(), QString::fromLatin1(name)), target);
    }
}

bool ReadProjectFile(const QString &path, QByteArray &bytes)
{
    const QFileInfo info(path);
    // Refuses missing paths, folders and oversized files before anything is opened or read.
    if (!info.isFile() || info.size() > MaxProjectFileSize)
        return false;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    // As much as the file holds (and one byte more, to see it grow), never
    // a buffer of the largest size.
    bytes = file.read(info.size() + 1);
    // A file exactly at the limit that grew after the size check yields one byte too many and
    // fails here; bytes has been overwritten by then.
    return bytes.size() <= MaxProjectFileSize && file.error() == QFileDevice::NoError;
}

bool WriteProjectFile(const QString &path, const QByteArray &bytes, QString *error)
{
    // The old file is replaced only once the new one is complete.
    return WriteFileReplacing(path, bytes, error);
}

bool RebaseProjectReferences(MainFields &f, QVector<Animation> &anims, const QString &from, const QString &to)
{
    // Collected with |=, which evaluates its right side even when changed is already true; a
    // short-circuiting || would skip the references after the first change.
    bool changed = false;
    for (QString *field : {&f.txtprop[3], &f.txtprop[4], &f.txtprop[5], &f.txtOptions[2], &f.txtCollSound,
                           &f.txtEndImage, &f.txtAnimSound})
        changed |= rebase(*field, from, to);
    for (Animation &a : anims) {
        changed |= rebase(a.AnimSound, from, to);
        for (int j = 1; j <= a.FrameCount(); ++j)
            changed |= rebase(a.FrameList[j].ImageFile, from, to);
    }
    return changed;
}
