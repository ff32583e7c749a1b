// The exam screen by keyboard alone: Page Up/Page Down and Ctrl+Left/Right
// change items through the number bar's arrows (the same path as a click on
// them), a panel opened from the menu bar takes the focus and gives it back
// when it closes, the focus returns to the grid or the bar that lost it while
// an item switch held them off, and keys that no control took go to the
// calculator on screen or to the item form (the letters of multiple choice).
// It also names the panels and the clock for screen readers.
#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>

class TFExamen;
class TSkinForm;

class TTecladoExamen : public QObject {
    Q_OBJECT
public:
    // Lives as long as the window (its child).
    explicit TTecladoExamen(TFExamen& examen);

    // Previous (-1) or next (+1) item, or slide while the guide is on screen.
    // True when the bar or the guide took it.
    bool Avanza(int paso);

protected:
    bool eventFilter(QObject* objeto, QEvent* e) override;

private:
    void NombraPaneles();
    void Vigila(QWidget* panel);
    void FocoCambiado(QWidget* antes, QWidget* ahora);
    bool TeclaSinDueno(QKeyEvent* e);
    bool CierraConEscape();
    void EnfocaInicio();
    TSkinForm* Superficie(QWidget* panel) const;

    TFExamen& examen_;
    bool reenviando_ = false;
    bool mostrada_ = false;
    // A widget that lost the focus because it was turned off (the grid and
    // the bar during an item switch); it gets it back when turned on again.
    QPointer<QWidget> esperaHabilitar_;
};
