// tesvar-tool pack | unpack | ls | cat | check: container images (exam
// packages, the media package, state files) from and to folder trees.
#include <algorithm>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>

#include "Instalacion.h"
#include "Salidas.h"
#include "SfsCheck.h"
#include "SfsJournal.h"
#include "TSFSFileStream.h"
#include "TSingleFileSystem.h"
#include "ToolCommand.h"
#include "Win1252.h"

namespace tool {
namespace {

namespace fs = std::filesystem;

const char* const kPackUsage = "pack OUT DIR [--password P] [--compression N]";
const char* const kUnpackUsage = "unpack IMAGE DIR [--password P] [--keys FILE | --program-folder DIR]";
const char* const kLsUsage = "ls IMAGE [--password P] [--keys FILE | --program-folder DIR]";
const char* const kCatUsage = "cat IMAGE ENTRY [--password P] [--keys FILE | --program-folder DIR]";
const char* const kCheckUsage = "check IMAGE [--password P] [--keys FILE | --program-folder DIR]";

// Entries with a password of their own are answered from --password, once.
class OptionPassword : public IPasswordQuery {
public:
    explicit OptionPassword(std::string password) : password_(std::move(password)) {}
    // Answers the first query with the --password value and declines every later one, so an entry
    // that refuses it is not asked again with the same word; with no --password every query is
    // declined.
    bool QueryPassword(const std::string&, const std::string&, std::string& password) override {
        if (asked_ || password_.empty()) return false;
        asked_ = true;
        password = password_;
        return true;
    }

private:
    std::string password_;
    bool asked_ = false;
};

// Removes --password and its value from args; the result stays empty when the option is absent.
std::string TakePassword(std::vector<std::string>& args) {
    std::string password;
    TakeOption(args, "--password", password);
    return password;
}

// Loads an image read-only; a wrong password is an error of its own. A hot
// journal beside the file (a save cut short) is rolled back first, as the
// player does, unless `image` gives the bytes to load.
std::unique_ptr<TSingleFileSystem> OpenImage(const std::string& path, const std::string& password, bool given,
                                             std::optional<std::vector<uint8_t>> image = std::nullopt) {
    // The container gets the password before loading, and PasswordValid is checked only once
    // LoadFromBytes has succeeded.
    auto container = std::make_unique<TSingleFileSystem>(password);
    try {
        if (!image) {
            std::string warning;
            // ReadRolledBack gives the bytes as they would be after rolling back a hot journal and
            // may set a warning, which goes to standard error without stopping the command.
            image = sfs::ReadRolledBack(path, &warning);
            if (!warning.empty()) std::cerr << path << ": " << warning << "\n";
        }
        container->LoadFromBytes(std::move(*image));
    } catch (const std::exception& e) {
        throw ToolError(path + ": " + e.what());
    }
    if (!container->PasswordValid())
        throw ToolError(
            path + ": wrong password" +
            std::string(given ? "" : " (none given; the installation's package password was tried)"));
    container->SetReadOnly(true);
    return container;
}

std::string FormatTime(uint64_t fileTime) {
    // fileTime counts 100-nanosecond ticks since 1601, as a Windows FILETIME does: dividing by
    // 10000000 gives seconds and subtracting 11644473600 moves the origin to 1970, so
    // 116444736000000000 prints as 1970-01-01 00:00:00.
    const std::time_t t = static_cast<std::time_t>(fileTime / 10000000ull) - 11644473600ll;
    std::tm utc{};
    gmtime_r(&t, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &utc);
    return text;
}

int Pack(std::vector<std::string> args) {
    const std::string password = TakePassword(args);
    std::string compressionText = "0";
    TakeOption(args, "--compression", compressionText);
    ExpectPositional(args, 2, 2, kPackUsage);
    int compression = -1;
    try {
        // A value std::stoi cannot read leaves compression at -1, which the range check turns into
        // a usage error, as it does for 300.
        compression = std::stoi(compressionText);
    } catch (const std::exception&) {
    }
    if (compression < 0 || compression > 255) throw UsageError("--compression takes a type from 0 to 255");
    const fs::path out = args[0], dir = args[1];
    if (!fs::is_directory(dir)) throw ToolError(dir.string() + ": not a folder");
    std::vector<fs::path> files;
    // Only regular files become entries; folders appear only as parts of the file names, so an
    // empty folder is not kept.
    for (const auto& item : fs::recursive_directory_iterator(dir))
        if (item.is_regular_file()) {
            files.push_back(fs::relative(item.path(), dir));
            // Each source file is registered as an input, so CompruebaSalida below refuses an OUT
            // that is one of them.
            RegistraEntrada(item.path());
        }
    // Sorting makes the entry order independent of the order in which the file system lists the
    // tree.
    std::sort(files.begin(), files.end());
    // An image written into the folder it packs would pack its old self.
    CompruebaSalida(out);
    TSingleFileSystem container(password, 4096, 8, static_cast<uint8_t>(compression));
    try {
        for (const fs::path& relative : files) {
            std::string name;
            for (const auto& part : relative)
                name += (name.empty() ? "" : "\\") + win1252::FromUtf8(part.string());
            TFileStream source(dir / relative, TFileStream::fmOpenRead);
            // fmSFSCreate makes a new entry under that name with the chosen compression type, and
            // it is filled from the source file.
            TSFSFileStream entry(container, name, fmSFSCreate, compression);
            entry.LoadFromStream(source);
        }
    } catch (const ESFSError& e) {
        throw ToolError(e.what());
    }
    // The image is written only after every entry was added, so a pack that fails on any file
    // writes no OUT.
    EscribeArchivo(out, container.ImageBytes());
    std::cout << "packed " << files.size() << " files into " << out.string() << "\n";
    return 0;
}

int Unpack(std::vector<std::string> args) {
    bool given = false;
    // given records whether --password was on the command line, so a wrong-password error can say
    // that the installation's package password was tried instead.
    const std::string password = TakePackagePassword(args, &given);
    ExpectPositional(args, 2, 2, kUnpackUsage);
    RegistraEntrada(args[0]);
    // The journal beside the image is registered too, since OpenImage may read it to roll back.
    RegistraEntrada(sfs::JournalPath(args[0]));
    auto container = OpenImage(args[0], password, given);
    OptionPassword answer(password);
    container->SetPasswordQuery(&answer);
    // Every file the export would write is looked at before the first one
    // is: a run refused halfway would leave half a tree.
    const auto& dir = container->Directory();
    for (int32_t slot = 0; slot < dir.SlotCount(); ++slot) {
        const sfs::DirEntry& e = dir.Item(slot);
        if (e.deleted || e.IsFolder()) continue;
        // Entry names are Windows-1252 with backslashes; they become UTF-8 slash paths to name the
        // file the export would write, so docs\a.txt is checked as DIR/docs/a.txt.
        std::string relative = win1252::ToUtf8(EntryPath(*container, slot));
        std::replace(relative.begin(), relative.end(), '\\', '/');
        const fs::path within(relative);
        // Names that would leave the folder are the export's to refuse.
        if (within.is_absolute() || std::find(within.begin(), within.end(), "..") != within.end()) continue;
        CompruebaSalida(fs::path(args[1]) / within);
    }
    try {
        // Every entry matching *.* is written under DIR, and files already there are overwritten
        // (emOverwrite).
        container->ExportFiles("*.*", args[1], TSingleFileSystem::emOverwrite, true, sfs::kAttrArchive);
    } catch (const ESFSError& e) {
        throw ToolError(e.what());
    }
    return 0;
}

int Ls(std::vector<std::string> args) {
    bool given = false;
    const std::string password = TakePackagePassword(args, &given);
    ExpectPositional(args, 1, 1, kLsUsage);
    auto container = OpenImage(args[0], password, given);
    OptionPassword answer(password);
    container->SetPasswordQuery(&answer);
    const auto& dir = container->Directory();
    std::cout << "path\tsize\tcompression\tattributes\tcreated\twritten\taccessed\n";
    // A file entry whose stream cannot be opened still gets its row, with - for size and
    // compression, and makes the command exit with 1.
    int failures = 0;
    for (int32_t slot = 0; slot < dir.SlotCount(); ++slot) {
        const sfs::DirEntry& e = dir.Item(slot);
        if (e.deleted) continue;
        const std::string path = EntryPath(*container, slot);
        std::string size = "-", compression = "-";
        if (!e.IsFolder()) {
            try {
                // Opening the stream, with the password for entries that have their own, is how
                // size and compression are learned; folders keep -.
                TSFSFileStream s(*container, path, fmSFSOpenRead, kSFSDefaultCompression, password);
                size = std::to_string(s.GetSize());
                compression = std::to_string(s.Compressed() ? s.CompressionType() : 0);
            } catch (const ESFSError& error) {
                std::cerr << path << ": " << error.what() << "\n";
                ++failures;
            }
        }
        char attributes[16];
        std::snprintf(attributes, sizeof attributes, "0x%02X", e.attributes);
        std::cout << win1252::ToUtf8(path) << (e.IsFolder() ? "\\" : "") << "\t" << size << "\t"
                  << compression << "\t" << attributes << "\t" << FormatTime(e.created) << "\t"
                  << FormatTime(e.written) << "\t" << FormatTime(e.accessed) << "\n";
    }
    return failures ? 1 : 0;
}

int Cat(std::vector<std::string> args) {
    bool given = false;
    const std::string password = TakePackagePassword(args, &given);
    ExpectPositional(args, 2, 2, kCatUsage);
    auto container = OpenImage(args[0], password, given);
    OptionPassword answer(password);
    container->SetPasswordQuery(&answer);
    try {
        TSFSFileStream s(*container, win1252::FromUtf8(args[1]), fmSFSOpenRead, kSFSDefaultCompression,
                         password);
        // The entry is copied in 1 MiB pieces; the loop stops when Read returns zero or less.
        std::vector<char> buffer(1 << 20);
        int64_t n;
        while ((n = s.Read(buffer.data(), static_cast<int64_t>(buffer.size()))) > 0)
            std::cout.write(buffer.data(), static_cast<std::streamsize>(n));
        // Stopping before the stream's size means a read ended early, which is reported instead of
        // passing as a silently short output.
        if (s.GetPosition() != s.GetSize()) throw ToolError(args[1] + ": a page of the entry cannot be read");
    } catch (const ESFSError& e) {
        throw ToolError(e.what());
    }
    std::cout.flush();
    return 0;
}

// What rolling back the hot journal beside `path` would do, one line per
// range of pages; the check itself never writes.
void ReportHotJournal(const std::string& path, const sfs::HotJournal& journal, uint64_t sizeNow,
                      int32_t pageSize) {
    std::cout << "hot journal " << sfs::JournalPath(path).string()
              << ": a save was cut short; rolling it back restores " << journal.RestoredBytes()
              << " bytes in " << journal.records.size() << " ranges and sets the size from " << sizeNow
              << " back to " << journal.originalSize << " bytes\n";
    // Offsets in the first sfs::part::kSize bytes or the first page after them count as page 0,
    // which also keeps the subtraction from going below zero; with pageSize 4096 an offset of
    // kSize + 8192 is page 2.
    const auto page = [&](uint64_t offset) {
        return offset < sfs::part::kSize + static_cast<uint64_t>(pageSize)
                   ? 0
                   : (offset - sfs::part::kSize) / static_cast<uint64_t>(pageSize);
    };
    // Each range names the pages of its first and last byte, so 4096 bytes at kSize + 4096 read as
    // pages 1-1.
    for (const auto& r : journal.records)
        std::cout << "  bytes " << r.offset << "+" << r.bytes.size() << " (pages " << page(r.offset) << "-"
                  << page(r.offset + r.bytes.size() - 1) << ")\n";
    std::cout << "checking the file as rolling back would leave it\n";
}

int Check(std::vector<std::string> args) {
    bool given = false;
    const std::string password = TakePackagePassword(args, &given);
    ExpectPositional(args, 1, 1, kCheckUsage);
    std::vector<uint8_t> image;
    std::optional<sfs::HotJournal> journal;
    try {
        // The raw file is read here instead of through ReadRolledBack, so the rollback happens
        // only in memory and the file on disk stays as it is.
        std::ifstream in(args[0], std::ios::binary);
        if (!in) throw ToolError(args[0] + ": cannot be read");
        image.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        journal = sfs::ReadHotJournal(args[0]);
    } catch (const durable::FileError& e) {
        throw ToolError(e.what());
    }
    // The size is taken before the journal is applied, to report how the rollback would change it.
    const uint64_t sizeNow = image.size();
    if (journal) sfs::ApplyJournal(*journal, image);
    // Passing the bytes makes OpenImage load them as they are, without rolling back a second time.
    auto container = OpenImage(args[0], password, given, std::move(image));
    // The report comes after the open because the page numbers need the container's page size.
    if (journal) ReportHotJournal(args[0], *journal, sizeNow, container->Pages().PageSize());
    OptionPassword answer(password);
    container->SetPasswordQuery(&answer);
    // Any problem line makes the command fail with 1 and skips the OK summary.
    const auto problems = CheckContainer(*container, password);
    for (const auto& line : problems) std::cout << win1252::ToUtf8(line) << "\n";
    if (!problems.empty()) return 1;
    int entries = 0;
    for (int32_t slot = 0; slot < container->Directory().SlotCount(); ++slot)
        entries += !container->Directory().Item(slot).deleted;
    std::cout << "OK: " << entries << " entries, " << container->Pages().Header().totalPages << " pages\n";
    return 0;
}

// Each registration is a namespace-scope object, built during static initialization before main
// runs.
ToolCommandRegistration pack({"pack", kPackUsage, "a folder tree into a new container image", Pack});
ToolCommandRegistration unpack({"unpack", kUnpackUsage, "every entry of a container image into a folder",
                                Unpack});
ToolCommandRegistration ls({"ls", kLsUsage, "entries of a container image with sizes, compression and times",
                            Ls});
ToolCommandRegistration cat({"cat", kCatUsage, "one entry of a container image to standard output", Cat});
ToolCommandRegistration check(
    {"check", kCheckUsage,
     "checksums, bitmaps, page maps and data of a container image, and a hot journal beside it", Check});

}  // namespace
}  // namespace tool
