/*
 * A Qt widget that implements VistaMalla for a ModeloMalla. The model decides what to draw and
 * where, and this widget draws each cell into the off-screen imagen_, either by copying pictures
 * from the strip or by drawing a bevelled button. It then paints imagen_ with a focus frame on the
 * cursor. Setters only set repintar_, and PintaSiHaceFalta runs the model's full drawing before
 * any painting, input or export, so that single-cell drawing always lands on a complete image.
 * Mouse, keys and Pulsa all go through the model, whose reports reach OnSelCelda. Status and
 * cursor changes are also announced for accessibility.
 */
#include "Nmalla2.h"

#include <QKeyEvent>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>
#include <cmath>

#include "MarcoFoco.h"
#include "SkinAccesible.h"

namespace {

TNMalla2::Fuente MakeFuente(const char* family, bool bold, const QColor& color) {
    QFont f(QString::fromLatin1(family));
    // Every grid font is 11 pixels high.
    f.setPixelSize(11);
    f.setBold(bold);
    return {f, color};
}

}  // namespace

// The model's constructor only stores the reference and sizes its statuses, so it calls nothing on
// the widget while the widget is still being built.
TNMalla2::TNMalla2(QWidget* parent) : QWidget(parent), modelo_(*this) {
    skin::InstalaAccesibilidad();
    // Reached by Tab; a click leaves the focus where it was (an answer
    // being typed keeps it).
    setFocusPolicy(Qt::TabFocus);
    color_ = palette().color(QPalette::Button);
    // A new grid writes in black on the button face; the exam grid sets its
    // own white font for its dark cell pictures.
    font_ = MakeFuente("Arial", true, Qt::black);
    FontNoContestadoAbajo = MakeFuente("Arial", true, QColor(0xE6, 0, 0));
    FontContestadoArriba = MakeFuente("Arial", true, Qt::black);
    FontContestadoAbajo = MakeFuente("Tahoma", false, Qt::black);
    // ultima_ starts as font_ so that NegraSinCambio has a font even before any other cell is
    // drawn.
    ultima_ = font_;
    setAttribute(Qt::WA_OpaquePaintEvent);
    // With the model's defaults this gives a widget of 10*26-1 = 259 by (100/10)*21 = 210 pixels.
    CambiaTamano();
}

void TNMalla2::SetColor(const QColor& c) {
    color_ = c;
    repintar_ = true;
    update();
}

void TNMalla2::SetFont(const Fuente& f) {
    font_ = f;
    repintar_ = true;
    update();
}

void TNMalla2::SetBotones(const QImage& strip) {
    // A null strip, after resizing, falls back to drawing plain buttons.
    botones_ = strip.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    if (botones_.isNull()) {
        CambiaTamano();
        return;
    }
    // Seven cell pictures side by side give the cell size.
    const int ancho = static_cast<int>(std::lround(botones_.width() / 7.0));
    modelo_.SetAnchoBoton(ancho);
    modelo_.SetLargoBoton(botones_.height());
    CambiaTamano();
}

void TNMalla2::CambiaTamano() {
    const QSize size(std::max(0, modelo_.Ancho()), std::max(0, modelo_.Alto()));
    setFixedSize(size);
    // The image is kept at least 1 by 1 even for an empty grid, and it starts black.
    imagen_ = QImage(size.expandedTo(QSize(1, 1)), QImage::Format_RGB32);
    imagen_.fill(Qt::black);
    repintar_ = true;
    update();
}

void TNMalla2::Aviso(const std::string& texto) {
    // When avisos_ is set, it takes the message instead of the error box.
    if (avisos_) {
        avisos_->Muestra(TipoAviso::Error, texto);
        return;
    }
    // A refused value is an error of whoever set it: an error box.
    QMessageBox(QMessageBox::Critical, QStringLiteral("TESVAR"), QString::fromStdString(texto), QMessageBox::Ok,
                this)
        .exec();
}

void TNMalla2::SelCelda(int numero, int valor) {
    if (OnSelCelda) OnSelCelda(this, numero, valor);
}

void TNMalla2::DibujaFondo() {
    QPainter p(&imagen_);
    p.fillRect(imagen_.rect(), Qt::black);
    if (!fondo_.isNull()) p.drawImage(0, 0, fondo_);
}

void TNMalla2::DibujaSinImagenes(QPainter& p, const QRect& r, int status, AspectoCelda aspecto) {
    const QPalette& pal = palette();
    // Answered and marked cells use the palette's highlight colours, and the Tecla look overrides
    // them with a gray face.
    QColor cara = status != 0 ? pal.color(QPalette::Highlight) : color_;
    QColor texto = status != 0 ? pal.color(QPalette::HighlightedText) : font_.color;
    if (aspecto == AspectoCelda::Tecla) {
        cara = Qt::gray;
        texto = pal.color(QPalette::HighlightedText);
    }
    p.fillRect(r, cara);
    // The bevel is light at the top-left and shadowed at the bottom-right at rest and in the Tecla
    // look. It is reversed for a selected cell and all black for a pressed one.
    QColor arribaIzq = Qt::white, abajoDer = pal.color(QPalette::Shadow);
    if (aspecto == AspectoCelda::Seleccionada) {
        arribaIzq = pal.color(QPalette::Shadow);
        abajoDer = pal.color(QPalette::Light);
    } else if (aspecto == AspectoCelda::Presionada) {
        arribaIzq = abajoDer = Qt::black;
    }
    p.setPen(arribaIzq);
    p.drawLine(r.topLeft(), r.topRight());
    p.drawLine(r.topLeft(), r.bottomLeft());
    p.setPen(abajoDer);
    p.drawLine(r.bottomLeft(), r.bottomRight());
    p.drawLine(r.topRight(), r.bottomRight());
    // This sets the colour the number is drawn in below.
    ultima_ = {font_.font, texto};
}

void TNMalla2::DibujaCelda(int n, AspectoCelda aspecto, bool habilitada) {
    const int status = modelo_.Status(n);
    const int a = modelo_.AnchoBoton(), l = modelo_.LargoBoton();
    const QRect celda(modelo_.Izquierda(n), modelo_.Arriba(n), a, l);
    const DibujoCelda d = DibujoDeCelda(status, aspecto, habilitada, n);
    QPainter p(&imagen_);
    if (!botones_.isNull()) {
        auto copia = [&](int i) {
            // Picture i starts at x = i*a in the strip. For example, with 25-pixel cells, picture
            // 4 starts at x 100.
            if (i >= 0) p.drawImage(celda, botones_, QRect(i * a, 0, a, l));
        };
        copia(d.imagen);
        copia(d.sobrepuesta);
        switch (d.fuente) {
            case FuenteCelda::Font:
                ultima_ = font_;
                break;
            case FuenteCelda::NoContestadoAbajo:
                ultima_ = FontNoContestadoAbajo;
                break;
            case FuenteCelda::ContestadoArriba:
                ultima_ = FontContestadoArriba;
                break;
            case FuenteCelda::NegraSinCambio:
                // The last font is kept and only its colour turns black.
                ultima_.color = Qt::black;
                break;
        }
    } else {
        // A disabled cell gets the selected bevel.
        DibujaSinImagenes(p, celda, status, habilitada ? aspecto : AspectoCelda::Seleccionada);
    }
    if (d.numero) {
        p.setFont(ultima_.font);
        p.setPen(ultima_.color);
        // Right edge at the cell's left + width - 1, top one pixel above.
        p.drawText(QRect(celda.left(), celda.top() - 1, a - 1, l + 2), Qt::AlignRight | Qt::AlignTop,
                   QString::number(n));
    }
}

void TNMalla2::PintaSiHaceFalta() {
    // The flag is cleared first so that the full drawing runs only once.
    if (!repintar_) return;
    repintar_ = false;
    modelo_.PintaCompleto();
}

// The returned picture is complete even before the widget has ever been painted.
const QImage& TNMalla2::Imagen() {
    PintaSiHaceFalta();
    return imagen_;
}

void TNMalla2::paintEvent(QPaintEvent*) {
    PintaSiHaceFalta();
    QPainter p(this);
    p.drawImage(0, 0, imagen_);
    const int c = modelo_.Cursor();
    // The focus frame is drawn on the widget, not into imagen_, so moving the cursor only needs an
    // update.
    if (!hasFocus() || c < 1 || c > modelo_.NoBotones()) return;
    skin::DibujaMarcoFoco(p, RectCelda(c).adjusted(0, 0, -1, -1), 1);
}

QRect TNMalla2::RectCelda(int n) const {
    return QRect(modelo_.Izquierda(n), modelo_.Arriba(n), modelo_.AnchoBoton(), modelo_.LargoBoton());
}

QString TNMalla2::TextoEstado(int status) {
    switch (status) {
        case 1: return QStringLiteral("Contestado");
        case 2: return QStringLiteral("Marcado para revisar");
        default: return QStringLiteral("Sin contestar");
    }
}

void TNMalla2::SetCellStatus(int n, int status) {
    // Bringing the image up to date first lets the model's single-cell drawing land on a complete
    // picture.
    PintaSiHaceFalta();
    modelo_.SetCellStatus(n, status);
    skin::AnunciaCambioCelda(this, n);
}

int TNMalla2::MoveByKey(int key) {
    PintaSiHaceFalta();
    const int antes = modelo_.Cursor();
    const int r = modelo_.MoveByKey(key);
    // Repainting and the announcement happen only when the cursor moves, which Enter never does.
    if (modelo_.Cursor() != antes) {
        update();
        if (hasFocus()) skin::AnunciaFocoCelda(this, modelo_.Cursor());
    }
    return r;
}

void TNMalla2::Pulsa(int n) {
    // This acts as a left click at the cell's centre. Presiona ignores cells beyond the enabled
    // ones.
    if (!isEnabled() || n < 1 || n > modelo_.NoBotones()) return;
    PintaSiHaceFalta();
    const QPoint centro = RectCelda(n).center();
    modelo_.Presiona(centro.x(), centro.y());
    modelo_.Suelta();
    update();
}

void TNMalla2::keyPressEvent(QKeyEvent* e) {
    // Combinations with Ctrl, Alt or Meta go to the parent for shortcuts, while Shift with an
    // arrow still moves the cursor.
    if (e->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) {
        e->ignore();
        return;
    }
    int tecla = 0;
    switch (e->key()) {
        case Qt::Key_Left: tecla = 37; break;
        case Qt::Key_Up: tecla = 38; break;
        case Qt::Key_Right: tecla = 39; break;
        case Qt::Key_Down: tecla = 40; break;
        case Qt::Key_Return:
        case Qt::Key_Enter:
        // Space acts like Enter.
        case Qt::Key_Space: tecla = 13; break;
        default: e->ignore(); return;
    }
    MoveByKey(tecla);
}

void TNMalla2::focusInEvent(QFocusEvent* e) {
    // Gaining or losing focus repaints so that the focus frame appears or disappears.
    update();
    QWidget::focusInEvent(e);
    skin::AnunciaFocoCelda(this, modelo_.Cursor());
}

void TNMalla2::focusOutEvent(QFocusEvent* e) {
    update();
    QWidget::focusOutEvent(e);
}

void TNMalla2::mousePressEvent(QMouseEvent* e) {
    // Only the left button reaches the model, and every press is still passed on to QWidget.
    if (e->button() == Qt::LeftButton) {
        PintaSiHaceFalta();
        const QPoint pt = e->position().toPoint();
        modelo_.Presiona(pt.x(), pt.y());
    }
    QWidget::mousePressEvent(e);
}

void TNMalla2::mouseReleaseEvent(QMouseEvent* e) {
    if (e->button() == Qt::LeftButton) modelo_.Suelta();
    const QPoint pt = e->position().toPoint();
    // OnMouseUp gets the release of every button, in widget coordinates.
    if (OnMouseUp) OnMouseUp(e->button(), e->modifiers(), pt.x(), pt.y());
    QWidget::mouseReleaseEvent(e);
}
