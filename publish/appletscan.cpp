#include "publish/appletscan.h"

#include "applet/references.h"
#include "platform/messages.h"
#include "platform/textdecode.h"
#include "shell/files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QStringDecoder>

#include <algorithm>

// Only appended to here, so a caller that wants the references of a single page has to clear it
// before scanning.
QStringList AppletRefs;

namespace {

bool isSpace(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\n') || c == QLatin1Char('\r')
        || c == QLatin1Char('\f');
}

bool isAsciiLetter(QChar c)
{
    return (c >= QLatin1Char('a') && c <= QLatin1Char('z')) || (c >= QLatin1Char('A') && c <= QLatin1Char('Z'));
}

// The character a reference (the text between "&" and ";") stands for; false
// when it is none we know.
bool entityText(const QString &ref, QString &out)
{
    // Matched with letter case: "amp" and "AMP" are both listed, while "Amp" is unknown and stays
    // in the text as written.
    static const QList<QPair<QString, QString>> named = {
        {QStringLiteral("amp"), QStringLiteral("&")},   {QStringLiteral("AMP"), QStringLiteral("&")},
        {QStringLiteral("lt"), QStringLiteral("<")},    {QStringLiteral("LT"), QStringLiteral("<")},
        {QStringLiteral("gt"), QStringLiteral(">")},    {QStringLiteral("GT"), QStringLiteral(">")},
        {QStringLiteral("quot"), QStringLiteral("\"")}, {QStringLiteral("QUOT"), QStringLiteral("\"")},
        {QStringLiteral("apos"), QStringLiteral("'")},  {QStringLiteral("nbsp"), QString(QChar(0xA0))},
    };
    for (const auto &n : named) {
        if (n.first == ref) {
            out = n.second;
            return true;
        }
    }
    // The size test keeps at(1) below within the text. "#65" is read in base 10 from its second
    // character and "#x41" in base 16 from its third; both give 65, the letter A.
    if (ref.size() < 2 || ref.at(0) != QLatin1Char('#'))
        return false;
    bool ok = false;
    uint code = 0;
    if (ref.at(1) == QLatin1Char('x') || ref.at(1) == QLatin1Char('X'))
        code = ref.mid(2).toUInt(&ok, 16);
    else
        code = ref.mid(1).toUInt(&ok, 10);
    // Only characters a text can hold: no NUL, no lone surrogate.
    if (!ok || code == 0 || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
        return false;
    const char32_t c = code;
    // A code above 0xFFFF becomes two UTF-16 units here, so out can have size 2 for one character.
    out = QString::fromUcs4(&c, 1);
    return true;
}

bool hasFileExtension(const QString &ref)
{
    static const QStringList kinds = {QStringLiteral("class"), QStringLiteral("gif"), QStringLiteral("jpg"),
                                      QStringLiteral("jpeg"), QStringLiteral("au")};
    // Only a dot in the last path part counts: "lib.class/readme" gives the name "readme" and is
    // refused. With no slash at all both searches return -1, and the name starts at 0.
    const qsizetype slash = std::max(ref.lastIndexOf(QLatin1Char('/')), ref.lastIndexOf(QLatin1Char('\\')));
    const QString name = ref.mid(slash + 1);
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    return dot >= 0 && kinds.contains(name.mid(dot + 1), Qt::CaseInsensitive);
}

// A list without repeats that remembers what it holds, so that adding stays
// as cheap for the ten-thousandth name as for the first.
struct UniqueList {
    QStringList list;
    QSet<QString> seen;

    void add(const QString &ref)
    {
        if (ref.isEmpty())
            return;
        const qsizetype before = seen.size();
        seen.insert(ref);
        if (seen.size() != before)
            list.append(ref);
    }
};

// Reads the attributes of a tag from p (just after its name) up to and past
// its ">"; returns the position after the tag.
qsizetype readAttributes(const QString &html, qsizetype p, HtmlTag &tag)
{
    const qsizetype n = html.size();
    while (p < n) {
        // A slash between attributes is skipped like a blank, so "<param name=a />" yields no
        // attribute called "/".
        while (p < n && (isSpace(html.at(p)) || html.at(p) == QLatin1Char('/')))
            ++p;
        if (p >= n)
            break;
        if (html.at(p) == QLatin1Char('>'))
            return p + 1;
        const qsizetype nameStart = p;
        if (html.at(p) == QLatin1Char('='))
            ++p;  // a stray "=" starts a name, as HTML reads it
        while (p < n && !isSpace(html.at(p)) && html.at(p) != QLatin1Char('=') && html.at(p) != QLatin1Char('>')
               && html.at(p) != QLatin1Char('/'))
            ++p;
        const QString name = html.mid(nameStart, p - nameStart).toLower();
        QString value;
        // q looks ahead over blanks for a "=" while p stays just after the name. Without a "=" p
        // is not moved, so in "mayscript code=A" the first name gets an empty value and "code" is
        // read as the next attribute.
        qsizetype q = p;
        while (q < n && isSpace(html.at(q)))
            ++q;
        if (q < n && html.at(q) == QLatin1Char('=')) {
            ++q;
            while (q < n && isSpace(html.at(q)))
                ++q;
            if (q < n && (html.at(q) == QLatin1Char('"') || html.at(q) == QLatin1Char('\''))) {
                // A quoted value ends at its closing quote, or at a ">" that
                // comes first: a page's ">" in a value is written "&gt;", and
                // so an unclosed quote cannot swallow the tags after it.
                const QChar quote = html.at(q);
                qsizetype end = q + 1;
                while (end < n && html.at(end) != quote && html.at(end) != QLatin1Char('>'))
                    ++end;
                // When a ">" ended the value, the position stays on it so that the outer loop sees
                // it and closes the tag; only a closing quote is stepped over.
                const qsizetype next = (end < n && html.at(end) == quote) ? end + 1 : end;
                value = html.mid(q + 1, end - q - 1);
                p = next;
            } else {
                qsizetype end = q;
                while (end < n && !isSpace(html.at(end)) && html.at(end) != QLatin1Char('>'))
                    ++end;
                value = html.mid(q, end - q);
                p = end;
            }
        }
        tag.attributes.append({name, DecodeEntities(value)});
    }
    return n;
}

// Calls onTag with each tag of html in order, one at a time, so that a page
// of millions of tags is never held as a list.
template <typename OnTag>
void forEachHtmlTag(const QString &html, OnTag &&onTag)
{
    const qsizetype n = html.size();
    qsizetype i = 0;
    while (i < n) {
        const qsizetype lt = html.indexOf(QLatin1Char('<'), i);
        if (lt < 0)
            break;
        if (QStringView(html).mid(lt, 4) == QLatin1String("<!--")) {
            const qsizetype end = html.indexOf(QStringLiteral("-->"), lt + 4);
            i = end < 0 ? n : end + 3;
            continue;
        }
        qsizetype p = lt + 1;
        const bool endTag = p < n && html.at(p) == QLatin1Char('/');
        if (endTag)
            ++p;
        if (p >= n || !isAsciiLetter(html.at(p))) {
            i = lt + 1;  // a "<" that starts no tag is text
            continue;
        }
        const qsizetype nameStart = p;
        while (p < n && !isSpace(html.at(p)) && html.at(p) != QLatin1Char('>') && html.at(p) != QLatin1Char('/'))
            ++p;
        HtmlTag tag;
        tag.name = html.mid(nameStart, p - nameStart).toLower();
        if (endTag)
            tag.name.prepend(QLatin1Char('/'));
        i = readAttributes(html, p, tag);
        onTag(tag);
    }
}

} // namespace

// ---------------------------------------------------------------------------
// Helpers

QString DecodeEntities(const QString &text)
{
    if (!text.contains(QLatin1Char('&')))
        return text;
    QString out;
    out.reserve(text.size());
    qsizetype i = 0;
    while (i < text.size()) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('&')) {
            // The longest reference we know is "&#x10FFFF;": look no further
            // for its ";", so a long run of "&" costs no more than its length.
            const qsizetype end = std::min(text.size(), i + 11);
            qsizetype semi = i + 1;
            while (semi < end && text.at(semi) != QLatin1Char(';'))
                ++semi;
            QString decoded;
            if (semi < end && semi > i + 1 && entityText(text.mid(i + 1, semi - i - 1), decoded)) {
                out += decoded;
                i = semi + 1;
                continue;
            }
        }
        out += c;
        ++i;
    }
    return out;
}

QList<HtmlTag> ReadHtmlTags(const QString &html)
{
    QList<HtmlTag> tags;
    forEachHtmlTag(html, [&](HtmlTag &tag) { tags.append(std::move(tag)); });
    return tags;
}

QString GetAttributeValue(const HtmlTag &tag, const QString &name, bool *found)
{
    // When a tag repeats an attribute the first one wins, because the loop returns at once.
    for (const auto &a : tag.attributes) {
        if (a.first.compare(name, Qt::CaseInsensitive) == 0) {
            if (found)
                *found = true;
            return a.second;
        }
    }
    if (found)
        *found = false;
    return QString();
}

bool IsWebAddress(const QString &ref)
{
    static const QRegularExpression scheme(QStringLiteral("^\\s*([A-Za-z][A-Za-z0-9+.\\-]+):"));
    const auto m = scheme.match(ref);
    return m.hasMatch() && m.captured(1).compare(QLatin1String("file"), Qt::CaseInsensitive) != 0;
}

QStringList CollectValueFiles(const QString &value)
{
    UniqueList files;
    if (value.contains(QLatin1String("mailto:"), Qt::CaseInsensitive))
        return {};
    for (const QString &part : value.split(QLatin1Char(','))) {
        const QString ref = part.trimmed();
        if (!ref.isEmpty() && !IsWebAddress(ref) && hasFileExtension(ref))
            files.add(ref);
    }
    return files.list;
}

QString CodeBaseRef(const QString &codeBase, const QString &file)
{
    if (file.isEmpty())
        return QString();
    qsizetype from = 0;
    while (QStringView(codeBase).mid(from).startsWith(QLatin1String("./")))
        from += 2;
    const QString base = codeBase.mid(from);
    if (base.isEmpty() || base == QLatin1String(".") || file.startsWith(QLatin1Char('/'))
        || file.contains(QLatin1Char(':')))
        return file;
    if (base.endsWith(QLatin1Char('/')) || base.endsWith(QLatin1Char('\\')))
        return base + file;
    return base + QLatin1Char('/') + file;
}

// ---------------------------------------------------------------------------
// The collector

QStringList CollectAppletRefs(const QString &html)
{
    UniqueList refs;
    bool inApplet = false;
    QString codeBase, code, archive;

    // An applet's own files come after those of its parameters.
    const auto endApplet = [&] {
        if (!inApplet)
            return;
        inApplet = false;
        QStringList own;
        own << code;
        own << archive.split(QLatin1Char(','));
        for (const QString &f : own) {
            const QString ref = CodeBaseRef(codeBase, f.trimmed());
            if (!IsWebAddress(ref))
                refs.add(ref);
        }
    };

    forEachHtmlTag(html, [&](const HtmlTag &tag) {
        if (tag.name == QLatin1String("applet")) {
            endApplet();  // an applet left open ends where the next begins
            inApplet = true;
            codeBase = GetAttributeValue(tag, QStringLiteral("codebase")).trimmed();
            code = GetAttributeValue(tag, QStringLiteral("code")).trimmed();
            archive = GetAttributeValue(tag, QStringLiteral("archive"));
        } else if (tag.name == QLatin1String("/applet")) {
            endApplet();
        } else if (inApplet && tag.name == QLatin1String("param")) {
            for (const QString &f : CollectValueFiles(GetAttributeValue(tag, QStringLiteral("value"))))
                refs.add(f);
        }
    });
    endApplet();  // and one never closed at the end of the page
    return refs.list;
}

void AddToRefList(const QString &ref)
{
    AppletRefs.append(ref);
}

void AddUniqueRef(const QString &ref)
{
    // The comparison respects letter case, so "A.class" and "a.class" both stay and each spelling
    // gets its own check.
    if (!ref.isEmpty() && !AppletRefs.contains(ref))
        AddToRefList(ref);
}

void ScanAppletTags(const QString &html)
{
    // What AddUniqueRef does for each reference, with the entries already
    // there looked up in a set rather than in the list.
    QSet<QString> seen(AppletRefs.cbegin(), AppletRefs.cend());
    for (const QString &ref : CollectAppletRefs(html)) {
        const qsizetype before = seen.size();
        seen.insert(ref);
        if (seen.size() != before)
            AddToRefList(ref);
    }
}

// ---------------------------------------------------------------------------
// The page check

namespace {

// The encoding a browser takes for a charset label; "" for a label it does
// not know. Latin-1 and ASCII labels mean windows-1252 there.
QByteArray encodingForLabel(QString label)
{
    label = label.trimmed().toLower();
    if (label.startsWith(QLatin1Char('"')) || label.startsWith(QLatin1Char('\'')))
        label = label.mid(1);
    if (label.endsWith(QLatin1Char('"')) || label.endsWith(QLatin1Char('\'')))
        label.chop(1);
    label = label.trimmed();
    static const QStringList utf8{QStringLiteral("utf-8"), QStringLiteral("utf8"), QStringLiteral("unicode-1-1-utf-8"),
                                  // a page that says UTF-16 in its own bytes is not UTF-16
                                  QStringLiteral("utf-16"), QStringLiteral("utf-16le"), QStringLiteral("utf-16be")};
    static const QStringList western{
        QStringLiteral("iso-8859-1"), QStringLiteral("iso8859-1"), QStringLiteral("iso88591"),
        QStringLiteral("iso_8859-1"), QStringLiteral("iso_8859-1:1987"), QStringLiteral("latin1"),
        QStringLiteral("l1"), QStringLiteral("cp819"), QStringLiteral("ibm819"), QStringLiteral("iso-ir-100"),
        QStringLiteral("csisolatin1"), QStringLiteral("us-ascii"), QStringLiteral("ascii"),
        QStringLiteral("ansi_x3.4-1968"), QStringLiteral("cp1252"), QStringLiteral("x-cp1252"),
        QStringLiteral("windows-1252")};
    if (label.isEmpty())
        return QByteArray();
    if (utf8.contains(label))
        return QByteArrayLiteral("UTF-8");
    if (western.contains(label))
        return QByteArrayLiteral("windows-1252");
    const QByteArray name = label.toLatin1();
    return QStringDecoder(name.constData()).isValid() ? name : QByteArray();
}

// The "charset=" part of a Content-Type value.
QString charsetOfContentType(const QString &content)
{
    const qsizetype at = content.indexOf(QLatin1String("charset"), 0, Qt::CaseInsensitive);
    if (at < 0)
        return QString();
    qsizetype p = at + 7;
    while (p < content.size() && isSpace(content.at(p)))
        ++p;
    if (p >= content.size() || content.at(p) != QLatin1Char('='))
        return QString();
    ++p;
    qsizetype end = p;
    while (end < content.size() && content.at(end) != QLatin1Char(';') && !isSpace(content.at(end)))
        ++end;
    return content.mid(p, end - p);
}

} // namespace

QString DeclaredCharset(const QByteArray &bytes)
{
    // As a browser does: the page's first 1024 bytes are looked through for
    // a meta element that names its encoding.
    const QString head = QString::fromLatin1(bytes.left(1024));
    QString found;
    forEachHtmlTag(head, [&](const HtmlTag &tag) {
        if (!found.isEmpty() || tag.name != QLatin1String("meta"))
            return;
        bool has = false;
        const QString charset = GetAttributeValue(tag, QStringLiteral("charset"), &has);
        if (has && !charset.trimmed().isEmpty()) {
            found = charset.trimmed();
            return;
        }
        if (GetAttributeValue(tag, QStringLiteral("http-equiv")).trimmed().compare(QLatin1String("content-type"),
                                                                                   Qt::CaseInsensitive) == 0)
            found = charsetOfContentType(GetAttributeValue(tag, QStringLiteral("content")));
    });
    return found;
}

QString DecodePageBytes(const QByteArray &bytes)
{
    // A page that says it is UTF-8 is read as UTF-8 alone, as a browser reads
    // it: a byte that is no UTF-8 stands for no character of a name.
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return QStringDecoder(QStringConverter::Utf8).decode(bytes.mid(3));
    if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF")) {
        QStringDecoder utf16(bytes.startsWith("\xFF\xFE") ? QStringConverter::Utf16LE : QStringConverter::Utf16BE);
        return utf16.decode(bytes.mid(2));
    }
    const QByteArray encoding = encodingForLabel(DeclaredCharset(bytes));
    if (!encoding.isEmpty()) {
        QStringDecoder decoder(encoding.constData());
        if (decoder.isValid())
            return decoder.decode(bytes);
    }
    return DecodeUtf8OrLatin1(bytes);
}

bool ReadPageText(const QString &path, QString &text)
{
    text.clear();
    QFile file(path);
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return false;
    const QString all = DecodePageBytes(bytes);
    const QString crlf = QStringLiteral("\r\n");
    qsizetype start = 0;
    const qsizetype n = all.size();
    while (start < n) {
        qsizetype end = start;
        while (end < n && all.at(end) != QLatin1Char('\r') && all.at(end) != QLatin1Char('\n'))
            ++end;
        text += QStringView(all).mid(start, end - start);
        text += crlf;
        if (end < n && all.at(end) == QLatin1Char('\r') && end + 1 < n && all.at(end + 1) == QLatin1Char('\n'))
            ++end;
        start = end + 1;
    }
    return true;
}

QString RefLocalPath(const QString &pagePath, const QString &ref)
{
    QString r = Unquoted(ref);
    // What follows "#" or "?" names no part of the file, as a browser reads it.
    const qsizetype hash = r.indexOf(QLatin1Char('#'));
    if (hash >= 0)
        r.truncate(hash);
    const qsizetype query = r.indexOf(QLatin1Char('?'));
    if (query >= 0)
        r.truncate(query);
    if (r.startsWith(QLatin1String("file:"), Qt::CaseInsensitive)) {
        // "file:///p", "file://localhost/p" and "file:/p" all name the local /p;
        // a file URL of another host names no file here and stays as written.
        QString rest = r.mid(5);
        if (rest.startsWith(QLatin1String("//"))) {
            const qsizetype slash = rest.indexOf(QLatin1Char('/'), 2);
            const QString host = rest.mid(2, slash < 0 ? -1 : slash - 2);
            if (!host.isEmpty() && host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) != 0)
                return ref;
            rest = slash < 0 ? QStringLiteral("/") : rest.mid(slash);
        }
        // A browser reads "my%20pic.gif" as "my pic.gif", in a file URL too.
        rest = UrlUnescapePath(rest);
        if (rest.startsWith(QLatin1Char('/')))
            return QDir::cleanPath(rest);
        r = rest;  // "file:a.gif": relative to the page
    } else {
        r = UrlUnescapePath(r);
    }
    return QDir::cleanPath(ResolveRelativePath(pagePath, r));
}

QString DirListings::FindNoCase(const QString &dir, const QString &name)
{
    auto it = byDir_.find(dir);
    if (it == byDir_.end()) {
        QHash<QString, QString> entries;
        const QStringList listed = QDir(dir).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
        for (const QString &entry : listed) {
            const QString key = entry.toLower();
            if (!entries.contains(key))
                entries.insert(key, entry);
        }
        it = byDir_.insert(dir, entries);
    }
    return it->value(name.toLower());
}

bool CheckAppletRef(const QString &pagePath, const QString &ref, PageProblem &problem, DirListings *listings)
{
    DirListings own;
    DirListings &dirs = listings ? *listings : own;
    const QString path = RefLocalPath(pagePath, ref);
    const QFileInfo info(path);
    const QString written = info.fileName();
    const bool isClass = written.endsWith(QLatin1String(".class"), Qt::CaseInsensitive);
    // Names differ in letter case here, on disk and on a web server: a file
    // stored as A.GIF is no file a.gif.
    const bool exists = !written.isEmpty() && info.isFile();
    // A class file whose name differs only in letter case gets the message
    // about letter case, which says what to change.
    const QString stored = exists ? written : (isClass && !written.isEmpty() ? dirs.FindNoCase(info.path(), written) : QString());
    if (stored.isEmpty()) {
        problem.message = QStringLiteral("The file ") + path
            + QStringLiteral(" was referred to in the HTML file, but could not be found in that location your system.");
        problem.style = Msg::OkCancel | Msg::Exclamation;
        return true;
    }
    if (!isClass)
        return false;
    // A server that tells letter case apart needs the name in lower case both
    // on disk and in the page.
    QString shown;
    if (stored != written.toLower())
        shown = stored;
    else if (written != written.toLower())
        shown = written;
    if (shown.isEmpty())
        return false;
    problem.message = QStringLiteral("The Class file ") + JoinPath(GetDirectory(path), shown)
        + QStringLiteral(" should only contain lower case letters");
    problem.style = Msg::OkCancel;
    return true;
}
