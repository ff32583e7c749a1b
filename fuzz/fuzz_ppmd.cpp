// Hostile PPMd variant G blocks. Byte 0 picks the compression type (and, with
// its top bit, a round trip of the remaining bytes instead of a decode);
// bytes 1-2 give the length the block header would promise. A damaged block
// must be refused without crashing, looping or reaching outside the model's
// arena, and a round trip must give back its input.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "PpmdGBlock.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 3) return 0;
    static constexpr int kTypes[] = {3, 4, 6};
    const auto params = ppmdg::ParametersForType(kTypes[(data[0] & 0x7F) % 3]);
    const size_t expected = data[1] | data[2] << 8;
    const uint8_t* body = data + 3;
    const size_t bodySize = size - 3;
    std::vector<uint8_t> out;
    if (data[0] & 0x80) {
        const std::vector<uint8_t> block = ppmdg::EncodeBlock(body, bodySize, *params);
        if (ppmdg::DecodeBlock(block.data(), block.size(), bodySize, params->memoryMb, out) !=
                ppmdg::DecodeStatus::kOk ||
            out != std::vector<uint8_t>(body, body + bodySize))
            std::abort();
        return 0;
    }
    const auto status = ppmdg::DecodeBlock(body, bodySize, expected, params->memoryMb, out);
    if (out.size() > expected + 1 || (status == ppmdg::DecodeStatus::kOk && out.size() != expected))
        std::abort();
    return 0;
}
