/*
 * Tests the TFReactivo19 fraction form. The form has a 4 x 2 TImagenAreas figure with eight areas
 * to shade, plus numerator and denominator boxes edValorA and edValorB. The document's tipo
 * decides what can change. With 3, either a right typed numerator or a right shading earns the
 * points. With 2, the figure takes no clicks and no focus. With 1, the numerator box is filled
 * from the document and disabled. Answers are graded, saved and reloaded. The last test writes an
 * encrypted file that does not decode and checks the warning sent through the context's avisos.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <memory>

#include "Claves.h"
#include "Notificador.h"
#include "UCargaCrypt.h"
#include "UImagenAreas.h"
#include "UReactivo19.h"
#include "forms_helpers.h"

using formtest::Cambia;

namespace {

// Reads the test document from the repository's tipos folder on each call.
std::string Tipo19() { return testsupport::ReadFileBytes(testsupport::RepoTestData() / "tipos" / "tipo19.xml"); }

// The document's stored answers: 6 over 8 in the boxes, with the first four of the eight areas
// shaded.
const char* kRespuestas =
    "<respuestas><Valor_A>6</Valor_A><Valor_B>8</Valor_B><seleccion><seleccion>1</seleccion><seleccion>1</seleccion>"
    "<seleccion>1</seleccion><seleccion>1</seleccion><seleccion>0</seleccion><seleccion>0</seleccion><seleccion>0"
    "</seleccion><seleccion>0</seleccion></seleccion></respuestas>";

// The wait for an active window is checked, so that the later focus and key events reach the form.
std::unique_ptr<TFReactivo19> Abre(const formtest::CarpetaMedios& medios, const std::string& doc) {
    auto f = std::make_unique<TFReactivo19>(formtest::Contexto(medios));
    f->LoadItem(doc);
    f->show();
    QApplication::setActiveWindow(f.get());
    EXPECT_TRUE(QTest::qWaitForWindowActive(f.get()));
    return f;
}

// The centre of cell k (0..7) of the 4 x 2 figure.
QPoint Celda(int k) { return QPoint((k % 4) * 60 + 30, (k / 4) * 60 + 30); }

// Looks up a line edit by object name and returns null if there is none.
QLineEdit* Caja(QWidget& f, const char* nombre) { return f.findChild<QLineEdit*>(nombre); }

}  // namespace

TEST(FReactivo19, RestoredShadingAndBoxesShowAndMouseShades) {
    formtest::CarpetaMedios medios;
    auto f = Abre(medios, Tipo19());
    TImagenAreas* img = f->ImagenAreas();
    ASSERT_TRUE(img);
    EXPECT_EQ(img->geometry(), QRect(60, 200, 241, 121));
    ASSERT_EQ(img->Areas().size(), 8u);
    EXPECT_TRUE(img->Areas()[3].seleccionada);
    EXPECT_FALSE(img->Areas()[4].seleccionada);
    EXPECT_EQ(img->Areas()[0].color, QColor(0, 0, 255));  // clBlue
    EXPECT_EQ(Caja(*f, "edValorA")->text(), "6");
    EXPECT_EQ(Caja(*f, "edValorB")->text(), "8");
    // The denominator cannot be edited.
    EXPECT_TRUE(Caja(*f, "edValorB")->isReadOnly());
    EXPECT_EQ(img->Proxy(7)->accessibleName(), QString::fromUtf8("Parte 8"));
    f->GradeItem();
    EXPECT_DOUBLE_EQ(f->Score(), 2.0);  // kind 3: the typed 6/8 earns it

    // Clear the numerator, then shade six of eight by mouse.
    Caja(*f, "edValorA")->setFocus();
    Caja(*f, "edValorA")->selectAll();
    QTest::keyClick(Caja(*f, "edValorA"), Qt::Key_Backspace);
    f->GradeItem();
    EXPECT_DOUBLE_EQ(f->Score(), 0.0);
    // Shading cell 4 gives five shaded areas, since the first four were restored; the press on
    // cell 5 below makes six.
    QTest::mouseClick(img, Qt::LeftButton, {}, Celda(4));
    // While the button is down an area wears the pressed tint (clAqua).
    EXPECT_EQ(img->Areas()[5].colorPresion, QColor(0, 255, 255));
    // The cell is sampled before and during the press, so the pressed tint can be compared.
    const QColor antes = img->grab().toImage().pixelColor(Celda(5));
    QTest::mousePress(img, Qt::LeftButton, {}, Celda(5));
    EXPECT_EQ(img->AreaPresionada(), 5);
    const QColor tinte = img->grab().toImage().pixelColor(Celda(5));
    // While pressed, red must drop by more than 100 and green and blue must stay high.
    EXPECT_LT(tinte.red(), antes.red() - 100) << antes.name().toStdString() << " " << tinte.name().toStdString();
    EXPECT_GT(tinte.green(), 150);
    EXPECT_GT(tinte.blue(), 150);
    QTest::mouseRelease(img, Qt::LeftButton, {}, Celda(5));
    // The release ends the press and shades the area.
    EXPECT_EQ(img->AreaPresionada(), -1);
    EXPECT_TRUE(img->Areas()[5].seleccionada);
    f->GradeItem();
    // Six of eight shaded earns the 2 points, even with the numerator empty.
    EXPECT_DOUBLE_EQ(f->Score(), 2.0);
    std::string guardado;
    f->SaveAnswers(guardado);
    // The emptied numerator is saved as an empty RESPUESTA_A element.
    EXPECT_NE(guardado.find("<RESPUESTA_A/><RESPUESTA_B>8</RESPUESTA_B>"), std::string::npos);
    auto otra = Abre(medios, guardado);
    EXPECT_TRUE(otra->ImagenAreas()->Areas()[5].seleccionada);
    EXPECT_FALSE(otra->ImagenAreas()->Areas()[6].seleccionada);
    EXPECT_EQ(Caja(*otra, "edValorA")->text(), "");
}

TEST(FReactivo19, KeyboardShadesAndTypesTheNumerator) {
    formtest::CarpetaMedios medios;
    // With the answers emptied, the shading comes only from the figure's own selections.
    auto f = Abre(medios, Cambia(Tipo19(), kRespuestas, "<respuestas/>"));
    TImagenAreas* img = f->ImagenAreas();
    EXPECT_TRUE(img->Areas()[0].seleccionada);  // seleccionada 1 in the document
    img->Proxy(0)->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);  // unshade the first
    EXPECT_FALSE(img->Areas()[0].seleccionada);
    // Tab walks the area proxies in order, and Space shades areas 1 to 6 one after another.
    for (int k = 1; k <= 6; ++k) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(img->AreaConFoco(), k);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    }
    f->GradeItem();
    EXPECT_DOUBLE_EQ(f->Score(), 2.0);  // six of eight shaded
    // A seventh area makes 7 of 8, which is worth 0.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);  // a seventh: wrong
    f->GradeItem();
    EXPECT_DOUBLE_EQ(f->Score(), 0.0);
    // Tab past the last area reaches the numerator box.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), Caja(*f, "edValorA"))
        << QApplication::focusWidget()->metaObject()->className() << " "
        << QApplication::focusWidget()->objectName().toStdString();
    // Typing 6 makes the numerator right, and that earns the points again even with seven areas
    // shaded.
    QTest::keyClicks(QApplication::focusWidget(), "6");
    f->GradeItem();
    EXPECT_DOUBLE_EQ(f->Score(), 2.0);
    EXPECT_EQ(Caja(*f, "edValorA")->accessibleName(), "Numerador");
}

TEST(FReactivo19, KindsTwoAndOneLockWhatTheExamineeMayNotChange) {
    formtest::CarpetaMedios medios;
    // Kind 2: the figure shows its shading but takes no clicks.
    auto dos = Abre(medios, Cambia(Tipo19(), "<tipo>3</tipo>", "<tipo>2</tipo>"));
    TImagenAreas* img = dos->ImagenAreas();
    // A click on cell 6 leaves it unshaded, and the area proxies take no keyboard focus.
    QTest::mouseClick(img, Qt::LeftButton, {}, Celda(6));
    EXPECT_FALSE(img->Areas()[6].seleccionada);
    EXPECT_EQ(img->Proxy(0)->focusPolicy(), Qt::NoFocus);
    QLineEdit* a = Caja(*dos, "edValorA");
    a->setFocus();
    a->selectAll();
    // The typed numerator is still read and graded for kind 2.
    QTest::keyClicks(a, "3");
    dos->GradeItem();
    EXPECT_DOUBLE_EQ(dos->Score(), 0.0);  // 0.375 against 0.750

    // Kind 1: the fraction strip shows valor_a over valor_b and is disabled.
    auto uno = Abre(medios, Cambia(Cambia(Tipo19(), "<tipo>3</tipo>", "<tipo>1</tipo>"), kRespuestas,
                                   "<respuestas/>"));
    // Even with the answers emptied, kind 1 fills the numerator with 6 from the document; the box
    // is disabled and its frame marcoValorA is hidden.
    EXPECT_EQ(Caja(*uno, "edValorA")->text(), "6");
    EXPECT_FALSE(Caja(*uno, "edValorA")->isEnabled());
    EXPECT_FALSE(uno->findChild<QWidget*>("marcoValorA")->isVisible());
}

// A figure that is missing leaves the picture empty without a word; one that
// is there but does not decode is reported to the examinee's supervisor.
TEST(FReactivo19, AFigureThatDoesNotDecodeIsReported) {
    formtest::CarpetaMedios medios;
    // A picture header followed by text that is no image, encrypted as media files are, so the
    // file exists but does not decode.
    std::string basura = "\x89PNG\r\n\x1a\n esto no es una imagen";
    CifraMedia(basura, claves::ClaveMediaPlana());
    testsupport::WriteFileBytes(medios.path() / "danada.png", basura);
    // The cases are the fixture's own image, a file that does not exist and the damaged file; only
    // the damaged one must raise a warning.
    const struct {
        const char* archivo;
        bool aviso;
    } casos[] = {{"fraccion.png", false}, {"no-existe.png", false}, {"danada.png", true}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.archivo);
        // Each case gets a fresh NotificadorRegistro, passed through contexto.avisos, so warnings
        // are counted per case.
        NotificadorRegistro avisos;
        TContextoReactivo contexto = formtest::Contexto(medios);
        contexto.avisos = &avisos;
        // The form is never shown; LoadItem alone must raise the warning.
        TFReactivo19 f(contexto);
        // Replaces the image file name inside arch_imagen.
        f.LoadItem(Cambia(Tipo19(), "fraccion.png</arch_imagen>", std::string(c.archivo) + "</arch_imagen>"));
        ASSERT_EQ(avisos.avisos.size(), c.aviso ? 1u : 0u);
        if (c.aviso) {
            EXPECT_EQ(avisos.avisos[0].tipo, TipoAviso::Error);
            EXPECT_EQ(avisos.avisos[0].texto, "Error, revisa el archivo de imagen, solo usar en formato \"BMP\"");
        }
        // The areas work over an empty figure all the same.
        ASSERT_TRUE(f.ImagenAreas());
        // All eight areas are still built over an image that failed to load.
        EXPECT_EQ(f.ImagenAreas()->Areas().size(), 8u);
    }
}
