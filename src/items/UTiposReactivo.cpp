/*
 * Builds the item-type table once from the rows of TiposReactivo.def, each pairing a type number
 * and caption with its model factory, and answers every lookup by a linear search over it.
 * CrearModeloReactivo and AsignaTipoReactivo write the row's number into the model. TipoDeclarado
 * instead reads the number from a document's text, which it cleans and parses first.
 */
#include "UTiposReactivo.h"

namespace reactivos {

const std::vector<TTipoReactivo>& TiposReactivo() {
    // A function-local static, so the table is built on the first call and the returned reference
    // stays valid for the rest of the program.
    static const std::vector<TTipoReactivo> tabla = {
#define TIPO_REACTIVO(n, titulo) {n, titulo, &CrearModeloReactivo##n},
#include "TiposReactivo.def"
#undef TIPO_REACTIVO
    };
    return tabla;
}

// Searches in table order, so when a number appears twice the first row wins.
const TTipoReactivo* BuscaTipoReactivo(int tipo) {
    for (const auto& fila : TiposReactivo())
        if (fila.tipo == tipo) return &fila;
    return nullptr;
}

bool EsTipoReactivo(int tipo) { return BuscaTipoReactivo(tipo) != nullptr; }

std::unique_ptr<TModeloReactivo> CrearModeloReactivo(int tipo) {
    const TTipoReactivo* fila = BuscaTipoReactivo(tipo);
    if (!fila) return nullptr;
    auto modelo = fila->crearModelo();
    modelo->tipo_ = tipo;
    return modelo;
}

void AsignaTipoReactivo(TModeloReactivo& modelo, int tipo) { modelo.tipo_ = EsTipoReactivo(tipo) ? tipo : 0; }

int TipoDeclarado(const std::string& stream) {
    pugi::xml_document doc;
    uxml::ParseDocument(uxml::CleanItemText(stream), doc);
    return uxml::ReadInt(doc.document_element(), "identificacion/tipo_reactivo");
}

}  // namespace reactivos
