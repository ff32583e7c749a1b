// The score report's content, shared by the report window and the tool: the
// table by area with each area's maximum points, the examinee's name and
// number, the date, and the report as a PDF page for the school's records.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

class TFPaquetes;

struct DatosReporte {
    std::string nombre;     // UTF-8; empty when the roster has none
    std::string ficha;      // the student number
    std::string fecha;      // "dd/MM/yyyy"
    std::string tablaHtml;  // the score table, UTF-8 HTML
};

// The score table of the package's items over `areas` (lines as read from the
// score areas file), with the most points of every area; Windows-1252 HTML as
// the score summary gives it. The area lines get their sums, as there.
std::string TablaReporte(TFPaquetes& paquetes, std::vector<std::string>& areas);

// Today's date as the report shows it.
std::string FechaHoy();

// The examinee's lines above the table, in `color` (a CSS colour), then the
// table: the report's HTML (UTF-8).
std::string HtmlReporte(const DatosReporte& datos, const std::string& color);

// The whole report (title, examinee, date, table) as one A4 page of PDF at
// `archivo`, replacing what was there. Needs a GUI application object (for
// the fonts). Throws std::runtime_error with a message when the file cannot
// be written.
void EscribeReportePdf(const DatosReporte& datos, const std::filesystem::path& archivo);
