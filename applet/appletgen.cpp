/*
 * Builds the HTML text of two Java applet elements, one for the animation and one for its control
 * panel. The no-argument generators at the end gather the window's fields, the project's sequences
 * and a context, then hand them to the text functions, which read no mode flag or window
 * themselves. Within those, Refs writes a file reference in the form the current mode needs, and
 * in a preview the applet's files are refreshed as well. The preview flags are read when the
 * context is made, so a caller must set them before it calls a generator. Fields come from
 * whichever reader has been installed.
 */
#include "applet/appletgen.h"

#include "applet/references.h"
#include "shell/errors.h"
#include "shell/files.h"
#include "shell/numbers.h"
#include "shell/globals.h"

#include <QRegularExpression>
#include <algorithm>

// MakeAnimationApplet passes this one object on every call. Most of its lists are extended with
// +=, so they keep growing from call to call until somebody empties them.
FileLists AppletFiles;
bool PreviewMode = false;
bool InWindowPreview = false;
QString HtmlText;

namespace {

// These names serve twice: as the Code attribute of the element and as the file name given to
// RefreshFile in a preview. The two uses must stay the same text.
const QString kSimpleClass = QStringLiteral("mova3simple.class");
const QString kComplexClass = QStringLiteral("mova3complex.class");
const QString kPanelClass = QStringLiteral("duzevod.arodi");

// A list entry ends with a line feed and a carriage return, in that order.
const QString kEntryEnd = QStringLiteral("\n\r");

// A valid index wins over the text of the box. With index -1, or an index past the end of the
// list, the typed text is used instead.
QString selectedText(const ComboValue &c)
{
    if (c.index >= 0 && c.index < c.items.size())
        return c.items.at(c.index);
    return c.text;
}

// The shortest decimal form of a number, as a whole number when it is one.
QString shortestDecimal(double v)
{
    // Negative zero compares equal to 0.0 as well, so it too comes out as a plain 0.
    if (v == 0.0)
        return QStringLiteral("0");
    // The 'g' format drops trailing zeros, so 2500.0 gives 2500. Fifteen significant digits round
    // away binary noise: 0.30000000000000004 gives 0.3. Values from 1e15 up would switch to
    // exponent form.
    return QString::number(v, 'g', 15);
}

// An unquoted attribute value (the applet's size) as typed; a text that would
// end the value or add an attribute is quoted.
QString sizeValue(const QString &text)
{
    // White space, quotes, the equals sign, angle brackets and the backtick may not stand in an
    // unquoted HTML value. So 50% stays bare, while "100 200" is quoted. An empty text is quoted
    // too, because an attribute with nothing after its equals sign would take the next word as its
    // value.
    static const QRegularExpression unsafe(QStringLiteral("[\\s\"'=<>`]"));
    const QString escaped = HtmlEscape(text);
    if (text.isEmpty() || unsafe.match(text).hasMatch())
        return QLatin1Char('"') + escaped + QLatin1Char('"');
    return escaped;
}

// The file references of one mode.
class Refs {
public:
    explicit Refs(const AppletContext &ctx) : ctx_(ctx) {}

    // A file named in a field or a frame, as the mode refers to it.
    QString image(const QString &text) const
    {
        // The in-window mode is tested first, so it would win if both flags were set. It yields a
        // bare copy name, the browser preview a file URL, and the make-code text a reference
        // worked out from the project path and the absolute-references setting.
        if (ctx_.inWindowPreview)
            return copyName(text);
        if (ctx_.previewMode)
            return PreviewFileUrl(text, ctx_.documentPath);
        return PageReference(ReferenceFor(text, ctx_.documentPath, ctx_.absoluteReferences));
    }

    // A sound: a preview names its copy beside the page; the make-code text
    // refers to it as to a frame, so that the page finds it where the
    // upload puts it.
    QString sound(const QString &text) const
    {
        if (ctx_.previewMode || ctx_.inWindowPreview)
            return copyName(text);
        return image(text);
    }

    // A box that holds a reference (background, startup) in make-code mode:
    // its text as the page writes it.
    QString boxReference(const QString &text) const { return PageReference(text); }

    // The local file a field or frame names; the text itself when it names none.
    QString localFile(const QString &text) const
    {
        const QString file = FieldFilePath(text, ctx_.documentPath);
        return file.isEmpty() ? text : file;
    }

    // The name of a file's copy in the temporary directory, as the page
    // beside it refers to it.
    QString copyName(const QString &text) const
    {
        // Asking for the name also has the file copied, so this is more than a lookup and should
        // be called only for files the page uses. The local path is tried first; only a text that
        // names no local file is tested for being a web address.
        const QString file = FieldFilePath(text, ctx_.documentPath);
        if (file.isEmpty() && IsUrl(text))
            return text;  // a web address is no local file to copy
        return UrlEscapePath(CopyToDir(file.isEmpty() ? text : file, ctx_.tempDir));
    }

    // The class-file directory as a local directory: a reference relative
    // to the project is taken from the project's folder.
    QString classDir(const QString &text) const
    {
        const QString dir = FieldFilePath(text, ctx_.documentPath);
        return dir.isEmpty() ? text : dir;
    }

    // The code base of an applet element; "" for none. A preview page lies in
    // the temporary directory, so its code base is the folder's file URL.
    QString codeBase(const QString &text) const
    {
        // An empty result makes appletOpening leave out the CodeBase attribute, and the browser
        // then looks for the class beside the page. The preview steps that refresh the class files
        // use the temporary directory in the same case, so the two choices must change together.
        if (text.isEmpty())
            return QString();
        if (ctx_.previewMode || ctx_.inWindowPreview)
            return MakeFileUrl(classDir(text));
        return PageReference(ReferenceFor(text, ctx_.documentPath, ctx_.absoluteReferences));
    }

private:
    // Held by reference, not copied: the context must outlive the Refs object. The generators keep
    // to this by making Refs a local variable beside their own context parameter.
    const AppletContext &ctx_;
};

QString appletOpening(const QString &codeBase, const QString &className)
{
    if (codeBase.isEmpty())
        return QStringLiteral("<APPLET Code=\"%1\"").arg(className);
    // The two-argument arg() fills both places in one pass. With chained calls, a code base that
    // contained %2 itself, as an escaped path may, would have that part replaced by the class
    // name.
    return QStringLiteral("<APPLET CodeBase=\"%1\" Code=\"%2\"").arg(HtmlEscape(codeBase), className);
}

bool anyFrameLink(const Animation &a)
{
    // Frames are counted from 1 to FrameCount(), and entry 0 of FrameList is not looked at. The
    // loops in MakeAnimationAppletText count the same way.
    for (int j = 1; j <= a.FrameCount(); ++j) {
        if (!a.FrameList.at(j).LinkURL.isEmpty())
            return true;
    }
    return false;
}

// The 0-based sequence of a priority item "Animation " and its number.
bool priorityIndex(const QString &item, int &index)
{
    // Only the digits at the end of the item matter, with or without white space after them:
    // "Animation 3" gives index 2. An item without such digits, or with a number too large for an
    // int, returns false and leaves index untouched.
    static const QRegularExpression number(QStringLiteral("(\\d+)\\s*$"));
    const auto m = number.match(item);
    if (!m.hasMatch())
        return false;
    bool ok = false;
    const int n = m.captured(1).toInt(&ok);
    if (!ok)
        return false;
    index = n - 1;
    return true;
}

QString movePart(qint16 direction, qint16 speed)
{
    // Direction 0 means no movement on this axis, whatever the speed is. Direction 2 turns the
    // sign and any other value gives the speed as it is. A speed of 5 therefore gives 0, -5 or 5.
    if (direction == 0)
        return QStringLiteral("0");
    if (direction != 2)
        return QString::number(speed);
    // Right to left, or bottom to top: a minus in front of the speed (so a
    // speed of 0 gives -0); a negative speed is negated rather than given a
    // second minus, which no applet reads as a number.
    if (speed < 0)
        return QString::number(-int(speed));
    return QLatin1Char('-') + QString::number(speed);
}

} // namespace

QString HtmlEscape(const QString &text)
{
    // The source is read once, character by character, and replacements go to a separate string,
    // so an ampersand added here is not escaped again. Escape a value just once: a second call
    // would turn the ampersands of the first into visible text.
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        switch (c.unicode()) {
        case '&': out += QStringLiteral("&amp;"); break;
        case '<': out += QStringLiteral("&lt;"); break;
        case '>': out += QStringLiteral("&gt;"); break;
        case '"': out += QStringLiteral("&quot;"); break;
        default: out += c;
        }
    }
    return out;
}

QString ParamLine(const QString &name, const QString &value)
{
    // Only the value is escaped. The name goes in as it stands, so it must be plain text, like the
    // literals and number suffixes used here. Both are filled in by one arg() call, so a %1 or %2
    // typed by the user stays as typed.
    return QStringLiteral("<param name=\"%1\" value=\"%2\">").arg(name, HtmlEscape(value)) + CrLf;
}

bool UsesSimpleApplet(const MainFields &f, const QVector<Animation> &anims)
{
    // A single setting off its expected index, a tweening flag, a soundtrack or a collision sound
    // is enough to need the complex class. A box with nothing chosen, index -1, counts as off its
    // index too. The control-panel text calls this function as well, so its velksimple param
    // agrees with the class chosen for the animation.
    if (f.cmbTransitions.index != 0 || f.cmbRollover.index != 1 || f.opttweening
        || f.cmbCollision.index != 0 || !f.txtprop[4].isEmpty() || !f.txtCollSound.isEmpty())
        return false;
    for (const Animation &a : anims) {
        if (!a.AnimSound.isEmpty() || anyFrameLink(a))
            return false;
    }
    return true;
}

// Writes the element from the top down: size, project-wide params, one group of params per
// sequence, closing tag. The work is not undone when a sequence without frames stops it: entries
// already added to files, copies already made and sizes already put in outcome remain.
QString MakeAnimationAppletText(const MainFields &f, const QVector<Animation> &anims,
                                const AppletContext &ctx, FileLists &files, AppletOutcome &outcome)
{
    // Cleared first, so a size left from an earlier call can't be taken for one worked out now.
    outcome = AppletOutcome();
    const Refs refs(ctx);
    const QString className = UsesSimpleApplet(f, anims) ? kSimpleClass : kComplexClass;

    // Size: as typed, or the extent of the sequences when the box is empty.
    QString width = f.txtprop[0];
    QString height = f.txtprop[1];
    // The size has to reach the right edge of the sequence that extends furthest. Sequences at
    // left 10 with width 100 and at left 50 with width 80 give 110 and 130, so the width is 130.
    // Without sequences it is 0. Only a worked-out size goes into outcome; a typed one leaves it
    // empty.
    if (width.isEmpty()) {
        int w = 0;
        for (const Animation &a : anims)
            w = std::max(w, int(a.StartLeft) + int(a.AnimWidth));
        width = outcome.width = QString::number(w);
    }
    if (height.isEmpty()) {
        int h = 0;
        for (const Animation &a : anims)
            h = std::max(h, int(a.StartTop) + int(a.AnimHeight));
        height = outcome.height = QString::number(h);
    }

    QString t = appletOpening(refs.codeBase(f.txtOptions[2]), className)
        + QStringLiteral(" WIDTH=") + sizeValue(width) + QStringLiteral(" HEIGHT=") + sizeValue(height)
        + QStringLiteral(">") + CrLf;
    t += QStringLiteral("<param name=\"name\" value=\"velk\" > ") + CrLf;
    // Text between the opening and closing tags is what a browser shows when it does not run
    // applets.
    t += QStringLiteral("Animation created by the Velk Animator from Pellmoor Software. "
                        "Please use a Java-compatible web browser to view this animation.")
        + CrLf;
    t += ParamLine(QStringLiteral("num_sprites"), QString::number(anims.size()));

    // Project-wide params.
    QStringList priority;
    // The order of the list is the order written, and the numbers are the 0-based suffixes of the
    // per-sequence params. "Animation 2" followed by "Animation 1" gives 1,0. Items without a
    // usable number are left out.
    for (const QString &item : f.cmbPriority.items) {
        int index = 0;
        if (priorityIndex(item, index))
            priority << QString::number(index);
    }
    if (!priority.isEmpty())
        t += ParamLine(QStringLiteral("priority"), priority.join(QLatin1Char(',')));

    const QString rollover = selectedText(f.cmbRollover);
    if (!rollover.isEmpty())
        t += ParamLine(QStringLiteral("rollover"), rollover.toLower());

    const QString transition = selectedText(f.cmbTransitions);
    // An empty text, "0" and "off" in any case all mean no transition, and then the param is left
    // out altogether.
    if (!transition.isEmpty() && transition != QStringLiteral("0")
        && transition.compare(QStringLiteral("off"), Qt::CaseInsensitive) != 0)
        t += ParamLine(QStringLiteral("transition"), transition.toLower());

    if (!f.txtFadeDelay.isEmpty())
        t += ParamLine(QStringLiteral("fade_delay"), f.txtFadeDelay.toLower());
    if (!f.txtEffect[0].isEmpty())
        t += ParamLine(QStringLiteral("pause"), f.txtEffect[0]);
    if (!f.txtEffect[1].isEmpty())
        t += ParamLine(QStringLiteral("enddelay"), f.txtEffect[1]);
    if (!f.txtSoundStop.isEmpty())
        t += ParamLine(QStringLiteral("soundtime"), GetFileName(f.txtSoundStop));
    if (!f.cmbURL.text.isEmpty())
        t += ParamLine(QStringLiteral("URL"), f.cmbURL.text);
    if (!f.cmbEndURL.text.isEmpty())
        t += ParamLine(QStringLiteral("endurl"), f.cmbEndURL.text);
    if (!f.txtEndImage.isEmpty()) {
        // The page gets the reference in the form of the current mode, while the support list
        // keeps the text of the box as typed.
        t += ParamLine(QStringLiteral("endimage"), refs.image(f.txtEndImage));
        files.SupportFiles += f.txtEndImage + kEntryEnd;
    }

    QString collision;
    if (f.cmbCollision.index == 0)
        collision = QStringLiteral("overlap");
    else if (f.cmbCollision.index == 1)
        collision = QStringLiteral("bounce");
    else
        collision = f.cmbCollision.items.value(2);
    t += ParamLine(QStringLiteral("on_collision"), collision);

    if (!f.txtCollSound.isEmpty())
        t += ParamLine(QStringLiteral("collision_Sound"), refs.sound(f.txtCollSound));
    if (!f.txtprop[2].isEmpty())
        t += ParamLine(QStringLiteral("bg"), f.txtprop[2]);

    // The background and startup boxes hold references (relative to the
    // project, or file URLs); the browser preview makes its URLs from them
    // afresh, so they never lag behind the boxes.
    if (!f.txtprop[3].isEmpty()) {
        // Starts as the make-code form and is replaced in either preview. Only the browser preview
        // sets BackgroundURL; the other modes leave its old value alone.
        QString value = refs.boxReference(f.txtprop[3]);
        if (ctx.inWindowPreview) {
            value = refs.copyName(f.txtprop[3]);
        } else if (ctx.previewMode) {
            value = files.BackgroundURL = PreviewFileUrl(f.txtprop[3], ctx.documentPath);
        }
        t += ParamLine(QStringLiteral("background"), value);
        if (!ctx.inWindowPreview)
            files.BackgroundFiles += f.txtprop[3] + kEntryEnd;
    }
    if (!f.txtprop[4].isEmpty()) {
        t += ParamLine(QStringLiteral("soundtrack"), refs.sound(f.txtprop[4]));
        files.SoundNames += GetFileName(refs.localFile(f.txtprop[4]));
    }
    if (!f.txtprop[5].isEmpty()) {
        QString value = refs.boxReference(f.txtprop[5]);
        if (ctx.inWindowPreview) {
            value = refs.copyName(f.txtprop[5]);
        } else if (ctx.previewMode) {
            value = files.StartupURL = PreviewFileUrl(f.txtprop[5], ctx.documentPath);
        }
        t += ParamLine(QStringLiteral("startup"), value);
        files.SupportFiles += f.txtprop[5] + kEntryEnd;
    }

    // Per-sequence params.
    for (int i = 0; i < anims.size(); ++i) {
        const Animation &a = anims.at(i);
        const QString suffix = QString::number(i);
        files.Notice = QStringLiteral("The following files must be in the paths specified, ") + kEntryEnd
            + QStringLiteral("relative to the location of your saved Velk file. (.Vk3)") + kEntryEnd;

        const int n = a.FrameCount();
        // Checked before any param of this sequence is written. The empty string tells the caller
        // there is no element to use, and the flag in outcome says why.
        if (n <= 0) {
            outcome.missingFrames = true;
            return QString();
        }

        QStringList images, links;
        for (int j = 1; j <= n; ++j) {
            const FrameEntry &fr = a.FrameList.at(j);
            if (!fr.ImageFile.isEmpty()) {
                images << refs.image(fr.ImageFile);
                files.Notice += fr.ImageFile + kEntryEnd;
            }
            if (!fr.LinkURL.isEmpty())
                links << fr.LinkURL;
        }
        t += ParamLine(QStringLiteral("imagelist_") + suffix, images.join(QStringLiteral(", ")));
        t += ParamLine(QStringLiteral("URL_") + suffix, links.join(QStringLiteral(", ")));

        if (f.opttweening) {
            QStringList order;
            // Lists the frames by their Order number, as 0-based positions. Orders 2, 3, 1 for
            // frames 1 to 3 give 2,0,1: the third frame first, then the first, then the second.
            // Frames with equal numbers keep their own sequence, and a number that is not whole or
            // not within 1 to n matches no step, so that frame is not listed.
            for (int k = 1; k <= n; ++k) {
                for (int j = 1; j <= n; ++j) {
                    if (LeadingNumber(a.FrameList.at(j).Order) == double(k))
                        order << QString::number(j - 1);
                }
            }
            t += ParamLine(QStringLiteral("frameorder_") + suffix, order.join(QLatin1Char(',')));
        }

        t += ParamLine(QStringLiteral("startpos_") + suffix,
                       QString::number(a.StartLeft) + QLatin1Char(',') + QString::number(a.StartTop));
        // Horizontal part first, then vertical. A horizontal direction of 2 at speed 5 with no
        // vertical movement gives -5,0.
        t += ParamLine(QStringLiteral("move_") + suffix,
                       movePart(a.HDirection, a.HSpeed) + QLatin1Char(',') + movePart(a.VDirection, a.VSpeed));
        if (!a.Repeat.isEmpty())
            t += ParamLine(QStringLiteral("repeat_") + suffix, a.Repeat);
        if (!a.AnimSound.isEmpty())
            t += ParamLine(QStringLiteral("soundtrack_") + suffix, refs.sound(a.AnimSound));
        // The number read from the box is multiplied by 1000, so 2.5 is written as 2500.
        if (!a.TimeOut.isEmpty())
            t += ParamLine(QStringLiteral("timeout_") + suffix, shortestDecimal(LeadingNumber(a.TimeOut) * 1000.0));
        t += ParamLine(QStringLiteral("bounce_") + suffix,
                       a.Edge == 0 ? QStringLiteral("true") : QStringLiteral("false"));
    }

    t += QStringLiteral("</APPLET>") + CrLf;

    if (ctx.previewMode || ctx.inWindowPreview) {
        // Must be the directory that the code base points to: the folder from the class box, or
        // the temporary directory where the preview page lies when the box is empty.
        const QString dir = f.txtOptions[2].isEmpty() ? ctx.tempDir : refs.classDir(f.txtOptions[2]);
        RefreshFile(className, dir, ctx.programDir);
    }
    return t;
}

QString MakeControlPanelAppletText(const MainFields &f, const QVector<Animation> &anims,
                                   const AppletContext &ctx)
{
    // Without any control there is no panel, and nothing is copied or refreshed either.
    if (!f.chkcntSpeed && !f.chkcntDirection && !f.chkcntBehaviour && !f.chkcntSound && !f.chkcntPause)
        return QString();

    const Refs refs(ctx);
    const auto yesNo = [](bool on) { return on ? QStringLiteral("True") : QStringLiteral("False"); };
    // This helper and spacedEnd differ from ParamLine only in the capital V or the space before
    // the closing bracket. HTML reads all three alike, but the text itself is not the same.
    const auto capitalValue = [](const QString &name, const QString &value) {
        return QStringLiteral("<param name=\"%1\" Value=\"%2\">").arg(name, HtmlEscape(value)) + CrLf;
    };
    const auto spacedEnd = [](const QString &name, const QString &value) {
        return QStringLiteral("<param name=\"%1\" value=\"%2\" > ").arg(name, HtmlEscape(value)) + CrLf;
    };
    // An empty box falls back to the given default, so these params always have a value unless the
    // default itself is empty.
    const auto lowerOr = [](const QString &text, const char *fallback) {
        return text.isEmpty() ? QString::fromLatin1(fallback) : text.toLower();
    };

    QString t = CrLf;
    t += appletOpening(refs.codeBase(f.txtOptions[2]), kPanelClass)
        + QStringLiteral(" WIDTH=190 ") + QStringLiteral(" HEIGHT=78") + QStringLiteral(">") + CrLf;
    t += capitalValue(QStringLiteral("velksimple"), yesNo(UsesSimpleApplet(f, anims)));
    t += capitalValue(QStringLiteral("img1"), QStringLiteral("joynw.gif"));
    t += ParamLine(QStringLiteral("img2"), QStringLiteral("joyn.gif"));
    t += ParamLine(QStringLiteral("img3"), QStringLiteral("joyne.gif"));
    t += ParamLine(QStringLiteral("img4"), QStringLiteral("joyw.gif"));
    t += ParamLine(QStringLiteral("img5"), QStringLiteral("joycent.gif"));
    t += ParamLine(QStringLiteral("img6"), QStringLiteral("joye.gif"));
    t += ParamLine(QStringLiteral("img7"), QStringLiteral("joysw.gif"));
    t += ParamLine(QStringLiteral("img8"), QStringLiteral("joys.gif"));
    t += ParamLine(QStringLiteral("img9"), QStringLiteral("joyse.gif"));
    t += ParamLine(QStringLiteral("imgcenter"), QStringLiteral("joybase.gif"));
    if (!f.txtprop[2].isEmpty())
        t += ParamLine(QStringLiteral("bg"), f.txtprop[2]);
    t += ParamLine(QStringLiteral("useSpeed"), yesNo(f.chkcntSpeed));
    t += ParamLine(QStringLiteral("fastup"), QStringLiteral("fwd-up.gif"));
    t += ParamLine(QStringLiteral("fastdown"), QStringLiteral("fwd-dn.gif"));
    t += ParamLine(QStringLiteral("slowdown"), QStringLiteral("back-dn.gif"));
    t += ParamLine(QStringLiteral("slowup"), QStringLiteral("back-up.gif"));
    t += ParamLine(QStringLiteral("useDirection"), yesNo(f.chkcntDirection));
    t += ParamLine(QStringLiteral("useBehaviour"), yesNo(f.chkcntBehaviour));
    t += ParamLine(QStringLiteral("bounceImage"), QStringLiteral("bounce.gif"));
    t += ParamLine(QStringLiteral("wrapImage"), QStringLiteral("wrap.gif"));
    t += ParamLine(QStringLiteral("useSound"), yesNo(f.chkcntSound));
    t += spacedEnd(QStringLiteral("soundup"), QStringLiteral("soundup.gif"));
    t += ParamLine(QStringLiteral("sounddn"), QStringLiteral("sounddn.gif"));
    // One check box, chkcntPause, switches both usePlay here and usePause below, so the two are
    // always equal.
    t += ParamLine(QStringLiteral("usePlay"), yesNo(f.chkcntPause));
    t += ParamLine(QStringLiteral("playup"), QStringLiteral("playup.gif"));
    t += ParamLine(QStringLiteral("playdn"), QStringLiteral("playdn.gif"));
    t += ParamLine(QStringLiteral("usePause"), yesNo(f.chkcntPause));
    t += ParamLine(QStringLiteral("pauseup"), QStringLiteral("pauseup.gif"));
    t += ParamLine(QStringLiteral("pausedn"), QStringLiteral("pausedn.gif"));
    t += spacedEnd(QStringLiteral("velkName"), QStringLiteral("velk"));
    t += ParamLine(QStringLiteral("maxDelay"), lowerOr(f.txtcntDelay, "1000"));
    t += ParamLine(QStringLiteral("scrollInc"), lowerOr(f.txtcntIncrement, "10"));
    // Comes from the same box that the animation text writes as its pause param. When the box is
    // empty the animation leaves that param out, while the panel is given 100.
    t += ParamLine(QStringLiteral("velkSpeed"), lowerOr(f.txtEffect[0], "100"));
    t += QStringLiteral("</APPLET>") + CrLf;

    if (ctx.previewMode || ctx.inWindowPreview) {
        const QString classDir = f.txtOptions[2].isEmpty() ? ctx.tempDir : refs.classDir(f.txtOptions[2]);
        for (const QString &name : ControlPanelClasses())
            RefreshFile(name, classDir, ctx.programDir);
        // The text gives the pictures as bare names. They go to the temporary directory, where the
        // preview page lies, even when the classes belong in another folder.
        for (const QString &name : ControlPanelPictures())
            RefreshFile(name, ctx.tempDir, ctx.programDir);
    }
    return t;
}

// --- The generators as the program calls them --------------------------------

namespace {
FieldReader fieldReader;
SizeWriter sizeWriter;
FieldReader windowReader;
SizeWriter windowWriter;

MainFields readFieldsNow()
{
    // The source set by SetAppletFieldSource comes before the window's own. An empty std::function
    // tests as false, which is why passing {} brings the window's source back.
    if (fieldReader)
        return fieldReader();
    if (windowReader)
        return windowReader();
    return MainFields();
}

void writeSize(int index, const QString &text)
{
    // Chosen separately from the reader: with a field reader installed but no size writer, a
    // worked-out size still goes to the window's writer.
    if (sizeWriter)
        sizeWriter(index, text);
    else if (windowWriter)
        windowWriter(index, text);
}
} // namespace

MainFields CurrentMainFields() { return readFieldsNow(); }

void SetAppletFieldSource(FieldReader reader, SizeWriter writer)
{
    fieldReader = std::move(reader);
    sizeWriter = std::move(writer);
}

void SetAppletWindowSource(FieldReader reader, SizeWriter writer)
{
    windowReader = std::move(reader);
    windowWriter = std::move(writer);
}

AppletContext CurrentAppletContext()
{
    AppletContext ctx;
    ctx.previewMode = PreviewMode;
    ctx.inWindowPreview = InWindowPreview;
    ctx.documentPath = CurrentDocumentPath();
    ctx.programDir = ProgramDir();
    ctx.tempDir = TempDir();
    ctx.absoluteReferences = AlwaysAbsoluteReferences();
    return ctx;
}

namespace {
// The context, with the project path read from the window's caption when
// the fields carry one.
AppletContext contextFor(const MainFields &f)
{
    AppletContext ctx = CurrentAppletContext();
    if (!f.caption.isEmpty())
        ctx.documentPath = DocumentPathFromCaption(f.caption);
    return ctx;
}
} // namespace

QString MakeAnimationApplet()
{
    // Must be a named variable: it then lives until the function returns and so spans all the
    // copying below. An unnamed temporary would end at its own semicolon.
    const TempCopyRun copies;
    const MainFields f = CurrentMainFields();
    AppletOutcome outcome;
    const QString text = MakeAnimationAppletText(f, Animations, contextFor(f), AppletFiles, outcome);
    // A size is written back only when it was worked out. The box is then no longer empty, so the
    // next run takes that number as typed and does not measure the sequences again.
    if (!outcome.width.isEmpty())
        writeSize(0, outcome.width);
    if (!outcome.height.isEmpty())
        writeSize(1, outcome.height);
    if (outcome.missingFrames)
        ShowError(QStringLiteral("You must have at least one frame to create an animation."));
    return text;
}

QString MakeControlPanelApplet()
{
    const TempCopyRun copies;
    const MainFields f = CurrentMainFields();
    return MakeControlPanelAppletText(f, Animations, contextFor(f));
}
