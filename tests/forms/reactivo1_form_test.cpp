/*
 * Tests for the type-1 choice form: a question, five lettered option buttons of which at most one
 * is marked, a reference picture and an audio panel. Each test opens a form from a fixture
 * document through Abre, finds child widgets by their object names, and clicks or reads them.
 * Answers are written by SaveAnswers, and the string it produces can be loaded again as a
 * document. The last tests check that the form factory makes a form only for the type numbers in
 * the type table.
 */
#include <gtest/gtest.h>

#include <QLabel>
#include <QTest>
#include <memory>

#include "UBotonImagen.h"
#include "UFabricaFormas.h"
#include "UHtmlLabel.h"
#include "UPanelAudio.h"
#include "UReactivo1.h"
#include "UTiposReactivo.h"
#include "forms_helpers.h"

using formtest::Cambia;
using formtest::Fixture;
using reactivos::EstadoAudio;

namespace {

// Loads the document before showing the form, so isVisible checks later reflect the loaded layout.
// A child reports visible only once its top-level window has been shown.
std::unique_ptr<TFReactivo1> Abre(const formtest::CarpetaMedios& medios, const std::string& doc) {
    auto f = std::make_unique<TFReactivo1>(formtest::Contexto(medios));
    f->LoadItem(doc);
    f->show();
    return f;
}

// Children are found by object name, "opc1" to "opc5" and "lblOp1" to "lblOp5", so n is one-based.
// findChild returns null when no child has the name, which is why callers assert before they use
// the result.
TBotonImagen* Boton(QWidget& f, int n) { return f.findChild<TBotonImagen*>(QString("opc%1").arg(n)); }
THtmlLabel* Texto(QWidget& f, int n) { return f.findChild<THtmlLabel*>(QString("lblOp%1").arg(n)); }

// A button counts as chosen when its drawn picture equals the filled round image pixel for pixel,
// so this reads what is on screen rather than the model.
bool Marcado(QWidget& f, int n) {
    return Boton(f, n)->Imagen().toImage() == TFReactivo1::BotonRedondo(true).toImage();
}

// Clicks at the centre of the widget's own rect, in the widget's coordinates.
void Clic(QWidget* w) { QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center()); }

}  // namespace

TEST(FReactivo1, ShowsQuestionFiveOptionsReferenceAndAudio) {
    formtest::CarpetaMedios medios;
    auto f = Abre(medios, Fixture("reactivo1.xml"));
    EXPECT_TRUE(f->findChild<THtmlLabel*>("pnlPregunta")
                    ->TextoPlano()
                    .contains(QString::fromUtf8("¿Cuál es la capital")));
    // Letters come from "abcde", so n = 3 gives 'c'. Buttons are stacked 52 pixels apart, so
    // button 3 sits at y = 104.
    for (int n = 1; n <= 5; ++n) {
        ASSERT_TRUE(Boton(*f, n));
        EXPECT_TRUE(Boton(*f, n)->isVisible());
        EXPECT_EQ(Boton(*f, n)->Texto(), QString(QChar("abcde"[n - 1])));
        EXPECT_EQ(Boton(*f, n)->geometry(), QRect(0, (n - 1) * 52, 30, 30));
        EXPECT_FALSE(Marcado(*f, n));
    }
    EXPECT_EQ(Texto(*f, 1)->TextoPlano(), "Madrid");
    EXPECT_EQ(Texto(*f, 5)->TextoPlano(), QString::fromUtf8("No sé"));
    EXPECT_EQ(Texto(*f, 1)->geometry(), QRect(41, 0, 290, 52));
    auto* ref = f->findChild<QLabel*>("ImgReferencia");
    ASSERT_TRUE(ref);
    EXPECT_TRUE(ref->isVisible());
    EXPECT_EQ(ref->pixmap().size(), QSize(216, 216));
    EXPECT_FALSE(f->findChild<QLabel*>("ImgBack")->pixmap().isNull());
    EXPECT_EQ(f->findChild<THtmlLabel*>("lblHeader2")->TextoPlano().trimmed(), "Tipo de respuesta");
    ASSERT_TRUE(f->PanelAudio());
    EXPECT_TRUE(f->PanelAudio()->isVisible());
    EXPECT_EQ(f->PanelAudio()->geometry(), QRect(380, 392, 216, 36));
    EXPECT_EQ(f->PanelAudio()->TextoTiempo(), "00:02");
    EXPECT_EQ(f->PanelAudio()->Estado(), EstadoAudio::Listo);
}

TEST(FReactivo1, ClicksMoveTheChoiceAndSavedAnswersComeBack) {
    formtest::CarpetaMedios medios;
    auto f = Abre(medios, Fixture("reactivo1.xml"));
    // After a click on 2, a click on text 3, and two clicks on 5, only 5 is marked. A second click
    // on the chosen button leaves it chosen, and choosing another button clears the first.
    Clic(Boton(*f, 2));
    EXPECT_TRUE(Marcado(*f, 2));
    Clic(Texto(*f, 3));  // the texts are not clickable
    Clic(Boton(*f, 5));
    Clic(Boton(*f, 5));
    EXPECT_FALSE(Marcado(*f, 2));
    EXPECT_TRUE(Marcado(*f, 5));
    // A screen reader hears the letter, the text and which one is chosen.
    EXPECT_EQ(Boton(*f, 1)->accessibleName(), QString::fromUtf8("Opción a: Madrid"));
    EXPECT_EQ(Boton(*f, 5)->accessibleName(), QString::fromUtf8("Opción e: No sé"));
    EXPECT_EQ(Boton(*f, 5)->accessibleDescription(), "Elegida");
    EXPECT_EQ(Boton(*f, 2)->accessibleDescription(), "");
    // The test reads Score right after SaveAnswers with no GradeItem call, so saving also grades.
    Clic(Boton(*f, 1));
    std::string guardado;
    f->SaveAnswers(guardado);
    EXPECT_DOUBLE_EQ(f->Score(), 2);

    // The saved string is opened as a new document. Only button 1 comes back marked, and the model
    // reports its choice as 1 (one-based).
    auto otra = Abre(medios, guardado);
    for (int n = 1; n <= 5; ++n) EXPECT_EQ(Marcado(*otra, n), n == 1) << n;
    EXPECT_EQ(otra->Modelo().Eleccion(), 1);
}

TEST(FReactivo1, EnglishItemHidesNoSeAndBlankLetters) {
    formtest::CarpetaMedios medios;
    // Cambia swaps one piece of the fixture text for another. Here it turns on the English flag
    // and turns off the letters.
    std::string doc = Cambia(Fixture("reactivo1.xml"), "<ingles>0</ingles>", "<ingles>1</ingles>");
    doc = Cambia(doc, "<MuestraLetras>1</MuestraLetras>", "<MuestraLetras>0</MuestraLetras>");
    auto f = Abre(medios, doc);
    EXPECT_FALSE(Boton(*f, 5)->isVisible());
    EXPECT_FALSE(Texto(*f, 5)->isVisible());
    EXPECT_EQ(Boton(*f, 1)->Texto(), "");
    EXPECT_EQ(Boton(*f, 5)->Texto(), "e");
    EXPECT_EQ(f->findChild<THtmlLabel*>("lblHeader2")->TextoPlano(), "Type of answer");
    Clic(Boton(*f, 3));
    EXPECT_TRUE(Marcado(*f, 3));
}

TEST(FReactivo1, MissingMediaLeaveReferenceAndAudioHidden) {
    formtest::CarpetaMedios medios;
    medios.Quita("mapa.png");
    medios.Quita("pregunta.mp3");
    auto f = Abre(medios, Fixture("reactivo1.xml"));
    EXPECT_FALSE(f->findChild<QLabel*>("ImgReferencia")->isVisible());
    EXPECT_TRUE(f->findChild<QWidget*>("pnlReferencia")->isVisible());
    ASSERT_TRUE(f->PanelAudio());
    EXPECT_FALSE(f->PanelAudio()->isVisible());
}

// An empty "<datos/>" document builds no option buttons and does not throw. A fixture without its
// id element throws TErrorReactivo, and after that failed load SaveAnswers throws the same error.
TEST(FReactivo1, ShortOrBrokenDocumentLeavesTheFormEmpty) {
    formtest::CarpetaMedios medios;
    TFReactivo1 f(formtest::Contexto(medios));
    f.LoadItem("<datos/>");
    EXPECT_EQ(f.findChild<TBotonImagen*>(), nullptr);
    EXPECT_THROW(f.LoadItem(Cambia(Fixture("reactivo1.xml"), "<id>103</id>", "")), uxml::TErrorReactivo);
    std::string guardado;
    EXPECT_THROW(f.SaveAnswers(guardado), uxml::TErrorReactivo);
}

TEST(FabricaFormas, OnlyBuiltTypesCreateForms) {
    // Exactly the rows of the type table make forms, and every row is an
    // item type (1 to 26, none for 2 and 9).
    for (int tipo = -1; tipo <= 30; ++tipo) {
        // The scan runs from -1 to 30 so that it covers numbers on both sides of the table as well
        // as the gaps inside it.
        const bool enTabla = reactivos::BuscaTipoReactivo(tipo) != nullptr;
        if (enTabla) {
            EXPECT_TRUE(tipo >= 1 && tipo <= 26 && tipo != 2 && tipo != 9) << tipo;
        }
        // The factory's result is put in a unique_ptr, so the test owns each form and frees it at
        // the end of the iteration. Types outside the table give null.
        std::unique_ptr<TFormaReactivo> f(CrearFormaReactivo(tipo, {}));
        EXPECT_EQ(f != nullptr, enTabla) << tipo;
        EXPECT_EQ(reactivos::EsTipoReactivo(tipo), enTabla) << tipo;
        if (f) {
            EXPECT_EQ(f->objectName(), QString("FReactivo%1").arg(tipo));
            EXPECT_EQ(f->Modelo().Tipo(), tipo);
        }
    }
    EXPECT_TRUE(reactivos::EsTipoReactivo(1));
}

TEST(FReactivo1, OptionPictureNamedWithAnAccentShows) {
    formtest::CarpetaMedios medios;
    // "Árbol.png": Windows-1252 in the document, UTF-8 on disk.
    std::filesystem::copy_file(medios.path() / "mapa.png", medios.path() / "\xC3\x81rbol.png");
    const std::string doc = Cambia(Fixture("reactivo1.xml"), "<texto><![CDATA[<p>Barcelona</p>]]></texto>",
                                   "<texto><![CDATA[<img src=\"\xC1rbol.png\">]]></texto>"
                                   "<arch_imagen>\xC1rbol.png</arch_imagen>");
    auto f = Abre(medios, doc);
    // The label grows to at least 216 pixels only if the picture was found through the differently
    // encoded name. 216 is also the reference side for this same picture, checked in the first
    // test.
    EXPECT_GE(Texto(*f, 2)->sizeHint().height(), 216);
}
