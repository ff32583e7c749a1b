/*
 * Grades a text-ordering item: the examinee puts paragraphs into an assembly area, and each one is
 * graded on whether its place there matches its stored right position. LoadTipo fills textos_ with
 * every text unplaced and empties orden_. Colocar, Quitar and MoverA then change both together, so
 * a text is colocado exactly when its number is in orden_. Soltar turns a pointer drop, given as
 * link targets, into one of these three calls. Calificar fills sel_ from orden_, and
 * EscribirDetalle reads sel_, so it must run after Calificar.
 */
#include "UModeloReactivo6.h"

#include <algorithm>

#include "UCajas.h"
#include "UColor_Utils.h"
#include "UTiposReactivo.h"

namespace reactivos {

using uxml::FindChild;
using uxml::ReadInt;
using uxml::ReadText;
using uxml::TErrorReactivo;

namespace {

// Every occurrence of the four exact tags is erased, so mixed-case forms such as "<P>" with "</p>"
// go too, but "<p class=...>" stays.
std::string SinParrafos(std::string t) {
    for (const char* p : {"<p>", "</p>", "<P>", "</P>"})
        for (size_t i; (i = t.find(p)) != std::string::npos;) t.erase(i, std::char_traits<char>::length(p));
    return t;
}

// Reads the colour text at path clave under raiz and turns it into a colour value.
uint32_t Color(pugi::xml_node raiz, const std::string& clave) {
    return ucolor::ColorFromText(ReadText(raiz, clave));
}

}  // namespace

void TModeloReactivo6::LoadTipo(pugi::xml_node raiz) {
    instrucciones_ = ReadText(raiz, "instrucciones");
    pnlInst_ = LeerPanel(raiz, "pantalla/pnlInst");
    pnlParrafos_ = LeerPanel(raiz, "pantalla/pnlParrafos");
    colorSelParrafos_ = Color(raiz, "pantalla/pnlParrafos/FontColorSel");
    colorApagado_ = Color(raiz, "pantalla/pnlParrafos/FontColorApagado");
    fondoParrafos_ = Color(raiz, "pantalla/pnlParrafos/colorFondo");
    pnlArmado_ = LeerPanel(raiz, "pantalla/pnlTexto");
    colorSelArmado_ = Color(raiz, "pantalla/pnlTexto/FontColorSel");
    fondoArmado_ = Color(raiz, "pantalla/pnlTexto/colorFondo");
    cantidad_ = ReadInt(raiz, "cantidad");
    // A missing dicotomico element counts as "N"; any other value, even an empty one, turns on
    // all-or-nothing grading.
    const std::string dicotomico = uxml::FindElement("dicotomico", raiz) ? ReadText(raiz, "dicotomico") : "N";
    dicotomico_ = dicotomico != "N";

    const pugi::xml_node textos = FindChild("textos", raiz);
    if (!textos) throw TErrorReactivo("item document has no textos element");
    textos_.clear();
    orden_.clear();
    for (const pugi::xml_node t : Hijos(textos)) {
        TTexto6 x;
        const std::string donde = "text " + std::to_string(textos_.size() + 1);
        if (!FindChild("parrafo", t)) throw TErrorReactivo(donde + " has no parrafo element");
        x.parrafo = SinParrafos(ValorDe(FindChild("parrafo", t)));
        x.idTexto = ValorRequerido(t, "id_texto", donde);
        if (!FindChild("version", t)) throw TErrorReactivo(donde + " has no version element");
        x.version = ValorDe(FindChild("version", t));
        textos_.push_back(x);
    }
    // No text would grade as all right with no answer at all.
    if (textos_.empty()) throw TErrorReactivo("textos holds no text");
    // A negative cantidad passes this check and becomes 0, which leaves no text box that Colocar
    // accepts.
    if (cantidad_ > NumTextos()) throw TErrorReactivo("cantidad is larger than the number of texts");
    cantidad_ = std::max(0, cantidad_);
}

// The target doubles as the drag handle: "vHk" for a text still in its box, plain "k" once placed;
// Soltar and Numero parse these back.
std::string TModeloReactivo6::Html(int k) const {
    const TTexto6& t = Texto(k);
    const std::string destino = t.colocado ? std::to_string(k) : "vH" + std::to_string(k);
    return "<A HREF=\"" + destino + "\"> " + t.parrafo + "</A>";
}

std::string TModeloReactivo6::HtmlArmado() const {
    std::string s;
    for (int k : orden_) s += Html(k);
    return s;
}

// Only a digits-only target that names a placed text from 1 to cantidad_ gives its number; "vH3",
// "3a" or an unplaced 3 give 0.
int TModeloReactivo6::Numero(const std::string& destino) const {
    const int k = EnteroO(destino, 0);
    return destino.find_first_not_of("0123456789") == std::string::npos && k >= 1 && k <= cantidad_ &&
                   Texto(k).colocado
               ? k
               : 0;
}

// Texts past cantidad_ can never be placed, so Calificar always gives them position 0.
bool TModeloReactivo6::Colocar(int k) {
    if (k < 1 || k > cantidad_ || Texto(k).colocado) return false;
    textos_[static_cast<size_t>(k - 1)].colocado = true;
    orden_.push_back(k);
    return true;
}

// The check on colocado means k is in orden_, so the find never returns end.
bool TModeloReactivo6::Quitar(int k) {
    if (k < 1 || k > cantidad_ || !Texto(k).colocado) return false;
    textos_[static_cast<size_t>(k - 1)].colocado = false;
    orden_.erase(std::find(orden_.begin(), orden_.end(), k));
    return true;
}

// k ends at the index c held before the move; with orden_ [1,2,3], MoverA(1,3) gives [2,3,1] and
// MoverA(3,1) gives [3,1,2].
bool TModeloReactivo6::MoverA(int k, int c) {
    const auto i = std::find(orden_.begin(), orden_.end(), k), j = std::find(orden_.begin(), orden_.end(), c);
    if (k == c || i == orden_.end() || j == orden_.end()) return false;
    const auto destino = j - orden_.begin();
    orden_.erase(i);
    orden_.insert(orden_.begin() + destino, k);
    return true;
}

// Dropping on another link moves the dragged placed text there; dropping on itself does nothing;
// dropping on no link places a "vHk" text or takes a placed one out.
bool TModeloReactivo6::Soltar(const std::string& s, const std::string& c) {
    if (!c.empty() && c != s) {
        const int ks = Numero(s), kc = Numero(c);
        return ks && kc && MoverA(ks, kc);
    }
    if (!c.empty()) return false;
    if (s.rfind("vH", 0) == 0) {
        const std::string resto = s.substr(2);
        return resto.find_first_not_of("0123456789") == std::string::npos && Colocar(EnteroO(resto, 0));
    }
    if (const int k = Numero(s)) return Quitar(k);
    return false;
}

bool TModeloReactivo6::RestoreAnswers(pugi::xml_node raiz) {
    const pugi::xml_node orden = uxml::FindElement("respuestas/OrdenTextos", raiz);
    if (!orden) return false;
    // Entries that name no text box, or one already placed, are passed over.
    for (const pugi::xml_node o : Hijos(orden)) Colocar(EnteroO(ValorDe(o), 0));
    return true;
}

// sel_ holds each text's position in orden_ from 1, 0 when unplaced; with orden_ [3,1], text 3
// gets 1, text 1 gets 2 and text 2 gets 0.
TCalificacion TModeloReactivo6::Calificar() {
    TCalificacion c;
    sel_.assign(textos_.size(), 0);
    for (size_t p = 0; p < orden_.size(); ++p)
        sel_[static_cast<size_t>(orden_[p] - 1)] = static_cast<int>(p) + 1;
    for (int k = 1; k <= NumTextos(); ++k)
        if (std::to_string(sel_[static_cast<size_t>(k - 1)]) == Texto(k).idTexto) ++c.correctas;
    c.total = NumTextos();
    if (dicotomico_)
        c.score = c.correctas == c.total ? Puntos() : 0;
    else
        c.score = static_cast<double>(c.correctas) / c.total * Puntos();
    c.score = uxml::RoundScore(c.score);
    return c;
}

// Uses sel_ as Calificar left it, one entry per text.
void TModeloReactivo6::EscribirDetalle(pugi::xml_node califica) {
    pugi::xml_node lista = califica.append_child("TEXTOS");
    for (int k = 1; k <= NumTextos(); ++k) {
        const int sel = sel_[static_cast<size_t>(k - 1)];
        pugi::xml_node t = lista.append_child("TEXTO");
        uxml::AppendText(t, "ID_TEXTO", Texto(k).idTexto);
        uxml::AppendText(t, "ID_VERSION", Texto(k).version);
        uxml::AppendCData(t, "TEXTO", Html(k));
        uxml::AppendText(t, "ORDEN_SEL", std::to_string(sel));
        uxml::AppendText(t, "CALIFICA", std::to_string(sel) == Texto(k).idTexto ? "1" : "0");
    }
}

// Stores the placed text numbers in assembly order; RestoreAnswers replays them through Colocar in
// the same order.
void TModeloReactivo6::WriteAnswers(pugi::xml_node respuestas) {
    pugi::xml_node lista = respuestas.append_child("OrdenTextos");
    for (int k : orden_) uxml::AppendText(lista, "orden", std::to_string(k));
}

}  // namespace reactivos

REGISTRA_MODELO(6, reactivos::TModeloReactivo6)
