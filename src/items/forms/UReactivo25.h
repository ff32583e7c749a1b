// Item type 25, table marking: the upper text, the lower text in a scrolling
// box, and the table picture whose clickable cells the examinee marks row by
// row (mouse, or Tab and Space); the statements are drawn into their rows.
#pragma once

#include "UFormaReactivo.h"
#include "UModeloReactivo25.h"

class TImagenAreas;

class TFReactivo25 : public TFormaReactivo {
    Q_OBJECT
public:
    explicit TFReactivo25(TContextoReactivo contexto, QWidget* owner = nullptr);

    reactivos::TModeloReactivo25& Modelo() override { return modelo_; }
    TImagenAreas* ImagenAreas() const { return imagen_; }

protected:
    void ConstruirTipo() override;
    void MostrarRespuestas() override;
    bool UsaPanelTexto() const override { return false; }

private:
    void CeldaClic(int i);

    reactivos::TModeloReactivo25 modelo_;
    TImagenAreas* imagen_ = nullptr;
};
