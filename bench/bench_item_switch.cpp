// The storage side of one item switch on a 180-item package of about 10 MB:
// the answered document of the item left goes into the package image, its
// status and score into the item table, and the whole image is written to the
// state file. Reported next to a plain durable write (write, flush to disk,
// rename) of a file of the same size, in the same run.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <random>
#include <string>

#include "DurableFile.h"
#include "TSFSFileStream.h"
#include "TSingleFileSystem.h"
#include "UPaquetes.h"

namespace {

constexpr int kItems = 180;
constexpr std::size_t kRespuesta = 50 * 1024;  // the answered document stored back
const std::string kPassword = "bench-password";

// XML-like bytes that differ from item to item.
std::string Documento(std::size_t size, unsigned seed) {
    std::mt19937 rng(seed);
    std::string doc = "<?xml version=\"1.0\" encoding=\"Windows-1252\" ?><datos><respuestas>";
    while (doc.size() < size - 32) doc += static_cast<char>('a' + rng() % 26);
    doc += "</respuestas></datos>";
    doc.resize(size, ' ');
    return doc;
}

// Documents of 20 to 60 KB, mixed as in a real exam; 180 of them make an
// image of about 10 MB.
std::size_t TamanoDocumento(int n) { return (20 + static_cast<std::size_t>(n) * 7919 % 41) * 1024; }

void Escribe(TSingleFileSystem& fs, const std::string& nombre, const std::string& contenido) {
    TMemoryStream fuente(contenido);
    TSFSFileStream(fs, nombre, fmSFSCreate).LoadFromStream(fuente);
}

std::string ImagenDePrueba() {
    TSingleFileSystem fs(kPassword);
    std::string tabla;
    for (int n = 1; n <= kItems; ++n) {
        const std::string nombre = "R" + std::to_string(n) + ".xml";
        tabla += nombre + "|1|x|S|0|0||\r\n";
        Escribe(fs, nombre, Documento(TamanoDocumento(n), static_cast<unsigned>(n)));
    }
    Escribe(fs, "Reactivos.cfg", tabla);
    const auto bytes = fs.ImageBytes();
    return std::string(bytes.begin(), bytes.end());
}

struct Carpeta {
    std::filesystem::path path;
    Carpeta() {
        path = std::filesystem::temp_directory_path() /
               ("tesvar-bench-" + std::to_string(std::random_device{}()));
        std::filesystem::create_directories(path);
    }
    ~Carpeta() { std::filesystem::remove_all(path); }
};

const std::string kRespuestas[2] = {Documento(kRespuesta, 1001), Documento(kRespuesta, 1002)};

// What leaving item `reactivo` changes in the package image; each round
// over the items stores documents other than the last round's.
void DejaReactivo(TFPaquetes& paquetes, int reactivo, int vuelta) {
    paquetes.StoreItem(kRespuestas[vuelta % 2], reactivo);
    paquetes.StoreItemStatus(reactivo, "1");
    paquetes.StoreItemScore(reactivo, "0.5");
}

// A state file in a scratch folder whose package had every item answered
// once, so that the image keeps its size while the benchmark runs.
struct Examen {
    Carpeta carpeta;
    std::filesystem::path archivo = carpeta.path / "F1.dat";
    TFPaquetes paquetes;
    bool listo = false;

    Examen() {
        static const std::string imagen = ImagenDePrueba();
        if (!paquetes.OpenPackage(&imagen, kPassword)) return;
        for (int n = 1; n <= kItems; ++n) {
            paquetes.StoreItem(kRespuestas[0], n);
            paquetes.StoreItemStatus(n, "1");
        }
        listo = paquetes.SavePackage(archivo);
    }
};

void BM_ItemSwitchStorage(benchmark::State& state) {
    Examen examen;
    if (!examen.listo) return state.SkipWithError("the package did not open or save");
    int n = 0;
    for (auto _ : state) {
        DejaReactivo(examen.paquetes, n % kItems + 1, n / kItems + 1);
        if (!examen.paquetes.SavePackage(examen.archivo))
            state.SkipWithError("the state file was not written");
        ++n;
    }
    state.counters["file_MB"] = static_cast<double>(std::filesystem::file_size(examen.archivo)) / 1e6;
}

// The part in memory alone: the document, the status and the score.
void BM_ItemSwitchInMemory(benchmark::State& state) {
    Examen examen;
    if (!examen.listo) return state.SkipWithError("the package did not open or save");
    int n = 0;
    for (auto _ : state) {
        DejaReactivo(examen.paquetes, n % kItems + 1, n / kItems + 1);
        ++n;
    }
}

// The same number of bytes written durably, with nothing else to do.
void BM_PlainDurableWrite(benchmark::State& state) {
    Examen examen;
    if (!examen.listo) return state.SkipWithError("the package did not open or save");
    const std::string bytes(std::filesystem::file_size(examen.archivo), 'x');
    for (auto _ : state) durable::ReplaceFile(examen.archivo, bytes);
    state.counters["file_MB"] = static_cast<double>(bytes.size()) / 1e6;
}

}  // namespace

BENCHMARK(BM_PlainDurableWrite)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ItemSwitchStorage)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ItemSwitchInMemory)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_MAIN();
