/*
 * Builds the equation form: a base text, a TVistaFormula panel showing one equation or a system of
 * two, and one answer row per answer with a caption and a TEditNumerico. Typed text goes through
 * Sale, which writes it to the model and shows back the model's rules and text; MostrarRespuestas
 * does the same read-back for both rows, and ConfirmaEdicion writes the focused box's text. cajas_
 * holds at most two boxes, null for rows not built.
 */
#include "UReactivo8.h"

#include <QLabel>

#include "UCajaFormula.h"
#include "UEditNumerico.h"
#include "UFabricaFormas.h"
#include "UHtmlLabel.h"
#include "UVistaComun.h"
#include "Win1252Qt.h"

using reactivos::TModeloReactivo8;

TFReactivo8::TFReactivo8(TContextoReactivo contexto, QWidget* owner) : TFormaReactivo(std::move(contexto), owner) {
    setObjectName("FReactivo8");
}

REGISTRA_FORMA(8, TFReactivo8)

void TFReactivo8::ConstruirTipo() {
    const TModeloReactivo8& m = modelo_;
    cajas_.fill(nullptr);
    if (PanelTexto()) PanelTexto()->SetHtml(m.Base());
    const reactivos::TPanel& pp = m.PanelPregunta();
    pnlEcuacion_ = new TVistaFormula(Contenido());
    pnlEcuacion_->setObjectName("pnlEcuacion");
    pnlEcuacion_->setGeometry(vista::RectQt(pp.rect));
    pnlEcuacion_->SetFuente(vista::FuenteQt(pp.fuente, font()), vista::ColorQt(pp.fuente.color));
    pnlEcuacion_->SetFondo(vista::ColorQt(m.FondoEcuacion()));
    // A non-empty second equation switches the caption to a system of equations.
    pnlEcuacion_->SetLeyenda(QString::fromUtf8(m.Ecuacion(2).empty() ? "Ecuación" : "Sistema de ecuaciones"));
    // Without a first equation the picture shows its background only.
    if (!m.Ecuacion(1).empty()) pnlEcuacion_->Muestra(m.EcuacionPreparada(1), m.EcuacionPreparada(2), true);
    for (int n = 1; n <= m.CantRespuestas(); ++n) ConstruirRespuesta(n);
}

void TFReactivo8::ConstruirRespuesta(int n) {
    const TModeloReactivo8& m = modelo_;
    const reactivos::TPanel& pr = m.PanelRespuesta(n);
    const QString sufijo = QString::number(n);
    auto* panel = new QWidget(Contenido());
    panel->setObjectName("pnlRespuesta" + sufijo);
    panel->setGeometry(vista::RectQt(pr.rect));
    // The caption takes the model's width, capped so at least 20 pixels remain for the box, e.g. a
    // 150-pixel panel caps a width of 200 at 130.
    const int alto = panel->height(), wl = std::min(m.AnchoLeyenda(n), std::max(0, panel->width() - 20));
    QFont fuente = vista::FuenteQt(pr.fuente, font());
    const QColor color = vista::ColorQt(pr.fuente.color);

    QWidget* leyenda = vista::Tira(panel, "pnlLeyenda" + sufijo, 0, wl, alto);
    // The caption HTML is the model's caption followed by an equals sign, right-aligned before the
    // box.
    const std::string html = "<p align=\"right\"> " + m.Leyenda(n) + " =  </p>";
    vista::Html(leyenda, "lblLeyenda", QRect(0, std::max(0, (alto - 20) / 2), wl, alto), html, fuente, color);
    const int wn = panel->width() - wl;
    QWidget* tira = vista::Tira(panel, "pnlNumerico" + sufijo, wl, wn, alto);
    vista::Marco(tira, QRect(0, 0, wn, alto));
    auto* caja = new TEditNumerico(tira);
    caja->setObjectName("edNumerico" + sufijo);
    caja->setGeometry(2, 2, std::max(10, wn - 4), std::max(10, alto - 4));
    caja->setFrame(false);
    fuente.setBold(true);
    caja->setFont(fuente);
    QPalette pc = caja->palette();
    pc.setColor(QPalette::Base, QColor(41, 41, 41));
    // On the dark box background black text becomes white; any other colour is kept.
    pc.setColor(QPalette::Text, color == Qt::black ? QColor(Qt::white) : color);
    caja->setPalette(pc);
    caja->SetReglas(m.Caja(n));
    caja->setText(QString());
    const QString nombre = vista::Plano(m.Leyenda(n));
    caja->setAccessibleName((nombre.isEmpty() ? QString("Respuesta %1").arg(n) : nombre) + " =");
    connect(caja, &TEditNumerico::salida, this, [this, n](const QString& t) { Sale(n, t); });
    cajas_[n - 1] = caja;
}

void TFReactivo8::Sale(int n, const QString& tecleado) {
    // The typed text is converted with win1252 before the model reads it, then the box shows the
    // model's rules and text.
    modelo_.Escribe(n, win1252::FromQString(tecleado));
    TEditNumerico* caja = cajas_[n - 1];
    caja->SetReglas(modelo_.Caja(n));
    caja->setText(QString::fromStdString(modelo_.Mostrado(n)));
}

void TFReactivo8::MostrarRespuestas() {
    // Only rows 1 and 2 are held; a null box is a row that was not built.
    for (int n = 1; n <= 2; ++n) {
        TEditNumerico* caja = cajas_[n - 1];
        if (!caja) continue;
        caja->SetReglas(modelo_.Caja(n));
        caja->setText(QString::fromStdString(modelo_.Mostrado(n)));
    }
}

void TFReactivo8::ConfirmaEdicion() {
    for (int n = 1; n <= 2; ++n)
        if (cajas_[n - 1] && cajas_[n - 1]->hasFocus()) modelo_.Escribe(n, win1252::FromQString(cajas_[n - 1]->text()));
}
