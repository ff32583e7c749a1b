// The most points each item of a package can earn, for the score report's
// maximum per area.
#pragma once

#include <vector>

class TFPaquetes;

namespace reactivos {

// One value per item of the package, item 1 first: the item's points as its
// model reads them from its document (`puntos`, 0 counting as 1). An item
// whose document cannot be read, or whose type has no model, counts 1 point,
// the value a document without points has.
std::vector<double> PuntosMaximos(TFPaquetes& paquetes);

}  // namespace reactivos
