// An entry's logical content. A raw entry passes through to its raw content;
// a compressed entry (raw content of at least 128 bytes beginning "AACS")
// is a header and a chain of separately compressed blocks, each decompressed
// when read and recompressed when written.
#pragma once

#include "SfsCompressedFormat.h"
#include "TSFSUserFileStream.h"

#include <memory>
#include <string>
#include <vector>

class TSFSAdvancedFileStream : public TStream {
public:
    // With fmSFSCreate, `compression` (or the container's default for
    // kSFSDefaultCompression) decides the form; a type other than 0 writes
    // the header at once. Other modes take the form the entry has.
    TSFSAdvancedFileStream(TSingleFileSystem& fs, const std::string& name, uint16_t mode, int compression,
                           const std::string& password);

    int64_t Read(void* buffer, int64_t count) override;
    int64_t Write(const void* buffer, int64_t count) override;
    int64_t Seek(int64_t offset, TSeekOrigin origin) override;
    void SetSize(int64_t size) override;
    int64_t GetSize() override;

    bool Compressed() const { return compressed_; }
    uint8_t CompressionType() const { return header_.type; }
    int32_t BlockSize() const;
    int32_t BlockCount() const { return static_cast<int32_t>(blocks_.size()); }
    TSFSUserFileStream& Raw() { return *raw_; }

private:
    struct Block {
        uint32_t position = 0;  // of its header in the raw content
        sfs::BlockHeader header;
    };
    void LoadBlockList();
    const std::string& LoadBlock(size_t index);
    void WriteCompressed(uint64_t pos, const uint8_t* src, uint64_t len);
    void SetCompressedSize(uint64_t size);
    void SaveHeader();
    void Compress(const std::string& plain, Block& block, std::string& packed);
    uint64_t LogicalSize() const;

    std::unique_ptr<TSFSUserFileStream> raw_;
    bool compressed_ = false;
    sfs::CompressedHeader header_;
    std::vector<Block> blocks_;
    int64_t position_ = 0;
    // The last block decompressed, for reads in small pieces.
    size_t cachedIndex_ = SIZE_MAX;
    std::string cached_;
};
