// What a saved item document holds under a tag, for the model tests.
#pragma once

#include <string>

// The text between the first <etiqueta> from `desde` on and its closing tag;
// "<none>" when either is missing.
inline std::string Hijo(const std::string& texto, const std::string& etiqueta, size_t desde = 0) {
    const auto a = texto.find("<" + etiqueta + ">", desde);
    const auto b = texto.find("</" + etiqueta + ">", a);
    if (a == std::string::npos || b == std::string::npos) return "<none>";
    return texto.substr(a + etiqueta.size() + 2, b - a - etiqueta.size() - 2);
}
