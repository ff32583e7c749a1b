// Item type 1, multiple choice: a question, four options a to d and a fifth
// option e, "No sé". A right choice earns the item's points, a wrong one
// among a to d costs a quarter point, "No sé" or no choice scores 0.
#pragma once

#include <array>
#include <string>

#include "UModeloReactivo.h"

namespace reactivos {

struct TOpcion1 {
    std::string texto;   // as read (HTML), reported in the score section
    std::string id;      // reported in the score section
    std::string imagen;  // arch_imagen: a picture the text may show by this name
};

struct TPanelOpciones1 {
    TPanel panel;
    std::string imagen1, imagen2;  // unselected, selected button; empty: the form's own
    int opimgW = 0, opimgH = 0;    // size of a button
    int opInc = 0;                 // vertical step, also the height of a text
    int opx = 0;                   // gap between button and text
    int textoAncho = 0;            // width of a text
    bool muestraLetras = false;    // letters a to d on the buttons
};

class TModeloReactivo1 : public TModeloReactivo {
public:
    static constexpr int kOpcionesDocumento = 4;
    static constexpr int kOpciones = 5;  // a..d and e, "No sé"
    static constexpr int kNoSe = 5;

    const std::string& Pregunta() const { return pregunta_; }
    const TPanel& PanelPregunta() const { return pnlPregunta_; }
    const TPanelOpciones1& PanelOpciones() const { return pnlOpciones_; }
    const std::array<TOpcion1, kOpcionesDocumento>& Opciones() const { return opciones_; }
    int Correcta() const { return correcta_; }  // 1..4; 0 when none is marked

    const std::string& ImagenReferencia() const { return imagenReferencia_; }
    const std::string& TextoReferencia() const { return textoReferencia_; }
    const TPanel& PanelReferencia() const { return pnlReferencia_; }

    // The examinee clicks option k (1..5): the option selected before, if
    // any, is released and k is selected. A choice can be moved, never
    // withdrawn.
    void SeleccionarOpcion(int k);
    bool Seleccionada(int k) const;
    // The last selected option, 1..5; 0 when none is.
    int Eleccion() const;

    // An option text as the label shows it: without CR and LF, and without
    // an opening "<p>" and its first "</p>".
    static std::string TextoVisible(std::string texto);

protected:
    void LoadTipo(pugi::xml_node raiz) override;
    bool RestoreAnswers(pugi::xml_node raiz) override;
    TCalificacion Calificar() override;
    void EscribirDetalle(pugi::xml_node califica) override;
    void WriteAnswers(pugi::xml_node respuestas) override;
    bool GuardaCantPlay() const override { return true; }

private:
    std::string pregunta_;
    TPanel pnlPregunta_;
    TPanelOpciones1 pnlOpciones_;
    std::array<TOpcion1, kOpcionesDocumento> opciones_;
    int correcta_ = 0;
    std::string imagenReferencia_, textoReferencia_;
    TPanel pnlReferencia_;
    // One entry per option a..e: "1" selected, "0" not; restored entries keep
    // the text they were saved with.
    std::array<std::string, kOpciones> seleccion_;
};

}  // namespace reactivos
