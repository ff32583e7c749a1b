/*
 * Tests for the type-26 form: phrases shown in a stack of viewers are placed into the gaps of a
 * token text by mouse drag, by click-to-carry, or by keyboard. The model's tokens hold one
 * respuesta string per gap, which is the placed phrase's one-based number or "-1" for a free gap.
 * For example, Visor(1) dropped on gap 1 gives {"-1", "2", "-1"}. The form tracks a carried phrase
 * (Llevando, FraseLlevada) between a pick-up and a drop. The viewers change colour and accessible
 * names to show whether their phrase is placed. The fixture places phrase 1 in gap 1 and phrase 4
 * in gap 2, and SinRespuestas removes those saved answers.
 */
#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QTest>
#include <memory>

#include "UHtmlLabel.h"
#include "UReactivo26.h"
#include "UTextoTokens.h"
#include "UVisorFrase.h"
#include "forms_helpers.h"

using formtest::Cambia;

namespace {

std::string Tipo26() {
    return testsupport::ReadFileBytes(testsupport::RepoTestData() / "tipos" / "tipo26.xml");
}

// The fixture with no phrase placed.
std::string SinRespuestas() {
    return Cambia(Tipo26(), "<respuesta>1</respuesta><respuesta>4</respuesta><respuesta>-1</respuesta>", "");
}

std::unique_ptr<TFReactivo26> Abre(const formtest::CarpetaMedios& medios, const std::string& doc) {
    auto f = std::make_unique<TFReactivo26>(formtest::Contexto(medios));
    f->LoadItem(doc);
    f->show();
    return f;
}

TVistaTokens* Vista(TFReactivo26& f) { return f.Texto()->Vista(); }

// Collects each gap's respuesta in token order, so tests can compare the whole placement at once.
std::vector<std::string> Respuestas(TFReactivo26& f) {
    std::vector<std::string> r;
    for (const auto& t : f.Modelo().Tokens()) r.push_back(t.respuesta);
    return r;
}

// A mouse drag: the button goes down on `desde` and comes up over point b
// of `hasta`; the widget that took the press hears the release, as with a
// real mouse.
void Arrastra(QWidget* desde, QPoint a, QWidget* hasta, QPoint b) {
    QTest::mousePress(desde, Qt::LeftButton, {}, a);
    // The end point b is mapped from hasta's coordinates to desde's through global coordinates,
    // because every event is sent to desde. A move to that point comes before the release, so
    // press and release happen at different places.
    const QPoint fin = desde->mapFromGlobal(hasta->mapToGlobal(b));
    QTest::mouseMove(desde, fin);
    QTest::mouseRelease(desde, Qt::LeftButton, {}, fin);
}

QPoint Centro(TVistaTokens* v, int i) { return v->Ocurrencia(i).Centro(); }
QPoint Centro(QWidget* w) { return w->rect().center(); }

// Scans rows top to bottom and returns the first pixel that is exactly mid-grey or exactly black.
// It returns an invalid QColor if there is none.
QColor ColorDe(TVisorFrase* visor) {
    // The text colour the phrase is painted in: the darkest pixel that is
    // not the list's background.
    const QImage img = visor->grab().toImage();
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            const QColor c = img.pixelColor(x, y);
            if (c == QColor(0x80, 0x80, 0x80) || c == QColor(0, 0, 0)) return c;
        }
    return {};
}

}  // namespace

TEST(FReactivo26, ShowsTextPhraseListAndRestoredAnswers) {
    formtest::CarpetaMedios medios;
    auto f = Abre(medios, Tipo26());
    EXPECT_FALSE(f->PanelTexto()) << "the instructions have a panel of their own";
    auto* inst = f->findChild<THtmlLabel*>("pnlInst");
    ASSERT_TRUE(inst);
    EXPECT_EQ(inst->geometry(), QRect(24, 40, 572, 50));
    EXPECT_TRUE(inst->TextoPlano().contains("Lleva cada frase"));
    EXPECT_EQ(f->Texto()->geometry(), QRect(24, 100, 572, 200));
    EXPECT_EQ(f->PanelFrases()->geometry(), QRect(24, 320, 300, 160));
    ASSERT_EQ(f->CantidadVisores(), 4);
    EXPECT_EQ(f->Visor(2)->objectName(), "Visor2");
    EXPECT_EQ(f->Visor(2)->geometry(), QRect(0, 80, 300, 40)) << "stacked, each a quarter of the panel";
    TVistaTokens* v = Vista(*f);
    ASSERT_EQ(v->Cantidad(), 3);
    EXPECT_TRUE(
        v->TextoPlano().contains("El agua hierve a cien grados. Al enfriarse se evapora. El hielo _____."));
    EXPECT_EQ(ColorDe(f->Visor(0)), QColor(0x80, 0x80, 0x80)) << "a placed phrase in the placed colour";
    EXPECT_EQ(ColorDe(f->Visor(1)), QColor(0, 0, 0));
    // Gap names give their position, their current text, and whether they are taken. The third gap
    // shows the blank "_____".
    EXPECT_EQ(v->NombreAccesible(0), QString::fromUtf8("Espacio 1 de 3: hierve, ocupado"));
    EXPECT_EQ(v->NombreAccesible(2), QString::fromUtf8("Espacio 3 de 3: _____, libre"));
    EXPECT_EQ(f->Visor(3)->accessibleName(),
              QString::fromUtf8("Frase 4 de 4: se evapora, colocada en el espacio 2"));
    EXPECT_EQ(f->Visor(1)->accessibleName(), QString::fromUtf8("Frase 2 de 4: se condensa, sin colocar"));
    f->GradeItem();
    EXPECT_DOUBLE_EQ(f->Score(), 1);
}

TEST(FReactivo26, MouseDragsPhrasesOntoGapsBetweenGapsAndBackToTheList) {
    formtest::CarpetaMedios medios;
    auto f = Abre(medios, SinRespuestas());
    TVistaTokens* v = Vista(*f);
    // Phrase 2 dropped on gap 1 puts "2" in that gap, shows its text there, and greys the phrase
    // in the list.
    Arrastra(f->Visor(1), Centro(f->Visor(1)), v, Centro(v, 1));
    EXPECT_EQ(Respuestas(*f), (std::vector<std::string>{"-1", "2", "-1"}));
    EXPECT_EQ(v->Ocurrencia(1).texto, "se condensa");
    EXPECT_EQ(ColorDe(f->Visor(1)), QColor(0x80, 0x80, 0x80));

    // Onto an occupied gap: nothing; off any gap: nothing.
    Arrastra(f->Visor(0), Centro(f->Visor(0)), v, Centro(v, 1));
    Arrastra(f->Visor(0), Centro(f->Visor(0)), f->findChild<QWidget*>("contenido"), QPoint(600, 20));
    EXPECT_EQ(Respuestas(*f), (std::vector<std::string>{"-1", "2", "-1"}));

    // From its gap onto another free gap, then the same phrase from the list elsewhere.
    Arrastra(v, Centro(v, 1), v, Centro(v, 0));
    EXPECT_EQ(Respuestas(*f), (std::vector<std::string>{"2", "-1", "-1"}));
    Arrastra(f->Visor(1), Centro(f->Visor(1)), v, Centro(v, 2));
    EXPECT_EQ(Respuestas(*f), (std::vector<std::string>{"-1", "-1", "2"})) << "a placed phrase moves";
    // Phrase 1 fills gap 0 here, which is why the next step ends with {"1", "-1", "-1"}.
    Arrastra(f->Visor(0), Centro(f->Visor(0)), v, Centro(v, 0));

    // From a gap onto the list frees the gap.
    Arrastra(v, Centro(v, 2), f->Visor(3), Centro(f->Visor(3)));
    EXPECT_EQ(Respuestas(*f), (std::vector<std::string>{"1", "-1", "-1"}));
    EXPECT_EQ(ColorDe(f->Visor(1)), QColor(0, 0, 0));
    EXPECT_EQ(v->Ocurrencia(2).texto, "_____");
}

TEST(FReactivo26, AClickPicksUpAndAClickOnAGapDrops) {
    formtest::CarpetaMedios medios;
    auto f = Abre(medios, SinRespuestas());
    TVistaTokens* v = Vista(*f);
    // A click on Visor(2) picks up phrase 3 without placing it. The click on gap 2 drops it there
    // as "3".
    QTest::mouseClick(f->Visor(2), Qt::LeftButton, {}, Centro(f->Visor(2)));
    EXPECT_TRUE(f->Llevando());
    EXPECT_EQ(f->FraseLlevada(), 2);
    EXPECT_TRUE(f->Visor(2)->Llevada());
    QTest::mouseClick(v, Qt::LeftButton, {}, Centro(v, 2));
    EXPECT_FALSE(f->Llevando());
    EXPECT_EQ(Respuestas(*f), (std::vector<std::string>{"-1", "-1", "3"}));
    // A click on the gap picks its phrase up; a click on the list takes it back.
    QTest::mouseClick(v, Qt::LeftButton, {}, Centro(v, 2));
    EXPECT_TRUE(f->Llevando());
    QTest::mouseClick(f->Visor(0), Qt::LeftButton, {}, Centro(f->Visor(0)));
    EXPECT_FALSE(f->Llevando());
    EXPECT_EQ(Respuestas(*f), (std::vector<std::string>{"-1", "-1", "-1"}));
}

TEST(FReactivo26, KeyboardPicksUpPutsMovesAndTakesBack) {
    formtest::CarpetaMedios medios;
    auto f = Abre(medios, SinRespuestas());
    TVistaTokens* v = Vista(*f);
    // Focus order is gap 0, 1, 2 inside the view, then each viewer in turn. processEvents lets the
    // focus-in settle before Foco is read.
    v->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    EXPECT_EQ(v->Foco(), 0);
    // Tab walks the gaps, then the phrases of the list.
    QTest::keyClick(v, Qt::Key_Tab);
    QTest::keyClick(v, Qt::Key_Tab);
    EXPECT_EQ(v->Foco(), 2);
    QTest::keyClick(v, Qt::Key_Tab);
    EXPECT_TRUE(f->Visor(0)->hasFocus());
    QTest::keyClick(f->Visor(0), Qt::Key_Tab);
    EXPECT_TRUE(f->Visor(1)->hasFocus());

    // Enter on a phrase picks it up; Shift+Tab back to the gaps; Enter puts it there.
    QTest::keyClick(f->Visor(1), Qt::Key_Return);
    EXPECT_TRUE(f->Llevando());
    EXPECT_TRUE(f->Visor(1)->accessibleName().endsWith(", levantada"));
    QTest::keyClick(f->Visor(1), Qt::Key_Backtab);
    QTest::keyClick(f->Visor(0), Qt::Key_Backtab);
    ASSERT_TRUE(v->hasFocus());
    EXPECT_EQ(v->Foco(), 2);
    QTest::keyClick(v, Qt::Key_Backtab);
    QTest::keyClick(v, Qt::Key_Return);
    EXPECT_FALSE(f->Llevando());
    EXPECT_EQ(Respuestas(*f), (std::vector<std::string>{"-1", "2", "-1"}));
    EXPECT_EQ(v->NombreAccesible(1), QString::fromUtf8("Espacio 2 de 3: se condensa, ocupado"));
    EXPECT_EQ(v->Foco(), 1) << "the focus stays on the gap";

    // Enter on the gap picks its phrase up again; Enter on another gap moves it.
    QTest::keyClick(v, Qt::Key_Return);
    EXPECT_TRUE(f->Llevando());
    EXPECT_TRUE(v->NombreAccesible(1).endsWith(", frase levantada"));
    QTest::keyClick(v, Qt::Key_Tab);
    QTest::keyClick(v, Qt::Key_Return);
    EXPECT_EQ(Respuestas(*f), (std::vector<std::string>{"-1", "-1", "2"}));

    // Esc puts a carried phrase down; Delete takes a placed one back.
    QTest::keyClick(v, Qt::Key_Tab);
    QTest::keyClick(f->Visor(0), Qt::Key_Space);
    EXPECT_TRUE(f->Llevando());
    QTest::keyClick(f->Visor(0), Qt::Key_Escape);
    EXPECT_FALSE(f->Llevando());
    EXPECT_EQ(Respuestas(*f), (std::vector<std::string>{"-1", "-1", "2"}));
    QTest::keyClick(f->Visor(0), Qt::Key_Backtab);
    ASSERT_EQ(v->Foco(), 2);
    QTest::keyClick(v, Qt::Key_Delete);
    EXPECT_EQ(Respuestas(*f), (std::vector<std::string>{"-1", "-1", "-1"}));
    EXPECT_EQ(v->Ocurrencia(2).texto, "_____");

    // The answers survive saving and loading again.
    QTest::keyClick(v, Qt::Key_Tab);
    QTest::keyClick(f->Visor(0), Qt::Key_Return);
    QTest::keyClick(f->Visor(0), Qt::Key_Backtab);
    QTest::keyClick(v, Qt::Key_Backtab);
    QTest::keyClick(v, Qt::Key_Backtab);
    ASSERT_EQ(v->Foco(), 0);
    QTest::keyClick(v, Qt::Key_Return);
    std::string guardado;
    f->SaveAnswers(guardado);
    EXPECT_DOUBLE_EQ(f->Score(), 1);
    auto otra = Abre(medios, guardado);
    EXPECT_EQ(Respuestas(*otra), (std::vector<std::string>{"1", "-1", "-1"}));
    EXPECT_EQ(Vista(*otra)->Ocurrencia(0).texto, "hierve");
}

TEST(FReactivo26, EveryGapAndPhraseHasANameForScreenReaders) {
    formtest::CarpetaMedios medios;
    auto f = Abre(medios, SinRespuestas());
    // The view's accessible interface exposes one child per gap, three here, each named from its
    // position.
    auto* a = QAccessible::queryAccessibleInterface(Vista(*f));
    ASSERT_TRUE(a);
    EXPECT_EQ(a->text(QAccessible::Name), QString::fromUtf8("Texto con espacios para completar"));
    ASSERT_EQ(a->childCount(), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(a->child(i)->text(QAccessible::Name).startsWith(QString("Espacio %1 de 3").arg(i + 1)));
    // Each viewer is named "Frase k de 4" with k one-based, and the panel holding them has its own
    // name.
    for (int k = 0; k < f->CantidadVisores(); ++k) {
        auto* va = QAccessible::queryAccessibleInterface(f->Visor(k));
        ASSERT_TRUE(va);
        EXPECT_TRUE(va->text(QAccessible::Name).startsWith(QString("Frase %1 de 4").arg(k + 1)));
    }
    EXPECT_EQ(f->PanelFrases()->accessibleName(), QString::fromUtf8("Lista de frases"));
}
