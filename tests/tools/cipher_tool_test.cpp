/*
 * Runs tesvar-tool as a separate process for its list, media and constant commands and reads what
 * it writes back with the library's own readers (LoadListCrypt, TMyIniFile, CargaStream,
 * SimpleDecrypt). A file the tool writes therefore has to be one the player loads. Each test works
 * in its own TempDir and judges a run only by RunTool's exit code, standard output and standard
 * error. The last test goes through a table of bad calls and expects one error line, a fixed exit
 * code and an output file left as it was.
 */
#include <gtest/gtest.h>

#include "Claves.h"
#include "MyIniFile.h"
#include "TestPaths.h"
#include "UCargaCrypt.h"
#include "Win1252.h"
#include "uSimpleCrypt.h"

using testsupport::Quote;
using testsupport::ReadFileBytes;
using testsupport::RunTool;
using testsupport::TempDir;
using testsupport::WriteFileBytes;

namespace {

// Counts newline characters, so a text without a final newline counts one less: "a\nb" gives 1.
// Used to check that an output or error message is exactly one line.
size_t Lines(const std::string& s) { return static_cast<size_t>(std::count(s.begin(), s.end(), '\n')); }

}  // namespace

TEST(CipherTool, RosterRoundTripKeepsAccentedNames) {
    TempDir dir;
    // The first line ends in CRLF and the rest in LF. The third line is empty, so the list has to
    // keep empty lines in their place.
    const std::string roster =
        "1001,Jos\xC3\xA9 Pe\xC3\xB1"
        "a N\xC3\xBA\xC3\xB1"
        "ez,3,1\r\n"
        "1002,\xC3\x81ngela M\xC3\xBCller,2,2\n"
        "\n"
        "1003,\xE2\x82\xAC\xC5\x93,1,1\n";  // euro sign and oe: Windows-1252 bytes 0x80 and 0x9C
    WriteFileBytes(dir / "roster.txt", roster);
    auto r =
        RunTool("list encode --key roster " + Quote(dir / "roster.txt") + " " + Quote(dir / "Tesvar1.dat"));
    ASSERT_EQ(r.exitCode, 0) << r.err;

    // The player reads it with the roster key, as Windows-1252 bytes.
    std::vector<std::string> lines;
    // The loader drops line ends, CR included, which is why the first expected line has no
    // trailing '\r'. Each UTF-8 letter comes back as one Windows-1252 byte.
    LoadListCrypt(dir / "Tesvar1.dat", claves::ClaveFichas(), lines);
    EXPECT_EQ(lines, (std::vector<std::string>{"1001,Jos\xE9 Pe\xF1"
                                               "a N\xFA\xF1"
                                               "ez,3,1",
                                               "1002,\xC1ngela M\xFCller,2,2", "", "1003,\x80\x9C,1,1"}));

    r = RunTool("list decode --key roster " + Quote(dir / "Tesvar1.dat") + " " + Quote(dir / "back.txt"));
    ASSERT_EQ(r.exitCode, 0) << r.err;
    std::string expected = roster;
    // Decoding writes LF line ends only, so the one CR of the input is not restored; find locates
    // it because the roster holds exactly one '\r'.
    expected.erase(expected.find('\r'), 1);
    EXPECT_EQ(ReadFileBytes(dir / "back.txt"), expected);

    // With --raw and "-" the decoded text goes to stdout as Windows-1252 bytes. The accented
    // letter is then a single byte, so the first 12 bytes run up to "Pe".
    r = RunTool("list decode --raw --key roster " + Quote(dir / "Tesvar1.dat") + " -");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out.substr(0, 12), "1001,Jos\xE9 Pe");
}

TEST(CipherTool, SettingsStampIsAddedOnEncodeAndNeverShownOnDecode) {
    TempDir dir;
    const std::string plain =
        "[CONFIGURACION]\nINSTITUCION=Colegio Ni\xC3\xB1os\n[INTERFACE]\nTITULO=<b>x</b>\n";
    WriteFileBytes(dir / "settings.txt", plain);
    auto r = RunTool("list encode --key settings --stamp " + Quote(dir / "settings.txt") + " " +
                     Quote(dir / "Tesvar0.dat"));
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const TMyIniFile ini(dir / "Tesvar0.dat", claves::Claves().ClaveInicio);
    // Reading the stamp through TMyIniFile with the settings start key shows that --stamp added
    // the section on encode.
    EXPECT_EQ(ini.ReadString(claves::SeccionSello(), "SELLO", "A"), claves::ValorSello());
    EXPECT_EQ(ini.ReadString("CONFIGURACION", "INSTITUCION", ""), "Colegio Ni\xF1os");

    r = RunTool("list decode --key settings " + Quote(dir / "Tesvar0.dat") + " " + Quote(dir / "back.txt"));
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(ReadFileBytes(dir / "back.txt"), plain);
    // Decoding succeeds and drops the stamp, but it reports that on stderr.
    EXPECT_NE(r.err.find("stamp section is left out"), std::string::npos) << r.err;
    r = RunTool("list encode --key settings --stamp " + Quote(dir / "back.txt") + " " +
                Quote(dir / "again.dat"));
    ASSERT_EQ(r.exitCode, 0) << r.err;
    // Byte-equal output shows that re-encoding the decoded text with --stamp gives back the same
    // file, so encoding is repeatable.
    EXPECT_EQ(ReadFileBytes(dir / "again.dat"), ReadFileBytes(dir / "Tesvar0.dat"));

    // A stamp section anywhere in the file is left out, up to the next section.
    std::vector<std::string> lines = {"[A]",
                                      "K=1",
                                      "[" + win1252::ToLower(claves::SeccionSello()) + "]",
                                      "SELLO=" + claves::ValorSello(),
                                      "OTRO=2",
                                      "[B]",
                                      "L=3"};
    // Written straight through SaveListCrypt, not the tool, so the stamp section can sit mid-file
    // with a lowercased name and an extra key. The decode below drops all three of its lines up to
    // [B], which shows that the section match ignores case.
    SaveListCrypt(dir / "mid.dat", claves::Claves().ClaveInicio, lines);
    r = RunTool("list decode --raw --key settings " + Quote(dir / "mid.dat") + " -");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out, "[A]\nK=1\n[B]\nL=3\n");
}

TEST(CipherTool, MediaFileIsLoadedByThePlayerAndDecodesBack) {
    TempDir dir;
    std::string picture = "\x89PNG\r\n\x1A\n";
    // The length argument keeps the embedded zero byte; a plain literal would end the string at
    // '\0'.
    picture += std::string("\0\x01\xFE\xFF", 4) + std::string(300, 'x');
    WriteFileBytes(dir / "a.png", picture);
    auto r = RunTool("media encode " + Quote(dir / "a.png") + " " + Quote(dir / "enc.png"));
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(ReadFileBytes(dir / "enc.png"), picture);

    std::string stream;
    // The player's loader with the plain media key recovers the exact bytes, so the tool enciphers
    // media under that key.
    ASSERT_TRUE(CargaStream(stream, dir / "enc.png", claves::ClaveMediaPlana()));
    EXPECT_EQ(stream, picture);

    r = RunTool("media decode " + Quote(dir / "enc.png") + " " + Quote(dir / "dec.png"));
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(ReadFileBytes(dir / "dec.png"), picture);
}

TEST(CipherTool, ConstantEncodeDeciphersBackUnderItsStartKey) {
    const auto& k = claves::Claves();
    struct Case {
        const char* args;
        const char* plain;
        uint16_t startKey;
    };
    // The three cases cover each way of choosing the start key: the default, the named media key
    // and a number given outright.
    const Case cases[] = {
        {"", "NuevaClave", k.ClaveInicio},
        {"--start media", "medios12", k.ClaveInicioMedia},
        {"--start 513", "x", 513},
    };
    for (const auto& c : cases) {
        // Goes through RunCommand because the plain text has to be piped into the tool's stdin;
        // printf adds exactly one newline.
        auto r = testsupport::RunCommand(std::string("printf '%s\\n' '") + c.plain + "' | '" +
                                         TESVAR_TOOL_PATH + "' constant encode " + c.args);
        ASSERT_EQ(r.exitCode, 0) << r.err;
        ASSERT_EQ(Lines(r.out), 1u);
        // Drops the trailing newline so that only hex digits reach FromHex.
        r.out.pop_back();
        EXPECT_EQ(SimpleDecrypt(claves::FromHex(r.out), c.startKey), c.plain) << c.args;
    }
}

TEST(CipherTool, KeyFileOverridesTheCompiledKeys) {
    TempDir dir;
    WriteFileBytes(dir / "plain.txt", "a\nb\n");
    // A key file in the folder given by --program-folder replaces the compiled keys.
    WriteFileBytes(dir / claves::ArchivoClaves, "M2=12345\nA2=54321\n");
    auto r = RunTool("list encode --key 77 --program-folder " + Quote(dir.path()) + " " +
                     Quote(dir / "plain.txt") + " " + Quote(dir / "own.dat"));
    ASSERT_EQ(r.exitCode, 0) << r.err;
    r = RunTool("list encode --key 77 " + Quote(dir / "plain.txt") + " " + Quote(dir / "compiled.dat"));
    ASSERT_EQ(r.exitCode, 0) << r.err;
    // Different bytes from the same key number show that the folder's key file was used.
    EXPECT_NE(ReadFileBytes(dir / "own.dat"), ReadFileBytes(dir / "compiled.dat"));
    // --keys names that same file directly, and decoding with it restores the text.
    r = RunTool("list decode --key 77 --keys " + Quote(dir / claves::ArchivoClaves) + " " +
                Quote(dir / "own.dat") + " -");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out, "a\nb\n");
}

TEST(CipherTool, BadInputFailsWithOneLineAndLeavesTheOutputAlone) {
    TempDir dir;
    WriteFileBytes(dir / "plain.txt", "a\n");
    WriteFileBytes(dir / "latin1.txt", "Jos\xE9\n");
    WriteFileBytes(dir / "cjk.txt", "\xE6\xBC\xA2\n");
    // A key file the tool must reject as a whole.
    WriteFileBytes(dir / "badkeys", "M1=99999\n");
    const std::string in = Quote(dir / "plain.txt");
    const std::string out = Quote(dir / "out.dat");
    struct Case {
        const char* name;
        std::string args;
        int exitCode;
    };
    // Usage errors end with 2. Failures to read, convert or write end with 1, as does an empty
    // stdin for constant encode.
    const Case cases[] = {
        {"missing input", "list encode --key roster " + Quote(dir / "nope.txt") + " " + out, 1},
        {"unknown subcommand", "list shuffle --key roster " + in + " " + out, 2},
        {"no key", "list encode " + in + " " + out, 2},
        {"key out of range", "list encode --key 65536 " + in + " " + out, 2},
        {"key not a number", "list encode --key rooster " + in + " " + out, 2},
        {"too few arguments", "list encode --key roster " + in, 2},
        {"unknown option", "media encode --fast " + in + " " + out, 2},
        {"media unknown subcommand", "media scramble " + in + " " + out, 2},
        {"not UTF-8", "list encode --key roster " + Quote(dir / "latin1.txt") + " " + out, 1},
        {"not in Windows-1252", "list encode --key roster " + Quote(dir / "cjk.txt") + " " + out, 1},
        {"bad key file", "media encode --keys " + Quote(dir / "badkeys") + " " + in + " " + out, 1},
        {"stamp with another key", "list encode --stamp --key roster " + in + " " + out, 2},
        {"stamp on decode", "list decode --stamp --key settings " + in + " " + out, 2},
        {"both key sources", "media encode --keys x --program-folder y " + in + " " + out, 2},
        {"output folder missing", "media encode " + in + " " + Quote(dir / "no" / "out.dat"), 1},
        {"constant with nothing on stdin", "constant encode < /dev/null", 1},
    };
    for (const auto& c : cases) {
        // Refilled before every case so that any write by a failed run shows up.
        WriteFileBytes(dir / "out.dat", "keep");
        const auto r = RunTool(c.args);
        EXPECT_EQ(r.exitCode, c.exitCode) << c.name << ": " << r.err;
        EXPECT_EQ(Lines(r.err), 1u) << c.name << ": " << r.err;
        EXPECT_EQ(ReadFileBytes(dir / "out.dat"), "keep") << c.name;
        // Five entries are plain.txt, latin1.txt, cjk.txt, badkeys and out.dat, so a failed run
        // must leave no other file behind.
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 5) << c.name;
    }
}
