/*
 * Gives the box item types their geometry, parsing and answer-record helpers. A drop is hit-tested
 * at five probe points around the drop point, after its coordinates are clamped by Acota. Caption
 * places and picture places are read through one shared table of six names. Answer records are
 * written as joined TStringData text and read back through ParseEstable, which re-splits each
 * record until joining it repeats.
 */
#include "UCajas.h"

#include "StringData.h"
#include "UColor_Utils.h"

namespace reactivos {

bool Contiene(const TRect& r, TPunto p) {
    // Widening to long long keeps left + width from overflowing int.
    return r.x <= p.x && p.x <= static_cast<long long>(r.x) + r.w && r.y <= p.y &&
           p.y <= static_cast<long long>(r.y) + r.h;
}

std::array<TPunto, 5> PuntosSonda(TPunto p) {
    // The coordinates are clamped to ±2^28 first, so adding 25 cannot overflow.
    const int x = Acota(p.x), y = Acota(p.y);
    return {{{x, y}, {x + 25, y}, {x + 12, y + 12}, {x, y + 25}, {x + 25, y + 25}}};
}

bool ContieneSonda(const TRect& r, TPunto p) {
    for (const TPunto& s : PuntosSonda(p))
        if (Contiene(r, s)) return true;
    return false;
}

namespace {

// The six named places shared by captions and pictures; -1 for any other text.
int Lugar(const std::string& t) {
    static const char* const nombres[] = {"Arriba Izquierda", "Arriba Centro", "Arriba Derecha",
                                          "Centro Izquierda", "Centro Centro", "Centro Derecha"};
    // The index order matches the first six enumerators of both Alineado and Posicion, and the
    // casts in LeerLeyenda and LeerPosicion rely on it.
    for (int i = 0; i < 6; ++i)
        if (t == nombres[i]) return i;
    return -1;
}

}  // namespace

TLeyenda LeerLeyenda(pugi::xml_node raiz, const std::string& clave) {
    TLeyenda l;
    const std::string t = uxml::ReadText(raiz, clave + "/Alineado");
    const int lugar = Lugar(t);
    if (lugar >= 0)
        l.alineado = static_cast<Alineado>(lugar);
    else if (t == "Especial")
        l.alineado = Alineado::Especial;
    l.izquierda = uxml::ReadInt(raiz, clave + "/EspacioIzquierda");
    l.arriba = uxml::ReadInt(raiz, clave + "/EspacioArriba");
    return l;
}

Posicion LeerPosicion(const std::string& texto) {
    const int lugar = Lugar(texto);
    if (lugar >= 0) return static_cast<Posicion>(lugar);
    // Empty or unknown text, not only a stretch name, gives Estirada.
    return texto == "Mosaico" ? Posicion::Mosaico : Posicion::Estirada;
}

uint32_t LeerColorOGris(pugi::xml_node raiz, const std::string& clave) {
    if (!uxml::FindElement(clave, raiz)) return 0x808080;
    // A key that is present but unreadable gives black, not grey.
    return ucolor::ColorFromText(uxml::ReadText(raiz, clave));
}

std::string QuitaParrafosVacios(std::string html) {
    static const std::string vacio = "<p>&nbsp;</p>";
    // Each search starts again from the beginning, so an empty paragraph formed by a removal is
    // removed too: "<p><p>&nbsp;</p>&nbsp;</p>" ends up empty.
    for (size_t i; (i = html.find(vacio)) != std::string::npos;) html.erase(i, vacio.size());
    return html;
}

}  // namespace reactivos

namespace reactivos {

std::string ValorDe(pugi::xml_node e) {
    std::string v = uxml::OwnValue(e);
    if (v.empty() && e.first_child() && e.first_child().type() == pugi::node_cdata)
        v = e.first_child().value();
    return v;
}

std::string ValorRequerido(pugi::xml_node padre, const char* nombre, const std::string& donde) {
    const pugi::xml_node e = uxml::FindChild(nombre, padre);
    if (!e) throw uxml::TErrorReactivo(donde + " has no " + nombre + " element");
    // An element with no own text but with some child, such as a CDATA node, passes this check.
    if (uxml::OwnValue(e).empty() && !e.first_child())
        throw uxml::TErrorReactivo(donde + ": " + nombre + " is empty");
    return ValorDe(e);
}

int EnteroO(const std::string& texto, int otro) {
    try {
        return uxml::TextToInt(texto);
    } catch (const uxml::TErrorReactivo&) {
        return otro;
    }
}

std::vector<pugi::xml_node> Hijos(pugi::xml_node padre) {
    std::vector<pugi::xml_node> v;
    for (pugi::xml_node c = padre.first_child(); c; c = c.next_sibling())
        if (c.type() == pugi::node_element) v.push_back(c);
    return v;
}

}  // namespace reactivos

namespace reactivos {

void ParseEstable(TStringData& registro, const std::string& texto) {
    registro.Parse(texto);
    for (int n = 0; n < 8; ++n) {
        const std::string unido = registro.Join();
        TStringData otra = registro;
        otra.Parse(unido);
        // The record is stable once a further split and join reproduces the joined text; after
        // eight round trips the last split is kept regardless.
        if (otra.Join() == unido) {
            registro = otra;
            return;
        }
        registro = otra;
    }
}

}  // namespace reactivos

namespace reactivos {

int Acota(long long v) {
    constexpr long long kLimite = 1LL << 28;
    // Values beyond ±268435456 (2^28) become that bound.
    return static_cast<int>(v < -kLimite ? -kLimite : v > kLimite ? kLimite : v);
}

}  // namespace reactivos

namespace reactivos {

void EscribeRegistros(pugi::xml_node respuestas, const std::vector<TStringData>& cajas,
                      const std::vector<TStringData>& elementos) {
    pugi::xml_node c = respuestas.append_child("Categorias");
    for (const TStringData& r : cajas) uxml::AppendText(c, "categoria", r.Join());
    pugi::xml_node e = respuestas.append_child("Elementos");
    for (const TStringData& r : elementos) uxml::AppendText(e, "elemento", r.Join());
}

std::vector<TStringData> LeeRegistros(pugi::xml_node lista, const std::string& delimitador) {
    std::vector<TStringData> v;
    for (const pugi::xml_node n : Hijos(lista)) {
        v.emplace_back();
        // The delimiter is set before the text is split.
        v.back().Delimitador = delimitador;
        ParseEstable(v.back(), ValorDe(n));
    }
    return v;
}

}  // namespace reactivos
