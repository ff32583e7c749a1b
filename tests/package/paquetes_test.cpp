#include <gtest/gtest.h>

#include <map>

#include "NumeroTexto.h"
#include "TSFSFileStream.h"
#include "TSingleFileSystem.h"
#include "TestPaths.h"
#include "UPaquetes.h"

namespace fs = std::filesystem;
using testsupport::ReadFileBytes;
using testsupport::TempDir;
using testsupport::WriteFileBytes;

namespace {

const std::string kPassword = "clave-de-prueba";

// A container image holding the given entries ("folder/name" makes folders).
std::string Imagen(const std::map<std::string, std::string>& entradas,
                   const std::string& password = kPassword) {
    TSingleFileSystem contenedor(password);
    for (const auto& [nombre, contenido] : entradas) {
        TMemoryStream fuente(contenido);
        TSFSFileStream(contenedor, nombre, fmSFSCreate).LoadFromStream(fuente);
    }
    const auto bytes = contenedor.ImageBytes();
    return std::string(bytes.begin(), bytes.end());
}

// The content of one entry of an image on disk.
std::string Entrada(const fs::path& archivo, const std::string& nombre) {
    TSingleFileSystem contenedor(kPassword);
    contenedor.LoadFromFile(archivo);
    return TSFSFileStream(contenedor, nombre, fmSFSOpenRead).ReadAll();
}

const std::string kTabla =
    "R1.xml|1|x|S|2|1|y|0.5\r\n"
    "R2.xml|7|x|N|0\n"
    "R3.xml|3|x|S|0\r\n"
    "R4.xml|5|x|S\r\n";

std::map<std::string, std::string> Paquete() {
    return {{"Reactivos.cfg", kTabla},
            {"R1.xml", "<datos>uno</datos>"},
            {"R2.xml", "<datos>dos</datos>"},
            {"R3.xml", ""},
            {"R4.xml", "<datos>cuatro</datos>"}};
}

struct Abierto {
    std::string imagen = Imagen(Paquete());
    NotificadorRegistro registro;
    TFPaquetes paquetes{[] { return std::string("10:00:00"); }};
    Abierto() {
        paquetes.SetNotificador(&registro);
        EXPECT_TRUE(paquetes.OpenPackage(&imagen, kPassword));
    }
};

}  // namespace

TEST(TFPaquetes, ReadsTheItemTable) {
    Abierto a;
    auto& p = a.paquetes;
    ASSERT_EQ(p.ItemCount(), 4);
    EXPECT_EQ(p.ItemName(2), "R2.xml");
    EXPECT_EQ(p.ItemType(2), 7);
    EXPECT_EQ(p.ItemHelpNumber(1), 2);
    EXPECT_EQ(p.ItemField(1, 4), "S");
    EXPECT_EQ(p.ItemStatus(1), "1");
    // a line of five fields has status "0", and so has its field 6
    EXPECT_EQ(p.ItemStatus(3), "0");
    EXPECT_EQ(p.ItemField(3, 6), "0");
    EXPECT_EQ(p.ItemField(4, 5), "0");
    EXPECT_THROW(p.ItemHelpNumber(4), numtext::ConversionError);  // field 5 missing is not a number
    try {
        p.ItemName(5);
        ADD_FAILURE();
    } catch (const ListIndexError& e) {
        EXPECT_STREQ(e.what(), "List index out of bounds (4)");
    }
}

TEST(TFPaquetes, EmptyItemTableGivesEmptyAnswers) {
    const std::string imagen = Imagen({{"otro.txt", "x"}});
    TFPaquetes p;
    ASSERT_TRUE(p.OpenPackage(&imagen, kPassword));
    EXPECT_EQ(p.ItemCount(), 0);
    EXPECT_EQ(p.ItemName(3), "");
    EXPECT_EQ(p.ItemType(3), 0);
    EXPECT_EQ(p.ItemHelpNumber(3), 0);
    EXPECT_EQ(p.ItemStatus(3), "");
    EXPECT_EQ(p.ItemField(3, 2), "");
}

TEST(TFPaquetes, StoredItemsStatusesAndScoresSurviveSaveAndReopen) {
    Abierto a;
    auto& p = a.paquetes;
    TempDir dir;
    const fs::path archivo = dir / "F123.dat";
    WriteFileBytes(archivo, a.imagen);

    ASSERT_TRUE(p.StoreItem("<datos>respuesta</datos>", 2));
    ASSERT_TRUE(p.StoreItemStatus(3, "2"));
    ASSERT_TRUE(p.StoreItemScore(2, "0.75"));
    p.SetItemField(4, 6, "1");  // in memory only
    ASSERT_TRUE(p.SavePackage(archivo));

    // every line of the table is written, each ending with CR LF; the line of
    // five fields grew a sixth, the one changed in memory only was not stored
    EXPECT_EQ(Entrada(archivo, "Reactivos.cfg"),
              "R1.xml|1|x|S|2|1|y|0.5\r\nR2.xml|7|x|N|0|||0.75\r\nR3.xml|3|x|S|0|2\r\nR4.xml|5|x|S\r\n");

    TFPaquetes otra;
    const std::string guardada = ReadFileBytes(archivo);
    ASSERT_TRUE(otra.OpenPackage(&guardada, kPassword));
    EXPECT_EQ(otra.ItemStatus(3), "2");
    EXPECT_EQ(otra.ItemField(2, 8), "0.75");
    std::string doc;
    ASSERT_TRUE(otra.FetchItem(2, doc));
    EXPECT_EQ(doc, "<datos>respuesta</datos>");
    ASSERT_TRUE(otra.FetchItem(4, doc));
    EXPECT_EQ(doc, "<datos>cuatro</datos>");
    EXPECT_TRUE(a.registro.avisos.empty());
}

TEST(TFPaquetes, SettingAFieldInMemoryLeavesThePackageAlone) {
    Abierto a;
    a.paquetes.SetItemField(4, 6, "1");
    EXPECT_EQ(a.paquetes.ItemField(4, 5), "0");
    EXPECT_EQ(a.paquetes.ItemStatus(4), "1");
    TempDir dir;
    ASSERT_TRUE(a.paquetes.SavePackage(dir / "F.dat"));
    EXPECT_EQ(Entrada(dir / "F.dat", "Reactivos.cfg"), kTabla);
}

TEST(TFPaquetes, FetchAnswersNoForEmptyMissingAndUnknownItems) {
    Abierto a;
    std::string doc = "old";
    EXPECT_FALSE(a.paquetes.FetchItem(3, doc));  // 0-byte entry
    EXPECT_TRUE(doc.empty());
    EXPECT_FALSE(a.paquetes.FetchItem(9, doc));  // no such line

    const std::string sinDocumento = Imagen({{"Reactivos.cfg", "falta.xml|1\r\n"}});
    TFPaquetes p;
    ASSERT_TRUE(p.OpenPackage(&sinDocumento, kPassword));
    EXPECT_FALSE(p.FetchItem(1, doc));
    try {
        p.StoreItem("<datos/>", 1);
        ADD_FAILURE();
    } catch (const std::exception& e) {
        EXPECT_STREQ(e.what(), "TSFSUserFileStream.Create - unable to open file \"falta.xml\"");
    }
}

TEST(TFPaquetes, OpeningAnswersNoForWhatIsNotAPackageWithFiles) {
    TFPaquetes p;
    EXPECT_FALSE(p.OpenPackage(nullptr, kPassword));
    const std::string basura(5000, 'z');
    EXPECT_FALSE(p.OpenPackage(&basura, kPassword));
    const std::string soloCarpetas = Imagen({{"sub/R1.xml", "x"}});
    EXPECT_FALSE(p.OpenPackage(&soloCarpetas, kPassword));
    EXPECT_FALSE(p.OpenMedia(&soloCarpetas, kPassword));
    const std::string buena = Imagen(Paquete());
    EXPECT_FALSE(p.OpenPackage(&buena, "otra-clave"));
    EXPECT_EQ(p.ItemCount(), 0);

    // a failed reopening keeps the item table that was loaded
    Abierto a;
    EXPECT_FALSE(a.paquetes.OpenPackage(&basura, kPassword));
    EXPECT_EQ(a.paquetes.ItemCount(), 4);
    EXPECT_EQ(a.paquetes.ItemName(1), "R1.xml");
}

// A state file that did not open must never be overwritten by the image in
// memory, whatever the exam window asks afterwards.
TEST(TFPaquetes, PackageThatDidNotOpenIsNeverSaved) {
    TempDir dir;
    const fs::path archivo = dir / "F77.dat";
    const std::string danado = Imagen(Paquete()).substr(0, 3000);
    WriteFileBytes(archivo, danado);

    NotificadorRegistro registro;
    TFPaquetes p;
    p.SetNotificador(&registro);
    EXPECT_FALSE(p.OpenPackage(&danado, kPassword));
    EXPECT_FALSE(p.StoreItem("<datos/>", 1));
    EXPECT_FALSE(p.StoreItemStatus(1, "1"));
    EXPECT_THROW(p.SavePackage(archivo), PaqueteNoAbierto);
    ASSERT_EQ(registro.avisos.size(), 1u);
    EXPECT_EQ(registro.avisos[0].tipo, TipoAviso::Error);
    EXPECT_EQ(registro.avisos[0].texto.rfind("Error al Grabar archivo ", 0), 0u);
    EXPECT_EQ(ReadFileBytes(archivo), danado);

    TFPaquetes nunca;
    EXPECT_THROW(nunca.SavePackage(archivo), PaqueteNoAbierto);
    EXPECT_EQ(ReadFileBytes(archivo), danado);

    // nor is a sound package opened with a wrong password
    const std::string buena = Imagen(Paquete());
    WriteFileBytes(archivo, buena);
    TFPaquetes ajena;
    EXPECT_FALSE(ajena.OpenPackage(&buena, "otra-clave"));
    EXPECT_THROW(ajena.SavePackage(archivo), PaqueteNoAbierto);
    EXPECT_EQ(ReadFileBytes(archivo), buena);
}

TEST(TFPaquetes, SaveIntoAMissingFolderAnswersNo) {
    Abierto a;
    TempDir dir;
    EXPECT_FALSE(a.paquetes.SavePackage(dir / "no-existe" / "F1.dat"));
    EXPECT_TRUE(a.registro.avisos.empty());
}

TEST(TFPaquetes, ExportMediaKeepsFilesAlreadyThere) {
    TFPaquetes p;
    TempDir dir;
    EXPECT_FALSE(p.ExportMedia(dir.path()));
    const std::string media = Imagen({{"foto.png", "nueva"}, {"audio/a1.mp3", "sonido"}});
    ASSERT_TRUE(p.OpenMedia(&media, kPassword));
    WriteFileBytes(dir / "foto.png", "vieja");
    ASSERT_TRUE(p.ExportMedia(dir.path()));
    EXPECT_EQ(ReadFileBytes(dir / "foto.png"), "vieja");
    EXPECT_EQ(ReadFileBytes(dir / "audio" / "a1.mp3"), "sonido");
}

TEST(TFPaquetes, ScoreSummaryTakesTheStoredScores) {
    Abierto a;
    ASSERT_TRUE(a.paquetes.StoreItemScore(3, "1.25"));
    std::vector<std::string> areas = {"A,1,2,0", "B,3,4,0"};
    const std::string html = a.paquetes.ScoreSummary(areas);
    EXPECT_EQ(areas, (std::vector<std::string>{"A,1,2,0.5", "B,3,4,1.25"}));
    EXPECT_NE(html.find("<td><B>1.75</B></td>"), std::string::npos);
}
