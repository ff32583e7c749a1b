/*
 * Grades a slope item: LoadTipo reads two integer points, a tolerance and the layout, and rejects
 * a vertical line. Three boxes (numerator, denominator, answer) share the state in texto_ and
 * blanco_. Escribe and RestoreAnswers fill that state, and Mostrado formats it through
 * Caja().AlSalir. Only the answer box is graded, against the slope rounded to two decimals.
 * Calificar stores puntosTexto_, which EscribirDetalle then reports, so grading has to come before
 * the detail.
 */
#include "UModeloReactivo10.h"

#include <cmath>

#include "UTextos.h"
#include "UTiposReactivo.h"

namespace reactivos {

using uxml::FindChild;
using uxml::FindElement;
using uxml::ReadInt;
using uxml::ReadText;
using uxml::TErrorReactivo;

void TModeloReactivo10::LoadTipo(pugi::xml_node raiz) {
    // Empty paragraphs are removed from the instruction text.
    base_ = ReemplazaTodo(ReadText(raiz, "base"), "<p>&nbsp;</p>", "");
    pnlReferencia_ = LeerRect(raiz, "pantalla/pnlReferencia");
    pnlRespuesta_ = LeerPanel(raiz, "pantalla/pnlRespuesta");
    if (!FindChild("rango_error", raiz)) throw TErrorReactivo("item document has no rango_error");
    error_ = uxml::TextToFloat(ReadText(raiz, "rango_error"));
    x1_ = ReadInt(raiz, "X1");
    y1_ = ReadInt(raiz, "Y1");
    x2_ = ReadInt(raiz, "X2");
    y2_ = ReadInt(raiz, "Y2");
    // A vertical line has no slope: the plane cannot be drawn nor the item graded.
    if (x1_ == x2_) throw TErrorReactivo("X1 equals X2: the line has no slope");
    imagen_ = ReadText(raiz, "arch_imagen");
    // Resets the boxes so a reload starts blank.
    texto_.fill({});
    blanco_.fill(true);
    puntosTexto_ = "0";
}

double TModeloReactivo10::Pendiente() const {
    // The differences are taken in int and then divided as doubles: points (1,2) and (3,7) give
    // 5/2 = 2.5.
    return static_cast<double>(y2_ - y1_) / static_cast<double>(x2_ - x1_);
}

// Points (0,0) and (3,1) give 0.333…, kept as 0.33.
double TModeloReactivo10::PendienteCorrecta() const { return uxml::RoundDecimal(Pendiente(), 16, kDecimales); }

TCajaNumerica TModeloReactivo10::Caja(int caja) const {
    TCajaNumerica c;
    c.modo = TModoNumerico::Decimal;
    c.decimales = kDecimales;
    // Capacity is 3 + 2 + 2 = 7 characters.
    c.capacidad = kDigitosEnteros + kDecimales + 2;
    c.formatea = false;
    // An index outside 0..2 falls back to blank-on-zero.
    c.blancoEnCero = Valida(caja) ? blanco_[caja] : true;
    return c;
}

void TModeloReactivo10::Escribe(int caja, const std::string& texto) {
    if (!Valida(caja)) return;
    // A typed zero is kept and shown; a text without "0" blanks a zero.
    if (texto.find('0') == std::string::npos)
        blanco_[caja] = true;
    else if (TCajaNumerica::Numero(texto) == 0)
        blanco_[caja] = false;
    texto_[caja] = texto;
}

std::string TModeloReactivo10::Mostrado(int caja) const {
    // An invalid index gives an empty string.
    return Valida(caja) ? Caja(caja).AlSalir(texto_[caja]) : std::string();
}

bool TModeloReactivo10::RestoreAnswers(pugi::xml_node raiz) {
    const pugi::xml_node valores = FindElement("respuestas/Valores", raiz);
    if (!valores) return false;
    int i = 0;
    // Only the first three element children are used; boxes without a saved value keep their
    // current text.
    for (pugi::xml_node c = valores.first_child(); c && i < 3; c = c.next_sibling()) {
        if (c.type() != pugi::node_element) continue;
        const std::string v = uxml::OwnValue(c);
        // A saved "0" or "0.00" means the examinee typed a zero, so the zero stays visible.
        blanco_[i] = !(v == "0" || v == "0.00");
        texto_[i] = v;
        ++i;
    }
    return true;
}

TCalificacion TModeloReactivo10::Calificar() {
    TCalificacion c;
    c.total = 1;
    const double correcta = PendienteCorrecta();
    const double respuesta = TCajaNumerica::Numero(Mostrado(kRespuesta));
    // The range is closed, and an answer of 0 or a blank box is never right. With a slope of 2.5
    // and a tolerance of 0.1, answers from 2.4 to 2.6 pass.
    const bool bien = respuesta != 0 && correcta - error_ <= respuesta && respuesta <= correcta + error_;
    // Points are truncated toward zero: 1.5 becomes 1.
    const long long puntos = static_cast<long long>(std::trunc(Puntos()));
    puntosTexto_ = bien ? std::to_string(puntos) : "0";
    c.score = bien ? static_cast<double>(puntos) : 0;
    c.correctasTexto = puntosTexto_;
    c.calificacionTexto = puntosTexto_;
    return c;
}

void TModeloReactivo10::EscribirDetalle(pugi::xml_node califica) {
    pugi::xml_node r = califica.append_child("RESPUESTAS").append_child("RESPUESTA");
    uxml::AppendText(r, "X1", std::to_string(x1_));
    uxml::AppendText(r, "Y1", std::to_string(y1_));
    uxml::AppendText(r, "X2", std::to_string(x2_));
    uxml::AppendText(r, "Y2", std::to_string(y2_));
    uxml::AppendText(r, "VALOR_CORRECTO", uxml::FormatNumber(PendienteCorrecta()));
    uxml::AppendText(r, "ERROR", uxml::FormatNumber(error_));
    // The answer is reported as the number parsed from the shown text.
    uxml::AppendText(r, "RESPUESTA", uxml::FormatNumber(TCajaNumerica::Numero(Mostrado(kRespuesta))));
    uxml::AppendText(r, "CALIFICA", puntosTexto_);
}

void TModeloReactivo10::WriteAnswers(pugi::xml_node respuestas) {
    pugi::xml_node valores = respuestas.append_child("Valores");
    // Writes the three boxes in the order RestoreAnswers reads them back.
    for (int i = 0; i < 3; ++i) uxml::AppendText(valores, "valor", Mostrado(i));
}

}  // namespace reactivos

REGISTRA_MODELO(10, reactivos::TModeloReactivo10)
