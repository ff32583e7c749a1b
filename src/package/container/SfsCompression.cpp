/*
 * Maps a compression type byte to a method, a level and an uncompressed block size, then runs one
 * block at a time through zlib, bzip2 or the PPMd G coder. CompressBlock, DecompressBlock and
 * BlockSizeFor all go through Info, so a type outside 0 to 9 fails both block calls and gets a 1
 * MiB block size. The zlib and bzip2 decompressors are given the expected length and allocate one
 * byte beyond it, so a block that inflates too far comes back as expected+1 bytes rather than
 * being cut to size.
 */
#include "SfsCompression.h"

#include "PpmdGBlock.h"
#include "SfsError.h"

#include <bzlib.h>
#include <zlib.h>

#include <cstring>
#include <exception>
#include <vector>

namespace sfs {

namespace {

enum class Method { Stored, Zlib, Bzip2, Ppmd, None };

struct TypeInfo {
    Method method;
    int level;  // zlib level or bzip2 block size in 100 kB
    int32_t blockSize;
};

constexpr int32_t kKiB = 1024;
constexpr int32_t kMiB = 1024 * kKiB;

// Type 0 keeps bytes unchanged. The level field is unused for Stored and PPMd; PPMd takes its
// parameters from ParametersForType(type) instead.
TypeInfo Info(uint8_t type) {
    switch (type) {
    case 0: return {Method::Stored, 0, kMiB};
    case 1: return {Method::Zlib, 1, 512 * kKiB};
    case 2: return {Method::Zlib, 5, kMiB};
    case 3: return {Method::Ppmd, 0, kMiB};             // PPMd variant G, order 5, 25 MB
    case 4: return {Method::Ppmd, 0, 3 * kMiB / 2};     // PPMd variant G, order 13, 50 MB
    case 5: return {Method::Zlib, 9, 3 * kMiB / 2};
    case 6: return {Method::Ppmd, 0, 512 * kKiB};       // PPMd variant G, order 3, 10 MB
    case 7: return {Method::Bzip2, 2, 512 * kKiB};
    case 8: return {Method::Bzip2, 6, kMiB};
    case 9: return {Method::Bzip2, 9, 3 * kMiB / 2};
    default: return {Method::None, 0, kMiB};
    }
}

bool ZlibCompress(int level, const uint8_t* src, size_t length, std::string& out) {
    uLongf size = compressBound(static_cast<uLong>(length));
    out.resize(size);
    if (compress2(reinterpret_cast<Bytef*>(out.data()), &size, src, static_cast<uLong>(length), level) != Z_OK)
        throw ESFSError("error");
    out.resize(size);
    return true;
}

bool ZlibDecompress(const uint8_t* src, size_t length, size_t expected, std::string& out) {
    // The spare byte lets an overlong stream fill the buffer completely. Z_BUF_ERROR with no room
    // left then returns expected+1 bytes, which the caller's length check catches, while a stream
    // that ends early returns fewer bytes.
    out.resize(expected + 1);
    z_stream z{};
    if (inflateInit(&z) != Z_OK) return false;
    z.next_in = const_cast<Bytef*>(src);
    z.avail_in = static_cast<uInt>(length);
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = static_cast<uInt>(out.size());
    const int rc = inflate(&z, Z_FINISH);
    const size_t produced = z.total_out;
    inflateEnd(&z);
    if (rc == Z_STREAM_END || (rc == Z_BUF_ERROR && z.avail_out == 0)) {
        out.resize(produced);
        return true;
    }
    return false;
}

bool Bzip2Compress(int blockSize100k, const uint8_t* src, size_t length, std::string& out) {
    // length plus 1% plus 600 is the output bound bzip2 documents for buffer-to-buffer
    // compression. Verbosity 0 is silent and work factor 0 selects the library default.
    unsigned int size = static_cast<unsigned int>(length + length / 100 + 600);
    out.resize(size);
    const int rc = BZ2_bzBuffToBuffCompress(out.data(), &size, const_cast<char*>(reinterpret_cast<const char*>(src)),
                                            static_cast<unsigned int>(length), blockSize100k, 0, 0);
    if (rc != BZ_OK) throw ESFSError("Compression Error " + std::to_string(rc));
    out.resize(size);
    return true;
}

bool Bzip2Decompress(const uint8_t* src, size_t length, size_t expected, std::string& out) {
    unsigned int size = static_cast<unsigned int>(expected + 1);
    out.resize(size);
    const int rc = BZ2_bzBuffToBuffDecompress(out.data(), &size, const_cast<char*>(reinterpret_cast<const char*>(src)),
                                              static_cast<unsigned int>(length), 0, 0);
    // BZ_OUTBUFF_FULL means the output did not fit in expected+1 bytes. Returning a buffer of
    // exactly that size lets the caller report a wrong length rather than a decompression failure.
    if (rc == BZ_OUTBUFF_FULL) {
        out.resize(expected + 1);
        return true;
    }
    if (rc != BZ_OK) return false;
    out.resize(size);
    return true;
}

bool PpmdCompress(uint8_t type, const uint8_t* src, size_t length, std::string& out) {
    std::vector<uint8_t> block;
    try {
        block = ppmdg::EncodeBlock(src, length, *ppmdg::ParametersForType(type));
    } catch (const std::exception&) {
        return false;  // no memory for the model
    }
    out.assign(block.begin(), block.end());
    return true;
}

// A block that decodes to the wrong length still returns its bytes, so the
// caller reports the size; a damaged block is a decompression failure.
bool PpmdDecompress(uint8_t type, const uint8_t* src, size_t length, size_t expected, std::string& out) {
    std::vector<uint8_t> plain;
    const auto status =
        ppmdg::DecodeBlock(src, length, expected, ppmdg::ParametersForType(type)->memoryMb, plain);
    if (status == ppmdg::DecodeStatus::kCorrupt) return false;
    out.assign(plain.begin(), plain.end());
    return true;
}

}  // namespace

int32_t BlockSizeFor(uint8_t type) { return Info(type).blockSize; }

// Returns false for a type with no method and when PPMd cannot allocate its model. zlib and bzip2
// errors throw ESFSError instead of returning false.
bool CompressBlock(uint8_t type, const uint8_t* src, size_t length, std::string& out) {
    const TypeInfo info = Info(type);
    switch (info.method) {
    case Method::Stored: out.assign(reinterpret_cast<const char*>(src), length); return true;
    case Method::Zlib: return ZlibCompress(info.level, src, length, out);
    case Method::Bzip2: return Bzip2Compress(info.level, src, length, out);
    case Method::Ppmd: return PpmdCompress(type, src, length, out);
    case Method::None: return false;
    }
    return false;
}

bool DecompressBlock(uint8_t type, const uint8_t* src, size_t length, size_t expected, std::string& out) {
    switch (Info(type).method) {
    // Stored ignores expected, so a stored block of the wrong size passes through with its real
    // length for the caller to compare.
    case Method::Stored: out.assign(reinterpret_cast<const char*>(src), length); return true;
    case Method::Zlib: return ZlibDecompress(src, length, expected, out);
    case Method::Bzip2: return Bzip2Decompress(src, length, expected, out);
    case Method::Ppmd: return PpmdDecompress(type, src, length, expected, out);
    case Method::None: return false;
    }
    return false;
}

}  // namespace sfs
