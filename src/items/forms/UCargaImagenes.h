// Picture loaders of the item forms, over CargaStream: the file is read from
// disk or through the resource fetcher, deciphered with `clave` (the media
// key; empty for plain media), and
// decoded as the kind its first bytes announce.
#pragma once

#include <QImage>
#include <filesystem>
#include <string_view>

#include "UCargaCrypt.h"

class QLabel;

enum class TipoImagen { Ninguna, Bmp, Png, Jpeg };

// "BM": bitmap; the eight-byte PNG signature: PNG; FF D8: JPEG; else none.
TipoImagen DetectaTipoImagen(std::string_view bytes);

// Loads a bitmap, PNG or JPEG file into `picture`. On failure (missing file,
// another kind of picture, a decoder error) `picture` is left as it was.
bool CargaPicture(QImage& picture, const std::filesystem::path& path, std::string_view clave,
                  const TResourceFetcher& fetcher = nullptr);

// As CargaPicture, and shows the picture in the image control (a QLabel that
// stretches or not as its owner set it up).
bool CargaImagen(QLabel* control, const std::filesystem::path& path, std::string_view clave,
                 const TResourceFetcher& fetcher = nullptr);

// Loads the file and lets the picture decoder recognise any format it knows
// (GIF included); no kind detection by the first bytes.
bool CargaGDIPPicture(QImage& picture, const std::filesystem::path& path, std::string_view clave,
                      const TResourceFetcher& fetcher = nullptr);
