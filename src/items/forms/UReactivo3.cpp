/*
 * Builds and runs the picture-labelling item: a grid of option pictures, the picture with its
 * numbered areas, and for each placed option a marker on its area with a caption or icon raised
 * above it on a thin line. One event filter on the grid boxes, pictures, captions and markers
 * tells clicks from drags, holds at most one option in hand in tomada_ and handles keys; the
 * picture's area signals drop the option in hand. Placement lives in the model (Colocar, Regresar,
 * AreaDe), and Marcar and Desmarcar then show or hide each option's widgets to match.
 */
#include "UReactivo3.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>

#include "UFabricaFormas.h"
#include "UVistaAreas.h"
#include "Win1252Qt.h"

using reactivos::TModeloReactivo3;

namespace {

// The arrow marker: a triangle pointing down under a 2-pixel shaft.
QPixmap Flecha(const QColor& color) {
    // Drawn at 16 by 16 on a transparent ground; Marcar shows it in a 10-by-10 label with scaled
    // contents, so it is shrunk there.
    QPixmap pm(16, 16);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setPen(Qt::NoPen);
    p.setBrush(color);
    p.drawPolygon(QPolygon({QPoint(0, 6), QPoint(16, 6), QPoint(8, 16)}));
    p.drawRect(7, 0, 2, 6);
    return pm;
}

QLabel* Etiqueta(QWidget* padre, const QString& nombre) {
    auto* l = new QLabel(padre);
    l->setObjectName(nombre);
    return l;
}

}  // namespace

TFReactivo3::TFReactivo3(TContextoReactivo contexto, QWidget* owner) : TFormaReactivo(std::move(contexto), owner) {
    setObjectName("FReactivo3");
}

REGISTRA_FORMA(3, TFReactivo3)

void TFReactivo3::ConstruirTipo() {
    const TModeloReactivo3& m = modelo_;
    // Option views and any drag or carry are reset before the widgets are built.
    vistas_.clear();
    arrastrada_ = tomada_ = -1;
    PanelTexto()->SetHtml(m.Instrucciones());
    vista::PanelHtml(Contenido(), "pnlTextoVersion", m.PanelTextoVersion(), m.Texto());
    vista::PanelHtml(Contenido(), "pnlTitulo", m.PanelTitulo(), m.TituloElementos());

    imagen_ = vista::ImagenConAreas(Contenido(), CargaPictureMedio(m.Imagen()), m.PosImagen());
    std::vector<TImagenAreas::Area> areas;
    for (size_t i = 0; i < m.Areas().size(); ++i) {
        TImagenAreas::Area v;
        v.poligono = m.Areas()[i].poligono;
        // Each area uses the line colour both normally and under the pointer, so hovering does not
        // change it.
        v.color = v.colorSobre = vista::ColorQt(m.PanelOpciones().colorLinea);
        // Areas are named by number only: their titles are the answers.
        v.nombre = QString::fromUtf8("Área %1").arg(i + 1);
        areas.push_back(v);
    }
    imagen_->SetAreas(std::move(areas));
    // Enter on an area's keyboard proxy places the option in hand there and Delete sends it back;
    // with nothing in hand both do nothing.
    connect(imagen_, &TImagenAreas::areaEnter, this, [this](int a) { TeclaArea(a, false); });
    connect(imagen_, &TImagenAreas::areaSuprimir, this, [this](int a) { TeclaArea(a, true); });
    connect(imagen_, &TImagenAreas::areaClic, this, [this](int a) {
        // Soltar runs before Colocar and Marcar so the frame comes off that option's widgets; it
        // clears tomada_, which is why n keeps the option.
        if (tomada_ < 0) return;
        const int n = tomada_;
        Soltar();
        modelo_.Colocar(n, a);
        Marcar(n);
    });

    lblArea_ = Etiqueta(Contenido(), "lblArea");
    // Fixed position in form pixels; it shows "[*]" while a drag is over an area and names the
    // option in hand.
    lblArea_->setGeometry(32, 504, 120, 16);
    lblArea_->setStyleSheet("color: white;");
    lblArea_->setText("-------------");

    // The arrow is drawn once in the line colour and shared by every marker.
    flecha_ = Flecha(vista::ColorQt(m.PanelOpciones().colorLinea));
    ConstruirOpciones();
}

void TFReactivo3::ConstruirOpciones() {
    const TModeloReactivo3& m = modelo_;
    const reactivos::TPanelOpciones3& po = m.PanelOpciones();
    pnlOpciones_ = new QWidget(Contenido());
    pnlOpciones_->setObjectName("pnlOpciones");
    pnlOpciones_->setGeometry(po.rect.x, po.rect.y, po.rect.w, po.rect.h);
    const QFont fuente = vista::FuenteQt(po.fuente, font());
    const QColor vacio = vista::ColorQt(po.colorVacio);
    for (size_t n = 0; n < m.Opciones().size(); ++n) {
        const int N = static_cast<int>(n) + 1;
        // Options fill the grid row by row: with 3 columns option 4 lands at row 1, column 1, and
        // with opcionAncho 150, espaciadoH 10, opcionLargo 60 and espaciadoV 8 its cell starts at
        // (160, 68) inside pnlOpciones_.
        const int fila = static_cast<int>(n) / po.columnas, col = static_cast<int>(n) % po.columnas;
        const QPoint lugar(col * (po.opcionAncho + po.espaciadoH), fila * (po.opcionLargo + po.espaciadoV));
        Vista v;
        // Box and picture share one rectangle and the picture, made later, lies on top; once the
        // option is placed its picture is hidden and the box shows in colorVacio and catches the
        // click that sends an option back.
        v.caja = Etiqueta(pnlOpciones_, QString("caja%1").arg(N));
        v.caja->setGeometry(QRect(lugar, QSize(po.anchoImg, po.largoImg)));
        v.caja->setStyleSheet(QString("background: %1;").arg(vacio.name()));
        v.caja->installEventFilter(this);
        v.imagen = Etiqueta(pnlOpciones_, QString("opc%1").arg(N));
        v.imagen->setGeometry(v.caja->geometry());
        v.imagen->setScaledContents(true);
        CargaImagenMedio(v.imagen, m.Opciones()[n].imagen);
        v.imagen->setFocusPolicy(Qt::StrongFocus);
        v.imagen->setAccessibleName(QString::fromUtf8("Opción %1: ").arg(N) + win1252::ToQString(m.Titulo(N - 1)));
        v.imagen->setCursor(Qt::OpenHandCursor);
        v.imagen->installEventFilter(this);
        if (m.MuestraTitulos()) {
            v.titulo = Etiqueta(pnlOpciones_, QString("lblOp%1").arg(N));
            // The caption sits 5 pixels right of the picture and takes the rest of the cell's
            // width.
            v.titulo->setGeometry(lugar.x() + po.anchoImg + 5, lugar.y(), po.opcionAncho - po.anchoImg - 5,
                                  po.opcionLargo);
            v.titulo->setFont(fuente);
            v.titulo->setStyleSheet(QString("color: %1;").arg(vista::ColorQt(po.fuente.color).name()));
            v.titulo->setText(win1252::ToQString(m.Titulo(N - 1)));
            v.titulo->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
            v.titulo->setWordWrap(true);
            v.titulo->installEventFilter(this);
        }
        const QImage marca = CargaPictureMedio(m.Opciones()[n].imagenMarca);
        // A marker picture that fails to load leaves a null pixmap.
        v.imagenMarca = marca.isNull() ? QPixmap() : QPixmap::fromImage(marca);
        vistas_.push_back(v);
    }
}

int TFReactivo3::OpcionDe(QObject* o) const {
    for (size_t n = 0; n < vistas_.size(); ++n) {
        const Vista& v = vistas_[n];
        // Every widget that stands for option n, in the grid or on the picture, maps back to n, so
        // one filter serves them all; anything else gives -1.
        if (o == v.imagen || o == v.titulo || o == v.marca || o == v.tituloMarca || o == v.icono)
            return static_cast<int>(n);
    }
    return -1;
}

int TFReactivo3::CajaDe(QObject* o) const {
    for (size_t n = 0; n < vistas_.size(); ++n)
        if (o == vistas_[n].caja) return static_cast<int>(n);
    return -1;
}

bool TFReactivo3::eventFilter(QObject* o, QEvent* e) {
    // Until the model is loaded every event passes straight to the base form.
    if (!modelo_.Cargado()) return TFormaReactivo::eventFilter(o, e);
    // A click on an empty box of the grid sends the option in hand back.
    if (CajaDe(o) >= 0 && e->type() == QEvent::MouseButtonRelease && tomada_ >= 0 &&
        static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton) {
        const int t = tomada_;
        Soltar();
        Desmarcar(t);
        return true;
    }
    const int n = OpcionDe(o);
    if (n < 0) return TFormaReactivo::eventFilter(o, e);
    auto* w = static_cast<QWidget*>(o);
    switch (e->type()) {
        case QEvent::MouseButtonPress:
            if (static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton) {
                // The press only records the option and start point and shows a closed hand;
                // nothing moves until the release.
                arrastrada_ = n;
                inicioArrastre_ = static_cast<QMouseEvent*>(e)->globalPosition().toPoint();
                QApplication::setOverrideCursor(Qt::ClosedHandCursor);
                return true;
            }
            break;
        case QEvent::MouseMove:
            if (arrastrada_ == n) {
                // During the drag moves keep arriving at the pressed widget, so the point is
                // mapped from it into form coordinates before the areas are tested.
                const QPoint p = w->mapTo(this, static_cast<QMouseEvent*>(e)->position().toPoint());
                const bool sobre = imagen_->geometry().contains(p) &&
                                   imagen_->AreaEn(imagen_->mapFrom(this, p)) >= 0;
                lblArea_->setText(sobre ? "[*]" : "");
                return true;
            }
            break;
        case QEvent::MouseButtonRelease:
            if (arrastrada_ == n) {
                arrastrada_ = -1;
                // The override cursor set on the press is undone on every release, whichever way
                // the release is read.
                QApplication::restoreOverrideCursor();
                auto* me = static_cast<QMouseEvent*>(e);
                // Click or drag is decided by the Manhattan distance: from (100, 100) to (103,
                // 104) is 7, below a drag distance of 10, so it counts as a click.
                if ((me->globalPosition().toPoint() - inicioArrastre_).manhattanLength() <
                    QApplication::startDragDistance()) {
                    // A click: picks the option up, or lets it go when it was in hand.
                    if (tomada_ == n)
                        Soltar();
                    else
                        Tomar(n, false);
                } else {
                    // A drag first empties the hand, then drops option n where the button came up.
                    Soltar();
                    SoltarEn(n, w->mapTo(this, me->position().toPoint()));
                }
                return true;
            }
            break;
        case QEvent::KeyPress: {
            const int k = static_cast<QKeyEvent*>(e)->key();
            if (k == Qt::Key_Return || k == Qt::Key_Enter || k == Qt::Key_Space) {
                // Enter or Space picks option n up even when it is already in hand; Tomar empties
                // the hand first.
                Tomar(n, true);
                return true;
            }
            if (k == Qt::Key_Delete || k == Qt::Key_Backspace) {
                // Delete returns the option to the grid whether it is in hand or not.
                Desmarcar(n);
                return true;
            }
            if (k == Qt::Key_Escape && tomada_ >= 0) {
                Soltar();
                return true;
            }
            break;
        }
        default:
            break;
    }
    return TFormaReactivo::eventFilter(o, e);
}

void TFReactivo3::Tomar(int n, bool porTeclado) {
    // Only one option is in hand at a time, so the previous one loses its frame first. An option
    // not yet placed has AreaDe -1, so keyboard focus then starts at area 0.
    Soltar();
    tomada_ = n;
    Resaltar(n, true);
    lblArea_->setText(QString::fromUtf8("Opción %1").arg(n + 1));
    // By keyboard the areas come next in the focus chain: Tab walks them, Enter drops.
    if (porTeclado)
        if (QWidget* p = imagen_->Proxy(std::max(0, modelo_.AreaDe(n)))) p->setFocus(Qt::TabFocusReason);
}

// The option in hand wears a frame: its picture in the grid, and on the
// picture its caption (an arrow is too small to frame) or its marker.
void TFReactivo3::Resaltar(int n, bool si) {
    // Frames the caption when there is one, else the marker, skipping labels not yet made. The
    // style before framing is saved in the estiloBase property and put back on release; a label
    // never framed is left alone.
    Vista& v = vistas_[n];
    for (QLabel* l : {v.imagen, v.tituloMarca ? v.tituloMarca : v.marca}) {
        if (!l) continue;
        if (si) {
            l->setProperty("estiloBase", l->styleSheet());
            l->setStyleSheet(l->styleSheet() + " border: 2px solid #ffd400;");
        } else if (l->property("estiloBase").isValid()) {
            l->setStyleSheet(l->property("estiloBase").toString());
        }
    }
}

void TFReactivo3::Soltar() {
    // Also blanks lblArea_, so the status line is empty whenever nothing is in hand.
    if (tomada_ >= 0) Resaltar(tomada_, false);
    tomada_ = -1;
    lblArea_->setText("");
}

void TFReactivo3::TeclaArea(int area, bool suprimir) {
    // Keys on an area act only on the option in hand; the hand is emptied before the model
    // changes.
    if (tomada_ < 0) return;
    const int n = tomada_;
    Soltar();
    if (suprimir) {
        Desmarcar(n);
        // Focus returns to the option's grid picture, which Desmarcar has just shown again.
        vistas_[n].imagen->setFocus(Qt::OtherFocusReason);
        return;
    }
    modelo_.Colocar(n, area);
    Marcar(n);
    // Focus moves to the new marker so Enter can pick the option up again.
    if (vistas_[n].marca) vistas_[n].marca->setFocus(Qt::OtherFocusReason);
}

void TFReactivo3::SoltarEn(int n, const QPoint& enForma) {
    if (n < 0 || n >= static_cast<int>(vistas_.size())) return;
    // The picture's rectangle comes first: a drop on it outside every area does nothing and the
    // option stays where it was.
    if (imagen_->geometry().contains(enForma)) {
        const int a = imagen_->AreaEn(imagen_->mapFrom(this, enForma));
        if (a < 0) return;
        modelo_.Colocar(n, a);
        Marcar(n);
        return;
    }
    // Box rectangles are relative to pnlOpciones_, so the point is mapped there; any box of the
    // grid, not only the option's own, sends it back.
    const QPoint enGrid = pnlOpciones_->mapFrom(this, enForma);
    for (const Vista& v : vistas_)
        if (v.caja->geometry().contains(enGrid)) {
            Desmarcar(n);
            return;
        }
}

void TFReactivo3::Desmarcar(int n) {
    // Marker, caption, icon and line are hidden, not deleted, so Marcar reuses them on the next
    // placement.
    modelo_.Regresar(n);
    Vista& v = vistas_[n];
    for (QWidget* w : std::initializer_list<QWidget*>{v.marca, v.tituloMarca, v.icono, v.linea})
        if (w) w->hide();
    v.imagen->show();
    if (v.titulo) v.titulo->show();
}

void TFReactivo3::Marcar(int n) {
    const int a = modelo_.AreaDe(n);
    if (a < 0) return;
    const TModeloReactivo3& m = modelo_;
    const reactivos::TPanelOpciones3& po = m.PanelOpciones();
    Vista& v = vistas_[n];
    const int N = n + 1;
    // Marker widgets are made only on the option's first placement and reused afterwards.
    if (!v.marca) {
        v.marca = Etiqueta(Contenido(), QString("ImgMarca%1").arg(N));
        v.marca->setScaledContents(true);
        if (m.MarcaConFlecha()) {
            // An arrow marker is 10 by 10; otherwise the marker takes the grid picture's size.
            v.marca->resize(10, 10);
            v.marca->setPixmap(flecha_);
        } else {
            v.marca->resize(po.anchoImg, po.largoImg);
            v.marca->setPixmap(v.imagenMarca);
        }
        v.marca->setFocusPolicy(Qt::StrongFocus);
        v.marca->setCursor(Qt::OpenHandCursor);
        v.marca->installEventFilter(this);
        v.linea = new QWidget(Contenido());
        v.linea->setObjectName(QString("linea%1").arg(N));
        v.linea->setAutoFillBackground(true);
        QPalette pal = v.linea->palette();
        pal.setColor(QPalette::Window, vista::ColorQt(po.colorLinea));
        v.linea->setPalette(pal);
        if (m.MuestraTitulos()) {
            v.tituloMarca = Etiqueta(Contenido(), QString("lblMOp%1").arg(N));
            v.tituloMarca->setFont(vista::FuenteQt(po.fuente, font()));
            v.tituloMarca->setText(win1252::ToQString(m.Titulo(n)));
            v.tituloMarca->setAlignment(Qt::AlignCenter);
            // The caption's ground is light under dark text and dark under
            // light text, so it reads over any picture.
            const QColor tinta = vista::ColorQt(po.fuente.color);
            // White ink has grey value 255, over 128, so it gets the dark translucent ground.
            v.tituloMarca->setStyleSheet(QString("color: %1; background: %2; border: 1px solid %3;")
                                             .arg(tinta.name(),
                                                  qGray(tinta.rgb()) > 128 ? "rgba(40,40,40,215)" : "rgba(255,255,255,215)",
                                                  vista::ColorQt(po.colorLinea).name()));
            v.tituloMarca->installEventFilter(this);
        }
        // Style 3 adds an icon of the marker picture, which AcomodaTitulo raises above the marker
        // when there is no caption.
        if (m.Estilo() == 3) {
            v.icono = Etiqueta(Contenido(), QString("ImgIcon%1").arg(N));
            v.icono->setScaledContents(true);
            v.icono->resize(po.anchoImg, po.largoImg);
            v.icono->setPixmap(v.imagenMarca);
            v.icono->installEventFilter(this);
        }
    }
    v.marca->setAccessibleName(QString::fromUtf8("Opción %1 en el área %2").arg(N).arg(a + 1));
    const QPoint centro = imagen_->mapTo(Contenido(), imagen_->CentroEnWidget(a));
    // The marker is centred on the area's centre mapped into Contenido: a centre at (300, 200)
    // puts a 10-by-10 arrow's top-left at (295, 195).
    v.marca->move(centro - QPoint(v.marca->width() / 2, v.marca->height() / 2));
    v.marca->show();
    v.marca->raise();
    AcomodaTitulo(n);
    v.imagen->hide();
    if (v.titulo) v.titulo->hide();
}

void TFReactivo3::AcomodaTitulo(int n) {
    Vista& v = vistas_[n];
    // The caption is used when there is one, the icon otherwise; with neither only the short line
    // is drawn.
    QWidget* arriba = v.tituloMarca ? static_cast<QWidget*>(v.tituloMarca) : v.icono;
    const int cx = v.marca->x() + v.marca->width() / 2;
    int bottom = v.marca->y();
    if (arriba) {
        // The caption is sized to its text plus 16 pixels across and 4 pixels down.
        if (v.tituloMarca) v.tituloMarca->resize(v.tituloMarca->fontMetrics().horizontalAdvance(v.tituloMarca->text()) + 16,
                                                 v.tituloMarca->fontMetrics().height() + 4);
        // The block starts centred over the marker with its bottom 10 pixels above the marker's
        // top.
        QRect r(cx - arriba->width() / 2, v.marca->y() - 10 - arriba->height(), arriba->width(), arriba->height());
        auto choca = [&](const QRect& q) {
            for (size_t k = 0; k < vistas_.size(); ++k) {
                // Only visible widgets of other placed options count as collisions.
                if (static_cast<int>(k) == n || modelo_.AreaDe(static_cast<int>(k)) < 0) continue;
                for (QWidget* w : {static_cast<QWidget*>(vistas_[k].marca), static_cast<QWidget*>(vistas_[k].tituloMarca),
                                   static_cast<QWidget*>(vistas_[k].icono)})
                    if (w && w->isVisible() && w->geometry().intersects(q)) return true;
            }
            return false;
        };
        // Raised 10 pixels at a time; bounded, so a crowded picture cannot hang.
        for (int paso = 0; paso < 100 && choca(r); ++paso) r.translate(0, -10);
        arriba->setGeometry(r);
        arriba->show();
        arriba->raise();
        bottom = r.bottom() + 1;
    }
    // The line runs from just under the caption to 4 pixels into the marker: a marker at y 195
    // with a 20-pixel caption puts the caption at 165 to 184 and a 14-pixel line from 185. With
    // neither caption nor icon the line is 4 pixels, under the marker that is raised last; arrows
    // get a 2-pixel line, others 1.
    const int grueso = modelo_.MarcaConFlecha() ? 2 : 1;
    v.linea->setGeometry(cx - 1, bottom, grueso, std::max(0, v.marca->y() + 4 - bottom));
    v.linea->show();
    v.marca->raise();
}

void TFReactivo3::MostrarRespuestas() {
    // Shows again every option the model has on an area; options in the grid are left as they are.
    for (size_t n = 0; n < vistas_.size(); ++n)
        if (modelo_.AreaDe(static_cast<int>(n)) >= 0) Marcar(static_cast<int>(n));
}
