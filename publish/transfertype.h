#pragma once
// The transfer mode of a file sent by FTP: ASCII for text pages, binary for
// everything else. The client's Tag keeps the mode the server last accepted
// ("A" or "I"; "" when not known, as after a login), so the mode is only
// changed when it has to change, and the first file after a login sets it.
#include <QString>

class FtpClient;

// True for the extensions sent as text: html, htm, txt, shtml (any case).
bool IsTextTransferType(const QString &extension);

struct TransferChange {
    bool change = false;  // the client's mode must be set
    bool binary = true;   // the mode to set
    QString mark;         // the mark the client keeps afterwards
};
// What SetTransferType does for a client marked mark and a file of extension.
TransferChange TransferTypeChange(const QString &mark, const QString &extension);

// Sets the client's mode for a file of that extension (modTransferType). The
// mark changes only when the server accepts the mode; a refusal leaves the
// client's error code set.
void SetTransferType(FtpClient *ftp, const QString &extension);

// True when the server holds a copy of a binary file whose size differs from
// the local file's (a stale or truncated copy). Text files change their line
// ends on the way, and a size of -1 is unknown: neither tells anything.
bool RemoteCopyIsStale(const QString &localPath, qint64 remoteSize);
