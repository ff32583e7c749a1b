// Journaled commits of a container to its file: what they write, and that a
// failing write, flush or size change at any step of a commit, followed by a
// crash or by a retry, never loses what was committed before.
#include <gtest/gtest.h>

#include <cerrno>
#include <memory>
#include <unistd.h>

#include "SfsCheck.h"
#include "SfsJournal.h"
#include "TestPaths.h"
#include "sfs_fixture.h"

namespace fs = std::filesystem;
using sfstest::Image;
using sfstest::NewContainer;
using sfstest::ReadEntry;
using sfstest::TestBytes;
using sfstest::WriteEntry;
using testsupport::ReadFileBytes;
using testsupport::TempDir;
using testsupport::WriteFileBytes;

namespace {

const std::string kPassword = "clave-de-prueba";

std::vector<uint8_t> FileBytes(const fs::path& p) {
    const std::string s = ReadFileBytes(p);
    return std::vector<uint8_t>(s.begin(), s.end());
}

// A package-like container: an item table and a few item documents,
// enciphered as exam packages are.
std::unique_ptr<TSingleFileSystem> Paquete() {
    auto fs = NewContainer(kPassword);
    std::string tabla;
    for (int n = 1; n <= 12; ++n) {
        const std::string nombre = "R" + std::to_string(n) + ".xml";
        tabla += nombre + "|1|x|S|0|0||\r\n";
        WriteEntry(*fs, nombre, TestBytes(5000 + static_cast<size_t>(n) * 3000, static_cast<uint32_t>(n)));
    }
    WriteEntry(*fs, "Reactivos.cfg", tabla);
    return fs;
}

void Store(TSingleFileSystem& fs, const std::string& nombre, const std::string& contenido) {
    TSFSFileStream s(fs, nombre, fmSFSOpenReadWrite);
    TMemoryStream fuente(contenido);
    s.LoadFromStream(fuente);
}

// The file as the player would find it after a crash: journal rolled back,
// then opened; it must hold a sound container.
std::vector<uint8_t> Reopened(const fs::path& file) {
    auto fs = NewContainer(kPassword);
    fs->OpenFile(file);
    EXPECT_TRUE(CheckContainer(*fs).empty()) << file;
    return Image(*fs);
}

// System calls that fail at call number `failAt` (counted from 0 over
// writes, flushes and size changes of the file and the journal alike). A
// failing write first writes half of its bytes, as a torn write would.
struct Faults {
    enum Kind { Write, Sync, Truncate };
    int failAt = -1;
    int calls = 0;
    bool failed = false;
    Kind failedKind = Write;

    bool Fails(Kind kind) {
        if (calls++ != failAt) return false;
        failed = true;
        failedKind = kind;
        return true;
    }
    sfs::JournalIO IO() {
        sfs::JournalIO io;
        io.pwrite = [this](int fd, const void* data, std::size_t size, uint64_t offset) -> long {
            if (Fails(Write)) {
                (void)!::pwrite(fd, data, size / 2, static_cast<off_t>(offset));
                errno = EIO;
                return -1;
            }
            return ::pwrite(fd, data, size, static_cast<off_t>(offset));
        };
        io.sync = [this](int fd) {
            if (Fails(Sync)) {
                errno = EIO;
                return -1;
            }
            return ::fdatasync(fd);
        };
        io.truncate = [this](int fd, uint64_t size) {
            if (Fails(Truncate)) {
                errno = EIO;
                return -1;
            }
            return ::ftruncate(fd, static_cast<off_t>(size));
        };
        return io;
    }
};

// Changes that touch every kind of page: data and page maps (a document
// grows, shrinks or moves), the item table, directory slots (an entry added
// or deleted), bitmaps (pages taken and freed) and the header (the image
// grows, or is cut when its last pages are freed).
struct Cambio {
    const char* nombre;
    std::function<void(TSingleFileSystem&)> aplica;
};

const std::vector<Cambio>& Cambios() {
    static const std::vector<Cambio> cambios = {
        {"a document rewritten with the same size",
         [](TSingleFileSystem& fs) { Store(fs, "R3.xml", TestBytes(14000, 99)); }},
        {"a document grows past its extent, the image grows",
         [](TSingleFileSystem& fs) { Store(fs, "R2.xml", TestBytes(120000, 7)); }},
        {"the last document shrinks, the image is cut",
         [](TSingleFileSystem& fs) { Store(fs, "R12.xml", TestBytes(10, 3)); }},
        {"the item table and a document, as an item switch does",
         [](TSingleFileSystem& fs) {
             Store(fs, "R5.xml", TestBytes(50 * 1024, 55));
             Store(fs, "Reactivos.cfg", "R1.xml|1|x|S|0|1||0.5\r\n");
         }},
        {"an entry added and another deleted",
         [](TSingleFileSystem& fs) {
             WriteEntry(fs, "nuevo\\R99.xml", TestBytes(9000, 4));
             ASSERT_TRUE(fs.DeleteFile("R7.xml"));
         }},
    };
    return cambios;
}

}  // namespace

TEST(Journal, CommitWritesOnlyChangedBlocksAndTheFileEqualsTheImage) {
    for (const auto& cambio : Cambios()) {
        SCOPED_TRACE(cambio.nombre);
        TempDir dir;
        const fs::path file = dir / "F1.dat";
        auto fs = Paquete();
        fs->CommitToFile(file);  // first save: the whole file
        EXPECT_FALSE(fs->LastCommitJournaled());

        cambio.aplica(*fs);
        fs->CommitToFile(file);
        EXPECT_TRUE(fs->LastCommitJournaled());
        EXPECT_EQ(FileBytes(file), Image(*fs));
        EXPECT_FALSE(sfs::ReadHotJournal(file)) << "the journal must be invalid after a commit";
        EXPECT_EQ(Reopened(file), Image(*fs));
    }
}

TEST(Journal, OpenFileBindsSoTheFirstSaveIsAlreadyJournaled) {
    TempDir dir;
    const fs::path file = dir / "F1.dat";
    Paquete()->CommitToFile(file);
    auto fs = NewContainer(kPassword);
    fs->OpenFile(file);
    Store(*fs, "R4.xml", TestBytes(50 * 1024, 8));
    fs->CommitToFile(file);
    EXPECT_TRUE(fs->LastCommitJournaled());
    EXPECT_EQ(FileBytes(file), Image(*fs));
    EXPECT_EQ(ReadEntry(*fs, "R4.xml"), TestBytes(50 * 1024, 8));
}

TEST(Journal, AFileReplacedBySomeoneElseIsWrittenWholeNotPatched) {
    TempDir dir;
    const fs::path file = dir / "F1.dat";
    auto fs = Paquete();
    fs->CommitToFile(file);
    // Another image put in its place (a copy restored by hand).
    auto otro = NewContainer(kPassword);
    WriteEntry(*otro, "X.xml", TestBytes(30000, 5));
    otro->SaveToFile(file);

    Store(*fs, "R1.xml", TestBytes(7000, 1));
    fs->CommitToFile(file);
    EXPECT_FALSE(fs->LastCommitJournaled());
    EXPECT_EQ(FileBytes(file), Image(*fs));
}

TEST(Journal, AFailureAtEveryStepOfACommitLosesNothingCommitted) {
    for (const auto& cambio : Cambios()) {
        int pasos = 0;
        for (int k = 0;; ++k) {
            SCOPED_TRACE(std::string(cambio.nombre) + ", failing call " + std::to_string(k));
            TempDir dir;
            const fs::path file = dir / "F1.dat";
            Faults faults;
            auto fs = Paquete();
            fs->SetJournalIO(faults.IO());
            fs->CommitToFile(file);
            Store(*fs, "R1.xml", TestBytes(8000, 11));
            fs->CommitToFile(file);  // the last good commit
            ASSERT_TRUE(fs->LastCommitJournaled());
            const auto antes = Image(*fs);

            cambio.aplica(*fs);
            const auto despues = Image(*fs);
            faults.calls = 0;
            faults.failAt = k;
            try {
                fs->CommitToFile(file);
            } catch (const durable::FileError&) {
            }
            if (!faults.failed) {
                pasos = k;
                EXPECT_EQ(FileBytes(file), despues);
                break;
            }
            faults.failAt = -1;

            // A crash now: the next run rolls back and finds the old state,
            // or the new one when only the journal's invalidation failed.
            const fs::path copia = dir / "copia.dat";
            fs::copy_file(file, copia);
            if (fs::exists(sfs::JournalPath(file))) fs::copy_file(sfs::JournalPath(file), sfs::JournalPath(copia));
            const auto tras = Reopened(copia);
            EXPECT_TRUE(tras == antes || tras == despues);
            EXPECT_FALSE(sfs::ReadHotJournal(copia));

            // No crash: the next save writes every change and succeeds.
            fs->CommitToFile(file);
            EXPECT_EQ(FileBytes(file), despues);
            EXPECT_EQ(Reopened(file), despues);
        }
        // Writes of the journal, of the pages, the size, three flushes.
        EXPECT_GE(pasos, 5) << cambio.nombre;
    }
}

TEST(Journal, AFailingRollBackKeepsTheJournalHotUntilOneSucceeds) {
    TempDir dir;
    const fs::path file = dir / "F1.dat";
    Faults faults;
    auto fs = Paquete();
    fs->SetJournalIO(faults.IO());
    fs->CommitToFile(file);
    const auto antes = Image(*fs);
    fs->CommitToFile(file);
    Store(*fs, "R2.xml", TestBytes(120000, 7));
    // Calls 0 and 1 write and flush the journal; call 3 falls among the
    // page writes: the journal is hot and the file half written.
    faults.calls = 0;
    faults.failAt = 3;
    EXPECT_THROW(fs->CommitToFile(file), durable::FileError);
    ASSERT_TRUE(sfs::ReadHotJournal(file)) << "the journal must be hot after pages were written";

    Faults otra;
    otra.failAt = 0;
    EXPECT_THROW(sfs::RollBackJournal(file, otra.IO()), durable::FileError);
    EXPECT_TRUE(sfs::ReadHotJournal(file));
    EXPECT_TRUE(sfs::RollBackJournal(file));
    EXPECT_FALSE(sfs::ReadHotJournal(file));
    EXPECT_EQ(FileBytes(file), antes);
}

TEST(Journal, HotJournalAppliedInMemoryGivesWhatRollingBackGives) {
    TempDir dir;
    const fs::path file = dir / "F1.dat";
    Faults faults;
    auto fs = Paquete();
    fs->SetJournalIO(faults.IO());
    fs->CommitToFile(file);
    fs->CommitToFile(file);
    const auto antes = Image(*fs);
    Store(*fs, "R12.xml", TestBytes(10, 3));  // cuts the image
    faults.calls = 0;
    faults.failAt = 4;
    EXPECT_THROW(fs->CommitToFile(file), durable::FileError);
    const auto journal = sfs::ReadHotJournal(file);
    ASSERT_TRUE(journal);
    EXPECT_EQ(journal->originalSize, antes.size());
    EXPECT_LT(journal->newSize, antes.size());
    auto enMemoria = FileBytes(file);
    sfs::ApplyJournal(*journal, enMemoria);
    EXPECT_EQ(enMemoria, antes);
    EXPECT_EQ(sfs::ReadRolledBack(file), antes);
}

TEST(Journal, AJournalIsValidOnlyWholeAndOnlyBesideItsFile) {
    TempDir dir;
    const fs::path file = dir / "F1.dat";
    Faults faults;
    auto fs = Paquete();
    fs->SetJournalIO(faults.IO());
    fs->CommitToFile(file);
    fs->CommitToFile(file);
    Store(*fs, "R5.xml", TestBytes(50 * 1024, 55));
    faults.calls = 0;
    faults.failAt = 3;
    EXPECT_THROW(fs->CommitToFile(file), durable::FileError);
    const std::string journal = ReadFileBytes(sfs::JournalPath(file));
    ASSERT_TRUE(sfs::ReadHotJournal(file));

    // Cut short or with one byte changed, it is not a journal: it was never
    // flushed, so the file was never touched.
    for (const size_t corte : {size_t{10}, size_t{64}, journal.size() / 2, journal.size() - 1}) {
        WriteFileBytes(sfs::JournalPath(file), journal.substr(0, corte));
        EXPECT_FALSE(sfs::ReadHotJournal(file)) << "cut at " << corte;
    }
    std::string cambiado = journal;
    cambiado[journal.size() / 3] ^= 0x40;
    WriteFileBytes(sfs::JournalPath(file), cambiado);
    EXPECT_FALSE(sfs::ReadHotJournal(file));

    // Beside a file that is gone it is only invalidated: a new copy made in
    // its place later must never receive its bytes.
    WriteFileBytes(sfs::JournalPath(file), journal);
    fs::remove(file);
    EXPECT_FALSE(sfs::RollBackJournal(file));
    EXPECT_FALSE(sfs::ReadHotJournal(file));
}
