/*
 * Exercises the sorting form TFReactivo5 on the reactivo5.xml item. Nine element boxes start in
 * start box 0 and move into category boxes by mouse drag, by click-then-click, or by keyboard
 * pick-up and drop. The model records each element's box and slot, and Arrastre reports the
 * element in hand, -1 for none. Tests check layout, accessible names, that a failed drop changes
 * nothing, placed colours, the grading report and that saved answers reload into the same slots.
 */
#include <gtest/gtest.h>

#include <memory>

#include "UHtmlLabel.h"
#include "UReactivo5.h"
#include "cajas_helpers.h"
#include "forms_helpers.h"

using cajastest::Arrastra;
using cajastest::Tecla;
using formtest::Fixture;

namespace {

std::unique_ptr<TFReactivo5> Abre(const formtest::CarpetaMedios& medios, const std::string& doc) {
    auto f = std::make_unique<TFReactivo5>(formtest::Contexto(medios));
    f->LoadItem(doc);
    f->show();
    return f;
}

// Centre of slot s of box k, from the model's rectangle with integer halving; used as the drop
// point.
QPoint CentroSlot(TFReactivo5& f, int k, int s) {
    const auto r = f.Modelo().RectSlot(k, s);
    return {r.x + r.w / 2, r.y + r.h / 2};
}

// Elements: 0 perro, 1 ballena, 2 murciélago, 3 águila, 4 pingüino, 5 tortuga,
// 6 cocodrilo, 7 roble, 8 helecho. Boxes: 0 start, 1 Mamíferos, 2 Aves,
// 3 Reptiles, 4 Plantas (hidden).
constexpr int kPerro = 0, kAguila = 3, kRoble = 7;

}  // namespace

TEST(FReactivo5, ShowsStartAreaCategoriesAndNamedElements) {
    formtest::CarpetaMedios medios;
    auto f = Abre(medios, Fixture("reactivo5.xml"));
    EXPECT_TRUE(f->PanelTexto()->TextoPlano().startsWith("Arrastra cada ser vivo"));
    for (int k = 0; k <= 3; ++k) ASSERT_TRUE(f->Caja(k)) << k;
    // A hidden category gets no widget, so Caja returns null for it.
    EXPECT_FALSE(f->Caja(4)) << "a hidden category has no box";
    EXPECT_EQ(f->Caja(1)->geometry(), QRect(15, 110, 190, 200));
    EXPECT_EQ(f->Caja(1)->Leyenda(), QString::fromUtf8("Mamíferos"));
    EXPECT_EQ(cajastest::NombreAccesible(f->Caja(2)), QString::fromUtf8("Categoría: Aves"));
    EXPECT_EQ(cajastest::NombreAccesible(f->Caja(0)), QString::fromUtf8("Área de inicio: Seres vivos"));
    for (int i = 0; i < 9; ++i) {
        TCaja* e = f->CajaElemento(i);
        ASSERT_TRUE(e);
        EXPECT_TRUE(f->Caja(0)->geometry().contains(e->geometry())) << i;
        EXPECT_EQ(e->focusPolicy(), Qt::StrongFocus);
    }
    EXPECT_EQ(cajastest::NombreAccesible(f->CajaElemento(2)), QString::fromUtf8("murciélago"));
    EXPECT_EQ(f->CajaElemento(8)->geometry().topLeft(), QPoint(20, 358)) << "the last element in slot 1";
    // The colour of an element not yet placed; a placed one shows another colour.
    EXPECT_EQ(f->CajaElemento(kPerro)->Color(), QColor(0xC0, 0xE0, 0xF0));
}

TEST(FReactivo5, MouseDragPlacesAndAMissedDropPutsBack) {
    formtest::CarpetaMedios medios;
    auto f = Abre(medios, Fixture("reactivo5.xml"));
    TCaja* perro = f->CajaElemento(kPerro);
    const QRect antes = perro->geometry();
    // (300, 20) is on the header, outside every box, so the element snaps back to its old
    // rectangle.
    Arrastra(perro, QPoint(300, 20));  // the header: no box
    EXPECT_EQ(perro->geometry(), antes);
    Arrastra(perro, CentroSlot(*f, 1, 3));
    EXPECT_EQ(f->Modelo().CajaDe(kPerro), 1);
    EXPECT_EQ(f->Modelo().SlotDe(kPerro), 3);
    const auto slot = f->Modelo().RectSlot(1, 3);
    EXPECT_EQ(perro->geometry(), QRect(slot.x, slot.y, slot.w, slot.h));
    EXPECT_EQ(perro->Color(), QColor(0xA0, 0xE0, 0xA0)) << "shown in its placed colour";
    // Slot 3 of box 1 already holds perro, so the eagle stays in start box 0.
    Arrastra(f->CajaElemento(kAguila), CentroSlot(*f, 1, 3));  // taken slot
    EXPECT_EQ(f->Modelo().CajaDe(kAguila), 0);
    Arrastra(f->CajaElemento(kAguila), CentroSlot(*f, 2, 1));
    EXPECT_EQ(f->Modelo().CajaDe(kAguila), 2);
    // GradeItem returns a report string; this checks it counts 4 correct.
    EXPECT_EQ(f->GradeItem().find("<CORRECTAS>4</CORRECTAS>") != std::string::npos, true);
}

TEST(FReactivo5, KeyboardPicksUpDropsCancelsAndSendsBack) {
    formtest::CarpetaMedios medios;
    auto f = Abre(medios, Fixture("reactivo5.xml"));
    TCaja* perro = f->CajaElemento(kPerro);
    perro->setFocus();
    // Space takes the focused element and Escape drops nothing, clearing the element in hand.
    Tecla(perro, Qt::Key_Space);
    EXPECT_EQ(f->Arrastre().Levantado(), kPerro);
    EXPECT_TRUE(perro->Levantada());
    Tecla(perro, Qt::Key_Escape);
    EXPECT_EQ(f->Arrastre().Levantado(), -1);
    EXPECT_FALSE(perro->Levantada());

    // Return takes the element too.
    Tecla(perro, Qt::Key_Return);
    // The arrows walk the screen from element to box; the Mamíferos box is
    // above the start area, so Up reaches it.
    QWidget* foco = perro;
    // Capped at 30 presses so that a broken arrow walk fails the test instead of looping; the
    // focus is read again after each press.
    for (int n = 0; n < 30 && foco != f->Caja(1); ++n) {
        Tecla(foco, Qt::Key_Up);
        foco = f->focusWidget();
        ASSERT_TRUE(foco);
    }
    ASSERT_EQ(foco, f->Caja(1));
    // Enter on a box drops the element in hand into its first free slot, here slot 1.
    Tecla(foco, Qt::Key_Enter);
    EXPECT_EQ(f->Modelo().CajaDe(kPerro), 1);
    EXPECT_EQ(f->Modelo().SlotDe(kPerro), 1);
    EXPECT_FALSE(perro->Levantada());

    // Enter on an element standing in a category drops there too.
    TCaja* roble = f->CajaElemento(kRoble);
    Tecla(roble, Qt::Key_Space);
    // Space on an element already in a category drops the element in hand into that category's
    // next free slot, 2.
    Tecla(perro, Qt::Key_Space);
    EXPECT_EQ(f->Modelo().CajaDe(kRoble), 1);
    EXPECT_EQ(f->Modelo().SlotDe(kRoble), 2);

    // Delete sends the element back into the start box.
    Tecla(perro, Qt::Key_Delete);
    EXPECT_EQ(f->Modelo().CajaDe(kPerro), 0);
    EXPECT_TRUE(f->Caja(0)->geometry().contains(perro->geometry()));
}

TEST(FReactivo5, ClickThenClickMovesWithoutDragging) {
    formtest::CarpetaMedios medios;
    auto f = Abre(medios, Fixture("reactivo5.xml"));
    cajastest::Clic(f->CajaElemento(kAguila));
    EXPECT_EQ(f->Arrastre().Levantado(), kAguila);
    cajastest::Clic(f->Caja(2));
    EXPECT_EQ(f->Modelo().CajaDe(kAguila), 2);
    EXPECT_EQ(f->Arrastre().Levantado(), -1);
}

TEST(FReactivo5, SavedAnswersComeBackInTheirSlots) {
    formtest::CarpetaMedios medios;
    auto f = Abre(medios, Fixture("reactivo5.xml"));
    Arrastra(f->CajaElemento(kPerro), CentroSlot(*f, 1, 2));
    Arrastra(f->CajaElemento(kRoble), CentroSlot(*f, 3, 4));
    std::string guardado;
    f->SaveAnswers(guardado);
    auto otra = Abre(medios, guardado);
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(otra->CajaElemento(i)->geometry(), f->CajaElemento(i)->geometry()) << i;
    // The \xED escape is split off because a hex escape keeps taking hex digits and would swallow
    // the f that follows.
    EXPECT_EQ(otra->Modelo().RegistroCaja(1),
              "1|Mam\xED"
              "feros|1|-1|0");
    // A reloaded form scores 0 until GradeItem runs; it then matches the original form's score.
    EXPECT_EQ(otra->Score(), 0);
    otra->GradeItem();
    EXPECT_DOUBLE_EQ(otra->Score(), f->Score());
}
