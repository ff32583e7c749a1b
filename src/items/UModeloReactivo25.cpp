/*
 * Loads a table-marking item and grades the cells the examinee marked, row by row. LeerTabla reads
 * the document rows with their statement boxes and clickable cells, adding one unmarked entry to
 * marcas_ per clickable cell. It then reads the display order and builds esperadas_, the expected
 * marks of each displayed row. AlternarCelda and RestoreAnswers change marcas_, which Calificar
 * compares block by block with esperadas_ and WriteAnswers saves.
 */
#include "UModeloReactivo25.h"

#include "UTiposReactivo.h"

namespace reactivos {

using uxml::FindChild;
using uxml::ReadText;
using uxml::TErrorReactivo;

namespace {

// A colour the table draws with; a missing or unreadable one takes the
// table's own, so the rows still show.
uint32_t ColorTabla(pugi::xml_node raiz, const char* clave, uint32_t defecto) {
    try {
        return ColorDeConstante(ReadText(raiz, std::string("pantalla/pnlImagen/") + clave));
    } catch (const TErrorReactivo&) {
        return defecto;
    }
}

}  // namespace

void TModeloReactivo25::LoadTipo(pugi::xml_node raiz) {
    // Everything is cleared because LeerTabla appends. If LeerTabla throws, what was read so far
    // stays, and celdasPorRenglon_ can remain 0, in which case grading finds no right row.
    renglones_.clear();
    celdas_.clear();
    orden_.clear();
    esperadas_.clear();
    marcas_.clear();
    celdasPorRenglon_ = 0;
    base_ = ReadText(raiz, "base");
    texto_ = ReadText(raiz, "texto");
    pnlBase_ = LeerPanelConDefecto(raiz, "pantalla/pnlBase", {16, 40, 705, 73});
    pnlTexto_ = LeerPanelConDefecto(raiz, "pantalla/pnlTexto", {68, 130, 600, 284});
    imagen_ = ReadText(raiz, "arch_imagen");
    posImagen_ = LeerPanelConDefecto(raiz, "pantalla/pnlImagen", {80, 264, 417, 241}).rect;
    colorSobre_ = ColorTabla(raiz, "ColorMouseSobre", 0x00FFFF);
    colorTexto_ = ColorTabla(raiz, "ColorTexto", 0x000000);
    colorMarcada_ = ColorTabla(raiz, "ColorMarcada", 0xFF0000);
    // A broken row, cell or order entry ends the table's load there.
    try {
        LeerTabla(raiz);
    } catch (const TErrorReactivo&) {
    }
    LeerBotonPaginas(raiz);
}

void TModeloReactivo25::LeerTabla(pugi::xml_node raiz) {
    int r = 0;
    for (pugi::xml_node renglon : HijosElemento(FindChild("renglones", raiz))) {
        TRenglon25 row;
        // Each row needs descripcion, correctas and an Areas child; the row is stored before its
        // areas, so statement boxes attach to it through back().
        row.descripcion = HijoRequerido(renglon, "descripcion");
        row.correctas = HijoRequerido(renglon, "correctas");
        const pugi::xml_node areas = FindChild("Areas", renglon);
        if (!areas) throw TErrorReactivo("row has no Areas");
        renglones_.push_back(row);
        int posicion = 0;
        for (pugi::xml_node a : HijosElemento(areas)) {
            const std::string id = IdRequerido(a, "id");
            const std::string tipo = HijoRequerido(a, "tipo");
            const TPoligono poligono = LeerPoligono(HijoRequerido(a, "poly"));
            // Type 2 areas become statement boxes, and type 3 areas become clickable cells
            // numbered from 1 among the row's clickable cells only; other types are skipped.
            if (tipo == "2") {
                renglones_.back().textos.push_back(Limites(poligono));
            } else if (tipo == "3") {
                celdas_.push_back({id, poligono, r, ++posicion});
                marcas_.push_back("0");
            }
        }
        ++r;
    }
    // A comma list of 1-based document rows; a number outside 1 to the row count throws, and an
    // empty text gives no displayed rows.
    const std::string orden = ReadText(raiz, "orden_renglones");
    size_t inicio = 0;
    while (inicio < orden.size()) {
        size_t fin = orden.find(',', inicio);
        if (fin == std::string::npos) fin = orden.size();
        const int n = uxml::TextToInt(orden.substr(inicio, fin - inicio));
        if (n < 1 || n > static_cast<int>(renglones_.size())) throw TErrorReactivo("orden_renglones names no row");
        orden_.push_back(n);
        inicio = fin + 1;
    }
    if (renglones_.empty()) return;
    // Integer division: 3 rows with 12 clickable cells give 4 per row.
    celdasPorRenglon_ = static_cast<int>(celdas_.size() / renglones_.size());
    // For each displayed row, cell k is expected to be marked when the text of k occurs in
    // correctas: "1,3" with 4 cells gives 1,0,1,0. The test is by substring, so "12" also marks
    // cells 1 and 2.
    for (int n : orden_)
        for (int k = 1; k <= celdasPorRenglon_; ++k)
            esperadas_.push_back(renglones_[n - 1].correctas.find(std::to_string(k)) != std::string::npos ? "1"
                                                                                                          : "0");
}

std::string TModeloReactivo25::Enunciado(int p) const {
    // A p outside the display order gives empty text instead of indexing.
    if (p < 0 || p >= static_cast<int>(orden_.size())) return {};
    return renglones_[orden_[p] - 1].descripcion;
}

bool TModeloReactivo25::RestoreAnswers(pugi::xml_node raiz) {
    const pugi::xml_node guardada = uxml::FindElement("respuestas/seleccion", raiz);
    if (!guardada) return false;
    // Extra entries are ignored; cells without one stay unmarked.
    size_t i = 0;
    for (pugi::xml_node c : HijosElemento(guardada)) {
        if (i >= marcas_.size()) break;
        // Any saved value other than "1" restores as unmarked.
        marcas_[i++] = uxml::OwnValue(c) == "1" ? "1" : "0";
    }
    return true;
}

void TModeloReactivo25::AlternarCelda(int i) {
    if (i < 0 || i >= static_cast<int>(marcas_.size())) return;
    marcas_[i] = marcas_[i] == "1" ? "0" : "1";
}

bool TModeloReactivo25::Marcada(int i) const {
    return i >= 0 && i < static_cast<int>(marcas_.size()) && marcas_[i] == "1";
}

TCalificacion TModeloReactivo25::Calificar() {
    int correctos = 0;
    // Rows without clickable cells form no blocks: nothing there is right.
    if (celdasPorRenglon_ > 0) {
        const size_t n = static_cast<size_t>(celdasPorRenglon_);
        // The p-th block of n marks, in document cell order, is compared with the p-th displayed
        // row's expected marks. A trailing partial block is ignored, and a block past the end of
        // esperadas_ counts wrong.
        for (size_t b = 0; b + n <= marcas_.size(); b += n) {
            bool bien = true;
            for (size_t k = b; k < b + n; ++k)
                if (k >= esperadas_.size() || marcas_[k] != esperadas_[k]) bien = false;
            if (bien) ++correctos;
        }
    }
    TCalificacion c;
    c.total = static_cast<int>(renglones_.size());
    c.correctas = correctos;
    // The share is taken over document rows, not displayed ones: 3 right rows out of 4 with 2
    // points give 1.5.
    c.score = renglones_.empty() ? 0 : static_cast<double>(correctos) / renglones_.size() * Puntos();
    return c;
}

void TModeloReactivo25::WriteAnswers(pugi::xml_node respuestas) {
    pugi::xml_node lista = respuestas.append_child("seleccion");
    for (const std::string& s : marcas_) uxml::AppendText(lista, "seleccion", s);
}

}  // namespace reactivos

REGISTRA_MODELO(25, reactivos::TModeloReactivo25)
