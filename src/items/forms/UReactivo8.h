// Item type 8, equation solution: the problem text, the equations drawn
// typeset, and one or two numeric answer boxes behind captions.
#pragma once

#include <array>

#include "UFormaReactivo.h"
#include "UModeloReactivo8.h"

class TEditNumerico;
class TVistaFormula;

class TFReactivo8 : public TFormaReactivo {
    Q_OBJECT
public:
    explicit TFReactivo8(TContextoReactivo contexto, QWidget* owner = nullptr);

    reactivos::TModeloReactivo8& Modelo() override { return modelo_; }
    TEditNumerico* Caja(int n) const { return cajas_[n == 2]; }
    TVistaFormula* Ecuaciones() const { return pnlEcuacion_; }

protected:
    void ConstruirTipo() override;
    void MostrarRespuestas() override;
    void ConfirmaEdicion() override;

private:
    void ConstruirRespuesta(int n);
    void Sale(int n, const QString& tecleado);

    reactivos::TModeloReactivo8 modelo_;
    TVistaFormula* pnlEcuacion_ = nullptr;
    std::array<TEditNumerico*, 2> cajas_{};
};
