#include "editor/fieldrules.h"

#include "shell/numbers.h"

#include <QRegularExpression>
#include <cmath>

bool ReadsAsNumber(const QString &text, double *value)
{
    // The grammar of the leading-number rule, so that a text that passes
    // stores the very number it shows ("1d2" is no number).
    static const QRegularExpression re(
        QStringLiteral("^[+-]?(\\d+\\.?\\d*|\\.\\d+)([eE][+-]?\\d+)?$"));
    const QString t = text.trimmed();
    if (!re.match(t).hasMatch())
        return false;
    if (value) {
        bool ok = false;
        const double v = t.toDouble(&ok);
        if (!ok || !std::isfinite(v))
            return false;
        *value = v;
    }
    return true;
}

QString ColourText(quint32 c)
{
    auto part = [](quint32 v) { return v == 0 ? QStringLiteral("00") : QString::number(v); };
    return part(c % 256) + QLatin1Char(',') + part((c / 256) % 256) + QLatin1Char(',')
        + part((c / 65536) % 256);
}

QRect DesignPreviewGeometry()
{
    constexpr int twips = 15;
    // The margin is 90 / 2 / 15 = 3 pixels, and the container becomes 478 by 204.
    const int margin = (7260 - 7170) / 2 / twips;
    return QRect(margin, margin, 7170 / twips, 3060 / twips);
}

namespace {
// A size field as the preview reads it; false when it is not one number
// that fits a 16-bit size.
bool SizeField(const QString &text, qint16 &out)
{
    double v = 0;
    return ReadsAsNumber(text, &v) && ToInt16(v, out);
}
} // namespace

PreviewLayout PreviewLayoutFor(const QRect &current, const QString &widthText, const QString &heightText)
{
    PreviewLayout l;
    l.container = current;
    qint16 n = 0;
    // A width of 475 needs exactly 480 and changes nothing; 476 sets the container to 481.
    if (SizeField(widthText, n) && n + 5 > 480)
        l.container.setWidth(n + 5);
    if (SizeField(heightText, n) && n + 25 > 205)
        l.container.setHeight(n + 25);
    if (l.container.height() > 205) {
        l.vScroll = true;
        l.vMax = int(std::nearbyint(l.container.height() / 1.5));
    }
    if (l.container.width() > 480) {
        l.hScroll = true;
        l.hMax = int(std::nearbyint(l.container.width() / 15.1));
    }
    return l;
}

QByteArray PreviewPageBytes(const QString &appletText)
{
    return appletText.toLocal8Bit();
}
