/*
 * Loads a type 3 item, reads its areas and builds one option and one record for each picture that
 * a visible area owns, in area order. The records are the only answer state: Colocar and Regresar
 * rewrite them, AreaDe and Correcta parse them through Campo and Indice, and WriteAnswers and
 * RestoreAnswers save and reload them as text. Record n belongs to option n because LoadTipo grows
 * both lists together. Calificar counts the right records and EscribirDetalle reports them per
 * option.
 */
#include "UModeloReactivo3.h"

#include <algorithm>

#include "UColor_Utils.h"
#include "UTiposReactivo.h"

namespace reactivos {

using uxml::FindChild;
using uxml::ReadInt;
using uxml::ReadText;
using uxml::TErrorReactivo;

namespace {

// Splits on '|' keeping empty fields: "1||3" gives "1", "" and "3", and an empty string gives one
// empty field.
std::vector<std::string> Campos(const std::string& registro) {
    std::vector<std::string> c;
    size_t inicio = 0;
    for (;;) {
        const size_t fin = registro.find('|', inicio);
        c.push_back(registro.substr(inicio, fin == std::string::npos ? std::string::npos : fin - inicio));
        if (fin == std::string::npos) return c;
        inicio = fin + 1;
    }
}

std::string Campo(const std::string& registro, size_t k) {
    const auto c = Campos(registro);
    // A missing field reads as empty, so short or malformed records never index out of range.
    return k < c.size() ? c[k] : std::string();
}

// An area index written in a record; -1 when it names no area.
int Indice(const std::string& texto, size_t areas) {
    try {
        const int i = uxml::TextToInt(texto);
        return i >= 0 && static_cast<size_t>(i) < areas ? i : -1;
    } catch (const TErrorReactivo&) {
        return -1;
    }
}

}  // namespace

void TModeloReactivo3::LoadTipo(pugi::xml_node raiz) {
    areas_.clear();
    opciones_.clear();
    registros_.clear();
    idReactivo_ = ReadText(raiz, "identificacion/id_reactivo");
    instrucciones_ = ReadText(raiz, "instrucciones");
    texto_ = ReadText(raiz, "texto");
    titulo_ = ReadText(raiz, "titulo_elementos");
    imagen_ = ReadText(raiz, "arch_imagen");
    const std::string estilo = ReadText(raiz, "ocultar_etiquetas");
    // Any value other than 1, 2 or 3, including a missing one, picks style 0.
    estilo_ = estilo == "1" ? 1 : estilo == "2" ? 2 : estilo == "3" ? 3 : 0;
    pnlTextoVersion_ = LeerPanel(raiz, "pantalla/pnlTextoVersion");
    pnlTitulo_ = LeerPanel(raiz, "pantalla/pnlTitulo");
    posImagen_ = LeerRect(raiz, "pantalla/pnlImagen");

    const std::string k = "pantalla/pnlOpciones/";
    TPanelOpciones3& po = pnlOpciones_;
    po.rect = {ReadInt(raiz, k + "x"), ReadInt(raiz, k + "y"), ReadInt(raiz, k + "Ancho"), ReadInt(raiz, k + "Largo")};
    // At least one column even when the count is absent or zero.
    po.columnas = std::max(1, ReadInt(raiz, k + "columnas"));
    po.opcionAncho = ReadInt(raiz, k + "OpcionAncho");
    po.opcionLargo = ReadInt(raiz, k + "OpcionLargo");
    po.espaciadoH = ReadInt(raiz, k + "EspaciadoH");
    po.espaciadoV = ReadInt(raiz, k + "EspaciadoV");
    po.anchoImg = ReadInt(raiz, k + "AnchoImg");
    po.largoImg = ReadInt(raiz, k + "LargoImg");
    po.fuente = LeerFuente(raiz, "pantalla/pnlOpciones");
    po.fuente.negrita = po.fuente.cursiva = po.fuente.subrayada = false;
    po.colorLinea = ucolor::ColorFromText(ReadText(raiz, k + "ColorLinea"));
    // Without a ColorVacio element the built-in default is used instead of reading an empty text.
    po.colorVacio = uxml::FindElement(k + "ColorVacio", raiz)
                        ? ucolor::ColorFromText(ReadText(raiz, k + "ColorVacio"))
                        : 0x404040;

    // i counts every area, shown or not, so an option's area indexes areas_ directly.
    int i = 0;
    for (pugi::xml_node a : HijosElemento(FindChild("areas", raiz))) {
        TArea3 area;
        area.titulo = ReadText(a, "titulo");
        area.visible = ReadText(a, "visible") == "1";
        area.id = IdRequerido(a, "id");
        area.poligono = LeerPoligono(HijoRequerido(a, "poly"));
        area.centro = Centro(area.poligono);
        if (area.visible) {
            const std::string img = ReadText(a, "imagen");
            // A single picture gives one option whose marker falls back to the grid picture;
            // otherwise the pairs imagen1a/imagen1b, imagen2a/imagen2b and so on are read until
            // the first empty "a" picture.
            if (!img.empty()) {
                const std::string marca = ReadText(a, "imagen2");
                opciones_.push_back({i, img, marca.empty() ? img : marca});
            } else {
                for (int n = 1;; ++n) {
                    const std::string ga = ReadText(a, "imagen" + std::to_string(n) + "a");
                    if (ga.empty()) break;
                    opciones_.push_back({i, ga, ReadText(a, "imagen" + std::to_string(n) + "b")});
                }
            }
            while (registros_.size() < opciones_.size()) registros_.push_back("0|-1|" + std::to_string(i));
        }
        areas_.push_back(std::move(area));
        ++i;
    }
    LeerBotonPaginas(raiz);
}

bool TModeloReactivo3::RestoreAnswers(pugi::xml_node raiz) {
    const pugi::xml_node guardadas = uxml::FindElement("respuestas/opciones", raiz);
    if (!guardadas) return false;
    size_t n = 0;
    // Records are copied by position without checks; extra ones are dropped and missing ones keep
    // their grid value, and AreaDe and Correcta cope with malformed text.
    for (pugi::xml_node c : HijosElemento(guardadas)) {
        if (n >= registros_.size()) break;
        registros_[n++] = uxml::OwnValue(c);
    }
    return true;
}

int TModeloReactivo3::AreaDe(int n) const {
    if (n < 0 || n >= static_cast<int>(registros_.size())) return -1;
    // Only a record marked placed has an area: "0|-1|2" gives -1.
    if (Campo(registros_[n], 0) != "1") return -1;
    return Indice(Campo(registros_[n], 1), areas_.size());
}

void TModeloReactivo3::Colocar(int n, int a) {
    if (n < 0 || n >= static_cast<int>(opciones_.size()) || a < 0 || a >= static_cast<int>(areas_.size())) return;
    // The own area is rewritten from the option rather than kept from the old record.
    registros_[n] = "1|" + std::to_string(a) + "|" + std::to_string(opciones_[n].area);
}

void TModeloReactivo3::Regresar(int n) {
    if (AreaDe(n) < 0) return;
    registros_[n] = "0|-1|" + std::to_string(opciones_[n].area);
}

bool TModeloReactivo3::Correcta(int n) const {
    // Expects n within the records. An empty own field falls back to n.
    std::string propio = Campo(registros_[n], 2);
    if (propio.empty()) propio = std::to_string(n);
    // The texts of the lying and own fields are compared, so a grid record "0|-1|i" never counts.
    return Campo(registros_[n], 1) == propio;
}

TCalificacion TModeloReactivo3::Calificar() {
    int correctas = 0;
    for (size_t n = 0; n < registros_.size(); ++n)
        if (Correcta(static_cast<int>(n))) ++correctas;
    TCalificacion c;
    c.total = static_cast<int>(registros_.size());
    c.correctas = correctas;
    // The total is every record: 3 of 4 right gives 0.75 of Puntos before rounding, and zero right
    // gives 0 without dividing.
    c.score = correctas == 0 ? 0 : uxml::RoundScore(static_cast<double>(correctas) / registros_.size() * Puntos());
    // For the item D_HC02 alone, a partial score drops to 0.
    if (idReactivo_ == "D_HC02" && c.score > 0 && c.score < 1) c.score = 0;
    return c;
}

void TModeloReactivo3::EscribirDetalle(pugi::xml_node califica) {
    // Each option is reported with its own area, so CALIFICA agrees with the
    // count of right options whatever the areas own.
    pugi::xml_node lista = califica.append_child("OPCIONES");
    for (size_t n = 0; n < registros_.size(); ++n) {
        pugi::xml_node o = lista.append_child("OPCION");
        // The own area uses the same fallback to n as Correcta; an index that names no area gives
        // empty ID and TEXTO.
        const int propia = Indice(Campo(registros_[n], 2).empty() ? std::to_string(n) : Campo(registros_[n], 2),
                                  areas_.size());
        uxml::AppendText(o, "ID", propia >= 0 ? areas_[propia].id : "");
        uxml::AppendCData(o, "TEXTO", propia >= 0 ? areas_[propia].titulo : "");
        const int destino = AreaDe(static_cast<int>(n));
        uxml::AppendText(o, "ID_DESTINO", destino >= 0 ? areas_[destino].id : "");
        uxml::AppendCData(o, "TEXTO_DESTINO", destino >= 0 ? areas_[destino].titulo : "");
        uxml::AppendText(o, "CALIFICA", Correcta(static_cast<int>(n)) ? "1" : "0");
    }
}

void TModeloReactivo3::WriteAnswers(pugi::xml_node respuestas) {
    pugi::xml_node lista = respuestas.append_child("opciones");
    // Records go out unchanged, in the form RestoreAnswers copies back.
    for (const std::string& r : registros_) uxml::AppendText(lista, "opcion", r);
}

}  // namespace reactivos

REGISTRA_MODELO(3, reactivos::TModeloReactivo3)
