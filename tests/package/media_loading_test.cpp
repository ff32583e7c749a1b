#include <gtest/gtest.h>

#include "Claves.h"
#include "TestPaths.h"
#include "UCargaCrypt.h"

namespace {

std::string Deciphered(std::string bytes, const std::string& key) {
    DescifraMedia(bytes, key);
    return bytes;
}

std::string Enciphered(std::string bytes, const std::string& key) {
    CifraMedia(bytes, key);
    return bytes;
}

}  // namespace

TEST(MediaCipher, SubtractsKeyBytesCyclicallyModulo256) {
    struct Case {
        const char* name;
        std::string in, key, out;
    };
    const Case cases[] = {
        {"empty key leaves bytes", "abc", "", "abc"},
        {"key restarts at its first byte", std::string("\x10\x20\x30", 3), "\x01\x02",
         std::string("\x0F\x1E\x2F", 3)},
        {"wraps below zero", std::string("\x00\x01", 2), "\x01\x03", std::string("\xFF\xFE", 2)},
        {"buffer shorter than key", "A", "\x01\x02\x03", "@"},
        {"empty buffer", "", "key", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Deciphered(c.in, c.key), c.out) << c.name;
        EXPECT_EQ(Enciphered(c.out, c.key), c.in) << c.name;
    }
}

class MediaLoading : public ::testing::Test {
protected:
    // A media file as the tools write it: enciphered with the media key.
    std::filesystem::path WriteMedia(const std::string& name, const std::string& plain) {
        const auto path = dir / name;
        testsupport::WriteFileBytes(path, Enciphered(plain, clave));
        return path;
    }

    const std::string clave = claves::ClaveMediaPlana();
    testsupport::TempDir dir;
};

TEST_F(MediaLoading, StreamFromDiskIsDecipheredOnlyWhenAsked) {
    const std::string plain = "BM picture bytes \x01\x02\xFF";
    const auto path = WriteMedia("a.bmp", plain);
    std::string stream = "stale content";
    ASSERT_TRUE(CargaStream(stream, path, clave));
    EXPECT_EQ(stream, plain);
    ASSERT_TRUE(CargaStream(stream, path, {}));
    EXPECT_EQ(stream, testsupport::ReadFileBytes(path));
}

TEST_F(MediaLoading, StreamFailuresLeaveAnEmptyStream) {
    const auto present = WriteMedia("a.mp3", "sound");
    struct Case {
        const char* name;
        std::filesystem::path path;
        TResourceFetcher fetcher;
    };
    const Case cases[] = {
        {"missing file, no fetcher", dir / "missing.png", nullptr},
        {"a folder is not a file", dir.path(), nullptr},
        {"fetcher does not find the file", present,
         [](std::string&, const std::filesystem::path&) { return false; }},
        {"fetcher throws", present,
         [](std::string& s, const std::filesystem::path&) -> bool {
             s = "partial";
             throw std::runtime_error("disk gone");
         }},
    };
    for (const auto& c : cases) {
        std::string stream = "stale content";
        EXPECT_FALSE(CargaStream(stream, c.path, clave, c.fetcher)) << c.name;
        EXPECT_TRUE(stream.empty()) << c.name;
    }
}

TEST_F(MediaLoading, FetcherIsAskedForTheFullPathAndItsBytesAreDeciphered) {
    const std::string plain = "nested document";
    std::filesystem::path asked;
    TResourceFetcher fetcher = [&](std::string& s, const std::filesystem::path& p) {
        asked = p;
        s = Enciphered(plain, clave);
        return true;
    };
    std::string stream;
    ASSERT_TRUE(CargaStream(stream, dir / "DATOS_TEMP" / "x.xml", clave, fetcher));
    EXPECT_EQ(stream, plain);
    EXPECT_EQ(asked, dir / "DATOS_TEMP" / "x.xml");
}

TEST_F(MediaLoading, TextEndsEveryLineWithCRLF) {
    struct Case {
        const char* name;
        std::string file, text;
    };
    const Case cases[] = {
        {"mixed line ends", "a\r\nb\nc\rd", "a\r\nb\r\nc\r\nd\r\n"},
        {"final line end kept once", "a\n", "a\r\n"},
        {"empty lines", "\n\r\n", "\r\n\r\n"},
        {"empty file", "", ""},
        {"accented text", "Coraz\xF3n", "Coraz\xF3n\r\n"},
    };
    for (const auto& c : cases) {
        const auto path = WriteMedia("t.txt", c.file);
        EXPECT_EQ(CargaTexto(path, clave), c.text) << c.name;
    }
    EXPECT_EQ(CargaTexto(dir / "missing.txt", clave), "");
}
