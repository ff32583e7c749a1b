/*
 * Tests SimpleEncrypt and SimpleDecrypt, the stored constants in claves, and the line-list cipher
 * with its file forms SaveListCrypt and LoadListCrypt. Round trips check that deciphering with the
 * same start key and step returns the input, and that another start key does not. The file tests
 * work in a temporary directory, checking that a save replaces the target without leaving extra
 * files and that failures leave nothing behind.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "Claves.h"
#include "TestPaths.h"
#include "uSimpleCrypt.h"

using claves::TPasoCifrado;

namespace {

// Produces n bytes starting at 11 and stepping by 37 modulo 256. Since 37 is odd, any 256
// consecutive bytes cover every value once.
std::string AllBytes(size_t n) {
    std::string s;
    for (size_t i = 0; i < n; ++i) s.push_back(static_cast<char>(i * 37 + 11));
    return s;
}

}  // namespace

// Hand-worked vectors: the output byte is the plain byte XOR the state's high
// byte, and the state moves with the enciphered byte, modulo 65536.
TEST(StringCipher, MatchesHandWorkedVectors) {
    struct Case {
        const char* name;
        std::string plain;
        uint16_t key;
        TPasoCifrado paso;
        std::string enciphered;
    };
    const Case cases[] = {
        {"small multiplier", "AB", 0x1234, {3, 5}, "\x53\x75"},
        {"state wraps at 65536", "AB", 0xFFFF, {0xFFFF, 0xFFFF}, "\xBE\xBD"},
        {"empty text", "", 0x1234, {3, 5}, ""},
    };
    for (const auto& c : cases) {
        // Each vector is checked in both directions, so enciphering and deciphering must move the
        // state in the same way.
        EXPECT_EQ(SimpleEncrypt(c.plain, c.key, c.paso), c.enciphered) << c.name;
        EXPECT_EQ(SimpleDecrypt(c.enciphered, c.key, c.paso), c.plain) << c.name;
    }
}

TEST(StringCipher, RoundTripsEveryByteValueAndLongTexts) {
    const TPasoCifrado paso = claves::Claves().Cadena;
    // Lengths 255, 256 and 1000 reach and pass the full 256-value cycle of AllBytes.
    for (size_t len : {1u, 8u, 255u, 256u, 1000u}) {
        const std::string plain = AllBytes(len);
        const std::string enc = SimpleEncrypt(plain, 0x0309, paso);
        // The cipher works byte for byte, so the output length equals the input length.
        ASSERT_EQ(enc.size(), plain.size());
        EXPECT_NE(enc, plain) << len;
        EXPECT_EQ(SimpleDecrypt(enc, 0x0309, paso), plain) << len;
        // The two start keys differ only in their high byte, and that alone must spoil deciphering
        // at every length.
        EXPECT_NE(SimpleDecrypt(enc, 0x0409, paso), plain)
            << "another start key must not decipher, len " << len;
    }
}

TEST(StoredConstants, DecipherToTheirDocumentedShapes) {
    const auto& k = claves::ClavesCompiladas();
    // Each stored constant is checked only for its length and for printable ASCII bytes, never for
    // its content. ClaveFichas only has to decipher without throwing.
    EXPECT_EQ(claves::PasswordPaquete(k).size(), 8u);
    EXPECT_EQ(claves::ClaveMediaPlana(k).size(), 8u);
    EXPECT_EQ(claves::SeccionSello(k).size(), 11u);
    EXPECT_EQ(claves::ValorSello(k).size(), 6u);
    EXPECT_NO_THROW(claves::ClaveFichas(k));
    for (const std::string& s : {claves::PasswordPaquete(k), claves::ClaveMediaPlana(k),
                                 claves::SeccionSello(k), claves::ValorSello(k)})
        for (unsigned char ch : s) EXPECT_TRUE(ch > 0x20 && ch < 0x7F) << "stored constants are printable";
    // The media key has its own start key: deciphering it under the main one
    // must give something else.
    EXPECT_NE(SimpleDecrypt(k.ClaveMedia, k.ClaveInicio, k.Cadena), claves::ClaveMediaPlana(k));
}

TEST(ListCipher, RoundTripKeepsLinesExceptTrailingEmptyLineAndCR) {
    struct Case {
        const char* name;
        std::vector<std::string> lines;
        std::vector<std::string> back;
    };
    const Case cases[] = {
        {"plain lines", {"a", "b"}, {"a", "b"}},
        {"empty list", {}, {}},
        {"trailing empty line is lost", {"a", ""}, {"a"}},
        {"inner and leading empty lines stay", {"", "a", "", "b"}, {"", "a", "", "b"}},
        {"CR inside a line is dropped", {"a\rb"}, {"ab"}},
        {"LF inside a line splits it", {"a\nb"}, {"a", "b"}},
        {"Windows-1252 accents",
         {"1001,Pe\xF1"
          "a N\xFA\xF1"
          "ez,3,1",
          "\xC1\xC9\xCD\xD3\xDA"},
         {"1001,Pe\xF1"
          "a N\xFA\xF1"
          "ez,3,1",
          "\xC1\xC9\xCD\xD3\xDA"}},
    };
    const TPasoCifrado paso = claves::Claves().Lista;
    for (const auto& c : cases) {
        const std::string bytes = CifraLista(c.lines, 4242, paso);
        EXPECT_EQ(DescifraLista(bytes, 4242, paso), c.back) << c.name;
    }
    // CR LF goes between lines only.
    EXPECT_EQ(CifraLista({"a", "b"}, 1, paso).size(), 4u);
    EXPECT_EQ(CifraLista({}, 1, paso), "");
}

TEST(ListCipher, OneRunningStateForTheWholeFile) {
    const TPasoCifrado paso = claves::Claves().Lista;
    // The second line enciphers differently from the same line alone.
    const std::string both = CifraLista({"x", "x"}, 9, paso);
    const std::string alone = CifraLista({"x"}, 9, paso);
    // The first line alone and the first of two encipher alike. The second "x", at offset 3 after
    // CR LF, differs because the state has moved on.
    EXPECT_EQ(both.substr(0, 1), alone);
    EXPECT_NE(both.substr(3, 1), alone);
}

TEST(ListCipherFile, SaveReplacesAndLoadReadsBack) {
    testsupport::TempDir dir;
    const auto path = dir / "Tesvar1.dat";
    // The old content is longer than the new, so leftover bytes would show on loading if the save
    // did not replace the whole file.
    testsupport::WriteFileBytes(path, "old content that is longer than the new one");
    SaveListCrypt(path, 31000, {"uno", "dos"});
    // The list starts non-empty to show that LoadListCrypt replaces its contents rather than
    // appending to them.
    std::vector<std::string> lines = {"stale"};
    LoadListCrypt(path, 31000, lines);
    EXPECT_EQ(lines, (std::vector<std::string>{"uno", "dos"}));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1)
        << "no temporary file is left behind";
}

TEST(ListCipherFile, LoadOfMissingFileThrowsWithClearedList) {
    testsupport::TempDir dir;
    std::vector<std::string> lines = {"stale"};
    EXPECT_THROW(LoadListCrypt(dir / "missing.dat", 1, lines), std::runtime_error);
    // On a missing file LoadListCrypt clears the list before throwing.
    EXPECT_TRUE(lines.empty());
}

TEST(ListCipherFile, FailedSaveLeavesNothingHalfWritten) {
    testsupport::TempDir dir;
    // Saving into a folder that does not exist throws and leaves no file, temporary or final, in
    // dir.
    EXPECT_THROW(SaveListCrypt(dir / "no-such-folder" / "x.dat", 1, {"a"}), std::runtime_error);
    EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
}
