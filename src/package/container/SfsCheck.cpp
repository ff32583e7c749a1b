#include "SfsCheck.h"

#include "TSFSFileStream.h"
#include "Win1252.h"

#include <map>
#include <set>

using namespace sfs;

std::string EntryPath(const TSingleFileSystem& fs, int32_t slot) {
    const TDIRManager& dir = fs.Directory();
    std::string path = dir.Item(slot).name;
    int32_t parent = dir.Item(slot).parent;
    for (int depth = 0; parent >= 0 && parent < dir.SlotCount() && depth < 256; ++depth) {
        path = dir.Item(parent).name + "\\" + path;
        parent = dir.Item(parent).parent;
    }
    return path;
}

namespace {

class Checker {
public:
    Checker(TSingleFileSystem& fs, const std::string& password) : fs_(fs), password_(password) {}

    std::vector<std::string> Run() {
        const auto& h = fs_.Pages().Header();
        const auto& space = fs_.FreeSpace();
        const int64_t imagePages = fs_.Pages().PagesInImage();
        if ((h.totalPages - 1) % h.extentSize != 0)
            Report("header: total page count " + std::to_string(h.totalPages) + " is not 1 + a whole number of extents");
        const BitmapGeometry& geo = space.Geometry();
        for (int64_t k = 0; k < h.pfsPages; ++k) Use(space.PfsPageNo(k), "PFS page", kPagePfs, geo.pfsBytes);
        for (int64_t k = 0; k < h.gamPages; ++k) {
            Use(space.GamPageNo(k), "GAM page", kPageGam, geo.gamBytes);
            Use(space.GamPageNo(k) + 1, "SGAM page", kPageSgam, geo.gamBytes);
        }
        const TDIRManager& dir = fs_.Directory();
        const int64_t dirLength = static_cast<int64_t>(dir.EntriesPerPage()) * direntry::kRecordSize;
        for (int32_t p : dir.PageNos()) Use(p, "directory", kPageDirectory, dirLength);
        CheckEntries();
        for (int64_t p = 1; p < static_cast<int64_t>(h.totalPages); ++p) {
            const bool marked = !space.PageFree(p) && p < 1 + space.ExtentCount() * h.extentSize;
            const auto it = users_.find(p);
            if (it == users_.end() && marked && p < imagePages)
                Report("page " + std::to_string(p) + " is marked in use but nothing uses it");
            if (it != users_.end() && !marked) Report("page " + std::to_string(p) + " is used by " + it->second + " but marked free");
        }
        if (!users_.empty() && users_.rbegin()->first >= imagePages)
            Report("page " + std::to_string(users_.rbegin()->first) + " lies beyond the end of the image");
        for (int64_t x = 0; x < space.ExtentCount(); ++x) {
            int64_t freePages = 0;
            for (int64_t p = 1 + x * h.extentSize; p < 1 + (x + 1) * h.extentSize; ++p) freePages += space.PageFree(p);
            if (space.ExtentFree(x) != (freePages == h.extentSize))
                Report("extent " + std::to_string(x) + ": GAM bit disagrees with its " + std::to_string(freePages) +
                       " free pages");
            if (space.ExtentShared(x) && (freePages == 0 || freePages == h.extentSize))
                Report("extent " + std::to_string(x) + ": SGAM bit set without room or while entirely free");
        }
        return std::move(problems_);
    }

private:
    void Report(std::string line) { problems_.push_back(std::move(line)); }

    void Use(int64_t page, const std::string& user, uint8_t type, int64_t length) {
        const auto [it, added] = users_.emplace(page, user);
        if (!added) {
            Report("page " + std::to_string(page) + " is used by " + it->second + " and by " + user);
            return;
        }
        PageHeader ph;
        if (!fs_.Pages().ReadPageHeader(page, ph)) {
            Report("page " + std::to_string(page) + " (" + user + ") lies outside the image");
            return;
        }
        if (ph.type != type)
            Report("page " + std::to_string(page) + " (" + user + ") has page type " + std::to_string(ph.type) +
                   ", expected " + std::to_string(type));
        if (type == kPageData) return;  // data pages are checked when the entry is read
        std::vector<uint8_t> buffer(static_cast<size_t>(length));
        const int rc = fs_.Pages().ReadPage(page, buffer.data(), buffer.size(), fs_.PageKey());
        if (rc != kPageOk)
            Report("page " + std::to_string(page) + " (" + user + "): " +
                   (rc == kPageChecksumWrong ? "checksum wrong" : "cannot be read, code " + std::to_string(rc)));
    }

    void CheckEntries() {
        const TDIRManager& dir = fs_.Directory();
        std::map<std::pair<int32_t, std::string>, int32_t> names;
        for (int32_t slot = 0; slot < dir.SlotCount(); ++slot) {
            const DirEntry& e = dir.Item(slot);
            if (e.deleted) continue;
            const std::string path = EntryPath(fs_, slot);
            if (e.parent != kNoPage &&
                (e.parent < 0 || e.parent >= dir.SlotCount() || dir.Item(e.parent).deleted || !dir.Item(e.parent).IsFolder()))
                Report(path + ": parent slot " + std::to_string(e.parent) + " is not a folder");
            const std::string folded = win1252::ToUpper(e.name.substr(0, direntry::kMaxName));
            if (!names.emplace(std::make_pair(e.parent, folded), slot).second) Report(path + ": name used twice in its folder");
            if (e.IsFolder()) continue;
            PageMap map;
            try {
                map = fs_.PageMaps().GetMaps(e, fs_.PageMaps().DataPagesFor(e.size));
            } catch (const std::exception& error) {
                Report(path + ": " + error.what());
                continue;
            }
            if (e.size > 0 && map.dataPages.empty()) Report(path + ": size " + std::to_string(e.size) + " without a page map");
            for (int32_t p : map.mapPages) Use(p, path + " (map)", kPageMap, fs_.Pages().DataSize());
            for (int32_t p : map.dataPages) Use(p, path, kPageData, fs_.Pages().DataSize());
            ReadEntry(path);
        }
    }

    void ReadEntry(const std::string& path) {
        try {
            TSFSFileStream s(fs_, path, fmSFSOpenRead, kSFSDefaultCompression, password_);
            const int64_t size = s.GetSize();
            std::vector<char> buffer(1 << 20);
            int64_t done = 0, n;
            while ((n = s.Read(buffer.data(), static_cast<int64_t>(buffer.size()))) > 0) done += n;
            if (done != size)
                Report(path + ": read " + std::to_string(done) + " of " + std::to_string(size) + " bytes (page outcome " +
                       std::to_string(fs_.LastError()) + ")");
        } catch (const std::exception& error) {
            Report(path + ": " + error.what());
        }
    }

    TSingleFileSystem& fs_;
    std::string password_;
    std::map<int64_t, std::string> users_;
    std::vector<std::string> problems_;
};

}  // namespace

std::vector<std::string> CheckContainer(TSingleFileSystem& fs, const std::string& entryPassword) {
    const bool wasReadOnly = fs.ReadOnly();
    fs.SetReadOnly(true);
    std::vector<std::string> problems;
    try {
        problems = Checker(fs, entryPassword).Run();
    } catch (...) {
        fs.SetReadOnly(wasReadOnly);
        throw;
    }
    fs.SetReadOnly(wasReadOnly);
    return problems;
}
