// The string cipher and the list cipher: one byte step with ciphertext
// feedback over a 16-bit state, each cipher with its own multiplier and
// addend. The string cipher turns the constants stored enciphered in the
// program into plain text; the list cipher stores a list of text lines as one
// file (settings file, roster, programme list, score areas).
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "Claves.h"

// String cipher, deciphering direction, with the installation's multiplier
// and addend. Texts of any length are handled.
std::string SimpleDecrypt(std::string_view enciphered, uint16_t startKey);
std::string SimpleDecrypt(std::string_view enciphered, uint16_t startKey, claves::TPasoCifrado paso);
// The inverse: produces a stored enciphered constant from its plain text.
std::string SimpleEncrypt(std::string_view plain, uint16_t startKey, claves::TPasoCifrado paso);

// List cipher in memory. Lines are Windows-1252 bytes. Encoding puts CR LF
// between lines (not after the last); decoding splits at LF, drops every CR
// and keeps a last line only when it is not empty.
std::string CifraLista(const std::vector<std::string>& lines, uint16_t listKey, claves::TPasoCifrado paso);
std::vector<std::string> DescifraLista(std::string_view bytes, uint16_t listKey, claves::TPasoCifrado paso);

// List cipher files, with the installation's multiplier and addend.
// SaveListCrypt replaces the file atomically; it throws std::runtime_error
// when it cannot write, leaving an existing file untouched.
void SaveListCrypt(const std::filesystem::path& path, uint16_t listKey,
                   const std::vector<std::string>& lines);
// Clears `lines`, then fills them from the file. Throws std::runtime_error
// when the file does not exist or cannot be read.
void LoadListCrypt(const std::filesystem::path& path, uint16_t listKey, std::vector<std::string>& lines);
