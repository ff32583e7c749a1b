#include "RegistrosExamen.h"

#include <exception>

#include "NumeroTexto.h"
#include "UUtils.h"

void TextoIni::Carga(const std::string& texto) {
    sections_.clear();
    index_.clear();
    std::string actual;
    bool enSeccion = false;
    std::size_t inicio = 0;
    while (inicio < texto.size()) {
        std::size_t fin = texto.find('\n', inicio);
        if (fin == std::string::npos) fin = texto.size();
        std::string linea = texto.substr(inicio, fin - inicio);
        inicio = fin + 1;
        if (!linea.empty() && linea.back() == '\r') linea.pop_back();
        if (linea.size() >= 2 && linea.front() == '[' && linea.back() == ']') {
            actual = linea.substr(1, linea.size() - 2);
            enSeccion = true;
            if (!index_.count(actual)) {
                index_.emplace(actual, sections_.size());
                sections_.push_back({actual, {}});
            }
            continue;
        }
        const auto igual = linea.find('=');
        if (enSeccion && igual != std::string::npos) Write(actual, linea.substr(0, igual), linea.substr(igual + 1));
    }
}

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

std::string RegistrosExamen::EventosConVisita(int numero, const std::string& nombre, const std::string& guia,
                                              const std::string& formulario, const std::string& calculadora,
                                              const std::string& usaCalculadora,
                                              const std::string& comoResponder, std::int64_t segundos) const {
    RegistrosExamen copia(*this);
    copia.LogItemVisit(numero, nombre, guia, formulario, calculadora, usaCalculadora, comoResponder, segundos);
    return copia.eventos_.Text();
}

ResumenSesiones ResumeSesiones(const TextoIni& eventos) {
    ResumenSesiones r;
    for (const auto& s : eventos.Sections()) {
        const std::string evento = eventos.Read(s.name, "EVENTO", "");
        if (evento.find("MSG08:") != std::string::npos) r.terminado = true;
        const std::string numero = eventos.Read(s.name, "NUMREACTIVO", "");
        if (numero.empty()) continue;
        // A value that is not a number counts for nothing: the log is the
        // program's own text, and a damaged line must not stop a restart.
        try {
            r.ultimoReactivo = std::stoi(numero);
        } catch (const std::exception&) {
        }
        try {
            const auto t = std::stoll(eventos.Read(s.name, "TIEMPO", "0"));
            if (t > 0) r.segundos += t;
        } catch (const std::exception&) {
        }
    }
    return r;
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
