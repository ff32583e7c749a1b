/*
 * Checks the media cipher and the loaders built on it. DescifraMedia and CifraMedia are tested
 * against a table as exact inverses. A fixture then writes files enciphered with the media key
 * into a temporary folder and drives CargaStream and CargaTexto over them. CargaStream reads the
 * path itself or, when given a fetcher, takes the bytes from it instead. It deciphers only when a
 * key is passed, and every failure must leave the output empty. A last test plants links and a
 * pipe below a media folder and checks that sinenlaces::LeeDentro and the loaders read only a
 * regular file reached without links.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <functional>

#include "Claves.h"
#include "SinEnlaces.h"
#include "TestPaths.h"
#include "UCargaCrypt.h"

namespace {

// DescifraMedia changes its argument in place, so the by-value parameter gives it a copy to change
// and hand back.
std::string Deciphered(std::string bytes, const std::string& key) {
    DescifraMedia(bytes, key);
    return bytes;
}

std::string Enciphered(std::string bytes, const std::string& key) {
    CifraMedia(bytes, key);
    return bytes;
}

}  // namespace

// Worked case: 0x10-0x01=0x0F and 0x20-0x02=0x1E, then the key restarts so 0x30-0x01=0x2F;
// 0x00-0x01 wraps to 0xFF and 0x01-0x03 to 0xFE. An empty key or an empty buffer changes nothing.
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
        // Enciphering the expected output must give back the input, so each row also proves
        // CifraMedia undoes DescifraMedia, wraparound included.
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
    // The stale content shows that a load replaces the string rather than appending to it.
    std::string stream = "stale content";
    ASSERT_TRUE(CargaStream(stream, path, clave));
    EXPECT_EQ(stream, plain);
    // An empty key means no deciphering: the stream then equals the enciphered bytes exactly as
    // stored on disk.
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
    // A null fetcher makes CargaStream read the path itself. The fetcher cases point at a file
    // that does exist, so the failure can only come from the fetcher's answer.
    const Case cases[] = {
        {"missing file, no fetcher", dir / "missing.png", nullptr},
        {"a folder is not a file", dir.path(), nullptr},
        {"fetcher does not find the file", present,
         [](std::string&, const std::filesystem::path&) { return false; }},
        {"fetcher throws", present,
         [](std::string& s, const std::filesystem::path&) -> bool {
             // Partial bytes are written before the throw, so the check below shows CargaStream
             // catches the exception, returns false and clears what the fetcher left.
             s = "partial";
             throw std::runtime_error("disk gone");
         }},
    };
    for (const auto& c : cases) {
        std::string stream = "stale content";
        EXPECT_FALSE(CargaStream(stream, c.path, clave, c.fetcher)) << c.name;
        // Every failing case must leave the stream empty, neither stale nor partial.
        EXPECT_TRUE(stream.empty()) << c.name;
    }
}

TEST_F(MediaLoading, FetcherIsAskedForTheFullPathAndItsBytesAreDeciphered) {
    const std::string plain = "nested document";
    std::filesystem::path asked;
    // Records the path it is asked for and hands back enciphered bytes, so the test can check both
    // the path and the deciphering.
    TResourceFetcher fetcher = [&](std::string& s, const std::filesystem::path& p) {
        asked = p;
        s = Enciphered(plain, clave);
        return true;
    };
    std::string stream;
    ASSERT_TRUE(CargaStream(stream, dir / "DATOS_TEMP" / "x.xml", clave, fetcher));
    EXPECT_EQ(stream, plain);
    // The fetcher receives the whole path, folders included, not only the file name.
    EXPECT_EQ(asked, dir / "DATOS_TEMP" / "x.xml");
}

// CargaTexto deciphers and then ends every line in CR LF: a CR LF pair, a lone LF and a lone CR
// each become one CR LF, and a last line without an end gains one. An empty file stays empty.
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
    // A missing file yields an empty string, not an error.
    EXPECT_EQ(CargaTexto(dir / "missing.txt", clave), "");
}

// The media folder belongs to the examinee: a link under a media name (or a
// folder's) is not a media file, and its target is never read; a pipe under
// a media name does not hang the exam.
TEST(MediaSinEnlaces, APlantedLinkOrPipeIsNotReadAsMedia) {
    namespace fs = std::filesystem;
    // Each case plants something at or above sub/foto.png; seLee says whether that name must read
    // as its own regular file.
    const struct {
        const char* caso;
        std::function<void(const fs::path& medios, const fs::path& fuera)> planta;
        bool seLee;  // the media name reads as the media file
    } casos[] = {
        {"a regular media file",
         [](const fs::path& m, const fs::path&) {
             testsupport::WriteFileBytes(m / "sub" / "foto.png", "propia");
         },
         true},
        {"a link under the media name",
         [](const fs::path& m, const fs::path& f) {
             // The link points outside the media folder, so following it would read the outside
             // bytes instead of failing.
             fs::create_symlink(f / "ajeno.png", m / "sub" / "foto.png");
         },
         false},
        {"a link to another media file of the folder",
         [](const fs::path& m, const fs::path&) {
             testsupport::WriteFileBytes(m / "otra.png", "otra");
             // A link stays unacceptable even when its target is a file inside the media folder.
             fs::create_symlink(m / "otra.png", m / "sub" / "foto.png");
         },
         false},
        {"a link in place of the media subfolder",
         [](const fs::path& m, const fs::path& f) {
             fs::remove(m / "sub");
             testsupport::WriteFileBytes(f / "foto.png", "ajena");
             fs::create_directory_symlink(f, m / "sub");
         },
         false},
        {"the media folder itself a link",
         [](const fs::path& m, const fs::path& f) {
             fs::remove_all(m);
             fs::create_directories(f / "sub");
             testsupport::WriteFileBytes(f / "sub" / "foto.png", "ajena");
             fs::create_directory_symlink(f, m);
         },
         false},
        {"a pipe under the media name",
         [](const fs::path& m, const fs::path&) {
             // Opening a FIFO for reading blocks until a writer appears, so a loader that opened
             // it plainly would hang here.
             ASSERT_EQ(::mkfifo((m / "sub" / "foto.png").c_str(), 0600), 0);
         },
         false},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        // A fresh root for each case, so links planted by one case never reach the next.
        testsupport::TempDir raiz;
        const fs::path medios = raiz / "DATOS_TEMP", fuera = raiz / "fuera";
        fs::create_directories(medios / "sub");
        fs::create_directories(fuera);
        // The outside file exists in every case, so a link followed by mistake would read data
        // rather than fail.
        testsupport::WriteFileBytes(fuera / "ajeno.png", "ajena");
        c.planta(medios, fuera);
        const fs::path ruta = medios / "sub" / "foto.png";

        // Below the media folder no part of the path may be a link.
        const auto dentro = sinenlaces::LeeDentro(medios, ruta);
        EXPECT_EQ(dentro.has_value(), c.seLee);
        // Only the regular-file case wrote propia, so the content check applies to it alone.
        if (dentro && c.seLee) {
            EXPECT_EQ(*dentro, "propia");
        }
        // The loaders' own reading (no folder given) checks the name itself.
        if (!fs::is_symlink(medios) && !fs::is_symlink(medios / "sub")) {
            std::string stream;
            // An empty key keeps the bytes as stored, so a successful read must give propia
            // exactly.
            EXPECT_EQ(CargaStream(stream, ruta, {}), c.seLee);
            EXPECT_EQ(stream, c.seLee ? "propia" : "");
        }
    }
}
