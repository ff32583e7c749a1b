/*
 * Gives TStream its size, its exact-count reads and writes and its copy, all built on each
 * stream's own Read, Write and Seek. TMemoryStream keeps its bytes in a string with its own
 * position. TFileStream maps the same calls onto stdio, using the FILE its constructor opens.
 */
#include "SfsStream.h"

#include "SfsError.h"

#include <algorithm>
#include <cstring>
#include <unistd.h>
#include <vector>

int64_t TStream::GetSize() {
    // Seeking to the end reports the size; the position is then put back, so callers see no move.
    const int64_t position = GetPosition();
    const int64_t size = Seek(0, TSeekOrigin::soEnd);
    SetPosition(position);
    return size;
}

void TStream::ReadBuffer(void* buffer, int64_t count) {
    // A count of zero never calls Read, so an empty read cannot fail.
    if (count != 0 && Read(buffer, count) != count) throw ESFSError("Stream read error");
}

void TStream::WriteBuffer(const void* buffer, int64_t count) {
    if (count != 0 && Write(buffer, count) != count) throw ESFSError("Stream write error");
}

int64_t TStream::CopyFrom(TStream& source, int64_t count, int64_t pieceSize) {
    if (count == 0) {
        // With count 0 the whole source is copied from its start, so its position is moved to 0
        // before its size is taken.
        source.SetPosition(0);
        count = source.GetSize();
    }
    // The buffer is the smaller of count and pieceSize, and at least 1 byte: a count of 3000 with
    // the 1 MiB default gives a 3000-byte buffer. A count that is still 0 or negative copies
    // nothing and returns 0.
    std::vector<uint8_t> piece(static_cast<size_t>(std::min(std::max<int64_t>(count, 1), pieceSize)));
    int64_t done = 0;
    while (done < count) {
        const int64_t n = std::min<int64_t>(count - done, static_cast<int64_t>(piece.size()));
        source.ReadBuffer(piece.data(), n);
        WriteBuffer(piece.data(), n);
        done += n;
    }
    return done;
}

int64_t TMemoryStream::Read(void* buffer, int64_t count) {
    const int64_t size = GetSize();
    // Seek may leave the position at or past the end; reading from there gives 0 bytes.
    if (count <= 0 || position_ >= size) return 0;
    const int64_t n = std::min(count, size - position_);
    std::memcpy(buffer, data_.data() + position_, static_cast<size_t>(n));
    position_ += n;
    return n;
}

int64_t TMemoryStream::Write(const void* buffer, int64_t count) {
    if (count <= 0) return 0;
    // Writing past the end grows the string, and any gap between the old end and the position is
    // filled with zero bytes.
    if (position_ + count > GetSize()) data_.resize(static_cast<size_t>(position_ + count), '\0');
    std::memcpy(data_.data() + position_, buffer, static_cast<size_t>(count));
    position_ += count;
    return count;
}

int64_t TStream::MovePosition(int64_t& position, int64_t offset, TSeekOrigin origin) {
    const int64_t base = origin == TSeekOrigin::soBeginning ? 0 : origin == TSeekOrigin::soCurrent ? position : GetSize();
    // Clamped at 0, so seeking to -10 from the start lands on 0; there is no upper bound.
    position = std::max<int64_t>(base + offset, 0);
    return position;
}

int64_t TMemoryStream::Seek(int64_t offset, TSeekOrigin origin) {
    return MovePosition(position_, offset, origin);
}

void TMemoryStream::SetSize(int64_t size) {
    data_.resize(static_cast<size_t>(std::max<int64_t>(size, 0)), '\0');
    // When the stream shrinks, the position is pulled back to the new end.
    position_ = std::min(position_, GetSize());
}

TFileStream::TFileStream(const std::filesystem::path& path, Mode mode) {
    file_ = std::fopen(path.c_str(), mode == fmCreate ? "wb" : "rb");
    if (!file_) throw ESFSError("Cannot open file \"" + path.string() + "\"");
}

TFileStream::~TFileStream() {
    if (file_) std::fclose(file_);
}

int64_t TFileStream::Read(void* buffer, int64_t count) {
    if (count <= 0) return 0;
    return static_cast<int64_t>(std::fread(buffer, 1, static_cast<size_t>(count), file_));
}

int64_t TFileStream::Write(const void* buffer, int64_t count) {
    if (count <= 0) return 0;
    return static_cast<int64_t>(std::fwrite(buffer, 1, static_cast<size_t>(count), file_));
}

int64_t TFileStream::Seek(int64_t offset, TSeekOrigin origin) {
    const int whence = origin == TSeekOrigin::soBeginning ? SEEK_SET : origin == TSeekOrigin::soCurrent ? SEEK_CUR : SEEK_END;
    // The offset is narrowed to long for fseek; a failed seek returns -1 instead of a position.
    if (std::fseek(file_, static_cast<long>(offset), whence) != 0) return -1;
    return static_cast<int64_t>(std::ftell(file_));
}

void TFileStream::SetSize(int64_t size) {
    // Bytes still waiting in stdio's buffer reach the file first, so ftruncate sets the length
    // against everything written.
    std::fflush(file_);
    if (ftruncate(fileno(file_), static_cast<off_t>(size)) != 0) throw ESFSError("Stream write error");
}

void TFileStream::Close() {
    if (!file_) return;
    const bool ok = std::fflush(file_) == 0;
    const bool closed = std::fclose(file_) == 0;
    // Cleared before any throw, so the destructor does not close the FILE a second time.
    file_ = nullptr;
    if (!ok || !closed) throw ESFSError("Stream write error");
}
