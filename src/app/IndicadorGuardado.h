// The saved indicator of the exam screen: tells the examinee that his last
// answer is on disk, that a change is about to be saved, or, plainly, that
// saving failed and is being retried while his answers stay in memory.
#pragma once

#include <QLabel>
#include <QPointer>
#include <QTime>
#include <vector>

#include "SesionExamen.h"

class TIndicadorGuardado : public QLabel {
    Q_OBJECT
public:
    // `linea`: where the quiet states go (a thin strip); `aviso`: where a
    // failure is shown, larger and over the item, so that it is not missed.
    TIndicadorGuardado(QWidget* parent, QRect linea, QRect aviso);
    // `hora`: when the last save went through (shown with Guardado).
    void Muestra(EstadoGuardado estado, QTime hora = QTime::currentTime());
    EstadoGuardado Estado() const { return estado_; }
    // A panel of the same parent that the failure must leave clear (the
    // finish confirmation and its buttons): while the panel shows, the
    // failure moves above it, and back when the panel goes.
    void Evita(QWidget* panel);

protected:
    bool eventFilter(QObject* objeto, QEvent* e) override;

private:
    void Coloca();

    EstadoGuardado estado_ = EstadoGuardado::Ninguno;
    QRect linea_, aviso_;
    std::vector<QPointer<QWidget>> evitados_;
};
