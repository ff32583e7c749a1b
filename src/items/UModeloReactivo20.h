// Item type 20, chart: an instruction, a problem and a bar or pie chart of
// the document's data; the examinee types one number, right when it equals,
// to two decimals, a formula over the item's values.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "UCajaNumerica.h"
#include "UModeloReactivo.h"

namespace reactivos {

struct TDato20 {
    std::string id, elemento;
    uint32_t color = 0;  // 0x00BBGGRR
    int valor = 0;
};

struct TGrafica20 {
    bool pastel = false;  // tipo_grafica 2
    int maxY = 0, incrementoY = 0;
    std::string leyendaY, nombreConjunto;
    TRect rect;
    uint32_t colorFondo = 0;
    TFuente fuente;  // axis labels and titles
    std::vector<TDato20> datos;
};

class TModeloReactivo20 : public TModeloReactivo {
public:
    // Called with the evaluator's message when the formula cannot be computed.
    std::function<void(const std::string&)> avisoEvaluador;

    const std::string& Instrucciones() const { return instrucciones_; }
    const std::string& Problema() const { return problema_; }
    const std::array<std::string, 4>& Valores() const { return valores_; }
    const std::string& Formula() const { return formula_; }
    const TGrafica20& Grafica() const { return grafica_; }
    const TPanel& PanelPregunta() const { return pnlPregunta_; }
    const TPanel& PanelRespuesta() const { return pnlRespuesta_; }
    int AnchoLetrero() const { return anchoLetrero_; }
    const std::string& TextoRespuesta() const { return textoRespuesta_; }
    const std::string& TextoLeyenda() const { return textoLeyenda_; }

    TCajaNumerica Caja() const;
    // The examinee leaves the box with `tecleado` in it.
    void Escribe(const std::string& tecleado) { mostrado_ = Caja().AlSalir(tecleado); }
    const std::string& Mostrado() const { return mostrado_; }

protected:
    void LoadTipo(pugi::xml_node raiz) override;
    bool RestoreAnswers(pugi::xml_node raiz) override;
    TCalificacion Calificar() override;
    void EscribirDetalle(pugi::xml_node califica) override;
    void WriteAnswers(pugi::xml_node respuestas) override;

private:
    std::string instrucciones_, problema_, formula_;
    std::array<std::string, 4> valores_;
    TGrafica20 grafica_;
    TPanel pnlPregunta_, pnlRespuesta_;
    int anchoLetrero_ = 0;
    std::string textoRespuesta_, textoLeyenda_;
    std::string mostrado_;
    // Of the last grading.
    std::string correcto_, puntosTexto_ = "0";
};

}  // namespace reactivos
