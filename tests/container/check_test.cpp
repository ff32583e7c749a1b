// The check is as strict as the format: every field the format fixes is
// verified, each damage gives its own reason, and nothing the format leaves
// open (undefined bytes, links that are not meaningful, bytes beyond an
// entry's size) is taken for damage. Loading stays as lenient as before:
// every damaged image below still loads.
#include "sfs_fixture.h"

#include "SfsCheck.h"
#include "SfsChecksum.h"
#include "TestPaths.h"

#include <cstring>
#include <map>

using namespace sfs;
using namespace sfstest;

namespace {

// A valid image and where its parts lie, found through the container itself
// rather than assumed.
struct Muestra {
    // The whole image: the part header first, then page 0 beginning with the container header.
    std::vector<uint8_t> bytes;
    int32_t pageSize = 4096;
    int32_t dirPage = 0;
    std::map<std::string, int32_t> slot;  // by entry name
    int32_t mapA = 0;                     // the map page of a.txt
    std::vector<int32_t> dataA;           // its data pages
    std::vector<int32_t> mapsLarge;       // the map chain of large.bin (small pages only)
    std::vector<int32_t> dataZ;           // the data pages of z.bin (compressed, one block)
    std::vector<int32_t> dataBig;         // of big.bin (compressed, two blocks; small pages only)

    uint8_t* Header() { return bytes.data() + part::kSize; }
    uint8_t* Page(int64_t n) { return bytes.data() + PageAt(n, pageSize); }
    // Each directory slot is 512 bytes after the page header, so slot 2 starts at pagehdr::kSize +
    // 1024. Only page dirPage is reached, which is why Construye expects a single directory page
    // at 4096-byte pages.
    uint8_t* Slot(const std::string& name) { return Page(dirPage) + pagehdr::kSize + slot.at(name) * 512; }
    // Each page keeps its first 32 bytes for its header, so a 4096-byte page holds 4064 data
    // bytes.
    int32_t DataSize() const { return pageSize - 32; }
    // A page's checksum after its data was changed on purpose.
    void FixPage(int64_t n, size_t length) {
        // The page checksum covers only the data after the page header, so damage to a page header
        // needs no fix while damage to its data does.
        PutU32(Page(n) + pagehdr::kChecksum, XorChecksum(Page(n) + pagehdr::kSize, length));
    }
    // Byte `offset` of an entry's raw content, and the fix of its page.
    uint8_t* Raw(const std::vector<int32_t>& pages, size_t offset) {
        // With 4096-byte pages, content offset 4100 falls on pages[1] at data byte 36.
        return Page(pages.at(offset / DataSize())) + pagehdr::kSize + offset % DataSize();
    }
    void FixRaw(const std::vector<int32_t>& pages, size_t offset) {
        // Recomputes over the page's whole data area, whichever byte was changed.
        FixPage(pages.at(offset / DataSize()), static_cast<size_t>(DataSize()));
    }
    // The directory checksum spans whole slots only: 4064 data bytes hold 7 slots, so 3584 bytes
    // are summed.
    void FixDirectory() { FixPage(dirPage, static_cast<size_t>(DataSize() / 512) * 512); }
    void FixHeader() { FixHeaderChecksum(bytes); }
};

// a.txt (raw, one map page and two data pages), z.bin (compressed), an
// empty entry, a folder with an entry, an entry with a password of its own
// and a deleted slot. With small pages, large.bin needs two map pages.
Muestra Construye(const std::string& password = {}, int32_t pageSize = 4096) {
    auto fs = NewContainer(password, 0, pageSize);
    // The number after the content chooses raw (0) or compressed (1) storage, matching the layout
    // listed above.
    WriteEntry(*fs, "a.txt", TestBytes(5000, 1), 0);
    WriteEntry(*fs, "z.bin", TestBytes(3000, 2), 1);
    WriteEntry(*fs, "vacio.txt", "", 0);
    WriteEntry(*fs, "d\\e.txt", TestBytes(100, 3), 0);
    WriteEntry(*fs, "clave.txt", TestBytes(700, 4), 0, "propia");
    WriteEntry(*fs, "ido.txt", "x", 0);
    // The deleted slot stays in the directory under its name, which is how m.slot finds "ido.txt"
    // below.
    EXPECT_TRUE(fs->DeleteFile("ido.txt"));
    if (pageSize < 4096) {
        // These are 200 data pages, more than one 544-byte map page lists, hence the two map pages
        // checked below.
        WriteEntry(*fs, "large.bin", TestBytes(200 * (pageSize - 32), 5), 0);
        // 600000 bytes exceed one compressed block of 524288, so big.bin has two blocks.
        WriteEntry(*fs, "big.bin", TestBytes(600000, 6), 1);
    }

    Muestra m;
    m.bytes = Image(*fs);
    m.pageSize = pageSize;
    const auto& dir = fs->Directory();
    if (pageSize == 4096) {
        EXPECT_EQ(dir.PageNos().size(), 1u);  // Slot() counts on one page
    }
    m.dirPage = dir.PageNos().front();
    // Slots are keyed by the name stored in them: the folder's slot is "d" and its entry's slot is
    // "e.txt". A name met twice keeps its last slot.
    for (int32_t s = 0; s < dir.SlotCount(); ++s) m.slot[dir.Item(s).name] = s;
    const DirEntry& a = dir.Item(m.slot.at("a.txt"));
    m.mapA = a.firstMapPage;
    // DataPagesFor turns the size into a page count; 5000 bytes at 4064 per page give a.txt its
    // two data pages.
    m.dataA = fs->PageMaps().GetMaps(a, fs->PageMaps().DataPagesFor(a.size)).dataPages;
    const auto dataOf = [&](const std::string& name) {
        const DirEntry& e = dir.Item(m.slot.at(name));
        return fs->PageMaps().GetMaps(e, fs->PageMaps().DataPagesFor(e.size)).dataPages;
    };
    m.dataZ = dataOf("z.bin");
    if (m.slot.count("big.bin")) m.dataBig = dataOf("big.bin");
    if (m.slot.count("large.bin")) {
        const DirEntry& large = dir.Item(m.slot.at("large.bin"));
        m.mapsLarge = fs->PageMaps().GetMaps(large, fs->PageMaps().DataPagesFor(large.size)).mapPages;
        EXPECT_EQ(m.mapsLarge.size(), 2u);
    }
    return m;
}

// Each call loads its own copy of the bytes. "propia" unlocks clave.txt, the entry with a password
// of its own.
std::vector<std::string> Check(std::vector<uint8_t> bytes, const std::string& password = {}) {
    TSingleFileSystem fs(password);
    fs.LoadFromBytes(std::move(bytes));  // throws if loading became stricter
    return CheckContainer(fs, "propia");
}

// Joins the lines with newlines so an expected problem can be found as a substring anywhere in the
// report.
std::string Lines(const std::vector<std::string>& lines) {
    std::string all;
    for (const auto& l : lines) all += l + "\n";
    return all;
}

// One case of damage. The password and page size choose the image, damage edits it in place, and
// problem is matched as a substring of the report.
struct Caso {
    const char* name;
    std::function<void(Muestra&)> damage;
    // A line the check must give; nullptr: the image must still pass.
    const char* problem;
    std::string password = {};
    int32_t pageSize = 4096;
};

// Lets gtest print a case by its name instead of its raw bytes.
void PrintTo(const Caso& c, std::ostream* os) { *os << c.name; }

class ContainerCheckStrict : public testing::TestWithParam<Caso> {};

TEST_P(ContainerCheckStrict, ReportsWhatTheFormatFixesAndNothingElse) {
    const Caso& c = GetParam();
    Muestra m = Construye(c.password, c.pageSize);
    // The undamaged image must pass first, so any problem reported afterwards comes from the
    // damage alone.
    ASSERT_EQ(Check(m.bytes, c.password), std::vector<std::string>{}) << "the undamaged image";
    c.damage(m);
    std::vector<std::string> problems;
    ASSERT_NO_THROW(problems = Check(m.bytes, c.password)) << "the damage must not stop the image from loading";
    if (!c.problem) {
        EXPECT_EQ(problems, std::vector<std::string>{});
        return;
    }
    const std::string all = Lines(problems);
    // Only containment is checked, so cases such as LastMapLinkZero give just the part of the line
    // that identifies the damage.
    EXPECT_NE(all.find(c.problem), std::string::npos) << all;
}

// Writes the link field in the page header, outside the checksummed data, so no checksum fix
// follows.
void SetLink(Muestra& m, int64_t page, int32_t link) { PutI32(m.Page(page) + pagehdr::kLink, link); }

// Each case changes one field the format fixes. Header edits end with FixHeader and slot edits
// with FixDirectory, so the only fault is the intended field, not a checksum as well.
INSTANTIATE_TEST_SUITE_P(
    Damage, ContainerCheckStrict,
    testing::Values(
        // The part header of an image in one stream.
        Caso{"PartMaxLength", [](Muestra& m) { PutU64(m.bytes.data() + part::kMaxPartLength, 1 << 20); },
             "part header: maximum part length is 1048576; an image in one part stores 9223372036854775806"},
        Caso{"PartNextNameFirstByte", [](Muestra& m) { m.bytes[16] = 'B'; },
             "part header: byte 16 of the next part's name is 0x42"},
        Caso{"PartNextNameLastByte", [](Muestra& m) { m.bytes[276] = 1; },
             "part header: byte 276 of the next part's name is 0x01"},
        // The container header.
        Caso{"HeaderReservedFirst",
             [](Muestra& m) {
                 // Bytes 226 to 255 of the container header are reserved; this case and
                 // HeaderReservedLast touch both ends of that range.
                 m.Header()[226] = 1;
                 m.FixHeader();
             },
             "header: byte 226 is 0x01; bytes 226 to 255 must be zero"},
        Caso{"HeaderReservedLast",
             [](Muestra& m) {
                 m.Header()[255] = 0x80;
                 m.FixHeader();
             },
             "header: byte 255 is 0x80; bytes 226 to 255 must be zero"},
        Caso{"HeaderVersion",
             [](Muestra& m) {
                 // Stores a version other than the one the format fixes; the expected line reports
                 // the stored bytes and the float required.
                 PutF32(m.Header() + header::kVersion, 2.5f);
                 m.FixHeader();
             },
             "header: format version bytes are 0x00 0x00 0x20 0x40, not the float 2.6"},
        Caso{"HeaderEncryptionType",
             [](Muestra& m) {
                 // Only 0 and 1 are encryption types, so 2 is the first value out of range.
                 m.Header()[header::kEncryption] = 2;
                 m.FixHeader();
             },
             "header: encryption type 2 is neither 0 (none) nor 1 (AES)"},
        // Page headers.
        Caso{"MapPageHeaderReserved", [](Muestra& m) { m.Page(m.mapA)[11] = 1; },
             "(a.txt (map)): page header: byte 11 is 0x01; bytes 11 to 31 must be zero"},
        Caso{"DataPageHeaderReserved", [](Muestra& m) { m.Page(m.dataA[1])[31] = 7; },
             "(a.txt): page header: byte 31 is 0x07"},
        Caso{"PfsPageHeaderReserved", [](Muestra& m) { m.Page(1)[20] = 1; },
             "page 1 (PFS page): page header: byte 20 is 0x01"},
        Caso{"DirectoryPageHeaderReserved", [](Muestra& m) { m.Page(m.dirPage)[12] = 1; },
             "(directory): page header: byte 12 is 0x01"},
        Caso{"DataPageChecksumType", [](Muestra& m) { m.Page(m.dataA[0])[pagehdr::kChecksumType] = 2; },
             "(a.txt): checksum type 2 is neither 0 (XOR) nor 1 (CRC-16)"},
        Caso{"SgamPageEnciphered", [](Muestra& m) { m.Page(3)[pagehdr::kEncryption] = 1; },
             "page 3 (SGAM page): enciphered, but bitmap and map pages never are", "clave"},
        Caso{"DirectoryPageNotEnciphered", [](Muestra& m) { m.Page(m.dirPage)[pagehdr::kEncryption] = 0; },
             "(directory): encryption type 0, but the container's is 1", "clave"},
        // The end of a page map chain.
        Caso{"LastMapLinkForward", [](Muestra& m) { SetLink(m, m.mapA, 9); },
             "a.txt: its last map page, 5, links to page 9 instead of ending the chain with -1"},
        Caso{"LastMapLinkZero", [](Muestra& m) { SetLink(m, m.mapA, 0); }, "links to page 0 instead of"},
        Caso{"LastMapLinkBackToTheFirst", [](Muestra& m) { SetLink(m, m.mapsLarge[1], m.mapsLarge[0]); },
             "large.bin: its last map page", "", 544},
        // Key blocks.
        Caso{"ContainerKeyBlockCrcHighHalf",
             [](Muestra& m) {
                 // Runs with the container password "clave"; byte 67 of the key block lies in the
                 // pair the check requires to be zero.
                 m.Header()[header::kKeyBlock + 67] = 1;
                 m.FixHeader();
             },
             "header: key block: byte 67 is 0x01; bytes 66 to 67 must be zero", "clave"},
        Caso{"EntryKeyBlockPasswordCopyWithoutAQuestion",
             [](Muestra& m) {
                 // clave.txt has its own password, so its slot carries a key block. Its bytes 32
                 // to 63 are checked as those of a key block without a password question.
                 m.Slot("clave.txt")[direntry::kKeyBlock + 40] = 9;
                 m.FixDirectory();
             },
             "clave.txt: directory entry: key block without a password question: byte 40 is 0x09; bytes 32 to 63 "
             "must be zero"},
        Caso{"EntryKeyBlockPasswordCrcWithoutAQuestion",
             [](Muestra& m) {
                 m.Slot("clave.txt")[direntry::kKeyBlock + 68] = 9;
                 m.FixDirectory();
             },
             "clave.txt: directory entry: key block without a password question: byte 68 is 0x09"},
        // Directory entries.
        Caso{"SlotReserved44",
             [](Muestra& m) {
                 // Slot bytes 44 to 47 are reserved; the case changes the first of them.
                 m.Slot("a.txt")[44] = 1;
                 m.FixDirectory();
             },
             "a.txt: directory entry: byte 44 is 0x01; bytes 44 to 47 must be zero"},
        Caso{"SlotReserved223",
             [](Muestra& m) {
                 // Byte 223 is a single reserved byte, checked here on the folder's slot.
                 m.Slot("d")[223] = 1;
                 m.FixDirectory();
             },
             "d: directory entry: byte 223 is 0x01; it must be zero"},
        Caso{"SlotReserved511",
             [](Muestra& m) {
                 // The report names the entry by its full path, d\e.txt, though its slot holds
                 // only e.txt.
                 m.Slot("e.txt")[511] = 0xFF;
                 m.FixDirectory();
             },
             "d\\e.txt: directory entry: byte 511 is 0xFF; bytes 484 to 511 must be zero"},
        Caso{"SlotReservedOfADeletedSlot",
             [](Muestra& m) {
                 // Reserved bytes are checked in deleted slots too, which the report calls
                 // "(deleted)".
                 m.Slot("ido.txt")[490] = 2;
                 m.FixDirectory();
             },
             "(deleted): directory entry: byte 490 is 0x02"},
        Caso{"SlotNameWithoutTerminator",
             [](Muestra& m) {
                 // Fills all 260 name bytes, leaving no terminating zero; loading must still
                 // succeed.
                 std::memset(m.Slot("z.bin") + direntry::kName, 'n', direntry::kNameField);
                 m.FixDirectory();
             },
             "directory entry: the name has no terminating zero within its 260 bytes"},
        Caso{"SlotOwnPasswordFlag",
             [](Muestra& m) {
                 m.Slot("vacio.txt")[direntry::kHasPassword] = 2;
                 m.FixDirectory();
             },
             "vacio.txt: directory entry: byte 222 (own password) is 2, not 0 or 1"},
        Caso{"SlotKeyBlockWithoutPassword",
             [](Muestra& m) {
                 // kKeyBlock + 10 is reported as byte 58, so the key block starts at slot byte 48.
                 // An entry without a password of its own must leave that block zero.
                 m.Slot("a.txt")[direntry::kKeyBlock + 10] = 0x33;
                 m.FixDirectory();
             },
             "a.txt: directory entry without a password of its own: key block: byte 58 is 0x33"},
        Caso{"DeletedSlotWithSize",
             [](Muestra& m) {
                 PutU64(m.Slot("ido.txt") + direntry::kSize, 10);
                 m.FixDirectory();
             },
             "(deleted): deleted, yet size 10 and first map page -1 (must be 0 and -1)"},
        Caso{"FolderWithAPageMap",
             [](Muestra& m) {
                 // Points the folder at a.txt's map page; the expected line names page 5, where
                 // this layout puts that map page.
                 PutI32(m.Slot("d") + direntry::kFirstMapPage, m.mapA);
                 m.FixDirectory();
             },
             "d: a folder, yet size 0 and first map page 5 (must be 0 and -1)"},
        Caso{"EmptyEntryWithAPageMap",
             [](Muestra& m) {
                 PutI32(m.Slot("vacio.txt") + direntry::kFirstMapPage, m.mapA);
                 m.FixDirectory();
             },
             "vacio.txt: size 0, yet a page map from page 5 (must be -1)"},
        // The raw content of compressed entries.
        Caso{"CompressedHeaderReservedAfterTheBlockSize",
             [](Muestra& m) {
                 *m.Raw(m.dataZ, 9) = 1;
                 // Bytes 8 to 11 follow the block size stored at offset 4 of the compressed
                 // header.
                 m.FixRaw(m.dataZ, 9);
             },
             "z.bin: compressed entry header: byte 9 is 0x01; bytes 8 to 11 must be zero"},
        Caso{"CompressedHeaderReservedAtTheEnd",
             [](Muestra& m) {
                 *m.Raw(m.dataZ, 127) = 0x10;
                 // The compressed header takes 128 bytes, and its reserved tail runs from byte 27
                 // to 127.
                 m.FixRaw(m.dataZ, 127);
             },
             "z.bin: compressed entry header: byte 127 is 0x10; bytes 27 to 127 must be zero"},
        Caso{"CompressedVersion",
             [](Muestra& m) {
                 *m.Raw(m.dataZ, 19) = 0;
                 // The version float lies at bytes 16 to 19, so clearing byte 19 leaves all four
                 // bytes zero.
                 m.FixRaw(m.dataZ, 19);
             },
             "z.bin: compressed entry header: format version bytes are 0x00 0x00 0x00 0x00, not the float 2.0"},
        Caso{"CompressedBlockSize",
             [](Muestra& m) {
                 PutI32(m.Raw(m.dataZ, 4), 1 << 20);
                 m.FixRaw(m.dataZ, 4);
             },
             "z.bin: compressed entry header: block size 1048576, but compression type 1 has blocks of 524288"},
        Caso{"CompressedBlockListCutShort",
             [](Muestra& m) {
                 // Offset 12 holds the block count; raising it to 2 leaves the list one block
                 // short.
                 PutI32(m.Raw(m.dataZ, 12), 2);
                 m.FixRaw(m.dataZ, 12);
             },
             "z.bin: the block list ends after 1 of the 2 blocks its header counts"},
        Caso{"CompressedLastBlockNext",
             [](Muestra& m) {
                 // The block list starts after the 128-byte header. Shifting the next-block
                 // position 12 bytes into block 1's record by 8 gives the last block a position
                 // the check rejects.
                 PutU32(m.Raw(m.dataZ, 128 + 12), GetU32(m.Raw(m.dataZ, 128 + 12)) + 8);
                 m.FixRaw(m.dataZ, 128 + 12);
             },
             "z.bin: block 1 of 1 (the last): next block position"},
        Caso{"CompressedFirstOfTwoBlocksShort",
             [](Muestra& m) {
                 // The stored length of big.bin's block 1 lies 4 bytes into its record. A first
                 // block of two must fill the block size, so 1000 is rejected.
                 PutU32(m.Raw(m.dataBig, 128 + 4), 1000);
                 m.FixRaw(m.dataBig, 128 + 4);
             },
             "big.bin: block 1 of 2 holds 1000 bytes, not the block size 524288", "", 544},
        Caso{"EntryWithoutAName",
             [](Muestra& m) {
                 // Clearing the first name byte empties the name, so the report line starts with
                 // ": ".
                 m.Slot("z.bin")[direntry::kName] = 0;
                 m.FixDirectory();
             },
             ": an entry without a name"}),
    [](const auto& info) { return std::string(info.param.name); });

// What the format leaves open: a reader ignores it, so the check does too.
INSTANTIATE_TEST_SUITE_P(
    LeftOpen, ContainerCheckStrict,
    testing::Values(
        Caso{"Untouched", [](Muestra&) {}, nullptr},
        Caso{"UntouchedEnciphered", [](Muestra&) {}, nullptr, "clave"},
        Caso{"UntouchedSmallPages", [](Muestra&) {}, nullptr, "", 544},
        Caso{"PartUndefinedBytes", [](Muestra& m) { std::memset(m.bytes.data() + 277, 0xAB, 3); }, nullptr},
        Caso{"PageZeroBeyondTheHeader", [](Muestra& m) { m.Header()[300] = 0x55; }, nullptr},
        Caso{"LastDirectoryPageLink", [](Muestra& m) { SetLink(m, m.dirPage, 12345); }, nullptr},
        Caso{"DataPageLink", [](Muestra& m) { SetLink(m, m.dataA[0], 77); }, nullptr},
        Caso{"MapSlotsBeyondThePageCount",
             [](Muestra& m) {
                 // Map slots take 4 bytes each, and a.txt has two data pages, so slot 5 lies
                 // beyond its count and is never read.
                 PutI32(m.Page(m.mapA) + pagehdr::kSize + 4 * 5, 999);
                 m.FixPage(m.mapA, static_cast<size_t>(m.DataSize()));
             },
             nullptr},
        Caso{"DataBeyondTheEntrysSize",
             [](Muestra& m) {
                 m.Page(m.dataA[1])[pagehdr::kSize + 2000] ^= 0x5A;  // a.txt ends at byte 936 of this page
                 m.FixPage(m.dataA[1], static_cast<size_t>(m.DataSize()));
             },
             nullptr},
        Caso{"MapPageWithACrc16Checksum",
             [](Muestra& m) {
                 // Switches the map page to CRC-16 and stores the matching checksum over its 4064
                 // data bytes; either checksum type is accepted.
                 uint8_t* page = m.Page(m.mapA);
                 page[pagehdr::kChecksumType] = 1;
                 PutU32(page + pagehdr::kChecksum, Checksum(1, page + pagehdr::kSize, 4064));
             },
             nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

// The images kept as fuzzing seeds were written by the container itself;
// the stricter check must pass every one of them.
TEST(ContainerCheckStrict, TheSeedImagesOfTheRepositoryPass) {
    const auto folder = testsupport::RepoTestData() / "fuzz" / "fuzz_container";
    int seen = 0;
    for (const auto& item : std::filesystem::directory_iterator(folder)) {
        // rfind from position 0 matches only names that begin with "seed_".
        if (item.path().filename().string().rfind("seed_", 0) != 0) continue;
        SCOPED_TRACE(item.path().filename().string());
        const std::string bytes = testsupport::ReadFixture(item.path());
        ASSERT_FALSE(bytes.empty());
        // The first byte of a seed chooses the password, as the fuzz target reads it.
        const std::string password = bytes[0] & 1 ? "pw" : "";
        // The image starts after the byte that chose the password.
        std::vector<uint8_t> image(bytes.begin() + 1, bytes.end());
        TSingleFileSystem fs(password);
        try {
            fs.LoadFromBytes(std::move(image));
        } catch (const ESFSError& e) {
            // A seed that fails to load counts as a failure and is skipped, so it adds nothing to
            // seen.
            ADD_FAILURE() << e.what();
            continue;
        }
        EXPECT_EQ(CheckContainer(fs, "pw"), std::vector<std::string>{});
        ++seen;
    }
    // Requires at least five checked seeds, so an empty or moved folder cannot pass unnoticed.
    EXPECT_GE(seen, 5);
}

}  // namespace
