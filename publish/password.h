#pragma once
// The scrambled form of the FTP password kept in the settings file.
// This only hides the password from a casual glance; it is not encryption.
#include <QString>

// Plain password -> stored form (decimal codes of the scrambled characters, comma separated).
QString EncodePassword(const QString &plain);
// Stored value -> plain password. A value without a comma is taken as a plain password.
QString DecodePassword(const QString &stored);
