/*
 * Keeps the run-wide values in one function-local object and builds the texts they hold: a random
 * version 4 GUID for the run identifier, and the zero-padded time and date strings of the event
 * log.
 */
#include "UUtils.h"

#include <cstdio>
#include <random>

namespace uutils {

namespace {
// Built on first call, so every caller shares the one object that InicializaValoresEjecucion
// fills.
TValoresEjecucion& Valores() {
    static TValoresEjecucion v;
    return v;
}
}  // namespace

std::optional<std::string> NuevoGUID() {
    unsigned char b[16];
    try {
        // std::random_device throws when no random source can be opened; that case becomes an
        // empty result instead of an exception.
        std::random_device rd;
        for (int i = 0; i < 16; i += 4) {
            const unsigned v = rd();
            for (int k = 0; k < 4; ++k) b[i + k] = static_cast<unsigned char>(v >> (8 * k));
        }
    } catch (...) {
        return std::nullopt;
    }
    b[6] = static_cast<unsigned char>((b[6] & 0x0F) | 0x40);  // version 4: random
    b[8] = static_cast<unsigned char>((b[8] & 0x3F) | 0x80);  // RFC 4122 variant
    // 32 hex digits, 4 dashes and 2 braces make 38 characters, plus the terminating zero.
    char text[39];
    std::snprintf(text, sizeof text, "{%02X%02X%02X%02X-%02X%02X-%02X%02X-%02X%02X-%02X%02X%02X%02X%02X%02X}",
                  b[0], b[1], b[2], b[3], b[4], b[5], b[6], b[7], b[8], b[9], b[10], b[11], b[12], b[13],
                  b[14], b[15]);
    return std::string(text);
}

bool InicializaValoresEjecucion() {
    auto guid = NuevoGUID();
    if (!guid) return false;
    Valores().IdEjecucion = *guid;
    Valores().IdHardware.clear();
    return true;
}

const TValoresEjecucion& ValoresEjecucion() { return Valores(); }

std::string FormatoHora(const std::tm& t) {
    char text[48];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d", t.tm_hour, t.tm_min, t.tm_sec);
    return text;
}

std::string FormatoFecha(const std::tm& t) {
    char text[48];
    // tm_year counts from 1900 and tm_mon from 0, hence the two offsets.
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", t.tm_year + 1900, t.tm_mon + 1, t.tm_mday);
    return text;
}

std::string HoraActual() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return FormatoHora(local);
}

}  // namespace uutils
