/*
 * Loads a phrase-selection item: texts whose paragraphs hold anchors, each anchor target being a
 * phrase with one or more group numbers. The examinee toggles phrases with Alterna, up to
 * cant_frases of them. Each change rebuilds the shown paragraph from the base one, marking the
 * selected anchors. Grading counts how many phrases of each group were selected. Full points need
 * exactly cant_textos complete groups, no partial one and a full selection; otherwise, unless the
 * item is dichotomous, the best group's share is given.
 */
#include "UModeloReactivo16.h"

#include <algorithm>
#include <array>

#include "StringData.h"
#include "UTextoTokens.h"
#include "UTiposReactivo.h"
#include "Win1252.h"

namespace reactivos {

using uxml::FindChild;
using uxml::ReadInt;
using uxml::ReadText;
using uxml::TErrorReactivo;

namespace {

// The group numbers of a phrase. A number that is no integer or lies
// outside -1 .. 19 makes the document unusable: it is refused when the item
// loads, before the examinee answers something that could then be neither
// graded nor saved.
std::vector<int> Grupos(const std::string& texto, const std::string& id) {
    // Each comma-separated field must parse once its spaces are removed; the message names the
    // phrase and its whole group text.
    std::vector<int> grupos;
    for (const std::string& campo : DivideRegistro(texto, ",")) {
        int g = 0;
        try {
            g = uxml::TextToInt(tokens::QuitaEspacios(campo));
        } catch (const TErrorReactivo&) {
            throw TErrorReactivo("phrase " + id + " has a group that is not a number: " + texto);
        }
        if (g < TModeloReactivo16::kGrupoMin || g > TModeloReactivo16::kGrupoMax)
            throw TErrorReactivo("phrase " + id + " has a group outside -1 .. 19: " + texto);
        grupos.push_back(g);
    }
    return grupos;
}

}  // namespace

// Puts lowercase anchor tags and href in upper case, drops line breaks and turns &nbsp; into
// spaces. The paragraph thus spells anchors one way whichever case the document used.
std::string NormalizaParrafo16(std::string html) {
    tokens::ReemplazaTodo(html, "<a", "<A");
    tokens::ReemplazaTodo(html, "href", "HREF");
    tokens::ReemplazaTodo(html, "</a>", "</A>");
    tokens::ReemplazaTodo(html, "\r", "");
    tokens::ReemplazaTodo(html, "\n", "");
    tokens::ReemplazaTodo(html, "&nbsp;", " ");
    return html;
}

void TModeloReactivo16::LoadTipo(pugi::xml_node raiz) {
    frases_.clear();
    seleccion_.clear();
    informe_.clear();
    parrafoBase_.clear();
    idTexto_.clear();
    instrucciones_ = ReadText(raiz, "instrucciones");
    pnlParrafo_ = LeerPanel(raiz, "pantalla/pnlParrafo");
    colorMarca_ = tokens::ColorRequerido(raiz, "pantalla/pnlParrafo/colorMarca");
    colorSeleccionado_ = tokens::ColorRequerido(raiz, "pantalla/pnlParrafo/FontcolorSeleccionado");
    cantTextos_ = ReadInt(raiz, "cant_textos");
    cantFrases_ = ReadInt(raiz, "cant_frases");
    // When dicotomico is absent the item counts as "N".
    dicotomico_ = FindChild("dicotomico", raiz) ? ReadText(raiz, "dicotomico") : std::string("N");

    uxml::PorCadaElemento(uxml::Requerido(raiz, "textos", "item document"), [&](pugi::xml_node texto) {
        // Each text overwrites idTexto_, so the last text's id is the one reported.
        idTexto_ = uxml::ReadTextAt("id_texto", texto);
        uxml::Requerido(texto, "parrafo", "a text");
        // The paragraphs of all texts are joined, each followed by "<BR>".
        parrafoBase_ += ReadText(texto, "parrafo") + "<BR>";
        uxml::PorCadaElemento(uxml::Requerido(texto, "frases", "a text"), [&](pugi::xml_node f) {
            TFrase16 frase;
            frase.id = uxml::ReadTextAt("id", f);
            frase.grupo = uxml::ReadTextAt("grupo", f);
            frase.grupos = Grupos(frase.grupo, frase.id);
            frases_.push_back(std::move(frase));
        });
    });

    // Normalised, stripped of span tags by QuitaEtiquetas, then normalised again.
    parrafoBase_ =
        NormalizaParrafo16(tokens::QuitaEtiquetas(NormalizaParrafo16(parrafoBase_), "<span", "</span>"));
    // The later of two anchors with the same target gives the wording.
    for (const tokens::TEnlace& e : tokens::Enlaces(parrafoBase_))
        for (TFrase16& f : frases_)
            if (f.id == e.destino) f.palabra = e.palabra;

    // Answers written directly into `respuestas` are the first selection;
    // a `selecciones` list replaces it when the answers are restored.
    if (const pugi::xml_node r = FindChild("respuestas", raiz))
        uxml::PorCadaElemento(r, [&](pugi::xml_node c) {
            // A "selecciones" child, in any letter case, is not taken as a selected id.
            if (!win1252::EqualsNoCase(c.name(), "selecciones")) seleccion_.push_back(uxml::ValorOCData(c));
        });
    LeerBotonPaginas(raiz);
    Repinta();
}

bool TModeloReactivo16::RestoreAnswers(pugi::xml_node raiz) {
    const pugi::xml_node selecciones = uxml::FindElement("respuestas/selecciones", raiz);
    if (!selecciones) return false;
    seleccion_.clear();
    uxml::PorCadaElemento(selecciones, [&](pugi::xml_node c) { seleccion_.push_back(uxml::ValorOCData(c)); });
    Repinta();
    return true;
}

void TModeloReactivo16::Repinta() {
    // Marks are put on the paragraph as first built, so an earlier mark never
    // has to be taken off again (a wording with tags of its own would not
    // survive that).
    parrafo_ = parrafoBase_;
    for (const std::string& id : seleccion_) {
        // An id with no phrase stays in the selection but puts no mark.
        const int f = FraseDeEnlace(id);
        if (f < 0) continue;
        const std::string& w = frases_[f].palabra;
        // Every plain anchor for this id is swapped for its marked form.
        tokens::ReemplazaTodo(parrafo_, tokens::AnclaPlana(id, w),
                              tokens::AnclaMarcada(id, colorMarca_, colorSeleccionado_, w));
    }
    parrafo_ = NormalizaParrafo16(std::move(parrafo_));
}

bool TModeloReactivo16::Seleccionada(const std::string& id) const {
    return std::find(seleccion_.begin(), seleccion_.end(), id) != seleccion_.end();
}

int TModeloReactivo16::FraseDeEnlace(const std::string& destino) const {
    for (size_t i = 0; i < frases_.size(); ++i)
        if (frases_[i].id == destino) return static_cast<int>(i);
    return -1;
}

// Returns false for an unknown id and for adding to a full selection; a removal always succeeds.
bool TModeloReactivo16::Alterna(const std::string& destino) {
    if (FraseDeEnlace(destino) < 0) return false;
    const auto it = std::find(seleccion_.begin(), seleccion_.end(), destino);
    if (it != seleccion_.end()) {
        seleccion_.erase(it);
    } else if (static_cast<int>(seleccion_.size()) < cantFrases_) {
        seleccion_.push_back(destino);
    } else {
        return false;  // a full selection must be reduced first
    }
    Repinta();
    return true;
}

TCalificacion TModeloReactivo16::Calificar() {
    // Counts per group, index g + 1 for g = -1 .. 19.
    std::array<int, kGrupoMax + 2> total{}, elegidas{};
    // G maps group -1 to index 0 and group 19 to index 20.
    auto G = [](int g) { return static_cast<size_t>(g + 1); };
    informe_.clear();
    for (const TFrase16& f : frases_) {
        const bool sel = Seleccionada(f.id);
        // For each phrase: whether it was selected, and whether it counts as right, which means
        // selected with a group text other than "-1".
        informe_.emplace_back(sel, sel && f.grupo != "-1");
        for (int g : f.grupos) {
            ++total[G(g)];
            if (sel) ++elegidas[G(g)];
        }
    }
    int completos = 0, incompletos = 0;
    // Only groups 1 to 19 count; groups -1 and 0 are never complete or incomplete.
    for (int g = 1; g <= kGrupoMax; ++g) {
        if (total[G(g)] == 0) continue;
        (elegidas[G(g)] == total[G(g)] ? completos : incompletos)++;
    }
    // For each group not fully chosen, every selected phrase that also belongs to another group is
    // taken off that group's count. Take groups 1 = {a, b} and 2 = {b, c} with a and b selected:
    // group 1 is complete, and group 2 drops to 0. The recount then counts only groups with some
    // selection left, so group 2 is neither complete nor incomplete.
    if (completos >= 1) {
        // A phrase shared with a complete group does not count for an
        // incomplete one.
        for (int g = 1; g <= kGrupoMax; ++g) {
            if (elegidas[G(g)] >= total[G(g)]) continue;
            for (const TFrase16& f : frases_)
                if (Seleccionada(f.id) && f.grupo != "-1" && f.grupo != "0" && f.grupos.size() >= 2 &&
                    std::find(f.grupos.begin(), f.grupos.end(), g) != f.grupos.end())
                    --elegidas[G(g)];
        }
        completos = incompletos = 0;
        for (int g = 1; g <= kGrupoMax; ++g) {
            if (total[G(g)] == 0) continue;
            if (elegidas[G(g)] == total[G(g)])
                ++completos;
            else if (elegidas[G(g)] > 0)
                ++incompletos;
        }
    }

    TCalificacion c;
    c.antesDeTotal = {{"ID_TEXTO", idTexto_}};
    c.total = cantFrases_;
    const int seleccionadas = static_cast<int>(seleccion_.size());
    double score = 0;
    // For example, with cant_textos 1, only group 1 complete and cant_frases phrases selected,
    // full points are given.
    if (completos == cantTextos_ && incompletos == 0 && seleccionadas == cantFrases_) {
        score = Puntos();
        c.correctas = cantFrases_;
    } else if (seleccionadas <= cantFrases_ && !Dicotomico()) {
        double mejor = -1;
        int cual = 0;
        for (int g = 1; g <= kGrupoMax; ++g) {
            if (total[G(g)] == 0) continue;
            const double parte = static_cast<double>(elegidas[G(g)]) / total[G(g)];
            if (parte > mejor) {
                mejor = parte;
                cual = g;
            }
        }
        if (mejor >= 0) {
            score = mejor * Puntos();
            c.correctas = elegidas[G(cual)];
        }
    }
    c.score = uxml::RoundScore(score);
    return c;
}

void TModeloReactivo16::EscribirDetalle(pugi::xml_node califica) {
    // Each field is written as it is: a wording may hold any character,
    // separators and leading "#" included.
    pugi::xml_node lista = califica.append_child("FRASES");
    for (size_t i = 0; i < frases_.size(); ++i) {
        const TFrase16& f = frases_[i];
        // Before any grading informe_ is short, and those phrases report 0 and 0.
        const auto [sel, marca] = i < informe_.size() ? informe_[i] : std::pair<bool, bool>{};
        pugi::xml_node e = lista.append_child("FRASE");
        uxml::AppendText(e, "ID", f.id);
        uxml::AppendCData(e, "TEXTO", f.palabra);
        uxml::AppendText(e, "GRUPO", f.grupo);
        uxml::AppendText(e, "SELECCIONADO", sel ? "1" : "0");
        uxml::AppendText(e, "CALIFICA", marca ? "1" : "0");
    }
}

void TModeloReactivo16::WriteAnswers(pugi::xml_node respuestas) {
    pugi::xml_node s = respuestas.append_child("selecciones");
    // Each selected id is written as a "categoria" element, in selection order.
    for (const std::string& id : seleccion_) uxml::AppendText(s, "categoria", id);
}

}  // namespace reactivos

REGISTRA_MODELO(16, reactivos::TModeloReactivo16)
