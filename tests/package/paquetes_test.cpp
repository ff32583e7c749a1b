/*
 * Exercises TFPaquetes over password-protected container images built in memory with
 * TSingleFileSystem. A package holds the item table "Reactivos.cfg" and one document per item; the
 * tests open it, read table fields, store documents, statuses and scores, save it to disk and
 * reopen the saved bytes to see what was kept. Further tests cover refusals to open or save, media
 * export into a folder with planted links, recovery of the event log from a damaged page, and the
 * score summary. The Abierto fixture opens the standard package with a fixed clock and a recording
 * notifier.
 */
#include <gtest/gtest.h>

#include <functional>
#include <map>

#include "ArbolArchivos.h"
#include "NumeroTexto.h"
#include "PaginasEntrada.h"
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
    // The container is created with the given password, and each entry is written through a stream
    // opened in create mode.
    TSingleFileSystem contenedor(password);
    for (const auto& [nombre, contenido] : entradas) {
        TMemoryStream fuente(contenido);
        TSFSFileStream(contenedor, nombre, fmSFSCreate).LoadFromStream(fuente);
    }
    // The bytes are copied into a string because OpenPackage and OpenMedia take a pointer to a
    // string.
    const auto bytes = contenedor.ImageBytes();
    return std::string(bytes.begin(), bytes.end());
}

// The content of one entry of an image on disk.
std::string Entrada(const fs::path& archivo, const std::string& nombre) {
    TSingleFileSystem contenedor(kPassword);
    contenedor.LoadFromFile(archivo);
    return TSFSFileStream(contenedor, nombre, fmSFSOpenRead).ReadAll();
}

// R2's line ends in a bare LF and R4's has only four fields, so a save shows whether the table was
// rewritten with CR LF and whether short lines were grown.
const std::string kTabla =
    "R1.xml|1|x|S|2|1|y|0.5\r\n"
    "R2.xml|7|x|N|0\n"
    "R3.xml|3|x|S|0\r\n"
    "R4.xml|5|x|S\r\n";

std::map<std::string, std::string> Paquete() {
    // R3's document is empty, so item 3 exercises a 0-byte entry.
    return {{"Reactivos.cfg", kTabla},
            {"R1.xml", "<datos>uno</datos>"},
            {"R2.xml", "<datos>dos</datos>"},
            {"R3.xml", ""},
            {"R4.xml", "<datos>cuatro</datos>"}};
}

struct Abierto {
    std::string imagen = Imagen(Paquete());
    NotificadorRegistro registro;
    // The clock always answers "10:00:00", keeping any time it supplies fixed.
    TFPaquetes paquetes{[] { return std::string("10:00:00"); }};
    Abierto() {
        // The notifier is attached before opening so any notice raised while opening lands in
        // registro.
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
    // R1's field 5 is "2", read as the help number, and its field 6 is "1", read as the status.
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
        // Item 5 of four names the zero-based index 4.
        EXPECT_STREQ(e.what(), "List index out of bounds (4)");
    }
}

TEST(TFPaquetes, EmptyItemTableGivesEmptyAnswers) {
    const std::string imagen = Imagen({{"otro.txt", "x"}});
    // The image has no "Reactivos.cfg", so the table stays empty and every query answers empty or
    // zero instead of raising, even for item 3.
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
    // The unmodified image is written first, so SavePackage overwrites an existing file.
    WriteFileBytes(archivo, a.imagen);

    // StoreItem replaces item 2's document; StoreItemStatus and StoreItemScore write fields 6 and
    // 8 of the stored table.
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
    // Reopening from the saved bytes shows that the changes reached the file.
    ASSERT_TRUE(otra.OpenPackage(&guardada, kPassword));
    EXPECT_EQ(otra.ItemStatus(3), "2");
    EXPECT_EQ(otra.ItemField(2, 8), "0.75");
    std::string doc;
    ASSERT_TRUE(otra.FetchItem(2, doc));
    EXPECT_EQ(doc, "<datos>respuesta</datos>");
    // Item 4's document was not touched and comes back as packed.
    ASSERT_TRUE(otra.FetchItem(4, doc));
    EXPECT_EQ(doc, "<datos>cuatro</datos>");
    EXPECT_TRUE(a.registro.avisos.empty());
}

TEST(TFPaquetes, SettingAFieldInMemoryLeavesThePackageAlone) {
    Abierto a;
    a.paquetes.SetItemField(4, 6, "1");
    // R4 had no field 5, so the in-memory SetItemField padded it with "0" before putting "1" in
    // field 6.
    EXPECT_EQ(a.paquetes.ItemField(4, 5), "0");
    EXPECT_EQ(a.paquetes.ItemStatus(4), "1");
    TempDir dir;
    ASSERT_TRUE(a.paquetes.SavePackage(dir / "F.dat"));
    // The saved entry equals kTabla byte for byte, bare LF included, so with nothing stored the
    // table entry stays as packed.
    EXPECT_EQ(Entrada(dir / "F.dat", "Reactivos.cfg"), kTabla);
}

TEST(TFPaquetes, FetchAnswersNoForEmptyMissingAndUnknownItems) {
    Abierto a;
    std::string doc = "old";
    // A 0-byte entry counts as absent, and doc is cleared instead of keeping "old".
    EXPECT_FALSE(a.paquetes.FetchItem(3, doc));  // 0-byte entry
    EXPECT_TRUE(doc.empty());
    EXPECT_FALSE(a.paquetes.FetchItem(9, doc));  // no such line

    const std::string sinDocumento = Imagen({{"Reactivos.cfg", "falta.xml|1\r\n"}});
    TFPaquetes p;
    ASSERT_TRUE(p.OpenPackage(&sinDocumento, kPassword));
    // The table names "falta.xml" but the image has no such entry: fetching answers false, while
    // storing raises the container stream's error naming the file.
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
    // A null image, 5000 bytes of junk, an image whose only entry lies in a subfolder and a sound
    // image under another password are all refused.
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
    // The junk refused above leaves the already open package with its four items readable.
    EXPECT_FALSE(a.paquetes.OpenPackage(&basura, kPassword));
    EXPECT_EQ(a.paquetes.ItemCount(), 4);
    EXPECT_EQ(a.paquetes.ItemName(1), "R1.xml");
}

// A state file that did not open must never be overwritten by the image in
// memory, whatever the exam window asks afterwards.
TEST(TFPaquetes, PackageThatDidNotOpenIsNeverSaved) {
    TempDir dir;
    const fs::path archivo = dir / "F77.dat";
    // The first 3000 bytes of a sound image make a damaged package, both on disk and in memory.
    const std::string danado = Imagen(Paquete()).substr(0, 3000);
    WriteFileBytes(archivo, danado);

    NotificadorRegistro registro;
    TFPaquetes p;
    p.SetNotificador(&registro);
    EXPECT_FALSE(p.OpenPackage(&danado, kPassword));
    // Storing into a package that did not open answers false instead of raising.
    EXPECT_FALSE(p.StoreItem("<datos/>", 1));
    EXPECT_FALSE(p.StoreItemStatus(1, "1"));
    EXPECT_THROW(p.SavePackage(archivo), PaqueteNoAbierto);
    ASSERT_EQ(registro.avisos.size(), 1u);
    EXPECT_EQ(registro.avisos[0].tipo, TipoAviso::Error);
    // rfind from position 0 tests that the text starts with the prefix.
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
    // A missing target folder answers false without raising and without a notice, unlike saving a
    // package that did not open.
    EXPECT_FALSE(a.paquetes.SavePackage(dir / "no-existe" / "F1.dat"));
    EXPECT_TRUE(a.registro.avisos.empty());
}

TEST(TFPaquetes, ExportMediaKeepsFilesAlreadyThere) {
    TFPaquetes p;
    TempDir dir;
    // With no media opened there is nothing to export, so the answer is false.
    EXPECT_FALSE(p.ExportMedia(dir.path()));
    const std::string media = Imagen({{"foto.png", "nueva"}, {"audio/a1.mp3", "sonido"}});
    ASSERT_TRUE(p.OpenMedia(&media, kPassword));
    WriteFileBytes(dir / "foto.png", "vieja");
    ASSERT_TRUE(p.ExportMedia(dir.path()));
    // An existing regular file keeps its old content, while the missing subfolder "audio" is
    // created for a1.mp3.
    EXPECT_EQ(ReadFileBytes(dir / "foto.png"), "vieja");
    EXPECT_EQ(ReadFileBytes(dir / "audio" / "a1.mp3"), "sonido");
}

// The media folder belongs to the examinee: a link he plants where the
// export writes is replaced by the media file, and its target is untouched.
TEST(TFPaquetes, ExportMediaReplacesPlantedLinksAndNeverWritesThroughThem) {
    const std::string media = Imagen({{"foto.png", "nueva"}, {"audio/a1.mp3", "sonido"}});
    const struct {
        const char* caso;
        // Plants the link below `medios`; `fuera` is a folder outside it.
        std::function<void(const fs::path& medios, const fs::path& fuera)> planta;
    } casos[] = {
        {"a link under a media name to a file outside",
         [](const fs::path& m, const fs::path& f) { fs::create_symlink(f / "ajeno.txt", m / "foto.png"); }},
        {"a link to an outside file of the media file's size (kept as if exported)",
         [](const fs::path& m, const fs::path& f) {
             // "12345" has the five bytes of "nueva", so a size match alone must not make the
             // export take the link for a file already exported.
             WriteFileBytes(f / "cinco.txt", "12345");
             fs::create_symlink(f / "cinco.txt", m / "foto.png");
         }},
        {"a dangling link under a media name",
         [](const fs::path& m, const fs::path& f) { fs::create_symlink(f / "no-existe", m / "foto.png"); }},
        {"a link in place of a media subfolder",
         [](const fs::path& m, const fs::path& f) { fs::create_directory_symlink(f, m / "audio"); }},
        {"the media folder itself a link to an outside folder",
         [](const fs::path& m, const fs::path& f) {
             fs::remove(m);
             fs::create_directory_symlink(f, m);
         }},
        {"a link to another media file of the folder",
         [](const fs::path& m, const fs::path&) {
             fs::create_directories(m / "audio");
             WriteFileBytes(m / "audio" / "a1.mp3", "sonido");
             // After the export foto.png must hold "nueva", not the "sonido" of the file the link
             // pointed to.
             fs::create_symlink(m / "audio" / "a1.mp3", m / "foto.png");
         }},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        TempDir raiz;
        const fs::path medios = raiz / "DATOS_TEMP", fuera = raiz / "fuera";
        fs::create_directories(medios);
        fs::create_directories(fuera);
        WriteFileBytes(fuera / "ajeno.txt", "no se toca");
        c.planta(medios, fuera);
        // The listing taken before the export is compared afterwards, so any file written, created
        // or removed outside the media folder shows up.
        const auto antes = testsupport::ListaArbol(fuera);

        TFPaquetes p;
        ASSERT_TRUE(p.OpenMedia(&media, kPassword));
        ASSERT_NO_THROW(p.ExportMedia(medios));

        EXPECT_FALSE(fs::is_symlink(medios));
        EXPECT_FALSE(fs::is_symlink(medios / "foto.png"));
        EXPECT_FALSE(fs::is_symlink(medios / "audio"));
        EXPECT_EQ(ReadFileBytes(medios / "foto.png"), "nueva");
        EXPECT_EQ(ReadFileBytes(medios / "audio" / "a1.mp3"), "sonido");
        EXPECT_EQ(testsupport::ListaArbol(fuera), antes) << "the outside folder is untouched";
    }
}

namespace {

// The time of the visit sections that lie wholly outside the damaged byte
// ranges of the log text, from their header to the end of their TIEMPO line.
int64_t TiempoFueraDe(const std::string& texto, const std::vector<std::pair<int64_t, int64_t>>& danados) {
    // Each section runs from its "[SECUENCIA_" header to the CR LF ending its TIEMPO line and is
    // dropped when this half-open span overlaps any damaged range: a section at bytes 100 to 180
    // overlaps [0, 500) and is dropped, one at 600 to 680 is added.
    int64_t total = 0;
    for (auto p = texto.find("[SECUENCIA_"); p != std::string::npos; p = texto.find("[SECUENCIA_", p + 1)) {
        const auto t = texto.find("TIEMPO=", p);
        const auto fin = texto.find("\r\n", t) + 2;
        bool tocada = false;
        for (const auto& [a, b] : danados)
            tocada = tocada || (static_cast<int64_t>(p) < b && a < static_cast<int64_t>(fin));
        // The number starts 7 characters after the start of "TIEMPO=", its length, and ends before
        // the CR LF.
        if (!tocada) total += std::stoll(texto.substr(t + 7, fin - 2 - (t + 7)));
    }
    return total;
}

}  // namespace

// A damaged page of the event log (a flipped byte fails its checksum) costs
// the sections on it, not the whole clock; and the next save writes the log
// back whole and sound, so later sittings read it without damage.
TEST(TFPaquetes, ADamagedLogPageCostsOnlyItsSectionsAndTheLogIsWrittenBackSound) {
    RegistrosExamen registros([] { return std::string("10:00:00"); });
    int64_t total = 0;
    // Visit n is logged with n seconds, so the whole log sums to 3240 seconds over the 80 visits.
    for (int n = 1; n <= 80; ++n) {
        registros.LogItemVisit(n, "R" + std::to_string(n) + ".xml", "VER", "F1", "2+2=4", "SI", "C", n);
        total += n;
    }
    const std::string texto = registros.Eventos().Text();
    auto entradas = Paquete();
    entradas["Secuencia.txt"] = texto;
    const std::string sana = Imagen(entradas);
    // The helper gives where each data page of Secuencia.txt lies in the image and how many log
    // bytes one page holds.
    const auto entrada = testsupport::PaginasDeEntrada(sana, kPassword, "Secuencia.txt");
    const auto& paginas = entrada.datos;
    const int64_t d = entrada.tamanoDatos;
    ASSERT_GE(paginas.size(), 3u) << "the log spans several pages";
    const std::size_t ultima = paginas.size() - 1;

    // Flips the lowest bit of the byte 132 bytes into the page.
    const auto byteDeDatos = [](std::string& img, uint64_t pagina) { img[pagina + 32 + 100] ^= 0x01; };
    // Flips one bit of the byte 4 bytes into the page, the case named a checksum flip.
    const auto sumaDeControl = [](std::string& img, uint64_t pagina) { img[pagina + 4] ^= 0x40; };
    const auto ceros = [](std::string& img, uint64_t pagina) {
        std::fill(img.begin() + static_cast<std::ptrdiff_t>(pagina),
                  img.begin() + static_cast<std::ptrdiff_t>(pagina + 4096), '\0');
    };
    const struct {
        const char* caso;
        std::vector<std::size_t> danadas;  // indexes of the log's data pages
        std::function<void(std::string&, uint64_t)> dana;
    } casos[] = {
        {"a byte flipped in the first page", {0}, byteDeDatos},
        {"a byte flipped in a middle page", {1}, byteDeDatos},
        {"a byte flipped in the last page", {ultima}, byteDeDatos},
        {"a page's checksum flipped", {1}, sumaDeControl},
        {"a page zeroed, header and all", {1}, ceros},
        {"the first and the last page", {0, ultima}, byteDeDatos},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        std::string imagen = sana;
        std::vector<std::pair<int64_t, int64_t>> rangos;
        for (std::size_t k : c.danadas) {
            c.dana(imagen, paginas[k]);
            // Data page k holds log bytes k*d up to (k+1)*d, the range whose sections
            // TiempoFueraDe leaves out.
            rangos.emplace_back(static_cast<int64_t>(k) * d, static_cast<int64_t>(k + 1) * d);
        }
        TFPaquetes p;
        ASSERT_TRUE(p.OpenPackage(&imagen, kPassword));
        const int64_t segundos = ResumeSesiones(p.Registros().Eventos()).segundos;
        EXPECT_EQ(segundos, TiempoFueraDe(texto, rangos));
        EXPECT_GT(segundos, 0);
        // Losing some sections but not all puts the time strictly between 0 and the full 3240.
        EXPECT_LT(segundos, total);

        ASSERT_TRUE(p.StoreRegistros(p.Registros().Eventos().Text()));
        const auto bytes = p.Paquete()->ImageBytes();
        TSingleFileSystem nueva(kPassword);
        // A fresh container must read the rewritten entry without raising, get the in-memory text
        // with no kLineaIlegible in it, and parse it back to the same seconds.
        nueva.LoadFromBytes(std::vector<uint8_t>(bytes.begin(), bytes.end()));
        std::string leido;
        ASSERT_NO_THROW(leido = TSFSFileStream(nueva, "Secuencia.txt", fmSFSOpenRead).ReadAll());
        EXPECT_EQ(leido, p.Registros().Eventos().Text());
        EXPECT_EQ(leido.find(kLineaIlegible), std::string::npos);
        TextoIni relectura;
        relectura.Carga(leido);
        EXPECT_EQ(ResumeSesiones(relectura).segundos, segundos);
    }
}

TEST(TFPaquetes, ScoreSummaryTakesTheStoredScores) {
    Abierto a;
    ASSERT_TRUE(a.paquetes.StoreItemScore(3, "1.25"));
    std::vector<std::string> areas = {"A,1,2,0", "B,3,4,0"};
    const std::string html = a.paquetes.ScoreSummary(areas);
    // The last field of each area line is filled: A gets 0.5, R1's score in the table, and B gets
    // 1.25, the score just stored for item 3; the HTML shows their sum 1.75 in bold.
    EXPECT_EQ(areas, (std::vector<std::string>{"A,1,2,0.5", "B,3,4,1.25"}));
    EXPECT_NE(html.find("<td><B>1.75</B></td>"), std::string::npos);
}
