/*
 * Keeps the image bytes and records which 4 KiB blocks every write, resize or direct write access
 * touches. It keeps a flag per block and a list of the flagged blocks, so each changed block is
 * listed once. Tracking starts only at MarkClean, and Assign switches it off again.
 */
#include "TSFSHugeFile.h"

#include "SfsError.h"

#include <algorithm>
#include <cstring>

// Covers compares length with size minus offset, so offset plus length never overflows. The
// zero-length guard keeps memcpy away from the data() of a possibly empty vector.
void TSFSHugeFile::ReadBuffer(uint64_t offset, uint8_t* dst, uint64_t length) const {
    if (!Covers(offset, length)) throw ESFSError("TSFSHugeFile.ReadBuffer - Stream read error");
    if (length) std::memcpy(dst, bytes_.data() + offset, length);
}

void TSFSHugeFile::WriteBuffer(uint64_t offset, const uint8_t* src, uint64_t length) {
    if (!Covers(offset, length)) throw ESFSError("TSFSHugeFile.WriteBuffer - Stream write error");
    if (length) std::memcpy(Writable(offset, length), src, length);
}

uint8_t* TSFSHugeFile::Writable(uint64_t offset, uint64_t length) {
    MarkChanged(offset, length);
    return bytes_.data() + offset;
}

void TSFSHugeFile::Resize(uint64_t size) {
    const uint64_t old = bytes_.size();
    bytes_.resize(size, 0);
    // Example: growing from 4000 to 9000 bytes marks offset 4000 with length 5000, which is blocks
    // 0 to 2 (8999 / 4096 = 2).
    if (size != old) MarkChanged(std::min(old, size), std::max(old, size) - std::min(old, size));
}

void TSFSHugeFile::Assign(std::vector<uint8_t> bytes) {
    bytes_ = std::move(bytes);
    isChanged_.clear();
    changed_.clear();
    tracking_ = false;
    cleanSize_ = 0;
}

void TSFSHugeFile::MarkClean() {
    // Clearing only the listed flags costs one step per changed block, not one per block of the
    // image.
    for (const uint64_t b : changed_)
        if (b < isChanged_.size()) isChanged_[b] = false;
    changed_.clear();
    cleanSize_ = bytes_.size();
    tracking_ = true;
}

void TSFSHugeFile::MarkChanged(uint64_t offset, uint64_t length) {
    if (!tracking_ || length == 0) return;
    // Example: offset 4095 with length 2 gives first 0 and last 1, so both blocks are marked.
    const uint64_t first = offset / kBlock, last = (offset + length - 1) / kBlock;
    if (isChanged_.size() <= last) isChanged_.resize(last + 1, false);
    for (uint64_t b = first; b <= last; ++b)
        if (!isChanged_[b]) {
            isChanged_[b] = true;
            changed_.push_back(b);
        }
}
