// The exam session: the item switch, the exam clock and finishing, without
// widgets. The exam window drives it (grid selections, timer ticks, the
// finish confirmation) and lends it the screen through PantallaSesion; tests
// drive it over plain fields.
//
// One switch at a time, by construction: the switch lets the window process
// pending events in its middle (to repaint), so a click queued on the grid or
// the number bar's arrows can ask for another switch, or the finish panel for
// finishing, while one runs. Such a request is kept and carried out when the
// running switch is over (the last selection wins), never nested inside it.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "Notificador.h"
#include "TiempoExamen.h"

class TFPaquetes;
class DespachadorComandos;

// What the saved indicator of the exam screen shows.
enum class EstadoGuardado {
    Ninguno,    // nothing saved in this run yet
    Guardado,   // the answers on screen are on disk
    Pendiente,  // an answer changed and is not on disk yet
    Fallo,      // the last save failed: the answers are kept in memory and the save is retried
};

// What the session needs of the exam screen and of the item form on it.
class PantallaSesion {
public:
    virtual ~PantallaSesion() = default;

    // Every way of asking for a switch (grid, number bar arrows).
    virtual void HabilitaNavegacion(bool habilitada) = 0;
    virtual void MuestraNumeroReactivo(int numero) = 0;
    virtual void MarcaAbierto(int numero) = 0;  // grid cell status 1
    // The grid cell shows the item table's status again ("0"/"", "1", "2").
    virtual void RestauraCelda(int numero, const std::string& estado) = 0;
    virtual void PreparaMenu(int numero, bool calculadora) = 0;
    virtual void OcultaAreaReactivo() = 0;
    virtual void ProcesaEventos() = 0;

    virtual void ReiniciaCalculadora() = 0;
    virtual std::string TrazaCalculadora() const = 0;
    virtual void LimpiaTrazaCalculadora() = 0;

    virtual void ArrancaReloj() = 0;
    virtual void ParaReloj() = 0;
    virtual void MuestraReloj(const std::string& texto) = 0;

    // The item form on screen. Grading and saving throw what the form throws;
    // MuestraForma throws when the form cannot be made or loaded.
    virtual bool HayForma() const = 0;
    virtual double CalificaForma() = 0;
    virtual void GuardaForma(std::string& stream) = 0;
    virtual void DestruyeForma() = 0;
    virtual void MuestraForma(int tipo, const std::string& documento) = 0;
    // The form on screen takes no input (an exam locked after finishing).
    virtual void BloqueaForma() {}

    // Finishing: the confirmation and the menu bar go away; then the report
    // (UTF-8 HTML) is shown modally; then the window closes.
    virtual void OcultaParaFinalizar() = 0;
    // The saved indicator.
    virtual void MuestraGuardado(EstadoGuardado) {}
    virtual void MuestraReporte(const std::string& html) = 0;
    virtual void Cierra() = 0;
};

struct ServiciosSesion {
    tiempo::TickCounter reloj;
    // The examinee's state file, written at every switch and at finishing.
    std::function<std::filesystem::path()> archivoEstado;
    // The score areas of the examinee's package; none when they cannot be
    // read (then no report is shown).
    std::function<std::optional<std::vector<std::string>>()> areas;
    // A finished exam opens again read-only (the settings file's choice).
    bool bloqueaAlTerminar = false;
    // The finished marks kept outside the state file (files the examinee
    // would have to find and remove as well): whether one of them says the
    // exam ended, and writing them, with the finish event's text, when the
    // exam ends under the lock. None: there are no such marks.
    std::function<bool()> terminadoFuera;
    std::function<void(const std::string& evento)> marcaTerminado;
};

// The items the examinee may still want to see before finishing.
struct ReactivosPendientes {
    int sinContestar = 0;  // never opened (status "0")
    int marcados = 0;      // marked for review (status "2")
    int primero = 0;       // the first item of either kind; 0 when none
};

class TSesionExamen {
public:
    TSesionExamen(TFPaquetes& paquetes, DespachadorComandos& despachador, PantallaSesion& pantalla,
                  Notificador& avisos, ServiciosSesion servicios);

    // The grid's selection (OnSelCelda): records the item that leaves, saves
    // the package and shows item `numero`. Asked for during a switch, it
    // waits for that switch to end.
    void SeleccionaReactivo(int numero);
    // The exam clock's tick.
    void Tick();
    // The finishing sequence (the finish confirmation). Asked for during a
    // switch, it runs when the switch is over.
    void Finaliza();

    // Saving while the examinee stays on the item: the answers of the form
    // on screen (and its score) go into the package and the package to the
    // state file, when they differ from what was last stored or the last
    // save failed. Not a visit: no event record, no time. Does nothing
    // during a switch or finishing. Returns the indicator's new state.
    EstadoGuardado GuardaSinSalir();
    // The form on screen reports a possible change: the indicator shows it
    // pending until the next save.
    void AnotaCambio();
    EstadoGuardado Guardado() const { return guardado_; }

    // After the login: takes up the earlier sittings from the event log of
    // the state file: their time goes on in the clock, the item the examinee
    // was on is the one to open again, and a finished exam, when the
    // settings lock it, opens read-only. Finished is what any mark says: the
    // finish event of the log, the state file's own finished entry, or a
    // mark outside the state file.
    void Retoma();
    int ReactivoARetomar() const { return retomar_; }
    bool SoloLectura() const { return soloLectura_; }
    // The score report of the answers stored (a locked exam shows it on opening).
    void MuestraReporte();
    ReactivosPendientes Pendientes() const;

    bool EnCambio() const { return enCambio_; }
    int ReactivoActual() const { return actual_; }
    int ReactivoMostrado() const { return mostrado_; }
    bool Finalizando() const { return finalizando_; }
    bool Terminado() const { return terminado_; }
    const std::string& TextoReloj() const { return textoReloj_; }

private:
    void CambiaA(int numero);
    void RecordItemVisit();
    bool SaveShownItem(std::string& stream);
    bool GuardaPaquete();
    // The event log goes into the package before it is written.
    void EscribeRegistros();
    void CambiaSoloLectura(int numero);
    bool GuardaAlFinalizar();
    void Finish();
    // Saving while staying (SesionGuardado.cpp).
    void RecuerdaDocumento();
    void AnotaGuardado(bool ok);
    void MarcaGuardado(EstadoGuardado estado);

    TFPaquetes& paquetes_;
    DespachadorComandos& despachador_;
    PantallaSesion& pantalla_;
    Notificador& avisos_;
    ServiciosSesion servicios_;

    int actual_ = 0;            // current (selected) item number
    int mostrado_ = 0;          // item whose form is on screen
    bool cargado_ = false;      // its form loaded (else its stored status and score stay)
    uint32_t inicioReloj_ = 0;  // 0 until the clock runs
    uint32_t inicioReactivo_ = 0;
    int minutos_ = 0;
    uint32_t previo_ = 0;       // ms of the earlier sittings
    int retomar_ = 0;
    bool soloLectura_ = false;
    std::string textoReloj_;
    bool finalizando_ = false;
    bool terminado_ = false;
    bool enCambio_ = false;
    int pendiente_ = 0;  // a selection asked for during a switch
    bool finalizarPendiente_ = false;

    std::string ultimoDocumento_;    // the shown item's document as last stored
    bool paquetePendiente_ = false;  // the package holds changes the state file lacks
    EstadoGuardado guardado_ = EstadoGuardado::Ninguno;
};
