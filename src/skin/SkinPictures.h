// Pictures of a skin: loading them, the window shape from the mask, and the
// colour numbers of skin files as Qt colours.
#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QRegion>
#include <string>

#include "SkinDefinition.h"

namespace skin {

// Red in the lowest byte, then green, then blue.
inline QColor ToQColor(TColor c) { return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }

// Loads a skin picture as a 32-bit bitmap. From a file, the content decides
// the format (PNG, JPEG, BMP and whatever else the image library knows);
// from the program's own pictures (":/skin/" + name), a name with "_JPG" is a
// JPEG, any other a bitmap. Throws SkinError when it cannot be read.
QImage LoadSkinPicture(const std::string& pathOrName, bool fromResource);

// Checks, from its header only, that a skin picture exists and is of a
// format that can be read, and gives its size; throws SkinError as
// LoadSkinPicture does. Decoding waits until the picture is needed.
QSize CheckSkinPicture(const std::string& pathOrName, bool fromResource);

// The shape of a panel: every pixel whose colour is not within the key range
// on all three channels at once (key channel up to key channel + tolerance
// channel, capped at 255), as one-pixel-high rows of rectangles.
QRegion RegionFromMask(const QImage& mask, TColor keyColor, TColor tolerance);

// A font of a skin file: the size in points is taken at 96 pixels per inch
// whatever the screen, so panels look the same on every screen.
QFont SkinFont(const std::string& name, int points, const FontStyle& style);

}  // namespace skin
