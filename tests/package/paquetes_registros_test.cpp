#include <gtest/gtest.h>

#include "RegistrosExamen.h"

namespace {
RegistrosExamen ConHora(const char* hora) {
    return RegistrosExamen([hora] { return std::string(hora); });
}
}  // namespace

TEST(RegistrosExamen, EventsAndVisitsShareNumberedSectionsInWritingOrder) {
    auto r = ConHora("09:05:07");
    r.LogEvent("\"MSG03: Inicia examen.\",FICHA123");
    r.LogItemVisit(4, "R4.xml", "G", "F", "2+2=4", "SI", "C", 37);
    r.LogEvent("fin");
    EXPECT_EQ(r.Eventos().Text(),
              "[SECUENCIA_1]\r\nEVENTO=\"MSG03: Inicia examen.\",FICHA123\r\nHORA=09:05:07\r\n"
              "[SECUENCIA_2]\r\nNUMREACTIVO=4\r\nNOMREACTIVO=R4.xml\r\nTIEMPO=37\r\nCOMO_RESPONDER=C\r\n"
              "USA_CALCULADORA=SI\r\nCALCULADORA=2+2=4\r\nFORMULARIO=F\r\nGUIA=G\r\nHORA=09:05:07\r\n"
              "[SECUENCIA_3]\r\nEVENTO=fin\r\nHORA=09:05:07\r\n");
}

TEST(RegistrosExamen, ItemTimeAccumulatesAndScoreKeepsTheLast) {
    auto r = ConHora("00:00:00");
    for (int s : {10, 20, 30}) r.LogItemTime(3, "R3.xml", s);
    r.LogItemTime(5, "R5.xml", 7);
    EXPECT_EQ(r.Tiempos().Read("REACTIVO_3", "TIEMPO"), "60");
    EXPECT_EQ(r.Tiempos().Read("REACTIVO_5", "TIEMPO"), "7");
    EXPECT_EQ(r.Tiempos().Text(),
              "[REACTIVO_3]\r\nTIEMPO=60\r\nNOMREACTIVO=R3.xml\r\n"
              "[REACTIVO_5]\r\nTIEMPO=7\r\nNOMREACTIVO=R5.xml\r\n");

    r.LogItemScore(3, "R3.xml", 0.5);
    r.LogItemScore(3, "otro.xml", 1.0 / 3);
    EXPECT_EQ(r.Calificaciones().Text(),
              "[REACTIVO_3]\r\nNOMREACTIVO=otro.xml\r\nCALIFICACION=0.333333333333333\r\n");
    EXPECT_TRUE(r.Eventos().Text().empty());
}

// The log goes into the state file and comes back at the next sitting: the
// same text, numbering that goes on, and what a restart needs from it.
TEST(RegistrosExamen, ALogTakenUpAgainGoesOnAndTellsWhereTheExamineeWas) {
    auto r = ConHora("10:00:00");
    r.LogEvent("\"MSG09: Se cargó ficha local.\",A1,PRUEBAT1");
    r.LogItemVisit(2, "R2.xml", "VER", "", "2+2=4", "SI", "", 40);
    r.LogItemVisit(5, "R5.xml", "", "", "", "NO", "", 25);
    const std::string texto = r.EventosConVisita(3, "R3.xml", "", "", "", "NO", "", 7);
    EXPECT_EQ(r.Eventos().SectionCount(), 3u) << "the visit on screen is not in the log itself";

    auto otra = ConHora("11:00:00");
    otra.RetomaEventos(texto);
    EXPECT_EQ(otra.Eventos().Text(), texto);
    EXPECT_EQ(otra.Eventos().Read("SECUENCIA_2", "CALCULADORA"), "2+2=4");
    const ResumenSesiones antes = ResumeSesiones(otra.Eventos());
    EXPECT_EQ(antes.segundos, 40 + 25 + 7);
    EXPECT_EQ(antes.ultimoReactivo, 3);
    EXPECT_FALSE(antes.terminado);
    otra.LogEvent("\"MSG08: Termina examen.\",FICHA,PRUEBAT1");
    EXPECT_TRUE(otra.Eventos().HasSection("SECUENCIA_5"));
    EXPECT_TRUE(ResumeSesiones(otra.Eventos()).terminado);

    // A damaged log counts what it can read and never stops the restart.
    TextoIni danado;
    danado.Carga("basura\n[SECUENCIA_1]\nNUMREACTIVO=4\nTIEMPO=x\n[SECUENCIA_2]\r\nNUMREACTIVO=\r\nTIEMPO=9\r\n"
                 "[SECUENCIA_3]\nNUMREACTIVO=6\nTIEMPO=-50\nsin igual\n[SECUENCIA_4]\nNUMREACTIVO=7\nTIEMPO=12");
    const ResumenSesiones d = ResumeSesiones(danado);
    EXPECT_EQ(d.segundos, 12);
    EXPECT_EQ(d.ultimoReactivo, 7);
}
