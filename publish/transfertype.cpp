#include "publish/transfertype.h"

#include "platform/ftpclient.h"
#include "shell/files.h"

#include <QFileInfo>

#include <QStringList>

bool IsTextTransferType(const QString &extension)
{
    // A ".doc" is a word-processor file, not text: ASCII mode would rewrite
    // its line-end bytes, so it goes in binary mode like other documents.
    static const QStringList text{QStringLiteral("html"), QStringLiteral("htm"), QStringLiteral("txt"),
                                  QStringLiteral("shtml")};
    return text.contains(extension.toLower());
}

TransferChange TransferTypeChange(const QString &mark, const QString &extension)
{
    TransferChange c;
    c.mark = mark;
    if (IsTextTransferType(extension)) {
        if (mark != QLatin1String("A")) {
            c.change = true;
            c.binary = false;
            c.mark = QStringLiteral("A");
        }
    } else if (mark != QLatin1String("I")) {
        c.change = true;
        c.binary = true;
        c.mark = QStringLiteral("I");
    }
    return c;
}

void SetTransferType(FtpClient *ftp, const QString &extension)
{
    if (!ftp)
        return;
    const TransferChange c = TransferTypeChange(ftp->Tag, extension);
    if (!c.change)
        return;
    // A refused switch keeps the old mark, so the next file tries again.
    if (ftp->SetBinary(c.binary))
        ftp->Tag = c.mark;
}

bool RemoteCopyIsStale(const QString &localPath, qint64 remoteSize)
{
    if (remoteSize < 0 || IsTextTransferType(LastExtension(localPath)))
        return false;
    const QFileInfo local(localPath);
    return local.isFile() && local.size() != remoteSize;
}
