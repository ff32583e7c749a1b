// What the package manager keeps of a run besides the state file: the event
// log (one section per event or item visit) and the accumulated time and last
// score of every item. They live in memory for the length of the run only.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

// An INI text held in memory: sections and keys keep their writing order.
class TextoIni {
public:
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
    struct Section {
        std::string name;
        std::vector<std::pair<std::string, std::string>> values;
    };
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
    // Adds the seconds to the item's accumulated TIEMPO.
    void LogItemTime(int numero, const std::string& nombre, std::int64_t segundos);
    // Keeps the item's last score.
    void LogItemScore(int numero, const std::string& nombre, double calificacion);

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
