/*
 * Makes the item form for a type number. The X-macro list in TiposReactivo.def maps each number to
 * its factory function, and a type needs both a table row and a factory.
 */
#include "UFabricaFormas.h"

#include <QString>

#include "UFormaReactivo.h"
#include "UTiposReactivo.h"

namespace {

using Fabrica = TFormaReactivo* (*)(const TContextoReactivo&, QWidget*);

Fabrica FabricaDe(int tipo) {
    switch (tipo) {
#define TIPO_REACTIVO(n, titulo) \
    case n:                      \
        return &CrearFormaReactivo##n;
#include "TiposReactivo.def"
#undef TIPO_REACTIVO
        default:
            return nullptr;
    }
}

}  // namespace

TFormaReactivo* CrearFormaReactivo(int tipo, const TContextoReactivo& contexto, QWidget* owner) {
    const reactivos::TTipoReactivo* fila = reactivos::BuscaTipoReactivo(tipo);
    const Fabrica fabrica = FabricaDe(tipo);
    // An unknown type gives nullptr.
    if (!fila || !fabrica) return nullptr;
    TFormaReactivo* forma = fabrica(contexto, owner);
    // The new form's model is tagged with its type, and the form is named after the table title.
    reactivos::AsignaTipoReactivo(forma->Modelo(), tipo);
    forma->setAccessibleName(QString::fromUtf8(fila->titulo));
    return forma;
}
