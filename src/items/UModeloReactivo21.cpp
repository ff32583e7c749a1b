/*
 * Loads and grades a function item in two answer modes. In mode 1 (Tipo_respuesta 1) the examinee
 * gives a point and picks a figure, each worth half the credit. In any other mode, the typed
 * formula must agree with the item's function on random inputs. LoadTipo reads the key, the
 * figures and the panels, and clears the answer. RestoreAnswers and WriteAnswers share the order
 * formula, x, y, selection. Calificar stores the points as text for EscribirDetalle.
 */
#include "UModeloReactivo21.h"

#include "UColor_Utils.h"
#include "UEvaluador.h"
#include "UFormulas.h"
#include "UTextos.h"
#include "UTiposReactivo.h"

namespace reactivos {

using uxml::ReadInt;
using uxml::ReadText;

TModeloReactivo21::TModeloReactivo21() = default;
TModeloReactivo21::~TModeloReactivo21() = default;

void TModeloReactivo21::LoadTipo(pugi::xml_node raiz) {
    base_ = TextoSinVacios(raiz, "base");
    funcion_ = TextoSinVacios(raiz, "Funcion");
    modo_ = ReadInt(raiz, "Tipo_respuesta");
    coordX_ = Recorta(ReadText(raiz, "COORD_X"));
    coordY_ = Recorta(ReadText(raiz, "COORD_Y"));
    figura1_ = ReadText(raiz, "figura1_imagen");
    figura2_ = ReadText(raiz, "figura2_imagen");
    idOrden_ = ReadText(raiz, "id_orden");
    // Outside mode 1 there is no correct figure, and -1 is recorded.
    imagenCorrecta_ = modo_ == 1 ? ReadInt(raiz, "Imagen_Correcta") : -1;

    pnlEcuacion_ = LeerPanelODefecto(raiz, "pantalla/pnlEcuacion", {145, 49, 209, 128});
    fondoEcuacion_ = ucolor::ColorFromText(ReadText(raiz, "pantalla/pnlEcuacion/ColorFondo"));
    pnlFigura1_ = LeerPanelODefecto(raiz, "pantalla/pnlFigura1", {40, 136, 233, 161}).rect;
    pnlFigura2_ = LeerPanelODefecto(raiz, "pantalla/pnlFigura2", {320, 136, 233, 161}).rect;
    // The third figure panel falls back to the first figure's rect rather than to a fixed default.
    pnlFigura3_ = LeerPanelODefecto(raiz, "pantalla/pnlFigura3", pnlFigura1_).rect;
    pnlRespuesta1_ = LeerPanelFormula(raiz, "pantalla/pnlRespuesta1", {160, 312, 289, 33});
    pnlRespuesta2_ = LeerPanelFormula(raiz, "pantalla/pnlRespuesta2", {160, 352, 401, 81});
    pnlRespuesta2_.texto = pnlRespuesta1_.texto;  // the formula entry's caption is the point entry's
    pnlRespuesta3_ = LeerPanelFormula(raiz, "pantalla/pnlRespuesta3", {160, 424, 393, 33});
    pnlRespuesta4_ = LeerPanelFormula(raiz, "pantalla/pnlRespuesta4", {160, 456, 401, 137});
    formula_.clear();
    x_.clear();
    y_.clear();
    seleccion_ = -1;
    calificacion_ = "0";
}

bool TModeloReactivo21::RestoreAnswers(pugi::xml_node raiz) {
    const pugi::xml_node valores = uxml::FindElement("respuestas/Valores", raiz);
    if (!valores) return false;
    const auto nodos = NodosDeValor(valores);
    // Values are taken by position, and missing ones come back empty.
    auto valor = [&](size_t i) { return i < nodos.size() ? ValorDeNodo(nodos[i]) : std::string(); };
    formula_ = valor(0);
    x_ = valor(1);
    y_ = valor(2);
    const std::string sel = Recorta(valor(3));
    seleccion_ = -1;
    // Only "0" or "1" counts as a selection. Anything else, including an empty value, leaves none
    // (-1).
    if (sel == "0" || sel == "1") seleccion_ = sel[0] - '0';
    return true;
}

std::string TModeloReactivo21::Evalua(const std::string& formula, const std::string& valores) {
    // An empty formula or value list gives an empty result, as does any exception from the
    // evaluator. FuncionCorrecta counts an empty result as a mismatch.
    if (formula.empty() || valores.empty()) return {};
    try {
        return EvaluaFormula(formula, valores);
    } catch (const std::exception&) {
        return {};
    }
}

bool TModeloReactivo21::FuncionCorrecta() {
    const std::string funcion = Recorta(funcion_);
    const std::string respuesta = Recorta(formula_);
    if (funcion.empty() || respuesta.empty()) return false;
    // The typed formula, with implicit products made explicit, must be at least as long as the
    // trimmed function. A shorter one fails before any evaluation.
    const std::string implicita = MultiplicacionImplicita(formula_);
    if (implicita.size() < funcion.size()) return false;
    if (!azar_) {
        // Without an injected generator, one seeded with 21 is created once and kept, so later
        // gradings continue its sequence.
        if (!azarPropio_) azarPropio_ = std::make_unique<TAzarMT>(21);
        azar_ = azarPropio_.get();
    }
    const std::string ref = FormaEvaluadorFuncion(funcion_);
    const std::string resp = FormaEvaluadorFuncion(implicita);
    // Three rows of three values from Entre(1, 20) feed both formulas. Every row must give exactly
    // equal numbers, so a single differing row fails the answer.
    for (int fila = 0; fila < 3; ++fila) {
        std::string lista;
        for (int k = 0; k < 3; ++k) lista += (k ? "," : "") + uxml::FormatNumber(azar_->Entre(1, 20));
        const std::string a = Evalua(ref, lista), b = Evalua(resp, lista);
        if (a.empty() || b.empty()) return false;
        if (uxml::TextToFloat(a) != uxml::TextToFloat(b)) return false;
    }
    return true;
}

TCalificacion TModeloReactivo21::Calificar() {
    double credito = 0;
    int bien = 0;
    if (modo_ == 1) {
        const std::string x = Recorta(x_), y = Recorta(y_);
        // Both coordinates must be non-blank and equal the key's text exactly to earn the first
        // half of the credit.
        if (!x.empty() && !y.empty() && x_ == coordX_ && y_ == coordY_) {
            credito = 0.5;
            bien = 1;
        }
        // seleccion_ counts from 0 and Imagen_Correcta from 1, so selection 1 matches
        // Imagen_Correcta 2.
        if (seleccion_ + 1 == imagenCorrecta_) {
            credito += 0.5;
            ++bien;
        }
    } else {
        bool correcta = false;
        try {
            // Any exception while checking counts as a wrong function instead of failing the
            // grading.
            correcta = FuncionCorrecta();
        } catch (const std::exception&) {
            correcta = false;
        }
        if (correcta) {
            credito = 1;
            bien = 1;
        }
    }
    TCalificacion c;
    c.total = modo_ == 1 ? 2 : 1;
    c.correctas = bien;
    // For example, 4 points with only the figure right gives 2.
    c.score = Puntos() * credito;
    calificacion_ = uxml::FormatNumber(c.score);
    return c;
}

void TModeloReactivo21::EscribirDetalle(pugi::xml_node califica) {
    pugi::xml_node r = califica.append_child("RESPUESTAS").append_child("RESPUESTA");
    uxml::AppendText(r, "ID", idOrden_);
    uxml::AppendText(r, "TIPO_RESPUESTA", std::to_string(modo_));
    uxml::AppendText(r, "FUNCION", funcion_);
    uxml::AppendText(r, "VARIABLE_X", coordX_);
    uxml::AppendText(r, "VARIABLE_Y", coordY_);
    uxml::AppendText(r, "GRAFICA_1", figura1_);
    uxml::AppendText(r, "GRAFICA_2", figura2_);
    uxml::AppendText(r, "GRAFICA_CORRECTA", std::to_string(imagenCorrecta_));
    uxml::AppendCData(r, "RESPUESTA_FUNCION", formula_);
    uxml::AppendCData(r, "RESPUESTA_X", x_);
    uxml::AppendText(r, "RESPUESTA_Y", y_);
    // Shifted to count from 1, so no selection is recorded as 0.
    uxml::AppendText(r, "RESPUESTA_GRAFICA", std::to_string(seleccion_ + 1));
    uxml::AppendText(r, "CALIFICA", calificacion_);
}

void TModeloReactivo21::WriteAnswers(pugi::xml_node respuestas) {
    pugi::xml_node v = respuestas.append_child("Valores");
    AgregaCData(v, formula_);
    uxml::AppendText(v, "valor", x_);
    uxml::AppendText(v, "valor", y_);
    uxml::AppendText(v, "valor", std::to_string(seleccion_));
}

}  // namespace reactivos

REGISTRA_MODELO(21, reactivos::TModeloReactivo21)
