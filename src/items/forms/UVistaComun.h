// Small conversions from the item models' layout data to Qt: places, fonts
// and colours as the documents give them.
#pragma once

#include <QColor>
#include <QFont>
#include <QRect>
#include <QWidget>

#include "UModeloReactivo.h"

class TEditNumerico;
class THtmlLabel;

namespace vista {

inline QRect RectQt(const reactivos::TRect& r) { return QRect(r.x, r.y, r.w, r.h); }

// 0x00BBGGRR as a QColor.
inline QColor ColorQt(uint32_t c) { return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }

// The document's font over `base`. Sizes are points at 96 pixels per inch,
// set in pixels so that layouts made in pixels keep their proportions on any
// screen density.
QFont FuenteQt(const reactivos::TFuente& f, const QFont& base);

// An HTML text (Windows-1252 bytes) as the plain text of a list line. Digits
// and signs set as superscripts keep that look ("m<SUP>3</SUP>" gives "m³"),
// since a list line cannot raise them and "m3" would read as another unit.
QString TextoDeHtml(const std::string& html);

// A grey strip of an answer row (caption, box or unit), `w` x `h` at `x`.
QWidget* Tira(QWidget* padre, const QString& nombre, int x, int w, int h);

// The answer panel of the one-box items, "pnlRespuesta": placed as the
// document's panel says, with its font and colour, and the caption strip
// "pnlTextoRespuesta" at its left (hidden when it has no width).
struct PanelRespuesta {
    QWidget* panel;
    QWidget* tiraLetrero;
    QFont fuente;
    QColor color;
    int alto, letrero;
};
PanelRespuesta PanelDeRespuesta(QWidget* padre, const reactivos::TPanel& pr, int anchoLetrero);

// What a screen reader calls an answer box: its caption and, in brackets,
// its unit; `porDefecto` when both are empty.
QString NombreDeCaja(const QString& leyenda, const QString& unidad, const QString& porDefecto);

// An HTML label of document text at `r`.
THtmlLabel* Html(QWidget* padre, const char* nombre, QRect r, const std::string& html, const QFont& f,
                 const QColor& c);
// The plain text of document HTML, blanks run together (for accessible names).
QString Plano(const std::string& html);

// An HTML text panel placed and styled as the document's panel says.
THtmlLabel* PanelHtml(QWidget* padre, const char* nombre, const reactivos::TPanel& panel, const std::string& html);
// The yellow frame the answer boxes stand in.
QWidget* Marco(QWidget* padre, QRect r);

// The answer box of a numeric answer row: an edit named "edValorC", white on
// `fondo` with no frame of its own, inside a yellow frame `marco`.
TEditNumerico* CajaEnMarco(QWidget* padre, const QRect& marco, const QRect& caja, const QColor& fondo);

}  // namespace vista
