// A PPMd variant G block as compressed entries store it: a 32-bit
// little-endian parameter word (bits 0-3 order - 1, bits 4-11 model memory
// in MB - 1, bits 12-15 the variant letter - 'A', the rest zero), then the
// range coder's output, which marks the end of the data itself.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace ppmdg {

struct Parameters {
    int order;     // 2..16
    int memoryMb;  // 1..256, binary megabytes
};

// The model of compression types 3, 4 and 6; nothing for other types.
std::optional<Parameters> ParametersForType(int compressionType);

uint32_t ParameterWord(const Parameters& params);

// The complete block for `size` bytes.
// REQUIRES: params within the ranges above.
std::vector<uint8_t> EncodeBlock(const uint8_t* data, size_t size, const Parameters& params);

enum class DecodeStatus {
    kOk,
    kCorrupt,      // not variant G, bad parameters, damaged coder bytes, or bytes left over
    kWrongLength,  // a sound block whose length differs from `expectedSize`
};

// Decodes a complete block that should give `expectedSize` bytes. A model
// larger than `maxMemoryMb` is refused, so hostile input cannot claim more
// memory than the entry's type allows; decoding stops as soon as the output
// passes `expectedSize`.
DecodeStatus DecodeBlock(const uint8_t* block, size_t size, size_t expectedSize, int maxMemoryMb,
                         std::vector<uint8_t>& out);

}  // namespace ppmdg
