#include "platform/profile.h"

#include "platform/filewrite.h"
#include "platform/textdecode.h"

#include <QByteArrayView>
#include <QFile>
#include <QFileInfo>
#include <QList>

// The file is handled as bytes: a write splices its one line into the file's
// own bytes, so lines it does not change (whatever their encoding), a
// byte-order mark and each line's own terminator stay exactly as they were.
// Only the names and the value being looked up are decoded.
namespace {

const QByteArray Bom = "\xef\xbb\xbf";

// One line as offsets into the file's bytes: its text is [text, textEnd),
// its terminator [textEnd, end) ("" for a last line without one).
struct Line {
    qsizetype text;
    qsizetype textEnd;
    qsizetype end;
};

QList<Line> splitLines(const QByteArray &all)
{
    QList<Line> lines;
    // A byte-order mark belongs to no line's text.
    qsizetype start = all.startsWith(Bom) ? Bom.size() : 0;
    const qsizetype n = all.size();
    for (qsizetype i = start; i < n; ++i) {
        const char c = all.at(i);
        if (c != '\r' && c != '\n')
            continue;
        qsizetype end = i + 1;
        if (c == '\r' && end < n && all.at(end) == '\n')
            ++end;
        lines << Line{start, i, end};
        start = end;
        i = end - 1;
    }
    if (start < n || lines.isEmpty())
        lines << Line{start, n, n};
    return lines;
}

bool readFile(const QString &file, QByteArray *all)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    *all = f.readAll();
    return f.error() == QFileDevice::NoError;
}

QByteArrayView trimmed(QByteArrayView s)
{
    qsizetype b = 0, e = s.size();
    auto blank = [](char c) { return c == ' ' || c == '\t'; };
    while (b < e && blank(s.at(b)))
        ++b;
    while (e > b && blank(s.at(e - 1)))
        --e;
    return s.sliced(b, e - b);
}

// UTF-8, and Latin-1 for the bytes that are no UTF-8 (written by older
// systems).
QString decode(QByteArrayView bytes)
{
    return DecodeUtf8OrLatin1(bytes);
}

bool sameName(QByteArrayView bytes, const QString &name)
{
    return decode(bytes).compare(name, Qt::CaseInsensitive) == 0;
}

// The section name of a "[name]" line; false for other lines.
bool sectionOf(QByteArrayView line, QByteArrayView *name)
{
    const QByteArrayView t = trimmed(line);
    if (!t.startsWith('['))
        return false;
    const qsizetype close = t.indexOf(']');
    *name = trimmed(close < 0 ? t.sliced(1) : t.sliced(1, close - 1));
    return true;
}

// The key and value of a "key=value" line; false for other lines.
bool keyOf(QByteArrayView line, QByteArrayView *key, QByteArrayView *value)
{
    const qsizetype eq = line.indexOf('=');
    if (eq < 0)
        return false;
    *key = trimmed(line.first(eq));
    *value = trimmed(line.sliced(eq + 1));
    return true;
}

QString trimmedText(const QString &s)
{
    qsizetype b = 0, e = s.size();
    auto blank = [](QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\t'); };
    while (b < e && blank(s.at(b)))
        ++b;
    while (e > b && blank(s.at(e - 1)))
        --e;
    return s.mid(b, e - b);
}

QString oneLine(const QString &s)
{
    QString r = s;
    r.remove(QLatin1Char('\r'));
    r.remove(QLatin1Char('\n'));
    return r;
}

// The first ProfileValueLimit characters; a surrogate pair is never split.
QString cut(const QString &v)
{
    if (v.size() <= ProfileValueLimit)
        return v;
    qsizetype n = ProfileValueLimit;
    if (v.at(n - 1).isHighSurrogate())
        --n;
    return v.left(n);
}
} // namespace

QString ReadProfileString(const QString &file, const QString &section, const QString &key)
{
    if (file.isEmpty())
        return QString();
    QByteArray all;
    if (!readFile(file, &all))
        return QString();
    const QString wantSection = trimmedText(section);
    const QString wantKey = trimmedText(key);
    bool inSection = false;
    for (const Line &l : splitLines(all)) {
        const QByteArrayView text = QByteArrayView(all).sliced(l.text, l.textEnd - l.text);
        QByteArrayView name;
        if (sectionOf(text, &name)) {
            if (inSection)
                break;  // the first section of that name is the one read
            inSection = sameName(name, wantSection);
            continue;
        }
        QByteArrayView k, v;
        if (!inSection || !keyOf(text, &k, &v) || !sameName(k, wantKey))
            continue;
        if (v.size() >= 2 && v.startsWith('"') && v.endsWith('"'))
            v = v.sliced(1, v.size() - 2);
        return cut(decode(v));
    }
    return QString();
}

bool WriteProfileString(const QString &file, const QString &section, const QString &key, const QString &value)
{
    const QString sec = trimmedText(oneLine(section));
    const QString k = trimmedText(oneLine(key));
    if (file.isEmpty() || k.isEmpty())
        return false;
    const QByteArray entry = (k + QLatin1Char('=') + oneLine(value)).toUtf8();

    // A file that is there but cannot be read is never replaced by this one entry.
    QByteArray all;
    if (!readFile(file, &all) && QFileInfo::exists(file))
        return false;
    const QList<Line> lines = splitLines(all);
    // New lines end as the file's lines do (CR LF in a new file).
    QByteArray eol = "\r\n";
    for (const Line &l : lines)
        if (l.end > l.textEnd) {
            eol = all.mid(l.textEnd, l.end - l.textEnd);
            break;
        }

    qsizetype sectionLine = -1, lastInSection = -1, keyLine = -1;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const Line &l = lines[i];
        const QByteArrayView text = QByteArrayView(all).sliced(l.text, l.textEnd - l.text);
        QByteArrayView name;
        if (sectionOf(text, &name)) {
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
        if (!trimmed(text).isEmpty())
            lastInSection = i;
        QByteArrayView lk, lv;
        if (keyOf(text, &lk, &lv) && sameName(lk, k)) {
            keyLine = i;
            break;
        }
    }

    // The one change as a splice of the file's bytes: [from, to) becomes add.
    qsizetype from = all.size(), to = all.size();
    QByteArray add;
    if (keyLine >= 0) {
        from = lines[keyLine].text;
        to = lines[keyLine].textEnd;
        add = entry;
    } else if (sectionLine >= 0) {
        const Line &l = lines[lastInSection];
        from = to = l.end;
        if (l.end == l.textEnd)
            add = eol;  // the section's last line was the file's unterminated last line
        add += entry + eol;
    } else {
        const Line &l = lines.last();
        if (l.end == l.textEnd && l.textEnd > l.text)
            add = eol;
        add += '[' + sec.toUtf8() + ']' + eol + entry + eol;
    }
    QByteArray out;
    out.reserve(all.size() + add.size());
    out.append(QByteArrayView(all).first(from));
    out.append(add);
    out.append(QByteArrayView(all).sliced(to));
    return WriteFileReplacing(file, out);
}
