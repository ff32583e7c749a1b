// The login dialog on screen (real modal dialogs, not a script): the exam
// screen's panels are built while it waits for the examinee, and the exam
// opens from his answer as it does when the panels come first.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QTimer>

#include "SkinFrame.h"
#include "UPaquetes.h"
#include "UReiniciar.h"
#include "examen_fixture.h"

namespace {

class ArranqueExamen : public ExamenDemo {};

}  // namespace

TEST_F(ArranqueExamen, PanelsAreBuiltWhileTheLoginDialogIsOnScreen) {
    ServiciosExamen s;
    s.avisos = &avisos;
    s.reloj = [this] { return ahora; };
    s.carpetaDatosUsuario = datos.path();
    TFExamen examen(Programa(), s);
    bool vistoConPaneles = false;
    int vueltas = 0;
    QTimer sondeo;
    sondeo.setInterval(5);
    QObject::connect(&sondeo, &QTimer::timeout, [&] {
        auto* dialogo = qobject_cast<TFTestDialog*>(QApplication::activeModalWidget());
        if (++vueltas > 1000) {  // five seconds: give up, the test fails below
            if (dialogo) dialogo->reject();
            sondeo.stop();
            return;
        }
        if (!dialogo || !dialogo->isVisible()) return;
        if (!examen.MenuHorizontal()) return;
        vistoConPaneles = true;
        sondeo.stop();
        dialogo->edFicha->setText("A0001");
        dialogo->btnBuscarClick();
        dialogo->btnIniciarClick();
    });
    sondeo.start();
    ASSERT_TRUE(examen.FormCreate()) << ::testing::PrintToString(Textos());
    // The panels were there while the dialog was still waiting for its answer.
    EXPECT_TRUE(vistoConPaneles);
    EXPECT_EQ(examen.NumeroFicha(), "A0001");
    EXPECT_GT(examen.Paquetes().ItemCount(), 0);
    EXPECT_NE(examen.MenuHorizontal(), nullptr);
    EXPECT_TRUE(avisos.avisos.empty()) << ::testing::PrintToString(Textos());
}
