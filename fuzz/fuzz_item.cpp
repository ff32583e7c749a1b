// Item documents from outside: loading must either succeed or fail with the
// item error, and a saved document must load again and save the same.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "UModeloReactivo1.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string doc(reinterpret_cast<const char*>(data), size);
    reactivos::TModeloReactivo1 m;
    try {
        if (!m.Load(doc)) return 0;
        for (size_t i = 0; i < size && i < 3; ++i) m.SeleccionarOpcion(data[i] % 7);
        std::string guardado;
        m.SaveAnswers(guardado);
        reactivos::TModeloReactivo1 otra;
        if (!otra.Load(guardado)) std::abort();
        std::string otraVez;
        otra.SaveAnswers(otraVez);
        if (otraVez != guardado || otra.Eleccion() != m.Eleccion()) std::abort();
    } catch (const uxml::TErrorReactivo&) {
    }
    return 0;
}
