// Coding one byte with the model: the binary path for contexts with one
// symbol, the first-try path for others, and the path through shorter
// contexts after escapes, where the symbols already seen are excluded.
#include "PpmdGModel.h"

namespace ppmdg {

namespace {
// A symbol whose count passes this after an update makes Rescale run on its context.
constexpr int kMaxFreq = 124;
constexpr int kPeriodBits = 7;
constexpr int kInterval = 1 << 7;
constexpr uint32_t kBinScale = 1u << 14;

// Escape estimates of a binary context's successors, by the binary cell.
constexpr uint8_t kExpEscape[16] = {25, 14, 9, 7, 5, 5, 4, 4, 4, 3, 3, 3, 2, 2, 2, 2};

// The cell's value divided by 128, rounded: a cell at 4096 gives (4096 + 32) >> 7 = 32.
int BinMean(uint16_t summ) { return (summ + (1 << (kPeriodBits - 2))) >> kPeriodBits; }

// The cell's estimate is reduced modulo 1024 while the running sum loses
// the whole value.
uint32_t PeekSeeMean(const SeeCell* s) {
    uint32_t r = static_cast<uint32_t>(s->summ >> s->shift) & 0x3FF;
    // A zero estimate becomes 1, so an escape always keeps some probability.
    return r + (r == 0);
}

uint32_t SeeMean(SeeCell* s) {
    uint32_t mean = PeekSeeMean(s);
    // Each use takes summ >> shift back out of the sum: summ 5120 with shift 4 returns 320 and
    // leaves 4800.
    s->summ = static_cast<uint16_t>(s->summ - (s->summ >> s->shift));
    return mean;
}

void SeeUpdate(SeeCell* s) {
    // Until shift reaches 7, each run of uses doubles the sum and lengthens the next run: at shift
    // 2 the count becomes 12 and shift 3.
    if (s->shift < kPeriodBits && --s->count == 0) {
        s->summ = static_cast<uint16_t>(s->summ + s->summ);
        s->count = static_cast<uint8_t>(3 << s->shift++);
    }
}

void CheckCodable(const Context* c) {
    // Damaged input can lead to a context with no symbols or more than a byte can name; such a
    // block is reported as corrupt instead of coded.
    if (c->numStats == 0 || c->numStats > 256) throw CorruptBlock("context without symbols");
}
}  // namespace

uint16_t& Model::BinSumm(Context* c) {
    const State* rs = OneState(c);
    const Context* suffix = Ctx(c->suffix);
    // Row by the lone symbol's count less one, column by whether the last symbol was coded on
    // first try plus ns2BsIndx_'s entry for the suffix's symbol count.
    return binSumm_[(rs->freq - 1) & 127][prevSuccess_ + ns2BsIndx_[(suffix->numStats - 1) & 255]];
}

void Model::EncodeBinSymbol(Context* c, int symbol) {
    State* rs = OneState(c);
    uint16_t& bs = BinSumm(c);
    // A hit codes [0, bs) of 16384 and raises the cell by 128 minus its mean: 4096 becomes 4192.
    if (rs->symbol == symbol) {
        foundState_ = rs;
        rs->freq += (rs->freq < 128);
        lowCount_ = 0;
        highCount_ = bs;
        bs = static_cast<uint16_t>(bs + kInterval - BinMean(bs));
        prevSuccess_ = 1;
    } else {
        // A miss codes [bs, 16384) and lowers the cell by its mean: 4096 becomes 4064; the lone
        // symbol is then masked for the shorter contexts.
        lowCount_ = bs;
        bs = static_cast<uint16_t>(bs - BinMean(bs));
        highCount_ = kBinScale;
        initEsc_ = kExpEscape[(bs >> 10) & 15];
        numMasked_ = 1;
        // Marking with the current escCount_ masks a symbol without clearing the table; raising
        // escCount_ in Update2 unmasks all of them at once.
        charMask_[rs->symbol] = escCount_;
        prevSuccess_ = 0;
        foundState_ = nullptr;
    }
}

// Each decoding step finds which symbol (or escape) the coder points at and
// replays it through the encoding step, so both sides update the model by
// the very same code.
void Model::DecodeBinSymbol(Context* c, RangeDecoder& rc) {
    const State* rs = OneState(c);
    const uint16_t bs = BinSumm(c);
    EncodeBinSymbol(c, rc.ThresholdBinary() < bs ? rs->symbol : -1);
}

void Model::Update1(Context* c, State* p) {
    foundState_ = p;
    p->freq += 4;
    c->summFreq += 4;
    // Moving a symbol ahead of a less frequent neighbour keeps frequent symbols early in the
    // table, where the coders' linear searches reach them sooner.
    if (p[0].freq > p[-1].freq) {
        State t = p[0];
        p[0] = p[-1];
        p[-1] = t;
        foundState_ = --p;
        if (p->freq > kMaxFreq) Rescale(c);
    }
}

void Model::Update2(Context* c, State* p) {
    foundState_ = p;
    p->freq += 4;
    c->summFreq += 4;
    if (p->freq > kMaxFreq) Rescale(c);
    ++escCount_;
}

void Model::EncodeSymbol1(Context* c, int symbol) {
    scale_ = c->summFreq;
    State* p = Stats(c);
    if (p->symbol == symbol) {
        highCount_ = p->freq;
        // First-try hits taking more than half the context's total count count as a success: freq
        // 25 of summFreq 40 gives 50 > 40.
        prevSuccess_ = (2 * highCount_ > scale_);
        foundState_ = p;
        p->freq += 4;
        c->summFreq += 4;
        if (p->freq > kMaxFreq) Rescale(c);
        lowCount_ = 0;
        return;
    }
    prevSuccess_ = 0;
    uint32_t lo = p->freq;
    int i = c->numStats - 1;
    while ((++p)->symbol != symbol) {
        lo += p->freq;
        if (--i == 0) {
            // Escape: every symbol of this context is excluded further down.
            lowCount_ = lo;
            highCount_ = scale_;
            numMasked_ = c->numStats;
            foundState_ = nullptr;
            for (State* q = Stats(c); q <= p; ++q) charMask_[q->symbol] = escCount_;
            return;
        }
    }
    lowCount_ = lo;
    highCount_ = lo + p->freq;
    Update1(c, p);
}

void Model::DecodeSymbol1(Context* c, RangeDecoder& rc) {
    scale_ = c->summFreq;
    // The decoder's count is matched against running sums of the counts; a count beyond all of
    // them is the escape, replayed as -1.
    const uint32_t count = rc.Threshold(scale_);
    State* p = Stats(c);
    uint32_t hi = p->freq;
    if (count < hi) {
        EncodeSymbol1(c, p->symbol);
        return;
    }
    for (int i = c->numStats - 1; i > 0; --i) {
        ++p;
        hi += p->freq;
        if (hi > count) {
            EncodeSymbol1(c, p->symbol);
            return;
        }
    }
    EncodeSymbol1(c, -1);
}

SeeCell* Model::SeeCellFor(Context* c, int diff) {
    // A context holding all 256 byte values has no cell; MakeEscFreq2 and DecodeSymbol2 then use
    // an escape weight of 1.
    if (c->numStats == 256) return nullptr;
    const Context* suffix = Ctx(c->suffix);
    SeeCell* s = &see2_[ns2Indx_[(diff - 1) & 255]][0];
    // Three yes/no tests pick one of eight cells: diff 3, a suffix of 10 symbols over this
    // context's 5, summFreq 40 and 2 masked give 1 + 2 + 0 = 3.
    return s + (diff < suffix->numStats - c->numStats) + 2 * (c->summFreq < 11 * c->numStats) +
           4 * (numMasked_ > diff);
}

SeeCell* Model::MakeEscFreq2(Context* c, int diff) {
    SeeCell* s = SeeCellFor(c, diff);
    if (s) {
        scale_ = SeeMean(s);
        return s;
    }
    // A context holding every symbol escapes with the fixed weight 1.
    scale_ = 1;
    return &see2_[43][0];
}

void Model::EncodeSymbol2(Context* c, int symbol) {
    // i is the number of symbols not yet excluded; zero or fewer means the masks and the context
    // disagree.
    int i = c->numStats - numMasked_;
    if (i <= 0 || c->numStats > 256) throw CorruptBlock("more symbols excluded than a context holds");
    SeeCell* see = MakeEscFreq2(c, i);
    State* p = Stats(c) - 1;
    State* const end = Stats(c) + c->numStats;
    uint32_t hi = 0;
    // Walks the unmasked symbols in table order, adding their counts and masking each one passed,
    // so an escape leaves the whole context masked.
    do {
        do {
            if (++p == end) throw CorruptBlock("excluded symbols missing from a context");
        } while (charMask_[p->symbol] == escCount_);
        hi += p->freq;
        if (p->symbol == symbol) {
            lowCount_ = hi - p->freq;
            highCount_ = hi;
            State* q = p;
            // After a match the remaining unmasked counts are still summed, as the total is the
            // coding scale: escape 3 with counts 4 then 8, coding the second, gives [4, 12) of 15.
            while (--i > 0) {
                do {
                    if (++q == end) throw CorruptBlock("excluded symbols missing from a context");
                } while (charMask_[q->symbol] == escCount_);
                hi += q->freq;
            }
            scale_ += hi;
            SeeUpdate(see);
            Update2(c, p);
            return;
        }
        charMask_[p->symbol] = escCount_;
    } while (--i > 0);
    lowCount_ = hi;
    scale_ += hi;
    highCount_ = scale_;
    see->summ = static_cast<uint16_t>(see->summ + scale_);
    numMasked_ = c->numStats;
}

void Model::DecodeSymbol2(Context* c, RangeDecoder& rc) {
    int n = c->numStats - numMasked_;
    if (n <= 0 || c->numStats > 256) throw CorruptBlock("more symbols excluded than a context holds");
    // The escape weight is only looked at here: the encoding step below,
    // which the decoded choice is replayed through, takes it for real.
    const SeeCell* see = SeeCellFor(c, n);
    // PeekSeeMean returns what SeeMean will, so the decoder splits the range exactly as the
    // replayed encoding step does.
    const uint32_t escape = see ? PeekSeeMean(see) : 1;
    State* ps[256];
    State* p = Stats(c) - 1;
    State* const end = Stats(c) + c->numStats;
    uint32_t hi = 0;
    for (int k = 0; k < n; ++k) {
        do {
            if (++p == end) throw CorruptBlock("excluded symbols missing from a context");
        } while (charMask_[p->symbol] == escCount_);
        hi += p->freq;
        ps[k] = p;
    }
    const uint32_t count = rc.Threshold(escape + hi);
    int symbol = -1;
    if (count < hi) {
        uint32_t acc = 0;
        for (int k = 0;; ++k) {
            acc += ps[k]->freq;
            if (acc > count) {
                symbol = ps[k]->symbol;
                break;
            }
        }
    }
    EncodeSymbol2(c, symbol);
}

// Climbs the suffix chain, counting each step in orderFall_, past contexts whose symbols are all
// already masked; false once the root, which has no suffix, is left without a match.
bool Model::NextContext() {
    do {
        ++orderFall_;
        if (!minContext_->suffix) return false;
        minContext_ = Ctx(minContext_->suffix);
    } while (minContext_->numStats == numMasked_);
    return true;
}

void Model::Encode(const uint8_t* data, size_t size, std::vector<uint8_t>& out) {
    RangeEncoder rc(out);
    Restart();
    for (size_t pos = 0;;) {
        // Past the end, a symbol no context holds: escaping out of order 0
        // is the end mark.
        const int symbol = pos < size ? data[pos++] : -1;
        Context* c = minContext_;
        CheckCodable(c);
        if (c->numStats != 1) {
            EncodeSymbol1(c, symbol);
            rc.Encode(lowCount_, highCount_, scale_);
        } else {
            EncodeBinSymbol(c, symbol);
            rc.EncodeBinary(lowCount_, highCount_);
        }
        while (!foundState_) {
            rc.Normalize();
            if (!NextContext()) {
                rc.Flush();
                return;
            }
            EncodeSymbol2(minContext_, symbol);
            rc.Encode(lowCount_, highCount_, scale_);
        }
        AfterSymbol();
        rc.Normalize();
    }
}

bool Model::Decode(const uint8_t* data, size_t size, size_t maxOutput, std::vector<uint8_t>& out,
                   size_t& consumed) {
    RangeDecoder rc(data, size);
    Restart();
    for (;;) {
        Context* c = minContext_;
        CheckCodable(c);
        if (c->numStats != 1)
            DecodeSymbol1(c, rc);
        else
            DecodeBinSymbol(c, rc);
        rc.Remove(lowCount_, highCount_);
        while (!foundState_) {
            rc.Normalize();
            if (!NextContext()) {
                // Decoding ends where the encoder's end mark does; consumed lets DecodeBlock treat
                // trailing bytes as damage.
                consumed = rc.Consumed();
                return true;
            }
            DecodeSymbol2(minContext_, rc);
            rc.Remove(lowCount_, highCount_);
        }
        out.push_back(foundState_->symbol);
        // Stops one byte past maxOutput, so a block longer than expected costs at most that much
        // memory.
        if (out.size() > maxOutput) {
            consumed = rc.Consumed();
            return false;
        }
        AfterSymbol();
        rc.Normalize();
    }
}

}  // namespace ppmdg
