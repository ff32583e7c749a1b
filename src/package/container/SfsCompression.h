// The block codecs of compressed entries, chosen by compression type. This is
// the one place that maps a type to its method and block size.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace sfs {

// Uncompressed block size of a type (1 MiB for types without a method).
int32_t BlockSizeFor(uint8_t type);

// Compresses one block. Returns false when the type has no compressor; a
// failure of the library itself throws ESFSError with the library's text.
bool CompressBlock(uint8_t type, const uint8_t* src, size_t length, std::string& out);

// Decompresses one block, producing at most expected + 1 bytes (so a block
// that is too long shows as a wrong size). Returns false when the type has no
// decompressor or the data cannot be decompressed.
bool DecompressBlock(uint8_t type, const uint8_t* src, size_t length, size_t expected, std::string& out);

}  // namespace sfs
