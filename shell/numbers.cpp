/*
 * Reads numbers out of free text in two stages. A lenient parse first turns the leading part of
 * the text into a double, with radix-prefixed digits handled on their own path; ToInt16 then
 * rounds and checks the range. FieldInt16 joins both stages and heeds the overflow flag, which
 * LeadingNumber drops.
 */
#include "shell/numbers.h"

#include <cmath>

namespace {
int digitValue(QChar c, int base)
{
    int v = -1;
    if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
        v = c.unicode() - '0';
    else if (c >= QLatin1Char('a') && c <= QLatin1Char('f'))
        v = c.unicode() - 'a' + 10;
    else if (c >= QLatin1Char('A') && c <= QLatin1Char('F'))
        v = c.unicode() - 'A' + 10;
    // A digit too large for the base ends the number: "&O178" stops at the 8 and reads 15.
    return v < base ? v : -1;
}

double radixNumber(const QString &s, int base)
{
    double v = 0;
    // Leading zeros count as digits and so decide the sign: "&H8000" is -32768, but "&H08000" has
    // five digits and stays 32768.
    qsizetype digits = 0;
    for (QChar c : s) {
        const int d = digitValue(c, base);
        if (d < 0)
            break;
        v = v * base + d;
        ++digits;
    }
    // Up to 16 bits of digits read as a signed 16-bit value, up to 32 bits as
    // a signed 32-bit value ("&HFFFF" is -1).
    if (v <= 0xFFFF && (base == 16 ? digits <= 4 : digits <= 6))
        return v >= 0x8000 ? v - 0x10000 : v;
    if (v <= 0xFFFFFFFFu)
        return v >= 0x80000000u ? v - 4294967296.0 : v;
    return v;
}

// The leading number; *overflow tells a number too large for a double,
// which reads as 0.
double leadingNumber(const QString &text, bool *overflow)
{
    *overflow = false;
    QString s;
    s.reserve(text.size());
    for (QChar c : text)
        if (c != QLatin1Char(' ') && c != QLatin1Char('\t') && c != QLatin1Char('\n'))
            s += c;

    if (s.size() >= 2 && s.at(0) == QLatin1Char('&')) {
        const QChar k = s.at(1).toUpper();
        if (k == QLatin1Char('H'))
            return radixNumber(s.mid(2), 16);
        if (k == QLatin1Char('O'))
            return radixNumber(s.mid(2), 8);
        return 0;
    }

    qsizetype i = 0;
    const qsizetype n = s.size();
    auto isDigit = [&](qsizetype at) { return at < n && s.at(at) >= QLatin1Char('0') && s.at(at) <= QLatin1Char('9'); };
    if (i < n && (s.at(i) == QLatin1Char('+') || s.at(i) == QLatin1Char('-')))
        ++i;
    qsizetype mantissa = 0;
    while (isDigit(i)) { ++i; ++mantissa; }
    if (i < n && s.at(i) == QLatin1Char('.')) {
        ++i;
        while (isDigit(i)) { ++i; ++mantissa; }
    }
    // A lone sign or point is no number, whatever follows it.
    if (mantissa == 0)
        return 0;
    // An exponent counts only when a digit follows it, so "12e" and "12e+" both read 12.
    qsizetype end = i;
    if (i < n && (s.at(i) == QLatin1Char('e') || s.at(i) == QLatin1Char('E'))) {
        qsizetype j = i + 1;
        if (j < n && (s.at(j) == QLatin1Char('+') || s.at(j) == QLatin1Char('-')))
            ++j;
        if (isDigit(j)) {
            while (isDigit(j))
                ++j;
            end = j;
        }
    }
    bool ok = false;
    const double v = s.left(end).toDouble(&ok);
    if (ok && std::isfinite(v))
        return v;
    *overflow = std::isinf(v);
    return 0;
}
} // namespace

double LeadingNumber(const QString &text)
{
    bool overflow = false;
    return leadingNumber(text, &overflow);
}

bool ToInt16(double value, qint16 &out)
{
    // NaN would pass the range test below, since both comparisons are false for it.
    if (!std::isfinite(value))
        return false;
    const double r = std::nearbyint(value);  // default rounding: halves to even
    // The range is tested after rounding: 32767.4 fits, while 32767.5 becomes 32768 and fails.
    if (r < -32768 || r > 32767)
        return false;
    out = qint16(r);
    return true;
}

bool FieldInt16(const QString &text, qint16 &out)
{
    bool overflow = false;
    const double v = leadingNumber(text, &overflow);
    // The flag must be tested first, because an overflowing number arrives here as 0, which would
    // fit.
    return !overflow && ToInt16(v, out);
}
