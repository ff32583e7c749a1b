// The keyboard's place on a skinned surface: a yellow frame over a wider
// black one, so that it shows on light and dark skins alike.
#pragma once

#include <QPainter>
#include <QPen>
#include <QRect>

namespace skin {

inline void DibujaMarcoFoco(QPainter& p, const QRect& r, int grosor) {
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(Qt::black, grosor + 2));
    p.drawRect(r);
    p.setPen(QPen(QColor(255, 214, 0), grosor));
    p.drawRect(r);
}

}  // namespace skin
