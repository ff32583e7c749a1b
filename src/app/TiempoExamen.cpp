/*
 * Formats exam-clock milliseconds as 24-hour hh:mm:ss in 999-ms units, and reads a monotonic
 * millisecond tick cut to 32 bits.
 */
#include "TiempoExamen.h"

#include <chrono>
#include <cstdio>

namespace tiempo {

std::string TextoReloj(uint32_t a) {
    // Example: 3596400 ms gives 1 hour, 60 % 60 = 0 minutes and 3600 % 60 = 0 seconds, so
    // "01:00:00"; a 25th hour shows as 00.
    const unsigned hh = (a / kHora) % 24;
    const unsigned mm = (a / kMinuto) % 60;
    const unsigned ss = (a / kSegundo) % 60;
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02u:%02u:%02u", hh, mm, ss);
    return buf;
}

uint32_t TickCountDelSistema() {
    using namespace std::chrono;
    return static_cast<uint32_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

}  // namespace tiempo
