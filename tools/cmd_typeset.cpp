// typeset: draws formula texts with the equation typesetter into a picture,
// one formula a line, and prints how each is read aloud, so item authors can
// see how the equations and answers of their items will look.
#include <QImage>
#include <QPainter>
#include <iostream>
#include <optional>

#include "Salidas.h"
#include "ToolCommand.h"
#include "UComponedor.h"
#include "cmd_demo_art.h"

namespace {

// Reads each formula argument, lays it out with the typesetter in the chosen font, prints its
// spoken reading to standard output and draws every formula into one white picture saved to --out.
// A first pass composes all the boxes to learn the picture size: the widest box and the summed row
// heights, plus one margin per row. A second pass paints each source text as a grey label in a
// left column, with the formula box to its right. A formula that cannot be read still gets a row,
// with its error printed in place of the reading.
const char* const kUsage = "typeset [--font FAMILY] [--size PIXELS] --out PICTURE.png FORMULA...";

int RunTypeset(std::vector<std::string> args) {
    std::string familia = "Arial", tamano = "22", salida;
    tool::TakeOption(args, "--font", familia);
    tool::TakeOption(args, "--size", tamano);
    // --out is required; when TakeOption finds no such option it returns false and the usage text
    // is thrown.
    if (!tool::TakeOption(args, "--out", salida)) throw tool::UsageError(kUsage);
    // At least one formula must be given; any word still starting with "--" after the options are
    // taken is reported as an unknown option.
    tool::ExpectPositional(args, 1, 1000, kUsage);
    int px = 0;
    try {
        px = std::stoi(tamano);
    } catch (const std::exception&) {
        throw tool::UsageError("--size needs a number of pixels");
    }
    // For example, --size 5 or --size 250 is refused, while the default "22" passes.
    if (px < 6 || px > 200) throw tool::UsageError("--size must be from 6 to 200 pixels");
    tool::CompruebaSalida(salida);
    demo::GuiSession gui;
    QFont fuente(QString::fromStdString(familia));
    fuente.setPixelSize(px);

    struct Linea {
        std::string texto;
        std::optional<componedor::TCaja> caja;
    };
    std::vector<Linea> lineas;
    double ancho = 0, alto = 0;
    // The margin equals the pixel size, so the default of 22 px puts 22 px between rows and around
    // the sheet.
    const double margen = px;
    for (const std::string& t : args) {
        Linea l{t, std::nullopt};
        try {
            const formula::TNodo arbol = formula::LeeFormula(t);
            l.caja = componedor::Compone(arbol, fuente);
            std::cout << t << "\t" << formula::FormulaHablada(arbol) << "\n";
            ancho = std::max(ancho, l.caja->ancho);
            alto += l.caja->Alto() + margen;
        } catch (const formula::TErrorFormulaTexto& e) {
            std::cout << t << "\t(" << e.what() << ")\n";
            // A failed row reserves 1.5 times the pixel size, the same height the drawing pass
            // uses for it below, so the sheet height matches the rows drawn.
            alto += px * 1.5 + margen;
        }
        lineas.push_back(std::move(l));
    }
    // Width is the widest box plus three margins plus the 12-pixel-size label column; with px 22
    // and a widest box of 100, that is 100 + 66 + 264 = 430.
    QImage hoja(static_cast<int>(ancho + 3 * margen + 12 * px), static_cast<int>(alto + margen), QImage::Format_RGB32);
    hoja.fill(Qt::white);
    QPainter p(&hoja);
    QFont etiqueta("DejaVu Sans Mono");
    etiqueta.setPixelSize(std::max(8, px / 2));
    double y = margen;
    for (const Linea& l : lineas) {
        const double h = l.caja ? l.caja->Alto() : px * 1.5;
        p.setFont(etiqueta);
        p.setPen(Qt::darkGray);
        // The label is drawn in an 11-pixel-size column, one pixel size narrower than where the
        // formula starts, and its bytes are read as Latin-1.
        p.drawText(QRectF(margen / 2, y, 11 * px, h), Qt::AlignVCenter, QString::fromLatin1(l.texto.c_str()));
        if (l.caja) {
            p.setPen(QColor(230, 230, 255));
            p.drawRect(QRectF(12 * px, y, l.caja->ancho, h));
            // The formula is drawn with its box's top-left at the light outline just drawn, in the
            // same row as its label.
            componedor::DibujaEn(p, *l.caja, QPointF(12 * px, y), Qt::black);
        }
        y += h + margen;
    }
    p.end();
    demo::SaveImage(hoja, salida);
    return 0;
}

const tool::ToolCommandRegistration kTypeset{{
    "typeset",
    kUsage,
    "draw formula texts with the equation typesetter into a picture, one a line",
    RunTypeset,
}};

}  // namespace
