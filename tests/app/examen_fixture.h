// The real exam window on the demo installation (built once per test
// program) and a fresh working folder per test; the login dialog is played
// by the test.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QTest>
#include <QTextBrowser>
#include <functional>
#include <memory>
#include <optional>
#include <regex>
#include <stdexcept>
#include <string>
#include <vector>

#include "Avisos.h"
#include "Nmalla2.h"
#include "TestPaths.h"
#include "UExamen.h"
#include "UFormaReactivo.h"
#include "UPaquetes.h"
#include "UReiniciar.h"
#include "UReporte.h"

// Shown and active, so that clicks give the focus, Tab moves it and keys
// go where the examinee's would: to the focus of the active window.
inline bool Activa(TFExamen& e) {
    e.show();
    QApplication::setActiveWindow(&e);
    return QTest::qWaitForWindowActive(&e);
}

// A click on cell n of the grid, as the examinee makes it.
inline void Celda(TFExamen& e, int n) {
    const QPoint centro(((n - 1) % 5) * 21 + 10, ((n - 1) / 5) * 13 + 6);
    QTest::mouseClick(e.Malla(), Qt::LeftButton, Qt::NoModifier, centro);
}

template <class F>
F& Forma(TFExamen& e) {
    auto* f = dynamic_cast<F*>(e.FormaActual());
    if (!f) throw std::runtime_error("the item on screen is not of the expected type");
    return *f;
}

// The score the report shows for an area, as a number; -1 when absent.
inline double PuntosDelArea(const std::string& reporte, const std::string& area) {
    std::smatch m;
    if (!std::regex_search(reporte, m, std::regex(area + "\\s+([0-9.]+)"))) return -1;
    return std::stod(m[1].str());
}

// An item of a family's run: how it is answered, and what the answer looks
// like, on the form that took it and after it comes back from the state file.
struct CasoReactivo {
    int item;
    std::function<void(TFormaReactivo&)> responde;
    std::function<void(TFormaReactivo&)> comprueba;
};

// Answers each item from its grid cell and checks it; then, from item
// `otro`, opens each again (a fresh form over the saved document) and
// checks it once more. Call inside ASSERT_NO_FATAL_FAILURE.
template <class Casos>
void ContestaYVuelve(TFExamen& e, const Casos& casos, int otro) {
    for (const CasoReactivo& c : casos) {
        SCOPED_TRACE("item " + std::to_string(c.item));
        Celda(e, c.item);
        ASSERT_EQ(e.ReactivoMostrado(), c.item);
        ASSERT_NE(e.FormaActual(), nullptr);
        c.responde(*e.FormaActual());
        c.comprueba(*e.FormaActual());
    }
    Celda(e, otro);
    ASSERT_EQ(e.ReactivoMostrado(), otro);
    for (const CasoReactivo& c : casos) {
        SCOPED_TRACE("item " + std::to_string(c.item) + " again");
        Celda(e, c.item);
        ASSERT_NE(e.FormaActual(), nullptr);
        c.comprueba(*e.FormaActual());
    }
}

class ExamenDemo : public ::testing::Test {
protected:
    static void SetUpTestSuite() { Instalacion(); }
    static std::filesystem::path Programa() { return Instalacion().dir.path() / "demo"; }

    // Starts the exam window on `programa`; `ficha` logs in (found in the
    // roster, then "Iniciar"), an empty one leaves the login to a response
    // given beforehand with dialogos.Responde.
    std::unique_ptr<TFExamen> Abre(const std::string& ficha, const std::filesystem::path& programa = Programa()) {
        if (!ficha.empty()) dialogos.Responde(Entra(ficha));
        ServiciosExamen s;
        s.avisos = &avisos;
        s.dialogos = &dialogos;
        s.reloj = [this] { return ahora; };
        s.carpetaDatosUsuario = datos.path();
        s.pantallaCompleta = pantallaCompleta;
        s.pantalla = pantalla;
        s.completaSiNoCabe = completaSiNoCabe;
        auto examen = std::make_unique<TFExamen>(programa, s);
        inicioCorrecto = examen->FormCreate();
        return examen;
    }
    static Dialogos::Respuesta Entra(const std::string& ficha) {
        return [ficha](QDialog& d) {
            auto& dialogo = dynamic_cast<TFTestDialog&>(d);
            dialogo.edFicha->setText(QString::fromStdString(ficha));
            dialogo.btnBuscarClick();
            dialogo.btnIniciarClick();
            return 1;
        };
    }
    // The exam window after the login, with the guide closed, ready for the
    // grid; none (and a failure) when the login or the package is not as
    // expected.
    std::unique_ptr<TFExamen> AbreSinGuia(const std::string& ficha, int reactivos) {
        auto examen = Abre(ficha);
        EXPECT_TRUE(inicioCorrecto) << ::testing::PrintToString(Textos());
        if (!inicioCorrecto) return nullptr;
        EXPECT_EQ(examen->Paquetes().ItemCount(), reactivos);
        if (examen->Paquetes().ItemCount() != reactivos) return nullptr;
        examen->Despachador().DispatchCommand("AYUDA_CERRAR");
        return examen;
    }
    // Finishes the exam as the examinee does and gives the text of the
    // score report it shows.
    std::string FinalizaConReporte(TFExamen& e) {
        std::string reporte;
        dialogos.Responde([&reporte](QDialog& d) {
            reporte = dynamic_cast<TFReporte&>(d).htmlReporte->toPlainText().toStdString();
            return 0;
        });
        e.Despachador().DispatchCommand("MENU_HORIZONTAL_FINALIZAR");
        e.Despachador().DispatchCommand("FINALIZAR_ACEPTAR");
        return reporte;
    }
    std::vector<std::string> Textos() const {
        std::vector<std::string> t;
        for (const auto& a : avisos.avisos) t.push_back(a.texto);
        return t;
    }

    testsupport::TempDir datos;
    NotificadorRegistro avisos;
    DialogosGuionados dialogos;
    uint32_t ahora = 500000;
    bool inicioCorrecto = false;
    // The command line's screen mode and the screen (empty: the platform's).
    std::optional<bool> pantallaCompleta;
    QRect pantalla;
    bool completaSiNoCabe = false;

private:
    struct Datos {
        testsupport::TempDir dir;
        Datos() {
            // The sources are named, so the installation doesn't depend on
            // the folder the tests run in.
            const auto r = testsupport::RunTool("make-demo --sources " +
                                                testsupport::Quote(testsupport::SourceDir() / "demo") + " " +
                                                testsupport::Quote(dir.path() / "demo"));
            EXPECT_EQ(r.exitCode, 0) << r.err;
        }
    };
    static Datos& Instalacion() {
        static Datos datos;
        return datos;
    }
};
