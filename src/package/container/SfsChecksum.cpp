/*
 * Computes the format's two checksums and picks one by a type byte. XorChecksum folds whole
 * little-endian words read through GetU32, while Crc16Arc runs a byte-at-a-time lookup in a
 * 256-entry table built once on first use. Checksum dispatches on the type byte: kChecksumCrc16
 * goes to the CRC and every other value goes to XOR.
 */
#include "SfsChecksum.h"

#include "SfsCoding.h"

#include <array>

namespace sfs {

uint32_t XorChecksum(const uint8_t* data, size_t length) {
    uint32_t sum = 0;
    // Example: length 42 gives 10 words. One unrolled pass covers words 0 to 7, the tail loop
    // covers words 8 and 9, and bytes 40 and 41 never enter the sum.
    const size_t words = length / 4;
    size_t i = 0;
    // Eight words at a time: pages are checksummed on every read and write.
    for (; i + 8 <= words; i += 8) {
        const uint8_t* p = data + i * 4;
        sum ^= GetU32(p) ^ GetU32(p + 4) ^ GetU32(p + 8) ^ GetU32(p + 12) ^ GetU32(p + 16) ^
               GetU32(p + 20) ^ GetU32(p + 24) ^ GetU32(p + 28);
    }
    for (; i < words; ++i) sum ^= GetU32(data + i * 4);
    return sum;
}

namespace {
std::array<uint16_t, 256> MakeCrcTable() {
    std::array<uint16_t, 256> table{};
    for (unsigned n = 0; n < 256; ++n) {
        uint16_t c = static_cast<uint16_t>(n);
        for (int k = 0; k < 8; ++k) c = (c & 1) ? static_cast<uint16_t>((c >> 1) ^ 0xA001) : static_cast<uint16_t>(c >> 1);
        table[n] = c;
    }
    return table;
}
}  // namespace

uint16_t Crc16Arc(const uint8_t* data, size_t length) {
    static const std::array<uint16_t, 256> table = MakeCrcTable();
    uint16_t crc = 0;
    for (size_t i = 0; i < length; ++i) crc = static_cast<uint16_t>((crc >> 8) ^ table[(crc ^ data[i]) & 0xFF]);
    return crc;
}

uint32_t Checksum(uint8_t type, const uint8_t* data, size_t length) {
    return type == kChecksumCrc16 ? Crc16Arc(data, length) : XorChecksum(data, length);
}

}  // namespace sfs
