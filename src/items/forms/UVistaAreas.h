// The picture with areas, loaded and placed, as the picture-area forms
// show it.
#pragma once

#include <QWidget>
#include <string>

#include "UHtmlLabel.h"
#include "UImagenAreas.h"
#include "UModeloReactivo.h"
#include "UVistaComun.h"

namespace vista {

// The picture at the place's left and top, at the picture's own size; the
// place's size when the picture could not be loaded.
inline TImagenAreas* ImagenConAreas(QWidget* padre, const QImage& imagen, const reactivos::TRect& lugar) {
    auto* w = new TImagenAreas(padre);
    w->setObjectName("pnlImagen");
    w->setAccessibleName(QString::fromUtf8("Imagen"));
    w->move(lugar.x, lugar.y);
    w->resize(lugar.w, lugar.h);
    w->SetImagen(imagen);
    return w;
}

}  // namespace vista
