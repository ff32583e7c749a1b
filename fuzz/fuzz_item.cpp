// Item documents from outside, for every row of the item type table (the
// first byte picks the type: a type number as itself, so that seeds keep
// their type as rows are added; any other byte by position): loading must either succeed or fail with the
// item error, and a saved document must load again and save the same.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "UTiposReactivo.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto& tipos = reactivos::TiposReactivo();
    if (size == 0 || tipos.empty()) return 0;
    const int tipo = reactivos::EsTipoReactivo(data[0]) ? data[0] : tipos[data[0] % tipos.size()].tipo;
    const std::string doc(reinterpret_cast<const char*>(data) + 1, size - 1);
    auto m = reactivos::CrearModeloReactivo(tipo);
    try {
        if (!m->Load(doc)) return 0;
        std::string guardado;
        m->SaveAnswers(guardado);
        auto otra = reactivos::CrearModeloReactivo(tipo);
        if (!otra->Load(guardado)) std::abort();
        std::string otraVez;
        otra->SaveAnswers(otraVez);
        if (otraVez != guardado || otra->Score() != m->Score()) std::abort();
    } catch (const uxml::TErrorReactivo&) {
    }
    return 0;
}
