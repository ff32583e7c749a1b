/*
 * Builds the classification form from the model: a text panel, an optional reference picture and
 * text, one TCaja per visible box (box 0 the start area, the rest categories) and one TCaja per
 * element, each handed to the TArrastre member as a drop target or an element. ConstruirTipo
 * creates the widgets and keeps them in cajas_ and elementos_, with each element's own two
 * pictures in propias1_ and propias2_ and the layout's shared pictures in comun1_ and comun2_. The
 * actions given to TArrastre carry a callback to Redistribuir, and MostrarRespuestas calls it too,
 * so the model's box for each element sets its geometry, picture, colour and description.
 */
#include "UReactivo5.h"

#include <QLabel>

#include "UFabricaFormas.h"
#include "UHtmlLabel.h"
#include "UVistaComun.h"
#include "Win1252Qt.h"

using reactivos::TModeloReactivo5;

TFReactivo5::TFReactivo5(TContextoReactivo contexto, QWidget* owner)
    : TFormaReactivo(std::move(contexto), owner) {
    setObjectName("FReactivo5");
}

REGISTRA_FORMA(5, TFReactivo5)

TCaja* TFReactivo5::CajaElemento(int i) const {
    // Both lookups go through CajaEn over the vectors ConstruirTipo fills; boxes the model hides
    // are stored as null in cajas_.
    return CajaEn(elementos_, i);
}

TCaja* TFReactivo5::Caja(int k) const {
    return CajaEn(cajas_, k);
}

QPixmap TFReactivo5::Picture(const std::string& nombre) {
    // An empty name gives a null pixmap; in ConstruirTipo a null box background turns the box
    // frame on instead.
    return nombre.empty() ? QPixmap() : QPixmap::fromImage(CargaPictureMedio(nombre));
}

void TFReactivo5::ConstruirTipo() {
    const TModeloReactivo5& m = modelo_;
    const reactivos::TLayout5& l = m.Layout();
    PanelTexto()->SetHtml(m.TextoPanel());

    if (!m.ImagenReferencia().empty()) {
        auto* img = new QLabel(Contenido());
        img->setObjectName("pnlReferenciaImg");
        img->setScaledContents(true);
        img->setGeometry(vista::RectQt(l.referenciaImg));
        // The reference picture label stays hidden when CargaImagenMedio reports that nothing
        // loaded.
        img->setVisible(CargaImagenMedio(img, m.ImagenReferencia()));
    }
    if (!m.TextoReferencia().empty()) {
        auto* txt = new THtmlLabel(Contenido());
        txt->setObjectName("pnlReferenciaTxt");
        txt->setGeometry(vista::RectQt(l.referenciaTxt));
        txt->setFont(vista::FuenteQt(l.fuenteReferencia, font()));
        txt->SetColorTexto(vista::ColorQt(l.fuenteReferencia.color));
        txt->SetHtml(m.TextoReferencia());
    }

    // Boxes first, so Tab reaches the start area and the categories before
    // the elements; every element then stands above the boxes.
    cajas_.assign(static_cast<size_t>(m.NumCajas()), nullptr);
    // cajas_ holds one slot per model box so Caja(k) can index by k directly; a box the model
    // hides keeps a null slot and gets no widget and no drop target.
    for (int k = 0; k < m.NumCajas(); ++k) {
        if (!m.CajaVisible(k)) continue;
        // Box 0 takes the start-area style and every other box the category style, e.g. with three
        // boxes k=0 is the start area and k=1 and k=2 are categories.
        const reactivos::TEstiloCaja& estilo = k == 0 ? l.estiloInicio : l.estiloCategoria;
        auto* caja = new TCaja(Contenido());
        caja->setObjectName(QString("cajaCatego%1").arg(k));
        const QString nombre = TextoPlanoCaja(m.NombreCaja(k));
        caja->SetLeyenda(nombre, estilo.leyenda, vista::FuenteQt(estilo.fuente, font()),
                         vista::ColorQt(estilo.fuente.color));
        // A transparent style skips the picture, and the resulting null pixmap makes SetMarco draw
        // a frame; an empty picture name has the same effect.
        const QPixmap fondo = estilo.transparente ? QPixmap() : Picture(estilo.imagen);
        caja->SetImagen(fondo);
        caja->SetMarco(fondo.isNull());
        caja->setAccessibleName(k == 0 ? QString::fromUtf8("Área de inicio: ") + nombre
                                       : QString::fromUtf8("Categoría: ") + nombre);
        // The box is registered as destination k, the same index the model uses for boxes in
        // CajaDe and RectCaja.
        arrastre_.AgregaDestino(caja, k);
        cajas_[static_cast<size_t>(k)] = caja;
    }

    comun1_ = Picture(l.elementosImagen1);
    comun2_ = Picture(l.elementosImagen2);
    // All three element vectors are cleared and refilled together so they stay parallel, each
    // indexed by element number i.
    elementos_.clear();
    propias1_.clear();
    propias2_.clear();
    for (int i = 0; i < m.NumElementos(); ++i) {
        auto* e = new TCaja(Contenido());
        // Object names count elements from 1 while i counts from 0, e.g. element 0 is cajaOpcion1.
        e->setObjectName(QString("cajaOpcion%1").arg(i + 1));
        const QString nombre = TextoPlanoCaja(m.NombreElemento(i));
        e->SetLeyenda(nombre, l.leyendaElementos, vista::FuenteQt(l.fuenteElementos, font()),
                      vista::ColorQt(l.fuenteElementos.color));
        e->setAccessibleName(nombre);
        // Both own pictures are loaded once here; Redistribuir only chooses between the stored
        // ones.
        propias1_.push_back(Picture(m.Imagen1Elemento(i)));
        propias2_.push_back(Picture(m.Imagen2Elemento(i)));
        arrastre_.AgregaElemento(e, i);
        elementos_.push_back(e);
    }

    // Set after every target and element is registered; the callback re-places all elements from
    // the model.
    arrastre_.SetAcciones(TArrastre::DeCajas(modelo_, [this] { Redistribuir(); }));
}

void TFReactivo5::MostrarRespuestas() { Redistribuir(); }

void TFReactivo5::Redistribuir() {
    const TModeloReactivo5& m = modelo_;
    const reactivos::TLayout5& l = m.Layout();
    for (int k = 0; k < m.NumCajas(); ++k)
        if (TCaja* c = Caja(k)) c->setGeometry(vista::RectQt(m.RectCaja(k)));
    for (int i = 0; i < m.NumElementos(); ++i) {
        TCaja* e = elementos_[static_cast<size_t>(i)];
        const int k = m.CajaDe(i);
        e->setGeometry(vista::RectQt(m.RectElemento(i)));
        // raise keeps each element above the boxes, which were created first, and above elements
        // placed before it.
        e->raise();
        // k > 0 means the element sits in a category and takes the second picture set; the start
        // area (k 0) or a negative k takes the first.
        const auto& propia = k > 0 ? propias2_[static_cast<size_t>(i)] : propias1_[static_cast<size_t>(i)];
        QPixmap fondo;
        if (k > 0)
            fondo = !comun2_.isNull() ? comun2_ : propia;
        else
            fondo = !comun2_.isNull() ? comun1_ : propia;
        e->SetImagen(fondo, l.posicion);
        // Elements in a category get the selected colour, all others the plain layout colour.
        e->SetColor(vista::ColorQt(k > 0 ? l.colorSel : l.color));
        // An element in any box, the start area included, is described as en plus the box name; a
        // negative box clears the description.
        e->setAccessibleDescription(k >= 0 ? QString::fromUtf8("en ") + TextoPlanoCaja(m.NombreCaja(k))
                                           : QString());
    }
}
