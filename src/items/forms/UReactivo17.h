// Item type 17, grouped word placement: word boxes in a start area are put
// into the slots of group boxes by mouse or keyboard (see TArrastre).
#pragma once

#include <utility>
#include <vector>

#include "UCajasArrastre.h"
#include "UFormaReactivo.h"
#include "UModeloReactivo17.h"

class TFReactivo17 : public TFormaReactivo {
    Q_OBJECT
public:
    explicit TFReactivo17(TContextoReactivo contexto, QWidget* owner = nullptr);

    reactivos::TModeloReactivo17& Modelo() override { return modelo_; }
    TArrastre& Arrastre() { return arrastre_; }
    TCaja* Caja(int b) const;
    // The word box standing in slot s (from 1) of box b; none when free.
    TCaja* Palabra(int b, int s) const;

protected:
    void ConstruirTipo() override;
    void MostrarRespuestas() override;

private:
    void Redistribuir();

    reactivos::TModeloReactivo17 modelo_;
    TArrastre arrastre_;
    std::vector<TCaja*> cajas_, palabras_;
    std::vector<std::pair<int, int>> lugares_;  // (box, slot) of each word box
    QPixmap imagenComun_;
    std::pair<int, int> enfocar_{-1, 0};
};
