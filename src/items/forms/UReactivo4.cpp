/*
 * Builds the word-choice form for item type 4 on TFormaPalabras and passes it to REGISTRA_FORMA
 * under number 4.
 */
#include "UReactivo4.h"

#include "UFabricaFormas.h"

TFReactivo4::TFReactivo4(TContextoReactivo contexto, QWidget* owner)
    : TFormaPalabras(std::move(contexto), owner) {
    setObjectName("FReactivo4");
}

REGISTRA_FORMA(4, TFReactivo4)
