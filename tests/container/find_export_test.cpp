// Listing with masks and attributes, and exporting entries as files.
#include "sfs_fixture.h"

#include "TestPaths.h"

#include <sys/resource.h>

#include <csignal>
#include <functional>
#include <optional>

using namespace sfs;
using namespace sfstest;

namespace {

// Collects names in FindFirst/FindNext order until a nonzero result, then closes the search.
std::vector<std::string> List(const TSingleFileSystem& fs, const std::string& mask, uint32_t attributes) {
    std::vector<std::string> names;
    TSearchRec rec;
    for (int rc = fs.FindFirst(mask, attributes, rec); rc == 0; rc = fs.FindNext(rec)) names.push_back(rec.Name);
    fs.FindClose(rec);
    return names;
}

// Backslash-separated names place entries in folders, so the root holds three files and a media
// folder.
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
    // "*.*" also matches a name without a dot. Folders appear only when kAttrDirectory is asked
    // for.
    EXPECT_EQ(List(*fs, "*.*", kAttrArchive), (V{"Reactivos.cfg", "R1.xml", "noext"}));
    EXPECT_EQ(List(*fs, "*.*", kAttrArchive | kAttrDirectory), (V{"Reactivos.cfg", "R1.xml", "noext", "media"}));
    // Masks compare without regard to case, so r?.XML matches R1.xml, and a folder prefix limits
    // the search to that folder.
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
    // R1.xml was the only match, so FindNext finds nothing more.
    EXPECT_NE(fs->FindNext(rec), 0);
}

TEST(ContainerExport, WritesTheTreeAndKeepsFilesAlreadyThere) {
    auto fs = Sample();
    testsupport::TempDir dir;
    const auto target = dir / "out";
    std::filesystem::create_directories(target);
    testsupport::WriteFileBytes(target / "R1.xml", "kept");
    // Under emAsk the file already in the target stays as it was. The recursive export still
    // writes the nested media/deep path.
    fs->ExportFiles("*.*", target, TSingleFileSystem::emAsk, true, kAttrArchive);
    EXPECT_EQ(testsupport::ReadFileBytes(target / "R1.xml"), "kept");
    EXPECT_EQ(testsupport::ReadFileBytes(target / "Reactivos.cfg"), "table");
    EXPECT_EQ(testsupport::ReadFileBytes(target / "media" / "deep" / "song.mp3"), "mp3");
    // emOverwrite replaces the existing R1.xml, and the file's modification time is set from the
    // entry.
    fs->ExportFiles("*.xml", target, TSingleFileSystem::emOverwrite, false, kAttrArchive);
    EXPECT_EQ(testsupport::ReadFileBytes(target / "R1.xml"), "one");
    const auto written = std::filesystem::last_write_time(target / "R1.xml");
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(
        std::chrono::file_clock::to_sys(written).time_since_epoch()).count();
    // kFixedTime counts 100-ns ticks from the FILETIME epoch. Dividing by 10^7 gives seconds, and
    // 11644473600 is the number of seconds from that epoch to the Unix epoch.
    EXPECT_EQ(seconds, static_cast<int64_t>(kFixedTime / 10000000) - 11644473600ll);
}

TEST(ContainerExport, NamesThatLeaveTheTargetAreRefusedAndTheRestExported) {
    auto fs = NewContainer();
    WriteEntry(*fs, "good.txt", "good");
    WriteEntry(*fs, "bad.txt", "bad");
    // Rename the second entry, as a hostile image could, to a name that
    // climbs out of the target folder.
    DirEntry e = fs->Directory().Item(1);
    // The names are a parent reference, a drive-style prefix and a path climbing two levels up;
    // each must be refused.
    for (const char* name : {"..", "x:evil", "a\\..\\..\\evil"}) {
        e.name = name;
        // The item is written into the directory and the container is reloaded from the image, so
        // the loader reads the name as stored bytes.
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
        // The good entry is still exported and nothing lands outside the target. The temporary
        // folder holds only t.
        EXPECT_EQ(testsupport::ReadFileBytes(dir / "t" / "good.txt"), "good");
        EXPECT_FALSE(std::filesystem::exists(dir / "evil"));
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), std::filesystem::directory_iterator()), 1);
    }
}

// Renames entry `slot` (and optionally moves it under `parent`) as a damaged
// or hostile image could, and gives the image loaded again.
std::unique_ptr<TSingleFileSystem> Damaged(TSingleFileSystem& fs, int32_t slot, const std::string& name,
                                           std::optional<int32_t> parent = {}) {
    // Edits the slot in the given container and then loads a new container from its image. The
    // change is therefore read as from a file, and the caller's container keeps the edit.
    DirEntry e = fs.Directory().Item(slot);
    e.name = name;
    if (parent) e.parent = *parent;
    const_cast<TDIRManager&>(fs.Directory()).WriteItem(slot, e);
    auto reloaded = std::make_unique<TSingleFileSystem>();
    reloaded->LoadFromBytes(Image(fs));
    return reloaded;
}

// Returns the first non-deleted slot with exactly this name, or -1 when none matches.
int32_t Slot(const TSingleFileSystem& fs, const std::string& name) {
    for (int32_t s = 0; s < fs.Directory().SlotCount(); ++s)
        if (!fs.Directory().Item(s).deleted && fs.Directory().Item(s).name == name) return s;
    return -1;
}

// Every entry that is not exported is named with its reason, after the rest
// was exported; nothing is skipped without a word.
TEST(ContainerExport, EveryEntryLeftOutIsNamed) {
    const struct {
        const char* what;
        std::function<std::unique_ptr<TSingleFileSystem>(TSingleFileSystem&)> damage;
        const char* named;
        const char* reason;
    } cases[] = {
        {"a folder named ..", [](TSingleFileSystem& fs) { return Damaged(fs, Slot(fs, "media"), ".."); }, "..\\",
         "leaves the target folder"},
        {"a folder that is its own parent",
         [](TSingleFileSystem& fs) {
             const int32_t media = Slot(fs, "media");
             // Making media its own parent cuts it and its contents off from the root, so pic.png
             // cannot be reached.
             return Damaged(fs, media, "media", media);
         },
         "pic.png", "not reachable"},
        {"two entries of one name", [](TSingleFileSystem& fs) { return Damaged(fs, Slot(fs, "noext"), "R1.xml"); },
         "R1.xml", "same name"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto fs = Sample();
        auto damaged = c.damage(*fs);
        testsupport::TempDir dir;
        try {
            // The export throws only after writing what it could. The error text must carry both
            // the entry's name and the reason.
            damaged->ExportFiles("*.*", dir / "t", TSingleFileSystem::emOverwrite, true, kAttrArchive);
            ADD_FAILURE() << "exported without a word";
        } catch (const ESFSError& error) {
            const std::string text = error.what();
            EXPECT_NE(text.find(c.named), std::string::npos) << text;
            EXPECT_NE(text.find(c.reason), std::string::npos) << text;
        }
        // No case touches Reactivos.cfg, so it must be exported in each case.
        EXPECT_EQ(testsupport::ReadFileBytes(dir / "t" / "Reactivos.cfg"), "table");
    }
}

// A write that fails midway (here the file-size limit, as a full disk would)
// leaves neither a short file nor a temporary one; an earlier file stays, and
// a file of the wrong size is written again by emChanged.
TEST(ContainerExport, FilesAppearWholeOrNotAtAll) {
    auto fs = NewContainer();
    const std::string big(64 * 1024, 'x');
    WriteEntry(*fs, "small.txt", "small");
    WriteEntry(*fs, "big.mp3", big);
    testsupport::TempDir dir;
    const auto target = dir / "t";
    std::filesystem::create_directories(target);
    testsupport::WriteFileBytes(target / "big.mp3", "old");
    {
        // The 16 KiB file-size limit is below big.mp3's 64 KiB, so its write fails partway.
        // SIGXFSZ is ignored so that the write returns an error instead of ending the process.
        struct rlimit old {};
        ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
        const auto oldSignal = std::signal(SIGXFSZ, SIG_IGN);
        struct rlimit limit = old;
        limit.rlim_cur = 16 * 1024;
        ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
        std::string text;
        try {
            fs->ExportFiles("*.*", target, TSingleFileSystem::emOverwrite, false, kAttrArchive);
        } catch (const ESFSError& error) {
            text = error.what();
        }
        // The limit and the signal handler are restored right after the export, before any later
        // file write.
        setrlimit(RLIMIT_FSIZE, &old);
        std::signal(SIGXFSZ, oldSignal);
        EXPECT_NE(text.find("big.mp3"), std::string::npos) << text;
    }
    // The earlier big.mp3 is unchanged and the folder holds exactly two files, so no partial or
    // temporary file remains.
    EXPECT_EQ(testsupport::ReadFileBytes(target / "big.mp3"), "old");
    EXPECT_EQ(testsupport::ReadFileBytes(target / "small.txt"), "small");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(target), std::filesystem::directory_iterator()), 2);

    // Next time (the disk has room again) the file whose size is wrong is
    // written again and the one that is right is left alone.
    testsupport::WriteFileBytes(target / "small.txt", "SMALL");
    // emChanged compares sizes. big.mp3 holds 3 bytes against 65536 and is written again, while
    // SMALL has the same 5 bytes as small.txt's content and is kept.
    fs->ExportFiles("*.*", target, TSingleFileSystem::emChanged, false, kAttrArchive);
    EXPECT_EQ(testsupport::ReadFileBytes(target / "big.mp3"), big);
    EXPECT_EQ(testsupport::ReadFileBytes(target / "small.txt"), "SMALL");
}

}  // namespace
