// Pieces the formula item models (equation solution, function graph,
// equation) share: panels with a default place, document texts without
// their empty paragraphs, and the values of an answer list whose children
// may be CDATA sections or elements.
#pragma once

#include <pugixml.hpp>
#include <string>
#include <vector>

#include "UModeloReactivo.h"

namespace reactivos {

// The panel `clave` of `pantalla`; the default place when the document
// has no such element.
TPanel LeerPanelODefecto(pugi::xml_node raiz, const std::string& clave, TRect defecto);

// An answer or preview panel of the formula items.
struct TPanelFormula {
    TPanel panel;
    std::string texto;         // texto_respuesta (HTML caption)
    uint32_t textoColor = 0;   // TextoColor
    uint32_t colorFondo = 0;   // ColorFondo
    int ancho = 0, largo = 0;  // ancho, largo
};
TPanelFormula LeerPanelFormula(pugi::xml_node raiz, const std::string& clave, TRect defecto);

// `clave` read as text with every "<p>&nbsp;</p>" removed.
std::string TextoSinVacios(pugi::xml_node raiz, const std::string& clave);

// The value of one child node of an answer list: a CDATA or text node's
// own text, an element's value (its first child's when its own is empty).
std::string ValorDeNodo(pugi::xml_node nodo);

// The child nodes of `lista` that carry values (elements, CDATA, text), in order.
std::vector<pugi::xml_node> NodosDeValor(pugi::xml_node lista);

// Appends a CDATA section straight into `padre`.
void AgregaCData(pugi::xml_node padre, const std::string& texto);

}  // namespace reactivos
