/*
 * Parses skin definition templates and paints the shared pieces of the demo art: gradient button
 * faces, close and arrow icons, captions, the grid's seven-cell strip and its striped background.
 * ParseSkinTemplate first files every key under an upper-cased section, then builds the hot areas
 * from the HOTAREAINFO section; Value and Area are the lookups the painters use afterwards. The
 * painting helpers draw on a caller's QPainter and leave its pen, brush and font changed.
 * SaveImage encodes in memory and passes the bytes to tool::EscribeArchivo.
 */
#include "cmd_demo_art.h"

#include <QBuffer>
#include <QImageWriter>
#include <QLinearGradient>
#include <QPainter>
#include <sstream>

#include "Salidas.h"
#include "ToolCommand.h"

namespace demo {

namespace {

// Strips spaces, tabs, CR and LF from both ends; an empty or all-blank string gives an empty
// result, so "  a b \r" becomes "a b".
std::string Trim(const std::string& s) {
    const auto b = s.find_first_not_of(" \t\r\n");
    if (b == std::string::npos) return {};
    const auto e = s.find_last_not_of(" \t\r\n");
    return s.substr(b, e - b + 1);
}

// Upper-cases ASCII letters only; every other byte is kept, so lookups ignore case for ASCII names
// alone.
std::string Upper(std::string s) {
    for (auto& c : s)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return s;
}

// Each field is trimmed; "a,,b" gives three fields with an empty middle one, "a,b," gives two
// because getline yields no trailing empty field, and an empty line gives none.
std::vector<std::string> SplitFields(const std::string& line) {
    std::vector<std::string> fields;
    std::string field;
    std::istringstream in(line);
    while (std::getline(in, field, ',')) fields.push_back(Trim(field));
    return fields;
}

// Succeeds only when stoi consumes the whole field: "12px" stops after two characters and fails,
// and a non-number or out-of-range value throws inside stoi and ends in the same ToolError; line
// only feeds the message.
int ToInt(const std::string& field, const std::string& line) {
    try {
        size_t used = 0;
        const int v = std::stoi(field, &used);
        if (used == field.size()) return v;
    } catch (const std::exception&) {
    }
    throw tool::ToolError("bad number \"" + field + "\" in hot area line \"" + line + "\"");
}

}  // namespace

// Both names are upper-cased exactly as ParseSkinTemplate stored them; a missing section or key
// returns an empty string, the same as a key with an empty value.
std::string SkinTemplate::Value(const std::string& section, const std::string& key) const {
    auto s = sections.find(Upper(section));
    if (s == sections.end()) return {};
    auto k = s->second.find(Upper(key));
    return k == s->second.end() ? std::string() : k->second;
}

// Matches the name case-sensitively, unlike Value; with duplicate names the first area wins.
const SkinHotArea& SkinTemplate::Area(const std::string& name) const {
    for (const auto& a : areas)
        if (a.name == name) return a;
    throw tool::ToolError("skin template has no hot area " + name);
}

// Lines before any header are stored under the empty section name.
SkinTemplate ParseSkinTemplate(const std::string& text) {
    SkinTemplate t;
    std::istringstream in(text);
    std::string line, section;
    while (std::getline(in, line)) {
        line = Trim(line);
        if (line.empty()) continue;
        if (line.front() == '[' && line.back() == ']') {
            section = Upper(line.substr(1, line.size() - 2));
            // Creates the section even if no key follows, so it exists in sections.
            t.sections[section];
            continue;
        }
        const auto eq = line.find('=');
        // A line with no '=' is skipped without error.
        if (eq == std::string::npos) continue;
        // Splits at the first '=', so a value may itself contain '='; a repeated key overwrites
        // the earlier value.
        t.sections[section][Upper(Trim(line.substr(0, eq)))] = Trim(line.substr(eq + 1));
    }
    const std::string count = t.Value("HOTAREAINFO", "Count");
    // No Count means no hot areas; a Count that is not a whole number throws, and zero or a
    // negative Count skips the loop.
    const int n = count.empty() ? 0 : ToInt(count, "Count=" + count);
    for (int i = 1; i <= n; ++i) {
        const std::string line = t.Value("HOTAREAINFO", std::to_string(i));
        const auto f = SplitFields(line);
        // Areas are keys "1" to Count; a missing key reads as an empty line with no fields and
        // throws. Eight fields are accepted but only the first five are used: "Ok,10,20,80,24"
        // gives area Ok at (10,20), 80 wide and 24 high.
        if (f.size() != 5 && f.size() != 8) throw tool::ToolError("bad hot area line \"" + line + "\"");
        t.areas.push_back(
            {f[0], QRect(ToInt(f[1], line), ToInt(f[2], line), ToInt(f[3], line), ToInt(f[4], line))});
    }
    return t;
}

QFont ArtFont(int pixelSize, bool bold, const QString& family) {
    QFont f(family);
    f.setPixelSize(pixelSize);
    f.setBold(bold);
    f.setStyleStrategy(QFont::PreferAntialias);
    return f;
}

void PrepareArt(QPainter& p) {
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
}

void FillRoundPanel(QPainter& p, const QRectF& r, qreal radius, const QColor& top, const QColor& bottom,
                    const QColor& edge) {
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    g.setColorAt(0, top);
    g.setColorAt(1, bottom);
    p.setPen(QPen(edge, 1));
    p.setBrush(g);
    // Insetting by half a pixel puts the 1-pixel edge on pixel centres inside r: for r from 0 to
    // 100 the stroke runs from 0.5 to 99.5.
    p.drawRoundedRect(r.adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
}

// Leaves the pen and the gradient brush of the chosen face set on p.
QColor PaintFace(QPainter& p, const QRectF& r, Look look, Tone tone, qreal radius) {
    using namespace palette;
    struct Face {
        QColor top, bottom, edge, ink;
    };
    auto pick = [look](const Face& up, const Face& hover, const Face& down) {
        // Any look other than Up or Hover gets the pressed face.
        return look == Look::Up ? up : look == Look::Hover ? hover : down;
    };
    // Shared as the pressed face of Light, Slate and Teal; Accent, Danger and DangerSolid give
    // their own.
    const Face pressed{kAccentDark.darker(115), kAccent, kAccentDark.darker(140), Qt::white};
    Face f;
    switch (tone) {
        case Tone::Light:
            f = pick({kButton.lighter(104), kButton.darker(106), kButtonEdge, kInk},
                     {kHover, kHover.darker(108), kAccent, kAccentDark}, pressed);
            break;
        case Tone::Slate:
            f = pick({QColor(71, 85, 105), QColor(51, 65, 85), QColor(100, 116, 139), kText},
                     {QColor(100, 116, 139), QColor(71, 85, 105), kAccentLight, Qt::white}, pressed);
            break;
        case Tone::Teal:
            f = pick({QColor(153, 246, 228), QColor(94, 234, 212), QColor(20, 184, 166), QColor(17, 94, 89)},
                     {kHover, QColor(153, 246, 228), kAccent, kAccentDark}, pressed);
            break;
        case Tone::Accent:
            f = pick({QColor(20, 184, 166), kAccent, kAccentDark, Qt::white},
                     {QColor(45, 212, 191), QColor(20, 184, 166), kAccentDark, Qt::white},
                     {kAccentDark.darker(120), kAccentDark, kAccentDark.darker(150), Qt::white});
            break;
        case Tone::Danger:
            f = pick({QColor(254, 226, 226), QColor(254, 202, 202), QColor(248, 113, 113), kDangerDark},
                     {QColor(254, 242, 242), QColor(254, 226, 226), kDanger, kDanger},
                     {kDanger, kDangerDark, kDangerDark.darker(130), Qt::white});
            break;
        case Tone::DangerSolid:
            f = pick({QColor(220, 38, 38), kDanger, kDangerDark, Qt::white},
                     {QColor(239, 68, 68), QColor(220, 38, 38), QColor(254, 202, 202), Qt::white},
                     {kDangerDark, kDangerDark.darker(115), kDangerDark.darker(140), Qt::white});
            break;
    }
    FillRoundPanel(p, r, radius, f.top, f.bottom, f.edge);
    return f.ink;
}

void PaintCloseIcon(QPainter& p, const QRectF& r, Look look) {
    using namespace palette;
    const QColor face = look == Look::Up ? kPanelEdge : look == Look::Hover ? kDanger : kDangerDark;
    p.setPen(Qt::NoPen);
    p.setBrush(face);
    p.drawEllipse(r.adjusted(2, 2, -2, -2));
    // The inset comes from the width alone and is used on both axes: a 24-pixel square gives m of
    // about 8.2, leaving a cross about 7.7 pixels across.
    const qreal m = r.width() * 0.34;
    p.setPen(QPen(kText, 2.4, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(r.left() + m, r.top() + m), QPointF(r.right() - m, r.bottom() - m));
    p.drawLine(QPointF(r.right() - m, r.top() + m), QPointF(r.left() + m, r.bottom() - m));
}

void PaintArrowIcon(QPainter& p, const QRectF& r, bool left, Look look) {
    using namespace palette;
    // The arrow sits on a Light face of radius 7 and takes that face's ink colour.
    const QColor ink = PaintFace(p, r, look, Tone::Light, 7);
    const QPointF c = r.center();
    // For a 30 by 30 rectangle s is 6.6: the tip lies 6.6 from the centre toward dir, and the base
    // 4.62 behind it, 14.52 tall.
    const qreal s = std::min(r.width(), r.height()) * 0.22;
    const qreal dir = left ? -1 : 1;
    QPainterPath tri;
    tri.moveTo(c.x() + dir * s, c.y());
    tri.lineTo(c.x() - dir * s * 0.7, c.y() - s * 1.1);
    tri.lineTo(c.x() - dir * s * 0.7, c.y() + s * 1.1);
    tri.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(ink);
    p.drawPath(tri);
}

// Leaves the font and pen set on p.
void DrawTextIn(QPainter& p, const QRectF& r, const QString& text, const QFont& font, const QColor& color,
                int flags) {
    p.setFont(font);
    p.setPen(color);
    p.drawText(r, flags, text);
}

void SaveImage(const QImage& image, const std::filesystem::path& file) {
    // The extension keeps its dot and is upper-cased, so ".Png" and ".png" both match ".PNG".
    const std::string ext = Upper(file.extension().string());
    // Encoded in memory first: the file is then replaced whole and checked
    // like every other output, never written in place by the image writer.
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    bool ok = false;
    if (ext == ".BMP") {
        // RGB888 drops any alpha channel so the BMP is written as 24 bits.
        ok = image.convertToFormat(QImage::Format_RGB888).save(&buffer, "BMP");
    } else if (ext == ".JPG" || ext == ".JPEG") {
        ok = image.convertToFormat(QImage::Format_RGB32).save(&buffer, "JPG", 92);
    } else if (ext.empty() || ext == ".PNG") {
        ok = image.save(&buffer, "PNG");
    } else {
        // Any other extension is lower-cased without its dot and checked against the formats Qt
        // can write.
        const QByteArray format = QByteArray::fromStdString(ext.substr(1)).toLower();
        if (!QImageWriter::supportedImageFormats().contains(format))
            throw tool::ToolError("cannot write picture " + file.string() + ": no writer for " + ext.substr(1) +
                                  " pictures (use .png, .bmp or .jpg)");
        ok = image.save(&buffer, format.constData());
    }
    // Any encoder failure becomes a ToolError, and nothing is written.
    if (!ok) throw tool::ToolError("cannot write picture " + file.string());
    tool::EscribeArchivo(file, std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
}

QImage MakeCellStrip() {
    using namespace palette;
    // With 20 by 12 cells the strip is 140 by 12, cell i starting at x = i * 20.
    QImage strip(7 * kCellWidth, kCellHeight, QImage::Format_RGB32);
    strip.fill(kScreen);
    QPainter p(&strip);
    // Each cell keeps its number readable in the font the grid uses for that
    // look: white on the unopened blue, red on the light selected faces,
    // black on the opened green.
    struct Cell {
        QColor face, edge;
        bool flag;
    };
    const Cell cells[7] = {
        {QColor(37, 99, 235), QColor(96, 165, 250), false},   // unopened at rest
        {QColor(51, 61, 79), QColor(40, 48, 62), false},      // selected unopened / disabled
        {QColor(191, 219, 254), QColor(37, 99, 235), false},  // moved to by key
        {QColor(134, 239, 172), QColor(22, 163, 74), false},  // opened at rest
        {QColor(254, 249, 195), QColor(234, 179, 8), false},  // opened selected, pressed
        {QColor(254, 215, 170), QColor(234, 88, 12), true},   // marked at rest
        {QColor(254, 249, 195), QColor(234, 88, 12), true},   // marked and current: the selected face, flagged
    };
    for (int i = 0; i < 7; ++i) {
        const QRect r(i * kCellWidth, 0, kCellWidth, kCellHeight);
        p.fillRect(r, cells[i].face);
        p.setPen(cells[i].edge);
        // Only the outline: the brush of the flag before would fill the cell.
        p.setBrush(Qt::NoBrush);
        // Shrinking by one keeps the outline inside its own cell: cell 2 is outlined from x 40 to
        // 59.
        p.drawRect(r.adjusted(0, 0, -1, -1));
        if (i == 1) {  // sunken: a disabled cell reads as a recess in the grid
            p.setPen(QColor(30, 36, 48));
            // A dark line on the top and left edges only makes the cell look sunken.
            p.drawLine(r.topLeft(), r.topRight() - QPoint(1, 0));
            p.drawLine(r.topLeft(), r.bottomLeft());
        }
        if (cells[i].flag) {  // a small flag in the corner the number leaves free
            // Antialiasing is on only for the flag and switched off again so the cell rectangles
            // stay pixel-sharp.
            p.setRenderHint(QPainter::Antialiasing);
            QPainterPath tri;
            tri.moveTo(r.left() + 1, r.top() + 1);
            tri.lineTo(r.left() + 8, r.top() + 1);
            tri.lineTo(r.left() + 1, r.top() + 8);
            tri.closeSubpath();
            p.setPen(Qt::NoPen);
            p.setBrush(cells[i].edge);
            p.drawPath(tri);
            p.setRenderHint(QPainter::Antialiasing, false);
        }
    }
    return strip;
}

QImage MakeGridBackground() {
    // fillRect covers the whole image, so its unset initial pixels never show.
    QImage bg(104, 468, QImage::Format_RGB32);
    QPainter p(&bg);
    QLinearGradient g(0, 0, 0, 468);
    g.setColorAt(0, QColor(30, 41, 59));
    g.setColorAt(1, QColor(17, 24, 39));
    p.fillRect(bg.rect(), g);
    p.setPen(QColor(255, 255, 255, 10));
    // Lines rise at 45 degrees every 6 pixels; starting at x = -468 lets lines that begin left of
    // the image still cross its lower-left part, and alpha 10 keeps them faint.
    for (int x = -468; x < 104; x += 6) p.drawLine(x, 468, x + 468, 0);
    return bg;
}

}  // namespace demo
