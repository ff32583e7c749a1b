/*
 * Turns the polygon text of picture areas into point lists and answers geometric questions about
 * them: whether a point lies inside, which of several areas is hit first, the mean centre and the
 * bounding box. It also reads colour text as either a named constant or a number, and lightens a
 * colour toward white for the hover tint. The XML helpers at the end read a panel with a fallback
 * rectangle and required child values, and throw TErrorReactivo when a child is missing. All of
 * these are free functions that share no state, so they can be called in any order.
 */
#include "UAreas.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include "UXML_Utils.h"

namespace reactivos {

using uxml::TErrorReactivo;

TPoligono LeerPoligono(std::string_view texto, bool blancosSeparan) {
    std::vector<int> numeros;
    std::string actual;
    bool hayValor = false;
    auto cierra = [&](bool final) {
        // Blanks around a number are not part of it.
        size_t a = actual.find_first_not_of(' '), b = actual.find_last_not_of(' ');
        std::string v = a == std::string::npos ? std::string() : actual.substr(a, b - a + 1);
        if (v.empty()) {
            // An empty last field (a trailing comma) adds nothing; an empty
            // field between numbers is not a number.
            if (!final || hayValor) throw TErrorReactivo("polygon holds an empty value");
        } else {
            numeros.push_back(uxml::TextToInt(v));
        }
        actual.clear();
        hayValor = false;
    };
    // Traced with blanks as separators, "1  2,3" goes like this: the first blank closes 1, the
    // second finds an empty field and is skipped, the comma closes 2 and the end of the text
    // closes 3.
    for (char c : texto) {
        if (c == ',' || (blancosSeparan && (c == ' ' || c == '\t'))) {
            if (c != ',' && actual.find_first_not_of(' ') == std::string::npos) {
                actual.clear();
                continue;  // runs of blanks are one separator
            }
            cierra(false);
        } else {
            actual += c;
            if (c != ' ') hayValor = true;
        }
    }
    if (actual.find_first_not_of(' ') != std::string::npos) cierra(true);
    TPoligono p;
    // Numbers are paired in the order read, so with five numbers the fifth is dropped.
    for (size_t i = 0; i + 1 < numeros.size(); i += 2) p.push_back({numeros[i], numeros[i + 1]});
    return p;
}

bool Contiene(const TPoligono& p, double x, double y) {
    if (p.size() < 3) return false;
    bool dentro = false;
    for (size_t i = 0, j = p.size() - 1; i < p.size(); j = i++) {
        const double xi = p[i].x, yi = p[i].y, xj = p[j].x, yj = p[j].y;
        // Counts the edges crossed by a ray to the right of the point; the division runs only when
        // the edge's ends lie on opposite sides of y, so yj - yi is never zero there.
        if ((yi > y) != (yj > y) && x < (xj - xi) * (y - yi) / (yj - yi) + xi) dentro = !dentro;
    }
    return dentro;
}

TPunto Centro(const TPoligono& p) {
    if (p.empty()) return {};
    long long sx = 0, sy = 0;
    for (const TPunto& q : p) sx += q.x, sy += q.y;
    const auto n = static_cast<double>(p.size());
    // floor rounds toward minus infinity: points (0,0), (3,0) and (0,4) give sums 3 and 4 over 3
    // points, hence (1, 1); a mean of -0.5 gives -1.
    return {static_cast<int>(std::floor(sx / n)), static_cast<int>(std::floor(sy / n))};
}

TRect Limites(const TPoligono& p) {
    if (p.empty()) return {};
    int x0 = p[0].x, x1 = p[0].x, y0 = p[0].y, y1 = p[0].y;
    for (const TPunto& q : p) {
        x0 = std::min(x0, q.x), x1 = std::max(x1, q.x);
        y0 = std::min(y0, q.y), y1 = std::max(y1, q.y);
    }
    // Points (2,5) and (7,1) give left 2, top 1, width 5 and height 4.
    return {x0, y0, x1 - x0, y1 - y0};
}

int AreaEn(const std::vector<TPoligono>& areas, double x, double y) {
    for (size_t i = 0; i < areas.size(); ++i)
        if (Contiene(areas[i], x, y)) return static_cast<int>(i);
    return -1;
}

namespace {

struct TConstante {
    const char* nombre;
    uint32_t valor;  // 0x00BBGGRR
};

constexpr std::array<TConstante, 22> kConstantes{{
    {"clblack", 0x000000},  {"clmaroon", 0x000080},     {"clgreen", 0x008000},   {"clolive", 0x008080},
    {"clnavy", 0x800000},   {"clpurple", 0x800080},     {"clteal", 0x808000},    {"clgray", 0x808080},
    {"clsilver", 0xC0C0C0}, {"clred", 0x0000FF},        {"cllime", 0x00FF00},    {"clyellow", 0x00FFFF},
    {"clblue", 0xFF0000},   {"clfuchsia", 0xFF00FF},    {"claqua", 0xFFFF00},    {"clwhite", 0xFFFFFF},
    {"clltgray", 0xC0C0C0}, {"cldkgray", 0x808080},     {"clmoneygreen", 0xC0DCC0}, {"clskyblue", 0xF0CAA6},
    {"clcream", 0xF0FBFF},  {"clmedgray", 0xA4A0A0},
}};

}  // namespace

uint32_t ColorDeConstante(std::string_view texto) {
    std::string t(texto);
    // Blanks are removed anywhere in the text, so "cl Red" matches "clred"; only the name lookup
    // uses the lower-cased copy, and the number is read from the text as given.
    std::erase(t, ' ');
    if (t.empty()) throw TErrorReactivo("empty colour");
    std::string minus = t;
    std::transform(minus.begin(), minus.end(), minus.begin(), [](unsigned char c) { return std::tolower(c); });
    for (const TConstante& c : kConstantes)
        if (minus == c.nombre) return c.valor;
    const long long v = uxml::TextToInt(t);
    return static_cast<uint32_t>(v) & 0xFFFFFF;
}

uint32_t Aclara(uint32_t color, int pct) {
    uint32_t r = 0;
    for (int k = 0; k < 3; ++k) {
        const int v = static_cast<int>((color >> (8 * k)) & 0xFF);
        // A byte of 100 at pct 50 rises by lround(77.5) = 78 to 178; a negative pct darkens
        // instead, and the clamp keeps each byte within 0..255. The top byte of `color` is not
        // carried over.
        const int n = v + static_cast<int>(std::lround((255 - v) * pct / 100.0));
        r |= static_cast<uint32_t>(std::clamp(n, 0, 255)) << (8 * k);
    }
    return r;
}

std::vector<pugi::xml_node> HijosElemento(pugi::xml_node padre) {
    std::vector<pugi::xml_node> hijos;
    for (pugi::xml_node c = padre.first_child(); c; c = c.next_sibling())
        if (c.type() == pugi::node_element) hijos.push_back(c);
    return hijos;
}

}  // namespace reactivos

namespace reactivos {

TPanel LeerPanelConDefecto(pugi::xml_node raiz, const std::string& clave, TRect defecto) {
    TPanel p = LeerPanel(raiz, clave);
    // LeerPanel reads the panel either way; only its rectangle is replaced when the element is
    // absent.
    if (!uxml::FindElement(clave, raiz)) p.rect = defecto;
    return p;
}

std::string HijoRequerido(pugi::xml_node e, const char* nombre) {
    if (!uxml::FindChild(nombre, e)) throw TErrorReactivo(std::string("element has no ") + nombre);
    return uxml::ReadText(e, nombre);
}

std::string IdRequerido(pugi::xml_node e, const char* nombre) {
    std::string v = HijoRequerido(e, nombre);
    // Parsed only to check that it is an integer; the result is discarded and the text is returned
    // as written.
    uxml::TextToInt(v);
    return v;
}

}  // namespace reactivos
