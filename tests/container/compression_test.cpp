// Compressed entries: header and block chain, in-place rewrites, moves,
// shrinking, damaged blocks and the types without a codec.
#include "sfs_fixture.h"

#include "SfsChecksum.h"
#include "SfsCompressedFormat.h"

using namespace sfs;
using namespace sfstest;

namespace {

// Block size that the header reports for type 1. Contents are sized from it to cross block
// boundaries: 2 * 512 KiB + 1000 bytes fills three blocks.
constexpr int64_t kZlibBlock = 512 * 1024;  // type 1

// Opens the entry for reading and copies its whole raw stream. That is the stored bytes (header
// and compressed blocks), not the decoded content.
std::string RawOf(TSingleFileSystem& fs, const std::string& name) {
    TSFSFileStream s(fs, name, fmSFSOpenRead);
    auto& raw = s.Advanced().Raw();
    std::string bytes(static_cast<size_t>(raw.GetSize()), '\0');
    raw.SetPosition(0);
    raw.ReadBuffer(bytes.data(), static_cast<int64_t>(bytes.size()));
    return bytes;
}

// Decodes the 16-byte block header that starts at byte pos of a raw image. pos must leave 16 bytes
// inside raw.
BlockHeader BlockAt(const std::string& raw, uint32_t pos) {
    return DecodeBlockHeader(reinterpret_cast<const uint8_t*>(raw.data()) + pos);
}

TEST(CompressedEntry, HeaderAndBlocksFollowTheFormat) {
    auto fs = NewContainer({}, 1);  // container default: type 1
    const std::string content = TestBytes(static_cast<size_t>(kZlibBlock * 2 + 1000), 1);
    WriteEntry(*fs, "c", content);
    const std::string raw = RawOf(*fs, "c");
    CompressedHeader h;
    ASSERT_TRUE(DecodeCompressedHeader(reinterpret_cast<const uint8_t*>(raw.data()), h));
    EXPECT_EQ(h.blockSize, kZlibBlock);
    EXPECT_EQ(h.blockCount, 3);
    EXPECT_EQ(h.type, 1);
    EXPECT_EQ(h.gap, 0);
    EXPECT_EQ(GetU32(reinterpret_cast<const uint8_t*>(raw.data()) + 16), 0x40000000u);  // 2.0f
    // The first block header follows the 128-byte entry header. Each block's next must equal its
    // start plus 16 plus its compressed size, so the blocks lie back to back and the last next
    // equals the raw size.
    uint32_t pos = 128;
    uint64_t total = 0;
    for (int i = 0; i < 3; ++i) {
        const BlockHeader b = BlockAt(raw, pos);
        EXPECT_EQ(b.uncompressed, i < 2 ? kZlibBlock : 1000);
        EXPECT_EQ(b.next, pos + 16 + b.compressed);
        EXPECT_EQ(raw[pos + 16], 0x78);  // a zlib stream
        // The CRC covers this block's uncompressed bytes. They are found in content at the running
        // total of the earlier blocks' sizes.
        EXPECT_EQ(b.crc, Crc16Arc(reinterpret_cast<const uint8_t*>(content.data()) + total, b.uncompressed));
        total += b.uncompressed;
        pos = b.next;
    }
    EXPECT_EQ(pos, raw.size());
}

TEST(CompressedEntry, BzipBlocksAreCompleteStreams) {
    auto fs = NewContainer();
    WriteEntry(*fs, "b", TestBytes(1000, 2), 9);
    // Offset 144 is the 128 header bytes plus the first 16-byte block header, so this reads the
    // start of the first compressed payload.
    EXPECT_EQ(RawOf(*fs, "b").substr(144, 3), "BZh");
}

TEST(CompressedEntry, OneByteInTheMiddleRewritesOnlyItsBlockUnlessItGrows) {
    auto fs = NewContainer();
    const std::string content = TestBytes(static_cast<size_t>(kZlibBlock * 3), 3);
    WriteEntry(*fs, "c", content, 1);
    const std::string before = RawOf(*fs, "c");
    const BlockHeader first = BlockAt(before, 128);
    const BlockHeader second = BlockAt(before, first.next);
    {
        TSFSFileStream s(*fs, "c", fmSFSOpenReadWrite);
        s.SetPosition(kZlibBlock + 10);
        s.WriteBuffer("a", 1);  // a letter of the same alphabet: hardly changes the size
    }
    std::string expected = content;
    expected[kZlibBlock + 10] = 'a';
    EXPECT_EQ(ReadEntry(*fs, "c"), expected);
    const std::string after = RawOf(*fs, "c");
    // The entry header and the whole first block must be byte-identical, because a write at
    // kZlibBlock + 10 lies only in the second block.
    EXPECT_EQ(after.substr(0, 128 + 16 + first.compressed), before.substr(0, 128 + 16 + first.compressed));
    const BlockHeader secondAfter = BlockAt(after, first.next);
    // The block is rewritten in place only when its recompressed size did not grow. Otherwise this
    // check is skipped, and the growth case is forced below.
    if (secondAfter.compressed <= second.compressed) {
        // Rewritten in place; "next" keeps pointing where it did.
        EXPECT_EQ(secondAfter.next, second.next);
        EXPECT_EQ(after.substr(second.next), before.substr(second.next));
    }

    // Random bytes make the middle block grow: the third block moves behind it.
    {
        TSFSFileStream s(*fs, "c", fmSFSOpenReadWrite);
        s.SetPosition(kZlibBlock);
        const std::string noise = TestBytes(20000, 4, false);
        s.WriteBuffer(noise.data(), static_cast<int64_t>(noise.size()));
        expected.replace(kZlibBlock, noise.size(), noise);
    }
    const std::string moved = RawOf(*fs, "c");
    const BlockHeader grown = BlockAt(moved, first.next);
    EXPECT_GT(grown.compressed, second.compressed);
    // The grown block is still followed directly by the next one. That block's decoded size shows
    // it is the moved third block.
    EXPECT_EQ(grown.next, first.next + 16 + grown.compressed);
    EXPECT_EQ(BlockAt(moved, grown.next).uncompressed, kZlibBlock);
    EXPECT_EQ(ReadEntry(*fs, "c"), expected);
}

TEST(CompressedEntry, ShrinkingKeepsWholeBlocksAndRecompressesTheRest) {
    auto fs = NewContainer();
    const std::string content = TestBytes(static_cast<size_t>(kZlibBlock * 3 - 5), 5);
    // Each size is cut from the same three-block content. 2 * kZlibBlock keeps two whole blocks,
    // kZlibBlock + 77 keeps one and recompresses a 77-byte second, and 0 keeps none; the count is
    // size / kZlibBlock rounded up.
    for (int64_t size : {kZlibBlock * 2, kZlibBlock + 77, int64_t{0}}) {
        WriteEntry(*fs, "c", content, 1);
        {
            TSFSFileStream s(*fs, "c", fmSFSOpenReadWrite);
            s.SetSize(size);
            EXPECT_EQ(s.Advanced().BlockCount(), (size + kZlibBlock - 1) / kZlibBlock) << size;
        }
        EXPECT_EQ(ReadEntry(*fs, "c"), content.substr(0, static_cast<size_t>(size)));
        const std::string raw = RawOf(*fs, "c");
        uint32_t end = 128;
        // Walks the chain for the expected block count. The raw stream must end exactly where the
        // last block's next points, so no bytes of the cut blocks remain.
        for (uint32_t pos = 128, i = 0; i < (size + kZlibBlock - 1) / kZlibBlock; ++i) end = pos = BlockAt(raw, pos).next;
        EXPECT_EQ(raw.size(), end) << size;
    }
}

TEST(CompressedEntry, EmptySourceLeavesAHeaderWithNoBlocks) {
    auto fs = NewContainer();
    WriteEntry(*fs, "c", TestBytes(3000, 6), 2);
    WriteEntry(*fs, "c", "", 2);
    const std::string raw = RawOf(*fs, "c");
    ASSERT_EQ(raw.size(), 128u);
    // The 32-bit value at header offset 12 is the block count, zero here.
    EXPECT_EQ(GetI32(reinterpret_cast<const uint8_t*>(raw.data()) + 12), 0);
    EXPECT_EQ(ReadEntry(*fs, "c"), "");
}

TEST(CompressedEntry, ShortOrForeignRawContentReadsAsRaw) {
    auto fs = NewContainer();
    // Begins like a compressed entry but is one byte shorter than the 128-byte header, so it must
    // be taken as plain raw content.
    const std::string looksCompressed = "AACS" + std::string(123, 'x');  // 127 bytes
    WriteEntry(*fs, "r", looksCompressed, 0);
    TSFSFileStream s(*fs, "r", fmSFSOpenRead);
    EXPECT_FALSE(s.Compressed());
    EXPECT_EQ(s.ReadAll(), looksCompressed);
}

TEST(CompressedEntry, WritingPastTheEndFillsWithZeros) {
    auto fs = NewContainer();
    {
        TSFSFileStream s(*fs, "c", fmSFSCreate, 7);
        s.SetPosition(kZlibBlock + 3);
        s.WriteBuffer("end", 3);
    }
    // Position kZlibBlock + 3 lies past the empty entry's end, and every byte before it reads back
    // as zero.
    std::string expected(static_cast<size_t>(kZlibBlock + 3), '\0');
    EXPECT_EQ(ReadEntry(*fs, "c"), expected + "end");
}

// Rewrites raw bytes of an entry through its raw stream.
void PatchRaw(TSingleFileSystem& fs, const std::string& name, int64_t pos, const std::string& bytes) {
    TSFSFileStream s(fs, name, fmSFSOpenReadWrite);
    auto& raw = s.Advanced().Raw();
    raw.SetPosition(pos);
    raw.WriteBuffer(bytes.data(), static_cast<int64_t>(bytes.size()));
}

// Returns the message of the ESFSError that a full read throws, or an empty string when the read
// succeeds, so a missing error shows up as a mismatch.
std::string ReadFailure(TSingleFileSystem& fs, const std::string& name) {
    try {
        ReadEntry(fs, name);
    } catch (const ESFSError& e) {
        return e.what();
    }
    return "";
}

TEST(CompressedEntry, DamagedBlocksGiveTheLoadBlockErrors) {
    auto fs = NewContainer();
    const std::string content = TestBytes(4000, 7);
    WriteEntry(*fs, "c", content, 2);
    const std::string raw = RawOf(*fs, "c");
    // Writes the entry afresh so that each change hits an intact copy of the first 16-byte block
    // header taken from raw. It then patches that header and returns the read error.
    auto header = [&](auto change) {
        WriteEntry(*fs, "c", content, 2);
        std::string h = raw.substr(128, 16);
        change(h);
        PatchRaw(*fs, "c", 128, h);
        return ReadFailure(*fs, "c");
    };
    // A flipped bit in byte 8 of the block header fails the CRC check, and one in byte 4 fails the
    // size check. Garbage at the payload start fails the decompression itself.
    EXPECT_EQ(header([](std::string& h) { h[8] ^= 1; }), "TSFSAdvancedFileStream.LoadBlock - decompression crc error.");
    EXPECT_EQ(header([](std::string& h) { h[4] ^= 2; }),
              "TSFSAdvancedFileStream.LoadBlock - decompression error, invalid size.");
    WriteEntry(*fs, "c", content, 2);
    PatchRaw(*fs, "c", 128 + 16, "\x12\x34");
    EXPECT_EQ(ReadFailure(*fs, "c"), "TSFSAdvancedFileStream.LoadBlock - decompression error.");
}

TEST(CompressedEntry, ABlockListThatEndsEarlyIsCutToTheCompleteBlocks) {
    auto fs = NewContainer();
    const std::string content = TestBytes(static_cast<size_t>(kZlibBlock * 2), 8);
    WriteEntry(*fs, "c", content, 1);
    const uint32_t second = BlockAt(RawOf(*fs, "c"), 128).next;
    {
        TSFSFileStream s(*fs, "c", fmSFSOpenReadWrite);
        // Cutting the raw stream 10 bytes into the second block's 16-byte header leaves that block
        // incomplete.
        s.Advanced().Raw().SetSize(second + 10);  // inside the second block header
    }
    EXPECT_EQ(ReadEntry(*fs, "c"), content.substr(0, kZlibBlock));
    const std::string raw = RawOf(*fs, "c");
    // After the read, the raw stream has been cut back to the complete first block, and the count
    // at header offset 12 says one block.
    EXPECT_EQ(raw.size(), second);
    EXPECT_EQ(GetI32(reinterpret_cast<const uint8_t*>(raw.data()) + 12), 1);
}

TEST(CompressedEntry, TypesWithoutACodecFailWithTheFormatErrors) {
    // Types 10, 200 and 255 have no codec, so the first write already fails while preparing the
    // compression buffer.
    for (int type : {10, 200, 255}) {
        auto fs = NewContainer();
        TSFSFileStream s(*fs, "p", fmSFSCreate, type);
        try {
            s.WriteBuffer("abc", 3);
            ADD_FAILURE() << type;
        } catch (const ESFSError& e) {
            EXPECT_STREQ(e.what(), "TSFSAdvancedFileStream.PrepareBufferForWriting - compression error in PrepareBuffer.");
        }
    }
    // A block of such a type in an image cannot be read.
    auto fs = NewContainer();
    WriteEntry(*fs, "c", "some text", 1);
    // Writes 10, a type without a codec, into the byte at raw offset 20, so reading the stored
    // block fails to decompress.
    PatchRaw(*fs, "c", 20, std::string(1, '\x0A'));
    EXPECT_EQ(ReadFailure(*fs, "c"), "TSFSAdvancedFileStream.LoadBlock - decompression error.");
}

}  // namespace
