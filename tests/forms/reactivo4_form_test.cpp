/*
 * Exercises the word-choice form TFReactivo4 on the tipo4.xml item. Its paragraph view lists
 * clickable token occurrences; a click, or Enter or Space on the focused occurrence, opens a
 * TMenuPalabras beside the token. Picking a line rewrites the paragraph text, records the pick in
 * the model's token list and changes the score. Further tests cover the placement rule, the
 * tick-counted auto-close, accessible names, reloading saved answers, and that a seeded TAzar
 * gives repeatable first wordings.
 */
#include <gtest/gtest.h>

#include <QAccessible>
#include <QTest>
#include <memory>

#include "UFabricaFormas.h"
#include "UHtmlLabel.h"
#include "UMenuPalabras.h"
#include "UReactivo4.h"
#include "UTextoTokens.h"
#include "forms_helpers.h"

using formtest::Cambia;

namespace {

std::string Tipo4() {
    return testsupport::ReadFileBytes(testsupport::RepoTestData() / "tipos" / "tipo4.xml");
}

// The random source is set before LoadItem, so a seeded generator is already in place when the
// item is loaded; null is the default.
std::unique_ptr<TFReactivo4> Abre(const formtest::CarpetaMedios& medios, const std::string& doc,
                                  reactivos::TAzar* azar = nullptr) {
    auto f = std::make_unique<TFReactivo4>(formtest::Contexto(medios));
    f->AsignaAzar(azar);
    f->LoadItem(doc);
    f->show();
    return f;
}

TVistaTokens* Vista(TFReactivo4& f) { return f.Parrafo()->Vista(); }

void ClicToken(TVistaTokens* v, int i) {
    // The click lands at the centre of the occurrence's rectangle, given in the view's own
    // coordinates.
    QTest::mouseClick(v, Qt::LeftButton, {}, v->Ocurrencia(i).rect.center());
}

void Tecla(QWidget* w, Qt::Key k) { QTest::keyClick(w, k); }

}  // namespace

TEST(FReactivo4, ShowsTheParagraphWithItsTokensAndRestoredAnswers) {
    formtest::CarpetaMedios medios;
    auto f = Abre(medios, Tipo4());
    EXPECT_TRUE(f->PanelTexto()->TextoPlano().contains("Haz clic"));
    TVistaTokens* v = Vista(*f);
    EXPECT_EQ(f->Parrafo()->geometry(), QRect(24, 110, 572, 300));
    EXPECT_TRUE(v->TextoPlano().contains("Ayer fuimos al parque y comimos un helado."));
    EXPECT_TRUE(v->TextoPlano().contains("Los ninos juega en la tarde."));
    // The fixture has more tokens than the view has occurrences, so occurrence indexes and model
    // token indexes differ.
    ASSERT_EQ(v->Cantidad(), 2) << "the token that is no question is plain text";
    EXPECT_EQ(v->Ocurrencia(0).destino, "1");
    EXPECT_EQ(v->Ocurrencia(1).texto, "juega");
    // OcurrenciaEn maps a view point to an occurrence index, and to -1 off every token, as at the
    // bottom-left corner.
    EXPECT_EQ(v->OcurrenciaEn(v->Ocurrencia(1).rect.center()), 1);
    EXPECT_EQ(v->OcurrenciaEn(QPoint(1, v->height() - 1)), -1);
    f->GradeItem();
    EXPECT_EQ(f->Score(), 1);
}

TEST(FReactivo4, MouseOpensTheMenuNextToTheTokenAndAPickRewritesTheText) {
    formtest::CarpetaMedios medios;
    auto f = Abre(medios, Tipo4());
    TVistaTokens* v = Vista(*f);
    const QPoint clic = v->Ocurrencia(1).rect.center();
    ClicToken(v, 1);
    TMenuPalabras* menu = f->Menu();
    ASSERT_TRUE(menu->Abierto());
    const QPoint enForma = v->mapTo(f.get(), clic);
    // The menu opens at the click point, lowered by the 14-pixel line height minus 2 (y + 12), and
    // is 160 x 120.
    EXPECT_EQ(menu->geometry(), QRect(enForma.x(), enForma.y() + 14 - 2, 160, 120));
    ASSERT_EQ(menu->Lineas(), 2);
    EXPECT_FALSE(menu->findChild<QLabel*>("mnuTitulo")) << "this token has no title line";
    EXPECT_EQ(menu->Linea(1)->geometry(), QRect(6, 6, 148, 24));
    // Lines are 24 high with a 6-pixel margin and 2 pixels between them: 6 + 24 + 2 = 32.
    EXPECT_EQ(menu->Linea(2)->geometry(), QRect(6, 32, 148, 24));
    QTest::mouseClick(menu->Linea(2), Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_FALSE(menu->Abierto());
    EXPECT_TRUE(v->TextoPlano().contains("Los ninos juegan en la tarde."));
    EXPECT_EQ(f->Modelo().Tokens()[2].visitado, "2");
    f->GradeItem();
    EXPECT_EQ(f->Score(), 2);

    // The first token's menu carries its title line; a click on the background closes it.
    ClicToken(v, 0);
    ASSERT_TRUE(menu->Abierto());
    auto* titulo = menu->findChild<QLabel*>("mnuTitulo");
    ASSERT_TRUE(titulo);
    EXPECT_EQ(titulo->text(), "Elige:");
    // The first token's menu has three lines, against two for the second token's.
    EXPECT_EQ(menu->Lineas(), 3);
    // A click far from the menu, at (600, 520) on the background widget, closes it without a pick.
    QTest::mouseClick(f->findChild<QWidget*>("contenido"), Qt::LeftButton, {}, QPoint(600, 520));
    EXPECT_FALSE(menu->Abierto());
}

TEST(FReactivo4, KeyboardWalksTokensOpensPicksAndCloses) {
    formtest::CarpetaMedios medios;
    auto f = Abre(medios, Tipo4());
    TVistaTokens* v = Vista(*f);
    // With a Tab focus reason the view starts on its first occurrence; processEvents lets the
    // focus change settle.
    v->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    EXPECT_EQ(v->Foco(), 0);
    // Tab and Backtab step between occurrences inside the view, which keeps the keyboard focus.
    Tecla(v, Qt::Key_Tab);
    EXPECT_EQ(v->Foco(), 1);
    EXPECT_TRUE(v->hasFocus());
    Tecla(v, Qt::Key_Backtab);
    EXPECT_EQ(v->Foco(), 0);
    Tecla(v, Qt::Key_Tab);

    // Enter opens the menu on its first line; the arrows move; Enter picks.
    Tecla(v, Qt::Key_Return);
    TMenuPalabras* menu = f->Menu();
    ASSERT_TRUE(menu->Abierto());
    EXPECT_TRUE(menu->Linea(1)->hasFocus());
    EXPECT_EQ(menu->Resaltada(), 1);
    Tecla(menu->Linea(1), Qt::Key_Down);
    EXPECT_TRUE(menu->Linea(2)->hasFocus());
    Tecla(menu->Linea(2), Qt::Key_Down);
    EXPECT_EQ(menu->Resaltada(), 2) << "the last line stays";
    Tecla(menu->Linea(2), Qt::Key_Return);
    EXPECT_FALSE(menu->Abierto());
    EXPECT_TRUE(v->TextoPlano().contains("juegan"));
    // After a pick, focus returns to the view, still on the occurrence that was changed.
    EXPECT_TRUE(v->hasFocus()) << "the focus comes back to the token";
    EXPECT_EQ(v->Foco(), 1);

    // Space opens too; Esc closes without a pick.
    Tecla(v, Qt::Key_Space);
    ASSERT_TRUE(menu->Abierto());
    // Up on the first line moves nowhere; Escape then closes the menu and leaves the earlier pick
    // in place.
    Tecla(menu->Linea(1), Qt::Key_Up);
    Tecla(menu->Linea(1), Qt::Key_Escape);
    EXPECT_FALSE(menu->Abierto());
    EXPECT_TRUE(v->TextoPlano().contains("juegan"));
    EXPECT_EQ(v->Foco(), 1);
}

TEST(FReactivo4, TheMenuClosesThirtyOneTicksAfterTheLastLineWasEntered) {
    formtest::CarpetaMedios medios;
    auto f = Abre(medios, Tipo4());
    ClicToken(Vista(*f), 1);
    TMenuPalabras* menu = f->Menu();
    for (int i = 0; i < 20; ++i) menu->Tic();
    menu->Resalta(2);  // the pointer enters a line
    // Entering a line resets the tick count, so the 20 earlier ticks do not count towards closing.
    EXPECT_EQ(menu->Cuenta(), 0);
    for (int i = 0; i < 30; ++i) menu->Tic();
    EXPECT_TRUE(menu->Abierto());
    menu->Tic();
    EXPECT_FALSE(menu->Abierto());
}

TEST(FReactivo4, MenuPlacementKeepsInsideTheBackground) {
    const QRect fondo(0, 0, 620, 540);
    // Arguments are the point, the menu size, the background and the line height. Below the line:
    // 200 + 14 - 2 = 212.
    EXPECT_EQ(TMenuPalabras::Posicion({100, 200}, {160, 120}, fondo, 14), QPoint(100, 212));
    // 212 + 120 would pass the 540 bottom, so the menu goes above instead: 500 - 120 - 12 = 368.
    EXPECT_EQ(TMenuPalabras::Posicion({100, 500}, {160, 120}, fondo, 14), QPoint(100, 368))
        << "above the line";
    // 500 + 160 would pass 620, so x is pulled back to 445, leaving the right edge at 605.
    EXPECT_EQ(TMenuPalabras::Posicion({500, 200}, {160, 120}, fondo, 14), QPoint(445, 212)) << "moved left";
}

TEST(FReactivo4, TokensHaveAccessibleNames) {
    formtest::CarpetaMedios medios;
    auto f = Abre(medios, Tipo4());
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(Vista(*f));
    ASSERT_TRUE(a);
    ASSERT_EQ(a->childCount(), 2);
    // The name gives the position, the count, the current word and whether it has been chosen.
    EXPECT_EQ(a->child(0)->text(QAccessible::Name), QString::fromUtf8("Palabra 1 de 2: fuimos, elegida"));
    EXPECT_EQ(a->child(1)->text(QAccessible::Name), QString::fromUtf8("Palabra 2 de 2: juega, sin elegir"));
    EXPECT_EQ(a->indexOfChild(a->child(1)), 1);
    EXPECT_EQ(a->child(1)->role(), QAccessible::Link);
    ClicToken(Vista(*f), 1);
    // Menu lines carry accessible names that begin with their word.
    EXPECT_TRUE(f->Menu()->Linea(2)->accessibleName().startsWith("juegan"));
}

TEST(FReactivo4, SavedAnswersComeBackInANewForm) {
    formtest::CarpetaMedios medios;
    std::string guardado;
    {
        auto f = Abre(medios, Tipo4());
        ClicToken(Vista(*f), 1);
        QTest::mouseClick(f->Menu()->Linea(2), Qt::LeftButton, {}, QPoint(5, 5));
        f->SaveAnswers(guardado);
    }
    // The saved text is a whole item document, loaded through LoadItem like the fixture.
    auto g = Abre(medios, guardado);
    EXPECT_TRUE(Vista(*g)->TextoPlano().contains("juegan"));
    EXPECT_EQ(g->Modelo().Tokens()[2].visitado, "2");
    g->GradeItem();
    EXPECT_EQ(g->Score(), 2);
}

TEST(FReactivo4, InitialWordingsRepeatWithTheSameSeed) {
    formtest::CarpetaMedios medios;
    // Without mostrar and nothing saved, rule 2 draws the first token's wrong values.
    std::string doc = Cambia(Tipo4(), "<mostrar>vamos</mostrar>", "<mostrar></mostrar>");
    // A visitado of 0 clears the stored pick; with mostrar emptied, the word is drawn from the
    // generator.
    doc = Cambia(doc, "<Visitados><visitado>2</visitado>", "<Visitados><visitado>0</visitado>");
    QString primero;
    for (int vez = 0; vez < 3; ++vez) {
        // A fresh generator with seed 99 on each pass must yield the same word three times.
        reactivos::TAzarMT azar(99);
        auto f = Abre(medios, doc, &azar);
        const QString w = Vista(*f)->Ocurrencia(0).texto;
        EXPECT_TRUE(w == "vamos" || w == "iremos") << w.toStdString();
        if (vez == 0) primero = w;
        EXPECT_EQ(w, primero);
    }
}
