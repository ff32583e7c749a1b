// Byte layout of images: the empty container, the first entry's pages,
// directory growth and slot reuse, names and paths.
#include "sfs_fixture.h"

#include "SfsChecksum.h"

using namespace sfs;
using namespace sfstest;

namespace {

// Checks the exact bytes a fresh TSingleFileSystem produces, starting from an empty image, then
// one entry, then many, and also its naming, path and access-time rules. Each test builds a
// container with NewContainer and changes it through WriteEntry, DeleteFile or streams. It then
// inspects either raw Image bytes at fixed offsets (PageAt, part::kSize) or the in-memory
// Directory, FreeSpace and Pages views. Several tests reload the image with LoadFromBytes to show
// that the saved bytes alone rebuild the same state. HeaderOf decodes the container header that
// follows the part header; a failed decode is recorded as a test failure, but the struct is still
// returned.
ContainerHeader HeaderOf(const std::vector<uint8_t>& image) {
    ContainerHeader h;
    EXPECT_TRUE(DecodeContainerHeader(image.data() + part::kSize, h));
    return h;
}

TEST(ContainerLayout, EmptyContainerIsPartHeaderAndContainerHeaderOnly) {
    auto fs = NewContainer();
    const auto image = Image(*fs);
    // An empty container holds no page bytes at all: 280 bytes of part header plus a 256-byte
    // container header, even though the header reports one total page.
    ASSERT_EQ(image.size(), 280u + 256u);
    EXPECT_EQ(std::string(image.begin(), image.begin() + 8), "AAMVHFSS");
    EXPECT_EQ(GetU64(image.data() + 8), 0x7FFFFFFFFFFFFFFEull);
    // The container header starts at offset 280, the same offset HeaderOf uses through
    // part::kSize.
    EXPECT_EQ(std::string(image.begin() + 280, image.begin() + 288), "AASFSSGN");
    EXPECT_EQ(GetU32(image.data() + 280 + 12), 0x40266666u);  // 2.6f
    const ContainerHeader h = HeaderOf(image);
    EXPECT_EQ(h.pageSize, 4096);
    EXPECT_EQ(h.extentSize, 8);
    EXPECT_EQ(h.firstExtentPage, 1);
    EXPECT_EQ(h.totalPages, 1);
    EXPECT_EQ(h.firstDirPage, -1);
    EXPECT_EQ(h.dirPages, 0);
    EXPECT_EQ(h.pfsPages, 0);
    EXPECT_EQ(h.gamPages, 0);
    EXPECT_EQ(h.encryption, 0);

    // Reloading shows that these 536 bytes alone give an empty directory with no slots.
    TSingleFileSystem reloaded;
    reloaded.LoadFromBytes(image);
    EXPECT_FALSE(reloaded.FileExists("a"));
    EXPECT_EQ(reloaded.Directory().SlotCount(), 0);
}

TEST(ContainerLayout, FirstEntryFillsTheFirstExtentInFormatOrder) {
    auto fs = NewContainer();
    WriteEntry(*fs, "a.txt", TestBytes(100, 1));
    const auto image = Image(*fs);
    // One 100-byte entry grows the image to nine 4096-byte pages after the part header, so the
    // whole eight-page extent from page 1 is written even though pages 7 and 8 stay free.
    ASSERT_EQ(image.size(), 280u + 9u * 4096u);
    const ContainerHeader h = HeaderOf(image);
    EXPECT_EQ(h.totalPages, 9);
    EXPECT_EQ(h.pfsPages, 1);
    EXPECT_EQ(h.gamPages, 1);
    EXPECT_EQ(h.firstDirPage, 4);
    EXPECT_EQ(h.dirPages, 1);
    EXPECT_EQ(h.dirSlots, 1);
    // Index 0 is a placeholder so that the array index equals the page number; byte 8 of each page
    // holds its type.
    const uint8_t expectedTypes[] = {0, kPagePfs, kPageGam, kPageSgam, kPageDirectory, kPageMap, kPageData};
    for (int page = 1; page <= 6; ++page) EXPECT_EQ(image[PageAt(page) + 8], expectedTypes[page]) << page;
    EXPECT_EQ(fs->Directory().Item(0).firstMapPage, 5);
    // The map page's list starts at offset 32 of the page, and its first entry names data page 6.
    EXPECT_EQ(GetI32(image.data() + PageAt(5) + 32), 6);  // the map lists data page 6
    // The extent is shared with pages 7 and 8 free.
    EXPECT_FALSE(fs->FreeSpace().ExtentFree(0));
    EXPECT_TRUE(fs->FreeSpace().ExtentShared(0));
    // Only pages 7 and 8, the two not taken by the bitmaps, directory, map and data, report free.
    for (int page = 1; page <= 8; ++page) EXPECT_EQ(fs->FreeSpace().PageFree(page), page >= 7) << page;
    // PFS bitmap: 4064 bytes, pages 1..6 in use.
    EXPECT_EQ(image[PageAt(1) + 32], 0xC0);
    EXPECT_EQ(image[PageAt(1) + 33], 0xFF);
    // The directory page checksums exactly 7 x 512 bytes.
    EXPECT_EQ(GetU32(image.data() + PageAt(4) + 4), XorChecksum(image.data() + PageAt(4) + 32, 3584));
}

TEST(ContainerLayout, DirectoryGrowsByPagesOfSevenSlotsAndReusesDeletedSlots) {
    auto fs = NewContainer();
    for (int i = 0; i < 20; ++i) WriteEntry(*fs, "f" + std::to_string(i), TestBytes(10, i));
    // Twenty entries at seven slots per directory page need ceil(20/7) = 3 pages.
    EXPECT_EQ(fs->Pages().Header().dirPages, 3);
    EXPECT_EQ(fs->Pages().Header().dirSlots, 20);
    // The upper-case name deletes "f3", because lookups ignore case.
    ASSERT_TRUE(fs->DeleteFile("F3"));
    ASSERT_TRUE(fs->DeleteFile("f11"));
    EXPECT_FALSE(fs->FileExists("f3"));
    WriteEntry(*fs, "new", "x");
    // "new" takes the deleted slot 3 instead of appending, so the slot count stays at 20; slot 11
    // remains a deleted slot.
    EXPECT_EQ(fs->Pages().Header().dirSlots, 20);
    EXPECT_EQ(fs->Directory().Item(3).name, "new");
    EXPECT_TRUE(fs->Directory().Item(11).deleted);

    TSingleFileSystem reloaded;
    reloaded.LoadFromBytes(Image(*fs));
    for (int i = 0; i < 20; ++i) {
        if (i == 3 || i == 11) continue;
        EXPECT_EQ(ReadEntry(reloaded, "f" + std::to_string(i)), TestBytes(10, i)) << i;
    }
    // The reloaded image still matches names without regard to case.
    EXPECT_EQ(ReadEntry(reloaded, "NEW"), "x");
}

TEST(ContainerLayout, NamesCompareWithoutCaseAndAreCutTo259Characters) {
    auto fs = NewContainer();
    WriteEntry(*fs, "a.txt", "lower");
    EXPECT_TRUE(fs->FileExists("A.TXT"));
    WriteEntry(*fs, std::string("\xC9t\xE9.txt"), "accents");  // Été.txt in Windows-1252
    // Case folding also covers these Windows-1252 accented letters: each letter's case is swapped
    // relative to the written name.
    EXPECT_EQ(ReadEntry(*fs, std::string("\xE9T\xC9.TXT")), "accents");

    const std::string longName(300, 'n');
    WriteEntry(*fs, longName, "long");
    // A 300-character name is stored cut to 259 characters.
    EXPECT_EQ(fs->Directory().Item(fs->Directory().SlotCount() - 1).name.size(), 259u);
    // A lookup name is cut the same way, so any name sharing the first 259 characters finds the
    // entry.
    EXPECT_EQ(ReadEntry(*fs, longName.substr(0, 259) + "zzz"), "long");
}

TEST(ContainerLayout, PathsMakeFoldersAndRejectEmptyNames) {
    auto fs = NewContainer();
    // Both separators are accepted, and each missing folder on the path gets its own directory
    // entry.
    WriteEntry(*fs, "sub\\deeper/file.xml", "nested");
    EXPECT_TRUE(fs->DirectoryExists("sub"));
    EXPECT_TRUE(fs->DirectoryExists("\\sub\\deeper"));
    EXPECT_TRUE(fs->DirectoryExists("\\"));
    // A leading separator, ".." segments and case differences all resolve to the same entry.
    EXPECT_TRUE(fs->FileExists("/SUB/deeper/../deeper/FILE.xml"));
    // An empty segment between two separators is not collapsed, so this path finds nothing;
    // writing such a path throws below.
    EXPECT_FALSE(fs->FileExists("sub//deeper/file.xml"));
    EXPECT_FALSE(fs->FileExists("sub\\file.xml"));
    // Folder slots come before the file: "sub" at slot 0 has parent -1, "deeper" at slot 1 has
    // parent 0, and the file at slot 2 has parent 1.
    const DirEntry& folder = fs->Directory().Item(0);
    EXPECT_EQ(folder.name, "sub");
    EXPECT_EQ(folder.attributes, kAttrDirectory);
    EXPECT_EQ(folder.parent, -1);
    EXPECT_EQ(fs->Directory().Item(1).parent, 0);
    EXPECT_EQ(fs->Directory().Item(2).parent, 1);
    EXPECT_THROW(WriteEntry(*fs, "a//b", "x"), ESFSError);
    // A file cannot be written over an existing folder name.
    EXPECT_THROW(WriteEntry(*fs, "sub", "a file over a folder"), ESFSError);
}

TEST(ContainerLayout, OpeningForReadRewritesTheLastAccessTime) {
    auto fs = NewContainer();
    WriteEntry(*fs, "a", "content");
    const auto before = Image(*fs);
    // Advancing the clock gives the read a timestamp distinct from the write time kFixedTime.
    fs->SetClock([] { return kFixedTime + 20000000; });
    EXPECT_EQ(ReadEntry(*fs, "a"), "content");
    // A read alone changes the image bytes, because opening rewrites the access time.
    EXPECT_NE(Image(*fs), before);
    EXPECT_EQ(fs->Directory().Item(0).accessed, kFixedTime + 20000000);
    // The write time keeps its original value; only the access time moves.
    EXPECT_EQ(fs->Directory().Item(0).written, kFixedTime);
}

TEST(ContainerLayout, EntryOfExactlyEightPagesIsMixedAndOneByteMoreIsUniform) {
    // d is the payload per page, 4096 less the 32-byte page header, so 8 * d fills exactly eight
    // data pages.
    const int64_t d = 4064;
    for (int64_t size : {d * 8, d * 8 + 1}) {
        auto fs = NewContainer();
        WriteEntry(*fs, "big", TestBytes(static_cast<size_t>(size), 3));
        // The page count passed is ceil(size / d): 8 for 32512 bytes, 9 for 32513.
        std::vector<int32_t> pages = fs->PageMaps().GetMaps(fs->Directory().Item(0), size / d + (size % d != 0)).dataPages;
        if (size == d * 8) {
            // Mixed: the first extent's free pages 6..8, then five from the
            // next extent, which becomes shared.
            EXPECT_EQ(pages, (std::vector<int32_t>{6, 7, 8, 9, 10, 11, 12, 13}));
            EXPECT_TRUE(fs->FreeSpace().ExtentShared(1));
        } else {
            // Uniform: the near extent's free pages first, then whole free extents.
            EXPECT_EQ(pages, (std::vector<int32_t>{6, 7, 8, 9, 10, 11, 12, 13, 14}));
            // Extent 1 (pages 9 to 16) is owned entirely by this entry, so it is neither shared
            // nor free.
            EXPECT_FALSE(fs->FreeSpace().ExtentShared(1));
            EXPECT_FALSE(fs->FreeSpace().ExtentFree(1));
        }
        EXPECT_EQ(ReadEntry(*fs, "big"), TestBytes(static_cast<size_t>(size), 3));
    }
}

TEST(ContainerLayout, FreeingTheHighestPageCutsTheImageAndGrowsItBack) {
    auto fs = NewContainer();
    WriteEntry(*fs, "a", TestBytes(100, 1));   // map 5, data 6
    WriteEntry(*fs, "b", TestBytes(100, 2));   // map 7, data 8
    ASSERT_EQ(fs->ImageBytes().size(), 280u + 9u * 4096u);
    // Deleting "b" frees its map page 7 and data page 8.
    ASSERT_TRUE(fs->DeleteFile("b"));
    // Page 8 was the highest in use: the image ends before it; page 7 stays.
    EXPECT_EQ(fs->ImageBytes().size(), 280u + 8u * 4096u);
    // The header keeps the logical page count of 9 even though the image bytes were cut to 8
    // pages.
    EXPECT_EQ(fs->Pages().Header().totalPages, 9);
    // "c" reuses the freed pages, and the image grows back to nine pages.
    WriteEntry(*fs, "c", TestBytes(100, 3));
    EXPECT_EQ(fs->ImageBytes().size(), 280u + 9u * 4096u);
    TSingleFileSystem reloaded;
    reloaded.LoadFromBytes(Image(*fs));
    EXPECT_EQ(ReadEntry(reloaded, "c"), TestBytes(100, 3));
}

}  // namespace
