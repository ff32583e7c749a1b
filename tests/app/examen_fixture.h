// The real exam window on the demo installation (built once per test
// program) and a fresh working folder per test; the login dialog is played
// by the test.
#pragma once

#include <gtest/gtest.h>

#include <QDialog>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Avisos.h"
#include "TestPaths.h"
#include "UExamen.h"
#include "UReiniciar.h"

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
