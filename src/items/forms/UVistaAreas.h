// Pieces the picture-area forms share: an HTML text panel placed and styled
// from the document, and the picture with areas loaded and placed.
#pragma once

#include <QWidget>
#include <string>

#include "UHtmlLabel.h"
#include "UImagenAreas.h"
#include "UModeloReactivo.h"
#include "UVistaComun.h"

namespace vista {

inline THtmlLabel* PanelHtml(QWidget* padre, const char* nombre, const reactivos::TPanel& panel,
                             const std::string& html) {
    auto* l = new THtmlLabel(padre);
    l->setObjectName(nombre);
    l->setGeometry(RectQt(panel.rect));
    l->setFont(FuenteQt(panel.fuente, padre->font()));
    l->SetColorTexto(ColorQt(panel.fuente.color));
    l->SetHtml(html);
    return l;
}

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
