/*
 * Checks TModeloReactivo17, a grouping item in which words wait in a start area (box 0) and are
 * dropped into numbered slots of group boxes (boxes 1 and 2). Documento turns a Doc17 into a full
 * item document. Mueve finds a word by its wording and drops it at the centre of a target slot,
 * which Centro computes from RectSlot. Hijo pulls element text out of the score or saved output.
 * Each test loads a fresh model, moves words with Soltar or SoltarEnCaja, then checks the box
 * records, slot lists, GradeItem or SaveAnswers output.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "UModeloReactivo17.h"

using reactivos::TModeloReactivo17;
using reactivos::TPunto;

namespace {

struct Doc17 {
    // Group 1 lists its ids out of order (3, 1, 2 for mesa, casa, perro), wraps one wording in
    // CDATA and uses both empty forms of arch_imagen, so loading must accept each and grading must
    // sort by id.
    std::string g1 =
        "<opcion><id>3</id><palabras>mesa</palabras><arch_imagen/></opcion>"
        "<opcion><id>1</id><palabras><![CDATA[casa]]></palabras><arch_imagen></"
        "arch_imagen></opcion>"
        "<opcion><id>2</id><palabras>perro</palabras><arch_imagen/></opcion>";
    std::string g2 =
        "<opcion><id>1</id><palabras>correr</palabras><arch_imagen/></opcion>"
        "<opcion><id>2</id><palabras>saltar</palabras><arch_imagen/></opcion>";
    // Start-area order by 1-based position of each word across both groups in document order: 5 is
    // saltar, 1 mesa, 4 correr, 2 casa, 3 perro, giving the word indices 4,0,3,1,2 seen in the
    // records.
    std::string orden =
        "<orden_opciones><o>5</o><o>1</o><o>4</o><o>2</o><o>3</"
        "o></orden_opciones>";
    std::string nveces = "0";
    std::string respuestas;
    std::string puntos = "2";
};

// Start area (box 0) slots from (15, 320); group 1 (box 1) slots from
// (15, 120) in two columns; group 2 (box 2) from (325, 120), its first slot
// locked.
std::string Documento(const Doc17& d) {
    // Caja1 becomes box 0 (the start area), Caja2 box 1 and Caja3 box 2; corrimiento 1 on Caja3 is
    // what gives group 2 its locked first slot.
    auto caja = [](int k, int x, int y, int ancho, int columnas, int corrimiento) {
        const std::string c = "Caja" + std::to_string(k);
        return "<" + c + "><X>" + std::to_string(x) + "</X><Y>" + std::to_string(y) + "</Y><Ancho>" +
               std::to_string(ancho) + "</Ancho><Largo>150</Largo><Columnas>" + std::to_string(columnas) +
               "</Columnas><EspaciadoAncho>10</EspaciadoAncho><EspaciadoLargo>5</"
               "EspaciadoLargo>"
               "<LargoEncabezado>20</LargoEncabezado><Corrimiento>" +
               std::to_string(corrimiento) + "</Corrimiento></" + c + ">";
    };
    return "<?xml version=\"1.0\" encoding=\"Windows-1252\" "
           "?><datos><instrucciones><![CDATA[<p>Agrupa</p>]]></instrucciones>"
           "<grupos><grupo><id>1</id><nombre>Sustantivos</nombre><arch_imagen/"
           "><opciones>" +
           d.g1 +
           "</opciones></grupo><grupo><id>2</id><nombre>Verbos</"
           "nombre><arch_imagen></arch_imagen><opciones>" +
           d.g2 + "</opciones></grupo></grupos>" + d.orden + "<opciones_nveces>" + d.nveces +
           "</opciones_nveces><puntos>" + d.puntos + "</puntos><respuestas>" + d.respuestas +
           "</respuestas><pantalla>" + caja(1, 10, 300, 600, 5, 0) + caja(2, 10, 100, 280, 2, 0) +
           caja(3, 320, 100, 280, 2, 1) +
           "<pnlElementos><Ancho>100</Ancho><Largo>30</Largo></pnlElementos></"
           "pantalla></datos>";
}

TPunto Centro(const TModeloReactivo17& m, int b, int s) {
    const auto r = m.RectSlot(b, s);
    return {r.x + r.w / 2, r.y + r.h / 2};
}

// Drags the word with this wording from box b to slot t of box d.
bool Mueve(TModeloReactivo17& m, int b, const std::string& palabra, int d, int t) {
    // Slots holds word indices with -1 for an empty slot; the first slot with that wording is
    // used, and its 0-based position becomes the 1-based source slot Soltar expects. A missing
    // word records a failure and returns false without touching the model.
    const auto slots = m.Slots(b);
    for (size_t s = 0; s < slots.size(); ++s)
        if (slots[s] >= 0 && m.Palabra(slots[s]) == palabra)
            return m.Soltar(b, static_cast<int>(s) + 1, Centro(m, d, t));
    ADD_FAILURE() << palabra << " is not in box " << b;
    return false;
}

std::string Hijo(const std::string& texto, const std::string& etiqueta, size_t desde = 0) {
    const auto a = texto.find("<" + etiqueta + ">", desde);
    const auto b = texto.find("</" + etiqueta + ">", a);
    if (a == std::string::npos || b == std::string::npos) return "<none>";
    return texto.substr(a + etiqueta.size() + 2, b - a - etiqueta.size() - 2);
}

}  // namespace

TEST(Reactivo17, BuildsRecordsAndTheStartAreaFromTheOrderList) {
    TModeloReactivo17 m;
    ASSERT_TRUE(m.Load(Documento({})));
    ASSERT_EQ(m.NumCajas(), 3);
    // Start-area record: no group id or name, Caja1's 5 columns, spacings 10 and 5, header 20,
    // corrimiento 0, then the slot list built from the order list.
    EXPECT_EQ(m.RegistroCaja(0), "1_INICIAL|||5|10|5|20|0|4,0,3,1,2");
    EXPECT_EQ(m.RegistroCaja(1), "1|Sustantivos||2|10|5|20|0|-1");
    EXPECT_EQ(m.RegistroCaja(2), "2|Verbos||2|10|5|20|1|-1");
    EXPECT_EQ(m.RegistroPalabra(1), "1|1|casa");
    EXPECT_EQ(m.MaxSlots(), 5);
    // Slot 3 of a two-column box is row 2, column 1, so x stays at the column start 15 and y = 120
    // + 30 (pnlElementos Largo) + 5 (EspaciadoLargo) = 155.
    EXPECT_EQ(m.RectSlot(1, 3).x, 15);
    EXPECT_EQ(m.RectSlot(1, 3).y, 155);
    EXPECT_EQ(m.Leyenda(2), "Verbos");
    Doc17 sinOrden;
    sinOrden.orden.clear();
    TModeloReactivo17 vacia;
    ASSERT_TRUE(vacia.Load(Documento(sinOrden)));
    EXPECT_EQ(vacia.RegistroCaja(0), "1_INICIAL|||5|10|5|20|0|-1");
}

TEST(Reactivo17, ScoresExpectedSlotsInIdOrderAfterTheLockedOnes) {
    // Each group expects its locked slots first (-1), then its words sorted by id: casa, perro,
    // mesa for group 1 and a locked slot, correr, saltar for group 2. A word counts only in its
    // expected slot, and a group's share is its right slots over its words, so the gap case gives
    // 2/3, printed as 0.667, and 2 × 3/5 = 1.2 points overall.
    const struct {
        const char* nombre;
        std::vector<std::tuple<std::string, int, int>> movs;  // word from the start area to (box, slot)
        const char* total;
        const char* correctas;
        const char* calificacion;
        const char* seleccion1;
        const char* share1;
        const char* seleccion2;
    } casos[] = {
        {"all right",
         {{"casa", 1, 1}, {"perro", 1, 2}, {"mesa", 1, 3}, {"correr", 2, 2}, {"saltar", 2, 3}},
         "5",
         "5",
         "2",
         "casa|perro|mesa",
         "1.000",
         "-1|correr|saltar"},
        {"nothing placed", {}, "5", "0", "0", "-1", "0.000", "-1"},
        {"group 1 in document order",
         {{"mesa", 1, 1}, {"casa", 1, 2}, {"perro", 1, 3}},
         "5",
         "0",
         "0",
         "mesa|casa|perro",
         "0.000",
         "-1"},
        {"a gap then the rest",
         {{"casa", 1, 1}, {"mesa", 1, 3}, {"correr", 2, 2}},
         "5",
         "3",
         "1.2",
         "casa|-1|mesa",
         "0.667",
         "-1|correr"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        TModeloReactivo17 m;
        ASSERT_TRUE(m.Load(Documento({})));
        for (const auto& [palabra, d, t] : c.movs) EXPECT_TRUE(Mueve(m, 0, palabra, d, t)) << palabra;
        const std::string s = m.GradeItem();
        EXPECT_EQ(Hijo(s, "TOTAL"), c.total);
        EXPECT_EQ(Hijo(s, "CORRECTAS"), c.correctas);
        EXPECT_EQ(Hijo(s, "CALIFICACION"), c.calificacion);
        const auto g1 = s.find("<GRUPO>"), g2 = s.find("<GRUPO>", g1 + 1);
        EXPECT_EQ(Hijo(s, "ID", g1), "1");
        EXPECT_EQ(Hijo(s, "TEXTO", g1), "<![CDATA[Sustantivos]]>");
        EXPECT_EQ(Hijo(s, "ELEMENTOS", g1), "casa|perro|mesa");
        // SELECCION lists the group's slots as wordings with -1 for an empty one; an untouched
        // group 1 has only its single empty slot, so it reads -1.
        EXPECT_EQ(Hijo(s, "SELECCION", g1), c.seleccion1);
        EXPECT_EQ(Hijo(s, "CALIFICA", g1), c.share1);
        EXPECT_EQ(Hijo(s, "ELEMENTOS", g2), "-1|correr|saltar");
        EXPECT_EQ(Hijo(s, "SELECCION", g2), c.seleccion2);
    }
}

TEST(Reactivo17, RefusedDropsPutTheWordBack) {
    TModeloReactivo17 m;
    ASSERT_TRUE(m.Load(Documento({})));
    // Snapshot of all three records; every refused drop below must leave them exactly as they
    // were, with the word back in its source slot.
    const std::string antes = m.RegistroCaja(0) + m.RegistroCaja(1) + m.RegistroCaja(2);
    EXPECT_FALSE(Mueve(m, 0, "correr", 2, 1)) << "a locked slot";
    EXPECT_FALSE(m.Soltar(0, 1, {5, 5})) << "outside every box";
    EXPECT_FALSE(m.Soltar(0, 1, Centro(m, 0, 1))) << "the slot it came from";
    EXPECT_FALSE(m.Soltar(0, 1, Centro(m, 0, 2))) << "a taken slot";
    EXPECT_EQ(m.RegistroCaja(0) + m.RegistroCaja(1) + m.RegistroCaja(2), antes);
    ASSERT_TRUE(Mueve(m, 0, "casa", 1, 2));
    // The group's slot list grows to the slot dropped on, padding with -1, while the start area
    // keeps a -1 where casa was so the other words do not shift.
    EXPECT_EQ(m.RegistroCaja(1), "1|Sustantivos||2|10|5|20|0|-1,1");
    EXPECT_EQ(m.RegistroCaja(0), "1_INICIAL|||5|10|5|20|0|4,0,3,-1,2");
    EXPECT_FALSE(Mueve(m, 0, "perro", 1, 2)) << "taken";
    // Slot 6 has a rectangle but lies past the bound of five from MaxSlots, so the drop is
    // refused.
    EXPECT_FALSE(Mueve(m, 1, "casa", 1, 6)) << "beyond the slot search bound";
    ASSERT_TRUE(Mueve(m, 1, "casa", 1, 1)) << "within its own box";
    EXPECT_EQ(m.RegistroCaja(1), "1|Sustantivos||2|10|5|20|0|1,-1");
    ASSERT_TRUE(Mueve(m, 1, "casa", 0, 4)) << "back to the start area";
    EXPECT_EQ(m.RegistroCaja(0), "1_INICIAL|||5|10|5|20|0|4,0,3,1,2");
}

TEST(Reactivo17, ReusableWordsStayInTheStartAreaAndFillBothGroups) {
    Doc17 d;
    d.g1 =
        "<opcion><id>1</id><palabras>sol</palabras><arch_imagen/></opcion>"
        "<opcion><id>2</id><palabras>luna</palabras><arch_imagen/></opcion>";
    d.g2 =
        "<opcion><id>1</id><palabras>sol</palabras><arch_imagen/></opcion>"
        "<opcion><id>2</id><palabras>el perro</palabras><arch_imagen/></opcion>";
    d.orden = "<orden_opciones><o>1</o><o>2</o><o>3</o></orden_opciones>";
    for (const char* nveces : {"1", "0"}) {
        SCOPED_TRACE(nveces);
        d.nveces = nveces;
        const bool reuso = std::string(nveces) == "1";
        TModeloReactivo17 m;
        ASSERT_TRUE(m.Load(Documento(d)));
        // Two records share the wording sol, but the start area shows it once: the order list 1,
        // 2, 3 yields word indices 0, 1 and 3, skipping record 2, the second sol.
        EXPECT_EQ(m.Slots(0), (std::vector<int>{0, 1, 3})) << "the second sol is only a record";
        EXPECT_TRUE(Mueve(m, 0, "sol", 1, 1));
        if (reuso)
            EXPECT_TRUE(Mueve(m, 0, "sol", 2, 2));
        else
            EXPECT_EQ(m.Slots(0), (std::vector<int>{-1, 1, 3})) << "the one sol is used up";
        EXPECT_TRUE(Mueve(m, 0, "el perro", 2, 3));
        std::string s;
        m.SaveAnswers(s);
        EXPECT_EQ(Hijo(s, "TOTAL"), "4");
        EXPECT_EQ(Hijo(s, "CORRECTAS"), reuso ? "3" : "2");
        // A wording that contains a space is written in double quotes in ELEMENTOS, after group
        // 2's locked slot written as -1.
        EXPECT_NE(s.find("<ELEMENTOS>-1|sol|\"el perro\"</ELEMENTOS>"), std::string::npos) << s;
        if (reuso) {
            EXPECT_EQ(m.Slots(0), (std::vector<int>{0, 1, 3}));
            // Dropped onto the start area, a word just leaves its group.
            EXPECT_TRUE(Mueve(m, 2, "sol", 0, 1));
            EXPECT_EQ(m.Slots(2), (std::vector<int>{-1, -1, 3}));
            EXPECT_EQ(m.Slots(0), (std::vector<int>{0, 1, 3}));
        }
    }
}

TEST(Reactivo17, SlotsBeyondTheLoadTimeBoundCannotBeReached) {
    // Two start words: group 2 (first slot locked) can never reach its slot 3.
    Doc17 d;
    d.g1 = "<opcion><id>1</id><palabras>sol</palabras><arch_imagen/></opcion>";
    d.g2 =
        "<opcion><id>1</id><palabras>luna</palabras><arch_imagen/></opcion>"
        "<opcion><id>2</id><palabras>mar</palabras><arch_imagen/></opcion>";
    d.orden = "<orden_opciones><o>1</o><o>2</o><o>3</o></orden_opciones>";
    TModeloReactivo17 m;
    ASSERT_TRUE(m.Load(Documento(d)));
    EXPECT_EQ(m.MaxSlots(), 3);
    EXPECT_TRUE(Mueve(m, 0, "luna", 2, 2));
    EXPECT_TRUE(Mueve(m, 0, "mar", 2, 3));
    d.orden = "<orden_opciones><o>2</o><o>3</o></orden_opciones>";
    TModeloReactivo17 corto;
    ASSERT_TRUE(corto.Load(Documento(d)));
    EXPECT_EQ(corto.MaxSlots(), 2);
    EXPECT_TRUE(Mueve(corto, 0, "luna", 2, 2));
    // With two order entries the bound is 2, so group 2's slot 3 is refused even though it is free
    // and unlocked.
    EXPECT_FALSE(Mueve(corto, 0, "mar", 2, 3));
}

TEST(Reactivo17, KeyboardDropTakesTheFirstFreeUnlockedSlot) {
    TModeloReactivo17 m;
    ASSERT_TRUE(m.Load(Documento({})));
    // Arguments are the source box, the 1-based source slot and the target box: start slot 3 holds
    // word 3 (correr), and box 2's first free slot that is not locked is slot 2.
    ASSERT_TRUE(m.SoltarEnCaja(0, 3, 2));  // correr
    EXPECT_EQ(m.Slots(2), (std::vector<int>{-1, 3}));
    EXPECT_EQ(m.UltimoDestino(), std::make_pair(2, 2));
    ASSERT_TRUE(m.SoltarEnCaja(2, 2, 0));
    EXPECT_EQ(m.Slots(0), (std::vector<int>{4, 0, 3, 1, 2}));
}

TEST(Reactivo17, SavedRecordsComeBackAndNonsenseLeavesItUnanswered) {
    TModeloReactivo17 m;
    ASSERT_TRUE(m.Load(Documento({})));
    Mueve(m, 0, "perro", 1, 2);
    std::string guardado;
    m.SaveAnswers(guardado);
    EXPECT_NE(guardado.find("<respuestas><Categorias><categoria>1_INICIAL|||5|10|"
                            "5|20|0|4,0,3,1,-1</categoria>"),
              std::string::npos)
        << guardado;
    TModeloReactivo17 otra;
    ASSERT_TRUE(otra.Load(guardado));
    EXPECT_EQ(otra.Slots(1), (std::vector<int>{-1, 2}));
    EXPECT_EQ(otra.GradeItem(), m.GradeItem());

    // These saved records cannot describe this item: one holds word index 99 past the five words,
    // the other puts word 1 in two boxes. Either way the restore is dropped and the start area
    // keeps the layout from the order list.
    for (const char* r : {"<Categorias><categoria>x|||1|0|0|0|0|99</categoria></Categorias>",
                          "<Categorias><categoria>a|||1|0|0|0|0|1</"
                          "categoria><categoria>b|||1|0|0|0|0|1</categoria>"
                          "<categoria>c|||1|0|0|0|0|-1</categoria></Categorias>"}) {
        Doc17 d;
        d.respuestas = r;
        TModeloReactivo17 x;
        ASSERT_TRUE(x.Load(Documento(d)));
        EXPECT_EQ(x.Slots(0), (std::vector<int>{4, 0, 3, 1, 2})) << r;
    }
}

TEST(Reactivo17, BrokenDocumentsFailToLoadAndAnEmptyGroupFailsGrading) {
    for (const auto& [de, a] : std::vector<std::pair<std::string, std::string>>{
             {"<id>1</id><nombre>Sustantivos</nombre>", "<nombre>Sustantivos</nombre>"},
             {"<palabras>mesa</palabras>", ""},
             {"<grupos>", "<gruposX>"}}) {
        std::string doc = Documento({});
        doc.replace(doc.find(de), de.size(), a);
        // The closing tag is renamed too, so the document stays well-formed and the failure comes
        // from the missing grupos element.
        if (de == "<grupos>") doc.replace(doc.find("</grupos>"), 9, "</gruposX>");
        TModeloReactivo17 m;
        EXPECT_THROW(m.Load(doc), uxml::TErrorReactivo) << de;
    }
    Doc17 d;
    d.g2.clear();
    TModeloReactivo17 m;
    ASSERT_TRUE(m.Load(Documento(d)));
    EXPECT_THROW(m.GradeItem(), uxml::TErrorReactivo);
}
