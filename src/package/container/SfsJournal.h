// Durable commits of a container image to a file on disk that is kept in
// step with it, at the cost of what changed rather than of the whole file.
//
// A commit writes the changed 4 KiB blocks of the image (TSFSHugeFile tracks
// them) in place, under a rollback journal beside the file ("<file>-journal"):
//   1. the blocks' present bytes on disk (and the tail a shrinking image cuts
//      off) go into the journal, with the file's present size, what binds the
//      journal to this file (below) and a checksum over everything, and the
//      journal is flushed to disk;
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
//
// A journal is applied only to the file it was written for, in a state its
// commit can have left: the file's size lies between the sizes before and
// after the commit; every 512-byte sector the commit wrote holds either the
// journaled old bytes or the new ones (a hash of each new sector is kept);
// and one or two blocks the commit left alone (anchors) hold what they held.
// A journal that fails this (another file's, one left beside a backup copy
// restored over the file, an older format, sizes the file cannot explain, a
// symbolic link or anything but a plain file) is never applied: it is set
// aside as "<file>-journal.foreign" and the caller is told.
//
// A player keeps its state file locked (flock) for as long as it has it
// open; a journal is rolled back on disk only by the holder of that lock.
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "DurableFile.h"

class TSFSHugeFile;

namespace sfs {

// The state file is locked by another process (a player has it open), so
// it is neither rolled back nor written.
class FileLockedError : public durable::FileError {
public:
    using durable::FileError::FileError;
};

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
// "<file>-journal.foreign": where a journal that is never to be applied is
// put aside (with "-2", "-3" … after it when that name is taken).
std::filesystem::path ForeignJournalPath(const std::filesystem::path& file);

// A hot journal: what rolling it back would write, the size it would give
// the file, and what binds it to the file.
struct HotJournal {
    struct Record {
        uint64_t offset = 0;
        std::vector<uint8_t> bytes;  // what the file held there before the commit
        // A hash of what the commit wrote, per 512 bytes from `offset`, over
        // the part of the record that lies within both sizes.
        std::vector<uint64_t> newSectors;
    };
    // A block the commit did not change, and the hash of its bytes.
    struct Anchor {
        uint64_t offset = 0, length = 0, hash = 0;
    };
    uint64_t originalSize = 0;  // the file's size before the interrupted commit
    uint64_t newSize = 0;       // the size the commit was giving it
    std::vector<Anchor> anchors;
    std::vector<Record> records;
    uint64_t RestoredBytes() const;
};

// What a journal's bytes are to the file beside it.
struct JournalVerdict {
    enum Kind {
        None,     // no journal, or one that is not hot (invalidated, or cut short before it was flushed)
        Hot,      // hot and bound to the file: rolling it back restores the file
        Foreign,  // never to be applied; `why` says why
    };
    Kind kind = None;
    std::optional<HotJournal> journal;
    std::string why;
};
// Judges journal bytes against the file's bytes (none: the file is gone).
// Pure: reads nothing, writes nothing, whatever the bytes.
JournalVerdict JudgeJournal(std::span<const uint8_t> journal, const std::vector<uint8_t>* file);

// The hot journal beside `file` that belongs to it. Never changes anything
// on disk. A journal there that is never to be applied gives none, and
// `foreign` says why. Throws durable::FileError when the journal or the
// file exists but cannot be read.
std::optional<HotJournal> ReadHotJournal(const std::filesystem::path& file, std::string* foreign = nullptr);
// Applies a hot journal to an image in memory, as rolling back would to the file.
void ApplyJournal(const HotJournal& journal, std::vector<uint8_t>& image);

// Rolls back a hot journal beside `file`: the journaled bytes go back into
// the file, the file gets its size from before the commit and is flushed,
// then the journal is invalidated (removed, when it may not be written). A
// journal that does not belong to the file (beside a file that is gone too)
// is set aside, and `warning` says so. True when a journal was rolled back.
// Holds the file's lock meanwhile: throws FileLockedError when another
// process holds it. Throws durable::FileError when a step fails; the journal
// then stays hot and a later rollback finishes the work.
bool RollBackJournal(const std::filesystem::path& file, const JournalIO& io = {}, std::string* warning = nullptr);

// The bytes of `file` as they are once a hot journal beside it is rolled
// back, for readers other than the player. When no one holds the file's
// lock, the journal is rolled back on disk under it (or set aside); when
// that cannot be done (a file or folder that may not be written) it is
// applied in memory only. When a player holds the lock, nothing on disk is
// touched: the file and its journal are read until they are seen at rest
// together, and the result is the state of the player's last complete save.
// `warning` says what happened beyond a plain read. Throws
// durable::FileError when the file cannot be read.
std::vector<uint8_t> ReadRolledBack(const std::filesystem::path& file, std::string* warning = nullptr);

// Recomputes a journal's checksum after its fields were changed by hand
// (tests and tools that make hostile journals).
void SealJournal(std::vector<uint8_t>& journal);

// One file on disk kept in step with one container image.
class TSFSJournaledFile {
public:
    explicit TSFSJournaledFile(std::filesystem::path file, JournalIO io = {});
    ~TSFSJournaledFile();
    TSFSJournaledFile(const TSFSJournaledFile&) = delete;
    TSFSJournaledFile& operator=(const TSFSJournaledFile&) = delete;

    const std::filesystem::path& File() const { return file_; }
    void SetIO(JournalIO io) { io_ = std::move(io); }
    // From the next Open or Commit on, the file is held locked (flock,
    // exclusive) for as long as this object has it open, through whole-file
    // replacements too; a lock another process holds is waited for up to
    // `wait`, then FileLockedError is thrown.
    void SetExclusive(bool exclusive, std::chrono::milliseconds wait = {}) {
        exclusive_ = exclusive;
        wait_ = wait;
    }
    // What the last Open or Commit set aside instead of applying, or could
    // not roll back on disk; empty when nothing.
    const std::string& Warning() const { return warning_; }

    // Rolls back a hot journal, reads the whole file and keeps it open; the
    // bytes read are the image the file is in step with. Throws
    // durable::FileError when the file cannot be read or a hot journal
    // cannot be rolled back. When another process holds the file's lock,
    // exclusive use throws FileLockedError; otherwise the file is read as
    // ReadRolledBack reads it under a player (Warning() says so) and is not
    // adopted.
    std::vector<uint8_t> Open();
    // `image` was just loaded from the bytes Open() returned: from now on it
    // is in step with the file.
    void Adopt(TSFSHugeFile& image);

    // Brings the file up to date with `image`, durably: only the changed
    // blocks under the journal when the image is in step with the file and
    // the file is still as this object left it; otherwise the whole image
    // by an atomic replace (after rolling back any hot journal). On return
    // the file on disk holds the image and the image counts as clean.
    // Throws durable::FileError when a step fails (a journal that cannot be
    // kept reachable by its name among them): the file then holds the old
    // state or, once a hot journal is rolled back, the old state again; the
    // image keeps its changes, and the next commit writes them all.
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
    void RollBackHere();
    void ReplaceWhole(TSFSHugeFile& image);
    void CommitJournaled(TSFSHugeFile& image);
    void EnsureJournal();
    bool JournalNamed() const;

    std::filesystem::path file_;
    JournalIO io_;
    int fd_ = -1;
    bool writable_ = false;
    int journalFd_ = -1;
    bool exclusive_ = false;
    std::chrono::milliseconds wait_{0};
    std::string warning_;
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
