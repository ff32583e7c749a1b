// Item type 16, phrase selection: a click on a phrase of the paragraph, or
// Space or Enter on the focused one, selects it or takes it out of the
// selection; selected phrases are shown on their mark colour.
#pragma once

#include "UFormaReactivo.h"
#include "UModeloReactivo16.h"

class TTextoTokens;

class TFReactivo16 : public TFormaReactivo {
    Q_OBJECT
public:
    explicit TFReactivo16(TContextoReactivo contexto, QWidget* owner = nullptr);
    reactivos::TModeloReactivo16& Modelo() override { return modelo_; }

    TTextoTokens* Parrafo() const { return parrafo_; }

protected:
    void ConstruirTipo() override;
    void MostrarRespuestas() override;

private:
    void Alterna(int i);

    reactivos::TModeloReactivo16 modelo_;
    TTextoTokens* parrafo_ = nullptr;
};
