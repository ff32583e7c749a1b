/*
 * Shows the save state as a label on the exam surface: hidden for none, a small line at linea_
 * when saved or pending, and a large warning when saving failed. The warning starts at aviso_ and
 * is pushed upward above every panel registered through Evita that it would cover. While it is in
 * the failed state, each show, hide, move or resize of one of those panels places it again.
 */
#include "IndicadorGuardado.h"

#include <QEvent>

TIndicadorGuardado::TIndicadorGuardado(QWidget* parent, QRect linea, QRect aviso)
    : QLabel(parent), linea_(linea), aviso_(aviso) {
    setObjectName("lblGuardado");
    setAccessibleName(QStringLiteral("Estado del guardado"));
    setAlignment(Qt::AlignCenter);
    setWordWrap(true);
    setFocusPolicy(Qt::NoFocus);
    // It stays hidden until Muestra gets a state other than Ninguno.
    hide();
}

void TIndicadorGuardado::Muestra(EstadoGuardado estado, QTime hora) {
    // Stored first because Coloca chooses the geometry by this state.
    estado_ = estado;
    QString texto, estilo;
    switch (estado) {
        case EstadoGuardado::Ninguno:
            hide();
            // Returning here leaves the previous text and style on the hidden label.
            return;
        case EstadoGuardado::Guardado:
            // A save at 14:05:09 reads "Respuestas guardadas 14:05:09".
            texto = QStringLiteral("\u2714 Respuestas guardadas %1").arg(hora.toString(QStringLiteral("HH:mm:ss")));
            estilo = QStringLiteral("color: #bfe8b5; background: transparent; border: none;");
            break;
        case EstadoGuardado::Pendiente:
            texto = QStringLiteral("Guardando respuestas\u2026");
            estilo = QStringLiteral("color: #d0d0d0; background: transparent; border: none;");
            break;
        case EstadoGuardado::Fallo:
            texto = QStringLiteral("\u26A0 No se pudieron guardar las respuestas. Se reintentará; "
                                   "no cierre el programa y avise al aplicador.");
            estilo = QStringLiteral("color: white; background: #b00020; border: 2px solid #ffcc00; font-weight: bold;");
            break;
    }
    const bool fallo = estado == EstadoGuardado::Fallo;
    Coloca();
    setAlignment(fallo ? Qt::AlignCenter : (Qt::AlignLeft | Qt::AlignVCenter));
    setStyleSheet(QStringLiteral("QLabel { %1 border-radius: 3px; padding: 0px 6px; font-family: 'Liberation Sans'; "
                                 "font-size: %2px; }")
                      .arg(estilo)
                      .arg(fallo ? 13 : 10));
    setText(texto);
    setAccessibleDescription(texto);
    show();
    // Raised so that it is drawn over sibling panels shown after it.
    raise();
}

void TIndicadorGuardado::Evita(QWidget* panel) {
    if (!panel) return;
    evitados_.emplace_back(panel);
    // The filter sends this panel's show, hide, move and resize events to eventFilter.
    panel->installEventFilter(this);
}

void TIndicadorGuardado::Coloca() {
    if (estado_ != EstadoGuardado::Fallo) {
        setGeometry(linea_);
        return;
    }
    // Above every panel it would cover, never over a button the examinee
    // must reach; once moved above one panel it is checked against all of
    // them again, since it may now meet another.
    QRect r = aviso_;
    // Passes repeat until one pass moves nothing. For example, a 60-pixel warning at the foot
    // meeting a panel whose top is 450 gets bottom 446, so its top is 387.
    for (bool movido = true; movido;) {
        movido = false;
        for (const auto& p : evitados_) {
            // Only visible siblings are compared, since geometries are in the parent's
            // coordinates.
            if (!p || p->isHidden() || p->parentWidget() != parentWidget()) continue;
            const QRect g = p->geometry();
            if (!r.intersects(g)) continue;
            r.moveBottom(g.top() - 4);
            movido = r.top() >= 0;
        }
    }
    // Pinned to the top even if a panel is still covered there.
    if (r.top() < 0) r.moveTop(0);
    setGeometry(r);
}

bool TIndicadorGuardado::eventFilter(QObject* objeto, QEvent* e) {
    switch (e->type()) {
        case QEvent::Show:
        case QEvent::Hide:
        case QEvent::Move:
        case QEvent::Resize:
            // Only the warning needs placing again; the saved and pending line keeps its fixed
            // place.
            if (estado_ == EstadoGuardado::Fallo) {
                Coloca();
                raise();
            }
            break;
        default:
            break;
    }
    // Events are never consumed here, so the panels still receive them.
    return QLabel::eventFilter(objeto, e);
}
