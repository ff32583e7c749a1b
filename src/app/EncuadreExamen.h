// Where the exam screen (the skinned surface of 800 x 600) sits on the
// monitor. In a window whose client area is 900 x 600 at the top-left, the
// surface between two black bands; where the screen is narrower than that
// window, in a window of 800 x 600 without the bands, so nothing is cut; or
// over the whole screen, scaled uniformly to the largest size the screen
// holds and centred on black.
//
// The whole screen is drawn by a graphics view that holds the surface as one
// embedded widget: every panel, item form and grid paints through the view's
// scaled painter (texts and lines are drawn at the screen's resolution, not
// enlarged from a picture), and the view maps the mouse back to the surface,
// so hot areas, grid cells and item forms are hit where they are seen.
#pragma once

#include <QObject>
#include <QPointF>
#include <QRect>
#include <QSize>
#include <QStringList>
#include <memory>
#include <optional>

class QGraphicsView;
class QWidget;

enum class ModoPantalla {
    Ventana,         // 900 x 600, the surface at x = 50 between black bands
    VentanaAngosta,  // 800 x 600, the surface alone
    Completa,        // the whole screen, the surface scaled and centred
};

// The player's command line: the last of "--full-screen" and "--windowed"
// given, nothing when neither is.
std::optional<bool> OpcionPantallaCompleta(const QStringList& argumentos);

// The mode for a screen of the given size: full screen when asked for;
// otherwise the window, without its bands where the screen is narrower.
ModoPantalla EligeModoPantalla(bool pantallaCompleta, QSize pantalla);
// Whether the 800 x 600 window, with a title bar above it, would reach past
// the foot of a screen with this free area, leaving the menu bar (and its
// "Finalizar") off the screen; false for an unknown screen.
bool VentanaNoCabe(QRect disponible);

// The largest uniform scale at which `superficie` fits in `pantalla`, and
// where its top-left corner goes so that it is centred.
struct Encaje {
    double escala = 1;
    QPointF origen;
};
Encaje EncajeUniforme(QSize superficie, QSize pantalla);

class TEncuadreExamen : public QObject {
public:
    static constexpr int kAnchoSuperficie = 800, kAltoSuperficie = 600, kBanda = 50;

    // Takes the window `ventana` and its surface `superficie` (a child of
    // the window) into the mode; in full screen the surface moves into the
    // view, which then owns it. `pantalla` is the screen's geometry.
    TEncuadreExamen(QWidget& ventana, QWidget& superficie, ModoPantalla modo, QRect pantalla);

    ModoPantalla Modo() const { return modo_; }
    // Puts the surface back where the mode has it (the window shows it).
    void Coloca();

    // How the surface is on the window: its scale and the window point of
    // its top-left corner.
    double Escala() const;
    QPointF Origen() const;
    // A point of the surface in the window.
    QPoint AVentana(QPointF puntoSuperficie) const;
    QGraphicsView* Vista() const { return vista_; }

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void Ajusta();

    QWidget& ventana_;
    QWidget& superficie_;
    ModoPantalla modo_;
    QGraphicsView* vista_ = nullptr;
};

// The widget the keys reach: the application's focus widget or, where that
// is a view holding an embedded widget with the focus (the surface in full
// screen), that widget's focus widget.
QWidget* FocoTeclado();

// The window's framing: in full screen when asked for, on the screen
// `pantalla` (the primary screen when empty).
std::unique_ptr<TEncuadreExamen> CreaEncuadre(QWidget& ventana, QWidget& superficie, bool pantallaCompleta,
                                              QRect pantalla);
