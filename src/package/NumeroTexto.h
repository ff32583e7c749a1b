// Numbers as the package's texts hold them: "." as the decimal separator
// whatever the locale, the shortest general form with up to 15 significant
// digits when writing, and the platform's conversion errors when reading.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

namespace numtext {

// A text that is not the number it should be. The message names the text:
// "'abc' is not a valid integer value", "'x' is not a valid floating point value".
class ConversionError : public std::invalid_argument {
public:
    using std::invalid_argument::invalid_argument;
};

// Shortest general form with up to 15 significant digits: 1, 0.5, 2.25,
// 0.333333333333333, 0.00001; below 0.00001 or from 1E15 on, scientific
// notation such as 1E-6 or 1.5E20.
std::string FloatToStr(double value);

// Fixed-point notation with `decimals` decimals, no thousands separator.
// Rounding is half away from zero on the 15-digit decimal form, so 0.125 and
// 2.675 give 0.13 and 2.68.
std::string FloatToFixed(double value, int decimals);

// Optional leading blanks, an optional sign, decimal digits; 32-bit range.
int StrToInt(std::string_view text);

// Optional blanks around, an optional sign, digits with at most one ".",
// an optional exponent (E or e, optional sign, digits).
double StrToFloat(std::string_view text);

}  // namespace numtext
