// Small conversions from the item models' layout data to Qt: places, fonts
// and colours as the documents give them.
#pragma once

#include <QColor>
#include <QFont>
#include <QRect>
#include <QWidget>

#include "UModeloReactivo.h"

namespace vista {

inline QRect RectQt(const reactivos::TRect& r) { return QRect(r.x, r.y, r.w, r.h); }

// 0x00BBGGRR as a QColor.
inline QColor ColorQt(uint32_t c) { return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }

// The document's font over `base`. Sizes are points at 96 pixels per inch,
// set in pixels so that layouts made in pixels keep their proportions on any
// screen density.
QFont FuenteQt(const reactivos::TFuente& f, const QFont& base);

// A grey strip of an answer row (caption, box or unit), `w` x `h` at `x`.
QWidget* Tira(QWidget* padre, const QString& nombre, int x, int w, int h);

}  // namespace vista
