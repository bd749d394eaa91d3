#pragma once
// The file references made by the applet elements of an HTML page
// (modAppletScan), and the page check's finding for each of them.
//
// The page is read with the tokenising rules of HTML itself, not an HTML
// library: tag and attribute names ignore letter case, values may be quoted
// with " or ' or not at all, character references in values are decoded and
// comments are skipped. References keep their letter case as written.
#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

// The references collected for the page check, in order, without repeats.
extern QStringList AppletRefs;

// Appends the references of html's applet elements to AppletRefs.
void ScanAppletTags(const QString &html);
// The references of html's applet elements, in order, each once: for every
// applet, the files named in its parameter values, then its class file and
// its archives, both taken relative to its code base. Web addresses (http:,
// mailto: ...) name no local file and are left out; file URLs are kept.
QStringList CollectAppletRefs(const QString &html);

// Appends ref to AppletRefs unless it is empty or already there.
void AddUniqueRef(const QString &ref);
// Appends ref to AppletRefs.
void AddToRefList(const QString &ref);

// --- Helpers, on plain text ------------------------------------------------------

// Character references (&amp; &lt; &gt; &quot; &apos; &#65; &#x41;) decoded;
// anything else, an unknown name included, is kept as written.
QString DecodeEntities(const QString &text);

// One start tag as read from the page.
struct HtmlTag {
    QString name;                              // in lower case; "/applet" for an end tag
    QList<QPair<QString, QString>> attributes; // names in lower case, values decoded
};
// The tags of html in order (comments skipped). Reading always moves on, and
// an unclosed quote or tag ends at the end of the text.
QList<HtmlTag> ReadHtmlTags(const QString &html);
// The value of the first attribute name (letter case ignored) of tag, and
// whether it is there; "" when it is missing or has no value.
QString GetAttributeValue(const HtmlTag &tag, const QString &name, bool *found = nullptr);

// The files one parameter value names: its comma-separated parts that end in
// ".class", ".gif", ".jpg", ".jpeg" or ".au" (letter case ignored), blanks
// trimmed; nothing from a value that holds "mailto:".
QStringList CollectValueFiles(const QString &value);
// A file named in an applet element relative to its code base ("" for none).
QString CodeBaseRef(const QString &codeBase, const QString &file);
// True for a web address or other URL that names no local file ("http:",
// "mailto:" ...); "file:" URLs and drive letters are not such addresses.
bool IsWebAddress(const QString &ref);

// --- The page check --------------------------------------------------------------

// The page's text, every line (ended by CR LF, LF or CR) followed by CR LF;
// false when the file cannot be read. The bytes are read as DecodePageBytes does.
bool ReadPageText(const QString &path, QString &text);
// The page's text as a browser reads its bytes: by its byte-order mark, else
// in the charset it declares in its first 1024 bytes (<meta charset> or an
// http-equiv Content-Type; a page so declared UTF-8 is read as UTF-8 alone),
// else as UTF-8 with each byte that is not part of a UTF-8 sequence read as
// Latin-1.
QString DecodePageBytes(const QByteArray &bytes);
// The charset label the page's meta element declares; "" for none.
QString DeclaredCharset(const QByteArray &bytes);
// The local path a reference of the page pagePath names: a file URL's path
// ("file:///p", "file://localhost/p", "file:/p"), otherwise the reference
// resolved against the page's directory. As a browser does, a "#" or "?"
// ends the file's name and percent escapes are decoded.
QString RefLocalPath(const QString &pagePath, const QString &ref);

// The directories one page check has listed, each listed once.
class DirListings {
public:
    // The name, as stored, of dir's file called name in any letter case; "" for none.
    QString FindNoCase(const QString &dir, const QString &name);

private:
    QHash<QString, QHash<QString, QString>> byDir_;  // names by their lower case
};

// One problem the page check reports: the text and style of its message box
// (OK goes on to the next reference, Cancel ends the check).
struct PageProblem {
    QString message;
    int style = 0;
};
// The problem with one reference of the page, if any: a file not found (its
// name in the letter case written), or a class file whose name, as stored or
// as written, is not all in lower case. Returns false when there is none.
// listings: the check's directory listings, kept from one reference to the next.
bool CheckAppletRef(const QString &pagePath, const QString &ref, PageProblem &problem,
                    DirListings *listings = nullptr);
