// Item type 1, multiple choice: the question, four options a to d with round
// buttons and HTML texts, option e "No sé" (hidden in English items), an
// optional reference panel (picture and/or HTML text) and audio prompt.
#pragma once

#include <QPixmap>
#include <array>
#include <memory>

#include "UFormaReactivo.h"
#include "UModeloReactivo1.h"

class TBotonImagen;
class THtmlLabel;
class TContenedorImagenes;

class TFReactivo1 : public TFormaReactivo {
    Q_OBJECT
public:
    explicit TFReactivo1(TContextoReactivo contexto, QWidget* owner = nullptr);

    reactivos::TModeloReactivo1& Modelo() override { return modelo_; }

    // A click on the button of option k (1..5).
    void OpcionClick(int k);

    // The form's own button pictures, used when the document names none.
    static QPixmap BotonRedondo(bool seleccionado);

protected:
    void ConstruirTipo() override;
    void MostrarRespuestas() override;
    bool UsaPanelTexto() const override { return false; }
    // The letters a to e choose the option of that letter, as its button does.
    void keyPressEvent(QKeyEvent* e) override;

private:
    void ConstruirReferencia();

    reactivos::TModeloReactivo1 modelo_;
    QPixmap imgNoSeleccionada_, imgSeleccionada_;
    std::array<TBotonImagen*, reactivos::TModeloReactivo1::kOpciones> botones_{};
    std::shared_ptr<TContenedorImagenes> imagenes_;
};
