// Raw content of entries: data pages found through the page map, read and
// written whole, enciphered with the key that applies to the entry.
#include "SfsError.h"
#include "TSingleFileSystem.h"

#include <algorithm>
#include <cstring>

using namespace sfs;

// Reads up to len bytes from pos, clamped to the entry's size, page by page through the page map.
// Example with a data size d of 4000: pos 3900, len 300 reads 100 bytes at offset 3900 of page 0,
// then 200 bytes at offset 0 of page 1. On a page error, the loop stops, lastError_ holds the
// code, and the return value counts only the bytes already copied.
int64_t TSingleFileSystem::FileRead(int32_t slot, const TSFSCipher* key, uint64_t pos, uint8_t* dst, int64_t len) {
    const DirEntry& e = dir_.Item(slot);
    // A request at or past the end, or with no length, returns 0 before the page map is fetched.
    if (len <= 0 || pos >= e.size) return 0;
    len = static_cast<int64_t>(std::min<uint64_t>(static_cast<uint64_t>(len), e.size - pos));
    const PageMap map = maps_.GetMaps(e, maps_.DataPagesFor(e.size));
    if (map.dataPages.empty()) throw ESFSError("TSingleFileSystem.FileRead - no pages were found by UFM.");
    const uint64_t d = static_cast<uint64_t>(pages_.DataSize());
    std::vector<uint8_t> page;
    int64_t done = 0;
    while (done < len) {
        const uint64_t at = pos + static_cast<uint64_t>(done);
        const size_t index = static_cast<size_t>(at / d);
        const uint64_t offset = at % d;
        const int64_t n = std::min<int64_t>(len - done, static_cast<int64_t>(d - offset));
        // Only a page-aligned step that spans a whole page is read straight into dst. Any other
        // step goes through the scratch page, which is sized on first use.
        const bool whole = offset == 0 && static_cast<uint64_t>(n) == d;
        if (!whole) page.resize(d);
        uint8_t* target = whole ? dst + done : page.data();
        const int result = pages_.ReadPage(map.dataPages[index], target, d, key);
        if (result != kPageOk) {
            lastError_ = result;
            break;
        }
        if (!whole) std::memcpy(dst + done, page.data() + offset, static_cast<size_t>(n));
        done += n;
    }
    return done;
}

void TSingleFileSystem::ZeroTail(int32_t slot, const TSFSCipher* key, uint8_t encryption) {
    // Bytes of the last page beyond the size are left from earlier content;
    // before the entry grows over them they are cleared, so that growing never
    // brings old bytes back.
    const DirEntry& e = dir_.Item(slot);
    const uint64_t d = static_cast<uint64_t>(pages_.DataSize());
    // A size that is a multiple of d, zero included, leaves no partial last page, so there is
    // nothing to clear.
    if (e.size % d == 0) return;
    const PageMap map = maps_.GetMaps(e, maps_.DataPagesFor(e.size));
    if (map.dataPages.empty()) return;
    std::vector<uint8_t> page(d);
    // An unreadable last page is left as it is, without reporting an error.
    if (pages_.ReadPage(map.dataPages.back(), page.data(), d, key) != kPageOk) return;
    const auto tail = page.begin() + static_cast<std::ptrdiff_t>(e.size % d);
    // Example with d = 4000 and size 4100: the bytes from offset 100 of the second page are
    // checked. The page is rewritten only if one of them is nonzero.
    if (std::all_of(tail, page.end(), [](uint8_t b) { return b == 0; })) return;
    std::fill(tail, page.end(), 0);
    PageHeader h;
    h.type = kPageData;
    h.encryption = encryption;
    // The page is rewritten with the encryption byte the caller passes. A failure is kept in
    // lastError_ rather than thrown.
    lastError_ = pages_.WritePage(map.dataPages.back(), h, page.data(), d, key);
}

int64_t TSingleFileSystem::FileWrite(int32_t slot, const TSFSCipher* key, uint8_t encryption, uint64_t pos,
                                     const uint8_t* src, int64_t len) {
    if (len <= 0) return 0;
    // Writing past the end leaves a gap. Clearing the last page's tail first makes the gap's bytes
    // in that page read as zero.
    if (pos > dir_.Item(slot).size) ZeroTail(slot, key, encryption);
    // The entry is fetched again after ZeroTail, as a copy, because it is changed below and
    // written back as a whole.
    DirEntry e = dir_.Item(slot);
    const uint64_t end = pos + static_cast<uint64_t>(len);
    const int64_t have = maps_.DataPagesFor(e.size);
    PageMap map = maps_.GetMaps(e, have);
    if (have > 0 && map.dataPages.empty()) throw ESFSError("TSingleFileSystem.FileRead - no pages were found by UFM.");
    // The map is grown before the loop, so that every page index the loop computes has a page.
    const int64_t need = maps_.DataPagesFor(end);
    if (need > have) maps_.AddPages(e, map, need - have);

    const uint64_t d = static_cast<uint64_t>(pages_.DataSize());
    std::vector<uint8_t> page(d);
    PageHeader h;
    h.type = kPageData;
    h.encryption = encryption;
    int64_t done = 0;
    while (done < len) {
        const uint64_t at = pos + static_cast<uint64_t>(done);
        const int32_t pageNo = map.dataPages[static_cast<size_t>(at / d)];
        const uint64_t offset = at % d;
        const int64_t n = std::min<int64_t>(len - done, static_cast<int64_t>(d - offset));
        // A partial page is read, patched and written back, which keeps its other bytes. A whole
        // page is written without a read.
        if (offset != 0 || static_cast<uint64_t>(n) != d) {
            const int result = pages_.ReadPage(pageNo, page.data(), d, key);
            if (result != kPageOk) {
                lastError_ = result;
                break;
            }
        }
        std::memcpy(page.data() + offset, src + done, static_cast<size_t>(n));
        const int result = pages_.WritePage(pageNo, h, page.data(), d, key);
        if (result != kPageOk) {
            lastError_ = result;
            break;
        }
        done += n;
    }
    // The write time is set even when the loop stopped early. If a page failed, size grows only to
    // the last byte that was written.
    e.written = Now();
    // Writing inside the current content never shrinks it. For example, with a size of 5000, a
    // write of 50 bytes at position 100 leaves the size at 5000.
    e.size = std::max<uint64_t>(e.size, pos + static_cast<uint64_t>(done));
    dir_.WriteItem(slot, e);
    return done;
}

// Grows by clearing the old tail and then adding pages, or shrinks by dropping pages from the end.
// Example with d = 4000: going from 9000 to 8000 bytes drops one of three pages. Shrinking within
// a page keeps its bytes past the new size; ZeroTail clears them when the entry grows again.
void TSingleFileSystem::FileSetSize(int32_t slot, const TSFSCipher* key, uint8_t encryption, uint64_t size) {
    if (size > dir_.Item(slot).size) ZeroTail(slot, key, encryption);
    DirEntry e = dir_.Item(slot);
    const int64_t have = maps_.DataPagesFor(e.size);
    const int64_t need = maps_.DataPagesFor(size);
    PageMap map = maps_.GetMaps(e, have);
    if (need > have) {
        if (have > 0 && map.dataPages.empty())
            throw ESFSError("TSingleFileSystem.FileRead - no pages were found by UFM.");
        maps_.AddPages(e, map, need - have);
    } else if (need < have) {
        maps_.DeletePagesFromEOF(e, map, have - need);
    }
    e.size = size;
    e.written = Now();
    dir_.WriteItem(slot, e);
}
