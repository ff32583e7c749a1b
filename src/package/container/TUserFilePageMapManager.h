// Page maps of entries: the chain of map pages that lists an entry's data
// pages in content order (D / 4 page numbers per map page).
#pragma once

#include "TFreeSpaceManager.h"

#include <vector>

namespace sfs {

struct PageMap {
    std::vector<int32_t> dataPages;
    std::vector<int32_t> mapPages;
};

class TUserFilePageMapManager {
public:
    TUserFilePageMapManager(TPageFileManager& pages, TFreeSpaceManager& space, const TSFSCipher* key)
        : pages_(pages), space_(space), key_(key) {}

    int64_t NumbersPerMapPage() const { return pages_.DataSize() / 4; }
    int64_t DataPagesFor(uint64_t size) const {
        return static_cast<int64_t>((size + static_cast<uint64_t>(pages_.DataSize()) - 1) / pages_.DataSize());
    }

    // The first `dataPageCount` data pages of the entry and the map pages
    // that list them. Empty when the entry has no map. Every page number is
    // checked against the image before it is returned.
    PageMap GetMaps(const DirEntry& entry, int64_t dataPageCount) const;
    // Grows the list by k pages: missing map pages first, then the data
    // pages (written as zero pages). Sets entry.firstMapPage for a new map.
    void AddPages(DirEntry& entry, PageMap& map, int64_t k);
    // Drops the last k data pages and the map pages no longer needed, and
    // frees them all at once.
    void DeletePagesFromEOF(DirEntry& entry, PageMap& map, int64_t k);

    void SetKey(const TSFSCipher* key) { key_ = key; }

private:
    void ReadMapPage(int32_t pageNo, std::vector<uint8_t>& buffer) const;
    void WriteMapPage(int32_t pageNo, int32_t link, const std::vector<uint8_t>& buffer);
    bool ValidPage(int64_t pageNo) const { return pageNo >= 1 && pageNo < pages_.Header().totalPages; }

    TPageFileManager& pages_;
    TFreeSpaceManager& space_;
    const TSFSCipher* key_;
};

}  // namespace sfs
