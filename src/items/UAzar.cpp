#include "UAzar.h"

namespace reactivos {

int TAzar::Entre(int desde, int hasta) {
    if (hasta <= desde) return desde;
    // Siguiente names at most 2^32 - 1 outcomes; only the whole int range is
    // wider, and then `hasta` itself is never drawn.
    const auto ancho = static_cast<uint64_t>(static_cast<int64_t>(hasta) - desde) + 1;
    const auto n = static_cast<uint32_t>(ancho > UINT32_MAX ? UINT32_MAX : ancho);
    return static_cast<int>(static_cast<int64_t>(desde) + Siguiente(n));
}

uint32_t TAzarMT::Siguiente(uint32_t n) {
    if (n <= 1) return 0;
    // Draws below 2^32 mod n are thrown away, so that the ones kept fall
    // evenly on every remainder.
    const uint32_t umbral = (0u - n) % n;
    for (;;) {
        const auto r = static_cast<uint32_t>(generador_());
        if (r >= umbral) return r % n;
    }
}

}  // namespace reactivos
