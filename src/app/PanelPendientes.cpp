/*
 * Shows, beside the finish confirmation, how many items are unanswered and how many are marked,
 * and offers a button to go to the first of them. Muestra stores the item to go to and rewrites
 * the label, hiding the button when nothing is pending; the button then calls OnIr with that
 * stored number.
 */
#include "PanelPendientes.h"

#include <QLabel>
#include <QPushButton>

TPanelPendientes::TPanelPendientes(QWidget* parent) : QFrame(parent) {
    setObjectName("PanelPendientes");
    setAccessibleName(QStringLiteral("Reactivos pendientes"));
    // The colours of the exam's panels, so it reads as part of the confirmation.
    setStyleSheet(QStringLiteral(
        "#PanelPendientes { background: rgb(30, 41, 59); border: 1px solid rgb(71, 85, 105); border-radius: 10px; }"
        "QLabel { color: rgb(241, 245, 249); font-family: Arial; font-size: 13px; background: transparent; }"
        "QPushButton { color: rgb(15, 23, 42); background: rgb(245, 158, 11); border: none; border-radius: 6px;"
        " font-family: Arial; font-size: 12px; font-weight: bold; padding: 4px 8px; }"
        "QPushButton:focus { outline: none; border: 2px solid rgb(241, 245, 249); }"));
    texto_ = new QLabel(this);
    texto_->setObjectName("lblPendientes");
    texto_->setGeometry(16, 8, 190, 48);
    texto_->setWordWrap(true);
    ir_ = new QPushButton(QStringLiteral("Ir al primero"), this);
    ir_->setObjectName("btnIrPendiente");
    ir_->setGeometry(210, 16, 96, 30);
    ir_->setAccessibleName(QStringLiteral("Ir al primer reactivo sin contestar o marcado"));
    ir_->setFocusPolicy(Qt::StrongFocus);
    connect(ir_, &QPushButton::clicked, this, [this] {
        // Item 0 means there is nowhere to go, so the click does nothing until Muestra stores a
        // real item.
        if (OnIr && primero_ != 0) OnIr(primero_);
    });
}

void TPanelPendientes::Muestra(int sinContestar, int marcados, int primero) {
    primero_ = primero;
    if (sinContestar == 0 && marcados == 0) {
        texto_->setText(QStringLiteral("Todos los reactivos están contestados y ninguno está marcado."));
        // With the button hidden, the label takes the whole width minus 16 pixels each side.
        texto_->setGeometry(16, 8, width() - 32, 48);
        ir_->hide();
    } else {
        texto_->setText(QStringLiteral("Reactivos sin contestar: %1\nReactivos marcados: %2")
                            .arg(sinContestar)
                            .arg(marcados));
        // With the button shown, the label keeps its 190-pixel width so it ends before the button
        // at x=210.
        texto_->setGeometry(16, 8, 190, 48);
        ir_->show();
    }
    // The accessible name follows each new text, so a screen reader reads the current counts.
    texto_->setAccessibleName(texto_->text());
}
