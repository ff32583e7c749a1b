// The item factory: the window class of each item type (TFReactivo1 ...
// TFReactivo26; there are no types 2 and 9), read from the item type table.
#pragma once

#include "UContextoReactivo.h"

class QWidget;
class TFormaReactivo;

// A new item form of `tipo` with its item context, owned by `owner`; nullptr
// for a number that is not in the item type table.
TFormaReactivo* CrearFormaReactivo(int tipo, const TContextoReactivo& contexto, QWidget* owner = nullptr);

// Declares the form factories the table names.
#define TIPO_REACTIVO(n, titulo) TFormaReactivo* CrearFormaReactivo##n(const TContextoReactivo&, QWidget*);
#include "TiposReactivo.def"
#undef TIPO_REACTIVO

// In a form's .cpp, at file scope: the factory its table row names.
#define REGISTRA_FORMA(n, Clase)                                                               \
    TFormaReactivo* CrearFormaReactivo##n(const TContextoReactivo& contexto, QWidget* owner) { \
        return new Clase(contexto, owner);                                                     \
    }
