// Item type 23, word choice with a reference text: the word choice of type
// 4 beside a scrollable reference text and a picture.
#pragma once

#include "UFormaPalabras.h"
#include "UModeloReactivo23.h"

class TFReactivo23 : public TFormaPalabras {
    Q_OBJECT
public:
    explicit TFReactivo23(TContextoReactivo contexto, QWidget* owner = nullptr);
    reactivos::TModeloReactivo23& Modelo() override { return modelo_; }

protected:
    void ConstruirTipo() override;

private:
    reactivos::TModeloReactivo23 modelo_;
};
