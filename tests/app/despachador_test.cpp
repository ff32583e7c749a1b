/*
 * Tests DespachadorComandos, which turns skin command names into changes on the exam screen,
 * against fakes. PantallaFalsa keeps panel visibility, valid and pressed menu buttons, guide texts
 * and shown pictures in plain fields. ExamenFalso holds the item count, the current item and the
 * item statuses. The fixture gives the dispatcher a temporary program folder with slide files and
 * a clock read from the field ahora. Each test dispatches commands and reads the fakes back. A
 * last test checks the tiempo helpers, which count time in units of 999 ms.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <stdexcept>

#include "DespachadorComandos.h"
#include "TestPaths.h"

namespace {

// The exam screen as plain fields; pictures "load" when their file exists.
class PantallaFalsa : public PantallaExamen {
public:
    std::map<Panel, bool> visible;
    bool mallaHabilitada = true;
    std::vector<std::string> menuValidos, guiaValidos;
    std::map<std::string, bool> menuDown;
    std::map<std::string, std::string> textosGuia;
    std::string diapositiva, hoja;
    int seleccionada = 0;
    std::vector<int> teclas, marcadas;

    // A panel never set reads as hidden. count is checked before at, so Visible never throws.
    bool Visible(Panel p) const override { return visible.count(p) && visible.at(p); }
    void Muestra(Panel p, bool v) override { visible[p] = v; }
    void HabilitaMalla(bool h) override { mallaHabilitada = h; }
    std::vector<std::string> BotonesValidosMenu() const override { return menuValidos; }
    void SetBotonesValidosMenu(const std::vector<std::string>& a) override { menuValidos = a; }
    void SetAreaDownMenu(const std::string& a, bool d) override { menuDown[a] = d; }
    void RedibujaMenu() override {}
    void SetBotonesValidosGuia(const std::vector<std::string>& a) override { guiaValidos = a; }
    void SetTextoGuia(const std::string& a, const std::string& t) override { textosGuia[a] = t; }
    // Only existence is checked, so slide and sheet files may hold any bytes. Only the file name
    // is kept, which is what the tests compare.
    void CargaDiapositiva(const std::string& ruta) override {
        if (!std::filesystem::exists(ruta)) throw std::runtime_error("no se puede abrir " + ruta);
        diapositiva = std::filesystem::path(ruta).filename().string();
    }
    void MuestraHojaFormulario(const std::string& ruta) override {
        if (!std::filesystem::exists(ruta)) throw std::runtime_error("no se puede abrir " + ruta);
        hoja = std::filesystem::path(ruta).filename().string();
    }
    int CeldaSeleccionada() const override { return seleccionada; }
    // teclas and marcadas collect each key code and each marked cell in call order, so tests can
    // compare whole sequences.
    void MoveByKey(int t) override { teclas.push_back(t); }
    void MarcaCelda(int c, int) override { marcadas.push_back(c); }
    void ProcesaEventos() override {}
};

class ExamenFalso : public ExamenEnCurso {
public:
    int items = 3, actual = 0;
    bool finalizando = false, finalizado = false;
    std::map<int, std::string> estados;
    int ItemCount() const override { return items; }
    int ReactivoActual() const override { return actual; }
    std::string ItemStatus(int r) const override {
        const auto it = estados.find(r);
        // An item with no stored status reads as "0"; the marking test expects "2" after a mark.
        return it == estados.end() ? "0" : it->second;
    }
    void StoreItemStatus(int r, const std::string& e) override { estados[r] = e; }
    void Finaliza() override { finalizado = true; }
    bool Finalizando() const override { return finalizando; }
};

class Despachador : public ::testing::Test {
protected:
    void SetUp() override { ConDiapositivas(3); }

    // SKINS is removed first, so a call after SetUp leaves exactly n slides and no sheet files.
    // The guide is then restarted on them.
    void ConDiapositivas(int n) {
        std::filesystem::remove_all(carpeta.path() / "SKINS");
        std::filesystem::create_directories(carpeta.path() / "SKINS" / "Guia");
        for (int i = 1; i <= n; ++i)
            testsupport::WriteFileBytes(carpeta.path() / "SKINS" / "Guia" / ("Diapositiva" + std::to_string(i) + ".jpg"),
                                        "jpg");
        despachador.IniciaGuia();
        // Set after IniciaGuia, as the first-slide list that the paging tests change from.
        pantalla.guiaValidos = {"AYUDA_SIGUIENTE", "AYUDA_NUM_DIAPOSITIVA", "AYUDA_CERRAR"};
    }

    testsupport::TempDir carpeta;
    PantallaFalsa pantalla;
    ExamenFalso examen;
    uint32_t ahora = 1000;
    // Declared last, so it is built after the screen, exam, folder and clock it refers to. The
    // lambda reads ahora on each call, so a test moves time by changing that field.
    DespachadorComandos despachador{pantalla, examen, carpeta.path(), [this] { return ahora; }};
};

using Areas = std::vector<std::string>;

TEST_F(Despachador, StartsInGuideModeWithOnlyTheGuideButtonPressed) {
    EXPECT_TRUE(pantalla.Visible(Panel::Guia));
    EXPECT_FALSE(pantalla.Visible(Panel::Malla));
    EXPECT_FALSE(pantalla.mallaHabilitada);
    EXPECT_EQ(pantalla.menuValidos, Areas{"MENU_HORIZONTAL_GUIA"});
    EXPECT_TRUE(pantalla.menuDown["MENU_HORIZONTAL_GUIA"]);
    EXPECT_EQ(pantalla.textosGuia["AYUDA_NUM_DIAPOSITIVA"], "1 de 3");
    EXPECT_EQ(pantalla.diapositiva, "Diapositiva1.jpg");
}

TEST_F(Despachador, SlideCountIgnoresFoldersAndAMissingFirstSlideStopsTheStart) {
    // A folder named like a slide must not raise the count above the three files.
    std::filesystem::create_directories(carpeta.path() / "SKINS" / "Guia" / "Diapositiva9.jpg");
    despachador.IniciaGuia();
    EXPECT_EQ(despachador.NumeroDiapositivas(), 3);

    std::filesystem::remove_all(carpeta.path() / "SKINS");
    pantalla.textosGuia.clear();
    // With no slides, IniciaGuia throws before writing the counter, so the text cleared above
    // stays absent.
    EXPECT_THROW(despachador.IniciaGuia(), std::runtime_error);
    EXPECT_EQ(pantalla.textosGuia.count("AYUDA_NUM_DIAPOSITIVA"), 0u);  // the skin's own text stays
}

TEST_F(Despachador, FirstClosingOfTheGuideOffersOnlyGuideAndFinish) {
    despachador.DispatchCommand("menu_horizontal_guia");  // names ignore case
    EXPECT_FALSE(pantalla.Visible(Panel::Guia));
    EXPECT_TRUE(pantalla.Visible(Panel::Malla));
    EXPECT_TRUE(pantalla.mallaHabilitada);
    EXPECT_TRUE(pantalla.Visible(Panel::NumReac));
    // The first close of the guide offers only these two menu buttons.
    EXPECT_EQ(pantalla.menuValidos, (Areas{"MENU_HORIZONTAL_GUIA", "MENU_HORIZONTAL_FINALIZAR"}));
    EXPECT_FALSE(pantalla.menuDown["MENU_HORIZONTAL_GUIA"]);
}

TEST_F(Despachador, GuideHidesSidePanelsAndClosingItBringsBackTheRememberedOnes) {
    despachador.DispatchCommand("AYUDA_CERRAR");
    // The valid list is set directly to all five buttons, so FORMULARIO and CALCULADORA can be
    // opened.
    pantalla.menuValidos = {"MENU_HORIZONTAL_GUIA", "MENU_HORIZONTAL_FORMULARIO", "MENU_HORIZONTAL_CALCULADORA",
                            "MENU_HORIZONTAL_NOMBRE", "MENU_HORIZONTAL_FINALIZAR"};
    despachador.DispatchCommand("MENU_HORIZONTAL_FORMULARIO");
    despachador.DispatchCommand("MENU_HORIZONTAL_CALCULADORA");
    // An item without calculator hides it behind the dispatcher's back.
    pantalla.Muestra(Panel::Calculadora, false);

    despachador.DispatchCommand("MENU_HORIZONTAL_GUIA");
    EXPECT_FALSE(pantalla.Visible(Panel::Formulario));
    EXPECT_FALSE(pantalla.Visible(Panel::NumReac));
    EXPECT_EQ(pantalla.menuValidos, Areas{"MENU_HORIZONTAL_GUIA"});
    EXPECT_FALSE(pantalla.menuDown["MENU_HORIZONTAL_FORMULARIO"]);

    despachador.DispatchCommand("MENU_HORIZONTAL_GUIA");
    EXPECT_TRUE(pantalla.Visible(Panel::Formulario));
    // The calculator returns although it was hidden directly, because the dispatcher restores what
    // it remembered opening, not what was visible.
    EXPECT_TRUE(pantalla.Visible(Panel::Calculadora));
    EXPECT_FALSE(pantalla.Visible(Panel::InfoPersonal));
    // The order differs from the list set above: GUIA and FINALIZAR come first, then NOMBRE,
    // FORMULARIO and CALCULADORA.
    EXPECT_EQ(pantalla.menuValidos, (Areas{"MENU_HORIZONTAL_GUIA", "MENU_HORIZONTAL_FINALIZAR",
                                           "MENU_HORIZONTAL_NOMBRE", "MENU_HORIZONTAL_FORMULARIO",
                                           "MENU_HORIZONTAL_CALCULADORA"}));
    EXPECT_TRUE(pantalla.menuDown["MENU_HORIZONTAL_CALCULADORA"]);
    EXPECT_FALSE(pantalla.menuDown["MENU_HORIZONTAL_NOMBRE"]);
}

TEST_F(Despachador, PagingUpdatesCounterTraceAndValidButtons) {
    struct Paso { const char* id; const char* contador; Areas validos; };
    // Five steps from slide 1 of 3. The third SIGUIENTE is already at the last slide, so the
    // counter stays at "3 de 3" and SIGUIENTE stays out of the list.
    const Paso pasos[] = {
        {"AYUDA_SIGUIENTE", "2 de 3", {"AYUDA_ANTERIOR", "AYUDA_SIGUIENTE", "AYUDA_NUM_DIAPOSITIVA", "AYUDA_CERRAR"}},
        {"AYUDA_SIGUIENTE", "3 de 3", {"AYUDA_ANTERIOR", "AYUDA_NUM_DIAPOSITIVA", "AYUDA_CERRAR"}},
        {"AYUDA_SIGUIENTE", "3 de 3", {"AYUDA_ANTERIOR", "AYUDA_NUM_DIAPOSITIVA", "AYUDA_CERRAR"}},
        {"AYUDA_ANTERIOR", "2 de 3", {"AYUDA_ANTERIOR", "AYUDA_SIGUIENTE", "AYUDA_NUM_DIAPOSITIVA", "AYUDA_CERRAR"}},
        {"AYUDA_ANTERIOR", "1 de 3", {"AYUDA_SIGUIENTE", "AYUDA_NUM_DIAPOSITIVA", "AYUDA_CERRAR"}},
    };
    for (const auto& p : pasos) {
        despachador.DispatchCommand(p.id);
        EXPECT_EQ(pantalla.textosGuia["AYUDA_NUM_DIAPOSITIVA"], p.contador) << p.id;
        EXPECT_EQ(pantalla.guiaValidos, p.validos) << p.contador;
    }
    // Only the four steps that changed the slide enter the trace, so the stay at slide 3 leaves no
    // entry.
    EXPECT_EQ(despachador.TrazaGuia().Texto(), "DIAPOSITIVA_2;DIAPOSITIVA_3;DIAPOSITIVA_2;DIAPOSITIVA_1");
}

TEST_F(Despachador, WithOneSlideNextOffersPreviousAndPreviousBringsNextBack) {
    ConDiapositivas(1);
    despachador.DispatchCommand("AYUDA_SIGUIENTE");
    // With one slide, SIGUIENTE does not move. It still swaps the offered button to ANTERIOR, and
    // since the slide never changes the trace stays empty.
    EXPECT_EQ(despachador.DiapositivaActual(), 1);
    EXPECT_EQ(pantalla.guiaValidos, (Areas{"AYUDA_ANTERIOR", "AYUDA_NUM_DIAPOSITIVA", "AYUDA_CERRAR"}));
    despachador.DispatchCommand("AYUDA_ANTERIOR");
    EXPECT_EQ(pantalla.guiaValidos, (Areas{"AYUDA_SIGUIENTE", "AYUDA_NUM_DIAPOSITIVA", "AYUDA_CERRAR"}));
    EXPECT_TRUE(despachador.TrazaGuia().Texto().empty());
}

TEST_F(Despachador, FormulaTraceRecordsSheetsAndTimeSeenIn999msSeconds) {
    for (const char* hoja : {"FormularioMatematicas.png", "FormularioFisica.png"})
        testsupport::WriteFileBytes(carpeta.path() / "SKINS" / hoja, "png");
    despachador.DispatchCommand("MENU_HORIZONTAL_FORMULARIO");
    despachador.DispatchCommand("FORMULARIO_NIVEL1_MATEMATICAS");
    despachador.DispatchCommand("FORMULARIO_NIVEL1_FISICA");
    despachador.DispatchCommand("FORMULARIO_NIVEL1_GEOMETRIA");  // does nothing
    // 12*999+998 = 12986 ms, which is 12 whole units of 999 ms. One more millisecond would make
    // 13.
    ahora += 12 * 999 + 998;
    despachador.DispatchCommand("MENU_HORIZONTAL_FORMULARIO");
    // The trace shows opening, both sheets, the seconds seen and closing, in order. GEOMETRIA
    // added nothing.
    EXPECT_EQ(despachador.TrazaFormulario().Texto(), "VER;MATEMATICAS;FISICA;TIEMPO_VISTO=12;OCULTAR");
    EXPECT_EQ(pantalla.hoja, "FormularioFisica.png");
    despachador.LimpiaTrazas();
    EXPECT_TRUE(despachador.TrazaFormulario().Texto().empty());
}

TEST_F(Despachador, MissingSheetStopsTheCommandAndOnlyTheMathSheetLeavesNoTrace) {
    // No sheet files exist in this fixture, so both commands throw. MATEMATICAS leaves no trace,
    // while QUIMICA's name is recorded before its load fails.
    EXPECT_THROW(despachador.DispatchCommand("FORMULARIO_NIVEL1_MATEMATICAS"), std::runtime_error);
    EXPECT_EQ(despachador.TrazaFormulario().Texto(), "");
    EXPECT_THROW(despachador.DispatchCommand("FORMULARIO_NIVEL1_QUIMICA"), std::runtime_error);
    EXPECT_EQ(despachador.TrazaFormulario().Texto(), "QUIMICA");
}

TEST_F(Despachador, MarkingUsesTheSelectedCellWithinTheItemCount) {
    // With 3 items, only cells 1 to 3 can be marked, and only with derecho true. A left release,
    // cell 0 or cell 4 marks nothing.
    const struct { int seleccionada; bool derecho; bool marca; } casos[] = {
        {2, true, true}, {2, false, false}, {0, true, false}, {4, true, false}, {3, true, true}};
    for (const auto& c : casos) {
        pantalla.marcadas.clear();
        examen.estados.clear();
        pantalla.seleccionada = c.seleccionada;
        despachador.NMalla21MouseUp(c.derecho);
        EXPECT_EQ(pantalla.marcadas.size(), c.marca ? 1u : 0u) << c.seleccionada;
        if (c.marca) {
            EXPECT_EQ(examen.estados[c.seleccionada], "2");
        }
    }
    pantalla.seleccionada = 1;
    // NUM_REAC marks the selected cell as well, storing status "2".
    despachador.DispatchCommand("NUM_REAC");
    EXPECT_EQ(examen.estados[1], "2");
}

TEST_F(Despachador, NumberBarArrowsMoveTheGridAndFinishAcceptFinishes) {
    despachador.DispatchCommand("NUM_REAC_IZQ");
    despachador.DispatchCommand("NUM_REAC_DER");
    despachador.DispatchCommand("RELOJ_TIEMPO");
    despachador.DispatchCommand("");
    // The two arrow commands reach MoveByKey once each, in order. RELOJ_TIEMPO and an empty id add
    // no key and do not finish.
    EXPECT_EQ(pantalla.teclas, (std::vector<int>{37, 39}));
    EXPECT_FALSE(examen.finalizado);
    despachador.DispatchCommand("FINALIZAR_ACEPTAR");
    EXPECT_TRUE(examen.finalizado);
}

TEST_F(Despachador, FinishConfirmationHidesTheExamAndCancelBringsItBackWithoutSidePanels) {
    despachador.DispatchCommand("AYUDA_CERRAR");
    // Item 2 is current and the item area and clock are showing, so the test can see them hidden
    // and brought back.
    examen.actual = 2;
    pantalla.Muestra(Panel::AreaReactivo, true);
    pantalla.Muestra(Panel::Reloj, true);
    despachador.DispatchCommand("MENU_HORIZONTAL_NOMBRE");

    despachador.DispatchCommand("MENU_HORIZONTAL_FINALIZAR");
    EXPECT_TRUE(pantalla.Visible(Panel::Finalizar));
    for (Panel p : {Panel::Malla, Panel::AreaReactivo, Panel::Reloj, Panel::InfoPersonal, Panel::NumReac})
        EXPECT_FALSE(pantalla.Visible(p));
    EXPECT_TRUE(pantalla.menuDown["MENU_HORIZONTAL_FINALIZAR"]);

    despachador.DispatchCommand("FINALIZAR_CANCELAR");
    EXPECT_FALSE(pantalla.Visible(Panel::Finalizar));
    for (Panel p : {Panel::Malla, Panel::AreaReactivo, Panel::Reloj, Panel::NumReac}) EXPECT_TRUE(pantalla.Visible(p));
    // Cancel brings back the exam panels but not the personal info opened before finishing, and
    // the grid is enabled again.
    EXPECT_FALSE(pantalla.Visible(Panel::InfoPersonal));
    EXPECT_TRUE(pantalla.mallaHabilitada);
}

}  // namespace

TEST(TiempoExamen, ClockCountsIn999msUnits) {
    // 59939 ms is 59.998 units, which gives 59 s, and 59940 ms gives exactly 60. 3596400 ms is
    // 3600 units, one hour. 24 hours plus 999 ms shows "00:00:01", so the clock wraps at 24 hours.
    const struct { uint32_t ms; const char* texto; } casos[] = {
        {0, "00:00:00"},       {59939, "00:00:59"}, {59940, "00:01:00"},
        {60000, "00:01:00"},   {3596400, "01:00:00"}, {24u * 3596400u + 999, "00:00:01"},
    };
    for (const auto& c : casos) EXPECT_EQ(tiempo::TextoReloj(c.ms), c.texto) << c.ms;
    // Across the wrap of the 32-bit counter the two readings lie 1999 ms apart, which is 2 whole
    // units of 999 ms.
    EXPECT_EQ(tiempo::Segundos(5, 0xFFFFFFFFu - 1993), 2u);  // across the counter's wrap-around
}
