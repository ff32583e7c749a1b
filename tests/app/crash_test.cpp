// Kills a process running the real exam window at random moments, in the
// middle of the journaled saves of its item switches among others, and checks
// that the state file always passes tesvar-tool check as found, opens (a hot
// journal rolled back first) and holds every answer saved by the last
// completed item switch. The process is this test program itself, started
// with TESVAR_CRASH_DRIVER set: then CrashDriver plays an examinee who
// answers and switches items without end.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QTest>
#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <map>
#include <random>
#include <set>
#include <sstream>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include "Claves.h"
#include "Nmalla2.h"
#include "TSingleFileSystem.h"
#include "TestPaths.h"
#include "UExamen.h"
#include "UModeloReactivo1.h"
#include "UPaquetes.h"
#include "UReactivo1.h"
#include "UReiniciar.h"

namespace fs = std::filesystem;

namespace {

// Appends one line to the driver's log and forces it to disk, so the log
// never claims more than happened.
void Anota(const fs::path& log, const std::string& linea) {
    const int fd = ::open(log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    const std::string l = linea + "\n";
    if (fd >= 0) {
        (void)!::write(fd, l.data(), l.size());
        ::fsync(fd);
        ::close(fd);
    }
}

}  // namespace

TEST(CrashDriver, AnswersAndSwitchesUntilKilled) {
    const char* carpeta = std::getenv("TESVAR_CRASH_DRIVER");
    if (!carpeta) GTEST_SKIP() << "runs only inside the crash test";
    const fs::path dir = carpeta;
    NotificadorRegistro avisos;
    DialogosGuionados dialogos;
    dialogos.Responde([](QDialog& d) {
        auto& dialogo = dynamic_cast<TFTestDialog&>(d);
        dialogo.edFicha->setText("A0001");
        dialogo.btnBuscarClick();
        dialogo.btnIniciarClick();
        return 1;
    });
    ServiciosExamen s;
    s.avisos = &avisos;
    s.dialogos = &dialogos;
    s.carpetaDatosUsuario = dir / "datos";
    TFExamen examen(dir / "programa", s);
    ASSERT_TRUE(examen.FormCreate()) << (avisos.avisos.empty() ? "" : avisos.avisos[0].texto);
    examen.Despachador().DispatchCommand("AYUDA_CERRAR");
    std::mt19937 azar(static_cast<unsigned>(::getpid()));
    const int items = examen.Paquetes().ItemCount();
    for (int i = 0;; ++i) {
        const int siguiente = static_cast<int>(azar() % static_cast<unsigned>(items)) + 1;
        const int mostrado = examen.ReactivoMostrado();
        int opcion = 0;
        if (auto* forma = dynamic_cast<TFReactivo1*>(examen.FormaActual())) {
            opcion = static_cast<int>(azar() % 4) + 1;
            // Any answer given may reach the disk before the switch (saving
            // while the examinee stays on the item).
            Anota(dir / "log", "P " + std::to_string(mostrado) + " " + std::to_string(opcion));
            forma->OpcionClick(opcion);
        }
        if (siguiente == mostrado) continue;
        const QPoint centro(((siguiente - 1) % 5) * 21 + 10, ((siguiente - 1) / 5) * 13 + 6);
        QTest::mouseClick(examen.Malla(), Qt::LeftButton, Qt::NoModifier, centro);
        const bool diario = examen.Paquetes().Paquete()->LastCommitJournaled();
        Anota(dir / "log", "D " + std::to_string(mostrado) + " " + std::to_string(opcion) + (diario ? " J" : " W"));
    }
}

TEST(Crash, KilledAtRandomTheStateFileKeepsEverySavedAnswer) {
    testsupport::TempDir dir;
    const auto r = testsupport::RunTool("make-demo " + testsupport::Quote(dir / "programa"));
    ASSERT_EQ(r.exitCode, 0) << r.err;
    std::mt19937 azar(12345);
    // A dozen kills in every test run; the soak (tests/crash-soak.sh) asks
    // for many more through TESVAR_CRASH_KILLS.
    const char* pedidas = std::getenv("TESVAR_CRASH_KILLS");
    const int kMuertes = pedidas ? std::max(1, std::atoi(pedidas)) : 12;
    int verificadas = 0, calientes = 0;
    long respuestas = 0, diarios = 0, enteros = 0;
    for (int k = 0; k < kMuertes; ++k) {
        const pid_t hijo = ::fork();
        ASSERT_GE(hijo, 0);
        if (hijo == 0) {
            ::setenv("TESVAR_CRASH_DRIVER", dir.path().c_str(), 1);
            ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
            const std::string programa = fs::read_symlink("/proc/self/exe").string();
            ::execl(programa.c_str(), programa.c_str(), "--gtest_filter=CrashDriver.*", static_cast<char*>(nullptr));
            ::_exit(127);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(700 + azar() % 1800));
        ::kill(hijo, SIGKILL);
        int estado = 0;
        ::waitpid(hijo, &estado, 0);
        ASSERT_TRUE(WIFSIGNALED(estado)) << "the driver ended by itself, status " << estado;

        // What the log says was saved: the answer of every completed switch,
        // and for a switch cut short either the old or the new answer.
        std::map<int, std::set<int>> permitidas;
        diarios = enteros = 0;
        std::ifstream log(dir / "log");
        std::string linea;
        while (std::getline(log, linea)) {
            std::istringstream in(linea);
            char marca;
            int item, opcion;
            if (!(in >> marca >> item >> opcion) || item == 0) continue;
            std::string modo;
            in >> modo;
            if (marca == 'D') {
                permitidas[item] = {opcion};
                (modo == "J" ? diarios : enteros)++;
            }
            if (marca == 'P') {
                if (!permitidas.count(item)) permitidas[item] = {0};  // never saved: unanswered
                permitidas[item].insert(opcion);
            }
        }
        fs::path archivo;
        if (fs::exists(dir / "datos"))
            for (const auto& e : fs::recursive_directory_iterator(dir / "datos"))
                if (e.path().filename() == "FA0001.dat") archivo = e.path();
        if (archivo.empty()) continue;  // killed before the first start finished
        // The file as found, journal and all: the tool reports a hot journal
        // and checks the file as rolling it back would leave it.
        const auto check = testsupport::RunTool("check " + testsupport::Quote(archivo) + " --password " +
                                                testsupport::Quote(claves::PasswordPaquete()));
        EXPECT_EQ(check.exitCode, 0) << "kill " << k << "\n" << check.out << check.err;
        calientes += check.out.find("hot journal") != std::string::npos;
        TFPaquetes paquetes;
        ASSERT_TRUE(paquetes.OpenStateFile(archivo, claves::PasswordPaquete())) << "kill " << k;
        for (const auto& [item, opciones] : permitidas) {
            std::string documento;
            ASSERT_TRUE(paquetes.FetchItem(item, documento));
            reactivos::TModeloReactivo1 modelo;
            ASSERT_TRUE(modelo.Load(documento));
            EXPECT_TRUE(opciones.count(modelo.Eleccion())) << "kill " << k << ", item " << item << " holds "
                                                           << modelo.Eleccion();
            ++respuestas;
        }
        ++verificadas;
    }
    EXPECT_GT(verificadas, kMuertes / 2);
    std::ifstream log(dir / "log");
    const auto lineas = std::count(std::istreambuf_iterator<char>(log), std::istreambuf_iterator<char>(), '\n');
    std::cout << kMuertes << " kills, " << verificadas << " state files checked, " << respuestas
              << " answers checked, " << calientes << " found with a hot journal, " << diarios
              << " journaled and " << enteros << " whole-file saves at switches\n";
    EXPECT_GT(lineas, 10);
    // The state file is opened bound to the package, so the saves of the
    // switches are journaled from the first one on. How many switches the
    // drivers get through before their kills depends on the machine's load;
    // one journaled save is enough to show the check is not empty.
    EXPECT_EQ(enteros, 0);
    EXPECT_GT(diarios, 0);
}
