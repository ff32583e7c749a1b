// Item type 21, function graph: in graph-choice mode the typeset function,
// two graphs to choose from and a point to type; in function mode one graph,
// the formula box and its typeset preview.
#pragma once

#include <array>

#include "UFormaReactivo.h"
#include "UModeloReactivo21.h"

class QLabel;
class QLineEdit;
class QListWidget;
class TCajaFormula;
class TVistaFormula;

class TFReactivo21 : public TFormaReactivo {
    Q_OBJECT
public:
    explicit TFReactivo21(TContextoReactivo contexto, QWidget* owner = nullptr);

    reactivos::TModeloReactivo21& Modelo() override { return modelo_; }
    TCajaFormula* Caja() const { return edFormula_; }
    TVistaFormula* Vista() const { return imgEcuacion_; }
    TVistaFormula* Funcion() const { return pnlEcuacion_; }
    QLineEdit* CajaX() const { return edValorA_; }
    QLineEdit* CajaY() const { return edValorB_; }
    QListWidget* Lista() const { return lista_; }
    QLabel* Figura(int n) const { return figuras_[n == 2]; }

protected:
    void AntesDeCargar() override;
    void ConstruirTipo() override;
    void MostrarRespuestas() override;
    void ConfirmaEdicion() override;

private:
    void ConstruirFiguras();
    void ConstruirPunto();
    void ConstruirEleccion();
    void ConstruirFormula();
    void Previsualiza();

    reactivos::TModeloReactivo21 modelo_;
    TVistaFormula* pnlEcuacion_ = nullptr;
    TVistaFormula* imgEcuacion_ = nullptr;
    TCajaFormula* edFormula_ = nullptr;
    QLineEdit* edValorA_ = nullptr;
    QLineEdit* edValorB_ = nullptr;
    QListWidget* lista_ = nullptr;
    std::array<QLabel*, 2> figuras_{};
};
