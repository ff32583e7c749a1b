// tesvar-tool pack, check, ls, cat and unpack on folder trees.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <unistd.h>

#include "SfsJournal.h"
#include "TSFSFileStream.h"
#include "TSingleFileSystem.h"
#include "TestPaths.h"

using namespace testsupport;

namespace {

// Builds deterministic bytes from a linear congruential generator seeded by seed, so every call
// with the same arguments returns the same content. Positions 0, 3, 6 and so on take the
// generator's top byte raw; the rest are drawn from the 18-character markup string, which keeps
// the data partly compressible.
std::string Content(size_t n, unsigned seed) {
    std::string s(n, '\0');
    unsigned x = seed * 7919u + 3u;
    for (size_t i = 0; i < n; ++i) {
        x = x * 1103515245u + 12345u;
        // The literal has 18 characters before its terminator, so % 18 never reads the terminating
        // NUL.
        s[i] = static_cast<char>(i % 3 ? "<item>text</item>\n"[(x >> 16) % 18] : (x >> 24));
    }
    return s;
}

// A nested tree of files from 0 bytes to 600 kB.
std::vector<std::pair<std::string, std::string>> MakeTree(const std::filesystem::path& root) {
    std::vector<std::pair<std::string, std::string>> files;
    // Sizes cycle with i % 7, so over 24 files sizes 0, 1 and 100 appear four times and the others
    // three times.
    const size_t sizes[] = {0, 1, 100, 4064, 4065, 40000, 600000};
    for (unsigned i = 0; i < 24; ++i) {
        // i % 3 spreads files over the root, media and media/audio/deep; those three folders plus
        // 24 files give the 27 entries check must report.
        const std::string dir = i % 3 == 0 ? "" : i % 3 == 1 ? "media/" : "media/audio/deep/";
        const std::string name = dir + "file" + std::to_string(i) + (i % 2 ? ".xml" : ".bin");
        files.emplace_back(name, Content(sizes[i % std::size(sizes)], i));
        std::filesystem::create_directories((root / name).parent_path());
        WriteFileBytes(root / name, files.back().second);
    }
    return files;
}

class ToolPack : public testing::TestWithParam<int> {};

TEST_P(ToolPack, PackThenCheckLsCatAndUnpackGiveTheTreeBack) {
    TempDir tmp;
    const auto files = MakeTree(tmp / "tree");
    // Odd compression values also run with a password, so 1, 5, 7 and 9 are packed encrypted and
    // 0, 2 and 8 are not.
    const std::string password = GetParam() % 2 ? " --password 'exam key'" : "";
    const auto image = tmp / "pkg.dat";
    auto r = RunTool("pack " + Quote(image) + " " + Quote(tmp / "tree") + " --compression " +
                     std::to_string(GetParam()) + password);
    ASSERT_EQ(r.exitCode, 0) << r.err;

    r = RunTool("check " + Quote(image) + password);
    EXPECT_EQ(r.exitCode, 0) << r.out << r.err;
    EXPECT_EQ(r.out.rfind("OK: 27 entries", 0), 0u) << r.out;  // 24 files and 3 folders

    r = RunTool("ls " + Quote(image) + password);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    for (const auto& [name, bytes] : files) {
        std::string path = name;
        // ls prints entry paths with backslashes, followed by size and compression type, each
        // tab-separated.
        std::replace(path.begin(), path.end(), '/', '\\');
        EXPECT_NE(r.out.find(path + "\t" + std::to_string(bytes.size()) + "\t" + std::to_string(GetParam()) + "\t"),
                  std::string::npos)
            << path;
    }

    // Files 0, 6 and 13 are the empty file and two 600000-byte files, one at the root and one
    // under media.
    for (size_t i : {0u, 6u, 13u}) {
        r = RunTool("cat " + Quote(image) + " '" + files[i].first + "'" + password);
        ASSERT_EQ(r.exitCode, 0) << r.err;
        EXPECT_EQ(r.out, files[i].second) << files[i].first;
    }

    r = RunTool("unpack " + Quote(image) + " " + Quote(tmp / "out") + password);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    for (const auto& [name, bytes] : files) EXPECT_EQ(ReadFileBytes(tmp / "out" / name), bytes) << name;
}

INSTANTIATE_TEST_SUITE_P(CompressionTypes, ToolPack, testing::Values(0, 1, 2, 5, 7, 8, 9));

TEST(ToolPackErrors, WrongPasswordAndDamageAreReported) {
    TempDir tmp;
    MakeTree(tmp / "tree");
    const auto image = tmp / "pkg.dat";
    ASSERT_EQ(RunTool("pack " + Quote(image) + " " + Quote(tmp / "tree") + " --password right").exitCode, 0);
    auto r = RunTool("ls " + Quote(image) + " --password wrong");
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.err.find("wrong password"), std::string::npos) << r.err;

    // Flip a byte inside the first data page of the first entry (page 6).
    std::string bytes = ReadFileBytes(image);
    // XOR with 0x01 flips the lowest bit, so the byte always changes whatever its value.
    bytes[280 + 6 * 4096 + 32 + 5] ^= 0x01;
    WriteFileBytes(image, bytes);
    r = RunTool("check " + Quote(image) + " --password right");
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.out.find("file12.bin: TSFSAdvancedFileStream.Create - can not read the entry header"), std::string::npos)
        << r.out;

    r = RunTool("cat " + Quote(image) + " missing.txt --password right");
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.err.find("TSFSUserFileStream.Create - unable to open file \"missing.txt\""), std::string::npos) << r.err;
}

}  // namespace

// A save of a state file cut short after part of its pages were written in
// place: check reports the hot journal and what rolling it back restores,
// checks the file as it would be then, and changes nothing; ls, like the
// player, rolls it back before reading.
TEST(ToolPackJournal, CheckReportsAHotJournalAndLsRollsItBack) {
    TempDir tmp;
    const auto file = tmp / "F1.dat";
    // Builds a state file straight through the library with password "pw", holding R1.xml and
    // R2.xml, as the baseline to be torn.
    TSingleFileSystem fs("pw");
    const auto write = [&fs](const std::string& name, const std::string& bytes) {
        TSFSFileStream s(fs, name, fmSFSCreate);
        TMemoryStream source(bytes);
        s.LoadFromStream(source);
    };
    write("R1.xml", Content(30000, 1));
    write("R2.xml", Content(9000, 2));
    fs.CommitToFile(file);
    const std::string before = ReadFileBytes(file);

    // calls is shared by both hooks, so pwrite and sync are counted in one sequence.
    int calls = 0;
    sfs::JournalIO io;
    io.pwrite = [&calls](int fd, const void* data, std::size_t size, uint64_t offset) -> long {
        // The journal is written and flushed (calls 0 and 1); the second
        // page write fails halfway.
        if (calls++ == 3) {
            (void)!::pwrite(fd, data, size / 2, static_cast<off_t>(offset));
            errno = EIO;
            return -1;
        }
        return ::pwrite(fd, data, size, static_cast<off_t>(offset));
    };
    io.sync = [&calls](int fd) {
        ++calls;
        return ::fdatasync(fd);
    };
    fs.SetJournalIO(io);
    // A larger R1.xml and a new R3.xml make the next commit rewrite existing pages in place.
    write("R1.xml", Content(80000, 3));
    write("R3.xml", Content(5000, 4));
    // Counting restarts here so that the failing call falls inside this commit.
    calls = 0;
    EXPECT_THROW(fs.CommitToFile(file), durable::FileError);
    const std::string torn = ReadFileBytes(file);
    // Without pages written in place there is nothing for the journal to roll back, and the rest
    // of the test would prove nothing.
    ASSERT_NE(torn, before) << "the fault must leave pages written in place";

    const auto check = RunTool("check " + Quote(file) + " --password pw");
    EXPECT_EQ(check.exitCode, 0) << check.out << check.err;
    EXPECT_NE(check.out.find("hot journal"), std::string::npos) << check.out;
    EXPECT_NE(check.out.find("rolling it back restores"), std::string::npos) << check.out;
    // The two entries are those of the file as rolling back would restore it, without R3.xml.
    EXPECT_NE(check.out.find("OK: 2 entries"), std::string::npos) << check.out;
    EXPECT_TRUE(ReadFileBytes(file) == torn) << "check must not write";

    const auto ls = RunTool("ls " + Quote(file) + " --password pw");
    EXPECT_EQ(ls.exitCode, 0) << ls.err;
    // After the rollback R3.xml is gone and the bytes equal the first commit's.
    EXPECT_EQ(ls.out.find("R3.xml"), std::string::npos) << ls.out;
    EXPECT_TRUE(ReadFileBytes(file) == before) << "ls must roll the journal back";
    const auto again = RunTool("check " + Quote(file) + " --password pw");
    // The rollback also clears the journal, so a second check no longer reports it.
    EXPECT_EQ(again.out.find("hot journal"), std::string::npos) << again.out;
}
