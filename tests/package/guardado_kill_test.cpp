// Kills a process that saves an examinee's state file without pause (item
// document, status and score, then SavePackage, as an item switch does) at
// random moments, hundreds of times, most of them in the middle of a
// journaled commit. After every kill the file must open (a hot journal
// rolled back first), pass the container check, and hold every save that
// answered true; the save cut short may be there or not.
#include <gtest/gtest.h>

#include <csignal>
#include <fcntl.h>
#include <fstream>
#include <map>
#include <random>
#include <sstream>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include "SfsCheck.h"
#include "SfsJournal.h"
#include "TSFSFileStream.h"
#include "TSingleFileSystem.h"
#include "TestPaths.h"
#include "UPaquetes.h"

namespace fs = std::filesystem;

namespace {

const std::string kPassword = "clave-kill";
constexpr int kItems = 12;

// The document the saver stores for `item` at save number `vuelta`: sizes
// from 6 to 46 KB, so pages are taken, freed and the image grows and is cut.
std::string Documento(int item, long vuelta) {
    const std::size_t size = (6 + static_cast<std::size_t>((vuelta * 7919 + item * 31) % 41)) * 1024;
    std::string doc = "<datos item=\"" + std::to_string(item) + "\" vuelta=\"" + std::to_string(vuelta) + "\">";
    uint32_t x = static_cast<uint32_t>(vuelta * 2654435761u + static_cast<uint32_t>(item));
    while (doc.size() < size) {
        x = x * 1103515245u + 12345u;
        doc += static_cast<char>('a' + (x >> 16) % 26);
    }
    return doc;
}

void Escribe(TSingleFileSystem& fs, const std::string& nombre, const std::string& contenido) {
    TMemoryStream fuente(contenido);
    TSFSFileStream(fs, nombre, fmSFSCreate).LoadFromStream(fuente);
}

// A line in the saver's log. No flush to disk is needed: a killed process's
// writes stay in the system's cache.
void Anota(int fd, const std::string& linea) {
    const std::string l = linea + "\n";
    (void)!::write(fd, l.data(), l.size());
}

// The saver: runs in a child process until it is killed.
[[noreturn]] void Guarda(const fs::path& archivo, const fs::path& log, long desde) {
    const int fd = ::open(log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    TFPaquetes paquetes;
    if (!paquetes.OpenStateFile(archivo, kPassword)) ::_exit(3);
    for (long vuelta = desde;; ++vuelta) {
        const int item = static_cast<int>(vuelta % kItems) + 1;
        Anota(fd, "P " + std::to_string(item) + " " + std::to_string(vuelta));
        paquetes.StoreItem(Documento(item, vuelta), item);
        paquetes.StoreItemStatus(item, "1");
        paquetes.StoreItemScore(item, std::to_string(vuelta));
        const bool ok = paquetes.SavePackage(archivo);
        const bool diario = paquetes.Paquete()->LastCommitJournaled();
        Anota(fd, std::string(ok ? "D " : "F ") + std::to_string(item) + " " + std::to_string(vuelta) +
                      (diario ? " J" : " W"));
    }
}

}  // namespace

TEST(GuardadoKill, KilledDuringJournaledCommitsEverySavedAnswerStays) {
    testsupport::TempDir dir;
    const fs::path archivo = dir / "F1.dat";
    const fs::path log = dir / "log";
    {
        TSingleFileSystem fs(kPassword);
        std::string tabla;
        for (int n = 1; n <= kItems; ++n) {
            tabla += "R" + std::to_string(n) + ".xml|1|x|S|0|0||\r\n";
            Escribe(fs, "R" + std::to_string(n) + ".xml", Documento(n, 0));
        }
        Escribe(fs, "Reactivos.cfg", tabla);
        fs.SaveToFile(archivo);
    }
    std::map<int, long> guardado;                         // the last save that answered true
    for (int n = 1; n <= kItems; ++n) guardado[n] = 0;
    long siguiente = kItems;  // the next child starts where the last one stopped
    std::mt19937 azar(4242);
    const int kMuertes = 150;
    int calientes = 0, porHerramienta = 0;
    long diarios = 0, enteros = 0;
    for (int k = 0; k < kMuertes; ++k) {
        const pid_t hijo = ::fork();
        ASSERT_GE(hijo, 0);
        if (hijo == 0) Guarda(archivo, log, siguiente);
        std::this_thread::sleep_for(std::chrono::microseconds(10000 + azar() % 50000));
        ::kill(hijo, SIGKILL);
        int estado = 0;
        ::waitpid(hijo, &estado, 0);
        ASSERT_TRUE(WIFSIGNALED(estado)) << "the saver ended by itself, status " << estado;

        // What the log says: every save that answered true, and the one in
        // flight (P without its D) that may or may not be on disk.
        std::map<int, long> enVuelo;
        {
            std::ifstream in(log);
            std::string linea;
            while (std::getline(in, linea)) {
                std::istringstream l(linea);
                char marca = 0;
                int item = 0;
                long vuelta = 0;
                std::string modo;
                if (!(l >> marca >> item >> vuelta)) continue;
                l >> modo;
                siguiente = std::max(siguiente, vuelta + 1);
                if (marca == 'P') enVuelo[item] = vuelta;
                if (marca == 'D') {
                    guardado[item] = vuelta;
                    enVuelo.erase(item);
                    (modo == "J" ? diarios : enteros)++;
                }
            }
        }
        std::ofstream(log, std::ios::trunc);  // this child's lines are read

        const bool caliente = sfs::ReadHotJournal(archivo).has_value();
        calientes += caliente;
        if ((caliente && porHerramienta < 12) || k % 30 == 0) {
            // The tool, as an operator would run it on the file as found.
            const auto r = testsupport::RunTool("check " + testsupport::Quote(archivo) + " --password " + kPassword);
            EXPECT_EQ(r.exitCode, 0) << "kill " << k << "\n" << r.out << r.err;
            EXPECT_EQ(r.out.find("hot journal") != std::string::npos, caliente) << r.out;
            ++porHerramienta;
        }
        TFPaquetes paquetes;
        ASSERT_TRUE(paquetes.OpenStateFile(archivo, kPassword)) << "kill " << k;
        EXPECT_FALSE(sfs::ReadHotJournal(archivo)) << "opening must roll the journal back";
        const auto problemas = CheckContainer(*paquetes.Paquete());
        EXPECT_TRUE(problemas.empty()) << "kill " << k << ": " << (problemas.empty() ? "" : problemas[0]);
        for (int item = 1; item <= kItems; ++item) {
            std::string documento;
            ASSERT_TRUE(paquetes.FetchItem(item, documento)) << "kill " << k << ", item " << item;
            const bool viejo = documento == Documento(item, guardado[item]);
            const bool nuevo = enVuelo.count(item) && documento == Documento(item, enVuelo[item]);
            EXPECT_TRUE(viejo || nuevo) << "kill " << k << ", item " << item << " lost save " << guardado[item];
            const std::string puntaje = paquetes.ItemField(item, 8);
            EXPECT_TRUE(puntaje == std::to_string(guardado[item]) || guardado[item] == 0 ||
                        (enVuelo.count(item) && puntaje == std::to_string(enVuelo[item])))
                << "kill " << k << ", item " << item << " score " << puntaje;
            if (nuevo) guardado[item] = enVuelo[item];
        }
        if (::testing::Test::HasFailure()) break;
    }
    std::cout << kMuertes << " kills, " << calientes << " in the middle of a commit (hot journal), "
              << porHerramienta << " checked by tesvar-tool, " << diarios << " journaled saves, " << enteros
              << " whole-file saves\n";
    // Each child's first save after opening is already journaled.
    EXPECT_EQ(enteros, 0);
    EXPECT_GT(diarios, 0);
    EXPECT_GT(calientes, kMuertes / 10);
}
