// Item type 22, equation: texts, an optional typeset reference equation and
// picture, the formula box with its operator buttons, and the typeset
// preview of what is typed.
#pragma once

#include <array>

#include "UFormaReactivo.h"
#include "UFormulas.h"
#include "UModeloReactivo22.h"

class QToolButton;
class TCajaFormula;
class TVistaFormula;

class TFReactivo22 : public TFormaReactivo {
    Q_OBJECT
public:
    explicit TFReactivo22(TContextoReactivo contexto, QWidget* owner = nullptr);

    reactivos::TModeloReactivo22& Modelo() override { return modelo_; }
    TCajaFormula* Caja() const { return edFormula_; }
    TVistaFormula* Vista() const { return imgEcuacion_; }
    TVistaFormula* Referencia() const { return pnlEcuacion_; }
    QToolButton* Boton(reactivos::TBotonOperador b) const { return botones_[static_cast<int>(b)]; }

protected:
    void AntesDeCargar() override;
    void ConstruirTipo() override;
    void MostrarRespuestas() override;
    void ConfirmaEdicion() override;

private:
    void ConstruirEntrada();
    void ConstruirVista();
    void Pulsa(reactivos::TBotonOperador b);
    void Previsualiza();

    reactivos::TModeloReactivo22 modelo_;
    TCajaFormula* edFormula_ = nullptr;
    TVistaFormula* imgEcuacion_ = nullptr;
    TVistaFormula* pnlEcuacion_ = nullptr;
    std::array<QToolButton*, 6> botones_{};
};
