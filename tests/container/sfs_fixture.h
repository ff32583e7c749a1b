// Shared helpers of the container tests: images built in memory, fixed clock
// and master key, byte surgery on images.
#pragma once

#include "SfsCoding.h"
#include "SfsFormat.h"
#include "TSFSFileStream.h"
#include "TSingleFileSystem.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <unistd.h>

#include <memory>
#include <string>
#include <vector>

namespace sfstest {

constexpr uint64_t kFixedTime = 133000000000000000ull;  // a FILETIME in 2022

inline std::unique_ptr<TSingleFileSystem> NewContainer(const std::string& password = {}, uint8_t compression = 0,
                                                       int32_t pageSize = 4096, int32_t extentSize = 8) {
    auto fs = std::make_unique<TSingleFileSystem>(password, pageSize, extentSize, compression);
    fs->SetClock([] { return kFixedTime; });
    return fs;
}

inline std::vector<uint8_t> Image(const TSingleFileSystem& fs) {
    return std::vector<uint8_t>(fs.ImageBytes().begin(), fs.ImageBytes().end());
}

// Deterministic bytes that compress somewhat (repeated words) or not at all.
inline std::string TestBytes(size_t n, uint32_t seed, bool compressible = true) {
    std::string s(n, '\0');
    uint32_t x = seed * 2654435761u + 1;
    for (size_t i = 0; i < n; ++i) {
        x = x * 1103515245u + 12345u;
        s[i] = compressible ? static_cast<char>("abcdefgh ij\n"[(x >> 16) % 12]) : static_cast<char>(x >> 24);
    }
    return s;
}

inline void WriteEntry(TSingleFileSystem& fs, const std::string& name, const std::string& bytes,
                       int compression = kSFSDefaultCompression, const std::string& password = {}) {
    TSFSFileStream s(fs, name, fmSFSCreate, compression, password);
    TMemoryStream source(bytes);
    s.LoadFromStream(source);
}

inline std::string ReadEntry(TSingleFileSystem& fs, const std::string& name, const std::string& password = {}) {
    TSFSFileStream s(fs, name, fmSFSOpenRead, kSFSDefaultCompression, password);
    return s.ReadAll();
}

// Offset of page n in an image with the given page size.
inline size_t PageAt(int64_t n, int32_t pageSize = 4096) { return sfs::part::kSize + static_cast<size_t>(n) * pageSize; }

// Recomputes the container header checksum after a deliberate change.
inline void FixHeaderChecksum(std::vector<uint8_t>& image) {
    uint8_t* h = image.data() + sfs::part::kSize;
    uint32_t sum = 0;
    for (size_t o = sfs::header::kVersion; o < sfs::header::kSize; o += 4) sum ^= sfs::GetU32(h + o);
    sfs::PutU32(h + sfs::header::kChecksum, sum);
}

inline std::string LoadError(std::vector<uint8_t> image, const std::string& password = {}) {
    TSingleFileSystem fs(password);
    try {
        fs.LoadFromBytes(std::move(image));
    } catch (const ESFSError& e) {
        return e.what();
    }
    return "";
}

}  // namespace sfstest
