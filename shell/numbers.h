#pragma once
// How fields are read as numbers.
#include <QString>

// The longest leading decimal number of text (optional sign, decimal point and
// exponent); blanks, tabs and line feeds are ignored wherever they are; "&H"
// and "&O" read hexadecimal and octal digits. A text without a number reads 0.
double LeadingNumber(const QString &text);
// value rounded to the nearest whole number, halves to even; false (out left
// alone) when that lies outside -32768..32767.
bool ToInt16(double value, qint16 &out);
// A field's leading number as a 16-bit value; false (out left alone) when
// it lies outside -32768..32767, a number too large to read ("1e400")
// included.
bool FieldInt16(const QString &text, qint16 &out);
