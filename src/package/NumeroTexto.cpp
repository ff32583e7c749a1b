/*
 * Converts doubles to text and back with "." as the separator. Both writers take the 15
 * significant digits and the exponent that ToDecimal15 draws from snprintf's %.14e form, and lay
 * those digits out by the exponent. The readers check the syntax themselves, throw ConversionError
 * for anything else, and hand only well-formed text to std::from_chars.
 */
#include "NumeroTexto.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>

namespace numtext {

namespace {

// value = ±d0.d1d2...d14 × 10^exponent, correctly rounded to 15 digits.
struct Decimal15 {
    bool negative = false;
    std::string digits;  // 15 digits, digits[0] != '0' unless the value is 0
    int exponent = 0;
};

Decimal15 ToDecimal15(double value) {
    Decimal15 d;
    char buf[40];
    // %.14e gives one digit, a point and 14 more, so 1234.5 becomes 1.23450000000000e+03: digits
    // 123450000000000, exponent 3; only digits are copied, so the locale's point character is
    // skipped.
    std::snprintf(buf, sizeof buf, "%.14e", value);
    const char* p = buf;
    if (*p == '-') {
        d.negative = true;
        ++p;
    }
    for (; *p && *p != 'e'; ++p)
        if (*p >= '0' && *p <= '9') d.digits += *p;
    if (*p == 'e') d.exponent = std::atoi(p + 1);
    return d;
}

std::string StripTrailingZeros(std::string digits) {
    while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
    return digits;
}

}  // namespace

std::string FloatToStr(double value) {
    // Comparing with 0 also catches -0.0, which prints as 0.
    if (value == 0) return "0";
    if (std::isnan(value)) return "NAN";
    if (std::isinf(value)) return value > 0 ? "INF" : "-INF";
    const Decimal15 d = ToDecimal15(value);
    const std::string digits = StripTrailingZeros(d.digits);
    std::string out = d.negative ? "-" : "";
    // Exponents from 15 up or below -5 use scientific form: 1.5e20 gives digits 15 and prints
    // 1.5E20, while 0.00001 (exponent -5) still prints as 0.00001.
    if (d.exponent >= 15 || d.exponent < -5) {
        out += digits.substr(0, 1);
        if (digits.size() > 1) out += "." + digits.substr(1);
        out += "E" + std::to_string(d.exponent);
        return out;
    }
    if (d.exponent < 0) return out + "0." + std::string(-d.exponent - 1, '0') + digits;
    const size_t intDigits = static_cast<size_t>(d.exponent) + 1;
    if (digits.size() <= intDigits) return out + digits + std::string(intDigits - digits.size(), '0');
    return out + digits.substr(0, intDigits) + "." + digits.substr(intDigits);
}

std::string FloatToFixed(double value, int decimals) {
    if (decimals < 0) decimals = 0;
    std::string kept;  // the digits from the highest integer digit down to the last decimal
    bool negative = false;
    if (value != 0 && std::isfinite(value)) {
        const Decimal15 d = ToDecimal15(value);
        negative = d.negative;
        // Example: 2.675 with 2 decimals gives digits 267500000000000, exponent 0, count 3; kept
        // is 267 and the next digit 5 rounds it to 268, printed 2.68.
        const int count = d.exponent + 1 + decimals;  // digits of d.digits that are kept
        if (count >= 0) {
            // Beyond 15 digits zeros are appended, and then there is no next digit to round on.
            std::string digits = d.digits + std::string(count > 15 ? count - 15 : 0, '0');
            kept = digits.substr(0, static_cast<size_t>(count));
            if (count < static_cast<int>(digits.size()) && digits[static_cast<size_t>(count)] >= '5') {
                int i = static_cast<int>(kept.size()) - 1;
                // A carry runs through trailing nines, and a 1 is prepended when all are nines;
                // with count 0 kept is empty, so 0.006 with 2 decimals becomes kept 1, padded to
                // 001, printed 0.01.
                for (; i >= 0 && kept[static_cast<size_t>(i)] == '9'; --i) kept[static_cast<size_t>(i)] = '0';
                if (i >= 0)
                    ++kept[static_cast<size_t>(i)];
                else
                    kept.insert(kept.begin(), '1');
            }
        }
    }
    // Zero, NaN, infinities and a negative count leave kept empty and print as zeros, such as
    // 0.00; the padding also supplies the leading 0 of values below 1.
    if (kept.size() < static_cast<size_t>(decimals) + 1) kept.insert(0, decimals + 1 - kept.size(), '0');
    const size_t intDigits = kept.size() - static_cast<size_t>(decimals);
    std::string out = kept.substr(0, intDigits);
    if (decimals > 0) out += "." + kept.substr(intDigits);
    // The sign is dropped when every kept digit is zero, so -0.001 with 2 decimals prints 0.00.
    if (negative && kept.find_first_not_of('0') != std::string::npos) out.insert(out.begin(), '-');
    return out;
}

int StrToInt(std::string_view text) {
    const auto fail = [&] {
        return ConversionError("'" + std::string(text) + "' is not a valid integer value");
    };
    std::string_view t = text;
    while (!t.empty() && t.front() == ' ') t.remove_prefix(1);
    bool negative = false;
    if (!t.empty() && (t.front() == '+' || t.front() == '-')) {
        negative = t.front() == '-';
        t.remove_prefix(1);
    }
    if (t.empty() || t.front() < '0' || t.front() > '9') throw fail();
    long long magnitude = 0;
    for (const char c : t) {
        if (c < '0' || c > '9') throw fail();
        magnitude = magnitude * 10 + (c - '0');
        // Checking inside the loop keeps magnitude within long long for any length, and the limit
        // INT_MAX + 1 lets -2147483648 through; the positive 2147483648 is rejected just below.
        if (magnitude > static_cast<long long>(std::numeric_limits<int>::max()) + 1) throw fail();
    }
    const long long v = negative ? -magnitude : magnitude;
    if (v > std::numeric_limits<int>::max()) throw fail();
    return static_cast<int>(v);
}

double StrToFloat(std::string_view text) {
    const auto fail = [&] {
        return ConversionError("'" + std::string(text) + "' is not a valid floating point value");
    };
    std::string_view t = text;
    while (!t.empty() && t.front() == ' ') t.remove_prefix(1);
    while (!t.empty() && t.back() == ' ') t.remove_suffix(1);
    // clean holds only the accepted characters, without a plus sign, since from_chars takes no
    // leading plus and would also read forms such as inf that these rules refuse.
    std::string clean;
    size_t i = 0;
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) {
        if (t[i] == '-') clean += '-';
        ++i;
    }
    size_t mantissaDigits = 0;
    bool point = false;
    for (; i < t.size(); ++i) {
        const char c = t[i];
        if (c >= '0' && c <= '9') {
            ++mantissaDigits;
        } else if (c == '.' && !point) {
            point = true;
        } else {
            break;
        }
        clean += c;
    }
    // At least one mantissa digit is needed: ".5" and "5." pass, "." and "+" fail.
    if (mantissaDigits == 0) throw fail();
    if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
        clean += 'e';
        ++i;
        if (i < t.size() && (t[i] == '+' || t[i] == '-')) clean += t[i++];
        size_t exponentDigits = 0;
        for (; i < t.size() && t[i] >= '0' && t[i] <= '9'; ++i, ++exponentDigits) clean += t[i];
        if (exponentDigits == 0) throw fail();
    }
    if (i != t.size()) throw fail();
    double value = 0;
    const auto [end, ec] = std::from_chars(clean.data(), clean.data() + clean.size(), value);
    if (ec != std::errc() || end != clean.data() + clean.size() || !std::isfinite(value)) throw fail();
    return value;
}

}  // namespace numtext
