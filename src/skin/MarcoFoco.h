// The keyboard's place: a two-colour ring, a light band outside and a dark
// band inside, so that one of the two stands out from any face it is drawn
// on (yellow, teal, dark red, white) and from what lies around it.
#pragma once

#include <QColor>
#include <algorithm>
#include <QPainter>
#include <QRect>

namespace skin {

inline const QColor kFocoClaro(255, 214, 0);
inline const QColor kFocoOscuro(0, 0, 0);

// The ring fills `exterior` inwards: `claro` pixels of the light colour at
// its edge, then `oscuro` pixels of the dark one.
inline void DibujaMarcoFoco(QPainter& p, const QRect& exterior, int claro, int oscuro) {
    const auto banda = [&p](const QRect& r, int g, const QColor& c) {
        if (g <= 0 || r.width() <= 0 || r.height() <= 0) return;
        const int gx = std::min(g, (r.width() + 1) / 2), gy = std::min(g, (r.height() + 1) / 2);
        p.fillRect(QRect(r.left(), r.top(), r.width(), gy), c);
        p.fillRect(QRect(r.left(), r.bottom() - gy + 1, r.width(), gy), c);
        p.fillRect(QRect(r.left(), r.top(), gx, r.height()), c);
        p.fillRect(QRect(r.right() - gx + 1, r.top(), gx, r.height()), c);
    };
    p.save();
    p.setRenderHint(QPainter::Antialiasing, false);
    banda(exterior, claro, kFocoClaro);
    banda(exterior.adjusted(claro, claro, -claro, -claro), oscuro, kFocoOscuro);
    p.restore();
}

}  // namespace skin
