// What the item types with boxes share (classification, list sorting,
// grouped word placement): points and the probe points of a drop, caption
// and picture places, and the slot grid keys of a box. Geometry is in form
// pixels, the way the documents give it.
#pragma once

#include <array>
#include <pugixml.hpp>
#include <string>
#include <vector>

#include "UModeloReactivo.h"

namespace reactivos {

// Edges included: left <= x <= left + w and top <= y <= top + h.
bool Contiene(const TRect& r, TPunto p);

// A drop is looked for at the point and four points beside it: (x, y),
// (x + 25, y), (x + 12, y + 12), (x, y + 25), (x + 25, y + 25).
std::array<TPunto, 5> PuntosSonda(TPunto p);
bool ContieneSonda(const TRect& r, TPunto p);

// Where a caption sits in its box (`Alineado`).
enum class Alineado {
    ArribaIzquierda,
    ArribaCentro,
    ArribaDerecha,
    CentroIzquierda,
    CentroCentro,
    CentroDerecha,
    Especial
};
struct TLeyenda {
    Alineado alineado = Alineado::ArribaCentro;
    int izquierda = 0, arriba = 0;  // Especial: the caption's place inside the box
};
// Reads `Alineado`, `EspacioIzquierda`, `EspacioArriba` under `clave`; an
// unknown place is top centre.
TLeyenda LeerLeyenda(pugi::xml_node raiz, const std::string& clave);

// How a picture fills its box (`TipoPosicion`): unscaled at one of six
// points, tiled, or stretched (any other text).
enum class Posicion {
    ArribaIzquierda,
    ArribaCentro,
    ArribaDerecha,
    CentroIzquierda,
    CentroCentro,
    CentroDerecha,
    Mosaico,
    Estirada
};
Posicion LeerPosicion(const std::string& texto);

// The look of a box: picture (stretched), transparency, caption font and place.
struct TEstiloCaja {
    std::string imagen;
    bool transparente = false;
    TFuente fuente;
    TLeyenda leyenda;
};

// A colour key, or grey (128, 128, 128) when the key is absent.
uint32_t LeerColorOGris(pugi::xml_node raiz, const std::string& clave);

// Every "<p>&nbsp;</p>" taken out of an HTML text.
std::string QuitaParrafosVacios(std::string html);

}  // namespace reactivos

namespace reactivos {

// The value of an element: its own text, else its first child's (CDATA).
std::string ValorDe(pugi::xml_node e);

// The value of a child that must be there; throws uxml::TErrorReactivo when
// it is missing, or empty without a CDATA child.
std::string ValorRequerido(pugi::xml_node padre, const char* nombre, const std::string& donde);

// An integer text, or `otro` when the text is not one.
int EnteroO(const std::string& texto, int otro);

// The element children of `padre`, in document order.
std::vector<pugi::xml_node> Hijos(pugi::xml_node padre);

}  // namespace reactivos

#include "StringData.h"

namespace reactivos {

// Splits a record and joins and splits it again until joining gives the
// text it was split from, so that a record saved and restored saves the same
// (a trailing empty field is lost by the first join and split).
void ParseEstable(TStringData& registro, const std::string& texto);

}  // namespace reactivos

namespace reactivos {

// A place computed from document numbers, kept within what a screen can
// show, so that nonsense sizes give far-away boxes instead of overflows.
int Acota(long long v);
using LL = long long;

}  // namespace reactivos

namespace reactivos {

// The answers of the box item types: `Categorias` with one `categoria` per
// box record and `Elementos` with one `elemento` per element record.
void EscribeRegistros(pugi::xml_node respuestas, const std::vector<TStringData>& cajas,
                      const std::vector<TStringData>& elementos);
// The records held by the children of `lista` (stable, see ParseEstable).
std::vector<TStringData> LeeRegistros(pugi::xml_node lista, const std::string& delimitador);

}  // namespace reactivos
