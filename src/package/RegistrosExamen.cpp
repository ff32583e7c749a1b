#include "RegistrosExamen.h"

#include "NumeroTexto.h"
#include "UUtils.h"

bool TextoIni::HasSection(const std::string& section) const { return index_.count(section) != 0; }

std::string TextoIni::Read(const std::string& section, const std::string& key,
                           const std::string& fallback) const {
    const auto it = index_.find(section);
    if (it == index_.end()) return fallback;
    for (const auto& [k, v] : sections_[it->second].values)
        if (k == key) return v;
    return fallback;
}

void TextoIni::Write(const std::string& section, const std::string& key, const std::string& value) {
    auto it = index_.find(section);
    if (it == index_.end()) {
        it = index_.emplace(section, sections_.size()).first;
        sections_.push_back({section, {}});
    }
    auto& values = sections_[it->second].values;
    for (auto& [k, v] : values)
        if (k == key) {
            v = value;
            return;
        }
    values.emplace_back(key, value);
}

std::string TextoIni::Text() const {
    std::string out;
    for (const auto& s : sections_) {
        out += "[" + s.name + "]\r\n";
        for (const auto& [k, v] : s.values) out += k + "=" + v + "\r\n";
    }
    return out;
}

RegistrosExamen::RegistrosExamen(std::function<std::string()> hora)
    : hora_(hora ? std::move(hora) : std::function<std::string()>(uutils::HoraActual)) {}

std::string RegistrosExamen::NuevaSeccionDeEvento() const {
    // The event log holds only SECUENCIA_1 .. SECUENCIA_count, so the smallest
    // free number is found right after the count.
    std::size_t k = eventos_.SectionCount() + 1;
    while (eventos_.HasSection("SECUENCIA_" + std::to_string(k))) ++k;
    return "SECUENCIA_" + std::to_string(k);
}

void RegistrosExamen::LogEvent(const std::string& evento) {
    const std::string s = NuevaSeccionDeEvento();
    eventos_.Write(s, "EVENTO", evento);
    eventos_.Write(s, "HORA", hora_());
}

void RegistrosExamen::LogItemVisit(int numero, const std::string& nombre, const std::string& guia,
                                   const std::string& formulario, const std::string& calculadora,
                                   const std::string& usaCalculadora, const std::string& comoResponder,
                                   std::int64_t segundos) {
    const std::string s = NuevaSeccionDeEvento();
    eventos_.Write(s, "NUMREACTIVO", std::to_string(numero));
    eventos_.Write(s, "NOMREACTIVO", nombre);
    eventos_.Write(s, "TIEMPO", std::to_string(segundos));
    eventos_.Write(s, "COMO_RESPONDER", comoResponder);
    eventos_.Write(s, "USA_CALCULADORA", usaCalculadora);
    eventos_.Write(s, "CALCULADORA", calculadora);
    eventos_.Write(s, "FORMULARIO", formulario);
    eventos_.Write(s, "GUIA", guia);
    eventos_.Write(s, "HORA", hora_());
}

void RegistrosExamen::LogItemTime(int numero, const std::string& nombre, std::int64_t segundos) {
    const std::string s = "REACTIVO_" + std::to_string(numero);
    std::int64_t previo = 0;
    const std::string texto = tiempos_.Read(s, "TIEMPO", "0");
    try {
        previo = std::stoll(texto);
    } catch (const std::exception&) {
        previo = 0;  // only this class writes the value; it is always a number
    }
    tiempos_.Write(s, "TIEMPO", std::to_string(previo + segundos));
    tiempos_.Write(s, "NOMREACTIVO", nombre);
}

void RegistrosExamen::LogItemScore(int numero, const std::string& nombre, double calificacion) {
    const std::string s = "REACTIVO_" + std::to_string(numero);
    calificaciones_.Write(s, "NOMREACTIVO", nombre);
    calificaciones_.Write(s, "CALIFICACION", numtext::FloatToStr(calificacion));
}
