/*
 * Reads and writes single settings in a sectioned text file. Both operations start from readLines,
 * which splits the file into lines that remember their own terminators, and both recognise headers
 * and keys through the same small helpers. A read walks to the first matching section and returns
 * the first matching key in it. A write changes or adds lines in that list, joins the whole list
 * again and hands the bytes to WriteFileReplacing.
 */
#include "platform/profile.h"

#include "platform/filewrite.h"

#include <QFile>
#include <QStringList>

namespace {
struct Line {
    QString text;
    QString end;  // the line's own terminator ("" for a last line without one)
};

// CR LF, a lone CR and a lone LF each end a line. Joining text and end of all lines gives the
// decoded content back, which is how a write preserves the lines it does not touch.
QList<Line> readLines(const QString &file, bool *exists)
{
    QList<Line> lines;
    QFile f(file);
    *exists = f.open(QIODevice::ReadOnly);
    if (!*exists)
        return lines;
    const QString all = QString::fromUtf8(f.readAll());
    qsizetype start = 0;
    const qsizetype n = all.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = all.at(i);
        if (c != QLatin1Char('\r') && c != QLatin1Char('\n'))
            continue;
        qsizetype endLen = 1;
        if (c == QLatin1Char('\r') && i + 1 < n && all.at(i + 1) == QLatin1Char('\n'))
            endLen = 2;
        lines << Line{all.mid(start, i - start), all.mid(i, endLen)};
        // Leaves i on the terminator's last character, since the loop's ++i steps past it. For CR
        // LF at 1 and 2, i becomes 2 and the next line starts at 3.
        i += endLen - 1;
        start = i + 1;
    }
    if (start < n)
        lines << Line{all.mid(start), QString()};
    return lines;
}

QString trimmed(const QString &s)
{
    qsizetype b = 0, e = s.size();
    auto blank = [](QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\t'); };
    while (b < e && blank(s.at(b)))
        ++b;
    while (e > b && blank(s.at(e - 1)))
        --e;
    return s.mid(b, e - b);
}

// The section name of a "[name]" line; false for other lines.
bool sectionOf(const QString &line, QString *name)
{
    const QString t = trimmed(line);
    if (!t.startsWith(QLatin1Char('[')))
        return false;
    // A header without a closing bracket takes the rest of the line as its name; text after the
    // first "]" is ignored.
    const qsizetype close = t.indexOf(QLatin1Char(']'));
    *name = trimmed(close < 0 ? t.mid(1) : t.mid(1, close - 1));
    return true;
}

// The key and value of a "key=value" line; false for other lines.
bool keyOf(const QString &line, QString *key, QString *value)
{
    // Splits at the first "=", so a value may contain more of them: "a = b=c" gives key "a" and
    // value "b=c".
    const qsizetype eq = line.indexOf(QLatin1Char('='));
    if (eq < 0)
        return false;
    *key = trimmed(line.left(eq));
    if (value)
        *value = trimmed(line.mid(eq + 1));
    return true;
}

bool sameName(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

QString oneLine(const QString &s)
{
    QString r = s;
    r.remove(QLatin1Char('\r'));
    r.remove(QLatin1Char('\n'));
    return r;
}
} // namespace

QString ReadProfileString(const QString &file, const QString &section, const QString &key)
{
    if (file.isEmpty())
        return QString();
    bool exists = false;
    const QList<Line> lines = readLines(file, &exists);
    const QString wantSection = trimmed(section);
    const QString wantKey = trimmed(key);
    bool inSection = false;
    for (const Line &l : lines) {
        QString name;
        if (sectionOf(l.text, &name)) {
            if (inSection)
                break;  // the first section of that name is the one read
            inSection = sameName(name, wantSection);
            continue;
        }
        QString k, v;
        if (!inSection || !keyOf(l.text, &k, &v) || !sameName(k, wantKey))
            continue;
        // The length test leaves a lone quote character alone, as it would count as both the start
        // and the end. Blanks inside the quotes survive, because trimming happened before the
        // quotes go.
        if (v.size() >= 2 && v.startsWith(QLatin1Char('"')) && v.endsWith(QLatin1Char('"')))
            v = v.mid(1, v.size() - 2);
        return v.left(ProfileValueLimit);
    }
    return QString();
}

bool WriteProfileString(const QString &file, const QString &section, const QString &key, const QString &value)
{
    const QString sec = trimmed(oneLine(section));
    const QString k = trimmed(oneLine(key));
    // Tested after cleaning, so a key made only of blanks or line breaks is refused too.
    if (file.isEmpty() || k.isEmpty())
        return false;
    const QString entry = k + QLatin1Char('=') + oneLine(value);

    bool exists = false;
    QList<Line> lines = readLines(file, &exists);
    // New lines end as the file's lines do (CR LF in a new file).
    QString eol = QStringLiteral("\r\n");
    for (const Line &l : lines)
        if (!l.end.isEmpty()) {
            eol = l.end;
            break;
        }

    qsizetype sectionLine = -1, lastInSection = -1, keyLine = -1;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        QString name;
        if (sectionOf(lines[i].text, &name)) {
            // The section ends at the next header, so a later section of the same name is not
            // searched, just as in a read.
            if (sectionLine >= 0)
                break;
            if (sameName(name, sec)) {
                sectionLine = i;
                lastInSection = i;
            }
            continue;
        }
        if (sectionLine < 0)
            continue;
        // Blank lines do not count, so a new key lands above the gap before the next section. With
        // the header at 0, a key at 1 and a blank line at 2, the entry is inserted at 2.
        if (!trimmed(lines[i].text).isEmpty())
            lastInSection = i;
        QString lk;
        if (keyOf(lines[i].text, &lk, nullptr) && sameName(lk, k)) {
            keyLine = i;
            break;
        }
    }

    // An unterminated last line needs an ending before anything follows it, or the new text would
    // run on in the same line.
    auto terminate = [&](qsizetype i) {
        if (lines[i].end.isEmpty())
            lines[i].end = eol;
    };
    if (keyLine >= 0) {
        lines[keyLine].text = entry;
    } else if (sectionLine >= 0) {
        terminate(lastInSection);
        lines.insert(lastInSection + 1, Line{entry, eol});
    } else {
        if (!lines.isEmpty())
            terminate(lines.size() - 1);
        lines << Line{QLatin1Char('[') + sec + QLatin1Char(']'), eol} << Line{entry, eol};
    }

    QString out;
    for (const Line &l : lines)
        out += l.text + l.end;
    return WriteFileReplacing(file, out.toUtf8());
}
