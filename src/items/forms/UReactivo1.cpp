/*
 * Builds and runs a multiple-choice item form: the question panel, one image button and one text
 * label per option (the "No sé" option among them) and an optional reference panel. A click on a
 * button or a letter key goes through OpcionClick to the model. MostrarRespuestas then redraws
 * every button from the model's selection. Round button pictures are drawn in code as defaults and
 * replaced by the item's own pictures when those load.
 */
#include "UReactivo1.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QRadialGradient>

#include "UBotonImagen.h"
#include "UFabricaFormas.h"
#include "UHtmlLabel.h"
#include "UVistaComun.h"

using reactivos::TModeloReactivo1;

TFReactivo1::TFReactivo1(TContextoReactivo contexto, QWidget* owner)
    : TFormaReactivo(std::move(contexto), owner) {
    setObjectName("FReactivo1");
}

REGISTRA_FORMA(1, TFReactivo1)

QPixmap TFReactivo1::BotonRedondo(bool seleccionado) {
    // The 64x64 pixmap starts transparent. The gradient centre at (24.32, 20.48) is up and left of
    // the middle, with radius 39.68. Insetting the ellipse by 2.5 keeps the 3-pixel rim inside,
    // from 1 to 63.
    const int n = 64;
    QPixmap pm(n, n);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    QRadialGradient g(QPointF(n * 0.38, n * 0.32), n * 0.62);
    if (seleccionado) {
        g.setColorAt(0, QColor(170, 255, 150));
        g.setColorAt(0.55, QColor(60, 190, 60));
        g.setColorAt(1, QColor(20, 100, 25));
    } else {
        g.setColorAt(0, QColor(120, 120, 125));
        g.setColorAt(0.55, QColor(55, 55, 60));
        g.setColorAt(1, QColor(20, 20, 22));
    }
    p.setBrush(g);
    p.setPen(QPen(QColor(215, 215, 215), 3));
    p.drawEllipse(QRectF(2.5, 2.5, n - 5, n - 5));
    return pm;
}

void TFReactivo1::ConstruirTipo() {
    const TModeloReactivo1& m = modelo_;

    vista::PanelHtml(Contenido(), "pnlPregunta", m.PanelPregunta(), m.Pregunta());

    const reactivos::TPanelOpciones1& po = m.PanelOpciones();
    // The drawn buttons come first, so a missing or unloadable item picture leaves the round
    // button in place.
    imgNoSeleccionada_ = BotonRedondo(false);
    imgSeleccionada_ = BotonRedondo(true);
    if (!po.imagen1.empty()) {
        const QImage img = CargaPictureMedio(po.imagen1);
        if (!img.isNull()) imgNoSeleccionada_ = QPixmap::fromImage(img);
    }
    if (!po.imagen2.empty()) {
        const QImage img = CargaPictureMedio(po.imagen2);
        if (!img.isNull()) imgSeleccionada_ = QPixmap::fromImage(img);
    }
    auto* panel = new QWidget(Contenido());
    panel->setObjectName("pnlOpciones");
    panel->setGeometry(vista::RectQt(po.panel.rect));
    const QFont fuenteOpciones = vista::FuenteQt(po.panel.fuente, font());
    QFont fuenteLetra = fuenteOpciones;
    fuenteLetra.setBold(true);

    // One container is shared by every option label. Pictures are stored by name, so a picture
    // used by several options is decoded once.
    imagenes_ = std::make_shared<TContenedorImagenes>();
    for (int n = 1; n <= TModeloReactivo1::kOpciones; ++n) {
        const bool noSe = n == TModeloReactivo1::kNoSe;
        // Options are stacked by opInc: with 40, option 3 sits at y = 80.
        const int top = (n - 1) * po.opInc;
        auto* boton = new TBotonImagen(panel);
        boton->setObjectName(QString("opc%1").arg(n));
        boton->setGeometry(0, top, po.opimgW, po.opimgH);
        boton->SetImagen(imgNoSeleccionada_);
        boton->setFont(fuenteLetra);
        QPalette pal = boton->palette();
        pal.setColor(QPalette::ButtonText, Qt::white);
        boton->setPalette(pal);
        // "No sé" always shows its letter; the other options show a letter only when muestraLetras
        // is set.
        if (noSe || po.muestraLetras) boton->SetTexto(QString(QChar(reactivos::LetraOpcion(n))));
        connect(boton, &TBotonImagen::clic, this, [this, n] { OpcionClick(n); });
        botones_[n - 1] = boton;

        if (!noSe) {
            const win1252::TextoDoc nombre(m.Opciones()[n - 1].imagen);
            if (!nombre.empty() && !imagenes_->Contiene(nombre)) {
                const QImage img = CargaPictureMedio(nombre.Bytes());
                if (!img.isNull()) imagenes_->Agregar(nombre, img);
            }
        }
        auto* texto = new THtmlLabel(panel);
        texto->setObjectName(QString("lblOp%1").arg(n));
        // The text starts after the button width, plus opx, plus 5 pixels.
        texto->setGeometry(po.opimgW + po.opx + 5, top, po.textoAncho, po.opInc);
        texto->setFont(fuenteOpciones);
        texto->SetColorTexto(vista::ColorQt(po.panel.fuente.color));
        texto->SetImagenes(imagenes_);
        if (noSe)
            texto->SetHtmlQt(QString::fromUtf8("No sé"));
        else
            texto->SetHtml(TModeloReactivo1::TextoVisible(m.Opciones()[n - 1].texto));
        // A screen reader reads the letter with the option's text; the
        // description says whether it is the chosen one.
        boton->setAccessibleName(QString::fromUtf8("Opción %1: %2")
                                     .arg(QChar(reactivos::LetraOpcion(n)))
                                     .arg(noSe ? QString::fromUtf8("No sé")
                                               : vista::Plano(TModeloReactivo1::TextoVisible(m.Opciones()[n - 1].texto))));
        // In English items the "No sé" button and label are hidden. keyPressEvent checks isHidden
        // so its letter cannot pick it either.
        if (noSe && m.Ingles()) {
            boton->hide();
            texto->hide();
        }
    }
    ConstruirReferencia();
}

void TFReactivo1::ConstruirReferencia() {
    const TModeloReactivo1& m = modelo_;
    auto* panel = new QWidget(Contenido());
    panel->setObjectName("pnlReferencia");
    panel->hide();
    // The panel exists, hidden, even with no reference, and is shown only after it is filled.
    if (m.ImagenReferencia().empty() && m.TextoReferencia().empty()) return;
    panel->setGeometry(vista::RectQt(m.PanelReferencia().rect));
    if (!m.ImagenReferencia().empty()) {
        auto* img = new QLabel(panel);
        img->setObjectName("ImgReferencia");
        img->setScaledContents(true);
        img->setGeometry(0, 0, panel->width(), panel->height());
        // The picture label shows only if the picture loaded.
        img->setVisible(CargaImagenMedio(img, m.ImagenReferencia()));
    }
    if (!m.TextoReferencia().empty()) {
        auto* texto = new THtmlLabel(panel);
        texto->setObjectName("TextoReferencia");
        texto->setGeometry(0, 0, panel->width(), panel->height());
        texto->setFont(vista::FuenteQt(m.PanelReferencia().fuente, font()));
        texto->SetColorTexto(vista::ColorQt(m.PanelReferencia().fuente.color));
        texto->SetHtml(CargaTextoMedio(m.TextoReferencia()));
    }
    panel->show();
}

void TFReactivo1::MostrarRespuestas() {
    for (int n = 1; n <= TModeloReactivo1::kOpciones; ++n) {
        // Every button is redrawn from the model, not only the one clicked, so the display follows
        // whatever selection the model holds.
        const bool elegida = modelo_.Seleccionada(n);
        botones_[n - 1]->SetImagen(elegida ? imgSeleccionada_ : imgNoSeleccionada_);
        botones_[n - 1]->setAccessibleDescription(elegida ? QString::fromUtf8("Elegida") : QString());
    }
}

void TFReactivo1::OpcionClick(int k) {
    // Clicks are ignored until the model is loaded.
    if (!modelo_.Cargado()) return;
    modelo_.SeleccionarOpcion(k);
    MostrarRespuestas();
}

void TFReactivo1::keyPressEvent(QKeyEvent* e) {
    const QString t = e->text().toLower();
    // Ctrl, Alt and Meta combinations pass on to the base form. Shift is allowed, since the text
    // is lower-cased.
    const bool sinModificador = !(e->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
    if (sinModificador && t.size() == 1 && t[0] >= QLatin1Char('a') &&
        t[0] <= QLatin1Char('a' + TModeloReactivo1::kOpciones - 1)) {
        // Letters map to options from 1: 'c' gives k = 3.
        const int k = t[0].toLatin1() - 'a' + 1;
        // A hidden option (the "No sé" of an English item) can't be chosen.
        if (modelo_.Cargado() && !botones_[k - 1]->isHidden()) {
            OpcionClick(k);
            // A choice made by key also reports the change through Cambio.
            Cambio();
            return;
        }
    }
    // Other keys, and letters of hidden options or of an unloaded model, go to the base form.
    TFormaReactivo::keyPressEvent(e);
}
