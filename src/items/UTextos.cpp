/*
 * Text helpers for the item models: replacing all matches, trimming blanks and control bytes, and
 * upper-casing ASCII letters.
 */
#include "UTextos.h"

namespace reactivos {

std::string ReemplazaTodo(std::string texto, std::string_view buscar, std::string_view poner) {
    if (buscar.empty()) return texto;
    size_t pos = 0;
    while ((pos = texto.find(buscar, pos)) != std::string::npos) {
        texto.replace(pos, buscar.size(), poner);
        // Skipping past the inserted text keeps it from matching again: "a" by "aa" in "aa" gives
        // "aaaa".
        pos += poner.size();
    }
    return texto;
}

std::string Recorta(std::string_view texto) {
    // Every byte up to ' ' counts as blank, while bytes from 0x80 up stay because of the unsigned
    // cast.
    size_t i = 0, f = texto.size();
    while (i < f && static_cast<unsigned char>(texto[i]) <= ' ') ++i;
    while (f > i && static_cast<unsigned char>(texto[f - 1]) <= ' ') --f;
    return std::string(texto.substr(i, f - i));
}

std::string MayusculasAscii(std::string texto) {
    for (char& c : texto)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return texto;
}

}  // namespace reactivos
