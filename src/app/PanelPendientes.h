// Beside the finish confirmation: how many items were never opened and how
// many are marked for review, and a button that goes to the first of them
// instead of finishing.
#pragma once

#include <QFrame>
#include <functional>

class QLabel;
class QPushButton;

class TPanelPendientes : public QFrame {
    Q_OBJECT
public:
    explicit TPanelPendientes(QWidget* parent = nullptr);

    // The counts to show; with none pending, the button goes away.
    void Muestra(int sinContestar, int marcados, int primero);
    QLabel* Texto() const { return texto_; }
    QPushButton* BotonIr() const { return ir_; }
    int Primero() const { return primero_; }

    // "Ir al primero": the item to go to.
    std::function<void(int numero)> OnIr;

private:
    QLabel* texto_;
    QPushButton* ir_;
    int primero_ = 0;
};
