/*
 * Loads an area-selection item and grades the areas the examinee toggled. LoadTipo reads the
 * texts, panels and picture. LeerAreas then builds one TArea24 and one "0" selection entry per
 * area, so areas_ and seleccion_ stay the same length and share indices. AlternarArea and
 * RestoreAnswers change only the selection list, which Calificar reads and WriteAnswers saves in
 * area order.
 */
#include "UModeloReactivo24.h"

#include <map>

#include "UTiposReactivo.h"

namespace reactivos {

using uxml::FindChild;
using uxml::ReadText;
using uxml::TErrorReactivo;

void TModeloReactivo24::LoadTipo(pugi::xml_node raiz) {
    // Both lists are cleared because LeerAreas appends to them.
    areas_.clear();
    seleccion_.clear();
    base_ = ReadText(raiz, "base");
    texto_ = ReadText(raiz, "texto");
    pnlBase_ = LeerPanelConDefecto(raiz, "pantalla/pnlBase", {16, 40, 705, 73});
    pnlTexto_ = LeerPanelConDefecto(raiz, "pantalla/pnlTexto", {16, 136, 705, 73});
    imagen_ = ReadText(raiz, "arch_imagen");
    posImagen_ = LeerPanelConDefecto(raiz, "pantalla/pnlImagen", {80, 264, 417, 241}).rect;
    // Only the exact text "1" under this key, spelled as here, makes scoring dichotomous.
    dicotomica_ = ReadText(raiz, "dicotonica") == "1";
    // A broken area ends the list there; the areas read so far still work.
    try {
        LeerAreas(raiz);
    } catch (const TErrorReactivo&) {
    }
    LeerBotonPaginas(raiz);
}

void TModeloReactivo24::LeerAreas(pugi::xml_node raiz) {
    const pugi::xml_node lista = FindChild("areas", raiz);
    uint32_t color = 0;
    int n = 0;
    for (pugi::xml_node a : HijosElemento(lista)) {
        ++n;
        // Colour keys are numbered from 1 along with the areas. When the n-th key is missing, the
        // area keeps the previous area's colour: with Color1 set and Color2 absent, area 2 takes
        // area 1's colour. Before any key is found, the colour is 0.
        const std::string clave = "pantalla/pnlColor/Color" + std::to_string(n);
        if (uxml::FindElement(clave, raiz)) color = ColorDeConstante(ReadText(raiz, clave));
        TArea24 area;
        area.id = IdRequerido(a, "id");
        area.poligono = LeerPoligono(HijoRequerido(a, "poly"));
        area.correcta = ReadText(a, "correcta");
        area.grupo = ReadText(a, "grupo");
        if (area.grupo.empty()) area.grupo = "1";
        area.color = color;
        areas_.push_back(std::move(area));
        // Appended right after its area, so a throw on a later area cannot leave the two lists
        // with different lengths.
        seleccion_.push_back("0");
    }
}

bool TModeloReactivo24::RestoreAnswers(pugi::xml_node raiz) {
    const pugi::xml_node guardada = uxml::FindElement("respuestas/seleccion", raiz);
    if (!guardada) return false;
    // Entries beyond the areas are ignored; areas without an entry stay
    // unselected, so a short list never breaks grading.
    size_t i = 0;
    for (pugi::xml_node c : HijosElemento(guardada)) {
        if (i >= seleccion_.size()) break;
        seleccion_[i++] = uxml::OwnValue(c) == "1" ? "1" : "0";
    }
    return true;
}

void TModeloReactivo24::AlternarArea(int i) {
    if (i < 0 || i >= static_cast<int>(seleccion_.size())) return;
    seleccion_[i] = seleccion_[i] == "1" ? "0" : "1";
}

bool TModeloReactivo24::Seleccionada(int i) const {
    return i >= 0 && i < static_cast<int>(seleccion_.size()) && seleccion_[i] == "1";
}

TCalificacion TModeloReactivo24::Calificar() {
    struct Grupo {
        int correctas = 0, otras = 0, correctasSel = 0, incorrectasSel = 0;
    };
    std::vector<std::string> orden;
    std::map<std::string, Grupo> grupos;
    int total = 0, correctasSel = 0, incorrectasSel = 0;
    // First pass: records groups in the order they first appear and counts each group's right and
    // other areas; total counts right areas over all groups.
    for (const TArea24& a : areas_) {
        if (!grupos.contains(a.grupo)) orden.push_back(a.grupo);
        Grupo& g = grupos[a.grupo];
        if (a.correcta == "1") {
            ++g.correctas;
            ++total;
        } else {
            ++g.otras;
        }
    }
    for (size_t i = 0; i < areas_.size(); ++i) {
        if (seleccion_[i] != "1") continue;
        Grupo& g = grupos[areas_[i].grupo];
        // Selected areas that are neither "1" nor "0" count in no tally.
        if (areas_[i].correcta == "1") {
            ++g.correctasSel;
            ++correctasSel;
        } else if (areas_[i].correcta == "0") {
            ++g.incorrectasSel;
            ++incorrectasSel;
        }
    }
    TCalificacion c;
    c.total = total;
    c.correctas = correctasSel;
    c.incorrectas = incorrectasSel;
    if (dicotomica_) {
        // Wrong selections do not lower a dichotomous score, and an item with no right areas gives
        // all points even when nothing is selected.
        c.score = correctasSel == total ? Puntos() : 0;
    } else {
        // Each group is worth an equal share; a group with no right areas earns its share when
        // none of its wrong areas is selected. With 1 point and three groups, two complete groups
        // give 0.666…, stored as 0.67.
        const double valor = orden.empty() ? 0 : Puntos() / static_cast<double>(orden.size());
        double suma = 0;
        for (const std::string& nombre : orden) {
            const Grupo& g = grupos[nombre];
            if (g.correctasSel == g.correctas && g.incorrectasSel == 0) suma += valor;
        }
        c.decimalesFijos = 2;
        c.score = uxml::TextToFloat(uxml::FormatFixed(suma, 2));
    }
    return c;
}

void TModeloReactivo24::WriteAnswers(pugi::xml_node respuestas) {
    pugi::xml_node lista = respuestas.append_child("seleccion");
    for (const std::string& s : seleccion_) uxml::AppendText(lista, "seleccion", s);
}

}  // namespace reactivos

REGISTRA_MODELO(24, reactivos::TModeloReactivo24)
