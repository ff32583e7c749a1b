// The score table shown at the end of an exam: the item scores summed into
// the score areas of the package number, as HTML.
#pragma once

#include <string>
#include <vector>

// `puntajes` holds the score text of every item, item 1 first (field 8 of the
// item table; empty means 0). Each area line is "name,first,last,score"; a
// line whose first and last item are "0" is a heading. The scores are added
// into field 4 of the area lines in place, so a second call adds them again.
// A field that is not the number it should be throws numtext::ConversionError
// and no table is returned.
std::string ScoreSummary(const std::vector<std::string>& puntajes, std::vector<std::string>& areas);

// The same table as rows, for other renderings than the report's HTML.
struct FilaResumen {
    std::string nombre;   // as HTML text
    bool titulo = false;  // a heading: no items of its own, no score shown
    double puntos = 0;    // field 4 after the sums; counts toward the total in both cases
    double maximo = 0;    // the most points the area's items can earn; 0 for a heading
};
struct Resumen {
    std::vector<FilaResumen> filas;
    double total = 0;
    // With the most points of every item (`maximos`), each area's maximum
    // and their total, and the table gets a third column for them.
    bool conMaximos = false;
    double totalMaximo = 0;
};
// `maximos` holds the most points of every item, item 1 first; empty gives
// the table without maxima. An area counts the items of its range that exist.
Resumen CalcularResumen(const std::vector<std::string>& puntajes, std::vector<std::string>& areas,
                        const std::vector<double>& maximos = {});
std::string ResumenHtml(const Resumen& resumen);
