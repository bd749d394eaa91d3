#pragma once
// The project file formats as plain functions: the ".vk3" writer and reader
// and the ".vkr" reader. No widgets here; the window procedures in
// projectfile.cpp read the main window into a MainFields record, call these
// and apply the result.
#include "project/fields.h"
#include "project/model.h"

#include <QByteArray>
#include <QString>
#include <QVector>

inline const QString Project3Title = QStringLiteral("Velk 3 Animation");
inline const QString InvalidProject3Message = QStringLiteral("This is not a valid Velk 3 Saved File.");
inline const QString InvalidProject2Message =
    QStringLiteral("An error occurred while trying to load the Velk 2 file.");
inline const QString NoUrlText = QStringLiteral("<No URL Currently Specified>");

// Largest file either reader takes in; anything bigger is no project.
inline constexpr qint64 MaxProjectFileSize = 256 * 1024 * 1024;

// The ".vk3" bytes of a project: 28 header lines from the window's fields,
// then one block per sequence (anims[0..n-1], n - 1 written as the last
// sequence index). Every line ends with CR LF; CR and LF inside a value are
// left out so that no value can move the lines after it.
QByteArray WriteProject3(const MainFields &f, const QVector<Animation> &anims);

// Reads ".vk3" bytes. On entry f holds the cleared window (its fixed lists
// filled); values read go into it as the window would take them, values
// that do not convert leave the field as it was. anims becomes the file's
// sequences, and f's per-sequence fields and sequence list show the last
// one, which is the current sequence after an open.
// A file that is not a complete, consistent project (wrong title, a count
// that is negative or larger than the lines that follow, lines missing)
// returns false, with the reason in *error, and leaves f and anims alone.
// The bytes are let go once decoded: moved in, they cost nothing while the
// sequences are built.
bool ReadProject3(QByteArray bytes, MainFields &f, QVector<Animation> &anims, QString *error = nullptr);

// Reads ".vkr" bytes (one sequence; lines found by their label). Same
// contract as ReadProject3; the reader stops at the first error.
bool ReadProject2(QByteArray bytes, MainFields &f, QVector<Animation> &anims, QString *error = nullptr);

// The swatch colour of a background-colour text: up to three components
// separated by commas, each the digits found before its comma (others passed
// over), 0 when it has none, at most 255.
void ReadBackColour(const QString &text, int rgb[3]);

// The ".vk3" path under which an opened ".vkr" project is saved again.
QString Project3PathFor(const QString &path);

// A text that is a number as a whole (blanks around it allowed), rounded
// halves to even, within 16 bits; false leaves out alone. Counts, positions,
// directions and edge settings are read this way; the leading-number rule
// (LeadingNumber) is used where a field's number value is meant.
bool ConvertInt16(QStringView text, qint16 &out);
