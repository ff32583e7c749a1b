/*
 * Holds the item grid's state and rules without drawing anything: cell count, enabled cells,
 * columns, cell sizes, statuses, the selected cell and the cursor. It calls back through
 * VistaMalla to draw, show, resize, warn and report selections. Every cell drawing goes through
 * Dibuja, which skips Muestra while lote_ is set so that a batch is shown once. Input methods
 * ignore events during such a batch. Setters that change the cell count, the enabled count or the
 * cell size reset the selection and cursor. DibujoDeCelda turns a status and a look into a strip
 * picture, an overlay and a font.
 */
#include "ModeloMalla.h"

DibujoCelda DibujoDeCelda(int status, AspectoCelda aspecto, bool habilitada, int numero) {
    DibujoCelda d;
    // A disabled cell looks like a selected one, without its number.
    if (!habilitada) aspecto = AspectoCelda::Seleccionada;
    // Status 2 counts as answered too.
    const bool contestada = status != 0;
    switch (aspecto) {
        case AspectoCelda::Reposo:
            // Pictures 0 to 4 index the strip: 0 and 1 are unanswered at rest and selected, 3 and
            // 4 are answered at rest and selected, and 2 is the key-moved look.
            d.imagen = contestada ? 3 : 0;
            d.fuente = contestada ? FuenteCelda::ContestadoArriba : FuenteCelda::Font;
            break;
        case AspectoCelda::Seleccionada:
            d.imagen = contestada ? 4 : 1;
            d.fuente = FuenteCelda::NoContestadoAbajo;
            break;
        case AspectoCelda::Tecla:
            d.imagen = 2;
            d.fuente = contestada ? FuenteCelda::NegraSinCambio : FuenteCelda::NoContestadoAbajo;
            break;
        case AspectoCelda::Presionada:
            // A pressed answered cell copies no picture and keeps whatever is already there.
            d.imagen = contestada ? -1 : 4;
            d.fuente = contestada ? FuenteCelda::NegraSinCambio : FuenteCelda::NoContestadoAbajo;
            break;
    }
    // A marked cell gets overlay 5 at rest and 6 in every other look.
    if (status == 2) {
        d.sobrepuesta = aspecto == AspectoCelda::Reposo ? 5 : 6;
        d.fuente = FuenteCelda::NoContestadoAbajo;
    }
    // Only enabled cells numbered 1 to 999 show their number, so cell 1000 never does.
    d.numero = habilitada && numero >= 1 && numero <= 999;
    return d;
}

ModeloMalla::ModeloMalla(VistaMalla& vista) : vista_(vista), status_(static_cast<size_t>(noBotones_), 0) {}

int ModeloMalla::Status(int n) const {
    // A number out of range gives 0 instead of failing.
    return n >= 1 && n <= noBotones_ ? status_[static_cast<size_t>(n - 1)] : 0;
}

int ModeloMalla::CeldaEn(int x, int y) const {
    if (x < 0 || y < 0) return 0;
    // Each cell takes its width or height plus one pixel of gap. For example, with cells 25 by 20
    // and 10 columns, point (60, 25) gives 60/26 = 2 and 25/21 = 1, which is cell 2 + 1*10 + 1 =
    // 13. Only negative points are refused here, and Presiona drops numbers above habilitados_.
    return x / (anchoBoton_ + 1) + (y / (largoBoton_ + 1)) * columnas_ + 1;
}

void ModeloMalla::Reinicia() {
    // The statuses are resized to the current cell count.
    status_.assign(static_cast<size_t>(noBotones_), 0);
    seleccionada_ = 0;
    cursor_ = 1;
}

void ModeloMalla::Redimensiona() { vista_.CambiaTamano(); }

void ModeloMalla::SetNoBotones(int v) {
    // Zero cells are allowed here. Every accepted count also enables all the cells and clears
    // every status.
    if (v < 0 || v > 1000) {
        vista_.Aviso(kRangoNoBotones);
        return;
    }
    noBotones_ = v;
    habilitados_ = v;
    Reinicia();
    Redimensiona();
}

void ModeloMalla::SetHabilitados(int v) {
    // The upper limit is the current cell count.
    if (v < 1 || v > noBotones_) {
        vista_.Aviso(kRangoHabilitados);
        return;
    }
    habilitados_ = v;
    Reinicia();
    Redimensiona();
}

void ModeloMalla::SetColumnas(int v) {
    // The column count must divide the cell count, because Alto computes rows as
    // noBotones_/columnas_. For example, 7 columns for 100 cells is refused silently.
    if (v < 1 || v > noBotones_ || noBotones_ % v != 0) return;
    columnas_ = v;
    Redimensiona();
}

void ModeloMalla::SetAnchoBoton(int v) {
    // A new cell size resets the selection and cursor but keeps the statuses.
    if (v < 1 || v > 50) return;
    anchoBoton_ = v;
    seleccionada_ = 0;
    cursor_ = 1;
    Redimensiona();
}

void ModeloMalla::SetLargoBoton(int v) {
    if (v < 1 || v > 50) return;
    largoBoton_ = v;
    seleccionada_ = 0;
    cursor_ = 1;
    Redimensiona();
}

void ModeloMalla::SetXdist(int v) {
    // The gap offset must stay below the cell size, and no lower bound is checked.
    if (v >= anchoBoton_) return;
    xdist_ = v;
    Redimensiona();
}

void ModeloMalla::SetYdist(int v) {
    if (v >= largoBoton_) return;
    ydist_ = v;
    Redimensiona();
}

void ModeloMalla::Dibuja(int n, AspectoCelda a) {
    if (n < 1 || n > noBotones_) return;
    // Cells beyond the enabled ones are drawn as disabled.
    vista_.DibujaCelda(n, a, n <= habilitados_);
    if (!lote_) vista_.Muestra();
}

void ModeloMalla::StoreCellStatus(int n, int status) {
    // Cells beyond the enabled ones keep their status unchanged.
    if (n < 1 || n > noBotones_ || n > habilitados_) return;
    status_[static_cast<size_t>(n - 1)] = status;
}

void ModeloMalla::SetCellStatus(int n, int status) {
    if (n < 1 || n > noBotones_ || n > habilitados_) return;
    StoreCellStatus(n, status);
    // A hidden view only stores the status.
    if (vista_.Visible()) RedrawCell(n);
}

void ModeloMalla::RedrawCell(int n) {
    lote_ = true;
    Dibuja(n, AspectoCelda::Reposo);
    // The cursor is redrawn after n, so if n is the cursor it ends up in the selected look.
    Dibuja(cursor_, AspectoCelda::Seleccionada);
    vista_.Muestra();
    lote_ = false;
}

void ModeloMalla::RedrawAll() {
    lote_ = true;
    for (int n = 1; n <= noBotones_; ++n) Dibuja(n, AspectoCelda::Reposo);
    vista_.Muestra();
    lote_ = false;
}

void ModeloMalla::PintaCompleto() {
    // The statuses stay: they are the examinee's, set by the exam window, and
    // a change of colour or font is no reason to forget them.
    lote_ = true;
    vista_.DibujaFondo();
    for (int n = 1; n <= noBotones_; ++n) Dibuja(n, AspectoCelda::Reposo);
    vista_.Muestra();
    lote_ = false;
}

void ModeloMalla::Presiona(int x, int y) {
    // Presses that arrive during a batch drawing are ignored.
    if (lote_) return;
    const int n = CeldaEn(x, y);
    // A press outside the enabled cells clears the selection, but the cursor and its drawing stay.
    if (n < 1 || n > habilitados_) {
        seleccionada_ = 0;
        return;
    }
    // The report waits for Suelta.
    Dibuja(cursor_, AspectoCelda::Reposo);
    Dibuja(n, AspectoCelda::Presionada);
    seleccionada_ = n;
    cursor_ = n;
}

void ModeloMalla::Suelta() {
    // A release after a press outside the enabled cells does nothing.
    if (seleccionada_ <= 0) return;
    Dibuja(seleccionada_, AspectoCelda::Seleccionada);
    vista_.SelCelda(seleccionada_, Status(seleccionada_));
}

void ModeloMalla::Selecciona(int n) {
    if (lote_ || n < 1 || n > habilitados_) return;
    // Skipping the rest drawing avoids drawing the same cell twice.
    if (cursor_ != n) Dibuja(cursor_, AspectoCelda::Reposo);
    cursor_ = seleccionada_ = n;
    Dibuja(n, AspectoCelda::Seleccionada);
    vista_.SelCelda(n, Status(n));
}

int ModeloMalla::MoveByKey(int key) {
    if (lote_) return 0;
    const int c = cursor_;
    int t = 0;
    switch (key) {
        case 13:
            // With nothing selected, Enter selects the cursor. It reports the selection again even
            // when that cell was already reported.
            if (seleccionada_ == 0) seleccionada_ = c;
            if (seleccionada_ > 0) vista_.SelCelda(seleccionada_, Status(seleccionada_));
            return seleccionada_;
        case 37:
            // Left wraps to the end of the previous row. For example, with 10 columns, cursor 11
            // moves to 10.
            if (c - 1 > 0) t = c - 1;
            break;
        case 38:
            if (c - columnas_ > 0) t = c - columnas_;
            break;
        case 39:
            // Right and down stop at the last enabled cell. For example, with 100 enabled cells
            // and 10 columns, down from 95 would reach 105, so the cursor does not move.
            if (c + 1 <= noBotones_ && c + 1 <= habilitados_) t = c + 1;
            break;
        case 40:
            if (c + columnas_ <= noBotones_ && c + columnas_ <= habilitados_) t = c + columnas_;
            break;
        default:
            break;
    }
    // A key that moves nothing returns the current selection without drawing or reporting.
    if (t == 0) return seleccionada_;
    Dibuja(c, AspectoCelda::Reposo);
    // Unlike a mouse press, a key move selects and reports the cell at once.
    Dibuja(t, AspectoCelda::Tecla);
    cursor_ = t;
    seleccionada_ = t;
    vista_.SelCelda(t, Status(t));
    return t;
}
