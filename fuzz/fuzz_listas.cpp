// Enciphered list files and delimited records from hostile bytes: the list
// decoder, the INI reader over its lines, the record splitter and the text
// line joiner must neither crash nor lose lines.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "MyIniFile.h"
#include "StringData.h"
#include "UCargaCrypt.h"
#include "uSimpleCrypt.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view in(reinterpret_cast<const char*>(data), size);
    const claves::TPasoCifrado paso{27893, 50821};

    const auto lines = DescifraLista(in, 0x5A5A, paso);
    // Decoded lines never hold CR or LF, so a re-encoding keeps them all but a
    // trailing empty line, which the file form cannot tell from no line.
    auto kept = lines;
    if (!kept.empty() && kept.back().empty()) kept.pop_back();
    if (DescifraLista(CifraLista(lines, 0x5A5A, paso), 0x5A5A, paso) != kept) __builtin_trap();

    const TMyIniFile ini(lines);
    ini.ReadString("CONFIGURACION", "INSTITUCION", "x");
    if (!lines.empty()) ini.ReadString(lines.front(), lines.back(), "");

    TStringData record;
    const std::string delimiter = in.empty() ? std::string(",") : std::string(in.substr(0, size % 3));
    record.SetText(in, delimiter);
    const int count = record.Count();
    if (count > static_cast<int>(size) + 1) __builtin_trap();
    record.Field(count + 1);
    record.PutField(count + 3, "x");
    if (record.Count() != count + 3 || record.Field(count + 3) != "x") __builtin_trap();
    record.DeleteField(1);
    record.Join();

    const std::string text = UneLineasCRLF(in);
    if (!in.empty() && text.size() < 2) __builtin_trap();
    return 0;
}
