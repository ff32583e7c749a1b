/*
 * Tests RegistrosExamen, which keeps exam logs as INI text with CR LF line ends. Events and item
 * visits share one log of numbered SECUENCIA_n sections, times accumulate per item, and scores
 * keep the last value per item. The clock is injected through the constructor, so every HORA is
 * fixed. RetomaEventos takes a saved events log up again, and ResumeSesiones reports its total
 * seconds, last item and whether the exam ended. The damaged-text cases pin which sections still
 * count and check that the text written back parses the same.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <regex>

#include "RegistrosExamen.h"

namespace {
// The lambda captures the pointer and reads it at each log call, so callers pass string literals,
// which outlive the logger.
RegistrosExamen ConHora(const char* hora) {
    return RegistrosExamen([hora] { return std::string(hora); });
}
}  // namespace

TEST(RegistrosExamen, EventsAndVisitsShareNumberedSectionsInWritingOrder) {
    auto r = ConHora("09:05:07");
    r.LogEvent("\"MSG03: Inicia examen.\",FICHA123");
    // The arguments go to GUIA, FORMULARIO, CALCULADORA, USA_CALCULADORA and COMO_RESPONDER in
    // that order, then the seconds; the section writes them in the different order shown below.
    r.LogItemVisit(4, "R4.xml", "G", "F", "2+2=4", "SI", "C", 37);
    r.LogEvent("fin");
    // Event text is stored as given, quotes and commas included, and every section ends with the
    // clock's HORA.
    EXPECT_EQ(r.Eventos().Text(),
              "[SECUENCIA_1]\r\nEVENTO=\"MSG03: Inicia examen.\",FICHA123\r\nHORA=09:05:07\r\n"
              "[SECUENCIA_2]\r\nNUMREACTIVO=4\r\nNOMREACTIVO=R4.xml\r\nTIEMPO=37\r\nCOMO_RESPONDER=C\r\n"
              "USA_CALCULADORA=SI\r\nCALCULADORA=2+2=4\r\nFORMULARIO=F\r\nGUIA=G\r\nHORA=09:05:07\r\n"
              "[SECUENCIA_3]\r\nEVENTO=fin\r\nHORA=09:05:07\r\n");
}

TEST(RegistrosExamen, ItemTimeAccumulatesAndScoreKeepsTheLast) {
    auto r = ConHora("00:00:00");
    // Times add per item: 10+20+30 gives 60 for item 3, while item 5 keeps its own 7.
    for (int s : {10, 20, 30}) r.LogItemTime(3, "R3.xml", s);
    r.LogItemTime(5, "R5.xml", 7);
    EXPECT_EQ(r.Tiempos().Read("REACTIVO_3", "TIEMPO"), "60");
    EXPECT_EQ(r.Tiempos().Read("REACTIVO_5", "TIEMPO"), "7");
    EXPECT_EQ(r.Tiempos().Text(),
              "[REACTIVO_3]\r\nTIEMPO=60\r\nNOMREACTIVO=R3.xml\r\n"
              "[REACTIVO_5]\r\nTIEMPO=7\r\nNOMREACTIVO=R5.xml\r\n");

    r.LogItemScore(3, "R3.xml", 0.5);
    // A later score for the same item replaces both name and score. The score is written in the
    // 15-digit form that FloatToStr gives.
    r.LogItemScore(3, "otro.xml", 1.0 / 3);
    EXPECT_EQ(r.Calificaciones().Text(),
              "[REACTIVO_3]\r\nNOMREACTIVO=otro.xml\r\nCALIFICACION=0.333333333333333\r\n");
    // Time and score entries never add sections to the events log.
    EXPECT_TRUE(r.Eventos().Text().empty());
}

// The log goes into the state file and comes back at the next sitting: the
// same text, numbering that goes on, and what a restart needs from it.
TEST(RegistrosExamen, ALogTakenUpAgainGoesOnAndTellsWhereTheExamineeWas) {
    auto r = ConHora("10:00:00");
    r.LogEvent("\"MSG09: Se cargó ficha local.\",A1,PRUEBAT1");
    r.LogItemVisit(2, "R2.xml", "VER", "", "2+2=4", "SI", "", 40);
    r.LogItemVisit(5, "R5.xml", "", "", "", "NO", "", 25);
    // Returns the log text with the on-screen visit added as one more section, SECUENCIA_4, but
    // does not store that section.
    const std::string texto = r.EventosConVisita(3, "R3.xml", "", "", "", "NO", "", 7);
    EXPECT_EQ(r.Eventos().SectionCount(), 3u) << "the visit on screen is not in the log itself";

    auto otra = ConHora("11:00:00");
    // Taking up the text keeps it byte for byte, and numbering continues after its last section,
    // so the next event becomes SECUENCIA_5.
    otra.RetomaEventos(texto);
    EXPECT_EQ(otra.Eventos().Text(), texto);
    EXPECT_EQ(otra.Eventos().Read("SECUENCIA_2", "CALCULADORA"), "2+2=4");
    const ResumenSesiones antes = ResumeSesiones(otra.Eventos());
    // Seconds sum every visit's TIEMPO, the on-screen one included: 40+25+7 = 72. The last item is
    // the last section's NUMREACTIVO, 3.
    EXPECT_EQ(antes.segundos, 40 + 25 + 7);
    EXPECT_EQ(antes.ultimoReactivo, 3);
    EXPECT_FALSE(antes.terminado);
    otra.LogEvent("\"MSG08: Termina examen.\",FICHA,PRUEBAT1");
    EXPECT_TRUE(otra.Eventos().HasSection("SECUENCIA_5"));
    // The summary reports the exam as finished only once the ending event has been logged.
    EXPECT_TRUE(ResumeSesiones(otra.Eventos()).terminado);

    // A damaged log counts what it can read and never stops the restart.
    TextoIni danado;
    danado.Carga("basura\n[SECUENCIA_1]\nNUMREACTIVO=4\nTIEMPO=x\n[SECUENCIA_2]\r\nNUMREACTIVO=\r\nTIEMPO=9\r\n"
                 "[SECUENCIA_3]\nNUMREACTIVO=6\nTIEMPO=-50\nsin igual\n[SECUENCIA_4]\nNUMREACTIVO=7\nTIEMPO=12");
    // Only SECUENCIA_4 counts: section 1's TIEMPO is not a number, section 2 has an empty
    // NUMREACTIVO and section 3 is negative. That leaves 12 seconds and item 7, read from a last
    // line with no line end.
    const ResumenSesiones d = ResumeSesiones(danado);
    EXPECT_EQ(d.segundos, 12);
    EXPECT_EQ(d.ultimoReactivo, 7);
}

namespace {

// Replaces the first `de` of the text with `a`.
std::string Cambia(std::string texto, const std::string& de, const std::string& a) {
    const auto p = texto.find(de);
    // When de is not found, the text comes back unchanged.
    if (p != std::string::npos) texto.replace(p, de.size(), a);
    return texto;
}

}  // namespace

// Damage to the log's text costs the sections it touches, never the whole
// clock: a restart counts what the readable sections hold.
TEST(RegistrosExamen, ADamagedLogTextCountsWhatItsReadableSectionsHold) {
    auto r = ConHora("10:00:00");
    r.LogEvent("\"MSG09: Se cargó ficha local.\",A1,PRUEBAT1");
    r.LogItemVisit(1, "R1.xml", "", "", "", "NO", "", 10);  // SECUENCIA_2
    r.LogItemVisit(2, "R2.xml", "", "", "", "NO", "", 20);  // SECUENCIA_3
    r.LogItemVisit(3, "R3.xml", "", "", "", "NO", "", 40);  // SECUENCIA_4
    r.LogItemVisit(4, "R4.xml", "", "", "", "NO", "", 80);  // SECUENCIA_5
    // The sound log holds 10+20+40+80 = 150 seconds with item 4 last; each case below damages one
    // spot.
    const std::string sano = r.Eventos().Text();
    constexpr auto kMax = std::numeric_limits<std::int64_t>::max();
    // Damage to SECUENCIA_3's header or lines drops its 20 seconds, giving 130. A bad TIEMPO in
    // SECUENCIA_4 drops 40, giving 110. A repeated header keeps 150, so both sections of the same
    // name still count. A bad NUMREACTIVO in SECUENCIA_5 keeps its seconds but leaves 3 as the
    // last item. Two near-maximal times saturate at INT64_MAX.
    const struct {
        const char* caso;
        std::string texto;
        std::int64_t segundos;
        int ultimo;
    } casos[] = {
        {"sound", sano, 150, 4},
        {"a header without its ]", Cambia(sano, "[SECUENCIA_3]", "[SECUENCIA_3"), 130, 4},
        {"a header without its [", Cambia(sano, "[SECUENCIA_3]", "SECUENCIA_3]"), 130, 4},
        {"a garbage line inside a section", Cambia(sano, "NOMREACTIVO=R2.xml", "\x9c\x01\xe1"), 130, 4},
        {"a header repeated (a digit changed)", Cambia(sano, "[SECUENCIA_5]", "[SECUENCIA_4]"), 150, 4},
        {"a TIEMPO that is not wholly a number", Cambia(sano, "TIEMPO=40", "TIEMPO=4x0"), 110, 4},
        {"a TIEMPO cut by a NUL",
         Cambia(sano, "TIEMPO=40",
                std::string("TIEMPO=4\0"
                            "0",
                            10)),
         110, 4},
        {"a negative TIEMPO", Cambia(sano, "TIEMPO=40", "TIEMPO=-40"), 110, 4},
        {"a TIEMPO beyond int64", Cambia(sano, "TIEMPO=40", "TIEMPO=99999999999999999999"), 110, 4},
        {"a NUMREACTIVO that is not a number", Cambia(sano, "NUMREACTIVO=4", "NUMREACTIVO=4?"), 150, 3},
        {"every line ending in a lone CR", std::regex_replace(sano, std::regex("\r\n"), "\r"), 150, 4},
        {"every line ending in a lone LF", std::regex_replace(sano, std::regex("\r\n"), "\n"), 150, 4},
        {"two TIEMPO values near INT64_MAX",
         Cambia(Cambia(sano, "TIEMPO=10", "TIEMPO=" + std::to_string(kMax - 5)), "TIEMPO=20",
                "TIEMPO=" + std::to_string(kMax - 7)),
         kMax, 4},
        {"a lost piece between two sections",
         Cambia(sano, "[SECUENCIA_4]", std::string(kLineaIlegible) + "\r\n[SECUENCIA_4]"), 150, 4},
        {"a lost piece inside a section",
         Cambia(sano, "NOMREACTIVO=R2.xml", std::string(kLineaIlegible) + "\r\nLCULADORA=x"), 130, 4},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        auto otra = ConHora("11:00:00");
        otra.RetomaEventos(c.texto);
        const ResumenSesiones s = ResumeSesiones(otra.Eventos());
        EXPECT_EQ(s.segundos, c.segundos);
        EXPECT_EQ(s.ultimoReactivo, c.ultimo);
        // What is written back is sound: read again, it tells the same, and
        // the numbering goes on after every section kept.
        otra.LogEvent("siguiente");
        TextoIni de_nuevo;
        de_nuevo.Carga(otra.Eventos().Text());
        EXPECT_EQ(ResumeSesiones(de_nuevo).segundos, c.segundos);
        EXPECT_EQ(de_nuevo.Text(), otra.Eventos().Text());
        EXPECT_EQ(otra.Eventos().Text().find(kLineaIlegible), std::string::npos);
    }
}

// An item's accumulated time stops at INT64_MAX instead of turning negative.
TEST(RegistrosExamen, ItemTimeSaturatesInsteadOfOverflowing) {
    constexpr auto kMax = std::numeric_limits<std::int64_t>::max();
    auto r = ConHora("00:00:00");
    r.LogItemTime(1, "R1.xml", kMax - 3);
    r.LogItemTime(1, "R1.xml", 10);
    // kMax-3 plus 10 would overflow, so the sum stops at INT64_MAX, and further additions leave it
    // there.
    EXPECT_EQ(r.Tiempos().Read("REACTIVO_1", "TIEMPO"), std::to_string(kMax));
    r.LogItemTime(1, "R1.xml", 10);
    EXPECT_EQ(r.Tiempos().Read("REACTIVO_1", "TIEMPO"), std::to_string(kMax));
    // SumaSaturada clamps at both ends of int64 and adds normally in between, as in -5+7 = 2.
    EXPECT_EQ(SumaSaturada(kMax, 1), kMax);
    EXPECT_EQ(SumaSaturada(std::numeric_limits<std::int64_t>::min(), -1),
              std::numeric_limits<std::int64_t>::min());
    EXPECT_EQ(SumaSaturada(-5, 7), 2);
}
