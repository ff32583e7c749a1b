/*
 * Builds each item's model from its type number and loads its document to read its points, keeping
 * 1 for any item where a step fails.
 */
#include "UPuntosMaximos.h"

#include <exception>
#include <string>

#include "NumeroTexto.h"
#include "UPaquetes.h"
#include "UTiposReactivo.h"

namespace reactivos {

std::vector<double> PuntosMaximos(TFPaquetes& paquetes) {
    std::vector<double> maximos;
    for (int n = 1; n <= paquetes.ItemCount(); ++n) {
        double puntos = 1;
        try {
            std::string documento;
            // Field 2 is read as the item's type number; text that is not a number throws and is
            // caught below.
            auto modelo = CrearModeloReactivo(numtext::StrToInt(paquetes.ItemField(n, 2)));
            if (modelo && paquetes.FetchItem(n, documento) && modelo->Load(documento))
                puntos = modelo->Puntos();
        } catch (const std::exception&) {
            // A damaged item still stands in the table, with the default points.
        }
        maximos.push_back(puntos);
    }
    return maximos;
}

}  // namespace reactivos
