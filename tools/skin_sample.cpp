// `tesvar-tool skin-sample DIR`: writes a small set of skins made here with
// QPainter — a panel with a mask, three looks, plain, check and radio hot
// areas, texts, hints and a title; a calculator panel with its 26 keys; and
// the grid's cell strip and background. The repository keeps the output as
// test data; the same code remakes it.
#include <QApplication>
#include <QDir>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include "Salidas.h"
#include "ToolCommand.h"
#include "cmd_demo_art.h"

namespace {

// Paints sample skins with QPainter and writes them, with their ini files, into DIR. Each panel
// comes from four DrawPanel calls on the same buttons, which give the mask and the up, down and on
// looks. They are saved under the file names that BitmapInfo writes into the [BITMAPINFO] section,
// so the painted rectangles and the ini's hot-area lines have to agree. WriteSamplePanel and
// WriteCalculator build the ini text together with the button list, and WriteGridPictures writes
// the grid's cell strip and background. Run creates DIR and a QApplication, offscreen unless a
// platform is already chosen, and then writes the three sets.
enum class Look { Mask, Up, Down, On };

// One button face to paint, with its rectangle in panel pixels, which must match the hot-area line
// for the same button.
struct Button {
    QRect r;
    bool round = false;  // radio and check buttons are drawn as small boxes
};

void Save(const QImage& img, const QString& path) { demo::SaveImage(img, path.toStdString()); }

void WriteText(const QString& path, const std::string& text) { tool::EscribeArchivo(path.toStdString(), text); }

// The panel body: a rounded dark slate card with a title band; buttons in
// the look asked for. The mask is the card in black on white.
QImage DrawPanel(QSize size, const std::vector<Button>& buttons, Look look, const QColor& accent) {
    // The picture starts white, so everything outside the rounded card stays white in all four
    // looks.
    QImage img(size, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing, look != Look::Mask);
    QPainterPath card;
    card.addRoundedRect(QRectF(0.5, 0.5, size.width() - 1, size.height() - 1), 14, 14);
    if (look == Look::Mask) {
        // With antialiasing off, the mask holds only pure black and white pixels.
        p.setRenderHint(QPainter::Antialiasing, false);
        p.fillPath(card, Qt::black);
        // The mask returns before the title band and buttons are painted, so it holds only the
        // card's outline.
        return img;
    }
    QLinearGradient body(0, 0, 0, size.height());
    body.setColorAt(0, QColor(52, 60, 74));
    body.setColorAt(1, QColor(30, 35, 44));
    p.fillPath(card, body);
    // Clipping to the card lets the 30-pixel title band follow the rounded top corners.
    p.setClipPath(card);
    p.fillRect(QRect(0, 0, size.width(), 30), accent);
    p.setClipping(false);
    p.setPen(QPen(QColor(90, 100, 118), 1));
    p.drawPath(card);
    for (const auto& b : buttons) {
        // Up and Down use fixed slate shades, and On uses the accent at 125% brightness.
        QColor face = look == Look::Up     ? QColor(70, 82, 102)
                      : look == Look::Down ? QColor(24, 28, 36)
                                           : accent.lighter(125);
        QRectF r = QRectF(b.r).adjusted(1, 1, -1, -1);
        QLinearGradient g(r.topLeft(), r.bottomLeft());
        // For Down the gradient is reversed, lighter at the bottom, so the face looks pressed in.
        g.setColorAt(0, look == Look::Down ? face : face.lighter(118));
        g.setColorAt(1, look == Look::Down ? face.lighter(130) : face);
        p.setPen(QPen(look == Look::Down ? QColor(10, 12, 16) : QColor(120, 134, 158), 1));
        p.setBrush(g);
        // Toggle boxes get a radius of 4 and plain buttons a radius of 7.
        p.drawRoundedRect(r, b.round ? 4 : 7, b.round ? 4 : 7);
        if (b.round && look == Look::Down) {  // a tick shows a toggle that is down
            p.setPen(QPen(QColor(120, 220, 140), 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            const QPointF c = r.center();
            p.drawPolyline(QVector<QPointF>{c + QPointF(-6, 0), c + QPointF(-2, 5), c + QPointF(7, -6)});
        }
    }
    return img;
}

void WritePictures(const QString& dir, const QString& stem, QSize size, const std::vector<Button>& buttons,
                   const QColor& accent) {
    // The four file suffixes must match the ones BitmapInfo writes for the same stem.
    Save(DrawPanel(size, buttons, Look::Mask, accent), dir + "/" + stem + "_mask.png");
    Save(DrawPanel(size, buttons, Look::Up, accent), dir + "/" + stem + "_arriba.png");
    Save(DrawPanel(size, buttons, Look::Down, accent), dir + "/" + stem + "_abajo.png");
    Save(DrawPanel(size, buttons, Look::On, accent), dir + "/" + stem + "_encima.png");
}

// Builds the [BITMAPINFO] section naming the four pictures that WritePictures saves under the same
// stem.
std::string BitmapInfo(const std::string& stem) {
    return "[BITMAPINFO]\nMaskBitmap=" + stem + "_mask.png\nMouseUpBitmap=" + stem +
           "_arriba.png\nMouseDownBitmap=" + stem + "_abajo.png\nMouseOnBitmap=" + stem + "_encima.png\n";
}

void WriteSamplePanel(const QString& dir) {
    // line is the hot-area entry written verbatim into [HOTAREAINFO], r is the rectangle painted
    // for it, toggle draws it as a small box, and section is the body of its own ini section.
    struct Area {
        const char* line;
        QRect r;
        bool toggle;
        const char* section;
    };
    const Area areas[] = {
        {"MUESTRA_OPCION, 20, 44, 26, 26, CHECK, 2, FALSE",
         {20, 44, 26, 26},
         true,
         "TEXTO=\nHINT=Casilla que se marca y desmarca\n"},
        {"MUESTRA_A,60,44,26,26,RADIO,1,TRUE", {60, 44, 26, 26}, true, "HINT=Primera opción del grupo\n"},
        {"MUESTRA_B,96,44,26,26,RADIO,1,FALSE", {96, 44, 26, 26}, true, "HINT=Segunda opción del grupo\n"},
        {"MUESTRA_NOMBRE, 136, 42, 150, 30",
         {136, 42, 150, 30},
         false,
         "TEXTO=Ficha:\nTEXTO2=DEMO\nANCHO_MAX=56\nSIZE=10\nESTILO=B\nCOLOR_ARR=$F0E0C0\nCOLOR_ABJ=$FFFFFF\n"
         "COLOR_ON=$40E0FF\n"},
        {"MUESTRA_ACEPTAR, 20, 96, 126, 34",
         {20, 96, 126, 34},
         false,
         "TEXTO=Aceptar\nSIZE=11\nESTILO=B\nCOLOR_ARR=$FFFFFF\nCOLOR_ABJ=$00FFFF\nCOLOR_ON=$FFFFFF\n"
         "HINT=Confirma y cierra el panel\n"},
        {"MUESTRA_CANCELAR, 160, 96, 126, 34",
         {160, 96, 126, 34},
         false,
         "TEXTO=Cancelar\nSIZE=11\nESTILO=B\nHINT=No está disponible\n"},
    };
    std::vector<Button> buttons;
    std::string ini = BitmapInfo("muestra");
    ini +=
        "[TITLEINFO]\nMoveWithRegion=1\nMoveRegion=0,0,305,29\nX=14\nY=6\nSIZE=11\nFONT=Arial\nCOLOR=$"
        "FFFFFF\n"
        "TITULO=Panel de muestra\nESTILO=B\n";
    // Count is the number of areas (six here), and the entries are numbered from 1.
    ini += "[HOTAREAINFO]\nCount=" + std::to_string(std::size(areas)) + "\n";
    for (size_t i = 0; i < std::size(areas); ++i) {
        ini += std::to_string(i + 1) + "=" + areas[i].line + "\n";
        buttons.push_back({areas[i].r, areas[i].toggle});
    }
    for (const auto& a : areas) {
        std::string name = a.line;
        // The section name is the text before the first comma; for example, "MUESTRA_A,60,..."
        // gives [MUESTRA_A].
        name = name.substr(0, name.find(','));
        ini += "[" + name + "]\n" + a.section;
    }
    // The 306 x 150 card matches the title's MoveRegion of 0,0,305,29, which covers the 30-pixel
    // accent band.
    WritePictures(dir, "muestra", QSize(306, 150), buttons, QColor(38, 110, 190));
    WriteText(dir + "/skin_muestra.ini", ini);
}

void WriteCalculator(const QString& dir) {
    // The 25 keys of the 5 x 5 key grid, row by row as they are placed on the panel.
    const char* rows[5][5] = {
        {"SEN", "COS", "TAN", "LOG", "C"},         {"7", "8", "9", "DIVISION", "BORRA"},
        {"4", "5", "6", "MULTIPLICACION", "RAIZ"}, {"1", "2", "3", "RESTA", "POTENCIA"},
        {"0", "PUNTO", "MASMENOS", "SUMA", "EXP"},
    };
    auto label = [](const std::string& k) -> std::string {
        if (k == "SEN") return "sen";
        if (k == "COS") return "cos";
        if (k == "TAN") return "tan";
        if (k == "LOG") return "log";
        if (k == "DIVISION") return "\xF7";        // ÷ in Windows-1252
        if (k == "MULTIPLICACION") return "\xD7";  // ×
        if (k == "RESTA") return "\x96";           // –
        if (k == "SUMA") return "+";
        if (k == "RAIZ") return "ra\xEDz";  // raíz: the root sign is not in the code page
        if (k == "POTENCIA") return "x^y";
        if (k == "PUNTO") return ".";
        if (k == "MASMENOS") return "\xB1";  // ±
        if (k == "EXP") return "EXP";
        if (k == "BORRA") return "\xAB";  // «
        return k;
    };
    std::vector<Button> buttons;
    std::string keys, sections;
    int count = 0;
    // Numbers each key from 1, appends its hot-area line to keys and its section to sections, and
    // adds its rectangle to the painted buttons, so count ends up as the Count value.
    auto add = [&](const std::string& key, QRect r, const std::string& extra) {
        ++count;
        const std::string name = "CALCULADORA_" + key;
        keys += std::to_string(count) + "=" + name + "," + std::to_string(r.x()) + "," +
                std::to_string(r.y()) + "," + std::to_string(r.width()) + "," + std::to_string(r.height()) +
                "\n";
        // The close key is given "x" because label would return the name CERRAR unchanged.
        sections += "[" + name + "]\nTEXTO=" + (key == "CERRAR" ? std::string("x") : label(key)) +
                    "\nSIZE=11\nESTILO=B\nCOLOR_ARR=$FFFFFF\n" + "COLOR_ABJ=$00E0FF\nCOLOR_ON=$FFFFFF\n" +
                    extra;
        buttons.push_back({r, false});
    };
    for (int row = 0; row < 5; ++row)
        for (int col = 0; col < 5; ++col)
            add(rows[row][col], QRect(16 + col * 42, 70 + row * 36, 40, 32), "");
    // IGUAL takes the row below the grid at y 70 + 180 = 250 and spans all five columns: 4 x 42 +
    // 40 = 208.
    add("IGUAL", QRect(16, 70 + 5 * 36, 208, 32), "HINT=Completa la operación pendiente\n");
    // The close key sits in the title band; 204 + 22 = 226 stays inside the 232-pixel width, just
    // right of the MoveRegion.
    add("CERRAR", QRect(204, 4, 22, 20), "");
    std::string ini = BitmapInfo("calculadora");
    ini +=
        "[TITLEINFO]\nMoveWithRegion=1\nMoveRegion=0,0,200,29\nX=14\nY=6\nSIZE=11\nTITULO="
        "Calculadora\nESTILO=B\n";
    ini += "[HOTAREAINFO]\nCount=" + std::to_string(count) + "\n" + keys + sections;
    WritePictures(dir, "calculadora", QSize(232, 292), buttons, QColor(60, 130, 90));
    WriteText(dir + "/skin_calculadora.ini", ini);
}

void WriteGridPictures(const QString& dir) {
    // Seven cell pictures of 20 x 12: unanswered, selected, key, answered,
    // answered selected, marked at rest, marked in another look.
    const QColor faces[7] = {QColor(70, 82, 102), QColor(230, 232, 236), QColor(250, 210, 80),
                             QColor(60, 150, 95), QColor(200, 235, 210), QColor(0, 0, 0, 0),
                             QColor(0, 0, 0, 0)};
    // The strip holds seven 20 x 12 cells side by side, 140 pixels in all, on a transparent ARGB
    // background.
    QImage strip(140, 12, QImage::Format_ARGB32);
    strip.fill(Qt::transparent);
    QPainter p(&strip);
    // Only the first five cells are painted with their faces, each with a lighter top edge and a
    // darker bottom edge; the last two faces are fully transparent and are not drawn.
    for (int i = 0; i < 5; ++i) {
        const QRect r(i * 20, 0, 20, 12);
        p.fillRect(r, faces[i]);
        p.setPen(faces[i].lighter(140));
        p.drawLine(r.topLeft(), r.topRight());
        p.setPen(faces[i].darker(160));
        p.drawLine(r.bottomLeft(), r.bottomRight());
    }
    for (int i = 5; i < 7; ++i) {  // a flag in the corner marks the item
        const QRect r(i * 20, 0, 20, 12);
        // Cells 5 and 6 reuse the answered and answered-selected colours under the corner flag.
        p.fillRect(r, i == 5 ? QColor(60, 150, 95) : QColor(200, 235, 210));
        p.setBrush(QColor(235, 90, 60));
        p.setPen(Qt::NoPen);
        p.drawPolygon(QPolygon{QPoint(r.left(), r.top()), QPoint(r.left() + 7, r.top()),
                               QPoint(r.left(), r.top() + 7)});
    }
    p.end();
    Save(strip, dir + "/malla_botones.png");
    // The RGB32 background is left unfilled because the gradient fill below covers every pixel.
    QImage fondo(104, 468, QImage::Format_RGB32);
    QPainter f(&fondo);
    QLinearGradient g(0, 0, 0, 468);
    g.setColorAt(0, QColor(36, 42, 52));
    g.setColorAt(1, QColor(22, 26, 32));
    f.fillRect(fondo.rect(), g);
    f.end();
    Save(fondo, dir + "/malla_fondo.png");
}

int Run(const std::vector<std::string>& argsIn) {
    std::vector<std::string> args = argsIn;
    tool::ExpectPositional(args, 1, 1, "skin-sample DIR");
    const QString dir = QString::fromStdString(args[0]);
    // mkpath also succeeds when DIR already exists, so earlier output is overwritten in place.
    if (!QDir().mkpath(dir)) throw tool::ToolError("cannot create " + args[0]);
    int argc = 1;
    char name[] = "tesvar-tool";
    char* argv[] = {name, nullptr};
    // A platform already chosen in the environment is kept; otherwise the offscreen platform lets
    // the command run without a display.
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    WriteSamplePanel(dir);
    WriteCalculator(dir);
    WriteGridPictures(dir);
    return 0;
}

const tool::ToolCommandRegistration kSample({
    "skin-sample",
    "skin-sample DIR",
    "write a sample panel skin, a calculator skin and the grid's pictures into DIR",
    Run,
});

}  // namespace
