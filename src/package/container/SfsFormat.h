// The fixed records of a container image and the one place that names their
// offsets: the part header in front of the page area, the container header in
// page 0, the page header of every other page and the directory entry. Each
// record has one Encode/Decode pair; nothing else reads these bytes.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace sfs {

constexpr int32_t kNoPage = -1;

// Part header: the 280 bytes in front of the page area.
namespace part {
constexpr size_t kMagic = 0;          // 8  "AAMVHFSS"
constexpr size_t kMaxPartLength = 8;  // 8  u64, writers store 2^63 - 2
constexpr size_t kNextPartName = 16;  // 261 zero-terminated, all zero for one part
constexpr size_t kNextPartNameSize = 261;
constexpr size_t kSize = 280;         // bytes 277..279 are not defined
constexpr char kMagicText[] = "AAMVHFSS";
constexpr uint64_t kNoLimit = 0x7FFFFFFFFFFFFFFEull;
}  // namespace part

void EncodePartHeader(uint8_t* dst);         // fills kSize bytes
bool PartHeaderValid(const uint8_t* src);    // magic check on kSize bytes

// Container header: the first 256 bytes of page 0.
namespace header {
constexpr size_t kSignature = 0;       // 8  "AASFSSGN"
constexpr size_t kChecksum = 8;        // 4  XOR of the u32 words 12..255
constexpr size_t kVersion = 12;        // 4  float 2.6
constexpr size_t kPageSize = 16;       // 4  i32
constexpr size_t kExtentSize = 20;     // 4  i32 pages per extent
constexpr size_t kFirstExtentPage = 24;// 4  i32, always 1
constexpr size_t kGamPages = 28;       // 4  i32
constexpr size_t kPfsPages = 32;       // 4  i32
constexpr size_t kDirPages = 36;       // 4  i32
constexpr size_t kFirstDirPage = 40;   // 4  i32
constexpr size_t kDirSlots = 44;       // 4  i32, deleted slots included
constexpr size_t kTotalPages = 48;     // 4  i32, page 0 included
constexpr size_t kKeyBlock = 52;       // 172
constexpr size_t kEncryption = 224;    // 1
constexpr size_t kCompression = 225;   // 1
constexpr size_t kReserved = 226;      // 30 zero
constexpr size_t kSize = 256;
constexpr char kSignatureText[] = "AASFSSGN";
}  // namespace header

constexpr size_t kKeyBlockSize = 172;
using KeyBlockBytes = std::array<uint8_t, kKeyBlockSize>;

struct ContainerHeader {
    int32_t pageSize = 4096;
    int32_t extentSize = 8;
    int32_t firstExtentPage = 1;
    int32_t gamPages = 0;
    int32_t pfsPages = 0;
    int32_t dirPages = 0;
    int32_t firstDirPage = kNoPage;
    int32_t dirSlots = 0;
    int32_t totalPages = 1;
    KeyBlockBytes keyBlock{};
    uint8_t encryption = 0;
    uint8_t compression = 0;
};

void EncodeContainerHeader(const ContainerHeader& h, uint8_t* dst);  // header::kSize bytes
// False when the signature or the checksum is wrong.
bool DecodeContainerHeader(const uint8_t* src, ContainerHeader& h);

// Page header: the first 32 bytes of every page but page 0.
namespace pagehdr {
constexpr size_t kLink = 0;          // 4  i32 next page of a directory or map chain
constexpr size_t kChecksum = 4;      // 4  u32 over the stored (enciphered) data
constexpr size_t kType = 8;          // 1
constexpr size_t kEncryption = 9;    // 1  0 none, 1 AES
constexpr size_t kChecksumType = 10; // 1  0 XOR, 1 CRC-16
constexpr size_t kReserved = 11;     // 21 zero
constexpr size_t kSize = 32;
}  // namespace pagehdr

enum PageType : uint8_t {
    kPageDirectory = 1,
    kPageGam = 2,
    kPageSgam = 3,
    kPagePfs = 4,
    kPageMap = 5,
    kPageData = 6,
};

struct PageHeader {
    int32_t link = 0;
    uint32_t checksum = 0;
    uint8_t type = 0;
    uint8_t encryption = 0;
    uint8_t checksumType = 0;
};

void EncodePageHeader(const PageHeader& h, uint8_t* dst);  // pagehdr::kSize bytes
PageHeader DecodePageHeader(const uint8_t* src);

// Directory entry: 512 bytes per slot.
namespace direntry {
constexpr size_t kFirstMapPage = 0;  // 4  i32, -1 without pages
constexpr size_t kSize = 4;          // 8  u64 raw content size
constexpr size_t kCreated = 12;      // 8  FILETIME UTC
constexpr size_t kWritten = 20;      // 8
constexpr size_t kAccessed = 28;     // 8
constexpr size_t kAttributes = 36;   // 4  u32
constexpr size_t kParent = 40;       // 4  i32 slot of the folder, -1 root
constexpr size_t kReserved1 = 44;    // 4  zero
constexpr size_t kKeyBlock = 48;     // 172
constexpr size_t kBlocked = 220;     // 1
constexpr size_t kDeleted = 221;     // 1
constexpr size_t kHasPassword = 222; // 1
constexpr size_t kReserved2 = 223;   // 1  zero
constexpr size_t kName = 224;        // 260 zero-terminated
constexpr size_t kNameField = 260;
constexpr size_t kReserved3 = 484;   // 28 zero
constexpr size_t kMaxName = 259;
constexpr size_t kRecordSize = 512;
}  // namespace direntry

constexpr uint32_t kAttrReadOnly = 0x01;
constexpr uint32_t kAttrHidden = 0x02;
constexpr uint32_t kAttrSystem = 0x04;
constexpr uint32_t kAttrVolume = 0x08;
constexpr uint32_t kAttrDirectory = 0x10;
constexpr uint32_t kAttrArchive = 0x20;

struct DirEntry {
    int32_t firstMapPage = kNoPage;
    uint64_t size = 0;
    uint64_t created = 0;
    uint64_t written = 0;
    uint64_t accessed = 0;
    uint32_t attributes = 0;
    int32_t parent = kNoPage;
    KeyBlockBytes keyBlock{};
    uint8_t blocked = 0;
    uint8_t deleted = 0;
    uint8_t hasPassword = 0;
    std::string name;  // Windows-1252 bytes, at most kMaxName

    bool IsFolder() const { return (attributes & kAttrDirectory) != 0; }
};

void EncodeDirEntry(const DirEntry& e, uint8_t* dst);  // direntry::kRecordSize bytes
DirEntry DecodeDirEntry(const uint8_t* src);

}  // namespace sfs
