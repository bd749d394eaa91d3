#include "project/frameops.h"

#include "shell/files.h"

#include <QFileInfo>
#include <QImageReader>
#include <cmath>

namespace {

// The highest frame number is size - 1, so an empty list and a list holding only element 0 have no
// valid frame.
bool IsFrame(const QVector<FrameEntry> &frames, qint32 n)
{
    return n >= 1 && n < frames.size();
}

// Rotates one field of frames a..b: the value of a goes to b, those in
// between shift one place towards a.
template <typename Move>
bool Rotate(QVector<FrameEntry> &frames, qint32 a, qint32 b, Move move)
{
    if (!IsFrame(frames, a) || !IsFrame(frames, b))
        return false;
    // Saved first because the loop overwrites frame a. With a = 1, b = 3 and values x, y, z, the
    // loop leaves y, z, z and the final move gives y, z, x. When a equals b, neither loop step
    // runs and the value returns to its own place.
    FrameEntry kept = frames[a];
    if (a < b) {
        for (qint32 i = a; i < b; ++i)
            move(frames[i], frames[i + 1]);
    } else {
        for (qint32 i = a; i > b; --i)
            move(frames[i], frames[i - 1]);
    }
    move(frames[b], kept);
    return true;
}

} // namespace

bool MoveFrameOrder(QVector<FrameEntry> &frames, qint32 a, qint32 b)
{
    return Rotate(frames, a, b, [](FrameEntry &to, const FrameEntry &from) { to.Order = from.Order; });
}

bool MoveFramePicture(QVector<FrameEntry> &frames, qint32 a, qint32 b)
{
    return Rotate(frames, a, b, [](FrameEntry &to, const FrameEntry &from) {
        to.ImageFile = from.ImageFile;
        to.LinkURL = from.LinkURL;
    });
}

bool IsFrameFileType(const QString &path)
{
    const QString ext = LastExtension(path);
    return ext.compare(QLatin1String("gif"), Qt::CaseInsensitive) == 0
        || ext.compare(QLatin1String("jpg"), Qt::CaseInsensitive) == 0;
}

bool IsAcceptableFrameFile(const QString &path)
{
    // FileExists also finds bare names on PATH; a frame must be the file named.
    return FileExists(path) && QFileInfo(path).isFile() && IsFrameFileType(path);
}

qint32 AppendFrame(Animation &seq, const QString &file)
{
    if (seq.FrameCount() >= MaxSequenceFrames)
        return 0;
    const qint32 n = seq.FrameCount() + 1;
    seq.SetFrameCount(n);
    FrameEntry &f = seq.FrameList[n];
    f.ImageFile = file;
    f.LinkURL.clear();
    f.Order = QString::number(n);
    return n;
}

qint64 RoundHalfEven(double value)
{
    return qint64(std::nearbyint(value));  // default rounding mode: to nearest, ties to even
}

StripPlacement PlaceNextThumbnail(int prevLeft, int prevWidth, int containerWidth)
{
    StripPlacement p;
    // For a previous thumbnail at 5000 that is 1000 wide, left is 6000 and right 7000. That passes
    // a 6135 container, so the holder becomes 7000 + 1000 = 8000 and the scroll range (8000 -
    // 6135) / 10 = 186.5, rounded to 186.
    const int right = prevLeft + 2 * prevWidth;  // right edge of the new thumbnail
    p.left = prevLeft + prevWidth;
    p.holderWidth = right < StripContainerWidth ? StripContainerWidth : right;
    if (right > containerWidth) {
        p.holderWidth += prevWidth;
        p.scrollMax = int(RoundHalfEven((p.holderWidth - containerWidth) / 10.0));
    }
    return p;
}

QSize FrameExtent(const QString &path)
{
    // Decoded small: the picture has to read, its size is the file's own.
    QSize size;
    ReadScaledImage(path, QSize(8, 8), &size);
    return size;
}

QImage ReadScaledImage(const QString &path, QSize area, QSize *original)
{
    // A missing file costs one look: the reader would try the name with
    // every image extension appended and then give nothing anyway.
    if (path.isEmpty() || !QFileInfo(path).isFile()) {
        if (original)
            *original = QSize();
        return QImage();
    }
    QImageReader reader(path);
    QSize size = reader.size();
    if (size.isValid() && area.isValid() && !area.isEmpty())
        reader.setScaledSize(area);
    QImage image = reader.read();
    if (!image.isNull() && !size.isValid()) {
        // The format gave no size up front: take it from the full picture.
        size = image.size();
        if (area.isValid() && !area.isEmpty())
            image = image.scaled(area, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    }
    if (original)
        *original = image.isNull() ? QSize() : size;  // an unreadable picture counts as no size
    return image;
}

void RaiseExtent(Animation &seq, QSize frameSize)
{
    if (!frameSize.isValid())
        return;
    const auto clamp16 = [](int v) { return qint16(v > 32767 ? 32767 : v); };
    // Each side grows on its own, so frames of 100x20 and 30x80 give 100x80. The clamp keeps the
    // value within the qint16 field.
    if (frameSize.width() > seq.AnimWidth)
        seq.AnimWidth = clamp16(frameSize.width());
    if (frameSize.height() > seq.AnimHeight)
        seq.AnimHeight = clamp16(frameSize.height());
}

void ComputeExtent(Animation &seq)
{
    seq.AnimWidth = 0;
    seq.AnimHeight = 0;
    for (qint32 j = 1; j <= seq.FrameCount(); ++j)
        RaiseExtent(seq, FrameExtent(seq.FrameList.at(j).ImageFile));  // read only: no copy of a shared list
}

QString SequenceName(int index)
{
    return QStringLiteral("Animation ") + QString::number(index + 1);
}

namespace {
const QLatin1String SequencePrefix("animation ");

int NumberAfterPrefix(const QString &name)
{
    if (!name.startsWith(SequencePrefix, Qt::CaseInsensitive))
        return 0;
    const QString digits = name.mid(SequencePrefix.size());
    if (digits.isEmpty())
        return 0;
    // isDigit also accepts digits of other scripts, hence the ASCII limit. Signs and blanks are
    // refused here, although toInt would take them.
    for (QChar c : digits)
        if (!c.isDigit() || c.unicode() > 127)
            return 0;
    bool ok = false;
    const int n = digits.toInt(&ok);
    // Digits too large for an int count as naming no sequence.
    return ok ? n : 0;
}
} // namespace

int SequenceNumberOf(const QString &name)
{
    return NumberAfterPrefix(name);
}

bool RemoveSequenceRecord(QVector<Animation> &anims, int k)
{
    if (anims.size() <= 1 || k < 0 || k >= anims.size())
        return false;
    anims.remove(k);
    return true;
}

// With k = 1, "Animation 2" goes and "Animation 3" becomes "Animation 2", while "Animation 1"
// stays.
QStringList PriorityAfterRemoval(const QStringList &priority, int k)
{
    const int removed = k + 1;  // the sequence number that goes
    QStringList out;
    bool dropped = false;
    for (const QString &entry : priority) {
        const int n = SequenceNumberOf(entry);
        if (n == removed && !dropped) {
            dropped = true;
            continue;
        }
        if (n > removed) {
            // Keep the entry's own prefix (a reader may write it in small letters).
            out << entry.left(SequencePrefix.size()) + QString::number(n - 1);
        } else {
            out << entry;
        }
    }
    return out;
}

int MovePriorityEntry(QStringList &priority, int selected, int delta)
{
    const int other = selected + delta;
    if (selected < 0 || selected >= priority.size() || other < 0 || other >= priority.size())
        return selected;
    priority.swapItemsAt(selected, other);
    return other;
}
