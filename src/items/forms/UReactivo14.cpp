/*
 * Builds the form for item type 14: target boxes, the first being the start area, and one value
 * box per model value, registered with arrastre_ as drop targets and as draggable elements. Every
 * position comes from the model: Redistribuir places all boxes from RectCaja and RectValor, and
 * runs from MostrarRespuestas and from the actions given to arrastre_. A value's picture depends
 * on whether it sits in the start area or in a position.
 */
#include "UReactivo14.h"

#include "UFabricaFormas.h"
#include "UHtmlLabel.h"
#include "UVistaComun.h"
#include "Win1252Qt.h"

using reactivos::TModeloReactivo14;

TFReactivo14::TFReactivo14(TContextoReactivo contexto, QWidget* owner)
    : TFormaReactivo(std::move(contexto), owner) {
    setObjectName("FReactivo14");
}

REGISTRA_FORMA(14, TFReactivo14)

TCaja* TFReactivo14::CajaValor(int i) const {
    return CajaEn(valores_, i);
}

TCaja* TFReactivo14::Caja(int k) const {
    return CajaEn(cajas_, k);
}

void TFReactivo14::ConstruirTipo() {
    const TModeloReactivo14& m = modelo_;
    const reactivos::TLayout14& l = m.Layout();
    PanelTexto()->SetHtml(m.TextoPanel());

    cajas_.clear();
    for (int k = 0; k < m.NumCajas(); ++k) {
        const reactivos::TEstiloCaja& estilo = k == 0 ? l.estiloInicio : l.estiloCajas;
        auto* caja = new TCaja(Contenido());
        caja->setObjectName(QString("cajaCatego%1").arg(k));
        QPixmap fondo;
        // A transparent style or an unnamed picture leaves fondo null, and then the box draws a
        // frame instead.
        if (!estilo.transparente && !estilo.imagen.empty())
            fondo = QPixmap::fromImage(CargaPictureMedio(estilo.imagen));
        caja->SetImagen(fondo);
        caja->SetMarco(fondo.isNull());
        caja->setAccessibleName(k == 0 ? QString::fromUtf8("Área de inicio")
                                       : QString::fromUtf8("Posición %1").arg(k));
        arrastre_.AgregaDestino(caja, k);
        cajas_.push_back(caja);
    }

    if (!l.imagen1.empty()) imagen1_ = QPixmap::fromImage(CargaPictureMedio(l.imagen1));
    if (!l.imagen2.empty()) imagen2_ = QPixmap::fromImage(CargaPictureMedio(l.imagen2));
    const QFont fuente = vista::FuenteQt(l.fuenteElementos, font());
    reactivos::TLeyenda centro;
    centro.alineado = reactivos::Alineado::CentroCentro;
    valores_.clear();
    for (int i = 0; i < m.NumValores(); ++i) {
        auto* v = new TCaja(Contenido());
        v->setObjectName(QString("cajaOpcion%1").arg(i + 1));
        const QString texto = win1252::ToQString(m.Valor(i));
        v->SetLeyenda(texto, centro, fuente, vista::ColorQt(l.fuenteElementos.color));
        v->setAccessibleName(texto);
        arrastre_.AgregaElemento(v, i);
        valores_.push_back(v);
    }

    // The actions are set only once every box and value has been added.
    arrastre_.SetAcciones(TArrastre::DeCajas(modelo_, [this] { Redistribuir(); }));
}

void TFReactivo14::MostrarRespuestas() { Redistribuir(); }

void TFReactivo14::Redistribuir() {
    const TModeloReactivo14& m = modelo_;
    for (int k = 0; k < m.NumCajas(); ++k)
        cajas_[static_cast<size_t>(k)]->setGeometry(vista::RectQt(m.RectCaja(k)));
    for (int i = 0; i < m.NumValores(); ++i) {
        TCaja* v = valores_[static_cast<size_t>(i)];
        const int k = m.CajaDe(i);
        v->setGeometry(vista::RectQt(m.RectValor(i)));
        // Raised so a value is drawn above the target box it sits in.
        v->raise();
        // A value in a position (k > 0) uses imagen2_ when it was loaded, otherwise imagen1_; in
        // the start area it always uses imagen1_.
        const QPixmap& img = k > 0 && !imagen2_.isNull() ? imagen2_ : imagen1_;
        v->SetImagen(img);
        // Without a picture a value still shows as a light box.
        v->SetColor(img.isNull() ? std::optional<QColor>(QColor(240, 240, 240)) : std::nullopt);
        v->setAccessibleDescription(k > 0 ? QString::fromUtf8("en la posición %1").arg(k)
                                          : QString::fromUtf8("en el área de inicio"));
    }
}
