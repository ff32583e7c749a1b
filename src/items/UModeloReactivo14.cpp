/*
 * Models a list-sorting item. It splits the document's LISTA into values, builds one "," record
 * for the start area and one per target box, and lays out their rectangles. Drops move value
 * indexes between box records through Slots and PonSlots: the start area takes any number, and an
 * occupied target box swaps. Grading reads the target boxes in order, joins their values and
 * compares them with the list sorted by numeric value. Restoring replaces the records and falls
 * back to the initial state when they do not fit the list.
 */
#include "UModeloReactivo14.h"

#include <algorithm>
#include <cmath>

#include "UTiposReactivo.h"

namespace reactivos {

using uxml::ReadInt;
using uxml::ReadText;
using uxml::TErrorReactivo;

// Skips leading bytes 1 to 32, then reads one value: either quoted, or up to the next blank or
// comma. It then skips blanks and one comma. For example `a, "b""c" d,` gives "a", `b"c`, "d" and
// "". Two adjacent commas yield an empty value between them.
std::vector<std::string> DivideLista(const std::string& s) {
    std::vector<std::string> v;
    size_t p = 0;
    const size_t n = s.size();
    auto blanco = [&](size_t i) { return i < n && s[i] >= 1 && s[i] <= ' '; };
    while (blanco(p)) ++p;
    while (p < n) {
        std::string valor;
        if (s[p] == '"') {
            ++p;
            while (p < n) {
                if (s[p] == '"') {
                    if (p + 1 < n && s[p + 1] == '"') {
                        valor += '"';
                        p += 2;
                        continue;
                    }
                    ++p;
                    break;
                }
                valor += s[p++];
            }
        } else {
            const size_t inicio = p;
            while (p<n&& static_cast<unsigned char>(s[p])> ' ' && s[p] != ',') ++p;
            valor = s.substr(inicio, p - inicio);
        }
        v.push_back(valor);
        while (blanco(p)) ++p;
        if (p < n && s[p] == ',') {
            // A trailing comma adds one final empty value, because the loop would otherwise end
            // without reading it.
            if (p + 1 == n) v.emplace_back();
            do ++p;
            while (blanco(p));
        }
    }
    return v;
}

// Quotes a value only when it holds a space, a comma or a double quote, doubling each quote
// inside. For example {"1/2", "a b"} gives `1/2,"a b"`. An empty value is written bare.
std::string UneLista(const std::vector<std::string>& valores) {
    std::string out;
    for (size_t i = 0; i < valores.size(); ++i) {
        if (i) out += ',';
        const std::string& v = valores[i];
        if (v.find_first_of(" ,\"") == std::string::npos) {
            out += v;
            continue;
        }
        out += '"';
        for (char c : v) {
            if (c == '"') out += '"';
            out += c;
        }
        out += '"';
    }
    return out;
}

// Splits at the first '/', so "3/4" gives 3 / 4 = 0.75. A zero denominator is refused here instead
// of dividing.
double ValorNumerico(const std::string& texto) {
    const size_t barra = texto.find('/');
    if (barra == std::string::npos) return uxml::TextToFloat(texto);
    const double den = uxml::TextToFloat(texto.substr(barra + 1));
    if (den == 0) throw TErrorReactivo("'" + texto + "' is a fraction with denominator 0");
    return uxml::TextToFloat(texto.substr(0, barra)) / den;
}

namespace {

TStringData Registro(const std::string& texto) {
    TStringData r;
    r.Delimitador = ",";
    ParseEstable(r, texto);
    return r;
}

}  // namespace

void TModeloReactivo14::LoadTipo(pugi::xml_node raiz) {
    textoPanel_ = QuitaParrafosVacios(ReadText(raiz, "base"));
    lista_ = ReadText(raiz, "LISTA");
    // The raw LISTA text is kept as well, because EscribirDetalle writes it unchanged.
    lista_valores_ = DivideLista(lista_);
    // An empty list would be "sorted" with no answer at all.
    if (lista_valores_.empty()) throw TErrorReactivo("LISTA holds no values");

    TLayout14& l = layout_;
    std::string k = "pantalla/pnlInicio";
    l.inicio = {ReadInt(raiz, k + "/x"), ReadInt(raiz, k + "/y"), ReadInt(raiz, k + "/Ancho"),
                ReadInt(raiz, k + "/Largo")};
    l.inicioColumnas = ReadInt(raiz, k + "/Columnas");
    l.inicioEspAncho = ReadInt(raiz, k + "/EspaciadoAncho");
    l.estiloInicio.imagen = ReadText(raiz, k + "/imagen");
    l.estiloInicio.transparente = ReadInt(raiz, k + "/Transparente") == 1;
    k = "pantalla/pnlFinal";
    l.finalX = ReadInt(raiz, k + "/x");
    l.finalY = ReadInt(raiz, k + "/y");
    l.finalAncho = ReadInt(raiz, k + "/Ancho");
    l.finalColumnas = ReadInt(raiz, k + "/Columnas");
    l.finalEspAncho = ReadInt(raiz, k + "/EspaciadoAncho");
    l.finalEspLargo = ReadInt(raiz, k + "/EspaciadoLargo");
    k = "pantalla/pnlCajas";
    l.cajaAncho = ReadInt(raiz, k + "/Ancho");
    l.cajaLargo = ReadInt(raiz, k + "/Largo");
    l.cajaColumnas = ReadInt(raiz, k + "/Columnas");
    l.cajaEspAncho = ReadInt(raiz, k + "/EspaciadoAncho");
    l.estiloCajas.imagen = ReadText(raiz, k + "/imagen");
    l.estiloCajas.transparente = ReadInt(raiz, k + "/Transparente") == 1;
    l.estiloCajas.fuente = LeerFuente(raiz, k);
    // The start area takes the target boxes' font, read just above.
    l.estiloInicio.fuente = l.estiloCajas.fuente;
    k = "pantalla/pnlElementos";
    l.elementosX = ReadInt(raiz, k + "/x");
    l.elementoAncho = ReadInt(raiz, k + "/Ancho");
    l.elementoLargo = ReadInt(raiz, k + "/Largo");
    l.imagen1 = ReadText(raiz, k + "/imagen1");
    l.imagen2 = ReadText(raiz, k + "/imagen2");
    l.fuenteElementos = LeerFuente(raiz, k);

    // Inicial must come first, because Distribuir sizes rects_ from cajas_.
    Inicial();
    Distribuir();
}

// Box 0 lists every value index in descending order, so n = 3 gives "0, ,1,2,1,0". Boxes 1 to n
// start empty as "k, ,1". Value i becomes "i+1,i+1,text,0".
void TModeloReactivo14::Inicial() {
    const int n = static_cast<int>(lista_valores_.size());
    valores_.clear();
    cajas_.clear();
    std::string inicio = "0, ,1";
    for (int i = n - 1; i >= 0; --i) inicio += "," + std::to_string(i);
    cajas_.push_back(Registro(inicio));
    for (int k = 1; k <= n; ++k) cajas_.push_back(Registro(std::to_string(k) + ", ,1"));
    for (int i = 0; i < n; ++i) {
        const std::string id = std::to_string(i + 1);
        valores_.push_back(Registro(id + "," + id + "," + lista_valores_[static_cast<size_t>(i)] + ",0"));
    }
}

void TModeloReactivo14::Distribuir() {
    const TLayout14& l = layout_;
    // Box 0 keeps its document rectangle. Target boxes fill a grid of C columns row by row,
    // starting 20 below finalY. For example, with C = 3, box 5 is at r = 1, c = 1, x = finalX + 5
    // + cajaAncho + finalEspAncho. With one column each box is centred within finalAncho.
    rects_.assign(cajas_.size(), TRect{});
    rects_[0] = l.inicio;
    // A zero or negative column count is treated as one column.
    const int C = std::max(1, l.finalColumnas);
    for (int k = 1; k < NumCajas(); ++k) {
        const int r = (k - 1) / C, c = (k - 1) % C;
        TRect& b = rects_[static_cast<size_t>(k)];
        b = {0, Acota(LL{l.finalY} + 20 + LL{r} * (LL{l.cajaLargo} + l.finalEspLargo)), l.cajaAncho,
             l.cajaLargo};
        b.x = Acota(C > 1 ? LL{l.finalX} + 5 + LL{c} * (LL{l.cajaAncho} + l.finalEspAncho)
                          : LL{l.finalX} + (l.finalAncho / 2 - l.cajaAncho / 2));
    }
}

// Fields from the fourth on are value indexes. A field EnteroO cannot read becomes the fallback
// -1.
std::vector<int> TModeloReactivo14::Slots(int k) const {
    std::vector<int> v;
    const TStringData& c = cajas_[static_cast<size_t>(k)];
    for (int f = 4; f <= c.Count(); ++f) v.push_back(EnteroO(c.Field(f), -1));
    return v;
}

// Keeps the first three fields and reparses the record, so the whole slot list is replaced.
void TModeloReactivo14::PonSlots(int k, const std::vector<int>& slots) {
    TStringData& c = cajas_[static_cast<size_t>(k)];
    std::string texto = c.Field(1) + "," + c.Field(2) + "," + c.Field(3);
    for (int s : slots) texto += "," + std::to_string(s);
    ParseEstable(c, texto);
}

// Linear search over all boxes, re-reading each box's slots. Returns the first box whose list
// holds i.
int TModeloReactivo14::CajaDe(int i) const {
    for (int k = 0; k < NumCajas(); ++k) {
        const auto s = Slots(k);
        if (std::find(s.begin(), s.end(), i) != s.end()) return k;
    }
    return -1;
}

// The place is 1-based; 0 means no box holds i.
int TModeloReactivo14::SlotDe(int i) const {
    const int k = CajaDe(i);
    if (k < 0) return 0;
    const auto s = Slots(k);
    return static_cast<int>(std::find(s.begin(), s.end(), i) - s.begin()) + 1;
}

// Box 0 and any k outside the target range give -1; otherwise the first slot is returned.
int TModeloReactivo14::ValorEn(int k) const {
    if (k < 1 || k >= NumCajas()) return -1;
    const auto s = Slots(k);
    return s.empty() ? -1 : s.front();
}

TRect TModeloReactivo14::RectValor(int i) const {
    const TLayout14& l = layout_;
    const int k = CajaDe(i);
    // A value held by no box is placed at elementosX with y 0.
    if (k < 0) return {l.elementosX, 0, l.elementoAncho, l.elementoLargo};
    const TRect& b = rects_[static_cast<size_t>(k)];
    // In the start area with C = 3, slot 4 gives (4 - 1) % 3 = 0, so it is drawn at the same x as
    // slot 1.
    const int C = std::max(1, k == 0 ? l.inicioColumnas : l.cajaColumnas);
    const int G = k == 0 ? l.inicioEspAncho : l.cajaEspAncho;
    const int s = SlotDe(i);
    TRect r{0, Acota(LL{b.y} + 5), l.elementoAncho, l.elementoLargo};
    // Every slot of a box lies in one row; a start area with fewer columns
    // than values lays the extra ones over the first.
    r.x = Acota(C > 1 ? LL{b.x} + 5 + LL{(s - 1) % C} * (LL{G} + l.elementoAncho)
                      : LL{b.x} + (b.w / 2 - l.elementoAncho / 2));
    return r;
}

// Refuses indexes out of range, a value held by no box, and a drop onto its own box. A drop into
// the start area or an empty target appends the value. A drop onto an occupied target swaps the
// two values if it comes from another target, and is refused if it comes from the start area.
bool TModeloReactivo14::SoltarEnCaja(int i, int d) {
    if (i < 0 || i >= NumValores() || d < 0 || d >= NumCajas()) return false;
    const int q = CajaDe(i);
    if (q < 0 || d == q) return false;
    auto origen = Slots(q);
    auto destino = Slots(d);
    if (d == 0 || destino.empty()) {
        // The origin surely holds i, since CajaDe found it there.
        origen.erase(std::find(origen.begin(), origen.end(), i));
        destino.push_back(i);
        PonSlots(q, origen);
        PonSlots(d, destino);
        return true;
    }
    if (q == 0) return false;
    // Two target boxes change their values.
    const int otro = destino.front();
    // Each target holds a single value, so the origin box receives the one displaced from the
    // destination.
    PonSlots(q, {otro});
    PonSlots(d, {i});
    return true;
}

// Boxes are tested in index order, starting with the start area; the first one ContieneSonda
// accepts takes the drop.
bool TModeloReactivo14::Soltar(int i, TPunto centro) {
    for (int k = 0; k < NumCajas(); ++k)
        if (ContieneSonda(rects_[static_cast<size_t>(k)], centro)) return SoltarEnCaja(i, k);
    return false;
}

// stable_sort keeps equal numbers, such as "1/2" and "0.5", in list order. ValorNumerico can throw
// here for a value that is not a number.
std::vector<std::string> TModeloReactivo14::SecuenciaCorrecta() const {
    std::vector<std::pair<double, std::string>> v;
    for (const std::string& t : lista_valores_) v.emplace_back(ValorNumerico(t), t);
    std::stable_sort(v.begin(), v.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<std::string> out;
    for (auto& [num, t] : v) out.push_back(t);
    return out;
}

// Requires n + 1 boxes and n values, at most one value per target box, and each index 0 to n-1
// exactly once across all boxes. The -1 from an unreadable field fails the range check.
bool TModeloReactivo14::EstadoValido() const {
    const int n = static_cast<int>(lista_valores_.size());
    if (NumCajas() != n + 1 || NumValores() != n) return false;
    std::vector<int> vistas(static_cast<size_t>(n), 0);
    for (int k = 0; k < NumCajas(); ++k) {
        const auto s = Slots(k);
        if (k > 0 && s.size() > 1) return false;
        for (int v : s) {
            if (v < 0 || v >= n) return false;
            ++vistas[static_cast<size_t>(v)];
        }
    }
    return std::all_of(vistas.begin(), vistas.end(), [](int c) { return c == 1; });
}

bool TModeloReactivo14::RestoreAnswers(pugi::xml_node raiz) {
    const pugi::xml_node categorias = uxml::FindElement("respuestas/Categorias", raiz);
    if (!categorias) return false;
    // Elementos is optional; without it the current value records stay.
    cajas_ = LeeRegistros(categorias, ",");
    if (const pugi::xml_node elementos = uxml::FindElement("respuestas/Elementos", raiz))
        valores_ = LeeRegistros(elementos, ",");
    // Records that do not fit this list leave the item unanswered.
    if (!EstadoValido()) {
        Inicial();
        Distribuir();
        return false;
    }
    // The rectangles are rebuilt for the restored box records.
    Distribuir();
    return true;
}

TCalificacion TModeloReactivo14::Calificar() {
    const auto correcta = SecuenciaCorrecta();
    std::vector<std::string> respuesta;
    // An empty target box contributes a single space in its place in the sequence.
    for (int k = 1; k < NumCajas(); ++k) {
        const int v = ValorEn(k);
        respuesta.push_back(v >= 0 && v < NumValores() ? Valor(v) : " ");
    }
    // Stored in UneLista form for EscribirDetalle.
    correcta_ = UneLista(correcta);
    respuesta_ = UneLista(respuesta);
    TCalificacion c;
    c.total = 1;
    // All or nothing: full points only when every position matches the sorted list.
    c.score = respuesta == correcta ? Puntos() : 0;
    c.correctasTexto = uxml::FormatNumber(c.score);
    c.calificacionTexto = uxml::FormatNumber(c.score);
    return c;
}

void TModeloReactivo14::EscribirDetalle(pugi::xml_node califica) {
    pugi::xml_node r = califica.append_child("RESPUESTAS").append_child("RESPUESTA");
    uxml::AppendCData(r, "LISTA", lista_);
    uxml::AppendCData(r, "VALOR_CORRECTO", correcta_);
    uxml::AppendCData(r, "RESPUESTA", respuesta_);
    uxml::AppendText(r, "CALIFICA", uxml::FormatNumber(Score()));
}

void TModeloReactivo14::WriteAnswers(pugi::xml_node respuestas) {
    EscribeRegistros(respuestas, cajas_, valores_);
}

}  // namespace reactivos

REGISTRA_MODELO(14, reactivos::TModeloReactivo14)
