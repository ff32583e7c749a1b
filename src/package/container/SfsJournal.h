// Durable commits of a container image to a file on disk that is kept in
// step with it, at the cost of what changed rather than of the whole file.
//
// A commit writes the changed 4 KiB blocks of the image (TSFSHugeFile tracks
// them) in place, under a rollback journal beside the file ("<file>-journal"):
//   1. the blocks' present bytes on disk (and the tail a shrinking image cuts
//      off) go into the journal, with the file's present size and a checksum
//      over everything, and the journal is flushed to disk;
//   2. the new blocks are written in place, the file is cut or grown to the
//      image's size and flushed;
//   3. the journal is invalidated (its magic zeroed) and flushed.
// A crash before the end of step 1 leaves the file untouched and the journal
// not valid; from then until step 3 is on disk the journal is hot, and
// rolling it back puts the file back exactly as it was before the commit.
// The file itself is always in the container's own format: no reader needs
// to know about the journal once a hot one has been rolled back.
//
// Whole blocks are journaled and rewritten, never parts of one, so a block
// torn by a power cut in the middle of its write is always restorable.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "DurableFile.h"

class TSFSHugeFile;

namespace sfs {

// The system calls a commit and a rollback make on the file and the
// journal, with the contracts of POSIX pwrite(), fdatasync() and
// ftruncate(). Tests put failing ones in their place; an empty one is the
// real call.
struct JournalIO {
    std::function<long(int fd, const void* data, std::size_t size, uint64_t offset)> pwrite;
    std::function<int(int fd)> sync;
    std::function<int(int fd, uint64_t size)> truncate;
};

// "<file>-journal".
std::filesystem::path JournalPath(const std::filesystem::path& file);

// A hot journal: what rolling it back would write, and the size it would
// give the file.
struct HotJournal {
    struct Record {
        uint64_t offset = 0;
        std::vector<uint8_t> bytes;
    };
    uint64_t originalSize = 0;  // the file's size before the interrupted commit
    uint64_t newSize = 0;       // the size the commit was giving it
    std::vector<Record> records;
    uint64_t RestoredBytes() const;
};

// The hot journal beside `file`, if there is one: present, whole and with a
// matching checksum. Never changes anything on disk. Throws
// durable::FileError when the journal exists but cannot be read.
std::optional<HotJournal> ReadHotJournal(const std::filesystem::path& file);
// Applies a hot journal to an image in memory, as rolling back would to the file.
void ApplyJournal(const HotJournal& journal, std::vector<uint8_t>& image);

// Rolls back a hot journal beside `file`: the journaled bytes go back into
// the file, the file gets its size from before the commit and is flushed,
// then the journal is invalidated. A journal beside a file that does not
// exist is only invalidated. True when a journal was rolled back. Throws
// durable::FileError when a step fails; the journal then stays hot and a
// later rollback finishes the work.
bool RollBackJournal(const std::filesystem::path& file, const JournalIO& io = {});

// The bytes of `file` as they are once a hot journal beside it is rolled
// back: on disk when that works, otherwise (a file or folder that may not be
// written) in memory only, and then `warning` says so. Throws
// durable::FileError when the file cannot be read.
std::vector<uint8_t> ReadRolledBack(const std::filesystem::path& file, std::string* warning = nullptr);

// One file on disk kept in step with one container image.
class TSFSJournaledFile {
public:
    explicit TSFSJournaledFile(std::filesystem::path file, JournalIO io = {});
    ~TSFSJournaledFile();
    TSFSJournaledFile(const TSFSJournaledFile&) = delete;
    TSFSJournaledFile& operator=(const TSFSJournaledFile&) = delete;

    const std::filesystem::path& File() const { return file_; }
    void SetIO(JournalIO io) { io_ = std::move(io); }

    // Rolls back a hot journal, reads the whole file and keeps it open; the
    // bytes read are the image the file is in step with. Throws
    // durable::FileError when the file cannot be read or a hot journal
    // cannot be rolled back.
    std::vector<uint8_t> Open();
    // `image` was just loaded from the bytes Open() returned: from now on it
    // is in step with the file.
    void Adopt(TSFSHugeFile& image);

    // Brings the file up to date with `image`, durably: only the changed
    // blocks under the journal when the image is in step with the file and
    // the file is still as this object left it; otherwise the whole image
    // by an atomic replace (after rolling back any hot journal). On return
    // the file on disk holds the image and the image counts as clean.
    // Throws durable::FileError when a step fails: the file then holds the
    // old state or, once a hot journal is rolled back, the old state again;
    // the image keeps its changes, and the next commit writes them all.
    void Commit(TSFSHugeFile& image);

    // Whether the last commit (or the open) went the journaled way, for
    // tests and benchmarks.
    bool LastCommitJournaled() const { return lastJournaled_; }

private:
    struct Identity {
        uint64_t dev = 0, ino = 0, size = 0;
        int64_t mtimeSec = 0, mtimeNsec = 0;
        bool operator==(const Identity&) const = default;
    };
    bool InStep() const;
    void Remember();
    void Close();
    void ReplaceWhole(TSFSHugeFile& image);
    void CommitJournaled(TSFSHugeFile& image);
    void OpenJournal();

    std::filesystem::path file_;
    JournalIO io_;
    int fd_ = -1;
    int journalFd_ = -1;
    Identity identity_;
    bool adopted_ = false;
    // A commit got past writing its journal and did not finish: the journal
    // may be hot, and the next commit rolls it back first.
    bool mayBeHot_ = false;
    bool lastJournaled_ = false;
    std::vector<uint8_t> journal_;  // kept between commits to avoid reallocating
    uint64_t nonce_ = 0;
};

}  // namespace sfs
