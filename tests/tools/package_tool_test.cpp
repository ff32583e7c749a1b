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
fs::path Empaqueta(const TempDir& dir, const std::string& password = kPassword) {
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
    const auto r = RunTool("pack " + Quote(paquete) + " " + Quote(fuente) + " --password " + Quote(password));
    EXPECT_EQ(r.exitCode, 0) << r.err;
    return paquete;
}

// What an examinee leaves behind after answering items 2 and 3.
fs::path Responde(const fs::path& paquete, const fs::path& estado, const std::string& password = kPassword) {
    TFPaquetes p;
    const std::string imagen = ReadFileBytes(paquete);
    EXPECT_TRUE(p.OpenPackage(&imagen, password));
    EXPECT_TRUE(p.StoreItemStatus(2, "2"));
    EXPECT_TRUE(p.StoreItemScore(2, "0.75"));
    EXPECT_TRUE(p.StoreItem(kCalificado, 2));
    EXPECT_TRUE(p.StoreItemStatus(3, "1"));
    EXPECT_TRUE(p.StoreItemScore(3, "1"));
    EXPECT_TRUE(p.SavePackage(estado));
    return estado;
}

// A program folder whose key file gives the package password.
fs::path InstalacionCon(const fs::path& carpeta, const std::string& password) {
    fs::create_directories(carpeta);
    const claves::TClaves& k = claves::ClavesCompiladas();
    WriteFileBytes(
        carpeta / claves::ArchivoClaves,
        "PACKAGE_PASSWORD=" + claves::ToHex(SimpleEncrypt(password, k.ClaveInicio, k.Cadena)) + "\n");
    return carpeta;
}

// The score areas of packages 1 and 2.
fs::path Areas(const fs::path& archivo) {
    SaveListCrypt(archivo, claves::ClaveFichas(),
                  {"[1]", "L1=Ciencias,0,0,0", "L2=Matem&aacute;ticas,1,2,0", "L3=Espa\xF1ol,3,3,0", "[2]",
                   "L1=Otra,1,3,0"});
    return archivo;
}

}  // namespace

// Without --password, every command that reads a state file takes the
// package password of the installation: the compiled one, or the one of the
// key file in --program-folder. The password itself is never printed.
TEST(PackageTool, StateFileCommandsUseTheInstallationsPasswordWhenNoneIsGiven) {
    TempDir dir;
    const std::string propia = "Escuela-77";
    const fs::path estado = Responde(Empaqueta(dir, propia), dir / "F1001.dat", propia);
    const fs::path areas = Areas(dir / "Tesvar_e.dat");
    const std::string instalacion = " --program-folder " + Quote(InstalacionCon(dir / "programa", propia));
    const std::string e = Quote(estado);
    const std::string comandos[] = {"check " + e,
                                    "ls " + e,
                                    "cat " + e + " R1.xml",
                                    "unpack " + e + " " + Quote(dir / "fuera"),
                                    "items " + e,
                                    "results " + e,
                                    "summary " + e + " " + Quote(areas) + " 1"};
    for (const auto& comando : comandos) {
        SCOPED_TRACE(comando);
        const auto con = RunTool(comando + instalacion);
        EXPECT_EQ(con.exitCode, 0) << con.err;
        // The compiled password is not this installation's.
        const auto sin = RunTool(comando);
        EXPECT_EQ(sin.exitCode, 1);
        EXPECT_TRUE(sin.err.find("wrong password") != std::string::npos ||
                    sin.err.find("not an exam package") != std::string::npos)
            << sin.err;
        for (const auto* r : {&con, &sin}) {
            EXPECT_EQ(r->out.find(propia), std::string::npos);
            EXPECT_EQ(r->err.find(propia), std::string::npos);
        }
    }
    EXPECT_EQ(ReadFileBytes(dir / "fuera" / "R3.xml"), "<datos/>");
    EXPECT_NE(RunTool("check " + e).err.find("installation's package password was tried"), std::string::npos);

    // An installation without a key file: the compiled password.
    TempDir otro;
    const fs::path compilado =
        Responde(Empaqueta(otro, claves::PasswordPaquete()), otro / "F1.dat", claves::PasswordPaquete());
    for (const std::string comando : {"check", "ls", "items"}) {
        const auto r = RunTool(comando + " " + Quote(compilado));
        EXPECT_EQ(r.exitCode, 0) << comando << ": " << r.err;
    }
}

// The package number of summary comes from the examinee's roster record when
// it is not given: the roster beside the state file, the one named with
// --roster, or the program folder's.
TEST(PackageTool, SummaryTakesThePackageNumberFromTheRoster) {
    TempDir dir;
    const fs::path paquete = Empaqueta(dir);
    fs::create_directories(dir / "trabajo");
    fs::create_directories(dir / "programa");
    fs::create_directories(dir / "otro");
    fs::create_directories(dir / "suelto");
    const fs::path estado = Responde(paquete, dir / "trabajo" / "F1001.dat");
    const fs::path areas = Areas(dir / "Tesvar_e.dat");
    SaveListCrypt(dir / "trabajo" / "Tesvar1.dat", claves::ClaveFichas(),
                  {"1000,ANA,BG,1", "1001,LUIS,BT,2"});
    SaveListCrypt(dir / "otro" / "Tesvar1.dat", claves::ClaveFichas(), {"1001,LUIS,BG,1"});
    SaveListCrypt(dir / "programa" / "Tesvar1.dat", claves::ClaveFichas(), {"1001,LUIS,BT,2"});
    fs::copy_file(estado, dir / "suelto" / "F1001.dat");
    fs::copy_file(estado, dir / "trabajo" / "F1009.dat");
    const std::string base = "summary --text --password " + kPassword + " ";
    const std::string a = " " + Quote(areas);
    struct Caso {
        const char* nombre;
        std::string argumentos;
        int salida;
        const char* busca;  // in stdout, or in stderr on failure
    };
    const Caso casos[] = {
        {"roster beside the state file", Quote(estado) + a, 0, "Otra"},
        {"number given wins", Quote(estado) + a + " 1", 0, "Ciencias"},
        {"roster named", Quote(estado) + a + " --roster " + Quote(dir / "otro" / "Tesvar1.dat"), 0,
         "Ciencias"},
        {"program folder's roster",
         Quote(dir / "suelto" / "F1001.dat") + a + " --program-folder " + Quote(dir / "programa"), 0, "Otra"},
        {"not in the roster", Quote(dir / "trabajo" / "F1009.dat") + a, 1, "give PACKAGE_NUMBER"},
        {"no roster at all", Quote(dir / "suelto" / "F1001.dat") + a, 1, "no Tesvar1.dat found"},
        {"missing roster named", Quote(estado) + a + " --roster " + Quote(dir / "nada.dat"), 1,
         "no such roster"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        const auto r = RunTool(base + c.argumentos);
        EXPECT_EQ(r.exitCode, c.salida) << r.err;
        EXPECT_NE((c.salida == 0 ? r.out : r.err).find(c.busca), std::string::npos) << r.out << r.err;
    }
}

// The report written as a PDF page for the school's records.
TEST(PackageTool, SummaryWritesTheReportAsAPdf) {
    TempDir dir;
    const fs::path estado = Responde(Empaqueta(dir), dir / "F1001.dat");
    SaveListCrypt(dir / "Tesvar1.dat", claves::ClaveFichas(), {"1001,LUIS,BT,1"});
    const fs::path pdf = dir / "reporte.pdf";
    WriteFileBytes(pdf, "old");
    const auto r = RunTool("summary " + Quote(estado) + " " + Quote(Areas(dir / "Tesvar_e.dat")) +
                           " --password " + kPassword + " --pdf " + Quote(pdf));
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(r.out.find("<td><B>1.75</B></td>"), std::string::npos)
        << r.out;  // the table still goes to stdout
    const std::string bytes = ReadFileBytes(pdf);
    EXPECT_EQ(bytes.rfind("%PDF-", 0), 0u);
    EXPECT_GT(bytes.size(), 1000u);
    EXPECT_NE(bytes.find("%%EOF"), std::string::npos);

    // A PDF that cannot be written fails the run.
    const auto mal =
        RunTool("summary " + Quote(estado) + " " + Quote(dir / "Tesvar_e.dat") + " 1 --password " +
                kPassword + " --pdf " + Quote(dir / "no-such-folder" / "r.pdf"));
    EXPECT_EQ(mal.exitCode, 1);
    EXPECT_NE(mal.err.find("r.pdf"), std::string::npos) << mal.err;
}

TEST(PackageTool, PackedPackageOpensTakesAnswersAndReopens) {
    TempDir dir;
    const fs::path estado = Responde(Empaqueta(dir), dir / "F1001.dat");
    const auto r = RunTool("items " + Quote(estado) + " --password " + kPassword);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out,
              "item\tentry\ttype\tcalculator\thelp\tstatus\tscore\n"
              "1\tR1.xml\t1\tS\t2\t0\t0\n"
              "2\tCanción.xml\t7\tN\t0\t2\t0.75\n"
              "3\tR3.xml\t3\tS\t0\t1\t1\n");
}

TEST(PackageTool, SummaryPrintsTheScoreTable) {
    TempDir dir;
    const fs::path estado = Responde(Empaqueta(dir), dir / "F1001.dat");
    const fs::path areas = Areas(dir / "Tesvar_e.dat");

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
    ASSERT_EQ(
        RunTool("pack " + Quote(dir / "p.dat") + " " + Quote(fuente) + " --password " + kPassword).exitCode,
        0);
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
