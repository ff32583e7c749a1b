/*
 * Builds the calculator panel and routes both clicks and keyboard keys into its Calculadora. A
 * mouse release on a hot area of SkinForm1 reaches PulsaTecla, which forwards the area name and
 * then copies the calculator's display into eDisplay. A keyboard key is translated to an area name
 * by AreaDeTecla and sent through SkinForm1->Pulsa, not straight to the calculator. Errors and the
 * division message go to notificador_, which points at the panel's own NotificadorQt until
 * SetNotificador replaces it.
 */
#include "CalculadoraSkinFrame.h"

#include "SkinFrame.h"

TSkinFrameCalculator::TSkinFrameCalculator(QWidget* parent)
    : QWidget(parent), notificadorPropio_(this), notificador_(&notificadorPropio_) {
    resize(TSkinFrame::kDesignWidth, TSkinFrame::kDesignHeight);
    PintaFondoDeMarco(this);

    SkinForm1 = new TSkinForm(this);
    SkinForm1->setObjectName(QStringLiteral("SkinForm1"));
    SkinForm1->SetEasyMove(true);
    // The keys typed while one of the calculator's keys has the focus frame
    // are the calculator's (Enter is "=", not a click on the framed key).
    SkinForm1->installEventFilter(this);
    setAccessibleName(QStringLiteral("Calculadora"));
    // The button, modifiers and coordinates are ignored, so any release over a key presses it.
    SkinForm1->OnMouseUpNotify = [this](const std::string& id, Qt::MouseButton, Qt::KeyboardModifiers, int,
                                        int) { PulsaTecla(id); };

    QFont font(QStringLiteral("Arial Narrow"));
    font.setPixelSize(21);
    auto display = [&](const char* name) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(name));
        e->setGeometry(21, 24, 190, 33);
        e->setReadOnly(true);
        e->setFrame(false);
        e->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        e->setFont(font);
        // The displays never take the focus, so keys stay with the surface and reach the event
        // filter.
        e->setFocusPolicy(Qt::NoFocus);
        e->setStyleSheet(
            QStringLiteral("QLineEdit { color: white; background: rgb(93, 93, 93); border: none; }"));
        return e;
    };
    eDisplay = display("eDisplay");
    eDisplay2 = display("eDisplay2");
    eDisplay2->hide();
    eDisplay->raise();

    calculadora_.onAviso = [this](const std::string& texto) {
        notificador_->Muestra(TipoAviso::Simple, texto);
    };
    Reset();
}

void TSkinFrameCalculator::Reset() {
    calculadora_.Reset();
    eDisplay->setText(QString::fromStdString(calculadora_.Display()));
}

void TSkinFrameCalculator::PulsaTecla(const std::string& id) {
    try {
        calculadora_.Pulsa(id);
    } catch (const ErrorCalculadora& e) {
        // The platform's floating-point error; the calculator is unchanged.
        notificador_->Muestra(TipoAviso::Error, e.what());
    }
    // The display is refreshed after an error too; the calculator is left as before the key, so it
    // shows the earlier text.
    eDisplay->setText(QString::fromStdString(calculadora_.Display()));
}

std::string TSkinFrameCalculator::AreaDeTecla(const QKeyEvent& e) {
    // Combinations with Ctrl, Alt or Meta map to nothing, so the panel does not take shortcuts.
    if (e.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return {};
    switch (e.key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter: return "CALCULADORA_IGUAL";
        case Qt::Key_Backspace: return "CALCULADORA_BORRA";
        case Qt::Key_Escape:
        case Qt::Key_Delete: return "CALCULADORA_C";
        default: break;
    }
    // Other keys are matched by the character they type, so '^' or '*' count whatever physical key
    // produces them, and ',' is a decimal point like '.'.
    const QString t = e.text();
    if (t.size() != 1) return {};
    const QChar c = t[0];
    if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) return "CALCULADORA_" + std::string(1, c.toLatin1());
    switch (c.toLatin1()) {
        case '.':
        case ',': return "CALCULADORA_PUNTO";
        case '+': return "CALCULADORA_SUMA";
        case '-': return "CALCULADORA_RESTA";
        case '*': return "CALCULADORA_MULTIPLICACION";
        case '/': return "CALCULADORA_DIVISION";
        case '^': return "CALCULADORA_POTENCIA";
        case '=': return "CALCULADORA_IGUAL";
        default: return {};
    }
}

bool TSkinFrameCalculator::PulsaTeclado(const QKeyEvent& e) {
    const std::string area = AreaDeTecla(e);
    // Through the surface, so a key that is off, or a hidden calculator,
    // takes no key, exactly as it takes no click.
    return !area.empty() && SkinForm1->Pulsa(area);
}

void TSkinFrameCalculator::keyPressEvent(QKeyEvent* e) {
    // Ignoring an unmapped key lets it go on to the parent widget.
    if (!PulsaTeclado(*e)) e->ignore();
}

bool TSkinFrameCalculator::eventFilter(QObject* objeto, QEvent* e) {
    if (objeto == SkinForm1 && e->type() == QEvent::KeyPress) return PulsaTeclado(*static_cast<QKeyEvent*>(e));
    return QWidget::eventFilter(objeto, e);
}
