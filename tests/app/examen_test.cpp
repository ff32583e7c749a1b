// The real exam window on a temporary program folder and working folder:
// start-up, login, item switches, marking, finishing and resuming.
#include <gtest/gtest.h>

#include <QApplication>

#include <QLabel>
#include <QPushButton>

#include "CalculadoraSkinFrame.h"
#include "MyIniFile.h"
#include "PanelPendientes.h"
#include "Claves.h"
#include "Nmalla2.h"
#include "RegistrosExamen.h"
#include "SkinFrame.h"
#include "TSFSFileStream.h"
#include "TSingleFileSystem.h"
#include "TestPaths.h"
#include "UExamen.h"
#include "UModeloReactivo1.h"
#include "UPanelAudio.h"
#include "UPaquetes.h"
#include "UReactivo1.h"
#include "UReiniciar.h"
#include "UReporte.h"
#include "uSimpleCrypt.h"

#include <QTest>
#include <QTextBrowser>

namespace fs = std::filesystem;
using testsupport::TempDir;

namespace {

// An exam package of three multiple-choice items: the first allows the
// calculator and has answering help 1, the second allows neither.
void EscribePaquete(const fs::path& archivo, const std::string& audio = "pregunta.mp3") {
    std::string documento = testsupport::ReadFixture(testsupport::RepoTestData() / "items" / "reactivo1.xml");
    const std::string clave = "<arch_audio>pregunta.mp3</arch_audio>";
    documento.replace(documento.find(clave), clave.size(), "<arch_audio>" + audio + "</arch_audio>");
    TSingleFileSystem contenedor(claves::PasswordPaquete());
    const std::pair<std::string, std::string> entradas[] = {
        {"Reactivos.cfg", "R1.xml|1|x|S|1|0|y|\r\nR2.xml|1|x|N|0|0|y|\r\nR3.xml|1|x|S|2|0|y|\r\n"},
        {"R1.xml", documento}, {"R2.xml", documento}, {"R3.xml", documento}};
    for (const auto& [nombre, contenido] : entradas) {
        TMemoryStream fuente(contenido);
        TSFSFileStream(contenedor, nombre, fmSFSCreate).LoadFromStream(fuente);
    }
    contenedor.SaveToFile(archivo);
}

class Examen : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        instalacion_ = new TempDir;
        const auto r = testsupport::RunTool("make-demo " + testsupport::Quote(instalacion_->path()));
        ASSERT_EQ(r.exitCode, 0) << r.err;
        EscribePaquete(instalacion_->path() / "Tesvar4.dat");
    }
    static void TearDownTestSuite() {
        delete instalacion_;
        instalacion_ = nullptr;
    }

    // `despues` answers the dialogs that follow the login in the start-up.
    std::unique_ptr<TFExamen> Abre(const std::string& ficha, const fs::path& programa = Programa(),
                                   std::vector<Dialogos::Respuesta> despues = {}) {
        dialogos.Responde([ficha](QDialog& d) {
            auto& dialogo = dynamic_cast<TFTestDialog&>(d);
            dialogo.edFicha->setText(QString::fromStdString(ficha));
            dialogo.btnBuscarClick();
            dialogo.btnIniciarClick();
            return 1;
        });
        for (auto& r : despues) dialogos.Responde(std::move(r));
        ServiciosExamen s;
        s.avisos = &avisos;
        s.dialogos = &dialogos;
        s.reloj = [this] { return ahora; };
        s.carpetaDatosUsuario = datos.path();
        auto examen = std::make_unique<TFExamen>(programa, s);
        inicioCorrecto = examen->FormCreate();
        return examen;
    }
    static fs::path Programa() { return instalacion_->path(); }
    std::vector<std::string> Textos() const {
        std::vector<std::string> t;
        for (const auto& a : avisos.avisos) t.push_back(a.texto);
        return t;
    }
    // A click on cell n of the grid, as the examinee makes it.
    static void Clic(TFExamen& e, int n, Qt::MouseButton boton = Qt::LeftButton) {
        const QPoint centro(((n - 1) % 5) * 21 + 10, ((n - 1) / 5) * 13 + 6);
        QTest::mouseClick(e.Malla(), boton, Qt::NoModifier, centro);
    }
    TFReactivo1& Forma(TFExamen& e) { return dynamic_cast<TFReactivo1&>(*e.FormaActual()); }
    static TempDir* instalacion_;
    TempDir datos;
    NotificadorRegistro avisos;
    DialogosGuionados dialogos;
    uint32_t ahora = 500000;
    bool inicioCorrecto = false;
};
TempDir* Examen::instalacion_ = nullptr;

TEST_F(Examen, StartUpFailuresShowTheirMessageAndEndTheProgram) {
    struct Caso {
        const char* archivo;  // removed from a copy of the installation
        const char* mensaje;
    };
    const Caso casos[] = {{"Tesvar0.dat", "Error: No se encuentra archivo de datos."},
                          {"Tesvar1.dat", "Error: No se puede crear archivo de trabajo"}};
    for (const auto& c : casos) {
        TempDir copia, usuario;
        fs::copy(Programa(), copia.path(), fs::copy_options::recursive);
        fs::remove(copia / c.archivo);
        NotificadorRegistro registro;
        ServiciosExamen s;
        s.avisos = &registro;
        s.dialogos = &dialogos;
        s.carpetaDatosUsuario = usuario.path();
        TFExamen examen(copia.path(), s);
        EXPECT_FALSE(examen.FormCreate()) << c.archivo;
        ASSERT_EQ(registro.avisos.size(), 1u) << c.archivo;
        EXPECT_EQ(registro.avisos[0].texto, c.mensaje);
    }
}

TEST_F(Examen, CancellingTheLoginEndsWithoutAMessage) {
    ServiciosExamen s;
    s.avisos = &avisos;
    s.dialogos = &dialogos;  // no scripted answer: the dialog is cancelled
    s.carpetaDatosUsuario = datos.path();
    TFExamen examen(Programa(), s);
    EXPECT_FALSE(examen.FormCreate());
    EXPECT_TRUE(avisos.avisos.empty());
}

TEST_F(Examen, ArrowClicksQueuedDuringASwitchNeverStartOneInsideIt) {
    auto examen = Abre("A0003");
    ASSERT_TRUE(inicioCorrecto) << ::testing::PrintToString(Textos());
    examen->Despachador().DispatchCommand("AYUDA_CERRAR");
    Clic(*examen, 1);
    Forma(*examen).OpcionClick(1);  // item 1 answered right: 2 points
    // Two clicks on the number bar's "next" wait in the queue; the switch to
    // item 2 lets the window process them in its middle.
    for (int i = 0; i < 2; ++i)
        QMetaObject::invokeMethod(
            examen.get(), [&e = *examen] { e.Despachador().DispatchCommand("NUM_REAC_DER"); },
            Qt::QueuedConnection);
    Clic(*examen, 2);
    QApplication::processEvents();
    // Whatever item ends on screen, the grid shows it and every score sits on
    // its own item.
    const int mostrado = examen->ReactivoMostrado();
    EXPECT_EQ(examen->Malla()->Seleccionada(), mostrado);
    ASSERT_NE(examen->FormaActual(), nullptr);
    EXPECT_FALSE(examen->Sesion()->EnCambio());
    const auto puntajes = examen->Paquetes().Puntajes();
    EXPECT_EQ(puntajes[0], "2");
    for (int n = 2; n <= 3; ++n) {
        if (n != mostrado) {
            EXPECT_EQ(puntajes[n - 1], "0") << "item " << n << " never answered";
        }
    }
}

TEST_F(Examen, AnExamFromLoginToReportAndBackAgain) {
    auto examen = Abre("A0001");
    ASSERT_TRUE(inicioCorrecto) << ::testing::PrintToString(Textos());
    EXPECT_TRUE(fs::exists(examen->ArchivoEstadoActual()));
    EXPECT_EQ(examen->Paquetes().ItemCount(), 3);
    // Guide mode: only the guide button reacts.
    EXPECT_EQ(examen->MenuHorizontal()->BotonesValidos(), std::vector<std::string>{"MENU_HORIZONTAL_GUIA"});
    examen->Despachador().DispatchCommand("AYUDA_CERRAR");

    // The first selection starts the clock and records no visit.
    Clic(*examen, 1);
    ASSERT_NE(examen->FormaActual(), nullptr) << ::testing::PrintToString(Textos());
    EXPECT_EQ(examen->Paquetes().Registros().Tiempos().SectionCount(), 0u);
    ahora += 59940;
    examen->RelojTimer();
    EXPECT_EQ(examen->TextoReloj(), "00:01:00");
    Forma(*examen).OpcionClick(1);
    examen->Despachador().DispatchCommand("MENU_HORIZONTAL_CALCULADORA");
    EXPECT_FALSE(examen->Calculadora()->isHidden());

    // The second records the first, saves its answer into the state file and
    // hides the calculator for an item that doesn't allow it.
    examen->Despachador().DispatchCommand("NUM_REAC_DER");  // the number bar's "next"
    EXPECT_EQ(examen->ReactivoMostrado(), 2);
    EXPECT_GT(examen->Paquetes().Registros().Tiempos().SectionCount(), 0u);
    EXPECT_TRUE(examen->Calculadora()->isHidden()) << ::testing::PrintToString(Textos()) << examen->ReactivoMostrado();
    {
        TFPaquetes copia;
        const std::string imagen = testsupport::ReadFileBytes(examen->ArchivoEstadoActual());
        ASSERT_TRUE(copia.OpenPackage(&imagen, claves::PasswordPaquete()));
        std::string documento;
        ASSERT_TRUE(copia.FetchItem(1, documento));
        reactivos::TModeloReactivo1 modelo;
        ASSERT_TRUE(modelo.Load(documento));
        EXPECT_EQ(modelo.Eleccion(), 1);
        EXPECT_EQ(copia.ItemStatus(1), "1");
    }

    // Marking the item on screen: a right click anywhere on the grid.
    Clic(*examen, 3, Qt::RightButton);
    EXPECT_EQ(examen->Paquetes().ItemStatus(2), "2");
    EXPECT_EQ(examen->Malla()->CellStatus(2), 2);

    // Finishing saves and shows the report by area.
    std::string reporte;
    dialogos.Responde([&reporte](QDialog& d) {
        reporte = dynamic_cast<TFReporte&>(d).htmlReporte->toPlainText().toStdString();
        return 0;
    });
    examen->Despachador().DispatchCommand("MENU_HORIZONTAL_FINALIZAR");
    examen->Despachador().DispatchCommand("FINALIZAR_ACEPTAR");
    EXPECT_TRUE(examen->Terminado());
    EXPECT_NE(reporte.find("Comprensi"), std::string::npos) << reporte;
    const fs::path estado = examen->ArchivoEstadoActual();
    examen.reset();

    // A second run with the same number resumes with marks and answers.
    auto otra = Abre("A0001");
    ASSERT_TRUE(inicioCorrecto);
    EXPECT_EQ(otra->ArchivoEstadoActual(), estado);
    EXPECT_EQ(otra->Malla()->CellStatus(1), 1);
    EXPECT_EQ(otra->Malla()->CellStatus(2), 2);
    otra->Despachador().DispatchCommand("AYUDA_CERRAR");
    Clic(*otra, 1);
    ASSERT_NE(otra->FormaActual(), nullptr);
    EXPECT_EQ(Forma(*otra).Modelo().Eleccion(), 1);
}

TEST_F(Examen, OpeningAMarkedItemAgainClearsTheMark) {
    auto examen = Abre("A0003");
    ASSERT_TRUE(inicioCorrecto) << ::testing::PrintToString(Textos());
    examen->Despachador().DispatchCommand("AYUDA_CERRAR");
    Clic(*examen, 1);
    Clic(*examen, 1, Qt::RightButton);
    EXPECT_EQ(examen->Paquetes().ItemStatus(1), "2");
    Clic(*examen, 2);
    EXPECT_EQ(examen->Malla()->CellStatus(1), 2);
    Clic(*examen, 1);
    EXPECT_EQ(examen->Paquetes().ItemStatus(1), "1");
    EXPECT_EQ(examen->Malla()->CellStatus(1), 1);
    // Selecting the item on screen again changes nothing.
    const auto tiempos = examen->Paquetes().Registros().Tiempos().SectionCount();
    Clic(*examen, 1);
    EXPECT_EQ(examen->Paquetes().Registros().Tiempos().SectionCount(), tiempos);
}

// A restart finds the item the examinee was on and the time of all his
// sittings, whether the last one ended by finishing or was cut off.
TEST_F(Examen, ARestartOpensTheItemHeWasOnWithTheTimeOfAllSittings) {
    struct Caso {
        const char* nombre;
        std::function<void(TFExamen&)> sesion;  // the first sitting, from the guide closed
        int reactivo;                           // opened again after the restart; 0 none
        uint32_t segundos;                      // the clock then
    };
    const Caso casos[] = {
        {"cut off after a save while staying",
         [this](TFExamen& e) {
             Clic(e, 1);
             ahora += 10 * 999;
             Clic(e, 3);
             ahora += 20 * 999 + 500;
             Forma(e).OpcionClick(2);
             e.Sesion()->GuardaSinSalir();
             ahora += 40 * 999;  // lost with the crash: never saved
         },
         3, 30},
        {"finished on an item",
         [this](TFExamen& e) {
             Clic(e, 2);
             ahora += 65 * 999;
             dialogos.Responde([](QDialog&) { return 0; });  // the report
             e.Despachador().DispatchCommand("MENU_HORIZONTAL_FINALIZAR");
             e.Despachador().DispatchCommand("FINALIZAR_ACEPTAR");
             ASSERT_TRUE(e.Terminado());
         },
         2, 65},
        {"nothing opened", [](TFExamen&) {}, 0, 0},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        fs::remove_all(datos.path() / "TESVAR");  // a new examinee's first login
        {
            auto examen = Abre("A0001");
            ASSERT_TRUE(inicioCorrecto) << ::testing::PrintToString(Textos());
            examen->Despachador().DispatchCommand("AYUDA_CERRAR");
            c.sesion(*examen);
        }
        ahora += 3600000;  // the machine was off for an hour
        auto otra = Abre("A0001");
        ASSERT_TRUE(inicioCorrecto) << ::testing::PrintToString(Textos());
        EXPECT_EQ(otra->TextoReloj(), c.segundos ? tiempo::TextoReloj(c.segundos * 999) : "");
        EXPECT_EQ(otra->ReactivoMostrado(), 0) << "the guide comes first";
        otra->Despachador().DispatchCommand("AYUDA_CERRAR");
        EXPECT_EQ(otra->ReactivoMostrado(), c.reactivo);
        EXPECT_EQ(otra->Malla()->Seleccionada(), c.reactivo);
        if (c.reactivo == 0) continue;
        ASSERT_NE(otra->FormaActual(), nullptr);
        EXPECT_TRUE(otra->FormaActual()->isEnabled());
        // The clock runs on from there.
        ahora += 5 * 999;
        otra->RelojTimer();
        EXPECT_EQ(otra->TextoReloj(), tiempo::TextoReloj((c.segundos + 5) * 999));
        // The state file is still a package every reader takes.
        TFPaquetes copia;
        const std::string imagen = testsupport::ReadFileBytes(otra->ArchivoEstadoActual());
        ASSERT_TRUE(copia.OpenPackage(&imagen, claves::PasswordPaquete()));
        EXPECT_EQ(copia.ItemCount(), 3);
    }
}

TEST_F(Examen, TheFinishConfirmationCountsWhatIsPendingAndGoesToTheFirst) {
    auto examen = Abre("A0001");
    ASSERT_TRUE(inicioCorrecto) << ::testing::PrintToString(Textos());
    examen->Despachador().DispatchCommand("AYUDA_CERRAR");
    Clic(*examen, 1);
    examen->Despachador().DispatchCommand("NUM_REAC");  // item 1 marked
    Clic(*examen, 2);
    examen->Despachador().DispatchCommand("MENU_HORIZONTAL_FINALIZAR");
    TPanelPendientes* panel = examen->PanelPendientes();
    ASSERT_NE(panel, nullptr);
    EXPECT_FALSE(panel->isHidden());
    EXPECT_EQ(panel->Texto()->text().toStdString(), "Reactivos sin contestar: 1\nReactivos marcados: 1");
    ASSERT_FALSE(panel->BotonIr()->isHidden());
    // "Go to the first", by keyboard: back to the exam on item 1, not finished.
    panel->BotonIr()->setFocus();
    QTest::keyClick(panel->BotonIr(), Qt::Key_Space);
    EXPECT_FALSE(examen->Terminado());
    EXPECT_TRUE(examen->PanelDe(Panel::Finalizar)->isHidden());
    EXPECT_TRUE(panel->isHidden());
    EXPECT_FALSE(examen->Malla()->isHidden());
    EXPECT_EQ(examen->ReactivoMostrado(), 1);
    EXPECT_EQ(examen->Malla()->Seleccionada(), 1);

    // Nothing pending: the confirmation says so and offers nothing else.
    Clic(*examen, 3);
    examen->Despachador().DispatchCommand("MENU_HORIZONTAL_FINALIZAR");
    EXPECT_EQ(panel->Texto()->text().toStdString(), "Todos los reactivos están contestados y ninguno está marcado.");
    EXPECT_TRUE(panel->BotonIr()->isHidden());
    // Going back by "Regresar" hides the counts with the confirmation.
    examen->Despachador().DispatchCommand("FINALIZAR_CANCELAR");
    EXPECT_TRUE(panel->isHidden());
    dialogos.Responde([](QDialog&) { return 0; });
    examen->Despachador().DispatchCommand("MENU_HORIZONTAL_FINALIZAR");
    examen->Despachador().DispatchCommand("FINALIZAR_ACEPTAR");
    EXPECT_TRUE(examen->Terminado());
    EXPECT_TRUE(panel->isHidden());
}

TEST_F(Examen, TheNumberBoxTogglesTheMarkAndTheCurrentCellShowsIt) {
    auto examen = Abre("A0003");
    ASSERT_TRUE(inicioCorrecto) << ::testing::PrintToString(Textos());
    examen->show();  // the grid redraws a cell whose status changes only on screen
    examen->Despachador().DispatchCommand("AYUDA_CERRAR");
    TNMalla2& malla = *examen->Malla();
    // Pixels of a cell: its top-left corner (where the mark goes) and its
    // face below it, clear of the right-aligned number.
    const auto esquina = [&](int n) { return malla.Imagen().pixel(((n - 1) % 5) * 21 + 3, ((n - 1) / 5) * 13 + 2); };
    const auto cara = [&](int n) { return malla.Imagen().pixel(((n - 1) % 5) * 21 + 3, ((n - 1) / 5) * 13 + 10); };
    Clic(*examen, 1);
    examen->Despachador().DispatchCommand("NUM_REAC");
    Clic(*examen, 2);  // item 1: marked, at rest
    const QRgb marcaEnReposo = esquina(1), caraMarcada = cara(1);
    const QRgb caraActual = cara(2), esquinaActual = esquina(2);

    struct Paso {
        const char* accion;
        const char* estado;  // of item 2 afterwards, in the package and the grid
    };
    const Paso pasos[] = {{"NUM_REAC", "2"}, {"NUM_REAC", "1"}, {"derecho", "2"}, {"derecho", "1"}};
    for (const auto& p : pasos) {
        if (std::string(p.accion) == "derecho")
            Clic(*examen, 5, Qt::RightButton);
        else
            examen->Despachador().DispatchCommand(p.accion);
        EXPECT_EQ(examen->Paquetes().ItemStatus(2), p.estado) << p.accion;
        EXPECT_EQ(malla.CellStatus(2), std::stoi(p.estado)) << p.accion;
        // The current cell keeps the current face and shows the mark when it has one.
        const bool marcado = std::string(p.estado) == "2";
        EXPECT_EQ(cara(2), caraActual) << p.accion;
        EXPECT_EQ(esquina(2), marcado ? marcaEnReposo : esquinaActual) << p.accion;
    }
    EXPECT_NE(caraActual, caraMarcada) << "the current cell must not look like any marked one";
    EXPECT_NE(esquinaActual, marcaEnReposo);
    // The state file gets the mark taken away, too.
    examen->Sesion()->GuardaSinSalir();
    Clic(*examen, 3);
    TFPaquetes copia;
    const std::string imagen = testsupport::ReadFileBytes(examen->ArchivoEstadoActual());
    ASSERT_TRUE(copia.OpenPackage(&imagen, claves::PasswordPaquete()));
    EXPECT_EQ(copia.ItemStatus(1), "2");
    EXPECT_EQ(copia.ItemStatus(2), "1");
}

// With the settings' lock on, a finished exam opens again read-only with its
// report; off (the default), the examinee goes on answering.
TEST_F(Examen, AFinishedExamOpensReadOnlyOnlyWhenTheSettingsLockIt) {
    for (const bool bloqueo : {false, true}) {
        SCOPED_TRACE(bloqueo ? "locked" : "not locked");
        TempDir copia;
        fs::copy(Programa(), copia.path(), fs::copy_options::recursive);
        if (bloqueo) {
            auto lineas = TMyIniFile(copia / "Tesvar0.dat", claves::Claves().ClaveInicio).Lines();
            const auto seccion = std::find(lineas.begin(), lineas.end(), "[CONFIGURACION]");
            ASSERT_NE(seccion, lineas.end());
            lineas.insert(seccion + 1, "BLOQUEAR_AL_TERMINAR=S");
            SaveListCrypt(copia / "Tesvar0.dat", claves::Claves().ClaveInicio, lineas);
        }
        fs::remove_all(datos.path() / "TESVAR");
        fs::path estado;
        {
            auto examen = Abre("A0001", copia.path());
            ASSERT_TRUE(inicioCorrecto) << ::testing::PrintToString(Textos());
            examen->Despachador().DispatchCommand("AYUDA_CERRAR");
            Clic(*examen, 1);
            Forma(*examen).OpcionClick(1);
            dialogos.Responde([](QDialog&) { return 0; });
            examen->Despachador().DispatchCommand("MENU_HORIZONTAL_FINALIZAR");
            examen->Despachador().DispatchCommand("FINALIZAR_ACEPTAR");
            ASSERT_TRUE(examen->Terminado());
            estado = examen->ArchivoEstadoActual();
        }
        const std::string antes = testsupport::ReadFileBytes(estado);

        int reportes = 0;
        const auto reporte = [&reportes](QDialog& d) {
            EXPECT_NE(dynamic_cast<TFReporte&>(d).htmlReporte->toPlainText().toStdString().find("Total"),
                      std::string::npos);
            ++reportes;
            return 0;
        };
        std::vector<Dialogos::Respuesta> despues;
        if (bloqueo) despues.push_back(reporte);  // shown on opening
        auto otra = Abre("A0001", copia.path(), std::move(despues));
        ASSERT_TRUE(inicioCorrecto) << ::testing::PrintToString(Textos());
        EXPECT_EQ(reportes, bloqueo ? 1 : 0);
        otra->Despachador().DispatchCommand("AYUDA_CERRAR");
        ASSERT_EQ(otra->ReactivoMostrado(), 1);
        ASSERT_NE(otra->FormaActual(), nullptr);
        EXPECT_EQ(Forma(*otra).Modelo().Eleccion(), 1);
        EXPECT_EQ(otra->FormaActual()->isEnabled(), !bloqueo);
        const auto* aviso = otra->findChild<QLabel*>("lblSoloLectura");
        EXPECT_EQ(aviso && !aviso->isHidden(), bloqueo);
        otra->Despachador().DispatchCommand("NUM_REAC");
        EXPECT_EQ(otra->Paquetes().ItemStatus(1), bloqueo ? "1" : "2");
        Clic(*otra, 2);
        EXPECT_EQ(otra->ReactivoMostrado(), 2);
        EXPECT_EQ(otra->Malla()->CellStatus(2), bloqueo ? 0 : 1);
        dialogos.Responde(reporte);
        otra->Despachador().DispatchCommand("MENU_HORIZONTAL_FINALIZAR");
        otra->Despachador().DispatchCommand("FINALIZAR_ACEPTAR");
        EXPECT_TRUE(otra->Terminado());
        EXPECT_EQ(reportes, bloqueo ? 2 : 1);
        otra.reset();
        if (bloqueo) {
            EXPECT_EQ(testsupport::ReadFileBytes(estado), antes) << "nothing written to a locked exam";
        } else {
            EXPECT_NE(testsupport::ReadFileBytes(estado), antes);
        }
    }
}

// A machine without a sound output: the item's prompt cannot be heard, so
// the exam window tells the examinee and the play is not used up.
TEST_F(Examen, APromptWithNoSoundOutputIsReportedAndNotCounted) {
    class SinSalida : public TSalidaAudio {
        bool Existe() const override { return false; }
        bool Acepta(const TFormatoPcm&) const override { return false; }
        std::optional<TFormatoPcm> Preferido() const override { return std::nullopt; }
        bool Iniciar(QIODevice*, const TFormatoPcm&) override { return false; }
        void Detener() override {}
        int64_t Microsegundos() const override { return 0; }
        bool Inactiva() const override { return false; }
        bool Fallo() const override { return false; }
    };
    TempDir copia;
    fs::copy(Programa(), copia.path(), fs::copy_options::recursive);
    EscribePaquete(copia / "Tesvar4.dat", "pregunta_biblioteca.mp3");  // a prompt of the demo's media
    auto examen = Abre("A0001", copia.path());
    ASSERT_TRUE(inicioCorrecto) << ::testing::PrintToString(Textos());
    examen->Despachador().DispatchCommand("AYUDA_CERRAR");
    Clic(*examen, 1);
    ASSERT_NE(examen->FormaActual(), nullptr) << ::testing::PrintToString(Textos());
    TPanelAudio* panel = Forma(*examen).PanelAudio();
    ASSERT_TRUE(panel && panel->HayStream() && !panel->isHidden());
    panel->Reproductor().SetSalida(std::make_unique<SinSalida>());
    const size_t antes = avisos.avisos.size();
    QTest::mouseClick(panel, Qt::LeftButton, {}, QPoint(10, 10));
    ASSERT_EQ(avisos.avisos.size(), antes + 1);
    EXPECT_EQ(avisos.avisos.back().tipo, TipoAviso::Advertencia);
    EXPECT_NE(avisos.avisos.back().texto.find("salida de sonido"), std::string::npos);
    EXPECT_EQ(Forma(*examen).Modelo().CantPlay(), 0);
    EXPECT_EQ(panel->Estado(), reactivos::EstadoAudio::Listo);
}

}  // namespace
