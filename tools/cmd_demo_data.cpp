// The demo installation's list cipher files: settings (with the stamp of the
// installation's keys), roster, programme list and score areas, from the
// plain UTF-8 texts in demo/datos.
#include <fstream>
#include <sstream>

#include "Claves.h"
#include "Salidas.h"
#include "ToolCommand.h"
#include "Win1252.h"
#include "cmd_demo.h"
#include "uSimpleCrypt.h"

namespace demo {

namespace {

namespace fs = std::filesystem;

// The source's lines as Windows-1252 bytes; blank lines are dropped.
std::vector<std::string> SourceLines(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw tool::ToolError("cannot read " + file.string());
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty()) continue;
        lines.push_back(ToCodePage(line, file.string()));
    }
    return lines;
}

void Save(const fs::path& file, uint16_t key, const std::vector<std::string>& lines) {
    tool::EscribeArchivo(file, CifraLista(lines, key, claves::Claves().Lista));
}

}  // namespace

std::string ToCodePage(std::string_view utf8, const std::string& where) {
    const std::string bytes = win1252::FromUtf8(utf8, '\0');
    if (bytes.find('\0') != std::string::npos)
        throw tool::ToolError(where + ": a character outside Windows-1252 in \"" + std::string(utf8) + "\"");
    return bytes;
}

void WriteDataFiles(const fs::path& sourceDir, const fs::path& target) {
    const fs::path datos = sourceDir / "datos";
    const claves::TClaves keys = claves::ClavesInstalacion(target);
    claves::UsaClaves(keys);
    // The stamp section proves that the settings file belongs to the
    // installation, so it comes from the keys, never from the sources.
    std::vector<std::string> settings = {"[" + claves::SeccionSello(keys) + "]",
                                         "SELLO=" + claves::ValorSello(keys)};
    for (auto& line : SourceLines(datos / "configuracion.ini")) settings.push_back(std::move(line));
    Save(target / "Tesvar0.dat", keys.ClaveInicio, settings);
    const uint16_t rosterKey = claves::ClaveFichas(keys);
    Save(target / "Tesvar1.dat", rosterKey, SourceLines(datos / "fichas.txt"));
    Save(target / "Tesvar2.dat", rosterKey, SourceLines(datos / "carreras.txt"));
    Save(target / "Tesvar_e.dat", rosterKey, SourceLines(datos / "areas.ini"));
}

}  // namespace demo
