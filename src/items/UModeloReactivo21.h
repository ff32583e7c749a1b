// Item type 21, function graph. Graph-choice mode (Tipo_respuesta 1): a
// typeset function and two graphs; the examinee picks the graph of the
// function and types the coordinates of a point, half of the points each.
// Function mode: one graph; the examinee types its function, right when it
// gives the item's function's values at three random points.
#pragma once

#include <memory>
#include <string>

#include "UAzar.h"
#include "UModeloFormulas.h"

namespace reactivos {

class TModeloReactivo21 : public TModeloReactivo {
public:
    TModeloReactivo21();
    ~TModeloReactivo21() override;

    // The exam's random source for the sample rows; none: one of the
    // model's own.
    void SetAzar(TAzar* azar) { azar_ = azar; }

    bool ModoGraficas() const { return modo_ == 1; }
    int Modo() const { return modo_; }
    const std::string& Base() const { return base_; }
    const std::string& Funcion() const { return funcion_; }
    const std::string& Figura(int n) const { return n == 1 ? figura1_ : figura2_; }
    const TPanel& PanelEcuacion() const { return pnlEcuacion_; }
    uint32_t FondoEcuacion() const { return fondoEcuacion_; }
    TRect PanelFigura(int n) const { return n == 1 ? pnlFigura1_ : n == 2 ? pnlFigura2_ : pnlFigura3_; }
    const TPanelFormula& PanelPunto() const { return pnlRespuesta1_; }
    const TPanelFormula& PanelFormula() const { return pnlRespuesta2_; }
    const TPanelFormula& PanelEleccion() const { return pnlRespuesta3_; }
    const TPanelFormula& PanelVista() const { return pnlRespuesta4_; }

    // The examinee's answers.
    const std::string& Formula() const { return formula_; }
    const std::string& X() const { return x_; }
    const std::string& Y() const { return y_; }
    int Seleccion() const { return seleccion_; }  // 0, 1; -1: none
    void EscribeFormula(const std::string& t) { formula_ = t; }
    void EscribeX(const std::string& t) { x_ = t; }
    void EscribeY(const std::string& t) { y_ = t; }
    void Selecciona(int posicion) { seleccion_ = (posicion == 0 || posicion == 1) ? posicion : -1; }

    // Evaluate(formula, value list): the evaluator's own result text; empty
    // when it refuses.
    static std::string Evalua(const std::string& formula, const std::string& valores);

protected:
    void LoadTipo(pugi::xml_node raiz) override;
    bool RestoreAnswers(pugi::xml_node raiz) override;
    TCalificacion Calificar() override;
    void EscribirDetalle(pugi::xml_node califica) override;
    void WriteAnswers(pugi::xml_node respuestas) override;

private:
    bool FuncionCorrecta();

    TAzar* azar_ = nullptr;
    std::unique_ptr<TAzar> azarPropio_;
    std::string base_, funcion_, coordX_, coordY_, figura1_, figura2_, idOrden_;
    int modo_ = 0, imagenCorrecta_ = -1;
    TPanel pnlEcuacion_;
    uint32_t fondoEcuacion_ = 0;
    TRect pnlFigura1_, pnlFigura2_, pnlFigura3_;
    TPanelFormula pnlRespuesta1_, pnlRespuesta2_, pnlRespuesta3_, pnlRespuesta4_;
    std::string formula_, x_, y_;
    int seleccion_ = -1;
    std::string calificacion_ = "0";  // of the last grading
};

}  // namespace reactivos
