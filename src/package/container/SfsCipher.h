// AES-256 with the container's own block chaining, keyed by the RIPEMD-256
// digest of a key string. Every use starts from the same initial feedback,
// AES-encrypt(K, 16 x 0xFF): each page, each key-block field on its own.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

namespace sfs {

class TSFSCipher {
public:
    // The key is RIPEMD-256 of all bytes of keyString (zero bytes included).
    explicit TSFSCipher(std::string_view keyString);
    ~TSFSCipher();
    TSFSCipher(const TSFSCipher&) = delete;
    TSFSCipher& operator=(const TSFSCipher&) = delete;

    // In place. Full blocks are chained; a final partial block of n bytes is
    // XORed with the first n bytes of AES-encrypt(K, F).
    void Encipher(uint8_t* data, size_t length) const;
    void Decipher(uint8_t* data, size_t length) const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace sfs
