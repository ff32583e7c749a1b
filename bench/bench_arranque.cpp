// From launch to the login dialog on screen: the exam player over the demo
// installation next to a plain Qt dialog program, each started as a new
// process (offscreen platform unless QT_QPA_PLATFORM says otherwise) and
// timed until it writes its on-screen marker (MarcaArranque.h). The demo
// installation is built once with tesvar-tool; the working folder is made by
// a first start that is not timed, as it exists on a school's machines.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

extern char** environ;

namespace fs = std::filesystem;

namespace {

struct Entorno {
    fs::path carpeta;
    fs::path programa;  // the demo installation
    Entorno() {
        carpeta = fs::temp_directory_path() / ("tesvar-bench-arranque-" + std::to_string(::getpid()));
        programa = carpeta / "demo";
        fs::create_directories(carpeta / "datos");
        const std::string orden = std::string("'") + TESVAR_TOOL_PATH + "' make-demo --sources '" +
                                  TESVAR_SOURCE_DIR + "/demo' '" + programa.string() + "' >/dev/null 2>&1";
        if (std::system(orden.c_str()) != 0) std::cerr << "make-demo failed\n";
        ::setenv("XDG_DATA_HOME", (carpeta / "datos").c_str(), 1);
        ::setenv("TESVAR_MARCA_ARRANQUE", "1", 1);
        if (!std::getenv("QT_QPA_PLATFORM")) ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    }
    ~Entorno() {
        std::error_code ec;
        fs::remove_all(carpeta, ec);
    }
};

Entorno& Datos() {
    static Entorno e;
    return e;
}

// Starts the program and waits for its marker on stderr; the time from the
// spawn to the marker, or a negative value when it never came.
double Arranca(const std::vector<std::string>& argumentos) {
    int tubo[2];
    if (::pipe(tubo) != 0) return -1;
    posix_spawn_file_actions_t acciones;
    posix_spawn_file_actions_init(&acciones);
    posix_spawn_file_actions_adddup2(&acciones, tubo[1], 2);
    posix_spawn_file_actions_addclose(&acciones, tubo[0]);
    posix_spawn_file_actions_addopen(&acciones, 1, "/dev/null", O_WRONLY, 0);
    std::vector<char*> argv;
    for (const auto& a : argumentos) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    const auto inicio = std::chrono::steady_clock::now();
    pid_t pid = 0;
    const int fallo = posix_spawn(&pid, argv[0], &acciones, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&acciones);
    ::close(tubo[1]);
    double segundos = -1;
    if (fallo == 0) {
        std::string leido;
        char buf[512];
        ssize_t n;
        while ((n = ::read(tubo[0], buf, sizeof buf)) > 0) {
            leido.append(buf, static_cast<std::size_t>(n));
            if (leido.find("TESVAR_DIALOGO_VISIBLE") != std::string::npos) {
                segundos = std::chrono::duration<double>(std::chrono::steady_clock::now() - inicio).count();
                break;
            }
        }
        ::kill(pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);
    }
    ::close(tubo[0]);
    return segundos;
}

void Mide(benchmark::State& state, const std::vector<std::string>& argumentos) {
    if (Arranca(argumentos) < 0) {  // the untimed first start
        state.SkipWithError("the program never showed its dialog");
        return;
    }
    for (auto _ : state) {
        const double s = Arranca(argumentos);
        if (s < 0) {
            state.SkipWithError("the program never showed its dialog");
            return;
        }
        state.SetIterationTime(s);
    }
}

void BM_ArranqueDialogoSimple(benchmark::State& state) { Mide(state, {DIALOGO_SIMPLE_PATH}); }

void BM_ArranqueExamen(benchmark::State& state) {
    Mide(state, {TESVAR_PATH, "--program-folder", Datos().programa.string()});
}

}  // namespace

BENCHMARK(BM_ArranqueDialogoSimple)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(9);
BENCHMARK(BM_ArranqueExamen)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(9);

int main(int argc, char** argv) {
    Datos();  // environment for both programs
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
