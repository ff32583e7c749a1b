// Free space of a container: the PFS (one bit per page, set = free), GAM (one
// bit per extent, set = entirely free) and SGAM (set = shared by several
// entries and still with room) bitmaps, held in memory and written back page
// by page when they change. Allocation follows the format's order exactly,
// because the page numbers it hands out end up in the image.
#pragma once

#include "TPageFileManager.h"

#include <cstdint>
#include <set>
#include <vector>

namespace sfs {

// Bitmap geometry for a page size and extent size.
struct BitmapGeometry {
    int64_t pfsBytes = 0;       // bitmap bytes of one PFS page
    int64_t extentsPerPfs = 0;  // Xp
    int64_t gamBytes = 0;       // bitmap bytes of one GAM or SGAM page
    int64_t extentsPerGam = 0;  // Xg
};
// Throws ESFSError when the sizes leave no room for one extent per bitmap page.
BitmapGeometry ComputeGeometry(int32_t pageSize, int32_t extentSize);

class TFreeSpaceManager {
public:
    TFreeSpaceManager(TPageFileManager& pages, const TSFSCipher* key) : pages_(pages), key_(key) {}

    // Reads the bitmap pages the header names (PFS pages first, then each GAM
    // page and its SGAM page), with the format's errors.
    void Load();
    // No bitmap pages: the state of an empty container.
    void Reset();

    // REQUIRES: count >= 0. Takes `count` pages near `nearPage`, uniform
    // (owned by one entry) or mixed; returns them in the order taken.
    std::vector<int32_t> GetPages(int64_t count, int64_t nearPage, bool uniform);
    // Marks the pages free; cuts the image before the highest page in use
    // when that page is among them.
    void FreePages(const std::vector<int32_t>& pageNos);

    int64_t ExtentCount() const;
    bool PageFree(int64_t pageNo) const;
    bool ExtentFree(int64_t extent) const;    // GAM bit
    bool ExtentShared(int64_t extent) const;  // SGAM bit
    // Highest page with its PFS bit clear, 0 when there is none.
    int64_t HighestPageInUse() const;
    int64_t PfsPageNo(int64_t k) const { return 1 + k * geo_.extentsPerPfs * E(); }
    int64_t GamPageNo(int64_t k) const { return 2 + k * geo_.extentsPerGam * E(); }
    const BitmapGeometry& Geometry() const { return geo_; }

    void SetKey(const TSFSCipher* key) { key_ = key; }

private:
    int64_t E() const { return pages_.Header().extentSize; }
    bool Bit(const std::vector<std::vector<uint8_t>>& map, int64_t perPage, int64_t index) const;
    void SetBit(std::vector<std::vector<uint8_t>>& map, std::set<int64_t>& dirty, int64_t perPage, int64_t index,
                bool value);
    void SetPageFree(int64_t pageNo, bool free) { SetBit(pfs_, dirtyPfs_, PfsBits(), pageNo - 1, free); }
    void SetExtentFree(int64_t x, bool v) { SetBit(gam_, dirtyGam_, geo_.extentsPerGam, x, v); }
    void SetExtentShared(int64_t x, bool v) { SetBit(sgam_, dirtySgam_, geo_.extentsPerGam, x, v); }
    int64_t PfsBits() const { return geo_.extentsPerPfs * E(); }
    int64_t FreePagesIn(int64_t extent) const;
    // Takes free pages of one extent in increasing order, at most `want`.
    void TakeFromExtent(int64_t extent, int64_t want, bool uniform, std::vector<int32_t>& out);
    bool Eligible(int64_t extent, bool uniform) const;
    // Appends one extent; returns the pages it adds toward the request.
    int64_t AddExtent(bool uniform);
    bool IsBitmapPage(int64_t pageNo) const;
    void SaveDirty();

    TPageFileManager& pages_;
    const TSFSCipher* key_;
    BitmapGeometry geo_;
    std::vector<std::vector<uint8_t>> pfs_, gam_, sgam_;
    std::set<int64_t> dirtyPfs_, dirtyGam_, dirtySgam_;
};

}  // namespace sfs
