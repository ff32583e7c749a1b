// The storage side of one item switch (a 50 KB answered document stored
// back, the item's status and score in the item table, then the state file
// made durable) for state files of 1, 5 and 20 MiB, three ways side by side:
//   Journaled  - SavePackage on a package bound to its file: the changed
//                pages under a rollback journal;
//   WholeFile  - the same changes, then the whole image by a durable replace
//                (temporary file, flush, rename, folder flush), as every
//                switch did before;
//   SQLite     - one 50 KB blob and two small columns of one row updated in
//                a transaction, rollback journal in DELETE mode,
//                synchronous=FULL, on a database of the same size.
// Every run alternates between two documents, so each commit really writes.
#include <benchmark/benchmark.h>

#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>

#include "DurableFile.h"
#include "TSFSFileStream.h"
#include "TSingleFileSystem.h"
#include "UPaquetes.h"

namespace {

constexpr std::size_t kDocumento = 50 * 1024;
const std::string kPassword = "bench-password";

std::string Documento(std::size_t size, unsigned seed) {
    std::mt19937 rng(seed);
    std::string doc = "<?xml version=\"1.0\" encoding=\"Windows-1252\" ?><datos><respuestas>";
    while (doc.size() < size - 32) doc += static_cast<char>('a' + rng() % 26);
    doc += "</respuestas></datos>";
    doc.resize(size, ' ');
    return doc;
}

const std::string kRespuestas[2] = {Documento(kDocumento, 1001), Documento(kDocumento, 1002)};

// Items of 50 KB until the file has about `mib` MiB: each takes 13 data
// pages and a map page of 4 KiB.
int ItemsFor(int mib) { return static_cast<int>((static_cast<std::size_t>(mib) << 20) / (14 * 4096)); }

struct Carpeta {
    std::filesystem::path path;
    Carpeta() {
        path = std::filesystem::temp_directory_path() / ("tesvar-bench-" + std::to_string(std::random_device{}()));
        std::filesystem::create_directories(path);
    }
    ~Carpeta() { std::filesystem::remove_all(path); }
};

// A state file of about `mib` MiB whose items were all answered once.
void CreaEstado(const std::filesystem::path& archivo, int mib) {
    TSingleFileSystem fs(kPassword);
    std::string tabla;
    for (int n = 1; n <= ItemsFor(mib); ++n) {
        const std::string nombre = "R" + std::to_string(n) + ".xml";
        tabla += nombre + "|1|x|S|0|1||0.5\r\n";
        TMemoryStream fuente(kRespuestas[0]);
        TSFSFileStream(fs, nombre, fmSFSCreate).LoadFromStream(fuente);
    }
    TMemoryStream fuente(tabla);
    TSFSFileStream(fs, "Reactivos.cfg", fmSFSCreate).LoadFromStream(fuente);
    fs.SaveToFile(archivo);
}

void DejaReactivo(TFPaquetes& paquetes, int reactivo, int vuelta) {
    paquetes.StoreItem(kRespuestas[vuelta % 2], reactivo);
    paquetes.StoreItemStatus(reactivo, "1");
    paquetes.StoreItemScore(reactivo, vuelta % 2 ? "0.5" : "1");
}

void BM_Journaled(benchmark::State& state) {
    const int mib = static_cast<int>(state.range(0));
    Carpeta carpeta;
    const auto archivo = carpeta.path / "F1.dat";
    CreaEstado(archivo, mib);
    TFPaquetes paquetes;
    if (!paquetes.OpenStateFile(archivo, kPassword)) return state.SkipWithError("the state file did not open");
    const int items = paquetes.ItemCount();
    int n = 0;
    long journaled = 0;
    for (auto _ : state) {
        DejaReactivo(paquetes, n % items + 1, n / items + 1);
        if (!paquetes.SavePackage(archivo)) state.SkipWithError("the state file was not written");
        journaled += paquetes.Paquete()->LastCommitJournaled();
        ++n;
    }
    state.counters["file_MiB"] = static_cast<double>(std::filesystem::file_size(archivo)) / (1 << 20);
    state.counters["journaled"] = static_cast<double>(journaled) / std::max(n, 1);
}

void BM_WholeFile(benchmark::State& state) {
    const int mib = static_cast<int>(state.range(0));
    Carpeta carpeta;
    const auto archivo = carpeta.path / "F1.dat";
    CreaEstado(archivo, mib);
    TFPaquetes paquetes;
    const std::string imagen = [&] {
        std::ifstream in(archivo, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }();
    if (!paquetes.OpenPackage(&imagen, kPassword)) return state.SkipWithError("the package did not open");
    const int items = paquetes.ItemCount();
    int n = 0;
    for (auto _ : state) {
        DejaReactivo(paquetes, n % items + 1, n / items + 1);
        const auto bytes = paquetes.Paquete()->ImageBytes();
        durable::ReplaceFile(archivo, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
        ++n;
    }
    state.counters["file_MiB"] = static_cast<double>(std::filesystem::file_size(archivo)) / (1 << 20);
}

bool Ejecuta(sqlite3* db, const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }

void BM_SQLite(benchmark::State& state) {
    const int mib = static_cast<int>(state.range(0));
    Carpeta carpeta;
    const auto archivo = carpeta.path / "F1.db";
    sqlite3* db = nullptr;
    if (sqlite3_open(archivo.c_str(), &db) != SQLITE_OK) return state.SkipWithError("sqlite3_open failed");
    const int items = ItemsFor(mib);
    bool ok = Ejecuta(db, "PRAGMA journal_mode=DELETE") && Ejecuta(db, "PRAGMA synchronous=FULL") &&
              Ejecuta(db, "CREATE TABLE reactivos(id INTEGER PRIMARY KEY, doc BLOB, estado TEXT, puntaje TEXT)") &&
              Ejecuta(db, "BEGIN");
    sqlite3_stmt* inserta = nullptr;
    ok = ok && sqlite3_prepare_v2(db, "INSERT INTO reactivos VALUES(?, ?, '1', '0.5')", -1, &inserta, nullptr) ==
                   SQLITE_OK;
    for (int n = 1; ok && n <= items; ++n) {
        sqlite3_bind_int(inserta, 1, n);
        sqlite3_bind_blob(inserta, 2, kRespuestas[0].data(), static_cast<int>(kRespuestas[0].size()), SQLITE_STATIC);
        ok = sqlite3_step(inserta) == SQLITE_DONE && sqlite3_reset(inserta) == SQLITE_OK;
    }
    sqlite3_finalize(inserta);
    ok = ok && Ejecuta(db, "COMMIT");
    sqlite3_stmt* actualiza = nullptr;
    ok = ok && sqlite3_prepare_v2(db, "UPDATE reactivos SET doc = ?, estado = '1', puntaje = ? WHERE id = ?", -1,
                                  &actualiza, nullptr) == SQLITE_OK;
    if (!ok) {
        const std::string error = sqlite3_errmsg(db);
        sqlite3_close(db);
        return state.SkipWithError(error.c_str());
    }
    int n = 0;
    for (auto _ : state) {
        const int vuelta = n / items + 1;
        const std::string& doc = kRespuestas[vuelta % 2];
        // One statement in autocommit mode is one transaction: journal
        // written and synced, pages written and synced, journal deleted.
        sqlite3_bind_blob(actualiza, 1, doc.data(), static_cast<int>(doc.size()), SQLITE_STATIC);
        sqlite3_bind_text(actualiza, 2, vuelta % 2 ? "0.5" : "1", -1, SQLITE_STATIC);
        sqlite3_bind_int(actualiza, 3, n % items + 1);
        if (sqlite3_step(actualiza) != SQLITE_DONE) state.SkipWithError(sqlite3_errmsg(db));
        sqlite3_reset(actualiza);
        ++n;
    }
    sqlite3_finalize(actualiza);
    sqlite3_close(db);
    state.counters["file_MiB"] = static_cast<double>(std::filesystem::file_size(archivo)) / (1 << 20);
}

}  // namespace

BENCHMARK(BM_Journaled)->Arg(1)->Arg(5)->Arg(20)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SQLite)->Arg(1)->Arg(5)->Arg(20)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_WholeFile)->Arg(1)->Arg(5)->Arg(20)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_MAIN();
