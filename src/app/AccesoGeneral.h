// What every control of the program does for the keyboard, whatever window
// it is in (the login, the exam screen, message boxes, the report):
// - the keyboard's place is drawn around the focused control as a
//   two-colour ring (light outside, dark inside) that shows on any face;
//   controls that draw their own place on a part of themselves (skinned
//   surfaces, the grid) say so with the property kFocoPropio;
// - Enter and Space are the same on every button.
#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>

class TMarcoFocoGeneral;

class TAccesoGeneral : public QObject {
    Q_OBJECT
public:
    // Set on a control that draws its own focus where it matters.
    static constexpr const char* kFocoPropio = "focoPropio";
    // How far outside the control the ring reaches, and how thick each band is.
    static constexpr int kBanda = 2;

    // Watches the whole application while `dueno` lives.
    explicit TAccesoGeneral(QObject* dueno);
    ~TAccesoGeneral() override;

    // The control the ring is around now; none when hidden.
    QWidget* Rodeado() const;
    // The ring widget (for tests and screenshots).
    QWidget* Marco() const;

protected:
    bool eventFilter(QObject* objeto, QEvent* e) override;

private:
    void Rodea(QWidget* w);
    void Coloca();
    static bool ConRing(const QWidget* w);

    QPointer<QWidget> rodeado_;
    QPointer<TMarcoFocoGeneral> marco_;
};

// Whether `w` is a button for the keyboard: Enter and Space press it.
bool EsBoton(const QWidget* w);
// Presses it as a click does; false when it is no button or is off.
bool PulsaBoton(QWidget* w);
