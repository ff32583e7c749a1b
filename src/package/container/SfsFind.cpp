// Listing entries with masks and attributes, and exporting them as files.
#include "DurableFile.h"
#include "SfsError.h"
#include "TSFSFileStream.h"
#include "Win1252.h"

#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>
#include <unordered_set>

using namespace sfs;

namespace {

// These codes are what FindFirst and FindNext return when nothing is left or the folder is not
// found. A result of 0 means a match was placed in rec.
constexpr int kNoMoreFiles = 18;
constexpr int kPathNotFound = 3;
// An entry carrying any of these bits is listed only when the caller's attributes include that
// same bit.
constexpr uint32_t kHiddenKinds = kAttrHidden | kAttrSystem | kAttrVolume | kAttrDirectory;

// "*" any run, "?" any one character; letters without regard to case.
bool MatchMask(std::string_view mask, std::string_view name) {
    // "*.*" is treated as "*", so names without a dot also match.
    if (mask == "*.*") mask = "*";
    // starM and starN remember the last star and the name position it was tried at. On a mismatch
    // the star takes one more character and the match resumes. For example, "a*c" against "abcbc"
    // retries until the final c lines up with the last character.
    size_t m = 0, n = 0, starM = std::string_view::npos, starN = 0;
    while (n < name.size()) {
        if (m < mask.size() && mask[m] == '*') {
            starM = m++;
            starN = n;
        } else if (m < mask.size() &&
                   (mask[m] == '?' || win1252::ToUpper(static_cast<unsigned char>(mask[m])) ==
                                          win1252::ToUpper(static_cast<unsigned char>(name[n])))) {
            ++m;
            ++n;
        } else if (starM != std::string_view::npos) {
            m = starM + 1;
            n = ++starN;
        } else {
            return false;
        }
    }
    while (m < mask.size() && mask[m] == '*') ++m;
    return m == mask.size();
}

int32_t DosDateTime(uint64_t fileTime) {
    // FILETIME counts 100-nanosecond ticks since 1601, and 11644473600 is the number of seconds
    // from 1601 to 1970.
    const std::time_t t = static_cast<std::time_t>(fileTime / 10000000ull) - 11644473600ll;
    std::tm local{};
    localtime_r(&t, &local);
    // A DOS date counts years from 1980, so earlier times give 0.
    if (local.tm_year < 80) return 0;
    // Example: local time 1980-01-01 00:00:00 gives a date of 33 and a time of 0, so the result is
    // 33 << 16. Seconds are stored halved, which gives a two-second resolution.
    const uint32_t date = static_cast<uint32_t>(((local.tm_year - 80) << 9) | ((local.tm_mon + 1) << 5) | local.tm_mday);
    const uint32_t time = static_cast<uint32_t>((local.tm_hour << 11) | (local.tm_min << 5) | (local.tm_sec / 2));
    return static_cast<int32_t>((date << 16) | time);
}

// A name that may become one file-system name below the target folder.
bool SafeName(const std::string& name) {
    // Rejects names that would not stay a single path part when joined below the target:
    // separators, a drive colon, NUL and dot names.
    if (name.empty() || name == "." || name == "..") return false;
    for (char c : name)
        if (c == '/' || c == '\\' || c == ':' || c == '\0') return false;
    return true;
}

void SplitMask(const std::string& mask, std::string& folder, std::string& pattern) {
    // The folder keeps its trailing separator, so folder + pattern rebuilds the mask. For example,
    // "docs\*.txt" splits into "docs\" and "*.txt".
    const size_t cut = mask.find_last_of("\\/");
    if (cut == std::string::npos) {
        folder.clear();
        pattern = mask;
    } else {
        folder = mask.substr(0, cut + 1);
        pattern = mask.substr(cut + 1);
    }
}

}  // namespace

// Collects every matching slot into rec.matches up front, then lets FindNext return the first of
// them. The listing is a snapshot, so entries added later are not seen.
int TSingleFileSystem::FindFirst(const std::string& mask, uint32_t attributes, TSearchRec& rec) const {
    rec = TSearchRec{};
    std::string folderPath, pattern;
    SplitMask(mask, folderPath, pattern);
    int32_t folder = kNoPage;
    if (!folderPath.empty()) {
        folder = FindPath(folderPath);
        // A found slot must be a folder. When no slot is found, the path must still pass
        // DirectoryExists, or the call returns kPathNotFound.
        if (folder < 0 ? !DirectoryExists(folderPath) : !dir_.Item(folder).IsFolder()) return kPathNotFound;
    }
    for (int32_t slot = 0; slot < dir_.SlotCount(); ++slot) {
        const DirEntry& e = dir_.Item(slot);
        if (e.deleted || e.parent != folder) continue;
        // Example: an entry with Hidden|Archive is skipped when attributes is 0, and listed when
        // attributes includes kAttrHidden.
        if ((e.attributes & kHiddenKinds) & ~attributes) continue;
        if (MatchMask(pattern, e.name)) rec.matches.push_back(slot);
    }
    return FindNext(rec);
}

int TSingleFileSystem::FindNext(TSearchRec& rec) const {
    while (rec.next < rec.matches.size()) {
        const int32_t slot = rec.matches[rec.next++];
        // Slots deleted or dropped since FindFirst are skipped, not reported.
        if (slot >= dir_.SlotCount() || dir_.Item(slot).deleted) continue;
        const DirEntry& e = dir_.Item(slot);
        rec.Name = e.name.substr(0, 260);
        // Size is clamped to fit a signed value. SizeLow and SizeHigh split the full size; for
        // example, 0x100000005 gives 5 and 1.
        rec.Size = static_cast<int64_t>(std::min<uint64_t>(e.size, INT64_MAX));
        rec.SizeLow = static_cast<uint32_t>(e.size);
        rec.SizeHigh = static_cast<uint32_t>(e.size >> 32);
        rec.Attr = e.attributes;
        rec.Time = DosDateTime(e.written);
        rec.CreationTime = e.created;
        rec.LastAccessTime = e.accessed;
        rec.LastWriteTime = e.written;
        return 0;
    }
    return kNoMoreFiles;
}

void TSingleFileSystem::FindClose(TSearchRec& rec) const {
    // After this call, FindNext returns kNoMoreFiles.
    rec.matches.clear();
    rec.next = 0;
}

// Walks folders depth-first from a stack. For each folder, files matching the pattern are queued
// first; when recursive is set, subfolders are then pushed. The queued files are written
// afterwards, and every entry left out becomes a problem line. One ESFSError listing all problem
// lines is thrown only at the end, so one failure does not stop the rest of the export.
void TSingleFileSystem::ExportFiles(const std::string& mask, const std::filesystem::path& target, int overwriteMode,
                                    bool recursive, uint32_t attributes) {
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::create_directories(target, ec);
    // The error from create_directories is ignored. Whether the target is a folder afterwards is
    // what decides.
    if (!fs::is_directory(target, ec))
        throw ESFSError("TSingleFileSystem.ExportFiles - target folder '" + target.string() + "' cannot be made.");

    std::string folderPath, pattern;
    SplitMask(mask, folderPath, pattern);
    struct Pending {
        std::string maskFolder;  // container path of the folder
        fs::path relative;       // below the target
    };
    std::vector<Pending> folders{{folderPath, {}}};
    std::vector<std::pair<std::string, fs::path>> files;  // container path, file path
    // Every entry that is not exported, with the reason, so that nothing is
    // skipped without a word.
    std::vector<std::string> problems;
    std::unordered_set<int32_t> visited, listed;
    while (!folders.empty()) {
        const Pending current = folders.back();
        folders.pop_back();
        TSearchRec rec;
        for (int rc = FindFirst(current.maskFolder + pattern, attributes, rec); rc == 0; rc = FindNext(rec)) {
            // The pattern can also match folders, and those are handled in the subfolder pass.
            if (rec.Attr & kAttrDirectory) continue;
            if (!SafeName(rec.Name)) {
                problems.push_back("'" + current.maskFolder + rec.Name + "': its path leaves the target folder");
                continue;
            }
            files.emplace_back(current.maskFolder + rec.Name, current.relative / win1252::ToUtf8(rec.Name));
            // FindNext has already advanced next, so next - 1 is the slot of the entry just
            // returned.
            listed.insert(rec.matches[rec.next - 1]);
        }
        if (!recursive) continue;
        // Subfolders are listed with "*", so recursion does not depend on the file pattern.
        // kAttrDirectory is added so that folders pass the hidden-kinds filter.
        for (int rc = FindFirst(current.maskFolder + "*", attributes | kAttrDirectory, rec); rc == 0; rc = FindNext(rec)) {
            if (!(rec.Attr & kAttrDirectory)) continue;
            const int32_t slot = rec.matches[rec.next - 1];
            // A slot seen twice means the parent links form a cycle. Without this set, the walk
            // would never end.
            if (!visited.insert(slot).second) {
                problems.push_back("'" + current.maskFolder + rec.Name + "\\': folder reached twice (its parents loop)");
                continue;
            }
            if (!SafeName(rec.Name)) {
                problems.push_back("'" + current.maskFolder + rec.Name + "\\': its path leaves the target folder");
                continue;
            }
            folders.push_back({current.maskFolder + rec.Name + "\\", current.relative / win1252::ToUtf8(rec.Name)});
        }
    }

    // A whole-container export reaches every entry from the root; one that
    // it did not reach hangs under a folder whose parents loop or are gone.
    if (recursive && folderPath.empty()) {
        for (int32_t slot = 0; slot < dir_.SlotCount(); ++slot) {
            const DirEntry& e = dir_.Item(slot);
            // The same filters as the listing apply, so only entries that would have been exported
            // are reported as unreachable.
            if (e.deleted || e.IsFolder() || listed.count(slot) || ((e.attributes & kHiddenKinds) & ~attributes) ||
                !MatchMask(pattern, e.name))
                continue;
            problems.push_back("'" + e.name + "': not reachable from the root folder (its parents loop)");
        }
    }

    std::unordered_set<std::string> written;  // target files of this export
    for (const auto& [entryPath, relative] : files) {
        const fs::path file = target / relative;
        // Two entries of one name would overwrite each other: the first wins.
        if (!written.insert(file.lexically_normal().string()).second) {
            problems.push_back("'" + entryPath + "': another entry has the same name");
            continue;
        }
        try {
            fs::create_directories(file.parent_path(), ec);
            // The entry is opened before the target is examined, so an entry that cannot be read
            // is reported before anything on disk changes.
            TSFSFileStream stream(*this, entryPath, fmSFSOpenRead);
            if (fs::exists(fs::symlink_status(file, ec))) {
                // With emAsk and no callback set, the file is skipped. emChanged compares sizes
                // only, so a file of equal size with other content is kept.
                if (overwriteMode == emSkip) continue;
                if (overwriteMode == emAsk && (!confirmOverwrite_ || !confirmOverwrite_(file))) continue;
                if (overwriteMode == emChanged && fs::is_regular_file(file, ec) &&
                    static_cast<int64_t>(fs::file_size(file, ec)) == stream.GetSize() && !ec)
                    continue;
                // Write permission is added so that a read-only earlier export can be replaced.
                fs::permissions(file, fs::perms::owner_write, fs::perm_options::add, ec);
                // A folder or a symbolic link in the way is removed first. If it is still there
                // afterwards, for example a folder that is not empty, the entry is reported.
                if (fs::is_directory(fs::symlink_status(file, ec)) || fs::is_symlink(fs::symlink_status(file, ec))) {
                    fs::remove(file, ec);
                    if (fs::exists(fs::symlink_status(file, ec)))
                        throw ESFSError("Error in TSingleFileSystem.ExportFiles - file '" + file.string() +
                                        "' cannot be overwritten.");
                }
            }
            // Written beside and renamed into place: a full disk or a crash
            // leaves the old file or none, never a short one.
            stream.SetPosition(0);
            durable::ReplaceFile(file, [&stream](durable::Sink& sink) {
                std::vector<uint8_t> buffer(64 * 1024);
                for (int64_t left = stream.GetSize(); left > 0;) {
                    const int64_t want = std::min<int64_t>(left, static_cast<int64_t>(buffer.size()));
                    const int64_t got = stream.Read(buffer.data(), want);
                    // A read that ends before the entry's size throws, and this entry becomes a
                    // problem line.
                    if (got <= 0) throw ESFSError("TSFSFileStream.Read - entry content cut short");
                    sink.Write(buffer.data(), static_cast<std::size_t>(got));
                    left -= got;
                }
            });
            const DirEntry& e = dir_.Item(stream.Advanced().Raw().Slot());
            // The same FILETIME-to-Unix conversion as DosDateTime. Sub-seconds are dropped, both
            // the access and the modification time become the write time, and a failure of
            // utimensat is ignored.
            const std::time_t seconds = static_cast<std::time_t>(e.written / 10000000ull) - 11644473600ll;
            const timespec times[2] = {{seconds, 0}, {seconds, 0}};
            ::utimensat(AT_FDCWD, file.c_str(), times, 0);
            // Write bits are removed last, after the content and the times are in place.
            if (e.attributes & kAttrReadOnly)
                fs::permissions(file, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                                fs::perm_options::remove, ec);
        } catch (const std::exception& error) {
            // Any exception for one entry becomes a problem line, and the export goes on with the
            // next entry.
            problems.push_back("'" + entryPath + "': " + error.what());
        }
    }
    if (!problems.empty()) {
        // Example: two problems produce "TSingleFileSystem.ExportFiles - 2 entries not exported:"
        // followed by each problem on its own indented line.
        std::string text = "TSingleFileSystem.ExportFiles - " + std::to_string(problems.size()) +
                           (problems.size() == 1 ? " entry" : " entries") + " not exported:";
        for (const auto& p : problems) text += "\n  " + p;
        throw ESFSError(text);
    }
}
