// The records of a compressed entry's raw content: the 128-byte header and
// the 16-byte header in front of each compressed block. One Encode/Decode
// pair each, and the one place that names their offsets.
#pragma once

#include <cstddef>
#include <cstdint>

namespace sfs {

namespace compressed {
constexpr size_t kMagic = 0;       // 4  "AACS"
constexpr size_t kBlockSize = 4;   // 4  i32 uncompressed block size
constexpr size_t kBlockCount = 12; // 4  i32
constexpr size_t kVersion = 16;    // 4  float 2.0
constexpr size_t kType = 20;       // 1  compression type
constexpr size_t kGap = 23;        // 4  i32 bytes between header and first block
constexpr size_t kSize = 128;
constexpr char kMagicText[] = "AACS";
}  // namespace compressed

struct CompressedHeader {
    int32_t blockSize = 0;
    int32_t blockCount = 0;
    uint8_t type = 0;
    int32_t gap = 0;
};

void EncodeCompressedHeader(const CompressedHeader& h, uint8_t* dst);  // compressed::kSize bytes
// False when the bytes do not begin with "AACS".
bool DecodeCompressedHeader(const uint8_t* src, CompressedHeader& h);

namespace blockhdr {
constexpr size_t kCompressed = 0;   // 4  u32 compressed length c
constexpr size_t kUncompressed = 4; // 4  u32
constexpr size_t kCrc = 8;          // 4  CRC-16/ARC of the uncompressed bytes
constexpr size_t kNext = 12;        // 4  u32 position of the next block header
constexpr size_t kSize = 16;
}  // namespace blockhdr

struct BlockHeader {
    uint32_t compressed = 0;
    uint32_t uncompressed = 0;
    uint32_t crc = 0;
    uint32_t next = 0;
};

void EncodeBlockHeader(const BlockHeader& h, uint8_t* dst);  // blockhdr::kSize bytes
BlockHeader DecodeBlockHeader(const uint8_t* src);

}  // namespace sfs
