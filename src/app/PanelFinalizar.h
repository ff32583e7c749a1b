// The finish confirmation drawn with plain widgets, for a skin that cannot
// draw it (its file missing or unreadable, no mask, or without the two areas
// the panel needs). The finish confirmation is the only way to end the exam
// and to close the window, so it must always be there: the same question,
// the same two buttons with the skin's captions where it has them, the same
// commands, Esc as "cancel".
#pragma once

#include <QFrame>
#include <functional>
#include <optional>
#include <string>

class QPushButton;
class TSkinFrame;

class TPanelFinalizar : public QFrame {
    Q_OBJECT
public:
    // `menu`: the menu bar; a panel opened from it by keyboard takes the focus.
    // Captions are Windows-1252 texts; empty ones take "Regresar" and "Finalizar".
    TPanelFinalizar(QWidget* parent, QWidget* menu, const std::string& textoCancelar,
                    const std::string& textoAceptar);

    // The buttons report their area's name, as the skinned panel's surface
    // does: "FINALIZAR_CANCELAR", "FINALIZAR_ACEPTAR".
    std::function<void(const std::string& id)> OnBoton;
    QPushButton* Cancelar() const { return cancelar_; }
    QPushButton* Aceptar() const { return aceptar_; }

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    QWidget* menu_;
    QPushButton* cancelar_;
    QPushButton* aceptar_;
};

// Why the skinned finish panel cannot be drawn and used: no mask (no
// pictures, no shape), or FINALIZAR_ACEPTAR or FINALIZAR_CANCELAR missing,
// empty, or outside the panel's shape. None when it can.
std::optional<std::string> FaltaEnPielFinalizar(TSkinFrame& marco);
