#pragma once
// Number conversions of the class library: floating-point values to text in the general and
// the fixed format, and text to a value, all with one process-wide decimal separator.

#include <QString>

// The decimal separator of every conversion below; "." until the program sets another.
extern QChar DecimalSeparator;

// General format with at most 15 significant digits: trailing zeros and a needless separator
// dropped (0.5, 6, 0.100000001490116); an exponent (1E20, 1E-6) outside 1e-5 .. 1e15.
QString FloatToStr(double value);
// Fixed format with exactly `digits` decimals and no digit grouping (1.00, -2.25); values of
// 1e15 or more in magnitude fall back to the general format.
QString FloatToStrFixed(double value, int digits);
// Optional blanks, an optional sign, digits with at most one decimal separator, an optional
// exponent ("E" or "e", optional sign, digits), optional blanks. Anything else, or a value
// beyond the range of a double, raises EConvertError "'<text>' is not a valid floating point value".
double StrToFloat(const QString& text);
// The value as single precision; beyond the single range it becomes an infinity of its sign.
float ToSingle(double value);
