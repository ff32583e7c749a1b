/*
 * Implements item type 18: tokens linked in paragraph text are placed into numbered polygon areas,
 * and tokens whose own area is a distractor are right only when left unplaced. LoadTipo reads the
 * layout, then the areas and texts, then colours each token's anchor in the paragraph. Colocar,
 * Regresar and RestoreAnswers change a token's placed area id and recolour. Calificar grades with
 * a share formula over own areas when all tokens share one group, and by whole groups otherwise.
 */
#include "UModeloReactivo18.h"

#include <map>

#include "UTextoTokens.h"
#include "UTiposReactivo.h"

namespace reactivos {

using uxml::FindChild;
using uxml::ReadInt;
using uxml::ReadText;
using uxml::TErrorReactivo;

namespace {

// Superscript tags as the rich text understands them, however the
// document wrote them.
void NormalizaSup(std::string& t) {
    // Lower-case and escaped forms become <SUP>; tags already written as <SUP> stay as they are.
    for (const char* de : {"<sup>", "&lt;sup&gt;", "&lt;SUP&gt;"}) tokens::ReemplazaTodo(t, de, "<SUP>");
    for (const char* de : {"</sup>", "&lt;/sup&gt;", "&lt;/SUP&gt;"}) tokens::ReemplazaTodo(t, de, "</SUP>");
}

uint32_t ColorToken(pugi::xml_node raiz, const std::string& clave) {
    // An unreadable colour becomes 0.
    return tokens::ColorAmplio(ReadText(raiz, clave)).value_or(0);
}

}  // namespace

void TModeloReactivo18::LoadTipo(pugi::xml_node raiz) {
    areas_.clear();
    tokens_.clear();
    parrafo_.clear();
    imagen_.clear();
    referencia_.clear();
    areasPropias_ = 0;
    instrucciones_ = ReadText(raiz, "instrucciones");
    // Only "1" makes the single-group grade all-or-nothing.
    dicotonica_ = ReadText(raiz, "dicotonica") == "1";
    // An error while building ends the building where it happened; the
    // answers are still restored over what was read.
    try {
        // If LeerLayout throws, no data is read; if LeerDatos throws, the areas and tokens read so
        // far stay.
        LeerLayout(raiz);
        LeerDatos(raiz);
    } catch (const TErrorReactivo&) {
    }
    try {
        // Colouring runs even after a failed build, over whatever paragraph and tokens exist.
        Colorear();
    } catch (const TErrorReactivo&) {
    }
}

void TModeloReactivo18::LeerLayout(pugi::xml_node raiz) {
    pnlParrafo_ = LeerPanel(raiz, "pantalla/pnlParrafo");
    posParrafo_ = pnlParrafo_.rect;
    const int w = ReadInt(raiz, "pantalla/pnlParrafoScroll/w"), h = ReadInt(raiz, "pantalla/pnlParrafoScroll/h");
    // A size below 1 hides that direction's scroll bar and takes the
    // label's own size.
    scrollH_ = w >= 1;
    scrollV_ = h >= 1;
    // With w = 0 the panel keeps its own width and shows no horizontal bar; with w = 300 it is 300
    // wide with the bar.
    posParrafo_.w = scrollH_ ? w : pnlParrafo_.rect.w;
    posParrafo_.h = scrollV_ ? h : pnlParrafo_.rect.h;
    colorNormal_ = ColorToken(raiz, "pantalla/pnlParrafo/FontColorNormal");
    colorContestada_ = ColorToken(raiz, "pantalla/pnlParrafo/FontColorContestada");
    posImagen_ = LeerRect(raiz, "pantalla/pnlImagen");
    posReferencia_ = LeerRect(raiz, "pantalla/pnlReferencia");
    fuenteElementos_ = LeerFuente(raiz, "pantalla/Elementos");
}

void TModeloReactivo18::LeerDatos(pugi::xml_node raiz) {
    for (pugi::xml_node a : HijosElemento(FindChild("areas", raiz))) {
        TArea18 area;
        // Area ids and token area ids must be integers; a non-number throws and ends the load
        // here.
        area.id = uxml::TextToInt(IdRequerido(a, "id"));
        area.poligono = LeerPoligono(HijoRequerido(a, "poly"));
        area.distractor = ReadText(a, "distractor") == "1";
        // Only an explicit "0" counts as an own area; a missing or other value makes the area
        // neither a distractor nor counted.
        if (ReadText(a, "distractor") == "0") ++areasPropias_;
        areas_.push_back(std::move(area));
    }
    for (pugi::xml_node texto : HijosElemento(FindChild("textos", raiz))) {
        const std::string img = ReadText(texto, "arch_imagen");
        // The last non-empty picture wins.
        if (!img.empty()) imagen_ = img;
        // The last text decides whether a reference picture shows.
        referencia_ = ReadText(texto, "arch_referencia");
        for (pugi::xml_node t : HijosElemento(FindChild("tokens", texto))) {
            TToken18 token;
            token.id = ReadText(t, "id");
            token.idTexto = IdRequerido(t, "id_texto");
            token.texto = ReadText(t, "texto");
            NormalizaSup(token.texto);
            token.idArea = uxml::TextToInt(IdRequerido(t, "id_area"));
            token.grupo = ReadText(t, "id_grupo");
            const int k = IndiceArea(token.idArea);
            // A token whose area id matches no area is treated as not a distractor.
            token.distractor = k >= 0 && areas_[k].distractor;
            tokens_.push_back(std::move(token));
        }
        std::string parrafo = ReadText(texto, "parrafo");
        NormalizaSup(parrafo);
        // Each text's paragraph is appended followed by a line break, so paragraphs join in
        // document order.
        parrafo_ += parrafo + "<BR>";
    }
}

int TModeloReactivo18::TokenDeEnlace(const std::string& destino) const {
    for (size_t i = 0; i < tokens_.size(); ++i)
        if (tokens_[i].id == destino) return static_cast<int>(i);
    return -1;
}

int TModeloReactivo18::IndiceArea(int id) const {
    for (size_t k = 0; k < areas_.size(); ++k)
        if (areas_[k].id == id) return static_cast<int>(k);
    return -1;
}

int TModeloReactivo18::AreaDe(int t) const {
    // The placed area is stored as an area id; this turns it back into an index, -1 for an id no
    // area has.
    if (t < 0 || t >= static_cast<int>(tokens_.size()) || tokens_[t].colocada == -1) return -1;
    return IndiceArea(tokens_[t].colocada);
}

void TModeloReactivo18::Colocar(int t, int k) {
    if (t < 0 || t >= static_cast<int>(tokens_.size()) || k < 0 || k >= static_cast<int>(areas_.size())) return;
    // Stores the area's id, not the index k.
    tokens_[t].colocada = areas_[k].id;
    Colorear();
}

void TModeloReactivo18::Regresar(int t) {
    if (t < 0 || t >= static_cast<int>(tokens_.size())) return;
    tokens_[t].colocada = -1;
    Colorear();
}

void TModeloReactivo18::Colorear() {
    for (const TToken18& t : tokens_) {
        // Anchors are found as exact text, so these forms must match what the paragraph holds.
        const std::string normal = tokens::AnclaColor(t.id, colorNormal_, t.texto);
        const std::string contestada = tokens::AnclaColor(t.id, colorContestada_, t.texto);
        if (t.colocada == -1) {
            // Two steps, so an unplaced token ends in the normal colour whether its anchor was
            // plain or marked as placed.
            tokens::ReemplazaTodo(parrafo_, contestada, tokens::AnclaPlana(t.id, t.texto));
            tokens::ReemplazaTodo(parrafo_, tokens::AnclaPlana(t.id, t.texto), normal);
        } else {
            // A placed token's anchor changes only from the normal colour.
            tokens::ReemplazaTodo(parrafo_, normal, contestada);
        }
    }
}

bool TModeloReactivo18::RestoreAnswers(pugi::xml_node raiz) {
    const pugi::xml_node guardadas = uxml::FindElement("respuestas/posiciones", raiz);
    if (!guardadas) return false;
    size_t i = 0;
    for (pugi::xml_node c : HijosElemento(guardadas)) {
        // Saved positions match tokens by order; extra positions are ignored and tokens past the
        // saved list keep their placement.
        if (i >= tokens_.size()) break;
        // A value that is not a number places nothing.
        try {
            // Values are not checked against the area ids.
            tokens_[i].colocada = uxml::TextToInt(uxml::OwnValue(c));
        } catch (const TErrorReactivo&) {
            tokens_[i].colocada = -1;
        }
        ++i;
    }
    Colorear();
    // True whenever the positions element exists, even if it is empty.
    return true;
}

bool TModeloReactivo18::Correcto(const TToken18& t) const {
    return t.distractor ? t.colocada == -1 : t.colocada == t.idArea;
}

TCalificacion TModeloReactivo18::Calificar() {
    struct Grupo {
        int tokens = 0, correctos = 0;
    };
    std::vector<std::string> orden;
    std::map<std::string, Grupo> grupos;
    int colocados = 0, propios = 0, correctos = 0;
    for (const TToken18& t : tokens_) {
        // Groups are kept in first-seen order; colocados counts every placed token, distractor
        // tokens included, while propios and correctos count own tokens only.
        if (!grupos.contains(t.grupo)) orden.push_back(t.grupo);
        Grupo& g = grupos[t.grupo];
        ++g.tokens;
        const bool bien = Correcto(t);
        if (bien) ++g.correctos;
        if (t.colocada != -1) ++colocados;
        if (!t.distractor) {
            ++propios;
            if (bien) ++correctos;
        }
    }
    double parte = 0;
    if (colocados > 0 && orden.size() == 1) {
        // Without an area that a token belongs to there is nothing to
        // share out: the item earns nothing instead of dividing by zero.
        const int a = areasPropias_;
        // e is the number of own areas with no own token; the formula counts them as right.
        const int e = a - propios;
        if (a > 0) {
            // More placed than own tokens takes the excess off: a = 4, propios = 4, correctos = 3,
            // colocados = 5 gives (4 + 0 + 3 - 5) / 4 = 0.5, while colocados = 3 gives 3 / 4 =
            // 0.75.
            parte = propios < colocados ? static_cast<double>(propios + e + correctos - colocados) / a
                                        : static_cast<double>(e + correctos) / a;
            if (parte < 0) parte = 0;
        }
        // All-or-nothing keeps only a full share.
        if (dicotonica_ && parte < 1) parte = 0;
    } else if (colocados > 0) {
        // Each group whose tokens are all right earns an equal share, so 3 of 4 groups gives 0.75;
        // with nothing placed the share stays 0 on either path.
        for (const std::string& nombre : orden)
            if (grupos[nombre].correctos >= grupos[nombre].tokens) parte += 1.0 / orden.size();
    }
    TCalificacion c;
    c.total = propios;
    c.correctas = correctos;
    c.incorrectas = propios - colocados;
    c.score = uxml::RoundScore(parte * Puntos());
    return c;
}

void TModeloReactivo18::EscribirDetalle(pugi::xml_node califica) {
    pugi::xml_node lista = califica.append_child("TEXTOS");
    for (const TToken18& t : tokens_) {
        pugi::xml_node x = lista.append_child("TEXTO");
        uxml::AppendText(x, "ID_PALABRA", t.id);
        uxml::AppendText(x, "ID_TEXTO", t.idTexto);
        uxml::AppendCData(x, "TEXTO", t.texto);
        uxml::AppendText(x, "ID_AREA", std::to_string(t.idArea));
        // AREA_SEL is the placed area id, -1 when unplaced.
        uxml::AppendText(x, "AREA_SEL", std::to_string(t.colocada));
        uxml::AppendText(x, "DISTRACTOR", t.distractor ? "1" : "0");
        uxml::AppendText(x, "CALIFICA", Correcto(t) ? "1" : "0");
    }
}

void TModeloReactivo18::WriteAnswers(pugi::xml_node respuestas) {
    pugi::xml_node lista = respuestas.append_child("posiciones");
    // One position per token in token order, as RestoreAnswers reads them back.
    for (const TToken18& t : tokens_) uxml::AppendText(lista, "posicion", std::to_string(t.colocada));
}

}  // namespace reactivos

// Binds item type 18 to this model through the registration macro.
REGISTRA_MODELO(18, reactivos::TModeloReactivo18)
