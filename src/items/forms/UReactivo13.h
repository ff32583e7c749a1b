// Item type 13, sequence: instruction, problem and sequence texts and one
// short answer box whose letters are typed in upper case.
#pragma once

#include "UFormaReactivo.h"
#include "UModeloReactivo13.h"

class QLineEdit;

class TFReactivo13 : public TFormaReactivo {
    Q_OBJECT
public:
    explicit TFReactivo13(TContextoReactivo contexto, QWidget* owner = nullptr);

    reactivos::TModeloReactivo13& Modelo() override { return modelo_; }
    QLineEdit* Caja() const { return edValor_; }

protected:
    void ConstruirTipo() override;
    void MostrarRespuestas() override;
    void ConfirmaEdicion() override;

private:
    reactivos::TModeloReactivo13 modelo_;
    QLineEdit* edValor_ = nullptr;
};
