#pragma once
// Plain rules behind the main window's fields and its in-window preview.
#include <QByteArray>
#include <QRect>
#include <QString>

// The platform's numeric test: the whole text, apart from surrounding blanks,
// reads as a number (sign, digits, decimal point, exponent). value, when
// given, receives the number.
bool ReadsAsNumber(const QString &text, double *value = nullptr);

// The background colour as the Properties page writes it: red, green and
// blue of c (red in the low byte) in decimal, joined by commas, each 0
// written "00".
QString ColourText(quint32 c);

// --- In-window preview -----------------------------------------------------

// Where the applet container sits before the first preview: 7170 by 3060
// twips near the top left corner of its 7260 by 3150 twips frame.
QRect DesignPreviewGeometry();

// The container and its scroll bars after a preview.
struct PreviewLayout {
    QRect container;
    bool vScroll = false;  // scrpreviewv enabled
    int vMax = 0;          // its maximum (kept as it was when disabled)
    bool hScroll = false;
    int hMax = 0;
};

// The layout for an applet whose width and height fields hold widthText and
// heightText, starting from the container's place now. The container grows
// (or shrinks) only for applets that need more than 480 by 205 pixels; a
// field that does not read as a whole 16-bit number leaves that size alone.
PreviewLayout PreviewLayoutFor(const QRect &current, const QString &widthText, const QString &heightText);

// The preview page: exactly the applet texts, in the locale's encoding.
QByteArray PreviewPageBytes(const QString &appletText);
