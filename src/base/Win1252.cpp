/*
 * Converts between Windows-1252 bytes and Unicode, and maps letter case within the code page.
 * Bytes 0x80..0x9F go through the table; every other byte is its own code point. The reverse
 * direction reads UTF-8 one sequence at a time and gives the replacement byte for anything the
 * page cannot hold. Case mapping and comparison work on the bytes directly, with no conversion.
 */
#include "Win1252.h"

namespace win1252 {

namespace {
// Code points of 0x80..0x9F; the rest of the page equals Latin-1.
constexpr char32_t kHighControls[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  // 80
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,  // 88
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,  // 98
};

// One to three bytes, enough for every value ToUnicode returns. Example: 0xE9 gives
// 0xC0|(0xE9>>6)=0xC3, then 0x80|(0xE9&0x3F)=0xA9.
void AppendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

// Inverse of ToUnicode, by a linear search of the 32 entries; -1 when the code point has no byte.
// The undefined bytes map to themselves, so they round-trip.
int FromUnicode(char32_t cp) {
    if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) return static_cast<int>(cp);
    for (int i = 0; i < 32; ++i)
        if (kHighControls[i] == cp) return 0x80 + i;
    return -1;
}
}  // namespace

char32_t ToUnicode(unsigned char byte) {
    if (byte >= 0x80 && byte <= 0x9F) return kHighControls[byte - 0x80];
    return byte;
}

std::string ToUtf8(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    for (unsigned char c : bytes) AppendUtf8(out, ToUnicode(c));
    return out;
}

std::string FromUtf8(std::string_view utf8, char replacement) {
    std::string out;
    out.reserve(utf8.size());
    size_t i = 0;
    while (i < utf8.size()) {
        const unsigned char c = static_cast<unsigned char>(utf8[i]);
        // Length from the lead byte. It is 0 for a continuation byte or for 0xF8 and above, which
        // are then replaced one byte at a time.
        int len = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
        if (len == 0 || i + len > utf8.size()) {
            out.push_back(replacement);
            ++i;
            continue;
        }
        // Keeps the payload bits of the lead byte (0x1F, 0x0F or 0x07 for 2, 3 or 4 bytes).
        // Example: C3 A9 gives 0x03, then (0x03<<6)|0x29 = 0xE9.
        char32_t cp = len == 1 ? c : (c & (0x7F >> len));
        bool ok = true;
        for (int k = 1; k < len; ++k) {
            const unsigned char cc = static_cast<unsigned char>(utf8[i + k]);
            if ((cc & 0xC0) != 0x80) ok = false;
            cp = (cp << 6) | (cc & 0x3F);
        }
        if (!ok) {
            out.push_back(replacement);
            // Only the lead byte is consumed, so the byte after it is read again on its own: C3 41
            // gives the replacement, then 'A'.
            ++i;
            continue;
        }
        const int b = FromUnicode(cp);
        out.push_back(b < 0 ? replacement : static_cast<char>(b));
        // A well-formed sequence outside the page, such as any four-byte one, becomes one
        // replacement byte for all its bytes.
        i += static_cast<size_t>(len);
    }
    return out;
}

std::filesystem::path ToPath(std::string_view bytes) {
    const std::string utf8 = ToUtf8(bytes);
    // Built from a u8string so the path reads the bytes as UTF-8, whatever the locale.
    return std::filesystem::path(std::u8string(reinterpret_cast<const char8_t*>(utf8.data()), utf8.size()));
}

unsigned char ToUpper(unsigned char c) {
    if (c >= 'a' && c <= 'z') return static_cast<unsigned char>(c - 0x20);
    if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return static_cast<unsigned char>(c - 0x20);
    switch (c) {
        case 0x9A: return 0x8A;  // š
        case 0x9C: return 0x8C;  // œ
        case 0x9E: return 0x8E;  // ž
        case 0xFF: return 0x9F;  // ÿ
        default: return c;
    }
}

unsigned char ToLower(unsigned char c) {
    if (c >= 'A' && c <= 'Z') return static_cast<unsigned char>(c + 0x20);
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return static_cast<unsigned char>(c + 0x20);
    switch (c) {
        case 0x8A: return 0x9A;
        case 0x8C: return 0x9C;
        case 0x8E: return 0x9E;
        case 0x9F: return 0xFF;
        default: return c;
    }
}

std::string ToUpper(std::string_view text) {
    std::string out(text);
    for (auto& ch : out) ch = static_cast<char>(ToUpper(static_cast<unsigned char>(ch)));
    return out;
}

std::string ToLower(std::string_view text) {
    std::string out(text);
    for (auto& ch : out) ch = static_cast<char>(ToLower(static_cast<unsigned char>(ch)));
    return out;
}

int CompareNoCase(std::string_view a, std::string_view b) {
    const size_t n = a.size() < b.size() ? a.size() : b.size();
    for (size_t i = 0; i < n; ++i) {
        const int x = ToUpper(static_cast<unsigned char>(a[i]));
        const int y = ToUpper(static_cast<unsigned char>(b[i]));
        if (x != y) return x - y;
    }
    // With an equal common prefix, the shorter text sorts first. Example: "abc" against "ABD"
    // gives 'C' minus 'D' = -1.
    return a.size() < b.size() ? -1 : a.size() > b.size() ? 1 : 0;
}

}  // namespace win1252
