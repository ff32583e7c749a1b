/*
 * Loads a chart item, puts the four item values into its instruction and problem texts, and grades
 * one typed number against a formula computed over those values. LoadTipo reads the panels, the
 * chart data and the texts, and clears the answer. Escribe and RestoreAnswers both pass the entry
 * through the same numeric box, so typed and restored answers compare alike. Calificar evaluates
 * the formula and keeps the correct value and the points as text, which EscribirDetalle then
 * records. WriteAnswers stores the single entry under Valores, where RestoreAnswers reads it back.
 */
#include "UModeloReactivo20.h"

#include <cmath>

#include "UColor_Utils.h"
#include "UEvaluador.h"
#include "UTextos.h"
#include "UTiposReactivo.h"

namespace reactivos {

using uxml::FindChild;
using uxml::FindElement;
using uxml::ReadInt;
using uxml::ReadText;
using uxml::TErrorReactivo;

namespace {

// Empty paragraphs "<p>&nbsp;</p>" are removed first. Then each marker #A to #D becomes the
// matching value, so "#A + #B" with values 3 and 5 gives "3 + 5".
std::string PonValores(std::string texto, const std::array<std::string, 4>& v) {
    texto = ReemplazaTodo(std::move(texto), "<p>&nbsp;</p>", "");
    const char* marcas[] = {"#A", "#B", "#C", "#D"};
    for (int i = 0; i < 4; ++i) texto = ReemplazaTodo(std::move(texto), marcas[i], v[i]);
    return texto;
}

}  // namespace

void TModeloReactivo20::LoadTipo(pugi::xml_node raiz) {
    pnlPregunta_ = LeerPanel(raiz, "pantalla/pnlPregunta");
    pnlRespuesta_ = LeerPanel(raiz, "pantalla/pnlRespuesta");
    anchoLetrero_ = ReadInt(raiz, "pantalla/pnlRespuesta/AnchoLetrero");
    const char* nombres[] = {"ID_Valor_A", "ID_Valor_B", "ID_Valor_C", "ID_Valor_D"};
    for (int i = 0; i < 4; ++i) valores_[i] = ReadText(raiz, nombres[i]);
    formula_ = ReadText(raiz, "Formula");
    instrucciones_ = PonValores(ReadText(raiz, "instrucciones"), valores_);
    problema_ = PonValores(ReadText(raiz, "Problema"), valores_);

    TGrafica20& g = grafica_;
    g = TGrafica20{};
    g.pastel = ReadInt(raiz, "tipo_grafica") == 2;
    const std::string k = "pantalla/pnlReferencia";
    g.rect = LeerRect(raiz, k);
    g.colorFondo = ucolor::ColorFromText(ReadText(raiz, k + "/ColorFondo"));
    // Checked before LeerFuente, so a chart without a font size stops the load with its own
    // message.
    if (!FindElement(k + "/FontSize", raiz)) throw TErrorReactivo("the chart has no FontSize");
    g.fuente = LeerFuente(raiz, k);
    g.maxY = ReadInt(raiz, "Max_Y");
    g.incrementoY = ReadInt(raiz, "incremento_Y");
    g.leyendaY = ReadText(raiz, "Leyenda_Y");
    g.nombreConjunto = ReadText(raiz, "nombre_conjunto");
    const pugi::xml_node elementos = FindChild("elementos", raiz);
    if (!elementos) throw TErrorReactivo("item document has no elementos");
    for (pugi::xml_node e = elementos.first_child(); e; e = e.next_sibling()) {
        // Text and comment nodes between the data are skipped. Each element datum must have all
        // four children, or the whole load throws.
        if (e.type() != pugi::node_element) continue;
        for (const char* hijo : {"ID_elemento", "Elemento", "Color", "valor"})
            if (!FindChild(hijo, e)) throw TErrorReactivo(std::string("a chart datum has no ") + hijo);
        TDato20 d;
        d.id = ReadText(e, "ID_elemento");
        d.elemento = ReadText(e, "Elemento");
        // Only the low 24 bits are kept, which drops any high byte of the stored colour.
        d.color = static_cast<uint32_t>(ReadInt(e, "Color")) & 0xFFFFFF;
        d.valor = ReadInt(e, "valor");
        g.datos.push_back(std::move(d));
    }
    textoRespuesta_ = ReadText(raiz, "texto_respuesta");
    textoLeyenda_ = ReadText(raiz, "texto_leyenda");
    // The answer and grading state are reset on each load, so a reloaded model starts unanswered.
    mostrado_.clear();
    correcto_.clear();
    puntosTexto_ = "0";
}

TCajaNumerica TModeloReactivo20::Caja() const {
    TCajaNumerica c;
    c.modo = TModoNumerico::Flotante;
    c.decimales = 2;
    c.blancoEnCero = true;
    return c;
}

bool TModeloReactivo20::RestoreAnswers(pugi::xml_node raiz) {
    const pugi::xml_node valores = FindElement("respuestas/Valores", raiz);
    if (!valores) return false;
    pugi::xml_node primero = valores.first_child();
    while (primero && primero.type() != pugi::node_element) primero = primero.next_sibling();
    // Non-element nodes before the first value are skipped. With no element child, the box is
    // given an empty string.
    mostrado_ = Caja().AlSalir(primero ? uxml::OwnValue(primero) : std::string());
    return true;
}

TCalificacion TModeloReactivo20::Calificar() {
    puntosTexto_ = "0";
    std::string lista;
    for (const std::string& v : valores_) {
        const std::string t = Recorta(v);
        // Only values that are numbers after trimming join the comma list, so a gap shifts later
        // values forward. For example, values "3", "", "5", "x" give "3,5".
        if (EsNumero(t)) lista += (lista.empty() ? "" : ",") + t;
    }
    // The rewritten formula is not kept: every grading starts from the
    // document's formula and records it, so grading twice writes the same.
    std::string formula = formula_;
    // When #A is absent, #C takes its place, and likewise #D for #B; then every "#" is stripped.
    // For example, "#C*#D" becomes "#A*#B" and then "A*B".
    if (formula.find("#A") == std::string::npos) formula = ReemplazaTodo(std::move(formula), "#C", "#A");
    if (formula.find("#B") == std::string::npos) formula = ReemplazaTodo(std::move(formula), "#D", "#B");
    formula = ReemplazaTodo(std::move(formula), "#", "");
    std::string resultado;
    try {
        resultado = EvaluaFormula(formula, lista);
    } catch (const TErrorEvaluador& e) {
        // The listener, when one is set, gets the evaluator's message before the grading itself
        // fails with a TErrorReactivo.
        if (avisoEvaluador) avisoEvaluador(e.what());
        throw TErrorReactivo(std::string("the formula could not be computed: ") + e.what());
    }
    correcto_ = uxml::FormatFixed(uxml::TextToFloat(resultado), 2);
    // Both sides are compared as two-decimal text. A result of 7.456 is kept as "7.46" and matches
    // an entry worth 7.46. An empty entry never earns points.
    if (!mostrado_.empty() && uxml::FormatFixed(TCajaNumerica::Numero(mostrado_), 2) == correcto_)
        puntosTexto_ = std::to_string(static_cast<long long>(std::trunc(Puntos())));
    TCalificacion c;
    c.total = 1;
    c.score = uxml::TextToFloat(puntosTexto_);
    c.correctasTexto = puntosTexto_;
    c.calificacionTexto = puntosTexto_;
    return c;
}

void TModeloReactivo20::EscribirDetalle(pugi::xml_node califica) {
    pugi::xml_node r = califica.append_child("RESPUESTAS").append_child("RESPUESTA");
    // The document's formula is recorded, not the rewritten one that was evaluated.
    uxml::AppendText(r, "FORMULA", formula_);
    const char* nombres[] = {"VARIABLE_A", "VARIABLE_B", "VARIABLE_C", "VARIABLE_D"};
    for (int i = 0; i < 4; ++i) uxml::AppendText(r, nombres[i], valores_[i]);
    uxml::AppendText(r, "VALOR_CORRECTO", correcto_);
    uxml::AppendText(r, "RESPUESTA", mostrado_);
    uxml::AppendText(r, "CALIFICA", puntosTexto_);
}

void TModeloReactivo20::WriteAnswers(pugi::xml_node respuestas) {
    uxml::AppendText(respuestas.append_child("Valores"), "valor", mostrado_);
}

}  // namespace reactivos

REGISTRA_MODELO(20, reactivos::TModeloReactivo20)
