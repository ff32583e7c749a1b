/*
 * Builds and opens key blocks at the fixed offsets of keyblock. MakeKeyBlock stores the master key
 * enciphered with the password and the CRC of the plain key. When both a question and an answer
 * are given, it also stores the enciphered question and a password copy enciphered with the
 * answer. UnlockKeyBlock reverses only the master-key part.
 */
#include "SfsKeyBlock.h"

#include "SfsChecksum.h"
#include "SfsCipher.h"
#include "SfsCoding.h"
#include "SfsError.h"

#include <cryptopp/osrng.h>

#include <cstring>

namespace sfs {

using namespace keyblock;

KeyBlockBytes MakeKeyBlock(std::string_view password, const MasterKey& masterKey, std::string_view question,
                           std::string_view answer, std::string_view questionKey) {
    if (password.size() > kMaxPassword)
        throw ESFSError("Password length should be shorter then " + std::to_string(kMaxPassword));
    if (question.size() > kMaxQuestion)
        throw ESFSError("Question length should be shorter then " + std::to_string(kMaxQuestion));
    // Value-initialized to zeros, so the password copy is zero-padded to 32 bytes before its CRC,
    // and every field that is not used stays zero.
    KeyBlockBytes block{};
    PutU32(block.data() + kMasterCrc, Crc16Arc(masterKey.data(), masterKey.size()));
    std::memcpy(block.data() + kMasterKey, masterKey.data(), kMasterKeySize);
    TSFSCipher(password).Encipher(block.data() + kMasterKey, kMasterKeySize);
    if (!question.empty() && !answer.empty()) {
        std::memcpy(block.data() + kQuestion, question.data(), question.size());
        std::memcpy(block.data() + kPasswordCopy, password.data(), password.size());
        TSFSCipher(questionKey).Encipher(block.data() + kQuestion, kMaxQuestion);
        // The CRC covers all 32 bytes of the padded copy and is taken before the copy is
        // enciphered with the answer, so it matches the deciphered copy.
        PutU32(block.data() + kPasswordCrc, Crc16Arc(block.data() + kPasswordCopy, kMaxPassword));
        TSFSCipher(answer).Encipher(block.data() + kPasswordCopy, kMaxPassword);
    }
    return block;
}

bool UnlockKeyBlock(const KeyBlockBytes& block, std::string_view password, std::string& pageKeyString) {
    uint8_t master[kMasterKeySize];
    std::memcpy(master, block.data() + kMasterKey, kMasterKeySize);
    TSFSCipher(password).Decipher(master, kMasterKeySize);
    pageKeyString.assign(reinterpret_cast<const char*>(master), kMasterKeySize);
    pageKeyString.push_back('\0');
    // The stored value is a 16-bit CRC kept in a 4-byte field, so this is a 16-bit check of the
    // deciphered key.
    return Crc16Arc(master, kMasterKeySize) == GetU32(block.data() + kMasterCrc);
}

MasterKey RandomMasterKey() {
    MasterKey key{};
    CryptoPP::AutoSeededRandomPool pool;
    pool.GenerateBlock(key.data(), key.size());
    return key;
}

}  // namespace sfs
