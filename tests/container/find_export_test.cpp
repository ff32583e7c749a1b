// Listing with masks and attributes, and exporting entries as files.
#include "sfs_fixture.h"

#include "TestPaths.h"

using namespace sfs;
using namespace sfstest;

namespace {

std::vector<std::string> List(const TSingleFileSystem& fs, const std::string& mask, uint32_t attributes) {
    std::vector<std::string> names;
    TSearchRec rec;
    for (int rc = fs.FindFirst(mask, attributes, rec); rc == 0; rc = fs.FindNext(rec)) names.push_back(rec.Name);
    fs.FindClose(rec);
    return names;
}

std::unique_ptr<TSingleFileSystem> Sample() {
    auto fs = NewContainer();
    WriteEntry(*fs, "Reactivos.cfg", "table");
    WriteEntry(*fs, "R1.xml", "one");
    WriteEntry(*fs, "noext", "none");
    WriteEntry(*fs, "media\\pic.png", "png");
    WriteEntry(*fs, "media\\deep\\song.mp3", "mp3");
    return fs;
}

TEST(ContainerFind, MasksAndAttributesSelectEntries) {
    auto fs = Sample();
    using V = std::vector<std::string>;
    EXPECT_EQ(List(*fs, "*.*", kAttrArchive), (V{"Reactivos.cfg", "R1.xml", "noext"}));
    EXPECT_EQ(List(*fs, "*.*", kAttrArchive | kAttrDirectory), (V{"Reactivos.cfg", "R1.xml", "noext", "media"}));
    EXPECT_EQ(List(*fs, "r?.XML", kAttrArchive), (V{"R1.xml"}));
    EXPECT_EQ(List(*fs, "*cfg", kAttrArchive), (V{"Reactivos.cfg"}));
    EXPECT_EQ(List(*fs, "media\\*", kAttrArchive), (V{"pic.png"}));
    EXPECT_EQ(List(*fs, "\\MEDIA/deep\\*.mp3", kAttrArchive), (V{"song.mp3"}));
    EXPECT_EQ(List(*fs, "nothing\\*", kAttrArchive), V{});
    TSearchRec rec;
    ASSERT_EQ(fs->FindFirst("R1.xml", kAttrArchive, rec), 0);
    EXPECT_EQ(rec.Size, 3);
    EXPECT_EQ(rec.LastWriteTime, kFixedTime);
    EXPECT_NE(rec.Time, 0);
    EXPECT_NE(fs->FindNext(rec), 0);
}

TEST(ContainerExport, WritesTheTreeAndKeepsFilesAlreadyThere) {
    auto fs = Sample();
    testsupport::TempDir dir;
    const auto target = dir / "out";
    std::filesystem::create_directories(target);
    testsupport::WriteFileBytes(target / "R1.xml", "kept");
    fs->ExportFiles("*.*", target, TSingleFileSystem::emAsk, true, kAttrArchive);
    EXPECT_EQ(testsupport::ReadFileBytes(target / "R1.xml"), "kept");
    EXPECT_EQ(testsupport::ReadFileBytes(target / "Reactivos.cfg"), "table");
    EXPECT_EQ(testsupport::ReadFileBytes(target / "media" / "deep" / "song.mp3"), "mp3");
    fs->ExportFiles("*.xml", target, TSingleFileSystem::emOverwrite, false, kAttrArchive);
    EXPECT_EQ(testsupport::ReadFileBytes(target / "R1.xml"), "one");
    const auto written = std::filesystem::last_write_time(target / "R1.xml");
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(
        std::chrono::file_clock::to_sys(written).time_since_epoch()).count();
    EXPECT_EQ(seconds, static_cast<int64_t>(kFixedTime / 10000000) - 11644473600ll);
}

TEST(ContainerExport, NamesThatLeaveTheTargetAreRefusedAndTheRestExported) {
    auto fs = NewContainer();
    WriteEntry(*fs, "good.txt", "good");
    WriteEntry(*fs, "bad.txt", "bad");
    // Rename the second entry, as a hostile image could, to a name that
    // climbs out of the target folder.
    DirEntry e = fs->Directory().Item(1);
    for (const char* name : {"..", "x:evil", "a\\..\\..\\evil"}) {
        e.name = name;
        const_cast<TDIRManager&>(fs->Directory()).WriteItem(1, e);
        TSingleFileSystem reloaded;
        reloaded.LoadFromBytes(Image(*fs));
        testsupport::TempDir dir;
        try {
            reloaded.ExportFiles("*.*", dir / "t", TSingleFileSystem::emOverwrite, true, kAttrArchive);
            ADD_FAILURE() << name;
        } catch (const ESFSError& error) {
            EXPECT_NE(std::string(error.what()).find("leaves the target folder"), std::string::npos);
        }
        EXPECT_EQ(testsupport::ReadFileBytes(dir / "t" / "good.txt"), "good");
        EXPECT_FALSE(std::filesystem::exists(dir / "evil"));
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), std::filesystem::directory_iterator()), 1);
    }
}

}  // namespace
