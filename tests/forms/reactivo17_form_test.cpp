/*
 * Tests the TFReactivo17 sentence-building form. Words in start box 0 go into the slots of group
 * boxes 1 and 2, either by mouse drag or by Space on a word and then Return on a group. Drop
 * points come from Modelo().RectSlot(box, slot), and Palabra(box, slot) returns the word shown in
 * a slot, or null if none is there. Slots(box) lists what each slot holds, with -1 for an empty
 * one. Answers are graded, saved and reloaded into a second form, which must show the same words
 * in the same places.
 */
#include <gtest/gtest.h>

#include <memory>

#include "UHtmlLabel.h"
#include "UReactivo17.h"
#include "cajas_helpers.h"
#include "forms_helpers.h"

using cajastest::Arrastra;
using cajastest::Tecla;
using formtest::Fixture;

namespace {

std::unique_ptr<TFReactivo17> Abre(const formtest::CarpetaMedios& medios, const std::string& doc) {
    auto f = std::make_unique<TFReactivo17>(formtest::Contexto(medios));
    f->LoadItem(doc);
    f->show();
    return f;
}

QPoint Centro(TFReactivo17& f, int b, int s) {
    // RectSlot gives x, y, w and h; the centre uses integer halves, which round down.
    const auto r = f.Modelo().RectSlot(b, s);
    return {r.x + r.w / 2, r.y + r.h / 2};
}

// Start area (box 0) slots: 1 perro, 2 ladra, 3 "gato duerme", 4 el; words
// may be used any number of times. Group 2 (box 2) has its first slot locked.
TCaja* Inicio(TFReactivo17& f, int s) { return f.Palabra(0, s); }

}  // namespace

TEST(FReactivo17, ShowsGroupsAndNamedWords) {
    formtest::CarpetaMedios medios;
    auto f = Abre(medios, Fixture("reactivo17.xml"));
    ASSERT_TRUE(f->Caja(2));
    EXPECT_EQ(f->Caja(1)->Leyenda(), QString::fromUtf8("Oración 1"));
    EXPECT_EQ(f->Caja(0)->Leyenda(), "Palabras");
    EXPECT_EQ(cajastest::NombreAccesible(f->Caja(2)), QString::fromUtf8("Grupo: Oración 2"));
    for (int s = 1; s <= 4; ++s) ASSERT_TRUE(Inicio(*f, s)) << s;
    EXPECT_EQ(Inicio(*f, 3)->Leyenda(), "gato duerme");
    EXPECT_EQ(cajastest::NombreAccesible(Inicio(*f, 1)), "perro");
    EXPECT_EQ(Inicio(*f, 1)->geometry(), QRect(25, 370, 130, 32));
}

TEST(FReactivo17, MouseFillsBothGroupsWithAReusableWordAndRestores) {
    formtest::CarpetaMedios medios;
    auto f = Abre(medios, Fixture("reactivo17.xml"));
    Arrastra(Inicio(*f, 4), Centro(*f, 1, 1));  // el
    Arrastra(Inicio(*f, 1), Centro(*f, 1, 2));  // perro
    Arrastra(Inicio(*f, 2), Centro(*f, 1, 3));  // ladra
    Arrastra(Inicio(*f, 4), Centro(*f, 2, 1));  // el onto a locked slot: back
    // No word widget appears in the locked slot.
    EXPECT_FALSE(f->Palabra(2, 1));
    Arrastra(Inicio(*f, 4), Centro(*f, 2, 2));
    Arrastra(Inicio(*f, 3), Centro(*f, 2, 3));
    ASSERT_TRUE(Inicio(*f, 4)) << "a reusable word stays in the start area";
    EXPECT_EQ(f->Palabra(1, 1)->Leyenda(), "el");
    EXPECT_EQ(f->Palabra(2, 2)->Leyenda(), "el");
    const std::string s = f->GradeItem();
    // The five placed words report CORRECTAS 5 in the text that GradeItem returns.
    EXPECT_NE(s.find("<CORRECTAS>5</CORRECTAS>"), std::string::npos) << s;
    std::string guardado;
    f->SaveAnswers(guardado);
    auto otra = Abre(medios, guardado);
    ASSERT_TRUE(otra->Palabra(2, 3));
    EXPECT_EQ(otra->Palabra(2, 3)->Leyenda(), "gato duerme");
    // A reloaded word sits at the same geometry as in the form it was saved from.
    EXPECT_EQ(otra->Palabra(2, 3)->geometry(), f->Palabra(2, 3)->geometry());
    // Dropped on the start area, a word just leaves its group.
    Arrastra(otra->Palabra(1, 2), Centro(*otra, 0, 2));
    EXPECT_FALSE(otra->Palabra(1, 2));
    EXPECT_EQ(otra->Modelo().Slots(0), (std::vector<int>{2, 0, 4, 1}));
}

TEST(FReactivo17, KeyboardPlacesAWordAndDeleteTakesItOut) {
    formtest::CarpetaMedios medios;
    auto f = Abre(medios, Fixture("reactivo17.xml"));
    Tecla(Inicio(*f, 1), Qt::Key_Space);
    EXPECT_TRUE(Inicio(*f, 1)->Levantada());
    // Return on group 2 drops the lifted word into slot 2, because slot 1 is locked.
    Tecla(f->Caja(2), Qt::Key_Return);
    TCaja* puesta = f->Palabra(2, 2);
    ASSERT_TRUE(puesta) << "the first slot after the locked one";
    EXPECT_EQ(puesta->Leyenda(), "perro");
    EXPECT_EQ(f->focusWidget(), puesta) << "the focus follows the word";
    Tecla(puesta, Qt::Key_Delete);
    // processEvents lets pending events run before the emptied slot is checked.
    QApplication::processEvents();
    EXPECT_FALSE(f->Palabra(2, 2));
    // Group 2's slot list is back to -1 only.
    EXPECT_EQ(f->Modelo().Slots(2), (std::vector<int>{-1, -1}));
    // Enter lifts a word just as Space does; Escape then lets it go, leaving nothing lifted.
    Tecla(Inicio(*f, 2), Qt::Key_Enter);
    Tecla(Inicio(*f, 2), Qt::Key_Escape);
    EXPECT_EQ(f->Arrastre().Levantado(), -1);
}
