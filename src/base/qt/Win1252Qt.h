// The one conversion pair between Windows-1252 texts and QString, for the Qt
// layers only (this header is never compiled into the pure C++ libraries).
#pragma once

#include <QString>
#include <string>
#include <string_view>

#include "Win1252.h"

namespace win1252 {

inline QString ToQString(std::string_view bytes) { return QString::fromStdString(ToUtf8(bytes)); }
inline QString ToQString(const TextoDoc& texto) { return ToQString(texto.Bytes()); }

inline std::string FromQString(const QString& text, char replacement = '?') {
    return FromUtf8(text.toStdString(), replacement);
}

}  // namespace win1252
