// The exam window when the disk, the roster, a damaged file or a second
// window go wrong: the examinee's answers are never dropped or moved.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QLineEdit>
#include <chrono>
#include <csignal>
#include <functional>
#include <iostream>
#include <map>

#include "ArbolArchivos.h"
#include "BloqueoExclusivo.h"
#include "Claves.h"
#include "PaginasEntrada.h"
#include "RegistrosExamen.h"
#include "SfsJournal.h"
#include "TSingleFileSystem.h"
#include "TiempoExamen.h"
#include "UPaquetes.h"
#include "examen_fixture.h"
#include "uSimpleCrypt.h"

namespace fs = std::filesystem;
using testsupport::TempDir;

namespace {

class Fallos : public ExamenDemo {
protected:
    fs::path Trabajo() const { return datos / "TESVAR" / "Escuela Demo"; }
    bool Dice(const std::string& parte) const {
        for (const auto& t : Textos())
            if (t.find(parte) != std::string::npos) return true;
        return false;
    }
};

TEST_F(Fallos, ASecondWindowOnTheSameStudentNumberIsTurnedAway) {
    auto primera = Abre("A0001");
    ASSERT_TRUE(inicioCorrecto) << ::testing::PrintToString(Textos());
    const std::string antes = testsupport::ReadFileBytes(primera->ArchivoEstadoActual());

    auto segunda = Abre("A0001");
    EXPECT_FALSE(inicioCorrecto);
    EXPECT_TRUE(Dice("ya tiene un examen abierto")) << ::testing::PrintToString(Textos());
    segunda.reset();
    EXPECT_EQ(testsupport::ReadFileBytes(primera->ArchivoEstadoActual()), antes);

    // Another examinee is not held up, and the number is free again once
    // the first window is gone.
    Abre("A0003");
    EXPECT_TRUE(inicioCorrecto) << ::testing::PrintToString(Textos());
    primera.reset();
    Abre("A0001");
    EXPECT_TRUE(inicioCorrecto) << ::testing::PrintToString(Textos());
}

namespace {

// Sets or clears the immutable flag of a file; false where the file system
// or the rights do not allow it.
bool Inmutable(const fs::path& archivo, bool si) {
    const int fd = ::open(archivo.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return false;
    int flags = 0;
    bool ok = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    flags = si ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
    ok = ok && ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    ::close(fd);
    return ok;
}

// The bytes of every file below a folder, links as links.
std::map<std::string, std::string> Contenido(const fs::path& carpeta) {
    std::map<std::string, std::string> c;
    for (const auto& e : fs::recursive_directory_iterator(carpeta))
        c[fs::relative(e.path(), carpeta).string()] =
            e.is_symlink() ? "-> " + fs::read_symlink(e.path()).string()
                           : e.is_regular_file() ? testsupport::ReadFileBytes(e.path()) : "(folder)";
    return c;
}

}  // namespace

// Either lock says another window has the student number: the lock file,
// and the lock the first window holds on the state file itself, which a
// deleted lock file does not undo. A lock file that cannot be had at all is
// no reason to turn anyone away, and a link in the place of the lock file or
// of the journal is never followed.
TEST_F(Fallos, OnlyAWindowOpenElsewhereTurnsTheStudentAwayAndNoLinkIsFollowed) {
    enum Primera { Abierta, Cerrada };
    struct Caso {
        const char* nombre;
        Primera primera;  // the first window: still open, or closed before the second login
        std::function<bool(const fs::path& trabajo, const fs::path& fuera)> prepara;  // false: cannot be set up here
        bool entra;
    };
    const std::vector<Caso> casos = {
        {"the lock file deleted while the first window runs", Abierta,
         [](const fs::path& t, const fs::path&) { return fs::remove(t / "FA0001.lck"); }, false},
        {"the lock file made a folder", Cerrada,
         [](const fs::path& t, const fs::path&) {
             fs::remove(t / "FA0001.lck");
             return fs::create_directory(t / "FA0001.lck");
         },
         true},
        {"the lock file immutable", Cerrada,
         [](const fs::path& t, const fs::path&) { return Inmutable(t / "FA0001.lck", true); }, true},
        {"the lock file a link to a file outside", Cerrada,
         [](const fs::path& t, const fs::path& fuera) {
             fs::remove(t / "FA0001.lck");
             testsupport::WriteFileBytes(fuera / "x.txt", "no se toca");
             fs::create_symlink(fuera / "x.txt", t / "FA0001.lck");
             return true;
         },
         true},
        {"the lock file a link to a missing file outside", Cerrada,
         [](const fs::path& t, const fs::path& fuera) {
             fs::remove(t / "FA0001.lck");
             fs::create_symlink(fuera / "nuevo.txt", t / "FA0001.lck");
             return true;
         },
         true},
        {"the journal a link to a file outside", Cerrada,
         [](const fs::path& t, const fs::path& fuera) {
             fs::remove(sfs::JournalPath(t / "FA0001.dat"));
             testsupport::WriteFileBytes(fuera / "y.txt", "tampoco");
             fs::create_symlink(fuera / "y.txt", sfs::JournalPath(t / "FA0001.dat"));
             return true;
         },
         true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        fs::remove_all(datos / "TESVAR");
        avisos.avisos.clear();
        TempDir fuera;
        auto primera = Abre("A0001");
        ASSERT_TRUE(inicioCorrecto) << ::testing::PrintToString(Textos());
        const fs::path estado = primera->ArchivoEstadoActual();
        // A save, so that a journal exists beside the file.
        primera->Despachador().DispatchCommand("AYUDA_CERRAR");
        primera->NMalla21SelCelda(2);
        if (c.primera == Cerrada) primera.reset();
        if (!c.prepara(Trabajo(), fuera.path())) {
            std::cout << "[  SKIPPED ] " << c.nombre << ": cannot be set up on this system\n";
            continue;
        }
        const auto afuera = Contenido(fuera.path());
        const std::string antes = testsupport::ReadFileBytes(estado);
        avisos.avisos.clear();

        auto segunda = Abre("A0001");
        EXPECT_EQ(inicioCorrecto, c.entra) << ::testing::PrintToString(Textos());
        EXPECT_EQ(Dice("ya tiene un examen abierto en otra ventana"), !c.entra) << ::testing::PrintToString(Textos());
        if (c.entra) {
            segunda->Despachador().DispatchCommand("AYUDA_CERRAR");
            segunda->NMalla21SelCelda(3);
            EXPECT_TRUE(segunda->Paquetes().Paquete()->LastCommitJournaled());
            EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(sfs::JournalPath(estado))));
            // A journal set aside is in the run's event log.
            const bool apartado = fs::exists(fs::symlink_status(sfs::ForeignJournalPath(estado)));
            EXPECT_EQ(segunda->Paquetes().Registros().Eventos().Text().find("Diario del archivo") != std::string::npos,
                      apartado);
        } else {
            segunda.reset();
            EXPECT_EQ(testsupport::ReadFileBytes(estado), antes);
        }
        EXPECT_EQ(Contenido(fuera.path()), afuera);
        segunda.reset();
        primera.reset();
        Inmutable(Trabajo() / "FA0001.lck", false);
    }
}

// The lock lives on an open handle: a holder killed outright frees it.
TEST(BloqueoExclusivo, AKilledHolderLeavesNoStuckLock) {
    TempDir dir;
    const fs::path archivo = dir / "F1.lck";
    int tubo[2];
    ASSERT_EQ(pipe(tubo), 0);
    const pid_t hijo = fork();
    ASSERT_GE(hijo, 0);
    if (hijo == 0) {
        BloqueoExclusivo b(archivo);
        char c = b.Tomado() ? 'y' : 'n';
        (void)!write(tubo[1], &c, 1);
        pause();
        _exit(0);
    }
    char c = 0;
    ASSERT_EQ(read(tubo[0], &c, 1), 1);
    ASSERT_EQ(c, 'y');
    EXPECT_FALSE(BloqueoExclusivo(archivo).Tomado());
    kill(hijo, SIGKILL);
    waitpid(hijo, nullptr, 0);
    EXPECT_TRUE(BloqueoExclusivo(archivo).Tomado());
}

// A state file that cannot be written would lose the whole exam: the login
// is refused before the first answer. (A folder in the place of the file
// stands for any write the system refuses, root included.)
TEST_F(Fallos, AStateFileThatCannotBeWrittenRefusesTheLogin) {
    fs::create_directories(Trabajo() / "FA0001.dat");
    Abre("A0001");
    EXPECT_FALSE(inicioCorrecto);
    EXPECT_TRUE(Dice("No se pueden guardar las respuestas de la ficha A0001")) << ::testing::PrintToString(Textos());
}

TEST_F(Fallos, AReadOnlyWorkingFolderRefusesTheLogin) {
    if (geteuid() == 0) GTEST_SKIP() << "permissions do not bind root";
    auto examen = Abre("A0001");
    ASSERT_TRUE(inicioCorrecto);
    examen.reset();
    fs::permissions(Trabajo(), fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
    Abre("A0001");
    fs::permissions(Trabajo(), fs::perms::owner_write, fs::perm_options::add);
    EXPECT_FALSE(inicioCorrecto);
    EXPECT_TRUE(Dice("No se pueden guardar las respuestas")) << ::testing::PrintToString(Textos());
}

// A damaged state file is kept byte for byte and no exam starts over it.
TEST_F(Fallos, ADamagedStateFileIsKeptAndNoExamStartsOverIt) {
    fs::create_directories(Trabajo());
    auto examen = Abre("A0001");
    ASSERT_TRUE(inicioCorrecto);
    const fs::path estado = examen->ArchivoEstadoActual();
    examen.reset();
    std::string danado = testsupport::ReadFileBytes(estado);
    for (std::size_t i = 0; i < 64; ++i) danado[i] = static_cast<char>(~danado[i]);
    testsupport::WriteFileBytes(estado, danado);
    avisos.avisos.clear();

    examen = Abre("A0001");
    EXPECT_FALSE(inicioCorrecto);
    EXPECT_TRUE(Dice("está dañado")) << ::testing::PrintToString(Textos());
    EXPECT_FALSE(Dice("Sólo se permiten valores entre 1 y 1000"));
    examen.reset();
    EXPECT_EQ(testsupport::ReadFileBytes(estado), danado);
}

// A roster's package number picks the exam package Tesvar<n + 3>.dat; a
// number that names none (or the media package, or the settings file) is the
// configuration error, and nothing is copied.
TEST_F(Fallos, APackageNumberThatNamesNoExamPackageIsAConfigurationError) {
    TempDir copia;
    fs::copy(Programa(), copia.path(), fs::copy_options::recursive);
    for (const char* numero : {"0", "-3", "abc", "", "1x", "99"}) {
        SCOPED_TRACE(numero);
        SaveListCrypt(copia / "Tesvar1.dat", claves::ClaveFichas(),
                      {std::string("A0001,ANA,BG,") + numero + ",12/01/2026,0"});
        fs::remove_all(datos / "TESVAR");
        avisos.avisos.clear();
        Abre("A0001", copia.path());
        EXPECT_FALSE(inicioCorrecto);
        EXPECT_TRUE(Dice("Error de configuración EC001.")) << ::testing::PrintToString(Textos());
        EXPECT_FALSE(fs::exists(Trabajo() / "FA0001.dat"));
    }
}

// A media file cut short at an earlier login (a full disk) is written again
// at the next one; a whole one is left alone.
TEST_F(Fallos, AMediaFileCutShortIsExportedAgainAtTheNextLogin) {
    auto examen = Abre("A0001");
    ASSERT_TRUE(inicioCorrecto);
    examen.reset();
    const fs::path medios = Trabajo() / "DATOS_TEMP";
    std::vector<fs::path> archivos;
    for (const auto& e : fs::directory_iterator(medios)) archivos.push_back(e.path());
    ASSERT_GE(archivos.size(), 2u);
    const std::string entero = testsupport::ReadFileBytes(archivos[0]);
    testsupport::WriteFileBytes(archivos[0], "");
    const auto intacto = fs::last_write_time(archivos[1]);
    fs::last_write_time(archivos[1], intacto - std::chrono::hours(1));

    Abre("A0001");
    ASSERT_TRUE(inicioCorrecto);
    EXPECT_EQ(testsupport::ReadFileBytes(archivos[0]), entero);
    EXPECT_EQ(fs::last_write_time(archivos[1]), intacto - std::chrono::hours(1));
}

// The working folder belongs to the examinee: links he plants where the
// window reads or writes (the save check's probe, the media, the state file
// itself) are never followed, and their targets keep every byte.
TEST_F(Fallos, PlantedLinksInTheWorkingFolderAreNeverFollowed) {
    TempDir fuera;
    const struct {
        const char* caso;
        std::function<void(const fs::path& trabajo, const fs::path& medio, const fs::path& fuera)> planta;
        bool entra;
    } casos[] = {
        {"the probe's name a link to the examinee's own state file",
         [](const fs::path& t, const fs::path&, const fs::path&) {
             fs::create_symlink(t / "FA0001.dat", t / "FA0001.dat.prueba");
         },
         true},
        {"the probe's name a link to a file outside",
         [](const fs::path& t, const fs::path&, const fs::path& f) {
             fs::create_symlink(f / "ajeno.txt", t / "FA0001.dat.prueba");
         },
         true},
        {"a media file's name a link to a file outside",
         [](const fs::path&, const fs::path& m, const fs::path& f) {
             fs::remove(m);
             fs::create_symlink(f / "ajeno.txt", m);
         },
         true},
        {"the media folder a link to a folder outside",
         [](const fs::path& t, const fs::path&, const fs::path& f) {
             fs::remove_all(t / "DATOS_TEMP");
             fs::create_directory_symlink(f, t / "DATOS_TEMP");
         },
         true},
        {"the state file a link to a file outside",
         [](const fs::path& t, const fs::path&, const fs::path& f) {
             fs::remove(t / "FA0001.dat");
             fs::create_symlink(f / "ajeno.txt", t / "FA0001.dat");
         },
         false},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        fs::remove_all(datos / "TESVAR");
        fs::remove_all(fuera.path());
        fs::create_directories(fuera.path());
        testsupport::WriteFileBytes(fuera / "ajeno.txt", "archivo ajeno");
        fs::path medio;
        std::string bytesMedio;
        {
            auto examen = Abre("A0001");
            ASSERT_TRUE(inicioCorrecto) << ::testing::PrintToString(Textos());
            examen->Despachador().DispatchCommand("AYUDA_CERRAR");
            Celda(*examen, 1);
            Celda(*examen, 2);
            for (const auto& e : fs::directory_iterator(Trabajo() / "DATOS_TEMP"))
                if (e.is_regular_file()) medio = e.path();
        }
        ASSERT_FALSE(medio.empty());
        bytesMedio = testsupport::ReadFileBytes(medio);
        const std::string estadoAntes = testsupport::ReadFileBytes(Trabajo() / "FA0001.dat");
        c.planta(Trabajo(), medio, fuera.path());
        const auto antesFuera = testsupport::ListaArbol(fuera.path());

        avisos.avisos.clear();
        auto examen = Abre("A0001");
        EXPECT_EQ(inicioCorrecto, c.entra) << ::testing::PrintToString(Textos());
        EXPECT_EQ(testsupport::ListaArbol(fuera.path()), antesFuera)
            << "nothing outside the folder was touched";
        if (!c.entra) {
            EXPECT_TRUE(Dice("No se pueden guardar las respuestas de la ficha A0001"))
                << ::testing::PrintToString(Textos());
            continue;
        }
        EXPECT_EQ(testsupport::ReadFileBytes(Trabajo() / "FA0001.dat"), estadoAntes)
            << "the state file is whole";
        EXPECT_EQ(examen->Paquetes().ItemStatus(1), "1");
        // The media are regular files again, with their own bytes.
        EXPECT_FALSE(fs::is_symlink(Trabajo() / "DATOS_TEMP"));
        EXPECT_FALSE(fs::is_symlink(medio));
        EXPECT_EQ(testsupport::ReadFileBytes(medio), bytesMedio);
    }
}

// The item's media are read through the window without following a link: a
// media name that became a link after the export shows nothing of its
// target, while the media file itself reads.
TEST_F(Fallos, TheWindowReadsNoMediaThroughALink) {
    auto examen = AbreSinGuia("A0001", 6);
    ASSERT_NE(examen, nullptr);
    Celda(*examen, 1);
    ASSERT_NE(examen->FormaActual(), nullptr);
    const auto& contexto = examen->FormaActual()->Contexto();
    ASSERT_TRUE(contexto.fetcher);
    fs::path medio;
    for (const auto& e : fs::directory_iterator(contexto.carpetaMedios))
        if (e.is_regular_file()) medio = e.path();
    ASSERT_FALSE(medio.empty());
    const std::string propio = testsupport::ReadFileBytes(medio);
    std::string leido;
    ASSERT_TRUE(contexto.fetcher(leido, medio));
    EXPECT_EQ(leido, propio);

    TempDir fuera;
    testsupport::WriteFileBytes(fuera / "ajeno.png", "archivo ajeno");
    fs::remove(medio);
    fs::create_symlink(fuera / "ajeno.png", medio);
    EXPECT_FALSE(contexto.fetcher(leido, medio));
    EXPECT_TRUE(leido.empty());
    fs::remove(medio);
    fs::create_directories(contexto.carpetaMedios / "sub");
    testsupport::WriteFileBytes(fuera / "foto.png", "archivo ajeno");
    fs::remove(contexto.carpetaMedios / "sub");
    fs::create_directory_symlink(fuera.path(), contexto.carpetaMedios / "sub");
    EXPECT_FALSE(contexto.fetcher(leido, contexto.carpetaMedios / "sub" / "foto.png"));
}

// A damaged page of the event log, the first (which the log's opening reads)
// or the last, costs the clock only the sections on it: the exam goes on from
// the time the rest holds, and the next save writes the log back whole.
TEST_F(Fallos, ADamagedEventLogPageCostsTheClockOnlyItsOwnSections) {
    for (const bool primera : {true, false}) {
        SCOPED_TRACE(primera ? "first page" : "last page");
        fs::remove_all(datos / "TESVAR");
        fs::path estado;
        int64_t total = 0;
        {
            auto examen = AbreSinGuia("A0001", 6);
            ASSERT_NE(examen, nullptr);
            // Enough visits for a log of several pages, a minute each.
            for (int vuelta = 0; vuelta < 60; ++vuelta) {
                Celda(*examen, 1 + vuelta % 2);
                ahora += 60 * 999;
            }
            Celda(*examen, 3);
            estado = examen->ArchivoEstadoActual();
        }
        std::string imagen = testsupport::ReadFileBytes(estado);
        {
            TFPaquetes sano;
            ASSERT_TRUE(sano.OpenPackage(&imagen, claves::PasswordPaquete()));
            total = ResumeSesiones(sano.Registros().Eventos()).segundos;
        }
        const auto paginas =
            testsupport::PaginasDeEntrada(imagen, claves::PasswordPaquete(), "Secuencia.txt");
        ASSERT_GE(paginas.datos.size(), 2u);
        imagen[(primera ? paginas.datos.front() : paginas.datos.back()) + 32 + 7] ^= 0x10;
        testsupport::WriteFileBytes(estado, imagen);

        auto examen = AbreSinGuia("A0001", 6);
        ASSERT_NE(examen, nullptr);
        const int64_t segundos = ResumeSesiones(examen->Paquetes().Registros().Eventos()).segundos;
        EXPECT_GT(segundos, 0) << "the clock does not start again from zero";
        EXPECT_LT(segundos, total);
        EXPECT_EQ(examen->TextoReloj(),
                  tiempo::TextoReloj(static_cast<uint32_t>(segundos) * tiempo::kSegundo));
        Celda(*examen, 4);
        const std::string guardado = testsupport::ReadFileBytes(estado);
        TSingleFileSystem contenedor(claves::PasswordPaquete());
        contenedor.LoadFromBytes(std::vector<uint8_t>(guardado.begin(), guardado.end()));
        std::string log;
        ASSERT_NO_THROW(log = TSFSFileStream(contenedor, "Secuencia.txt", fmSFSOpenRead).ReadAll())
            << "the log is written back whole";
        TextoIni releido;
        releido.Carga(log);
        EXPECT_GE(ResumeSesiones(releido).segundos, segundos);
    }
}

// Without the SKINS folder the start-up says so and the window can still be
// closed.
TEST_F(Fallos, WithoutSkinsTheWindowStillCloses) {
    TempDir copia;
    fs::copy(Programa(), copia.path(), fs::copy_options::recursive);
    fs::remove_all(copia / "SKINS");
    auto examen = Abre("A0001", copia.path());
    EXPECT_FALSE(Textos().empty());
    examen->show();
    EXPECT_TRUE(examen->close());
}

}  // namespace
