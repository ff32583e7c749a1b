// Item type 4, word choice in a text: a click on a coloured word of the
// paragraph opens a menu of choices; the picked one takes the word's place.
#pragma once

#include "UFormaPalabras.h"

class TFReactivo4 : public TFormaPalabras {
    Q_OBJECT
public:
    explicit TFReactivo4(TContextoReactivo contexto, QWidget* owner = nullptr);
    reactivos::TModeloReactivo4& Modelo() override { return modelo_; }

private:
    reactivos::TModeloReactivo4 modelo_;
};
