// Item type 19, fraction figure: a figure divided into polygon areas and a
// fraction panel. Kind 1: shade areas so that the shaded share equals
// valor_a / valor_b; kind 2: read the shaded figure and type the numerator
// over the given denominator; kind 3: either earns the points. Fractions are
// compared as decimals rounded to three places.
#pragma once

#include <string>
#include <vector>

#include "UAreas.h"
#include "UModeloReactivo.h"

namespace reactivos {

struct TPanelRespuesta19 {
    TRect rect;
    TFuente fuente;  // the caption "Fracción :  "
    TFuente caja;    // both boxes
    uint32_t colorBorde = 0;
};

class TModeloReactivo19 : public TModeloReactivo {
public:
    const std::string& Base() const { return base_; }
    const std::string& Clase() const { return clase_; }  // `tipo`: "1", "2" or "3"
    const std::string& ValorA() const { return valorA_; }
    const std::string& ValorB() const { return valorB_; }
    const std::string& Imagen() const { return imagen_; }
    const TRect& PosImagen() const { return posImagen_; }
    uint32_t ColorSobre() const { return colorSobre_; }
    uint32_t ColorClick() const { return colorClick_; }
    uint32_t ColorMarcada() const { return colorMarcada_; }
    const TPanelRespuesta19& PanelRespuesta() const { return pnlRespuesta_; }
    const std::vector<TPoligono>& Areas() const { return poligonos_; }
    // Whether the examinee types the numerator (kinds 2 and 3) and shades the
    // figure (every kind but 2).
    bool EscribeNumerador() const { return clase_ == "2" || clase_ == "3"; }
    bool Sombrea() const { return clase_ != "2"; }

    const std::string& Numerador() const { return numerador_; }
    const std::string& Denominador() const { return denominador_; }
    void SetNumerador(const std::string& texto) { numerador_ = texto; }
    void AlternarArea(int i);
    bool Sombreada(int i) const;

protected:
    void LoadTipo(pugi::xml_node raiz) override;
    bool RestoreAnswers(pugi::xml_node raiz) override;
    TCalificacion Calificar() override;
    void EscribirDetalle(pugi::xml_node califica) override;
    void WriteAnswers(pugi::xml_node respuestas) override;

private:
    std::string base_, clase_, valorA_, valorB_, imagen_;
    TRect posImagen_;
    uint32_t colorSobre_ = 0, colorClick_ = 0, colorMarcada_ = 0;
    TPanelRespuesta19 pnlRespuesta_;
    std::vector<std::string> ids_;
    std::vector<TPoligono> poligonos_;
    std::vector<std::string> sombreado_;
    std::string numerador_, denominador_;
    std::string respuestaA_, respuestaB_, otorgados_ = "0";
};

}  // namespace reactivos
