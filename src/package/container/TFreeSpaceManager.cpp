/*
 * Tracks which pages are free with three kinds of bitmap page. PFS has one bit per page. GAM has
 * one bit per wholly free extent. SGAM has one bit per extent that is shared between allocations
 * and still has free pages. Page 0 is outside every extent, and extent x covers pages 1 + x*E() to
 * x*E() + E(). Bits change in memory and mark their bitmap page dirty; GetPages and FreePages end
 * with SaveDirty, which writes the dirty pages.
 */
#include "TFreeSpaceManager.h"

#include "SfsError.h"

#include <algorithm>
#include <limits>
#include <string>

namespace sfs {

BitmapGeometry ComputeGeometry(int32_t pageSize, int32_t extentSize) {
    BitmapGeometry g;
    // Bits left in a page after its header. Example: a 100-byte data part with 3-page extents
    // gives 800 bits, b 798, pfsBytes 99 and extentsPerPfs 264. It then gives gb 792, gamBytes 99
    // and extentsPerGam 792.
    const int64_t bits = 8 * static_cast<int64_t>(pageSize - static_cast<int32_t>(pagehdr::kSize));
    const int64_t e = extentSize;
    const int64_t b = bits - bits % e;
    g.pfsBytes = b / 8;
    g.extentsPerPfs = (b - b % 8) / e;
    if (g.extentsPerPfs < 1) throw ESFSError("TFreeSpaceManager.Create - extent size does not fit in a PFS page.");
    const int64_t gb = bits - bits % g.extentsPerPfs;
    g.gamBytes = gb / 8;
    g.extentsPerGam = gb - gb % 8;
    return g;
}

int64_t TFreeSpaceManager::ExtentCount() const {
    const auto& h = pages_.Header();
    // Counts only whole extents after page 0; a trailing partial extent is not counted. With 20
    // pages and 8-page extents, the count is 2.
    return h.totalPages < 1 ? 0 : (static_cast<int64_t>(h.totalPages) - 1) / h.extentSize;
}

void TFreeSpaceManager::Reset() {
    // The geometry is recomputed from the header's page and extent sizes, so it follows whatever
    // header is loaded.
    geo_ = ComputeGeometry(pages_.Header().pageSize, pages_.Header().extentSize);
    pfs_.clear();
    gam_.clear();
    sgam_.clear();
    dirtyPfs_.clear();
    dirtyGam_.clear();
    dirtySgam_.clear();
}

void TFreeSpaceManager::Load() {
    Reset();
    const auto& h = pages_.Header();
    const int64_t extents = ExtentCount();
    // Each bitmap set must cover every extent the page count implies. Otherwise the header is
    // rejected before any page is read.
    if (h.pfsPages < 0 || h.pfsPages * geo_.extentsPerPfs < extents)
        throw ESFSError("TFreeSpaceManager.Create - PFSPageCount * FPageSize < FExtentCount!");
    if (h.gamPages < 0 || h.gamPages * geo_.extentsPerGam < extents)
        throw ESFSError("TFreeSpaceManager.Create - GAMPageCount * FPageSize < FExtentCount!");
    for (int64_t k = 0; k < h.pfsPages; ++k) {
        std::vector<uint8_t> bitmap(static_cast<size_t>(geo_.pfsBytes));
        if (pages_.ReadPage(PfsPageNo(k), bitmap.data(), bitmap.size(), key_) != kPageOk)
            throw ESFSError("TFreeSpaceManager.LoadPFS - can not load page, pageNo = " + std::to_string(PfsPageNo(k)));
        pfs_.push_back(std::move(bitmap));
    }
    for (int64_t k = 0; k < h.gamPages; ++k) {
        std::vector<uint8_t> g(static_cast<size_t>(geo_.gamBytes)), s(g.size());
        if (pages_.ReadPage(GamPageNo(k), g.data(), g.size(), key_) != kPageOk)
            throw ESFSError("TFreeSpaceManager.LoadGAM - can not load page, pageNo = " + std::to_string(GamPageNo(k)));
        // Each SGAM page is the page right after its GAM page.
        if (pages_.ReadPage(GamPageNo(k) + 1, s.data(), s.size(), key_) != kPageOk)
            throw ESFSError("TFreeSpaceManager.LoadGAM - can not load SGAM page, pageNo = " +
                            std::to_string(GamPageNo(k) + 1));
        gam_.push_back(std::move(g));
        sgam_.push_back(std::move(s));
    }
}

bool TFreeSpaceManager::Bit(const std::vector<std::vector<uint8_t>>& map, int64_t perPage, int64_t index) const {
    if (index < 0) return false;
    const auto k = static_cast<size_t>(index / perPage);
    const auto bit = static_cast<size_t>(index % perPage);
    // An index outside the loaded maps reads as not set, and SetBit below ignores it.
    if (k >= map.size() || bit / 8 >= map[k].size()) return false;
    return (map[k][bit / 8] >> (bit % 8)) & 1;
}

void TFreeSpaceManager::SetBit(std::vector<std::vector<uint8_t>>& map, std::set<int64_t>& dirty, int64_t perPage,
                               int64_t index, bool value) {
    if (index < 0) return;
    const auto k = static_cast<size_t>(index / perPage);
    const auto bit = static_cast<size_t>(index % perPage);
    if (k >= map.size() || bit / 8 >= map[k].size()) return;
    uint8_t& byte = map[k][bit / 8];
    const uint8_t mask = static_cast<uint8_t>(1u << (bit % 8));
    const uint8_t updated = value ? static_cast<uint8_t>(byte | mask) : static_cast<uint8_t>(byte & ~mask);
    // Only a real change marks the page dirty, so setting a bit to the value it already has costs
    // no write.
    if (updated != byte) {
        byte = updated;
        dirty.insert(static_cast<int64_t>(k));
    }
}

bool TFreeSpaceManager::PageFree(int64_t pageNo) const {
    // Page 0, and pages past the last whole extent, are never free.
    if (pageNo < 1 || pageNo >= 1 + ExtentCount() * E()) return false;
    return Bit(pfs_, PfsBits(), pageNo - 1);
}
bool TFreeSpaceManager::ExtentFree(int64_t x) const { return Bit(gam_, geo_.extentsPerGam, x); }
bool TFreeSpaceManager::ExtentShared(int64_t x) const { return Bit(sgam_, geo_.extentsPerGam, x); }

int64_t TFreeSpaceManager::FreePagesIn(int64_t extent) const {
    int64_t n = 0;
    for (int64_t p = 1 + extent * E(), end = p + E(); p < end; ++p) n += PageFree(p);
    return n;
}

int64_t TFreeSpaceManager::HighestPageInUse() const {
    for (int64_t p = ExtentCount() * E(); p >= 1; --p) {
        const int64_t index = p - 1;
        const auto k = static_cast<size_t>(index / PfsBits());
        const auto bit = static_cast<size_t>(index % PfsBits());
        // Skip whole bytes of free pages.
        if (bit % 8 == 7 && k < pfs_.size() && bit / 8 < pfs_[k].size() && pfs_[k][bit / 8] == 0xFF) {
            // At the top bit of an all-free byte, the whole byte is skipped. From index 15 with
            // byte 1 at 0xFF, p drops by 7, and the loop's decrement then moves it to index 7.
            p -= 7;
            continue;
        }
        if (!PageFree(p)) return p;
    }
    // Returns 0 when no page in any extent is in use.
    return 0;
}

void TFreeSpaceManager::TakeFromExtent(int64_t extent, int64_t want, bool uniform, std::vector<int32_t>& out) {
    const int64_t first = 1 + extent * E();
    // Measured before any page is claimed, so the GAM and SGAM bits change here only for an extent
    // that was wholly free.
    const bool wasEntirelyFree = FreePagesIn(extent) == E();
    int64_t taken = 0;
    for (int64_t p = first; p < first + E() && taken < want; ++p) {
        if (!PageFree(p)) continue;
        SetPageFree(p, false);
        out.push_back(static_cast<int32_t>(p));
        ++taken;
    }
    if (taken == 0) return;
    if (wasEntirelyFree) {
        SetExtentFree(extent, false);
        // A wholly free extent taken by a uniform request is neither free nor shared afterwards.
        // Taken by a mixed request, it becomes shared, so later mixed requests may fill it.
        SetExtentShared(extent, !uniform);
    }
    // A full extent is never left marked shared, so Eligible skips it.
    if (FreePagesIn(extent) == 0) SetExtentShared(extent, false);
}

bool TFreeSpaceManager::Eligible(int64_t extent, bool uniform) const {
    // Uniform requests only start wholly free extents; mixed requests may also fill shared ones.
    return ExtentFree(extent) || (!uniform && ExtentShared(extent));
}

bool TFreeSpaceManager::IsBitmapPage(int64_t p) const {
    const auto& h = pages_.Header();
    const int64_t pfsRun = geo_.extentsPerPfs * E(), gamRun = geo_.extentsPerGam * E();
    // PFS page k sits at 1 + k times the pages of a PFS run. GAM and SGAM page k sit 2 and 3 pages
    // past the start of the k-th GAM run. Each holds only while k is below the header's count.
    if ((p - 1) % pfsRun == 0 && (p - 1) / pfsRun < h.pfsPages) return true;
    for (int64_t offset : {2, 3})
        if (p >= offset && (p - offset) % gamRun == 0 && (p - offset) / gamRun < h.gamPages) return true;
    return false;
}

int64_t TFreeSpaceManager::AddExtent(bool uniform) {
    auto& h = pages_.Header();
    const int64_t x = ExtentCount();
    const int64_t first = 1 + x * E();
    // Returns -1 when the new extent's last page number would not fit in int32; GetPages then
    // stops adding extents.
    if (first + E() > std::numeric_limits<int32_t>::max()) return -1;
    bool gotBitmapPages = false;
    // The first extent of a PFS run carries the run's new PFS page, with every bit free. A bitmap
    // already in memory for that run is replaced.
    if (x % geo_.extentsPerPfs == 0) {
        const auto k = static_cast<size_t>(x / geo_.extentsPerPfs);
        std::vector<uint8_t> bitmap(static_cast<size_t>(geo_.pfsBytes), 0xFF);
        if (k < pfs_.size()) pfs_[k] = std::move(bitmap);
        else pfs_.resize(k + 1, bitmap);
        h.pfsPages = std::max<int32_t>(h.pfsPages, static_cast<int32_t>(k + 1));
        dirtyPfs_.insert(static_cast<int64_t>(k));
    }
    // Likewise, the first extent of a GAM run carries new GAM and SGAM pages, with every extent
    // free and none shared.
    if (x % geo_.extentsPerGam == 0) {
        const auto k = static_cast<size_t>(x / geo_.extentsPerGam);
        std::vector<uint8_t> g(static_cast<size_t>(geo_.gamBytes), 0xFF), s(g.size(), 0);
        if (k < gam_.size()) {
            gam_[k] = std::move(g);
            sgam_[k] = std::move(s);
        } else {
            gam_.resize(k + 1, g);
            sgam_.resize(k + 1, s);
        }
        h.gamPages = std::max<int32_t>(h.gamPages, static_cast<int32_t>(k + 1));
        dirtyGam_.insert(static_cast<int64_t>(k));
        dirtySgam_.insert(static_cast<int64_t>(k));
    }
    h.totalPages = static_cast<int32_t>(first + E());
    // A new extent starts free whatever stale bits a cut left behind; only
    // bitmap pages (which, for extents under 3 pages, may spill over from the
    // extent before) are in use.
    for (int64_t p = first; p < first + E(); ++p) {
        const bool bitmapPage = IsBitmapPage(p);
        SetPageFree(p, !bitmapPage);
        gotBitmapPages = gotBitmapPages || bitmapPage;
    }
    if (x % geo_.extentsPerGam == 0) {
        SetPageFree(first + 1, false);
        SetPageFree(first + 2, false);
    }
    // The header is saved and the file grown to the new page count before any page of the extent
    // is handed out.
    pages_.SaveHeader();
    pages_.EnsurePages(h.totalPages);
    // With 8-page extents, extent 0 holds the PFS, GAM and SGAM pages at pages 1 to 3, leaving 5
    // free pages. It ends up shared, and AddExtent returns 5 to a mixed request. A uniform request
    // gets 0, and GetPages adds another extent.
    if (!gotBitmapPages) {
        SetExtentFree(x, true);
        SetExtentShared(x, false);
        return E();
    }
    SetExtentFree(x, false);
    const int64_t left = FreePagesIn(x);
    SetExtentShared(x, left > 0);
    return uniform ? 0 : left;
}

std::vector<int32_t> TFreeSpaceManager::GetPages(int64_t count, int64_t nearPage, bool uniform) {
    std::vector<int32_t> result;
    result.reserve(static_cast<size_t>(count));
    const int64_t extents = ExtentCount();
    auto missing = [&] { return count - static_cast<int64_t>(result.size()); };
    // The extent of nearPage is tried first, so new pages cluster near it. Existing extents are
    // then scanned in order.
    if (nearPage >= 1 && (nearPage - 1) / E() < extents) TakeFromExtent((nearPage - 1) / E(), count, uniform, result);
    for (int64_t x = 0; x < extents && missing() > 0; ++x)
        if (Eligible(x, uniform)) TakeFromExtent(x, missing(), uniform, result);
    if (missing() > 0) {
        const int64_t firstNew = ExtentCount();
        int64_t gained = 0;
        int64_t added = 0;
        // Extents are appended until the pages they offer cover what is missing. A uniform request
        // gains only from wholly free extents.
        while (gained < missing()) {
            const int64_t got = AddExtent(uniform);
            if (got < 0) break;
            gained += got;
            ++added;
        }
        // Throws when no extent could be added, or when those added offer too few pages. The added
        // extents are already in the saved header by then.
        if (added == 0) throw ESFSError("TFreeSpaceManager.GetPages - AddExtents does not append any extents.");
        if (gained < missing()) throw ESFSError("TFreeSpaceManager.GetPages - AddExtents appends too small pages.");
        for (int64_t x = firstNew; x < firstNew + added && missing() > 0; ++x)
            if (Eligible(x, uniform)) TakeFromExtent(x, missing(), uniform, result);
    }
    // The file is made long enough for the highest page handed out before the bitmaps are written.
    if (!result.empty()) pages_.EnsurePages(*std::max_element(result.begin(), result.end()) + int64_t{1});
    SaveDirty();
    return result;
}

void TFreeSpaceManager::FreePages(const std::vector<int32_t>& pageNos) {
    if (pageNos.empty()) return;
    // The highest page in use is found before anything is freed, so freeing that page can be
    // detected.
    const int64_t highest = HighestPageInUse();
    std::set<int64_t> extents;
    bool highestFreed = false;
    for (int32_t p : pageNos) {
        // Page numbers outside the extents are skipped.
        if (p < 1 || p >= 1 + ExtentCount() * E()) continue;
        SetPageFree(p, true);
        extents.insert((p - 1) / E());
        highestFreed = highestFreed || p == highest;
    }
    for (int64_t x : extents) {
        // Only an extent left wholly free goes back to the GAM. An extent freed only in part keeps
        // its GAM and SGAM bits.
        if (FreePagesIn(x) == E()) {
            SetExtentFree(x, true);
            SetExtentShared(x, false);
        }
    }
    SaveDirty();
    // Runs only when the highest used page was among those freed. pages_.CutBefore then gets that
    // page, after the bitmaps are saved.
    if (highestFreed) pages_.CutBefore(highest);
}

void TFreeSpaceManager::SaveDirty() {
    PageHeader h;
    for (int64_t k : dirtyPfs_) {
        h.type = kPagePfs;
        if (pages_.WritePage(PfsPageNo(k), h, pfs_[k].data(), pfs_[k].size(), key_) != kPageOk)
            throw ESFSError("TFreeSpaceManager.SavePFS - can not save page, pageNo = " + std::to_string(PfsPageNo(k)));
    }
    for (int64_t k : dirtyGam_) {
        h.type = kPageGam;
        if (pages_.WritePage(GamPageNo(k), h, gam_[k].data(), gam_[k].size(), key_) != kPageOk)
            throw ESFSError("TFreeSpaceManager.SaveGAM - can not save page, pageNo = " + std::to_string(GamPageNo(k)));
    }
    for (int64_t k : dirtySgam_) {
        h.type = kPageSgam;
        if (pages_.WritePage(GamPageNo(k) + 1, h, sgam_[k].data(), sgam_[k].size(), key_) != kPageOk)
            throw ESFSError("TFreeSpaceManager.SaveGAM - can not save SGAM page, pageNo = " +
                            std::to_string(GamPageNo(k) + 1));
    }
    // The dirty sets are cleared only after every write has succeeded. A throw leaves them in
    // place for the next SaveDirty.
    dirtyPfs_.clear();
    dirtyGam_.clear();
    dirtySgam_.clear();
}

}  // namespace sfs
