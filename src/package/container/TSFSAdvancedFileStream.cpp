/*
 * Wraps a TSFSUserFileStream and keeps its own position_. A new entry with a nonzero compression
 * type gets a compressed header; an opened entry whose header decodes becomes compressed, and
 * anything else passes straight through to the raw stream. In a compressed entry, block i holds
 * logical bytes [i * blockSize, (i + 1) * blockSize). Each block is stored as a block header
 * followed by its packed bytes, laid out in order after the compressed header and gap, with `next`
 * giving the offset of the following block. Reads decompress one block at a time into a
 * single-block cache. Writes recompress the blocks they touch and move later blocks when one
 * grows.
 */
#include "TSFSAdvancedFileStream.h"

#include "SfsChecksum.h"
#include "SfsCompression.h"
#include "SfsError.h"

#include <algorithm>
#include <cstring>

using namespace sfs;

namespace {
// Largest block size a compressed header may declare.
constexpr int32_t kMaxBlockSize = 64 << 20;

// Seeks first because callers write at absolute raw offsets; a short write becomes an ESFSError
// carrying `message`.
void WriteAll(TStream& raw, uint64_t pos, const void* data, size_t length, const char* message) {
    raw.SetPosition(static_cast<int64_t>(pos));
    if (raw.Write(data, static_cast<int64_t>(length)) != static_cast<int64_t>(length)) throw ESFSError(message);
}

const char kWriteError[] = "TSFSAdvancedFileStream.WriteBlock - error writing to data stream.";
}  // namespace

TSFSAdvancedFileStream::TSFSAdvancedFileStream(TSingleFileSystem& fs, const std::string& name, uint16_t mode,
                                               int compression, const std::string& password)
    : raw_(std::make_unique<TSFSUserFileStream>(fs, name, mode, password)) {
    if (mode == fmSFSCreate) {
        // kSFSDefaultCompression takes the file system's default; type 0 leaves a plain stream
        // with no header at all.
        const uint8_t type =
            static_cast<uint8_t>(compression == kSFSDefaultCompression ? fs.DefaultCompression() : compression);
        if (type == 0) return;
        compressed_ = true;
        header_.type = type;
        header_.blockSize = BlockSizeFor(type);
        uint8_t bytes[compressed::kSize];
        EncodeCompressedHeader(header_, bytes);
        WriteAll(*raw_, 0, bytes, sizeof bytes,
                 "TSFSAdvancedFileStream.Create - error writing to data stream. May be data stream in read only mode.");
        return;
    }
    // A raw stream shorter than the compressed header is read as uncompressed data.
    if (raw_->GetSize() < static_cast<int64_t>(compressed::kSize)) return;
    uint8_t bytes[compressed::kSize];
    raw_->SetPosition(0);
    if (raw_->Read(bytes, sizeof bytes) != static_cast<int64_t>(sizeof bytes))
        throw ESFSError("TSFSAdvancedFileStream.Create - can not read the entry header, page outcome = " +
                        std::to_string(fs.LastError()));
    // Bytes that do not decode as a compressed header are taken as plain data.
    if (!DecodeCompressedHeader(bytes, header_)) return;
    compressed_ = true;
    LoadBlockList();
}

void TSFSAdvancedFileStream::LoadBlockList() {
    // Bounds are checked before anything is allocated from the header, which caps a block at 64
    // MiB.
    if (header_.blockSize < 1 || header_.blockSize > kMaxBlockSize || header_.gap < 0 || header_.blockCount < 0)
        throw ESFSError("TSFSAdvancedFileStream.Create - invalid compressed entry header.");
    const uint64_t rawSize = static_cast<uint64_t>(raw_->GetSize());
    uint64_t pos = compressed::kSize + static_cast<uint64_t>(header_.gap);
    for (int32_t i = 0; i < header_.blockCount; ++i) {
        // `pos > rawSize` is tested first so that `rawSize - pos` cannot wrap around.
        if (pos > rawSize || rawSize - pos < blockhdr::kSize) {
            // The block list ends early: keep the complete blocks.
            if (!raw_->FileSystem().ReadOnly()) {
                if (pos < rawSize) raw_->SetSize(static_cast<int64_t>(pos));
                header_.blockCount = i;
                SaveHeader();
            }
            header_.blockCount = i;
            break;
        }
        uint8_t bytes[blockhdr::kSize];
        raw_->SetPosition(static_cast<int64_t>(pos));
        if (raw_->Read(bytes, sizeof bytes) != static_cast<int64_t>(sizeof bytes)) throw ESFSError("Stream read error");
        Block block;
        block.position = static_cast<uint32_t>(pos);
        block.header = DecodeBlockHeader(bytes);
        blocks_.push_back(block);
        // Every `next` but the last must move forward, so the chain cannot loop; the last block's
        // `next` is never followed.
        if (i + 1 < header_.blockCount && block.header.next <= pos)
            throw ESFSError("TSFSAdvancedFileStream.Create - invalid block chain.");
        pos = block.header.next;
    }
}

int32_t TSFSAdvancedFileStream::BlockSize() const { return compressed_ ? header_.blockSize : BlockSizeFor(0); }

// The logical size is the sum of the blocks' uncompressed sizes, so a short block anywhere
// shortens the total.
uint64_t TSFSAdvancedFileStream::LogicalSize() const {
    uint64_t size = 0;
    for (const Block& b : blocks_) size += b.header.uncompressed;
    return size;
}

int64_t TSFSAdvancedFileStream::GetSize() {
    return compressed_ ? static_cast<int64_t>(LogicalSize()) : raw_->GetSize();
}

int64_t TSFSAdvancedFileStream::Seek(int64_t offset, TSeekOrigin origin) {
    return MovePosition(position_, offset, origin);
}

const std::string& TSFSAdvancedFileStream::LoadBlock(size_t index) {
    if (index == cachedIndex_) return cached_;
    // The cache is marked empty first, so a throw below leaves no stale block behind under the old
    // index.
    cachedIndex_ = SIZE_MAX;
    const Block& block = blocks_[index];
    const BlockHeader& h = block.header;
    // The declared size is checked before decompression; it may not exceed one block.
    if (h.uncompressed > static_cast<uint32_t>(header_.blockSize))
        throw ESFSError("TSFSAdvancedFileStream.LoadBlock - decompression error, invalid size.");
    const uint64_t rawSize = static_cast<uint64_t>(raw_->GetSize());
    const uint64_t dataPos = uint64_t{block.position} + blockhdr::kSize;
    // `dataPos > rawSize` is tested first so that `rawSize - dataPos` cannot wrap around.
    if (dataPos > rawSize || h.compressed > rawSize - dataPos)
        throw ESFSError("TSFSAdvancedFileStream.LoadBlock - decompression error.");
    std::string packed(h.compressed, '\0');
    raw_->SetPosition(static_cast<int64_t>(dataPos));
    if (raw_->Read(packed.data(), h.compressed) != static_cast<int64_t>(h.compressed))
        throw ESFSError("TSFSAdvancedFileStream.LoadBlock - decompression error.");
    if (!DecompressBlock(header_.type, reinterpret_cast<const uint8_t*>(packed.data()), packed.size(), h.uncompressed,
                         cached_))
        throw ESFSError("TSFSAdvancedFileStream.LoadBlock - decompression error.");
    if (cached_.size() != h.uncompressed)
        throw ESFSError("TSFSAdvancedFileStream.LoadBlock - decompression error, invalid size.");
    // The CRC-16/ARC covers the decompressed bytes, matching what Compress stores.
    if (Crc16Arc(reinterpret_cast<const uint8_t*>(cached_.data()), cached_.size()) != h.crc)
        throw ESFSError("TSFSAdvancedFileStream.LoadBlock - decompression crc error.");
    cachedIndex_ = index;
    return cached_;
}

int64_t TSFSAdvancedFileStream::Read(void* buffer, int64_t count) {
    if (!compressed_) {
        raw_->SetPosition(position_);
        const int64_t n = raw_->Read(buffer, count);
        position_ += n;
        return n;
    }
    const uint64_t size = LogicalSize();
    auto* dst = static_cast<uint8_t*>(buffer);
    int64_t done = 0;
    while (done < count && static_cast<uint64_t>(position_) < size) {
        const uint64_t at = static_cast<uint64_t>(position_);
        // With blockSize 65536 and position 70000, index is 1 and offset is 4464.
        const size_t index = static_cast<size_t>(at / static_cast<uint64_t>(header_.blockSize));
        const uint64_t offset = at % static_cast<uint64_t>(header_.blockSize);
        if (index >= blocks_.size()) break;
        const std::string& block = LoadBlock(index);
        // A block shorter than blockSize that is not the last ends the read early, below the
        // logical size.
        if (offset >= block.size()) break;
        const int64_t n = std::min<int64_t>(count - done, static_cast<int64_t>(block.size() - offset));
        std::memcpy(dst + done, block.data() + offset, static_cast<size_t>(n));
        done += n;
        position_ += n;
    }
    return done;
}

int64_t TSFSAdvancedFileStream::Write(const void* buffer, int64_t count) {
    if (count <= 0) return 0;
    if (!compressed_) {
        raw_->SetPosition(position_);
        const int64_t n = raw_->Write(buffer, count);
        position_ += n;
        return n;
    }
    // Writing past the end first fills the gap with compressed zeros, so the block arithmetic
    // below never skips a block.
    if (static_cast<uint64_t>(position_) > LogicalSize()) SetCompressedSize(static_cast<uint64_t>(position_));
    // Failures throw, so a compressed write returns the full count or nothing.
    WriteCompressed(static_cast<uint64_t>(position_), static_cast<const uint8_t*>(buffer), static_cast<uint64_t>(count));
    position_ += count;
    return count;
}

void TSFSAdvancedFileStream::SetSize(int64_t size) {
    size = std::max<int64_t>(size, 0);
    if (!compressed_) raw_->SetSize(size);
    else SetCompressedSize(static_cast<uint64_t>(size));
    // The position is clamped so that it never sits past the new end.
    position_ = std::min(position_, GetSize());
}

void TSFSAdvancedFileStream::SaveHeader() {
    uint8_t bytes[compressed::kSize];
    EncodeCompressedHeader(header_, bytes);
    WriteAll(*raw_, 0, bytes, sizeof bytes, kWriteError);
}

void TSFSAdvancedFileStream::Compress(const std::string& plain, Block& block, std::string& packed) {
    if (!CompressBlock(header_.type, reinterpret_cast<const uint8_t*>(plain.data()), plain.size(), packed))
        throw ESFSError("TSFSAdvancedFileStream.PrepareBufferForWriting - compression error in PrepareBuffer.");
    block.header.compressed = static_cast<uint32_t>(packed.size());
    block.header.uncompressed = static_cast<uint32_t>(plain.size());
    block.header.crc = Crc16Arc(reinterpret_cast<const uint8_t*>(plain.data()), plain.size());
}

void TSFSAdvancedFileStream::WriteCompressed(uint64_t pos, const uint8_t* src, uint64_t len) {
    const uint64_t bs = static_cast<uint64_t>(header_.blockSize);
    const size_t oldCount = blocks_.size();
    const uint64_t newSize = std::max(LogicalSize(), pos + len);
    const size_t first = static_cast<size_t>(pos / bs);
    // With blockSize 4096, pos 5000 and len 4000, first is 1 and last is 2, since (8999 / 4096) is
    // 2.
    const size_t last = static_cast<size_t>((pos + len - 1) / bs);
    if (last >= blocks_.size()) blocks_.resize(last + 1);

    // Packed bytes are indexed by block; entries stay empty for blocks that are neither rewritten
    // nor moved.
    std::vector<std::string> packed(blocks_.size());
    size_t firstMoved = blocks_.size();
    for (size_t i = first; i <= last; ++i) {
        // The cached block is copied, because LoadBlock reuses cached_ on the next call.
        std::string plain = i < oldCount ? LoadBlock(i) : std::string();
        const uint64_t start = i * bs;
        // Blocks before the new end are full; the last keeps newSize - start bytes. With newSize
        // 9000 and start 8192, that is 808 bytes.
        plain.resize(static_cast<size_t>(std::min(bs, newSize - start)), '\0');
        const uint64_t from = std::max(pos, start), to = std::min(pos + len, start + bs);
        std::memcpy(plain.data() + (from - start), src + (from - pos), static_cast<size_t>(to - from));
        const uint32_t oldCompressed = blocks_[i].header.compressed;
        Compress(plain, blocks_[i], packed[i]);
        // New blocks and blocks whose packed size grew get new positions from here on; a block
        // that shrank keeps its place and old `next`, leaving unused bytes behind it.
        if (i >= oldCount || blocks_[i].header.compressed > oldCompressed) firstMoved = std::min(firstMoved, i);
    }
    // The cache held data from before this write, so it is dropped.
    cachedIndex_ = SIZE_MAX;
    // Blocks after a grown one move: take their compressed bytes before
    // anything is overwritten.
    for (size_t k = std::max(firstMoved, last + 1); k < blocks_.size(); ++k) {
        const Block& b = blocks_[k];
        packed[k].assign(b.header.compressed, '\0');
        raw_->SetPosition(static_cast<int64_t>(b.position) + static_cast<int64_t>(blockhdr::kSize));
        if (raw_->Read(packed[k].data(), b.header.compressed) != static_cast<int64_t>(b.header.compressed))
            throw ESFSError("TSFSAdvancedFileStream.LoadBlock - decompression error.");
    }
    for (size_t k = firstMoved; k < blocks_.size(); ++k) {
        Block& b = blocks_[k];
        // Block 0 sits right after the header and gap; every later block starts at its
        // predecessor's `next`.
        b.position = k == 0 ? static_cast<uint32_t>(compressed::kSize + static_cast<uint32_t>(header_.gap))
                            : blocks_[k - 1].header.next;
        b.header.next = b.position + static_cast<uint32_t>(blockhdr::kSize) + b.header.compressed;
    }
    Block& lastBlock = blocks_.back();
    // The last block's `next` is always recomputed, so it matches a size that shrank even when
    // nothing moved.
    lastBlock.header.next = lastBlock.position + static_cast<uint32_t>(blockhdr::kSize) + lastBlock.header.compressed;

    std::string bytes;
    for (size_t k = first; k < blocks_.size(); ++k) {
        // Blocks after `last` that did not move are already correct on disk.
        if (k > last && k < firstMoved) continue;
        bytes.resize(blockhdr::kSize);
        EncodeBlockHeader(blocks_[k].header, reinterpret_cast<uint8_t*>(bytes.data()));
        bytes += packed[k];
        WriteAll(*raw_, blocks_[k].position, bytes.data(), bytes.size(), kWriteError);
    }
    // The block count goes into the header only after all block data has been written.
    header_.blockCount = static_cast<int32_t>(blocks_.size());
    SaveHeader();
}

void TSFSAdvancedFileStream::SetCompressedSize(uint64_t size) {
    const uint64_t bs = static_cast<uint64_t>(header_.blockSize);
    uint64_t current = LogicalSize();
    if (size > current) {
        const std::string zeros(static_cast<size_t>(std::min<uint64_t>(bs, size - current)), '\0');
        while (current < size) {
            // Zeros go in chunks that stop at block boundaries. With blockSize 4096, current 5000
            // and size 12000, the chunks are 3192 and then 3808 bytes.
            const uint64_t n = std::min(size - current, bs - current % bs);
            WriteCompressed(current, reinterpret_cast<const uint8_t*>(zeros.data()), n);
            current += n;
        }
        return;
    }
    if (size == current) return;
    // With blockSize 4096 and size 5000, block 0 is kept whole, and block 1 keeps 904 bytes and is
    // recompressed.
    const size_t k = static_cast<size_t>(size / bs);
    const uint64_t remainder = size % bs;
    if (k >= blocks_.size()) return;
    std::string plain;
    // The kept bytes are taken before blocks_ is cut, because LoadBlock reads blocks_[k].
    if (remainder) plain = LoadBlock(k).substr(0, static_cast<size_t>(remainder));
    const uint32_t cut = blocks_[k].position;
    blocks_.resize(k);
    cachedIndex_ = SIZE_MAX;
    // The saved count already includes the partial block that will be written after the
    // truncation.
    header_.blockCount = static_cast<int32_t>(k + (remainder ? 1 : 0));
    SaveHeader();
    // Cutting at block k's start drops it and every block after it from the raw stream.
    raw_->SetSize(cut);
    if (!remainder) return;
    Block block;
    block.position = cut;
    std::string packed;
    Compress(plain, block, packed);
    // The shortened block is recompressed at the same position, and its `next` points just past
    // its own bytes.
    block.header.next = cut + static_cast<uint32_t>(blockhdr::kSize) + block.header.compressed;
    std::string bytes(blockhdr::kSize, '\0');
    EncodeBlockHeader(block.header, reinterpret_cast<uint8_t*>(bytes.data()));
    bytes += packed;
    WriteAll(*raw_, cut, bytes.data(), bytes.size(), kWriteError);
    blocks_.push_back(block);
}
