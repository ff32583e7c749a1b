// The item types, read from the one type table (TiposReactivo.def): 1 to 26
// without 2 and 9 when all are built. Each row gives the type's model here
// and its window class TFReactivoN in the forms layer.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "UModeloReactivo.h"

namespace reactivos {

struct TTipoReactivo {
    int tipo;
    const char* titulo;  // caption, UTF-8
    std::unique_ptr<TModeloReactivo> (*crearModelo)();
};

// The rows of the table, in table order.
const std::vector<TTipoReactivo>& TiposReactivo();
// The row of a type; none for a number that is not in the table.
const TTipoReactivo* BuscaTipoReactivo(int tipo);
bool EsTipoReactivo(int tipo);

// The model of an item type, carrying its type number; none for a number
// outside the table.
std::unique_ptr<TModeloReactivo> CrearModeloReactivo(int tipo);

// Gives a model made elsewhere (the one an item form holds) the number of
// its row; a number outside the table leaves it 0.
void AsignaTipoReactivo(TModeloReactivo& modelo, int tipo);

// The item type a document declares in identificacion/tipo_reactivo (the
// player takes it from the item table instead); 0 when it declares none.
// Throws uxml::TErrorReactivo for a document that is not XML.
int TipoDeclarado(const std::string& stream);

// Declares the model factories the table names.
#define TIPO_REACTIVO(n, titulo) std::unique_ptr<TModeloReactivo> CrearModeloReactivo##n();
#include "TiposReactivo.def"
#undef TIPO_REACTIVO

}  // namespace reactivos

// In a model's .cpp, at file scope: the factory its table row names.
#define REGISTRA_MODELO(n, Clase)                                                     \
    std::unique_ptr<reactivos::TModeloReactivo> reactivos::CrearModeloReactivo##n() { \
        return std::make_unique<Clase>();                                             \
    }
