#pragma once
// Text and field helpers. Positions are 1-based where they are returned.
#include <QString>
#include <QStringList>
#include <type_traits>

class QWidget;

// Splits text at delim (case ignored) into parts, which it replaces; returns
// the number of parts. "" gives one empty part, "a,b," three.
qint32 SplitString(const QString &text, QChar delim, QStringList &parts);
// The delimiter given as a text: its first character.
inline qint32 SplitString(const QString &text, const QString &delim, QStringList &parts)
{
    return SplitString(text, delim.isEmpty() ? QChar() : delim.at(0), parts);
}
inline QStringList SplitString(const QString &text, QChar delim)
{
    QStringList parts;
    SplitString(text, delim, parts);
    return parts;
}
// Every occurrence of find replaced, case ignored; replaced text is not
// searched again. The pointer is the hourglass meanwhile and is put back.
QString ReplaceText(const QString &text, const QString &find, const QString &replacement);
// The same on a variable; compareMode 0 compares exactly, 1 or -1 ignores case.
void ReplaceInPlace(QString &text, const QString &find, const QString &replacement, qint16 compareMode);
// Position of the last occurrence of find beginning at or before start
// (0 = from the end), case ignored; 0 when none.
qint16 InStrRev(qint32 start, const QString &text, const QString &find);
// text without its last count characters; "" when it is not longer than count.
QString StripRight(const QString &text, qint32 count);
// The first character of fill put in front of text until it has width characters.
QString PadLeft(const QString &text, const QString &fill, qint32 width);
// Blanks trimmed; a text without small letters turned to small letters.
QString NormalizeCase(const QString &text);
// True when text has no small letter (also "" and texts without letters).
bool IsUpperCase(const QString &text);

// b when a > b, else a / a when a > b, else b (numbers; texts ignore case).
template <typename T, typename = std::enable_if_t<std::is_arithmetic_v<T>>>
T MinOf(T a, T b) { return a > b ? b : a; }
template <typename T, typename = std::enable_if_t<std::is_arithmetic_v<T>>>
T MaxOf(T a, T b) { return a > b ? a : b; }
QString MinOf(const QString &a, const QString &b);
QString MaxOf(const QString &a, const QString &b);

// A text box gets its whole text selected; other controls are left alone.
void SelectAllText(QWidget *control);
// The whole text selected, except in a multi-line text box and a
// drop-down-list combo box.
void SelectAllOnFocus(QWidget *control);
// A ":number" suffix at the end of the file name is cut off ("a.htm:12"
// gives "a.htm"), unless path as it stands names an existing file. A colon in
// a directory name, and one followed by 0, a sign or anything but digits,
// stays.
QString StripLineSuffix(const QString &path);
