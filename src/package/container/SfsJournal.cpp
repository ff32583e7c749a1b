#include "SfsJournal.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <random>

#include "TSFSHugeFile.h"

namespace sfs {

namespace {

using durable::FileError;

// Journal layout (little-endian):
//   0  8  magic; zero once the journal is invalidated
//   8  8  nonce of the commit
//  16  8  the file's size before the commit
//  24  8  the file's size after the commit
//  32  4  record count
//  36  4  zero
//  40  8  bytes of records after the header
//  48  8  checksum of bytes 8..47 and of the records
//  56  8  zero
// Each record: offset (8), length (8), the bytes the file held there.
constexpr char kMagic[8] = {'S', 'F', 'S', 'J', 'R', 'N', 'L', '1'};
constexpr std::size_t kHeader = 64;
constexpr std::size_t kRecordHeader = 16;
constexpr uint64_t kMaxRecord = 1ull << 31;

void Put64(uint8_t* p, uint64_t v) {
    for (int i = 0; i < 8; ++i) p[i] = static_cast<uint8_t>(v >> (8 * i));
}
void Put32(uint8_t* p, uint32_t v) {
    for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(v >> (8 * i));
}
uint64_t Get64(const uint8_t* p) {
    uint64_t v = 0;
    for (int i = 7; i >= 0; --i) v = (v << 8) | p[i];
    return v;
}
uint32_t Get32(const uint8_t* p) {
    uint32_t v = 0;
    for (int i = 3; i >= 0; --i) v = (v << 8) | p[i];
    return v;
}

// A 64-bit mixing hash: it tells a whole journal from one cut short or
// mixed with an older journal's bytes; it is not meant to resist an attacker.
class Hash {
public:
    void Add(const uint8_t* p, std::size_t n) {
        while (n >= 8) {
            uint64_t w;
            std::memcpy(&w, p, 8);
            Mix(w);
            p += 8;
            n -= 8;
        }
        uint64_t tail = 0;
        for (std::size_t i = 0; i < n; ++i) tail |= static_cast<uint64_t>(p[i]) << (8 * i);
        Mix(tail ^ (static_cast<uint64_t>(n) << 56));
    }
    uint64_t Value() const {
        uint64_t h = h_ ^ (h_ >> 31);
        h *= 0xD6E8FEB86659FD93ull;
        return h ^ (h >> 32);
    }

private:
    void Mix(uint64_t w) {
        h_ ^= w + 0x9E3779B97F4A7C15ull + (h_ << 6) + (h_ >> 2);
        h_ *= 0xBF58476D1CE4E5B9ull;
        h_ ^= h_ >> 29;
    }
    uint64_t h_ = 0x6A09E667F3BCC909ull;
};

uint64_t JournalChecksum(const uint8_t* journal, std::size_t payload) {
    Hash h;
    h.Add(journal + 8, 40);
    h.Add(journal + kHeader, payload);
    return h.Value();
}

std::string Why(const std::string& what, const std::filesystem::path& path) {
    return what + " " + path.string() + ": " + std::strerror(errno);
}

void WriteAll(const JournalIO& io, int fd, const uint8_t* data, std::size_t size, uint64_t offset,
              const std::filesystem::path& path) {
    while (size > 0) {
        const long n = io.pwrite ? io.pwrite(fd, data, size, offset)
                                 : ::pwrite(fd, data, size, static_cast<off_t>(offset));
        if (n < 0) {
            if (errno == EINTR) continue;
            throw FileError(Why("cannot write", path));
        }
        if (n == 0) {
            errno = EIO;
            throw FileError(Why("cannot write", path));
        }
        data += n;
        size -= static_cast<std::size_t>(n);
        offset += static_cast<uint64_t>(n);
    }
}

void ReadAll(int fd, uint8_t* data, std::size_t size, uint64_t offset, const std::filesystem::path& path) {
    while (size > 0) {
        const ssize_t n = ::pread(fd, data, size, static_cast<off_t>(offset));
        if (n < 0) {
            if (errno == EINTR) continue;
            throw FileError(Why("cannot read", path));
        }
        if (n == 0) {
            errno = EIO;
            throw FileError(Why("cannot read (file shorter than expected)", path));
        }
        data += n;
        size -= static_cast<std::size_t>(n);
        offset += static_cast<uint64_t>(n);
    }
}

void Sync(const JournalIO& io, int fd, const std::filesystem::path& path) {
    const int rc = io.sync ? io.sync(fd) : ::fdatasync(fd);
    if (rc != 0) throw FileError(Why("cannot flush to disk", path));
}

void Truncate(const JournalIO& io, int fd, uint64_t size, const std::filesystem::path& path) {
    const int rc = io.truncate ? io.truncate(fd, size) : ::ftruncate(fd, static_cast<off_t>(size));
    if (rc != 0) throw FileError(Why("cannot set the size of", path));
}

void SyncFolder(const std::filesystem::path& file) {
    const std::filesystem::path folder = file.has_parent_path() ? file.parent_path() : ".";
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) throw FileError(Why("cannot open folder", folder));
    const int rc = ::fsync(fd);
    const int error = errno;
    ::close(fd);
    errno = error;
    // Some file systems cannot flush a folder at all.
    if (rc != 0 && error != EINVAL && error != ENOTSUP) throw FileError(Why("cannot flush folder", folder));
}

class Fd {
public:
    explicit Fd(int fd) : fd_(fd) {}
    ~Fd() {
        if (fd_ >= 0) ::close(fd_);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return fd_; }

private:
    int fd_;
};

std::vector<uint8_t> ReadWhole(int fd, const std::filesystem::path& path) {
    struct stat st {};
    if (::fstat(fd, &st) != 0) throw FileError(Why("cannot read", path));
    std::vector<uint8_t> bytes(static_cast<std::size_t>(st.st_size));
    ReadAll(fd, bytes.data(), bytes.size(), 0, path);
    return bytes;
}

// The journal in `bytes`, when it is whole and valid.
std::optional<HotJournal> Parse(const std::vector<uint8_t>& bytes) {
    if (bytes.size() < kHeader || std::memcmp(bytes.data(), kMagic, 8) != 0) return std::nullopt;
    const uint64_t payload = Get64(&bytes[40]);
    if (payload > bytes.size() - kHeader) return std::nullopt;
    if (JournalChecksum(bytes.data(), static_cast<std::size_t>(payload)) != Get64(&bytes[48]))
        return std::nullopt;
    HotJournal j;
    j.originalSize = Get64(&bytes[16]);
    j.newSize = Get64(&bytes[24]);
    const uint32_t count = Get32(&bytes[32]);
    std::size_t at = kHeader;
    const std::size_t end = kHeader + static_cast<std::size_t>(payload);
    for (uint32_t i = 0; i < count; ++i) {
        if (end - at < kRecordHeader) return std::nullopt;
        HotJournal::Record r;
        r.offset = Get64(&bytes[at]);
        const uint64_t length = Get64(&bytes[at + 8]);
        at += kRecordHeader;
        if (length > kMaxRecord || length > end - at || r.offset > j.originalSize ||
            length > j.originalSize - r.offset)
            return std::nullopt;
        r.bytes.assign(bytes.begin() + static_cast<std::ptrdiff_t>(at),
                       bytes.begin() + static_cast<std::ptrdiff_t>(at + length));
        at += static_cast<std::size_t>(length);
        j.records.push_back(std::move(r));
    }
    if (at != end) return std::nullopt;
    return j;
}

void Invalidate(const JournalIO& io, int journalFd, const std::filesystem::path& journal) {
    static const uint8_t kZero[8] = {};
    WriteAll(io, journalFd, kZero, sizeof kZero, 0, journal);
    Sync(io, journalFd, journal);
}

}  // namespace

std::filesystem::path JournalPath(const std::filesystem::path& file) {
    std::filesystem::path j = file;
    j += "-journal";
    return j;
}

uint64_t HotJournal::RestoredBytes() const {
    uint64_t n = 0;
    for (const auto& r : records) n += r.bytes.size();
    return n;
}

std::optional<HotJournal> ReadHotJournal(const std::filesystem::path& file) {
    const auto path = JournalPath(file);
    Fd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (fd.get() < 0) {
        if (errno == ENOENT) return std::nullopt;
        throw FileError(Why("cannot open", path));
    }
    return Parse(ReadWhole(fd.get(), path));
}

void ApplyJournal(const HotJournal& journal, std::vector<uint8_t>& image) {
    for (const auto& r : journal.records) {
        if (image.size() < r.offset + r.bytes.size()) image.resize(r.offset + r.bytes.size(), 0);
        std::copy(r.bytes.begin(), r.bytes.end(), image.begin() + static_cast<std::ptrdiff_t>(r.offset));
    }
    image.resize(journal.originalSize, 0);
}

bool RollBackJournal(const std::filesystem::path& file, const JournalIO& io) {
    const auto path = JournalPath(file);
    Fd journalFd(::open(path.c_str(), O_RDWR | O_CLOEXEC));
    if (journalFd.get() < 0) {
        if (errno == ENOENT) return false;
        throw FileError(Why("cannot open", path));
    }
    const auto journal = Parse(ReadWhole(journalFd.get(), path));
    if (!journal) return false;
    Fd fd(::open(file.c_str(), O_RDWR | O_CLOEXEC));
    if (fd.get() < 0) {
        if (errno != ENOENT) throw FileError(Why("cannot open", file));
        // The file it belonged to is gone: it must not be applied to a new one.
        Invalidate(io, journalFd.get(), path);
        return false;
    }
    for (const auto& r : journal->records) WriteAll(io, fd.get(), r.bytes.data(), r.bytes.size(), r.offset, file);
    Truncate(io, fd.get(), journal->originalSize, file);
    Sync(io, fd.get(), file);
    Invalidate(io, journalFd.get(), path);
    return true;
}

std::vector<uint8_t> ReadRolledBack(const std::filesystem::path& file, std::string* warning) {
    std::optional<HotJournal> inMemory;
    try {
        RollBackJournal(file);
    } catch (const FileError& e) {
        inMemory = ReadHotJournal(file);
        if (warning && inMemory)
            *warning = std::string("the hot journal could not be rolled back on disk (") + e.what() +
                       "); it is applied in memory only";
    }
    Fd fd(::open(file.c_str(), O_RDONLY | O_CLOEXEC));
    if (fd.get() < 0) throw FileError(Why("cannot open", file));
    auto bytes = ReadWhole(fd.get(), file);
    if (inMemory) ApplyJournal(*inMemory, bytes);
    return bytes;
}

// --- TSFSJournaledFile ---

TSFSJournaledFile::TSFSJournaledFile(std::filesystem::path file, JournalIO io)
    : file_(std::move(file)), io_(std::move(io)), nonce_(std::random_device{}()) {}

TSFSJournaledFile::~TSFSJournaledFile() {
    Close();
    if (journalFd_ >= 0) ::close(journalFd_);
}

void TSFSJournaledFile::Close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    adopted_ = false;
}

void TSFSJournaledFile::Remember() {
    struct stat st {};
    if (fd_ < 0 || ::fstat(fd_, &st) != 0) {
        adopted_ = false;
        return;
    }
    identity_ = {static_cast<uint64_t>(st.st_dev), static_cast<uint64_t>(st.st_ino),
                 static_cast<uint64_t>(st.st_size), st.st_mtim.tv_sec, st.st_mtim.tv_nsec};
}

bool TSFSJournaledFile::InStep() const {
    // Someone else may have replaced or written the file since: pages
    // written into it then would mix two images.
    struct stat st {};
    if (fd_ < 0 || ::stat(file_.c_str(), &st) != 0) return false;
    const Identity now{static_cast<uint64_t>(st.st_dev), static_cast<uint64_t>(st.st_ino),
                       static_cast<uint64_t>(st.st_size), st.st_mtim.tv_sec, st.st_mtim.tv_nsec};
    return now == identity_;
}

std::vector<uint8_t> TSFSJournaledFile::Open() {
    Close();
    mayBeHot_ = false;
    RollBackJournal(file_, io_);
    fd_ = ::open(file_.c_str(), O_RDWR | O_CLOEXEC);
    if (fd_ < 0) {
        // A file that may only be read is read; it is never adopted.
        Fd readOnly(::open(file_.c_str(), O_RDONLY | O_CLOEXEC));
        if (readOnly.get() < 0) throw FileError(Why("cannot open", file_));
        return ReadWhole(readOnly.get(), file_);
    }
    auto bytes = ReadWhole(fd_, file_);
    Remember();
    if (identity_.size != bytes.size()) Close();  // changed while being read
    return bytes;
}

void TSFSJournaledFile::Adopt(TSFSHugeFile& image) {
    if (fd_ < 0 || image.Size() != identity_.size) return;
    image.MarkClean();
    adopted_ = true;
}

void TSFSJournaledFile::Commit(TSFSHugeFile& image) {
    lastJournaled_ = false;
    if (mayBeHot_) {
        // A commit that failed midway may have left part of its pages in
        // place: the old state comes back first, then this commit writes
        // every change since the last good one.
        RollBackJournal(file_, io_);
        mayBeHot_ = false;
        Remember();
    }
    if (adopted_ && image.Tracking() && image.CleanSize() == identity_.size && InStep())
        CommitJournaled(image);
    else
        ReplaceWhole(image);
}

void TSFSJournaledFile::ReplaceWhole(TSFSHugeFile& image) {
    Close();
    // A hot journal belongs to the file now on disk; once another file is
    // renamed over it, rolling it back would spoil the new one.
    RollBackJournal(file_, io_);
    const auto bytes = image.Bytes();
    durable::ReplaceFile(file_, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    image.MarkClean();
    fd_ = ::open(file_.c_str(), O_RDWR | O_CLOEXEC);
    if (fd_ < 0) return;  // written; the next commit writes the whole image again
    Remember();
    adopted_ = identity_.size == image.Size();
}

void TSFSJournaledFile::OpenJournal() {
    if (journalFd_ >= 0) return;
    const auto path = JournalPath(file_);
    journalFd_ = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (journalFd_ < 0) throw FileError(Why("cannot open", path));
    // The journal's name must be on disk before any page of the file is
    // overwritten: a journal lost with its folder entry rolls nothing back.
    // Once per run also covers a journal made by a run that was killed.
    try {
        SyncFolder(file_);
    } catch (...) {
        ::close(journalFd_);
        journalFd_ = -1;
        throw;
    }
}

void TSFSJournaledFile::CommitJournaled(TSFSHugeFile& image) {
    std::vector<uint64_t> blocks = image.ChangedBlocks();
    const uint64_t oldSize = image.CleanSize(), newSize = image.Size();
    if (blocks.empty() && oldSize == newSize) {
        lastJournaled_ = true;
        return;
    }
    std::sort(blocks.begin(), blocks.end());
    struct Run {
        uint64_t start, end;
    };
    std::vector<Run> runs;
    for (const uint64_t b : blocks) {
        const uint64_t start = b * TSFSHugeFile::kBlock;
        if (!runs.empty() && runs.back().end == start)
            runs.back().end += TSFSHugeFile::kBlock;
        else
            runs.push_back({start, start + TSFSHugeFile::kBlock});
    }

    // 1. The present bytes of every block about to change, into the journal.
    journal_.assign(kHeader, 0);
    uint32_t count = 0;
    for (const Run& r : runs) {
        const uint64_t end = std::min(r.end, oldSize);
        if (r.start >= end) continue;
        const std::size_t at = journal_.size();
        journal_.resize(at + kRecordHeader + static_cast<std::size_t>(end - r.start));
        Put64(&journal_[at], r.start);
        Put64(&journal_[at + 8], end - r.start);
        ReadAll(fd_, &journal_[at + kRecordHeader], static_cast<std::size_t>(end - r.start), r.start, file_);
        ++count;
    }
    const std::size_t payload = journal_.size() - kHeader;
    std::memcpy(journal_.data(), kMagic, 8);
    Put64(&journal_[8], ++nonce_);
    Put64(&journal_[16], oldSize);
    Put64(&journal_[24], newSize);
    Put32(&journal_[32], count);
    Put64(&journal_[40], payload);
    Put64(&journal_[48], JournalChecksum(journal_.data(), payload));

    const auto journalPath = JournalPath(file_);
    OpenJournal();
    mayBeHot_ = true;
    WriteAll(io_, journalFd_, journal_.data(), journal_.size(), 0, journalPath);
    Sync(io_, journalFd_, journalPath);

    // 2. The new blocks in place.
    for (const Run& r : runs) {
        const uint64_t end = std::min(r.end, newSize);
        if (r.start >= end) continue;
        WriteAll(io_, fd_, image.At(r.start), static_cast<std::size_t>(end - r.start), r.start, file_);
    }
    if (newSize != oldSize) Truncate(io_, fd_, newSize, file_);
    Sync(io_, fd_, file_);

    // 3. The commit is done once the journal can no longer roll it back.
    Invalidate(io_, journalFd_, journalPath);
    mayBeHot_ = false;
    Remember();
    image.MarkClean();
    lastJournaled_ = true;
}

}  // namespace sfs
