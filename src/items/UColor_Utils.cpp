/*
 * Reads document colour text as 0x00BBGGRR, falling back to black, and writes a colour as HTML
 * hex.
 */
#include "UColor_Utils.h"

#include <cstdio>

#include "UXML_Utils.h"

namespace ucolor {

uint32_t ColorFromText(std::string_view text) {
    if (text.empty()) return 0;
    try {
        return static_cast<uint32_t>(uxml::TextToInt(text));
    } catch (const uxml::TErrorReactivo&) {
        return 0;
    }
}

std::string ColorToHtml(uint32_t color) {
    // Eight bytes hold the "#", six hex digits and the terminating NUL.
    char buf[8];
    std::snprintf(buf, sizeof buf, "#%02X%02X%02X", Rojo(color), Verde(color), Azul(color));
    return buf;
}

}  // namespace ucolor
