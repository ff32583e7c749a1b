// Item type 24, area selection: the upper and lower texts and the picture
// whose areas the examinee selects by clicking (or Tab and Space).
#pragma once

#include "UFormaReactivo.h"
#include "UModeloReactivo24.h"

class TImagenAreas;

class TFReactivo24 : public TFormaReactivo {
    Q_OBJECT
public:
    explicit TFReactivo24(TContextoReactivo contexto, QWidget* owner = nullptr);

    reactivos::TModeloReactivo24& Modelo() override { return modelo_; }
    TImagenAreas* ImagenAreas() const { return imagen_; }

protected:
    void ConstruirTipo() override;
    void MostrarRespuestas() override;
    bool UsaPanelTexto() const override { return false; }

private:
    void AreaClic(int i);

    reactivos::TModeloReactivo24 modelo_;
    TImagenAreas* imagen_ = nullptr;
};
