// Item type 11, numeric range: instruction and question texts, an optional
// reference picture, and the answer panel (caption, numeric box, unit).
#pragma once

#include "UFormaReactivo.h"
#include "UModeloReactivo11.h"

class TEditNumerico;

class TFReactivo11 : public TFormaReactivo {
    Q_OBJECT
public:
    explicit TFReactivo11(TContextoReactivo contexto, QWidget* owner = nullptr);

    reactivos::TModeloReactivo11& Modelo() override { return modelo_; }
    TEditNumerico* Caja() const { return edValorC_; }

protected:
    void ConstruirTipo() override;
    void MostrarRespuestas() override;
    void ConfirmaEdicion() override;

private:
    void ConstruirRespuesta();

    reactivos::TModeloReactivo11 modelo_;
    TEditNumerico* edValorC_ = nullptr;
};
