#include <gtest/gtest.h>

#include "Claves.h"
#include "TestPaths.h"
#include "UPaquetes.h"
#include "uSimpleCrypt.h"

namespace fs = std::filesystem;
using testsupport::Quote;
using testsupport::ReadFileBytes;
using testsupport::RunTool;
using testsupport::TempDir;
using testsupport::WriteFileBytes;

namespace {

const std::string kPassword = "examen-2026";

const std::string kCalificado =
    "<?xml version=\"1.0\" encoding=\"Windows-1252\" ?><datos><respuestas/>"
    "<CALIFICA><TOTAL>4</TOTAL><CORRECTAS>3</CORRECTAS><CALIFICACION>0.75</CALIFICACION></CALIFICA>"
    "<pantalla/></datos>";

// An exam package made by `pack` from a folder, as the people who prepare
// exams make it. File names on disk are UTF-8; inside the package and its
// item table they are Windows-1252.
fs::path Empaqueta(const TempDir& dir) {
    const fs::path fuente = dir / "fuente";
    fs::create_directories(fuente);
    WriteFileBytes(fuente / "Reactivos.cfg",
                   "R1.xml|1|x|S|2|0\r\n"
                   "Canci\xF3n.xml|7|x|N|0\r\n"
                   "R3.xml|3|x|S|0|0||\r\n");
    WriteFileBytes(fuente / "R1.xml",
                   "<?xml version=\"1.0\" encoding=\"Windows-1252\" ?><datos><respuestas/></datos>");
    WriteFileBytes(fuente / "Canci\xC3\xB3n.xml", kCalificado);
    WriteFileBytes(fuente / "R3.xml", "<datos/>");
    const fs::path paquete = dir / "Tesvar4.dat";
    const auto r = RunTool("pack " + Quote(paquete) + " " + Quote(fuente) + " --password " + kPassword);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    return paquete;
}

// What an examinee leaves behind after answering items 2 and 3.
fs::path Responde(const fs::path& paquete, const fs::path& estado) {
    TFPaquetes p;
    const std::string imagen = ReadFileBytes(paquete);
    EXPECT_TRUE(p.OpenPackage(&imagen, kPassword));
    EXPECT_TRUE(p.StoreItemStatus(2, "2"));
    EXPECT_TRUE(p.StoreItemScore(2, "0.75"));
    EXPECT_TRUE(p.StoreItem(kCalificado, 2));
    EXPECT_TRUE(p.StoreItemStatus(3, "1"));
    EXPECT_TRUE(p.StoreItemScore(3, "1"));
    EXPECT_TRUE(p.SavePackage(estado));
    return estado;
}

}  // namespace

TEST(PackageTool, PackedPackageOpensTakesAnswersAndReopens) {
    TempDir dir;
    const fs::path estado = Responde(Empaqueta(dir), dir / "F1001.dat");
    const auto r = RunTool("items " + Quote(estado) + " --password " + kPassword);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out,
              "1\tR1.xml\t1\tS\t2\t0\t0\n"
              "2\tCanción.xml\t7\tN\t0\t2\t0.75\n"
              "3\tR3.xml\t3\tS\t0\t1\t1\n");
}

TEST(PackageTool, SummaryPrintsTheScoreTable) {
    TempDir dir;
    const fs::path estado = Responde(Empaqueta(dir), dir / "F1001.dat");
    const fs::path areas = dir / "Tesvar_e.dat";
    SaveListCrypt(areas, claves::ClaveFichas(),
                  {"[1]", "L1=Ciencias,0,0,0", "L2=Matem&aacute;ticas,1,2,0", "L3=Espa\xF1ol,3,3,0", "[2]",
                   "L1=Otra,1,3,0"});

    auto r = RunTool("summary " + Quote(estado) + " " + Quote(areas) + " 1 --password " + kPassword);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(r.out.find("<td>&nbsp;&nbsp;Matem&aacute;ticas</td><td>0.75</td>"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("<td>&nbsp;&nbsp;Español</td><td>1.00</td>"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("<td><B>1.75</B></td>"), std::string::npos) << r.out;

    r = RunTool("summary " + Quote(estado) + " " + Quote(areas) + " 1 --text --password " + kPassword);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out,
              "Área y asignatura                       Calificación (puntos)\n"
              "Ciencias\n"
              "  Matemáticas                           0.75\n"
              "  Español                               1.00\n"
              "Total                                   1.75\n");
}

TEST(PackageTool, ResultsGiveOneRowPerExamineeAndItem) {
    TempDir dir;
    const fs::path paquete = Empaqueta(dir);
    const fs::path uno = Responde(paquete, dir / "F1001.dat");
    fs::copy_file(paquete, dir / "F1002.dat");

    auto r = RunTool("results " + Quote(uno) + " " + Quote(dir / "F1002.dat") + " --password " + kPassword);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out,
              "ficha,item,entry,type,status,score,total,correct\n"
              "1001,1,R1.xml,1,0,0,,\n"
              "1001,2,Canción.xml,7,2,0.75,4,3\n"
              "1001,3,R3.xml,3,1,1,,\n"
              "1002,1,R1.xml,1,0,0,,\n"
              "1002,2,Canción.xml,7,0,0,4,3\n"
              "1002,3,R3.xml,3,0,0,,\n");

    r = RunTool("results " + Quote(uno) + " --json --password " + kPassword);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(
        r.out.find("{\"ficha\": \"1001\", \"item\": \"2\", \"entry\": \"Canción.xml\", \"type\": \"7\", "
                   "\"status\": \"2\", \"score\": \"0.75\", \"total\": \"4\", \"correct\": \"3\"}"),
        std::string::npos)
        << r.out;
}

TEST(PackageTool, DamagedStateFileIsReportedAndLeftAlone) {
    TempDir dir;
    const fs::path danado = dir / "F9.dat";
    WriteFileBytes(danado, std::string(4000, '\x5a'));
    for (const std::string cmd : {"items", "results"}) {
        const auto r = RunTool(cmd + " " + Quote(danado) + " --password " + kPassword);
        EXPECT_EQ(r.exitCode, 1) << cmd;
        EXPECT_NE(r.err.find("not an exam package"), std::string::npos) << r.err;
    }
    EXPECT_EQ(ReadFileBytes(danado), std::string(4000, '\x5a'));
    EXPECT_EQ(RunTool("summary " + Quote(danado)).exitCode, 2);
}

// An item whose document cannot be read keeps its row (status and score come
// from the item table) but is named on stderr, and the run fails.
TEST(PackageTool, ResultsNameAnUnreadableItemAndFail) {
    TempDir dir;
    const fs::path paquete = Empaqueta(dir);
    TFPaquetes p;
    const std::string imagen = ReadFileBytes(paquete);
    ASSERT_TRUE(p.OpenPackage(&imagen, kPassword));
    ASSERT_TRUE(p.StoreItem("", 3));  // an emptied document reads as none
    ASSERT_TRUE(p.SavePackage(dir / "F1.dat"));
    const auto r = RunTool("results " + Quote(dir / "F1.dat") + " --password " + kPassword);
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.err.find("item 3 (R3.xml)"), std::string::npos) << r.err;
    EXPECT_NE(r.out.find("1,3,R3.xml,3,"), std::string::npos) << r.out;
}

// A disk that fills during unpack: the entry that does not fit is named,
// the run fails, and no short or temporary file is left.
TEST(PackageTool, UnpackOnAFullDiskNamesTheEntryAndLeavesNoPartialFile) {
    TempDir dir;
    const fs::path fuente = dir / "fuente";
    fs::create_directories(fuente);
    WriteFileBytes(fuente / "chico.txt", "chico");
    WriteFileBytes(fuente / "grande.bin", std::string(256 * 1024, 'g'));
    ASSERT_EQ(RunTool("pack " + Quote(dir / "p.dat") + " " + Quote(fuente) + " --password " + kPassword).exitCode, 0);
    // The file-size limit stands for the full disk; its signal is ignored so
    // that the write fails as it would on a full disk.
    const auto r = testsupport::RunCommand(std::string("trap '' XFSZ; ulimit -f 64; '") + TESVAR_TOOL_PATH +
                                           "' unpack " + Quote(dir / "p.dat") + " " + Quote(dir / "out") +
                                           " --password " + kPassword);
    EXPECT_NE(r.exitCode, 0);
    EXPECT_NE(r.err.find("grande.bin"), std::string::npos) << r.err;
    EXPECT_EQ(ReadFileBytes(dir / "out" / "chico.txt"), "chico");
    std::vector<std::string> nombres;
    for (const auto& e : fs::directory_iterator(dir / "out")) nombres.push_back(e.path().filename().string());
    EXPECT_EQ(nombres, std::vector<std::string>{"chico.txt"});
}
