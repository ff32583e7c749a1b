// Small text steps the item models share.
#pragma once

#include <string>
#include <string_view>

namespace reactivos {

// Every occurrence of `buscar`, from left to right, replaced by `poner`; the
// replacement is not searched again.
std::string ReemplazaTodo(std::string texto, std::string_view buscar, std::string_view poner);

// Without leading and trailing blanks and control characters.
std::string Recorta(std::string_view texto);

// ASCII letters in upper case; every other byte as it is.
std::string MayusculasAscii(std::string texto);

}  // namespace reactivos
