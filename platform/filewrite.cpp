/*
 * Writes through a temporary file that commit() renames over the target, so a failed write leaves
 * the target unchanged.
 */
#include "platform/filewrite.h"

#include <QSaveFile>

bool WriteFileReplacing(const QString &path, const QByteArray &data)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    if (file.write(data) != data.size()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}
