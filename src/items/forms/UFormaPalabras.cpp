/*
 * Builds the word-choice form's paragraph of tokens and its pick menu, and connects the two.
 * ConstruirTipo places the panels from the model's layout, AbrirMenu fills the menu from one
 * token's choices, and Elegido writes the picked choice into the model and renders the paragraph
 * again. The lambdas share state: ultimoClic_ holds a pending mouse release point, and tokenMenu_,
 * lugarMenu_ and menuConFoco_ record which token the open menu belongs to and where focus goes
 * back when it closes. ConstruirTipo must run before AbrirMenu, because AbrirMenu uses parrafo_
 * and menu_ without checking them.
 */
#include "UFormaPalabras.h"

#include <QLabel>
#include <QMouseEvent>

#include "UHtmlLabel.h"
#include "UMenuPalabras.h"
#include "UTextoTokens.h"
#include "UVistaComun.h"
#include "Win1252Qt.h"

using reactivos::TModeloPalabras;

void TFormaPalabras::ConstruirTipo() {
    const TModeloPalabras& m = Modelo();
    // Without a readable layout, the background and instruction panel take the model's fixed
    // rectangles. "ImgBack" is the object name ConstruirComun gives the background label.
    if (!m.LayoutLeido()) {
        // The fixed places of an unreadable layout.
        if (auto* fondo = Contenido()->findChild<QLabel*>("ImgBack"))
            fondo->setGeometry(vista::RectQt(m.RectFondo()));
        PanelTexto()->setGeometry(vista::RectQt(m.PanelInstrucciones().rect));
        PanelTexto()->SetColorTexto(Qt::black);
    }
    PanelTexto()->SetHtml(m.Instrucciones());

    parrafo_ = new TTextoTokens(Contenido());
    parrafo_->setObjectName("pnlParrafo");
    parrafo_->setGeometry(vista::RectQt(m.PanelParrafo().rect));
    TVistaTokens* v = parrafo_->Vista();
    v->setFont(vista::FuenteQt(m.PanelParrafo().fuente, font()));
    v->SetColorTexto(vista::ColorQt(m.PanelParrafo().fuente.color));
    v->setAccessibleName(QString::fromUtf8("Texto con palabras para elegir"));
    // Builds the screen-reader name of each occurrence. n counts the question tokens up to and
    // including the linked token t. Example: question tokens at 1 and 3 with t = 3 give "Palabra 2
    // de 2". An unknown link (t = -1) gives n = 0 and "sin elegir".
    v->SetNombrador([this](const TVistaTokens::TOcurrencia& o, int) {
        const int t = Modelo().TokenDeEnlace(win1252::FromQString(o.destino));
        int n = 0, total = 0;
        for (int i = 0; i < static_cast<int>(Modelo().Tokens().size()); ++i)
            if (Modelo().Tokens()[i].Pregunta()) {
                ++total;
                if (i <= t) ++n;
            }
        const bool contestada = t >= 0 && Modelo().Tokens()[t].Visitado();
        return QString::fromUtf8("Palabra %1 de %2: %3, %4")
            .arg(n)
            .arg(total)
            .arg(o.texto.trimmed())
            .arg(contestada ? QString::fromUtf8("elegida") : QString::fromUtf8("sin elegir"));
    });
    // The stored release point lets the activado handler treat the activation as a mouse one. (-1,
    // -1) means no click is pending.
    connect(v, &TVistaTokens::soltado, this, [this](QPoint pos) { ultimoClic_ = pos; });
    // A mouse activation opens the menu at the click, without focus. A keyboard one opens it at
    // the top-left of the occurrence's rectangle, with focus. The stored point is cleared each
    // time, so a later key activation is not taken for a click.
    connect(v, &TVistaTokens::activado, this, [this, v](int i) {
        const bool raton = ultimoClic_ != QPoint(-1, -1);
        const QPoint local = raton ? ultimoClic_ : v->Ocurrencia(i).rect.topLeft();
        ultimoClic_ = QPoint(-1, -1);
        AbrirMenu(i, v->mapTo(this, local), !raton);
    });
    // A press on the paragraph first closes any open menu. An activation that follows opens a new
    // one.
    connect(v, &TVistaTokens::presionado, this, [this](int, QPoint) {
        if (menu_->Abierto()) menu_->Cerrar();
    });

    menu_ = new TMenuPalabras(Contenido());
    connect(menu_, &TMenuPalabras::elegido, this, &TFormaPalabras::Elegido);
    // Focus goes back to the paragraph, on the occurrence the menu came from, only when the menu
    // was opened with focus.
    connect(menu_, &TMenuPalabras::cerrado, this, [this] {
        const bool foco = menuConFoco_;
        tokenMenu_ = -1;
        if (foco && parrafo_) {
            parrafo_->Vista()->setFocus(Qt::OtherFocusReason);
            parrafo_->Vista()->SetFoco(lugarMenu_);
        }
    });
}

void TFormaPalabras::MostrarRespuestas() {
    if (parrafo_) parrafo_->SetHtml(Modelo().Parrafo());
}

// i is an occurrence's place in the view, not a token index. TokenDeEnlace maps the occurrence's
// link target to its token. The open menu is closed even when the target names no token, so an old
// menu never stays up.
void TFormaPalabras::AbrirMenu(int i, QPoint puntero, bool conFoco) {
    TVistaTokens* v = parrafo_->Vista();
    if (i < 0 || i >= v->Cantidad()) return;
    const int t = Modelo().TokenDeEnlace(win1252::FromQString(v->Ocurrencia(i).destino));
    menu_->Cerrar();
    if (t < 0) return;
    const TModeloPalabras& m = Modelo();
    const reactivos::TMenuPalabras& mm = m.Menu();
    TMenuPalabras::TAspecto a;
    a.tamano = QSize(mm.ancho, mm.largo);
    a.espacioIzquierda = mm.espacioIzquierda;
    a.espacioArriba = mm.espacioArriba;
    a.inc = mm.inc;
    a.color = vista::ColorQt(mm.color);
    // A menu picture is loaded only when one is named. Otherwise a.imagen keeps its default.
    if (!mm.imagen.empty()) a.imagen = QPixmap::fromImage(CargaPictureMedio(mm.imagen));
    a.linea = QSize(mm.lineaAncho, mm.lineaLargo);
    a.fuente = vista::FuenteQt(mm.fuente, font());
    a.colorFuente = vista::ColorQt(mm.fuente.color);
    a.colorSel = vista::ColorQt(mm.colorSel);
    // With no title colour in the model, an invalid QColor is passed.
    a.colorTitulo = m.ColorTitulo() ? vista::ColorQt(*m.ColorTitulo()) : QColor();
    QStringList opciones;
    for (const auto& o : m.Tokens()[t].opciones)
        // Choices are HTML; a blank choice shows as two spaces.
        opciones << (o == "&nbsp;" ? QString("&nbsp;&nbsp;") : win1252::ToQString(o));
    // Posicion places the menu from the pointer, the menu size, the background rectangle and the
    // paragraph font size.
    const QPoint pos = TMenuPalabras::Posicion(puntero, a.tamano, vista::RectQt(m.RectFondo()),
                                               m.PanelParrafo().fuente.tamano);
    // These are set before Abrir, so the elegido and cerrado handlers find the token and place of
    // this menu.
    tokenMenu_ = t;
    lugarMenu_ = i;
    menuConFoco_ = conFoco;
    menu_->Abrir(a, win1252::ToQString(m.Titulo(t)), opciones, pos,
                 QString::fromUtf8("Opciones para %1").arg(v->Ocurrencia(i).texto.trimmed()), conFoco);
}

void TFormaPalabras::Elegido(int k) {
    // A choice that arrives when no token's menu is open (tokenMenu_ is -1) is ignored.
    if (tokenMenu_ < 0) return;
    Modelo().Elegir(tokenMenu_, k);
    // The whole paragraph is rendered again from the model, so the chosen wording replaces the
    // token's text.
    MostrarRespuestas();
}

void TFormaPalabras::mousePressEvent(QMouseEvent* e) {
    // A click on the paragraph or the background closes the menu.
    if (menu_ && menu_->Abierto()) menu_->Cerrar();
    TFormaReactivo::mousePressEvent(e);
}
