/*
 * Builds the grouped word placement form. ConstruirTipo makes one TCaja per group box, with box 0
 * as the start area, and registers each one as a drop target under its index. It then hands
 * TArrastre callbacks that turn an element index into a (box, slot) pair through lugares_ and ask
 * the model to act. Redistribuir runs from MostrarRespuestas and from the redistribuir callback,
 * and rebuilds every word box from the model's slots. enfocar_ keeps the place where focus should
 * land after the next rebuild.
 */
#include "UReactivo17.h"

#include <QLabel>

#include "UFabricaFormas.h"
#include "UHtmlLabel.h"
#include "UVistaComun.h"
#include "Win1252Qt.h"

using reactivos::TModeloReactivo17;

TFReactivo17::TFReactivo17(TContextoReactivo contexto, QWidget* owner)
    : TFormaReactivo(std::move(contexto), owner) {
    setObjectName("FReactivo17");
}

REGISTRA_FORMA(17, TFReactivo17)

TCaja* TFReactivo17::Caja(int b) const {
    return CajaEn(cajas_, b);
}

// A linear search: index j is valid in both vectors because Redistribuir pushes to palabras_ and
// lugares_ together.
TCaja* TFReactivo17::Palabra(int b, int s) const {
    for (size_t j = 0; j < lugares_.size(); ++j)
        if (lugares_[j] == std::make_pair(b, s)) return palabras_[j];
    return nullptr;
}

void TFReactivo17::ConstruirTipo() {
    const TModeloReactivo17& m = modelo_;
    PanelTexto()->SetHtml(m.TextoPanel());

    const reactivos::TPanel& ref = m.PanelReferencia();
    if (!m.ImagenReferencia().empty()) {
        auto* img = new QLabel(Contenido());
        img->setObjectName("ImgReferencia");
        img->setScaledContents(true);
        img->setGeometry(vista::RectQt(ref.rect));
        // The picture label is shown only when CargaImagenMedio reports that the picture loaded.
        img->setVisible(CargaImagenMedio(img, m.ImagenReferencia()));
    }
    if (!m.TextoReferencia().empty()) {
        auto* txt = new THtmlLabel(Contenido());
        txt->setObjectName("lblReferencia");
        txt->setGeometry(vista::RectQt(ref.rect));
        txt->setFont(vista::FuenteQt(ref.fuente, font()));
        txt->SetColorTexto(vista::ColorQt(ref.fuente.color));
        txt->SetHtml(m.TextoReferencia());
    }

    cajas_.clear();
    for (int b = 0; b < m.NumCajas(); ++b) {
        const reactivos::TCaja17 c = m.Caja(b);
        auto* caja = new TCaja(Contenido());
        caja->setObjectName(QString("cajaCatego%1").arg(b));
        caja->setGeometry(vista::RectQt(c.rect));
        const QString leyenda = TextoPlanoCaja(m.Leyenda(b));
        caja->SetLeyenda(leyenda, c.estilo.leyenda, vista::FuenteQt(c.estilo.fuente, font()),
                         vista::ColorQt(c.estilo.fuente.color));
        QPixmap fondo;
        // A background picture is used only when the style is not transparent and names one.
        if (!c.estilo.transparente && !c.estilo.imagen.empty())
            fondo = QPixmap::fromImage(CargaPictureMedio(c.estilo.imagen));
        caja->SetImagen(fondo);
        // The frame is drawn only when there is no background picture, for example for a
        // transparent style or a picture that fails to load.
        caja->SetMarco(fondo.isNull());
        if (!m.FiguraCaja(b).empty())
            caja->SetFigura(QPixmap::fromImage(CargaPictureMedio(m.FiguraCaja(b))),
                            QPoint(c.figura.x, c.figura.y));
        caja->setAccessibleName(b == 0 ? QString::fromUtf8("Área de inicio")
                                       : QString::fromUtf8("Grupo: ") + leyenda);
        // The destination index equals the box index b, which is what destinoDe and SoltarEnCaja
        // compare against.
        arrastre_.AgregaDestino(caja, b);
        cajas_.push_back(caja);
    }
    if (!m.ImagenPalabras().empty()) imagenComun_ = QPixmap::fromImage(CargaPictureMedio(m.ImagenPalabras()));

    TArrastre::Acciones a;
    a.soltar = [this](int j, QPoint c) {
        const auto [b, s] = lugares_[static_cast<size_t>(j)];
        return modelo_.Soltar(b, s, {c.x(), c.y()});
    };
    // When the model accepts the move, focus should go to where the word ended up, UltimoDestino;
    // otherwise it stays. The result is true only when the place changed. For example, a word at
    // (0,2) dropped on box 3 and placed at (3,1) sets enfocar_ to (3,1) and returns true.
    a.soltarEn = [this](int j, int d) {
        const auto lugar = lugares_[static_cast<size_t>(j)];
        enfocar_ = modelo_.SoltarEnCaja(lugar.first, lugar.second, d) ? modelo_.UltimoDestino() : lugar;
        return enfocar_ != lugar;
    };
    // A word already in box 0 returns false without asking the model; any other word is asked into
    // box 0.
    a.devolver = [this](int j) {
        const auto [b, s] = lugares_[static_cast<size_t>(j)];
        return b != 0 && modelo_.SoltarEnCaja(b, s, 0);
    };
    a.destinoDe = [this](int j) { return lugares_[static_cast<size_t>(j)].first; };
    a.redistribuir = [this] { Redistribuir(); };
    arrastre_.SetAcciones(std::move(a));
}

void TFReactivo17::MostrarRespuestas() { Redistribuir(); }

void TFReactivo17::Redistribuir() {
    const TModeloReactivo17& m = modelo_;
    // The word boxes are made again; the old ones go once their events are done.
    arrastre_.QuitaElementos();
    for (TCaja* p : palabras_) {
        p->hide();
        p->deleteLater();
    }
    palabras_.clear();
    lugares_.clear();
    const QFont fuente = vista::FuenteQt(m.FuentePalabras(), font());
    for (int b = 0; b < m.NumCajas(); ++b) {
        // Slots(b) holds one word index per slot, negative when the slot is free, and slots count
        // from 1. For example, {4,-1,2} gives word boxes for slots 1 and 3 only.
        const auto ocupados = m.Slots(b);
        for (int s = 1; s <= static_cast<int>(ocupados.size()); ++s) {
            const int i = ocupados[static_cast<size_t>(s - 1)];
            if (i < 0) continue;
            auto* p = new TCaja(Contenido());
            // The object name uses the zero-based slot, s - 1.
            p->setObjectName(QString("Cat%1CajaElemento%2").arg(b).arg(s - 1));
            p->setGeometry(vista::RectQt(m.RectSlot(b, s)));
            const QString texto = TextoPlanoCaja(m.Palabra(i));
            p->SetLeyenda(texto, m.LeyendaPalabras(), fuente, vista::ColorQt(m.FuentePalabras().color));
            p->SetImagen(imagenComun_);
            p->SetColor(vista::ColorQt(m.ColorPalabras()));
            if (!m.ImagenPalabra(i).empty())
                p->SetFigura(QPixmap::fromImage(CargaPictureMedio(m.ImagenPalabra(i))), QPoint(0, 0));
            p->setAccessibleName(texto);
            p->setAccessibleDescription(QString::fromUtf8("en ") +
                                        cajas_[static_cast<size_t>(b)]->accessibleName());
            // The element index is the size of palabras_ before the push, so it is the word box's
            // position in both palabras_ and lugares_.
            arrastre_.AgregaElemento(p, static_cast<int>(palabras_.size()));
            palabras_.push_back(p);
            lugares_.emplace_back(b, s);
            p->show();
        }
    }
    // Focus goes to the word now at the enfocar_ place, or to the box itself when that slot is
    // empty. enfocar_ is then reset, so later rebuilds leave focus alone.
    if (enfocar_.first >= 0) {
        TCaja* p = Palabra(enfocar_.first, enfocar_.second);
        if (p)
            p->setFocus(Qt::OtherFocusReason);
        else if (Caja(enfocar_.first))
            Caja(enfocar_.first)->setFocus(Qt::OtherFocusReason);
        enfocar_ = {-1, 0};
    }
}
