/*
 * TCajaFormula is a line edit that keeps its accessible name as the caption plus its current text,
 * swallows the space key, and signals every key release. It also keeps its selection and caret
 * once it loses focus, so callers can still read them. TVistaFormula parses one or two formulas,
 * lays them out, paints them scaled to fit, and can fall back to plain text; its accessible name
 * carries the spoken form. The vistaformula helpers build the framed edit box and the preview
 * panel, and Previsualiza connects typed text to the preview.
 */
#include "UCajaFormula.h"

#include <QKeyEvent>
#include <QFrame>
#include <QPainter>
#include <QTextDocument>
#include <algorithm>

#include "UFormulas.h"
#include "UHtmlLabel.h"
#include "UVistaComun.h"

#include "Win1252Qt.h"

TCajaFormula::TCajaFormula(QWidget* parent) : QLineEdit(parent) {
    connect(this, &QLineEdit::textChanged, this, [this] { Nombra(); });
    Nombra();
}

void TCajaFormula::SetLeyenda(const QString& leyenda) {
    leyenda_ = leyenda;
    Nombra();
}

void TCajaFormula::Nombra() {
    const QString t = text().trimmed();
    QString nombre = leyenda_;
    // With the caption "Fórmula", the text "x+1" gives "Fórmula x+1" and an empty text gives
    // "Fórmula (vacía)". With no caption the space is left out.
    nombre += t.isEmpty() ? QString(nombre.isEmpty() ? "" : " ") + QString::fromUtf8("(vacía)")
                          : (nombre.isEmpty() ? "" : " ") + t;
    setAccessibleName(nombre);
}

// With focus these read the live values; without it, they return the ones recorded at focus-out.
// No selection reports a start of 0 in both cases.
int TCajaFormula::SeleccionInicio() const { return hasFocus() ? (hasSelectedText() ? selectionStart() : 0) : selIni_; }
int TCajaFormula::SeleccionLargo() const { return hasFocus() ? selectionLength() : selLargo_; }
int TCajaFormula::Cursor() const { return hasFocus() ? cursorPosition() : cursor_; }

void TCajaFormula::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Space) {
        // The space key is accepted and dropped, so it neither enters the text nor reaches the
        // parent.
        e->accept();
        return;
    }
    QLineEdit::keyPressEvent(e);
}

void TCajaFormula::keyReleaseEvent(QKeyEvent* e) {
    QLineEdit::keyReleaseEvent(e);
    emit teclaSoltada();
}

void TCajaFormula::focusOutEvent(QFocusEvent* e) {
    // Recorded here so the accessors above can still report where the examinee was once the box
    // has lost focus.
    selIni_ = hasSelectedText() ? selectionStart() : 0;
    selLargo_ = selectionLength();
    cursor_ = cursorPosition();
    QLineEdit::focusOutEvent(e);
}

TVistaFormula::TVistaFormula(QWidget* parent) : QWidget(parent) {
    // paintEvent fills the whole rectangle with `fondo_`, so Qt does not need to clear the
    // background first. With NoFocus, the preview never takes focus away from the edit box.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::NoFocus);
}

void TVistaFormula::SetFuente(const QFont& fuente, const QColor& color) {
    fuente_ = fuente;
    color_ = color;
    update();
}

void TVistaFormula::SetFondo(const QColor& fondo) {
    fondo_ = fondo;
    update();
}

void TVistaFormula::SetLeyenda(const QString& leyenda) {
    leyenda_ = leyenda;
    setAccessibleName(leyenda_);
}

void TVistaFormula::Limpia() {
    caja1_.reset();
    caja2_.reset();
    plano_.clear();
    setAccessibleName(leyenda_);
    update();
}

void TVistaFormula::Muestra(const std::string& formula, const std::string& segunda, bool textoSiFalla) {
    // Clearing first means a failed parse never leaves an earlier formula on screen.
    Limpia();
    QString hablado;
    try {
        const formula::TNodo arbol = formula::LeeFormula(formula);
        caja1_ = componedor::Compone(arbol, fuente_);
        hablado = win1252::ToQString(formula::FormulaHablada(arbol));
        if (!segunda.empty()) {
            const formula::TNodo arbol2 = formula::LeeFormula(segunda);
            caja2_ = componedor::Compone(arbol2, fuente_);
            hablado += "; " + win1252::ToQString(formula::FormulaHablada(arbol2));
        }
    } catch (const formula::TErrorFormulaTexto&) {
        caja1_.reset();
        caja2_.reset();
        hablado.clear();
        if (textoSiFalla) plano_ = hablado = win1252::ToQString(formula);
    }
    // The caption and the spoken text are joined with ": " only when both are non-empty; otherwise
    // whichever one exists is used.
    setAccessibleName(leyenda_.isEmpty() || hablado.isEmpty() ? leyenda_ + hablado : leyenda_ + ": " + hablado);
    update();
}

// Example: a 209-pixel-wide view and a formula 378 wide give (209-20)/378 = 0.5. The result never
// goes above 1 or below kEscalaMinima, so past that limit a formula can still be clipped.
double TVistaFormula::Escala() const {
    if (!caja1_) return 1;
    // The formulas start 10 pixels in and keep a margin as wide on the
    // right and at the bottom; the second stands 40 pixels under the first.
    const double ancho = std::max(caja1_->ancho, caja2_ ? caja2_->ancho : 0.0);
    // The second formula's height counts from its 40-pixel offset.
    const double alto = std::max(caja1_->Alto(), caja2_ ? 40 + caja2_->Alto() : 0.0);
    double escala = 1;
    if (ancho > 0) escala = std::min(escala, (width() - 20) / ancho);
    if (alto > 0) escala = std::min(escala, (height() - 20) / alto);
    return std::clamp(escala, kEscalaMinima, 1.0);
}

void TVistaFormula::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), fondo_);
    if (caja1_) {
        // A formula longer than the picture is drawn smaller rather than
        // cut off at its edge, so the examinee sees all of what was typed.
        p.save();
        // Translating before scaling keeps the 10-pixel margin unscaled, while the 40-pixel gap to
        // the second formula shrinks with it.
        p.translate(10, 10);
        const double escala = Escala();
        p.scale(escala, escala);
        componedor::DibujaEn(p, *caja1_, QPointF(0, 0), color_);
        if (caja2_) componedor::DibujaEn(p, *caja2_, QPointF(0, 40), color_);
        p.restore();
    }
    if (!plano_.isEmpty()) {
        p.setFont(fuente_);
        p.setPen(color_);
        // The baseline sits one ascent below the margin, so the top of the text starts 10 pixels
        // in.
        p.drawText(QPointF(10, 10 + QFontMetricsF(fuente_).ascent()), plano_);
    }
}

namespace vistaformula {

QFont Leyenda(QFont f) {
    // Caps the caption font at 14 pixels. A font sized in points is also capped when it is above
    // 10.5 points, so 12 pt becomes 14 px.
    if (f.pixelSize() > 14 || (f.pixelSize() <= 0 && f.pointSizeF() > 10.5)) f.setPixelSize(14);
    return f;
}

TCajaFormula* CajaEnMarco(QWidget* tira, int ancho, int alto) {
    // The width is the strip width minus 6, clamped to 20 to 186, and the height is 19. The box is
    // centred, and the frame is drawn 3 pixels outside it; a 200-wide strip gives a box at x 7
    // that is 186 wide.
    const int w = std::min(186, std::max(20, ancho - 6)), h = 19;
    const int x = std::max(0, (ancho - w) / 2), y = std::max(0, (alto - h) / 2);
    vista::Marco(tira, QRect(x - 3, y - 3, w + 6, h + 6));
    auto* caja = new TCajaFormula(tira);
    caja->setObjectName("edFormula");
    caja->setGeometry(x, y, w, h);
    caja->setFrame(false);
    caja->setAlignment(Qt::AlignCenter);
    QFont f("Arial Narrow");
    f.setPixelSize(15);
    caja->setFont(f);
    QPalette pc = caja->palette();
    pc.setColor(QPalette::Base, QColor(70, 70, 70));
    pc.setColor(QPalette::Text, Qt::white);
    caja->setPalette(pc);
    return caja;
}

TVistaFormula* Vista(QWidget* padre, const char* nombre, const reactivos::TPanelFormula& pv, bool soloCara) {
    QWidget* panel = vista::Tira(padre, nombre, pv.panel.rect.x, pv.panel.rect.w, pv.panel.rect.h);
    panel->move(pv.panel.rect.x, pv.panel.rect.y);
    QFont fuente = vista::FuenteQt(pv.panel.fuente, padre->font());
    // Without a caption from the panel, the default caption is used, and it is also the source of
    // the accessible name below.
    const std::string leyenda = pv.texto.empty() ? std::string("Visualizador :") : pv.texto;
    // The caption keeps to its 86-pixel strip whatever size the preview is drawn in.
    vista::Html(panel, "lblVisualizador", QRect(3, 3, 86, 40), leyenda, Leyenda(fuente), vista::ColorQt(pv.textoColor));
    // The caption's font was already taken above, so only the preview loses bold, italic and
    // underline.
    if (soloCara) {
        fuente.setBold(false);
        fuente.setItalic(false);
        fuente.setUnderline(false);
    }
    auto* img = new TVistaFormula(panel);
    img->setObjectName("ImgEcuacion");
    // A width or height of zero or less falls back to 209 by 128.
    img->setGeometry(89, 1, pv.ancho > 0 ? pv.ancho : 209, pv.largo > 0 ? pv.largo : 128);
    img->SetFuente(fuente, vista::ColorQt(pv.panel.fuente.color));
    img->SetFondo(vista::ColorQt(pv.colorFondo));
    // Colons are removed and the ends trimmed, so a caption such as "Visualizador :" names the
    // view "Visualizador".
    img->SetLeyenda(vista::Plano(leyenda).remove(':').trimmed());
    return img;
}

void Previsualiza(TVistaFormula* vista, const QString& tecleado) {
    // The typed text is trimmed and converted to the document's code page, and implied
    // multiplication is applied before display. Text that comes out empty clears the preview
    // instead of parsing.
    const std::string f = reactivos::MultiplicacionImplicita(win1252::FromQString(tecleado.trimmed()));
    if (f.empty())
        vista->Limpia();
    else
        vista->Muestra(f);
}

}  // namespace vistaformula
