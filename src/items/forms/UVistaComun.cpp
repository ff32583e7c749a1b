#include "UVistaComun.h"

#include <QTextBlock>
#include <QTextDocument>
#include <algorithm>

#include "UHtmlLabel.h"
#include "Win1252Qt.h"

namespace vista {

namespace {

QChar Superindice(QChar c) {
    static const char16_t kDigitos[] = u"\u2070\u00B9\u00B2\u00B3\u2074\u2075\u2076\u2077\u2078\u2079";
    if (c >= '0' && c <= '9') return QChar(kDigitos[c.unicode() - '0']);
    if (c == '+') return QChar(0x207A);
    if (c == '-') return QChar(0x207B);
    return c;
}

}  // namespace

QString TextoDeHtml(const std::string& html) {
    TDocumentoHtml d;
    d.setHtml(HtmlParaQt(win1252::ToQString(html)));
    QString texto;
    for (QTextBlock b = d.begin(); b.isValid(); b = b.next()) {
        if (b != d.begin()) texto += '\n';
        for (auto f = b.begin(); !f.atEnd(); ++f) {
            QString parte = f.fragment().text();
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
    if (f.tamano > 0) q.setPixelSize((f.tamano * 96 + 36) / 72);
    q.setBold(f.negrita);
    q.setItalic(f.cursiva);
    q.setUnderline(f.subrayada);
    return q;
}

QWidget* Tira(QWidget* padre, const QString& nombre, int x, int w, int h) {
    auto* t = new QWidget(padre);
    t->setObjectName(nombre);
    t->setGeometry(x, 0, std::max(0, w), h);
    t->setAutoFillBackground(true);
    QPalette p = t->palette();
    p.setColor(QPalette::Window, QColor(70, 70, 70));
    t->setPalette(p);
    return t;
}

}  // namespace vista
