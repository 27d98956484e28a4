/*
 * Checks the conversions between floating point values and text. The general form uses 15
 * significant digits, the fixed form a given count of decimals, and parsing throws EConvertError
 * quoting any rejected text. Also covered are saturating conversion to single precision and the
 * lookups over "name=value" lines. The decimal separator comes only from the global
 * DecimalSeparator; tests that change it set it back to '.' so later tests see the default.
 */
#include "platform/ui/exceptions.h"
#include "platform/ui/float_text.h"
#include "platform/ui/name_values.h"
#include "tests/support/comma_locale.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

TEST(FloatText, GeneralFormatWithFifteenDigits)
{
    // 123456789012345 has 15 integer digits and stays plain, while 1e15 needs 16 and switches to E
    // form. 0.00012 stays plain while 1.5e-6 switches. Exponents carry no plus sign or leading
    // zeros.
    const struct {
        double Value;
        const char* Text;
    } cases[] = {
        {0.1f, "0.100000001490116"},  // a single that is not exact in decimal
        {6, "6"},
        {0.5, "0.5"},
        {-2.25, "-2.25"},
        {0, "0"},
        {100, "100"},
        {123456789012345.0, "123456789012345"},
        {1e15, "1E15"},
        {1.5e-6, "1.5E-6"},
        {0.00012, "0.00012"},
        {std::numeric_limits<double>::infinity(), "INF"},
    };
    for (const auto& c : cases) EXPECT_EQ(FloatToStr(c.Value), c.Text) << c.Value;
}

TEST(FloatText, FixedFormatWithTwoDecimals)
{
    EXPECT_EQ(FloatToStrFixed(1, 2), "1.00");
    // Widened, 0.1f is slightly above 0.1, but rounding to two decimals still gives "0.10".
    EXPECT_EQ(FloatToStrFixed(0.1f, 2), "0.10");
    EXPECT_EQ(FloatToStrFixed(-2.25, 2), "-2.25");
    EXPECT_EQ(FloatToStrFixed(1234567.5, 2), "1234567.50") << "no digit grouping";
    // A value this large falls back to the general E form even when fixed form is asked for.
    EXPECT_EQ(FloatToStrFixed(2e20, 2), "2E20");
}

TEST(FloatText, TextToValueOrTheConversionError)
{
    const struct {
        const char* Text;
        double Value;
    } good[] = {{"1.5", 1.5}, {"-3", -3}, {"2E3", 2000}, {" +4.25e-1 ", 0.425}, {".5", 0.5}, {"5.", 5}};
    for (const auto& c : good) EXPECT_DOUBLE_EQ(StrToFloat(c.Text), c.Value) << c.Text;

    // Rejected texts include a comma while the separator is '.', empty text, special names, an
    // exponent past the double range, hex, inner spaces and a lone point.
    for (const char* bad : {"1,5", "", "abc", "1e", "1.2.3", "inf", "nan", "1e999", "--1", "0x10", "1 5", "."}) {
        try {
            StrToFloat(bad);
            ADD_FAILURE() << "accepted " << bad;
        } catch (const EConvertError& e) {
            EXPECT_EQ(e.Message(), QString("'%1' is not a valid floating point value").arg(bad));
        }
    }

    // With ',' as separator, "1,5" parses and fixed output uses the comma; the separator is
    // restored afterwards because it is global.
    DecimalSeparator = QLatin1Char(',');
    EXPECT_DOUBLE_EQ(StrToFloat("1,5"), 1.5);
    EXPECT_EQ(FloatToStrFixed(1.5, 2), "1,50");
    DecimalSeparator = QLatin1Char('.');
}

// The process locale (a German one writes "0,5" in C's printf) never reaches the texts: only
// DecimalSeparator decides the separator.
TEST(FloatText, TextsFollowTheDecimalSeparatorNotTheProcessLocale)
{
    const TCommaDecimalLocale comma;
    // The test is skipped when the comma locale cannot be set up.
    if (!comma.Made()) GTEST_SKIP() << TCommaDecimalLocale::SkipMessage();
    EXPECT_EQ(FloatToStrFixed(0.1f, 2), "0.10");
    EXPECT_EQ(FloatToStrFixed(100, 2), "100.00");
    EXPECT_EQ(FloatToStr(0.1f), "0.100000001490116");
    EXPECT_EQ(FloatToStr(-2.5e-6), "-2.5E-6");
    EXPECT_EQ(FloatToStr(2e20), "2E20");
    EXPECT_DOUBLE_EQ(StrToFloat("0.50"), 0.5);

    DecimalSeparator = QLatin1Char(',');
    EXPECT_EQ(FloatToStrFixed(1.5, 2), "1,50");
    EXPECT_EQ(FloatToStr(0.25), "0,25");
    EXPECT_DOUBLE_EQ(StrToFloat("1,5"), 1.5);
    DecimalSeparator = QLatin1Char('.');
}

TEST(FloatText, SinglePrecisionSaturatesInsteadOfOverflowing)
{
    // Values beyond the float range saturate to infinity of their sign; values in range round to
    // the nearest float, as 0.1 does.
    EXPECT_EQ(ToSingle(1e300), std::numeric_limits<float>::infinity());
    EXPECT_EQ(ToSingle(-1e300), -std::numeric_limits<float>::infinity());
    EXPECT_EQ(ToSingle(0.1), 0.1f);
}

TEST(NameValues, FirstLineWhoseNameMatchesIgnoringCase)
{
    // "TRUE(def)=1" and "true(def)=2" share a name when case is ignored, and the first, at index
    // 1, wins. "plain" has no '=' and so no name, yet NameOf returns the whole line.
    const QStringList lines{"plain", "TRUE(def)=1", "true(def)=2", "A=b=c"};
    EXPECT_EQ(IndexOfName(lines, "True(Def)"), 1);
    EXPECT_EQ(ValueOfName(lines, "TRUE(DEF)"), "1");
    EXPECT_EQ(ValueOfName(lines, "a"), "b=c") << "the value is everything after the first '='";
    EXPECT_EQ(IndexOfName(lines, "plain"), -1);
    EXPECT_EQ(NameOf("plain"), "plain");
    EXPECT_EQ(ValueOf("plain"), "");
}

}  // namespace
