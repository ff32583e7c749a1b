/*
 * Implements the container cipher on Crypto++ AES. The constructor derives a 32-byte key from
 * RIPEMD-256 of the key string, keys both directions with it, and stores the initial feedback.
 * Encipher and Decipher restart from that feedback on every call, so each buffer is its own chain.
 * A partial tail is a keystream XOR made with the encryption direction in both.
 */
#include "SfsCipher.h"

#include <cryptopp/aes.h>
#include <cryptopp/ripemd.h>

#include <cstring>
#include <vector>

namespace sfs {

namespace {
constexpr size_t kBlock = 16;

inline void XorInto(uint8_t* dst, const uint8_t* src, size_t n) {
    for (size_t i = 0; i < n; ++i) dst[i] ^= src[i];
}
}  // namespace

struct TSFSCipher::Impl {
    CryptoPP::AES::Encryption encryption;
    CryptoPP::AES::Decryption decryption;
    std::array<uint8_t, kBlock> initialFeedback{};
};

TSFSCipher::TSFSCipher(std::string_view keyString) : impl_(std::make_unique<Impl>()) {
    uint8_t key[CryptoPP::RIPEMD256::DIGESTSIZE];
    CryptoPP::RIPEMD256().CalculateDigest(key, reinterpret_cast<const uint8_t*>(keyString.data()), keyString.size());
    impl_->encryption.SetKey(key, sizeof key);
    impl_->decryption.SetKey(key, sizeof key);
    uint8_t ones[kBlock];
    std::memset(ones, 0xFF, sizeof ones);
    impl_->encryption.ProcessBlock(ones, impl_->initialFeedback.data());
}

TSFSCipher::~TSFSCipher() = default;

void TSFSCipher::Encipher(uint8_t* data, size_t length) const {
    uint8_t f[kBlock];
    std::memcpy(f, impl_->initialFeedback.data(), kBlock);
    size_t pos = 0;
    for (; pos + kBlock <= length; pos += kBlock) {
        uint8_t* block = data + pos;
        XorInto(block, f, kBlock);
        impl_->encryption.ProcessBlock(block);
        // Because the next feedback depends only on ciphertext and the previous feedback, Decipher
        // can rebuild every feedback value before decrypting anything.
        XorInto(f, block, kBlock);  // F = C xor F
    }
    if (pos < length) {
        uint8_t s[kBlock];
        impl_->encryption.ProcessBlock(f, s);
        XorInto(data + pos, s, length - pos);
    }
}

void TSFSCipher::Decipher(uint8_t* data, size_t length) const {
    const size_t full = length / kBlock * kBlock;
    // Every feedback value follows from the ciphertext alone, so all full
    // blocks are deciphered in one parallel call.
    std::vector<uint8_t> feedback(full + kBlock);
    std::memcpy(feedback.data(), impl_->initialFeedback.data(), kBlock);
    // This loop must run before the decryption overwrites data, since each next feedback is read
    // from the ciphertext still in place. Afterwards feedback holds F0 to Fn, where n is full/16.
    for (size_t pos = 0; pos < full; pos += kBlock) {
        uint8_t* next = feedback.data() + pos + kBlock;
        for (size_t i = 0; i < kBlock; ++i) next[i] = data[pos + i] ^ feedback[pos + i];
    }
    // The xorBlocks argument is applied after the AES decryption, so block i comes out as D(Ci)
    // xor Fi.
    if (full > 0)
        impl_->decryption.AdvancedProcessBlocks(data, feedback.data(), data, full,
                                                CryptoPP::BlockTransformation::BT_AllowParallel);
    if (full < length) {
        uint8_t s[kBlock];
        impl_->encryption.ProcessBlock(feedback.data() + full, s);
        XorInto(data + full, s, length - full);
    }
}

}  // namespace sfs
