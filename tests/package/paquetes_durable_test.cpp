#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <filesystem>

#include "DurableFile.h"
#include "TestPaths.h"

namespace fs = std::filesystem;
using testsupport::ReadFileBytes;
using testsupport::TempDir;
using testsupport::WriteFileBytes;

namespace {

// Everything in the folder besides the target: a replacement must leave nothing behind.
std::vector<std::string> OtherFiles(const fs::path& folder, const fs::path& target) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(folder))
        if (e.path() != target) names.push_back(e.path().filename().string());
    return names;
}

// A write call that lets `budget` bytes through and then fails like a full disk.
durable::WriteCall FailingAfter(std::size_t budget) {
    return [budget](int fd, const void* data, std::size_t size) mutable -> long {
        if (budget == 0) {
            errno = ENOSPC;
            return -1;
        }
        const std::size_t n = std::min(size, budget);
        budget -= n;
        return ::write(fd, data, n);
    };
}

std::string Pattern(std::size_t size, char seed) {
    std::string s(size, '\0');
    for (std::size_t i = 0; i < size; ++i) s[i] = static_cast<char>(seed + i % 251);
    return s;
}

}  // namespace

TEST(DurableFile, ReplacesContentAndKeepsPermissions) {
    TempDir dir;
    const fs::path target = dir / "F1234.dat";
    durable::ReplaceFile(target, Pattern(10000, 'a'));
    EXPECT_EQ(ReadFileBytes(target), Pattern(10000, 'a'));

    ASSERT_EQ(::chmod(target.c_str(), 0640), 0);
    durable::ReplaceFile(target, std::string_view("new"));
    EXPECT_EQ(ReadFileBytes(target), "new");
    struct stat st {};
    ASSERT_EQ(::stat(target.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    EXPECT_TRUE(OtherFiles(dir.path(), target).empty());
}

// A disk that fills up partway, or a producer that fails partway (a damaged
// image that cannot be serialised), must leave the old file whole.
TEST(DurableFile, InterruptedReplacementLeavesOldFileWhole) {
    const std::string oldContent = Pattern(50000, 'o');
    const std::string newContent = Pattern(200000, 'n');
    struct Case {
        const char* name;
        std::size_t writeBudget;  // bytes the disk takes before failing
        bool producerThrows;
    };
    const Case cases[] = {
        {"disk full before the first byte", 0, false},
        {"disk full midway", 70000, false},
        {"producer fails after writing half", SIZE_MAX, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const fs::path target = dir / "F1.dat";
        WriteFileBytes(target, oldContent);
        auto produce = [&](durable::Sink& sink) {
            sink.Write(newContent.data(), newContent.size() / 2);
            if (c.producerThrows) throw std::logic_error("image error");
            sink.Write(newContent.data() + newContent.size() / 2, newContent.size() - newContent.size() / 2);
        };
        if (c.producerThrows)
            EXPECT_THROW(durable::ReplaceFile(target, produce, FailingAfter(c.writeBudget)),
                         std::logic_error);
        else
            EXPECT_THROW(durable::ReplaceFile(target, produce, FailingAfter(c.writeBudget)),
                         durable::FileError);
        EXPECT_EQ(ReadFileBytes(target), oldContent);
        EXPECT_TRUE(OtherFiles(dir.path(), target).empty());
    }
}

// The process dies in the middle of writing (power cut, kill): nothing gets
// to clean up, and still the target holds the old bytes.
TEST(DurableFileDeathTest, ProcessKilledMidwayLeavesOldFileWhole) {
    TempDir dir;
    const fs::path target = dir / "F2.dat";
    const std::string oldContent = Pattern(30000, 'x');
    WriteFileBytes(target, oldContent);
    const std::string newContent = Pattern(100000, 'y');
    auto dieMidway = [&] {
        durable::ReplaceFile(target, [&](durable::Sink& sink) {
            sink.Write(newContent.data(), 40000);
            std::raise(SIGKILL);
        });
    };
    EXPECT_EXIT(dieMidway(), ::testing::KilledBySignal(SIGKILL), "");
    EXPECT_EQ(ReadFileBytes(target), oldContent);
}

TEST(DurableFile, MissingFolderIsAFileError) {
    TempDir dir;
    EXPECT_THROW(durable::ReplaceFile(dir / "no-such-folder" / "F.dat", std::string_view("x")),
                 durable::FileError);
}
