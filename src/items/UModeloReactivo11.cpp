/*
 * Grades a numeric-range item. LoadTipo reads four value texts and puts them in place of "#A" to
 * "#D" in the caption, instruction and question. It also reads the required closed range
 * RMin..RMax and the number of decimals. The single answer box's shown text mostrado_ is set by
 * Salir or RestoreAnswers through Caja().AlSalir. Each of them updates blancoEnCero_ first so the
 * formatting follows the new blank-on-zero rule. Calificar, EscribirDetalle and WriteAnswers all
 * read mostrado_.
 */
#include "UModeloReactivo11.h"

#include <algorithm>

#include "UTextos.h"
#include "UTiposReactivo.h"

namespace reactivos {

using uxml::FindChild;
using uxml::FindElement;
using uxml::ReadInt;
using uxml::ReadText;
using uxml::TErrorReactivo;

namespace {

double LimiteRequerido(pugi::xml_node raiz, const char* nombre) {
    // Throws only when the element is absent; an empty one is passed on to TextToFloat.
    if (!FindChild(nombre, raiz)) throw TErrorReactivo(std::string("item document has no ") + nombre);
    return uxml::TextToFloat(ReadText(raiz, nombre));
}

}  // namespace

std::string TModeloReactivo11::PonValores(std::string texto, const std::array<std::string, 4>& valores) {
    const char* marcas[] = {"#A", "#B", "#C", "#D"};
    // Marks are replaced in order A to D, so a value inserted earlier can be rewritten later: A =
    // "#B" with B = "5" turns "#A" into "5".
    for (int i = 0; i < 4; ++i) texto = ReemplazaTodo(std::move(texto), marcas[i], valores[i]);
    return texto;
}

void TModeloReactivo11::LoadTipo(pugi::xml_node raiz) {
    const char* nombres[] = {"Variable_A", "Variable_B", "Variable_C", "Variable_D"};
    for (int i = 0; i < 4; ++i) variables_[i] = ReadText(raiz, nombres[i]);
    // The caption gets the value texts as well.
    respuesta_ = PonValores(ReadText(raiz, "Respuesta"), variables_);
    rMin_ = LimiteRequerido(raiz, "RMin");
    rMax_ = LimiteRequerido(raiz, "RMax");
    base_ = PonValores(ReemplazaTodo(ReadText(raiz, "Base"), "<p>&nbsp;</p>", ""), variables_);
    pregunta_ = PonValores(ReemplazaTodo(ReadText(raiz, "Pregunta"), "<p>&nbsp;</p>", ""), variables_);
    pnlPregunta_ = LeerPanel(raiz, "pantalla/pnlPregunta");
    pnlReferencia_ = LeerRect(raiz, "pantalla/pnlReferencia");
    imagenReferencia_ = ReadText(raiz, "arch_imagen");
    pnlRespuesta_.panel = LeerPanel(raiz, "pantalla/pnlRespuesta");
    pnlRespuesta_.anchoLetrero = ReadInt(raiz, "pantalla/pnlRespuesta/AnchoLetrero");
    // Beyond what a box can show, the places add nothing.
    decimales_ = std::clamp(ReadInt(raiz, "Decimales"), 0, 15);
    blancoEnCero_ = true;
    mostrado_.clear();
}

TCajaNumerica TModeloReactivo11::Caja() const {
    TCajaNumerica c;
    c.modo = TModoNumerico::Flotante;
    c.decimales = decimales_;
    // With 2 decimals the box holds 6 + 2 + 2 = 10 characters.
    c.capacidad = kDigitosEnteros + decimales_ + 2;
    c.blancoEnCero = blancoEnCero_;
    return c;
}

bool TModeloReactivo11::RestoreAnswers(pugi::xml_node raiz) {
    const pugi::xml_node valores = FindElement("respuestas/Valores", raiz);
    if (!valores) return false;
    pugi::xml_node primero = valores.first_child();
    while (primero && primero.type() != pugi::node_element) primero = primero.next_sibling();
    const std::string valor = primero ? uxml::OwnValue(primero) : std::string();
    // The flag is set before Caja() is called, so a saved zero stays visible.
    blancoEnCero_ = !(valor == "0" || valor == "0.00");
    mostrado_ = Caja().AlSalir(valor);
    return true;
}

void TModeloReactivo11::Salir(const std::string& tecleado) {
    // A text without "0" blanks a zero. A text that contains "0" and is zero shows it. One like
    // "10" leaves the flag alone.
    if (tecleado.find('0') == std::string::npos)
        blancoEnCero_ = true;
    else if (TCajaNumerica::Numero(tecleado) == 0)
        blancoEnCero_ = false;
    mostrado_ = Caja().AlSalir(tecleado);
}

TCalificacion TModeloReactivo11::Calificar() {
    TCalificacion c;
    c.total = 1;
    const double numero = TCajaNumerica::Numero(mostrado_);
    // A blank box never counts, even when 0 lies in the range. With RMin 1.5 and RMax 2.5, both
    // 1.5 and 2.5 are right.
    const bool dentro = !Recorta(mostrado_).empty() && rMin_ <= numero && numero <= rMax_;
    c.score = dentro ? Puntos() : 0;
    // correctas is the truncated score: 1 point gives 1, but 0.5 points give 0.
    c.correctas = static_cast<int>(c.score);
    return c;
}

void TModeloReactivo11::EscribirDetalle(pugi::xml_node califica) {
    const char* nombres[] = {"VARIABLE_A", "VARIABLE_B", "VARIABLE_C", "VARIABLE_D"};
    for (int i = 0; i < 4; ++i) uxml::AppendCData(califica, nombres[i], variables_[i]);
    uxml::AppendText(califica, "RANGO_MIN", uxml::FormatNumber(rMin_));
    uxml::AppendText(califica, "RANGO_MAX", uxml::FormatNumber(rMax_));
    // The shown text is reported as it is, not as a parsed number.
    uxml::AppendText(califica, "RESPUESTA", mostrado_);
}

void TModeloReactivo11::WriteAnswers(pugi::xml_node respuestas) {
    // A single valor element is written, which is what RestoreAnswers reads back.
    uxml::AppendText(respuestas.append_child("Valores"), "valor", mostrado_);
}

}  // namespace reactivos

REGISTRA_MODELO(11, reactivos::TModeloReactivo11)
