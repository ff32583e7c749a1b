/*
 * Loads a type 26 item from its XML (layout panels and colours, the instructions, and the tokens
 * and phrases of every text) and then builds the shown text with Colorea. Tokens and phrases are
 * kept as two flat lists. A token's respuesta holds the id of the phrase placed on it, or "-1".
 * Colocar, Quitar and RestoreAnswers change only those respuesta values and then rerun Colorea, so
 * Texto() follows the current placements. Calificar compares respuesta with idFrase, and
 * WriteAnswers saves one respuesta per token in token order, the order RestoreAnswers reads back.
 */
#include "UModeloReactivo26.h"

#include "UColor_Utils.h"
#include "UTextoTokens.h"
#include "UTiposReactivo.h"

namespace reactivos {

using uxml::FindChild;
using uxml::ReadText;
using uxml::TErrorReactivo;

// Each child of textos overwrites the result, so only the last text's arch_audio survives; with no
// textos element the result is empty.
std::string TModeloReactivo26::ArchivoAudio(pugi::xml_node raiz) const {
    // The last text decides; a text without one leaves none.
    std::string archivo;
    if (const pugi::xml_node textos = FindChild("textos", raiz))
        uxml::PorCadaElemento(textos, [&](pugi::xml_node t) { archivo = uxml::ReadTextAt("arch_audio", t); });
    return archivo;
}

void TModeloReactivo26::LeerLayout(pugi::xml_node raiz) {
    // The background rect is taken from Fondo() first so a successful read keeps it; a failed read
    // replaces it with the fixed frame below.
    rectFondo_ = Fondo().rect;
    layoutLeido_ = true;
    try {
        pnlInst_ = LeerPanel(raiz, "pantalla/pnlInst");
        pnlTokens_ = LeerPanel(raiz, "pantalla/pnlTexto");
        colorNormal_ = tokens::ColorRequerido(raiz, "pantalla/pnlTexto/FontColorNormal");
        colorContestada_ = tokens::ColorRequerido(raiz, "pantalla/pnlTexto/FontColorContestada");
    } catch (const TErrorReactivo&) {
        // If any of the four reads fails, the panels switch to fixed places; values already read
        // before the failure, and the two token colours, keep whatever they held at that point.
        layoutLeido_ = false;
        rectFondo_ = {0, 0, 800, 600};
        pnlInst_.rect = {8, 8, 700, 100};
        pnlInst_.fuente.color = 0;
        pnlTokens_.rect = {8, 160, 700, 300};
        pnlTokens_.fuente.color = 0;
    }
    // The phrase list is read whatever happened above: without it the item
    // could not be answered at all.
    const std::string p = "pantalla/pnlParrafos";
    try {
        pnlFrases_.rect = LeerRect(raiz, p);
        pnlFrases_.fuente = LeerFuente(raiz, p);
    } catch (const TErrorReactivo&) {
        // A missing phrase rect is left empty, while the font keeps any value already read into
        // it.
        pnlFrases_.rect = {};
    }
    // These three colours are read outside the try, so they come from the document even when the
    // rect or font failed.
    pnlFrases_.colorContestada = ucolor::ColorFromText(ReadText(raiz, p + "/FontColorContestada"));
    pnlFrases_.colorSel = ucolor::ColorFromText(ReadText(raiz, p + "/FontColorSel"));
    pnlFrases_.colorFondo = ucolor::ColorFromText(ReadText(raiz, p + "/colorFondo"));
}

void TModeloReactivo26::LoadTipo(pugi::xml_node raiz) {
    // Clearing first makes a reload replace the lists and the base text rather than extend them.
    tokens_.clear();
    frases_.clear();
    textoBase_.clear();
    idTexto_.clear();
    LeerLayout(raiz);
    instrucciones_ = ReadText(raiz, "instrucciones");
    dicotomica_ = ReadText(raiz, "dicotomica");

    // Tokens and phrases of all texts go into the same two lists in document order, so an index
    // spans texts; idTexto_ ends as the id of the last text.
    uxml::PorCadaElemento(uxml::Requerido(raiz, "textos", "item document"), [&](pugi::xml_node texto) {
        idTexto_ = uxml::ReadTextAt("id_texto", texto);
        // Each text is followed by <BR>: texts "A" and "B" give "A<BR>B<BR>".
        textoBase_ += ReadText(texto, "texto") + "<BR>";
        if (const pugi::xml_node tk = FindChild("tokens", texto))
            uxml::PorCadaElemento(tk, [&](pugi::xml_node t) {
                // A new token starts with respuesta "-1", holding no phrase.
                TToken26 token;
                token.id = uxml::ReadTextAt("id", t);
                if (const pugi::xml_node s = FindChild("seleccion", t)) token.seleccion = uxml::ValorOCData(s);
                if (const pugi::xml_node f = FindChild("id_frase", t)) token.idFrase = uxml::ValorOCData(f);
                tokens_.push_back(std::move(token));
            });
        if (const pugi::xml_node fr = FindChild("frases", texto))
            uxml::PorCadaElemento(fr, [&](pugi::xml_node f) {
                TFrase26 frase;
                frase.id = uxml::ReadTextAt("id_frase", f);
                if (const pugi::xml_node t = FindChild("texto", f)) frase.texto = uxml::ValorOCData(t);
                frases_.push_back(std::move(frase));
            });
    });
    Colorea();
}

// Saved selections are matched to tokens by position: extra entries are dropped and tokens past
// the saved count keep "-1"; true is returned whenever selecciones exists.
bool TModeloReactivo26::RestoreAnswers(pugi::xml_node raiz) {
    const pugi::xml_node selecciones = uxml::FindElement("respuestas/selecciones", raiz);
    if (!selecciones) return false;
    size_t i = 0;
    uxml::PorCadaElemento(selecciones, [&](pugi::xml_node r) {
        if (i < tokens_.size()) tokens_[i].respuesta = uxml::ValorOCData(r);
        ++i;
    });
    Colorea();
    return true;
}

void TModeloReactivo26::Colorea() {
    // Starting from the untouched base each time keeps earlier colourings from piling up.
    texto_ = textoBase_;
    for (size_t t = 0; t < tokens_.size(); ++t) {
        const TToken26& tk = tokens_[t];
        const std::string normal = tokens::AnclaColor(tk.id, colorNormal_, tk.seleccion);
        // Every plain anchor of the token becomes a coloured one; the next step searches for
        // exactly this coloured anchor, so the two replacements must stay in this order.
        tokens::ReemplazaTodo(texto_, tokens::AnclaPlana(tk.id, tk.seleccion), normal);
        const int p = FraseEn(static_cast<int>(t));
        // A token holding a phrase then shows the phrase's text, in the answered colour, instead
        // of its own wording.
        if (p >= 0)
            tokens::ReemplazaTodo(texto_, normal,
                                  tokens::AnclaColor(tk.id, colorContestada_, frases_[p].texto));
    }
}

int TModeloReactivo26::TokenDeEnlace(const std::string& destino) const {
    // With duplicate ids the first token wins.
    for (size_t i = 0; i < tokens_.size(); ++i)
        if (tokens_[i].id == destino) return static_cast<int>(i);
    return -1;
}

int TModeloReactivo26::FraseEn(int t) const {
    // Only occupied tokens are looked up; a respuesta that names no phrase also gives -1.
    if (t < 0 || t >= static_cast<int>(tokens_.size()) || !tokens_[t].Ocupado()) return -1;
    for (size_t p = 0; p < frases_.size(); ++p)
        if (frases_[p].id == tokens_[t].respuesta) return static_cast<int>(p);
    return -1;
}

int TModeloReactivo26::TokenDe(int p) const {
    if (p < 0 || p >= static_cast<int>(frases_.size())) return -1;
    // The first token whose respuesta is this phrase's id.
    for (size_t t = 0; t < tokens_.size(); ++t)
        if (tokens_[t].respuesta == frases_[p].id) return static_cast<int>(t);
    return -1;
}

bool TModeloReactivo26::Colocar(int p, int t) {
    if (p < 0 || p >= static_cast<int>(frases_.size())) return false;
    // An occupied token refuses a new phrase; it must be cleared with Quitar first.
    if (t < 0 || t >= static_cast<int>(tokens_.size()) || tokens_[t].Ocupado()) return false;
    // Taking p off every token that holds it keeps each phrase on at most one token.
    for (TToken26& tk : tokens_)
        if (tk.respuesta == frases_[p].id) tk.respuesta = "-1";
    tokens_[t].respuesta = frases_[p].id;
    Colorea();
    return true;
}

bool TModeloReactivo26::Quitar(int t) {
    if (t < 0 || t >= static_cast<int>(tokens_.size()) || !tokens_[t].Ocupado()) return false;
    tokens_[t].respuesta = "-1";
    Colorea();
    return true;
}

TCalificacion TModeloReactivo26::Calificar() {
    TCalificacion c;
    c.total = 0;
    for (const TToken26& t : tokens_) {
        // Tokens expecting "0" are left out of total as well as correctas.
        if (!t.Cuenta()) continue;
        ++c.total;
        // Only the tokens that are counted can be right, so the share never
        // passes 1 even when a phrase is called "0".
        if (t.respuesta == t.idFrase) ++c.correctas;
    }
    // The zero check also covers a total of 0; 2 right of 3 counted gives 2/3 before Puntos and
    // rounding.
    double parte = c.correctas == 0 ? 0 : static_cast<double>(c.correctas) / c.total;
    // In dicotomic mode anything short of all right scores 0.
    if (Dicotomica() && parte < 1) parte = 0;
    c.score = uxml::RoundScore(parte * Puntos());
    return c;
}

void TModeloReactivo26::WriteAnswers(pugi::xml_node respuestas) {
    pugi::xml_node s = respuestas.append_child("selecciones");
    // One respuesta per token in token order, "-1" for an empty token.
    for (const TToken26& t : tokens_) uxml::AppendText(s, "respuesta", t.respuesta);
}

}  // namespace reactivos

REGISTRA_MODELO(26, reactivos::TModeloReactivo26)
