/*
 * Builds the form for item type 15. ConstruirTipo puts the base text in the text panel and adds
 * the question panel, then builds the viewer and the answer row. In the viewer, each dimension
 * that has text becomes a label and a line, and its plain "name = value" text goes into the
 * viewer's accessible description. The answer row has a caption, a numeric box and a unit. Text
 * typed in the box goes to the model, and the box's rules and shown text are then read back from
 * the model, just as MostrarRespuestas does.
 */
#include "UReactivo15.h"

#include <QFrame>
#include <QTextDocument>

#include "UEditNumerico.h"
#include "UFabricaFormas.h"
#include "UHtmlLabel.h"
#include "UVisorVectorial.h"
#include "UVistaComun.h"
#include "Win1252Qt.h"

using reactivos::TModeloReactivo15;

TFReactivo15::TFReactivo15(TContextoReactivo contexto, QWidget* owner)
    : TFormaReactivo(std::move(contexto), owner) {
    setObjectName("FReactivo15");
}

REGISTRA_FORMA(15, TFReactivo15)

namespace {

// Converts from Win1252, adapts the HTML with HtmlParaQt and lets QTextDocument strip the markup.
// simplified() then trims and collapses whitespace, so "<i>8</i>\n  cm" gives "8 cm".
QString Plano(const std::string& html) {
    QTextDocument d;
    d.setHtml(HtmlParaQt(win1252::ToQString(html)));
    return d.toPlainText().simplified();
}

}  // namespace

void TFReactivo15::ConstruirTipo() {
    const TModeloReactivo15& m = modelo_;
    // This form does not assume the text panel exists; the other forms call PanelTexto()
    // unchecked.
    if (PanelTexto()) PanelTexto()->SetHtml(m.Base());
    vista::PanelHtml(Contenido(), "pnlPregunta", m.PanelPregunta(), m.Pregunta());
    ConstruirVisor();
    ConstruirRespuesta();
}

void TFReactivo15::ConstruirVisor() {
    const reactivos::TVisor15& v = modelo_.Visor();
    visor_ = new TVisorVectorial(Contenido());
    visor_->setObjectName("Visor");
    visor_->setGeometry(vista::RectQt(v.rect));
    visor_->SetColorFondo(vista::ColorQt(v.colorFondo));
    // The figure is loaded only when the model names one and set only when it decodes; otherwise
    // the viewer shows just its background colour.
    if (!modelo_.Figura().empty()) {
        const QImage img = CargaPictureMedio(modelo_.Figura());
        if (!img.isNull()) visor_->SetImagen(img);
    }
    visor_->QuitaObjetos();
    const QFont fuente = vista::FuenteQt(v.fuente, font());
    QStringList cotas;
    for (const reactivos::TCota15& c : modelo_.Cotas()) {
        // A dimension without text gets no label, no line and no entry in the accessible
        // description.
        if (c.texto.empty()) continue;
        auto* lbl = new THtmlLabel(visor_);
        lbl->setObjectName(QString::fromStdString(c.nombre));
        lbl->setFont(fuente);
        lbl->SetColorTexto(vista::ColorQt(v.fuente.color));
        lbl->SetHtml(c.texto);
        lbl->move(c.x, c.y);
        // The label's top-left corner sits at (x, y) and it takes its size hint, so its size
        // follows the HTML it shows.
        lbl->resize(lbl->sizeHint());
        // The line runs from (x1, y1) to (x2, y2) in the viewer's line colour, with an arrowhead
        // at either end as the flags say.
        visor_->AgregaLinea({QString::fromStdString(c.linea), QLineF(c.x1, c.y1, c.x2, c.y2),
                             vista::ColorQt(v.colorLineas), c.flechaInicio, c.flechaFin});
        // For example, nombre "h" with text "<b>8</b> cm" adds "h = 8 cm", and two dimensions join
        // as "h = 8 cm; r = 3 cm".
        cotas << QString("%1 = %2").arg(QString::fromStdString(c.nombre), Plano(c.texto));
    }
    visor_->setAccessibleName("Figura");
    visor_->setAccessibleDescription(cotas.join("; "));
}

void TFReactivo15::ConstruirRespuesta() {
    const TModeloReactivo15& m = modelo_;
    const vista::PanelRespuesta r = vista::PanelDeRespuesta(Contenido(), m.PanelRespuesta(), m.AnchoLetrero());
    const auto& [panel, tiraLetrero, fuente, color, alto, letrero] = r;
    auto* lbl = new THtmlLabel(tiraLetrero);
    lbl->setObjectName("lblRespuesta");
    // The caption is inset 2 px from the left and 16 px from the top of its strip. Its sizes are
    // clamped at 0, so a strip narrower than 2 px or lower than 16 px gives an empty label rather
    // than a negative size.
    lbl->setGeometry(2, 16, std::max(0, letrero - 2), std::max(0, alto - 16));
    lbl->setFont(fuente);
    lbl->SetColorTexto(color);
    lbl->SetHtml(m.Respuesta());

    // The three strips sit side by side: the caption from 0 to letrero, the box 58 px wide from
    // letrero, and the unit 88 px wide from letrero + 58.
    QWidget* tiraCaja = vista::Tira(panel, "pnlCaja", letrero, 58, alto);
    // The frame rectangle (0,13,55,26) surrounds the box rectangle (3,16,49,20) with a 3 px border
    // on every side.
    edValorC_ = vista::CajaEnMarco(tiraCaja, {0, 13, 55, 26}, {3, 16, 49, 20}, QColor(41, 41, 41));
    edValorC_->setFont(fuente);
    edValorC_->SetReglas(m.Caja());
    // After Salir, the rules and the shown text are read back from the model, so the box shows the
    // model's version of what was typed.
    connect(edValorC_, &TEditNumerico::salida, this, [this](const QString& tecleado) {
        modelo_.Salir(tecleado.toStdString());
        edValorC_->SetReglas(modelo_.Caja());
        edValorC_->setText(QString::fromStdString(modelo_.Mostrado()));
    });

    QWidget* tiraUnidad = vista::Tira(panel, "pnlUnidades", letrero + 58, 88, alto);
    auto* unidad = new THtmlLabel(tiraUnidad);
    unidad->setObjectName("lblUnidades");
    unidad->setGeometry(1, 16, 86, std::max(0, alto - 16));
    unidad->setFont(fuente);
    unidad->SetColorTexto(color);
    unidad->SetHtml(m.Unidad());

    edValorC_->setAccessibleName(vista::NombreDeCaja(Plano(m.Respuesta()), Plano(m.Unidad()), "Volumen"));
}

void TFReactivo15::MostrarRespuestas() {
    edValorC_->SetReglas(modelo_.Caja());
    edValorC_->setText(QString::fromStdString(modelo_.Mostrado()));
}

void TFReactivo15::ConfirmaEdicion() {
    // Only text in a focused box is handed over. Before ConstruirRespuesta has run, edValorC_ is
    // still null, and that is also guarded.
    if (edValorC_ && edValorC_->hasFocus()) modelo_.Salir(edValorC_->text().toStdString());
}
