// The media cipher and the loading core of the media loaders: every media
// file an item reads (pictures, sounds, nested documents, texts) comes into
// memory through CargaStream, deciphered with the media key. Picture loaders
// of the item forms build on CargaStream.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <span>
#include <string>
#include <string_view>

// The resource fetcher: fills `stream` with the file at `path` and reports
// whether it found it. The exam window's fetcher captures whatever it needs
// (the exam window itself) in the closure.
using TResourceFetcher = std::function<bool(std::string& stream, const std::filesystem::path& path)>;

// Byte-wise Vigenere cipher of the media files; the key position restarts at
// the key's first byte for every call. An empty key leaves the bytes as they
// are.
void DescifraMedia(std::span<unsigned char> bytes, std::string_view key);
void CifraMedia(std::span<unsigned char> bytes, std::string_view key);
void DescifraMedia(std::string& bytes, std::string_view key);
void CifraMedia(std::string& bytes, std::string_view key);

// Loads the file at `path` into `stream` (its old content is dropped): through
// `fetcher` when it is set, otherwise from disk; then deciphers it with
// `clave`, the media key (empty for plain media). The key is always handed in:
// nothing here keeps it between calls. Reports false, with an empty stream, when the
// file is missing, the fetcher does not find it, or reading fails. From disk,
// a symbolic link (or anything else that is not a regular file) under the
// name counts as missing: its target is never read.
bool CargaStream(std::string& stream, const std::filesystem::path& path, std::string_view clave,
                 const TResourceFetcher& fetcher = nullptr);

// Loads the file as in CargaStream and returns its lines, each followed by
// CR LF (CR, LF and CR LF all end a line). A missing file gives the empty
// text; a read error is thrown (std::runtime_error) to the caller.
std::string CargaTexto(const std::filesystem::path& path, std::string_view clave,
                       const TResourceFetcher& fetcher = nullptr);

// The lines of a text as CargaTexto joins them.
std::string UneLineasCRLF(std::string_view text);
