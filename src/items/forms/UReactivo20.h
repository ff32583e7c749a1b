// Item type 20, chart: instruction and problem texts, a read-only bar or
// pie chart of the document's data, and one numeric answer box.
#pragma once

#include "UFormaReactivo.h"
#include "UModeloReactivo20.h"

class QChartView;
class TEditNumerico;

class TFReactivo20 : public TFormaReactivo {
    Q_OBJECT
public:
    explicit TFReactivo20(TContextoReactivo contexto, QWidget* owner = nullptr);

    reactivos::TModeloReactivo20& Modelo() override { return modelo_; }
    TEditNumerico* Caja() const { return edValorC_; }
    QChartView* Grafica() const { return vGrafica_; }

protected:
    void ConstruirTipo() override;
    void MostrarRespuestas() override;
    void ConfirmaEdicion() override;

private:
    void ConstruirGrafica();
    void ConstruirRespuesta();

    reactivos::TModeloReactivo20 modelo_;
    TEditNumerico* edValorC_ = nullptr;
    QChartView* vGrafica_ = nullptr;
};
