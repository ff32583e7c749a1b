// The skinned surface: fills the widget that hosts it, cuts the host to the
// shape of the skin's mask, paints the hot areas in their up, down, hover and
// disabled looks with their texts, shows hints, lets the examinee drag the
// host, and reports mouse events by hot-area name. The program never asks
// which control was clicked; it only receives the name of the hot area.
#pragma once

#include <QAccessible>
#include <QImage>
#include <QPoint>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "SkinDefinition.h"

class QLabel;

class TSkinForm : public QWidget {
    Q_OBJECT
public:
    // (ID, button, modifiers, X, Y) — ID is the hot area's name, or empty.
    using MouseNotify = std::function<void(const std::string& id, Qt::MouseButton button,
                                           Qt::KeyboardModifiers shift, int x, int y)>;
    // (ID, modifiers, X, Y)
    using MoveNotify = std::function<void(const std::string& id, Qt::KeyboardModifiers shift, int x, int y)>;

    // The surface lives on `owner` (its host) and fills it.
    explicit TSkinForm(QWidget* owner);
    ~TSkinForm() override;

    // Mask colour cut away from the host and the per-channel tolerance added
    // to it; both take effect at the next LoadSkin.
    skin::TColor KeyColor() const { return keyColor_; }
    void SetKeyColor(skin::TColor c) { keyColor_ = c; }
    skin::TColor Tolerance() const { return tolerance_; }
    void SetTolerance(skin::TColor c) { tolerance_ = c; }
    // A press outside every hot area drags the host.
    bool EasyMove() const { return easyMove_; }
    void SetEasyMove(bool on) { easyMove_ = on; }
    int HintPauseHide() const { return hintPauseHide_; }
    void SetHintPauseHide(int ms) { hintPauseHide_ = ms; }
    bool ShowHints() const { return showHint_; }
    void SetShowHints(bool on) { showHint_ = on; }

    // Names of the enabled hot areas (compared without regard to case).
    // Setting it copies the list and repaints.
    const std::vector<std::string>& BotonesValidos() const { return botonesValidos_; }
    std::vector<std::string>& BotonesValidos() { return botonesValidos_; }
    void SetBotonesValidos(const std::vector<std::string>& names);

    MouseNotify OnMouseDownNotify;  // left press on an enabled hot area
    MouseNotify OnMouseUpNotify;    // release over an enabled hot area or over no hot area
    MoveNotify OnMouseMoveNotify;   // every pointer move

    // Reads the skin definition file and builds the surface. A missing file
    // or mask gives a surface without pictures or shape; a broken definition
    // or picture throws skin::SkinError.
    void LoadSkin(const QString& path);

    // Sets text 1 (which = 1) or text 2 (which = 2) of every hot area with
    // exactly this name, then repaints.
    void SetAreaText(const std::string& name, int which, const std::string& text);
    // Sets the down state of the first hot area with exactly this name; no
    // repaint.
    void SetAreaDown(const std::string& name, bool down);
    // Full repaint from the up picture, the down toggles, the texts and the
    // title.
    void Redraw();
    // Drives the hint: first shows it, then hides it.
    void OnTimer();

    // ---- keyboard ----
    // A click on the hot area `name` made without the mouse: the same press
    // (toggle, radio group) and the same release notification as a click at
    // its centre. Only an enabled area on a surface that is shown and enabled
    // reacts, exactly as with the mouse. True when it reacted.
    bool Pulsa(const std::string& name);
    // The hot area that has the keyboard focus frame (-1: none). Tab and
    // Shift+Tab, and the arrow keys, walk the enabled hot areas; Space and
    // Enter click the one that has the frame.
    int AreaEnfocada() const { return enfocada_; }
    void EnfocaArea(int indice);

    // ---- screen readers ----
    // How a hot area is announced: its role and, when given, a fixed name
    // (the area's texts then become its value, as a clock's time). Areas
    // without one are buttons named by their text, or else by their hint.
    struct Accesible {
        QAccessible::Role rol = QAccessible::Button;
        std::string nombre;
    };
    void SetAccesible(const std::string& name, Accesible a);
    Accesible AccesibleDe(int indice) const;
    // Areas that only show something (a clock, a counter) take no focus.
    bool Enfocable(int indice) const;
    bool AreaHabilitada(int indice) const;
    QRect RectArea(int indice) const;

    const std::vector<skin::HotAreaInfoRec>& HotAreas() const { return areas_; }
    const skin::TitleInfoRec& Title() const { return title_; }
    // What the surface shows (null while no skin with a mask is loaded).
    const QImage& Canvas() {
        CargaImagenes();
        return canvas_;
    }
    bool HintShown() const { return hintShown_; }
    QString HintText() const { return hintText_; }
    QRect HintGeometry() const;

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void leaveEvent(QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    bool focusNextPrevChild(bool next) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    enum class Look { Up, Down, Hover };

    int AreaAt(int x, int y) const;
    // The press of area i as a left mouse press makes it.
    void Presiona(int i);
    // The next enabled, focusable area after `desde` in direction `paso`
    // (-1 when there is none).
    int SiguienteEnfocable(int desde, int paso) const;
    void ActualizaFoco();
    void AnunciaFoco();
    bool IsEnabled(const std::string& name) const;
    // The up, down and hover pictures are decoded, and the surface drawn,
    // when it is first shown, painted or touched: panels that stay hidden
    // cost their header check only, and the program starts faster.
    void CargaImagenes();
    void CopyFrom(const QImage& picture, const skin::HotAreaInfoRec& a);
    void PaintTexts(const skin::HotAreaInfoRec& a, Look look);
    void PaintTitle();
    void FillHost();
    void UpdateHint(const skin::HotAreaInfoRec& a);
    void HideHint();
    void StartMove(const QPointF& globalPos);
    // A screen point in the coordinates the host moves in (its parent's);
    // screen distances are not those where the surface is drawn scaled.
    QPointF InHostParent(const QPointF& globalPos) const;
    // Where the host goes for a drag to hostPos: the point being held stays
    // on the host's parent.
    QPoint KeepGrip(QPoint hostPos) const;

    skin::TColor keyColor_ = 0xFFFFFF;
    skin::TColor tolerance_ = 0;
    bool easyMove_ = false;
    int hintPauseHide_ = 1500;
    bool showHint_ = true;
    std::vector<std::string> botonesValidos_;
    int enfocada_ = -1;
    std::vector<std::pair<std::string, Accesible>> accesibles_;

    QImage mask_, up_, down_, on_;
    struct ImagenesPendientes {
        std::string up, down, on;
        bool fromResource = false;
    };
    std::unique_ptr<ImagenesPendientes> pendientes_;
    QImage canvas_;
    std::vector<skin::HotAreaInfoRec> areas_;
    skin::TitleInfoRec title_;
    bool hoverLook_ = true;
    std::string lastHit_;
    bool pressed_ = false;

    // Dragging the host by hand (a host inside another widget, or a window
    // whose system cannot move it for us).
    bool dragging_ = false;
    QPointF dragStart_;  // in the host's parent
    QPoint hostStartPos_;
    QPoint grip_;  // the point held, in the host

    std::unique_ptr<QLabel> hintWindow_;
    QTimer hintTimer_;
    QString hintText_;
    bool hintShown_ = false;
    QPoint hintAnchor_;
};
