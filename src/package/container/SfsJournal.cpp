#include "SfsJournal.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <random>
#include <thread>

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
//  36  4  anchor count
//  40  8  bytes of anchors and records after the header
//  48  8  checksum of bytes 8..47 and of what follows the header
//  56  8  zero
// Each anchor: offset (8), length (8), hash of the file's bytes there (8): a
// block of the file the commit did not change.
// Each record: offset (8), length (8), the bytes the file held there, then a
// hash (8) of the commit's new bytes for each 512-byte sector of the part of
// the record that lies below both sizes.
// The format before this one ("SFSJRNL1") had no anchors and no sector
// hashes; nothing in it tells which file it belongs to, so it is never applied.
constexpr char kMagic[8] = {'S', 'F', 'S', 'J', 'R', 'N', 'L', '2'};
constexpr char kOldMagic[8] = {'S', 'F', 'S', 'J', 'R', 'N', 'L', '1'};
constexpr std::size_t kHeader = 64;
constexpr std::size_t kRecordHeader = 16;
constexpr std::size_t kAnchorSize = 24;
constexpr uint64_t kSector = 512;
constexpr uint32_t kMaxAnchors = 2;
constexpr uint64_t kMaxRecord = 1ull << 31;

// Every open of a journal, a lock or a state file: a symbolic link is never
// followed (it could lead anywhere outside the folder), a FIFO never blocks
// the open, and no child process inherits the descriptor.
constexpr int kOpenFlags = O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC;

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
// mixed with an older journal's bytes, and one sector's bytes from
// another's; it is not meant to resist an attacker.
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

uint64_t BytesHash(const uint8_t* p, std::size_t n) {
    Hash h;
    h.Add(p, n);
    return h.Value();
}

uint64_t JournalChecksum(const uint8_t* journal, std::size_t payload) {
    Hash h;
    h.Add(journal + 8, 40);
    h.Add(journal + kHeader, payload);
    return h.Value();
}

// The part of a record below both sizes: what the commit wrote there is
// known by its sector hashes, and the file must hold the old or the new bytes.
uint64_t CheckedLength(uint64_t offset, uint64_t length, uint64_t newSize) {
    return newSize > offset ? std::min(length, newSize - offset) : 0;
}

std::string Why(const std::string& what, const std::filesystem::path& path, int error = errno) {
    return what + " " + path.string() + ": " + std::strerror(error);
}

void Note(std::string* notes, const std::string& text) {
    if (!notes) return;
    if (!notes->empty()) *notes += "; ";
    *notes += text;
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
        if (n == 0) throw FileError(Why("cannot write", path, EIO));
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
        if (n == 0) throw FileError(Why("cannot read (file shorter than expected)", path, EIO));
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
    // Some file systems cannot flush a folder at all.
    if (rc != 0 && error != EINVAL && error != ENOTSUP) throw FileError(Why("cannot flush folder", folder, error));
}

class Fd {
public:
    Fd() = default;
    explicit Fd(int fd) : fd_(fd) {}
    ~Fd() {
        if (fd_ >= 0) ::close(fd_);
    }
    Fd(Fd&& o) noexcept : fd_(o.Release()) {}
    Fd& operator=(Fd&& o) noexcept {
        if (this != &o) {
            if (fd_ >= 0) ::close(fd_);
            fd_ = o.Release();
        }
        return *this;
    }
    int get() const { return fd_; }
    int Release() {
        const int fd = fd_;
        fd_ = -1;
        return fd;
    }

private:
    int fd_ = -1;
};

bool IsPlainFile(int fd) {
    struct stat st {};
    return ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
}

// Whether `path` (not followed) names the very file open as `fd`.
bool Names(const std::filesystem::path& path, int fd) {
    struct stat byName {}, open {};
    return ::lstat(path.c_str(), &byName) == 0 && S_ISREG(byName.st_mode) && ::fstat(fd, &open) == 0 &&
           byName.st_dev == open.st_dev && byName.st_ino == open.st_ino;
}

bool SameFile(int a, int b) {
    struct stat sa {}, sb {};
    return ::fstat(a, &sa) == 0 && ::fstat(b, &sb) == 0 && sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

std::vector<uint8_t> ReadWhole(int fd, const std::filesystem::path& path) {
    struct stat st {};
    if (::fstat(fd, &st) != 0) throw FileError(Why("cannot read", path));
    std::vector<uint8_t> bytes(static_cast<std::size_t>(st.st_size));
    ReadAll(fd, bytes.data(), bytes.size(), 0, path);
    return bytes;
}

// The file as the checks of a journal see it: on disk or in memory.
class FileView {
public:
    virtual ~FileView() = default;
    virtual uint64_t Size() const = 0;
    virtual void Read(uint64_t offset, uint8_t* dst, std::size_t n) const = 0;
};

class MemoryView : public FileView {
public:
    explicit MemoryView(const std::vector<uint8_t>& bytes) : bytes_(bytes) {}
    uint64_t Size() const override { return bytes_.size(); }
    void Read(uint64_t offset, uint8_t* dst, std::size_t n) const override {
        std::memcpy(dst, bytes_.data() + offset, n);
    }

private:
    const std::vector<uint8_t>& bytes_;
};

class DiskView : public FileView {
public:
    DiskView(int fd, uint64_t size, const std::filesystem::path& path) : fd_(fd), size_(size), path_(path) {}
    uint64_t Size() const override { return size_; }
    void Read(uint64_t offset, uint8_t* dst, std::size_t n) const override { ReadAll(fd_, dst, n, offset, path_); }

private:
    int fd_;
    uint64_t size_;
    const std::filesystem::path& path_;
};

// A journal's bytes, whole and sealed, read as far as they go.
struct Parsed {
    enum Format { NotAJournal, Old, Current } format = NotAJournal;
    HotJournal journal;
    std::string malformed;  // Current, sealed, and still not a journal of any commit
};

Parsed Parse(std::span<const uint8_t> bytes) {
    Parsed p;
    if (bytes.size() < kHeader) return p;
    const bool current = std::memcmp(bytes.data(), kMagic, 8) == 0;
    if (!current && std::memcmp(bytes.data(), kOldMagic, 8) != 0) return p;
    const uint64_t payload = Get64(&bytes[40]);
    if (payload > bytes.size() - kHeader) return p;
    // Not sealed: cut short or mixed with an older journal before it was
    // flushed, so the file was never touched under it.
    if (JournalChecksum(bytes.data(), static_cast<std::size_t>(payload)) != Get64(&bytes[48])) return p;
    if (!current) {
        p.format = Parsed::Old;
        return p;
    }
    p.format = Parsed::Current;
    const auto bad = [&p](const char* why) {
        p.malformed = std::string("it does not hold together (") + why + ")";
        return p;
    };
    HotJournal& j = p.journal;
    j.originalSize = Get64(&bytes[16]);
    j.newSize = Get64(&bytes[24]);
    const uint32_t count = Get32(&bytes[32]);
    const uint32_t anchors = Get32(&bytes[36]);
    const uint64_t lowest = std::min(j.originalSize, j.newSize);
    std::size_t at = kHeader;
    const std::size_t end = kHeader + static_cast<std::size_t>(payload);
    if (anchors > kMaxAnchors) return bad("too many anchors");
    for (uint32_t i = 0; i < anchors; ++i) {
        if (end - at < kAnchorSize) return bad("anchors past its end");
        HotJournal::Anchor a{Get64(&bytes[at]), Get64(&bytes[at + 8]), Get64(&bytes[at + 16])};
        at += kAnchorSize;
        if (a.length == 0 || a.length > TSFSHugeFile::kBlock || a.offset > lowest || a.length > lowest - a.offset)
            return bad("an anchor outside the file");
        j.anchors.push_back(a);
    }
    uint64_t next = 0;
    for (uint32_t i = 0; i < count; ++i) {
        if (end - at < kRecordHeader) return bad("records past its end");
        HotJournal::Record r;
        r.offset = Get64(&bytes[at]);
        const uint64_t length = Get64(&bytes[at + 8]);
        at += kRecordHeader;
        if (length == 0 || length > kMaxRecord || length > end - at) return bad("a record past its end");
        if (r.offset % kSector != 0 || r.offset < next || r.offset > j.originalSize ||
            length > j.originalSize - r.offset)
            return bad("a record outside the file's size before the save, or out of order");
        r.bytes.assign(bytes.begin() + static_cast<std::ptrdiff_t>(at),
                       bytes.begin() + static_cast<std::ptrdiff_t>(at + length));
        at += static_cast<std::size_t>(length);
        next = r.offset + length;
        const uint64_t sectors = (CheckedLength(r.offset, length, j.newSize) + kSector - 1) / kSector;
        if (sectors > (end - at) / 8) return bad("sector hashes past its end");
        r.newSectors.resize(static_cast<std::size_t>(sectors));
        for (auto& h : r.newSectors) {
            h = Get64(&bytes[at]);
            at += 8;
        }
        j.records.push_back(std::move(r));
    }
    if (at != end) return bad("bytes after its last record");
    return p;
}

// Empty when `j` can have been written for the file seen through `file`,
// in a state its commit can have left; otherwise why not.
std::string Unbound(const HotJournal& j, const FileView& file) {
    const uint64_t size = file.Size();
    const uint64_t lowest = std::min(j.originalSize, j.newSize), highest = std::max(j.originalSize, j.newSize);
    if (size < lowest || size > highest)
        return "the file has " + std::to_string(size) + " bytes, which no moment of its save can leave (" +
               std::to_string(lowest) + " to " + std::to_string(highest) + ")";
    if (j.originalSize > size) {
        // Only bytes the journal holds may come back past the file's end.
        uint64_t covered = size;
        for (const auto& r : j.records) {
            if (r.offset > covered) break;
            covered = std::max<uint64_t>(covered, r.offset + r.bytes.size());
        }
        if (covered < j.originalSize)
            return "it would grow the file from " + std::to_string(size) + " to " +
                   std::to_string(j.originalSize) + " bytes it does not hold";
    }
    bool bound = false;
    std::vector<uint8_t> buffer;
    for (const auto& a : j.anchors) {
        buffer.resize(static_cast<std::size_t>(a.length));
        file.Read(a.offset, buffer.data(), buffer.size());
        if (BytesHash(buffer.data(), buffer.size()) != a.hash)
            return "the file's bytes at " + std::to_string(a.offset) +
                   ", which its save left alone, are not the ones it left";
        bound = true;
    }
    constexpr uint64_t kChunk = 64 * 1024;
    for (const auto& r : j.records) {
        const uint64_t checked = CheckedLength(r.offset, r.bytes.size(), j.newSize);
        for (uint64_t done = 0; done < checked;) {
            const uint64_t chunk = std::min(kChunk, checked - done);
            buffer.resize(static_cast<std::size_t>(chunk));
            file.Read(r.offset + done, buffer.data(), buffer.size());
            for (uint64_t s = 0; s < chunk; s += kSector) {
                const std::size_t n = static_cast<std::size_t>(std::min(kSector, chunk - s));
                const uint8_t* now = buffer.data() + s;
                if (std::memcmp(now, r.bytes.data() + done + s, n) != 0 &&
                    BytesHash(now, n) != r.newSectors[static_cast<std::size_t>((done + s) / kSector)])
                    return "the file's bytes at " + std::to_string(r.offset + done + s) +
                           " are neither what the journal kept nor what its save wrote";
            }
            done += chunk;
            bound = true;
        }
    }
    if (!bound) return "nothing in it binds it to the file";
    return {};
}

JournalVerdict Judge(std::span<const uint8_t> bytes, const FileView* file) {
    JournalVerdict v;
    Parsed p = Parse(bytes);
    if (p.format == Parsed::NotAJournal) return v;
    v.kind = JournalVerdict::Foreign;
    if (p.format == Parsed::Old) {
        v.why = "it is in the older journal format, which does not say what file it belongs to";
        return v;
    }
    if (!p.malformed.empty()) {
        v.why = p.malformed;
        return v;
    }
    if (!file) {
        v.why = "the file it belongs to is gone";
        return v;
    }
    v.why = Unbound(p.journal, *file);
    if (!v.why.empty()) return v;
    v.kind = JournalVerdict::Hot;
    v.journal = std::move(p.journal);
    return v;
}

// A journal can hold at most the file's bytes before its commit and a
// little more; anything much larger beside a file is not its journal, and
// is not read into memory.
uint64_t JournalLimit(uint64_t fileSize) { return 2 * fileSize + (64ull << 20); }

// The journal file as found: absent, there but not to be read (why), or read.
struct JournalFile {
    bool present = false;
    std::string refused;
    std::vector<uint8_t> bytes;
    uint64_t dev = 0, ino = 0;
    bool operator==(const JournalFile& o) const {
        return present == o.present && refused == o.refused && bytes == o.bytes;
    }
};

JournalFile ReadJournalFile(const std::filesystem::path& journal, uint64_t limit) {
    JournalFile jf;
    Fd fd(::open(journal.c_str(), O_RDONLY | kOpenFlags));
    if (fd.get() < 0) {
        if (errno == ENOENT) return jf;
        jf.present = true;
        if (errno == ELOOP) {
            jf.refused = "it is a symbolic link";
            return jf;
        }
        throw FileError(Why("cannot open", journal));
    }
    jf.present = true;
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0) throw FileError(Why("cannot read", journal));
    if (!S_ISREG(st.st_mode)) {
        jf.refused = "it is not a plain file";
        return jf;
    }
    if (static_cast<uint64_t>(st.st_size) > limit) {
        jf.refused = "it is larger than any journal of the file can be";
        return jf;
    }
    jf.dev = static_cast<uint64_t>(st.st_dev);
    jf.ino = static_cast<uint64_t>(st.st_ino);
    jf.bytes = ReadWhole(fd.get(), journal);
    return jf;
}

// Moves a journal that is never to be applied out of the way, under a name
// no reader takes for a journal; the name itself is renamed, never followed.
void SetAside(const std::filesystem::path& file, const std::string& why, std::string* warning) {
    const auto journal = JournalPath(file);
    const auto base = ForeignJournalPath(file);
    int error = 0;
    for (int n = 1; n <= 100; ++n) {
        std::filesystem::path target = base;
        if (n > 1) target += "-" + std::to_string(n);
        struct stat st {};
        if (::lstat(target.c_str(), &st) == 0) continue;
        if (::rename(journal.c_str(), target.c_str()) == 0) {
            Note(warning, journal.string() + " was set aside as " + target.filename().string() +
                              " and not applied: " + why);
            return;
        }
        error = errno;
        if (error == ENOENT) return;  // gone meanwhile
        if (error != EEXIST && error != ENOTEMPTY && error != EISDIR) break;
    }
    throw FileError(Why("cannot set aside the journal", journal, error) + " (" + why + ")");
}

void Invalidate(const JournalIO& io, int journalFd, const std::filesystem::path& journal) {
    static const uint8_t kZero[8] = {};
    WriteAll(io, journalFd, kZero, sizeof kZero, 0, journal);
    Sync(io, journalFd, journal);
}

// Rolls back the journal beside `file` into `fd` (the file, open; -1 when
// it is gone). The caller holds the file's lock. A journal that does not
// belong is set aside; one that is not hot is left as it is.
bool RollBackOn(const std::filesystem::path& file, int fd, const JournalIO& io, std::string* warning) {
    const auto path = JournalPath(file);
    uint64_t size = 0;
    if (fd >= 0) {
        struct stat st {};
        if (::fstat(fd, &st) != 0) throw FileError(Why("cannot read", file));
        size = static_cast<uint64_t>(st.st_size);
    }
    const JournalFile jf = ReadJournalFile(path, JournalLimit(size));
    if (!jf.present) return false;
    if (!jf.refused.empty()) {
        SetAside(file, jf.refused, warning);
        return false;
    }
    std::optional<DiskView> view;
    if (fd >= 0) view.emplace(fd, size, file);
    const JournalVerdict v = Judge(jf.bytes, view ? &*view : nullptr);
    if (v.kind == JournalVerdict::None) return false;
    if (v.kind == JournalVerdict::Foreign) {
        SetAside(file, v.why, warning);
        return false;
    }
    for (const auto& r : v.journal->records) WriteAll(io, fd, r.bytes.data(), r.bytes.size(), r.offset, file);
    Truncate(io, fd, v.journal->originalSize, file);
    Sync(io, fd, file);

    // Done with: invalidated, or removed when it may not be written.
    Fd w(::open(path.c_str(), O_WRONLY | kOpenFlags));
    const int error = errno;
    if (w.get() >= 0) {
        struct stat st {};
        if (::fstat(w.get(), &st) == 0 && static_cast<uint64_t>(st.st_dev) == jf.dev &&
            static_cast<uint64_t>(st.st_ino) == jf.ino)
            Invalidate(io, w.get(), path);
        // Otherwise another file took its name meanwhile: the journal rolled
        // back is no longer reachable.
        return true;
    }
    if (error == ENOENT) return true;
    if (::unlink(path.c_str()) != 0 && errno != ENOENT) throw FileError(Why("cannot remove", path));
    SyncFolder(file);
    return true;
}

// `file`, open and locked (flock, exclusive); the lock another process
// holds is waited for up to `wait`. The name must still lead to the locked
// file once the lock is taken: a file renamed over it meanwhile is locked in
// its turn. A file that may not be written is opened for reading.
struct Opened {
    Fd fd;
    int error = 0;          // when fd is -1: why (ENOENT: there is no file)
    bool writable = false;
};

Opened OpenLocked(const std::filesystem::path& file, std::chrono::milliseconds wait) {
    const auto deadline = std::chrono::steady_clock::now() + wait;
    for (;;) {
        Opened o;
        o.writable = true;
        o.fd = Fd(::open(file.c_str(), O_RDWR | kOpenFlags));
        if (o.fd.get() < 0 && (errno == EACCES || errno == EPERM || errno == EROFS)) {
            o.writable = false;
            o.fd = Fd(::open(file.c_str(), O_RDONLY | kOpenFlags));
        }
        if (o.fd.get() < 0) {
            o.error = errno;
            o.writable = false;
            return o;
        }
        if (!IsPlainFile(o.fd.get())) throw FileError(file.string() + " is not a plain file");
        if (::flock(o.fd.get(), LOCK_EX | LOCK_NB) == 0) {
            if (Names(file, o.fd.get())) return o;
            continue;
        }
        // A file system without locks: there is nothing to take.
        if (errno != EWOULDBLOCK) return o;
        if (std::chrono::steady_clock::now() >= deadline)
            throw FileLockedError(file.string() + " is open in another program (it is locked)");
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

// Applies the journal read as `jf` to the file's bytes in memory when it is
// hot and belongs to them; notes what it did, or why it did not.
void ApplyInMemory(const std::filesystem::path& file, const JournalFile& jf, std::vector<uint8_t>& bytes,
                   const std::string& because, std::string* notes) {
    if (!jf.present) return;
    const auto path = JournalPath(file);
    if (!jf.refused.empty()) {
        Note(notes, path.string() + " is not applied: " + jf.refused);
        return;
    }
    const MemoryView view(bytes);
    const JournalVerdict v = Judge(jf.bytes, &view);
    if (v.kind == JournalVerdict::Hot) {
        ApplyJournal(*v.journal, bytes);
        Note(notes, "the hot journal " + path.string() + " was applied in memory only (" + because + ")");
    } else if (v.kind == JournalVerdict::Foreign) {
        Note(notes, path.string() + " is not applied: " + v.why);
    }
}

const char* const kInPlayer =
    "the exam is open in a player: it was read in memory as of its last complete save, and nothing on disk "
    "was changed";

// The file and its journal read again and again until both are seen at
// rest together: a commit in between always changes the journal (written
// with a new nonce before any page, invalidated after the last), so equal
// journal bytes before and after the file's read mean no page changed
// during it.
std::vector<uint8_t> ReadAtRest(const std::filesystem::path& file, const std::string& because,
                                std::string* warning) {
    const auto journal = JournalPath(file);
    constexpr int kAttempts = 100;
    for (int attempt = 0;; ++attempt) {
        try {
            struct stat st {};
            const uint64_t limit =
                JournalLimit(::lstat(file.c_str(), &st) == 0 ? static_cast<uint64_t>(st.st_size) : 0);
            const JournalFile before = ReadJournalFile(journal, limit);
            Fd fd(::open(file.c_str(), O_RDONLY | kOpenFlags));
            if (fd.get() < 0) throw FileError(Why("cannot open", file));
            if (!IsPlainFile(fd.get())) throw FileError(file.string() + " is not a plain file");
            std::vector<uint8_t> bytes = ReadWhole(fd.get(), file);
            const JournalFile after = ReadJournalFile(journal, limit);
            if (before == after) {
                std::string notes = because;
                ApplyInMemory(file, before, bytes, "the file is locked by its player", &notes);
                if (warning) *warning = notes;
                return bytes;
            }
        } catch (const FileError&) {
            // A file cut while it was read; the next reading tells.
            if (attempt >= kAttempts) throw;
        }
        if (attempt >= kAttempts)
            throw FileError(file.string() +
                            ": the exam is open in a player and the file kept changing while it was read; "
                            "try again");
        std::this_thread::sleep_for(std::chrono::milliseconds(std::min(5 + 5 * attempt, 50)));
    }
}

}  // namespace

std::filesystem::path JournalPath(const std::filesystem::path& file) {
    std::filesystem::path j = file;
    j += "-journal";
    return j;
}

std::filesystem::path ForeignJournalPath(const std::filesystem::path& file) {
    std::filesystem::path j = file;
    j += "-journal.foreign";
    return j;
}

uint64_t HotJournal::RestoredBytes() const {
    uint64_t n = 0;
    for (const auto& r : records) n += r.bytes.size();
    return n;
}

JournalVerdict JudgeJournal(std::span<const uint8_t> journal, const std::vector<uint8_t>* file) {
    if (!file) return Judge(journal, nullptr);
    const MemoryView view(*file);
    return Judge(journal, &view);
}

void SealJournal(std::vector<uint8_t>& journal) {
    if (journal.size() < kHeader) return;
    const uint64_t payload = std::min<uint64_t>(Get64(&journal[40]), journal.size() - kHeader);
    Put64(&journal[48], JournalChecksum(journal.data(), static_cast<std::size_t>(payload)));
}

std::optional<HotJournal> ReadHotJournal(const std::filesystem::path& file, std::string* foreign) {
    Fd fd(::open(file.c_str(), O_RDONLY | kOpenFlags));
    if (fd.get() < 0 && errno != ENOENT) throw FileError(Why("cannot open", file));
    if (fd.get() >= 0 && !IsPlainFile(fd.get())) throw FileError(file.string() + " is not a plain file");
    uint64_t size = 0;
    if (fd.get() >= 0) {
        struct stat st {};
        if (::fstat(fd.get(), &st) != 0) throw FileError(Why("cannot read", file));
        size = static_cast<uint64_t>(st.st_size);
    }
    const JournalFile jf = ReadJournalFile(JournalPath(file), JournalLimit(size));
    if (!jf.refused.empty()) {
        if (foreign) *foreign = jf.refused;
        return std::nullopt;
    }
    if (!jf.present) return std::nullopt;
    std::optional<DiskView> view;
    if (fd.get() >= 0) view.emplace(fd.get(), size, file);
    JournalVerdict v = Judge(jf.bytes, view ? &*view : nullptr);
    if (v.kind == JournalVerdict::Foreign && foreign) *foreign = v.why;
    return std::move(v.journal);
}

void ApplyJournal(const HotJournal& journal, std::vector<uint8_t>& image) {
    for (const auto& r : journal.records) {
        if (image.size() < r.offset + r.bytes.size()) image.resize(r.offset + r.bytes.size(), 0);
        std::copy(r.bytes.begin(), r.bytes.end(), image.begin() + static_cast<std::ptrdiff_t>(r.offset));
    }
    image.resize(journal.originalSize, 0);
}

bool RollBackJournal(const std::filesystem::path& file, const JournalIO& io, std::string* warning) {
    Opened o = OpenLocked(file, {});
    if (o.fd.get() < 0 && o.error != ENOENT) throw FileError(Why("cannot open", file, o.error));
    return RollBackOn(file, o.fd.get(), io, warning);
}

std::vector<uint8_t> ReadRolledBack(const std::filesystem::path& file, std::string* warning) {
    if (warning) warning->clear();
    // The lock is tried on a descriptor for reading alone, so that a file
    // that may only be read is still read.
    Fd locked;
    for (;;) {
        locked = Fd(::open(file.c_str(), O_RDONLY | kOpenFlags));
        if (locked.get() < 0) throw FileError(Why("cannot open", file));
        if (!IsPlainFile(locked.get())) throw FileError(file.string() + " is not a plain file");
        if (::flock(locked.get(), LOCK_EX | LOCK_NB) != 0) {
            if (errno == EWOULDBLOCK) return ReadAtRest(file, kInPlayer, warning);
            return ReadAtRest(file,
                              std::string("the file cannot be locked (") + std::strerror(errno) +
                                  "): it was read in memory, and nothing on disk was changed",
                              warning);
        }
        if (Names(file, locked.get())) break;
    }
    // No player has it: a hot journal is rolled back on disk, under the lock.
    std::string notes, failure;
    {
        Fd rw(::open(file.c_str(), O_RDWR | kOpenFlags));
        if (rw.get() < 0)
            failure = Why("cannot open for writing", file);
        else if (!SameFile(rw.get(), locked.get()))
            failure = file.string() + " was replaced while it was read";
        else
            try {
                RollBackOn(file, rw.get(), {}, &notes);
            } catch (const FileError& e) {
                failure = e.what();
            }
    }
    auto bytes = ReadWhole(locked.get(), file);
    if (!failure.empty())
        ApplyInMemory(file, ReadJournalFile(JournalPath(file), JournalLimit(bytes.size())), bytes,
                      "it could not be rolled back on disk: " + failure, &notes);
    if (warning) *warning = notes;
    return bytes;
}

// --- TSFSJournaledFile ---

TSFSJournaledFile::TSFSJournaledFile(std::filesystem::path file, JournalIO io)
    : file_(std::move(file)), io_(std::move(io)), nonce_(std::random_device{}()) {
    nonce_ = (nonce_ << 32) ^ std::random_device{}();
}

TSFSJournaledFile::~TSFSJournaledFile() {
    Close();
    if (journalFd_ >= 0) ::close(journalFd_);
}

void TSFSJournaledFile::Close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    writable_ = false;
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
    if (fd_ < 0 || !writable_ || ::lstat(file_.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
    const Identity now{static_cast<uint64_t>(st.st_dev), static_cast<uint64_t>(st.st_ino),
                       static_cast<uint64_t>(st.st_size), st.st_mtim.tv_sec, st.st_mtim.tv_nsec};
    return now == identity_;
}

std::vector<uint8_t> TSFSJournaledFile::Open() {
    Close();
    mayBeHot_ = false;
    warning_.clear();
    // Another process that holds the lock is a player with the file open:
    // nothing is rolled back or read under it. Without exclusive use, the
    // lock is held only while a hot journal is rolled back.
    Opened o;
    try {
        o = OpenLocked(file_, exclusive_ ? wait_ : std::chrono::milliseconds{});
    } catch (const FileLockedError&) {
        if (exclusive_) throw;
        // Read as its player last saved it, and never written from here.
        return ReadAtRest(file_, kInPlayer, &warning_);
    }
    if (o.fd.get() < 0) throw FileError(Why("cannot open", file_, o.error));
    std::vector<uint8_t> bytes;
    if (o.writable) {
        RollBackOn(file_, o.fd.get(), io_, &warning_);
        bytes = ReadWhole(o.fd.get(), file_);
    } else {
        // A file that may only be read is read, with a hot journal applied
        // in memory; it is never adopted.
        bytes = ReadWhole(o.fd.get(), file_);
        ApplyInMemory(file_, ReadJournalFile(JournalPath(file_), JournalLimit(bytes.size())), bytes,
                      "the file may only be read", &warning_);
    }
    if (!exclusive_) ::flock(o.fd.get(), LOCK_UN);
    writable_ = o.writable;
    fd_ = o.fd.Release();
    if (!writable_) return bytes;
    Remember();
    if (identity_.size != bytes.size()) Close();  // changed while being read
    return bytes;
}

void TSFSJournaledFile::Adopt(TSFSHugeFile& image) {
    if (fd_ < 0 || !writable_ || image.Size() != identity_.size) return;
    image.MarkClean();
    adopted_ = true;
}

void TSFSJournaledFile::RollBackHere() {
    if (fd_ >= 0 && writable_ && Names(file_, fd_))
        RollBackOn(file_, fd_, io_, &warning_);
    else
        RollBackJournal(file_, io_, &warning_);
}

void TSFSJournaledFile::Commit(TSFSHugeFile& image) {
    lastJournaled_ = false;
    warning_.clear();
    if (mayBeHot_) {
        // A commit that failed midway may have left part of its pages in
        // place: the old state comes back first, then this commit writes
        // every change since the last good one.
        RollBackHere();
        mayBeHot_ = false;
        Remember();
    }
    if (adopted_ && image.Tracking() && image.CleanSize() == identity_.size && InStep())
        CommitJournaled(image);
    else
        ReplaceWhole(image);
}

void TSFSJournaledFile::ReplaceWhole(TSFSHugeFile& image) {
    adopted_ = false;
    // The file the path names now, locked for as long as it is rolled back
    // and replaced, unless this object holds it already: another player's
    // file is never replaced under it.
    Opened here;
    int at = fd_;
    if (!(fd_ >= 0 && Names(file_, fd_))) {
        here = OpenLocked(file_, exclusive_ ? wait_ : std::chrono::milliseconds{});
        if (here.fd.get() < 0 && here.error != ENOENT) throw FileError(Why("cannot open", file_, here.error));
        at = here.fd.get();
    }
    // A hot journal belongs to the file now on disk; once another file is
    // renamed over it, rolling it back would spoil the new one.
    RollBackOn(file_, at, io_, &warning_);
    const auto bytes = image.Bytes();
    const std::string_view content(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    if (exclusive_) {
        // The new file is locked before it takes the name, so the lock
        // never lapses.
        const int fresh = durable::ReplaceFileLocked(file_, content);
        Close();
        fd_ = fresh;
        writable_ = true;
    } else {
        Close();
        durable::ReplaceFile(file_, content);
        fd_ = ::open(file_.c_str(), O_RDWR | kOpenFlags);
        writable_ = fd_ >= 0;
    }
    image.MarkClean();
    if (fd_ < 0) return;  // written; the next commit writes the whole image again
    Remember();
    adopted_ = identity_.size == image.Size();
}

bool TSFSJournaledFile::JournalNamed() const { return journalFd_ >= 0 && Names(JournalPath(file_), journalFd_); }

void TSFSJournaledFile::EnsureJournal() {
    // A journal deleted or replaced while the file is open would receive
    // the next commit's old bytes where no rollback can find them: it is
    // made anew, by its name, before any page is written.
    if (JournalNamed()) return;
    if (journalFd_ >= 0) ::close(journalFd_);
    journalFd_ = -1;
    const auto path = JournalPath(file_);
    Fd fd(::open(path.c_str(), O_RDWR | kOpenFlags));
    if (fd.get() >= 0 && !IsPlainFile(fd.get())) {
        fd = Fd();
        SetAside(file_, "it is not a plain file", &warning_);
    } else if (fd.get() < 0 && errno != ENOENT) {
        // A symbolic link, a folder, or a journal that may not be written:
        // never written through. Open() rolled back or set aside any hot
        // one, so a plain file here holds nothing to keep.
        struct stat st {};
        if (::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode)) {
            if (::unlink(path.c_str()) != 0 && errno != ENOENT) throw FileError(Why("cannot replace", path));
        } else {
            SetAside(file_, S_ISLNK(st.st_mode) ? "it is a symbolic link" : "it is not a plain file", &warning_);
        }
    }
    if (fd.get() < 0) {
        fd = Fd(::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | kOpenFlags, 0644));
        if (fd.get() < 0) throw FileError(Why("cannot create", path));
    }
    // The journal's name must be on disk before any page of the file is
    // overwritten: a journal lost with its folder entry rolls nothing back.
    // Once per journal also covers one made by a run that was killed.
    SyncFolder(file_);
    journalFd_ = fd.Release();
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

    // What binds the journal to this file: the first and the last block
    // below both sizes that this commit leaves alone.
    const uint64_t lowest = std::min(oldSize, newSize);
    std::vector<uint64_t> anchors;
    if (lowest > 0) {
        const uint64_t lastBlock = (lowest - 1) / TSFSHugeFile::kBlock;
        uint64_t first = 0;
        for (const uint64_t b : blocks) {
            if (b > first) break;
            if (b == first) ++first;
        }
        if (first <= lastBlock) {
            anchors.push_back(first);
            uint64_t last = lastBlock;
            for (auto it = blocks.rbegin(); it != blocks.rend() && last > first; ++it) {
                if (*it > last) continue;
                if (*it < last) break;
                --last;
            }
            if (last > first) anchors.push_back(last);
        }
    }

    // 1. The present bytes of every block about to change, into the journal,
    //    with the hashes of the bytes about to replace them.
    journal_.assign(kHeader + anchors.size() * kAnchorSize, 0);
    for (std::size_t i = 0; i < anchors.size(); ++i) {
        const uint64_t offset = anchors[i] * TSFSHugeFile::kBlock;
        const uint64_t length = std::min(TSFSHugeFile::kBlock, lowest - offset);
        uint8_t* a = &journal_[kHeader + i * kAnchorSize];
        Put64(a, offset);
        Put64(a + 8, length);
        Put64(a + 16, BytesHash(image.At(offset), static_cast<std::size_t>(length)));
    }
    uint32_t count = 0;
    for (const Run& r : runs) {
        const uint64_t end = std::min(r.end, oldSize);
        if (r.start >= end) continue;
        const uint64_t length = end - r.start;
        const uint64_t checked = CheckedLength(r.start, length, newSize);
        const uint64_t sectors = (checked + kSector - 1) / kSector;
        const std::size_t at = journal_.size();
        journal_.resize(at + kRecordHeader + static_cast<std::size_t>(length + 8 * sectors));
        Put64(&journal_[at], r.start);
        Put64(&journal_[at + 8], length);
        ReadAll(fd_, &journal_[at + kRecordHeader], static_cast<std::size_t>(length), r.start, file_);
        uint8_t* h = &journal_[at + kRecordHeader + static_cast<std::size_t>(length)];
        for (uint64_t s = 0; s < checked; s += kSector, h += 8)
            Put64(h, BytesHash(image.At(r.start + s), static_cast<std::size_t>(std::min(kSector, checked - s))));
        ++count;
    }
    const std::size_t payload = journal_.size() - kHeader;
    std::memcpy(journal_.data(), kMagic, 8);
    Put64(&journal_[8], ++nonce_);
    Put64(&journal_[16], oldSize);
    Put64(&journal_[24], newSize);
    Put32(&journal_[32], count);
    Put32(&journal_[36], static_cast<uint32_t>(anchors.size()));
    Put64(&journal_[40], payload);
    Put64(&journal_[48], JournalChecksum(journal_.data(), payload));

    const auto journalPath = JournalPath(file_);
    EnsureJournal();
    mayBeHot_ = true;
    for (int attempt = 0;; ++attempt) {
        WriteAll(io_, journalFd_, journal_.data(), journal_.size(), 0, journalPath);
        Sync(io_, journalFd_, journalPath);
        // Written into a journal that lost its name meanwhile, it would
        // protect nothing: written again under the name, or no page moves.
        if (JournalNamed()) break;
        if (attempt > 0)
            throw FileError("cannot keep the journal " + journalPath.string() +
                            " in place; the file is kept as it was");
        EnsureJournal();
    }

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
