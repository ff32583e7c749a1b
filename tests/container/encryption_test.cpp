// The chained AES of pages and key blocks, password checks and entries with
// a password of their own.
#include "sfs_fixture.h"

#include "SfsCipher.h"
#include "SfsChecksum.h"
#include "SfsKeyBlock.h"

#include <cryptopp/aes.h>
#include <cryptopp/ripemd.h>

using namespace sfs;
using namespace sfstest;

namespace {

TEST(ContainerCipher, ChainingMatchesTheFormulaBlockByBlock) {
    // Reference: K = RIPEMD-256(key), F = E(K, FF..), C = E(P ^ F), F = C ^ F;
    // a partial block is P ^ E(K, F).
    const std::string keyString = std::string("master-key-bytes-with\0zero", 26);
    uint8_t key[32];
    // The AES-256 key is the 32-byte RIPEMD-256 digest of the key string. The feedback starts as
    // the encryption of sixteen 0xFF bytes.
    CryptoPP::RIPEMD256().CalculateDigest(key, reinterpret_cast<const uint8_t*>(keyString.data()), keyString.size());
    CryptoPP::AES::Encryption aes(key, 32);
    uint8_t f[16], ones[16];
    std::memset(ones, 0xFF, 16);
    aes.ProcessBlock(ones, f);
    const std::string plain = TestBytes(36, 1, false);  // two blocks and 4 bytes
    std::string expected = plain;
    // Each full block is XORed with the feedback and encrypted. The ciphertext is then XORed into
    // the feedback for the next block.
    for (int b = 0; b < 2; ++b) {
        uint8_t block[16];
        for (int i = 0; i < 16; ++i) block[i] = static_cast<uint8_t>(plain[b * 16 + i]) ^ f[i];
        aes.ProcessBlock(block);
        for (int i = 0; i < 16; ++i) {
            expected[b * 16 + i] = static_cast<char>(block[i]);
            f[i] ^= block[i];
        }
    }
    uint8_t s[16];
    aes.ProcessBlock(f, s);
    // The 4-byte tail after the last full block is XORed with the encryption of the current
    // feedback rather than encrypted itself.
    for (int i = 0; i < 4; ++i) expected[32 + i] = static_cast<char>(plain[32 + i] ^ s[i]);

    const TSFSCipher cipher(keyString);
    std::string data = plain;
    cipher.Encipher(reinterpret_cast<uint8_t*>(data.data()), data.size());
    EXPECT_EQ(data, expected);
    cipher.Decipher(reinterpret_cast<uint8_t*>(data.data()), data.size());
    EXPECT_EQ(data, plain);

    std::string twenty = plain.substr(0, 20);
    cipher.Encipher(reinterpret_cast<uint8_t*>(twenty.data()), 20);
    // Only the first block is compared. With 20 bytes, bytes 16 to 19 are a partial tail and
    // encipher differently than as part of a full block.
    EXPECT_EQ(twenty.substr(0, 16), expected.substr(0, 16));
    cipher.Decipher(reinterpret_cast<uint8_t*>(twenty.data()), 20);
    EXPECT_EQ(twenty, plain.substr(0, 20));
}

TEST(ContainerKeyBlock, PasswordChecksAgainstTheMasterKeyCrc) {
    MasterKey master{};
    // Byte i is i * 37 + 1 truncated to 8 bits.
    for (size_t i = 0; i < master.size(); ++i) master[i] = static_cast<uint8_t>(i * 37 + 1);
    master[5] = 0;  // a zero byte inside the key still belongs to it
    const KeyBlockBytes block = MakeKeyBlock("abc", master);
    EXPECT_EQ(GetU32(block.data() + keyblock::kMasterCrc), Crc16Arc(master.data(), 32));
    // Without a question, the bytes from the password copy up to the master CRC, and from the
    // password CRC to the end, are all zero.
    for (size_t o = keyblock::kPasswordCopy; o < kKeyBlockSize; ++o) {
        if (o < keyblock::kMasterCrc || o >= keyblock::kPasswordCrc) {
            EXPECT_EQ(block[o], 0) << o;
        }
    }
    std::string pageKey;
    EXPECT_TRUE(UnlockKeyBlock(block, "abc", pageKey));
    // The unlocked page key is the 32 master bytes followed by one zero byte, 33 bytes in all.
    EXPECT_EQ(pageKey, std::string(reinterpret_cast<const char*>(master.data()), 32) + std::string(1, '\0'));
    EXPECT_FALSE(UnlockKeyBlock(block, "abd", pageKey));

    const KeyBlockBytes withQuestion = MakeKeyBlock("abc", master, "Color?", "azul");
    std::string padded(32, '\0');
    padded.replace(0, 3, "abc");
    // The password CRC is taken over the password zero-padded to 32 bytes.
    EXPECT_EQ(GetU32(withQuestion.data() + keyblock::kPasswordCrc),
              Crc16Arc(reinterpret_cast<const uint8_t*>(padded.data()), 32));
    std::string question(reinterpret_cast<const char*>(withQuestion.data()) + keyblock::kQuestion, 100);
    // The question is stored enciphered with the default question key and is zero-terminated after
    // its text.
    TSFSCipher(kDefaultQuestionKey).Decipher(reinterpret_cast<uint8_t*>(question.data()), 100);
    EXPECT_EQ(question.substr(0, 7), std::string("Color?\0", 7));
}

TEST(ContainerKeyBlock, OverlongPasswordOrQuestionIsRefused) {
    const MasterKey master{};
    // 32 characters is the longest password accepted, and 100 the longest question.
    EXPECT_NO_THROW(MakeKeyBlock(std::string(32, 'p'), master));
    try {
        MakeKeyBlock(std::string(33, 'p'), master);
        ADD_FAILURE();
    } catch (const ESFSError& e) {
        EXPECT_STREQ(e.what(), "Password length should be shorter then 32");
    }
    try {
        MakeKeyBlock("p", master, std::string(101, 'q'), "a");
        ADD_FAILURE();
    } catch (const ESFSError& e) {
        EXPECT_STREQ(e.what(), "Question length should be shorter then 100");
    }
}

// Records each title and prompt it is asked with and hands out the answers first to last. Once
// none are left it returns false, which the container treats as a cancel.
class ScriptedQuery : public IPasswordQuery {
public:
    std::vector<std::string> answers;
    std::vector<std::string> titles;
    bool QueryPassword(const std::string& title, const std::string& prompt, std::string& password) override {
        titles.push_back(title + "|" + prompt);
        if (answers.empty()) return false;
        password = answers.front();
        answers.erase(answers.begin());
        return true;
    }
};

TEST(ContainerEntryPassword, OwnPasswordEnciphersItsPagesAndIsAskedFor) {
    auto fs = NewContainer();  // the container itself has no password
    WriteEntry(*fs, "secret.txt", "hidden words", 0, "own");
    WriteEntry(*fs, "plain.txt", "open words");
    const DirEntry& e = fs->Directory().Item(0);
    EXPECT_EQ(e.hasPassword, 1);
    const auto image = Image(*fs);
    // Byte 9 of a page header is 1 on the protected entry's data page and 0 on the other entry's.
    EXPECT_EQ(image[PageAt(6) + 9], 1);  // its data page: AES
    EXPECT_EQ(image[PageAt(8) + 9], 0);  // the other entry's data page

    EXPECT_EQ(ReadEntry(*fs, "secret.txt", "own"), "hidden words");
    ScriptedQuery query;
    fs->SetPasswordQuery(&query);
    query.answers = {"wrong", "own"};
    // The first answer is wrong, so the query is asked a second time, and the right answer unlocks
    // the entry.
    EXPECT_EQ(ReadEntry(*fs, "secret.txt"), "hidden words");
    ASSERT_EQ(query.titles.size(), 2u);
    EXPECT_EQ(query.titles[0], "Password for \"secret.txt\"|Enter password: ");
    query.answers.clear();
    // The given password is wrong and no answers are left, so the query returns false and the read
    // throws.
    EXPECT_THROW(ReadEntry(*fs, "secret.txt", "bad"), ESFSError);  // cancelled
    EXPECT_EQ(ReadEntry(*fs, "plain.txt"), "open words");
}

}  // namespace
