/*
 * Tests the cell grid in two layers. ModeloMalla holds the geometry, the enabled count, cell
 * statuses, the cursor and the selection, and drives a VistaMalla for drawing, notices and
 * selection reports, which VistaRegistro records as text; DibujoDeCelda maps a status and look to
 * strip pictures and a font. TNMalla2 is the Qt widget, checked for its error box, for the pixels
 * it paints from a seven-picture strip and for selections made by mouse events. ExamGrid sets up
 * 180 cells in 5 columns of 20 by 12, with 37 enabled.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QMessageBox>
#include <QMouseEvent>
#include <QTimer>

#include "ModeloMalla.h"
#include "Nmalla2.h"

namespace {

// Records what the grid asks of its view.
struct VistaRegistro : VistaMalla {
    std::vector<std::string> dibujos;  // "n:look", look R S T P, "x" when disabled
    std::vector<std::pair<int, int>> selecciones;
    std::vector<std::string> avisos;
    // Set to false to check that changes made while hidden draw nothing.
    bool visible = true;
    void DibujaCelda(int n, AspectoCelda a, bool habilitada) override {
        // The letters follow the enum order, so Reposo, Seleccionada, Tecla and Presionada print
        // as R, S, T and P.
        const char* looks = "RSTP";
        dibujos.push_back(std::to_string(n) + ":" + looks[static_cast<int>(a)] + (habilitada ? "" : "x"));
    }
    void DibujaFondo() override {}
    void Muestra() override {}
    void CambiaTamano() override {}
    void Aviso(const std::string& t) override { avisos.push_back(t); }
    void SelCelda(int n, int v) override { selecciones.emplace_back(n, v); }
    bool Visible() const override { return visible; }
};

struct ExamGrid {
    VistaRegistro vista;
    ModeloMalla m{vista};
    explicit ExamGrid(int habilitados = 37) {
        m.SetNoBotones(180);
        m.SetColumnas(5);
        m.SetAnchoBoton(20);
        m.SetLargoBoton(12);
        m.SetHabilitados(habilitados);
        // Drawings made while configuring are cleared so each test sees only its own.
        vista.dibujos.clear();
    }
};

TEST(ModeloMalla, GeometryOfTheExamGrid) {
    ExamGrid g;
    // Five columns of 20 with 1-pixel gaps make 104; 36 rows at a pitch of 13 make 468.
    EXPECT_EQ(g.m.Ancho(), 104);
    EXPECT_EQ(g.m.Alto(), 468);
    EXPECT_EQ(g.m.Columna(5), 4);
    EXPECT_EQ(g.m.Fila(5), 0);
    EXPECT_EQ(g.m.Columna(6), 0);
    EXPECT_EQ(g.m.Fila(6), 1);
    // Cell 5 is column 4, so its left edge is 4 × 21 = 84; cell 6 starts row 1 at 13.
    EXPECT_EQ(g.m.Izquierda(5), 84);
    EXPECT_EQ(g.m.Arriba(6), 13);
    EXPECT_EQ(g.m.CeldaEn(84, 0), 5);
    EXPECT_EQ(g.m.CeldaEn(20, 12), 1);  // the gap belongs to the cell on its left and above
    // (21, 13) is column 1, row 1, which is cell 7.
    EXPECT_EQ(g.m.CeldaEn(21, 13), 7);
}

TEST(ModeloMalla, PropertyLimitsAndMessages) {
    ExamGrid g;
    // Both counts are refused with a notice, leaving 37 enabled.
    g.m.SetHabilitados(200);
    g.m.SetHabilitados(0);
    g.m.SetNoBotones(1001);
    g.m.SetNoBotones(-1);
    EXPECT_EQ(g.vista.avisos,
              (std::vector<std::string>{
                  "Sólo se permiten valores entre 1 y 1000", "Sólo se permiten valores entre 1 y 1000",
                  "Sólo se permiten valores entre 0 y 1000", "Sólo se permiten valores entre 0 y 1000"}));
    EXPECT_EQ(g.m.NoBotones(), 180);
    EXPECT_EQ(g.m.Habilitados(), 37);

    // Seven columns are refused and six taken; 180 cells in 6 columns make 30 rows, hence the
    // height 30 × 13.
    g.m.SetColumnas(7);
    EXPECT_EQ(g.m.Columnas(), 5);
    g.m.SetColumnas(6);
    EXPECT_EQ(g.m.Columnas(), 6);
    EXPECT_EQ(g.m.Alto(), 30 * 13);
    g.m.SetColumnas(181);
    EXPECT_EQ(g.m.Columnas(), 6);
    // 0 and 51 are refused silently for both button sizes.
    for (int v : {0, 51}) {
        g.m.SetAnchoBoton(v);
        g.m.SetLargoBoton(v);
    }
    EXPECT_EQ(g.m.AnchoBoton(), 20);
    EXPECT_EQ(g.m.LargoBoton(), 12);
    g.m.SetXdist(20);
    g.m.SetYdist(12);
    g.m.SetXdist(-2);
    g.m.SetYdist(-6);
    EXPECT_EQ(g.m.Xdist(), -2);
    EXPECT_EQ(g.m.Ydist(), -6);
    EXPECT_EQ(g.vista.avisos.size(), 4u);  // only NoBotones and Habilitados speak

    g.m.SetCellStatus(3, 1);
    g.m.MoveByKey(39);
    // Changing the cell count resets the grid: Habilitados follows to 100, statuses and selection
    // are cleared and the cursor returns to cell 1.
    g.m.SetNoBotones(100);
    EXPECT_EQ(g.m.Habilitados(), 100);
    EXPECT_EQ(g.m.Status(3), 0);
    EXPECT_EQ(g.m.Seleccionada(), 0);
    EXPECT_EQ(g.m.Cursor(), 1);
}

TEST(ModeloMalla, MoveByKeyStaysInsideTheEnabledCells) {
    struct Case {
        int cursor;  // reached by key moves from cell 1
        int key;
        int result;
        int cursorAfter;
    };
    // Key codes 37 to 40 are left, up, right and down, and 13 is Enter; the answer is the selected
    // cell, or 0 while nothing is selected.
    const Case cases[] = {
        {1, 37, 0, 1},                    // left at cell 1: no move, nothing selected yet
        {1, 38, 0, 1},                    // up from the top row
        {1, 39, 2, 2},                    // right
        {2, 40, 7, 7},                    // down one row of five
        {37, 39, 37, 37},                 // right at the last enabled cell gives the selected cell
        {36, 40, 36, 36},                 // down would leave the enabled cells
        {7, 38, 2, 2},    {7, 65, 7, 7},  // any other key
    };
    for (const auto& c : cases) {
        ExamGrid g;
        // Each right move selects the next cell, so cursor 36 is reached after 35 moves.
        for (int i = 1; i < c.cursor; ++i) g.m.MoveByKey(39);
        g.vista.selecciones.clear();
        EXPECT_EQ(g.m.MoveByKey(c.key), c.result) << c.cursor << " key " << c.key;
        EXPECT_EQ(g.m.Cursor(), c.cursorAfter) << c.cursor << " key " << c.key;
        const bool moved = c.cursorAfter != c.cursor;
        // Only a move reports a selection through SelCelda.
        EXPECT_EQ(g.vista.selecciones.size(), moved ? 1u : 0u) << c.cursor << " key " << c.key;
    }

    ExamGrid g;
    g.m.SetCellStatus(2, 2);
    g.vista.dibujos.clear();
    EXPECT_EQ(g.m.MoveByKey(39), 2);
    // The old cursor cell is redrawn at rest, the new one in the key look, and the report carries
    // the cell's status 2.
    EXPECT_EQ(g.vista.dibujos, (std::vector<std::string>{"1:R", "2:T"}));
    EXPECT_EQ(g.vista.selecciones, (std::vector<std::pair<int, int>>{{2, 2}}));
    EXPECT_EQ(g.m.MoveByKey(13), 2);  // Enter reports the selected cell again
    EXPECT_EQ(g.vista.selecciones.size(), 2u);

    ExamGrid fresh;
    // Enter takes the cursor cell 1 and reports it with status 0.
    EXPECT_EQ(fresh.m.MoveByKey(13), 1);  // Enter with nothing selected takes the cursor cell
    EXPECT_EQ(fresh.vista.selecciones, (std::vector<std::pair<int, int>>{{1, 0}}));
}

TEST(ModeloMalla, MouseSelectionReportsOnlyEnabledCells) {
    ExamGrid g;
    g.m.SetCellStatus(12, 1);
    g.vista.dibujos.clear();
    // Cell 12: column 1, row 2.
    g.m.Presiona(21 + 3, 2 * 13 + 3);
    g.m.Suelta();
    EXPECT_EQ(g.vista.selecciones, (std::vector<std::pair<int, int>>{{12, 1}}));
    // The old cursor cell goes to rest, and the pressed cell shows P while held and S after the
    // release.
    EXPECT_EQ(g.vista.dibujos, (std::vector<std::string>{"1:R", "12:P", "12:S"}));
    EXPECT_EQ(g.m.Cursor(), 12);

    // x 42 is column 2 and y 91 row 7, so 7 × 5 + 3 = 38.
    g.m.Presiona(2 * 21, 7 * 13);  // cell 38, beyond the 37 enabled
    g.m.Suelta();
    EXPECT_EQ(g.m.Seleccionada(), 0);
    EXPECT_EQ(g.vista.selecciones.size(), 1u);
}

TEST(ModeloMalla, CellStatusesAndRedraws) {
    ExamGrid g;
    g.m.SetCellStatus(38, 1);  // beyond Habilitados
    // Cell 0 lies outside the grid, so nothing is stored and nothing drawn.
    g.m.StoreCellStatus(0, 1);
    EXPECT_EQ(g.m.Status(38), 0);
    EXPECT_TRUE(g.vista.dibujos.empty());

    g.m.MoveByKey(39);
    g.vista.dibujos.clear();
    g.m.SetCellStatus(5, 2);
    // Setting a status redraws that cell and then the cursor cell 2 in the selected look.
    EXPECT_EQ(g.vista.dibujos, (std::vector<std::string>{"5:R", "2:S"}));

    g.vista.visible = false;
    g.vista.dibujos.clear();
    // While hidden, both SetCellStatus and StoreCellStatus keep the status but draw nothing.
    g.m.SetCellStatus(6, 1);
    g.m.StoreCellStatus(7, 2);
    EXPECT_TRUE(g.vista.dibujos.empty());
    EXPECT_EQ(g.m.Status(6), 1);
    EXPECT_EQ(g.m.Status(7), 2);

    g.m.RedrawAll();
    ASSERT_EQ(g.vista.dibujos.size(), 180u);
    // All 180 cells are drawn in order; cell 37 is the last enabled, cell 38 the first disabled.
    EXPECT_EQ(g.vista.dibujos[36], "37:R");
    EXPECT_EQ(g.vista.dibujos[37], "38:Rx");
}

TEST(ModeloMalla, PictureAndFontOfEachLook) {
    using A = AspectoCelda;
    using F = FuenteCelda;
    struct Case {
        int status;
        A look;
        bool enabled;
        int picture, overlay;
        F font;
    };
    const Case cases[] = {
        {0, A::Reposo, true, 0, -1, F::Font},
        {0, A::Seleccionada, true, 1, -1, F::NoContestadoAbajo},
        {0, A::Tecla, true, 2, -1, F::NoContestadoAbajo},
        {0, A::Presionada, true, 4, -1, F::NoContestadoAbajo},
        {1, A::Reposo, true, 3, -1, F::ContestadoArriba},
        {1, A::Seleccionada, true, 4, -1, F::NoContestadoAbajo},
        {1, A::Tecla, true, 2, -1, F::NegraSinCambio},
        {1, A::Presionada, true, -1, -1, F::NegraSinCambio},
        {2, A::Reposo, true, 3, 5, F::NoContestadoAbajo},
        {2, A::Seleccionada, true, 4, 6, F::NoContestadoAbajo},
        {2, A::Tecla, true, 2, 6, F::NoContestadoAbajo},
        {0, A::Reposo, false, 1, -1, F::NoContestadoAbajo},
    };
    for (const auto& c : cases) {
        // Each row fixes the strip picture, overlay picture and font for one status and look;
        // numero follows enabled.
        const DibujoCelda d = DibujoDeCelda(c.status, c.look, c.enabled, 12);
        const std::string row = std::to_string(c.status) + "/" + std::to_string(static_cast<int>(c.look));
        EXPECT_EQ(d.imagen, c.picture) << row;
        EXPECT_EQ(d.sobrepuesta, c.overlay) << row;
        EXPECT_EQ(d.fuente, c.font) << row;
        EXPECT_EQ(d.numero, c.enabled) << row;
    }
    EXPECT_TRUE(DibujoDeCelda(0, A::Reposo, true, 999).numero);
    EXPECT_FALSE(DibujoDeCelda(0, A::Reposo, true, 1000).numero);  // four digits are not drawn
}

// Without a replacement, the grid's refusal of an out-of-range count is an
// error box with the exact text.
TEST(TNMalla2, RefusalIsAnErrorBox) {
    TNMalla2 grid;
    grid.SetNoBotones(180);
    QMessageBox::Icon icono = QMessageBox::NoIcon;
    QString texto;
    // The timer fires inside the modal box's event loop, records its icon and text and accepts it,
    // so SetHabilitados can return.
    QTimer::singleShot(0, [&] {
        if (auto* caja = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            icono = caja->icon();
            texto = caja->text();
            caja->accept();
        }
    });
    grid.SetHabilitados(200);
    EXPECT_EQ(icono, QMessageBox::Critical);
    EXPECT_EQ(texto, QString::fromUtf8("Sólo se permiten valores entre 1 y 1000"));
    // 200 is refused and Habilitados keeps the 180 it had after SetNoBotones.
    EXPECT_EQ(grid.Habilitados(), 180);
}

// The widget over a strip of seven plainly coloured cell pictures.
TEST(TNMalla2, DrawsTheStripPicturesAndReportsSelections) {
    const QColor colours[7] = {QColor(10, 10, 10), QColor(20, 20, 20), QColor(30, 30, 30), QColor(40, 40, 40),
                               QColor(50, 50, 50), QColor(60, 60, 60), QColor(70, 70, 70)};
    // Seven flat-coloured pictures of 20 × 12 side by side, so a sampled pixel tells which picture
    // a cell shows.
    QImage strip(140, 12, QImage::Format_RGB32);
    for (int i = 0; i < 7; ++i)
        for (int y = 0; y < 12; ++y)
            for (int x = 0; x < 20; ++x) strip.setPixelColor(i * 20 + x, y, colours[i]);
    TNMalla2 grid;
    NotificadorRegistro registro;
    grid.SetNotificador(&registro);
    grid.SetNoBotones(180);
    grid.SetColumnas(5);
    grid.SetBotones(strip);
    grid.SetHabilitados(37);
    // The button size comes from the strip: 140 wide for seven pictures gives 20, and its height
    // gives 12.
    EXPECT_EQ(grid.size(), QSize(104, 468));
    EXPECT_EQ(grid.AnchoBoton(), 20);
    EXPECT_EQ(grid.LargoBoton(), 12);
    // With a notifier attached, the refusal goes to it as an Error notice instead of a box.
    grid.SetHabilitados(200);
    ASSERT_EQ(registro.avisos.size(), 1u);
    EXPECT_EQ(registro.avisos[0].tipo, TipoAviso::Error);
    EXPECT_EQ(registro.avisos[0].texto, "Sólo se permiten valores entre 1 y 1000");

    std::vector<std::pair<int, int>> sel;
    grid.OnSelCelda = [&](TNMalla2*, int n, int v) { sel.emplace_back(n, v); };
    grid.show();
    grid.StoreCellStatus(12, 1);
    grid.RedrawAll();
    const QImage& img = grid.Imagen();
    auto cellColour = [&](int n) {
        // The bottom-left corner stays clear of the number.
        return grid.Imagen().pixelColor((n - 1) % 5 * 21, (n - 1) / 5 * 13 + 11);
    };
    // Cell 1 at rest with status 0 shows picture 0.
    EXPECT_EQ(img.pixelColor(0, 11), colours[0]);
    // Cell 12, stored with status 1, shows picture 3, and the disabled cells 38 and 180 show
    // picture 1, as DibujoDeCelda gives.
    EXPECT_EQ(cellColour(12), colours[3]);
    EXPECT_EQ(cellColour(38), colours[1]);
    EXPECT_EQ(cellColour(180), colours[1]);

    auto click = [&](QPoint p) {
        QMouseEvent press(QEvent::MouseButtonPress, p, grid.mapToGlobal(p), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QApplication::sendEvent(&grid, &press);
        QMouseEvent release(QEvent::MouseButtonRelease, p, grid.mapToGlobal(p), Qt::LeftButton, Qt::NoButton,
                            Qt::NoModifier);
        QApplication::sendEvent(&grid, &release);
    };
    // (25, 30) is column 1, row 2, cell 12; (45, 95) is column 2, row 7, cell 38, which is
    // disabled and reports nothing.
    click(QPoint(25, 30));  // cell 12
    click(QPoint(45, 95));  // cell 38: disabled
    EXPECT_EQ(sel, (std::vector<std::pair<int, int>>{{12, 1}}));
    // Selected with status 1, cell 12 now shows picture 4.
    EXPECT_EQ(cellColour(12), colours[4]);

    grid.SetCellStatus(12, 2);  // the cursor cell: answered-selected with the marked overlay
    // The overlay picture 6 is drawn over picture 4, so the sampled corner shows the overlay's
    // colour.
    EXPECT_EQ(cellColour(12), colours[6]);
    grid.SetCellStatus(3, 2);
    // At rest with status 2, cell 3 shows overlay 5 over picture 3.
    EXPECT_EQ(cellColour(3), colours[5]);
    grid.SetColor(Qt::red);  // a repaint keeps the statuses
    EXPECT_EQ(cellColour(3), colours[5]);
}

}  // namespace
