// Item type 5, classification: a start area of element boxes and a grid of
// category boxes; elements are put into the categories' free slots by mouse
// or by keyboard (see TArrastre).
#pragma once

#include <vector>

#include "UCajasArrastre.h"
#include "UFormaReactivo.h"
#include "UModeloReactivo5.h"

class TFReactivo5 : public TFormaReactivo {
    Q_OBJECT
public:
    explicit TFReactivo5(TContextoReactivo contexto, QWidget* owner = nullptr);

    reactivos::TModeloReactivo5& Modelo() override { return modelo_; }
    TArrastre& Arrastre() { return arrastre_; }
    // The element box of element i, and box k (start area 0); none when hidden.
    TCaja* CajaElemento(int i) const;
    TCaja* Caja(int k) const;

protected:
    void ConstruirTipo() override;
    void MostrarRespuestas() override;

private:
    void Redistribuir();
    QPixmap Picture(const std::string& nombre);

    reactivos::TModeloReactivo5 modelo_;
    TArrastre arrastre_;
    std::vector<TCaja*> cajas_, elementos_;
    QPixmap comun1_, comun2_;
    std::vector<QPixmap> propias1_, propias2_;
};
