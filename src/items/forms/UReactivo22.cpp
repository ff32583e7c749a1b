/*
 * Builds the equation item: the base and problem texts, an optional typeset reference equation, an
 * optional picture, the formula box with six operator buttons, and a typeset preview of what is
 * typed. The formula reaches the model in three ways: through Previsualiza on each released key,
 * through Pulsa after an operator button rewrites the text, and through ConfirmaEdicion.
 * MostrarRespuestas restores the saved formula and previews it when it is not blank.
 */
#include "UReactivo22.h"

#include <QLabel>
#include <QToolButton>

#include "UCajaFormula.h"
#include "UFabricaFormas.h"
#include "UHtmlLabel.h"
#include "UTextos.h"
#include "UVistaComun.h"
#include "Win1252Qt.h"

using reactivos::TBotonOperador;
using reactivos::TModeloReactivo22;

TFReactivo22::TFReactivo22(TContextoReactivo contexto, QWidget* owner) : TFormaReactivo(std::move(contexto), owner) {
    setObjectName("FReactivo22");
}

REGISTRA_FORMA(22, TFReactivo22)

void TFReactivo22::AntesDeCargar() { modelo_.SetAzar(Contexto().azar); }

void TFReactivo22::ConstruirTipo() {
    const TModeloReactivo22& m = modelo_;
    // The button slots are cleared before ConstruirEntrada refills all six.
    botones_.fill(nullptr);
    // The text panel can be absent, so the base text is set only when it exists.
    if (PanelTexto()) PanelTexto()->SetHtml(m.Base());
    const reactivos::TPanel& pp = m.PanelProblema();
    vista::Html(Contenido(), "pnlProblema", vista::RectQt(pp.rect), m.Problema(),
                       vista::FuenteQt(pp.fuente, font()), vista::ColorQt(pp.fuente.color));

    const reactivos::TPanel& pe = m.PanelEcuacion();
    pnlEcuacion_ = new TVistaFormula(Contenido());
    pnlEcuacion_->setObjectName("pnlEcuacion");
    pnlEcuacion_->setGeometry(vista::RectQt(pe.rect));
    pnlEcuacion_->SetFuente(vista::FuenteQt(pe.fuente, font()), vista::ColorQt(pe.fuente.color));
    pnlEcuacion_->SetFondo(vista::ColorQt(m.FondoEcuacion()));
    pnlEcuacion_->SetLeyenda(QString::fromUtf8("Ecuación de referencia"));
    // The reference panel is always built, but it is shown and filled only when the model asks for
    // it.
    pnlEcuacion_->setVisible(m.MuestraEcuacion());
    if (m.MuestraEcuacion()) pnlEcuacion_->Muestra(reactivos::MultiplicacionImplicita(m.Ecuacion()));

    auto* imagen = new QLabel(Contenido());
    imagen->setObjectName("pnlImagen");
    imagen->setGeometry(vista::RectQt(m.PanelImagen()));
    imagen->setAlignment(Qt::AlignCenter);
    imagen->setStyleSheet("background: black");
    imagen->setAttribute(Qt::WA_TransparentForMouseEvents);
    imagen->setAccessibleName("Imagen");
    // The picture stays hidden unless its file loads to a non-null image, which is then fitted to
    // the label keeping its proportions.
    imagen->hide();
    if (!m.Imagen().empty()) {
        const QImage img = CargaPictureMedio(m.Imagen());
        if (!img.isNull()) {
            imagen->setPixmap(QPixmap::fromImage(img.scaled(imagen->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation)));
            imagen->show();
        }
    }
    ConstruirEntrada();
    ConstruirVista();
}

void TFReactivo22::ConstruirEntrada() {
    const reactivos::TPanelFormula& pr = modelo_.PanelEntrada();
    auto* panel = new QWidget(Contenido());
    panel->setObjectName("pnlRespuesta1");
    panel->setGeometry(vista::RectQt(pr.panel.rect));
    const QFont fuente = vista::FuenteQt(pr.panel.fuente, font());
    // When the buttons are shown they take a 30 px row at the top, and the caption and box move
    // down by 30.
    const int y0 = modelo_.MuestraBotones() ? 30 : 0;

    // Boton() indexes botones_ by the enumerator's value, so each row's place in this table must
    // match the value of its enumerator.
    struct {
        TBotonOperador boton;
        const char *nombre, *hint, *simbolo;
    } const botones[] = {
        {TBotonOperador::Por, "btnPor", "Multiplicar", "×"},       {TBotonOperador::Mas, "btnMas", "Sumar", "+"},
        {TBotonOperador::Menos, "btnMenos", "Restar", "−"},        {TBotonOperador::Parentesis, "btnParentesis", "Agrupar", "( )"},
        {TBotonOperador::Division, "btnDivision", "división", "a/b"}, {TBotonOperador::Exponente, "btnExponente", "Potencia", "xⁿ"},
    };
    for (int i = 0; i < 6; ++i) {
        auto* b = new QToolButton(panel);
        b->setObjectName(botones[i].nombre);
        // The 30 px buttons are 32 px apart, at x 0, 32, 64, 96, 128 and 160.
        b->setGeometry(i * 32, 0, 30, 30);
        b->setAutoRaise(true);
        b->setText(QString::fromUtf8(botones[i].simbolo));
        b->setToolTip(QString::fromUtf8(botones[i].hint));
        b->setAccessibleName(QString::fromUtf8(botones[i].hint));
        // Reached by Tab, not taken by a click, so a click keeps the box's selection.
        b->setFocusPolicy(Qt::TabFocus);
        b->setStyleSheet("QToolButton { color: white; background: rgb(70,70,70); font-weight: bold; }"
                         "QToolButton:focus { border: 2px solid rgb(252,202,45); }");
        // Hidden buttons are still built, so Boton() returns a widget in both layouts.
        b->setVisible(modelo_.MuestraBotones());
        const TBotonOperador cual = botones[i].boton;
        connect(b, &QToolButton::clicked, this, [this, cual] { Pulsa(cual); });
        botones_[i] = b;
    }

    QWidget* tiraLeyenda = vista::Tira(panel, "pnlLeyenda", 0, 89, 31);
    tiraLeyenda->move(0, y0);
    const std::string leyenda = pr.texto.empty() ? std::string("Ecuaci\xF3n :") : pr.texto;
    vista::Html(tiraLeyenda, "lblRespuesta", QRect(3, 6, 84, 25), leyenda, fuente, vista::ColorQt(pr.textoColor));
    // When pr.ancho is nonzero the box takes pr.ancho by pr.largo; otherwise it is 192 by 31.
    const int ancho = pr.ancho != 0 ? pr.ancho : 192, alto = pr.ancho != 0 ? pr.largo : 31;
    QWidget* tira = vista::Tira(panel, "pnlFormula", 89, ancho, alto);
    // The box strip starts at x 89, right after the 89 px caption strip.
    tira->move(89, y0);
    edFormula_ = vistaformula::CajaEnMarco(tira, ancho, alto);
    edFormula_->SetLeyenda(vista::Plano(leyenda).remove(':').trimmed());
    connect(edFormula_, &TCajaFormula::teclaSoltada, this, &TFReactivo22::Previsualiza);
}

void TFReactivo22::ConstruirVista() {
    imgEcuacion_ = vistaformula::Vista(Contenido(), "pnlRespuesta2", modelo_.PanelVista(), false);
}

void TFReactivo22::Previsualiza() {
    const QString t = edFormula_->text();
    modelo_.EscribeFormula(win1252::FromQString(t));
    vistaformula::Previsualiza(imgEcuacion_, t);
}

void TFReactivo22::Pulsa(TBotonOperador b) {
    // AplicaBoton receives the text, the selection's start and length and the cursor, and returns
    // the new text with the cursor position to use.
    const reactivos::TEdicionFormula e =
        reactivos::AplicaBoton(b, win1252::FromQString(edFormula_->text()), edFormula_->SeleccionInicio(),
                               edFormula_->SeleccionLargo(), edFormula_->Cursor());
    edFormula_->setText(win1252::ToQString(e.texto));
    // The focus goes back to the box, the selection is dropped and the cursor is placed where the
    // edit says, before the model stores the new text.
    edFormula_->setFocus(Qt::OtherFocusReason);
    edFormula_->deselect();
    edFormula_->setCursorPosition(e.cursor);
    modelo_.EscribeFormula(e.texto);
}

void TFReactivo22::MostrarRespuestas() {
    edFormula_->setText(win1252::ToQString(modelo_.Formula()));
    // The preview is drawn only when the formula is not blank once trimmed.
    if (!reactivos::Recorta(modelo_.Formula()).empty()) Previsualiza();
}

void TFReactivo22::ConfirmaEdicion() {
    if (edFormula_) modelo_.EscribeFormula(win1252::FromQString(edFormula_->text()));
}
