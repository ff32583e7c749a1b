/*
 * Loads a sequence item's texts and panel layout from its document, holds the examinee's typed
 * term, grades it and writes the answer and grading detail back. The term is right when, after
 * trimming, it equals the expected value. LoadTipo clears the answer and resets the awarded points
 * to "0". Calificar sets the points text that EscribirDetalle later writes, so the detail shows
 * the last grading.
 */
#include "UModeloReactivo13.h"

#include <cmath>

#include "UColor_Utils.h"
#include "UTextos.h"
#include "UTiposReactivo.h"

namespace reactivos {

using uxml::FindElement;
using uxml::ReadInt;
using uxml::ReadText;

// Upper-cases first and then cuts to kCapacidad, so "abcdefghi" becomes "ABCDEFG".
std::string TModeloReactivo13::Tecleado(std::string texto) {
    texto = MayusculasAscii(std::move(texto));
    if (texto.size() > kCapacidad) texto.resize(kCapacidad);
    return texto;
}

void TModeloReactivo13::LoadTipo(pugi::xml_node raiz) {
    // Deletes every empty paragraph "<p>&nbsp;</p>" from the three display texts. The expected
    // value is read raw and is only trimmed when it is compared.
    auto sinVacios = [&](const char* clave) { return ReemplazaTodo(ReadText(raiz, clave), "<p>&nbsp;</p>", ""); };
    base_ = sinVacios("base");
    problema_ = sinVacios("problema");
    sucesion_ = sinVacios("Sucesion");
    valor_ = ReadText(raiz, "valor");
    pnlProblema_ = LeerPanel(raiz, "pantalla/pnlProblema");
    pnlSucesion_ = LeerPanel(raiz, "pantalla/pnlSucesion");
    const std::string k = "pantalla/pnlRespuesta";
    TPanelRespuesta13& r = pnlRespuesta_;
    r.x = ReadInt(raiz, k + "/x");
    r.y = ReadInt(raiz, k + "/y");
    r.fuente = LeerFuente(raiz, k);
    r.leyenda = ReadText(raiz, k + "/TextoLeyenda");
    r.fuenteCaja.nombre = ReadText(raiz, k + "/CajaFontName");
    r.fuenteCaja.tamano = ReadInt(raiz, k + "/CajaFontSize");
    r.fuenteCaja.color = ucolor::ColorFromText(ReadText(raiz, k + "/CajaFontColor"));
    r.fuenteCaja.negrita = ReadInt(raiz, k + "/CajaFontBold") == 1;
    r.fuenteCaja.cursiva = ReadInt(raiz, k + "/CajaFontItalic") == 1;
    r.fuenteCaja.subrayada = ReadInt(raiz, k + "/CajaFontUnderline") == 1;
    r.cajaColor = ucolor::ColorFromText(ReadText(raiz, k + "/CajaColor"));
    // Cleared before reading so that a document without CajaColorBorde leaves no border colour
    // from an earlier load.
    r.cajaColorBorde.reset();
    if (uxml::FindElement(k + "/CajaColorBorde", raiz))
        r.cajaColorBorde = ucolor::ColorFromText(ReadText(raiz, k + "/CajaColorBorde"));
    // A fresh load starts unanswered and with zero points until it is graded.
    respuesta_.clear();
    puntosTexto_ = "0";
}

bool TModeloReactivo13::RestoreAnswers(pugi::xml_node raiz) {
    const pugi::xml_node valores = FindElement("respuestas/Valores", raiz);
    if (!valores) return false;
    // Skips text and comment children to reach the first element. With no element the answer is
    // empty, but the restore still counts as done.
    pugi::xml_node primero = valores.first_child();
    while (primero && primero.type() != pugi::node_element) primero = primero.next_sibling();
    respuesta_ = primero ? uxml::OwnValue(primero) : std::string();
    return true;
}

TCalificacion TModeloReactivo13::Calificar() {
    TCalificacion c;
    c.total = 1;
    // An empty answer never scores, even when the expected value is also empty.
    const bool bien = !respuesta_.empty() && Recorta(respuesta_) == Recorta(valor_);
    // Points are whole here; the text is the integer, as written.
    puntosTexto_ = bien ? std::to_string(static_cast<long long>(std::trunc(Puntos()))) : "0";
    // The score and both texts use the truncated points, so 2.7 points give a score of 2 and the
    // text "2".
    c.score = bien ? std::trunc(Puntos()) : 0;
    c.correctasTexto = puntosTexto_;
    c.calificacionTexto = puntosTexto_;
    return c;
}

void TModeloReactivo13::EscribirDetalle(pugi::xml_node califica) {
    pugi::xml_node r = califica.append_child("RESPUESTAS").append_child("RESPUESTA");
    uxml::AppendCData(r, "SUCESION", sucesion_);
    uxml::AppendText(r, "VALOR_CORRECTO", valor_);
    uxml::AppendText(r, "RESPUESTA", respuesta_);
    uxml::AppendText(r, "CALIFICA", puntosTexto_);
}

void TModeloReactivo13::WriteAnswers(pugi::xml_node respuestas) {
    uxml::AppendText(respuestas.append_child("Valores"), "valor", respuesta_);
}

}  // namespace reactivos

REGISTRA_MODELO(13, reactivos::TModeloReactivo13)
