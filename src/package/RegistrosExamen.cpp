/*
 * Keeps a run's logs as INI texts in memory. TextoIni stores sections in writing order, with a map
 * from name to position. RegistrosExamen holds three of them: an event log of numbered SECUENCIA_n
 * sections, and per-item REACTIVO_n sections for accumulated time and last score. Carga replaces
 * all contents, so RetomaEventos must come before this run's logging or those sections are lost;
 * ResumeSesiones reads the event log back.
 */
#include "RegistrosExamen.h"

#include <algorithm>
#include <charconv>
#include <exception>
#include <limits>
#include <optional>

#include "NumeroTexto.h"
#include "UUtils.h"

void TextoIni::Carga(const std::string& texto) {
    sections_.clear();
    index_.clear();
    std::string actual;
    bool enSeccion = false;
    std::size_t inicio = 0;
    while (inicio < texto.size()) {
        // CR LF, LF, or a CR alone (its LF lost) ends a line.
        std::size_t fin = texto.find_first_of("\r\n", inicio);
        if (fin == std::string::npos) fin = texto.size();
        std::string linea = texto.substr(inicio, fin - inicio);
        // A CR LF pair is skipped as one break, anything else as one byte; at the end fin equals
        // the size, the comparison fails and inicio passes the end, ending the loop.
        inicio = fin + (texto.compare(fin, 2, "\r\n") == 0 ? 2 : 1);
        // Empty lines keep the current section, so a blank between values does not detach them.
        if (linea.empty()) continue;
        if (linea.size() >= 2 && linea.front() == '[' && linea.back() == ']') {
            actual = linea.substr(1, linea.size() - 2);
            enSeccion = true;
            // A repeated name becomes the first free SECUENCIA_n counted from the section count
            // on: with one section read, a second [SECUENCIA_1] becomes SECUENCIA_2, and a later
            // [SECUENCIA_2] becomes SECUENCIA_3.
            if (index_.count(actual)) {
                std::size_t k = sections_.size() + 1;
                while (index_.count("SECUENCIA_" + std::to_string(k))) ++k;
                actual = "SECUENCIA_" + std::to_string(k);
            }
            index_.emplace(actual, sections_.size());
            sections_.push_back({actual, {}});
            continue;
        }
        const auto igual = linea.find('=');
        const bool control =
            std::any_of(linea.begin(), linea.end(), [](unsigned char c) { return c < 0x20 && c != '\t'; });
        if (igual == std::string::npos || control) {
            // Neither a header nor a value (or bytes no writer puts in a
            // line): damage, a lost piece, a broken header. The lines that
            // follow lost their header: they would be taken for the section
            // before, overwriting its own values.
            enSeccion = false;
            continue;
        }
        // Only the first "=" splits, so values may hold "="; a key repeated within a section keeps
        // its first position and its last value, and lines before any header are dropped.
        if (enSeccion) Write(actual, linea.substr(0, igual), linea.substr(igual + 1));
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

// An empty function falls back to the local clock.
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
    // The visit goes to a full copy, hora_ and all three logs included, so the method stays const
    // and the real log is left as it was.
    RegistrosExamen copia(*this);
    copia.LogItemVisit(numero, nombre, guia, formulario, calculadora, usaCalculadora, comoResponder, segundos);
    return copia.eventos_.Text();
}

namespace {

// A value that is wholly a decimal number, as the program writes them; none
// for anything else (a damaged line, a number beyond int64).
std::optional<std::int64_t> Numero(const std::string& texto) {
    std::int64_t n = 0;
    const char* fin = texto.data() + texto.size();
    const auto [p, ec] = std::from_chars(texto.data(), fin, n);
    // from_chars also takes a leading "-", so negatives pass here and callers filter them; blanks,
    // a plus sign or trailing text give none.
    if (texto.empty() || ec != std::errc() || p != fin) return std::nullopt;
    return n;
}

}  // namespace

std::int64_t SumaSaturada(std::int64_t a, std::int64_t b) {
    std::int64_t r = 0;
    // Overflow needs a and b of the same sign, so the sign of b tells the direction: INT64_MAX
    // plus 1 gives INT64_MAX.
    if (!__builtin_add_overflow(a, b, &r)) return r;
    return b > 0 ? std::numeric_limits<std::int64_t>::max() : std::numeric_limits<std::int64_t>::min();
}

ResumenSesiones ResumeSesiones(const TextoIni& eventos) {
    ResumenSesiones r;
    for (const auto& s : eventos.Sections()) {
        const std::string evento = eventos.Read(s.name, "EVENTO", "");
        // Any EVENTO containing MSG08: marks the exam as ended, wherever it appears in the log.
        if (evento.find("MSG08:") != std::string::npos) r.terminado = true;
        const std::string numero = eventos.Read(s.name, "NUMREACTIVO", "");
        // Plain events have no NUMREACTIVO and add no time.
        if (numero.empty()) continue;
        // A value that is not a number counts for nothing: the log is the
        // program's own text, and a damaged line must not stop a restart.
        if (const auto n = Numero(numero); n && *n >= 0 && *n <= std::numeric_limits<int>::max())
            r.ultimoReactivo = static_cast<int>(*n);
        // A missing TIEMPO reads as 0 and, like a negative one, adds nothing.
        if (const auto t = Numero(eventos.Read(s.name, "TIEMPO", "0")); t && *t > 0)
            r.segundos = SumaSaturada(r.segundos, *t);
    }
    return r;
}

void RegistrosExamen::LogItemTime(int numero, const std::string& nombre, std::int64_t segundos) {
    const std::string s = "REACTIVO_" + std::to_string(numero);
    // Only this class writes the value; it is always a number.
    const std::int64_t previo = Numero(tiempos_.Read(s, "TIEMPO", "0")).value_or(0);
    tiempos_.Write(s, "TIEMPO", std::to_string(SumaSaturada(previo, segundos)));
    // The name is overwritten by the latest call, so items sharing a number share one section.
    tiempos_.Write(s, "NOMREACTIVO", nombre);
}

void RegistrosExamen::LogItemScore(int numero, const std::string& nombre, double calificacion) {
    const std::string s = "REACTIVO_" + std::to_string(numero);
    calificaciones_.Write(s, "NOMREACTIVO", nombre);
    // Write replaces the value, so only the last score stays, in FloatToStr form.
    calificaciones_.Write(s, "CALIFICACION", numtext::FloatToStr(calificacion));
}
