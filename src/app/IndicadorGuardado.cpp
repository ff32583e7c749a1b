#include "IndicadorGuardado.h"

TIndicadorGuardado::TIndicadorGuardado(QWidget* parent, QRect linea, QRect aviso)
    : QLabel(parent), linea_(linea), aviso_(aviso) {
    setObjectName("lblGuardado");
    setAccessibleName(QStringLiteral("Estado del guardado"));
    setAlignment(Qt::AlignCenter);
    setWordWrap(true);
    setFocusPolicy(Qt::NoFocus);
    hide();
}

void TIndicadorGuardado::Muestra(EstadoGuardado estado, QTime hora) {
    estado_ = estado;
    QString texto, estilo;
    switch (estado) {
        case EstadoGuardado::Ninguno:
            hide();
            return;
        case EstadoGuardado::Guardado:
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
    setGeometry(fallo ? aviso_ : linea_);
    setAlignment(fallo ? Qt::AlignCenter : (Qt::AlignLeft | Qt::AlignVCenter));
    setStyleSheet(QStringLiteral("QLabel { %1 border-radius: 3px; padding: 0px 6px; font-family: 'Liberation Sans'; "
                                 "font-size: %2px; }")
                      .arg(estilo)
                      .arg(fallo ? 13 : 10));
    setText(texto);
    setAccessibleDescription(texto);
    show();
    raise();
}
