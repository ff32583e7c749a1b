/*
 * Looks for format violations in a loaded single-file-system image that loading itself tolerates,
 * and returns one text line per problem found. Checker::Run checks the part and container headers,
 * then claims pages through Use: bitmap pages, directory pages, then each live file's map and data
 * pages. Use validates each page's header and, where asked, reads its payload. Only after all
 * claims are made are they compared with the PFS/GAM/SGAM bitmaps and the image size. Each live
 * file is also read end to end, and a compressed file's block list is walked field by field.
 * CheckContainer runs the checker with the file system read-only and restores the previous flag
 * even when the checker throws.
 */
#include "SfsCheck.h"

#include "SfsCoding.h"
#include "SfsCompressedFormat.h"
#include "SfsCompression.h"
#include "SfsKeyBlock.h"
#include "TSFSFileStream.h"
#include "Win1252.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <set>

using namespace sfs;

// Prefixes parent names joined by backslashes. The walk stops at the first parent outside the slot
// range, or after 256 steps, so a cycle in the parent links cannot loop forever.
std::string EntryPath(const TSingleFileSystem& fs, int32_t slot) {
    const TDIRManager& dir = fs.Directory();
    std::string path = dir.Item(slot).name;
    int32_t parent = dir.Item(slot).parent;
    for (int depth = 0; parent >= 0 && parent < dir.SlotCount() && depth < 256; ++depth) {
        path = dir.Item(parent).name + "\\" + path;
        parent = dir.Item(parent).parent;
    }
    return path;
}

namespace {

// Runs once: Run moves its problem list out, leaving the checker empty.
class Checker {
public:
    Checker(TSingleFileSystem& fs, const std::string& password) : fs_(fs), password_(password) {}

    // The order of steps matters. Directory pages are read before CheckSlots needs their
    // deciphered bytes, and CheckEntries registers map and data pages in users_ before the bitmap
    // comparison.
    std::vector<std::string> Run() {
        CheckPartHeader();
        CheckContainerHeader();
        const auto& h = fs_.Pages().Header();
        const auto& space = fs_.FreeSpace();
        const int64_t imagePages = fs_.Pages().PagesInImage();
        // Page 0 lies outside the extents, which start at page 1, so with extents of 8 pages 17 is
        // valid and 18 is reported.
        if ((h.totalPages - 1) % h.extentSize != 0)
            Report("header: total page count " + std::to_string(h.totalPages) + " is not 1 + a whole number of extents");
        const BitmapGeometry& geo = space.Geometry();
        for (int64_t k = 0; k < h.pfsPages; ++k) Use(space.PfsPageNo(k), "PFS page", kPagePfs, geo.pfsBytes);
        for (int64_t k = 0; k < h.gamPages; ++k) {
            Use(space.GamPageNo(k), "GAM page", kPageGam, geo.gamBytes);
            // Each SGAM page sits directly after its GAM page.
            Use(space.GamPageNo(k) + 1, "SGAM page", kPageSgam, geo.gamBytes);
        }
        const TDIRManager& dir = fs_.Directory();
        const int64_t dirLength = static_cast<int64_t>(dir.EntriesPerPage()) * direntry::kRecordSize;
        std::vector<std::vector<uint8_t>> dirData;
        for (int32_t p : dir.PageNos()) {
            dirData.emplace_back();
            // The pointer is used only during this call, so later growth of dirData cannot
            // invalidate it. An unreadable page leaves its vector empty.
            Use(p, "directory", kPageDirectory, dirLength, &dirData.back());
        }
        CheckSlots(dirData);
        CheckEntries();
        for (int64_t p = 1; p < static_cast<int64_t>(h.totalPages); ++p) {
            // Only pages within the extents the bitmaps cover count as marked.
            const bool marked = !space.PageFree(p) && p < 1 + space.ExtentCount() * h.extentSize;
            const auto it = users_.find(p);
            // Marked pages past the image end are left out here; the check below reports pages
            // beyond the image.
            if (it == users_.end() && marked && p < imagePages)
                Report("page " + std::to_string(p) + " is marked in use but nothing uses it");
            if (it != users_.end() && !marked) Report("page " + std::to_string(p) + " is used by " + it->second + " but marked free");
        }
        // users_ is ordered by page, so its last key is the highest page claimed.
        if (!users_.empty() && users_.rbegin()->first >= imagePages)
            Report("page " + std::to_string(users_.rbegin()->first) + " lies beyond the end of the image");
        for (int64_t x = 0; x < space.ExtentCount(); ++x) {
            int64_t freePages = 0;
            for (int64_t p = 1 + x * h.extentSize; p < 1 + (x + 1) * h.extentSize; ++p) freePages += space.PageFree(p);
            // The GAM bit must say free exactly when all of the extent's pages are: with 8-page
            // extents, 8 free pages require the bit set.
            if (space.ExtentFree(x) != (freePages == h.extentSize))
                Report("extent " + std::to_string(x) + ": GAM bit disagrees with its " + std::to_string(freePages) +
                       " free pages");
            // An SGAM bit makes sense only for a partly used extent.
            if (space.ExtentShared(x) && (freePages == 0 || freePages == h.extentSize))
                Report("extent " + std::to_string(x) + ": SGAM bit set without room or while entirely free");
        }
        return std::move(problems_);
    }

private:
    // Appends one problem line.
    void Report(std::string line) { problems_.push_back(std::move(line)); }

    static std::string Hex(uint8_t b) {
        char text[8];
        // Produces four characters such as 0x0A, which fit the 8-byte buffer.
        std::snprintf(text, sizeof text, "0x%02X", b);
        return text;
    }

    // Bytes [from, from + n) of a record that the format fixes at zero; the
    // first that is not is reported with its offset in the record.
    void ExpectZero(const uint8_t* record, size_t from, size_t n, const std::string& what) {
        // Reports only the first non-zero byte of each range. With from 10 and n 4, a stray byte
        // 12 reads "byte 12 ... bytes 10 to 13 must be zero".
        for (size_t i = from; i < from + n; ++i)
            if (record[i] != 0) {
                Report(what + ": byte " + std::to_string(i) + " is " + Hex(record[i]) +
                       (n == 1 ? std::string("; it must be zero")
                               : "; bytes " + std::to_string(from) + " to " + std::to_string(from + n - 1) +
                                     " must be zero"));
                return;
            }
    }

    // Points into the loaded image at an absolute byte offset; callers pass offsets of known
    // structures.
    const uint8_t* Image(uint64_t offset) const { return fs_.ImageBytes().data() + offset; }

    // The part header of an image in one stream: no limit on the part's
    // length and no next part. Loading looks at the magic alone.
    void CheckPartHeader() {
        const uint8_t* ph = Image(0);
        const uint64_t maxLength = GetU64(ph + part::kMaxPartLength);
        if (maxLength != part::kNoLimit)
            Report("part header: maximum part length is " + std::to_string(maxLength) +
                   "; an image in one part stores " + std::to_string(part::kNoLimit));
        // Stops at the first non-zero byte, so a bad name yields one line.
        for (size_t i = 0; i < part::kNextPartNameSize; ++i)
            if (ph[part::kNextPartName + i] != 0) {
                Report("part header: byte " + std::to_string(part::kNextPartName + i) +
                       " of the next part's name is " + Hex(ph[part::kNextPartName + i]) +
                       "; an image in one part names no next part (bytes " + std::to_string(part::kNextPartName) +
                       " to " + std::to_string(part::kNextPartName + part::kNextPartNameSize - 1) + " zero)");
                break;
            }
    }

    // The container header's fields that loading does not need but the
    // format fixes all the same.
    void CheckContainerHeader() {
        // The container header follows the part header.
        const uint8_t* h = Image(part::kSize);
        static const uint8_t kVersion26[4] = {0x66, 0x66, 0x26, 0x40};
        // Compared byte by byte, so a different encoding of 2.6 is reported as well.
        if (std::memcmp(h + header::kVersion, kVersion26, 4) != 0)
            Report("header: format version bytes are " + Hex(h[header::kVersion]) + " " +
                   Hex(h[header::kVersion + 1]) + " " + Hex(h[header::kVersion + 2]) + " " +
                   Hex(h[header::kVersion + 3]) + ", not the float 2.6 (0x66 0x66 0x26 0x40)");
        if (h[header::kEncryption] > 1)
            Report("header: encryption type " + std::to_string(h[header::kEncryption]) +
                   " is neither 0 (none) nor 1 (AES)");
        ExpectZero(h, header::kReserved, header::kSize - header::kReserved, "header");
        // Only AES containers carry a key block worth checking.
        if (h[header::kEncryption] == 1) CheckKeyBlock(h + header::kKeyBlock, "header: key block");
    }

    // A key block: its CRC-16 fields use the low half of their words, and
    // without a password question the password copy and its CRC are zero.
    void CheckKeyBlock(const uint8_t* block, const std::string& what) {
        using namespace keyblock;
        // Each CRC field is a 4-byte word whose upper two bytes must be zero.
        ExpectZero(block, kMasterCrc + 2, 2, what);
        ExpectZero(block, kPasswordCrc + 2, 2, what);
        // An all-zero question field means no password question was set.
        if (std::all_of(block + kQuestion, block + kQuestion + kMaxQuestion, [](uint8_t b) { return b == 0; })) {
            ExpectZero(block, kPasswordCopy, kMaxPassword, what + " without a password question");
            ExpectZero(block, kPasswordCrc, 4, what + " without a password question");
        }
    }

    // The fixed fields of a page header: reserved bytes, checksum type, and
    // the encryption type the page's kind allows.
    bool CheckPageHeader(int64_t page, const std::string& user, uint8_t type, const PageHeader& ph) {
        const std::string what = "page " + std::to_string(page) + " (" + user + ")";
        // Read straight from the image at the page's offset, because the parsed PageHeader does
        // not carry the reserved bytes.
        ExpectZero(Image(fs_.Pages().PageOffset(page)), pagehdr::kReserved, pagehdr::kSize - pagehdr::kReserved,
                   what + ": page header");
        bool readable = true;
        if (ph.checksumType > 1) {
            Report(what + ": checksum type " + std::to_string(ph.checksumType) +
                   " is neither 0 (XOR) nor 1 (CRC-16)");
            // An unknown checksum type makes the payload unreadable, so Use skips reading it.
            readable = false;
        }
        const uint8_t containerEncryption = fs_.Pages().Header().encryption;
        if (ph.encryption > 1) {
            Report(what + ": encryption type " + std::to_string(ph.encryption) + " is neither 0 (none) nor 1 (AES)");
            readable = false;
        } else if ((type == kPagePfs || type == kPageGam || type == kPageSgam || type == kPageMap) &&
                   ph.encryption != 0) {
            // This is reported, but the page stays readable.
            Report(what + ": enciphered, but bitmap and map pages never are");
        } else if (type == kPageDirectory && ph.encryption != containerEncryption) {
            // Directory pages must share the container's encryption.
            Report(what + ": encryption type " + std::to_string(ph.encryption) + ", but the container's is " +
                   std::to_string(containerEncryption));
        }
        return readable;
    }

    void Use(int64_t page, const std::string& user, uint8_t type, int64_t length,
             std::vector<uint8_t>* data = nullptr) {
        // The first claimant keeps the page. A second claim is reported and the page is not read
        // again.
        const auto [it, added] = users_.emplace(page, user);
        if (!added) {
            Report("page " + std::to_string(page) + " is used by " + it->second + " and by " + user);
            return;
        }
        PageHeader ph;
        if (!fs_.Pages().ReadPageHeader(page, ph)) {
            Report("page " + std::to_string(page) + " (" + user + ") lies outside the image");
            return;
        }
        // A wrong type is reported, yet the page is still checked and read as the claimant
        // expects.
        if (ph.type != type)
            Report("page " + std::to_string(page) + " (" + user + ") has page type " + std::to_string(ph.type) +
                   ", expected " + std::to_string(type));
        const bool readable = CheckPageHeader(page, user, type, ph);
        if (type == kPageData || !readable) return;  // data pages are checked when the entry is read
        // length is the number of payload bytes this claimant expects, for example a whole
        // directory page.
        std::vector<uint8_t> buffer(static_cast<size_t>(length));
        const int rc = fs_.Pages().ReadPage(page, buffer.data(), buffer.size(), fs_.PageKey());
        // data is filled only on kPageOk, so an empty vector tells callers the page has already
        // been reported.
        if (rc != kPageOk)
            Report("page " + std::to_string(page) + " (" + user + "): " +
                   (rc == kPageChecksumWrong ? "checksum wrong" : "cannot be read, code " + std::to_string(rc)));
        else if (data)
            *data = std::move(buffer);
    }

    // Every slot's fixed bytes, as the directory pages hold them (deciphered),
    // and what a slot's state implies for its size and page map.
    void CheckSlots(const std::vector<std::vector<uint8_t>>& dirData) {
        const TDIRManager& dir = fs_.Directory();
        const int32_t perPage = dir.EntriesPerPage();
        for (int32_t slot = 0; slot < dir.SlotCount(); ++slot) {
            // Each directory page holds perPage slots. With 16 per page, slot 35 is record 3 of
            // page 2.
            const auto& page = dirData[static_cast<size_t>(slot / perPage)];
            if (page.empty()) continue;  // the page itself was reported
            const uint8_t* raw = page.data() + static_cast<size_t>(slot % perPage) * direntry::kRecordSize;
            const DirEntry& e = dir.Item(slot);
            // Deleted slots are named by number, as their parent chain may no longer hold.
            const std::string what =
                e.deleted ? "slot " + std::to_string(slot) + " (deleted)" : EntryPath(fs_, slot);
            const std::string entry = what + ": directory entry";
            ExpectZero(raw, direntry::kReserved1, 4, entry);
            ExpectZero(raw, direntry::kReserved2, 1, entry);
            ExpectZero(raw, direntry::kReserved3, direntry::kRecordSize - direntry::kReserved3, entry);
            // The name field must contain its terminator; loading does not insist on it.
            if (!std::memchr(raw + direntry::kName, 0, direntry::kNameField))
                Report(entry + ": the name has no terminating zero within its 260 bytes");
            if (e.hasPassword > 1)
                Report(entry + ": byte 222 (own password) is " + std::to_string(e.hasPassword) + ", not 0 or 1");
            // Without a password of its own, the whole key block must be zero. Any non-zero flag,
            // including an invalid one already reported, gets the key block checks.
            if (e.hasPassword == 0)
                ExpectZero(raw, direntry::kKeyBlock, kKeyBlockSize, entry + " without a password of its own: key block");
            else
                CheckKeyBlock(raw + direntry::kKeyBlock, entry + ": key block");
            // Deleted slots and folders own no pages, so size 0 and no page map are required, and
            // nothing more is checked.
            if (e.deleted || e.IsFolder()) {
                if (e.size != 0 || e.firstMapPage != kNoPage)
                    Report(what + ": " + (e.deleted ? "deleted" : "a folder") + ", yet size " + std::to_string(e.size) +
                           " and first map page " + std::to_string(e.firstMapPage) + " (must be 0 and -1)");
                continue;
            }
            if (e.name.empty()) Report("slot " + std::to_string(slot) + ": an entry without a name");
            if (e.size == 0 && e.firstMapPage != kNoPage)
                Report(what + ": size 0, yet a page map from page " + std::to_string(e.firstMapPage) +
                       " (must be -1)");
        }
    }

    void CheckEntries() {
        const TDIRManager& dir = fs_.Directory();
        // Keyed by parent slot and upper-cased name, so names that differ only in case count as
        // one.
        std::map<std::pair<int32_t, std::string>, int32_t> names;
        for (int32_t slot = 0; slot < dir.SlotCount(); ++slot) {
            const DirEntry& e = dir.Item(slot);
            if (e.deleted) continue;
            const std::string path = EntryPath(fs_, slot);
            // kNoPage as parent marks a top-level entry. Any other parent must be a live folder
            // slot.
            if (e.parent != kNoPage &&
                (e.parent < 0 || e.parent >= dir.SlotCount() || dir.Item(e.parent).deleted || !dir.Item(e.parent).IsFolder()))
                Report(path + ": parent slot " + std::to_string(e.parent) + " is not a folder");
            // Only the first kMaxName characters count, folded with the Windows-1252 case rules.
            const std::string folded = win1252::ToUpper(e.name.substr(0, direntry::kMaxName));
            // The second entry with the name is the one reported.
            if (!names.emplace(std::make_pair(e.parent, folded), slot).second) Report(path + ": name used twice in its folder");
            if (e.IsFolder()) continue;
            PageMap map;
            try {
                // A page map that cannot be followed is reported, and the entry's pages are then
                // not claimed.
                map = fs_.PageMaps().GetMaps(e, fs_.PageMaps().DataPagesFor(e.size));
            } catch (const std::exception& error) {
                Report(path + ": " + error.what());
                continue;
            }
            if (e.size > 0 && map.dataPages.empty()) Report(path + ": size " + std::to_string(e.size) + " without a page map");
            for (int32_t p : map.mapPages) Use(p, path + " (map)", kPageMap, fs_.Pages().DataSize());
            for (int32_t p : map.dataPages) Use(p, path, kPageData, fs_.Pages().DataSize());
            // Reading stops once the entry's pages are listed, so the last
            // map page's link is looked at here: the chain ends there.
            PageHeader last;
            // A map chain longer than the entry needs would be missed by GetMaps, so the last link
            // is checked here.
            if (!map.mapPages.empty() && fs_.Pages().ReadPageHeader(map.mapPages.back(), last) && last.link != kNoPage)
                Report(path + ": its last map page, " + std::to_string(map.mapPages.back()) + ", links to page " +
                       std::to_string(last.link) + " instead of ending the chain with -1");
            ReadEntry(path);
        }
    }

    void ReadEntry(const std::string& path) {
        // The entry is read fully in 1 MiB pieces and the total is compared with the size it
        // claims. The page layer's last error is added to a short read.
        try {
            TSFSFileStream s(fs_, path, fmSFSOpenRead, kSFSDefaultCompression, password_);
            const int64_t size = s.GetSize();
            std::vector<char> buffer(1 << 20);
            int64_t done = 0, n;
            while ((n = s.Read(buffer.data(), static_cast<int64_t>(buffer.size()))) > 0) done += n;
            if (done != size)
                Report(path + ": read " + std::to_string(done) + " of " + std::to_string(size) + " bytes (page outcome " +
                       std::to_string(fs_.LastError()) + ")");
        } catch (const std::exception& error) {
            Report(path + ": " + error.what());
        }
        // Apart from the read: a block that fails to decompress says nothing
        // of the fixed fields around it.
        try {
            // A separate stream is opened, so a failed read above does not leave this one at a
            // broken position.
            TSFSFileStream s(fs_, path, fmSFSOpenRead, kSFSDefaultCompression, password_);
            if (s.Advanced().Compressed()) CheckCompressed(path, s.Advanced().Raw());
        } catch (const std::exception&) {
            // Not opened: the read above has said why.
        }
    }

    // The fixed fields of a compressed entry's raw content: its header's
    // zero bytes, version and block size, every block but the last holding
    // a whole block, and the last block's "next" at the end of its data.
    // Reading passes over some of these (a block list cut short reads as a
    // shorter entry), so they are looked at here.
    void CheckCompressed(const std::string& path, TStream& raw) {
        uint8_t h[compressed::kSize];
        raw.SetPosition(0);
        // A header that is too short is reported by the read, so this check is silent about it.
        if (raw.Read(h, sizeof h) != static_cast<int64_t>(sizeof h)) return;  // reported by the read
        CompressedHeader header;
        if (!DecodeCompressedHeader(h, header)) return;
        const std::string what = path + ": compressed entry header";
        // The upper halves of the block-size field and the bytes after the type byte must be zero,
        // as must everything from the end of the gap field to the end of the header.
        ExpectZero(h, compressed::kBlockSize + 4, 4, what);
        ExpectZero(h, compressed::kType + 1, 2, what);
        ExpectZero(h, compressed::kGap + 4, compressed::kSize - compressed::kGap - 4, what);
        static const uint8_t kVersion20[4] = {0x00, 0x00, 0x00, 0x40};
        if (std::memcmp(h + compressed::kVersion, kVersion20, 4) != 0)
            Report(what + ": format version bytes are " + Hex(h[compressed::kVersion]) + " " +
                   Hex(h[compressed::kVersion + 1]) + " " + Hex(h[compressed::kVersion + 2]) + " " +
                   Hex(h[compressed::kVersion + 3]) + ", not the float 2.0 (0x00 0x00 0x00 0x40)");
        const int32_t blockSize = BlockSizeFor(header.type);
        // Each compression type has its own fixed block size.
        if (header.blockSize != blockSize)
            Report(what + ": block size " + std::to_string(header.blockSize) + ", but compression type " +
                   std::to_string(header.type) + " has blocks of " + std::to_string(blockSize));
        if (header.gap < 0 || header.blockCount < 0) return;  // reported by the read
        const uint64_t rawSize = static_cast<uint64_t>(raw.GetSize());
        // The first block header lies right after the header and the gap.
        uint64_t pos = compressed::kSize + static_cast<uint64_t>(header.gap);
        for (int32_t i = 0; i < header.blockCount; ++i) {
            uint8_t b[blockhdr::kSize];
            raw.SetPosition(static_cast<int64_t>(pos));
            // pos > rawSize is tested first so that rawSize - pos cannot wrap around.
            if (pos > rawSize || rawSize - pos < blockhdr::kSize ||
                raw.Read(b, sizeof b) != static_cast<int64_t>(sizeof b)) {
                Report(path + ": the block list ends after " + std::to_string(i) + " of the " +
                       std::to_string(header.blockCount) + " blocks its header counts");
                return;
            }
            const BlockHeader block = DecodeBlockHeader(b);
            const std::string which = path + ": block " + std::to_string(i + 1) + " of " +
                                      std::to_string(header.blockCount);
            if (i + 1 < header.blockCount) {
                // Only the last block may hold less than a full block.
                if (block.uncompressed != static_cast<uint32_t>(header.blockSize))
                    Report(which + " holds " + std::to_string(block.uncompressed) + " bytes, not the block size " +
                           std::to_string(header.blockSize));
                // Links must move forward. A backward or self link ends the walk, so a loop in the
                // list cannot run forever.
                if (block.next <= pos) return;  // reported by the read
                pos = block.next;
                continue;
            }
            // A last block must hold between 1 byte and the block size.
            if (block.uncompressed == 0 || block.uncompressed > static_cast<uint32_t>(header.blockSize))
                Report(which + " (the last) holds " + std::to_string(block.uncompressed) +
                       " bytes; it must hold from 1 to the block size " + std::to_string(header.blockSize));
            // Example: a last block at position 100 with 50 compressed bytes must give next = 100
            // + blockhdr::kSize + 50.
            const uint64_t end = pos + blockhdr::kSize + block.compressed;
            if (block.next != end)
                Report(which + " (the last): next block position " + std::to_string(block.next) +
                       " instead of the end of its data, " + std::to_string(end));
        }
    }

    TSingleFileSystem& fs_;
    std::string password_;
    // Page number to a description of the first user claiming it, ordered so that its highest key
    // is the last page used.
    std::map<int64_t, std::string> users_;
    std::vector<std::string> problems_;
};

}  // namespace

std::vector<std::string> CheckContainer(TSingleFileSystem& fs, const std::string& entryPassword) {
    const bool wasReadOnly = fs.ReadOnly();
    // Read-only for the duration of the check, so opening entries can change nothing. The earlier
    // flag is restored on both the normal and the throwing path.
    fs.SetReadOnly(true);
    std::vector<std::string> problems;
    try {
        problems = Checker(fs, entryPassword).Run();
    } catch (...) {
        fs.SetReadOnly(wasReadOnly);
        throw;
    }
    fs.SetReadOnly(wasReadOnly);
    return problems;
}
