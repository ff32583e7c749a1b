// The demo installation's list cipher files read back the way the exam
// window reads them: the stamped settings, the roster, the programme list and
// the score areas, with their accented texts in Windows-1252.
#include <gtest/gtest.h>

#include "Claves.h"
#include "MyIniFile.h"
#include "TestPaths.h"
#include "demo_fixture.h"
#include "uSimpleCrypt.h"

namespace fs = std::filesystem;
using namespace testsupport;

namespace {

// Splits at every comma with no quoting and keeps empty fields: "a,,b" gives three fields and ""
// gives one empty field.
std::vector<std::string> Fields(const std::string& line) {
    std::vector<std::string> f;
    size_t start = 0;
    for (size_t comma; (comma = line.find(',', start)) != std::string::npos; start = comma + 1)
        f.push_back(line.substr(start, comma - start));
    f.push_back(line.substr(start));
    return f;
}

class DemoData : public DemoInstalacion {
protected:
    static void SetUpTestSuite() {
        DemoInstalacion::SetUpTestSuite();
        // Selects the compiled key set after the shared make-demo run and before any test reads
        // the demo files.
        claves::UsaClaves(claves::ClavesCompiladas());
    }
    static std::vector<std::string> List(const char* file) {
        std::vector<std::string> lines;
        LoadListCrypt(Folder() / file, claves::ClaveFichas(), lines);
        return lines;
    }
};

TEST_F(DemoData, SettingsCarryTheInstallationStampAndDialogTexts) {
    ASSERT_EQ(Result().exitCode, 0) << Result().err;
    const TMyIniFile ini(Folder() / "Tesvar0.dat", claves::Claves().ClaveInicio);
    EXPECT_EQ(ini.ReadString(claves::SeccionSello(), "SELLO", ""), claves::ValorSello());
    EXPECT_FALSE(ini.ReadString("CONFIGURACION", "INSTITUCION", "").empty());
    for (const char* key : {"TITULO", "FICHA", "NOMBRE", "CARRERA", "INSTRUCCIONES"})
        EXPECT_FALSE(ini.ReadString("INTERFACE", key, "").empty()) << key;
}

TEST_F(DemoData, EveryExamineeBelongsToAListedProgrammeWithScoreAreas) {
    ASSERT_EQ(Result().exitCode, 0) << Result().err;
    const auto roster = List("Tesvar1.dat");
    const auto programmes = List("Tesvar2.dat");
    ASSERT_EQ(roster.size(), 4u);
    ASSERT_EQ(programmes.size(), 3u);
    // The literal is split in two so the "A" after the escape is not read as one more hex digit of
    // it.
    EXPECT_NE(roster[0].find("MAR\xCD"
                             "A"),
              std::string::npos)
        << "names keep their accents in Windows-1252";
    const TMyIniFile areas(Folder() / "Tesvar_e.dat", claves::ClaveFichas());
    for (const auto& line : roster) {
        const auto f = Fields(line);
        ASSERT_EQ(f.size(), 6u) << line;
        bool listed = false;
        // An examinee's fields 2 and 3 must match fields 0 and 2 of one programme line. Field 3
        // also names the Tesvar_e.dat section whose L1 must split into four fields.
        for (const auto& p : programmes) listed |= Fields(p)[0] == f[2] && Fields(p)[2] == f[3];
        EXPECT_TRUE(listed) << line;
        EXPECT_EQ(Fields(areas.ReadString(f[3], "L1", "")).size(), 4u) << "package " << f[3];
    }
}

}  // namespace
