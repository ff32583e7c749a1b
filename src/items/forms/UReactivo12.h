// Item type 12, short answer: the upper and lower texts, up to four question
// rows (a caption, then an answer box or a list), an optional reference
// picture and audio prompt.
#pragma once

#include <array>

#include "UFormaReactivo.h"
#include "UModeloReactivo12.h"

class QComboBox;
class QLineEdit;

class TFReactivo12 : public TFormaReactivo {
    Q_OBJECT
public:
    explicit TFReactivo12(TContextoReactivo contexto, QWidget* owner = nullptr);

    reactivos::TModeloReactivo12& Modelo() override { return modelo_; }

    // The answer box and the list of row n (1-based); none when the row has
    // the other kind.
    QLineEdit* Caja(int n) const { return n >= 1 && n <= 4 ? cajas_[n - 1] : nullptr; }
    QComboBox* Lista(int n) const { return n >= 1 && n <= 4 ? listas_[n - 1] : nullptr; }

protected:
    void ConstruirTipo() override;
    void MostrarRespuestas() override;
    void ConfirmaEdicion() override;

private:
    void ConstruirFila(int n);
    void ColoresRespondida(QComboBox* lista);

    reactivos::TModeloReactivo12 modelo_;
    std::array<QLineEdit*, reactivos::TModeloReactivo12::kMaxFilas> cajas_{};
    std::array<QComboBox*, reactivos::TModeloReactivo12::kMaxFilas> listas_{};
};
