// The item number grid without its drawing: properties and their limits,
// cell statuses, the selected and cursor cells, the geometry, mouse and
// keyboard selection, and which picture and font each cell look takes. The
// widget (TNMalla2) implements VistaMalla to draw and report.
#pragma once

#include <string>
#include <vector>

// The looks a cell is drawn in.
enum class AspectoCelda { Reposo, Seleccionada, Tecla, Presionada };

// Which font draws a cell's number.
enum class FuenteCelda {
    Font,               // unanswered cell at rest
    NoContestadoAbajo,  // selected, pressed, key-moved unanswered, and marked cells
    ContestadoArriba,   // answered cell at rest
    NegraSinCambio,     // the font last used, in black
};

// What drawing one cell takes when the grid has its strip of cell pictures.
struct DibujoCelda {
    int imagen = -1;       // picture of the strip copied to the cell, or -1 for none
    int sobrepuesta = -1;  // picture drawn over it (marked cells), or -1
    FuenteCelda fuente = FuenteCelda::Font;
    bool numero = true;  // the number is drawn
};

// Status "0" unanswered, "1" answered, "2" marked (also answered).
DibujoCelda DibujoDeCelda(int status, AspectoCelda aspecto, bool habilitada, int numero);

class VistaMalla {
public:
    virtual ~VistaMalla() = default;
    // Draws cell n (1-based) into the off-screen picture; a cell beyond the
    // enabled ones is given with habilitada false.
    virtual void DibujaCelda(int n, AspectoCelda aspecto, bool habilitada) = 0;
    // Copies the background picture over the off-screen picture.
    virtual void DibujaFondo() = 0;
    // The off-screen picture is ready to be shown.
    virtual void Muestra() = 0;
    // The control's size changed; everything must be drawn again.
    virtual void CambiaTamano() = 0;
    virtual void Aviso(const std::string& texto) = 0;
    virtual void SelCelda(int numero, int valor) = 0;
    virtual bool Visible() const = 0;
};

class ModeloMalla {
public:
    static constexpr const char* kRangoNoBotones = "Sólo se permiten valores entre 0 y 1000";
    static constexpr const char* kRangoHabilitados = "Sólo se permiten valores entre 1 y 1000";

    explicit ModeloMalla(VistaMalla& vista);

    int NoBotones() const { return noBotones_; }
    int Habilitados() const { return habilitados_; }
    int Columnas() const { return columnas_; }
    int AnchoBoton() const { return anchoBoton_; }
    int LargoBoton() const { return largoBoton_; }
    int Xdist() const { return xdist_; }
    int Ydist() const { return ydist_; }

    // Each setter refuses values outside its limits; only NoBotones and
    // Habilitados say so (through VistaMalla::Aviso).
    void SetNoBotones(int v);
    void SetHabilitados(int v);
    void SetColumnas(int v);
    void SetAnchoBoton(int v);
    void SetLargoBoton(int v);
    void SetXdist(int v);
    void SetYdist(int v);

    int Seleccionada() const { return seleccionada_; }
    int Cursor() const { return cursor_; }
    int Status(int n) const;

    // Geometry: cells one pixel apart.
    int Ancho() const { return columnas_ * (anchoBoton_ + 1) - 1; }
    int Alto() const { return (noBotones_ / columnas_) * (largoBoton_ + 1); }
    int Columna(int n) const { return (n - 1) % columnas_; }
    int Fila(int n) const { return (n - 1) / columnas_; }
    int Izquierda(int n) const { return Columna(n) * (anchoBoton_ + 1); }
    int Arriba(int n) const { return Fila(n) * (largoBoton_ + 1); }
    // The cell under a point (a point on the gap belongs to the cell on its
    // left or above).
    int CeldaEn(int x, int y) const;

    void SetCellStatus(int n, int status);
    void StoreCellStatus(int n, int status);
    void RedrawCell(int n);
    void RedrawAll();
    // The full drawing: background, then every cell as RedrawAll does.
    void PintaCompleto();

    // Left button pressed and released at a point; Release reports the
    // selected cell.
    void Presiona(int x, int y);
    void Suelta();
    // Cell n becomes the cursor and the selected cell, drawn selected, and is
    // reported as a press and release on it report it; a cell that is not
    // enabled selects nothing.
    void Selecciona(int n);
    // 13 Enter, 37 left, 38 up, 39 right, 40 down. Gives the selected cell.
    int MoveByKey(int key);

private:
    void Dibuja(int n, AspectoCelda a);
    void Reinicia();  // every status "0", selected 0, cursor 1
    void Redimensiona();

    VistaMalla& vista_;
    int noBotones_ = 100, habilitados_ = 100, columnas_ = 10;
    int anchoBoton_ = 25, largoBoton_ = 20;
    int xdist_ = 0, ydist_ = 0;
    std::vector<int> status_;
    int seleccionada_ = 0, cursor_ = 1;
    bool lote_ = false;  // several cells drawn in one go
};
