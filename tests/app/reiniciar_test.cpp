/*
 * Drives the student-number dialog against encrypted files made fresh for each test: a
 * program-folder career list and a working-folder roster, with the date stubbed and notices
 * collected rather than shown. A looked-up number either fills the record and enables start, or,
 * when absent, locks the field and opens registration, which appends a roster line. Cancel first
 * steps back out of registration and ends the dialog only on the second press; starting gives
 * result 1, that ending 0.
 */
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "Avisos.h"
#include "Claves.h"
#include "TestPaths.h"
#include "UReiniciar.h"
#include "uSimpleCrypt.h"

namespace {

class DialogoFicha : public ::testing::Test {
protected:
    void SetUp() override {
        // Each line holds a code, a career and a package in the order the career list shows them,
        // so index 1 gives code B with package 2.
        SaveListCrypt(programa / "Tesvar2.dat", claves::ClaveFichas(), {"A,INGENIER\xCD" "A,1", "B,MEDICINA,2,extra"});
        // The second number carries a trailing blank, so the exact look-up treats it as a number
        // other than 12345.
        SaveListCrypt(trabajo / "Tesvar1.dat", claves::ClaveFichas(),
                      {"1001,JOS\xC9 P\xC9REZ,a,1,01/02/2024,0", "12345 ,CON BLANCO,A,1,01/02/2024,0"});
        dialogo.SetWorkingFolder(trabajo.path(), programa.path());
        // A fixed day makes the date in a registered line predictable.
        dialogo.Hoy = [] { return std::string("05/03/2024"); };
    }
    // Reads the roster back with the same key, to check what registration wrote.
    std::vector<std::string> Roster() {
        std::vector<std::string> lineas;
        LoadListCrypt(trabajo / "Tesvar1.dat", claves::ClaveFichas(), lineas);
        return lineas;
    }

    testsupport::TempDir programa, trabajo;
    NotificadorRegistro avisos;
    // Declared after the folders and the notifier, so both exist when the dialog is built from
    // them.
    TFTestDialog dialogo{claves::ClaveFichas(), avisos};
};

TEST_F(DialogoFicha, NumberFieldTakesLettersAndDigitsInUpperCase) {
    // Each key is filtered: only a, 1 and b survive, upper-cased to "A1B".
    QTest::keyClicks(dialogo.edFicha, "a-1 b./\\");
    EXPECT_EQ(dialogo.edFicha->text(), "A1B");
}

TEST_F(DialogoFicha, FoundNumberShowsRecordAndEnablesStartUntilTheNextKey) {
    QTest::keyClicks(dialogo.edFicha, "1001");
    QTest::keyClick(dialogo.edFicha, Qt::Key_Return);
    EXPECT_FALSE(dialogo.pnlDatos->isHidden());
    EXPECT_EQ(dialogo.edNombre->text(), QString::fromUtf8("JOSÉ PÉREZ"));
    EXPECT_EQ(dialogo.edCarrera->currentIndex(), 0);  // code "a" matches "A" without regard to case
    EXPECT_EQ(dialogo.Paquete(), "1");
    EXPECT_TRUE(dialogo.btnIniciar->isEnabled());
    // Tab only moves on towards "Iniciar"; a typed key, even a refused one,
    // needs a new look-up.
    QTest::keyClick(dialogo.edFicha, Qt::Key_Tab);
    EXPECT_TRUE(dialogo.btnIniciar->isEnabled());
    // The field refuses the minus, yet the key still clears the found state.
    QTest::keyClick(dialogo.edFicha, Qt::Key_Minus);
    EXPECT_EQ(dialogo.edFicha->text(), "1001");
    EXPECT_FALSE(dialogo.btnIniciar->isEnabled());
}

TEST_F(DialogoFicha, EmptyNumberAsksForIt) {
    dialogo.btnBuscarClick();
    ASSERT_EQ(avisos.avisos.size(), 1u);
    EXPECT_EQ(avisos.avisos[0].texto, "Teclea el número de ficha ");
    EXPECT_EQ(avisos.avisos[0].tipo, TipoAviso::Informacion);
}

TEST_F(DialogoFicha, LookupComparesTheNumberExactlySoCancelTwiceEnds) {
    QTest::keyClicks(dialogo.edFicha, "12345");
    dialogo.btnBuscarClick();  // "12345 " in the roster is another number
    EXPECT_FALSE(dialogo.btnRegistrar->isHidden());
    EXPECT_TRUE(dialogo.edFicha->isReadOnly());
    EXPECT_EQ(dialogo.edCarrera->currentIndex(), 0);
    dialogo.btnCancelarClick();
    EXPECT_TRUE(dialogo.btnRegistrar->isHidden());
    EXPECT_FALSE(dialogo.edFicha->isReadOnly());
    dialogo.btnCancelarClick();
    EXPECT_EQ(dialogo.Resultado(), 0);
    // The only message is the one that says the number was not found.
    ASSERT_EQ(avisos.avisos.size(), 1u);
    // rfind at position 0 returns 0 only when the text begins with this sentence, so this checks a
    // prefix.
    EXPECT_EQ(avisos.avisos[0].texto.rfind("El número de ficha 12345 no está en la lista.", 0), 0u);
}

TEST_F(DialogoFicha, RegistrationAppendsTheLineAndShowsTheNewRecord) {
    QTest::keyClicks(dialogo.edFicha, "12345");
    dialogo.btnBuscarClick();
    QTest::keyClicks(dialogo.edNombre, "an,a");
    dialogo.edCarrera->setCurrentIndex(1);
    dialogo.btnRegistrarClick();
    const auto roster = Roster();
    ASSERT_EQ(roster.size(), 3u);
    // Typed "an,a" loses its comma and becomes ANA; index 1 gives B and 2; the date is the stubbed
    // day; a 0 closes the line.
    EXPECT_EQ(roster[2], "12345,ANA,B,2,05/03/2024,0");
    EXPECT_EQ(dialogo.Ficha(), "12345");
    EXPECT_EQ(dialogo.Paquete(), "2");
    EXPECT_TRUE(dialogo.btnIniciar->isEnabled());
    dialogo.btnIniciarClick();
    EXPECT_EQ(dialogo.Resultado(), 1);
}

TEST_F(DialogoFicha, FailedRegistrationKeepsTheDialogInRegistration) {
    QTest::keyClicks(dialogo.edFicha, "777");
    dialogo.btnBuscarClick();
    // With the roster gone the append fails, so registration must stay open.
    std::filesystem::remove(trabajo / "Tesvar1.dat");
    QTest::keyClicks(dialogo.edNombre, "LUIS");
    dialogo.btnRegistrarClick();
    ASSERT_EQ(avisos.avisos.size(), 3u);  // not found; the error's text; this
    EXPECT_EQ(avisos.avisos[2].texto, "No se pueden registrar los datos. ");
    EXPECT_FALSE(dialogo.btnRegistrar->isHidden());
}

}  // namespace
