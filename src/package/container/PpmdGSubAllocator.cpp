#include "PpmdGSubAllocator.h"

#include <cstdlib>
#include <new>

#if defined(__unix__)
#include <sys/mman.h>
#endif

namespace ppmdg {

namespace {
// Units held back for the moment the two ends of the arena meet.
constexpr uint32_t kReserveBlocks = 128;
constexpr uint32_t kReserveBlockUnits = 128;
// Slack after the arena so that a scan of up to 256 symbol records starting
// at any valid offset stays inside the allocation even in a damaged model.
constexpr uint32_t kTailSlack = 256 * 6 + 64;

uint32_t Read32(const uint8_t* p) {
    uint32_t v;
    std::memcpy(&v, p, 4);
    return v;
}
void Write32(uint8_t* p, uint32_t v) { std::memcpy(p, &v, 4); }
}  // namespace

// The arena comes straight from the system as zero pages that are only
// mapped when touched, so a 50 MB model costs what the data really uses;
// a heap allocation of that size may be cleared byte by byte instead.
void SubAllocator::FreeDeleter::operator()(uint8_t* p) const {
#if defined(__unix__)
    munmap(p, size);
#else
    std::free(p);
#endif
}

SubAllocator::SubAllocator(uint32_t bytes)
    : mem_(nullptr, FreeDeleter{kHeapStart + bytes + kTailSlack}), bytes_(bytes) {
    const size_t total = mem_.get_deleter().size;
#if defined(__unix__)
    void* p = mmap(nullptr, total, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (p == MAP_FAILED) throw std::bad_alloc();
    mem_.reset(static_cast<uint8_t*>(p));
#else
    mem_.reset(static_cast<uint8_t*>(std::calloc(total, 1)));
    if (!mem_) throw std::bad_alloc();
#endif
    limit_ = kHeapStart + bytes;

    // Size classes: 1-4 units in steps of 1, then steps of 2, 3 and 4 up to
    // 128 units.
    int i = 0;
    uint32_t k = 1;
    for (; i < 4; ++i, k += 1) indexToUnits_[i] = static_cast<uint8_t>(k);
    for (++k; i < 8; ++i, k += 2) indexToUnits_[i] = static_cast<uint8_t>(k);
    for (++k; i < 12; ++i, k += 3) indexToUnits_[i] = static_cast<uint8_t>(k);
    for (++k; i < kIndexCount; ++i, k += 4) indexToUnits_[i] = static_cast<uint8_t>(k);
    i = 0;
    for (k = 0; k < 128; ++k) {
        i += (indexToUnits_[i] < k + 1);
        unitsToIndex_[k] = static_cast<uint8_t>(i);
    }
    Reset();
}

void SubAllocator::Reset() {
    std::memset(freeList_, 0, sizeof freeList_);
    loUnit_ = kHeapStart;
    hiUnit_ = kHeapStart + kUnitSize * (bytes_ / kUnitSize);
    reserve_ = loUnit_;
    loUnit_ += kReserveBlocks * kReserveBlockUnits * kUnitSize;
    if (loUnit_ > hiUnit_) loUnit_ = hiUnit_;  // arena smaller than the reserve
}

void SubAllocator::InsertNode(uint32_t block, int index) {
    Write32(mem_.get() + block, freeList_[index]);
    freeList_[index] = block;
}

uint32_t SubAllocator::RemoveNode(int index) {
    uint32_t block = freeList_[index];
    freeList_[index] = Read32(mem_.get() + block);
    return block;
}

void SubAllocator::SplitBlock(uint32_t block, int oldIndex, int newIndex) {
    uint32_t diff = indexToUnits_[oldIndex] - indexToUnits_[newIndex];
    uint32_t p = block + ClassBytes(newIndex);
    int i = UnitsToIndex(diff);
    if (indexToUnits_[i] != diff) {
        // The rest is no class size: give back the largest class below it,
        // then the leftover.
        --i;
        InsertNode(p, i);
        p += ClassBytes(i);
        diff -= indexToUnits_[i];
    }
    InsertNode(p, UnitsToIndex(diff));
}

uint32_t SubAllocator::AllocUnits(uint32_t units) {
    int index = UnitsToIndex(units);
    if (freeList_[index]) return RemoveNode(index);
    uint32_t block = loUnit_;
    if (hiUnit_ - loUnit_ >= ClassBytes(index)) {
        loUnit_ += ClassBytes(index);
        return block;
    }
    if (reserve_) {
        for (uint32_t i = 0; i < kReserveBlocks; ++i) {
            InsertNode(reserve_, kIndexCount - 1);
            reserve_ += kReserveBlockUnits * kUnitSize;
        }
        reserve_ = 0;
    }
    // Only a strictly larger class may serve the request now.
    int i = index;
    do {
        if (++i == kIndexCount) return 0;
    } while (!freeList_[i]);
    block = RemoveNode(i);
    SplitBlock(block, i, index);
    return block;
}

uint32_t SubAllocator::AllocContext() {
    if (hiUnit_ != loUnit_) return hiUnit_ -= kUnitSize;
    return AllocUnits(1);
}

uint32_t SubAllocator::ExpandUnits(uint32_t block, uint32_t oldUnits) {
    int i0 = UnitsToIndex(oldUnits), i1 = UnitsToIndex(oldUnits + 1);
    if (i0 == i1) return block;
    uint32_t moved = AllocUnits(oldUnits + 1);
    if (moved) {
        std::memcpy(mem_.get() + moved, mem_.get() + block, ClassBytes(i0));
        InsertNode(block, i0);
    }
    return moved;
}

uint32_t SubAllocator::ShrinkUnits(uint32_t block, uint32_t oldUnits, uint32_t newUnits) {
    int i0 = UnitsToIndex(oldUnits), i1 = UnitsToIndex(newUnits);
    if (i0 == i1) return block;
    if (freeList_[i1]) {
        uint32_t moved = RemoveNode(i1);
        std::memcpy(mem_.get() + moved, mem_.get() + block, ClassBytes(i1));
        InsertNode(block, i0);
        return moved;
    }
    SplitBlock(block, i0, i1);
    return block;
}

void SubAllocator::FreeUnits(uint32_t block, uint32_t units) { InsertNode(block, UnitsToIndex(units)); }

}  // namespace ppmdg
