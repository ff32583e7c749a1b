/*
 * Builds the function-graph item in one of two modes chosen by the model's ModoGraficas. In graph
 * mode it shows the typeset function, two captioned graph pictures, a point to type in two
 * coordinate boxes and a two-entry list for picking a graph. In function mode it shows one
 * picture, a formula box and a typeset preview of the formula. Only the current mode's answer
 * widgets are built, and MostrarRespuestas and ConfirmaEdicion test each pointer before using it.
 * Coordinates and the list choice reach the model on every change, and the formula reaches it on
 * each released key and again on ConfirmaEdicion.
 */
#include "UReactivo21.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>

#include "UCajaFormula.h"
#include "UFabricaFormas.h"
#include "UFormulas.h"
#include "UHtmlLabel.h"
#include "UTextos.h"
#include "UVistaComun.h"
#include "Win1252Qt.h"

using reactivos::TModeloReactivo21;

TFReactivo21::TFReactivo21(TContextoReactivo contexto, QWidget* owner) : TFormaReactivo(std::move(contexto), owner) {
    setObjectName("FReactivo21");
}

REGISTRA_FORMA(21, TFReactivo21)

void TFReactivo21::AntesDeCargar() { modelo_.SetAzar(Contexto().azar); }

void TFReactivo21::ConstruirTipo() {
    const TModeloReactivo21& m = modelo_;
    // The answer widgets of the other mode are never built, so their pointers must start null for
    // the later null tests.
    edFormula_ = nullptr;
    edValorA_ = edValorB_ = nullptr;
    lista_ = nullptr;
    imgEcuacion_ = nullptr;
    // The text panel can be absent, so the base text is set only when it exists.
    if (PanelTexto()) PanelTexto()->SetHtml(m.Base());
    const reactivos::TPanel& pe = m.PanelEcuacion();
    pnlEcuacion_ = new TVistaFormula(Contenido());
    pnlEcuacion_->setObjectName("pnlEcuacion");
    pnlEcuacion_->setGeometry(vista::RectQt(pe.rect));
    pnlEcuacion_->SetFuente(vista::FuenteQt(pe.fuente, font()), vista::ColorQt(pe.fuente.color));
    pnlEcuacion_->SetFondo(vista::ColorQt(m.FondoEcuacion()));
    pnlEcuacion_->SetLeyenda(QString::fromUtf8("Función"));
    pnlEcuacion_->Muestra(reactivos::MultiplicacionImplicita(m.Funcion()));
    // The function panel is built in both modes but is shown only in graph mode.
    pnlEcuacion_->setVisible(m.ModoGraficas());
    ConstruirFiguras();
    if (m.ModoGraficas()) {
        ConstruirPunto();
        ConstruirEleccion();
    } else {
        ConstruirFormula();
    }
}

void TFReactivo21::ConstruirFiguras() {
    const TModeloReactivo21& m = modelo_;
    for (int n = 1; n <= 2; ++n) {
        auto* f = new QLabel(Contenido());
        f->setObjectName(n == 1 ? "pnlFigura1" : "pnlFigura2");
        // In graph mode the pictures use panels 1 and 2. In function mode picture 1 goes to panel
        // 3 and picture 2 keeps panel 2 but is hidden.
        const QRect r = vista::RectQt(m.ModoGraficas() || n == 2 ? m.PanelFigura(n) : m.PanelFigura(3));
        f->setGeometry(r);
        f->setAlignment(Qt::AlignCenter);
        f->setStyleSheet("background: black");
        f->setAttribute(Qt::WA_TransparentForMouseEvents);
        const QString titulo = QString::fromUtf8(n == 1 ? "Gráfica 1" : "Gráfica 2");
        f->setAccessibleName(m.ModoGraficas() ? titulo : QString::fromUtf8("Gráfica"));
        if (!m.Figura(n).empty()) {
            // A picture that fails to load leaves the black label empty; one that loads is fitted
            // to the panel keeping its proportions.
            const QImage img = CargaPictureMedio(m.Figura(n));
            if (!img.isNull())
                f->setPixmap(QPixmap::fromImage(img.scaled(r.size(), Qt::KeepAspectRatio, Qt::SmoothTransformation)));
        }
        f->setVisible(m.ModoGraficas() || n == 1);
        // Picture n is stored at n − 1, and Figura() maps 1 to 0 and 2 to 1 to match.
        figuras_[n - 1] = f;
        // Captions are made only in graph mode, where there are two graphs to tell apart.
        if (!m.ModoGraficas()) continue;
        // The caption stands centred at the top of its graph.
        auto* t = new QLabel(titulo, Contenido());
        t->setObjectName(n == 1 ? "lblFigura1" : "lblFigura2");
        t->setStyleSheet("color: white; background: rgba(0,0,0,160); padding: 1px 4px; font-weight: bold");
        t->adjustSize();
        // The caption is centred horizontally: with a panel at x 100 and 200 wide, and a caption
        // 60 wide, it lands at 100 + 100 − 30 = 170.
        t->move(r.x() + r.width() / 2 - t->width() / 2, r.y());
        t->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
}

void TFReactivo21::ConstruirPunto() {
    const reactivos::TPanelFormula& pr = modelo_.PanelPunto();
    QWidget* panel = vista::Tira(Contenido(), "pnlRespuesta1", 0, pr.panel.rect.w, pr.panel.rect.h);
    panel->move(pr.panel.rect.x, pr.panel.rect.y);
    const QFont fuente = vista::FuenteQt(pr.panel.fuente, font());
    // The 120 px frame is right-aligned with a 4 px margin; a 400 px panel puts it at x 276.
    const int h = pr.panel.rect.h, marcoW = 120, marcoX = std::max(0, pr.panel.rect.w - marcoW - 4);
    vista::Html(panel, "lblPunto", QRect(4, std::max(0, h / 2 - 10), marcoX - 6, h), pr.texto, fuente,
                       vista::ColorQt(pr.panel.fuente.color));
    QWidget* marco = vista::Marco(panel, QRect(marcoX, std::max(0, (h - 25) / 2), marcoW, 25));
    // The signs of the pair stand in the gaps the two boxes leave (before,
    // between and after them), each centred in its own strip, so no box
    // covers them whatever the font.
    auto signo = [&](const char* nombre, const char* texto, int x, int ancho) {
        auto* l = new QLabel(QString::fromLatin1(texto), marco);
        l->setObjectName(nombre);
        l->setGeometry(x, 0, ancho, 25);
        l->setFont(fuente);
        l->setAlignment(Qt::AlignCenter);
        l->setAttribute(Qt::WA_TransparentForMouseEvents);
    };
    // The signs fill 2–18, 52–66 and 100–116, and the boxes fill 18–52 and 66–100, so the five
    // pieces tile the 120 px frame without overlap.
    signo("lblAbre", "(", 2, 16);
    signo("lblComa", ",", 52, 14);
    signo("lblCierra", ")", 100, 16);
    const QString punto = vista::Plano(pr.texto);
    auto caja = [&](const char* nombre, int x, const QString& eje) {
        auto* e = new QLineEdit(marco);
        e->setObjectName(nombre);
        e->setGeometry(x, 3, 34, 19);
        // Each coordinate takes at most two characters.
        e->setMaxLength(2);
        e->setFrame(false);
        e->setAlignment(Qt::AlignCenter);
        e->setFont(fuente);
        QPalette pc = e->palette();
        pc.setColor(QPalette::Base, QColor(70, 70, 70));
        pc.setColor(QPalette::Text, Qt::white);
        e->setPalette(pc);
        // The name reads as the plain prompt followed by the axis, or as "Punto coordenada x" when
        // the prompt is empty.
        e->setAccessibleName(QString("%1 %2").arg(punto.isEmpty() ? QString("Punto") : punto, eje));
        return e;
    };
    edValorA_ = caja("edValorA", 18, "coordenada x");
    edValorB_ = caja("edValorB", 66, "coordenada y");
    // Each change is converted to Windows-1252 and written to the model at once, so these boxes
    // need no confirmation step.
    connect(edValorA_, &QLineEdit::textChanged, this,
            [this](const QString& t) { modelo_.EscribeX(win1252::FromQString(t)); });
    connect(edValorB_, &QLineEdit::textChanged, this,
            [this](const QString& t) { modelo_.EscribeY(win1252::FromQString(t)); });
}

void TFReactivo21::ConstruirEleccion() {
    const reactivos::TPanelFormula& pr = modelo_.PanelEleccion();
    QWidget* panel = vista::Tira(Contenido(), "pnlRespuesta3", 0, pr.panel.rect.w, pr.panel.rect.h);
    panel->move(pr.panel.rect.x, pr.panel.rect.y);
    const QFont fuente = vista::FuenteQt(pr.panel.fuente, font());
    // The list is 120 px wide when the panel gives no positive width.
    const int h = pr.panel.rect.h, ancho = pr.ancho > 0 ? pr.ancho : 120;
    const int x = std::max(0, pr.panel.rect.w - ancho - 4);
    vista::Html(panel, "lblEleccion", QRect(4, std::max(0, h / 2 - 10), x - 6, h), pr.texto, fuente,
                       vista::ColorQt(pr.textoColor));
    lista_ = new QListWidget(panel);
    lista_->setObjectName("lstGraficas");
    lista_->setGeometry(x, 2, ancho, h - 4);
    lista_->setFont(fuente);
    lista_->addItems({QString::fromUtf8("Gráfica 1"), QString::fromUtf8("Gráfica 2")});
    // The two entries are laid out side by side.
    lista_->setFlow(QListView::LeftToRight);
    lista_->setStyleSheet(QString("QListWidget { background: %1; }").arg(vista::ColorQt(pr.colorFondo).name()));
    const QString nombre = vista::Plano(pr.texto);
    lista_->setAccessibleName(nombre.isEmpty() ? QString::fromUtf8("Gráfica elegida") : nombre);
    // When no row is current the signal sends −1, which is passed on to the model unchanged.
    connect(lista_, &QListWidget::currentRowChanged, this, [this](int fila) { modelo_.Selecciona(fila); });
}

void TFReactivo21::ConstruirFormula() {
    const reactivos::TPanelFormula& pr = modelo_.PanelFormula();
    QWidget* panel = vista::Tira(Contenido(), "pnlRespuesta2", 0, pr.panel.rect.w, pr.panel.rect.h);
    panel->move(pr.panel.rect.x, pr.panel.rect.y);
    const QFont fuente = vista::FuenteQt(pr.panel.fuente, font());
    // A default caption is used when the panel has none.
    const std::string leyenda = pr.texto.empty() ? std::string("Funci\xF3n :") : pr.texto;
    vista::Html(panel, "lblRespuesta", QRect(3, 6, 120, 25), leyenda, fuente, vista::ColorQt(pr.panel.fuente.color));
    QWidget* tira = vista::Tira(panel, "pnlFormula", 124, 192, 31);
    edFormula_ = vistaformula::CajaEnMarco(tira, 192, 31);
    // The screen reader name is the caption without its colon.
    edFormula_->SetLeyenda(vista::Plano(leyenda).remove(':').trimmed());
    connect(edFormula_, &TCajaFormula::teclaSoltada, this, &TFReactivo21::Previsualiza);

    // The preview panel is created only in function mode, next to the formula box.
    imgEcuacion_ = vistaformula::Vista(Contenido(), "pnlRespuesta4", modelo_.PanelVista(), true);
}

void TFReactivo21::Previsualiza() {
    const QString t = edFormula_->text();
    // The model is updated before the preview is drawn.
    modelo_.EscribeFormula(win1252::FromQString(t));
    vistaformula::Previsualiza(imgEcuacion_, t);
}

void TFReactivo21::MostrarRespuestas() {
    const TModeloReactivo21& m = modelo_;
    // Restored answers are shown as they were saved; the preview waits for a key.
    if (edFormula_) edFormula_->setText(win1252::ToQString(m.Formula()));
    const int seleccion = m.Seleccion();
    // setText emits textChanged when the text differs, so the restored value is also written back
    // into the model.
    if (edValorA_) edValorA_->setText(win1252::ToQString(m.X()));
    if (edValorB_) edValorB_->setText(win1252::ToQString(m.Y()));
    if (lista_) {
        // A selection of −1 leaves no current row, and clearSelection also removes any highlight.
        // Changing the row emits currentRowChanged, which sends the value back to the model.
        lista_->setCurrentRow(seleccion);
        if (seleccion < 0) lista_->clearSelection();
    }
}

void TFReactivo21::ConfirmaEdicion() {
    // Only the formula needs this step; the coordinate boxes and the list already write on every
    // change.
    if (edFormula_) modelo_.EscribeFormula(win1252::FromQString(edFormula_->text()));
}
