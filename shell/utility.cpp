/*
 * Helpers for splitting, searching, replacing and trimming text, and for selecting the contents of
 * input controls. The text functions work on plain values, but both replace functions run through
 * replaceAll, which also switches the mouse pointer while it works. StripLineSuffix is the one
 * that looks at the disk, and it relies on LeadingNumber to judge the suffix.
 */
#include "shell/utility.h"

#include "platform/busy.h"
#include "shell/files.h"
#include "shell/numbers.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

qint32 SplitString(const QString &text, QChar delim, QStringList &parts)
{
    // parts holds count + 1 entries throughout, the last one being the part still to be filled.
    parts = QStringList{QString()};
    QString rest = text;
    qint32 count = 0;
    while (!rest.isEmpty()) {
        const qsizetype p = rest.indexOf(delim, 0, Qt::CaseInsensitive);
        if (p < 0) {
            parts[count] = rest;
            break;
        }
        parts[count] = rest.left(p);
        rest = rest.mid(p + 1);
        ++count;
        // The new empty part stays when the text ends in a delimiter: "a,b," leaves "a", "b" and
        // "", with count at 2.
        parts << QString();
    }
    return count + 1;
}

namespace {
void replaceAll(QString &text, const QString &find, const QString &replacement, Qt::CaseSensitivity cs)
{
    // An empty find matches at every position, so the loop below would never end.
    if (find.isEmpty())
        return;
    // The pointer found on entry is put back, so a caller that had already set the hourglass keeps
    // it.
    const int pointer = CurrentPointerCode();
    SetBusy(true);
    qsizetype p = text.indexOf(find, 0, cs);
    while (p >= 0) {
        text = text.left(p) + replacement + text.mid(p + find.size());
        // Searching on behind the inserted text lets "a" be replaced by "aa" without looping
        // forever.
        p = text.indexOf(find, p + replacement.size(), cs);
    }
    SetPointerCode(pointer);
}
} // namespace

QString ReplaceText(const QString &text, const QString &find, const QString &replacement)
{
    QString result = text;
    replaceAll(result, find, replacement, Qt::CaseInsensitive);
    return result;
}

void ReplaceInPlace(QString &text, const QString &find, const QString &replacement, qint16 compareMode)
{
    replaceAll(text, find, replacement, compareMode == 0 ? Qt::CaseSensitive : Qt::CaseInsensitive);
}

qint16 InStrRev(qint32 start, const QString &text, const QString &find)
{
    const qsizetype n = find.size();
    // The last 1-based position where find still fits: for "abcabc" and "bc" that is 6 - 2 + 1 =
    // 5.
    qsizetype from = start == 0 ? text.size() - n + 1 : start;
    if (text.size() < n)
        return 0;
    for (qsizetype p = from; p >= 1; --p) {
        // A start near or beyond the end is allowed; positions where find would run past the text
        // are passed over.
        if (p - 1 + n > text.size())
            continue;
        if (QStringView(text).mid(p - 1, n).compare(find, Qt::CaseInsensitive) == 0)
            return p > 32767 ? 0 : qint16(p);  // beyond a 16-bit position: nothing found
    }
    return 0;
}

QString StripRight(const QString &text, qint32 count)
{
    if (text.size() <= count)
        return QString();
    if (count <= 0)
        return text;
    return text.left(text.size() - count);
}

QString PadLeft(const QString &text, const QString &fill, qint32 width)
{
    if (fill.isEmpty() || text.size() >= width)
        return text;
    // "7" filled with "0" to width 3 gives "007"; longer text is never cut.
    return QString(width - text.size(), fill.at(0)) + text;
}

QString NormalizeCase(const QString &text)
{
    // Only spaces at the ends go, not tabs: " ABC " gives "abc", while " Abc " keeps its case as
    // "Abc".
    qsizetype b = 0, e = text.size();
    while (b < e && text.at(b) == QLatin1Char(' '))
        ++b;
    while (e > b && text.at(e - 1) == QLatin1Char(' '))
        --e;
    const QString trimmed = text.mid(b, e - b);
    return IsUpperCase(trimmed) ? trimmed.toLower() : trimmed;
}

bool IsUpperCase(const QString &text)
{
    return text == text.toUpper();
}

QString MinOf(const QString &a, const QString &b)
{
    // Texts differing only in case count as equal; MinOf then returns a and MaxOf returns b, so
    // the pair still yields both.
    return a.compare(b, Qt::CaseInsensitive) > 0 ? b : a;
}

QString MaxOf(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) > 0 ? a : b;
}

void SelectAllText(QWidget *control)
{
    if (auto *edit = qobject_cast<QLineEdit *>(control))
        edit->selectAll();
    else if (auto *text = qobject_cast<QTextEdit *>(control))
        text->selectAll();
    else if (auto *plain = qobject_cast<QPlainTextEdit *>(control))
        plain->selectAll();
}

void SelectAllOnFocus(QWidget *control)
{
    if (auto *edit = qobject_cast<QLineEdit *>(control))
        edit->selectAll();
    else if (auto *combo = qobject_cast<QComboBox *>(control)) {
        if (combo->isEditable() && combo->lineEdit())
            combo->lineEdit()->selectAll();
    }
    // Multi-line boxes and drop-down lists keep their selection.
}

QString StripLineSuffix(const QString &path)
{
    // A colon is a legal character of a path here: only a ":number" at the
    // end of the file name is a suffix, and only when the text as it stands
    // names no file.
    const qsizetype name = path.lastIndexOf(QLatin1Char('/')) + 1;
    const qsizetype colon = path.lastIndexOf(QLatin1Char(':'));
    // Covers a missing colon (-1), a colon in a directory name, and one that starts the file name,
    // where cutting would leave no name.
    if (colon <= name)
        return path;
    const QString number = path.mid(colon + 1).trimmed();
    if (number.isEmpty())
        return path;
    for (const QChar c : number)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return path;
    // With digits alone left, this rejects zero and a number too large for a double, which also
    // reads 0. The disk is asked last, only for a plausible suffix.
    if (LeadingNumber(number) <= 0 || FileExists(path))
        return path;
    // Just the last suffix goes: "a:1:2" becomes "a:1".
    return path.left(colon);
}
