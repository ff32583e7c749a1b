/*
 * Presents an entry's raw content as a stream with its own position. Every read, write and resize
 * goes to the container by slot with the entry's key. A constructor that throws opens nothing, so
 * there is nothing to close.
 */
#include "TSFSUserFileStream.h"

#include <algorithm>
#include <cstdint>

TSFSUserFileStream::TSFSUserFileStream(TSingleFileSystem& fs, const std::string& name, uint16_t mode,
                                       const std::string& password)
    : fs_(fs), entry_(fs.OpenEntry(name, mode, password)) {}

// Releases the open count taken in the constructor, so the entry can be deleted again.
TSFSUserFileStream::~TSFSUserFileStream() { fs_.CloseEntry(entry_.slot); }

int64_t TSFSUserFileStream::Read(void* buffer, int64_t count) {
    const int64_t n = fs_.FileRead(entry_.slot, fs_.KeyFor(entry_), static_cast<uint64_t>(position_),
                                   static_cast<uint8_t*>(buffer), count);
    position_ += n;
    return n;
}

int64_t TSFSUserFileStream::Write(const void* buffer, int64_t count) {
    const int64_t n = fs_.FileWrite(entry_.slot, fs_.KeyFor(entry_), fs_.EncryptionFor(entry_),
                                    static_cast<uint64_t>(position_), static_cast<const uint8_t*>(buffer), count);
    position_ += n;
    return n;
}

int64_t TSFSUserFileStream::Seek(int64_t offset, TSeekOrigin origin) {
    return MovePosition(position_, offset, origin);
}

void TSFSUserFileStream::SetSize(int64_t size) {
    fs_.FileSetSize(entry_.slot, fs_.KeyFor(entry_), fs_.EncryptionFor(entry_),
                    static_cast<uint64_t>(std::max<int64_t>(size, 0)));
    // A negative size is taken as 0, and the position is pulled back to the new end when the entry
    // shrank.
    position_ = std::min(position_, GetSize());
}

int64_t TSFSUserFileStream::GetSize() {
    // The directory size is unsigned, so it is clamped to the largest int64_t.
    return static_cast<int64_t>(std::min<uint64_t>(fs_.Entry(entry_.slot).size, INT64_MAX));
}
