// The exam window: builds the exam screen from its skinned panels, logs the
// examinee in, switches items (saving the answers of the item that leaves and
// writing the state file), runs the exam clock and finishes the exam with the
// score report. It wires the pieces; grading, parsing and storage live in the
// item models, the package manager and the dispatcher.
#pragma once

#include <QElapsedTimer>
#include <QLabel>
#include <QTimer>
#include <QWidget>
#include <filesystem>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "Avisos.h"
#include "BloqueoExclusivo.h"
#include "DespachadorComandos.h"
#include "EncuadreExamen.h"
#include "InicioExamen.h"
#include "PantallaExamen.h"
#include "SesionExamen.h"
#include "TiempoExamen.h"
#include "UAzar.h"

class TFPaquetes;
class TNMalla2;
class TSkinFrame;
class TSkinFrameMultiple;
class TSkinFrameCalculator;
class TFormaReactivo;
class TIndicadorGuardado;
class TPanelPendientes;

// Loads a picture into a label sized to it; throws like a picture class
// that can't read its file.
QSize CargaImagen(QLabel* destino, const std::filesystem::path& ruta);

// Where the exam window finds its collaborators; tests replace them.
struct ServiciosExamen {
    Notificador* avisos = nullptr;              // message boxes (default: on screen)
    Dialogos* dialogos = nullptr;               // modal dialogs (default: exec)
    tiempo::TickCounter reloj;                  // the 32-bit millisecond tick counter
    std::filesystem::path carpetaDatosUsuario;  // empty: the user's own
    std::optional<bool> pantallaCompleta;       // the command line's choice; none: the settings file's
    QRect pantalla;                             // the screen's geometry; empty: the primary screen's
    // With neither choice: full screen where the window does not fit the
    // screen's free area (`pantalla`, or the primary screen's). Off, the
    // window as always (tests on the 800 x 600 offscreen screen).
    bool completaSiNoCabe = false;
};

class TFExamen : public QWidget, private PantallaExamen, private ExamenEnCurso, private PantallaSesion {
    Q_OBJECT
public:
    TFExamen(std::filesystem::path carpetaPrograma, ServiciosExamen servicios = {},
             QWidget* parent = nullptr);
    ~TFExamen() override;

    // The whole start-up, up to and including the login. False when the
    // application must end (its message was shown).
    bool FormCreate();

    // Item switch: the grid's OnSelCelda.
    void NMalla21SelCelda(int numero);
    // The exam clock's tick.
    void RelojTimer();
    // The dispatcher, for the panels' notifications.
    DespachadorComandos& Despachador() { return *despachador_; }
    // The finishing sequence (FINALIZAR_ACEPTAR).
    void Finaliza() override;

    // State the other parts of the program and the tests read.
    const std::string& NumeroFicha() const { return ficha_; }
    const std::filesystem::path& CarpetaTrabajo() const { return carpetaTrabajo_; }
    std::filesystem::path ArchivoEstadoActual() const;
    TFPaquetes& Paquetes() { return *paquetes_; }
    int ReactivoMostrado() const { return sesion_ ? sesion_->ReactivoMostrado() : 0; }
    bool Terminado() const { return sesion_ && sesion_->Terminado(); }
    const std::string& TextoReloj() const;
    TSesionExamen* Sesion() const { return sesion_.get(); }
    TFormaReactivo* FormaActual() const { return forma_; }
    QWidget* PanelDe(Panel panel) const;
    TNMalla2* Malla() const { return NMalla21; }
    TSkinFrame* MenuHorizontal() const { return MenuHorizontalFrame; }
    TSkinFrameCalculator* Calculadora() const { return CalculadoraFrame; }
    TIndicadorGuardado* IndicadorGuardado() const { return lblGuardado; }
    // Beside the finish confirmation (UExamenPendientes.cpp); made when it first shows.
    TPanelPendientes* PanelPendientes() const { return pnlPendientes_; }
    const TEncuadreExamen* Encuadre() const { return encuadre_.get(); }

protected:
    void showEvent(QShowEvent* e) override;    // FormActivate
    void closeEvent(QCloseEvent* e) override;  // FormCloseQuery

private:
    // Building.
    void ConstruyePaneles();
    void EntradasPersonales();
    // `antes` (steps that must precede the answer) runs once the dialog is
    // on screen, or before its answer is read when it never was.
    bool Login(std::function<void()> antes = nullptr);
    std::optional<std::vector<std::string>> LoadAreaList();
    void Avisa(TipoAviso tipo, const std::string& texto);

    // PantallaExamen
    bool Visible(Panel panel) const override;
    void Muestra(Panel panel, bool visible) override;
    void HabilitaMalla(bool habilitada) override;
    std::vector<std::string> BotonesValidosMenu() const override;
    void SetBotonesValidosMenu(const std::vector<std::string>& areas) override;
    void SetAreaDownMenu(const std::string& area, bool down) override;
    void RedibujaMenu() override;
    void SetBotonesValidosGuia(const std::vector<std::string>& areas) override;
    void SetTextoGuia(const std::string& area, const std::string& texto) override;
    void CargaDiapositiva(const std::string& ruta) override;
    void MuestraHojaFormulario(const std::string& ruta) override;
    int CeldaSeleccionada() const override;
    void MoveByKey(int tecla) override;
    void MarcaCelda(int celda, int estado) override;
    void ProcesaEventos() override;
    // ExamenEnCurso
    int ItemCount() const override;
    int ReactivoActual() const override { return sesion_ ? sesion_->ReactivoActual() : 0; }
    std::string ItemStatus(int reactivo) const override;
    void StoreItemStatus(int reactivo, const std::string& estado) override;
    bool Finalizando() const override { return sesion_ && sesion_->Finalizando(); }
    bool SoloLectura() const override { return sesion_ && sesion_->SoloLectura(); }
    // Resuming and the items pending at finishing (UExamenPendientes.cpp).
    void GuiaCerrada() override;
    void MuestraPendientes(bool visible);
    void IrAPendiente(int numero);
    // PantallaSesion
    void HabilitaNavegacion(bool habilitada) override;
    void MuestraNumeroReactivo(int numero) override;
    void MarcaAbierto(int numero) override;
    void RestauraCelda(int numero, const std::string& estado) override;
    void PreparaMenu(int numero, bool calculadora) override;
    void OcultaAreaReactivo() override;
    void ReiniciaCalculadora() override;
    std::string TrazaCalculadora() const override;
    void LimpiaTrazaCalculadora() override;
    void ArrancaReloj() override;
    void ParaReloj() override;
    void MuestraReloj(const std::string& texto) override;
    bool HayForma() const override { return forma_ != nullptr; }
    double CalificaForma() override;
    void GuardaForma(std::string& stream) override;
    void DestruyeForma() override;
    void MuestraForma(int tipo, const std::string& documento) override;
    void BloqueaForma() override;
    void OcultaParaFinalizar() override;
    void MuestraGuardado(EstadoGuardado estado) override;
    // The form on screen reported a possible change of its answers.
    void FormaCambiada();
    void MuestraReporte(const std::string& html) override;
    void Cierra() override;

    std::filesystem::path carpetaPrograma_;
    NotificadorQt avisosPropios_;
    Dialogos dialogosPropios_;
    Notificador& avisos_;
    Dialogos& dialogos_;
    tiempo::TickCounter reloj_;
    std::filesystem::path carpetaDatosUsuario_;
    std::optional<bool> pantallaCompleta_;
    QRect pantalla_;
    bool completaSiNoCabe_ = false;
    std::unique_ptr<TEncuadreExamen> encuadre_;  // the surface on the screen, from the settings on

    // Components.
    QWidget* Panel1 = nullptr;
    QLabel* CoolForm1 = nullptr;
    TNMalla2* NMalla21 = nullptr;
    QWidget* pnlPreview = nullptr;
    TSkinFrame* NumReacFrame = nullptr;
    TSkinFrame* MenuHorizontalFrame = nullptr;
    TSkinFrameMultiple* AyudaInterfazFrame = nullptr;
    TSkinFrameMultiple* GuiaFrame = nullptr;
    // The skinned panel, or a plain one when its skin cannot draw it.
    QWidget* FinalizarFrame = nullptr;
    TSkinFrame* InfoPersonalFrame = nullptr;
    TSkinFrameMultiple* FormularioFrame = nullptr;
    TSkinFrameCalculator* CalculadoraFrame = nullptr;
    TSkinFrame* RelojFrame = nullptr;
    QTimer Reloj;
    TIndicadorGuardado* lblGuardado = nullptr;
    TPanelPendientes* pnlPendientes_ = nullptr;
    // Saving while the examinee stays on an item: a short wait after each
    // change (never more than a second after the first unsaved one), and a
    // check every second that also catches changes no input announced and
    // retries a failed save.
    QTimer guardadoDiferido_;
    QTimer revisionGuardado_;
    QElapsedTimer primerCambio_;

    std::unique_ptr<TFPaquetes> paquetes_;
    std::unique_ptr<DespachadorComandos> despachador_;
    std::unique_ptr<TSesionExamen> sesion_;
    TFormaReactivo* forma_ = nullptr;  // owned by the item area

    // State.
    Configuracion config_;
    std::filesystem::path carpetaTrabajo_;
    std::string ficha_ = "DEMO", nombre_, paquete_;
    std::string passwordPaquete_;
    std::unique_ptr<BloqueoExclusivo> bloqueo_;  // held from login to the end of the window
    bool examenAbierto_ = false;  // the login completed: there is an exam to finish
    std::vector<std::string> areas_;
    // The exam's random source, seeded at start-up; item forms pick from it.
    reactivos::TAzarMT azar_{0};
};
