// Polygon areas of a picture, as the picture-area item types give them: the
// polygon lists ("x1,y1,x2,y2,..." in pixels of the picture), hit-testing,
// centre points and bounding boxes, the colour constant names those types
// write, and the hover tint. Parsed once at load; the forms only draw them.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "UModeloReactivo.h"

namespace reactivos {

using TPoligono = std::vector<TPunto>;

// "x1,y1,x2,y2,..." as points; a trailing unpaired number is ignored. With
// `blancosSeparan` blanks separate numbers as commas do. Throws
// uxml::TErrorReactivo for a value that is not an integer.
TPoligono LeerPoligono(std::string_view texto, bool blancosSeparan = false);

// Whether (x, y) lies inside the polygon (even-odd rule); a polygon of fewer
// than three points holds no point.
bool Contiene(const TPoligono& p, double x, double y);

// The centre point: the floor of the mean of the x values and of the y
// values over all listed points. (0, 0) for an empty polygon.
TPunto Centro(const TPoligono& p);

// Left and top at the smallest x and y, width and height the spans.
TRect Limites(const TPoligono& p);

// Index of the first area holding (x, y); -1 for none.
int AreaEn(const std::vector<TPoligono>& areas, double x, double y);

// A colour constant name ("clRed", any case) or a colour text ("$BBGGRR",
// decimal) as 0x00BBGGRR. Throws uxml::TErrorReactivo for empty or
// unrecognised text.
uint32_t ColorDeConstante(std::string_view texto);

// Each of red, green and blue raised by (255 - value) * pct / 100, rounded
// to the nearest integer.
uint32_t Aclara(uint32_t color, int pct);

// The element children of `padre`, in document order.
std::vector<pugi::xml_node> HijosElemento(pugi::xml_node padre);

}  // namespace reactivos

namespace reactivos {

// The panel at `clave`; its place is `defecto` when the document has no
// element `clave`.
TPanel LeerPanelConDefecto(pugi::xml_node raiz, const std::string& clave, TRect defecto);

// The value of the required child `nombre` of `e` (own value, else CDATA).
// Throws uxml::TErrorReactivo when the child is missing.
std::string HijoRequerido(pugi::xml_node e, const char* nombre);

// A required integer child, kept as written. Throws when it is missing or
// not an integer.
std::string IdRequerido(pugi::xml_node e, const char* nombre);

}  // namespace reactivos
