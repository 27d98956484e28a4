/*
 * Converts doubles to text and back without the process locale. std::to_chars and std::from_chars
 * always use '.', which is swapped for DecimalSeparator on output and required in its place on
 * input. FloatToStr rounds to 15 significant digits in scientific form, then rebuilds the text
 * from those digits and the exponent. StrToFloat checks the syntax itself, builds a plain string
 * for from_chars, and throws EConvertError on anything it rejects.
 */
#include "platform/ui/float_text.h"

#include "platform/ui/exceptions.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>
#include <string_view>

QChar DecimalSeparator = QLatin1Char('.');

namespace {

constexpr int kPrecision = 15;  // significant digits of the general format

QString NonFiniteText(double value)
{
    if (std::isnan(value)) return QStringLiteral("NAN");
    return value < 0 ? QStringLiteral("-INF") : QStringLiteral("INF");
}

// Replaces the '.' of a locale-free number text by the decimal separator.
QString WithSeparator(std::string_view text)
{
    QString result = QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
    result.replace(QLatin1Char('.'), DecimalSeparator);
    return result;
}

// The value in the given notation; '.' as the point whatever the process locale says.
std::string Formatted(double value, std::chars_format format, int precision)
{
    char buffer[64];
    // 64 bytes hold any double in scientific form with 14 decimals; the fixed form is only used
    // below 1e15 and with at most 18 decimals.
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, format, precision);
    return {buffer, result.ptr};
}

}  // namespace

QString FloatToStr(double value)
{
    if (!std::isfinite(value)) return NonFiniteText(value);
    if (value == 0) return QStringLiteral("0");
    // Round to 15 significant digits first: the exponent is the rounded value's.
    const std::string scientific = Formatted(value, std::chars_format::scientific, kPrecision - 1);
    const std::size_t e = scientific.find('e');
    int exponent = 0;
    const char* exponentText = scientific.data() + e + 1;
    if (*exponentText == '+') ++exponentText;
    std::from_chars(exponentText, scientific.data() + scientific.size(), exponent);
    const std::string mantissa = scientific.substr(0, e);
    std::string digits;  // the significant digits without sign and point
    for (char c : mantissa)
        if (c >= '0' && c <= '9') digits += c;
    while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
    std::string text = value < 0 ? "-" : "";
    // E notation is used from exponent 15 up or below -5: 1e20 gives "1E20" and 0.000001 gives
    // "1E-6", while 0.00001 (exponent -5) stays "0.00001".
    if (exponent >= kPrecision || exponent < -5) {
        text += digits.substr(0, 1);
        if (digits.size() > 1) text.append(".").append(digits, 1);
        text.append("E").append(std::to_string(exponent));
    } else if (exponent < 0) {
        text += "0." + std::string(static_cast<std::size_t>(-exponent - 1), '0') + digits;
    } else {
        // For 1234.5 the exponent 3 gives four integer digits, so "12345" splits into 1234 and 5;
        // for 600 the digits "6" are padded to 600.
        const std::size_t intDigits = static_cast<std::size_t>(exponent) + 1;
        if (digits.size() <= intDigits) {
            text += digits + std::string(intDigits - digits.size(), '0');
        } else {
            text += digits.substr(0, intDigits) + "." + digits.substr(intDigits);
        }
    }
    return WithSeparator(text);
}

QString FloatToStrFixed(double value, int digits)
{
    if (!std::isfinite(value)) return NonFiniteText(value);
    // From 1e15 up, FloatToStr always takes E notation.
    if (std::fabs(value) >= 1e15) return FloatToStr(value);
    // Digit counts outside 0..18 are clamped, so -1 gives no decimals.
    return WithSeparator(Formatted(value, std::chars_format::fixed, std::clamp(digits, 0, 18)));
}

double StrToFloat(const QString& text)
{
    const auto fail = [&text]() -> double {
        throw EConvertError(QStringLiteral("'%1' is not a valid floating point value").arg(text));
    };
    const QString trimmed = text.trimmed();
    std::string plain;  // the number with '.' as its point, for the locale-free parser
    int i = 0;
    const int n = static_cast<int>(trimmed.size());
    if (i < n && (trimmed[i] == QLatin1Char('+') || trimmed[i] == QLatin1Char('-'))) {
        if (trimmed[i] == QLatin1Char('-')) plain += '-';
        ++i;
    }
    int mantissaDigits = 0;
    bool point = false;
    for (; i < n; ++i) {
        const QChar c = trimmed[i];
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) {
            plain += c.toLatin1();
            ++mantissaDigits;
        } else if (c == DecimalSeparator && !point) {
            plain += '.';
            point = true;
        } else {
            break;
        }
    }
    // A lone separator, or "E5", has no mantissa digits and fails.
    if (mantissaDigits == 0) return fail();
    if (i < n && (trimmed[i] == QLatin1Char('e') || trimmed[i] == QLatin1Char('E'))) {
        plain += 'e';
        ++i;
        if (i < n && (trimmed[i] == QLatin1Char('+') || trimmed[i] == QLatin1Char('-'))) plain += trimmed[i++].toLatin1();
        int exponentDigits = 0;
        for (; i < n && trimmed[i] >= QLatin1Char('0') && trimmed[i] <= QLatin1Char('9'); ++i, ++exponentDigits)
            plain += trimmed[i].toLatin1();
        if (exponentDigits == 0) return fail();
    }
    if (i != n) return fail();
    double value = 0;
    const auto [end, error] = std::from_chars(plain.data(), plain.data() + plain.size(), value);
    // An exponent such as 1e400 is out of range for from_chars and fails here.
    if (error != std::errc() || end != plain.data() + plain.size() || !std::isfinite(value)) return fail();
    return value;
}

float ToSingle(double value)
{
    constexpr double kMax = std::numeric_limits<float>::max();
    // Values just beyond the float maximum become infinities here rather than going through the
    // cast, whose result is undefined out of range.
    if (value > kMax) return std::numeric_limits<float>::infinity();
    if (value < -kMax) return -std::numeric_limits<float>::infinity();
    return static_cast<float>(value);
}
