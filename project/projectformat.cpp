#include "project/projectformat.h"

#include "platform/textdecode.h"
#include "shell/numbers.h"

#include <climits>

namespace {

// ---- conversions -------------------------------------------------------

bool isBlank(QChar c) { return c == u' ' || c == u'\t'; }

// Drops spaces and tabs at both ends, whereas leftTrim drops only spaces and only at the left. The
// second loop stops at a, so text of blanks only gives an empty view.
QStringView trimBlanks(QStringView s)
{
    qsizetype a = 0, b = s.size();
    while (a < b && isBlank(s[a]))
        ++a;
    while (b > a && isBlank(s[b - 1]))
        --b;
    return s.mid(a, b - a);
}

// Drops the blanks at the left (spaces only, as the files were written).
QStringView leftTrim(QStringView s)
{
    qsizetype a = 0;
    while (a < s.size() && s[a] == u' ')
        ++a;
    return s.mid(a);
}

// The value of a digit in the given base, or -1 when the character is no digit of that base: 'F'
// is 15 in base 16, while '8' in base 8 gives -1.
int digitValue(QChar c, int base)
{
    int d = -1;
    if (c >= u'0' && c <= u'9')
        d = c.unicode() - '0';
    else if (c >= u'a' && c <= u'f')
        d = c.unicode() - 'a' + 10;
    else if (c >= u'A' && c <= u'F')
        d = c.unicode() - 'A' + 10;
    return d >= 0 && d < base ? d : -1;
}

// Only 0 to 9 count here; QChar::isDigit would also accept the digits of other scripts.
bool isAsciiDigit(QChar c) { return c >= u'0' && c <= u'9'; }

// Length of the longest leading part of s that reads as a decimal number
// (sign, digits, point, exponent); 0 when none does.
qsizetype scanDecimal(QStringView s)
{
    qsizetype i = 0;
    if (i < s.size() && (s[i] == u'+' || s[i] == u'-'))
        ++i;
    qsizetype digits = 0;
    while (i < s.size() && isAsciiDigit(s[i]))
        ++i, ++digits;
    if (i < s.size() && s[i] == u'.') {
        ++i;
        while (i < s.size() && isAsciiDigit(s[i]))
            ++i, ++digits;
    }
    // A sign or a point alone is no number, while "5." and ".5" are, since one digit on either
    // side of the point is enough.
    if (digits == 0)
        return 0;
    // The exponent is taken only when at least one digit follows it. For "12e+" the scan runs on
    // to the end, but end stays at 2, so the number is "12" and isWholeNumber refuses the text as
    // a whole.
    qsizetype end = i;
    if (i < s.size() && (s[i] == u'e' || s[i] == u'E')) {
        ++i;
        if (i < s.size() && (s[i] == u'+' || s[i] == u'-'))
            ++i;
        const qsizetype expStart = i;
        while (i < s.size() && isAsciiDigit(s[i]))
            ++i;
        if (i > expStart)
            end = i;
    }
    return end;
}

bool isRadixPrefix(QStringView s)
{
    return s.size() >= 2 && s[0] == u'&'
        && (s[1] == u'H' || s[1] == u'h' || s[1] == u'O' || s[1] == u'o');
}

// A number that fills the whole text (no blanks inside): decimal, or "&H" /
// "&O" followed by nothing but hexadecimal or octal digits.
bool isWholeNumber(QStringView s)
{
    if (isRadixPrefix(s)) {
        const int base = (s[1] == u'H' || s[1] == u'h') ? 16 : 8;
        // The prefix needs at least one digit after it, so "&H" alone is refused.
        if (s.size() == 2)
            return false;
        for (qsizetype i = 2; i < s.size(); ++i)
            if (digitValue(s[i], base) < 0)
                return false;
        return true;
    }
    // "Whole" means that nothing is left over, not that the value is an integer: "1.5" and "2e3"
    // pass, "12 px" does not.
    return !s.isEmpty() && scanDecimal(s) == s.size();
}

// ---- lines -------------------------------------------------------------

// The file's text: valid UTF-8 is read as UTF-8, and only a byte that is no
// part of a UTF-8 character (written by an older system) as Latin-1.
QString decodeFile(const QByteArray &bytes) { return DecodeUtf8OrLatin1(bytes); }

// The lines of a text, ended by CR LF, LF or CR (a final line ending adds no
// empty line), taken one at a time: no list of every line is ever held, so a
// file of nothing but line ends costs no more than its text.
class LineCursor {
public:
    explicit LineCursor(QStringView text) : text_(text) {}
    bool atEnd() const { return pos_ >= text_.size(); }
    // True when at least n lines are left. Lines are counted ahead only as
    // far as asked, each once, so a check never reads the whole rest.
    bool hasLines(qsizetype n)
    {
        if (scanPos_ < pos_) {
            scanPos_ = pos_;
            scanned_ = taken_;
        }
        while (scanned_ - taken_ < n && scanPos_ < text_.size()) {
            scanPos_ = lineEnd(scanPos_);
            ++scanned_;
        }
        return scanned_ - taken_ >= n;
    }
    // The next line; empty once every line was taken.
    QStringView next()
    {
        if (atEnd())
            return {};
        ++taken_;
        const qsizetype start = pos_;
        pos_ = lineEnd(start);
        // The line without its line end (a line holds none inside).
        qsizetype end = pos_;
        if (end > start && text_[end - 1] == u'\n')
            --end;
        if (end > start && text_[end - 1] == u'\r')
            --end;
        return text_.mid(start, end - start);
    }

private:
    // Where the line that begins at from ends, its line end included.
    qsizetype lineEnd(qsizetype from) const
    {
        qsizetype i = from;
        while (i < text_.size() && text_[i] != u'\r' && text_[i] != u'\n')
            ++i;
        if (i < text_.size() && text_[i] == u'\r' && i + 1 < text_.size() && text_[i + 1] == u'\n')
            ++i;
        return qMin(i + 1, text_.size());
    }

    QStringView text_;
    qsizetype pos_ = 0;
    qsizetype taken_ = 0;    // lines taken by next()
    qsizetype scanPos_ = 0;  // lines counted ahead: scanned_ of them end here
    qsizetype scanned_ = 0;
};

// The text from column 15 on.
QStringView column15(QStringView line) { return line.size() > 14 ? line.mid(14) : QStringView(); }

// True when the first line of the bytes carries the ".vk3" title from column
// 15, letter case ignored. Only that line is looked at, before anything else
// is decoded, so a file that is no project is refused at once, whatever its
// size.
bool hasProject3Title(const QByteArray &bytes)
{
    // 14 label characters of at most 4 bytes each, then the title.
    const qsizetype longest = 14 * 4 + Project3Title.size();
    qsizetype end = 0;
    while (end < bytes.size() && bytes[end] != '\r' && bytes[end] != '\n') {
        if (++end > longest)
            return false;
    }
    const QString first = decodeFile(bytes.left(end));
    return column15(first).compare(Project3Title, Qt::CaseInsensitive) == 0;
}

// True when some line of the bytes is longer than length bytes (and so
// may be longer than length characters).
bool hasLineLongerThan(const QByteArray &bytes, qsizetype length)
{
    qsizetype run = 0;
    for (const char c : bytes) {
        run = (c == '\r' || c == '\n') ? 0 : run + 1;
        if (run > length)
            return true;
    }
    return false;
}

// True when a frame's path is one the file system can name: at most
// PATH_MAX - 1 bytes, no part of it longer than NAME_MAX bytes.
bool fitsFileSystem(QStringView path)
{
    if (path.size() <= NAME_MAX / 3)
        return true;  // short enough in any encoding
    if (path.size() >= PATH_MAX)
        return false;
    const QByteArray bytes = path.toUtf8();
    if (bytes.size() >= PATH_MAX)
        return false;
    qsizetype part = 0;
    for (const char c : bytes) {
        part = c == '/' ? 0 : part + 1;
        if (part > NAME_MAX)
            return false;
    }
    return true;
}

// True when a frame line of the ".vkr" bytes holds more bytes than any path
// the file system can name; looked at before the text is decoded, so that
// such a file costs no more than its bytes.
bool hasOverlongFrameLine(const QByteArray &bytes)
{
    static const QByteArray label("frame :       ");
    const qsizetype n = bytes.size();
    qsizetype start = 0;
    while (start < n) {
        qsizetype end = start;
        while (end < n && bytes[end] != '\r' && bytes[end] != '\n')
            ++end;
        if (end - start > qsizetype(label.size()) + PATH_MAX
            && QByteArrayView(bytes.constData() + start, label.size()).compare(label, Qt::CaseInsensitive) == 0) {
            qsizetype v = start + label.size();
            while (v < end && (bytes[v] == ' ' || bytes[v] == '\t'))
                ++v;
            if (end - v >= PATH_MAX)
                return true;
        }
        start = end + 1;
    }
    return false;
}

// A sequence line's value: the text after its own label, so that two-digit
// sequence indexes read back; a line that does not carry the label is read
// from column 15. Left blanks dropped.
QStringView afterLabel(QStringView line, const QString &label)
{
    // Column 15 alone would fail from sequence 10 on: in "H Direction_10: 2" the label's colon
    // stands in that column, so the value would read as ": 2" and not convert. Cutting off the
    // label itself gives "2".
    if (line.startsWith(label, Qt::CaseInsensitive))
        return leftTrim(line.mid(label.size()));
    return leftTrim(column15(line));
}

// ---- writing -----------------------------------------------------------

void appendValue(QByteArray &out, const QString &value)
{
    // A value must stay on one line, as a line break inside it would move all following values to
    // the wrong line for ReadProject3. The breaks are removed, not replaced, so the parts are
    // joined directly.
    if (value.contains(u'\r') || value.contains(u'\n')) {
        QString clean = value;
        clean.remove(u'\r');
        clean.remove(u'\n');
        out += clean.toUtf8();
    } else {
        out += value.toUtf8();
    }
}

void writeLine(QByteArray &out, const char *label, const QString &value)
{
    out += label;
    appendValue(out, value);
    out += "\r\n";
}

void writeLine(QByteArray &out, const QString &label, const QString &value)
{
    out += label.toLatin1();
    appendValue(out, value);
    out += "\r\n";
}

QString num(qint64 v) { return QString::number(v); }
QString flag(bool b) { return b ? QStringLiteral("1") : QStringLiteral("0"); }

// The screen-priority number of a list entry "Animation n": n - 1. Entry 10
// keeps the -1 of the one-digit form (its last digit 0, minus one), which is
// what every older file holds for it; the reader takes -1 back as 10.
qint64 priorityNumber(const QString &entry)
{
    // Walks back over the ASCII digits at the end of the entry; the text before them does not
    // matter.
    qsizetype start = entry.size();
    while (start > 0 && entry[start - 1].isDigit() && entry[start - 1].unicode() < 128)
        --start;
    const QStringView digits = QStringView(entry).mid(start);
    // Nine digits at most keep the conversion far inside the range of qint64. An entry without a
    // usable number gives -1, which the reader takes as sequence 10.
    if (digits.isEmpty() || digits.size() > 9)
        return -1;
    const qint64 n = digits.toLongLong();
    // Up to 10 only the last digit counts: "Animation 3" gives 2 and "Animation 10" gives 0 - 1 =
    // -1. From 11 on the whole number is used, so "Animation 11" gives 10.
    if (n <= 10)
        return digits.back().unicode() - '0' - 1;
    return n - 1;
}

// Per-sequence labels; i is the sequence index in decimal.
struct SequenceLabels {
    // The writer and ReadProject3 both take their labels from here, padding included. If a
    // spelling changes, lines in files already written no longer match and afterLabel falls back
    // to column 15, which fails for some labels with two-digit indexes.
    QString total, frame, url, order, left, top, hdir, vdir, hspeed, vspeed, repeat, sound, timeout, edge;
    explicit SequenceLabels(int i)
    {
        const QString n = QString::number(i);
        total = "TotalFrames_" + n + ": ";
        frame = "Frame_" + n + " :       ";
        url = "URL_" + n + " :         ";
        order = "Order_:" + n + " :      ";
        left = "sPosleft_" + n + " :    ";
        top = "sPosTop_" + n + " :     ";
        hdir = "H Direction_" + n + ": ";
        vdir = "V Direction_" + n + ": ";
        hspeed = "H Speed_" + n + " :    ";
        vspeed = "V Speed_" + n + " :    ";
        repeat = "Repeat_" + n + " :     ";
        sound = "Soundtrack_" + n + " : ";
        timeout = "Time Out_" + n + " :   ";
        edge = "Edge_    " + n + ":    ";
    }
};

// Lines of one sequence block besides its frames.
constexpr qsizetype BlockLines = 11;
// The number of lines WriteProject3 writes before the first sequence block, and the index of that
// block's first line in ReadProject3. A header line added or removed must change this number and
// the line numbers used in the reader.
constexpr qsizetype HeaderLines = 28;

// ---- reading helpers ---------------------------------------------------

double numberOf(QStringView v) { return LeadingNumber(v.toString()); }

// An index of -1 is accepted and clears the selection together with its text; the largest accepted
// index is the last item's.
void selectIndex(ComboValue &c, qint64 index)
{
    if (index < -1 || index >= c.items.size())
        return; // the list refuses it: keep the selection
    c.index = int(index);
    c.text = index < 0 ? QString() : c.items.at(index);
}

// Shows a sequence in the window's per-sequence fields, as choosing it in
// the sequence list does, so that the fields' handlers write back the
// record's own values.
void showSequence(MainFields &f, const Animation &a)
{
    f.txtEffect[2] = a.Repeat;
    f.txtEffect[3] = QString::number(a.HSpeed);
    f.txtEffect[4] = QString::number(a.VSpeed);
    f.txtEffect[5] = a.TimeOut;
    f.txtprop[6] = QString::number(a.StartLeft);
    f.txtprop[7] = QString::number(a.StartTop);
    f.txtAnimSound = a.AnimSound;
    selectIndex(f.cmbWrap, a.Edge);
    selectIndex(f.cmbDirection[0], a.HDirection);
    selectIndex(f.cmbDirection[1], a.VDirection);
}

// The callers may pass a null error when they do not want the reason.
void fail(QString *error, const QString &why)
{
    if (error)
        *error = why;
}

} // namespace

// ---- public conversions ------------------------------------------------

bool ConvertInt16(QStringView text, qint16 &out)
{
    // Blanks around the number are allowed, other text is not. When the text is no number, out is
    // left untouched, so a caller that ignores the result keeps the value it had.
    const QStringView t = trimBlanks(text);
    if (!isWholeNumber(t))
        return false;
    return ToInt16(LeadingNumber(t.toString()), out);
}

// Takes up to three numbers separated by commas into rgb. Characters other than digits are
// skipped, missing parts become 0 and large ones 255: "256,10" gives 255, 10, 0.
void ReadBackColour(const QString &text, int rgb[3])
{
    qsizetype pos = 0;
    for (int c = 0; c < 3; ++c) {
        int value = 0;
        while (pos < text.size() && text[pos] != u',') {
            const QChar ch = text[pos++];
            // The cap of 1000 keeps a long run of digits from overflowing the int; it lies above
            // 255, so the final limit gives the same result as without it.
            if (ch >= u'0' && ch <= u'9')
                value = qMin(value * 10 + (ch.unicode() - '0'), 1000);
        }
        if (pos < text.size())
            ++pos; // the comma
        rgb[c] = qMin(value, 255);
    }
}

// Replaces the extension, or adds one when the file name has none. The dot must come after the
// last slash so that a dot in a directory name is not taken for it: "a.b/demo" becomes
// "a.b/demo.vk3", and "a.b/demo.vkr" does too.
QString Project3PathFor(const QString &path)
{
    const qsizetype slash = path.lastIndexOf(u'/');
    const qsizetype dot = path.lastIndexOf(u'.');
    if (dot > slash)
        return path.left(dot) + QStringLiteral(".vk3");
    return path + QStringLiteral(".vk3");
}

// ---- ".vk3" writer -----------------------------------------------------

QByteArray WriteProject3(const MainFields &f, const QVector<Animation> &anims)
{
    // Used only to reserve space: each frame adds three lines, estimated at 60 bytes each. A low
    // estimate costs a reallocation, nothing else.
    qsizetype frames = 0;
    for (const Animation &a : anims)
        frames += a.FrameCount();
    QByteArray out;
    out.reserve(2048 + anims.size() * 220 + frames * 3 * 60);

    // The header labels are 14 characters wide, so that each value starts in column 15, where the
    // reader picks it up by line number without looking at the label.
    writeLine(out, "Velk Title:   ", Project3Title);
    writeLine(out, "Code Base :   ", f.txtOptions[2]);
    writeLine(out, "Width :       ", f.txtprop[0]);
    writeLine(out, "Height :      ", f.txtprop[1]);

    // "n, " for every entry, then the last separator taken off with the
    // last two characters of the line (the label's own blanks for an empty list).
    QByteArray priority = "Prioriy :     ";
    // The entries "Animation 1" and "Animation 10" add "0, -1, ", which the chop below shortens to
    // "0, -1". With an empty list the line ends up shorter than 14 characters and reads back as no
    // entries.
    for (const QString &entry : f.cmbPriority.items)
        priority += QByteArray::number(priorityNumber(entry)) + ", ";
    priority.chop(2);
    out += priority + "\r\n";

    writeLine(out, "rollover     :", num(f.cmbRollover.index));
    writeLine(out, "transition   :", num(f.cmbTransitions.index));
    writeLine(out, "fadeDelay    :", f.txtFadeDelay);
    writeLine(out, "Time Between :", f.txtEffect[0]);
    writeLine(out, "Restart Delay:", f.txtEffect[1]);
    writeLine(out, "Sound Stop :  ", f.txtSoundStop);
    // The third choice is stored as its text instead of its index. The reader tells them apart by
    // taking everything other than exactly "0" or "1" as that text.
    if (f.cmbCollision.index == 2)
        writeLine(out, "Collision    :",
                  f.cmbCollision.items.size() > 2 ? f.cmbCollision.items.at(2) : f.cmbCollision.text);
    else
        writeLine(out, "Collision    :", num(f.cmbCollision.index));
    writeLine(out, "Coll Sound :  ", f.txtCollSound);
    writeLine(out, "BG Color :    ", f.txtprop[2]);
    writeLine(out, "Background :  ", f.txtprop[3]);
    writeLine(out, "Soundtrack :  ", f.txtprop[4]);
    writeLine(out, "Startup Img : ", f.txtprop[5]);
    writeLine(out, "End Image   : ", f.txtEndImage);
    writeLine(out, "Global URL  : ", f.cmbURL.text);
    writeLine(out, "End URL     : ", f.cmbEndURL.text);
    // This is the index of the last sequence, not their number: three sequences write 2, and the
    // reader adds the one again. An empty anims would write -1, which ReadProject3 refuses, so
    // there must be at least one sequence.
    writeLine(out, "Total Anims : ", num(anims.size() - 1));
    writeLine(out, "Speed:        ", flag(f.chkcntSpeed));
    writeLine(out, "Direction:    ", flag(f.chkcntDirection));
    writeLine(out, "Behaviour:    ", flag(f.chkcntBehaviour));
    writeLine(out, "Speed:        ", flag(f.chkcntSound));
    writeLine(out, "Pause:        ", flag(f.chkcntPause));
    writeLine(out, "Delay:        ", f.txtcntDelay);
    writeLine(out, "Increment:    ", f.txtcntIncrement);

    for (int i = 0; i < anims.size(); ++i) {
        const Animation &a = anims.at(i);
        const SequenceLabels l(i);
        const int n = a.FrameCount();
        writeLine(out, l.total, num(n));
        // Frames are numbered from 1; entry 0 of FrameList is not written.
        for (int j = 1; j <= n; ++j) {
            const FrameEntry &fr = a.FrameList.at(j);
            writeLine(out, l.frame, fr.ImageFile);
            writeLine(out, l.url, fr.LinkURL);
            writeLine(out, l.order, fr.Order);
        }
        writeLine(out, l.left, num(a.StartLeft));
        writeLine(out, l.top, num(a.StartTop));
        writeLine(out, l.hdir, num(a.HDirection));
        writeLine(out, l.vdir, num(a.VDirection));
        writeLine(out, l.hspeed, num(a.HSpeed));
        writeLine(out, l.vspeed, num(a.VSpeed));
        writeLine(out, l.repeat, a.Repeat);
        writeLine(out, l.sound, a.AnimSound);
        writeLine(out, l.timeout, a.TimeOut);
        writeLine(out, l.edge, num(a.Edge));
    }
    return out;
}

// ---- ".vk3" reader -----------------------------------------------------

bool ReadProject3(QByteArray bytes, MainFields &fields, QVector<Animation> &anims, QString *error)
{
    if (bytes.size() > MaxProjectFileSize) {
        fail(error, QStringLiteral("file too large"));
        return false;
    }
    if (!hasProject3Title(bytes)) {
        fail(error, QStringLiteral("line 1 does not carry the title"));
        return false;
    }
    const QString text = decodeFile(bytes);
    bytes = QByteArray();
    LineCursor lines(text);
    if (!lines.hasLines(HeaderLines)) {
        fail(error, QStringLiteral("the file ends inside its header"));
        return false;
    }
    QStringView header[HeaderLines];
    for (QStringView &line : header)
        line = lines.next();

    MainFields f = fields;
    auto value = [&](int line) { return leftTrim(column15(header[line - 1])); };
    auto raw = [&](int line) { return column15(header[line - 1]); };

    f.txtOptions[2] = value(2).toString();
    f.txtprop[0] = value(3).toString();
    f.txtprop[1] = value(4).toString();

    f.cmbPriority.items.clear();
    f.cmbPriority.index = -1;
    f.cmbPriority.text.clear();
    for (QStringView part : raw(5).split(u',')) {
        qint16 n = 0;
        if (!ConvertInt16(part, n))
            continue;
        // -1 is what the one-digit form holds for sequence 10.
        const int number = n == -1 ? 10 : n + 1;
        f.cmbPriority.items << QStringLiteral("animation ") + QString::number(number);
    }

    qint16 index = 0;
    if (ToInt16(numberOf(raw(6)), index))
        selectIndex(f.cmbRollover, index);
    if (ToInt16(numberOf(raw(7)), index))
        selectIndex(f.cmbTransitions, index);
    f.txtFadeDelay = raw(8).toString();
    f.txtEffect[0] = value(9).toString();
    f.txtEffect[1] = value(10).toString();
    f.txtSoundStop = value(11).toString();

    const QStringView collision = raw(12);
    if (collision == u"0" || collision == u"1") {
        selectIndex(f.cmbCollision, collision == u"1" ? 1 : 0);
    } else {
        while (f.cmbCollision.items.size() < 3)
            f.cmbCollision.items << QString();
        f.cmbCollision.items[2] = collision.toString();
        selectIndex(f.cmbCollision, 2);
    }

    f.txtCollSound = value(13).toString();
    QString colour = raw(14).toString();
    if (colour.isEmpty())
        colour = QStringLiteral("256,256,256");
    f.txtprop[2] = leftTrim(colour).toString();
    ReadBackColour(f.txtprop[2], f.backColour);
    f.txtprop[3] = value(15).toString();
    f.txtprop[4] = value(16).toString();
    f.txtprop[5] = value(17).toString();
    f.txtEndImage = value(18).toString();
    f.cmbURL.text = value(19).toString();
    f.cmbEndURL.text = value(20).toString();

    qint16 last = 0;
    if (!ConvertInt16(value(21), last))
        last = 0; // not a number: the cleared project's single sequence
    if (last < 0) {
        fail(error, QStringLiteral("negative sequence count"));
        return false;
    }

    auto checked = [&](int line, bool &box) {
        if (numberOf(raw(line)) == 1)
            box = true;
    };
    checked(22, f.chkcntSpeed);
    checked(23, f.chkcntDirection);
    checked(24, f.chkcntBehaviour);
    checked(25, f.chkcntSound);
    checked(26, f.chkcntPause);
    if (numberOf(raw(27)) > 0)
        f.txtcntDelay = raw(27).toString();
    if (numberOf(raw(28)) > 0)
        f.txtcntIncrement = raw(28).toString();

    const qsizetype count = qsizetype(last) + 1;
    if (!lines.hasLines(count * BlockLines)) {
        fail(error, QStringLiteral("more sequences than the file holds"));
        return false;
    }
    // Every line of a sequence block carries its label, so an empty line
    // there is no project (a title followed by nothing but line ends).
    bool emptyLine = false;
    auto next = [&] {
        const QStringView line = lines.next();
        emptyLine = emptyLine || line.isEmpty();
        return line;
    };

    QVector<Animation> result(count);
    for (qsizetype i = 0; i < count; ++i) {
        Animation &a = result[i];
        const SequenceLabels l{int(i)};
        // Lines still needed by the sequences after this one.
        const qsizetype later = (count - 1 - i) * BlockLines;

        qint16 n = 0;
        if (!ConvertInt16(afterLabel(next(), l.total), n))
            n = 0;
        if (emptyLine) {
            fail(error, QStringLiteral("sequence %1: an empty line in its block").arg(i));
            return false;
        }
        if (n < 0 || !lines.hasLines(qsizetype(n) * 3 + (BlockLines - 1) + later)) {
            fail(error, QStringLiteral("sequence %1: frame count %2 does not fit the file").arg(i).arg(n));
            return false;
        }
        if (n > 0) {
            a.SetFrameCount(n);
            for (int j = 1; j <= n; ++j) {
                FrameEntry &fr = a.FrameList[j];
                const QStringView path = afterLabel(next(), l.frame);
                if (!fitsFileSystem(path)) {
                    fail(error, QStringLiteral("sequence %1: a frame's path is longer than the file system allows").arg(i));
                    return false;
                }
                fr.ImageFile = path.toString();
                fr.LinkURL = afterLabel(next(), l.url).toString();
                fr.Order = afterLabel(next(), l.order).toString();
            }
        }
        ConvertInt16(afterLabel(next(), l.left), a.StartLeft);
        ConvertInt16(afterLabel(next(), l.top), a.StartTop);
        ConvertInt16(afterLabel(next(), l.hdir), a.HDirection);
        ConvertInt16(afterLabel(next(), l.vdir), a.VDirection);
        ToInt16(numberOf(afterLabel(next(), l.hspeed)), a.HSpeed);
        ToInt16(numberOf(afterLabel(next(), l.vspeed)), a.VSpeed);
        a.Repeat = afterLabel(next(), l.repeat).toString();
        a.AnimSound = afterLabel(next(), l.sound).toString();
        a.TimeOut = afterLabel(next(), l.timeout).toString();
        ConvertInt16(afterLabel(next(), l.edge), a.Edge);
        if (emptyLine) {
            fail(error, QStringLiteral("sequence %1: an empty line in its block").arg(i));
            return false;
        }
    }

    f.cmbCurrentAnimation.items.clear();
    for (qsizetype i = 0; i < count; ++i)
        f.cmbCurrentAnimation.items << QStringLiteral("Animation ") + QString::number(i + 1);
    selectIndex(f.cmbCurrentAnimation, count - 1);
    showSequence(f, result.last());

    fields = f;
    anims = std::move(result);
    return true;
}

// ---- ".vkr" reader -----------------------------------------------------

bool ReadProject2(QByteArray bytes, MainFields &fields, QVector<Animation> &anims, QString *error)
{
    if (bytes.size() > MaxProjectFileSize) {
        fail(error, QStringLiteral("file too large"));
        return false;
    }
    // Only lines longer than a label count; a file without one (say,
    // nothing but line ends) is refused before it is decoded.
    if (!hasLineLongerThan(bytes, 14)) {
        fail(error, QStringLiteral("no line carries a known label"));
        return false;
    }
    if (hasOverlongFrameLine(bytes)) {
        fail(error, QStringLiteral("a frame's path is longer than the file system allows"));
        return false;
    }
    const QString text = decodeFile(bytes);
    bytes = QByteArray();
    LineCursor lines(text);

    MainFields f = fields;
    Animation a;
    bool known = false; // a line with one of the labels was read
    int frames = 0;
    int links = 0;
    auto int16 = [&](QStringView v, qint16 &out, qsizetype line) {
        if (ConvertInt16(leftTrim(v), out))
            return true;
        fail(error, QStringLiteral("line %1: not a whole number").arg(line + 1));
        return false;
    };

    for (qsizetype ln = 0; !lines.atEnd(); ++ln) {
        const QStringView line = lines.next();
        if (line.size() <= 14)
            continue;
        const QStringView label = line.left(14);
        const QStringView v = line.mid(14);
        auto is = [&](const char16_t *known) { return label.compare(QStringView(known), Qt::CaseInsensitive) == 0; };

        if (is(u"Frame :       ")) {
            if (frames == 32767) {
                fail(error, QStringLiteral("too many frames"));
                return false;
            }
            const QStringView path = leftTrim(v);
            if (!fitsFileSystem(path)) {
                fail(error, QStringLiteral("line %1: a frame's path is longer than the file system allows").arg(ln + 1));
                return false;
            }
            ++frames;
            a.FrameList.resize(frames + 1);
            a.FrameList[frames].ImageFile = path.toString();
            a.FrameList[frames].Order = QString::number(frames);
        } else if (is(u"URL :         ")) {
            ++links;
            const QStringView link = leftTrim(v);
            known = true;
            if (link.compare(NoUrlText, Qt::CaseInsensitive) == 0)
                continue;
            if (links > frames) {
                fail(error, QStringLiteral("line %1: link without its frame").arg(ln + 1));
                return false;
            }
            a.FrameList[links].LinkURL = link.toString();
        } else if (is(u"sPosleft :    ")) {
            if (!int16(v, a.StartLeft, ln))
                return false;
        } else if (is(u"sPosTop :     ")) {
            if (!int16(v, a.StartTop, ln))
                return false;
        } else if (is(u"H Direction : ")) {
            if (!int16(v, a.HDirection, ln))
                return false;
        } else if (is(u"V Direction : ")) {
            if (!int16(v, a.VDirection, ln))
                return false;
        } else if (is(u"Edge Behavior:")) {
            if (!int16(v, a.Edge, ln))
                return false;
        } else if (is(u"H Speed :     ")) {
            f.txtEffect[3] = v.toString();
        } else if (is(u"V Speed :     ")) {
            f.txtEffect[4] = v.toString();
        } else if (is(u"Time Between :")) {
            f.txtEffect[0] = v.toString();
        } else if (is(u"Restart Delay:")) {
            f.txtEffect[1] = v.toString();
        } else if (is(u"Repeat :      ")) {
            f.txtEffect[2] = v.toString();
        } else if (is(u"Time Out :    ")) {
            f.txtEffect[5] = v.toString();
        } else if (is(u"Width :       ")) {
            f.txtprop[0] = v.toString();
        } else if (is(u"Height :      ")) {
            f.txtprop[1] = v.toString();
        } else if (is(u"BG Color :    ")) {
            // A line counts only when longer than its label, so the empty
            // colour value is one of blanks only.
            const QStringView colour = leftTrim(v);
            f.txtprop[2] = colour.isEmpty() ? QStringLiteral("256,256,256") : colour.toString();
            ReadBackColour(f.txtprop[2], f.backColour);
        } else if (is(u"Background :  ")) {
            f.txtprop[3] = v.toString();
        } else if (is(u"Soundtrack :  ")) {
            f.txtprop[4] = v.toString();
        } else if (is(u"Startup Img : ")) {
            f.txtprop[5] = v.toString();
        } else {
            continue;
        }
        known = true;
    }
    // Not one line of a project (say, nothing but line ends): no project.
    if (!known) {
        fail(error, QStringLiteral("no line carries a known label"));
        return false;
    }

    // What the effect fields' handlers copy into the sequence.
    ToInt16(LeadingNumber(f.txtEffect[3]), a.HSpeed);
    ToInt16(LeadingNumber(f.txtEffect[4]), a.VSpeed);
    a.Repeat = f.txtEffect[2];
    a.TimeOut = f.txtEffect[5];

    f.cmbCurrentAnimation.items = QStringList{QStringLiteral("Animation 1")};
    selectIndex(f.cmbCurrentAnimation, 0);
    const QString speeds[2] = {f.txtEffect[3], f.txtEffect[4]};
    showSequence(f, a);
    // The speed fields keep their text as read (with its blanks).
    f.txtEffect[3] = speeds[0];
    f.txtEffect[4] = speeds[1];

    fields = f;
    anims = QVector<Animation>{a};
    return true;
}
