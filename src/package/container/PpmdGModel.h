// The PPMd variant G (PPMII) model: contexts of order 0..MaxOrder kept in a
// 12-byte-unit arena, secondary escape estimation, and the update that
// grows the context tree after each byte. Encoder and decoder drive the same
// model step for step, so both sides stay in lock step.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "PpmdGRangeCoder.h"
#include "PpmdGSubAllocator.h"

namespace ppmdg {

constexpr int kMinOrder = 2;
constexpr int kMaxOrder = 16;

// Records as they lie in the arena. A context with one symbol keeps that
// symbol's record in its own bytes 2..7 (over summFreq and stats).
struct __attribute__((packed, may_alias)) State {
    uint8_t symbol;
    uint8_t freq;
    uint32_t successor;
};
struct __attribute__((packed, may_alias)) Context {
    uint16_t numStats;
    uint16_t summFreq;
    uint32_t stats;
    uint32_t suffix;
};
static_assert(sizeof(State) == 6 && sizeof(Context) == 12);

// Secondary escape estimation cell for contexts with masked symbols.
struct SeeCell {
    uint16_t summ;
    uint8_t shift;
    uint8_t count;
};

class Model {
public:
    // REQUIRES: kMinOrder <= order <= kMaxOrder, 1 <= memoryMb <= 256.
    Model(int order, int memoryMb);

    // The coder bytes of `data` followed by the end mark.
    void Encode(const uint8_t* data, size_t size, std::vector<uint8_t>& out);

    // Decodes until the end mark or until more than `maxOutput` bytes would
    // be produced (then returns false with `out` holding maxOutput + 1
    // bytes). `consumed` is the number of coder bytes read. Throws
    // CorruptBlock for data no encoder produces.
    bool Decode(const uint8_t* data, size_t size, size_t maxOutput, std::vector<uint8_t>& out,
                size_t& consumed);

private:
    // Arena access; offsets are checked so a damaged model cannot reach
    // outside the arena.
    Context* Ctx(uint32_t offset) const {
        if (offset - SubAllocator::kHeapStart >= span_) throw CorruptBlock("model link outside the arena");
        return reinterpret_cast<Context*>(base_ + offset);
    }
    State* St(uint32_t offset) const { return reinterpret_cast<State*>(Ctx(offset)); }
    uint32_t Off(const void* p) const {
        return static_cast<uint32_t>(static_cast<const uint8_t*>(p) - base_);
    }
    static State* OneState(Context* c) { return reinterpret_cast<State*>(reinterpret_cast<uint8_t*>(c) + 2); }
    State* Stats(const Context* c) const { return St(c->stats); }
    Context* NewContext(State* parent, Context* suffix);

    void Restart();
    void ClearMask();
    void Rescale(Context* c);
    bool MakeRoot(unsigned skipCount, State* p1);
    bool TryUpdateModel();
    void UpdateModel();
    void AfterSymbol();
    SeeCell* SeeCellFor(Context* c, int diff);
    SeeCell* MakeEscFreq2(Context* c, int diff);
    State* FindSymbol(Context* c, unsigned symbol) const;
    uint16_t& BinSumm(Context* c);

    void Update1(Context* c, State* p);
    void Update2(Context* c, State* p);
    void EncodeBinSymbol(Context* c, int symbol);
    void EncodeSymbol1(Context* c, int symbol);
    void EncodeSymbol2(Context* c, int symbol);
    void DecodeBinSymbol(Context* c, RangeDecoder& rc);
    void DecodeSymbol1(Context* c, RangeDecoder& rc);
    void DecodeSymbol2(Context* c, RangeDecoder& rc);
    bool NextContext();

    SubAllocator alloc_;
    uint8_t* base_;
    uint32_t span_;
    int maxOrder_;

    Context* minContext_ = nullptr;
    Context* medContext_ = nullptr;
    uint32_t maxContext_ = 0;  // may be 0 for a moment, so kept as an offset
    State* foundState_ = nullptr;
    int numMasked_ = 0, initEsc_ = 0, orderFall_ = 0;
    uint8_t escCount_ = 0, prevSuccess_ = 0;
    uint8_t charMask_[256] = {};
    uint8_t ns2Indx_[256];
    uint8_t ns2BsIndx_[256];
    uint16_t binSumm_[128][16];
    SeeCell see2_[44][8] = {};

    // The interval the last coding step chose.
    uint32_t lowCount_ = 0, highCount_ = 0, scale_ = 0;
};

}  // namespace ppmdg
