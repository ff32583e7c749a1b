#include <gtest/gtest.h>

#include <optional>

#include "Claves.h"
#include "InicioExamen.h"
#include "TestPaths.h"
#include "uSimpleCrypt.h"

namespace {

void EscribeConfiguracion(const std::filesystem::path& carpeta, const std::string& sello) {
    SaveListCrypt(carpeta / "Tesvar0.dat", claves::Claves().ClaveInicio,
                  {"[" + claves::SeccionSello() + "]", "SELLO=" + sello, "[configuracion]", "INSTITUCION=Escuela",
                   "[INTERFACE]", "TITULO=<b>Examen</b>", "INSTRUCCIONES=Uno#Dos"});
}

TEST(Configuracion, ReadOnlyWithTheInstallationsStamp) {
    testsupport::TempDir programa;
    EXPECT_FALSE(LeeConfiguracion(programa.path()));  // no file

    EscribeConfiguracion(programa.path(), "otro");
    EXPECT_FALSE(LeeConfiguracion(programa.path()));

    testsupport::WriteFileBytes(programa / "Tesvar0.dat", "");  // empty: no stamp
    EXPECT_FALSE(LeeConfiguracion(programa.path()));

    EscribeConfiguracion(programa.path(), claves::ValorSello());
    const auto c = LeeConfiguracion(programa.path());
    ASSERT_TRUE(c);
    EXPECT_EQ(c->institucion, "Escuela");
    EXPECT_EQ(c->titulo, "<b>Examen</b>");
    EXPECT_EQ(c->instrucciones, "Uno\rDos");
    EXPECT_EQ(c->ficha, "");
    EXPECT_EQ(c->pantallaCompleta, std::nullopt);  // not asked: left to the screen
}

// The full-screen setting is a known key of [INTERFACE]; only "1" turns it on.
TEST(Configuracion, TheFullScreenSettingIsReadAndOffUnlessOne) {
    // Empty reads as not set: the choice is left to the screen.
    for (const auto& [valor, completa] : {std::pair<const char*, std::optional<bool>>{"1", true}, {"0", false},
                                          {"", std::nullopt}, {"si", false}}) {
        testsupport::TempDir programa;
        SaveListCrypt(programa / "Tesvar0.dat", claves::Claves().ClaveInicio,
                      {"[" + claves::SeccionSello() + "]", "SELLO=" + claves::ValorSello(), "[INTERFACE]",
                       std::string("PANTALLA_COMPLETA=") + valor});
        const auto c = LeeConfiguracion(programa.path());
        ASSERT_TRUE(c) << valor;
        EXPECT_EQ(c->pantallaCompleta, completa) << valor;
    }
}

// The file is judged as text, not by its values (an empty institution is
// valid): a line that is no longer what was written refuses the whole file.
TEST(Configuracion, ASettingsFileWhoseLinesAreNoLongerTextIsRefused) {
    const std::string sello = "[" + claves::SeccionSello() + "]";
    const std::string valor = "SELLO=" + claves::ValorSello();
    const struct {
        const char* caso;
        std::vector<std::string> lineas;
        bool aceptado;
    } casos[] = {
        {"empty institution", {sello, valor, "[CONFIGURACION]", "INSTITUCION="}, true},
        {"unknown section and blank lines are free", {sello, valor, "", "[OTRA]", "cualquier cosa"}, true},
        {"control character", {sello, valor, "[CONFIGURACION]", "INSTITUCION=Escu\x01la"}, false},
        {"key line without =", {sello, valor, "[CONFIGURACION]", "INSTITUCION"}, false},
        {"unknown key in a section read", {sello, valor, "[INTERFACE]", "TITXLO=Examen"}, false},
        {"garbled key before the institution", {sello, valor, "[CONFIGURACION]", "\x9c\xe1=x", "INSTITUCION=E"}, false},
    };
    for (const auto& c : casos) {
        testsupport::TempDir programa;
        SaveListCrypt(programa / "Tesvar0.dat", claves::Claves().ClaveInicio, c.lineas);
        EXPECT_EQ(LeeConfiguracion(programa.path()).has_value(), c.aceptado) << c.caso;
    }
}

// Every single-bit flip of a settings file either leaves the institution as
// it was written or has the file refused; none silently moves the working
// folder.
TEST(Configuracion, NoBitFlipMovesTheWorkingFolderSilently) {
    testsupport::TempDir programa;
    EscribeConfiguracion(programa.path(), claves::ValorSello());
    const std::string original = testsupport::ReadFileBytes(programa / "Tesvar0.dat");
    int movidas = 0, rechazadas = 0;
    for (std::size_t i = 0; i < original.size(); ++i) {
        for (int bit = 0; bit < 8; ++bit) {
            std::string danado = original;
            danado[i] = static_cast<char>(danado[i] ^ (1 << bit));
            testsupport::WriteFileBytes(programa / "Tesvar0.dat", danado);
            const auto c = LeeConfiguracion(programa.path());
            if (!c) {
                ++rechazadas;
            } else if (c->institucion != "Escuela") {
                ++movidas;
                ADD_FAILURE() << "byte " << i << " bit " << bit << " reads institution \"" << c->institucion << "\"";
            }
        }
    }
    EXPECT_EQ(movidas, 0);
    EXPECT_GT(rechazadas, 0);
}

TEST(CarpetaDeTrabajo, FirstStartBuildsItAndLaterStartsKeepTheWorkingRoster) {
    testsupport::TempDir programa, datos;
    testsupport::WriteFileBytes(programa / "Tesvar1.dat", "instalado");

    auto r = PreparaCarpetaTrabajo(datos.path(), "Escuela", programa.path());
    ASSERT_EQ(r.fallo, FalloCarpeta::Ninguno);
    EXPECT_EQ(r.ruta, datos.path() / "TESVAR" / "Escuela");
    EXPECT_TRUE(std::filesystem::is_directory(r.ruta / "DATOS_TEMP"));
    EXPECT_EQ(testsupport::ReadFileBytes(r.ruta / "Tesvar1.dat"), "instalado");

    testsupport::WriteFileBytes(r.ruta / "Tesvar1.dat", "con registros");
    r = PreparaCarpetaTrabajo(datos.path(), "Escuela", programa.path());
    EXPECT_EQ(r.fallo, FalloCarpeta::Ninguno);
    EXPECT_EQ(testsupport::ReadFileBytes(r.ruta / "Tesvar1.dat"), "con registros");
}

TEST(CarpetaDeTrabajo, FailuresAndTheEmptyInstitution) {
    testsupport::TempDir programa, datos;
    // Without an installed roster the working copy can't be made.
    auto r = PreparaCarpetaTrabajo(datos.path(), "", programa.path());
    EXPECT_EQ(r.ruta, datos.path() / "TESVAR");
    EXPECT_EQ(r.fallo, FalloCarpeta::ArchivoTrabajo);
    EXPECT_STREQ(MensajeFallo(r.fallo), "Error: No se puede crear archivo de trabajo");

    testsupport::WriteFileBytes(programa / "Tesvar1.dat", "x");
    for (const char* fuera : {"..", "a/../../b", "a\\b"}) {
        r = PreparaCarpetaTrabajo(datos.path(), fuera, programa.path());
        EXPECT_EQ(r.fallo, FalloCarpeta::Directorio) << fuera;
    }
    EXPECT_STREQ(MensajeFallo(FalloCarpeta::Directorio), "Error: No se puede crear el directorio de trabajo temporal");
    // A file where the parent folder should be.
    testsupport::TempDir otra;
    testsupport::WriteFileBytes(otra / "TESVAR", "");
    EXPECT_EQ(PreparaCarpetaTrabajo(otra.path(), "Escuela", programa.path()).fallo, FalloCarpeta::Directorio);
}

TEST(CarpetaDeTrabajo, OnlyPlainStudentNumbersBecomeFileNames) {
    for (const char* bien : {"12345", "A1B", "\xD1" "O\xD1" "O"}) EXPECT_TRUE(FichaSegura(bien)) << bien;
    for (const char* mal : {"", "..", "a/b", "a\\b", "x|y", "a b", "C:", "\x01"}) EXPECT_FALSE(FichaSegura(mal)) << mal;
    EXPECT_EQ(ArchivoEstado("/w", "123").filename(), "F123.dat");
}

}  // namespace
