#include "IndicadorGuardado.h"

TIndicadorGuardado::TIndicadorGuardado(QWidget* parent) : QLabel(parent) {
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
            estilo = QStringLiteral("color: #d8f5d0; background: #2f5d2a; border: 1px solid #5a9a50;");
            break;
        case EstadoGuardado::Pendiente:
            texto = QStringLiteral("Guardando respuestas\u2026");
            estilo = QStringLiteral("color: #f0f0f0; background: #4a4a4a; border: 1px solid #808080;");
            break;
        case EstadoGuardado::Fallo:
            texto = QStringLiteral("\u26A0 No se pudieron guardar las respuestas. Se reintentará; "
                                   "no cierre el programa y avise al aplicador.");
            estilo = QStringLiteral("color: white; background: #b00020; border: 2px solid #ffcc00; font-weight: bold;");
            break;
    }
    setStyleSheet(QStringLiteral("QLabel { %1 border-radius: 3px; padding: 1px 4px; font-family: 'Liberation Sans'; "
                                 "font-size: 11px; }")
                      .arg(estilo));
    setText(texto);
    setAccessibleDescription(texto);
    show();
    raise();
}
