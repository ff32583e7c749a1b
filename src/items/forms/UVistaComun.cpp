#include "UVistaComun.h"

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

}  // namespace vista
