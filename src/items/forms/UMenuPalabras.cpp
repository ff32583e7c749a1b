/*
 * Builds and drives the word-choice pick menu. Abrir rebuilds the optional title label and one
 * TLineaMenu per choice, numbered from 1, stacks them at a fixed step, shows the frame and starts
 * the one-second timer. Each line passes pointer entry, focus and keys on to its menu, which holds
 * the highlighted index and the idle count in one place. Tic closes the menu once the count
 * reaches kTics, and Resalta resets the count, so entering a line keeps the menu open. Elige emits
 * elegido before Cerrar, and Cerrar emits cerrado only when the menu was visible.
 */
#include "UMenuPalabras.h"

#include <QKeyEvent>
#include <QPainter>
#include <QTextDocumentFragment>
#include <algorithm>

// StrongFocus lets a line take focus from a click or from Tab, so focusInEvent can highlight it.
// No auto-fill means a line paints the selection colour only when Resalta turns the fill on.
TLineaMenu::TLineaMenu(TMenuPalabras* menu, int k) : QLabel(menu), menu_(menu), k_(k) {
    setFocusPolicy(Qt::StrongFocus);
    setTextFormat(Qt::RichText);
    setAutoFillBackground(false);
}

void TLineaMenu::enterEvent(QEnterEvent* e) {
    menu_->Resalta(k_);
    QLabel::enterEvent(e);
}

// Clicks on the menu stay in it (the form closes the menu on clicks that
// reach it).
void TLineaMenu::mousePressEvent(QMouseEvent* e) { e->accept(); }

void TLineaMenu::mouseReleaseEvent(QMouseEvent* e) {
    // A pick happens only if the release is still inside the line, so dragging off a line cancels
    // it.
    if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint())) menu_->Elige(k_);
}

void TLineaMenu::keyPressEvent(QKeyEvent* e) {
    switch (e->key()) {
        case Qt::Key_Up:
            menu_->Mueve(-1);
            break;
        case Qt::Key_Down:
            menu_->Mueve(1);
            break;
        case Qt::Key_Home:
            menu_->Resalta(1);
            break;
        case Qt::Key_End:
            menu_->Resalta(menu_->Lineas());
            break;
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Space:
            menu_->Elige(k_);
            break;
        case Qt::Key_Escape:
            menu_->Cerrar();
            break;
        // When Tab or Backtab reaches this handler, it steps like Down or Up. It is clamped at the
        // ends by Mueve and does not wrap.
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
            menu_->Mueve(e->key() == Qt::Key_Tab ? 1 : -1);
            break;
        default:
            QLabel::keyPressEvent(e);
    }
}

void TLineaMenu::focusInEvent(QFocusEvent* e) {
    menu_->Resalta(k_);
    QLabel::focusInEvent(e);
}

TMenuPalabras::TMenuPalabras(QWidget* parent) : QFrame(parent) {
    setObjectName("pnlMenu");
    setAccessibleName(QString::fromUtf8("Opciones"));
    hide();
    timer_.setInterval(1000);
    connect(&timer_, &QTimer::timeout, this, &TMenuPalabras::Tic);
}

// Example: fondo (0,0,400,300), a 200x100 menu, p (300,250) and fs 12. For x, 300+200 > 400, so x
// = 400-200-15 = 185. For y, 250+12+100 = 362 > 300, so y = 250-100-12+2 = 140.
QPoint TMenuPalabras::Posicion(QPoint p, QSize menu, const QRect& fondo, int fs) {
    const int derecha = fondo.x() + fondo.width();
    const int abajo = fondo.y() + fondo.height();
    const int x = p.x() + menu.width() > derecha ? derecha - menu.width() - 15 : p.x();
    const int y = p.y() + fs + menu.height() <= abajo ? p.y() + fs - 2 : p.y() - menu.height() - fs + 2;
    return {x, y};
}

void TMenuPalabras::Abrir(const TAspecto& a, const QString& titulo, const QStringList& opciones, QPoint pos,
                          const QString& nombre, bool conFoco) {
    // Closing first means a reopen emits cerrado for the menu that was showing. The old lines and
    // title are deleted, so a shorter list leaves no stale lines behind.
    Cerrar();
    aspecto_ = a;
    for (auto* l : lineas_) delete l;
    lineas_.clear();
    delete titulo_;
    titulo_ = nullptr;
    setGeometry(QRect(pos, a.tamano));
    setAccessibleName(nombre);

    int y = a.espacioArriba;
    // Each slot is the gap plus the line height. A title takes the first slot and pushes the
    // choices down by one step.
    const int paso = a.inc + a.linea.height();
    auto estilo = [](QLabel* l, const QFont& f, const QColor& c) {
        l->setFont(f);
        QPalette pal = l->palette();
        pal.setColor(QPalette::WindowText, c);
        l->setPalette(pal);
    };
    if (!titulo.isEmpty()) {
        titulo_ = new QLabel(this);
        titulo_->setObjectName("mnuTitulo");
        titulo_->setTextFormat(Qt::RichText);
        titulo_->setText(titulo);
        estilo(titulo_, a.fuente, a.colorTitulo.isValid() ? a.colorTitulo : a.colorFuente);
        titulo_->setGeometry(a.espacioIzquierda, y, a.linea.width(), a.linea.height());
        titulo_->show();
        y += paso;
    }
    for (int k = 1; k <= opciones.size(); ++k) {
        auto* l = new TLineaMenu(this, k);
        l->setObjectName(QString("mnuOpcion%1").arg(k - 1));
        l->setText(opciones[k - 1]);
        // The name reads as "text, k de n". A blank choice reads "(en blanco)"; otherwise the HTML
        // is reduced to plain text, so the third of five, "<b>casa</b>", reads "casa, 3 de 5".
        l->setAccessibleName(
            QString("%1, %2 de %3")
                .arg(l->text().trimmed().isEmpty()
                         ? QString::fromUtf8("(en blanco)")
                         : QTextDocumentFragment::fromHtml(opciones[k - 1]).toPlainText().trimmed())
                .arg(k)
                .arg(opciones.size()));
        estilo(l, a.fuente, a.colorFuente);
        l->setGeometry(a.espacioIzquierda, y, a.linea.width(), a.linea.height());
        l->show();
        lineas_.push_back(l);
        y += paso;
    }
    resaltada_ = 0;
    cuenta_ = 0;
    show();
    raise();
    timer_.start();
    if (conFoco && !lineas_.empty()) lineas_.front()->setFocus(Qt::OtherFocusReason);
}

void TMenuPalabras::Cerrar() {
    if (!isVisible()) return;
    timer_.stop();
    hide();
    emit cerrado();
}

void TMenuPalabras::Tic() {
    // The count rises on ticks 1 to 30, so the 31st tick without a Resalta closes the menu.
    if (cuenta_ >= kTics) {
        Cerrar();
        return;
    }
    ++cuenta_;
}

void TMenuPalabras::Resalta(int k) {
    if (k < 1 || k > Lineas()) return;
    cuenta_ = 0;
    resaltada_ = k;
    resalteVigente_ = true;
    for (auto* l : lineas_) {
        l->setAutoFillBackground(l->K() == k);
        QPalette pal = l->palette();
        pal.setColor(QPalette::Window, aspecto_.colorSel);
        l->setPalette(pal);
    }
    // Focus follows the highlight only while the menu or a child of it has focus, so hovering does
    // not pull focus from elsewhere. The hasFocus test stops focusInEvent calling back into
    // Resalta again.
    if (lineas_[k - 1]->hasFocus() == false && (hasFocus() || isAncestorOf(focusWidget())))
        lineas_[k - 1]->setFocus();
}

void TMenuPalabras::Mueve(int paso) {
    if (lineas_.empty()) return;
    int k = (resaltada_ == 0 ? (paso > 0 ? 0 : 1) : resaltada_) + paso;
    k = std::clamp(k, 1, Lineas());
    lineas_[k - 1]->setFocus(Qt::OtherFocusReason);
    Resalta(k);
}

void TMenuPalabras::Elige(int k) {
    if (k < 1 || k > Lineas()) return;
    emit elegido(k);
    Cerrar();
}

void TMenuPalabras::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), aspecto_.color);
    if (!aspecto_.imagen.isNull()) p.drawPixmap(rect(), aspecto_.imagen);
}

void TMenuPalabras::enterEvent(QEnterEvent* e) {
    // Entering the bare frame clears resalteVigente_. The highlighted line keeps its fill and
    // resaltada_.
    QuitaResalte();
    QFrame::enterEvent(e);
}

// Presses on the gaps between lines are accepted, so they never reach the form, which would close
// the menu.
void TMenuPalabras::mousePressEvent(QMouseEvent* e) { e->accept(); }
