// Byte streams as the container and its callers pass them around: a
// seekable stream interface, an in-memory stream and a file stream.
#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

enum class TSeekOrigin { soBeginning, soCurrent, soEnd };

class TStream {
public:
    virtual ~TStream() = default;
    // Returns the bytes done, fewer at the end or on a failure.
    virtual int64_t Read(void* buffer, int64_t count) = 0;
    virtual int64_t Write(const void* buffer, int64_t count) = 0;
    virtual int64_t Seek(int64_t offset, TSeekOrigin origin) = 0;
    virtual void SetSize(int64_t size) = 0;
    virtual int64_t GetSize();

    int64_t GetPosition() { return Seek(0, TSeekOrigin::soCurrent); }
    void SetPosition(int64_t position) { Seek(position, TSeekOrigin::soBeginning); }
    // Throw ESFSError("Stream read error") / ("Stream write error") when short.
    void ReadBuffer(void* buffer, int64_t count);
    void WriteBuffer(const void* buffer, int64_t count);
    // Copies `count` bytes from the source's position, or, with count 0, the
    // whole source from its start; in pieces of pieceSize bytes.
    int64_t CopyFrom(TStream& source, int64_t count, int64_t pieceSize = 1 << 20);

protected:
    // Seek for streams that keep their own position: moves `position` (never
    // below 0) and returns it; the size is asked only when seeking from the end.
    int64_t MovePosition(int64_t& position, int64_t offset, TSeekOrigin origin);
};

class TMemoryStream : public TStream {
public:
    TMemoryStream() = default;
    explicit TMemoryStream(std::string bytes) : data_(std::move(bytes)) {}

    int64_t Read(void* buffer, int64_t count) override;
    int64_t Write(const void* buffer, int64_t count) override;
    int64_t Seek(int64_t offset, TSeekOrigin origin) override;
    void SetSize(int64_t size) override;
    int64_t GetSize() override { return static_cast<int64_t>(data_.size()); }

    const std::string& Data() const { return data_; }
    std::string& Data() { return data_; }

private:
    std::string data_;
    int64_t position_ = 0;
};

// A file on disk opened for reading ("rb") or replaced ("wb").
class TFileStream : public TStream {
public:
    enum Mode { fmOpenRead, fmCreate };
    // Throws ESFSError("Cannot open file \"<path>\"") when the file cannot be opened.
    TFileStream(const std::filesystem::path& path, Mode mode);
    ~TFileStream() override;
    TFileStream(const TFileStream&) = delete;
    TFileStream& operator=(const TFileStream&) = delete;

    int64_t Read(void* buffer, int64_t count) override;
    int64_t Write(const void* buffer, int64_t count) override;
    int64_t Seek(int64_t offset, TSeekOrigin origin) override;
    void SetSize(int64_t size) override;
    // Flushes and closes; throws ESFSError("Stream write error") when the
    // data could not be written out.
    void Close();

private:
    std::FILE* file_ = nullptr;
};
