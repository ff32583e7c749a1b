/*
 * Adds a picture and, when the model has a reference text, a scrollable box holding that text to
 * the word choice of its base form. The base form's ConstruirTipo runs last and builds the word
 * choice on the same content area.
 */
#include "UReactivo23.h"

#include <QLabel>
#include <QScrollArea>

#include "UFabricaFormas.h"
#include "UHtmlLabel.h"
#include "UVistaComun.h"

TFReactivo23::TFReactivo23(TContextoReactivo contexto, QWidget* owner)
    : TFormaPalabras(std::move(contexto), owner) {
    setObjectName("FReactivo23");
}

REGISTRA_FORMA(23, TFReactivo23)

void TFReactivo23::ConstruirTipo() {
    const reactivos::TModeloReactivo23& m = modelo_;
    auto* imagen = new QLabel(Contenido());
    imagen->setObjectName("pnlImagen");
    imagen->setScaledContents(true);
    imagen->setGeometry(vista::RectQt(m.PanelImagen()));
    imagen->setAccessibleName(QString::fromUtf8("Imagen"));
    // The picture is shown only when it is named and CargaImagenMedio loads it.
    imagen->setVisible(!m.Imagen().empty() && CargaImagenMedio(imagen, m.Imagen()));

    if (!m.TextoReferencia().empty()) {
        const reactivos::TReferencia23& r = m.Referencia();
        auto* caja = new QScrollArea(Contenido());
        caja->setObjectName("pnlTexto_ref");
        caja->setFrameShape(QFrame::NoFrame);
        caja->setWidgetResizable(false);
        // A scroll bar is turned off whenever its scroll size is below 1.
        caja->setHorizontalScrollBarPolicy(r.scrollW < 1 ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded);
        caja->setVerticalScrollBarPolicy(r.scrollH < 1 ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded);
        // The box shows the visible size, while the widget inside carries the text's full size.
        caja->setGeometry(r.rect.x, r.rect.y, r.AnchoVisible(), r.AltoVisible());
        caja->viewport()->setAutoFillBackground(false);
        caja->setStyleSheet("QScrollArea { background: transparent; }");
        // The reference is read with the keyboard too: the box takes the focus
        // and scrolls with the arrows.
        caja->setFocusPolicy(Qt::StrongFocus);
        caja->setAccessibleName(QString::fromUtf8("Texto de referencia"));
        auto* interior = new QWidget;
        // The inner widget is 1 px larger than the text, which sits at (1, 1).
        interior->resize(r.rect.w + 1, r.rect.h + 1);
        auto* texto = new THtmlLabel(interior);
        texto->setObjectName("TextoReferencia");
        texto->setGeometry(1, 1, r.rect.w, r.rect.h);
        texto->setFont(vista::FuenteQt(r.fuente, font()));
        texto->SetColorTexto(vista::ColorQt(r.fuente.color));
        texto->SetHtml(m.TextoReferencia());
        caja->setWidget(interior);
        // The scroll box paints the widget it holds; the text sits on the item's background.
        interior->setAutoFillBackground(false);
    }
    // The base form builds the word choice after the picture and the reference text are in place.
    TFormaPalabras::ConstruirTipo();
}
