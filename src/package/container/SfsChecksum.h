// The two checksums of the format: XOR of the whole little-endian u32 words of
// a buffer (trailing bytes do not count) and CRC-16/ARC (reflected 0xA001,
// initial 0, no final XOR).
#pragma once

#include <cstddef>
#include <cstdint>

namespace sfs {

uint32_t XorChecksum(const uint8_t* data, size_t length);
uint16_t Crc16Arc(const uint8_t* data, size_t length);

enum ChecksumType : uint8_t { kChecksumXor = 0, kChecksumCrc16 = 1 };

// Checksum of the given type; an unknown type is computed as XOR.
uint32_t Checksum(uint8_t type, const uint8_t* data, size_t length);

}  // namespace sfs
