// Drawing of the demo installation's pictures: the skins of the exam screen's
// panels, the grid's cell pictures, the help slides, the answering-help
// pictures, the formula sheets, the photo and the screen background. All of it
// is painted here so that the installation needs no binary sources.
#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPainterPath>
#include <QRect>
#include <QString>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

class QPainter;
class QApplication;

namespace demo {

// One colour scheme for every picture: a dark slate screen with light
// buttons, a teal accent for what is active and amber for what is marked.
namespace palette {
inline const QColor kScreen{15, 23, 42};
inline const QColor kPanel{30, 41, 59};
inline const QColor kPanelEdge{71, 85, 105};
inline const QColor kPanelDeep{22, 31, 47};
inline const QColor kButton{226, 232, 240};
inline const QColor kButtonEdge{148, 163, 184};
inline const QColor kHover{204, 251, 241};
inline const QColor kAccent{13, 148, 136};
inline const QColor kAccentDark{15, 118, 110};
inline const QColor kAccentLight{94, 234, 212};
inline const QColor kText{241, 245, 249};
inline const QColor kMuted{148, 163, 184};
inline const QColor kInk{15, 23, 42};
inline const QColor kAmber{245, 158, 11};
inline const QColor kDanger{185, 28, 28};
inline const QColor kDangerDark{127, 29, 29};
inline const QColor kPaper{248, 250, 252};
}  // namespace palette

enum class Look { Up, Down, Hover };

// Painting text and widgets needs an application (fonts, styles) but never a
// screen; a command that paints keeps one of these for as long as it runs.
class GuiSession {
public:
    GuiSession();
    ~GuiSession();
    GuiSession(const GuiSession&) = delete;
    GuiSession& operator=(const GuiSession&) = delete;

private:
    QApplication* app_ = nullptr;
};
// demo/ of the repository the tool was built from.
std::filesystem::path DefaultSourceDir();

// The parts of a skin definition file the painter needs: picture names and
// hot areas. Texts are the file's own (Windows-1252 bytes turned to UTF-8).
struct SkinHotArea {
    std::string name;
    QRect rect;
};

struct SkinTemplate {
    std::map<std::string, std::map<std::string, std::string>> sections;  // upper-case names
    std::vector<SkinHotArea> areas;
    std::string Value(const std::string& section, const std::string& key) const;
    const SkinHotArea& Area(const std::string& name) const;
};

// Reads a skin definition file; a malformed hot-area line is an error, so a
// broken template never reaches an installation.
SkinTemplate ParseSkinTemplate(const std::string& text);

// Fonts of the pictures, at a fixed pixel size so the art does not depend on
// the screen the tool runs on.
QFont ArtFont(int pixelSize, bool bold = false, const QString& family = "Arial");

// Antialiased painter over an image.
void PrepareArt(QPainter& p);

void FillRoundPanel(QPainter& p, const QRectF& r, qreal radius, const QColor& top, const QColor& bottom,
                    const QColor& edge);
// Button faces: each tone has a rest look, a lighter look under the pointer and
// a pressed look; the result is the ink colour for a caption on that face.
enum class Tone { Light, Slate, Teal, Accent, Danger, DangerSolid };
QColor PaintFace(QPainter& p, const QRectF& r, Look look, Tone tone, qreal radius = 8);
void PaintCloseIcon(QPainter& p, const QRectF& r, Look look);
void PaintArrowIcon(QPainter& p, const QRectF& r, bool left, Look look);
void DrawTextIn(QPainter& p, const QRectF& r, const QString& text, const QFont& font, const QColor& color,
                int flags);

// Writes an image through tool::EscribeArchivo (checked, durable); the
// format follows the extension (BMP as 24 bits, JPEG at high quality, PNG
// also without an extension, else any format Qt can write). Fails with a
// ToolError naming the file.
void SaveImage(const QImage& image, const std::filesystem::path& file);

// The grid's cell pictures: seven cells of 20 x 12 side by side, and the
// texture behind the cells.
inline constexpr int kCellWidth = 20;
inline constexpr int kCellHeight = 12;
QImage MakeCellStrip();
QImage MakeGridBackground();

// Every skin of the exam screen, painted from the skin definition templates in
// sourceDir into skinsDir together with the templates themselves (converted to
// Windows-1252). Returns the names of the skin files written.
std::vector<std::string> WriteSkins(const std::filesystem::path& sourceDir,
                                    const std::filesystem::path& skinsDir);

// The pictures the exam window loads by name: background, slides, answering
// help, formula sheets, photo, grid pictures and the dialog backgrounds.
void WriteScreenPictures(const std::filesystem::path& skinsDir);
void WriteGuideSlides(const std::filesystem::path& skinsDir);
void WriteFormulaSheets(const std::filesystem::path& skinsDir);

// The pictures the demo's item documents name, as PNG file bytes by name.
std::map<std::string, std::string> PaintItemMedia();
// A function's graph on a Cartesian plane (-6..6 across), `formula` in X.
QImage FunctionGraph(int w, int h, const std::string& formula, const QColor& color);
std::string Png(const QImage& image);
// Pictures of the items with boxes: the start area, the target boxes and the
// value cards, added to `media`.
void PaintBoxMedia(std::map<std::string, std::string>& media);
// Pictures of the items with numeric answers: the reference pictures, the
// Cartesian plane and the solids.
void PaintNumberMedia(std::map<std::string, std::string>& media);
// Those of the picture-area items (package 5).
std::map<std::string, std::string> PaintAreaItemMedia();

}  // namespace demo
