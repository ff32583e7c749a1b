// Values of the whole run, set once at start-up before any window exists:
// the run identifier carried by every event log line, the hardware
// identifier (always empty here), and the log time format.
#pragma once

#include <chrono>
#include <ctime>
#include <optional>
#include <string>

namespace uutils {

// A fresh random GUID in its standard text form: braces around 32 upper-case
// hex digits grouped 8-4-4-4-12. Empty when no random source is available.
std::optional<std::string> NuevoGUID();

struct TValoresEjecucion {
    std::string IdEjecucion;  // the run identifier (a GUID)
    std::string IdHardware;   // stays empty; logged after "HARDWAREID"
};

// Creates the run identifier. False when no GUID could be made; the caller
// then shows its message and ends the application.
bool InicializaValoresEjecucion();
const TValoresEjecucion& ValoresEjecucion();

// The log time format: "HH:nn:ss" (24-hour) and "YYYY-MM-DD".
std::string FormatoHora(const std::tm& t);
std::string FormatoFecha(const std::tm& t);
// The local time of day now, as FormatoHora writes it.
std::string HoraActual();

}  // namespace uutils
