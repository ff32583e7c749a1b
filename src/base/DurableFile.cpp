/*
 * Replaces a file so that it holds either the old contents or the new, whole. The bytes go through
 * FdSink into a fresh temporary file beside the target, which is flushed to disk and renamed over
 * the target; then the folder is flushed so the rename itself survives a power cut. TempFile owns
 * the descriptor and deletes the temporary file on any throw before the rename. ReplaceFileLocked
 * keeps the new file open and flock-locked and hands its descriptor to the caller.
 */
#include "DurableFile.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <random>

namespace durable {

namespace {

std::string SystemText(int error) { return std::strerror(error); }

// Closes the descriptor and removes the temporary file unless the
// replacement went through.
class TempFile {
public:
    TempFile(const std::filesystem::path& target, int access) {
        std::random_device rd;
        // O_EXCL fails with EEXIST on a name already taken, so each collision draws a new random
        // suffix, up to 100 tries; any other error throws at once.
        for (int attempt = 0; attempt < 100; ++attempt) {
            path_ = target;
            path_ += ".tmp-" + std::to_string(rd());
            fd_ = ::open(path_.c_str(), access | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
            if (fd_ >= 0) return;
            if (errno != EEXIST)
                throw FileError("cannot create " + path_.string() + ": " + SystemText(errno));
        }
        throw FileError("cannot create a temporary file beside " + target.string());
    }
    ~TempFile() {
        if (fd_ >= 0) ::close(fd_);
        // An exception before MarkRenamed leaves no stray temporary file behind.
        if (!renamed_) ::unlink(path_.c_str());
    }
    TempFile(const TempFile&) = delete;
    TempFile& operator=(const TempFile&) = delete;

    int fd() const { return fd_; }
    const std::filesystem::path& path() const { return path_; }
    void Close() {
        const int fd = fd_;
        // Cleared before close so the destructor never closes it again, even when close fails and
        // throws.
        fd_ = -1;
        if (::close(fd) != 0) throw FileError("cannot close " + path_.string() + ": " + SystemText(errno));
    }
    void MarkRenamed() { renamed_ = true; }
    // The descriptor, open, for the caller to keep.
    int Release() {
        const int fd = fd_;
        fd_ = -1;
        return fd;
    }

private:
    std::filesystem::path path_;
    int fd_ = -1;
    bool renamed_ = false;
};

class FdSink : public Sink {
public:
    FdSink(const TempFile& file, const WriteCall& writeCall) : file_(file), writeCall_(writeCall) {}
    void Write(const void* data, std::size_t size) override {
        const char* p = static_cast<const char*>(data);
        // A write may take only part of the buffer, so the loop advances by n until every byte is
        // out. For example, 10 bytes written as 6 then 4. An interrupted call (EINTR) is retried,
        // and a set writeCall stands in for ::write.
        while (size > 0) {
            const long n = writeCall_ ? writeCall_(file_.fd(), p, size) : ::write(file_.fd(), p, size);
            if (n < 0) {
                if (errno == EINTR) continue;
                throw FileError("cannot write " + file_.path().string() + ": " + SystemText(errno));
            }
            // A zero return would loop forever, so it counts as a failure.
            if (n == 0) throw FileError("cannot write " + file_.path().string() + ": nothing was written");
            p += n;
            size -= static_cast<std::size_t>(n);
        }
    }

private:
    const TempFile& file_;
    const WriteCall& writeCall_;
};

void FlushFolder(const std::filesystem::path& folder, const std::filesystem::path& target) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) throw FileError("cannot open folder " + folder.string() + ": " + SystemText(errno));
    const int rc = ::fsync(fd);
    // Saved before close, which may overwrite errno.
    const int error = errno;
    ::close(fd);
    // Some file systems cannot flush a folder at all; there is nothing more to do there.
    if (rc != 0 && error != EINVAL && error != ENOTSUP)
        throw FileError("the new " + target.string() + " may not survive a power cut: " + SystemText(error));
}

// The replacement itself; with `keepLocked`, the new file's descriptor,
// locked, is returned instead of closed.
int Replace(const std::filesystem::path& target, const std::function<void(Sink&)>& produce,
            const WriteCall& writeCall, bool keepLocked) {
    // A bare file name has no parent path, so the current folder is the one flushed.
    const std::filesystem::path folder = target.has_parent_path() ? target.parent_path() : ".";
    TempFile temp(target, keepLocked ? O_RDWR : O_WRONLY);

    // The replacement keeps the permissions the old file had.
    struct stat old {};
    // When the target doesn't exist yet, stat fails and the file keeps its creation mode, 0666
    // less the umask.
    if (::stat(target.c_str(), &old) == 0 && ::fchmod(temp.fd(), old.st_mode & 07777) != 0)
        throw FileError("cannot set the permissions of " + temp.path().string() + ": " + SystemText(errno));
    // Locked before the rename, so the file is already locked when it appears under the target's
    // name.
    if (keepLocked && ::flock(temp.fd(), LOCK_EX | LOCK_NB) != 0)
        throw FileError("cannot lock " + temp.path().string() + ": " + SystemText(errno));

    FdSink sink(temp, writeCall);
    produce(sink);

    // Flushed before the rename, or a crash could leave the target's name on a file whose data
    // never reached the disk.
    if (::fsync(temp.fd()) != 0)
        throw FileError("cannot flush " + temp.path().string() + " to disk: " + SystemText(errno));
    // With keepLocked the descriptor stays open, since the flock lives on it.
    if (!keepLocked) temp.Close();
    if (::rename(temp.path().c_str(), target.c_str()) != 0)
        throw FileError("cannot replace " + target.string() + ": " + SystemText(errno));
    temp.MarkRenamed();
    const int kept = keepLocked ? temp.Release() : -1;
    try {
        FlushFolder(folder, target);
    } catch (...) {
        // The caller never receives the descriptor when the folder flush throws, so it is closed
        // here.
        if (kept >= 0) ::close(kept);
        throw;
    }
    return kept;
}

}  // namespace

void ReplaceFile(const std::filesystem::path& target, const std::function<void(Sink&)>& produce,
                 const WriteCall& writeCall) {
    Replace(target, produce, writeCall, false);
}

int ReplaceFileLocked(const std::filesystem::path& target, std::string_view bytes, const WriteCall& writeCall) {
    return Replace(
        target, [&](Sink& sink) { sink.Write(bytes.data(), bytes.size()); }, writeCall, true);
}

void ReplaceFile(const std::filesystem::path& target, std::string_view bytes, const WriteCall& writeCall) {
    ReplaceFile(
        target, [&](Sink& sink) { sink.Write(bytes.data(), bytes.size()); }, writeCall);
}

}  // namespace durable
