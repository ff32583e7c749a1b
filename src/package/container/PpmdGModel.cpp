/*
 * Builds and updates the PPMd variant G context tree that the range-coded encoder and decoder
 * share. Restart lays out a fresh tree in the arena. After each coded byte, AfterSymbol either
 * steps straight to the found state's successor or calls UpdateModel. UpdateModel adds the byte to
 * every context that escaped, between medContext_ and minContext_, and turns placeholder contexts
 * into real ones through MakeRoot; it restarts the whole model when the arena runs out. Every link
 * is a 32-bit offset resolved through Ctx/St, and a structure no encoder could produce raises
 * CorruptBlock instead of being followed.
 */
#include "PpmdGModel.h"

#include <utility>

namespace ppmdg {

namespace {
// Frequency ceiling for symbol counts. TryUpdateModel derives its thresholds from it: 124/4 = 31,
// 7*124/8 = 108, 124/4 - 1 = 30 and 124 - 4 = 120.
constexpr int kMaxFreq = 124;
constexpr int kPeriodBits = 7;
constexpr int kInterval = 1 << 7;
// Binary escape estimates are kept on a 2^14 scale, matching the 14-bit shift the range coder uses
// for binary contexts.
constexpr int kBinScale = 1 << 14;

// Initial escape estimates of binary contexts, one per column of the table.
constexpr uint16_t kInitBinEsc[16] = {0x3CDD, 0x1F3F, 0x59BF, 0x48F3, 0x5FFB, 0x5545, 0x63D1, 0x5D9D,
                                      0x64A1, 0x5ABC, 0x6632, 0x6051, 0x68F6, 0x549B, 0x6BCA, 0x3AB0};

// Swaps whole 6-byte records, successor included, so a symbol keeps its link when it is reordered.
void SwapStates(State& a, State& b) {
    State t = a;
    a = b;
    b = t;
}
}  // namespace

// span_ is the number of bytes from kHeapStart up to the allocator's limit, and Ctx rejects any
// offset outside that window. The tables bucket symbol counts: ns2BsIndx_ maps 0..5 to 0,2,..,10,
// 6..49 to 12 and larger counts to 14. ns2Indx_ is exact for 0..3 and then groups counts in steps
// of 2, 4 and 8, so 255 maps to 16 + (211>>3) = 42.
Model::Model(int order, int memoryMb)
    : alloc_(static_cast<uint32_t>(memoryMb) << 20),
      base_(alloc_.Base()),
      span_(alloc_.Limit() - SubAllocator::kHeapStart),
      maxOrder_(order) {
    int i = 0;
    for (; i < 6; ++i) ns2BsIndx_[i] = static_cast<uint8_t>(2 * i);
    for (; i < 50; ++i) ns2BsIndx_[i] = 12;
    for (; i < 256; ++i) ns2BsIndx_[i] = 14;
    for (i = 0; i < 4; ++i) ns2Indx_[i] = static_cast<uint8_t>(i);
    for (; i < 4 + 8; ++i) ns2Indx_[i] = static_cast<uint8_t>(4 + ((i - 4) >> 1));
    for (; i < 4 + 8 + 32; ++i) ns2Indx_[i] = static_cast<uint8_t>(4 + 4 + ((i - 4 - 8) >> 2));
    for (; i < 256; ++i) ns2Indx_[i] = static_cast<uint8_t>(4 + 4 + 8 + ((i - 4 - 8 - 32) >> 3));
}

// Takes one 12-byte unit from the allocator's top end and links it as parent's successor. Only
// numStats and suffix are set, because bytes 2..7 hold the single state, which the caller writes
// next. Returns null without touching parent when memory is gone.
Context* Model::NewContext(State* parent, Context* suffix) {
    uint32_t offset = alloc_.AllocContext();
    if (!offset) return nullptr;
    Context* c = Ctx(offset);
    c->numStats = 1;
    c->suffix = Off(suffix);
    parent->successor = offset;
    return c;
}

void Model::ClearMask() {
    escCount_ = 1;
    std::memset(charMask_, 0, sizeof charMask_);
}

// The model as it is before the first byte and after every restart: order 0
// holds all 256 symbols once, and a chain of contexts continues it with the
// byte 0x00 up to the maximum order, as if the data followed zero bytes.
void Model::Restart() {
    // Drops every block; all previous offsets become meaningless.
    alloc_.Reset();
    Context* root = Ctx(alloc_.AllocContext());
    root->suffix = 0;
    root->numStats = 256;
    // Each of the 256 symbols counts 1, plus 1 for the escape.
    root->summFreq = 256 + 1;
    // 256 six-byte states fill 1536 bytes, which is 128 units of 12.
    root->stats = alloc_.AllocUnits(256 / 2);
    State* s = Stats(root);
    for (int i = 0; i < 256; ++i) {
        s[i].symbol = static_cast<uint8_t>(i);
        s[i].freq = 1;
        s[i].successor = 0;
    }
    prevSuccess_ = 0;
    State* p = s;
    Context* c = root;
    orderFall_ = 1;
    // Builds orders 1..maxOrder_, each holding symbol 0, with its predecessor's state linked to
    // it. For maxOrder_ 2: root's state 0 leads to c1, c1's state 0 leads to c2, and c2 is the
    // deepest.
    for (int i = 1;; ++i) {
        c = NewContext(p, c);
        if (i == maxOrder_) break;
        p = OneState(c);
        p->symbol = 0;
        p->freq = 1;
    }
    // A count of 0 marks the deepest context as a placeholder with no real statistics yet.
    c->numStats = 0;
    maxContext_ = Off(c);
    // Coding starts one order below the placeholder.
    minContext_ = medContext_ = Ctx(c->suffix);

    for (int i = 0; i < 128; ++i)
        for (int k = 0; k < 16; ++k)
            binSumm_[i][k] = static_cast<uint16_t>(kBinScale - kInitBinEsc[k] / (i + 2));
    for (int i = 0; i < 43; ++i)
        for (int k = 0; k < 8; ++k) {
            see2_[i][k].shift = kPeriodBits - 4;
            // Row i starts at (4i+10) << 3, so row 0 holds 80, with a count of 3.
            see2_[i][k].summ = static_cast<uint16_t>((4 * i + 10) << see2_[i][k].shift);
            see2_[i][k].count = 3;
        }
    // The cell of contexts holding every symbol: escape weight fixed at 1.
    see2_[43][0].shift = kPeriodBits;
    ClearMask();
}

// Linear scan over the context's records. The n <= 256 bound keeps a damaged count from scanning
// past any table. A count of 0 scans nothing, so it throws as well.
State* Model::FindSymbol(Context* c, unsigned symbol) const {
    State* p = Stats(c);
    for (unsigned n = c->numStats; n > 0 && n <= 256; --n, ++p)
        if (p->symbol == symbol) return p;
    throw CorruptBlock("symbol missing from a shorter context");
}

// Halves every count, rounding up when orderFall_ is non-zero and down otherwise, and re-sorts the
// records in descending order. Records that fall to 0 are dropped, the escape weight is halved the
// same way, and the table shrinks. If one record survives, the context switches to single-state
// form.
void Model::Rescale(Context* c) {
    int oldNs = c->numStats, i = c->numStats - 1;
    State* stats = Stats(c);
    State* p;
    // The symbol just coded moves to the front.
    for (p = foundState_; p != stats; --p) SwapStates(p[0], p[-1]);
    stats->freq += 4;
    c->summFreq += 4;
    // Escape weight: whatever summFreq holds beyond the symbol counts; each halved count is
    // subtracted in the loop below.
    int escFreq = c->summFreq - p->freq;
    int adder = (orderFall_ != 0);
    c->summFreq = (p->freq = static_cast<uint8_t>((p->freq + adder) >> 1));
    do {
        escFreq -= (++p)->freq;
        c->summFreq += (p->freq = static_cast<uint8_t>((p->freq + adder) >> 1));
        // Insertion step that keeps the records sorted by falling count.
        if (p[0].freq > p[-1].freq) {
            State tmp = *p;
            State* q = p;
            do {
                q[0] = q[-1];
            } while (--q != stats && tmp.freq > q[-1].freq);
            *q = tmp;
        }
    } while (--i > 0);
    // Because of the sort, zero counts can only sit at the tail; i becomes the number of such
    // records.
    if (p->freq == 0) {
        do {
            ++i;
        } while ((--p)->freq == 0);
        escFreq += i;
        if ((c->numStats -= static_cast<uint16_t>(i)) == 1) {
            State tmp = *stats;
            do {
                // freq -= freq>>1 halves rounding up. With an escape weight of 5 the loop runs
                // twice (5→2→1), so freq 8 becomes 2.
                tmp.freq -= (tmp.freq >> 1);
                escFreq >>= 1;
            } while (escFreq > 1);
            // Two states share a unit, so a table of oldNs states spans (oldNs+1)>>1 units.
            alloc_.FreeUnits(c->stats, (oldNs + 1) >> 1);
            *(foundState_ = OneState(c)) = tmp;
            return;
        }
    }
    // Adds back the escape weight halved with rounding up, for example 5 becomes 3.
    c->summFreq += (escFreq -= (escFreq >> 1));
    int n0 = (oldNs + 1) >> 1, n1 = (c->numStats + 1) >> 1;
    if (n0 != n1) c->stats = alloc_.ShrinkUnits(c->stats, n0, n1);
    // The first record is not necessarily the symbol just coded, since the sort may have moved it
    // down.
    foundState_ = Stats(c);
}

// Gives the contexts between the one where the symbol was found and the
// deepest one a context for the symbol just coded, each continuing with the
// symbol that followed last time. Returns false when memory runs out.
bool Model::MakeRoot(unsigned skipCount, State* p1) {
    // skipCount 0 also gives foundState_ itself a new context, 2 starts one suffix higher, and p1
    // is a state already located in the first suffix. The walk climbs suffixes while each state
    // still points at the same placeholder (upBranch); the first one that points elsewhere
    // supplies the suffix for the new chain.
    Context* pc = minContext_;
    const uint32_t upBranchOff = foundState_->successor;
    Context* upBranch = Ctx(upBranchOff);
    const unsigned symbol = foundState_->symbol;
    State* ps[kMaxOrder + 2];
    int n = 0;
    bool walk = true;
    if (skipCount == 0) {
        ps[n++] = foundState_;
        walk = pc->suffix != 0;
    } else if (skipCount == 2) {
        pc = Ctx(pc->suffix);
    }
    if (walk) {
        State* p = nullptr;
        if (p1) {
            p = p1;
            pc = Ctx(pc->suffix);
        }
        for (;;) {
            if (!p) {
                pc = Ctx(pc->suffix);
                p = pc->numStats != 1 ? FindSymbol(pc, symbol) : OneState(pc);
            }
            if (p->successor != upBranchOff) {
                pc = Ctx(p->successor);
                break;
            }
            // ps holds kMaxOrder+2 entries, so a longer chain can only come from a damaged model.
            if (n > kMaxOrder) throw CorruptBlock("context chain longer than the order");
            ps[n++] = p;
            if (!pc->suffix) break;
            p = nullptr;
        }
    }
    State* up = OneState(upBranch);
    if (pc->numStats != 1) {
        State* q = FindSymbol(pc, up->symbol);
        uint32_t cf = q->freq - 1u;
        uint32_t s0 = pc->summFreq - pc->numStats - cf;
        // s0 is the divisor below; this rejects a zero divisor before it is used.
        if (2 * cf > s0 && 2 * s0 == 0) throw CorruptBlock("empty escape weight");
        // A weak symbol gets 1 or 2. Otherwise the count comes from cf relative to the escape
        // weight: cf = 10, s0 = 4 gives (20+12-1)/8 = 3, so freq 4.
        up->freq =
            static_cast<uint8_t>(1 + ((2 * cf <= s0) ? (5 * cf > s0) : ((2 * cf + 3 * s0 - 1) / (2 * s0))));
    } else {
        up->freq = OneState(pc)->freq;
    }
    // ps was filled from the deepest state upward, so contexts are created shortest first and each
    // becomes the next one's suffix.
    while (n > 0) {
        pc = NewContext(ps[--n], pc);
        if (!pc) return false;
        *OneState(pc) = *up;
    }
    // At full order the placeholder itself becomes a real one-state context under the new chain.
    if (!orderFall_) {
        upBranch->numStats = 1;
        upBranch->suffix = Off(pc);
    }
    return true;
}

bool Model::TryUpdateModel() {
    // A copy, because the loop and MakeRoot below may move or rewrite the record foundState_
    // points to.
    const State fs = *foundState_;
    State* p1 = nullptr;
    unsigned skipCount = 0;
    // Rarely seen symbols also gain weight in the next shorter context: +2 up to 108, or +1 up to
    // 32 in a single-state context. A record at least as heavy as its predecessor moves one place
    // forward.
    if (fs.freq < kMaxFreq / 4 && minContext_->suffix) {
        Context* pc = Ctx(minContext_->suffix);
        if (pc->numStats != 1) {
            p1 = Stats(pc);
            if (p1->symbol != fs.symbol) {
                p1 = FindSymbol(pc, fs.symbol);
                if (p1[0].freq >= p1[-1].freq) {
                    SwapStates(p1[0], p1[-1]);
                    --p1;
                }
            }
            if (p1->freq < 7 * kMaxFreq / 8) {
                p1->freq += 2;
                pc->summFreq += 2;
            }
        } else {
            p1 = OneState(pc);
            p1->freq += (p1->freq < 32);
        }
    }
    uint32_t successor;
    if (orderFall_ == 0) {
        if (!MakeRoot(2, nullptr)) return false;
        minContext_ = medContext_ = Ctx(fs.successor);
        return true;
    } else if (--orderFall_ == 0) {
        successor = fs.successor;
        skipCount = 1;
    } else {
        successor = alloc_.AllocContext();
        if (!successor) return false;
        Ctx(successor)->numStats = 0;
    }
    Context* maxContext = Ctx(maxContext_);
    if (!maxContext->numStats) {
        // The deepest context is still a placeholder: it records the byte
        // that followed it, to be turned into a real context later.
        OneState(maxContext)->symbol = fs.symbol;
        OneState(maxContext)->successor = successor;
    }
    // ns and s0 describe minContext_, where the symbol was found; they scale the count given to
    // the symbol in each context that escaped.
    const uint32_t ns = minContext_->numStats;
    const uint32_t s0 = minContext_->summFreq - ns - (fs.freq - 1u);
    for (Context* pc = medContext_; pc != minContext_; pc = Ctx(pc->suffix)) {
        uint32_t ns1 = pc->numStats;
        if (ns1 > 255) throw CorruptBlock("symbol added to a full context");
        if (ns1 != 1) {
            // An even count means the last unit is full, so the table must grow by one unit and
            // may move.
            if ((ns1 & 1) == 0) {
                pc->stats = alloc_.ExpandUnits(pc->stats, ns1 >> 1);
                if (!pc->stats) return false;
            }
            // Example: ns1 = 2 and ns = 10 add 1, plus 2 more if summFreq <= 16.
            pc->summFreq += (2 * ns1 < ns) + 2 * ((4 * ns1 <= ns) & (pc->summFreq <= 8 * ns1));
        } else {
            // A single-state context gets a one-unit table. Its old state is copied in and its
            // count doubled, or capped at 120 from 30 upward.
            uint32_t po = alloc_.AllocUnits(1);
            if (!po) return false;
            State* p = St(po);
            *p = *OneState(pc);
            pc->stats = po;
            if (p->freq < kMaxFreq / 4 - 1)
                p->freq += p->freq;
            else
                p->freq = kMaxFreq - 4;
            pc->summFreq = static_cast<uint16_t>(p->freq + initEsc_ + (ns > 3));
        }
        // Example: fs.freq 5, summFreq 20, s0 30: cf = 260 and sf = 50. Since 260 < 300, the count
        // is 1+1+1 = 3 and summFreq grows by 3.
        uint32_t cf = 2u * fs.freq * (pc->summFreq + 6u);
        uint32_t sf = s0 + pc->summFreq;
        if (cf < 6 * sf) {
            cf = 1 + (cf > sf) + (cf >= 4 * sf);
            pc->summFreq += 3;
        } else {
            cf = 4 + (cf >= 9 * sf) + (cf >= 12 * sf) + (cf >= 15 * sf);
            pc->summFreq += static_cast<uint16_t>(cf);
        }
        // Appended after the last record; the table was grown above when needed.
        State* p = Stats(pc) + ns1;
        p->successor = successor;
        p->symbol = fs.symbol;
        p->freq = static_cast<uint8_t>(cf);
        pc->numStats = static_cast<uint16_t>(++ns1);
    }
    if (fs.successor) {
        if (!Ctx(fs.successor)->numStats && !MakeRoot(skipCount, p1)) return false;
        // Read through foundState_ rather than fs, because MakeRoot with skipCount 0 relinks
        // foundState_ to the new context.
        minContext_ = Ctx(foundState_->successor);
    } else {
        foundState_->successor = successor;
        ++orderFall_;
    }
    medContext_ = minContext_;
    maxContext_ = successor;
    return true;
}

void Model::UpdateModel() {
    if (!TryUpdateModel()) {
        // Out of memory: start afresh. The byte has been coded already; the
        // next one is coded by the new model.
        Restart();
        escCount_ = 0;
    }
}

void Model::AfterSymbol() {
    // Fast path: at full order, with a real successor, the model only moves down one order and
    // nothing is updated.
    if (!orderFall_ && Ctx(foundState_->successor)->numStats) {
        minContext_ = medContext_ = Ctx(foundState_->successor);
    } else {
        UpdateModel();
        if (escCount_ == 0) ClearMask();
    }
}

}  // namespace ppmdg
