/*
 * Implements the word-choice model. LoadTipo reads each text's tokens, draws each question token's
 * first wording, joins the paragraphs, and rewrites each question token's plain anchor into a
 * coloured one carrying that wording. Elegir and RestoreAnswers then find a token in parrafo_ by
 * rebuilding the exact anchor it was last written with, so each token's colour state and mostrada
 * must match the paragraph. Calificar compares shown wordings with the joined correct lists, and
 * WriteAnswers stores wordings and picks by token position, the order RestoreAnswers reads them
 * back in.
 */
#include "UModeloPalabras.h"

#include <chrono>

#include "UColor_Utils.h"
#include "UTextoTokens.h"
#include "UTiposReactivo.h"

namespace reactivos {

using uxml::FindChild;
using uxml::ReadInt;
using uxml::ReadText;
using uxml::TErrorReactivo;

namespace {

// The single character 20 stands for an em dash.
std::string ConRaya(std::string s) { return s == "\x14" ? std::string("\x97") : s; }

}  // namespace

std::string TModeloPalabras::Lista(const std::vector<std::string>& v) const {
    return tokens::Une(v, Separador());
}

std::string TModeloPalabras::ArchivoAudio(pugi::xml_node raiz) const {
    // The last text that names one decides.
    std::string archivo;
    if (const pugi::xml_node textos = FindChild("textos", raiz))
        uxml::PorCadaElemento(textos, [&](pugi::xml_node t) {
            const std::string a = uxml::ReadTextAt("arch_audio", t);
            if (!a.empty()) archivo = a;
        });
    return archivo;
}

void TModeloPalabras::LeerLayout(pugi::xml_node raiz) {
    rectFondo_ = Fondo().rect;
    pnlInstrucciones_ = PanelTexto();
    // These are set from the base panels and marked read before the try, so a successful read
    // keeps them and a failed one overwrites them below.
    layoutLeido_ = true;
    try {
        pnlParrafo_ = LeerPanel(raiz, "pantalla/pnlParrafo");
        const std::string p = "pantalla/pnlParrafo/";
        colorNormal_ = tokens::ColorRequerido(raiz, p + "FontColorNormal");
        colorContestada_ = tokens::ColorRequerido(raiz, p + "FontColorContestada");
        colorCajas_ = tokens::ColorRequerido(raiz, p + "ColorCajas");
        colorTitulo_ = tokens::ColorAmplio(ReadText(raiz, p + "FontColorTitulo"));
        const std::string m = "pantalla/pnlMenu/";
        menu_.ancho = ReadInt(raiz, m + "Ancho");
        menu_.largo = ReadInt(raiz, m + "Largo");
        menu_.espacioIzquierda = ReadInt(raiz, m + "EspacioIzquierda");
        menu_.espacioArriba = ReadInt(raiz, m + "EspacioArriba");
        menu_.inc = ReadInt(raiz, m + "Inc");
        if (uxml::FindElement(m + "Color", raiz))
            menu_.color = ucolor::ColorFromText(ReadText(raiz, m + "Color"));
        menu_.imagen = ReadText(raiz, m + "imagen");
        const std::string e = "pantalla/pnlElementos/";
        menu_.lineaAncho = ReadInt(raiz, e + "Ancho");
        menu_.lineaLargo = ReadInt(raiz, e + "Largo");
        menu_.fuente = LeerFuente(raiz, "pantalla/pnlElementos");
        if (uxml::FindElement(e + "ColorSel", raiz))
            menu_.colorSel = ucolor::ColorFromText(ReadText(raiz, e + "ColorSel"));
        // A throw from any key here abandons the rest; values already read, such as the colours,
        // stay set while the places fall back.
        LeerLayoutExtra(raiz);
    } catch (const TErrorReactivo&) {
        // The rest of the group is skipped; the fixed places stand in.
        layoutLeido_ = false;
        rectFondo_ = {0, 0, 800, 600};
        pnlInstrucciones_.rect = {8, 8, 700, 100};
        pnlInstrucciones_.fuente.color = 0;
        pnlParrafo_.rect = {8, 160, 700, 300};
        pnlParrafo_.fuente.color = 0;
    }
}

std::string TModeloPalabras::Inicial(const TTokenPalabra& t, TAzar& azar) const {
    std::vector<std::string> de;
    // For example, tipoSel_ 3 with two wrong values and one correct one draws over 3 slots, and
    // slot 2 is the correct one.
    switch (tipoSel_) {
        case 1:
            de = t.correctas;
            break;
        case 2:
            de = t.incorrectas;
            break;
        case 3:
            de = t.incorrectas;
            de.insert(de.end(), t.correctas.begin(), t.correctas.end());
            break;
        default:
            // No rule to draw by: the token keeps its own wording.
            return t.seleccion;
    }
    if (de.empty()) return std::string();
    return de[azar.Siguiente(static_cast<uint32_t>(de.size()))];
}

void TModeloPalabras::LoadTipo(pugi::xml_node raiz) {
    // A previous load's state is cleared, since parrafo_ is only appended to below.
    tokens_.clear();
    parrafo_.clear();
    idTexto_.clear();
    instrucciones_ = ReadText(raiz, "instrucciones");
    tipoSel_ = ReadInt(raiz, "tipo_sel_palabra");
    LeerLayout(raiz);

    const pugi::xml_node textos = uxml::Requerido(raiz, "textos", "item document");
    pugi::xml_node conPagina;
    uxml::PorCadaElemento(textos, [&](pugi::xml_node texto) {
        // This is overwritten by each text, so the last text's id is kept; conPagina likewise ends
        // as the last text that names a page.
        idTexto_ = uxml::ReadTextAt("id_texto", texto);
        if (!uxml::ReadTextAt("arch_pagina", texto).empty()) conPagina = texto;
        LeerTextoExtra(texto);
        uxml::Requerido(texto, "parrafo", "a text");
        // Each text draws from a source of its own unless the exam gave one.
        std::unique_ptr<TAzar> propia;
        if (!azar_)
            propia = std::make_unique<TAzarMT>(
                static_cast<uint32_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
        TAzar& azar = azar_ ? *azar_ : *propia;
        uxml::PorCadaElemento(uxml::Requerido(texto, "tokens", "a text"), [&](pugi::xml_node tk) {
            TTokenPalabra t;
            uxml::Requerido(tk, "id", "a token");
            t.id = ReadText(tk, "id");
            t.elegido = ReadText(tk, "elegido");
            t.seleccion = ConRaya(ReadText(tk, "seleccion"));
            if (const pugi::xml_node elementos = FindChild("elementos", tk))
                uxml::PorCadaElemento(elementos, [&](pugi::xml_node v) {
                    const std::string valor = ReadText(v, "valor");
                    const std::string correcta = ReadText(v, "correcta");
                    // With titles on, correcta 3 marks a menu title that is kept out of the
                    // options.
                    if (correcta == "3" && ConTitulos()) {
                        t.titulos.push_back(valor);
                        return;
                    }
                    t.opciones.push_back(valor);
                    // 1 marks a correct value and 0 a wrong one. With titles off, any other mark
                    // also counts as wrong; with titles on, such a value is an option in neither
                    // list.
                    if (correcta == "1")
                        t.correctas.push_back(valor);
                    else if (correcta == "0" || !ConTitulos())
                        t.incorrectas.push_back(valor);
                });
            // Tokens that are not questions keep no correct values, and this happens before the
            // variant completes the token.
            if (!t.Pregunta()) t.correctas.clear();
            CompletaToken(t);
            const std::string mostrar = ConRaya(ReadText(tk, "mostrar"));
            // A saved mostrar wins over the drawn wording; a non-question token otherwise shows
            // its own seleccion.
            if (!mostrar.empty())
                t.mostrada = mostrar;
            else
                t.mostrada = t.Pregunta() ? Inicial(t, azar) : t.seleccion;
            tokens_.push_back(std::move(t));
        });
        parrafo_ += ReadText(texto, "parrafo") + "<BR>";
    });
    if (conPagina && UsaPaginas()) LeerBotonPaginas(conPagina);

    // Anchors are rewritten only once all texts are joined. A question token's plain anchor
    // becomes a normal-colour one showing mostrada, and a token with elegido 0 loses its anchor
    // for bare text. Any other token keeps its plain anchor.
    for (const TTokenPalabra& t : tokens_) {
        const std::string plana = tokens::AnclaPlana(t.id, t.seleccion);
        if (t.Pregunta())
            tokens::ReemplazaTodo(parrafo_, plana, tokens::AnclaColor(t.id, colorNormal_, t.mostrada));
        else if (t.elegido == "0")
            tokens::ReemplazaTodo(parrafo_, plana, t.seleccion);
    }
}

bool TModeloPalabras::RestoreAnswers(pugi::xml_node raiz) {
    const pugi::xml_node selecciones = uxml::FindElement("respuestas/Selecciones", raiz);
    // No Selecciones means the item is unanswered; returning false also stops the base from
    // restoring the play count.
    if (!selecciones) return false;
    std::vector<std::string> guardadas;
    uxml::PorCadaElemento(selecciones, [&](pugi::xml_node s) { guardadas.push_back(uxml::ValorOCData(s)); });
    if (const pugi::xml_node visitados = uxml::FindElement("respuestas/Visitados", raiz)) {
        size_t i = 0;
        // Visits are matched to tokens by position, and entries beyond the token count are
        // ignored.
        uxml::PorCadaElemento(visitados, [&](pugi::xml_node v) {
            if (i < tokens_.size()) tokens_[i].visitado = uxml::OwnValue(v);
            ++i;
        });
    }
    for (size_t i = 0; i < tokens_.size(); ++i) {
        TTokenPalabra& t = tokens_[i];
        // Unvisited tokens, and those past the saved list, keep their load wording. A visited one
        // has its normal-colour anchor swapped for the answered colour with the saved wording.
        if (!t.Visitado() || i >= guardadas.size()) continue;
        tokens::ReemplazaTodo(parrafo_, tokens::AnclaColor(t.id, colorNormal_, t.mostrada),
                              tokens::AnclaColor(t.id, colorContestada_, guardadas[i]));
        t.mostrada = guardadas[i];
    }
    return true;
}

int TModeloPalabras::TokenDeEnlace(const std::string& destino) const {
    for (size_t i = 0; i < tokens_.size(); ++i)
        if (tokens_[i].id == destino && tokens_[i].Pregunta()) return static_cast<int>(i);
    return -1;
}

std::string TModeloPalabras::Titulo(int t) const {
    if (t < 0 || t >= static_cast<int>(tokens_.size())) return {};
    return tokens::Une(tokens_[t].titulos, '#');
}

std::string TModeloPalabras::TextoOpcion(const std::string& opcion) {
    return opcion == "&nbsp;" ? std::string("  ") : opcion;
}

void TModeloPalabras::Elegir(int t, int k) {
    if (t < 0 || t >= static_cast<int>(tokens_.size())) return;
    TTokenPalabra& tk = tokens_[t];
    // k counts from 1, so k 2 picks opciones[1]; an out-of-range token or choice is ignored.
    if (k < 1 || k > static_cast<int>(tk.opciones.size())) return;
    const std::string viejo =
        tokens::AnclaColor(tk.id, tk.Visitado() ? colorContestada_ : colorNormal_, tk.mostrada);
    const std::string& nueva = tk.opciones[k - 1];
    tokens::ReemplazaTodo(parrafo_, viejo, tokens::AnclaColor(tk.id, colorContestada_, nueva));
    tk.mostrada = nueva;
    // The pick is kept as text, so choice 2 stores "2" and the token now counts as visited.
    tk.visitado = std::to_string(k);
}

bool TModeloPalabras::Correcto(const TTokenPalabra& t) const {
    // Both sides pass through QuitaEspacios. With the single correct value casa, showing casa is
    // right; with two correct values and the '#' separator, only casa#mesa would match.
    return tokens::QuitaEspacios(t.mostrada) == tokens::QuitaEspacios(Lista(t.correctas));
}

TCalificacion TModeloPalabras::Calificar() {
    TCalificacion c;
    c.total = 0;
    for (const TTokenPalabra& t : tokens_) {
        if (!t.Pregunta()) continue;
        ++c.total;
        if (Correcto(t)) ++c.correctas;
    }
    // Skipping the division when none are correct also covers a text without question tokens,
    // where total is 0. For example, 3 of 4 right at 2 points gives 1.5 before RoundScore.
    c.score = c.correctas == 0 ? 0 : uxml::RoundScore(static_cast<double>(c.correctas) / c.total * Puntos());
    return c;
}

void TModeloPalabras::WriteAnswers(pugi::xml_node respuestas) {
    pugi::xml_node s = respuestas.append_child("Selecciones");
    // There is one entry per token, question or not, in token order, which is the position
    // RestoreAnswers matches by.
    for (const TTokenPalabra& t : tokens_) uxml::AppendCData(s, "seleccionado", t.mostrada);
    pugi::xml_node v = respuestas.append_child("Visitados");
    for (const TTokenPalabra& t : tokens_) uxml::AppendText(v, "visitado", t.visitado);
}

void TModeloReactivo4::EscribirDetalle(pugi::xml_node califica) {
    pugi::xml_node lista = califica.append_child("ELEMENTOS");
    for (const TTokenPalabra& t : Tokens()) {
        if (!t.Pregunta()) continue;
        pugi::xml_node e = lista.append_child("ELEMENTO");
        uxml::AppendText(e, "ID_TEXTO", IdTexto());
        uxml::AppendText(e, "ID", t.id);
        uxml::AppendCData(e, "TEXTO", t.seleccion);
        uxml::AppendCData(e, "CORRECTAS", Lista(t.correctas));
        uxml::AppendCData(e, "INCORRECTAS", Lista(t.incorrectas));
        uxml::AppendCData(e, "MOSTRADA", t.seleccion);
        // An unvisited token reports a single space as its selection.
        uxml::AppendCData(e, "SELECCIONADA", t.Visitado() ? t.mostrada : std::string(" "));
        uxml::AppendText(e, "CALIFICA", Correcto(t) ? "1" : "0");
    }
}

}  // namespace reactivos

REGISTRA_MODELO(4, reactivos::TModeloReactivo4)
