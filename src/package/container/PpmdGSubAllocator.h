// Memory of a PPMd variant G model: one fixed arena counted in 12-byte units,
// addressed by 32-bit offsets so that records keep the same size on every
// host. Where the model runs out of memory (and so restarts) depends on the
// exact carving, size classes and free lists below, which is why they are
// kept unit for unit.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>

namespace ppmdg {

class SubAllocator {
public:
    static constexpr uint32_t kUnitSize = 12;
    static constexpr int kIndexCount = 38;
    // Offsets below this are never handed out, so 0 can stand for "none".
    static constexpr uint32_t kHeapStart = kUnitSize;

    // REQUIRES: bytes is the model memory (MB x 2^20), at most 256 MB.
    explicit SubAllocator(uint32_t bytes);

    // Forgets every block: the arena is empty again, the reserve held back.
    void Reset();

    uint8_t* Base() const { return mem_.get(); }
    // Highest offset + 1 at which a whole context record may be read.
    uint32_t Limit() const { return limit_; }

    // Each returns 0 when the arena is exhausted.
    uint32_t AllocContext();
    uint32_t AllocUnits(uint32_t units);
    // Room for one more unit after `oldUnits`; may move the block.
    uint32_t ExpandUnits(uint32_t block, uint32_t oldUnits);
    uint32_t ShrinkUnits(uint32_t block, uint32_t oldUnits, uint32_t newUnits);
    void FreeUnits(uint32_t block, uint32_t units);

private:
    uint32_t ClassBytes(int index) const { return kUnitSize * indexToUnits_[index]; }
    int UnitsToIndex(uint32_t units) const { return unitsToIndex_[(units - 1) & 127]; }
    void InsertNode(uint32_t block, int index);
    uint32_t RemoveNode(int index);
    void SplitBlock(uint32_t block, int oldIndex, int newIndex);

    struct FreeDeleter {
        size_t size;
        void operator()(uint8_t* p) const;
    };
    std::unique_ptr<uint8_t[], FreeDeleter> mem_;
    uint32_t bytes_;
    uint32_t limit_;
    uint32_t loUnit_ = 0, hiUnit_ = 0, reserve_ = 0;
    uint32_t freeList_[kIndexCount] = {};
    uint8_t indexToUnits_[kIndexCount];
    uint8_t unitsToIndex_[128];
};

}  // namespace ppmdg
