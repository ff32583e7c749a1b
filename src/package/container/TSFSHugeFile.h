// The container image as one byte sequence in memory: the 280-byte part
// header followed by the page area. These bytes are exactly what goes to disk,
// so a whole image is saved by writing Bytes() as it is.
//
// Every change to the bytes goes through WriteBuffer, Writable or Resize, and
// is remembered as a set of changed 4 KiB blocks of the image (counted from
// byte 0 of the file) since the last MarkClean(). A state file kept on disk
// in step with the image is then brought up to date by writing those blocks
// alone: the header page, page headers and their checksums, directory slots,
// bitmap pages, page maps and data pages all change through here, so nothing
// the format keeps consistent can be missed.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

class TSFSHugeFile {
public:
    // The unit of change tracking: one block of the file as the disk writes it.
    static constexpr uint64_t kBlock = 4096;

    uint64_t Size() const { return bytes_.size(); }
    bool Covers(uint64_t offset, uint64_t length) const {
        return offset <= bytes_.size() && length <= bytes_.size() - offset;
    }
    // Throws "TSFSHugeFile.ReadBuffer - Stream read error" beyond the end.
    void ReadBuffer(uint64_t offset, uint8_t* dst, uint64_t length) const;
    // Throws "TSFSHugeFile.WriteBuffer - Stream write error" beyond the end.
    void WriteBuffer(uint64_t offset, const uint8_t* src, uint64_t length);
    // Grows with zero bytes or cuts; the blocks between the old and the new
    // end count as changed.
    void Resize(uint64_t size);

    // REQUIRES: Covers(offset, length). Direct access for the page layer,
    // which checksums and enciphers pages where they lie. Writable marks the
    // range changed; At never changes anything.
    const uint8_t* At(uint64_t offset) const { return bytes_.data() + offset; }
    uint8_t* Writable(uint64_t offset, uint64_t length);

    std::span<const uint8_t> Bytes() const { return bytes_; }
    // A new image: whatever was on disk before has nothing to do with it.
    void Assign(std::vector<uint8_t> bytes);

    // Change tracking. Tracking() is false after Assign until MarkClean():
    // then the image is not known to match any file.
    bool Tracking() const { return tracking_; }
    // The size the image had at the last MarkClean().
    uint64_t CleanSize() const { return cleanSize_; }
    // Numbers of the changed blocks, in no particular order.
    const std::vector<uint64_t>& ChangedBlocks() const { return changed_; }
    // The image now matches what is on disk.
    void MarkClean();

private:
    void MarkChanged(uint64_t offset, uint64_t length);

    std::vector<uint8_t> bytes_;
    std::vector<bool> isChanged_;
    std::vector<uint64_t> changed_;
    uint64_t cleanSize_ = 0;
    bool tracking_ = false;
};
