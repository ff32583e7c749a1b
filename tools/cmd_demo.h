// Pieces of the demo installation that are not pictures: the list cipher
// files and (with the container) the packages.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace demo {

// UTF-8 source text as the Windows-1252 bytes every file of the installation
// holds; a character the code page cannot hold is an error naming `where`.
std::string ToCodePage(std::string_view utf8, const std::string& where);

// Settings (stamped with the keys of the program folder `target`), roster,
// programme list and score areas, from sourceDir/datos.
void WriteDataFiles(const std::filesystem::path& sourceDir, const std::filesystem::path& target);

// The media package (painted pictures and the spoken prompts of
// sourceDir/audio) and one exam package per sourceDir/items/paquete<N>.
// Needs espeak-ng and lame for the prompts.
void WritePackages(const std::filesystem::path& sourceDir, const std::filesystem::path& target);

}  // namespace demo
