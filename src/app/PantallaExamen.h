// What the command dispatcher needs of the exam screen. The exam window
// implements it over its skinned panels and grid; tests implement it over a
// few plain fields, so the dispatcher's rules are checked without widgets.
#pragma once

#include <string>
#include <vector>

enum class Panel {
    Calculadora,    // CalculadoraFrame
    Formulario,     // FormularioFrame (formula sheets)
    InfoPersonal,   // InfoPersonalFrame
    AyudaInterfaz,  // AyudaInterfazFrame (answering help)
    Guia,           // GuiaFrame (help slides)
    Finalizar,      // FinalizarFrame (finish confirmation)
    Malla,          // NMalla21 (item number grid)
    NumReac,        // NumReacFrame (number bar)
    Reloj,          // RelojFrame (clock)
    AreaReactivo,   // pnlPreview (item area)
};

class PantallaExamen {
public:
    virtual ~PantallaExamen() = default;

    virtual bool Visible(Panel panel) const = 0;
    virtual void Muestra(Panel panel, bool visible) = 0;
    virtual void HabilitaMalla(bool habilitada) = 0;

    // Menu bar (MenuHorizontalFrame).
    virtual std::vector<std::string> BotonesValidosMenu() const = 0;
    virtual void SetBotonesValidosMenu(const std::vector<std::string>& areas) = 0;
    virtual void SetAreaDownMenu(const std::string& area, bool down) = 0;
    virtual void RedibujaMenu() = 0;

    // Guide (GuiaFrame).
    virtual void SetBotonesValidosGuia(const std::vector<std::string>& areas) = 0;
    virtual void SetTextoGuia(const std::string& area, const std::string& texto) = 0;
    // Loads a slide picture into the guide; throws std::exception when the
    // file is missing or unreadable.
    virtual void CargaDiapositiva(const std::string& ruta) = 0;
    // Loads a formula sheet into the formula panel's scroll box, scrolls it to
    // the top and shows it; throws like CargaDiapositiva.
    virtual void MuestraHojaFormulario(const std::string& ruta) = 0;

    // Item number grid.
    virtual int CeldaSeleccionada() const = 0;
    virtual void MoveByKey(int tecla) = 0;
    virtual void MarcaCelda(int celda, int estado) = 0;  // SetCellStatus(celda, estado) and RedrawCell

    // Lets the window repaint in the middle of a command.
    virtual void ProcesaEventos() = 0;
};

// What the dispatcher needs of the exam itself.
class ExamenEnCurso {
public:
    virtual ~ExamenEnCurso() = default;
    virtual int ItemCount() const = 0;
    virtual int ReactivoActual() const = 0;  // 0 before the first selection
    virtual std::string ItemStatus(int reactivo) const = 0;
    virtual void StoreItemStatus(int reactivo, const std::string& estado) = 0;
    virtual void Finaliza() = 0;  // the finishing sequence
    virtual bool Finalizando() const = 0;
    // A finished exam shown read-only: nothing may be marked.
    virtual bool SoloLectura() const { return false; }
    // The guide was closed (the exam screen is back).
    virtual void GuiaCerrada() {}
};
