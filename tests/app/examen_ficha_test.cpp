// The login dialog inside the exam window's start-up on the demo
// installation (roster A0001 to A0003 and A0006, programmes "Bachillerato
// General", "Bachillerato Tecnológico" and "Ciencias Naturales", field caption
// "Programa").
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "Claves.h"
#include "UPaquetes.h"
#include "examen_fixture.h"
#include "uSimpleCrypt.h"

namespace fs = std::filesystem;

namespace {

class FichaExamen : public ExamenDemo {
protected:
    fs::path RosterDeTrabajo() const { return datos / "TESVAR" / "Escuela Demo" / "Tesvar1.dat"; }
    std::vector<std::string> Roster() const {
        std::vector<std::string> lineas;
        LoadListCrypt(RosterDeTrabajo(), claves::ClaveFichas(), lineas);
        return lineas;
    }
    static bool EnBusqueda(const TFTestDialog& d) {
        return !d.btnBuscar->isHidden() && d.btnRegistrar->isHidden() && !d.edFicha->isReadOnly();
    }
    static bool EnRegistro(const TFTestDialog& d) {
        return d.btnBuscar->isHidden() && !d.btnRegistrar->isHidden() && d.edFicha->isReadOnly() &&
               !d.edNombre->isReadOnly();
    }
    // Types `texto` key by key (accented letters too) into an emptied field.
    static void Escribe(QLineEdit* campo, const QString& texto) {
        campo->clear();
        for (QChar c : texto) {
            QKeyEvent pulsa(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
            QKeyEvent suelta(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
            QApplication::sendEvent(campo, &pulsa);
            QApplication::sendEvent(campo, &suelta);
        }
    }
};

// Escape and the window's close button never end the login: in search mode
// they do nothing, in registration they go back to the search. The dialog
// runs modally, as in the program.
TEST_F(FichaExamen, EscapeAndClosingNeverEndTheLogin) {
    bool recorrido = false;
    dialogos.Responde([&](QDialog& d) {
        QPointer<QDialog> vivo(&d);
        QTimer::singleShot(0, &d, [&, vivo] {
            auto& dialogo = dynamic_cast<TFTestDialog&>(*vivo);
            QTest::keyClick(dialogo.edFicha, Qt::Key_Escape);
            EXPECT_TRUE(dialogo.isVisible());
            EXPECT_TRUE(EnBusqueda(dialogo));
            dialogo.close();
            EXPECT_TRUE(dialogo.isVisible());

            Escribe(dialogo.edFicha, "A0099");
            QTest::keyClick(dialogo.edFicha, Qt::Key_Return);
            ASSERT_TRUE(EnRegistro(dialogo));
            QTest::keyClick(dialogo.edNombre, Qt::Key_Escape);
            EXPECT_TRUE(dialogo.isVisible());
            EXPECT_TRUE(EnBusqueda(dialogo));

            Escribe(dialogo.edFicha, "A0001");
            QTest::keyClick(dialogo.edFicha, Qt::Key_Return);
            ASSERT_TRUE(dialogo.btnIniciar->isEnabled());
            recorrido = true;
            QTest::mouseClick(dialogo.btnIniciar, Qt::LeftButton);
        });
        return d.exec();
    });
    auto examen = Abre("");
    EXPECT_TRUE(recorrido);
    ASSERT_TRUE(inicioCorrecto) << ::testing::PrintToString(Textos());
    EXPECT_EQ(examen->NumeroFicha(), "A0001");
    EXPECT_GT(examen->Paquetes().ItemCount(), 0);
}

// A number not in the roster is named in a message that says how to
// register and how to go back and correct it; "Cancelar" goes back, and the
// corrected number logs in without a registration.
TEST_F(FichaExamen, AnUnknownNumberSaysSoAndHowToCorrectIt) {
    dialogos.Responde([&](QDialog& d) {
        auto& dialogo = dynamic_cast<TFTestDialog&>(d);
        Escribe(dialogo.edFicha, "A001");
        dialogo.btnBuscarClick();
        EXPECT_TRUE(EnRegistro(dialogo));
        EXPECT_EQ(Textos(), std::vector<std::string>{
                                "El número de ficha A001 no está en la lista.\n"
                                "Si es correcto, escribe tu nombre, elige tu programa y pulsa «Registrar».\n"
                                "Si no, pulsa «Cancelar» para corregirlo."});
        if (!avisos.avisos.empty()) {
            EXPECT_EQ(avisos.avisos[0].tipo, TipoAviso::Informacion);
        }
        dialogo.btnCancelarClick();
        EXPECT_TRUE(EnBusqueda(dialogo));
        Escribe(dialogo.edFicha, "A0001");
        dialogo.btnBuscarClick();
        dialogo.btnIniciarClick();
        return 1;
    });
    auto examen = Abre("");
    ASSERT_TRUE(inicioCorrecto) << ::testing::PrintToString(Textos());
    EXPECT_EQ(examen->NumeroFicha(), "A0001");
    EXPECT_EQ(Roster().size(), 4u);
    EXPECT_EQ(avisos.avisos.size(), 1u) << ::testing::PrintToString(Textos());
}

// Registering says what is missing, and asks to confirm the number and the
// name before writing them: "No" leaves the roster as it was and the dialog
// in registration, "Sí" registers and the new examinee starts.
TEST_F(FichaExamen, RegistrationSaysWhatIsMissingAndAsksToConfirm) {
    avisos.respuestas = {false, true};
    dialogos.Responde([&](QDialog& d) {
        auto& dialogo = dynamic_cast<TFTestDialog&>(d);
        Escribe(dialogo.edFicha, "A0009");
        dialogo.btnBuscarClick();
        avisos.avisos.clear();

        Escribe(dialogo.edNombre, "   ");
        dialogo.btnRegistrarClick();
        EXPECT_EQ(Textos(), std::vector<std::string>{"Teclea tu nombre para registrarte."});
        EXPECT_TRUE(avisos.preguntas.empty());
        dialogo.edCarrera->setCurrentIndex(-1);
        Escribe(dialogo.edNombre, QString::fromUtf8("ana lópez"));
        dialogo.btnRegistrarClick();
        EXPECT_EQ(Textos(), (std::vector<std::string>{"Teclea tu nombre para registrarte.",
                                                       "Elige tu programa para registrarte."}));
        EXPECT_TRUE(avisos.preguntas.empty());

        dialogo.edCarrera->setCurrentIndex(1);
        dialogo.btnRegistrarClick();  // answered "No"
        EXPECT_EQ(avisos.preguntas, std::vector<std::string>{
                                        "¿Registrar la ficha A0009 a nombre de ANA LÓPEZ (Bachillerato Tecnológico)?\n"
                                        "Revisa que el número y el nombre estén bien escritos: con ese número "
                                        "entrarás a tu examen."});
        EXPECT_EQ(Roster().size(), 4u);
        EXPECT_TRUE(EnRegistro(dialogo));
        EXPECT_FALSE(dialogo.btnIniciar->isEnabled());

        dialogo.btnRegistrarClick();  // answered "Sí"
        EXPECT_EQ(avisos.preguntas.size(), 2u);
        const auto roster = Roster();
        EXPECT_EQ(roster.size(), 5u);
        EXPECT_EQ(roster.back().rfind("A0009,ANA L\xD3PEZ,BT,2,", 0), 0u) << roster.back();
        EXPECT_TRUE(dialogo.btnIniciar->isEnabled());
        dialogo.btnIniciarClick();
        return 1;
    });
    auto examen = Abre("");
    ASSERT_TRUE(inicioCorrecto) << ::testing::PrintToString(Textos());
    EXPECT_EQ(examen->NumeroFicha(), "A0009");
    EXPECT_TRUE(fs::exists(examen->ArchivoEstadoActual()));
}

// A roster that cannot be opened fails that one look-up with its message;
// the dialog stays, nothing can be started with the cleared record, and the
// next look-up, with the roster back, logs in.
TEST_F(FichaExamen, AnUnreadableRosterFailsOnlyThatLookUp) {
    dialogos.Responde([&](QDialog& d) {
        auto& dialogo = dynamic_cast<TFTestDialog&>(d);
        Escribe(dialogo.edFicha, "A0001");
        dialogo.btnBuscarClick();
        EXPECT_TRUE(dialogo.btnIniciar->isEnabled());
        const fs::path aparte = RosterDeTrabajo().string() + ".aparte";
        fs::rename(RosterDeTrabajo(), aparte);
        fs::create_symlink(RosterDeTrabajo().filename(), RosterDeTrabajo());  // a link to itself
        dialogo.btnBuscarClick();
        EXPECT_EQ(avisos.avisos.size(), 1u);
        if (!avisos.avisos.empty()) {
            EXPECT_EQ(avisos.avisos[0].tipo, TipoAviso::Error);
            EXPECT_EQ(avisos.avisos[0].texto.rfind("No se pudo leer la lista de fichas; inténtalo de nuevo.", 0), 0u)
                << avisos.avisos[0].texto;
        }
        EXPECT_TRUE(EnBusqueda(dialogo));
        EXPECT_FALSE(dialogo.btnIniciar->isEnabled());
        fs::remove(RosterDeTrabajo());
        fs::rename(aparte, RosterDeTrabajo());
        dialogo.btnBuscarClick();
        dialogo.btnIniciarClick();
        return 1;
    });
    auto examen = Abre("");
    ASSERT_TRUE(inicioCorrecto) << ::testing::PrintToString(Textos());
    EXPECT_EQ(examen->NumeroFicha(), "A0001");
    EXPECT_GT(examen->Paquetes().ItemCount(), 0);
}

}  // namespace
