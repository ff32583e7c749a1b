// Carry-less range coder of PPMd variant G blocks: 32-bit low and range with
// wrap-around, no bytes written at start, exactly four flushed at the end.
#pragma once

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <vector>

namespace ppmdg {

// A block that cannot be decoded: the coder ran past the stored bytes or
// the model reached a state no encoder produces.
class CorruptBlock : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

constexpr uint32_t kTop = 1u << 24;
constexpr uint32_t kBottom = 1u << 15;
// Binary contexts code out of 2^14 by shifting instead of dividing.
constexpr int kBinaryShift = 14;

class RangeEncoder {
public:
    explicit RangeEncoder(std::vector<uint8_t>& out) : out_(out) {}

    void Encode(uint32_t lo, uint32_t hi, uint32_t total) {
        range_ /= total;
        if (range_ == 0) throw std::runtime_error("range exhausted");
        low_ += lo * range_;
        range_ *= hi - lo;
    }
    void EncodeBinary(uint32_t lo, uint32_t hi) {
        range_ >>= kBinaryShift;
        low_ += lo * range_;
        range_ *= hi - lo;
    }
    void Normalize() {
        while ((low_ ^ (low_ + range_)) < kTop ||
               (range_ < kBottom && ((range_ = (0u - low_) & (kBottom - 1)), true))) {
            out_.push_back(static_cast<uint8_t>(low_ >> 24));
            range_ <<= 8;
            low_ <<= 8;
        }
    }
    void Flush() {
        for (int i = 0; i < 4; ++i) {
            out_.push_back(static_cast<uint8_t>(low_ >> 24));
            low_ <<= 8;
        }
    }

private:
    std::vector<uint8_t>& out_;
    uint32_t low_ = 0;
    uint32_t range_ = 0xFFFFFFFFu;
};

class RangeDecoder {
public:
    // Throws CorruptBlock when fewer than 4 bytes are given.
    RangeDecoder(const uint8_t* data, size_t size) : data_(data), size_(size) {
        for (int i = 0; i < 4; ++i) code_ = (code_ << 8) | NextByte();
    }

    // The decoder's position within `total`; may lie beyond it in a damaged
    // block, which the model reads as an escape.
    uint32_t Threshold(uint32_t total) {
        range_ /= total;
        if (range_ == 0) throw CorruptBlock("range exhausted");
        return (code_ - low_) / range_;
    }
    uint32_t ThresholdBinary() {
        range_ >>= kBinaryShift;
        if (range_ == 0) throw CorruptBlock("range exhausted");
        return (code_ - low_) / range_;
    }
    void Remove(uint32_t lo, uint32_t hi) {
        low_ += range_ * lo;
        range_ *= hi - lo;
    }
    void Normalize() {
        while ((low_ ^ (low_ + range_)) < kTop ||
               (range_ < kBottom && ((range_ = (0u - low_) & (kBottom - 1)), true))) {
            code_ = (code_ << 8) | NextByte();
            range_ <<= 8;
            low_ <<= 8;
        }
    }
    size_t Consumed() const { return pos_; }

private:
    uint32_t NextByte() {
        // The encoder's flush balances the four bytes read at start, so a
        // sound block is never read past its end.
        if (pos_ >= size_) throw CorruptBlock("coder ran past the block");
        return data_[pos_++];
    }

    const uint8_t* data_;
    size_t size_;
    size_t pos_ = 0;
    uint32_t low_ = 0;
    uint32_t code_ = 0;
    uint32_t range_ = 0xFFFFFFFFu;
};

}  // namespace ppmdg
