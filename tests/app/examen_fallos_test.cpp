// The exam window when the disk, the roster, a damaged file or a second
// window go wrong: the examinee's answers are never dropped or moved.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <QLineEdit>
#include <chrono>
#include <csignal>

#include "BloqueoExclusivo.h"
#include "Claves.h"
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
