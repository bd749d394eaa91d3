/*
 * Paints pictures with QPainter straight into new QImages, so nothing is loaded from disk and no
 * state is kept between calls. The play, step and stop faces share one path: buttonFace() gives
 * the raised grey plate, a QPainterPath gives the shape, and symbol() fills and outlines it. The
 * guillotine, logo and tutorial pictures are painted back to front, so the order of the drawing
 * calls decides what covers what. The logo draws text, which in Qt needs a running
 * QGuiApplication.
 */
#include "resources/pictures.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

namespace {
const QColor FaceGrey(192, 192, 192);
const QColor Highlight(255, 255, 255);
const QColor Shadow(128, 128, 128);
const QColor DarkShadow(64, 64, 64);
const QColor SymbolGreen(0, 160, 0);
const QColor SymbolEdge(0, 90, 0);

// A new QImage holds undefined pixels, so the fill is needed before anything is painted that
// leaves gaps. RGB32 has no transparency.
QImage blank(int w, int h, const QColor &fill)
{
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(fill);
    return img;
}

// The grey raised face the three play-window buttons share.
QImage buttonFace()
{
    // The last column is 32 and the last row 24. The dark lines take that outer edge, the grey
    // shadow lies one pixel further in, and the white lines stop at 31 and 23 to leave the corners
    // to the dark edge.
    QImage img = blank(33, 25, FaceGrey);
    QPainter p(&img);
    p.setPen(Highlight);
    p.drawLine(0, 0, 31, 0);
    p.drawLine(0, 0, 0, 23);
    p.setPen(Shadow);
    p.drawLine(1, 23, 31, 23);
    p.drawLine(31, 1, 31, 23);
    p.setPen(DarkShadow);
    p.drawLine(0, 24, 32, 24);
    p.drawLine(32, 0, 32, 24);
    return img;
}

// Changes the painter's hint, pen and brush and does not put them back, so anything drawn later
// with the same painter inherits them.
void symbol(QPainter &p, const QPainterPath &path)
{
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(SymbolEdge, 1));
    p.setBrush(SymbolGreen);
    p.drawPath(path);
}

// Points right, with its tip at y 12.5, the middle of the 25-pixel face. The half coordinates put
// a one-pixel antialiased outline on whole pixels instead of smearing it over two.
QPainterPath triangle(qreal left, qreal right)
{
    QPainterPath path;
    path.moveTo(left, 6.5);
    path.lineTo(right, 12.5);
    path.lineTo(left, 18.5);
    path.closeSubpath();
    return path;
}
} // namespace

QImage PlayFacePicture()
{
    QImage img = buttonFace();
    QPainter p(&img);
    symbol(p, triangle(12.5, 21.5));
    return img;
}

QImage StepFacePicture()
{
    QImage img = buttonFace();
    QPainter p(&img);
    // The triangle ends at 18.5 and the bar starts at 19.5. Both go into one path, so a single
    // symbol() call draws them; the shapes do not overlap, so the fill rule cannot cut a hole.
    QPainterPath path = triangle(9.5, 18.5);
    path.addRect(QRectF(19.5, 6.5, 3, 12));
    symbol(p, path);
    return img;
}

QImage StopFacePicture()
{
    QImage img = buttonFace();
    QPainter p(&img);
    QPainterPath path;
    // The bars span 11.5 to 15.5 and 17.5 to 21.5, which centres the pair on 16.5, the middle of
    // the 33-pixel face.
    path.addRect(QRectF(11.5, 6.5, 4, 12));
    path.addRect(QRectF(17.5, 6.5, 4, 12));
    symbol(p, path);
    return img;
}

QImage GuillotinePicture(int stage)
{
    // stage indexes travel below, so it is clamped first: -1 is drawn as 0 and 7 as 3.
    stage = qBound(0, stage, 3);
    QImage img = blank(41, 66, FaceGrey);
    QPainter p(&img);
    const QColor wood(150, 95, 45), woodDark(95, 55, 20), steel(200, 210, 220), steelEdge(70, 80, 90);

    // Block (the same in every stage).
    p.fillRect(4, 54, 33, 9, wood);
    p.setPen(woodDark);
    // An outline drawn with a one-pixel pen covers one pixel more than the size given, so 32 x 8
    // here edges the 33 x 9 fill exactly.
    p.drawRect(4, 54, 32, 8);
    p.fillRect(2, 62, 37, 3, woodDark);
    // Uprights and crossbar.
    p.fillRect(7, 6, 4, 48, wood);
    p.fillRect(30, 6, 4, 48, wood);
    p.fillRect(5, 3, 31, 4, woodDark);
    p.setPen(woodDark);
    p.drawLine(10, 7, 10, 53);
    p.drawLine(33, 7, 33, 53);
    // Rope from the crossbar to the blade.
    const int travel[] = {0, 10, 20, 34};
    // The blade's top comes out at y 8, 18, 28 or 42. In stage 3 its lower left corner is at 42 +
    // 12 = 54, the top of the block. Changing the travel or the blade height means checking that
    // sum again.
    const int top = 8 + travel[stage];
    p.setPen(QColor(120, 100, 60));
    p.drawLine(20, 7, 20, top);
    // Blade: a steel plate with a slanted edge.
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath blade;
    // The width from 11.5 to 29.5 fits between the uprights, which fill columns 7 to 10 and 30 to
    // 33.
    blade.moveTo(11.5, top);
    blade.lineTo(29.5, top);
    blade.lineTo(29.5, top + 7);
    blade.lineTo(11.5, top + 12);
    blade.closeSubpath();
    p.setPen(QPen(steelEdge, 1));
    p.setBrush(steel);
    p.drawPath(blade);
    // The darker top band comes after the plate, which would otherwise cover it.
    p.fillRect(QRectF(11.5, top, 18, 3), QColor(90, 90, 100));
    if (stage == 3) {
        // Yellow sparks where the blade meets the block.
        p.setPen(QPen(QColor(255, 220, 0), 1.5));
        const QLineF sparks[] = {{9, 52, 3, 46}, {8, 50, 1, 50}, {32, 52, 38, 46}, {33, 50, 40, 50},
                                 {12, 48, 8, 42}, {29, 48, 33, 42}};
        for (const QLineF &l : sparks)
            p.drawLine(l);
        p.setPen(QPen(QColor(255, 160, 0), 1));
        p.drawPoint(QPointF(5, 44));
        p.drawPoint(QPointF(36, 44));
    }
    return img;
}

QImage LogoPicture()
{
    QImage img(300, 140, QImage::Format_RGB32);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 0, 140);
    sky.setColorAt(0, QColor(20, 40, 100));
    sky.setColorAt(1, QColor(60, 110, 190));
    // The image was not filled when created; this gradient over the full rectangle is what sets
    // its pixels.
    p.fillRect(img.rect(), sky);

    // A film strip of three frames with a ball bouncing across them.
    const QRectF strip(16, 22, 92, 96);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(25, 25, 30));
    p.drawRoundedRect(strip, 4, 4);
    p.setBrush(QColor(230, 230, 230));
    for (int i = 0; i < 8; ++i) {
        p.drawRect(QRectF(20, 26 + i * 11.5, 6, 6));
        p.drawRect(QRectF(98, 26 + i * 11.5, 6, 6));
    }
    for (int i = 0; i < 3; ++i) {
        // The frames start at y 26, 57 and 88 and are 27 high, leaving gaps of 4 and ending at
        // 115, inside the strip's bottom edge at 118.
        const QRectF frame(30, 26 + i * 31, 64, 27);
        p.setBrush(QColor(250, 245, 225));
        p.drawRect(frame);
        // The ball falls and moves right from frame to frame.
        const QPointF centre(42 + i * 18, frame.top() + 7 + i * 6);
        // The gradient's centre sits up and left of the ball's, so the light seems to come from
        // there.
        QRadialGradient ball(centre - QPointF(2, 2), 8);
        ball.setColorAt(0, QColor(255, 200, 120));
        ball.setColorAt(1, QColor(220, 60, 20));
        p.setBrush(ball);
        p.drawEllipse(centre, 6, 6);
    }

    QFont big(QStringLiteral("DejaVu Sans"));
    // A size in pixels keeps the text in proportion to the fixed image whatever the screen's
    // resolution.
    big.setPixelSize(50);
    big.setBold(true);
    p.setFont(big);
    // Translucent black, offset by 3 pixels right and down, makes the shadow; it must be drawn
    // before the gold text.
    p.setPen(QColor(0, 0, 0, 90));
    p.drawText(QRectF(124, 26, 170, 60), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Velk"));
    p.setPen(QColor(255, 215, 60));
    p.drawText(QRectF(121, 23, 170, 60), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Velk"));
    QFont small(QStringLiteral("DejaVu Sans"));
    small.setPixelSize(21);
    p.setFont(small);
    p.setPen(Qt::white);
    p.drawText(QRectF(123, 82, 170, 30), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Animator"));
    return img;
}

QImage TutorialPicture()
{
    // Has an alpha channel, unlike the other pictures, so the window behind shows around the book.
    QImage img(64, 64, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    // An open book with a play symbol on its right page.
    p.setPen(QPen(QColor(40, 60, 120), 2));
    p.setBrush(QColor(250, 250, 240));
    QPainterPath left, right;
    // The two pages mirror each other about the spine at x 32: the outer edges, 5 and 59, both lie
    // 27 away. Move points in pairs to keep the book even.
    left.moveTo(32, 16);
    left.cubicTo(24, 10, 12, 10, 5, 14);
    left.lineTo(5, 52);
    left.cubicTo(12, 48, 24, 48, 32, 54);
    left.closeSubpath();
    right.moveTo(32, 16);
    right.cubicTo(40, 10, 52, 10, 59, 14);
    right.lineTo(59, 52);
    right.cubicTo(52, 48, 40, 48, 32, 54);
    right.closeSubpath();
    p.drawPath(left);
    p.drawPath(right);
    p.setPen(QPen(QColor(150, 150, 170), 1.5));
    for (int i = 0; i < 4; ++i)
        p.drawLine(QPointF(10, 22 + i * 7), QPointF(27, 22 + i * 7));
    QPainterPath play;
    play.moveTo(40, 22);
    play.lineTo(53, 31);
    play.lineTo(40, 40);
    play.closeSubpath();
    p.setPen(QPen(SymbolEdge, 1.5));
    p.setBrush(SymbolGreen);
    p.drawPath(play);
    return img;
}
