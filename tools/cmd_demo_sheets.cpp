// The help slides of the guide and the four formula sheets.
#include <QFontMetricsF>
#include <QPainter>

#include "cmd_demo_art.h"

namespace demo {

namespace {

using namespace palette;
namespace fs = std::filesystem;

constexpr int kSlideW = 758;
constexpr int kSlideH = 440;

// Turns a UTF-8 literal, such as the accented Spanish texts, into a QString.
QString U(const char* utf8) { return QString::fromUtf8(utf8); }

// Paints the frame shared by every slide: the paper, a 6 px accent strip, the title at the left
// and the slide number at the right. The number box runs from 626 to 726, ending 32 px before the
// 758 px edge, as the rule at y 68 does. The painter ends with this function, so each caller opens
// its own painter and calls PrepareArt again.
QImage SlideBase(int number, const QString& title) {
    QImage img(kSlideW, kSlideH, QImage::Format_RGB32);
    img.fill(kPaper);
    QPainter p(&img);
    PrepareArt(p);
    p.fillRect(QRect(0, 0, kSlideW, 6), kAccent);
    DrawTextIn(p, QRectF(32, 20, 600, 40), title, ArtFont(26, true), kInk, Qt::AlignLeft | Qt::AlignVCenter);
    DrawTextIn(p, QRectF(kSlideW - 132, 20, 100, 40), QString::number(number), ArtFont(30, true),
               QColor(203, 213, 225), Qt::AlignRight | Qt::AlignVCenter);
    p.setPen(QPen(QColor(226, 232, 240), 2));
    p.drawLine(32, 68, kSlideW - 32, 68);
    return img;
}

// A list of paragraphs with round bullets; returns the y below the last one.
qreal Bullets(QPainter& p, const QRectF& r, const QStringList& items, int px = 16) {
    qreal y = r.top();
    const QFont f = ArtFont(px);
    const QFontMetricsF metrics(f);
    for (const auto& text : items) {
        p.setPen(Qt::NoPen);
        p.setBrush(kAccent);
        p.drawEllipse(QRectF(r.left(), y + px * 0.45, 8, 8));
        const QRectF box(r.left() + 18, y, r.width() - 18, 200);
        const QRectF used = metrics.boundingRect(box, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, text);
        DrawTextIn(p, box, text, f, kInk, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap);
        y += used.height() + 12;
    }
    return y;
}

// The border is the fill darkened to 140%, and the label is inset 2 px and wrapped. An empty label
// draws only the box.
void Region(QPainter& p, const QRectF& r, const QColor& fill, const QString& label, const QColor& ink) {
    p.setPen(QPen(fill.darker(140), 1));
    p.setBrush(fill);
    p.drawRoundedRect(r, 4, 4);
    DrawTextIn(p, r.adjusted(2, 2, -2, -2), label, ArtFont(12, true), ink,
               Qt::AlignCenter | Qt::TextWordWrap);
}

// The bullets fill the left column. The right side shows a small copy of the screen, with its
// parts at their real places and a pointer to the next slide below.
QImage WelcomeSlide() {
    QImage img = SlideBase(1, U("Bienvenido a tu examen"));
    QPainter p(&img);
    PrepareArt(p);
    Bullets(p, QRectF(32, 90, 330, 330),
            {U("El examen se presenta en una sola pantalla. Cada pregunta es un reactivo."),
             U("Elige el reactivo que quieras en la cuadrícula de números; puedes ir y volver cuantas "
               "veces quieras."),
             U("Tus respuestas se guardan solas cada vez que cambias de reactivo."),
             U("El reloj muestra el tiempo que llevas; no hay límite de tiempo.")});
    // The screen in small, at 0.45 of its size.
    const QRectF s(392, 92, 800 * 0.42, 600 * 0.42);
    // s is 800 x 600 scaled by 0.42, so 336 x 252 at (392, 92). The frame is drawn 4 px outside
    // it.
    p.setPen(QPen(kPanelEdge, 2));
    p.setBrush(kScreen);
    p.drawRoundedRect(s.adjusted(-4, -4, 4, 4), 8, 8);
    // Maps a rectangle in screen coordinates into the small copy with the same 0.42 factor. For
    // example, the grid at (21, 82) becomes (400.82, 126.44), 43.68 x 193.2.
    auto at = [&s](qreal x, qreal y, qreal w, qreal h) {
        return QRectF(s.left() + x * 0.42, s.top() + y * 0.42, w * 0.42, h * 0.42);
    };
    Region(p, at(21, 45, 104, 30), kPanelEdge, "", kText);
    Region(p, at(21, 82, 104, 460), QColor(37, 99, 235), "", Qt::white);
    p.save();  // the grid is narrow: its label runs upwards
    const QRectF grid = at(21, 82, 104, 460);
    // The text is rotated about the grid's centre. Width and height are swapped in the text box,
    // so the label runs along the grid's long side. restore undoes the turn for the Regions that
    // follow.
    p.translate(grid.center());
    p.rotate(-90);
    DrawTextIn(p, QRectF(-grid.height() / 2, -grid.width() / 2, grid.height(), grid.width()),
               U("Cuadrícula de reactivos"), ArtFont(12, true), Qt::white, Qt::AlignCenter);
    p.restore();
    Region(p, at(160, 6, 608, 528), QColor(100, 100, 100), U("Reactivo"), Qt::white);
    Region(p, at(130, 554, 660, 40), kButton, U("Menú"), kInk);
    Region(p, at(16, 550, 110, 44), kAmber, "", kInk);
    DrawTextIn(p, QRectF(392, 362, 336, 40), U("Pulsa «Siguiente» para continuar."), ArtFont(14, true),
               kAccentDark, Qt::AlignCenter);
    return img;
}

// Explains the item grid. Each legend row cuts one cell out of the cell strip by its index and
// draws it three times larger with a 7 in the colour of that state. The rows start at y 92 and are
// 56 px apart.
QImage GridSlide() {
    QImage img = SlideBase(2, U("Cómo moverte entre los reactivos"));
    QPainter p(&img);
    PrepareArt(p);
    const QImage strip = MakeCellStrip();
    struct Legend {
        int cell;
        QColor number;
        const char* text;
    };
    const Legend legend[] = {
        {0, Qt::white, "Reactivo que aún no abres."},
        {3, Qt::black, "Reactivo que ya abriste."},
        {4, QColor(230, 0, 0), "El reactivo que tienes en pantalla."},
        {5, QColor(230, 0, 0), "Reactivo marcado para revisarlo después."},
    };
    qreal y = 92;
    for (const auto& l : legend) {
        const QRectF cell(40, y, kCellWidth * 3, kCellHeight * 3);
        // The source rectangle picks cell l.cell of the strip. For cell 3, that starts at 3 *
        // kCellWidth.
        p.drawImage(cell, strip, QRect(l.cell * kCellWidth, 0, kCellWidth, kCellHeight));
        DrawTextIn(p, cell.adjusted(0, -3, -4, 0), "7", ArtFont(30, true), l.number,
                   Qt::AlignRight | Qt::AlignTop);
        DrawTextIn(p, QRectF(116, y, 312, 36), U(l.text), ArtFont(15), kInk,
                   Qt::AlignLeft | Qt::AlignVCenter);
        y += 56;
    }
    // The number bar, drawn large.
    const QRectF bar(440, 100, 280, 80);
    FillRoundPanel(p, bar, 14, kPanel, kPanelDeep, kPanelEdge);
    // The flag true is what the number panel passes for its NUM_REAC_IZQ area, and false for its
    // other arrow, so this bar has the same two arrows as the real one.
    PaintArrowIcon(p, QRectF(452, 112, 64, 56), true, Look::Up);
    PaintFace(p, QRectF(528, 112, 96, 56), Look::Up, Tone::Light, 10);
    DrawTextIn(p, QRectF(528, 112, 96, 56), "7", ArtFont(28, true), kInk, Qt::AlignCenter);
    PaintArrowIcon(p, QRectF(644, 112, 64, 56), false, Look::Up);
    Bullets(p, QRectF(440, 200, 290, 220),
            {U("Las flechas te llevan al reactivo anterior o al siguiente."),
             U("Haz clic en el número del reactivo para marcarlo y revisarlo después. También puedes "
               "marcarlo con el botón derecho sobre la cuadrícula.")},
            15);
    return img;
}

// One row per menu button: a pill in the button's tone with its caption, and a line of text beside
// it. Finalizar takes the Danger tone, as the real menu button does. The six rows end at y 408,
// inside the 440 px slide.
QImage ToolsSlide() {
    QImage img = SlideBase(3, U("El menú de la parte inferior"));
    QPainter p(&img);
    PrepareArt(p);
    struct Entry {
        const char* caption;
        const char* text;
        Tone tone;
    };
    const Entry entries[] = {
        {"Guía", "Abre y cierra esta guía.", Tone::Light},
        {"Cómo responder", "Explica cómo se contesta el reactivo que tienes en pantalla.", Tone::Light},
        {"Formularios", "Fórmulas de matemáticas, física, química y factores de conversión.", Tone::Light},
        {"Calculadora", "Calculadora científica, sólo en los reactivos que la permiten.", Tone::Light},
        {"Tu ficha", "Tu número de ficha y tu fotografía.", Tone::Light},
        {"Finalizar", "Termina el examen; antes te pide confirmarlo.", Tone::Danger},
    };
    qreal y = 88;
    for (const auto& e : entries) {
        const QRectF pill(40, y, 170, 40);
        // PaintFace returns the ink that fits the face and tone it painted, so the caption stays
        // readable on the Danger pill too.
        const QColor ink = PaintFace(p, pill, Look::Up, e.tone, 10);
        DrawTextIn(p, pill, U(e.caption), ArtFont(15, true), ink, Qt::AlignCenter);
        DrawTextIn(p, QRectF(232, y, 490, 40), U(e.text), ArtFont(16), kInk,
                   Qt::AlignLeft | Qt::AlignVCenter);
        y += 56;
    }
    return img;
}

QImage FinishSlide() {
    QImage img = SlideBase(4, U("Al terminar"));
    QPainter p(&img);
    PrepareArt(p);
    // The y returned by Bullets is kept, so the note is placed 16 px below the last bullet,
    // however long the bullets wrap.
    const qreal y =
        Bullets(p, QRectF(32, 92, 694, 260),
                {U("Revisa los reactivos que marcaste y los que aún no abres."),
                 U("Pulsa «Finalizar» en el menú y confirma. Se guardan tus respuestas y verás tu "
                   "calificación por área."),
                 U("Si pulsas «Regresar», vuelves al examen donde lo dejaste."),
                 U("Si el equipo se apaga, entra de nuevo con tu número de ficha: tus respuestas "
                   "guardadas te esperan.")});
    const QRectF note(32, y + 16, 694, 64);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(204, 251, 241));
    p.drawRoundedRect(note, 10, 10);
    DrawTextIn(p, note, U("Cierra esta guía con la × o con «Guía» para empezar. ¡Mucho éxito!"),
               ArtFont(17, true), kAccentDark, Qt::AlignCenter);
    return img;
}

// One titled block of a formula sheet. The lines are UTF-8 literals drawn one per row and wrapped
// when long.
struct SheetSection {
    const char* heading;
    std::vector<const char*> lines;
};

// A formula sheet: a paper column as wide as the formula panel's scroll box
// (minus its scroll bar) and as tall as its content.
QImage Sheet(const char* title, const QColor& colour, const std::vector<SheetSection>& sections) {
    constexpr int kW = 272;
    QImage tall(kW, 2000, QImage::Format_RGB32);
    tall.fill(Qt::white);
    QPainter p(&tall);
    PrepareArt(p);
    p.fillRect(QRect(0, 0, kW, 38), colour);
    DrawTextIn(p, QRectF(12, 0, kW - 24, 38), U(title), ArtFont(17, true), Qt::white,
               Qt::AlignLeft | Qt::AlignVCenter);
    qreal y = 48;
    const QFont body = ArtFont(13, false, "DejaVu Sans");
    for (const auto& s : sections) {
        DrawTextIn(p, QRectF(12, y, kW - 24, 20), U(s.heading), ArtFont(14, true), colour.darker(120),
                   Qt::AlignLeft | Qt::AlignVCenter);
        p.setPen(QPen(colour.lighter(150), 1));
        // The rule sits on a half pixel, so its 1 px line covers exactly one row of pixels.
        p.drawLine(QPointF(12, y + 21.5), QPointF(kW - 12, y + 21.5));
        y += 26;
        const QFontMetricsF metrics(body);
        for (const char* line : s.lines) {
            const QRectF box(16, y, kW - 28, 100);
            const QRectF used =
                metrics.boundingRect(box, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, U(line));
            DrawTextIn(p, box, U(line), body, kInk, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap);
            y += used.height() + 4;
        }
        y += 10;
    }
    // Painting ends before the copy, so the cropped image is taken from the finished canvas.
    p.end();
    // With one section of one 16 px line, y is 48 + 26 + 16 + 4 + 10 = 104, so the sheet is 110 px
    // tall.
    return tall.copy(0, 0, kW, static_cast<int>(y) + 6);
}

}  // namespace

// Makes the Guia folder if needed and writes the four slides in order as Diapositiva1 to
// Diapositiva4. The preview's guide scene loads the first one.
void WriteGuideSlides(const fs::path& skinsDir) {
    fs::create_directories(skinsDir / "Guia");
    SaveImage(WelcomeSlide(), skinsDir / "Guia" / "Diapositiva1.jpg");
    SaveImage(GridSlide(), skinsDir / "Guia" / "Diapositiva2.jpg");
    SaveImage(ToolsSlide(), skinsDir / "Guia" / "Diapositiva3.jpg");
    SaveImage(FinishSlide(), skinsDir / "Guia" / "Diapositiva4.jpg");
}

// Writes one PNG per sheet into the skins folder, each with its own heading colour. The preview's
// exam scene shows FormularioMatematicas.png in the formula panel.
void WriteFormulaSheets(const fs::path& skinsDir) {
    SaveImage(
        Sheet("Matemáticas", QColor(37, 99, 235),
              {{"Álgebra",
                {"(a + b)² = a² + 2ab + b²", "(a + b)(a − b) = a² − b²",
                 "ax² + bx + c = 0:", "   x = (−b ± √(b² − 4ac)) / 2a", "aᵐ · aⁿ = aᵐ⁺ⁿ     (aᵐ)ⁿ = aᵐⁿ",
                 "log(ab) = log a + log b"}},
               {"Geometría",
                {"Círculo: A = πr²   P = 2πr", "Triángulo: A = b·h / 2", "Pitágoras: c² = a² + b²",
                 "Cilindro: V = πr²h", "Esfera: V = 4/3 πr³   A = 4πr²"}},
               {"Trigonometría",
                {"sen θ = c.o. / h    cos θ = c.a. / h", "tan θ = c.o. / c.a.", "sen²θ + cos²θ = 1"}},
               {"Geometría analítica",
                {"m = (y₂ − y₁) / (x₂ − x₁)", "y − y₁ = m(x − x₁)", "d = √((x₂ − x₁)² + (y₂ − y₁)²)"}}}),
        skinsDir / "FormularioMatematicas.png");
    SaveImage(
        Sheet("Física", QColor(124, 58, 237),
              {{"Cinemática", {"v = d / t", "v = v₀ + a·t", "d = v₀·t + ½·a·t²", "v² = v₀² + 2·a·d"}},
               {"Dinámica", {"F = m·a", "P = m·g    g = 9.81 m/s²", "f = μ·N"}},
               {"Trabajo y energía", {"W = F·d·cos θ", "Ec = ½·m·v²", "Ep = m·g·h", "Potencia: P = W / t"}},
               {"Electricidad y ondas", {"V = I·R", "P = V·I", "v = λ·f    T = 1 / f"}}}),
        skinsDir / "FormularioFisica.png");
    SaveImage(Sheet("Química", QColor(5, 150, 105),
                    {{"Constantes",
                      {"Nₐ = 6.022 × 10²³ mol⁻¹", "R = 0.082 atm·L / (mol·K)", "R = 8.314 J / (mol·K)"}},
                     {"Gases", {"P·V = n·R·T", "P₁V₁ / T₁ = P₂V₂ / T₂"}},
                     {"Disoluciones", {"n = m / M", "Molaridad = n / V (L)", "pH = −log [H⁺]"}},
                     {"Masas atómicas (g/mol)",
                      {"H 1.008    C 12.011    N 14.007", "O 15.999    Na 22.990    Mg 24.305",
                       "S 32.06    Cl 35.45    Ca 40.078"}}}),
              skinsDir / "FormularioQuimica.png");
    SaveImage(Sheet("Factores de conversión", QColor(217, 119, 6),
                    {{"Longitud", {"1 in = 2.54 cm", "1 ft = 0.3048 m", "1 mi = 1.609 km"}},
                     {"Masa", {"1 lb = 0.4536 kg", "1 oz = 28.35 g"}},
                     {"Volumen", {"1 L = 1000 cm³", "1 gal = 3.785 L"}},
                     {"Temperatura", {"K = °C + 273.15", "°F = 1.8·°C + 32"}},
                     {"Presión y energía",
                      {"1 atm = 101 325 Pa = 760 mmHg", "1 cal = 4.184 J", "1 kWh = 3.6 × 10⁶ J"}},
                     {"Tiempo", {"1 h = 60 min = 3600 s"}}}),
              skinsDir / "FormularioFactoresDeConversion.png");
}

}  // namespace demo
