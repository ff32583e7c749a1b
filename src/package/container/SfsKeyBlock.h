// The 172-byte key block of a container (header) or of an entry with a
// password of its own: the master key enciphered with the password, an
// optional password copy for recovery tools, and the CRCs that check them.
#pragma once

#include "SfsFormat.h"

#include <array>
#include <string>
#include <string_view>

namespace sfs {

namespace keyblock {
constexpr size_t kMasterKey = 0;     // 32 enciphered with the password
constexpr size_t kPasswordCopy = 32; // 32 enciphered with the answer, or zero
constexpr size_t kMasterCrc = 64;    // 4  CRC-16/ARC of the plain master key
constexpr size_t kPasswordCrc = 68;  // 4  CRC-16/ARC of the padded password, or zero
constexpr size_t kQuestion = 72;     // 100 enciphered with the question key, or zero
constexpr size_t kMasterKeySize = 32;
constexpr size_t kMaxPassword = 32;
constexpr size_t kMaxQuestion = 100;
}  // namespace keyblock

using MasterKey = std::array<uint8_t, keyblock::kMasterKeySize>;

// The fixed 17-character key that enciphers the password question. Only
// recovery tools read the question; it is a setting with this default.
constexpr std::string_view kDefaultQuestionKey = "TesvarSfsQuestion";

// REQUIRES: masterKey holds fresh random bytes.
// Throws ESFSError for a password over 32 or a question over 100 characters.
// Question and answer are used only when both are given.
KeyBlockBytes MakeKeyBlock(std::string_view password, const MasterKey& masterKey, std::string_view question = {},
                           std::string_view answer = {}, std::string_view questionKey = kDefaultQuestionKey);

// Deciphers the master key with the password; pageKeyString becomes the
// master key followed by one zero byte (33 bytes) whether or not the password
// is right. Returns whether the CRC of the master key matches.
bool UnlockKeyBlock(const KeyBlockBytes& block, std::string_view password, std::string& pageKeyString);

// 32 bytes from the system's cryptographic random source.
MasterKey RandomMasterKey();

}  // namespace sfs
