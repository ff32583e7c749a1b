// The skins of the exam screen's panels. Each panel's hot areas and picture
// names come from its skin definition template; this file paints the panel's
// body and its areas in the up, down and hover looks, and its mask.
#include <QPainter>
#include <fstream>
#include <functional>
#include <sstream>

#include "Salidas.h"
#include "ToolCommand.h"
#include "cmd_demo.h"
#include "cmd_demo_art.h"

namespace demo {

namespace {

using namespace palette;
namespace fs = std::filesystem;

// Art for one panel. file names the skin template, and size is the pixel size of the mask and of
// all three looks. A null body or area painter skips that stage. shape is always called and is set
// in every entry.
struct PanelArt {
    const char* file;
    QSize size;
    // The panel's outline; the mask is this shape in black on white.
    std::function<QPainterPath(const SkinTemplate&, QSize)> shape;
    std::function<void(QPainter&, const SkinTemplate&, QSize)> body;
    std::function<void(QPainter&, const SkinHotArea&, Look)> area;
};

// The whole panel as one rectangle with 12 px round corners. The template is not used.
QPainterPath RoundShape(const SkinTemplate&, QSize s) {
    QPainterPath path;
    path.addRoundedRect(QRectF(0, 0, s.width(), s.height()), 12, 12);
    return path;
}

// Panels that are only a row or column of buttons take the buttons' outline,
// so the screen shows between them.
QPainterPath AreasShape(const SkinTemplate& t, QSize) {
    QPainterPath path;
    for (const auto& a : t.areas) path.addRoundedRect(QRectF(a.rect), 9, 9);
    return path.simplified();
}

// Without a title, only the body is drawn. The title box starts at x 22 and stops 68 px before the
// right edge. Its rule sits on a half pixel so it stays one pixel thick.
void PanelBody(QPainter& p, QSize s, const QString& title = {}) {
    FillRoundPanel(p, QRectF(0, 0, s.width(), s.height()), 12, kPanel, kPanelDeep, kPanelEdge);
    if (title.isEmpty()) return;
    DrawTextIn(p, QRectF(22, 10, s.width() - 90, 34), title, ArtFont(19, true), kText,
               Qt::AlignLeft | Qt::AlignVCenter);
    p.setPen(QPen(kPanelEdge, 1));
    p.drawLine(QPointF(16, 50.5), QPointF(s.width() - 16, 50.5));
}

// A recessed place where the exam window puts a picture of its own.
void PicturePlace(QPainter& p, const QRectF& r, const QString& note) {
    p.setPen(QPen(kPanelEdge, 1, Qt::DashLine));
    p.setBrush(kPanelDeep.darker(115));
    p.drawRoundedRect(r.adjusted(-0.5, -0.5, 0.5, 0.5), 6, 6);
    if (!note.isEmpty())
        DrawTextIn(p, r.adjusted(16, 16, -16, -16), note, ArtFont(13), kMuted,
                   Qt::AlignCenter | Qt::TextWordWrap);
}

// Takes no look, so the area is the same in the up, down and hover pictures.
void FlatArea(QPainter& p, const SkinHotArea& a) {
    p.setPen(QPen(kPanelEdge, 1));
    p.setBrush(kPanelDeep);
    p.drawRoundedRect(QRectF(a.rect).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
}

void ClockIcon(QPainter& p, const QRectF& r) {
    const QPointF c = r.center();
    // The radius is half the shorter side minus 5, and the hands are 0.65 and 0.5 of it. A 30 x 30
    // area gives a radius of 10 and hands of 6.5 and 5, pointing up and right.
    const qreal rad = std::min(r.width(), r.height()) / 2 - 5;
    p.setPen(QPen(kAccentLight, 2));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(c, rad, rad);
    p.setPen(QPen(kAccentLight, 2, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(c, c + QPointF(0, -rad * 0.65));
    p.drawLine(c, c + QPointF(rad * 0.5, 0));
}

struct CalcKey {
    const char* name;
    const char* caption;
    Tone tone;
};

// Captions and tones for the calculator keys that are not named by their own digit. Any name
// missing here falls back in CalculatorKey.
const CalcKey kCalcKeys[] = {
    {"CALCULADORA_SEN", "sen", Tone::Slate},          {"CALCULADORA_COS", "cos", Tone::Slate},
    {"CALCULADORA_TAN", "tan", Tone::Slate},          {"CALCULADORA_LOG", "log", Tone::Slate},
    {"CALCULADORA_C", "C", Tone::DangerSolid},        {"CALCULADORA_RAIZ", "\u221Ax", Tone::Slate},
    {"CALCULADORA_POTENCIA", "x\u02B8", Tone::Slate}, {"CALCULADORA_EXP", "EXP", Tone::Slate},
    {"CALCULADORA_MASMENOS", "\u00B1", Tone::Slate},  {"CALCULADORA_BORRA", "\u2190", Tone::Slate},
    {"CALCULADORA_DIVISION", "\u00F7", Tone::Teal},   {"CALCULADORA_MULTIPLICACION", "\u00D7", Tone::Teal},
    {"CALCULADORA_RESTA", "\u2212", Tone::Teal},      {"CALCULADORA_SUMA", "+", Tone::Teal},
    {"CALCULADORA_IGUAL", "=", Tone::Accent},         {"CALCULADORA_PUNTO", ".", Tone::Light},
};

// Looks the name up in kCalcKeys. A name not found keeps the Light tone and uses the part after
// the prefix as its caption, so CALCULADORA_7 shows 7. A name shorter than the prefix makes substr
// throw std::out_of_range. Captions longer than two UTF-16 units, such as sen or EXP, get the
// smaller font, while √x keeps 17. The down look moves the text 1 px lower.
void CalculatorKey(QPainter& p, const SkinHotArea& a, Look look) {
    const std::string digitPrefix = "CALCULADORA_";
    QString caption;
    Tone tone = Tone::Light;
    for (const auto& k : kCalcKeys)
        if (a.name == k.name) {
            caption = QString::fromUtf8(k.caption);
            tone = k.tone;
        }
    if (caption.isEmpty()) caption = QString::fromStdString(a.name.substr(digitPrefix.size()));
    const QColor ink = PaintFace(p, QRectF(a.rect), look, tone, 7);
    const bool word = caption.size() > 2;
    DrawTextIn(p, QRectF(a.rect).translated(0, look == Look::Down ? 1 : 0), caption,
               ArtFont(word ? 13 : 17, true), ink, Qt::AlignCenter);
}

// The ten panels, each with its template file, size and painters. Every template area must fit
// inside the size given here, which WriteSkins checks. Panels with a null body show only their
// area faces over the screen colour.
std::vector<PanelArt> Panels() {
    std::vector<PanelArt> panels;
    panels.push_back({"skin_num_reac.ini",
                      {112, 44},
                      RoundShape,
                      [](QPainter& p, const SkinTemplate&, QSize s) { PanelBody(p, s); },
                      [](QPainter& p, const SkinHotArea& a, Look look) {
                          // The number face gets an amber triangle with 10 px legs in its top-left
                          // corner. Every other area of this panel is an arrow, pointing the
                          // NUM_REAC_IZQ way only for that name.
                          if (a.name == "NUM_REAC") {
                              PaintFace(p, QRectF(a.rect), look, Tone::Light, 7);
                              QPainterPath flag;  // the corner flag says: click to mark
                              flag.moveTo(a.rect.left() + 1, a.rect.top() + 1);
                              flag.lineTo(a.rect.left() + 11, a.rect.top() + 1);
                              flag.lineTo(a.rect.left() + 1, a.rect.top() + 11);
                              flag.closeSubpath();
                              p.setPen(Qt::NoPen);
                              p.setBrush(kAmber);
                              p.drawPath(flag);
                          } else {
                              PaintArrowIcon(p, QRectF(a.rect), a.name == "NUM_REAC_IZQ", look);
                          }
                      }});
    panels.push_back({"skin_menu_horizontal.ini",
                      {660, 40},
                      AreasShape,
                      nullptr,
                      [](QPainter& p, const SkinHotArea& a, Look look) {
                          // Only FINALIZAR uses the Danger tone; every other menu button is Light.
                          PaintFace(p, QRectF(a.rect), look,
                                    a.name == "MENU_HORIZONTAL_FINALIZAR" ? Tone::Danger : Tone::Light, 9);
                      }});
    panels.push_back({"skin_reloj.ini",
                      {104, 30},
                      RoundShape,
                      [](QPainter& p, const SkinTemplate&, QSize s) {
                          // The clock body is filled from kPanelDeep to kScreen, not the usual
                          // panel colours.
                          FillRoundPanel(p, QRectF(0, 0, s.width(), s.height()), 9, kPanelDeep, kScreen,
                                         kPanelEdge);
                      },
                      [](QPainter& p, const SkinHotArea& a, Look) {
                          // The look is not used, so all three clock pictures are alike. Areas
                          // other than RELOJ_PAQUETES get no art, which leaves the time area as
                          // plain body for the program's text.
                          if (a.name == "RELOJ_PAQUETES") ClockIcon(p, QRectF(a.rect));
                      }});
    panels.push_back({"skin_ayuda.ini",
                      {798, 552},
                      RoundShape,
                      [](QPainter& p, const SkinTemplate&, QSize s) {
                          PanelBody(p, s);
                          // This picture place, 758 x 440 at (20, 60), has the slides' size, so a
                          // slide covers it exactly.
                          PicturePlace(p, QRectF(20, 60, 758, 440), {});
                      },
                      [](QPainter& p, const SkinHotArea& a, Look look) {
                          if (a.name == "AYUDA_CERRAR")
                              PaintCloseIcon(p, QRectF(a.rect), look);
                          else if (a.name == "AYUDA_NUM_DIAPOSITIVA")
                              FlatArea(p, a);
                          else
                              PaintFace(p, QRectF(a.rect), look, Tone::Light, 9);
                      }});
    // No area painter, so this panel's areas show only the body under them.
    panels.push_back(
        {"skin_ayuda_forma_responder.ini",
         {520, 360},
         RoundShape,
         [](QPainter& p, const SkinTemplate&, QSize s) {
             PanelBody(p, s, QString::fromUtf8("¿Cómo responder?"));
             DrawTextIn(p, QRectF(250, 10, 250, 34), QString::fromUtf8("Se cierra con «Cómo responder»"),
                        ArtFont(11), kMuted, Qt::AlignRight | Qt::AlignVCenter);
             PicturePlace(p, QRectF(40, 70, 440, 270),
                          QString::fromUtf8("Este reactivo no tiene instrucciones adicionales."));
         },
         nullptr});
    panels.push_back(
        {"skin_finalizar_ventana.ini",
         {320, 150},
         RoundShape,
         [](QPainter& p, const SkinTemplate&, QSize s) {
             PanelBody(p, s);
             p.setPen(Qt::NoPen);
             p.setBrush(kAmber);
             p.drawEllipse(QRectF(22, 18, 26, 26));
             DrawTextIn(p, QRectF(22, 18, 26, 26), "!", ArtFont(18, true), kInk, Qt::AlignCenter);
             DrawTextIn(p, QRectF(58, 14, 250, 34), QString::fromUtf8("¿Deseas finalizar el examen?"),
                        ArtFont(16, true), kText, Qt::AlignLeft | Qt::AlignVCenter);
             DrawTextIn(p, QRectF(24, 50, 274, 42),
                        QString::fromUtf8("Se guardarán tus respuestas y verás tu calificación "
                                          "por área. Si aún no terminas, regresa."),
                        ArtFont(12), kMuted, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap);
         },
         [](QPainter& p, const SkinHotArea& a, Look look) {
             // Only FINALIZAR_ACEPTAR takes the solid danger tone; any other area here is Light.
             PaintFace(p, QRectF(a.rect), look,
                       a.name == "FINALIZAR_ACEPTAR" ? Tone::DangerSolid : Tone::Light, 9);
         }});
    panels.push_back(
        {"skin_info_personal.ini",
         {400, 290},
         RoundShape,
         [](QPainter& p, const SkinTemplate&, QSize s) {
             PanelBody(p, s, QString::fromUtf8("Información personal"));
             PicturePlace(p, QRectF(38, 70, 129, 154), {});
             DrawTextIn(p, QRectF(208, 46, 160, 16), "Ficha", ArtFont(11, true), kAccentLight,
                        Qt::AlignLeft | Qt::AlignVCenter);
             DrawTextIn(p, QRectF(24, 240, 352, 40),
                        QString::fromUtf8("Si tus datos no son correctos, avisa a quien aplica "
                                          "el examen."),
                        ArtFont(11), kMuted, Qt::AlignLeft | Qt::AlignBottom | Qt::TextWordWrap);
         },
         [](QPainter& p, const SkinHotArea& a, Look look) { PaintCloseIcon(p, QRectF(a.rect), look); }});
    panels.push_back({"skin_formulario.ini",
                      {510, 345},
                      RoundShape,
                      [](QPainter& p, const SkinTemplate&, QSize s) {
                          PanelBody(p, s, "Formularios");
                          DrawTextIn(p, QRectF(260, 10, 230, 34),
                                     QString::fromUtf8("Se cierra con «Formularios»"), ArtFont(11), kMuted,
                                     Qt::AlignRight | Qt::AlignVCenter);
                          // The sheet picture fills this place in the preview at the same size,
                          // 290 x 271.
                          PicturePlace(p, QRectF(207, 60, 290, 271),
                                       QString::fromUtf8("Elige un formulario en la lista de la izquierda."));
                      },
                      nullptr});
    panels.push_back({"skin_formulario_nivel1.ini",
                      {186, 206},
                      AreasShape,
                      nullptr,
                      [](QPainter& p, const SkinHotArea& a, Look look) {
                          PaintFace(p, QRectF(a.rect), look, Tone::Light, 9);
                      }});
    panels.push_back({"skin_calculadora.ini",
                      {232, 292},
                      RoundShape,
                      [](QPainter& p, const SkinTemplate&, QSize s) {
                          FillRoundPanel(p, QRectF(0, 0, s.width(), s.height()), 14, kPanel, kPanelDeep,
                                         kPanelEdge);
                          DrawTextIn(p, QRectF(18, 3, 196, 18), "CALCULADORA", ArtFont(10, true), kMuted,
                                     Qt::AlignLeft | Qt::AlignVCenter);
                          p.setPen(QPen(QColor(40, 40, 40), 2));
                          p.setBrush(QColor(93, 93, 93));
                          // The dark display strip near the top.
                          p.drawRoundedRect(QRectF(17, 21, 198, 40), 6, 6);
                      },
                      CalculatorKey});
    return panels;
}

// The screen colour fills whatever the body leaves bare. Areas are painted in template order, so a
// later area covers an earlier one where they overlap.
QImage PaintPanel(const PanelArt& art, const SkinTemplate& t, Look look) {
    QImage img(art.size, QImage::Format_RGB32);
    img.fill(kScreen);
    QPainter p(&img);
    PrepareArt(p);
    if (art.body) art.body(p, t, art.size);
    if (art.area)
        for (const auto& a : t.areas) art.area(p, a, look);
    return img;
}

// Black inside the shape, white outside. PrepareArt is not called here, unlike in PaintPanel. With
// no render hints set, QPainter does not antialias shapes, so the edge pixels stay black or white.
QImage PaintMask(const PanelArt& art, const SkinTemplate& t) {
    QImage mask(art.size, QImage::Format_RGB32);
    mask.fill(Qt::white);
    QPainter p(&mask);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::black);
    p.drawPath(art.shape(t, art.size));
    return mask;
}

std::string ReadText(const fs::path& file) {
    // Opened in binary, so the bytes reach the parser unchanged, with no newline translation.
    std::ifstream in(file, std::ios::binary);
    if (!in) throw tool::ToolError("cannot read " + file.string());
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

}  // namespace

// For each panel in table order: read its template, check its areas, write the converted template
// and its four pictures, and add its file name to the result. An error in one panel stops the run,
// but the files of earlier panels stay written.
std::vector<std::string> WriteSkins(const fs::path& sourceDir, const fs::path& skinsDir) {
    std::vector<std::string> written;
    for (const auto& art : Panels()) {
        const std::string utf8 = ReadText(sourceDir / "skins" / art.file);
        const SkinTemplate t = ParseSkinTemplate(utf8);
        // QRect::contains needs the whole area inside. A 112 px wide panel has its right edge at
        // 111, so an area at x 100 may be 12 px wide but not 13.
        for (const auto& a : t.areas)
            if (!QRect(QPoint(0, 0), art.size).contains(a.rect))
                throw tool::ToolError(std::string(art.file) + ": hot area " + a.name +
                                      " lies outside the panel");
        // The program reads skin files as 8-bit text of the system code page.
        const std::string bytes = ToCodePage(utf8, art.file);
        // A carriage return is put before every line feed. A line that already ends in \r\n would
        // get a second \r.
        std::string crlf;
        for (char c : bytes) {
            if (c == '\n') crlf += '\r';
            crlf += c;
        }
        tool::EscribeArchivo(skinsDir / art.file, crlf);
        // The picture names come from the template's BITMAPINFO entries, so the template decides
        // where each look is written.
        SaveImage(PaintMask(art, t), skinsDir / t.Value("BITMAPINFO", "MaskBitmap"));
        SaveImage(PaintPanel(art, t, Look::Up), skinsDir / t.Value("BITMAPINFO", "MouseUpBitmap"));
        SaveImage(PaintPanel(art, t, Look::Down), skinsDir / t.Value("BITMAPINFO", "MouseDownBitmap"));
        SaveImage(PaintPanel(art, t, Look::Hover), skinsDir / t.Value("BITMAPINFO", "MouseOnBitmap"));
        written.push_back(art.file);
    }
    return written;
}

}  // namespace demo
