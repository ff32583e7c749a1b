// The exam window's part in resuming an exam, in the items pending at the
// finish confirmation, and in a finished exam shown read-only.
#include <QLabel>

#include "IndicadorGuardado.h"
#include "Nmalla2.h"
#include "PanelPendientes.h"
#include "SkinFrame.h"
#include "UExamen.h"
#include "UFormaReactivo.h"
#include "UPaquetes.h"

std::string TFExamen::ItemStatus(int reactivo) const { return paquetes_ ? paquetes_->ItemStatus(reactivo) : ""; }

void TFExamen::GuiaCerrada() {
    // The first time the exam screen appears, the item the examinee was on
    // in his last sitting opens again, as if he had picked it in the grid.
    if (!sesion_ || sesion_->ReactivoActual() != 0 || sesion_->EnCambio()) return;
    if (const int n = sesion_->ReactivoARetomar(); n != 0) NMalla21->Selecciona(n);
}

void TFExamen::MuestraPendientes(bool visible) {
    if (!visible || !sesion_ || sesion_->Finalizando() || !examenAbierto_) {
        if (pnlPendientes_) pnlPendientes_->hide();
        return;
    }
    if (!pnlPendientes_) {
        pnlPendientes_ = new TPanelPendientes(Panel1);
        pnlPendientes_->OnIr = [this](int numero) { IrAPendiente(numero); };
        lblGuardado->Evita(pnlPendientes_);
    }
    // Just above the confirmation, as wide as it.
    const QRect confirmacion = FinalizarFrame ? FinalizarFrame->geometry() : QRect(465, 400, 320, 150);
    pnlPendientes_->setGeometry(confirmacion.x(), confirmacion.y() - 72, confirmacion.width(), 64);
    const ReactivosPendientes p = sesion_->Pendientes();
    pnlPendientes_->Muestra(p.sinContestar, p.marcados, p.primero);
    pnlPendientes_->show();
    pnlPendientes_->raise();
}

void TFExamen::IrAPendiente(int numero) {
    if (!sesion_ || sesion_->EnCambio() || sesion_->Finalizando()) return;
    // Back to the exam screen, then the item, as a click on its cell.
    if (Visible(Panel::Finalizar)) despachador_->DispatchCommand("FINALIZAR_CANCELAR");
    NMalla21->Selecciona(numero);
}

void TFExamen::BloqueaForma() {
    if (forma_) forma_->setEnabled(false);
    // Where the saved indicator goes (nothing is saved now): what the exam is.
    auto* aviso = Panel1->findChild<QLabel*>("lblSoloLectura");
    if (!aviso) {
        aviso = new QLabel(QStringLiteral("Examen terminado: sólo consulta"), Panel1);
        aviso->setObjectName("lblSoloLectura");
        aviso->setAccessibleName(aviso->text());
        aviso->setGeometry(474, 540, 300, 15);
        aviso->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        aviso->setStyleSheet(QStringLiteral("color: rgb(245, 158, 11); font-family: Arial; font-size: 11px;"));
    }
    aviso->show();
    aviso->raise();
}
