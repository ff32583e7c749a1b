/*
 * Builds the form for item type 10: the instruction text, a label showing the drawn plane with its
 * two points, and an answer panel with three numeric boxes. Only the box at index kRespuesta sits
 * in the visible strip; the other two go into a fraction strip that is hidden. Each box gets its
 * rules and shown text from the model at build time, in MostrarRespuestas and after every salida,
 * so the model's version of the answer is always what is displayed. ConfirmaEdicion writes the box
 * that still has focus.
 */
#include "UReactivo10.h"

#include <QFrame>
#include <QLabel>

#include "UEditNumerico.h"
#include "UFabricaFormas.h"
#include "UHtmlLabel.h"
#include "UPlano.h"
#include "UVistaComun.h"

using reactivos::TModeloReactivo10;

TFReactivo10::TFReactivo10(TContextoReactivo contexto, QWidget* owner)
    : TFormaReactivo(std::move(contexto), owner) {
    setObjectName("FReactivo10");
}

REGISTRA_FORMA(10, TFReactivo10)

void TFReactivo10::ConstruirTipo() {
    const TModeloReactivo10& m = modelo_;
    if (PanelTexto()) PanelTexto()->SetHtml(m.Base());

    plano_ = new QLabel(Contenido());
    plano_->setObjectName("imgReferencia");
    plano_->setScaledContents(true);
    const QRect r = vista::RectQt(m.PanelReferencia());
    plano_->setGeometry(r);
    QImage fondo;
    // An empty picture name leaves fondo as a null QImage, and DibujaPlano is called with it all
    // the same.
    if (!m.ImagenPlano().empty()) fondo = CargaPictureMedio(m.ImagenPlano());
    plano_->setPixmap(
        QPixmap::fromImage(plano::DibujaPlano(r.width(), r.height(), fondo, m.X1(), m.Y1(), m.X2(), m.Y2())));
    plano_->setAccessibleName(
        QString("Plano: puntos (%1, %2) y (%3, %4)").arg(m.X1()).arg(m.Y1()).arg(m.X2()).arg(m.Y2()));

    const reactivos::TPanel& pr = m.PanelRespuesta();
    auto* panel = new QWidget(Contenido());
    panel->setObjectName("pnlRespuesta");
    panel->setGeometry(vista::RectQt(pr.rect));
    const int alto = panel->height();
    const QFont fuente = vista::FuenteQt(pr.fuente, font());

    QWidget* tiraLeyenda = vista::Tira(panel, "pnlLeyenda", 0, 72, alto);
    auto* lbl = new QLabel("Respuesta :", tiraLeyenda);
    lbl->setObjectName("lblRespuesta");
    lbl->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lbl->setGeometry(0, 0, 68, alto);
    lbl->setFont(fuente);
    QPalette pl = lbl->palette();
    pl.setColor(QPalette::WindowText, Qt::white);
    lbl->setPalette(pl);

    QWidget* tiraCaja = vista::Tira(panel, "pnlValor", 72, 76, alto);
    // Centres the 23-high frame in the strip, e.g. alto 41 gives y = 9 and the answer box at y 11;
    // a panel shorter than 23 clamps y to 0.
    const int y = std::max(0, (alto - 23) / 2);
    auto* marco = new QFrame(tiraCaja);
    marco->setGeometry(4, y, 53, 23);
    marco->setAutoFillBackground(true);
    QPalette pm = marco->palette();
    pm.setColor(QPalette::Window, QColor(252, 202, 45));
    marco->setPalette(pm);

    auto* fraccion = new QWidget(panel);
    fraccion->setObjectName("pnlFraccional");
    fraccion->setGeometry(148, 0, 60, alto);
    fraccion->hide();  // never shown in this item type; its boxes are kept all the same

    const char* nombres[] = {"edValorA", "edValorB", "edValorC"};
    for (int i = 0; i < 3; ++i) {
        // The two non-answer boxes share the hidden strip, one in each half: with alto 41, index 0
        // is at y 2 and the other at y 22, each 16 high.
        auto* caja = new TEditNumerico(i == TModeloReactivo10::kRespuesta ? tiraCaja : fraccion);
        caja->setObjectName(nombres[i]);
        if (i == TModeloReactivo10::kRespuesta)
            caja->setGeometry(7, y + 2, 47, 19);
        else
            caja->setGeometry(4, i == 0 ? 2 : alto / 2 + 2, 52, alto / 2 - 4);
        caja->setFrame(false);
        caja->setFont(fuente);
        QPalette pc = caja->palette();
        pc.setColor(QPalette::Base, QColor(41, 41, 41));
        pc.setColor(QPalette::Text, Qt::white);
        caja->setPalette(pc);
        caja->SetReglas(modelo_.Caja(i));
        // The model may keep or show something other than what was typed, so after Escribe both
        // the box's rules and its text are reloaded from the model.
        connect(caja, &TEditNumerico::salida, this, [this, i, caja](const QString& tecleado) {
            modelo_.Escribe(i, tecleado.toStdString());
            caja->SetReglas(modelo_.Caja(i));
            caja->setText(QString::fromStdString(modelo_.Mostrado(i)));
        });
        cajas_[i] = caja;
    }
    cajas_[TModeloReactivo10::kRespuesta]->setAccessibleName("Respuesta : pendiente de la recta");
    cajas_[0]->setAccessibleName("Numerador");
    cajas_[1]->setAccessibleName("Denominador");
}

void TFReactivo10::MostrarRespuestas() {
    for (int i = 0; i < 3; ++i) {
        cajas_[i]->SetReglas(modelo_.Caja(i));
        cajas_[i]->setText(QString::fromStdString(modelo_.Mostrado(i)));
    }
}

// Only a box that still has focus is written here; the other boxes reach the model through their
// salida handlers.
void TFReactivo10::ConfirmaEdicion() {
    for (int i = 0; i < 3; ++i)
        if (cajas_[i] && cajas_[i]->hasFocus()) modelo_.Escribe(i, cajas_[i]->text().toStdString());
}
