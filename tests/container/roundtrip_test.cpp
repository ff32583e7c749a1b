// Round trips of whole images: many entries across many pages and directory
// pages, with and without a password, raw and compressed.
#include "sfs_fixture.h"

using namespace sfs;
using namespace sfstest;

namespace {

// Saves and reloads whole containers and checks that entries, streams and guards survive.
// ContainerRoundTrip is parameterised by RoundTripCase, which holds a display name, a password
// (empty for none) and the compression type passed to WriteEntry. It writes entries of edge-case
// sizes across three folders, saves them to a stream and loads them into a fresh TSingleFileSystem
// with the same password. The other tests cover repeated replacement under a password, a wrong
// password, raw stream seeks and resizes, read-only and open-entry errors, and saving to a file.
struct RoundTripCase {
    const char* name;
    std::string password;
    int compression;
};

class ContainerRoundTrip : public testing::TestWithParam<RoundTripCase> {};

TEST_P(ContainerRoundTrip, EntriesSurviveSaveAndLoad) {
    const RoundTripCase& c = GetParam();
    auto fs = NewContainer(c.password);
    // The sizes bracket one page of 4064 bytes (4063, 4064, 4065) and eight pages (32512, 32513).
    // The last size needs 1017 data pages, one more than the 4064 / 4 = 1016 page numbers a single
    // map page can list.
    const size_t sizes[] = {0, 1, 4063, 4064, 4065, 32512, 32513, 100000, 1048576 + 7, 4064 * 1016 + 5};
    // The map-page-spanning entry only raw: the codecs would only add time.
    const size_t count = c.compression == 0 ? std::size(sizes) : std::size(sizes) - 1;
    for (size_t i = 0; i < count; ++i)
        WriteEntry(*fs, "dir" + std::to_string(i % 3) + "\\e" + std::to_string(i), TestBytes(sizes[i], i, i % 2),
                   c.compression);
    TMemoryStream saved;
    fs->SaveToStream(saved);
    // SaveToStream leaves the stream positioned at 0, so LoadFromStream reads it from the start
    // without a seek.
    EXPECT_EQ(saved.GetPosition(), 0);
    EXPECT_EQ(saved.Data().size(), fs->ImageBytes().size());

    TSingleFileSystem reloaded(c.password);
    reloaded.LoadFromStream(saved);
    // PasswordValid holds both for no password and for the matching one.
    EXPECT_TRUE(reloaded.PasswordValid());
    for (size_t i = 0; i < count; ++i) {
        const std::string name = "dir" + std::to_string(i % 3) + "\\e" + std::to_string(i);
        TSFSFileStream s(reloaded, name, fmSFSOpenRead);
        EXPECT_EQ(s.GetSize(), static_cast<int64_t>(sizes[i])) << name;
        EXPECT_EQ(s.ReadAll(), TestBytes(sizes[i], i, i % 2)) << name;
        EXPECT_EQ(s.Compressed(), c.compression > 0) << name;
    }
    if (!c.password.empty()) {
        // Directory and data pages are enciphered; bitmap and map pages never.
        const auto image = Image(reloaded);
        // Byte 9 of the page header is set on directory page 4 and clear on bitmap pages 1 and 2.
        EXPECT_EQ(image[PageAt(4) + 9], 1);
        EXPECT_EQ(image[PageAt(1) + 9], 0);
        EXPECT_EQ(image[PageAt(2) + 9], 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Forms, ContainerRoundTrip,
                         testing::Values(RoundTripCase{"Raw", "", 0}, RoundTripCase{"RawAes", "clave secreta", 0},
                                         RoundTripCase{"Zlib1", "", 1}, RoundTripCase{"Zlib5Aes", "pw", 2},
                                         RoundTripCase{"Zlib9", "", 5}, RoundTripCase{"Bzip2", "", 7},
                                         RoundTripCase{"Bzip6Aes", "pw", 8}, RoundTripCase{"Bzip9", "", 9}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ContainerRoundTrip, ReplacingEntriesRepeatedlyKeepsTheImageConsistent) {
    auto fs = NewContainer("pw");
    for (int round = 0; round < 30; ++round) {
        for (int item = 0; item < 6; ++item) {
            // Sizes are pseudo-random in [0, 60000); for example, round 0, item 1 gives 104729 %
            // 60000 = 44729. Odd items use type 1 and even items are stored raw.
            const size_t size = static_cast<size_t>((round * 7919 + item * 104729) % 60000);
            WriteEntry(*fs, "item" + std::to_string(item) + ".xml", TestBytes(size, round * 10 + item), item % 2 ? 1 : 0);
        }
    }
    TSingleFileSystem reloaded("pw");
    reloaded.LoadFromBytes(Image(*fs));
    for (int item = 0; item < 6; ++item) {
        const size_t size = static_cast<size_t>((29 * 7919 + item * 104729) % 60000);
        // Only the last round's contents (round 29, seed 290 + item) must remain.
        EXPECT_EQ(ReadEntry(reloaded, "item" + std::to_string(item) + ".xml"), TestBytes(size, 290 + item));
    }
    // 180 writes to six names still leave six slots, because each replacement keeps the entry's
    // slot.
    EXPECT_EQ(reloaded.Directory().SlotCount(), 6);
}

TEST(ContainerRoundTrip, WrongPasswordLoadsButReadsNothingMeaningful) {
    auto fs = NewContainer("right");
    WriteEntry(*fs, "a.txt", "secret");
    TSingleFileSystem wrong("wrong");
    wrong.LoadFromBytes(Image(*fs));
    // The load itself succeeds, but the password check fails and no entry is found.
    EXPECT_FALSE(wrong.PasswordValid());
    EXPECT_FALSE(wrong.FileExists("a.txt"));
}

TEST(ContainerRoundTrip, RawStreamWritesSeeksAndResizes) {
    auto fs = NewContainer("pw");
    {
        TSFSFileStream s(*fs, "r", fmSFSCreate);
        s.WriteBuffer("hello", 5);
        s.SetPosition(10000);
        s.WriteBuffer("world", 5);
        // Writing at 10000 past the end gives a size of 10000 + 5 = 10005.
        EXPECT_EQ(s.GetSize(), 10005);
        s.SetSize(3);
        s.SetSize(5000);  // grows with zeros, never the old bytes
    }
    std::string expected = "hel";
    expected.resize(5000, '\0');
    EXPECT_EQ(ReadEntry(*fs, "r"), expected);
    TSFSFileStream s(*fs, "r", fmSFSOpenReadWrite);
    s.SetPosition(4998);
    s.WriteBuffer("XYZ", 3);
    // Writing 3 bytes at 4998 extends the entry from 5000 to 5001 bytes.
    EXPECT_EQ(s.GetSize(), 5001);
}

TEST(ContainerRoundTrip, ReadOnlyGuardsAndOpenEntriesCannotBeReplaced) {
    auto fs = NewContainer();
    WriteEntry(*fs, "a", "data");
    TSFSFileStream reader(*fs, "a", fmSFSOpenRead);
    TMemoryStream source(std::string("x"));
    // Each action must throw ESFSError with exactly this message; create and read-write opens of
    // an entry that is open for reading, or missing, both give the unable-to-open message.
    const std::pair<std::function<void()>, std::string> cases[] = {
        {[&] { reader.WriteBuffer("x", 1); }, "TSFSFileStream.Write - file is in read only mode."},
        {[&] { reader.SetSize(0); }, "TSFSFileStream.SetSize - file is in read only mode."},
        {[&] { reader.LoadFromStream(source); }, "TSFSFileStream.LoadFromStream - file is in read only mode."},
        {[&] { TSFSFileStream again(*fs, "a", fmSFSCreate); }, "TSFSUserFileStream.Create - unable to open file \"a\""},
        {[&] { TSFSFileStream missing(*fs, "nope", fmSFSOpenReadWrite); },
         "TSFSUserFileStream.Create - unable to open file \"nope\""},
    };
    for (const auto& [action, message] : cases) {
        try {
            action();
            // Reached only when the action did not throw.
            ADD_FAILURE() << "no error, expected: " << message;
        } catch (const ESFSError& e) {
            EXPECT_EQ(std::string(e.what()), message);
        }
    }
    // The entry cannot be deleted while the reader still holds it open.
    EXPECT_FALSE(fs->DeleteFile("a"));
    fs->SetReadOnly(true);
    try {
        // A read-only container refuses reloading, and the message names LoadFromStream even
        // though LoadFromBytes was called.
        fs->LoadFromBytes(Image(*fs));
        ADD_FAILURE();
    } catch (const ESFSError& e) {
        EXPECT_STREQ(e.what(), "TSingleFileSystem.LoadFromStream - file is in read only mode!");
    }
}

TEST(ContainerRoundTrip, SaveToFileWritesTheImageBytes) {
    auto fs = NewContainer("pw");
    WriteEntry(*fs, "a", TestBytes(50000, 9));
    // The folder name includes the process id so that concurrent runs do not share a folder.
    const auto dir = std::filesystem::temp_directory_path() / ("sfs-save-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    fs->SaveToFile(dir / "state.dat");
    fs->SaveToFile(dir / "state.dat");  // replaces
    std::ifstream in(dir / "state.dat", std::ios::binary);
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(bytes, Image(*fs));
    // Saving twice replaced the file, so the folder holds exactly one entry.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), std::filesystem::directory_iterator()), 1);
    std::filesystem::remove_all(dir);
}

}  // namespace
