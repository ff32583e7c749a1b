// Damaged images: each corruption gives its exact error, never a crash.
#include "sfs_fixture.h"

#include "SfsCheck.h"

using namespace sfs;
using namespace sfstest;

namespace {

// An image with a folder, a raw entry and a compressed entry.
std::vector<uint8_t> GoodImage(const std::string& password = {}) {
    // The page numbers, slot order and offsets used below depend on these two writes happening in
    // this order on a fresh container.
    auto fs = NewContainer(password);
    WriteEntry(*fs, "a.txt", TestBytes(5000, 1), 0);    // map 5, data 6 7
    WriteEntry(*fs, "z.bin", TestBytes(3000, 2), 1);
    return Image(*fs);
}

// One table row. name becomes the test's suffix, damage mutates a copy of the good image, and
// error is the exact message the load must throw.
struct LoadCase {
    const char* name;
    std::function<void(std::vector<uint8_t>&)> damage;
    std::string error;
};

class ContainerCorruptLoad : public testing::TestWithParam<LoadCase> {};

TEST_P(ContainerCorruptLoad, GivesTheExactError) {
    auto image = GoodImage();
    GetParam().damage(image);
    EXPECT_EQ(LoadError(image), GetParam().error);
}

// Writes a field of the container header, which begins after the part header. It then fixes the
// header checksum, so the load gets past the checksum and fails on the field's value.
void SetHeaderI32(std::vector<uint8_t>& image, size_t offset, int32_t value) {
    PutI32(image.data() + part::kSize + offset, value);
    FixHeaderChecksum(image);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ContainerCorruptLoad,
    testing::Values(
        LoadCase{"PartMagic", [](auto& im) { im[3] ^= 1; },
                 "TSFSHugeFile.LoadFromStream - header corrupted or this is not SFS file."},
        LoadCase{"ShorterThanPartHeader", [](auto& im) { im.resize(279); },
                 "TSFSHugeFile.LoadFromStream - header corrupted or this is not SFS file."},
        LoadCase{"NoContainerHeader", [](auto& im) { im.resize(300); },
                 "TSingleFileSystem.LoadHeader - Invalid SFS file, header is corrupted."},
        LoadCase{"Signature", [](auto& im) { im[280] = 'X'; },
                 "TSingleFileSystem.LoadHeader - Invalid SFS file, header is corrupted."},
        LoadCase{"HeaderChecksum", [](auto& im) { im[280 + 60] ^= 0x40; },
                 "TSingleFileSystem.LoadHeader - Invalid SFS file, header is corrupted."},
        LoadCase{"PageSizeTooSmall", [](auto& im) { SetHeaderI32(im, header::kPageSize, 543); },
                 "TPageFileManager.Create - page size should be >= 544bytes ."},
        LoadCase{"NoPagesPerExtent", [](auto& im) { SetHeaderI32(im, header::kExtentSize, 0); },
                 "TPageFileManager.Create - extent page count should be >= 1 Page."},
        LoadCase{"PfsCountTooSmall", [](auto& im) { SetHeaderI32(im, header::kPfsPages, 0); },
                 "TFreeSpaceManager.Create - PFSPageCount * FPageSize < FExtentCount!"},
        LoadCase{"GamCountTooSmall", [](auto& im) { SetHeaderI32(im, header::kGamPages, 0); },
                 "TFreeSpaceManager.Create - GAMPageCount * FPageSize < FExtentCount!"},
        LoadCase{"PfsChecksum", [](auto& im) { im[PageAt(1) + 40] ^= 1; },
                 "TFreeSpaceManager.LoadPFS - can not load page, pageNo = 1"},
        LoadCase{"GamChecksum", [](auto& im) { im[PageAt(2) + 4] ^= 1; },
                 "TFreeSpaceManager.LoadGAM - can not load page, pageNo = 2"},
        LoadCase{"SgamChecksum", [](auto& im) { im[PageAt(3) + 100] ^= 1; },
                 "TFreeSpaceManager.LoadGAM - can not load SGAM page, pageNo = 3"},
        LoadCase{"DirectoryChecksum", [](auto& im) { im[PageAt(4) + 32 + 7] ^= 1; },
                 "TDIRManager.Load - can not load page, pageNo = 4"},
        LoadCase{"DirectoryCut", [](auto& im) { im.resize(PageAt(4) + 100); },
                 "TDIRManager.Load - can not load page, pageNo = 4"},
        LoadCase{"DirectoryChainLeavesImage",
                 [](auto& im) { SetHeaderI32(im, header::kFirstDirPage, 1 << 30); },
                 "TDIRManager.Load - can not load page, pageNo = 1073741824"},
        LoadCase{"MoreSlotsThanPages", [](auto& im) { SetHeaderI32(im, header::kDirSlots, 8); },
                 "TDIRManager.Load - invalid directory counters."}),
    [](const auto& info) { return std::string(info.param.name); });

// A failed load must leave the container as it was. The damaged directory page throws, and the
// earlier entry still reads.
TEST(ContainerCorruptLoad, AFailedLoadKeepsThePreviousImage) {
    auto fs = NewContainer();
    WriteEntry(*fs, "keep", "me");
    auto damaged = GoodImage();
    damaged[PageAt(4) + 40] ^= 1;
    EXPECT_THROW(fs->LoadFromBytes(damaged), ESFSError);
    EXPECT_EQ(ReadEntry(*fs, "keep"), "me");
}

// Loads the image into a fresh container and returns the message thrown by reading the entry, or
// an empty string if nothing is thrown.
std::string ReadError(std::vector<uint8_t> image, const std::string& entry) {
    TSingleFileSystem fs;
    fs.LoadFromBytes(std::move(image));
    try {
        ReadEntry(fs, entry);
    } catch (const ESFSError& e) {
        return e.what();
    }
    return "";
}

TEST(ContainerCorruptEntry, BrokenPageMapsGiveTheMapErrors) {
    auto image = GoodImage();
    // Slot 0 is a.txt; its first map page is page 5.
    const size_t slot0 = PageAt(4) + 32;
    // Builds a copy in which slot 0's first map page is first. The directory page checksum is
    // recomputed so that only the map pointer is wrong.
    auto withMap = [&](int32_t first) {
        auto copy = image;
        PutI32(copy.data() + slot0 + direntry::kFirstMapPage, first);
        PutU32(copy.data() + PageAt(4) + 4, 0);
        // Recompute the directory page checksum over its 3584 bytes.
        uint32_t sum = 0;
        // The checksum is the XOR of the 32-bit words from the first slot on, and it is kept at
        // byte 4 of the page.
        for (size_t o = 0; o < 3584; o += 4) sum ^= GetU32(copy.data() + slot0 + o);
        PutU32(copy.data() + PageAt(4) + 4, sum);
        return copy;
    };
    // 9999 lies outside the image and is refused as a parameter. -1 gets past that test but leads
    // to no pages.
    EXPECT_EQ(ReadError(withMap(9999), "a.txt"), "TUserFilePageMapManager.GetMaps - Invalid parameter FileRec.FirstMapPageNo");
    EXPECT_EQ(ReadError(withMap(-1), "a.txt"), "TSingleFileSystem.FileRead - no pages were found by UFM.");

    auto badMapChecksum = image;
    badMapChecksum[PageAt(5) + 32] ^= 1;
    EXPECT_EQ(ReadError(badMapChecksum, "a.txt"), "TUserFilePageMapManager.GetMaps - Error on reading map page.");

    auto badNumber = image;
    PutI32(badNumber.data() + PageAt(5) + 32, 70000);
    // The checksum is an XOR of words, so replacing the word 6 (a.txt's first data page) with
    // 70000 is matched by XORing the old checksum with 6 and with 70000. No rescan of the page is
    // needed.
    PutU32(badNumber.data() + PageAt(5) + 4, GetU32(badNumber.data() + PageAt(5) + 4) ^ 6 ^ 70000);
    EXPECT_EQ(ReadError(badNumber, "a.txt"), "TUserFilePageMapManager.GetMaps - Invalid page No in map chain.");
}

TEST(ContainerCorruptEntry, ADamagedDataPageStopsTheReadAndRecordsTheOutcome) {
    auto image = GoodImage();
    // Page 7 is the second of the two data pages of the 5000-byte a.txt.
    image[PageAt(7) + 32 + 10] ^= 1;  // second data page of a.txt
    TSingleFileSystem fs;
    fs.LoadFromBytes(image);
    TSFSFileStream s(fs, "a.txt", fmSFSOpenRead);
    std::string buffer(5000, '\0');
    // A data page carries 4064 bytes. The read stops after the intact first page, returns 4064
    // instead of 5000, and keeps the page outcome in LastError.
    EXPECT_EQ(s.Read(buffer.data(), 5000), 4064);
    EXPECT_EQ(fs.LastError(), kPageChecksumWrong);
    EXPECT_EQ(buffer.substr(0, 4064), TestBytes(5000, 1).substr(0, 4064));
}

}  // namespace

namespace {

// Flips the PFS bit of a page and fixes the PFS page checksum, so the image
// loads and only the check sees the disagreement.
void FlipPfsBit(std::vector<uint8_t>& image, int page) {
    // Page n is bit (n - 1) % 8 of byte (n - 1) / 8 of the bitmap after the 32-byte page header.
    // For example, page 6 is byte 0, bit 5.
    image[PageAt(1) + 32 + (page - 1) / 8] ^= static_cast<uint8_t>(1 << ((page - 1) % 8));
    uint32_t sum = 0;
    for (size_t o = 0; o < 4064; o += 4) sum ^= GetU32(image.data() + PageAt(1) + 32 + o);
    PutU32(image.data() + PageAt(1) + 4, sum);
}

TEST(ContainerCheck, FindsBitmapsThatDisagreeWithThePagesInUse) {
    // With nothing changed, the check reports no problem. Each damaged copy below is loaded into
    // this same container.
    auto good = GoodImage("pw");
    TSingleFileSystem fs("pw");
    fs.LoadFromBytes(good);
    EXPECT_EQ(CheckContainer(fs), std::vector<std::string>{});

    auto usedButFree = good;
    FlipPfsBit(usedButFree, 6);  // a data page of a.txt
    fs.LoadFromBytes(usedButFree);
    EXPECT_EQ(CheckContainer(fs), std::vector<std::string>{"page 6 is used by a.txt but marked free"});

    auto leaked = good;
    // The page just above the highest one in use is free in a good image. Setting its bit leaves a
    // page marked used with no owner.
    FlipPfsBit(leaked, fs.FreeSpace().HighestPageInUse() + 1);
    fs.LoadFromBytes(leaked);
    const auto problems = CheckContainer(fs);
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_NE(problems[0].find("is marked in use but nothing uses it"), std::string::npos) << problems[0];

    auto badData = good;
    // A flipped bit in a.txt's first data page fails that page's checksum. The check reports it
    // with the entry name and page outcome -11.
    badData[PageAt(6) + 40] ^= 1;
    fs.LoadFromBytes(badData);
    EXPECT_EQ(CheckContainer(fs),
              std::vector<std::string>{
                  "a.txt: TSFSAdvancedFileStream.Create - can not read the entry header, page outcome = -11"});
}

}  // namespace
