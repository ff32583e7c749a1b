/*
 * Tests how ClavesInstalacion reads an optional key file from an installation directory over the
 * compiled keys, and how it reports bad lines. It also checks that ClaveFichas validates its
 * deciphered number, and that UsaClaves sets the keys the ciphers use when none are passed. Each
 * key file is written as raw bytes in its own temporary directory.
 */
#include "Claves.h"

#include <gtest/gtest.h>

#include "TestPaths.h"
#include "uSimpleCrypt.h"

using claves::TClaves;

TEST(KeyFile, MissingFileMeansCompiledKeys) {
    testsupport::TempDir dir;
    // Without ArchivoClaves in the directory, the keys match ClavesCompiladas.
    const TClaves k = claves::ClavesInstalacion(dir.path());
    EXPECT_EQ(claves::PasswordPaquete(k), claves::PasswordPaquete(claves::ClavesCompiladas()));
    EXPECT_EQ(k.Lista.Multiplicador, claves::ClavesCompiladas().Lista.Multiplicador);
}

TEST(KeyFile, OverridesOnlyTheNamedKeys) {
    testsupport::TempDir dir;
    const TClaves& base = claves::ClavesCompiladas();
    // The password is enciphered with 0x0102 and {0x1111, 0x2222}. The file below sets START_KEY
    // to 258, M1 to 0x1111 and A1 finally to 8738, the same numbers, and the expected results show
    // values decipher under the file's own keys.
    const std::string password = SimpleEncrypt("Otra0000", 0x0102, {0x1111, 0x2222});
    // Comments starting with # or ;, blank lines and both CRLF and LF endings are accepted.
    // Numbers may be written in 0x hex or in decimal, and byte values are written with ToHex.
    testsupport::WriteFileBytes(dir / claves::ArchivoClaves,
                                "# installation keys\r\n"
                                "; another comment\n\n"
                                "M1 = 0x1111\nA1=4369\r\n"  // 0x1111 again, in decimal
                                "A1=8738\n"                 // a later line wins
                                "START_KEY=258\n"
                                "ROSTER_KEY=" +
                                    claves::ToHex(SimpleEncrypt("65535", 258, {0x1111, 0x2222})) +
                                    "\n"
                                    "PACKAGE_PASSWORD=" +
                                    claves::ToHex(password) + "\n");
    const TClaves k = claves::ClavesInstalacion(dir.path());
    EXPECT_EQ(claves::PasswordPaquete(k), "Otra0000");
    EXPECT_EQ(claves::ClaveFichas(k), 65535);
    // Keys the file does not name keep their compiled values.
    EXPECT_EQ(k.Lista.Multiplicador, base.Lista.Multiplicador);
    EXPECT_EQ(k.ClaveMedia, base.ClaveMedia);
    EXPECT_EQ(k.ClaveInicioMedia, base.ClaveInicioMedia);
}

TEST(KeyFile, BadLinesAreRefusedWithoutShowingTheValue) {
    struct Case {
        const char* line;
        const char* message;
    };
    const Case cases[] = {
        {"M2=70000", "M2 must be a number from 0 to 65535"},
        {"M2=-1", "M2 must be a number"},
        {"START_KEY=12ab", "START_KEY must be a number"},
        {"MEDIA_KEY=ABC", "MEDIA_KEY must be hexadecimal bytes"},
        {"MEDIA_KEY=ZZ", "MEDIA_KEY must be hexadecimal bytes"},
        {"STAMP_VALUE=", "STAMP_VALUE must not be empty"},
        {"SECRET=1234", "unknown key name SECRET"},
        {"no equals sign here", "expected NAME=value"},
    };
    for (const auto& c : cases) {
        testsupport::TempDir dir;
        testsupport::WriteFileBytes(dir / claves::ArchivoClaves, std::string("# keys\n") + c.line + "\n");
        try {
            claves::ClavesInstalacion(dir.path());
            ADD_FAILURE() << "accepted: " << c.line;
        } catch (const std::runtime_error& e) {
            // Every occurrence of the directory path is removed from the message first, so that
            // only the rest is searched for the value.
            std::string msg = e.what();
            // The file's path is allowed in the message; only the value must not be.
            for (auto at = msg.find(dir.path().string()); at != std::string::npos;
                 at = msg.find(dir.path().string()))
                msg.erase(at, dir.path().string().size());
            EXPECT_NE(msg.find(c.message), std::string::npos) << msg;
            EXPECT_NE(msg.find("line 2"), std::string::npos) << msg;
            const std::string line = c.line;
            const auto eq = line.find('=');
            // The value check is skipped for a line without "=", for an empty value and for the
            // SECRET line.
            if (eq != std::string::npos && eq + 1 < line.size() && line.substr(0, eq) != "SECRET") {
                EXPECT_EQ(msg.find(line.substr(eq + 1)), std::string::npos) << "value shown in: " << msg;
            }
        }
    }
}

TEST(KeyFile, RosterKeyThatIsNotANumberIsRefused) {
    TClaves k = claves::ClavesCompiladas();
    // Text with letters, empty text, a number above 65535 and a 0x form are all refused here,
    // although the key file itself accepts 0x numbers.
    for (const char* text : {"7000x", "", "65536", "0x10"}) {
        k.ClaveFichas = SimpleEncrypt(text, k.ClaveInicio, k.Cadena);
        EXPECT_THROW(claves::ClaveFichas(k), std::runtime_error) << text;
    }
}

TEST(KeyFile, ActiveKeysDriveTheCiphers) {
    TClaves k = claves::ClavesCompiladas();
    k.Cadena = {0x1111, 0x2222};
    // UsaClaves changes the step SimpleDecrypt uses when none is passed, so the decrypt succeeds.
    // Restoring the compiled keys makes it fail again, and also leaves that shared setting as the
    // other tests expect.
    claves::UsaClaves(k);
    const std::string enc = SimpleEncrypt("abc", 5, {0x1111, 0x2222});
    EXPECT_EQ(SimpleDecrypt(enc, 5), "abc");
    claves::UsaClaves(claves::ClavesCompiladas());
    EXPECT_NE(SimpleDecrypt(enc, 5), "abc");
}
