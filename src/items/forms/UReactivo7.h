// Item type 7, numeric answer with formulas and units: question and problem
// texts, an optional picture and up to four answer rows (caption, a number
// box or a fraction's two boxes, a unit label or a unit list).
#pragma once

#include <array>

#include "UFormaReactivo.h"
#include "UModeloReactivo7.h"

class QComboBox;
class TEditNumerico;

class TFReactivo7 : public TFormaReactivo {
    Q_OBJECT
public:
    explicit TFReactivo7(TContextoReactivo contexto, QWidget* owner = nullptr);

    reactivos::TModeloReactivo7& Modelo() override { return modelo_; }
    // Box `caja` of row n (1..4); none for a row not shown or the other kind.
    TEditNumerico* Caja(int n, reactivos::TCaja7 caja) const;
    QComboBox* ListaUnidades(int n) const { return n >= 1 && n <= 4 ? listas_[n - 1] : nullptr; }

protected:
    void ConstruirTipo() override;
    void MostrarRespuestas() override;
    void ConfirmaEdicion() override;

private:
    void ConstruirFila(int n);
    void MuestraUnidad(int n);

    reactivos::TModeloReactivo7 modelo_;
    std::array<std::array<TEditNumerico*, 3>, 4> cajas_{};
    std::array<QComboBox*, 4> listas_{};
    std::array<int, 4> yLista_{};
};
