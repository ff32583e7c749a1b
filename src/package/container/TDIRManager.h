// The directory: a chain of directory pages of 512-byte entry slots. All
// slots are held decoded in memory; a change rewrites only the page of the
// slot it touches.
#pragma once

#include "TFreeSpaceManager.h"

#include <set>
#include <vector>

namespace sfs {

class TDIRManager {
public:
    TDIRManager(TPageFileManager& pages, TFreeSpaceManager& space, const TSFSCipher* key)
        : pages_(pages), space_(space), key_(key) {}

    // Follows the chain from the header's first directory page for exactly
    // the header's page count.
    void Load();
    void Reset();

    int32_t SlotCount() const { return static_cast<int32_t>(items_.size()); }
    int32_t EntriesPerPage() const { return pages_.DataSize() / static_cast<int32_t>(direntry::kRecordSize); }
    const DirEntry& Item(int32_t slot) const { return items_.at(static_cast<size_t>(slot)); }
    const std::vector<int32_t>& PageNos() const { return pageNos_; }

    // Takes the lowest deleted slot, or appends a slot (and a page when all
    // are full). Returns the slot number.
    int32_t AddItem(const DirEntry& entry);
    // Rewrites one slot and its page.
    void WriteItem(int32_t slot, const DirEntry& entry);

    void SetKey(const TSFSCipher* key) { key_ = key; }

private:
    size_t UsedLength() const { return static_cast<size_t>(EntriesPerPage()) * direntry::kRecordSize; }
    int SavePage(size_t index);

    TPageFileManager& pages_;
    TFreeSpaceManager& space_;
    const TSFSCipher* key_;
    std::vector<int32_t> pageNos_;
    std::vector<int32_t> links_;
    std::vector<std::vector<uint8_t>> raw_;  // plain bytes of each page's slots
    std::vector<DirEntry> items_;
    std::set<int32_t> deleted_;
};

}  // namespace sfs
