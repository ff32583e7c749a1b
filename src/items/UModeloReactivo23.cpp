/*
 * Adds a reference text, a picture and its panel to the word-choice model, and counts a token
 * right when its shown word is one of its correct values. LoadTipo clears the extras, runs the
 * base load and then reads the reference box; LeerTextoExtra and LeerLayoutExtra fill the extras.
 * EscribirDetalle reports only question tokens.
 */
#include "UModeloReactivo23.h"

#include <algorithm>

#include "UTiposReactivo.h"

namespace reactivos {

void TModeloReactivo23::LoadTipo(pugi::xml_node raiz) {
    // Cleared first because LeerTextoExtra overwrites only with non-empty values; without this, an
    // item without them would keep values from an earlier load.
    textoRef_.clear();
    imagen_.clear();
    pnlImagen_ = {};
    TModeloPalabras::LoadTipo(raiz);
    const std::string k = "pantalla/pnlTexto_ref";
    referencia_.rect = LeerRect(raiz, k);
    referencia_.scrollW = uxml::ReadInt(raiz, k + "/scroll_w");
    referencia_.scrollH = uxml::ReadInt(raiz, k + "/scroll_h");
    referencia_.fuente = LeerFuente(raiz, k);
}

void TModeloReactivo23::LeerTextoExtra(pugi::xml_node texto) {
    // The last text that has them decides.
    const std::string ref = uxml::ReadText(texto, "texto_ref");
    if (!ref.empty()) textoRef_ = ref;
    const std::string img = uxml::ReadText(texto, "imagen");
    if (!img.empty()) imagen_ = img;
}

void TModeloReactivo23::LeerLayoutExtra(pugi::xml_node raiz) {
    pnlImagen_ = LeerRect(raiz, "pantalla/pnlImagen");
}

void TModeloReactivo23::CompletaToken(TTokenPalabra& t) const {
    // A question without a correct value: its own wording, when it is among
    // the wrong ones, is the correct one (and still a choice of the menu).
    if (!t.Pregunta() || !t.correctas.empty()) return;
    auto it = std::find(t.incorrectas.begin(), t.incorrectas.end(), t.seleccion);
    if (it == t.incorrectas.end()) return;
    t.correctas.push_back(t.seleccion);
    t.incorrectas.erase(it);
}

bool TModeloReactivo23::Correcto(const TTokenPalabra& t) const {
    return std::find(t.correctas.begin(), t.correctas.end(), t.mostrada) != t.correctas.end();
}

void TModeloReactivo23::EscribirDetalle(pugi::xml_node califica) {
    pugi::xml_node lista = califica.append_child("ELEMENTOS");
    for (const TTokenPalabra& t : Tokens()) {
        if (!t.Pregunta()) continue;
        pugi::xml_node e = lista.append_child("ELEMENTO");
        uxml::AppendText(e, "ID", t.id);
        // A token that was never visited is written as a single space instead of its shown word.
        uxml::AppendCData(e, "SELECCIONADA", t.Visitado() ? t.mostrada : std::string(" "));
        uxml::AppendText(e, "CALIFICA", Correcto(t) ? "1" : "0");
    }
}

}  // namespace reactivos

REGISTRA_MODELO(23, reactivos::TModeloReactivo23)
