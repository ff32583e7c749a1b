/*
 * Builds a grid-marking item: the base text, a scrollable lower text, and a picture whose cells
 * are clickable areas, with each row's statements laid over the picture. A click on a cell toggles
 * it in the model, and the cell is then repainted from the model. MostrarRespuestas repaints every
 * cell from the model.
 */
#include "UReactivo25.h"

#include <QScrollArea>

#include "UFabricaFormas.h"
#include "UVistaAreas.h"

TFReactivo25::TFReactivo25(TContextoReactivo contexto, QWidget* owner) : TFormaReactivo(std::move(contexto), owner) {
    setObjectName("FReactivo25");
}

REGISTRA_FORMA(25, TFReactivo25)

void TFReactivo25::ConstruirTipo() {
    const auto& m = modelo_;
    vista::PanelHtml(Contenido(), "pnlBase", m.PanelBase(), m.Base());

    // The lower text scrolls inside a flat grey box; the text is as wide as
    // the box less its scroll bar and as high as its content.
    const reactivos::TPanel& pt = m.PanelTextoInferior();
    auto* caja = new QScrollArea(Contenido());
    caja->setObjectName("pnlTexto");
    caja->setGeometry(vista::RectQt(pt.rect));
    caja->setFrameShape(QFrame::NoFrame);
    caja->setWidgetResizable(false);
    caja->setBackgroundRole(QPalette::Mid);
    caja->setStyleSheet("QScrollArea { background: #808080; }");
    caja->setAccessibleName(QString::fromUtf8("Texto"));
    reactivos::TPanel interior = pt;
    // The text is 17 px narrower than the box, leaving room for the scroll bar; a 300 px box gives
    // 283 px. The height is set further down.
    interior.rect = {0, 0, std::max(0, pt.rect.w - 17), 0};
    auto* texto = vista::PanelHtml(caja, "lblTexto", interior, m.Texto());
    // The label gets its final width first, and its height is then read from sizeHint.
    texto->resize(interior.rect.w, 1);
    texto->resize(interior.rect.w, texto->sizeHint().height());
    caja->setWidget(texto);
    texto->setAutoFillBackground(false);
    caja->viewport()->setStyleSheet("background: #808080;");

    imagen_ = vista::ImagenConAreas(Contenido(), CargaPictureMedio(m.Imagen()), m.PosImagen());
    std::vector<TImagenAreas::Area> areas;
    for (const auto& c : m.Celdas()) {
        TImagenAreas::Area v;
        v.poligono = c.poligono;
        v.color = vista::ColorQt(m.ColorMarcada());
        v.colorSobre = vista::ColorQt(m.ColorSobre());
        // Rows are numbered from 1, and the cell position is shown as the model stores it.
        v.nombre = QString::fromUtf8("Renglón %1, casilla %2").arg(c.renglon + 1).arg(c.posicion);
        areas.push_back(v);
    }
    imagen_->SetAreas(std::move(areas));
    for (size_t r = 0; r < m.Renglones().size(); ++r) {
        for (const reactivos::TRect& t : m.Renglones()[r].textos) {
            auto* l = new THtmlLabel(imagen_);
            l->setObjectName(QString("renglon%1").arg(r + 1));
            // The statement rectangles are in picture coordinates and are mapped to the widget's
            // coordinates.
            const QPointF a = imagen_->AWidget(QPointF(t.x, t.y));
            const QPointF b = imagen_->AWidget(QPointF(t.x + t.w, t.y + t.h));
            l->setGeometry(QRectF(a, b).toRect());
            // The statements take the lower text's face.
            l->setFont(vista::FuenteQt(m.PanelTextoInferior().fuente, font()));
            l->SetColorTexto(vista::ColorQt(m.ColorTexto()));
            l->SetHtml(m.Enunciado(static_cast<int>(r)));
            l->setAttribute(Qt::WA_TransparentForMouseEvents);
            // The labels go beneath the other children of the picture and let the mouse pass
            // through, so clicks reach the cells.
            l->lower();
        }
    }
    connect(imagen_, &TImagenAreas::areaClic, this, &TFReactivo25::CeldaClic);
}

void TFReactivo25::MostrarRespuestas() {
    for (size_t i = 0; i < modelo_.Celdas().size(); ++i)
        imagen_->SetSeleccionada(static_cast<int>(i), modelo_.Marcada(static_cast<int>(i)));
}

void TFReactivo25::CeldaClic(int i) {
    // Clicks are ignored until the model is loaded.
    if (!modelo_.Cargado()) return;
    modelo_.AlternarCelda(i);
    imagen_->SetSeleccionada(i, modelo_.Marcada(i));
}
