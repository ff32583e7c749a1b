/*
 * Implements item type 17: it loads the groups, their words and the box layout into two lists of
 * "|" records, moves words between box slots when they are dropped, and grades each group box
 * against its expected words. LoadTipo builds the records that Slots, PonSlots and Campo then read
 * and rewrite. Soltar and SoltarEnCaja find a target slot and hand it to Mover, the only method
 * here that changes slots. RestoreAnswers replaces both record lists with saved ones and keeps
 * them only if they fit this item's shape. Calificar fills the report that EscribirDetalle writes,
 * so grading must come first.
 */
#include "UModeloReactivo17.h"

#include <algorithm>

#include "UColor_Utils.h"
#include "UTiposReactivo.h"

namespace reactivos {

using uxml::FindChild;
using uxml::ReadInt;
using uxml::ReadText;
using uxml::TErrorReactivo;

namespace {

// Splits texto into fields on "|"; the word and box records are built this way and read back
// through Field, which counts fields from 1 (field 2 of a box is its name).
TStringData Registro(const std::string& texto) {
    TStringData r;
    r.Delimitador = "|";
    ParseEstable(r, texto);
    return r;
}

// An element's own value; the element must be there.
std::string Propio(pugi::xml_node padre, const char* nombre, const std::string& donde) {
    const pugi::xml_node e = FindChild(nombre, padre);
    // A missing element aborts the load with the place named in donde, for example "group 3 has no
    // nombre element".
    if (!e) throw TErrorReactivo(donde + " has no " + nombre + " element");
    return uxml::OwnValue(e);
}

// Entries joined with "|" the way delimited text is written: an entry with a
// blank, a control character, a double quote or "|" is quoted (inner quotes
// doubled); a list whose only entry is empty is two double quotes.
std::string UneDelimitado(const std::vector<std::string>& v) {
    // For example {"a b", "c"} gives "a b" in quotes, then |c; an empty entry in a longer list is
    // written as nothing, and an empty list gives an empty string.
    if (v.size() == 1 && v[0].empty()) return "\"\"";
    std::string out;
    for (size_t i = 0; i < v.size(); ++i) {
        if (i) out += '|';
        const std::string& e = v[i];
        // Every byte up to the space counts, so tabs and newlines force quoting too; the unsigned
        // cast keeps bytes above 127 from counting as control characters.
        const bool cita = std::any_of(e.begin(), e.end(), [](char c) {
            return static_cast<unsigned char>(c) <= ' ' || c == '"' || c == '|';
        });
        if (!cita) {
            out += e;
            continue;
        }
        out += '"';
        for (char c : e) {
            // Each inner quote is written twice, so x"y becomes "x""y" with its outer quotes.
            if (c == '"') out += '"';
            out += c;
        }
        out += '"';
    }
    return out;
}

bool EsEntero(const std::string& t) {
    try {
        // TextToInt reports a non-integer by throwing TErrorReactivo; any other exception passes
        // through.
        uxml::TextToInt(t);
        return true;
    } catch (const TErrorReactivo&) {
        return false;
    }
}

}  // namespace

void TModeloReactivo17::LoadTipo(pugi::xml_node raiz) {
    // With instructions, the panel shows them and the text becomes reference text; without them,
    // the panel shows the text and there is no reference text.
    const std::string instrucciones = QuitaParrafosVacios(ReadText(raiz, "instrucciones"));
    const std::string texto = QuitaParrafosVacios(ReadText(raiz, "texto"));
    textoPanel_ = instrucciones.empty() ? texto : instrucciones;
    textoReferencia_ = instrucciones.empty() ? std::string() : texto;
    imagenReferencia_ = ReadText(raiz, "arch_imagen");
    pnlReferencia_ = LeerPanel(raiz, "pantalla/pnlReferencia");
    // Only the exact value "1" allows start-area words to be used many times.
    nveces_ = ReadText(raiz, "opciones_nveces") == "1";

    const std::string k = "pantalla/pnlElementos";
    ancho_ = ReadInt(raiz, k + "/Ancho");
    largo_ = ReadInt(raiz, k + "/Largo");
    imagenPalabras_ = ReadText(raiz, k + "/imagen1");
    color_ = LeerColorOGris(raiz, k + "/Color");
    fuentePalabras_ = LeerFuente(raiz, k);
    leyendaPalabras_ = LeerLeyenda(raiz, k);

    const pugi::xml_node grupos = FindChild("grupos", raiz);
    if (!grupos) throw TErrorReactivo("item document has no grupos element");
    cajas_.clear();
    palabras_.clear();
    nombres_.clear();
    struct TGrupo {
        std::string id, nombre, imagen;
    };
    std::vector<TGrupo> lista;
    std::vector<int> inicio;
    std::vector<std::string> vistas;
    // Each group needs id, nombre, arch_imagen and opciones, and each of its words needs id,
    // palabras and arch_imagen; any missing one throws.
    for (const pugi::xml_node g : Hijos(grupos)) {
        TGrupo gr{Propio(g, "id", "group"), "", ""};
        gr.nombre = Propio(g, "nombre", "group " + gr.id);
        gr.imagen = Propio(g, "arch_imagen", "group " + gr.id);
        const pugi::xml_node opciones = FindChild("opciones", g);
        if (!opciones) throw TErrorReactivo("group " + gr.id + " has no opciones element");
        for (const pugi::xml_node o : Hijos(opciones)) {
            const std::string id = Propio(o, "id", "word of group " + gr.id);
            if (!FindChild("palabras", o)) throw TErrorReactivo("word " + id + " has no palabras element");
            const std::string palabra = ValorDe(FindChild("palabras", o));
            const std::string imagen = Propio(o, "arch_imagen", "word " + id);
            // Only the first word of each wording stands in the start area.
            if (std::find(vistas.begin(), vistas.end(), palabra) == vistas.end())
                inicio.push_back(NumPalabras());
            vistas.push_back(palabra);
            // Word records are group id | word id | wording | empty | picture; NumPalabras() taken
            // before this push is the index this word gets, which is what inicio stores.
            palabras_.push_back(Registro(gr.id + "|" + id + "|" + palabra + "||" + imagen));
        }
        lista.push_back(gr);
    }
    std::vector<int> ordenado;
    // Each orden_opciones value is a 1-based position in inicio; non-numbers (read as 0) and
    // out-of-range values are dropped, and values may repeat. Values 2,1 with inicio {0,2} give
    // start slots 2,0. Without the element the start area holds no word.
    if (const pugi::xml_node orden = FindChild("orden_opciones", raiz))
        for (const pugi::xml_node o : Hijos(orden)) {
            const int v = EnteroO(uxml::OwnValue(o), 0);
            if (v >= 1 && v <= static_cast<int>(inicio.size()))
                ordenado.push_back(inicio[static_cast<size_t>(v - 1)]);
        }

    // Box records, with fields 4 to 8 from each box's layout keys.
    layout_.clear();
    maxSlots_ = 0;
    // One box per group plus box 0, the start area; layout keys Caja1 belong to the start area,
    // Caja2 to the first group, and so on.
    const size_t nCajas = lista.size() + 1;
    for (size_t b = 0; b < nCajas; ++b) {
        const std::string c = "pantalla/Caja" + std::to_string(b + 1);
        TCaja17 caja;
        caja.rect = {ReadInt(raiz, c + "/X"), ReadInt(raiz, c + "/Y"), ReadInt(raiz, c + "/Ancho"),
                     ReadInt(raiz, c + "/Largo")};
        caja.texto = ReadText(raiz, c + "/Texto");
        caja.estilo.imagen = ReadText(raiz, c + "/imagen");
        // Only the value 1 makes the box transparent.
        caja.estilo.transparente = ReadInt(raiz, c + "/Transparente") == 1;
        caja.estilo.fuente = LeerFuente(raiz, c);
        caja.estilo.leyenda = LeerLeyenda(raiz, c);
        caja.figura = {ReadInt(raiz, c + "/Figura_X"), ReadInt(raiz, c + "/Figura_Y")};
        layout_.push_back(caja);
        std::string id, nombre, imagen;
        if (b == 0) {
            // The start area takes the first group's id with "_INICIAL" appended ("_INICIAL" alone
            // without groups) and has no name or picture.
            id = (lista.empty() ? std::string() : lista[0].id) + "_INICIAL";
        } else {
            id = lista[b - 1].id;
            nombre = lista[b - 1].nombre;
            imagen = lista[b - 1].imagen;
        }
        // Only the start area gets initial slots; a group box, like an empty start area, starts
        // with the single empty slot "-1".
        const std::vector<int>& slots = b == 0 ? ordenado : std::vector<int>{};
        std::string s;
        for (int v : slots) s += (s.empty() ? "" : ",") + std::to_string(v);
        if (s.empty()) s = "-1";
        cajas_.push_back(Registro(id + "|" + nombre + "|" + imagen + "|" +
                                  std::to_string(ReadInt(raiz, c + "/Columnas")) + "|" +
                                  std::to_string(ReadInt(raiz, c + "/EspaciadoAncho")) + "|" +
                                  std::to_string(ReadInt(raiz, c + "/EspaciadoLargo")) + "|" +
                                  std::to_string(ReadInt(raiz, c + "/LargoEncabezado")) + "|" +
                                  std::to_string(ReadInt(raiz, c + "/Corrimiento")) + "|" + s));
        nombres_.push_back(nombre);
        // maxSlots_ is the longest slot list at load; Soltar and SoltarEnCaja never target a slot
        // past it.
        maxSlots_ = std::max(maxSlots_, static_cast<int>(Slots(static_cast<int>(b)).size()));
    }
}

TCaja17 TModeloReactivo17::Caja(int b) const {
    // Out of range gives a default TCaja17, so callers can pass any index.
    return b >= 0 && b < static_cast<int>(layout_.size()) ? layout_[static_cast<size_t>(b)] : TCaja17{};
}

std::string TModeloReactivo17::Leyenda(int b) const {
    const TCaja17 c = Caja(b);
    // An empty caption falls back to field 2, the group name; unlike Caja, b must index cajas_
    // here.
    return c.texto.empty() ? cajas_[static_cast<size_t>(b)].Field(2) : c.texto;
}

int TModeloReactivo17::Campo(int b, int f) const {
    // Non-numeric fields read as 0, so a missing Columnas or Corrimiento acts as 0.
    return EnteroO(cajas_[static_cast<size_t>(b)].Field(f), 0);
}

std::vector<int> TModeloReactivo17::Slots(int b) const {
    std::vector<int> v;
    // Entries that are not numbers read as -1, that is, as empty slots.
    for (const std::string& t : DivideRegistro(cajas_[static_cast<size_t>(b)].Field(9), ","))
        v.push_back(EnteroO(t, -1));
    return v;
}

void TModeloReactivo17::PonSlots(int b, const std::vector<int>& slots) {
    std::string s;
    for (int v : slots) s += (s.empty() ? "" : ",") + std::to_string(v);
    cajas_[static_cast<size_t>(b)].PutField(9, s);
}

TRect TModeloReactivo17::RectSlot(int b, int s) const {
    const TRect box = Caja(b).rect;
    // No columns at all is laid out as one column.
    const int C = std::max(1, Campo(b, 4));
    // GW and GH are the gaps between slots across and down, H the header height above the first
    // row.
    const int GW = Campo(b, 5), GH = Campo(b, 6), H = Campo(b, 7);
    // Slot 0 lies one row above the box in its last column.
    const int r = s >= 1 ? (s - 1) / C : -1, c = s >= 1 ? (s - 1) % C : C - 1;
    // Worked in LL so the sums cannot overflow int before Acota. With 3 columns, slot 5 is row 1,
    // column 1, so x = box.x + 5 + ancho_ + GW and y = box.y + H + largo_ + GH.
    return {Acota(LL{box.x} + 5 + LL{c} * (LL{ancho_} + GW)),
            Acota(LL{box.y} + H + LL{r} * (LL{largo_} + GH)), ancho_, largo_};
}

bool TModeloReactivo17::Mover(int b, int s, int d, int t) {
    const bool reuso = nveces_;
    auto origen = Slots(b);
    // Slots count from 1; s must name an existing slot of box b that holds a word.
    if (s < 1 || s > static_cast<int>(origen.size())) return false;
    const int palabra = origen[static_cast<size_t>(s - 1)];
    if (palabra < 0 || t < 1) return false;
    if (t == s && d == b) return false;
    // Slots up to the target box's Corrimiento are locked and take no word.
    if (t <= Campo(d, 8)) return false;
    // A move within one box works on one copy, so the removal and the placement see each other.
    auto destino = d == b ? origen : Slots(d);
    const bool libre = t > static_cast<int>(destino.size()) || destino[static_cast<size_t>(t - 1)] == -1;
    // An occupied slot is accepted only when a group box returns a word to a reusable start area,
    // where the word is not stored again.
    if (!(libre || (d == 0 && reuso && b != 0))) return false;
    // With reuse, taking from the start area leaves its word in place, so copies of it can be
    // placed many times.
    if (!reuso || b != 0) {
        origen[static_cast<size_t>(s - 1)] = -1;
        PonSlots(b, origen);
        if (d == b) destino = origen;
    }
    // With reuse, a word dropped on the start area is only removed from its group box.
    if (!reuso || d != 0) {
        // Re-reading the target picks up the removal just made when, with reuse, both are the same
        // group box.
        if (d != b || reuso) destino = Slots(d);
        // Placing past the end pads with empty slots: t = 4 on a 2-slot list puts -1 at 3 and the
        // word at 4.
        if (static_cast<int>(destino.size()) < t) destino.resize(static_cast<size_t>(t), -1);
        destino[static_cast<size_t>(t - 1)] = palabra;
        PonSlots(d, destino);
    }
    ultimo_ = {d, reuso && d == 0 ? 0 : t};
    return true;
}

bool TModeloReactivo17::Soltar(int b, int s, TPunto centro) {
    if (b < 0 || b >= NumCajas()) return false;
    int d = 0;
    while (d < NumCajas() && !ContieneSonda(Caja(d).rect, centro)) ++d;
    if (d == NumCajas()) return false;
    // Slot 0 is probed too, but Mover refuses t below 1, so a drop there changes nothing.
    for (int t = 0; t <= maxSlots_; ++t)
        if (ContieneSonda(RectSlot(d, t), centro)) return Mover(b, s, d, t);
    return false;
}

bool TModeloReactivo17::SoltarEnCaja(int b, int s, int d) {
    if (b < 0 || b >= NumCajas() || d < 0 || d >= NumCajas()) return false;
    // Tries slots after the locked ones up to maxSlots_, re-reading the slots each time; when
    // Mover refuses a candidate (same slot, empty source) the next one is tried.
    for (int t = std::max(1, Campo(d, 8) + 1); t <= maxSlots_; ++t) {
        const auto destino = Slots(d);
        const bool libre = t > static_cast<int>(destino.size()) || destino[static_cast<size_t>(t - 1)] == -1;
        if ((libre || (d == 0 && nveces_ && b != 0)) && Mover(b, s, d, t)) return true;
    }
    return false;
}

bool TModeloReactivo17::EstadoValido() const {
    // Without box records there is no loaded item to match.
    if (cajas_.empty()) return false;
    std::vector<int> usos(palabras_.size(), 0);
    for (int b = 0; b < NumCajas(); ++b)
        for (const std::string& t : DivideRegistro(cajas_[static_cast<size_t>(b)].Field(9), ",")) {
            // A non-number reads as -2, so it fails instead of passing as an empty slot.
            const int v = EnteroO(t, -2);
            if (v == -1) continue;
            if (v < 0 || v >= NumPalabras()) return false;
            ++usos[static_cast<size_t>(v)];
        }
    // Without reuse a word stands in one slot at most.
    return nveces_ || std::all_of(usos.begin(), usos.end(), [](int n) { return n <= 1; });
}

bool TModeloReactivo17::RestoreAnswers(pugi::xml_node raiz) {
    const pugi::xml_node categorias = uxml::FindElement("respuestas/Categorias", raiz);
    if (!categorias) return false;
    // Copies kept so a rejected restore leaves the loaded state as it was.
    const auto cajas = cajas_;
    const auto palabras = palabras_;
    cajas_ = LeeRegistros(categorias, "|");
    if (const pugi::xml_node elementos = uxml::FindElement("respuestas/Elementos", raiz))
        palabras_ = LeeRegistros(elementos, "|");
    // Records of another item leave this one unanswered.
    if (cajas_.size() != cajas.size() || palabras_.size() != palabras.size() || !EstadoValido()) {
        cajas_ = cajas;
        palabras_ = palabras;
        return false;
    }
    return true;
}

TCalificacion TModeloReactivo17::Calificar() {
    TCalificacion c;
    int contadas = 0, correctas = 0;
    reporte_.clear();
    // Box 0, the start area, is not graded.
    for (int b = 1; b < NumCajas(); ++b) {
        const TStringData& caja = cajas_[static_cast<size_t>(b)];
        const std::string id = caja.Field(1);
        // Corrimiento placeholders "-1" fill the locked leading positions and are skipped when
        // counting.
        std::vector<std::string> esperada(static_cast<size_t>(std::max(0, Campo(b, 8))), "-1");
        for (const TStringData& p : palabras_)
            if (p.Field(1) == id) esperada.push_back(p.Field(2));
        // Integers by value first, other ids after them as texts.
        std::stable_sort(esperada.begin(), esperada.end(), [](const std::string& x, const std::string& y) {
            // With one placeholder and ids 10, 3, a the order is -1, 3, 10, a; the placeholders,
            // being integer -1, come before non-negative ids and all non-integer ids.
            const bool ex = EsEntero(x), ey = EsEntero(y);
            if (ex && ey) return uxml::TextToInt(x) < uxml::TextToInt(y);
            if (ex != ey) return ex;
            return x < y;
        });
        // Each expected id becomes that word's wording, so any word with the same wording counts
        // as right in that slot.
        for (std::string& e : esperada) {
            if (e == "-1") continue;
            for (const TStringData& p : palabras_)
                if (p.Field(1) == id && p.Field(2) == e) {
                    e = p.Field(3);
                    break;
                }
        }
        std::vector<std::string> puesta;
        // A slot holding an index outside palabras_ counts as empty.
        for (int v : Slots(b)) puesta.push_back(v >= 0 && v < NumPalabras() ? Palabra(v) : "-1");
        // Both lists go through the same join and split, so they are compared in the form the
        // report shows.
        const std::string textoEsperado = UneDelimitado(esperada), textoPuesto = UneDelimitado(puesta);
        const auto e = DivideRegistro(textoEsperado, "|"), p = DivideRegistro(textoPuesto, "|");
        int cuenta = 0, bien = 0;
        for (size_t i = 0; i < e.size(); ++i) {
            if (e[i] == "-1") continue;
            ++cuenta;
            // An expected position past the end of the placed list counts as wrong.
            if ((i < p.size() ? p[i] : std::string()) == e[i]) ++bien;
        }
        // A group with no expected word stops grading with an error instead of dividing by zero.
        if (cuenta == 0) throw TErrorReactivo("group " + id + " has no word to grade");
        contadas += cuenta;
        correctas += bien;
        // Byte 172 separates the report fields, and EscribirDetalle splits on it; 2 of 3 right
        // writes the share 0.667.
        const std::string sep = "\xAC";
        reporte_.push_back(id + sep + caja.Field(2) + sep + textoEsperado + sep + textoPuesto + sep +
                           uxml::FormatFixed(static_cast<double>(bien) / cuenta, 3));
    }
    c.total = contadas;
    c.correctas = correctas;
    // contadas is 0 only when there are no group boxes, since every graded group adds at least
    // one.
    c.score = contadas == 0 ? 0 : uxml::RoundScore(static_cast<double>(correctas) / contadas * Puntos());
    return c;
}

void TModeloReactivo17::EscribirDetalle(pugi::xml_node califica) {
    // Reads reporte_ from the last Calificar; before any grading it writes an empty GRUPOS.
    pugi::xml_node grupos = califica.append_child("GRUPOS");
    for (const std::string& linea : reporte_) {
        TMyStringData d;
        d.Parse(linea, "\xAC");
        pugi::xml_node g = grupos.append_child("GRUPO");
        uxml::AppendText(g, "ID", d.Field(1));
        // The group's name is written as CDATA, so markup in it stays as text.
        uxml::AppendCData(g, "TEXTO", d.Field(2));
        uxml::AppendText(g, "ELEMENTOS", d.Field(3));
        uxml::AppendText(g, "SELECCION", d.Field(4));
        uxml::AppendText(g, "CALIFICA", d.Field(5));
    }
}

void TModeloReactivo17::WriteAnswers(pugi::xml_node respuestas) {
    // Writes both record lists as they stand, the form RestoreAnswers reads back.
    EscribeRegistros(respuestas, cajas_, palabras_);
}

}  // namespace reactivos

// Binds item type 17 to this model through the registration macro.
REGISTRA_MODELO(17, reactivos::TModeloReactivo17)
