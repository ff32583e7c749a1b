// The lock on a finished exam in the real window: the finished mark survives
// the loss of any one file the examinee can damage or remove, a finished exam
// never starts afresh while one mark remains, and what the lock cannot
// promise once every mark is gone.
#include <gtest/gtest.h>

#include "Claves.h"
#include "MyIniFile.h"
#include "PaginasEntrada.h"
#include "examen_fixture.h"
#include "uSimpleCrypt.h"

namespace fs = std::filesystem;
using testsupport::TempDir;

namespace {

// Adds to the demo fixture a per-case copy of the installation with its own lock setting, the
// examinee's working folder, and a search over the recorded notices.
class Terminado : public ExamenDemo {
protected:
    // A copy of the demo installation with BLOQUEAR_AL_TERMINAR as written.
    fs::path ProgramaConBloqueo(const std::string& valor) {
        // Replacing programa_ releases the previous case's copy, so the returned path stays valid
        // only until the next call.
        programa_ = std::make_unique<TempDir>();
        fs::copy(Programa(), programa_->path(), fs::copy_options::recursive);
        // The settings file is read and written back with ClaveInicio, so the inserted line stays
        // readable to the program.
        auto lineas = TMyIniFile(programa_->path() / "Tesvar0.dat", claves::Claves().ClaveInicio).Lines();
        const auto seccion = std::find(lineas.begin(), lineas.end(), "[CONFIGURACION]");
        // EXPECT rather than ASSERT because gtest's ASSERT macros only work in functions returning
        // void.
        EXPECT_NE(seccion, lineas.end());
        // Inserting right after the header keeps the key inside the [CONFIGURACION] section,
        // whatever follows it.
        lineas.insert(seccion + 1, "BLOQUEAR_AL_TERMINAR=" + valor);
        SaveListCrypt(programa_->path() / "Tesvar0.dat", claves::Claves().ClaveInicio, lineas);
        return programa_->path();
    }
    fs::path Trabajo() const { return datos / "TESVAR" / "Escuela Demo"; }
    // True when any recorded notice contains parte as a substring, so a check does not depend on
    // the rest of the message.
    bool Dice(const std::string& parte) const {
        for (const auto& t : Textos())
            if (t.find(parte) != std::string::npos) return true;
        return false;
    }

    std::unique_ptr<TempDir> programa_;
};

// Runs `cambio` over the state file's container and writes it back.
void CambiaContenedor(const fs::path& estado, const std::function<void(TSingleFileSystem&)>& cambio) {
    // The state file is a container opened with the package password: it is loaded, changed in
    // memory by cambio and saved back over the same path.
    TSingleFileSystem contenedor(claves::PasswordPaquete());
    contenedor.LoadFromFile(estado);
    cambio(contenedor);
    contenedor.SaveToFile(estado);
}

// What the second login makes of the exam: opened read-only with its report, refused with a
// message, or started as a fresh exam.
enum class Resultado { SoloLectura, Rechazado, Nuevo };

// A finished exam under the lock, then one kind of loss: each row says what
// the next login makes of it. "Sí" is the lock as README writes it.
TEST_F(Terminado, AFinishedExamStaysFinishedWhateverOneFileLoses) {
    // A pointer because the table's lambdas are built before any case has its copy; each iteration
    // points it at that case's copy before the loss runs.
    const fs::path* estadoPrevio = nullptr;  // the state file as it was before the finish
    const struct {
        const char* caso;
        const char* bloqueo;
        std::function<void(const fs::path& estado, const fs::path& programa)> pierde;
        Resultado resultado;
    } casos[] = {
        {"nothing lost", "S\xed", [](const fs::path&, const fs::path&) {}, Resultado::SoloLectura},
        {"a byte flipped in the event log's page", "S\xed",
         [](const fs::path& estado, const fs::path&) {
             std::string imagen = testsupport::ReadFileBytes(estado);
             const auto paginas =
                 testsupport::PaginasDeEntrada(imagen, claves::PasswordPaquete(), "Secuencia.txt");
             ASSERT_FALSE(paginas.datos.empty());
             // Changes one byte inside the last page that PaginasDeEntrada lists for
             // Secuencia.txt, damaging the log's contents while its entry remains.
             imagen[paginas.datos.back() + 32 + 5] ^= 0x20;
             testsupport::WriteFileBytes(estado, imagen);
         },
         Resultado::SoloLectura},
        {"the event log's entry deleted", "S\xed",
         [](const fs::path& estado, const fs::path&) {
             CambiaContenedor(estado,
                              [](TSingleFileSystem& c) { ASSERT_TRUE(c.DeleteFile("Secuencia.txt")); });
         },
         Resultado::SoloLectura},
        {"the state file's own mark deleted (as a file from before the mark)", "S\xed",
         [](const fs::path& estado, const fs::path&) {
             CambiaContenedor(estado,
                              [](TSingleFileSystem& c) { ASSERT_TRUE(c.DeleteFile("Terminado.txt")); });
         },
         Resultado::SoloLectura},
        {"the state file put back as it was before the finish", "S\xed",
         [&estadoPrevio](const fs::path& estado, const fs::path&) {
             // Puts back the copy taken just before FinalizaConReporte, so the state file itself
             // carries no trace of the finish.
             fs::copy_file(*estadoPrevio, estado, fs::copy_options::overwrite_existing);
         },
         Resultado::SoloLectura},
        {"the state file deleted", "S\xed",
         [](const fs::path& estado, const fs::path&) { fs::remove(estado); }, Resultado::Rechazado},
        {"the state file and the working folder's mark deleted", "S\xed",
         [](const fs::path& estado, const fs::path&) {
             fs::remove(estado);
             fs::remove(estado.parent_path() / "FA0001.fin");
         },
         Resultado::Rechazado},
        {"the state file and the installation's mark deleted", "S\xed",
         [](const fs::path& estado, const fs::path& programa) {
             fs::remove(estado);
             fs::remove(programa / "TERMINADOS" / "FA0001.fin");
         },
         Resultado::Rechazado},
        // What the lock cannot promise: every mark gone, a fresh exam.
        {"the state file and every mark deleted", "S\xed",
         [](const fs::path& estado, const fs::path& programa) {
             fs::remove(estado);
             fs::remove(estado.parent_path() / "FA0001.fin");
             fs::remove(programa / "TERMINADOS" / "FA0001.fin");
         },
         Resultado::Nuevo},
        {"a value of the lock not understood keeps it on", "quiz\xe1",
         [](const fs::path& estado, const fs::path&) { fs::remove(estado); }, Resultado::Rechazado},
        {"without the lock the state file deleted starts afresh", "N",
         [](const fs::path& estado, const fs::path&) { fs::remove(estado); }, Resultado::Nuevo},
    };
    // Each case starts from its own installation copy and an empty data folder, so no mark from an
    // earlier case carries over.
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        const fs::path programa = ProgramaConBloqueo(c.bloqueo);
        fs::remove_all(datos / "TESVAR");
        avisos.avisos.clear();
        // A refused login leaves its scripted report answer unused, and that answer would
        // otherwise be taken by the next case's dialogs.
        dialogos = DialogosGuionados();  // a report a refused login never showed
        TempDir copia;
        const fs::path previo = copia / "previo.dat";
        estadoPrevio = &previo;
        fs::path estado;
        {
            // First sitting: close the guide, open cells 1 and 2, copy the state file, then finish
            // with the report.
            auto examen = Abre("A0001", programa);
            ASSERT_TRUE(inicioCorrecto) << ::testing::PrintToString(Textos());
            examen->Despachador().DispatchCommand("AYUDA_CERRAR");
            Celda(*examen, 1);
            Celda(*examen, 2);
            estado = examen->ArchivoEstadoActual();
            fs::copy_file(estado, previo);
            FinalizaConReporte(*examen);
            ASSERT_TRUE(examen->Terminado());
        }
        // Any value other than "N" counts as the lock on, including the unrecognised "quizá" case.
        const bool bloqueo = std::string(c.bloqueo) != "N";
        // With the lock on, the finish leaves FA0001.fin both in the working folder and in the
        // installation's TERMINADOS folder; without it, neither.
        EXPECT_EQ(fs::exists(Trabajo() / "FA0001.fin"), bloqueo);
        EXPECT_EQ(fs::exists(programa / "TERMINADOS" / "FA0001.fin"), bloqueo);
        c.pierde(estado, programa);
        // Taken after the loss, so the read-only case can show that the second sitting adds
        // nothing on top of it.
        const std::string antes = testsupport::ReadFileBytes(estado);

        avisos.avisos.clear();
        int reportes = 0;
        // The second login's script: the login dialog for A0001, then a counter for each report
        // dialog, which returns 0 to close it.
        dialogos.Responde(Entra("A0001"));
        dialogos.Responde([&reportes](QDialog&) {
            ++reportes;
            return 0;
        });
        auto otra = Abre("", programa);
        switch (c.resultado) {
            case Resultado::SoloLectura:
                ASSERT_TRUE(inicioCorrecto) << ::testing::PrintToString(Textos());
                EXPECT_TRUE(otra->Sesion()->SoloLectura());
                EXPECT_EQ(reportes, 1) << "the report shows on opening";
                otra->Despachador().DispatchCommand("AYUDA_CERRAR");
                // An attempt to act on item 3; the unchanged bytes checked after the window is
                // destroyed show that the locked exam writes nothing.
                Celda(*otra, 3);
                otra.reset();
                EXPECT_EQ(testsupport::ReadFileBytes(estado), antes) << "nothing is written to a locked exam";
                break;
            case Resultado::Rechazado:
                EXPECT_FALSE(inicioCorrecto);
                EXPECT_TRUE(Dice("ya terminó su examen")) << ::testing::PrintToString(Textos());
                otra.reset();
                // A refused login must not copy a fresh exam into place, or the next login would
                // find an unfinished one.
                EXPECT_FALSE(fs::exists(estado)) << "no fresh exam is copied";
                break;
            case Resultado::Nuevo:
                ASSERT_TRUE(inicioCorrecto) << ::testing::PrintToString(Textos());
                EXPECT_FALSE(otra->Sesion()->SoloLectura());
                EXPECT_EQ(reportes, 0);
                break;
        }
        // An unrecognised lock value keeps the lock on and also warns about the value.
        if (std::string(c.bloqueo) == "quiz\xe1") {
            EXPECT_TRUE(Dice("no se reconoce")) << ::testing::PrintToString(Textos());
        }
    }
}

}  // namespace
