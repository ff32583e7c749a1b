// The container image as one byte sequence in memory: the 280-byte part
// header followed by the page area. These bytes are exactly what goes to disk,
// so a whole image is saved by writing Bytes() as it is.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

class TSFSHugeFile {
public:
    uint64_t Size() const { return bytes_.size(); }
    bool Covers(uint64_t offset, uint64_t length) const {
        return offset <= bytes_.size() && length <= bytes_.size() - offset;
    }
    // Throws "TSFSHugeFile.ReadBuffer - Stream read error" beyond the end.
    void ReadBuffer(uint64_t offset, uint8_t* dst, uint64_t length) const;
    // Throws "TSFSHugeFile.WriteBuffer - Stream write error" beyond the end.
    void WriteBuffer(uint64_t offset, const uint8_t* src, uint64_t length);
    // Grows with zero bytes or cuts.
    void Resize(uint64_t size) { bytes_.resize(size, 0); }

    // REQUIRES: Covers(offset, length). Direct access for the page layer,
    // which checksums and enciphers pages where they lie.
    uint8_t* At(uint64_t offset) { return bytes_.data() + offset; }
    const uint8_t* At(uint64_t offset) const { return bytes_.data() + offset; }

    std::span<const uint8_t> Bytes() const { return bytes_; }
    void Assign(std::vector<uint8_t> bytes) { bytes_ = std::move(bytes); }

private:
    std::vector<uint8_t> bytes_;
};
