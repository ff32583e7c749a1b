// Item type 22, equation: the examinee types a formula in x (and y), shown
// typeset as he types; it is graded by its values at sample points and, by
// the answer mode, by its numbers, its shape or its being an equation.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "UAzar.h"
#include "UModeloFormulas.h"

namespace reactivos {

class TModeloReactivo22 : public TModeloReactivo {
public:
    TModeloReactivo22();
    ~TModeloReactivo22() override;

    // The exam's random source for the sample points; none: one of the
    // model's own.
    void SetAzar(TAzar* azar) { azar_ = azar; }

    const std::string& Base() const { return base_; }
    const std::string& Problema() const { return problema_; }
    const std::string& Ecuacion() const { return ecuacion_; }
    bool MuestraEcuacion() const { return muestraEcuacion_ == "S"; }
    int Modo() const { return modo_; }
    const std::string& Imagen() const { return imagen_; }
    const TPanel& PanelProblema() const { return pnlProblema_; }
    const TPanel& PanelEcuacion() const { return pnlEcuacion_; }
    uint32_t FondoEcuacion() const { return fondoEcuacion_; }
    const TPanelFormula& PanelEntrada() const { return pnlRespuesta1_; }
    const TPanelFormula& PanelVista() const { return pnlRespuesta2_; }
    bool MuestraBotones() const { return muestraBotones_; }
    TRect PanelImagen() const { return pnlImagen_; }

    const std::string& Formula() const { return formula_; }
    void EscribeFormula(const std::string& texto) { formula_ = texto; }

    // The sample lists as they stand (drawn ones included).
    const std::string& ValoresX() const { return valoresX_; }
    const std::string& ValoresY() const { return valoresY_; }
    const std::string& ValoresFx() const { return valoresFx_; }

    // Evaluate(formula, value list): the result in fixed notation with 5
    // decimals; empty when either is empty or the evaluator refuses.
    static std::string Evalua(const std::string& formula, const std::string& valores);
    // Whether `formula` gives the expected values at every sample point.
    bool CompruebaMuestras(const std::string& formula) const;

protected:
    void LoadTipo(pugi::xml_node raiz) override;
    bool RestoreAnswers(pugi::xml_node raiz) override;
    TCalificacion Calificar() override;
    void EscribirDetalle(pugi::xml_node califica) override;
    void WriteAnswers(pugi::xml_node respuestas) override;

private:
    void SorteaMuestras();
    void CalculaEsperados(const std::string& referencia);
    bool Otorga();

    TAzar* azar_ = nullptr;
    std::unique_ptr<TAzar> azarPropio_;
    std::string base_, problema_, ecuacion_, muestraEcuacion_, idOrden_, imagen_;
    int modo_ = 0;
    std::string valoresX_, valoresY_, valoresFx_;
    std::vector<std::string> estructuras_;
    double tolerancia_ = 0;
    TPanel pnlProblema_, pnlEcuacion_;
    uint32_t fondoEcuacion_ = 0;
    TPanelFormula pnlRespuesta1_, pnlRespuesta2_;
    bool muestraBotones_ = false;
    TRect pnlImagen_;
    std::string formula_;
    std::string otorgado_ = "0";  // of the last grading
};

}  // namespace reactivos
