/*
 * Tests the TFReactivo16 phrase-selection form with the tipo16.xml test document. The paragraph's
 * TVistaTokens view holds one occurrence per phrase. A click, or Tab followed by Space, toggles a
 * phrase. The model keeps the selected destino ids in the order they were chosen, up to a limit of
 * two, and selected phrases are painted on yellow. The tests check the grabbed image, the
 * accessible names and children, the grading and the saved answers. The last test narrows the
 * panel so phrases wrap and checks that every wrapped line hits its own phrase.
 */
#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QTest>
#include <memory>

#include "UHtmlLabel.h"
#include "UReactivo16.h"
#include "UTextoTokens.h"
#include "forms_helpers.h"

using formtest::Cambia;

namespace {

// Reads the test document from the repository's tipos folder on each call, so every form gets its
// own copy.
std::string Tipo16() {
    return testsupport::ReadFileBytes(testsupport::RepoTestData() / "tipos" / "tipo16.xml");
}

std::unique_ptr<TFReactivo16> Abre(const formtest::CarpetaMedios& medios, const std::string& doc) {
    auto f = std::make_unique<TFReactivo16>(formtest::Contexto(medios));
    f->LoadItem(doc);
    f->show();
    return f;
}

TVistaTokens* Vista(TFReactivo16& f) { return f.Parrafo()->Vista(); }

// Clicks the centre of occurrence i, in the view's coordinates.
void Clic(TVistaTokens* v, int i) { QTest::mouseClick(v, Qt::LeftButton, {}, v->Ocurrencia(i).Centro()); }

// Pixels of the mark colour (#FFFF00) inside a phrase's place, as painted.
int PixelesMarcados(TVistaTokens* v, int i) {
    // Works on a grab of the view, so the count reflects what was drawn, not the model.
    const QImage img = v->grab().toImage();
    // Clipping to the image keeps pixelColor within bounds when an occurrence rectangle runs past
    // the view.
    const QRect r = v->Ocurrencia(i).rect.intersected(img.rect());
    int n = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            if (img.pixelColor(x, y) == QColor(255, 255, 0)) ++n;
    return n;
}

// An empty selection of the fixture.
std::string SinRespuestas() {
    // Removes the selecciones block, which holds categories 2 and 3, so the form opens with
    // nothing selected.
    return Cambia(Tipo16(), "<selecciones><categoria>2</categoria><categoria>3</categoria></selecciones>",
                  "");
}

}  // namespace

TEST(FReactivo16, ShowsThePhrasesAndTheRestoredSelectionMarked) {
    formtest::CarpetaMedios medios;
    auto f = Abre(medios, Tipo16());
    EXPECT_TRUE(f->PanelTexto()->TextoPlano().contains("dos frases"));
    EXPECT_EQ(f->Parrafo()->geometry(), QRect(24, 110, 572, 300));
    TVistaTokens* v = Vista(*f);
    ASSERT_EQ(v->Cantidad(), 4);
    EXPECT_TRUE(v->TextoPlano().contains("Tiene tres fuentes"))
        << "span tags are taken out, their text stays";
    // destino is the id the model stores when this phrase is selected; the phrase at index 1
    // carries "2".
    EXPECT_EQ(v->Ocurrencia(1).destino, "2");
    EXPECT_GT(PixelesMarcados(v, 1), 0) << "a selected phrase is on its mark colour";
    EXPECT_GT(PixelesMarcados(v, 2), 0);
    EXPECT_EQ(PixelesMarcados(v, 0), 0);
    // The name joins the position, the phrase text, the state and the count of selected phrases
    // over the limit.
    EXPECT_EQ(v->NombreAccesible(1),
              QString::fromUtf8(
                  "Frase 2 de 4: Es el lugar mas bonito de la ciudad., seleccionada (2 de 2 seleccionadas)"));
    EXPECT_TRUE(v->NombreAccesible(0).contains("sin seleccionar"));
    // The accessibility interface has one child per phrase, each named with the same text as
    // NombreAccesible.
    auto* a = QAccessible::queryAccessibleInterface(v);
    ASSERT_TRUE(a);
    EXPECT_EQ(a->childCount(), 4);
    EXPECT_EQ(a->child(3)->text(QAccessible::Name), v->NombreAccesible(3));
    f->GradeItem();
    EXPECT_DOUBLE_EQ(f->Score(), 1) << "one of the two opinions and a fact: half of two points";
}

TEST(FReactivo16, MouseSelectsUpToTheLimitAndDeselects) {
    formtest::CarpetaMedios medios;
    auto f = Abre(medios, SinRespuestas());
    TVistaTokens* v = Vista(*f);
    Clic(v, 1);
    Clic(v, 0);
    // Seleccion follows the order of the clicks, not the order of the phrases: "2" before "1".
    EXPECT_EQ(f->Modelo().Seleccion(), (std::vector<std::string>{"2", "1"}));
    Clic(v, 3);
    EXPECT_EQ(f->Modelo().Seleccion().size(), 2u) << "the selection is full";
    // A click beyond the limit changes nothing, and the phrase gets no yellow.
    EXPECT_EQ(PixelesMarcados(v, 3), 0);
    Clic(v, 0);  // deselect the fact, then the opinion fits
    EXPECT_EQ(f->Modelo().Seleccion(), (std::vector<std::string>{"2"}));
    EXPECT_EQ(PixelesMarcados(v, 0), 0);
    Clic(v, 3);
    EXPECT_GT(PixelesMarcados(v, 3), 0);
    f->GradeItem();
    // Both opinions are selected, so the full 2 points are earned.
    EXPECT_DOUBLE_EQ(f->Score(), 2);

    // The answer survives saving and loading again.
    std::string guardado;
    f->SaveAnswers(guardado);
    auto otra = Abre(medios, guardado);
    // The reloaded selection keeps the saved order, "2" then "4".
    EXPECT_EQ(otra->Modelo().Seleccion(), (std::vector<std::string>{"2", "4"}));
    EXPECT_GT(PixelesMarcados(Vista(*otra), 3), 0);
    otra->GradeItem();
    EXPECT_DOUBLE_EQ(otra->Score(), 2);
}

TEST(FReactivo16, KeyboardWalksPhrasesAndSpaceToggles) {
    formtest::CarpetaMedios medios;
    auto f = Abre(medios, SinRespuestas());
    TVistaTokens* v = Vista(*f);
    // A Tab-reason focus puts the phrase focus on index 0; processEvents lets the focus change
    // settle first.
    v->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    EXPECT_EQ(v->Foco(), 0);
    // Tab moves between phrases inside the view instead of leaving it.
    QTest::keyClick(v, Qt::Key_Tab);
    EXPECT_EQ(v->Foco(), 1);
    QTest::keyClick(v, Qt::Key_Space);
    EXPECT_EQ(f->Modelo().Seleccion(), (std::vector<std::string>{"2"}));
    EXPECT_TRUE(v->NombreAccesible(1).contains(", seleccionada"));
    EXPECT_TRUE(v->hasFocus());
    EXPECT_EQ(v->Foco(), 1) << "the focus stays on the phrase after the text is marked";
    // Two Tabs reach index 3, and Space selects id "4". Backtab to index 2 then finds the
    // selection full.
    QTest::keyClick(v, Qt::Key_Tab);
    QTest::keyClick(v, Qt::Key_Tab);
    QTest::keyClick(v, Qt::Key_Space);
    QTest::keyClick(v, Qt::Key_Backtab);
    QTest::keyClick(v, Qt::Key_Space);  // the selection is full: nothing
    EXPECT_EQ(f->Modelo().Seleccion(), (std::vector<std::string>{"2", "4"}));
    // A Backtab to index 1 followed by Space removes "2" and leaves only "4".
    QTest::keyClick(v, Qt::Key_Backtab);
    QTest::keyClick(v, Qt::Key_Space);  // a second press deselects
    EXPECT_EQ(f->Modelo().Seleccion(), (std::vector<std::string>{"4"}));
    EXPECT_EQ(PixelesMarcados(v, 1), 0);
}

TEST(FReactivo16, AWrappedPhraseIsHitOnEachOfItsLinesAndNotBetween) {
    // A narrow panel wraps the phrases over several lines.
    formtest::CarpetaMedios medios;
    // Cutting the width from 572 to 220 with the same font forces phrases onto several lines.
    auto f = Abre(medios, Cambia(SinRespuestas(),
                                 "<w>572</w><h>300</h><FontName>Arial</FontName><FontSize>14</FontSize>",
                                 "<w>220</w><h>300</h><FontName>Arial</FontName><FontSize>14</FontSize>"));
    TVistaTokens* v = Vista(*f);
    bool envuelta = false;
    for (int i = 0; i < v->Cantidad(); ++i) {
        const auto& o = v->Ocurrencia(i);
        envuelta = envuelta || o.lineas.size() > 1;
        // The centre of each line rectangle of an occurrence must hit that same occurrence.
        for (const QRect& l : o.lineas) EXPECT_EQ(v->OcurrenciaEn(l.center()), i) << i;
    }
    ASSERT_TRUE(envuelta) << "the panel is narrow enough to wrap a phrase";
    // A click on the second line of the second phrase selects that phrase.
    const auto& segunda = v->Ocurrencia(1);
    ASSERT_GT(segunda.lineas.size(), 1u);
    QTest::mouseClick(v, Qt::LeftButton, {}, segunda.lineas[1].center());
    EXPECT_EQ(f->Modelo().Seleccion(), (std::vector<std::string>{"2"}));
}
