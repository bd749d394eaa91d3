#pragma once
// Text written by this system (UTF-8) and by older ones (Latin-1), read alike.
#include <QByteArrayView>
#include <QString>

// True when the bytes are well-formed UTF-8: no overlong forms, no
// surrogates, nothing beyond U+10FFFF.
bool IsUtf8(QByteArrayView bytes);

// The bytes as text: valid UTF-8 is read as UTF-8, and only a byte that is no
// part of a UTF-8 character as Latin-1, so that one stray byte changes one
// character and leaves the rest of its line, and the other lines, as they were.
QString DecodeUtf8OrLatin1(QByteArrayView bytes);
