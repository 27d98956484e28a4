#include "platform/ui/float_text.h"

#include "platform/ui/exceptions.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>

QChar DecimalSeparator = QLatin1Char('.');

namespace {

constexpr int kPrecision = 15;  // significant digits of the general format

QString NonFiniteText(double value)
{
    if (std::isnan(value)) return QStringLiteral("NAN");
    return value < 0 ? QStringLiteral("-INF") : QStringLiteral("INF");
}

// Replaces the '.' that printf writes by the decimal separator.
QString WithSeparator(const char* text)
{
    QString result = QString::fromLatin1(text);
    result.replace(QLatin1Char('.'), DecimalSeparator);
    return result;
}

}  // namespace

QString FloatToStr(double value)
{
    if (!std::isfinite(value)) return NonFiniteText(value);
    if (value == 0) return QStringLiteral("0");
    // Round to 15 significant digits first: the exponent is the rounded value's.
    char scientific[32];
    std::snprintf(scientific, sizeof scientific, "%.*e", kPrecision - 1, value);
    const char* e = std::strchr(scientific, 'e');
    const int exponent = std::atoi(e + 1);
    const std::string mantissa(scientific, static_cast<std::size_t>(e - scientific));
    std::string digits;  // the significant digits without sign and point
    for (char c : mantissa)
        if (c >= '0' && c <= '9') digits += c;
    while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
    std::string text = value < 0 ? "-" : "";
    if (exponent >= kPrecision || exponent < -5) {
        text += digits.substr(0, 1);
        if (digits.size() > 1) text += "." + digits.substr(1);
        text += "E" + std::to_string(exponent);
    } else if (exponent < 0) {
        text += "0." + std::string(static_cast<std::size_t>(-exponent - 1), '0') + digits;
    } else {
        const std::size_t intDigits = static_cast<std::size_t>(exponent) + 1;
        if (digits.size() <= intDigits) {
            text += digits + std::string(intDigits - digits.size(), '0');
        } else {
            text += digits.substr(0, intDigits) + "." + digits.substr(intDigits);
        }
    }
    return WithSeparator(text.c_str());
}

QString FloatToStrFixed(double value, int digits)
{
    if (!std::isfinite(value)) return NonFiniteText(value);
    if (std::fabs(value) >= 1e15) return FloatToStr(value);
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", digits < 0 ? 0 : (digits > 18 ? 18 : digits), value);
    return WithSeparator(text);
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
    if (error != std::errc() || end != plain.data() + plain.size() || !std::isfinite(value)) return fail();
    return value;
}

float ToSingle(double value)
{
    constexpr double kMax = std::numeric_limits<float>::max();
    if (value > kMax) return std::numeric_limits<float>::infinity();
    if (value < -kMax) return -std::numeric_limits<float>::infinity();
    return static_cast<float>(value);
}
