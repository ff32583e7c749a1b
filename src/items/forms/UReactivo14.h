// Item type 14, list sorting: value boxes in a start area are put into a
// row or grid of target boxes, in ascending order, by mouse or keyboard.
#pragma once

#include <vector>

#include "UCajasArrastre.h"
#include "UFormaReactivo.h"
#include "UModeloReactivo14.h"

class TFReactivo14 : public TFormaReactivo {
    Q_OBJECT
public:
    explicit TFReactivo14(TContextoReactivo contexto, QWidget* owner = nullptr);

    reactivos::TModeloReactivo14& Modelo() override { return modelo_; }
    TArrastre& Arrastre() { return arrastre_; }
    TCaja* CajaValor(int i) const;
    TCaja* Caja(int k) const;

protected:
    void ConstruirTipo() override;
    void MostrarRespuestas() override;

private:
    void Redistribuir();

    reactivos::TModeloReactivo14 modelo_;
    TArrastre arrastre_;
    std::vector<TCaja*> cajas_, valores_;
    QPixmap imagen1_, imagen2_;
};
