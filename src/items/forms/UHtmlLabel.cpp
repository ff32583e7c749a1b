/*
 * Provides the picture container, the HTML conversions, a rich-text document that takes pictures
 * only from that container, and a label that draws the document. Picture names are stored and
 * looked up in lower case, so lookups ignore case. THtmlLabel keeps the converted HTML so it can
 * lay it out again when its font changes, and the text width follows the widget width on every
 * set, resize and margin change. A link is reported only when the press and the release land on
 * the same link.
 */
#include "UHtmlLabel.h"

#include <QAbstractTextDocumentLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QRegularExpression>

#include "Win1252Qt.h"

void TContenedorImagenes::Agregar(const win1252::TextoDoc& nombre, const QImage& imagen) {
    // Lower-casing the key makes Buscar match "Foto.PNG" for a picture added as "foto.png".
    imagenes_[win1252::ToQString(nombre).toLower()] = imagen;
}

bool TContenedorImagenes::Contiene(const win1252::TextoDoc& nombre) const {
    return imagenes_.count(win1252::ToQString(nombre).toLower()) > 0;
}

QImage TContenedorImagenes::Buscar(const QString& nombre) const {
    auto it = imagenes_.find(nombre.toLower());
    return it == imagenes_.end() ? QImage() : it->second;
}

// Copies the text between matches unchanged and replaces each bgcolor attribute inside a FONT tag
// with a style. Example: <font color=red bgcolor="#FF0"> becomes <font color=red
// style="background-color:#FF0">, and the closing ">" is copied as it was.
QString HtmlParaQt(const QString& html) {
    static const QRegularExpression bgcolor(
        R"re((<font\b[^>]*?)\bbgcolor\s*=\s*(?:"([^"]*)"|'([^']*)'|([^\s>]+)))re",
        QRegularExpression::CaseInsensitiveOption);
    QString out;
    qsizetype desde = 0;
    for (auto it = bgcolor.globalMatch(html); it.hasNext();) {
        const auto m = it.next();
        // Only one of the three quoting forms matches, so the other two captures are empty and the
        // sum is the value alone.
        QString color = m.captured(2) + m.captured(3) + m.captured(4);
        out += html.mid(desde, m.capturedStart() - desde);
        out += m.captured(1) + "style=\"background-color:" + color + "\"";
        desde = m.capturedEnd();
    }
    out += html.mid(desde);
    return out;
}

QString HtmlSinImagenes(const QString& html) {
    static const QRegularExpression img(R"re(<img\b[^>]*>)re", QRegularExpression::CaseInsensitiveOption);
    QString out = html;
    return out.remove(img);
}

QVariant TDocumentoHtml::loadResource(int type, const QUrl& name) {
    if (type != QTextDocument::ImageResource) return QVariant();  // never from disk or the network
    if (imagenes) {
        const QImage img = imagenes->Buscar(name.toString());
        if (!img.isNull()) return img;
    }
    // Given nothing, the rich-text engine would open the named file itself:
    // an unknown picture is an empty one instead.
    QImage nada(1, 1, QImage::Format_ARGB32);
    nada.fill(Qt::transparent);
    return nada;
}

// Mouse tracking lets mouseMoveEvent change the cursor over links with no button held. Text starts
// with no margin.
THtmlLabel::THtmlLabel(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_TranslucentBackground);
    setMouseTracking(true);
    doc_.setDocumentMargin(0);
}

void THtmlLabel::SetMargen(int pixeles) {
    doc_.setDocumentMargin(pixeles);
    doc_.setTextWidth(width());
    update();
}

void THtmlLabel::SetHtml(const std::string& html) { SetHtmlQt(win1252::ToQString(html)); }

// The default font is set before setHtml so the layout uses the widget's font. The width is set
// after, so wrapping matches the widget.
void THtmlLabel::SetHtmlQt(const QString& html) {
    html_ = HtmlParaQt(html);
    doc_.setDefaultFont(font());
    doc_.setHtml(html_);
    doc_.setTextWidth(width());
    update();
}

void THtmlLabel::SetColorTexto(const QColor& color) {
    colorTexto_ = color;
    update();
}

void THtmlLabel::SetImagenes(std::shared_ptr<const TContenedorImagenes> imagenes) {
    doc_.imagenes = std::move(imagenes);
}

QString THtmlLabel::EnlaceEn(const QPoint& pos) const { return doc_.documentLayout()->anchorAt(pos); }

QSize THtmlLabel::sizeHint() const { return doc_.size().toSize(); }

void THtmlLabel::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setClipRect(rect());
    // The label's text colour goes in through the palette's Text role, so colours set in the HTML
    // still take precedence.
    QAbstractTextDocumentLayout::PaintContext ctx;
    ctx.palette = palette();
    ctx.palette.setColor(QPalette::Text, colorTexto_);
    ctx.clip = rect();
    doc_.documentLayout()->draw(&p, ctx);
}

// A resize only wraps the text to the new width. The next paint shows it.
void THtmlLabel::resizeEvent(QResizeEvent*) { doc_.setTextWidth(width()); }

void THtmlLabel::changeEvent(QEvent* e) {
    if (e->type() == QEvent::FontChange) {
        doc_.setDefaultFont(font());
        doc_.setHtml(html_);
        doc_.setTextWidth(width());
        update();
    }
    QWidget::changeEvent(e);
}

void THtmlLabel::mousePressEvent(QMouseEvent* e) {
    // A press off a link is ignored so it travels on to the parent, for example the form that
    // closes the pick menu.
    enlacePresionado_ = e->button() == Qt::LeftButton ? EnlaceEn(e->position().toPoint()) : QString();
    if (enlacePresionado_.isEmpty()) e->ignore();
}

void THtmlLabel::mouseReleaseEvent(QMouseEvent* e) {
    // Dragging from one link to another emits nothing, and the release is ignored.
    const QString destino = EnlaceEn(e->position().toPoint());
    if (!enlacePresionado_.isEmpty() && destino == enlacePresionado_)
        emit enlace(destino);
    else
        e->ignore();
    enlacePresionado_.clear();
}

void THtmlLabel::mouseMoveEvent(QMouseEvent* e) {
    // Move events are ignored after the cursor is set, so parents still see them.
    setCursor(EnlaceEn(e->position().toPoint()).isEmpty() ? Qt::ArrowCursor : Qt::PointingHandCursor);
    e->ignore();
}
