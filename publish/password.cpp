#include "publish/password.h"

#include "shell/numbers.h"
#include "shell/settings.h"

#include <QStringDecoder>
#include <QStringList>
#include <cmath>

const char *const DefaultPasswordKey = "velk ftp publishing";

namespace {

// Settings file location of the key phrase.
const char *const kKeySection = "Web Server";
const char *const kKeyName = "Password Key";

// A field of the stored form read the lenient way: the leading number, taken
// to the nearest whole number (halves to even); -1 when it is not a byte.
int FieldCode(const QString &field)
{
    const double v = std::nearbyint(LeadingNumber(field));
    if (!std::isfinite(v) || v < 0 || v > 255)
        return -1;
    return int(v);
}

// The decoded bytes as text: UTF-8 when they are valid UTF-8, otherwise one
// character per byte (values made where the code page was Latin-1).
QString BytesToText(const QByteArray &bytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8.decode(bytes);
    if (!utf8.hasError())
        return text;
    return QString::fromLatin1(bytes);
}

QString Encode(const QString &plain, const QByteArray &key)
{
    const QByteArray scrambled = ScrambleText(plain.toUtf8(), key);
    QStringList codes;
    codes.reserve(scrambled.size() + 1);
    for (const char c : scrambled)
        codes << QString::number(quint8(c));
    // A single number holds no comma and would be read back as a plain
    // password; a field above 255 decodes to nothing, so it keeps the value
    // in the scrambled form without changing what it decodes to.
    if (codes.size() == 1)
        codes << QStringLiteral("256");
    return codes.join(QLatin1Char(','));
}

QString Decode(const QString &stored, const QByteArray &key)
{
    QByteArray bytes;
    const QStringList fields = stored.split(QLatin1Char(','));
    bytes.reserve(fields.size());
    for (const QString &field : fields) {
        const int code = FieldCode(field);
        if (code >= 0)
            bytes.append(char(code));
    }
    return BytesToText(ScrambleText(bytes, key));
}

} // namespace

QByteArray ScrambleText(const QByteArray &bytes, const QByteArray &key)
{
    if (key.isEmpty())
        return bytes;
    QByteArray out = bytes;
    for (qsizetype i = 0; i < out.size(); ++i)
        out[i] = char(out.at(i) ^ key.at(i % key.size()));
    return out;
}

QString EncodeText(const QString &text, const QString &mode, const QString &key)
{
    const QByteArray keyBytes = key.toUtf8();
    if (mode.compare(QLatin1String("ENC"), Qt::CaseInsensitive) == 0)
        return Encode(text, keyBytes);
    if (mode.compare(QLatin1String("DEC"), Qt::CaseInsensitive) == 0 && !text.contains(QLatin1Char(',')))
        return text;
    return Decode(text, keyBytes);
}

QString PasswordKeyPhrase()
{
    const QString key = GetIniString(QString::fromLatin1(kKeySection), QString::fromLatin1(kKeyName));
    return key.isEmpty() ? QString::fromLatin1(DefaultPasswordKey) : key;
}

QString EncodePassword(const QString &plain)
{
    return EncodeText(plain, QStringLiteral("ENC"), PasswordKeyPhrase());
}

QString DecodePassword(const QString &stored)
{
    return EncodeText(stored, QStringLiteral("DEC"), PasswordKeyPhrase());
}
