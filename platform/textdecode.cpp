#include "platform/textdecode.h"

namespace {

// The length of the well-formed UTF-8 sequence of more than one byte that
// begins at i (no overlong forms, no surrogates, nothing beyond U+10FFFF);
// 0 when the bytes there form none.
int utf8Sequence(const char *b, qsizetype n, qsizetype i)
{
    const uchar c = uchar(b[i]);
    int more;
    uint min;
    uint cp;
    if ((c & 0xE0) == 0xC0) {
        more = 1, min = 0x80, cp = c & 0x1F;
    } else if ((c & 0xF0) == 0xE0) {
        more = 2, min = 0x800, cp = c & 0x0F;
    } else if ((c & 0xF8) == 0xF0) {
        more = 3, min = 0x10000, cp = c & 0x07;
    } else {
        return 0;
    }
    if (i + more >= n)  // cut short
        return 0;
    for (int k = 1; k <= more; ++k) {
        const uchar d = uchar(b[i + k]);
        if ((d & 0xC0) != 0x80)
            return 0;
        cp = (cp << 6) | (d & 0x3F);
    }
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
        return 0;
    return more + 1;
}

} // namespace

bool IsUtf8(QByteArrayView b)
{
    const qsizetype n = b.size();
    for (qsizetype i = 0; i < n;) {
        if (uchar(b[i]) < 0x80) {
            ++i;
            continue;
        }
        const int len = utf8Sequence(b.data(), n, i);
        if (len == 0)
            return false;
        i += len;
    }
    return true;
}

QString DecodeUtf8OrLatin1(QByteArrayView bytes)
{
    if (IsUtf8(bytes))
        return QString::fromUtf8(bytes);
    QString text;
    text.reserve(bytes.size());
    const char *b = bytes.data();
    const qsizetype n = bytes.size();
    // Runs of ASCII and stray bytes are taken whole as Latin-1; a stretch of
    // UTF-8 from its first character beyond ASCII is decoded in one piece.
    qsizetype run = 0;
    for (qsizetype i = 0; i < n;) {
        if (uchar(b[i]) < 0x80 || utf8Sequence(b, n, i) == 0) {
            ++i;
            continue;
        }
        text += QLatin1StringView(b + run, i - run);
        qsizetype j = i;
        while (j < n) {
            if (uchar(b[j]) < 0x80) {
                ++j;
            } else if (const int len = utf8Sequence(b, n, j)) {
                j += len;
            } else {
                break;
            }
        }
        text += QString::fromUtf8(b + i, j - i);
        run = i = j;
    }
    text += QLatin1StringView(b + run, n - run);
    return text;
}
