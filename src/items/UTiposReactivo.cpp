#include "UTiposReactivo.h"

#include <algorithm>

#include "UModeloReactivo1.h"

namespace reactivos {

bool EsTipoReactivo(int tipo) {
    return std::find(kTiposReactivo.begin(), kTiposReactivo.end(), tipo) != kTiposReactivo.end();
}

std::unique_ptr<TModeloReactivo> CrearModeloReactivo(int tipo) {
    switch (tipo) {
        case 1:
            return std::make_unique<TModeloReactivo1>();
        default:
            return nullptr;  // not an item type, or its model is not built yet
    }
}

int TipoDeclarado(const std::string& stream) {
    pugi::xml_document doc;
    uxml::ParseDocument(uxml::CleanItemText(stream), doc);
    return uxml::ReadInt(doc.document_element(), "identificacion/tipo_reactivo");
}

}  // namespace reactivos
