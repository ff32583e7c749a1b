// Colours of item documents: "$" and six hexadecimal digits in the order
// blue, green, red ("$2BC1FF"), or a plain decimal number; and the "#RRGGBB"
// form that generated HTML uses.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace ucolor {

// 0x00BBGGRR. Empty or unreadable text gives 0 (black).
uint32_t ColorFromText(std::string_view text);

// "#" and the red, green and blue bytes as upper-case hexadecimal ("#FFC12B").
std::string ColorToHtml(uint32_t color);

inline int Rojo(uint32_t c) { return static_cast<int>(c & 0xFF); }
inline int Verde(uint32_t c) { return static_cast<int>((c >> 8) & 0xFF); }
inline int Azul(uint32_t c) { return static_cast<int>((c >> 16) & 0xFF); }

}  // namespace ucolor
