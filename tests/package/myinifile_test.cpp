/*
 * Tests TMyIniFile, which answers ReadString lookups over INI lines. The lines come either from a
 * list in memory or from a file that SaveListCrypt enciphers with a 16-bit key. A missing or
 * wrongly keyed file gives defaults rather than errors.
 */
#include "MyIniFile.h"

#include <gtest/gtest.h>

#include "Claves.h"
#include "TestPaths.h"
#include "uSimpleCrypt.h"

TEST(EncipheredIni, ReadString) {
    const TMyIniFile ini({
        "CONFIGURACION]",   // not a section line: ignored before the section
        "[configuracion]",  // section names match without regard to case
        "INSTITUCION=Escuela Norte",
        "institucion=lower case names never match",
        "comment line without equals",
        "TITULO=<b>a=b</b>",
        "VACIO=",
        "[INTERFACE]",
        "FICHA=N\xFAmero",
        "x]",  // ends the section
        "NOMBRE=after the end",
        "[INTERFACE]",
        "NOMBRE=second section of the same name",
    });
    struct Case {
        const char* section;
        const char* key;
        const char* value;
    };
    // The value is everything after the first equals sign, so TITULO keeps a=b. An empty value
    // reads as the default. Section and key lookups ignore the caller's case, so institucion finds
    // INSTITUCION.
    const Case cases[] = {
        {"CONFIGURACION", "INSTITUCION", "Escuela Norte"},
        {"Configuracion", "institucion", "Escuela Norte"},
        {"CONFIGURACION", "TITULO", "<b>a=b</b>"},
        {"CONFIGURACION", "VACIO", "default"},
        {"CONFIGURACION", "FICHA", "default"},  // the next section line ends the section
        {"INTERFACE", "FICHA", "N\xFAmero"},
        {"INTERFACE", "NOMBRE", "default"},  // only the first section of a name counts
        {"MISSING", "FICHA", "default"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ini.ReadString(c.section, c.key, "default"), c.value) << c.section << "/" << c.key;
}

TEST(EncipheredIni, ReadsAListCipherFileAndToleratesAMissingOne) {
    testsupport::TempDir dir;
    const uint16_t key = claves::Claves().ClaveInicio;
    SaveListCrypt(dir / "Tesvar0.dat", key, {"[A]", "K=v"});
    EXPECT_EQ(TMyIniFile(dir / "Tesvar0.dat", key).ReadString("A", "K", ""), "v");
    // With a key one off, the text read back holds no usable [A] section, so ReadString falls back
    // to its default instead of failing.
    EXPECT_EQ(TMyIniFile(dir / "Tesvar0.dat", key + 1).ReadString("A", "K", "none"), "none");
    // A missing file gives no lines rather than an error, and every read then returns the default.
    const TMyIniFile missing(dir / "nothing.dat", key);
    EXPECT_TRUE(missing.Lines().empty());
    EXPECT_EQ(missing.ReadString("A", "K", "d"), "d");
}

TEST(EncipheredIni, StampCheckWithTheInstallationKeys) {
    testsupport::TempDir dir;
    const auto& k = claves::Claves();
    SaveListCrypt(dir / "Tesvar0.dat", k.ClaveInicio,
                  {"[" + claves::SeccionSello() + "]", "SELLO=" + claves::ValorSello()});
    const TMyIniFile ini(dir / "Tesvar0.dat", k.ClaveInicio);
    // A default of A would show a failed read, so only a correct decipher with ClaveInicio returns
    // the stamp value.
    EXPECT_EQ(ini.ReadString(claves::SeccionSello(), "SELLO", "A"), claves::ValorSello());
}
