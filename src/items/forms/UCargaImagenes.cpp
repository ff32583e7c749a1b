/*
 * Reads picture files through CargaStream and decodes them with Qt. CargaPicture and CargaImagen
 * name the format from the first bytes, so they accept only the three kinds DetectaTipoImagen
 * recognises. CargaGDIPPicture leaves the format to Qt's own detection. Each writes its output
 * only after a successful decode.
 */
#include "UCargaImagenes.h"

#include <QLabel>
#include <QPixmap>
#include <exception>

TipoImagen DetectaTipoImagen(std::string_view bytes) {
    static constexpr std::string_view kPng("\x89PNG\r\n\x1A\n", 8);
    // substr on a shorter input yields a shorter view, which does not compare equal, so short
    // inputs fall through to Ninguna.
    if (bytes.substr(0, 2) == "BM") return TipoImagen::Bmp;
    if (bytes.substr(0, 8) == kPng) return TipoImagen::Png;
    if (bytes.size() >= 2 && static_cast<unsigned char>(bytes[0]) == 0xFF &&
        static_cast<unsigned char>(bytes[1]) == 0xD8)
        return TipoImagen::Jpeg;
    return TipoImagen::Ninguna;
}

namespace {

bool Lee(std::string& stream, const std::filesystem::path& path, std::string_view clave,
         const TResourceFetcher& fetcher) {
    try {
        // Any std::exception from reading or deciphering becomes a plain failure.
        return CargaStream(stream, path, clave, fetcher);
    } catch (const std::exception&) {
        return false;
    }
}

}  // namespace

bool CargaPicture(QImage& picture, const std::filesystem::path& path, std::string_view clave,
                  const TResourceFetcher& fetcher) {
    std::string stream;
    if (!Lee(stream, path, clave, fetcher)) return false;
    const char* formato = nullptr;
    switch (DetectaTipoImagen(stream)) {
        case TipoImagen::Bmp:
            formato = "BMP";
            break;
        case TipoImagen::Png:
            formato = "PNG";
            break;
        case TipoImagen::Jpeg:
            formato = "JPEG";
            break;
        case TipoImagen::Ninguna:
            return false;
    }
    QImage img;
    // The format is passed explicitly, so data that does not decode as the kind its first bytes
    // name fails rather than being tried as another kind.
    if (!img.loadFromData(reinterpret_cast<const uchar*>(stream.data()), static_cast<int>(stream.size()),
                          formato))
        return false;
    picture = img;
    return true;
}

bool CargaImagen(QLabel* control, const std::filesystem::path& path, std::string_view clave,
                 const TResourceFetcher& fetcher) {
    QImage img;
    // A null control fails before anything is read.
    if (!control || !CargaPicture(img, path, clave, fetcher)) return false;
    control->setPixmap(QPixmap::fromImage(std::move(img)));
    return true;
}

bool CargaGDIPPicture(QImage& picture, const std::filesystem::path& path, std::string_view clave,
                      const TResourceFetcher& fetcher) {
    std::string stream;
    if (!Lee(stream, path, clave, fetcher)) return false;
    QImage img;
    // No format is given, so Qt picks the decoder from the data.
    if (!img.loadFromData(reinterpret_cast<const uchar*>(stream.data()), static_cast<int>(stream.size())))
        return false;
    picture = img;
    return true;
}
