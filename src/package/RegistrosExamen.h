// What the package manager keeps of a run besides the state file: the event
// log (one section per event or item visit) and the accumulated time and last
// score of every item. The event log of earlier sittings comes back from the
// examinee's state file, so that a restart knows where he was and how long he
// has worked.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

// The line that stands, in a log text read back, for a piece that could not
// be read; no writer makes it (the log holds no control characters).
inline constexpr const char* kLineaIlegible = "\x01ILEGIBLE\x01";

// An INI text held in memory: sections and keys keep their writing order.
class TextoIni {
public:
    struct Section {
        std::string name;
        std::vector<std::pair<std::string, std::string>> values;
    };

    // Replaces the contents with the sections of an INI text ("[SECTION]"
    // and "KEY=value" lines, ending in CR LF, LF or CR). Read as a log whose
    // text may be damaged: after a line that is neither (kLineaIlegible, a
    // broken header, garbage, control bytes), lines belong to no section
    // until the next header, since the header they followed is lost; a
    // section name met again is a second section (kept under the first free
    // "SECUENCIA_<n>" name), not more lines of the first. Empty lines are
    // skipped.
    void Carga(const std::string& texto);
    const std::vector<Section>& Sections() const { return sections_; }
    bool HasSection(const std::string& section) const;
    // The value, or `fallback` when the section or key is missing.
    std::string Read(const std::string& section, const std::string& key,
                     const std::string& fallback = "") const;
    // Adds the section and the key when missing; otherwise replaces the value in place.
    void Write(const std::string& section, const std::string& key, const std::string& value);
    std::size_t SectionCount() const { return sections_.size(); }
    // "[SECTION]" and "KEY=value" lines, each ending with CR LF.
    std::string Text() const;

private:
    std::vector<Section> sections_;
    std::map<std::string, std::size_t> index_;  // section name -> position in sections_
};

class RegistrosExamen {
public:
    // `hora` gives the time of day for HORA ("HH:nn:ss"); by default the local clock.
    explicit RegistrosExamen(std::function<std::string()> hora = {});

    // A new event-log section with EVENTO and HORA.
    void LogEvent(const std::string& evento);
    // A new event-log section for one visit of an item.
    void LogItemVisit(int numero, const std::string& nombre, const std::string& guia,
                      const std::string& formulario, const std::string& calculadora,
                      const std::string& usaCalculadora, const std::string& comoResponder,
                      std::int64_t segundos);
    // Adds the seconds to the item's accumulated TIEMPO (held at INT64_MAX).
    void LogItemTime(int numero, const std::string& nombre, std::int64_t segundos);
    // Keeps the item's last score.
    void LogItemScore(int numero, const std::string& nombre, double calificacion);

    // The event log of earlier sittings, as EventosConVisita wrote it; the
    // sections of this run follow it.
    void RetomaEventos(const std::string& texto) { eventos_.Carga(texto); }
    // The event log text as it would read if the item on screen were left
    // now: a visit section for it is added to the text, not to the log.
    std::string EventosConVisita(int numero, const std::string& nombre, const std::string& guia,
                                 const std::string& formulario, const std::string& calculadora,
                                 const std::string& usaCalculadora, const std::string& comoResponder,
                                 std::int64_t segundos) const;

    const TextoIni& Eventos() const { return eventos_; }
    const TextoIni& Tiempos() const { return tiempos_; }
    const TextoIni& Calificaciones() const { return calificaciones_; }

private:
    std::string NuevaSeccionDeEvento() const;

    std::function<std::string()> hora_;
    TextoIni eventos_;
    TextoIni tiempos_;
    TextoIni calificaciones_;
};

// What the event log tells of the sittings it holds. A damaged log tells what
// its readable sections hold: a TIEMPO or NUMREACTIVO that is not wholly a
// number counts for nothing, and the sum stops at INT64_MAX.
struct ResumenSesiones {
    std::int64_t segundos = 0;  // the TIEMPO of every item visit, summed
    int ultimoReactivo = 0;     // NUMREACTIVO of the last visit; 0 when none
    bool terminado = false;     // an event records the end of the exam
};
ResumenSesiones ResumeSesiones(const TextoIni& eventos);

// a + b, held at the int64 limits instead of overflowing.
std::int64_t SumaSaturada(std::int64_t a, std::int64_t b);
