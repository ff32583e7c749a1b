/*
 * Builds the form for item type 11: the instruction text, an HTML question panel, a reference
 * picture and an answer panel with a caption, one numeric box and a unit label. The answer panel
 * comes from vista::PanelDeRespuesta, and the box and unit strips are placed to its right at
 * offsets letrero and letrero + 58. The box is loaded from the model's rules and shown text at
 * build time, after each salida and in MostrarRespuestas, and its text reaches the model through
 * Salir.
 */
#include "UReactivo11.h"

#include <QFrame>
#include <QLabel>

#include "UEditNumerico.h"
#include "UFabricaFormas.h"
#include "UHtmlLabel.h"
#include "UVistaComun.h"
#include "Win1252Qt.h"

using reactivos::TModeloReactivo11;

TFReactivo11::TFReactivo11(TContextoReactivo contexto, QWidget* owner)
    : TFormaReactivo(std::move(contexto), owner) {
    setObjectName("FReactivo11");
}

REGISTRA_FORMA(11, TFReactivo11)

namespace {

// Makes a plain-text label from its position to the parent's right edge, as tall as its size hint;
// a position past the right edge gives width 0.
QLabel* Etiqueta(QWidget* padre, const char* nombre, const QString& texto, QPoint en, const QFont& fuente,
                 const QColor& color) {
    auto* l = new QLabel(texto, padre);
    l->setObjectName(nombre);
    l->setTextFormat(Qt::PlainText);
    l->setFont(fuente);
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, color);
    l->setPalette(p);
    l->move(en);
    l->resize(std::max(0, padre->width() - en.x()), l->sizeHint().height());
    return l;
}

}  // namespace

void TFReactivo11::ConstruirTipo() {
    const TModeloReactivo11& m = modelo_;
    if (PanelTexto()) PanelTexto()->SetHtml(m.Base());

    vista::PanelHtml(Contenido(), "pnlPregunta", m.PanelPregunta(), m.Pregunta());

    auto* ref = new QLabel(Contenido());
    ref->setObjectName("imgReferencia");
    ref->setScaledContents(true);
    ref->setAttribute(Qt::WA_TranslucentBackground);
    ref->setGeometry(vista::RectQt(m.PanelReferencia()));
    // With no picture named the label is still placed, just empty.
    if (!m.ImagenReferencia().empty()) CargaImagenMedio(ref, m.ImagenReferencia());

    ConstruirRespuesta();
}

void TFReactivo11::ConstruirRespuesta() {
    const TModeloReactivo11& m = modelo_;
    const reactivos::TPanelRespuesta11& pr = m.PanelRespuesta();
    const vista::PanelRespuesta r = vista::PanelDeRespuesta(Contenido(), pr.panel, pr.anchoLetrero);
    const auto& [panel, tiraLetrero, fuente, color, alto, letrero] = r;
    const QString leyenda = win1252::ToQString(m.Respuesta());
    Etiqueta(tiraLetrero, "lblRespuesta", leyenda, {0, 17}, fuente, color);

    QWidget* tiraCaja = vista::Tira(panel, "pnlCaja", letrero, 58, alto);
    edValorC_ = vista::CajaEnMarco(tiraCaja, {1, 14, 53, 23}, {3, 16, 49, 19}, QColor(41, 41, 41));
    edValorC_->SetReglas(m.Caja());
    // After Salir the box is reset from the model, so what it shows is the model's form of the
    // value, not the raw keystrokes.
    connect(edValorC_, &TEditNumerico::salida, this, [this](const QString& tecleado) {
        modelo_.Salir(tecleado.toStdString());
        edValorC_->SetReglas(modelo_.Caja());
        edValorC_->setText(QString::fromStdString(modelo_.Mostrado()));
    });

    // With letrero 70 the box strip covers x 70 to 128 and the unit strip x 128 to 216.
    QWidget* tiraUnidad = vista::Tira(panel, "pnlUnidades", letrero + 58, 88, alto);
    const QString unidad = win1252::ToQString(m.Unidades());
    Etiqueta(tiraUnidad, "lblUnidades", unidad, {1, 19}, fuente, color);

    // The box says what it asks for: the caption and the unit.
    edValorC_->setAccessibleName(vista::NombreDeCaja(leyenda, unidad, "Respuesta"));
}

void TFReactivo11::MostrarRespuestas() {
    edValorC_->SetReglas(modelo_.Caja());
    edValorC_->setText(QString::fromStdString(modelo_.Mostrado()));
}

void TFReactivo11::ConfirmaEdicion() {
    // A box still being typed in is taken as if it were left.
    if (edValorC_ && edValorC_->hasFocus()) modelo_.Salir(edValorC_->text().toStdString());
}
