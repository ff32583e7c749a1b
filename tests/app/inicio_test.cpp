#include <gtest/gtest.h>

#include <functional>
#include <optional>

#include "ArbolArchivos.h"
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

// The yes/no settings read as people write them: blanks and quotes around
// the value, any case, accents or none ("Sí" in the code page or in UTF-8);
// a word not understood is told to the supervisor, never silently taken for
// "no". The lock stays on then; the screen mode is left to the screen.
TEST(Configuracion, YesNoSettingsReadAsWrittenAndAnUnknownWordIsSaid) {
    using std::nullopt;
    const struct {
        const char* valor;             // as written after "=" (Windows-1252)
        bool bloqueo;                  // BLOQUEAR_AL_TERMINAR
        std::optional<bool> completa;  // PANTALLA_COMPLETA
        bool aviso;                    // each key's value told as not understood
    } casos[] = {
        {"S", true, true, false},           // as README writes it
        {"s", true, true, false},           // any case
        {"S\xed", true, true, false},       // "Sí"
        {"S\xcd", true, true, false},       // "SÍ"
        {"S\xc3\xad", true, true, false},   // "Sí" in UTF-8
        {"SI", true, true, false},          // without its accent
        {"YES", true, true, false},         // in English
        {"y", true, true, false},           // its first letter
        {"true", true, true, false},        // as a boolean
        {"1", true, true, false},           // as a number
        {"S ", true, true, false},          // a blank after
        {" S", true, true, false},          // a blank before
        {"\t s\xed  ", true, true, false},  // tabs and blanks
        {"\"S \"", true, true, false},      // quoted
        {"N", false, false, false},         // the no of README
        {"No", false, false, false},        // as a word
        {"0", false, false, false},         // as a number
        {"FALSE", false, false, false},     // as a boolean
        {" n ", false, false, false},       // blanks around
        {"", false, nullopt, false},        // empty: the key as if missing
        {"   ", false, nullopt, false},     // blanks only: as empty
        {"quiz\xe1", true, nullopt, true},  // a word it does not know
        {"SS", true, nullopt, true},        // a typing slip
        {"2", true, nullopt, true},         // another number
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string("value \"") + c.valor + "\"");
        testsupport::TempDir programa;
        SaveListCrypt(programa / "Tesvar0.dat", claves::Claves().ClaveInicio,
                      {"[" + claves::SeccionSello() + "]", "SELLO=" + claves::ValorSello(), "[CONFIGURACION]",
                       std::string("BLOQUEAR_AL_TERMINAR=") + c.valor, "[INTERFACE]",
                       std::string("PANTALLA_COMPLETA=") + c.valor});
        const auto config = LeeConfiguracion(programa.path());
        ASSERT_TRUE(config);
        EXPECT_EQ(config->bloquearAlTerminar, c.bloqueo);
        EXPECT_EQ(config->pantallaCompleta, c.completa);
        ASSERT_EQ(config->avisos.size(), c.aviso ? 2u : 0u) << ::testing::PrintToString(config->avisos);
        if (c.aviso) {
            EXPECT_NE(config->avisos[0].find("BLOQUEAR_AL_TERMINAR"), std::string::npos);
            EXPECT_NE(config->avisos[0].find("queda bloqueado"), std::string::npos);
            EXPECT_NE(config->avisos[1].find("PANTALLA_COMPLETA"), std::string::npos);
        }
    }
    // Missing keys: no lock, the screen decides, nothing to tell.
    testsupport::TempDir programa;
    EscribeConfiguracion(programa.path(), claves::ValorSello());
    const auto config = LeeConfiguracion(programa.path());
    ASSERT_TRUE(config);
    EXPECT_FALSE(config->bloquearAlTerminar);
    EXPECT_EQ(config->pantallaCompleta, nullopt);
    EXPECT_TRUE(config->avisos.empty());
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

// The save check writes and removes a probe beside the state file. Whatever
// the examinee planted under the probe's name is never opened or removed, so
// no link carries the probe to a file: the target keeps every byte. A state
// file that is itself a link is not saved through (its target would be).
TEST(CarpetaDeTrabajo, TheSaveCheckNeverFollowsAPlantedLink) {
    namespace fs = std::filesystem;
    const struct {
        const char* caso;
        std::function<void(const fs::path& estado, const fs::path& fuera)> planta;
        bool sePuede;
    } casos[] = {
        {"nothing planted", [](const fs::path&, const fs::path&) {}, true},
        {"the probe's name a link to a file outside the folder",
         [](const fs::path& e, const fs::path& f) {
             fs::create_symlink(f / "ajeno.txt", e.string() + ".prueba");
         },
         true},
        {"the probe's name a link to the examinee's own state file",
         [](const fs::path& e, const fs::path&) { fs::create_symlink(e, e.string() + ".prueba"); }, true},
        {"the probe's name a dangling link outside",
         [](const fs::path& e, const fs::path& f) {
             fs::create_symlink(f / "nuevo.txt", e.string() + ".prueba");
         },
         true},
        {"the probe's name an ordinary file left over",
         [](const fs::path& e, const fs::path&) {
             testsupport::WriteFileBytes(e.string() + ".prueba", "resto");
         },
         true},
        {"the state file itself a link to a file outside",
         [](const fs::path& e, const fs::path& f) {
             fs::remove(e);
             fs::create_symlink(f / "ajeno.txt", e);
         },
         false},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        testsupport::TempDir trabajo, fuera;
        const fs::path estado = trabajo / "FA0001.dat";
        testsupport::WriteFileBytes(estado, "respuestas del examinado");
        testsupport::WriteFileBytes(fuera / "ajeno.txt", "archivo ajeno");
        c.planta(estado, fuera.path());
        const auto antesTrabajo = testsupport::ListaArbol(trabajo.path());
        const auto antesFuera = testsupport::ListaArbol(fuera.path());

        EXPECT_EQ(SePuedeGuardar(estado), c.sePuede);
        EXPECT_EQ(testsupport::ListaArbol(trabajo.path()), antesTrabajo) << "the folder is as it was";
        EXPECT_EQ(testsupport::ListaArbol(fuera.path()), antesFuera) << "nothing outside was touched";
    }
}

// The finished marks outside the state file: beside it in the working folder
// and in the program folder's TERMINADOS folder; each written only where
// nothing has its name, never through a link, and any of them is a mark.
TEST(CarpetaDeTrabajo, FinishedMarksAreNewFilesAndAnyOneOfThemCounts) {
    namespace fs = std::filesystem;
    testsupport::TempDir trabajo, programa, fuera;
    const auto marcas = MarcasTerminado(trabajo.path(), programa.path(), "A0001");
    ASSERT_EQ(marcas.size(), 2u);
    EXPECT_EQ(marcas[0], trabajo / "FA0001.fin");
    EXPECT_EQ(marcas[1], programa / "TERMINADOS" / "FA0001.fin");
    EXPECT_FALSE(HayMarcaTerminado(marcas));

    EXPECT_EQ(EscribeMarcasTerminado(marcas, "fin\r\n"), 2);
    EXPECT_TRUE(HayMarcaTerminado(marcas));
    for (const auto& m : marcas) EXPECT_EQ(testsupport::ReadFileBytes(m), "fin\r\n");
    for (const auto& m : marcas) {
        fs::remove(m);
        EXPECT_TRUE(HayMarcaTerminado(marcas)) << "the other mark still says it";
        EXPECT_EQ(EscribeMarcasTerminado(marcas, "otra vez"), 2);
    }
    EXPECT_EQ(testsupport::ReadFileBytes(marcas[1]), "otra vez");

    // A link planted under a mark's name is a mark, and is not written through.
    for (const auto& m : marcas) fs::remove(m);
    testsupport::WriteFileBytes(fuera / "ajeno.txt", "ajeno");
    fs::create_symlink(fuera / "ajeno.txt", marcas[0]);
    EXPECT_TRUE(HayMarcaTerminado(marcas));
    EXPECT_EQ(EscribeMarcasTerminado(marcas, "fin"), 2);
    EXPECT_EQ(testsupport::ReadFileBytes(fuera / "ajeno.txt"), "ajeno");

    // A program folder that cannot take the mark leaves the working folder's.
    testsupport::TempDir otro;
    testsupport::WriteFileBytes(otro / "TERMINADOS", "un archivo en el lugar de la carpeta");
    const auto sinInstalacion = MarcasTerminado(trabajo.path(), otro.path(), "A0002");
    EXPECT_EQ(EscribeMarcasTerminado(sinInstalacion, "fin"), 1);
    EXPECT_TRUE(HayMarcaTerminado(sinInstalacion));
}

}  // namespace
