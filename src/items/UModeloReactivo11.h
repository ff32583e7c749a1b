// Item type 11, numeric range: an instruction, a question, an optional
// reference picture and one numeric answer box with a caption and a unit.
// Value texts A to D are put into the texts. The typed number is right when
// it lies within the closed range the item gives.
#pragma once

#include <array>
#include <string>

#include "UCajaNumerica.h"
#include "UModeloReactivo.h"

namespace reactivos {

struct TPanelRespuesta11 {
    TPanel panel;
    int anchoLetrero = 0;  // width of the caption strip; 0 hides it
};

class TModeloReactivo11 : public TModeloReactivo {
public:
    static constexpr int kDigitosEnteros = 6;

    const std::array<std::string, 4>& Variables() const { return variables_; }
    const std::string& Base() const { return base_; }
    const std::string& Pregunta() const { return pregunta_; }
    const std::string& Respuesta() const { return respuesta_; }  // the caption
    const std::string& Unidades() const { return variables_[3]; }
    double RMin() const { return rMin_; }
    double RMax() const { return rMax_; }
    int Decimales() const { return decimales_; }
    const TPanel& PanelPregunta() const { return pnlPregunta_; }
    const TRect& PanelReferencia() const { return pnlReferencia_; }
    const TPanelRespuesta11& PanelRespuesta() const { return pnlRespuesta_; }
    const std::string& ImagenReferencia() const { return imagenReferencia_; }

    // The rules of the answer box as they stand (blank-when-zero changes as
    // the examinee leaves the box).
    TCajaNumerica Caja() const;
    // The examinee leaves the box with `tecleado` in it: a typed text
    // without a "0" blanks a zero; a typed zero stays visible.
    void Salir(const std::string& tecleado);
    // The box's shown text.
    const std::string& Mostrado() const { return mostrado_; }

    // "#A" … "#D" replaced by the value texts, in that order.
    static std::string PonValores(std::string texto, const std::array<std::string, 4>& valores);

protected:
    void LoadTipo(pugi::xml_node raiz) override;
    bool RestoreAnswers(pugi::xml_node raiz) override;
    TCalificacion Calificar() override;
    void EscribirDetalle(pugi::xml_node califica) override;
    void WriteAnswers(pugi::xml_node respuestas) override;

private:
    std::array<std::string, 4> variables_;
    std::string base_, pregunta_, respuesta_;
    double rMin_ = 0, rMax_ = 0;
    int decimales_ = 0;
    TPanel pnlPregunta_;
    TRect pnlReferencia_;
    TPanelRespuesta11 pnlRespuesta_;
    std::string imagenReferencia_;
    bool blancoEnCero_ = true;
    std::string mostrado_;
};

}  // namespace reactivos
