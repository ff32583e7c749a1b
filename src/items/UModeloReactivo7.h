// Item type 7, numeric answer with formulas and units: a question and a
// problem text with the item's values filled in, an optional picture and up
// to four answer rows. Each row's right number is a formula over the values;
// a typed number (or fraction) is right within the row's tolerance, and a
// picked unit is right when it is the row's unit. The score is the share of
// right parts.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "UCajaNumerica.h"
#include "UModeloReactivo.h"

namespace reactivos {

struct TFila7 {
    std::string formula;     // after the range rewriting; empty: not graded
    double correcto = 0;     // rounded to 3 decimals
    std::string leyenda;     // caption
    std::string unidad;      // HTML
    std::string error;       // tolerance text
    TPanel panel;            // pantalla/pnlRespuesta<n>
    int wLeyenda = 80, wFraccional = 60, wNumerico = 60, wUnidades = 193;
    TFuente fuenteCaja;
    uint32_t cajaColor = 0, cajaColorSinRespuesta = 0, cajaColorBorde = 0;
};

// The boxes of a row.
enum class TCaja7 { Numerador = 0, Denominador = 1, Numero = 2 };

class TModeloReactivo7 : public TModeloReactivo {
public:
    static constexpr int kFilas = 4;

    // Called with the evaluator's message when a value or formula cannot be
    // computed (the form shows it in a message box).
    std::function<void(const std::string&)> avisoEvaluador;

    const std::string& Base() const { return base_; }
    const std::string& Problema() const { return problema_; }
    const std::string& ListaValores() const { return listaValores_; }
    const std::string& ImagenReferencia() const { return imagen_; }
    const TPanel& PanelPregunta() const { return pnlPregunta_; }
    const TRect& PanelReferencia() const { return pnlReferencia_; }
    int CantRespuestas() const { return cantRespuestas_; }  // rows shown, 0..4
    bool Fraccion() const { return tipoRespuesta_ == "F"; }
    bool ConUnidades() const { return catUnidades_ == "S"; }
    const std::vector<std::string>& Unidades() const { return unidades_; }
    const std::array<TFila7, kFilas>& Filas() const { return filas_; }

    // The rules of a box as they stand.
    TCajaNumerica Caja(int fila, TCaja7 caja) const;
    // The examinee leaves a box of row `fila` (1..4) with `tecleado` in it.
    void Escribe(int fila, TCaja7 caja, const std::string& tecleado);
    const std::string& Tecleado(int fila, TCaja7 caja) const;
    std::string Mostrado(int fila, TCaja7 caja) const;
    // The examinee picks unit k (from 0) of row `fila`; -1 picks none.
    void EligeUnidad(int fila, int k);
    int UnidadElegida(int fila) const;
    std::string TextoUnidadElegida(int fila) const;

    // The range rewriting of a formula over the item's values.
    static std::string ReescribeRango(const std::string& formula, const std::vector<std::string>& valores);

protected:
    void LoadTipo(pugi::xml_node raiz) override;
    bool RestoreAnswers(pugi::xml_node raiz) override;
    TCalificacion Calificar() override;
    void EscribirDetalle(pugi::xml_node califica) override;
    void WriteAnswers(pugi::xml_node respuestas) override;

private:
    bool Valida(int fila) const { return fila >= 1 && fila <= kFilas; }
    std::string Evalua(const std::string& formula, const std::string& valores) const;

    std::string base_, problema_, valores_, listaValores_, imagen_;
    TPanel pnlPregunta_;
    TRect pnlReferencia_;
    int enteros_ = 0, decimales_ = 0, cantRespuestas_ = 0;
    std::string tipoRespuesta_, catUnidades_;
    std::vector<std::string> unidades_;
    std::array<TFila7, kFilas> filas_;
    // Per row: the three boxes' typed texts and blank-when-zero, the unit.
    std::array<std::array<std::string, 3>, kFilas> tecleado_{};
    std::array<std::array<bool, 3>, kFilas> blanco_{};
    std::array<int, kFilas> unidad_{-1, -1, -1, -1};
    std::vector<std::string> registros_;
};

}  // namespace reactivos
