/*
 * Maps the container's compression types to PPMd model sizes and wraps the model's coder in the
 * block format: EncodeBlock writes the parameter word and then the coded bytes, and DecodeBlock
 * checks that word before letting the model decode, reporting damage and length mismatches apart.
 */
#include "PpmdGBlock.h"

#include "PpmdGModel.h"

namespace ppmdg {

namespace {
constexpr uint32_t kVariantG = 'G' - 'A';
}

std::optional<Parameters> ParametersForType(int compressionType) {
    switch (compressionType) {
        case 3:
            return Parameters{5, 25};
        case 4:
            return Parameters{13, 50};
        case 6:
            return Parameters{3, 10};
        default:
            return std::nullopt;
    }
}

// Type 3 (order 5, 25 MB) packs as 4 | 24 << 4 | 6 << 12 = 0x6184, which EncodeBlock stores as the
// bytes 84 61 00 00.
uint32_t ParameterWord(const Parameters& params) {
    return static_cast<uint32_t>(params.order - 1) | static_cast<uint32_t>(params.memoryMb - 1) << 4 |
           kVariantG << 12;
}

std::vector<uint8_t> EncodeBlock(const uint8_t* data, size_t size, const Parameters& params) {
    std::vector<uint8_t> out;
    // Only a capacity hint; the output grows as the coder needs.
    out.reserve(size / 2 + 16);
    const uint32_t word = ParameterWord(params);
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(word >> (8 * i)));
    Model model(params.order, params.memoryMb);
    model.Encode(data, size, out);
    return out;
}

DecodeStatus DecodeBlock(const uint8_t* block, size_t size, size_t expectedSize, int maxMemoryMb,
                         std::vector<uint8_t>& out) {
    out.clear();
    if (size < 4) return DecodeStatus::kCorrupt;
    const uint32_t word = block[0] | block[1] << 8 | block[2] << 16 | static_cast<uint32_t>(block[3]) << 24;
    const int order = static_cast<int>(word & 0xF) + 1;
    const int memoryMb = static_cast<int>((word >> 4) & 0xFF) + 1;
    if (((word >> 12) & 0xF) != kVariantG) return DecodeStatus::kCorrupt;
    if (order < kMinOrder || memoryMb > maxMemoryMb) return DecodeStatus::kCorrupt;
    try {
        Model model(order, memoryMb);
        // One byte more than expected: Model::Decode appends a byte before it notices the output
        // has passed maxOutput.
        out.reserve(expectedSize + 1);
        size_t consumed = 0;
        if (!model.Decode(block + 4, size - 4, expectedSize, out, consumed))
            return DecodeStatus::kWrongLength;
        // The decoder reads exactly the bytes the encoder wrote, so anything
        // left over is damage.
        if (consumed != size - 4) return DecodeStatus::kCorrupt;
    } catch (const CorruptBlock&) {
        return DecodeStatus::kCorrupt;
    }
    return out.size() == expectedSize ? DecodeStatus::kOk : DecodeStatus::kWrongLength;
}

}  // namespace ppmdg
