/*
 * Builds the score table shown at the end of an exam. SumarPuntajes adds each item's score into
 * field 4 of every area line whose range holds it, changing the caller's lines. CalcularResumen
 * then turns the lines into rows with a total and, when item maxima are given, per-area maxima.
 * ResumenHtml joins fixed HTML pieces around those rows, and ScoreSummary chains the three without
 * maxima.
 */
#include "ResumenCalificaciones.h"

#include <algorithm>

#include "NumeroTexto.h"
#include "StringData.h"

namespace {

// The pieces of the table, in the order the report window expects them.
constexpr const char* kFuente = "<font face=\"Arial\" >";
constexpr const char* kTabla = "<table border=\"0\" width=\"465\">";
constexpr const char* kCabecera = "<thead>";
constexpr const char* kFilaCabecera = "<tr bgcolor=\"#f3a140\">";
constexpr const char* kTituloArea = "<th>&Aacute;rea y asignatura</th>";
constexpr const char* kTituloPuntos = "<th>Calificaci&oacute;n (puntos)</th>";
constexpr const char* kTituloMaximo = "<th>M&aacute;ximo (puntos)</th>";
constexpr const char* kFinFila = "</tr>";
constexpr const char* kFinCabecera = "</thead>";
constexpr const char* kCuerpo = "<tbody>";
constexpr const char* kFila = "<tr bgcolor=\"#d2cdbe\">";
constexpr const char* kCeldaSangrada = "<td>&nbsp;&nbsp;";
constexpr const char* kFinCelda = "</td>";
constexpr const char* kCelda = "<td>";
constexpr const char* kCeldaVacia = "<td>&nbsp;</td>";
constexpr const char* kCeldaTotal = "<td align=\"right\">Total</td>";
constexpr const char* kCeldaNegrita = "<td><B>";
constexpr const char* kFinCeldaNegrita = "</B></td>";
constexpr const char* kFinCuerpo = "</tbody>";
constexpr const char* kFinTabla = "</table>";

void SumarPuntajes(const std::vector<std::string>& puntajes, std::vector<std::string>& areas) {
    TMyStringData area;
    // i counts from 1 to match the areas' 1-based item ranges; each area line is parsed and
    // rejoined once per item.
    for (std::size_t i = 1; i <= puntajes.size(); ++i) {
        const std::string& s = puntajes[i - 1].empty() ? std::string("0") : puntajes[i - 1];
        for (auto& linea : areas) {
            area.Parse(linea, ",");
            // A line whose last item is "0" takes no scores; only that field is tested.
            if (area.Field(3) == "0") continue;
            // A malformed range or score throws ConversionError after the scores of earlier items
            // have already been written into areas.
            const int primero = numtext::StrToInt(area.Field(2));
            const int ultimo = numtext::StrToInt(area.Field(3));
            if (static_cast<int>(i) < primero || static_cast<int>(i) > ultimo) continue;
            const double puntos = numtext::StrToFloat(s);
            // A zero score leaves the line's text untouched.
            if (puntos == 0) continue;
            // Example: field 4 "1.5" plus the score "2.25" is rewritten as "3.75".
            area.PutField(4, numtext::FloatToStr(numtext::StrToFloat(area.Field(4)) + puntos));
            linea = area.Join();
        }
    }
}

}  // namespace

Resumen CalcularResumen(const std::vector<std::string>& puntajes, std::vector<std::string>& areas,
                        const std::vector<double>& maximos) {
    SumarPuntajes(puntajes, areas);
    Resumen r;
    r.conMaximos = !maximos.empty();
    TMyStringData area;
    for (const auto& linea : areas) {
        area.Parse(linea, ",");
        FilaResumen fila;
        fila.nombre = area.Field(1);
        // A row is a heading when its first item is "0"; its field 4 still counts toward the
        // total.
        fila.titulo = area.Field(2) == "0";
        fila.puntos = numtext::StrToFloat(area.Field(4));
        r.total += fila.puntos;
        if (r.conMaximos && !fila.titulo && area.Field(3) != "0") {
            // The same range the scores were summed over, clipped to the items there are.
            const int primero = std::max(1, numtext::StrToInt(area.Field(2)));
            const int ultimo = std::min(static_cast<int>(maximos.size()), numtext::StrToInt(area.Field(3)));
            // Example: a range of 3 to 10 with 8 maxima sums items 3 to 8; a range wholly past the
            // maxima sums nothing and leaves 0.
            for (int i = primero; i <= ultimo; ++i) fila.maximo += maximos[static_cast<std::size_t>(i - 1)];
            r.totalMaximo += fila.maximo;
        }
        r.filas.push_back(std::move(fila));
    }
    return r;
}

std::string ResumenHtml(const Resumen& resumen) {
    std::string html;
    for (const char* pieza : {kFuente, kTabla, kCabecera, kFilaCabecera, kTituloArea, kTituloPuntos})
        html += pieza;
    // The maximum column is added to the header and to every row only when conMaximos is set,
    // which keeps the column counts equal.
    if (resumen.conMaximos) html += kTituloMaximo;
    for (const char* pieza : {kFinFila, kFinCabecera, kCuerpo}) html += pieza;
    for (const auto& fila : resumen.filas) {
        html += kFila;
        if (!fila.titulo) {
            // Area names are inserted as they are, since they are already HTML text; the numbers
            // get two decimals.
            html += kCeldaSangrada + fila.nombre + kFinCelda + kCelda +
                    numtext::FloatToFixed(fila.puntos, 2) + kFinCelda;
            if (resumen.conMaximos) html += kCelda + numtext::FloatToFixed(fila.maximo, 2) + kFinCelda;
        } else {
            html += kCelda + fila.nombre + kFinCelda + kCeldaVacia;
            if (resumen.conMaximos) html += kCeldaVacia;
        }
        html += kFinFila;
    }
    // The total row reuses the header row's colour.
    html += std::string(kFilaCabecera) + kCeldaTotal + kCeldaNegrita +
            numtext::FloatToFixed(resumen.total, 2) + kFinCeldaNegrita;
    if (resumen.conMaximos)
        html += std::string(kCeldaNegrita) + numtext::FloatToFixed(resumen.totalMaximo, 2) + kFinCeldaNegrita;
    html += std::string(kFinFila) + kFinCuerpo + kFinTabla;
    return html;
}

std::string ScoreSummary(const std::vector<std::string>& puntajes, std::vector<std::string>& areas) {
    // No maxima are passed, so the table has two columns.
    return ResumenHtml(CalcularResumen(puntajes, areas));
}
