/*
 * Converts the container's fixed records between their structs and raw bytes, using the offsets
 * named in SfsFormat.h and the Put/Get coders. Each encoder first zeroes the whole record, so
 * reserved bytes and unused name bytes are written as zero. The container header's checksum is
 * written last and covers every field after it. Among the decoders, only DecodeContainerHeader
 * rejects anything, on a wrong signature or checksum. The others copy each field as stored.
 */
#include "SfsFormat.h"

#include "SfsChecksum.h"
#include "SfsCoding.h"

#include <algorithm>
#include <cstring>

namespace sfs {

// The next-part name stays zero from the memset, which is the value for a single-part image. The
// length field holds the no-limit value.
void EncodePartHeader(uint8_t* dst) {
    std::memset(dst, 0, part::kSize);
    std::memcpy(dst + part::kMagic, part::kMagicText, 8);
    PutU64(dst + part::kMaxPartLength, part::kNoLimit);
}

// Only the eight magic bytes are compared. The stored length and the next-part name are not looked
// at.
bool PartHeaderValid(const uint8_t* src) { return std::memcmp(src + part::kMagic, part::kMagicText, 8) == 0; }

void EncodeContainerHeader(const ContainerHeader& h, uint8_t* dst) {
    using namespace header;
    std::memset(dst, 0, kSize);
    std::memcpy(dst + kSignature, kSignatureText, 8);
    // The version is a constant, not taken from h, so every header written carries the same
    // version.
    PutF32(dst + kVersion, 2.6f);
    PutI32(dst + kPageSize, h.pageSize);
    PutI32(dst + kExtentSize, h.extentSize);
    PutI32(dst + kFirstExtentPage, h.firstExtentPage);
    PutI32(dst + kGamPages, h.gamPages);
    PutI32(dst + kPfsPages, h.pfsPages);
    PutI32(dst + kDirPages, h.dirPages);
    PutI32(dst + kFirstDirPage, h.firstDirPage);
    PutI32(dst + kDirSlots, h.dirSlots);
    PutI32(dst + kTotalPages, h.totalPages);
    std::memcpy(dst + kKeyBlock, h.keyBlock.data(), kKeyBlockSize);
    dst[kEncryption] = h.encryption;
    dst[kCompression] = h.compression;
    // Computed after all fields are in place, because it covers bytes from kVersion to the end of
    // the 256 bytes. The signature and the checksum field itself are outside it.
    PutU32(dst + kChecksum, XorChecksum(dst + kVersion, kSize - kVersion));
}

bool DecodeContainerHeader(const uint8_t* src, ContainerHeader& h) {
    using namespace header;
    if (std::memcmp(src + kSignature, kSignatureText, 8) != 0) return false;
    // Both checks run before any field is copied, so on failure h keeps whatever it held before
    // the call.
    if (GetU32(src + kChecksum) != XorChecksum(src + kVersion, kSize - kVersion)) return false;
    h.pageSize = GetI32(src + kPageSize);
    h.extentSize = GetI32(src + kExtentSize);
    h.firstExtentPage = GetI32(src + kFirstExtentPage);
    h.gamPages = GetI32(src + kGamPages);
    h.pfsPages = GetI32(src + kPfsPages);
    h.dirPages = GetI32(src + kDirPages);
    h.firstDirPage = GetI32(src + kFirstDirPage);
    h.dirSlots = GetI32(src + kDirSlots);
    h.totalPages = GetI32(src + kTotalPages);
    std::memcpy(h.keyBlock.data(), src + kKeyBlock, kKeyBlockSize);
    h.encryption = src[kEncryption];
    h.compression = src[kCompression];
    return true;
}

// h.checksum is stored exactly as given; nothing here computes it.
void EncodePageHeader(const PageHeader& h, uint8_t* dst) {
    using namespace pagehdr;
    std::memset(dst, 0, kSize);
    PutI32(dst + kLink, h.link);
    PutU32(dst + kChecksum, h.checksum);
    dst[kType] = h.type;
    dst[kEncryption] = h.encryption;
    dst[kChecksumType] = h.checksumType;
}

PageHeader DecodePageHeader(const uint8_t* src) {
    using namespace pagehdr;
    PageHeader h;
    h.link = GetI32(src + kLink);
    h.checksum = GetU32(src + kChecksum);
    h.type = src[kType];
    h.encryption = src[kEncryption];
    h.checksumType = src[kChecksumType];
    return h;
}

void EncodeDirEntry(const DirEntry& e, uint8_t* dst) {
    using namespace direntry;
    std::memset(dst, 0, kRecordSize);
    PutI32(dst + kFirstMapPage, e.firstMapPage);
    PutU64(dst + kSize, e.size);
    PutU64(dst + kCreated, e.created);
    PutU64(dst + kWritten, e.written);
    PutU64(dst + kAccessed, e.accessed);
    PutU32(dst + kAttributes, e.attributes);
    PutI32(dst + kParent, e.parent);
    std::memcpy(dst + kKeyBlock, e.keyBlock.data(), kKeyBlockSize);
    dst[kBlocked] = e.blocked;
    dst[kDeleted] = e.deleted;
    dst[kHasPassword] = e.hasPassword;
    // Names longer than kMaxName (259) are cut to 259 bytes. The field holds 260 bytes, so at
    // least one zero byte from the memset always follows the name.
    const size_t n = std::min(e.name.size(), kMaxName);
    std::memcpy(dst + kName, e.name.data(), n);
}

DirEntry DecodeDirEntry(const uint8_t* src) {
    using namespace direntry;
    DirEntry e;
    e.firstMapPage = GetI32(src + kFirstMapPage);
    e.size = GetU64(src + kSize);
    e.created = GetU64(src + kCreated);
    e.written = GetU64(src + kWritten);
    e.accessed = GetU64(src + kAccessed);
    e.attributes = GetU32(src + kAttributes);
    e.parent = GetI32(src + kParent);
    std::memcpy(e.keyBlock.data(), src + kKeyBlock, kKeyBlockSize);
    e.blocked = src[kBlocked];
    e.deleted = src[kDeleted];
    e.hasPassword = src[kHasPassword];
    const uint8_t* name = src + kName;
    // The name ends at its first zero byte, or after 259 bytes when none is found. Any bytes after
    // the terminator are ignored.
    const size_t n = static_cast<size_t>(std::find(name, name + kMaxName, 0) - name);
    e.name.assign(reinterpret_cast<const char*>(name), n);
    return e;
}

}  // namespace sfs
