// tesvar-tool items, summary, results: what an examinee's state file holds,
// read without the exam player.
#include <QDateTime>
#include <QFileInfo>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <iostream>
#include <pugixml.hpp>
#include <sstream>

#include "Archivos.h"
#include "Claves.h"
#include "Fichas.h"
#include "Instalacion.h"
#include "MyIniFile.h"
#include "Notificador.h"
#include "NumeroTexto.h"
#include "ReporteExamen.h"
#include "ResumenCalificaciones.h"
#include "Salidas.h"
#include "SfsJournal.h"
#include "ToolCommand.h"
#include "UPaquetes.h"
#include "Win1252.h"

namespace tool {
namespace {

// Opens a state file (or an exam package) in a package manager; a file that
// does not open as a package is an error of the work.
void AbrePaquete(TFPaquetes& paquetes, const std::string& file, const std::string& password) {
    // A save cut short is rolled back before anything is read.
    std::string aviso;
    std::string imagen;
    try {
        const auto bytes = sfs::ReadRolledBack(file, &aviso);
        imagen.assign(bytes.begin(), bytes.end());
    } catch (const std::exception& e) {
        throw ToolError(e.what());
    }
    if (!aviso.empty()) std::cerr << file << ": " << aviso << "\n";
    if (!paquetes.OpenPackage(&imagen, password))
        throw ToolError(file + ": not an exam package, or the password is wrong");
}

std::string Password(std::vector<std::string>& args) { return TakePackagePassword(args); }

// The student number of a state file "F<number>.dat"; other names give their stem.
std::string Ficha(const std::filesystem::path& file) {
    const std::string stem = file.stem().string();
    return (stem.size() > 1 && (stem[0] == 'F' || stem[0] == 'f')) ? stem.substr(1) : stem;
}

// TOTAL and CORRECTAS of the document's score section; empty when the item
// was never graded or its document cannot be read.
std::pair<std::string, std::string> ScoreSection(const std::string& documento) {
    pugi::xml_document doc;
    // The texts are Windows-1252 bytes; the two numbers are plain ASCII, so
    // the bytes are read as they are.
    if (!doc.load_buffer(documento.data(), documento.size(), pugi::parse_default, pugi::encoding_utf8))
        return {};
    const pugi::xml_node califica = doc.document_element().child("CALIFICA");
    return {califica.child("TOTAL").child_value(), califica.child("CORRECTAS").child_value()};
}

std::string Csv(const std::string& utf8) {
    if (utf8.find_first_of(",\"\r\n") == std::string::npos) return utf8;
    std::string out = "\"";
    for (char c : utf8) out += c == '"' ? std::string("\"\"") : std::string(1, c);
    return out + "\"";
}

std::string Json(const std::string& utf8) {
    std::string out = "\"";
    for (unsigned char c : utf8) {
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                if (c < 0x20) {
                    char buf[8];
                    std::snprintf(buf, sizeof buf, "\\u%04x", c);
                    out += buf;
                } else {
                    out += static_cast<char>(c);
                }
        }
    }
    return out + "\"";
}

// HTML text of an area name as plain text: tags dropped, the entities of
// Spanish texts and numeric references turned into their characters.
std::string HtmlATexto(const std::string& html) {
    static const std::pair<const char*, unsigned char> kEntidades[] = {
        {"nbsp", 0xA0},   {"amp", '&'},     {"lt", '<'},      {"gt", '>'},      {"quot", '"'},
        {"aacute", 0xE1}, {"eacute", 0xE9}, {"iacute", 0xED}, {"oacute", 0xF3}, {"uacute", 0xFA},
        {"Aacute", 0xC1}, {"Eacute", 0xC9}, {"Iacute", 0xCD}, {"Oacute", 0xD3}, {"Uacute", 0xDA},
        {"ntilde", 0xF1}, {"Ntilde", 0xD1}, {"uuml", 0xFC},   {"Uuml", 0xDC},   {"iquest", 0xBF},
        {"iexcl", 0xA1},  {"ordm", 0xBA},   {"ordf", 0xAA},
    };
    std::string out;
    for (std::size_t i = 0; i < html.size(); ++i) {
        if (html[i] == '<') {
            const std::size_t end = html.find('>', i);
            if (end == std::string::npos) break;
            i = end;
            continue;
        }
        if (html[i] == '&') {
            const std::size_t end = html.find(';', i);
            if (end != std::string::npos && end - i <= 8) {
                const std::string name = html.substr(i + 1, end - i - 1);
                int code = -1;
                if (name.size() > 1 && name[0] == '#' &&
                    name.find_first_not_of("0123456789", 1) == std::string::npos)
                    code = std::stoi(name.substr(1));
                for (const auto& [n, c] : kEntidades)
                    if (name == n) code = c;
                if (code >= 0 && code < 256) {
                    out += static_cast<char>(code);
                    i = end;
                    continue;
                }
            }
        }
        out += html[i];
    }
    return out;
}

std::string Pad(const std::string& utf8, std::size_t width) {
    std::size_t chars = 0;  // UTF-8 characters, not bytes
    for (unsigned char c : utf8)
        if ((c & 0xC0) != 0x80) ++chars;
    return utf8 + std::string(chars < width ? width - chars : 1, ' ');
}

const char* const kItemsUsage = "items STATEFILE [--password P] [--keys FILE | --program-folder DIR]";
const char* const kSummaryUsage =
    "summary STATEFILE AREAS [PACKAGE_NUMBER] [--roster FILE] [--password P] [--keys FILE | --program-folder "
    "DIR] "
    "[--text] [--pdf OUT.pdf]";
const char* const kResultsUsage =
    "results STATEFILE... [--csv|--json] [--password P] [--keys FILE | --program-folder DIR]";

int Items(std::vector<std::string> args) {
    const std::string password = Password(args);
    ExpectPositional(args, 1, 1, kItemsUsage);
    TFPaquetes paquetes;
    AbrePaquete(paquetes, args[0], password);
    std::cout << "item\tentry\ttype\tcalculator\thelp\tstatus\tscore\n";
    for (int n = 1; n <= paquetes.ItemCount(); ++n) {
        std::cout << n << '\t' << win1252::ToUtf8(paquetes.ItemName(n)) << '\t' << paquetes.ItemField(n, 2)
                  << '\t' << (paquetes.ItemField(n, 4) == "S" ? "S" : "N") << '\t' << paquetes.ItemField(n, 5)
                  << '\t' << paquetes.ItemStatus(n) << '\t' << paquetes.ItemField(n, 8) << '\n';
    }
    return 0;
}

// The examinee's roster record, from the roster given, else the one beside
// the state file, else the program folder's; none when no roster has him.
struct RegistroFicha {
    std::filesystem::path roster;
    bool encontrado = false;
    std::string nombre, paquete;  // Windows-1252
};

RegistroFicha BuscaEnRoster(const std::string& ficha, const std::filesystem::path& estado,
                            const std::string& rosterDado, const std::string& carpetaPrograma) {
    std::vector<std::filesystem::path> candidatos;
    if (!rosterDado.empty()) {
        if (!std::filesystem::exists(rosterDado)) throw ToolError(rosterDado + ": no such roster");
        candidatos.push_back(rosterDado);
    } else {
        candidatos.push_back(estado.parent_path().empty() ? "Tesvar1.dat"
                                                          : estado.parent_path() / "Tesvar1.dat");
        if (!carpetaPrograma.empty())
            candidatos.push_back(std::filesystem::path(carpetaPrograma) / "Tesvar1.dat");
    }
    RegistroFicha r;
    for (const auto& roster : candidatos) {
        if (!std::filesystem::exists(roster)) continue;
        RegistraEntrada(roster);
        r.roster = roster;
        NotificadorRegistro avisos;
        TFichas fichas(claves::ClaveFichas(), avisos);
        try {
            if (!fichas.FindRecord(ficha, roster)) continue;
        } catch (const std::exception& e) {
            throw ToolError(roster.string() + ": " + e.what());
        }
        r.encontrado = true;
        r.nombre = fichas.Field(2);
        r.paquete = fichas.Field(4);
        return r;
    }
    return r;
}

// The report as the player shows it, on a page of PDF. The date is the day
// the state file was last written, the day of the exam.
void EscribePdf(const std::string& archivo, const std::filesystem::path& estado,
                const RegistroFicha& registro, std::vector<std::string> areas, TFPaquetes& paquetes) {
    // The tool has no screen of its own; fonts need a GUI application object.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    int argc = 1;
    char nombrePrograma[] = "tesvar-tool";
    char* argv[] = {nombrePrograma, nullptr};
    QGuiApplication app(argc, argv);
    DatosReporte datos;
    datos.nombre = win1252::ToUtf8(registro.nombre);
    datos.ficha = win1252::ToUtf8(Ficha(estado));
    datos.fecha = QFileInfo(QString::fromStdString(estado.string()))
                      .lastModified()
                      .date()
                      .toString("dd/MM/yyyy")
                      .toStdString();
    datos.tablaHtml = win1252::ToUtf8(TablaReporte(paquetes, areas));
    // The PDF writer writes straight into the file it is given, removing
    // what was there first: it gets a private scratch file, and the report
    // reaches its place by a checked, durable replace, or not at all.
    const QTemporaryDir borrador;
    if (!borrador.isValid()) throw ToolError("cannot make a scratch folder for the PDF");
    const std::filesystem::path hoja = std::filesystem::path(borrador.path().toStdString()) / "reporte.pdf";
    std::string bytes;
    try {
        EscribeReportePdf(datos, hoja);
        bytes = archivos::LeeArchivo(hoja);
    } catch (const std::exception& e) {
        throw ToolError(archivo + ": " + e.what());
    }
    EscribeArchivo(archivo, bytes);
}

int Summary(std::vector<std::string> args) {
    std::string carpetaPrograma, rosterDado, pdf;
    // Read before the password takes the key options out.
    for (std::size_t i = 0; i + 1 < args.size(); ++i)
        if (args[i] == "--program-folder") carpetaPrograma = args[i + 1];
    const std::string password = Password(args);
    const bool texto = TakeFlag(args, "--text");
    TakeOption(args, "--roster", rosterDado);
    if (TakeOption(args, "--pdf", pdf) && pdf.empty()) throw UsageError("--pdf needs the name of the file to write");
    ExpectPositional(args, 2, 3, kSummaryUsage);
    const std::filesystem::path estado = args[0];
    if (!std::filesystem::exists(args[1])) throw ToolError(args[1] + ": no such score areas file");
    // The state file, the journal a cut-short save may have left beside it,
    // the score areas and the roster are read; the PDF goes over none of them.
    RegistraEntrada(estado);
    RegistraEntrada(sfs::JournalPath(estado));
    RegistraEntrada(args[1]);

    // The package number: given, or the examinee's in the roster. The name
    // is wanted for the PDF only.
    RegistroFicha registro;
    std::string numeroPaquete = args.size() == 3 ? args[2] : std::string();
    if (numeroPaquete.empty() || !pdf.empty())
        registro = BuscaEnRoster(win1252::FromUtf8(Ficha(estado)), estado, rosterDado, carpetaPrograma);
    if (numeroPaquete.empty()) {
        if (!registro.encontrado)
            throw ToolError("student " + Ficha(estado) + " is not in " +
                            (registro.roster.empty() ? std::string("any roster (no Tesvar1.dat found)")
                                                     : registro.roster.string()) +
                            "; give PACKAGE_NUMBER");
        numeroPaquete = registro.paquete;
        if (numeroPaquete.empty())
            throw ToolError("student " + Ficha(estado) + " has no package number in " +
                            registro.roster.string());
    }

    // Refused before any work, so that a bad --pdf costs nothing.
    if (!pdf.empty()) CompruebaSalida(pdf);

    TFPaquetes paquetes;
    AbrePaquete(paquetes, args[0], password);

    // The area lines of the package number: keys L1, L2 ... up to the first empty one.
    const TMyIniFile ini(args[1], claves::ClaveFichas());
    std::vector<std::string> areas;
    for (int i = 1; i <= 1000; ++i) {
        const std::string linea = ini.ReadString(numeroPaquete, "L" + std::to_string(i), "");
        if (linea.empty()) break;
        areas.push_back(linea);
    }

    if (!pdf.empty()) EscribePdf(pdf, estado, registro, areas, paquetes);
    const Resumen resumen = CalcularResumen(paquetes.Puntajes(), areas);
    if (!texto) {
        std::cout << win1252::ToUtf8(ResumenHtml(resumen)) << '\n';
        return 0;
    }
    const std::size_t ancho = 40;
    std::cout << Pad("Área y asignatura", ancho) << "Calificación (puntos)\n";
    for (const auto& fila : resumen.filas) {
        const std::string nombre = win1252::ToUtf8(HtmlATexto(fila.nombre));
        if (fila.titulo)
            std::cout << nombre << '\n';
        else
            std::cout << Pad("  " + nombre, ancho) << numtext::FloatToFixed(fila.puntos, 2) << '\n';
    }
    std::cout << Pad("Total", ancho) << numtext::FloatToFixed(resumen.total, 2) << '\n';
    return 0;
}

int Results(std::vector<std::string> args) {
    const std::string usage = kResultsUsage;
    const std::string password = Password(args);
    const bool json = TakeFlag(args, "--json");
    const bool csv = TakeFlag(args, "--csv");
    if (json && csv) throw UsageError("--csv and --json exclude each other; usage: " + usage);
    ExpectPositional(args, 1, SIZE_MAX, usage);

    static const char* const kColumnas[] = {"ficha",  "item",  "entry", "type",
                                            "status", "score", "total", "correct"};
    std::ostringstream out;
    if (json)
        out << "[";
    else
        for (std::size_t c = 0; c < std::size(kColumnas); ++c) out << (c ? "," : "") << kColumnas[c];
    if (!json) out << "\n";
    bool primero = true;
    int ilegibles = 0;
    for (const auto& file : args) {
        TFPaquetes paquetes;
        AbrePaquete(paquetes, file, password);
        for (int n = 1; n <= paquetes.ItemCount(); ++n) {
            std::string documento;
            const bool leido = paquetes.FetchItem(n, documento);
            // The row stays (its status and score come from the item table),
            // but the gap is named and the run fails.
            if (!leido) {
                std::cerr << file << ": item " << n << " (" << win1252::ToUtf8(paquetes.ItemName(n))
                          << "): its document cannot be read\n";
                ++ilegibles;
            }
            const auto [total, correctas] =
                leido ? ScoreSection(documento) : std::pair<std::string, std::string>{};
            const auto u = [](const std::string& bytes) { return win1252::ToUtf8(bytes); };
            const std::string valores[] = {Ficha(file),
                                           std::to_string(n),
                                           u(paquetes.ItemName(n)),
                                           u(paquetes.ItemField(n, 2)),
                                           u(paquetes.ItemStatus(n)),
                                           u(paquetes.ItemField(n, 8)),
                                           u(total),
                                           u(correctas)};
            if (json) {
                out << (primero ? "\n" : ",\n") << "  {";
                for (std::size_t c = 0; c < std::size(kColumnas); ++c)
                    out << (c ? ", " : "") << Json(kColumnas[c]) << ": " << Json(valores[c]);
                out << "}";
            } else {
                for (std::size_t c = 0; c < std::size(kColumnas); ++c)
                    out << (c ? "," : "") << Csv(valores[c]);
                out << "\n";
            }
            primero = false;
        }
    }
    if (json) out << (primero ? "]\n" : "\n]\n");
    std::cout << out.str();
    return ilegibles == 0 ? 0 : 1;
}

const ToolCommandRegistration kItems({"items", kItemsUsage,
                                      "list the items of a state file or exam package with status and score",
                                      Items});
const ToolCommandRegistration kSummary({"summary", kSummaryUsage,
                                        "the score table by area of a state file (HTML, or plain text)",
                                        Summary});
const ToolCommandRegistration kResults({"results", kResultsUsage,
                                        "one row per examinee and item: status, score and score section",
                                        Results});

}  // namespace
}  // namespace tool
