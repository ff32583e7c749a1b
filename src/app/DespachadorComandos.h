// The command dispatcher: every click on a skinned panel of the exam screen
// arrives as a hot-area name and becomes an action on the side panels, the
// guide, the grid or the finish confirmation. It keeps the menu bar's buttons
// in step with the panels and records how the examinee used the help panels.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

#include "PantallaExamen.h"
#include "TiempoExamen.h"
#include "TrazaUso.h"

class DespachadorComandos {
public:
    DespachadorComandos(PantallaExamen& pantalla, ExamenEnCurso& examen, std::filesystem::path carpetaPrograma,
                        tiempo::TickCounter reloj);

    // OnMouseUpNotify of every panel but the calculator. Names compare without
    // regard to case; an unknown or empty name does nothing. A missing slide or
    // formula sheet throws (the caller shows the error) and stops the command.
    void DispatchCommand(const std::string& id);

    // Releasing the right mouse button anywhere on the grid.
    void NMalla21MouseUp(bool botonDerecho);

    // Hides everything but the menu bar (finish confirmation, finishing).
    void HideExamScreen();

    // Start-up: counts the slides, shows the first one and the guide, and
    // leaves the menu bar with only the guide button (pressed). Throws when the
    // first slide cannot be loaded.
    void IniciaGuia();

    int NumeroDiapositivas() const { return diapositivas_; }
    int DiapositivaActual() const { return diapositiva_; }
    const TrazaUso& TrazaAyuda() const { return trazaAyuda_; }
    const TrazaUso& TrazaFormulario() const { return trazaFormulario_; }
    const TrazaUso& TrazaGuia() const { return trazaGuia_; }
    void LimpiaTrazas();

    std::filesystem::path RutaDiapositiva(int n) const;

private:
    void AlternaPanel(Panel panel, bool& recordado, const char* entradaMenu, TrazaUso* traza);
    void AlternaGuia();
    void Pagina(int delta);
    void HojaFormulario(const char* archivo, const char* palabra, bool palabraDespuesDeCargar);
    void MarcaReactivo();
    void AlternaFinalizar();
    void MarcaEntrada(const char* entrada, bool down);

    PantallaExamen& pantalla_;
    ExamenEnCurso& examen_;
    std::filesystem::path carpetaPrograma_;
    tiempo::TickCounter reloj_;

    int diapositivas_ = 0;
    int diapositiva_ = 0;
    // Remembered panel visibility, restored when the guide closes.
    bool recuerdaFormulario_ = false, recuerdaCalculadora_ = false;
    bool recuerdaAyuda_ = false, recuerdaInfo_ = false;
    // Menu entries that were valid when the guide was opened.
    bool menuFormulario_ = false, menuCalculadora_ = false, menuResponder_ = false, menuNombre_ = false;
    TrazaUso trazaAyuda_, trazaFormulario_, trazaGuia_;
};
