// The entry stream callers use: an entry opened by name with an open mode
// (fmSFSOpenRead, fmSFSOpenReadWrite, fmSFSCreate), a read-only guard, and
// copying the whole logical content from or to other streams and files.
#pragma once

#include "TSFSAdvancedFileStream.h"

#include <filesystem>

class TSFSFileStream : public TStream {
public:
    // Throws "TSFSUserFileStream.Create - unable to open file \"name\"" when
    // the entry cannot be opened (missing, blocked, password refused).
    // `compression` is used only with fmSFSCreate.
    TSFSFileStream(TSingleFileSystem& fs, const std::string& name, uint16_t mode,
                   int compression = kSFSDefaultCompression, const std::string& password = {});

    int64_t Read(void* buffer, int64_t count) override;
    int64_t Write(const void* buffer, int64_t count) override;
    int64_t Seek(int64_t offset, TSeekOrigin origin) override;
    void SetSize(int64_t size) override;
    int64_t GetSize() override { return stream_.GetSize(); }

    // The entry's content becomes exactly the source's whole content; both
    // positions are restored.
    void LoadFromStream(TStream& source);
    void SaveToStream(TStream& target);
    void SaveToFile(const std::filesystem::path& path);
    // The whole logical content.
    std::string ReadAll();

    bool ReadOnlyMode() const;
    bool Compressed() const { return stream_.Compressed(); }
    uint8_t CompressionType() const { return stream_.CompressionType(); }
    TSFSAdvancedFileStream& Advanced() { return stream_; }

private:
    TSingleFileSystem& fs_;
    uint16_t mode_;
    TSFSAdvancedFileStream stream_;
};
