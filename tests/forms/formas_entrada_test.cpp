// Every item form beside a control of the exam window: the form watches the
// whole program's input to notice answer changes, but input meant for a
// control outside it (the item grid, a menu) must reach that control
// untouched, and must not count as a change of the answer.
#include <gtest/gtest.h>

#include <QKeyEvent>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTest>
#include <memory>

#include "UFabricaFormas.h"
#include "UFormaReactivo.h"
#include "UTiposReactivo.h"
#include "forms_helpers.h"

namespace {

// A control of the exam window outside the item area: counts the input it gets.
class Fuera : public QWidget {
public:
    explicit Fuera(QWidget* parent) : QWidget(parent) { setFocusPolicy(Qt::StrongFocus); }
    int presiones = 0, sueltas = 0;
    std::vector<int> teclas;

protected:
    void mousePressEvent(QMouseEvent*) override { ++presiones; }
    void mouseReleaseEvent(QMouseEvent*) override { ++sueltas; }
    void keyPressEvent(QKeyEvent* e) override { teclas.push_back(e->key()); }
};

std::vector<int> TiposDeLaTabla() {
    std::vector<int> tipos;
    for (int tipo = 1; tipo <= 26; ++tipo)
        if (reactivos::BuscaTipoReactivo(tipo)) tipos.push_back(tipo);
    return tipos;
}

class FormaJuntoAOtroControl : public ::testing::TestWithParam<int> {};

TEST_P(FormaJuntoAOtroControl, LeavesTheOtherControlsInputAloneAndNoticesItsOwn) {
    const int tipo = GetParam();
    formtest::CarpetaMedios medios;
    QWidget ventana;
    ventana.resize(800, 600);
    auto* fuera = new Fuera(&ventana);
    fuera->setGeometry(0, 0, 150, 540);
    std::unique_ptr<TFormaReactivo> forma(CrearFormaReactivo(tipo, formtest::Contexto(medios), &ventana));
    ASSERT_TRUE(forma);
    forma->move(154, 0);
    // A type with a document among the fixtures is loaded, so its controls
    // (and any filters they carry) exist; the others stay empty.
    const auto doc = testsupport::RepoTestData() / "items" / ("reactivo" + std::to_string(tipo) + ".xml");
    if (std::filesystem::exists(doc)) forma->LoadItem(formtest::Fixture(doc.filename().string()));
    ventana.show();
    QSignalSpy cambios(forma.get(), &TFormaReactivo::RespuestaCambiada);

    QTest::mouseClick(fuera, Qt::LeftButton, {}, QPoint(20, 20));
    EXPECT_EQ(fuera->presiones, 1);
    EXPECT_EQ(fuera->sueltas, 1);
    fuera->setFocus();
    const std::vector<int> teclas = {Qt::Key_Right, Qt::Key_Down, Qt::Key_Left,  Qt::Key_Up,
                                     Qt::Key_Space, Qt::Key_Return, Qt::Key_Escape, Qt::Key_Delete};
    for (int k : teclas) QTest::keyClick(fuera, static_cast<Qt::Key>(k));
    EXPECT_EQ(fuera->teclas, teclas);
    QApplication::processEvents();
    EXPECT_EQ(cambios.count(), 0) << "input outside the form is no change of its answer";

    // A click on the form itself does count (once the input was handled).
    QTest::mouseClick(forma.get(), Qt::LeftButton, {}, QPoint(2, 2));
    QApplication::processEvents();
    EXPECT_EQ(cambios.count(), 1);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr) << "a click on the background carries nothing";
    while (QApplication::overrideCursor()) QApplication::restoreOverrideCursor();
}

INSTANTIATE_TEST_SUITE_P(Tipos, FormaJuntoAOtroControl, ::testing::ValuesIn(TiposDeLaTabla()),
                         [](const ::testing::TestParamInfo<int>& i) { return "Tipo" + std::to_string(i.param); });

}  // namespace
