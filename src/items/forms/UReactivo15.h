// Item type 15, volume: instruction and question texts, the figure with its
// labelled dimensions in the vector picture viewer, and one numeric answer
// box with caption and unit.
#pragma once

#include "UFormaReactivo.h"
#include "UModeloReactivo15.h"

class TEditNumerico;
class TVisorVectorial;

class TFReactivo15 : public TFormaReactivo {
    Q_OBJECT
public:
    explicit TFReactivo15(TContextoReactivo contexto, QWidget* owner = nullptr);

    reactivos::TModeloReactivo15& Modelo() override { return modelo_; }
    TEditNumerico* Caja() const { return edValorC_; }
    TVisorVectorial* Visor() const { return visor_; }

protected:
    void ConstruirTipo() override;
    void MostrarRespuestas() override;
    void ConfirmaEdicion() override;

private:
    void ConstruirVisor();
    void ConstruirRespuesta();

    reactivos::TModeloReactivo15 modelo_;
    TEditNumerico* edValorC_ = nullptr;
    TVisorVectorial* visor_ = nullptr;
};
