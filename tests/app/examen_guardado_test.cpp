// The demo exam saves the item on screen while the examinee stays on it: a
// real click on an option reaches the state file within a second, without
// a switch, and the saved indicator says so by its accessible name.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QLineEdit>
#include <QTest>

#include "Claves.h"
#include "IndicadorGuardado.h"
#include "UExamen.h"
#include "UModeloReactivo1.h"
#include "UPaquetes.h"
#include "TSingleFileSystem.h"
#include "UReactivo1.h"
#include "examen_fixture.h"

namespace {

// The choice item `n` holds in the state file on disk.
int EleccionEnDisco(const std::filesystem::path& archivo, int n) {
    TFPaquetes p;
    EXPECT_TRUE(p.OpenStateFile(archivo, claves::PasswordPaquete()));
    std::string doc;
    if (!p.FetchItem(n, doc)) return -1;
    reactivos::TModeloReactivo1 modelo;
    return modelo.Load(doc) ? modelo.Eleccion() : -1;
}

}  // namespace

TEST_F(ExamenDemo, AClickedOptionIsOnDiskWithinASecondWithoutLeavingTheItem) {
    auto examen = Abre("A0001");
    ASSERT_TRUE(inicioCorrecto) << (Textos().empty() ? "" : Textos()[0]);
    examen->Despachador().DispatchCommand("AYUDA_CERRAR");
    examen->show();
    int item = 0;
    for (int n = 1; n <= examen->Paquetes().ItemCount() && !item; ++n) {
        examen->NMalla21SelCelda(n);
        if (dynamic_cast<TFReactivo1*>(examen->FormaActual())) item = n;
    }
    ASSERT_NE(item, 0) << "the demo has a multiple-choice item";
    auto* indicador = examen->IndicadorGuardado();
    ASSERT_NE(indicador, nullptr);
    EXPECT_EQ(indicador->accessibleName(), "Estado del guardado");
    EXPECT_EQ(indicador->Estado(), EstadoGuardado::Guardado);  // the switch saved

    auto* opcion = examen->FormaActual()->findChild<QWidget*>("opc3");
    ASSERT_NE(opcion, nullptr);
    const auto archivo = examen->ArchivoEstadoActual();
    ASSERT_NE(EleccionEnDisco(archivo, item), 3);
    const std::string tiempos = examen->Paquetes().Registros().Tiempos().Text();

    QElapsedTimer reloj;
    reloj.start();
    QTest::mouseClick(opcion, Qt::LeftButton, Qt::NoModifier, opcion->rect().center());
    QTest::qWait(50);
    EXPECT_EQ(indicador->Estado(), EstadoGuardado::Pendiente);
    ASSERT_TRUE(QTest::qWaitFor([&] { return indicador->Estado() == EstadoGuardado::Guardado; }, 2000));
    EXPECT_LT(reloj.elapsed(), 1000);
    EXPECT_EQ(EleccionEnDisco(archivo, item), 3);
    EXPECT_EQ(examen->ReactivoMostrado(), item) << "no switch happened";
    EXPECT_EQ(examen->Paquetes().Registros().Tiempos().Text(), tiempos) << "no visit was recorded";
    EXPECT_TRUE(examen->Paquetes().Paquete()->LastCommitJournaled());
    EXPECT_TRUE(indicador->isVisible());
    EXPECT_TRUE(indicador->text().contains("guardadas")) << indicador->text().toStdString();
}
