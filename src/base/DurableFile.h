// Replacing a file so that a crash or a power cut at any moment leaves either
// the whole old file or the whole new one, never a torn mix: the new bytes go
// to a temporary file in the same folder, are flushed to disk, and only then
// is the temporary file renamed over the old one and the folder flushed.
#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace durable {

// A failure of the file system while replacing a file. The old file is
// untouched and no temporary file is left behind.
class FileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Where the new content goes, in as many pieces as the producer likes.
class Sink {
public:
    virtual ~Sink() = default;
    virtual void Write(const void* data, std::size_t size) = 0;
};

// The system call that writes to the temporary file, with the contract of
// POSIX write(): bytes written, or -1 with errno set. Tests put a failing one
// in its place to interrupt a replacement midway.
using WriteCall = std::function<long(int fd, const void* data, std::size_t size)>;

// Replaces `target` with what `produce` writes into the sink.
// An exception thrown by `produce` passes through unchanged; a file-system
// failure throws FileError. In both cases `target` keeps its old content and
// the temporary file is removed, except when only the last step fails
// (flushing the folder after the rename): then the new content is in place
// but may not survive a power cut, and FileError says so. A new file takes the old file's permission
// bits, or rw-r--r-- (less the umask) when there was none.
void ReplaceFile(const std::filesystem::path& target, const std::function<void(Sink&)>& produce,
                 const WriteCall& writeCall = {});

// Replaces `target` with exactly `bytes`.
void ReplaceFile(const std::filesystem::path& target, std::string_view bytes,
                 const WriteCall& writeCall = {});

// As ReplaceFile with `bytes`, for a file its owner keeps locked: the new
// file is opened for reading and writing and locked (flock, exclusive)
// before it takes the name, so no other process can lock the name between
// the old file and the new one. Returns the new file's descriptor, still
// locked; it belongs to the caller. Not on Windows.
int ReplaceFileLocked(const std::filesystem::path& target, std::string_view bytes,
                      const WriteCall& writeCall = {});

}  // namespace durable
