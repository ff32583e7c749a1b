/*
 * Turns skin files into Qt objects. A picture comes either from disk or from the program's
 * ":/skin/" resources, and is either fully decoded or only probed through its header for its size.
 * Every failure becomes a SkinError that carries the given path or name. RegionFromMask scans a
 * mask row by row into runs of non-key pixels and unites them in batches into one window shape.
 * SkinFont turns a point size into a fixed pixel size.
 */
#include "SkinPictures.h"

#include <QFile>
#include <QImageReader>
#include <algorithm>
#include <vector>

#include "Win1252Qt.h"

namespace skin {

QImage LoadSkinPicture(const std::string& pathOrName, bool fromResource) {
    QImage image;
    if (fromResource) {
        const QString name = win1252::ToQString(pathOrName);
        // A resource's format comes from its name only, because the reader is not told to look at
        // the content here. For example "logo_JPG" loads as JPEG and "logo" as a bitmap.
        const char* format = name.contains(QLatin1String("_JPG")) ? "JPG" : "BMP";
        image.load(QStringLiteral(":/skin/") + name, format);
        if (image.isNull()) throw SkinError("picture '" + pathOrName + "' is not in the program");
    } else {
        const QString path = QString::fromStdString(pathOrName);
        // Existence is tested first, so a missing file gets its own message instead of the
        // reader's error text.
        if (!QFile::exists(path)) throw SkinError("Cannot open file \"" + pathOrName + "\"");
        QImageReader reader(path);
        reader.setDecideFormatFromContent(true);
        image = reader.read();
        if (image.isNull())
            throw SkinError("picture \"" + pathOrName +
                            "\" cannot be read: " + reader.errorString().toStdString());
    }
    // Every source depth comes out as 32-bit RGB, so callers can read each pixel as one QRgb.
    return image.convertToFormat(QImage::Format_RGB32);
}

QSize CheckSkinPicture(const std::string& pathOrName, bool fromResource) {
    QString path;
    QByteArray format;
    if (fromResource) {
        const QString name = win1252::ToQString(pathOrName);
        format = name.contains(QLatin1String("_JPG")) ? "JPG" : "BMP";
        path = QStringLiteral(":/skin/") + name;
        if (!QFile::exists(path)) throw SkinError("picture '" + pathOrName + "' is not in the program");
    } else {
        path = QString::fromStdString(pathOrName);
        if (!QFile::exists(path)) throw SkinError("Cannot open file \"" + pathOrName + "\"");
    }
    QImageReader reader(path, format);
    // Resources keep the format chosen by name. For files the format stays empty, and the content
    // decides it.
    reader.setDecideFormatFromContent(!fromResource);
    // canRead() and size() read only the header. A format that reports no size gives an invalid
    // QSize, and this is treated as unreadable.
    const QSize size = reader.canRead() ? reader.size() : QSize();
    if (!size.isValid()) {
        if (fromResource) throw SkinError("picture '" + pathOrName + "' is not in the program");
        throw SkinError("picture \"" + pathOrName +
                        "\" cannot be read: " + reader.errorString().toStdString());
    }
    return size;
}

QRegion RegionFromMask(const QImage& maskPicture, TColor keyColor, TColor tolerance) {
    const QImage mask = maskPicture.convertToFormat(QImage::Format_RGB32);
    auto channel = [](TColor c, int shift) { return static_cast<int>((c >> shift) & 0xFF); };
    // Red is in the low byte of TColor. For example, key red 250 with tolerance red 10 gives the
    // range 250..255, because highR is capped.
    const int lowR = channel(keyColor, 0), lowG = channel(keyColor, 8), lowB = channel(keyColor, 16);
    const int highR = std::min(255, lowR + channel(tolerance, 0));
    const int highG = std::min(255, lowG + channel(tolerance, 8));
    const int highB = std::min(255, lowB + channel(tolerance, 16));
    auto isKey = [&](QRgb p) {
        const int r = qRed(p), g = qGreen(p), b = qBlue(p);
        // A pixel counts as key only when all three channels fall in range. One channel outside is
        // enough to make it part of the shape.
        return r >= lowR && r <= highR && g >= lowG && g <= highG && b >= lowB && b <= highB;
    };

    // Rows are scanned from the top, so each batch is already in the banded
    // order a region is built from; batches keep the work per union small.
    constexpr size_t kBatch = 2000;
    QRegion shape;
    std::vector<QRect> batch;
    batch.reserve(kBatch);
    auto flush = [&] {
        if (batch.empty()) return;
        QRegion part;
        // The rows arrive top to bottom and left to right, each one pixel high, which is the
        // banded order setRects needs.
        part.setRects(batch.data(), static_cast<int>(batch.size()));
        shape = shape.united(part);
        batch.clear();
    };
    for (int y = 0; y < mask.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(mask.constScanLine(y));
        int x = 0;
        while (x < mask.width()) {
            while (x < mask.width() && isKey(row[x])) ++x;
            const int start = x;
            while (x < mask.width() && !isKey(row[x])) ++x;
            if (x > start) {
                batch.emplace_back(start, y, x - start, 1);
                if (batch.size() == kBatch) flush();
            }
        }
    }
    // The last partial batch is still pending here; without this call up to 1999 trailing
    // rectangles would be lost.
    flush();
    return shape;
}

QFont SkinFont(const std::string& name, int points, const FontStyle& style) {
    QFont font(win1252::ToQString(name));
    // Point sizes become pixels at 96 per inch, rounded like the platform's
    // MulDiv.
    points = std::clamp(points, 0, 1000);
    // Adding 36, half of 72, rounds to the nearest pixel. For example, 11 pt gives (1056+36)/72 =
    // 15, where the exact value is 14.67. 0 pt gives 0, which is raised to 1 pixel. The clamp
    // keeps points*96 from overflowing.
    font.setPixelSize(std::max(1, (points * 96 + 36) / 72));
    font.setBold(style.bold);
    font.setItalic(style.italic);
    font.setUnderline(style.underline);
    return font;
}

}  // namespace skin
