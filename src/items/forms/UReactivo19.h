// Item type 19, fraction figure: the question, the figure whose areas are
// shaded by clicking (or Tab and Space), and the fraction panel with the
// numerator box over the read-only denominator box.
#pragma once

#include "UFormaReactivo.h"
#include "UModeloReactivo19.h"

class QLineEdit;
class TImagenAreas;

class TFReactivo19 : public TFormaReactivo {
    Q_OBJECT
public:
    explicit TFReactivo19(TContextoReactivo contexto, QWidget* owner = nullptr);

    reactivos::TModeloReactivo19& Modelo() override { return modelo_; }
    TImagenAreas* ImagenAreas() const { return imagen_; }

protected:
    void ConstruirTipo() override;
    void MostrarRespuestas() override;
    void ConfirmaEdicion() override;

private:
    reactivos::TModeloReactivo19 modelo_;
    TImagenAreas* imagen_ = nullptr;
    QLineEdit* edValorA_ = nullptr;
    QLineEdit* edValorB_ = nullptr;
};
