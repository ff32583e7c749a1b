// The item types: 1 to 26 without 2 and 9. Each has a model here and a
// window class TFReactivoN in the forms layer.
#pragma once

#include <array>
#include <memory>

#include "UModeloReactivo.h"

namespace reactivos {

inline constexpr std::array<int, 24> kTiposReactivo = {1,  3,  4,  5,  6,  7,  8,  10, 11, 12, 13, 14,
                                                       15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26};

bool EsTipoReactivo(int tipo);

// The model of an item type; none for a type outside the list and for a
// type whose model is not built yet.
std::unique_ptr<TModeloReactivo> CrearModeloReactivo(int tipo);

// The item type a document declares in identificacion/tipo_reactivo (the
// player takes it from the item table instead); 0 when it declares none.
// Throws uxml::TErrorReactivo for a document that is not XML.
int TipoDeclarado(const std::string& stream);

}  // namespace reactivos
