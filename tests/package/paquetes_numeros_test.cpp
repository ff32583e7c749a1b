/*
 * Pins the text forms in numtext. FloatToStr gives a shortest general form and FloatToFixed rounds
 * to a set number of decimals. StrToInt and StrToFloat are strict parsers that throw
 * ConversionError.
 */
#include <gtest/gtest.h>

#include "NumeroTexto.h"

using numtext::ConversionError;

// At most fifteen significant digits are kept, so 1/3 shows fifteen threes and 0.1+0.2 prints as
// 0.3. The exponent form starts at 1E15 and below 0.00001, with an uppercase E and no plus sign.
TEST(NumeroTexto, FloatToStrShortestGeneralForm) {
    const struct {
        double value;
        const char* text;
    } cases[] = {
        {0, "0"},
        {1, "1"},
        {-2.5, "-2.5"},
        {0.1, "0.1"},
        {1.0 / 3, "0.333333333333333"},
        {2.0 / 3, "0.666666666666667"},
        {100, "100"},
        {123456789012345.0, "123456789012345"},
        {1e15, "1E15"},
        {0.00001, "0.00001"},
        {0.000001, "1E-6"},
        {1.5e20, "1.5E20"},
        {0.1 + 0.2, "0.3"},
    };
    for (const auto& c : cases) EXPECT_EQ(numtext::FloatToStr(c.value), c.text) << c.value;
}

// Rounding follows the decimal text, not the binary double: 2.675 and 1.005 are stored slightly
// below their halves yet round up to 2.68 and 1.01. A result that rounds to zero drops its sign,
// and 9.995 carries into 10.00.
TEST(NumeroTexto, FloatToFixedRoundsHalfAwayFromZeroOnDecimalForm) {
    const struct {
        double value;
        const char* text;
    } cases[] = {
        {0, "0.00"},
        {10, "10.00"},
        {0.125, "0.13"},
        {2.675, "2.68"},
        {1.005, "1.01"},
        {0.004, "0.00"},
        {0.005, "0.01"},
        {9.995, "10.00"},
        {-1.5, "-1.50"},
        {-0.001, "0.00"},
        {1234567.891, "1234567.89"},
        {1e-20, "0.00"},
        {0.999, "1.00"},
    };
    for (const auto& c : cases) EXPECT_EQ(numtext::FloatToFixed(c.value, 2), c.text) << c.value;
}

TEST(NumeroTexto, StrToIntAndStrToFloat) {
    EXPECT_EQ(numtext::StrToInt("17"), 17);
    EXPECT_EQ(numtext::StrToInt("  -3"), -3);
    EXPECT_EQ(numtext::StrToInt("+0"), 0);
    EXPECT_EQ(numtext::StrToInt("2147483647"), 2147483647);
    EXPECT_EQ(numtext::StrToInt("-2147483648"), -2147483647 - 1);
    // Leading spaces are allowed but trailing ones are not, and no fraction or exponent is
    // accepted. 2147483648 is one past the 32-bit range, so it throws.
    for (const char* bad : {"", " ", "1.5", "12 ", "x", "2147483648", "-", "1e3"})
        EXPECT_THROW(numtext::StrToInt(bad), ConversionError) << bad;

    EXPECT_DOUBLE_EQ(numtext::StrToFloat("2.25"), 2.25);
    EXPECT_DOUBLE_EQ(numtext::StrToFloat(" -0.5 "), -0.5);
    EXPECT_DOUBLE_EQ(numtext::StrToFloat(".5"), 0.5);
    EXPECT_DOUBLE_EQ(numtext::StrToFloat("5."), 5);
    EXPECT_DOUBLE_EQ(numtext::StrToFloat("1E3"), 1000);
    EXPECT_DOUBLE_EQ(numtext::StrToFloat("+1e-2"), 0.01);
    // StrToFloat allows spaces on both sides and a bare leading or trailing point. It rejects a
    // comma decimal, inf, nan, hex and values beyond double range such as 1e999.
    for (const char* bad : {"", ".", "1,5", "abc", "1e", "inf", "nan", "1.2.3", "0x10", "1e999"})
        EXPECT_THROW(numtext::StrToFloat(bad), ConversionError) << bad;
    try {
        numtext::StrToFloat("1,5");
        FAIL();
    } catch (const ConversionError& e) {
        // The message quotes the rejected text between single quotes.
        EXPECT_STREQ(e.what(), "'1,5' is not a valid floating point value");
    }
}
