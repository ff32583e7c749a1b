// The calculator panel: a skinned surface whose keys are hot areas, and the
// display. Key releases go straight to the calculator; the panel shows its
// display text and its messages.
#pragma once

#include <QKeyEvent>
#include <QLineEdit>
#include <QWidget>
#include <memory>
#include <string>
#include <vector>

#include "Avisos.h"
#include "Calculadora.h"
#include "SkinForm.h"

class TSkinFrameCalculator : public QWidget {
    Q_OBJECT
public:
    explicit TSkinFrameCalculator(QWidget* parent = nullptr);

    void LoadSkin(const QString& path) { SkinForm1->LoadSkin(path); }
    void SetBotonesValidos(const std::vector<std::string>& names) { SkinForm1->SetBotonesValidos(names); }
    skin::TColor SkinTolerance() const { return SkinForm1->Tolerance(); }
    void SetSkinTolerance(skin::TColor c) { SkinForm1->SetTolerance(c); }

    // Display 0 and no pending operation; the trace stays until it is logged.
    void Reset();
    // The key handler given to the surface's OnMouseUpNotify.
    void PulsaTecla(const std::string& id);
    // A key of the keyboard: digits, ".", ",", + - * / ^ =, Enter (=),
    // Backspace (delete the last character) and Esc or Delete (clear) press
    // the calculator key they stand for, as a click on it does. False for a
    // key the calculator has none for.
    bool PulsaTeclado(const QKeyEvent& e);
    // The hot area a keyboard key stands for (empty: none).
    static std::string AreaDeTecla(const QKeyEvent& e);
    Calculadora& Calculo() { return calculadora_; }
    // Where messages go (message boxes on screen unless replaced).
    void SetNotificador(Notificador* n) { notificador_ = n; }

    TSkinForm* SkinForm1;
    QLineEdit* eDisplay;
    QLineEdit* eDisplay2;  // hidden, takes no part

protected:
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* objeto, QEvent* e) override;

private:
    Calculadora calculadora_;
    NotificadorQt notificadorPropio_;
    Notificador* notificador_;
};
