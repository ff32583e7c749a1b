#include "CalculadoraSkinFrame.h"

#include "SkinFrame.h"

TSkinFrameCalculator::TSkinFrameCalculator(QWidget* parent)
    : QWidget(parent), notificadorPropio_(this), notificador_(&notificadorPropio_) {
    resize(TSkinFrame::kDesignWidth, TSkinFrame::kDesignHeight);
    PintaFondoDeMarco(this);

    SkinForm1 = new TSkinForm(this);
    SkinForm1->setObjectName(QStringLiteral("SkinForm1"));
    SkinForm1->SetEasyMove(true);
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
    eDisplay->setText(QString::fromStdString(calculadora_.Display()));
}
