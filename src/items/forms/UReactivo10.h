// Item type 10, line slope: the question, the plane picture with two points
// and their line, and one numeric answer box for the slope.
#pragma once

#include "UFormaReactivo.h"
#include "UModeloReactivo10.h"

class QLabel;
class TEditNumerico;

class TFReactivo10 : public TFormaReactivo {
    Q_OBJECT
public:
    explicit TFReactivo10(TContextoReactivo contexto, QWidget* owner = nullptr);

    reactivos::TModeloReactivo10& Modelo() override { return modelo_; }
    // 0 numerator, 1 denominator (hidden), 2 the answer box.
    TEditNumerico* Caja(int i) const { return i >= 0 && i < 3 ? cajas_[i] : nullptr; }
    QLabel* Plano() const { return plano_; }

protected:
    void ConstruirTipo() override;
    void MostrarRespuestas() override;
    void ConfirmaEdicion() override;

private:
    reactivos::TModeloReactivo10 modelo_;
    TEditNumerico* cajas_[3] = {};
    QLabel* plano_ = nullptr;
};
