// A container: a small file system of named entries in folders, kept as one
// image in memory. The image bytes (ImageBytes) are always exactly what goes
// to disk: each change enciphers and checksums only the pages it touches, so
// saving is one write of the buffer as it is.
#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "SfsError.h"
#include "SfsJournal.h"
#include "SfsKeyBlock.h"
#include "SfsStream.h"
#include "TDIRManager.h"
#include "TUserFilePageMapManager.h"

// Open modes of an entry.
constexpr uint16_t fmSFSOpenRead = 0;
constexpr uint16_t fmSFSOpenReadWrite = 2;
constexpr uint16_t fmSFSCreate = 0xFFFF;

// Compression type "none asked": a new entry gets the container's default.
constexpr int kSFSDefaultCompression = -1;

// One match of FindFirst/FindNext.
struct TSearchRec {
    std::string Name;  // Windows-1252 bytes, at most 260
    int64_t Size = 0;  // bytes of the entry's raw content, as the directory holds it
    uint32_t SizeLow = 0, SizeHigh = 0;
    uint32_t Attr = 0;
    int32_t Time = 0;  // last write time as DOS date (high word) and time, local
    uint64_t CreationTime = 0, LastAccessTime = 0, LastWriteTime = 0;  // FILETIME, UTC

    // Listing state.
    std::vector<int32_t> matches;
    size_t next = 0;
};

// Asks the user for the password of an entry that has one of its own.
// Returns false when the user cancels.
class IPasswordQuery {
public:
    virtual ~IPasswordQuery() = default;
    virtual bool QueryPassword(const std::string& title, const std::string& prompt,
                               std::string& password) = 0;
};

class TSingleFileSystem {
public:
    // An empty container in memory; with a password, a new key block and
    // master key, and enciphered directory and data pages.
    // Throws ESFSError for a page size under 544, an extent size under 1 or
    // a password over 32 characters.
    explicit TSingleFileSystem(const std::string& password = {}, int32_t pageSize = 4096,
                               int32_t extentSize = 8, uint8_t defaultCompression = 0);
    ~TSingleFileSystem();
    TSingleFileSystem(const TSingleFileSystem&) = delete;
    TSingleFileSystem& operator=(const TSingleFileSystem&) = delete;

    // Replaces the whole image with the stream's (from its start). The page
    // key comes from the password given at creation; a wrong password is not
    // rejected here (see PasswordValid). On an error the container is left
    // empty.
    void LoadFromStream(TStream& stream);
    void LoadFromBytes(std::vector<uint8_t> image);
    void LoadFromFile(const std::filesystem::path& path);

    // Writes the whole image at the stream's position; the position is restored.
    void SaveToStream(TStream& stream) const;
    // The image as it goes to disk, without a copy. Valid until the next change.
    std::span<const uint8_t> ImageBytes() const { return file_.Bytes(); }
    // Durable replace (durable::ReplaceFile) written straight from
    // ImageBytes(); throws ESFSError("TSFSHugeFile.WriteBuffer - Stream write
    // error") when any step fails, the folder's flush included.
    void SaveToFile(const std::filesystem::path& path) const;

    // A file on disk kept in step with the image (the examinee's state file).
    // OpenFile rolls back a hot journal beside the file, loads the file's
    // image and keeps the container bound to it. Errors of the image throw
    // ESFSError as LoadFromBytes does; a file that cannot be read or rolled
    // back throws durable::FileError.
    void OpenFile(const std::filesystem::path& path);
    // Writes the image to `path` durably (sfs::TSFSJournaledFile::Commit):
    // the changed blocks alone under a rollback journal when the container is
    // bound to that file and the file is as it left it, otherwise the whole
    // image by an atomic replace, which binds it. On return the file holds
    // the image. A failure of the file system throws durable::FileError; the
    // file then keeps its last committed state.
    void CommitToFile(const std::filesystem::path& path);
    // Whether the last CommitToFile wrote changed blocks only.
    bool LastCommitJournaled() const { return bound_ && bound_->LastCommitJournaled(); }
    // From the next OpenFile or CommitToFile on, the file is held locked for
    // as long as the container is bound to it (sfs::TSFSJournaledFile::
    // SetExclusive): another process that holds it makes them throw
    // sfs::FileLockedError once `wait` has passed.
    void SetExclusive(bool exclusive, std::chrono::milliseconds wait = {}) {
        exclusive_ = exclusive;
        lockWait_ = wait;
    }
    // What the last OpenFile or CommitToFile found beside the file and set
    // aside instead of rolling it back (a journal of another file, …), or
    // could not roll back on disk; empty when nothing.
    std::string JournalWarning() const { return bound_ ? bound_->Warning() : std::string(); }
    // Seam for tests: the system calls of journaled commits.
    void SetJournalIO(sfs::JournalIO io) {
        journalIO_ = std::move(io);
        if (bound_) bound_->SetIO(journalIO_);
    }

    bool ReadOnly() const { return readOnly_; }
    void SetReadOnly(bool readOnly) { readOnly_ = readOnly; }
    // Whether the password given at creation opens the container's key block
    // (true for a container without encryption).
    bool PasswordValid() const { return passwordValid_; }
    uint8_t DefaultCompression() const { return pages_.Header().compression; }
    int LastError() const { return lastError_; }

    bool FileExists(const std::string& path) const;
    bool DirectoryExists(const std::string& path) const;
    // Deletes an entry that is not open; false when it does not exist or is open.
    bool DeleteFile(const std::string& path);

    int FindFirst(const std::string& mask, uint32_t attributes, TSearchRec& rec) const;
    int FindNext(TSearchRec& rec) const;
    void FindClose(TSearchRec& rec) const;

    // Overwrite modes of ExportFiles. emChanged overwrites a file whose size
    // differs from its entry's content (one cut short by a full disk).
    enum { emOverwrite = 0, emSkip = 1, emAsk = 2, emChanged = 3 };
    using ConfirmOverwrite = std::function<bool(const std::filesystem::path&)>;
    void SetConfirmOverwrite(ConfirmOverwrite confirm) { confirmOverwrite_ = std::move(confirm); }
    // Writes the matching entries below `target`, each one whole or not at
    // all (written beside and renamed into place). Entries that cannot be
    // exported (a name that would leave the target folder, a folder reached
    // twice, a second entry of one name, a failed write) are skipped, the
    // others are still exported, and then one ESFSError names every skipped
    // entry and its reason.
    void ExportFiles(const std::string& mask, const std::filesystem::path& target, int overwriteMode,
                     bool recursive, uint32_t attributes);

    void SetPasswordQuery(IPasswordQuery* query) { passwordQuery_ = query; }
    // Seams: the current time as FILETIME (default: local time rounded down
    // to 2 seconds, as UTC) and the master-key source.
    void SetClock(std::function<uint64_t()> now) { clock_ = std::move(now); }
    void SetRandomSource(std::function<sfs::MasterKey()> source) { random_ = std::move(source); }

    // --- Below: the entry streams' and the checker's view of the layers. ---
    struct OpenedEntry {
        int32_t slot = -1;
        std::unique_ptr<sfs::TSFSCipher> ownKey;  // entries with a password of their own
    };
    // Opens (or, with fmSFSCreate, creates) an entry and counts it open.
    // Throws "TSFSUserFileStream.Create - unable to open file \"path\"".
    OpenedEntry OpenEntry(const std::string& path, uint16_t mode, const std::string& password);
    void CloseEntry(int32_t slot);

    const sfs::DirEntry& Entry(int32_t slot) const { return dir_.Item(slot); }
    const sfs::TSFSCipher* KeyFor(const OpenedEntry& e) const {
        return e.ownKey ? e.ownKey.get() : pageKey_.get();
    }
    uint8_t EncryptionFor(const OpenedEntry& e) const { return e.ownKey ? 1 : pages_.Header().encryption; }
    // Raw content of an entry; a page failure stops the operation, the bytes
    // done are returned and the page outcome is kept as LastError().
    int64_t FileRead(int32_t slot, const sfs::TSFSCipher* key, uint64_t pos, uint8_t* dst, int64_t len);
    int64_t FileWrite(int32_t slot, const sfs::TSFSCipher* key, uint8_t encryption, uint64_t pos,
                      const uint8_t* src, int64_t len);
    void FileSetSize(int32_t slot, const sfs::TSFSCipher* key, uint8_t encryption, uint64_t size);

    const sfs::TPageFileManager& Pages() const { return pages_; }
    const sfs::TFreeSpaceManager& FreeSpace() const { return space_; }
    const sfs::TDIRManager& Directory() const { return dir_; }
    const sfs::TUserFilePageMapManager& PageMaps() const { return maps_; }
    const sfs::TSFSCipher* PageKey() const { return pageKey_.get(); }
    uint64_t Now() const { return clock_(); }

private:
    void MakeEmpty(int32_t pageSize, int32_t extentSize, uint8_t compression);
    void LoadImage();
    void BuildIndex();
    // Resolves a path to its folder slot (-1 root) and last name. Returns
    // false for an invalid path or a missing folder (created when asked).
    bool SplitPath(const std::string& path, bool createFolders, int32_t& folder, std::string& name);
    bool SplitPath(const std::string& path, int32_t& folder, std::string& name) const;
    int32_t FindSlot(int32_t folder, const std::string& name) const;
    int32_t FindPath(const std::string& path) const;
    int32_t AddEntry(int32_t folder, const std::string& name, uint32_t attributes,
                     const std::string& password);
    void DeleteSlot(int32_t slot);
    void ZeroTail(int32_t slot, const sfs::TSFSCipher* key, uint8_t encryption);
    static std::string IndexKey(const std::string& name);

    TSFSHugeFile file_;
    std::unique_ptr<sfs::TSFSJournaledFile> bound_;
    sfs::JournalIO journalIO_;
    bool exclusive_ = false;
    std::chrono::milliseconds lockWait_{0};
    sfs::TPageFileManager pages_{file_};
    std::unique_ptr<sfs::TSFSCipher> pageKey_;
    sfs::TFreeSpaceManager space_{pages_, nullptr};
    sfs::TDIRManager dir_{pages_, space_, nullptr};
    sfs::TUserFilePageMapManager maps_{pages_, space_, nullptr};
    std::string password_;
    bool readOnly_ = false;
    bool passwordValid_ = true;
    int lastError_ = 0;
    std::map<std::pair<int32_t, std::string>, int32_t> index_;  // (folder, folded name) -> slot
    std::map<int32_t, int> openCount_;
    IPasswordQuery* passwordQuery_ = nullptr;
    ConfirmOverwrite confirmOverwrite_;
    std::function<uint64_t()> clock_;
    std::function<sfs::MasterKey()> random_;
};
