// The demo's containers open with the installation's package password: each
// examinee's programme has its exam package, the item table names documents
// that are in it, every score area covers items that exist, and the media
// files the documents name are in the media package, enciphered.
#include <gtest/gtest.h>

#include <set>
#include <sstream>

#include "Claves.h"
#include "MyIniFile.h"
#include "TSFSFileStream.h"
#include "TSingleFileSystem.h"
#include "TestPaths.h"
#include "demo_fixture.h"
#include "UCargaCrypt.h"
#include "uSimpleCrypt.h"

namespace fs = std::filesystem;
using namespace testsupport;

namespace {

std::vector<std::string> Split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::istringstream in(text);
    for (std::string part; std::getline(in, part, separator);) {
        if (!part.empty() && part.back() == '\r') part.pop_back();
        parts.push_back(part);
    }
    return parts;
}

std::string Entry(TSingleFileSystem& fs, const std::string& name) {
    TSFSFileStream s(fs, name, fmSFSOpenRead);
    return s.ReadAll();
}

// Values of the elements named `tag` in a document (plain text search: the
// demo's documents are written one element per value).
std::vector<std::string> Values(const std::string& doc, const std::string& tag) {
    std::vector<std::string> values;
    const std::string open = "<" + tag + ">", close = "</" + tag + ">";
    for (size_t at = doc.find(open); at != std::string::npos; at = doc.find(open, at + 1)) {
        const size_t end = doc.find(close, at);
        values.push_back(doc.substr(at + open.size(), end - at - open.size()));
    }
    return values;
}

class DemoPackages : public DemoInstalacion {
protected:
    static void SetUpTestSuite() {
        DemoInstalacion::SetUpTestSuite();
        claves::UsaClaves(claves::ClavesCompiladas());
    }
    static std::unique_ptr<TSingleFileSystem> Open(const std::string& file) {
        auto fs = std::make_unique<TSingleFileSystem>(claves::PasswordPaquete());
        fs->LoadFromFile(Folder() / file);
        return fs;
    }
};

TEST_F(DemoPackages, EveryProgrammeHasAnExamWhoseAreasCoverItsItems) {
    ASSERT_EQ(Result().exitCode, 0) << Result().err;
    std::vector<std::string> programmes;
    LoadListCrypt(Folder() / "Tesvar2.dat", claves::ClaveFichas(), programmes);
    const TMyIniFile areas(Folder() / "Tesvar_e.dat", claves::ClaveFichas());
    for (const auto& programme : programmes) {
        const std::string number = Split(programme, ',').at(2);
        SCOPED_TRACE("package " + number);
        auto exam = Open("Tesvar" + std::to_string(std::stoi(number) + 3) + ".dat");
        ASSERT_TRUE(exam->PasswordValid());
        const auto table = Split(Entry(*exam, "Reactivos.cfg"), '\n');
        ASSERT_GE(table.size(), 2u);
        for (const auto& line : table) {
            const auto f = Split(line, '|');
            ASSERT_GE(f.size(), 6u) << line;
            EXPECT_NE(Entry(*exam, f[0]).find("encoding=\"Windows-1252\""), std::string::npos) << f[0];
            EXPECT_TRUE(f[4] == "0" || fs::exists(Folder() / "SKINS" / ("Instruccion" + f[4] + ".png")))
                << line;
        }
        std::set<int> covered;
        int areaCount = 0;
        for (int i = 1;; ++i) {
            const std::string area = areas.ReadString(number, "L" + std::to_string(i), "");
            if (area.empty()) break;
            ++areaCount;
            const auto f = Split(area, ',');
            for (int n = std::stoi(f.at(1)); n <= std::stoi(f.at(2)); ++n) covered.insert(n);
        }
        EXPECT_GE(areaCount, 2);
        EXPECT_EQ(covered.size(), table.size());
        EXPECT_EQ(*covered.rbegin(), int(table.size()));
    }
}

TEST_F(DemoPackages, MediaTheDocumentsNameAreEncipheredInTheMediaPackage) {
    ASSERT_EQ(Result().exitCode, 0) << Result().err;
    auto media = Open("Tesvar3.dat");
    ASSERT_TRUE(media->PasswordValid());
    bool spokenPrompt = false;
    for (const char* exam : {"Tesvar4.dat", "Tesvar5.dat"}) {
        auto fs = Open(exam);
        for (const auto& line : Split(Entry(*fs, "Reactivos.cfg"), '\n')) {
            const std::string doc = Entry(*fs, Split(line, '|')[0]);
            std::vector<std::string> names = Values(doc, "arch_imagen");
            for (const auto& sound : Values(doc, "arch_audio")) names.push_back(sound), spokenPrompt = true;
            for (const auto& name : names) {
                ASSERT_TRUE(media->FileExists(name)) << name;
                std::string bytes = Entry(*media, name);
                const std::string stored = bytes.substr(0, 3);
                DescifraMedia(bytes, claves::ClaveMediaPlana());
                const bool mp3 = bytes.rfind("ID3", 0) == 0 ||
                                 (uint8_t(bytes[0]) == 0xFF && (uint8_t(bytes[1]) & 0xE0) == 0xE0);
                const bool png = bytes.rfind("\x89PNG", 0) == 0;
                EXPECT_TRUE(mp3 || png) << name;
                EXPECT_NE(stored, bytes.substr(0, 3)) << name << " is stored enciphered";
            }
        }
    }
    EXPECT_TRUE(spokenPrompt);
}

// The containers make-demo writes pass the check, whose every rule the
// container's own writer must keep: a stricter check that failed them would
// be wrong, not the files.
TEST_F(DemoPackages, EveryContainerOfTheInstallationPassesTheCheck) {
    int containers = 0;
    for (const auto& item : fs::directory_iterator(Folder())) {
        if (!item.is_regular_file() || ReadFileBytes(item.path()).rfind("AAMVHFSS", 0) != 0) continue;
        ++containers;
        const auto r = RunTool("check " + Quote(item.path()));
        EXPECT_EQ(r.exitCode, 0) << item.path() << "\n" << r.out << r.err;
        EXPECT_EQ(r.out.rfind("OK: ", 0), 0u) << r.out;
    }
    EXPECT_GE(containers, 2);  // the media package and at least one exam package
}

}  // namespace
