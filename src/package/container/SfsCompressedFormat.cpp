/*
 * Serialises and parses the two records at their fixed offsets through the SfsCoding helpers. The
 * encoder zero-fills all 128 header bytes first, so unused bytes come out as zeros, and it always
 * writes version 2.0, which the decoder neither reads nor checks. Only the magic is validated;
 * every other field is taken as stored.
 */
#include "SfsCompressedFormat.h"

#include "SfsCoding.h"

#include <cstring>

namespace sfs {

void EncodeCompressedHeader(const CompressedHeader& h, uint8_t* dst) {
    using namespace compressed;
    std::memset(dst, 0, kSize);
    std::memcpy(dst + kMagic, kMagicText, 4);
    PutI32(dst + kBlockSize, h.blockSize);
    PutI32(dst + kBlockCount, h.blockCount);
    PutF32(dst + kVersion, 2.0f);
    dst[kType] = h.type;
    PutI32(dst + kGap, h.gap);
}

bool DecodeCompressedHeader(const uint8_t* src, CompressedHeader& h) {
    using namespace compressed;
    if (std::memcmp(src + kMagic, kMagicText, 4) != 0) return false;
    h.blockSize = GetI32(src + kBlockSize);
    h.blockCount = GetI32(src + kBlockCount);
    h.type = src[kType];
    h.gap = GetI32(src + kGap);
    return true;
}

void EncodeBlockHeader(const BlockHeader& h, uint8_t* dst) {
    using namespace blockhdr;
    PutU32(dst + kCompressed, h.compressed);
    PutU32(dst + kUncompressed, h.uncompressed);
    PutU32(dst + kCrc, h.crc);
    PutU32(dst + kNext, h.next);
}

BlockHeader DecodeBlockHeader(const uint8_t* src) {
    using namespace blockhdr;
    BlockHeader h;
    h.compressed = GetU32(src + kCompressed);
    h.uncompressed = GetU32(src + kUncompressed);
    h.crc = GetU32(src + kCrc);
    h.next = GetU32(src + kNext);
    return h;
}

}  // namespace sfs
