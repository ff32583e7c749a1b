/*
 * Reads and writes the container image through TSFSHugeFile. The header is encoded at offset
 * part::kSize, and page n starts at part::kSize + n * pageSize, so page 0 shares its start with
 * the header. Reads check the stored checksum before deciphering into the caller's buffer. Writes
 * copy into the image, encipher there, checksum the enciphered bytes and write the page header
 * last. Outcomes come back as PageResult codes; only an unknown encryption type on write throws.
 */
#include "TPageFileManager.h"

#include "SfsChecksum.h"
#include "SfsError.h"

#include <cstring>

namespace sfs {

void TPageFileManager::SaveHeader() {
    // Grows the image only to the end of the header, not to a whole page, and only when it is
    // still too short.
    if (!file_.Covers(part::kSize, header::kSize)) file_.Resize(part::kSize + header::kSize);
    EncodeContainerHeader(header_, file_.Writable(part::kSize, header::kSize));
}

int64_t TPageFileManager::PagesInImage() const {
    // Integer division drops a trailing partial page: with pageSize 4096, an image of part::kSize
    // + 10000 bytes holds 2 pages.
    if (file_.Size() <= part::kSize) return 0;
    return static_cast<int64_t>((file_.Size() - part::kSize) / static_cast<uint64_t>(header_.pageSize));
}

bool TPageFileManager::ReadPageHeader(int64_t pageNo, PageHeader& header) const {
    if (pageNo < 1 || !file_.Covers(PageOffset(pageNo), pagehdr::kSize)) return false;
    header = DecodePageHeader(file_.At(PageOffset(pageNo)));
    return true;
}

int TPageFileManager::ReadPage(int64_t pageNo, uint8_t* data, size_t length, const TSFSCipher* key,
                               PageHeader* headerOut) const {
    PageHeader h;
    // A page at or past the header's totalPages is refused even when the file holds it; page 0 is
    // refused inside ReadPageHeader.
    if (pageNo >= header_.totalPages || !ReadPageHeader(pageNo, h)) return kPageHeaderShort;
    if (length > static_cast<size_t>(DataSize())) return kPageDataShort;
    const uint64_t dataOffset = PageOffset(pageNo) + pagehdr::kSize;
    if (!file_.Covers(dataOffset, length)) return kPageDataShort;
    const uint8_t* stored = file_.At(dataOffset);
    // The checksum is taken over the stored, still enciphered bytes and only over the `length`
    // bytes asked for, just as WritePage covers the length it wrote.
    if (h.checksumType > kChecksumCrc16 || Checksum(h.checksumType, stored, length) != h.checksum)
        return kPageChecksumWrong;
    // The type and key are checked before anything is copied, so `data` is untouched on every
    // failure.
    if (h.encryption > 1 || (h.encryption == 1 && key == nullptr)) return kPageDecipherFailed;
    std::memcpy(data, stored, length);
    if (h.encryption == 1) key->Decipher(data, length);
    if (headerOut) *headerOut = h;
    return kPageOk;
}

int TPageFileManager::WritePage(int64_t pageNo, PageHeader h, const uint8_t* data, size_t length,
                                const TSFSCipher* key) {
    if (h.encryption > 1) throw ESFSError("TPageFileManager.EncodeBuffer - Unknown encryption type");
    if (h.encryption == 1 && key == nullptr) return kPageEncipherFailed;
    // Nothing is resized here: the caller must call EnsurePages first, or the write fails.
    if (pageNo < 1 || !file_.Covers(PageOffset(pageNo), pagehdr::kSize)) return kPageHeaderNotWritten;
    const uint64_t dataOffset = PageOffset(pageNo) + pagehdr::kSize;
    if (length > static_cast<size_t>(DataSize()) || !file_.Covers(dataOffset, length)) return kPageDataNotWritten;
    // Enciphered where it lies: the image holds each page as it goes to disk.
    uint8_t* stored = file_.Writable(dataOffset, length);
    // memmove allows `data` to be the stored region itself or to overlap it.
    if (stored != data) std::memmove(stored, data, length);
    if (h.encryption == 1) key->Encipher(stored, length);
    // Any checksum type the caller set is overwritten: written pages always carry the XOR checksum
    // of their enciphered bytes.
    h.checksumType = kChecksumXor;
    h.checksum = XorChecksum(stored, length);
    EncodePageHeader(h, file_.Writable(PageOffset(pageNo), pagehdr::kSize));
    return kPageOk;
}

void TPageFileManager::EnsurePages(int64_t pageCount) {
    // PageOffset(pageCount) is where page pageCount - 1 ends; the image only grows here.
    const uint64_t needed = PageOffset(pageCount);
    if (file_.Size() < needed) file_.Resize(needed);
}

void TPageFileManager::CutBefore(int64_t pageNo) {
    // Shrinks only: an image already shorter than PageOffset(pageNo) keeps its size.
    const uint64_t size = PageOffset(pageNo);
    if (file_.Size() > size) file_.Resize(size);
}

}  // namespace sfs
