/*
 * Builds the word-to-picture form. The form filters events from the paragraph view, from each area
 * proxy and from each token caption. A token can be placed in two ways. While a drag runs,
 * arrastrado_ holds the token, and SoltarEn decides by the drop point. A pick by keyboard or click
 * sets tomado_, which lasts until an area is chosen, or until Delete or Escape. Every change goes
 * to the model through Colocar or Regresar, and MostrarRespuestas then reloads the paragraph and
 * moves each placed token's caption over its area. Indices are t for tokens, k for areas and i for
 * occurrences in the view; TokenDeOcurrencia maps i to t.
 */
#include "UReactivo18.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QTextDocument>

#include "UFabricaFormas.h"
#include "UTextoTokens.h"
#include "UVistaAreas.h"
#include "Win1252Qt.h"

using reactivos::TModeloReactivo18;

TFReactivo18::TFReactivo18(TContextoReactivo contexto, QWidget* owner) : TFormaReactivo(std::move(contexto), owner) {
    setObjectName("FReactivo18");
}

REGISTRA_FORMA(18, TFReactivo18)

namespace {

// A token's wording without its markup, as a screen reader says it.
QString Palabra(const TModeloReactivo18& m, int t) {
    // For example, the token text "<b>río</b>" gives "«río»". t must be a valid token index, since
    // it is not checked here.
    QTextDocument d;
    d.setHtml(win1252::ToQString(m.Tokens()[t].texto));
    return QString::fromUtf8("«%1»").arg(d.toPlainText().trimmed());
}

}  // namespace

void TFReactivo18::ConstruirTipo() {
    const TModeloReactivo18& m = modelo_;
    titulos_.clear();
    // Clears any drag or pick left from an earlier build.
    arrastrado_ = tomado_ = -1;
    PanelTexto()->SetHtml(m.Instrucciones());

    auto* referencia = new QLabel(Contenido());
    referencia->setObjectName("pnlReferencia");
    const QImage ref = m.ImagenReferencia().empty() ? QImage() : CargaPictureMedio(m.ImagenReferencia());
    referencia->setGeometry(vista::RectQt(m.PosReferencia()));
    // The reference label is hidden when no picture is named or the picture fails to decode.
    // Otherwise it keeps its position but takes the picture's own size.
    if (ref.isNull()) {
        referencia->hide();
    } else {
        referencia->resize(ref.size());
        referencia->setPixmap(QPixmap::fromImage(ref));
        referencia->setAccessibleName(QString::fromUtf8("Imagen de referencia"));
    }

    parrafo_ = new TTextoTokens(Contenido());
    parrafo_->setObjectName("pnlParrafo");
    parrafo_->setGeometry(vista::RectQt(m.PosParrafo()));
    parrafo_->setVerticalScrollBarPolicy(m.ScrollVertical() ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    TVistaTokens* v = parrafo_->Vista();
    v->setFont(vista::FuenteQt(m.PanelParrafo().fuente, font()));
    v->SetColorTexto(vista::ColorQt(m.PanelParrafo().fuente.color));
    v->setAccessibleName(QString::fromUtf8("Texto con palabras para colocar en la imagen"));
    // For example "casa, colocada en el lugar 2" for a token in area index 1, since areas are
    // numbered from 1 for the listener.
    v->SetNombrador([this](const TVistaTokens::TOcurrencia& o, int i) {
        const int t = TokenDeOcurrencia(i);
        const int k = modelo_.AreaDe(t);
        return o.texto.trimmed() + ", " +
               (k >= 0 ? QString::fromUtf8("colocada en el lugar %1").arg(k + 1) : QString::fromUtf8("sin colocar"));
    });
    // The filter lets eventFilter update the area indicator while a token is dragged from the
    // paragraph.
    v->installEventFilter(this);
    // A drag starts only on an occurrence that maps to a token. The cursor pushed here is popped
    // in the soltado handler.
    connect(v, &TVistaTokens::presionado, this, [this](int i, QPoint) {
        arrastrado_ = TokenDeOcurrencia(i);
        if (arrastrado_ >= 0) QApplication::setOverrideCursor(Qt::ClosedHandCursor);
    });
    // A release with no drag in progress is ignored. The point is mapped from view to form
    // coordinates, as SoltarEn expects.
    connect(v, &TVistaTokens::soltado, this, [this, v](QPoint pos) {
        const int t = arrastrado_;
        if (t < 0) return;
        arrastrado_ = -1;
        QApplication::restoreOverrideCursor();
        SoltarEn(t, v->mapTo(this, pos));
    });
    // PorTeclado tells Tomar whether focus should jump to the areas.
    connect(v, &TVistaTokens::activado, this, [this, v](int i) { Tomar(TokenDeOcurrencia(i), v->PorTeclado()); });
    connect(v, &TVistaTokens::tecla, this, [this](int i, int key) {
        // Delete or Backspace sends the occurrence's token back to the paragraph, first dropping
        // the pick if that token was the one held.
        if (key == Qt::Key_Delete || key == Qt::Key_Backspace) {
            const int t = TokenDeOcurrencia(i);
            if (t == tomado_) Soltar();
            modelo_.Regresar(t);
            MostrarRespuestas();
        } else if (key == Qt::Key_Escape) {
            Soltar();
        }
    });

    imagen_ = vista::ImagenConAreas(Contenido(), CargaPictureMedio(m.ImagenAreas()), m.PosImagen());
    std::vector<TImagenAreas::Area> areas;
    for (size_t k = 0; k < m.Areas().size(); ++k) {
        // The areas are not drawn; only the keyboard focus shows on them.
        TImagenAreas::Area a;
        a.poligono = m.Areas()[k].poligono;
        a.color = a.colorSobre = Qt::transparent;
        a.nombre = QString::fromUtf8("Lugar %1").arg(k + 1);
        areas.push_back(a);
    }
    imagen_->SetAreas(std::move(areas));
    // A click or Enter on an area both drop the picked token there; only Enter also moves focus to
    // the placed caption.
    connect(imagen_, &TImagenAreas::areaClic, this, [this](int k) { AreaElegida(k, false); });
    connect(imagen_, &TImagenAreas::areaEnter, this, [this](int k) { AreaElegida(k, true); });
    connect(imagen_, &TImagenAreas::areaSuprimir, this, &TFReactivo18::AreaSuprimida);
    // Filtering the proxies lets Escape release a pick while focus is on an area.
    for (size_t k = 0; k < m.Areas().size(); ++k) imagen_->Proxy(static_cast<int>(k))->installEventFilter(this);

    lblArea_ = new QLabel(Contenido());
    lblArea_->setObjectName("lblArea");
    lblArea_->setGeometry(32, 504, 200, 16);
    lblArea_->setStyleSheet("color: white; font-weight: bold;");

    const QFont fuente = vista::FuenteQt(m.FuenteElementos(), font());
    const QString color = vista::ColorQt(m.FuenteElementos().color).name();
    // Caption t belongs to token t. It is hidden and kept off-screen until the model places the
    // token.
    for (size_t t = 0; t < m.Tokens().size(); ++t) {
        auto* l = new QLabel(Contenido());
        l->setObjectName(QString("lblMOp%1").arg(t));
        l->setTextFormat(Qt::RichText);
        l->setText("<P align=\"center\">" + win1252::ToQString(m.Tokens()[t].texto) + "</P>");
        l->setAlignment(Qt::AlignCenter);
        l->setFont(fuente);
        l->setStyleSheet("QLabel { color: " + color + "; background: transparent; }");
        l->setCursor(Qt::SizeAllCursor);
        l->setFocusPolicy(Qt::StrongFocus);
        l->installEventFilter(this);
        l->setGeometry(-100, -100, 0, 0);
        l->hide();
        titulos_.push_back(l);
    }
}

QLabel* TFReactivo18::Titulo(int t) const {
    return t >= 0 && t < static_cast<int>(titulos_.size()) ? titulos_[t] : nullptr;
}

int TFReactivo18::TokenDeOcurrencia(int i) const {
    if (!parrafo_ || i < 0 || i >= parrafo_->Vista()->Cantidad()) return -1;
    return modelo_.TokenDeEnlace(win1252::FromQString(parrafo_->Vista()->Ocurrencia(i).destino));
}

// Returns -1 for any object that is not a caption, such as the paragraph view or an area proxy.
int TFReactivo18::TokenDeTitulo(QObject* o) const {
    for (size_t t = 0; t < titulos_.size(); ++t)
        if (titulos_[t] == o) return static_cast<int>(t);
    return -1;
}

void TFReactivo18::MostrarRespuestas() {
    // Does nothing before ConstruirTipo has built the paragraph.
    if (!parrafo_) return;
    parrafo_->SetHtml(modelo_.Parrafo());
    for (size_t t = 0; t < titulos_.size(); ++t) {
        QLabel* l = titulos_[t];
        const int k = modelo_.AreaDe(static_cast<int>(t));
        if (k < 0) {
            l->hide();
            l->setGeometry(-100, -100, 0, 0);
            continue;
        }
        // The caption covers the bounding box of its area's polygon.
        const QRect caja = imagen_->PoligonoEnWidget(k).boundingRect().toRect();
        // Captions are children of Contenido, so the box is mapped from picture coordinates to
        // Contenido coordinates.
        l->setGeometry(QRect(imagen_->mapTo(Contenido(), caja.topLeft()), caja.size()));
        l->setAccessibleName(Palabra(modelo_, static_cast<int>(t)) + QString::fromUtf8(" en el lugar %1").arg(k + 1));
        l->show();
        // Raises the caption above the picture so it covers the area and takes mouse events.
        l->raise();
    }
}

void TFReactivo18::SoltarEn(int t, const QPoint& enForma) {
    if (t < 0 || t >= static_cast<int>(modelo_.Tokens().size())) return;
    const QPoint enImagen = imagen_->mapFrom(this, enForma);
    // Inside the picture, a drop outside every area changes nothing. The paragraph is tested only
    // when the point is not on the picture, and a drop on it sends the token back.
    if (imagen_->rect().contains(enImagen)) {
        const int k = imagen_->AreaEn(enImagen);
        if (k < 0) return;
        modelo_.Colocar(t, k);
    } else if (parrafo_->rect().contains(parrafo_->mapFrom(this, enForma))) {
        modelo_.Regresar(t);
    } else {
        return;
    }
    MostrarRespuestas();
}

void TFReactivo18::Tomar(int t, bool porTeclado) {
    if (t < 0) return;
    tomado_ = t;
    lblArea_->setText(QString::fromUtf8("Tomada: ") + Palabra(modelo_, t));
    // Marks the first occurrence of the token's id in the paragraph as the one held.
    parrafo_->Vista()->SetMarcado(parrafo_->Vista()->PrimeraDe(win1252::ToQString(modelo_.Tokens()[t].id)));
    // By keyboard the areas come next: Tab walks them, Enter drops.
    if (porTeclado)
        if (QWidget* p = imagen_->Proxy(std::max(0, modelo_.AreaDe(t)))) p->setFocus(Qt::TabFocusReason);
}

void TFReactivo18::Soltar() {
    tomado_ = -1;
    lblArea_->setText("");
    if (parrafo_) parrafo_->Vista()->SetMarcado(-1);
}

void TFReactivo18::AreaElegida(int k, bool porTeclado) {
    // With no token picked, clicks and Enter on areas do nothing.
    if (tomado_ < 0) return;
    const int t = tomado_;
    Soltar();
    modelo_.Colocar(t, k);
    MostrarRespuestas();
    // Focus follows the token to its caption, now shown over area k.
    if (porTeclado) titulos_[t]->setFocus(Qt::OtherFocusReason);
}

// With a token held, only that token goes back. Without one, every token placed in area k goes
// back.
void TFReactivo18::AreaSuprimida(int k) {
    if (tomado_ >= 0) {
        const int t = tomado_;
        Soltar();
        modelo_.Regresar(t);
    } else {
        // Without a token in hand, Delete on an area sends back what lies there.
        for (size_t t = 0; t < modelo_.Tokens().size(); ++t)
            if (modelo_.AreaDe(static_cast<int>(t)) == k) modelo_.Regresar(static_cast<int>(t));
    }
    MostrarRespuestas();
}

void TFReactivo18::Indicador(const QPoint& enForma) {
    const QPoint enImagen = imagen_->mapFrom(this, enForma);
    // "[*]" shows only while the point lies on some area of the picture.
    const bool sobre = imagen_->rect().contains(enImagen) && imagen_->AreaEn(enImagen) >= 0;
    lblArea_->setText(sobre ? "[*]" : "");
}

bool TFReactivo18::eventFilter(QObject* o, QEvent* e) {
    // Before the model is loaded or the picture exists, every event goes to default handling.
    if (!modelo_.Cargado() || !imagen_) return TFormaReactivo::eventFilter(o, e);
    // Escape is handled here for every filtered object except the paragraph view, whose tecla
    // signal already handles Escape.
    if (e->type() == QEvent::KeyPress && o != parrafo_->Vista()) {
        // Escape lets go of a picked token wherever the focus is.
        if (static_cast<QKeyEvent*>(e)->key() == Qt::Key_Escape && tomado_ >= 0) {
            Soltar();
            return true;
        }
    }
    // For the paragraph view, only mouse moves during a drag are watched, and the event still
    // passes on so the view keeps its own handling.
    if (o == parrafo_->Vista()) {
        if (e->type() == QEvent::MouseMove && arrastrado_ >= 0)
            Indicador(parrafo_->Vista()->mapTo(this, static_cast<QMouseEvent*>(e)->position().toPoint()));
        return TFormaReactivo::eventFilter(o, e);
    }
    const int t = TokenDeTitulo(o);
    // Area proxies and any other non-caption objects go to default handling.
    if (t < 0) return TFormaReactivo::eventFilter(o, e);
    auto* w = static_cast<QWidget*>(o);
    switch (e->type()) {
        case QEvent::MouseButtonPress:
            // A left press on a caption starts dragging its token, so a placed caption can move to
            // another area or back to the paragraph.
            if (static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton) {
                arrastrado_ = t;
                QApplication::setOverrideCursor(Qt::ClosedHandCursor);
                return true;
            }
            break;
        case QEvent::MouseMove:
            if (arrastrado_ == t) {
                Indicador(w->mapTo(this, static_cast<QMouseEvent*>(e)->position().toPoint()));
                return true;
            }
            break;
        case QEvent::MouseButtonRelease:
            // The drop point decides the outcome through SoltarEn: another area, the paragraph, or
            // no change.
            if (arrastrado_ == t) {
                arrastrado_ = -1;
                QApplication::restoreOverrideCursor();
                lblArea_->setText("");
                SoltarEn(t, w->mapTo(this, static_cast<QMouseEvent*>(e)->position().toPoint()));
                return true;
            }
            break;
        case QEvent::KeyPress: {
            const int k = static_cast<QKeyEvent*>(e)->key();
            // Enter or Space picks up the caption's token, and Tomar moves focus to the area where
            // it lies.
            if (k == Qt::Key_Return || k == Qt::Key_Enter || k == Qt::Key_Space) {
                Tomar(t, true);
                return true;
            }
            if (k == Qt::Key_Delete || k == Qt::Key_Backspace) {
                if (tomado_ == t) Soltar();
                modelo_.Regresar(t);
                MostrarRespuestas();
                // The caption is hidden once its token is back, so focus moves to the first area's
                // proxy.
                if (QWidget* p = imagen_->Proxy(0)) p->setFocus(Qt::OtherFocusReason);
                return true;
            }
            break;
        }
        case QEvent::FocusIn:
        case QEvent::FocusOut:
            // Keeps the style sheet up to its first '}', which is the base colour and background
            // rule set in ConstruirTipo. Focus in adds the dashed border rule and focus out leaves
            // it off. The event is not consumed.
            w->setStyleSheet(w->styleSheet().section('}', 0, 0) + "}" +
                             (e->type() == QEvent::FocusIn ? " QLabel { border: 2px dashed #FFC800; }" : ""));
            break;
        default:
            break;
    }
    return TFormaReactivo::eventFilter(o, e);
}
