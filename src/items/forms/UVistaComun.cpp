/*
 * Builds the pieces the item forms share: document HTML as plain text, document fonts as Qt fonts,
 * and the grey strips, yellow frames, HTML labels and numeric answer box at fixed rectangles. Each
 * widget builder creates a named child of `padre`, so the parent owns it and it can be found by
 * object name.
 */
#include "UVistaComun.h"

#include <QTextBlock>
#include <QTextDocument>
#include <algorithm>

#include <QFrame>

#include "UEditNumerico.h"
#include "UHtmlLabel.h"
#include "Win1252Qt.h"

namespace vista {

namespace {

QChar Superindice(QChar c) {
    static const char16_t kDigitos[] = u"\u2070\u00B9\u00B2\u00B3\u2074\u2075\u2076\u2077\u2078\u2079";
    // Maps '0' to '9' to the Unicode superscript digits by their offset. Any other character
    // except + and - is returned unchanged, so a superscript letter stays plain.
    if (c >= '0' && c <= '9') return QChar(kDigitos[c.unicode() - '0']);
    if (c == '+') return QChar(0x207A);
    if (c == '-') return QChar(0x207B);
    return c;
}

}  // namespace

QString TextoDeHtml(const std::string& html) {
    TDocumentoHtml d;
    // The bytes are read as Windows-1252 and passed through HtmlParaQt before Qt parses them.
    d.setHtml(HtmlParaQt(win1252::ToQString(html)));
    QString texto;
    for (QTextBlock b = d.begin(); b.isValid(); b = b.next()) {
        // One newline goes between blocks. Fragments within a block run together.
        if (b != d.begin()) texto += '\n';
        for (auto f = b.begin(); !f.atEnd(); ++f) {
            QString parte = f.fragment().text();
            // Only fragments whose format is superscript are converted.
            if (f.fragment().charFormat().verticalAlignment() == QTextCharFormat::AlignSuperScript)
                for (QChar& c : parte) c = Superindice(c);
            texto += parte;
        }
    }
    return texto.trimmed();
}

QFont FuenteQt(const reactivos::TFuente& f, const QFont& base) {
    QFont q = base;
    if (!f.nombre.empty()) q.setFamily(win1252::ToQString(f.nombre));
    // Converts points to pixels at 96 per inch, rounded to nearest by adding 36 (half of 72)
    // before dividing. 12 pt gives (1152+36)/72 = 16 px, and 10 pt gives 996/72 = 13 px. A size of
    // 0 or less keeps the base size. Bold, italic and underline always come from the document.
    if (f.tamano > 0) q.setPixelSize((f.tamano * 96 + 36) / 72);
    q.setBold(f.negrita);
    q.setItalic(f.cursiva);
    q.setUnderline(f.subrayada);
    return q;
}

QWidget* Tira(QWidget* padre, const QString& nombre, int x, int w, int h) {
    auto* t = new QWidget(padre);
    t->setObjectName(nombre);
    // A negative width is clamped to 0. The strip always spans from the top.
    t->setGeometry(x, 0, std::max(0, w), h);
    // A plain QWidget paints its Window palette colour only with autoFillBackground on.
    t->setAutoFillBackground(true);
    QPalette p = t->palette();
    p.setColor(QPalette::Window, QColor(70, 70, 70));
    t->setPalette(p);
    return t;
}

THtmlLabel* Html(QWidget* padre, const char* nombre, QRect r, const std::string& html, const QFont& f,
                 const QColor& c) {
    auto* l = new THtmlLabel(padre);
    l->setObjectName(nombre);
    l->setGeometry(r);
    l->setFont(f);
    l->SetColorTexto(c);
    l->SetHtml(html);
    return l;
}

QString Plano(const std::string& html) {
    TDocumentoHtml d;
    d.setHtml(HtmlParaQt(win1252::ToQString(html)));
    // simplified() turns each run of blanks and newlines into one space and trims the ends.
    return d.toPlainText().simplified();
}

QWidget* Marco(QWidget* padre, QRect r) {
    auto* marco = new QFrame(padre);
    marco->setGeometry(r);
    marco->setAutoFillBackground(true);
    QPalette pm = marco->palette();
    pm.setColor(QPalette::Window, QColor(252, 202, 45));
    marco->setPalette(pm);
    return marco;
}

TEditNumerico* CajaEnMarco(QWidget* padre, const QRect& marco, const QRect& caja, const QColor& fondo) {
    // The frame is created before the edit, so the edit, as the later sibling, is stacked above
    // it.
    Marco(padre, marco)->setObjectName("BordeValorC");
    auto* ed = new TEditNumerico(padre);
    ed->setObjectName("edValorC");
    ed->setGeometry(caja);
    ed->setFrame(false);
    QPalette pc = ed->palette();
    pc.setColor(QPalette::Base, fondo);
    pc.setColor(QPalette::Text, Qt::white);
    ed->setPalette(pc);
    return ed;
}

THtmlLabel* PanelHtml(QWidget* padre, const char* nombre, const reactivos::TPanel& panel, const std::string& html) {
    auto* l = new THtmlLabel(padre);
    l->setObjectName(nombre);
    l->setGeometry(RectQt(panel.rect));
    l->setFont(FuenteQt(panel.fuente, padre->font()));
    l->SetColorTexto(ColorQt(panel.fuente.color));
    l->SetHtml(html);
    return l;
}

PanelRespuesta PanelDeRespuesta(QWidget* padre, const reactivos::TPanel& pr, int anchoLetrero) {
    auto* panel = new QWidget(padre);
    panel->setObjectName("pnlRespuesta");
    panel->setGeometry(RectQt(pr.rect));
    // A negative caption width counts as none. The strip is still created, only hidden, so
    // tiraLetrero is never null.
    const int letrero = std::max(0, anchoLetrero);
    QWidget* tira = Tira(panel, "pnlTextoRespuesta", 0, letrero, panel->height());
    tira->setVisible(letrero > 0);
    return {panel, tira, FuenteQt(pr.fuente, padre->font()), ColorQt(pr.fuente.color), panel->height(), letrero};
}

QString NombreDeCaja(const QString& leyenda, const QString& unidad, const QString& porDefecto) {
    QString nombre = leyenda.trimmed();
    const QString u = unidad.trimmed();
    // For example, leyenda " Masa " with unidad "kg" gives "Masa (kg)", and unidad alone gives
    // "(kg)".
    if (!u.isEmpty()) nombre += (nombre.isEmpty() ? "" : " ") + QString("(%1)").arg(u);
    return nombre.isEmpty() ? porDefecto : nombre;
}

}  // namespace vista
