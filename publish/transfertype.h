#pragma once
// The transfer mode of a file sent by FTP: ASCII for text pages, binary for
// everything else. The client's Tag keeps the mode last set ("" at first,
// "A" after a switch to ASCII, "I" after a switch back), so the mode is only
// changed when it has to change.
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

// Sets the client's mode for a file of that extension (modTransferType).
void SetTransferType(FtpClient *ftp, const QString &extension);
