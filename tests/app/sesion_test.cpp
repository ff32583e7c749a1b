// The exam session without a window: the item switch, its records and its
// one-switch-at-a-time rule, with a screen of plain fields whose "form" of
// item n scores n.
#include <gtest/gtest.h>

#include <functional>
#include <map>

#include "DespachadorComandos.h"
#include "SesionExamen.h"
#include "TSFSFileStream.h"
#include "TSingleFileSystem.h"
#include "TestPaths.h"
#include "UPaquetes.h"

namespace {

const std::string kPassword = "clave-de-prueba";

// A package of `n` items of type 1, each document naming its item; the
// document of item `roto` does not load, and that item was marked earlier
// with a stored score of 2.
std::string Paquete(int n, int roto = 0) {
    TSingleFileSystem contenedor(kPassword);
    std::map<std::string, std::string> entradas;
    std::string tabla;
    for (int i = 1; i <= n; ++i) {
        tabla += "R" + std::to_string(i) + ".xml|1|x|N|0|" + (i == roto ? "2||2" : "0||0") + "\r\n";
        entradas["R" + std::to_string(i) + ".xml"] =
            "<datos>" + std::to_string(i) + (i == roto ? " roto" : "") + "</datos>";
    }
    entradas["Reactivos.cfg"] = tabla;
    for (const auto& [nombre, contenido] : entradas) {
        TMemoryStream fuente(contenido);
        TSFSFileStream(contenedor, nombre, fmSFSCreate).LoadFromStream(fuente);
    }
    const auto bytes = contenedor.ImageBytes();
    return std::string(bytes.begin(), bytes.end());
}

class PantallaFalsa : public PantallaExamen, public ExamenEnCurso, public PantallaSesion {
public:
    // PantallaExamen and ExamenEnCurso: only what the dispatcher's traces need.
    bool Visible(Panel) const override { return false; }
    void Muestra(Panel, bool) override {}
    void HabilitaMalla(bool) override {}
    std::vector<std::string> BotonesValidosMenu() const override { return {}; }
    void SetBotonesValidosMenu(const std::vector<std::string>&) override {}
    void SetAreaDownMenu(const std::string&, bool) override {}
    void RedibujaMenu() override {}
    void SetBotonesValidosGuia(const std::vector<std::string>&) override {}
    void SetTextoGuia(const std::string&, const std::string&) override {}
    void CargaDiapositiva(const std::string&) override {}
    void MuestraHojaFormulario(const std::string&) override {}
    int CeldaSeleccionada() const override { return 0; }
    void MoveByKey(int) override {}
    void MarcaCelda(int, int) override {}
    int ItemCount() const override { return 0; }
    int ReactivoActual() const override { return 0; }
    std::string ItemStatus(int) const override { return "0"; }
    void StoreItemStatus(int, const std::string&) override {}
    void Finaliza() override {}
    bool Finalizando() const override { return false; }

    // PantallaSesion
    bool navegacion = true;
    int numero = 0;
    int forma = 0;  // item whose form is up; 0: none
    std::vector<int> mostradas;
    std::vector<std::string> eventos;
    bool reporte = false, cerrada = false;
    std::string respuesta;  // what the examinee answered on the form up
    std::vector<EstadoGuardado> guardados;
    // Runs once at the next ProcesaEventos: the events queued in the middle of a switch.
    std::function<void()> enCola;

    void HabilitaNavegacion(bool h) override { navegacion = h; }
    void MuestraNumeroReactivo(int n) override { numero = n; }
    void MarcaAbierto(int n) override { celdas[n] = "1"; }
    void RestauraCelda(int n, const std::string& estado) override { celdas[n] = estado; }
    std::map<int, std::string> celdas;
    void PreparaMenu(int, bool) override {}
    void OcultaAreaReactivo() override {}
    void ProcesaEventos() override {
        if (auto f = std::exchange(enCola, nullptr)) f();
    }
    void ReiniciaCalculadora() override {}
    std::string TrazaCalculadora() const override { return ""; }
    void LimpiaTrazaCalculadora() override {}
    void ArrancaReloj() override {}
    void ParaReloj() override {}
    void MuestraReloj(const std::string&) override {}
    bool HayForma() const override { return forma != 0; }
    double CalificaForma() override { return forma; }
    void GuardaForma(std::string& s) override {
        s = "<datos>" + std::to_string(forma) + " respondido" + respuesta + "</datos>";
    }
    void DestruyeForma() override { forma = 0; }
    void MuestraForma(int, const std::string& documento) override {
        EXPECT_EQ(forma, 0) << "a form made while another is up: a nested switch";
        if (documento.find("roto") != std::string::npos) throw std::runtime_error("item document does not load");
        forma = std::stoi(documento.substr(7));
        mostradas.push_back(forma);
    }
    void OcultaParaFinalizar() override { eventos.push_back("oculta"); }
    void MuestraReporte(const std::string&) override { reporte = true; }
    void Cierra() override { cerrada = true; }
    void MuestraGuardado(EstadoGuardado e) override { guardados.push_back(e); }
};

class Sesion : public ::testing::Test {
protected:
    void SetUp() override {
        imagen = Paquete(5);
        ASSERT_TRUE(paquetes.OpenPackage(&imagen, kPassword));
        ServiciosSesion s;
        s.reloj = [this] { return ahora; };
        s.archivoEstado = [this] { return archivo; };
        s.areas = [] { return std::vector<std::string>{"Todo,1,5,0"}; };
        sesion = std::make_unique<TSesionExamen>(paquetes, despachador, pantalla, avisos, std::move(s));
    }
    // The score stored for item n.
    std::string Puntaje(int n) const { return paquetes.Puntajes()[n - 1]; }

    testsupport::TempDir dir;
    std::filesystem::path archivo = dir / "F1.dat";
    std::string imagen;
    uint32_t ahora = 100000;
    TFPaquetes paquetes{[] { return std::string("10:00:00"); }};
    PantallaFalsa pantalla;
    DespachadorComandos despachador{pantalla, pantalla, dir.path(), [this] { return ahora; }};
    // Questions are answered in order; `alPreguntar` runs before each one
    // (the supervisor mends the disk while the box is up).
    struct AvisosGuionados : NotificadorRegistro {
        std::function<void()> alPreguntar;
        bool Pregunta(const std::string& texto) override {
            if (alPreguntar) alPreguntar();
            return NotificadorRegistro::Pregunta(texto);
        }
    } avisos;
    std::unique_ptr<TSesionExamen> sesion;
};

}  // namespace

TEST_F(Sesion, ASwitchSavesTheLeavingItemWithItsOwnScore) {
    sesion->SeleccionaReactivo(2);
    ahora += 5 * 999;
    sesion->SeleccionaReactivo(4);
    EXPECT_EQ(pantalla.mostradas, (std::vector<int>{2, 4}));
    EXPECT_EQ(Puntaje(2), "2");
    EXPECT_EQ(paquetes.ItemStatus(2), "1");
    std::string doc;
    ASSERT_TRUE(paquetes.FetchItem(2, doc));
    EXPECT_EQ(doc, "<datos>2 respondido</datos>");
    EXPECT_TRUE(std::filesystem::exists(dir / "F1.dat"));
    EXPECT_TRUE(pantalla.navegacion);
    // Selecting the item on screen again changes nothing.
    sesion->SeleccionaReactivo(4);
    EXPECT_EQ(pantalla.mostradas.size(), 2u);
}

TEST_F(Sesion, ClicksQueuedDuringASwitchWaitForItAndEveryScoreLandsOnItsItem) {
    sesion->SeleccionaReactivo(1);
    // While item 1 leaves for 2, an arrow click asks for 3 and a grid click
    // for 5: neither may start a switch inside the running one.
    pantalla.enCola = [&] {
        EXPECT_FALSE(pantalla.navegacion) << "grid and arrows stay disabled during a switch";
        EXPECT_TRUE(sesion->EnCambio());
        sesion->SeleccionaReactivo(3);
        sesion->SeleccionaReactivo(5);
    };
    sesion->SeleccionaReactivo(2);
    EXPECT_FALSE(sesion->EnCambio());
    EXPECT_EQ(pantalla.mostradas, (std::vector<int>{1, 2, 5}));  // the last selection wins
    EXPECT_EQ(pantalla.numero, 5);
    EXPECT_EQ(sesion->ReactivoMostrado(), 5);
    EXPECT_EQ(sesion->ReactivoActual(), 5);
    EXPECT_EQ(Puntaje(1), "1");
    EXPECT_EQ(Puntaje(2), "2");
    EXPECT_EQ(Puntaje(3), "0");  // never shown, never graded
    // Leaving item 5 stores 5's score on item 5.
    sesion->SeleccionaReactivo(1);
    EXPECT_EQ(Puntaje(5), "5");
}

TEST_F(Sesion, FinishingAskedForDuringASwitchRunsAfterIt) {
    sesion->SeleccionaReactivo(1);
    pantalla.enCola = [&] { sesion->Finaliza(); };
    sesion->SeleccionaReactivo(3);
    EXPECT_EQ(pantalla.mostradas, (std::vector<int>{1, 3}));
    EXPECT_TRUE(sesion->Terminado());
    EXPECT_EQ(Puntaje(1), "1");
    EXPECT_EQ(Puntaje(3), "3");  // the last item's visit is recorded at finishing
    EXPECT_TRUE(pantalla.reporte);
    EXPECT_TRUE(pantalla.cerrada);
    // After the end no switch starts.
    sesion->SeleccionaReactivo(2);
    EXPECT_EQ(pantalla.mostradas.size(), 2u);
}

// An item whose document does not load shows nothing and changes nothing:
// leaving it keeps its stored status and score, the only trace of an answer
// given before the damage.
TEST_F(Sesion, AnItemThatFailsToLoadKeepsItsStoredStatusAndScore) {
    imagen = Paquete(5, 3);
    ASSERT_TRUE(paquetes.OpenPackage(&imagen, kPassword));
    sesion->SeleccionaReactivo(1);
    sesion->SeleccionaReactivo(3);
    EXPECT_EQ(pantalla.forma, 0);
    EXPECT_EQ(paquetes.ItemStatus(3), "2");
    EXPECT_EQ(pantalla.celdas[3], "2");
    sesion->SeleccionaReactivo(4);
    EXPECT_EQ(Puntaje(3), "2");
    EXPECT_EQ(paquetes.ItemStatus(3), "2");
    EXPECT_EQ(Puntaje(1), "1");  // the item that loaded is graded as always
    TFPaquetes guardado;
    const std::string enDisco = testsupport::ReadFileBytes(archivo);
    ASSERT_TRUE(guardado.OpenPackage(&enDisco, kPassword));
    EXPECT_EQ(guardado.Puntajes()[2], "2");
    EXPECT_EQ(guardado.ItemStatus(3), "2");
}

// At finishing there is no later switch to save again: while the save fails
// the exam stays open with its answers in memory, and it ends unsaved only
// when asked twice. Each case: the answers to the questions, the question at
// which the disk is mended (0: never), and whether the answer reaches the disk.
TEST_F(Sesion, AFailedSaveAtFinishingKeepsTheExamOpenUntilItSaves) {
    const struct {
        std::vector<bool> respuestas;
        int arreglaEn;
        bool guardado;
        std::size_t preguntas;
    } casos[] = {
        {{true}, 1, true, 1},                // retry after the disk is mended
        {{false, false, true}, 3, true, 3},  // "No" then "don't end unsaved": asked again
        {{false, true}, 0, false, 2},        // the supervisor ends it unsaved
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.preguntas);
        imagen = Paquete(5);
        ASSERT_TRUE(paquetes.OpenPackage(&imagen, kPassword));
        std::filesystem::remove(dir / "F1.dat");
        avisos = {};
        pantalla.reporte = pantalla.cerrada = false;
        sesion = std::make_unique<TSesionExamen>(paquetes, despachador, pantalla, avisos, [this] {
            ServiciosSesion s;
            s.reloj = [this] { return ahora; };
            s.archivoEstado = [this] { return archivo; };
            s.areas = [] { return std::vector<std::string>{"Todo,1,5,0"}; };
            return s;
        }());
        sesion->SeleccionaReactivo(4);
        archivo = dir / "no-existe" / "F1.dat";  // the disk goes away
        int pregunta = 0;
        avisos.respuestas = c.respuestas;
        avisos.alPreguntar = [&] {
            if (++pregunta == c.arreglaEn) archivo = dir / "F1.dat";
        };
        sesion->Finaliza();
        EXPECT_EQ(avisos.preguntas.size(), c.preguntas);
        EXPECT_TRUE(pantalla.cerrada);
        TFPaquetes enDisco;
        const std::string bytes = testsupport::ReadFileBytes(dir / "F1.dat");
        ASSERT_TRUE(enDisco.OpenPackage(&bytes, kPassword));
        std::string doc;
        ASSERT_TRUE(enDisco.FetchItem(4, doc));
        EXPECT_EQ(doc == "<datos>4 respondido</datos>", c.guardado) << doc;
        archivo = dir / "F1.dat";
    }
}

// The document and the score item n has in the state file on disk.
std::pair<std::string, std::string> EnDisco(const std::filesystem::path& archivo, int n) {
    TFPaquetes p;
    EXPECT_TRUE(p.OpenStateFile(archivo, kPassword));
    std::string doc;
    p.FetchItem(n, doc);
    return {doc, p.ItemField(n, 8)};
}

TEST_F(Sesion, SavingWhileStayingPutsTheAnswerOnDiskButIsNoVisit) {
    sesion->SeleccionaReactivo(2);
    EXPECT_EQ(sesion->Guardado(), EstadoGuardado::Guardado);
    const std::string tiemposAntes = paquetes.Registros().Tiempos().Text();
    const std::string eventosAntes = paquetes.Registros().Eventos().Text();

    ahora += 7 * 999;
    pantalla.respuesta = " B";
    sesion->AnotaCambio();
    EXPECT_EQ(sesion->Guardado(), EstadoGuardado::Pendiente);
    EXPECT_EQ(sesion->GuardaSinSalir(), EstadoGuardado::Guardado);
    EXPECT_EQ(EnDisco(archivo, 2), std::make_pair(std::string("<datos>2 respondido B</datos>"), std::string("2")));
    EXPECT_EQ(paquetes.Registros().Tiempos().Text(), tiemposAntes) << "a save while staying adds no time";
    EXPECT_EQ(paquetes.Registros().Eventos().Text(), eventosAntes) << "a save while staying is not a visit";

    // A possible change that changed nothing writes nothing and settles.
    sesion->AnotaCambio();
    const auto escrito = std::filesystem::last_write_time(archivo);
    EXPECT_EQ(sesion->GuardaSinSalir(), EstadoGuardado::Guardado);
    EXPECT_EQ(std::filesystem::last_write_time(archivo), escrito);

    // Leaving counts the whole stay, saves included.
    ahora += 3 * 999;
    sesion->SeleccionaReactivo(3);
    EXPECT_EQ(paquetes.Registros().Tiempos().Read("REACTIVO_2", "TIEMPO", "?"), "10")
        << paquetes.Registros().Tiempos().Text();
    EXPECT_EQ(pantalla.guardados, (std::vector<EstadoGuardado>{EstadoGuardado::Guardado, EstadoGuardado::Pendiente,
                                                               EstadoGuardado::Guardado, EstadoGuardado::Pendiente,
                                                               EstadoGuardado::Guardado, EstadoGuardado::Guardado}));
}

TEST_F(Sesion, AFailedSaveWhileStayingWarnsKeepsTheAnswerAndIsRetried) {
    sesion->SeleccionaReactivo(1);
    archivo = dir / "quitado" / "F1.dat";  // the disk went away
    const auto avisosAntes = avisos.avisos.size();
    pantalla.respuesta = " C";
    EXPECT_EQ(sesion->GuardaSinSalir(), EstadoGuardado::Fallo);
    EXPECT_EQ(avisos.avisos.size(), avisosAntes) << "the indicator warns; no box every second";
    std::string doc;
    ASSERT_TRUE(paquetes.FetchItem(1, doc));
    EXPECT_EQ(doc, "<datos>1 respondido C</datos>") << "the answer stays in the package in memory";
    sesion->AnotaCambio();
    EXPECT_EQ(sesion->Guardado(), EstadoGuardado::Fallo) << "the warning stays until a save goes through";

    // Back again: the next check writes what the failed save could not,
    // with nothing changed in between.
    std::filesystem::create_directories(archivo.parent_path());
    EXPECT_EQ(sesion->GuardaSinSalir(), EstadoGuardado::Guardado);
    EXPECT_EQ(EnDisco(archivo, 1).first, "<datos>1 respondido C</datos>");
}

TEST_F(Sesion, NoSaveWhileStayingDuringASwitchOrAfterTheEnd) {
    sesion->SeleccionaReactivo(1);
    pantalla.respuesta = " D";
    pantalla.enCola = [&] {
        // The switch itself saves item 1; a check in its middle must not.
        EXPECT_EQ(sesion->GuardaSinSalir(), sesion->Guardado());
        std::string doc;
        paquetes.FetchItem(1, doc);
        EXPECT_EQ(doc, "<datos>1</datos>");
    };
    sesion->SeleccionaReactivo(2);
    EXPECT_EQ(EnDisco(archivo, 1).first, "<datos>1 respondido D</datos>");
    sesion->Finaliza();
    pantalla.forma = 2;  // a form left over: nothing may be written after the end
    const auto escrito = std::filesystem::last_write_time(archivo);
    sesion->GuardaSinSalir();
    EXPECT_EQ(std::filesystem::last_write_time(archivo), escrito);
}
