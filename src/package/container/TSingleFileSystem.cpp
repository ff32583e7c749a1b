/*
 * Implements the container: building an empty image, loading an image with validation, saving the
 * whole image, and binding to a journaled file on disk. Names are resolved through an index keyed
 * by parent folder slot and upper-cased name, which is rebuilt from the directory on every load
 * and kept in step by AddEntry and DeleteSlot. Entries are created, opened and deleted against
 * per-slot open counts, with optional per-entry passwords. Each load or reset sets the page key on
 * the space, directory and page map managers before they read or write pages.
 */
#include "TSingleFileSystem.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>

#include "DurableFile.h"
#include "SfsError.h"
#include "Win1252.h"

using namespace sfs;

namespace {

uint64_t LocalNowAsFileTime() {
    // Local time rounded down to the 2-second steps of DOS times, as UTC.
    const std::time_t t = std::time(nullptr);
    std::tm local{};
    localtime_r(&t, &local);
    // Clearing the lowest bit rounds the seconds down to even, so 13:05:37 becomes 13:05:36.
    // mktime then reads the fields as local time.
    local.tm_sec &= ~1;
    const std::time_t rounded = std::mktime(&local);
    // Shifts Unix seconds to the FILETIME epoch and scales them to 100-nanosecond ticks.
    return (static_cast<uint64_t>(rounded) + 11644473600ull) * 10000000ull;
}

ESFSError UnableToOpen(const std::string& path) {
    // One message for every open failure: a missing entry, a folder, a blocked entry, an entry
    // that is open, or a cancelled password.
    return ESFSError("TSFSUserFileStream.Create - unable to open file \"" + path + "\"");
}

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

}  // namespace

TSingleFileSystem::TSingleFileSystem(const std::string& password, int32_t pageSize, int32_t extentSize,
                                     uint8_t defaultCompression)
    : password_(password), clock_(LocalNowAsFileTime), random_(RandomMasterKey) {
    MakeEmpty(pageSize, extentSize, defaultCompression);
}

TSingleFileSystem::~TSingleFileSystem() = default;

void TSingleFileSystem::MakeEmpty(int32_t pageSize, int32_t extentSize, uint8_t compression) {
    if (pageSize < kMinPageSize)
        throw ESFSError("TPageFileManager.Create - page size should be >= " + std::to_string(kMinPageSize) +
                        "bytes .");
    if (extentSize < 1) throw ESFSError("TPageFileManager.Create - extent page count should be >= 1 Page.");
    // The product is taken in int64_t, so a large page size times a large extent count cannot wrap
    // around before the comparison.
    if (pageSize > kMaxPageSize || static_cast<int64_t>(pageSize) * extentSize > kMaxExtentBytes)
        throw ESFSError("TPageFileManager.Create - page or extent size is too large.");
    ContainerHeader h;
    h.pageSize = pageSize;
    h.extentSize = extentSize;
    h.compression = compression;
    // Without a password the page key stays null, and the container header keeps its default
    // encryption value.
    pageKey_.reset();
    if (!password_.empty()) {
        const MasterKey master = random_();
        h.keyBlock = MakeKeyBlock(password_, master);
        h.encryption = 1;
        std::string keyString(reinterpret_cast<const char*>(master.data()), master.size());
        keyString.push_back('\0');
        pageKey_ = std::make_unique<TSFSCipher>(keyString);
    }
    // The new image holds only the part header and the container header. Assign turns change
    // tracking off, so it is not known to match any file.
    std::vector<uint8_t> image(part::kSize + header::kSize);
    EncodePartHeader(image.data());
    file_.Assign(std::move(image));
    pages_.Header() = h;
    pages_.SaveHeader();
    // The keys must be set before Reset so the managers write their first pages with the new key.
    space_.SetKey(pageKey_.get());
    dir_.SetKey(pageKey_.get());
    maps_.SetKey(pageKey_.get());
    space_.Reset();
    dir_.Reset();
    index_.clear();
    openCount_.clear();
    passwordValid_ = true;
}

void TSingleFileSystem::LoadImage() {
    static const char kCorrupted[] = "TSingleFileSystem.LoadHeader - Invalid SFS file, header is corrupted.";
    ContainerHeader h;
    if (!file_.Covers(part::kSize, header::kSize) || !DecodeContainerHeader(file_.At(part::kSize), h))
        throw ESFSError(kCorrupted);
    if (h.pageSize < kMinPageSize)
        throw ESFSError("TPageFileManager.Create - page size should be >= " + std::to_string(kMinPageSize) +
                        "bytes .");
    if (h.extentSize < 1) throw ESFSError("TPageFileManager.Create - extent page count should be >= 1 Page.");
    if (h.pageSize > kMaxPageSize || static_cast<int64_t>(h.pageSize) * h.extentSize > kMaxExtentBytes)
        throw ESFSError("TSingleFileSystem.LoadHeader - Invalid SFS file, page or extent size out of range.");
    if (h.totalPages < 1 || h.firstExtentPage != 1) throw ESFSError(kCorrupted);
    pages_.Header() = h;
    pageKey_.reset();
    passwordValid_ = true;
    // A wrong password does not stop the load. PasswordValid() turns false and a cipher is still
    // made from keyString.
    if (h.encryption == 1) {
        std::string keyString;
        passwordValid_ = UnlockKeyBlock(h.keyBlock, password_, keyString);
        pageKey_ = std::make_unique<TSFSCipher>(keyString);
    }
    space_.SetKey(pageKey_.get());
    dir_.SetKey(pageKey_.get());
    maps_.SetKey(pageKey_.get());
    // BuildIndex must follow dir_.Load, because it reads the loaded slots.
    space_.Load();
    dir_.Load();
    BuildIndex();
    // Open counts of the old image refer to slots that no longer mean the same entries.
    openCount_.clear();
}

// The read-only and part-header checks come before any state is touched, so a rejected image
// changes nothing.
void TSingleFileSystem::LoadFromBytes(std::vector<uint8_t> image) {
    if (readOnly_) throw ESFSError("TSingleFileSystem.LoadFromStream - file is in read only mode!");
    if (image.size() < part::kSize || !PartHeaderValid(image.data()))
        throw ESFSError("TSFSHugeFile.LoadFromStream - header corrupted or this is not SFS file.");
    // A copy of the current image is kept so a failed load can reload it. If even that reload
    // fails, a default empty 4096-byte-page container is built. The first error is rethrown either
    // way.
    std::vector<uint8_t> previous(file_.Bytes().begin(), file_.Bytes().end());
    file_.Assign(std::move(image));
    try {
        LoadImage();
    } catch (...) {
        // The container stays as it was before the failed load.
        file_.Assign(std::move(previous));
        try {
            LoadImage();
        } catch (const ESFSError&) {
            MakeEmpty(4096, 8, 0);
        }
        throw;
    }
}

void TSingleFileSystem::LoadFromStream(TStream& stream) {
    const int64_t size = stream.GetSize();
    std::vector<uint8_t> image(static_cast<size_t>(std::max<int64_t>(size, 0)));
    stream.SetPosition(0);
    // A short read throws before LoadFromBytes, so the container keeps its image.
    if (stream.Read(image.data(), size) != size) throw ESFSError("TSFSHugeFile.Read - Stream read error.");
    LoadFromBytes(std::move(image));
}

void TSingleFileSystem::LoadFromFile(const std::filesystem::path& path) {
    TFileStream in(path, TFileStream::fmOpenRead);
    LoadFromStream(in);
}

void TSingleFileSystem::SaveToStream(TStream& stream) const {
    const int64_t position = stream.GetPosition();
    const auto bytes = file_.Bytes();
    stream.WriteBuffer(bytes.data(), static_cast<int64_t>(bytes.size()));
    // The stream's position goes back to where the image starts.
    stream.SetPosition(position);
}

void TSingleFileSystem::SaveToFile(const std::filesystem::path& path) const {
    // The same durable replace as every other whole-file write: a crash
    // leaves the old image or the new one, and a failed flush of the folder
    // is a failure too.
    try {
        durable::ReplaceFile(path, [this](durable::Sink& sink) {
            const auto bytes = file_.Bytes();
            sink.Write(bytes.data(), bytes.size());
        });
    } catch (const durable::FileError&) {
        throw ESFSError("TSFSHugeFile.WriteBuffer - Stream write error");
    }
}

void TSingleFileSystem::OpenFile(const std::filesystem::path& path) {
    // A lock this container holds on the file already would keep the new
    // binding out.
    if (bound_ && bound_->File() == path) bound_.reset();
    auto bound = std::make_unique<TSFSJournaledFile>(path, journalIO_);
    bound->SetExclusive(exclusive_, lockWait_);
    LoadFromBytes(bound->Open());
    // Adopt and the move into bound_ happen only after LoadFromBytes succeeds. If the load throws,
    // the new binding is destroyed.
    bound->Adopt(file_);
    bound_ = std::move(bound);
}

void TSingleFileSystem::CommitToFile(const std::filesystem::path& path) {
    // A binding to the same path is reused so its change tracking can allow a journaled commit.
    // Otherwise a new binding takes the current exclusive settings and replaces the old one.
    if (!bound_ || bound_->File() != path) {
        bound_ = std::make_unique<TSFSJournaledFile>(path, journalIO_);
        bound_->SetExclusive(exclusive_, lockWait_);
    }
    bound_->Commit(file_);
}

// --- Names and paths ---

std::string TSingleFileSystem::IndexKey(const std::string& name) {
    // Names are cut to the stored length before folding. So "Readme.TXT" and "README.txt" share a
    // key, and so do long names that differ only beyond kMaxName.
    return win1252::ToUpper(std::string_view(name).substr(0, direntry::kMaxName));
}

void TSingleFileSystem::BuildIndex() {
    index_.clear();
    for (int32_t slot = 0; slot < dir_.SlotCount(); ++slot) {
        const DirEntry& e = dir_.Item(slot);
        // Deleted slots are left out. When two live slots fold to one key, emplace keeps the lower
        // slot.
        if (!e.deleted) index_.emplace(std::make_pair(e.parent, IndexKey(e.name)), slot);
    }
}

int32_t TSingleFileSystem::FindSlot(int32_t folder, const std::string& name) const {
    const auto it = index_.find({folder, IndexKey(name)});
    return it == index_.end() ? -1 : it->second;
}

bool TSingleFileSystem::SplitPath(const std::string& path, int32_t& folder, std::string& name) const {
    // The const form never creates folders. With createFolders false, the non-const form only
    // reads.
    return const_cast<TSingleFileSystem*>(this)->SplitPath(path, false, folder, name);
}

bool TSingleFileSystem::SplitPath(const std::string& path, bool createFolders, int32_t& folder,
                                  std::string& name) {
    if (path.empty()) return false;
    std::vector<std::string> parts;
    // A single leading separator is dropped. For "\a\b\c.txt", the parts are "a", "b" and "c.txt":
    // the loop walks the folders a and b and returns the name c.txt.
    size_t start = IsSeparator(path[0]) ? 1 : 0;
    while (true) {
        size_t end = start;
        while (end < path.size() && !IsSeparator(path[end])) ++end;
        parts.push_back(path.substr(start, end - start));
        if (end >= path.size()) break;
        start = end + 1;
    }
    folder = kNoPage;
    name.clear();
    for (size_t i = 0; i < parts.size(); ++i) {
        const std::string& part = parts[i];
        const bool last = i + 1 == parts.size();
        // An empty last part, as in "a\" or "\", means the folder itself. An empty middle part, as
        // in "a\\b", makes the path invalid.
        if (part.empty()) {
            if (last) return true;  // "a\" or "\" names the folder itself
            return false;
        }
        if (part == "." || part == "..") {
            // ".." goes to the parent folder and stays at the root. A trailing "." or ".." ends
            // the loop with an empty name, naming the folder reached.
            if (part == ".." && folder != kNoPage) folder = dir_.Item(folder).parent;
            continue;
        }
        if (last) {
            name = part;
            return true;
        }
        int32_t child = FindSlot(folder, part);
        if (child < 0) {
            // A missing middle folder is created with the directory attribute only on request and
            // only when not read-only. An entry that is a file in the middle of the path fails.
            if (!createFolders || readOnly_) return false;
            child = AddEntry(folder, part, kAttrDirectory, {});
        } else if (!dir_.Item(child).IsFolder()) {
            return false;
        }
        folder = child;
    }
    return true;
}

int32_t TSingleFileSystem::FindPath(const std::string& path) const {
    int32_t folder;
    std::string name;
    if (!SplitPath(path, folder, name)) return -1;
    // Example: "\docs\" returns the slot of docs, and "\" returns the root.
    if (name.empty()) return folder;  // a folder named by itself; -1 for the root
    return FindSlot(folder, name);
}

bool TSingleFileSystem::FileExists(const std::string& path) const {
    int32_t folder;
    std::string name;
    // FindSlot does not check attributes, so a folder named without a trailing separator also
    // counts as existing.
    return SplitPath(path, folder, name) && !name.empty() && FindSlot(folder, name) >= 0;
}

bool TSingleFileSystem::DirectoryExists(const std::string& path) const {
    int32_t folder;
    std::string name;
    if (!SplitPath(path, folder, name)) return false;
    // A path that ends in a separator, including "\" for the root, counts as existing once its
    // folders resolve.
    if (name.empty()) return true;
    const int32_t slot = FindSlot(folder, name);
    return slot >= 0 && dir_.Item(slot).IsFolder();
}

int32_t TSingleFileSystem::AddEntry(int32_t folder, const std::string& name, uint32_t attributes,
                                    const std::string& password) {
    DirEntry e;
    // All three times come from one clock reading, so they are equal.
    e.created = e.written = e.accessed = Now();
    e.attributes = attributes;
    e.parent = folder;
    e.name = name.substr(0, direntry::kMaxName);
    if (!password.empty()) {
        e.hasPassword = 1;
        // An entry password wraps a fresh random master key of the entry's own.
        e.keyBlock = MakeKeyBlock(password, random_());
    }
    const int32_t slot = dir_.AddItem(e);
    // operator[] replaces any slot already stored under this key.
    index_[{folder, IndexKey(e.name)}] = slot;
    return slot;
}

void TSingleFileSystem::DeleteSlot(int32_t slot) {
    // The entry is changed on a copy and written back once, marked deleted, with its size and map
    // cleared.
    DirEntry e = dir_.Item(slot);
    e.deleted = 1;
    e.accessed = Now();
    try {
        PageMap map = maps_.GetMaps(e, maps_.DataPagesFor(e.size));
        if (!map.dataPages.empty())
            maps_.DeletePagesFromEOF(e, map, static_cast<int64_t>(map.dataPages.size()));
    } catch (const ESFSError&) {
        // A broken page map keeps its pages; the entry still goes away.
    }
    e.size = 0;
    e.firstMapPage = kNoPage;
    dir_.WriteItem(slot, e);
    const auto it = index_.find({e.parent, IndexKey(e.name)});
    // The index entry is removed only while it still points at this slot, since another slot may
    // hold the same key.
    if (it != index_.end() && it->second == slot) index_.erase(it);
}

bool TSingleFileSystem::DeleteFile(const std::string& path) {
    if (readOnly_) return false;
    const int32_t slot = FindPath(path);
    if (slot < 0 || openCount_.count(slot)) return false;
    // A folder is refused while any indexed entry has it as parent. The check scans the whole
    // index.
    if (dir_.Item(slot).IsFolder())
        for (const auto& [key, child] : index_)
            if (key.first == slot) return false;
    DeleteSlot(slot);
    return true;
}

TSingleFileSystem::OpenedEntry TSingleFileSystem::OpenEntry(const std::string& path, uint16_t mode,
                                                            const std::string& password) {
    OpenedEntry opened;
    if (mode == fmSFSCreate) {
        int32_t folder;
        std::string name;
        if (readOnly_ || !SplitPath(path, true, folder, name) || name.empty()) throw UnableToOpen(path);
        const int32_t existing = FindSlot(folder, name);
        // An existing file of that name is deleted first, unless it is open or is a folder.
        if (existing >= 0) {
            if (openCount_.count(existing) || dir_.Item(existing).IsFolder()) throw UnableToOpen(path);
            DeleteSlot(existing);
        }
        opened.slot = AddEntry(folder, name, 0, password);
    } else {
        opened.slot = FindPath(path);
        if (opened.slot < 0 || dir_.Item(opened.slot).IsFolder() || dir_.Item(opened.slot).blocked)
            throw UnableToOpen(path);
    }
    const DirEntry& e = dir_.Item(opened.slot);
    if (e.hasPassword) {
        std::string keyString;
        std::string tried = password;
        // The given password is tried first, and an empty password is never accepted. After that,
        // the query is asked again until the password fits or the user cancels. Without a query
        // object, the open fails.
        bool fits = !tried.empty() && UnlockKeyBlock(e.keyBlock, tried, keyString);
        while (!fits) {
            if (!passwordQuery_ ||
                !passwordQuery_->QueryPassword("Password for \"" + e.name + "\"", "Enter password: ", tried))
                throw UnableToOpen(path);
            fits = !tried.empty() && UnlockKeyBlock(e.keyBlock, tried, keyString);
        }
        opened.ownKey = std::make_unique<TSFSCipher>(keyString);
    }
    // The count rises only after every check has passed, so a throw leaves the open counts
    // unchanged.
    ++openCount_[opened.slot];
    if (!readOnly_) {
        DirEntry updated = e;
        updated.accessed = Now();
        // e refers into the directory, so the access time is written back from a copy.
        dir_.WriteItem(opened.slot, updated);
    }
    return opened;
}

void TSingleFileSystem::CloseEntry(int32_t slot) {
    const auto it = openCount_.find(slot);
    // An unknown slot is ignored, and a count erased at zero makes the entry deletable again.
    if (it != openCount_.end() && --it->second <= 0) openCount_.erase(it);
}
