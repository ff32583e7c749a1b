// Page input and output: the container header in page 0 and, for every other
// page, its 32-byte page header, checksum and enciphering. It moves bytes and
// never interprets page contents.
#pragma once

#include "SfsCipher.h"
#include "SfsFormat.h"
#include "TSFSHugeFile.h"

#include <cstdint>

namespace sfs {

// Outcomes of a page read or write, as the layers above record them.
enum PageResult : int {
    kPageOk = 0,
    kPageHeaderShort = -7,
    kPageHeaderNotWritten = -8,
    kPageDataShort = -9,
    kPageDataNotWritten = -10,
    kPageChecksumWrong = -11,
    kPageDecipherFailed = -12,
    kPageEncipherFailed = -13,
};

constexpr int32_t kMinPageSize = 544;
// Limits on what an image may ask of memory: larger pages or extents than
// these are refused when an image is loaded.
constexpr int32_t kMaxPageSize = 1 << 20;
constexpr int64_t kMaxExtentBytes = 64ll << 20;

class TPageFileManager {
public:
    explicit TPageFileManager(TSFSHugeFile& file) : file_(file) {}

    ContainerHeader& Header() { return header_; }
    const ContainerHeader& Header() const { return header_; }
    // Encodes the header (with its checksum) into the first 256 bytes of page 0.
    void SaveHeader();

    int32_t PageSize() const { return header_.pageSize; }
    int32_t DataSize() const { return header_.pageSize - static_cast<int32_t>(pagehdr::kSize); }
    uint64_t PageOffset(int64_t pageNo) const {
        return part::kSize + static_cast<uint64_t>(pageNo) * static_cast<uint64_t>(header_.pageSize);
    }
    // Pages that lie wholly inside the image.
    int64_t PagesInImage() const;

    // Reads `length` data bytes of a page: checksum checked on the stored
    // bytes, then deciphered with `key` when the page says it is enciphered.
    int ReadPage(int64_t pageNo, uint8_t* data, size_t length, const TSFSCipher* key,
                 PageHeader* header = nullptr) const;
    // Writes header and `length` data bytes, enciphered with `key` when
    // header.encryption is 1. The checksum is computed here (type 0).
    // Throws "TPageFileManager.EncodeBuffer - Unknown encryption type" for an
    // encryption type other than 0 and 1.
    int WritePage(int64_t pageNo, PageHeader header, const uint8_t* data, size_t length, const TSFSCipher* key);
    bool ReadPageHeader(int64_t pageNo, PageHeader& header) const;

    // Grows the image with zero bytes so that pages 0..pageCount-1 lie inside.
    void EnsurePages(int64_t pageCount);
    // Cuts the image just before pageNo.
    void CutBefore(int64_t pageNo);

private:
    TSFSHugeFile& file_;
    ContainerHeader header_;
};

}  // namespace sfs
