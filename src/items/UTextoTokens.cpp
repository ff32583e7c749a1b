/*
 * Builds the anchor forms of token paragraphs and reads them back. Enlaces pulls out targets and
 * wordings, QuitaEtiquetas strips tag pairs, and ReemplazaTodo, Divide, Une and QuitaEspacios are
 * the text steps around them. ColorAmplio reads a colour as a name from a fixed table or as a
 * decimal or "$" hexadecimal number, and ColorRequerido applies it to a document key, throwing
 * when it cannot.
 */
#include "UTextoTokens.h"

#include <algorithm>
#include <cctype>
#include <charconv>

#include "UColor_Utils.h"
#include "UXML_Utils.h"

namespace tokens {

std::string AnclaPlana(std::string_view id, std::string_view palabra) {
    std::string s = "<A HREF=\"";
    s.append(id).append("\">").append(palabra).append("</A>");
    return s;
}

// The wording sits inside the FONT element, so Enlaces returns it with its FONT tags around it.
std::string AnclaColor(std::string_view id, uint32_t color, std::string_view palabra) {
    std::string s = "<A HREF=\"";
    s.append(id).append("\"><FONT COLOR=\"").append(ucolor::ColorToHtml(color)).append("\">");
    s.append(palabra).append("</FONT></A>");
    return s;
}

std::string AnclaMarcada(std::string_view id, uint32_t fondo, uint32_t texto, std::string_view palabra) {
    std::string s = "<A HREF=\"";
    s.append(id).append("\"><FONT BGCOLOR=\"").append(ucolor::ColorToHtml(fondo)).append("\"");
    s.append(" COLOR=\"").append(ucolor::ColorToHtml(texto)).append("\">");
    s.append(palabra).append("</FONT></A>");
    return s;
}

// The result is built in a copy and moved back only when something matched, so a text without a
// match is untouched; the search resumes after each match, so replacing "a" by "aa" in "aa" gives
// "aaaa".
int ReemplazaTodo(std::string& texto, std::string_view de, std::string_view a) {
    if (de.empty()) return 0;
    int n = 0;
    std::string out;
    size_t desde = 0;
    for (size_t i = texto.find(de); i != std::string::npos; i = texto.find(de, desde)) {
        out.append(texto, desde, i - desde).append(a);
        desde = i + de.size();
        ++n;
    }
    if (n == 0) return 0;
    out.append(texto, desde, std::string::npos);
    texto = std::move(out);
    return n;
}

// Each target runs to its first quote and each wording from the '>' after it to the next "</A>",
// so nested tags stay in the wording. Scanning stops at the first link that lacks its quote, its
// '>' or its "</A>", and no later link is returned.
std::vector<TEnlace> Enlaces(std::string_view html) {
    static constexpr std::string_view kApertura = "<A HREF=\"";
    std::vector<TEnlace> out;
    size_t i = html.find(kApertura);
    while (i != std::string_view::npos) {
        const size_t ini = i + kApertura.size();
        const size_t comilla = html.find('"', ini);
        if (comilla == std::string_view::npos) break;
        const size_t finTag = html.find('>', comilla);
        if (finTag == std::string_view::npos) break;
        const size_t cierre = html.find("</A>", finTag + 1);
        if (cierre == std::string_view::npos) break;
        out.push_back({std::string(html.substr(ini, comilla - ini)),
                       std::string(html.substr(finTag + 1, cierre - finTag - 1))});
        // The next search starts at the closing tag, so an opening tag inside a wording is never
        // taken for a new link.
        i = html.find(kApertura, cierre);
    }
    return out;
}

// QuitaEtiquetas("x <B>y</B>", "<B", "</B>") gives "x y"; a closing tag is removed only when one
// follows the opening tag, and an opening tag with no '>' ends the work, leaving the rest as it
// is.
std::string QuitaEtiquetas(std::string html, std::string_view apertura, std::string_view cierre) {
    size_t i = html.find(apertura);
    while (i != std::string::npos) {
        const size_t finTag = html.find('>', i);
        if (finTag == std::string::npos) break;
        html.erase(i, finTag + 1 - i);
        const size_t c = html.find(cierre, i);
        if (c != std::string::npos) html.erase(c, cierre.size());
        // The search restarts where the removed tag stood, since the erase shifted the text left,
        // so a tag that now begins there is found too.
        i = html.find(apertura, i);
    }
    return html;
}

// Empty parts are kept: "a,,b" gives "a", "" and "b", and "a," gives "a" and "". Une reverses it,
// so Une(Divide(t, c), c) is t again.
std::vector<std::string> Divide(std::string_view texto, char sep) {
    std::vector<std::string> partes;
    if (texto.empty()) return partes;
    size_t desde = 0;
    for (;;) {
        const size_t i = texto.find(sep, desde);
        partes.emplace_back(
            texto.substr(desde, i == std::string_view::npos ? std::string_view::npos : i - desde));
        if (i == std::string_view::npos) break;
        desde = i + 1;
    }
    return partes;
}

std::string Une(const std::vector<std::string>& partes, char sep) {
    std::string s;
    for (size_t i = 0; i < partes.size(); ++i) {
        if (i) s += sep;
        s += partes[i];
    }
    return s;
}

std::string QuitaEspacios(std::string_view texto) {
    const size_t a = texto.find_first_not_of(' ');
    if (a == std::string_view::npos) return {};
    // Only ' ' is trimmed, so tabs stay, and "  a b  " gives "a b".
    const size_t b = texto.find_last_not_of(' ');
    return std::string(texto.substr(a, b - a + 1));
}

namespace {

struct TNombreColor {
    const char* nombre;
    uint32_t color;
};

// The standard colour names, and the system colours at their usual values
// on a light desktop theme.
constexpr TNombreColor kNombres[] = {
    {"clBlack", 0x000000},         {"clMaroon", 0x000080},        {"clGreen", 0x008000},
    {"clOlive", 0x008080},         {"clNavy", 0x800000},          {"clPurple", 0x800080},
    {"clTeal", 0x808000},          {"clGray", 0x808080},          {"clSilver", 0xC0C0C0},
    {"clRed", 0x0000FF},           {"clLime", 0x00FF00},          {"clYellow", 0x00FFFF},
    {"clBlue", 0xFF0000},          {"clFuchsia", 0xFF00FF},       {"clAqua", 0xFFFF00},
    {"clWhite", 0xFFFFFF},         {"clMoneyGreen", 0xC0DCC0},    {"clSkyBlue", 0xF0CAA6},
    {"clCream", 0xF0FBFF},         {"clMedGray", 0xA4A0A0},       {"clLtGray", 0xC0C0C0},
    {"clDkGray", 0x808080},        {"clBtnFace", 0xF0F0F0},       {"clBtnShadow", 0xA0A0A0},
    {"clBtnHighlight", 0xFFFFFF},  {"clBtnText", 0x000000},       {"clWindow", 0xFFFFFF},
    {"clWindowText", 0x000000},    {"clWindowFrame", 0x646464},   {"clHighlight", 0xD77800},
    {"clHighlightText", 0xFFFFFF}, {"clGrayText", 0x6D6D6D},      {"clMenu", 0xF0F0F0},
    {"clMenuText", 0x000000},      {"clInfoBk", 0xE1FFFF},        {"clInfoText", 0x000000},
    {"clScrollBar", 0xC8C8C8},     {"clActiveCaption", 0xD1B499}, {"clInactiveCaption", 0xDBCDBF},
    {"clCaptionText", 0x000000},   {"cl3DLight", 0xE3E3E3},       {"cl3DDkShadow", 0x696969},
};

// Lengths must match, then bytes compare folded by std::tolower in the current C locale.
bool IgualSinCaso(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

}  // namespace

std::optional<uint32_t> ColorAmplio(std::string_view texto) {
    if (texto.empty()) return std::nullopt;
    // Names are tried before numbers and without regard to case, so "clred" reads as the table's
    // clRed.
    for (const auto& n : kNombres)
        if (IgualSinCaso(texto, n.nombre)) return n.color;
    bool negativo = false;
    int base = 10;
    std::string_view cifras = texto;
    if (cifras.front() == '-') {
        negativo = true;
        cifras.remove_prefix(1);
    }
    if (!cifras.empty() && cifras.front() == '$') {
        base = 16;
        cifras.remove_prefix(1);
    }
    if (cifras.empty()) return std::nullopt;
    int64_t v = 0;
    const auto [p, ec] = std::from_chars(cifras.data(), cifras.data() + cifras.size(), v, base);
    // The rest must be wholly digits of the base and at most 0xFFFFFFFF; after negating only the
    // low 24 bits are kept, so "-1" becomes 0xFFFFFF and "$12345678" gives 0x345678.
    if (ec != std::errc() || p != cifras.data() + cifras.size() || v > 0xFFFFFFFFLL) return std::nullopt;
    if (negativo) v = -v;
    return static_cast<uint32_t>(v) & 0xFFFFFF;
}

// The key's text goes through ColorAmplio, so an empty text throws as well.
uint32_t ColorRequerido(pugi::xml_node raiz, const std::string& clave) {
    const auto c = ColorAmplio(uxml::ReadText(raiz, clave));
    if (!c) throw uxml::TErrorReactivo(clave + " is not a colour");
    return *c;
}

}  // namespace tokens
