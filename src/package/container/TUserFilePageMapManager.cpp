/*
 * Keeps each entry's list of data pages as a chain of map pages. Each map page holds 4-byte page
 * numbers packed from offset 0 and links to the next map page through its page header. GetMaps
 * walks the chain and builds a PageMap in memory. AddPages and DeletePagesFromEOF work on that
 * PageMap and on the entry's firstMapPage rather than rereading the chain, so they rely on getting
 * the PageMap that GetMaps built for the entry's full data page count. They then rewrite the
 * affected map pages and take pages from, or give them back to, the free-space manager. Map pages
 * go through key_, while new data pages are written with no key.
 */
#include "TUserFilePageMapManager.h"

#include "SfsCoding.h"
#include "SfsError.h"

#include <algorithm>

namespace sfs {

namespace {
// One message is shared by every bad page number met in a chain, and by a page count larger than
// the image.
const char kChainError[] = "TUserFilePageMapManager.GetMaps - Invalid page No in map chain.";
}

// The buffer is sized to the whole data area so that AddPages can overwrite the slots it changes
// and keep the rest of a page. Any status other than kPageOk becomes an ESFSError.
void TUserFilePageMapManager::ReadMapPage(int32_t pageNo, std::vector<uint8_t>& buffer) const {
    buffer.resize(static_cast<size_t>(pages_.DataSize()));
    if (pages_.ReadPage(pageNo, buffer.data(), buffer.size(), key_) != kPageOk)
        throw ESFSError("TUserFilePageMapManager.GetMaps - Error on reading map page.");
}

// The header's link names the next map page, or kNoPage on the last one.
void TUserFilePageMapManager::WriteMapPage(int32_t pageNo, int32_t link, const std::vector<uint8_t>& buffer) {
    PageHeader h;
    h.link = link;
    h.type = kPageMap;
    if (pages_.WritePage(pageNo, h, buffer.data(), buffer.size(), key_) != kPageOk)
        throw ESFSError("TUserFilePageMapManager.WriteMaps - can not save map page, pageNo = " + std::to_string(pageNo));
}

PageMap TUserFilePageMapManager::GetMaps(const DirEntry& entry, int64_t dataPageCount) const {
    PageMap map;
    // A count of zero or less, or an entry with no map, gives an empty PageMap without reading
    // anything.
    if (dataPageCount <= 0 || entry.firstMapPage == kNoPage) return map;
    if (!ValidPage(entry.firstMapPage))
        throw ESFSError("TUserFilePageMapManager.GetMaps - Invalid parameter FileRec.FirstMapPageNo");
    // This bounds both the reserve below and the loop, so a corrupt count cannot ask for more
    // numbers than the image has pages.
    if (dataPageCount > pages_.Header().totalPages) throw ESFSError(kChainError);
    map.dataPages.reserve(static_cast<size_t>(dataPageCount));
    std::vector<uint8_t> buffer;
    int32_t pageNo = entry.firstMapPage;
    // Each map page gives at most NumbersPerMapPage numbers, and the last page gives only the
    // remainder. For example, with 1024 per page and a count of 2500, three map pages give 1024,
    // 1024 and 452.
    while (static_cast<int64_t>(map.dataPages.size()) < dataPageCount) {
        // The number comes from the previous page's link, so it is checked before it is read.
        if (!ValidPage(pageNo)) throw ESFSError(kChainError);
        PageHeader h;
        buffer.resize(static_cast<size_t>(pages_.DataSize()));
        // The header is read as well because its link leads to the next map page.
        if (pages_.ReadPage(pageNo, buffer.data(), buffer.size(), key_, &h) != kPageOk)
            throw ESFSError("TUserFilePageMapManager.GetMaps - Error on reading map page.");
        map.mapPages.push_back(pageNo);
        const int64_t take =
            std::min<int64_t>(NumbersPerMapPage(), dataPageCount - static_cast<int64_t>(map.dataPages.size()));
        for (int64_t i = 0; i < take; ++i) {
            const int32_t dataPage = GetI32(buffer.data() + i * 4);
            if (!ValidPage(dataPage)) throw ESFSError(kChainError);
            map.dataPages.push_back(dataPage);
        }
        pageNo = h.link;
    }
    return map;
}

void TUserFilePageMapManager::AddPages(DirEntry& entry, PageMap& map, int64_t k) {
    if (k <= 0) return;
    const int64_t perMap = NumbersPerMapPage();
    const int64_t oldCount = static_cast<int64_t>(map.dataPages.size());
    const int64_t newCount = oldCount + k;
    const int64_t haveMaps = static_cast<int64_t>(map.mapPages.size());
    // This is a ceiling division. For example, with 1024 per page, oldCount 1000 and k 100,
    // newCount is 1100 and needMaps is 2, so one map page is added to the one already held.
    const int64_t needMaps = (newCount + perMap - 1) / perMap;
    if (needMaps > haveMaps) {
        // New map pages are requested near the page after the last map page, or near page 1 for a
        // new map.
        const int64_t nearPage = haveMaps ? map.mapPages.back() + int64_t{1} : 1;
        const auto added = space_.GetPages(needMaps - haveMaps, nearPage, false);
        // The first new map page becomes the chain's head when the entry had no map.
        if (haveMaps == 0) entry.firstMapPage = added.front();
        map.mapPages.insert(map.mapPages.end(), added.begin(), added.end());
    }
    const int64_t nearData = oldCount ? map.dataPages.back() + int64_t{1} : 1;
    // The third argument becomes true once the new count passes the header's extentSize.
    const auto data = space_.GetPages(k, nearData, newCount > pages_.Header().extentSize);
    map.dataPages.insert(map.dataPages.end(), data.begin(), data.end());

    std::vector<uint8_t> buffer;
    // The loop starts at the last existing map page, because only it can have free slots and its
    // link must now lead to the new map pages. Earlier map pages are left as they are.
    for (int64_t i = std::max<int64_t>(haveMaps - 1, 0); i < needMaps; ++i) {
        // An existing page is reread so that the slots the loop does not touch keep their
        // contents. A new page starts zeroed.
        if (i < haveMaps) ReadMapPage(map.mapPages[i], buffer);
        else buffer.assign(static_cast<size_t>(pages_.DataSize()), 0);
        // This fills the slots for numbers i*perMap up to the smaller of (i+1)*perMap and
        // newCount, rewriting the old numbers on the reused page too.
        for (int64_t n = i * perMap; n < std::min((i + 1) * perMap, newCount); ++n)
            PutI32(buffer.data() + (n - i * perMap) * 4, map.dataPages[n]);
        WriteMapPage(map.mapPages[i], i + 1 < needMaps ? map.mapPages[i + 1] : kNoPage, buffer);
    }
    // The new data pages are written as zero pages with a data header and no key.
    const std::vector<uint8_t> zeros(static_cast<size_t>(pages_.DataSize()), 0);
    PageHeader h;
    h.type = kPageData;
    for (int32_t pageNo : data)
        if (pages_.WritePage(pageNo, h, zeros.data(), zeros.size(), nullptr) != kPageOk)
            throw ESFSError("TUserFilePageMapManager.AddPages - can not save page, pageNo = " + std::to_string(pageNo));
}

void TUserFilePageMapManager::DeletePagesFromEOF(DirEntry& entry, PageMap& map, int64_t k) {
    if (k <= 0) return;
    if (entry.firstMapPage == kNoPage)
        throw ESFSError("TUserFilePageMapManager.DeletePagesFromEOF - File map not exists.");
    const int64_t perMap = NumbersPerMapPage();
    // The result is clamped at 0, so a k larger than the count deletes every page.
    const int64_t newCount = std::max<int64_t>(static_cast<int64_t>(map.dataPages.size()) - k, 0);
    const int64_t needMaps = (newCount + perMap - 1) / perMap;
    // The removed numbers are copied before the resize below discards them.
    std::vector<int32_t> freed(map.dataPages.begin() + newCount, map.dataPages.end());
    // For example, with 1024 per page, 2500 pages and k 1500, newCount is 1000 and needMaps is 1,
    // so 1500 data pages and 2 map pages are freed.
    if (needMaps < static_cast<int64_t>(map.mapPages.size()))
        freed.insert(freed.end(), map.mapPages.begin() + needMaps, map.mapPages.end());
    map.dataPages.resize(static_cast<size_t>(newCount));
    map.mapPages.resize(std::min(map.mapPages.size(), static_cast<size_t>(needMaps)));
    // With no data left, no map page is kept and the entry loses its map.
    if (newCount == 0) {
        entry.firstMapPage = kNoPage;
    } else {
        std::vector<uint8_t> buffer;
        // The new last map page is rewritten with a kNoPage link so that the chain ends there. Its
        // numbers past newCount stay, and GetMaps reads only as many as the count asks for.
        ReadMapPage(map.mapPages.back(), buffer);
        WriteMapPage(map.mapPages.back(), kNoPage, buffer);
    }
    // Pages are freed only after the chain has been cut.
    space_.FreePages(freed);
}

}  // namespace sfs
