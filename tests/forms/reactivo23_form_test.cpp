/*
 * Tests for the type-23 form: a scrolling reference text, a picture, and a paragraph whose words
 * can be replaced through a word menu opened from the keyboard. Abre loads tipo23.xml from the
 * repository test data unchanged. Answers are graded by GradeItem and carried over by SaveAnswers
 * and LoadItem.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <memory>

#include "UHtmlLabel.h"
#include "UMenuPalabras.h"
#include "UReactivo23.h"
#include "UTextoTokens.h"
#include "forms_helpers.h"

namespace {

std::unique_ptr<TFReactivo23> Abre(const formtest::CarpetaMedios& medios) {
    auto f = std::make_unique<TFReactivo23>(formtest::Contexto(medios));
    f->LoadItem(testsupport::ReadFileBytes(testsupport::RepoTestData() / "tipos" / "tipo23.xml"));
    f->show();
    return f;
}

}  // namespace

TEST(FReactivo23, ShowsReferenceTextPictureAndParagraph) {
    formtest::CarpetaMedios medios;
    auto f = Abre(medios);
    auto* caja = f->findChild<QScrollArea*>("pnlTexto_ref");
    ASSERT_TRUE(caja);
    EXPECT_EQ(caja->geometry(), QRect(340, 100, 240, 200)) << "scroll_w 0: the text's own width";
    EXPECT_EQ(caja->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    // The check passes if the vertical bar is shown or if it has something to scroll, so either
    // one shows that the text is taller than its box.
    EXPECT_TRUE(caja->verticalScrollBar()->isVisible() || caja->verticalScrollBar()->maximum() > 0);
    EXPECT_TRUE(f->findChild<THtmlLabel*>("TextoReferencia")->TextoPlano().contains("madriguera"));
    auto* img = f->findChild<QLabel*>("pnlImagen");
    ASSERT_TRUE(img);
    EXPECT_TRUE(img->isVisible());
    EXPECT_EQ(img->geometry(), QRect(340, 320, 120, 120));
    TVistaTokens* v = f->Parrafo()->Vista();
    ASSERT_EQ(v->Cantidad(), 2);
    EXPECT_EQ(v->Ocurrencia(0).texto, "monte");
    f->GradeItem();
    EXPECT_DOUBLE_EQ(f->Score(), 0.75) << "monte is one of two correct values; noche is not picked";
}

TEST(FReactivo23, MenuHasNoTitleAndKeyboardPicksTheOwnWording) {
    formtest::CarpetaMedios medios;
    auto f = Abre(medios);
    TVistaTokens* v = f->Parrafo()->Vista();
    // Focus enters the token view on occurrence 0. processEvents lets the focus-in be handled
    // before Foco is read.
    v->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    ASSERT_EQ(v->Foco(), 0);
    // Inside the view, Tab moves to the next occurrence rather than leaving the widget.
    QTest::keyClick(v, Qt::Key_Tab);
    ASSERT_EQ(v->Foco(), 1);
    // Enter opens the word menu for occurrence 1. The menu has two lines and no title label.
    QTest::keyClick(v, Qt::Key_Enter);
    TMenuPalabras* menu = f->Menu();
    ASSERT_TRUE(menu->Abierto());
    EXPECT_FALSE(menu->findChild<QLabel*>("mnuTitulo"));
    ASSERT_EQ(menu->Lineas(), 2) << "the own wording stays a choice";
    QTest::keyClick(menu->Linea(1), Qt::Key_Down);
    QTest::keyClick(menu->Linea(2), Qt::Key_Return);
    EXPECT_TRUE(v->TextoPlano().contains("sale de noche"));
    f->GradeItem();
    EXPECT_DOUBLE_EQ(f->Score(), 1.5);
    std::string guardado;
    f->SaveAnswers(guardado);
    // The second form is loaded from the saved string without being shown, and its paragraph still
    // holds the chosen wording.
    auto g = std::make_unique<TFReactivo23>(formtest::Contexto(medios));
    g->LoadItem(guardado);
    EXPECT_TRUE(g->Parrafo()->Vista()->TextoPlano().contains("sale de noche"));
}
