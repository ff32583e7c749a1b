// PPMd variant G blocks against the reference vectors in tests/data/ppmd-g:
// every block decodes to its input and every input encodes to exactly its
// block.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "PpmdGBlock.h"
#include "SfsChecksum.h"
#include "SfsCompressedFormat.h"
#include "TestPaths.h"
#include "sfs_fixture.h"

namespace {

using ppmdg::DecodeStatus;
using ppmdg::Parameters;

// Checks the PPMd variant G codec against stored reference vectors and then through container
// entries. ReferenceBlock is parameterised over every input crossed with every ParameterSet; SetUp
// loads the input and its matching stem.name.ppmdg block, and the two tests require a byte-exact
// decode and a byte-exact encode. Other tests damage blocks, change the arena size, round-trip
// synthetic data, and check how compression types map to parameters. The entry tests wrap blocks
// in container entries, including hand-built ones from EntryWithBlock, to check both read-back and
// the exact read error messages. Vectors resolves the ppmd-g folder under the repository's test
// data.
std::filesystem::path Vectors() { return testsupport::RepoTestData() / "ppmd-g"; }

// A missing vector throws (the test fails naming the file); the tests below
// index into the vectors and would otherwise read past an empty one.
std::vector<uint8_t> ReadVector(const std::string& name) {
    std::string bytes = testsupport::ReadFixture(Vectors() / name);
    return std::vector<uint8_t>(bytes.begin(), bytes.end());
}

// Links a vector-name suffix, the container compression type and the codec's order and arena size
// in megabytes.
struct ParameterSet {
    const char* name;
    int type;
    Parameters params;
};
// Type 3 is order 5 with 25 MB, type 4 is order 13 with 50 MB, and type 6 is order 3 with 10 MB;
// the name spells out the same pair.
constexpr ParameterSet kSets[] = {{"o5m25", 3, {5, 25}}, {"o13m50", 4, {13, 50}}, {"o3m10", 6, {3, 10}}};

// stem builds the block file names; file is the plain input that every block of that stem decodes
// to.
struct Input {
    const char* stem;
    const char* file;
};
constexpr Input kInputs[] = {{"empty", "empty.bin"},     {"one", "one.bin"},       {"prose", "prose.txt"},
                             {"catalog", "catalog.xml"}, {"binary", "binary.bin"}, {"large", "large.bin"}};

// These overloads make gtest print the file or set name in failure messages instead of dumping the
// struct's bytes.
void PrintTo(const Input& input, std::ostream* os) { *os << input.file; }
void PrintTo(const ParameterSet& set, std::ostream* os) { *os << set.name; }

// 6 inputs times 3 parameter sets give 18 cases, the row count the manifest test expects.
class ReferenceBlock : public ::testing::TestWithParam<std::tuple<Input, ParameterSet>> {
protected:
    void SetUp() override {
        const auto& [input, set] = GetParam();
        params_ = set.params;
        type_ = set.type;
        input_ = ReadVector(input.file);
        block_ = ReadVector(std::string(input.stem) + "." + set.name + ".ppmdg");
        // A truncated file is refused here, before the tests index into the block's bytes.
        ASSERT_GE(block_.size(), 9u) << "reference block too short";
    }
    Parameters params_{};
    int type_ = 0;
    std::vector<uint8_t> input_, block_;
};

// The repository carries its own vectors: every row of the manifest is there
// with its exact size (a checkout that rewrote line ends, or left large files
// as pointers, would not be).
TEST(PpmdReference, EveryVectorOfTheManifestIsInTheRepository) {
    std::istringstream manifest(testsupport::ReadFixture(Vectors() / "manifest.tsv"));
    std::string line;
    // The first manifest line holds column names and is skipped.
    std::getline(manifest, line);  // column names
    int rows = 0;
    while (std::getline(manifest, line)) {
        if (line.empty()) continue;
        std::vector<std::string> f;
        std::istringstream fields(line);
        // Each row is split on tabs and must have exactly 10 fields.
        for (std::string x; std::getline(fields, x, '\t');) f.push_back(x);
        ASSERT_EQ(f.size(), 10u) << line;
        ++rows;
        // Field 1 names a file whose byte size is in field 6, and field 0 names one whose size is
        // in field 8; a mismatch shows up as a size difference here.
        EXPECT_EQ(ReadVector(f[1]).size(), std::stoul(f[6])) << f[1];
        EXPECT_EQ(ReadVector(f[0]).size(), std::stoul(f[8])) << f[0];
    }
    EXPECT_EQ(rows, 18);
    // A missing vector must throw runtime_error with the file name in the message.
    EXPECT_THAT([] { ReadVector("no-such.ppmdg"); },
                ::testing::ThrowsMessage<std::runtime_error>(::testing::HasSubstr("no-such.ppmdg")));
}

TEST_P(ReferenceBlock, DecodesToItsInput) {
    std::vector<uint8_t> out;
    // The expected output length and the arena size come from the parameters, not from the block
    // alone.
    ASSERT_EQ(ppmdg::DecodeBlock(block_.data(), block_.size(), input_.size(), params_.memoryMb, out),
              DecodeStatus::kOk);
    ASSERT_EQ(out.size(), input_.size());
    // The ASSERT stops at the first mismatch, so a failure reports a single offset.
    for (size_t i = 0; i < out.size(); ++i) ASSERT_EQ(out[i], input_[i]) << "first wrong byte at " << i;
}

TEST_P(ReferenceBlock, EncodesToExactlyTheReferenceBlock) {
    std::vector<uint8_t> out = ppmdg::EncodeBlock(input_.data(), input_.size(), params_);
    ASSERT_EQ(out.size(), block_.size());
    for (size_t i = 0; i < out.size(); ++i) ASSERT_EQ(out[i], block_[i]) << "first wrong byte at " << i;
}

INSTANTIATE_TEST_SUITE_P(AllVectors, ReferenceBlock,
                         ::testing::Combine(::testing::ValuesIn(kInputs), ::testing::ValuesIn(kSets)),
                         [](const auto& info) {
                             // Produces readable names such as prose_o5m25.
                             return std::string(std::get<0>(info.param).stem) + "_" +
                                    std::get<1>(info.param).name;
                         });

// Damaged blocks: each must be refused with the status the container turns
// into its decompression errors, never crash or produce a wrong result.
TEST(PpmdBlock, RejectsDamagedBlocks) {
    const std::vector<uint8_t> input = ReadVector("prose.txt");
    const std::vector<uint8_t> good = ReadVector("prose.o5m25.ppmdg");
    struct Case {
        const char* what;
        std::vector<uint8_t> block;
        size_t expected;
        DecodeStatus status;
    };
    // Copies the good block and applies one mutation, so each case differs from the good block in
    // just that change.
    auto with = [&](auto change) {
        std::vector<uint8_t> b = good;
        change(b);
        return b;
    };
    // Going by the case names, the high nibble of byte 1 carries the variant letter, adding 0x10
    // to byte 0 raises the recorded memory, and clearing byte 0's low nibble records order 1.
    const Case cases[] = {
        {"variant letter H", with([](auto& b) { b[1] = static_cast<uint8_t>((b[1] & 0x0F) | 0x70); }),
         input.size(), DecodeStatus::kCorrupt},
        {"variant letter I", with([](auto& b) { b[1] = static_cast<uint8_t>((b[1] & 0x0F) | 0x80); }),
         input.size(), DecodeStatus::kCorrupt},
        {"trailing garbage", with([](auto& b) { b.push_back(0); }), input.size(), DecodeStatus::kCorrupt},
        {"last coder byte missing", with([](auto& b) { b.pop_back(); }), input.size(),
         DecodeStatus::kCorrupt},
        {"only the word", with([](auto& b) { b.resize(4); }), input.size(), DecodeStatus::kCorrupt},
        {"shorter than the word", with([](auto& b) { b.resize(3); }), input.size(), DecodeStatus::kCorrupt},
        {"header length one byte short", good, input.size() - 1, DecodeStatus::kWrongLength},
        {"header length one byte long", good, input.size() + 1, DecodeStatus::kWrongLength},
        {"more memory than the type allows", with([](auto& b) { b[0] = static_cast<uint8_t>(b[0] + 0x10); }),
         input.size(), DecodeStatus::kCorrupt},
        {"order 1", with([](auto& b) { b[0] = static_cast<uint8_t>(b[0] & 0xF0); }), input.size(),
         DecodeStatus::kCorrupt},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> out;
        EXPECT_EQ(ppmdg::DecodeBlock(c.block.data(), c.block.size(), c.expected, 25, out), c.status)
            << c.what;
        // Even a refused block may leave at most one byte beyond the expected length in the
        // output.
        EXPECT_LE(out.size(), c.expected + 1) << c.what;
    }
}

// The order-3 / 10 MB vector only decodes if the model runs out of memory
// and restarts after exactly the same byte as the encoder did: with one
// megabyte more the model never restarts and goes wrong right after it.
TEST(PpmdBlock, ModelRestartsWhereTheArenaRunsOut) {
    const std::vector<uint8_t> input = ReadVector("large.bin");
    std::vector<uint8_t> block = ReadVector("large.o3m10.ppmdg");
    // Checking the original byte first ensures the edit changes only the arena size of the vector
    // expected here.
    ASSERT_EQ(block[0], 0x92);
    block[0] = 0xA2;  // 11 MB
    std::vector<uint8_t> out;
    // The decoder is given 11 MB to match the edited byte, so the arena size is the only
    // difference from the encoder.
    EXPECT_NE(ppmdg::DecodeBlock(block.data(), block.size(), input.size(), 11, out), DecodeStatus::kOk);
    size_t firstWrong = 0;
    while (firstWrong < out.size() && firstWrong < input.size() && out[firstWrong] == input[firstWrong])
        ++firstWrong;
    // Decoding follows the input exactly up to byte 456233, the point where the encoder's model
    // restarted.
    EXPECT_EQ(firstWrong, 456233u);
}

TEST(PpmdBlock, RoundTripsEveryByteValueAndLongRuns) {
    std::vector<uint8_t> data;
    // 37 is odd and so coprime with 256, so each round of 256 bytes takes every byte value exactly
    // once.
    for (int round = 0; round < 3; ++round)
        for (int i = 0; i < 256; ++i) data.push_back(static_cast<uint8_t>(i * 37 + round));
    data.insert(data.end(), 100000, 'x');  // rescaling of one dominant symbol
    for (const auto& [name, type, params] : kSets) {
        std::vector<uint8_t> block = ppmdg::EncodeBlock(data.data(), data.size(), params);
        std::vector<uint8_t> out;
        ASSERT_EQ(ppmdg::DecodeBlock(block.data(), block.size(), data.size(), params.memoryMb, out),
                  DecodeStatus::kOk)
            << name;
        EXPECT_EQ(out, data) << name;
        // 100768 bytes, mostly one repeated symbol, must compress below 2000 bytes for every
        // parameter set.
        EXPECT_LT(block.size(), 2000u) << name;
    }
}

TEST(PpmdBlock, ParametersOfTheCompressionTypes) {
    for (const auto& [name, type, params] : kSets) {
        // Each of the three PPMd types must map to the order and memory of its set.
        auto p = ppmdg::ParametersForType(type);
        ASSERT_TRUE(p.has_value()) << name;
        EXPECT_EQ(p->order, params.order);
        EXPECT_EQ(p->memoryMb, params.memoryMb);
        const std::vector<uint8_t> block = ReadVector(std::string("empty.") + name + ".ppmdg");
        // The first four bytes of the empty-input block, read little-endian, must equal the
        // parameter word the encoder writes for that type.
        const uint32_t word =
            block[0] | block[1] << 8 | block[2] << 16 | static_cast<uint32_t>(block[3]) << 24;
        EXPECT_EQ(ppmdg::ParameterWord(*p), word) << name;
    }
    // Every type outside 3, 4 and 6 has no PPMd parameters.
    for (int type : {0, 1, 2, 5, 7, 8, 9, 10, 255}) EXPECT_FALSE(ppmdg::ParametersForType(type)) << type;
}

// Container entries of the three PPMd types, written, saved, loaded again
// and read back; type 6 has 512 KiB blocks, so its entry spans two.
TEST(PpmdEntries, CompressedEntriesOfTypes3_4_6ReadBack) {
    const std::string plain = sfstest::TestBytes(600000, 3);
    for (int type : {3, 4, 6}) {
        auto fs = sfstest::NewContainer();
        // The final argument selects the compression type used for the entry.
        sfstest::WriteEntry(*fs, "item.xml", plain, type);
        TMemoryStream saved;
        fs->SaveToStream(saved);
        TSingleFileSystem reloaded("");
        reloaded.LoadFromStream(saved);
        TSFSFileStream s(reloaded, "item.xml", fmSFSOpenRead);
        // After the reload the stream must still report compression and the same type.
        EXPECT_TRUE(s.Compressed()) << type;
        EXPECT_EQ(s.CompressionType(), type);
        EXPECT_EQ(s.ReadAll(), plain) << type;
    }
}

// An entry made by another tool: the raw content is an "AACS" header and
// one reference block, stored as it is. It must read back as the reference
// input, and each kind of damage must give the exact read error.
std::string EntryWithBlock(int type, const std::vector<uint8_t>& block, const std::vector<uint8_t>& plain,
                           uint32_t recordedLength) {
    // Lays out a compressed header, then one block header, then the block bytes.
    std::vector<uint8_t> raw(sfs::compressed::kSize + sfs::blockhdr::kSize);
    sfs::CompressedHeader h;
    // A 1 MiB block size lets one block hold the whole reference input.
    h.blockSize = 1 << 20;
    h.blockCount = 1;
    h.type = static_cast<uint8_t>(type);
    sfs::EncodeCompressedHeader(h, raw.data());
    sfs::BlockHeader b;
    b.compressed = static_cast<uint32_t>(block.size());
    // The recorded length is kept apart from plain so that tests can misreport it, while the CRC
    // is always computed over the real plain bytes.
    b.uncompressed = recordedLength;
    b.crc = sfs::Crc16Arc(plain.data(), plain.size());
    // next points just past this block, which is the end of the raw content.
    b.next = static_cast<uint32_t>(raw.size() + block.size());
    sfs::EncodeBlockHeader(b, raw.data() + sfs::compressed::kSize);
    raw.insert(raw.end(), block.begin(), block.end());
    return std::string(raw.begin(), raw.end());
}

std::string ReadForeignEntry(const std::string& raw, std::string* error) {
    auto fs = sfstest::NewContainer();
    // Type 0 writes the raw bytes without compressing them, so the built header and block land in
    // the entry exactly as given.
    sfstest::WriteEntry(*fs, "foreign", raw, 0);
    try {
        // Returns the content on success; on ESFSError it records the message and returns an empty
        // string.
        return sfstest::ReadEntry(*fs, "foreign");
    } catch (const ESFSError& e) {
        *error = e.what();
    }
    return {};
}

TEST(PpmdEntries, ForeignBlocksReadBackOrGiveTheExactError) {
    const std::vector<uint8_t> plain = ReadVector("catalog.xml");
    const std::vector<uint8_t> good = ReadVector("catalog.o5m25.ppmdg");
    const uint32_t length = static_cast<uint32_t>(plain.size());
    std::string error;
    EXPECT_EQ(ReadForeignEntry(EntryWithBlock(3, good, plain, length), &error),
              std::string(plain.begin(), plain.end()));
    // A good block leaves the error text untouched.
    EXPECT_EQ(error, "");

    // These are the same changes RejectsDamagedBlocks uses on byte 1 and on the length.
    std::vector<uint8_t> letterH = good, trailing = good;
    letterH[1] = static_cast<uint8_t>((letterH[1] & 0x0F) | 0x70);
    trailing.push_back(0x00);
    const struct {
        const char* what;
        std::string raw;
        const char* message;
    } cases[] = {
        {"letter H", EntryWithBlock(3, letterH, plain, length),
         "TSFSAdvancedFileStream.LoadBlock - decompression error."},
        {"trailing garbage", EntryWithBlock(3, trailing, plain, length),
         "TSFSAdvancedFileStream.LoadBlock - decompression error."},
        {"recorded length too short", EntryWithBlock(3, good, plain, length - 1),
         "TSFSAdvancedFileStream.LoadBlock - decompression error, invalid size."},
        {"recorded length too long", EntryWithBlock(3, good, plain, length + 1),
         "TSFSAdvancedFileStream.LoadBlock - decompression error, invalid size."},
        {"25 MB block in a 10 MB type", EntryWithBlock(6, good, plain, length),
         "TSFSAdvancedFileStream.LoadBlock - decompression error."},
    };
    for (const auto& c : cases) {
        error.clear();
        // A wrong length, which gives kWrongLength at block level, surfaces as the "invalid size"
        // message; the other damage surfaces as the plain decompression error.
        EXPECT_EQ(ReadForeignEntry(c.raw, &error), "") << c.what;
        EXPECT_EQ(error, c.message) << c.what;
    }
}

}  // namespace
