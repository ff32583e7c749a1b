#include "UVistaComun.h"

#include <algorithm>

#include "Win1252Qt.h"

namespace vista {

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
