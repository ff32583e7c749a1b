// Every item of every demo package, as the exam shows it: building its form
// from the document with the first paint (offscreen, into an image), and
// grading the loaded model. Benchmarks are named Forma/<package>/<file>/tipo<N>
// and Califica/<package>/<file>/tipo<N>, found from demo/items/paquete*/
// Reactivos.cfg at start, so items added to the demo are measured without
// touching this file. The media are the demo installation's own: the
// installation is built with tesvar-tool and its media package exported
// into a folder, as the exam window does at login.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <random>
#include <sstream>
#include <vector>

#include "Claves.h"
#include "UAzar.h"
#include "UFabricaFormas.h"
#include "UFormaReactivo.h"
#include "UPaquetes.h"
#include "UTiposReactivo.h"
#include "Win1252Qt.h"

namespace fs = std::filesystem;

namespace {

std::string Lee(const fs::path& archivo) {
    std::ifstream in(archivo, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

struct Item {
    std::string paquete, archivo;
    int tipo = 0;
    std::string documento;  // Windows-1252, as the package holds it
};

// The demo sources are UTF-8; the packages get them in Windows-1252.
std::vector<Item> ItemsDelDemo(const fs::path& demo) {
    std::vector<fs::path> paquetes;
    for (const auto& e : fs::directory_iterator(demo / "items"))
        if (e.is_directory() && e.path().filename().string().rfind("paquete", 0) == 0) paquetes.push_back(e.path());
    std::sort(paquetes.begin(), paquetes.end());
    std::vector<Item> items;
    for (const auto& p : paquetes) {
        std::istringstream tabla(Lee(p / "Reactivos.cfg"));
        for (std::string linea; std::getline(tabla, linea);) {
            const auto a = linea.find('|'), b = linea.find('|', a + 1);
            if (a == std::string::npos || b == std::string::npos) continue;
            Item i;
            i.paquete = p.filename().string();
            i.archivo = linea.substr(0, a);
            i.tipo = std::atoi(linea.substr(a + 1, b - a - 1).c_str());
            i.documento = win1252::FromQString(QString::fromUtf8(Lee(p / i.archivo)));
            items.push_back(std::move(i));
        }
    }
    return items;
}

// The demo installation's media, enciphered as the forms read them.
bool ExportaMedios(const fs::path& instalacion, const fs::path& carpeta) {
    const std::string comando = std::string("\"") + TESVAR_TOOL_PATH + "\" make-demo --sources \"" +
                                TESVAR_SOURCE_DIR + "/demo\" \"" + instalacion.string() + "\" > /dev/null 2>&1";
    if (std::system(comando.c_str()) != 0) return false;
    const std::string imagen = Lee(instalacion / "Tesvar3.dat");
    TFPaquetes paquetes;
    return paquetes.OpenMedia(&imagen, claves::PasswordPaquete()) && paquetes.ExportMedia(carpeta);
}

void Forma(benchmark::State& state, const Item& item, const TContextoReactivo& contexto) {
    QImage pantalla(620, 540, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        std::unique_ptr<TFormaReactivo> f(CrearFormaReactivo(item.tipo, contexto));
        f->LoadItem(item.documento);
        f->resize(620, 540);
        f->render(&pantalla);
        benchmark::DoNotOptimize(pantalla.bits());
        state.PauseTiming();
        f.reset();
        state.ResumeTiming();
    }
}

void Califica(benchmark::State& state, const Item& item) {
    auto modelo = reactivos::CrearModeloReactivo(item.tipo);
    if (!modelo->Load(item.documento)) {
        state.SkipWithError("the document does not load");
        return;
    }
    for (auto _ : state) benchmark::DoNotOptimize(modelo->GradeItem());
}

}  // namespace

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);

    const fs::path temporal =
        fs::temp_directory_path() / ("tesvar-bench-formas-" + std::to_string(std::random_device{}()));
    const fs::path medios = temporal / "DATOS_TEMP";
    fs::create_directories(medios);
    if (!ExportaMedios(temporal / "demo", medios)) {
        std::cerr << "the demo installation could not be built; is tesvar-tool built?\n";
        fs::remove_all(temporal);
        return 1;
    }
    TContextoReactivo contexto;
    contexto.carpetaMedios = medios;
    contexto.claveMedia = claves::ClaveMediaPlana();
    reactivos::TAzarMT azar(1);
    contexto.azar = &azar;

    const std::vector<Item> items = ItemsDelDemo(fs::path(TESVAR_SOURCE_DIR) / "demo");
    for (const Item& i : items) {
        if (!reactivos::CrearModeloReactivo(i.tipo)) continue;  // a type this build lacks
        const std::string nombre = i.paquete + "/" + i.archivo + "/tipo" + std::to_string(i.tipo);
        benchmark::RegisterBenchmark(("Forma/" + nombre).c_str(), Forma, std::cref(i), std::cref(contexto))
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("Califica/" + nombre).c_str(), Califica, std::cref(i))
            ->Unit(benchmark::kMicrosecond);
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    fs::remove_all(temporal);
    return 0;
}
