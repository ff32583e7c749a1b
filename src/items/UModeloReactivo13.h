// Item type 13, sequence: an instruction, a problem and a sequence with a
// gap; the examinee types the missing term (up to seven characters, letters
// in upper case). It is right when, trimmed, it is the expected term.
#pragma once

#include <optional>
#include <string>

#include "UModeloReactivo.h"

namespace reactivos {

struct TPanelRespuesta13 {
    int x = 0, y = 0;  // its size is fixed by the form
    TFuente fuente;    // the caption's
    std::string leyenda;  // TextoLeyenda; empty hides the caption
    TFuente fuenteCaja;
    uint32_t cajaColor = 0;
    std::optional<uint32_t> cajaColorBorde;  // none: the form's own frame colour
};

class TModeloReactivo13 : public TModeloReactivo {
public:
    static constexpr int kCapacidad = 7;

    const std::string& Base() const { return base_; }
    const std::string& Problema() const { return problema_; }
    const std::string& Sucesion() const { return sucesion_; }
    const std::string& Valor() const { return valor_; }
    const TPanel& PanelProblema() const { return pnlProblema_; }
    const TPanel& PanelSucesion() const { return pnlSucesion_; }
    const TPanelRespuesta13& PanelRespuesta() const { return pnlRespuesta_; }

    // The examinee's text as the box holds it.
    void Escribe(const std::string& texto) { respuesta_ = texto; }
    const std::string& Respuesta() const { return respuesta_; }
    // What typing `texto` leaves in the box: letters in upper case, at most
    // kCapacidad characters.
    static std::string Tecleado(std::string texto);

protected:
    void LoadTipo(pugi::xml_node raiz) override;
    bool RestoreAnswers(pugi::xml_node raiz) override;
    TCalificacion Calificar() override;
    void EscribirDetalle(pugi::xml_node califica) override;
    void WriteAnswers(pugi::xml_node respuestas) override;

private:
    std::string base_, problema_, sucesion_, valor_;
    TPanel pnlProblema_, pnlSucesion_;
    TPanelRespuesta13 pnlRespuesta_;
    std::string respuesta_;
    std::string puntosTexto_;  // awarded points of the last grading
};

}  // namespace reactivos
