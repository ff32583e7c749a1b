// An entry's raw content as a seekable stream. Opening counts the entry open
// (so it cannot be deleted meanwhile); destroying the stream closes it.
#pragma once

#include "TSingleFileSystem.h"

class TSFSUserFileStream : public TStream {
public:
    // Throws "TSFSUserFileStream.Create - unable to open file \"name\"".
    TSFSUserFileStream(TSingleFileSystem& fs, const std::string& name, uint16_t mode, const std::string& password);
    ~TSFSUserFileStream() override;
    TSFSUserFileStream(const TSFSUserFileStream&) = delete;
    TSFSUserFileStream& operator=(const TSFSUserFileStream&) = delete;

    int64_t Read(void* buffer, int64_t count) override;
    int64_t Write(const void* buffer, int64_t count) override;
    int64_t Seek(int64_t offset, TSeekOrigin origin) override;
    void SetSize(int64_t size) override;
    int64_t GetSize() override;

    int32_t Slot() const { return entry_.slot; }
    TSingleFileSystem& FileSystem() { return fs_; }

private:
    TSingleFileSystem& fs_;
    TSingleFileSystem::OpenedEntry entry_;
    int64_t position_ = 0;
};
