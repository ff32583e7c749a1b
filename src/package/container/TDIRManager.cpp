/*
 * Keeps the directory as parallel per-page vectors: page number, link to the next page and the
 * plain slot bytes. Alongside them it holds every slot decoded and the set of deleted slots. Load
 * fills all of these from the header's chain. AddItem and WriteItem change one slot in memory and
 * then write back only that slot's page through pages_. The header is saved only when the counts
 * change.
 */
#include "TDIRManager.h"

#include "SfsError.h"

#include <string>

namespace sfs {

void TDIRManager::Reset() {
    pageNos_.clear();
    links_.clear();
    raw_.clear();
    items_.clear();
    deleted_.clear();
}

void TDIRManager::Load() {
    Reset();
    const auto& h = pages_.Header();
    const int64_t perPage = EntriesPerPage();
    // Counters that cannot hold are rejected before anything is read. Keeping dirSlots at most
    // dirPages times the slots per page keeps raw_[slot / perPage] in range below.
    if (h.dirPages < 0 || h.dirSlots < 0 || h.dirPages > h.totalPages ||
        static_cast<int64_t>(h.dirSlots) > h.dirPages * perPage)
        throw ESFSError("TDIRManager.Load - invalid directory counters.");
    int32_t pageNo = h.firstDirPage;
    for (int32_t i = 0; i < h.dirPages; ++i) {
        // Only whole slots are read: the slots per page times 512 bytes. Data past the last whole
        // slot of a page is ignored.
        std::vector<uint8_t> raw(UsedLength());
        PageHeader ph;
        if (pages_.ReadPage(pageNo, raw.data(), raw.size(), key_, &ph) != kPageOk)
            throw ESFSError("TDIRManager.Load - can not load page, pageNo = " + std::to_string(pageNo));
        pageNos_.push_back(pageNo);
        links_.push_back(ph.link);
        raw_.push_back(std::move(raw));
        // The next page number is taken from each page's own link, for exactly dirPages steps.
        pageNo = ph.link;
    }
    items_.reserve(static_cast<size_t>(h.dirSlots));
    for (int32_t slot = 0; slot < h.dirSlots; ++slot) {
        // Slot s lies in page s / perPage at byte (s % perPage) * 512. With 7 slots a page, slot
        // 15 is the second slot of the third page.
        items_.push_back(DecodeDirEntry(raw_[slot / perPage].data() + (slot % perPage) * direntry::kRecordSize));
        if (items_.back().deleted) deleted_.insert(slot);
    }
}

int TDIRManager::SavePage(size_t index) {
    PageHeader ph;
    ph.link = links_[index];
    ph.type = kPageDirectory;
    ph.encryption = pages_.Header().encryption;
    return pages_.WritePage(pageNos_[index], ph, raw_[index].data(), raw_[index].size(), key_);
}

int32_t TDIRManager::AddItem(const DirEntry& entry) {
    auto& h = pages_.Header();
    if (!deleted_.empty()) {
        // The set is ordered, so this is the lowest deleted slot. Reusing it needs no new page and
        // leaves the header counts unchanged.
        const int32_t slot = *deleted_.begin();
        WriteItem(slot, entry);
        return slot;
    }
    const int32_t slot = SlotCount();
    if (slot == static_cast<int64_t>(pageNos_.size()) * EntriesPerPage()) {
        // Once the directory has 8 pages, new pages are asked for as uniform. Each new page is
        // sought near the last directory page, or page 1 when there is none.
        const bool uniform = pageNos_.size() >= 8;
        const int64_t nearPage = pageNos_.empty() ? 1 : pageNos_.back();
        const int32_t newPage = space_.GetPages(1, nearPage, uniform).front();
        if (pageNos_.empty()) {
            h.firstDirPage = newPage;
        } else {
            // The old last page is relinked and saved before the new page is recorded, so the
            // chain on disk reaches the new page.
            links_.back() = newPage;
            if (SavePage(pageNos_.size() - 1) != kPageOk)
                throw ESFSError("TDIRManager.AddItem - can not save last page, pageNo = " +
                                std::to_string(pageNos_.back()));
        }
        pageNos_.push_back(newPage);
        links_.push_back(kNoPage);
        raw_.emplace_back(UsedLength(), 0);
        // dirPages and dirSlots change in memory here. The header is written once, only after the
        // slot's page has been saved.
        ++h.dirPages;
    }
    items_.push_back(entry);
    ++h.dirSlots;
    const size_t page = static_cast<size_t>(slot / EntriesPerPage());
    EncodeDirEntry(entry, raw_[page].data() + (slot % EntriesPerPage()) * direntry::kRecordSize);
    if (entry.deleted) deleted_.insert(slot);
    // Only the page holding the slot is encoded and rewritten; every other directory page is left
    // alone.
    if (SavePage(page) != kPageOk)
        throw ESFSError("TDIRManager.AddItem - can not save page, pageNo = " + std::to_string(pageNos_[page]));
    pages_.SaveHeader();
    return slot;
}

void TDIRManager::WriteItem(int32_t slot, const DirEntry& entry) {
    items_.at(static_cast<size_t>(slot)) = entry;
    if (entry.deleted) deleted_.insert(slot);
    else deleted_.erase(slot);
    const size_t page = static_cast<size_t>(slot / EntriesPerPage());
    EncodeDirEntry(entry, raw_[page].data() + (slot % EntriesPerPage()) * direntry::kRecordSize);
    if (SavePage(page) != kPageOk)
        throw ESFSError("TDIRManager.WriteItem - can not save page, pageNo = " + std::to_string(pageNos_[page]));
}

}  // namespace sfs
