// Journaled commits of a container to its file: what they write, and that a
// failing write, flush or size change at any step of a commit, followed by a
// crash or by a retry, never loses what was committed before.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <future>
#include <map>
#include <memory>
#include <thread>

#include "../../fuzz/journal_fixture.h"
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
// failing write first writes half of its bytes, cut at a sector as a disk
// tears a write (a disk never leaves half a sector).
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
                (void)!::pwrite(fd, data, (size / 2) & ~std::size_t{511}, static_cast<off_t>(offset));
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

    // Beside a file that is gone it is set aside: a new copy made in its
    // place later must never receive its bytes.
    WriteFileBytes(sfs::JournalPath(file), journal);
    fs::remove(file);
    std::string aviso;
    EXPECT_FALSE(sfs::RollBackJournal(file, {}, &aviso));
    EXPECT_NE(aviso.find("gone"), std::string::npos) << aviso;
    EXPECT_FALSE(fs::exists(sfs::JournalPath(file)));
    EXPECT_EQ(ReadFileBytes(sfs::ForeignJournalPath(file)), journal);
}

// --- Journals that are not the file's own, and journal names that are not
// plain journals ---

namespace {

using journalfixture::Escena;

const Escena& LaEscena() {
    static const Escena e = journalfixture::Construye();
    return e;
}

void Escribe(const fs::path& p, const std::vector<uint8_t>& bytes) {
    WriteFileBytes(p, std::string(bytes.begin(), bytes.end()));
}

void Put64(std::vector<uint8_t>& b, std::size_t at, uint64_t v) {
    for (int i = 0; i < 8; ++i) b[at + static_cast<std::size_t>(i)] = static_cast<uint8_t>(v >> (8 * i));
}
void Put32(std::vector<uint8_t>& b, std::size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + static_cast<std::size_t>(i)] = static_cast<uint8_t>(v >> (8 * i));
}
void Append64(std::vector<uint8_t>& b, uint64_t v) {
    b.resize(b.size() + 8);
    Put64(b, b.size() - 8, v);
}

// A journal in its layout on disk, made from its parts and sealed: the way
// a hostile journal is made by hand. The older format had neither anchors
// nor sector hashes.
std::vector<uint8_t> Serializa(const sfs::HotJournal& j, bool formatoViejo = false) {
    std::vector<uint8_t> b(64, 0);
    std::memcpy(b.data(), formatoViejo ? "SFSJRNL1" : "SFSJRNL2", 8);
    Put64(b, 8, 4242);
    Put64(b, 16, j.originalSize);
    Put64(b, 24, j.newSize);
    Put32(b, 32, static_cast<uint32_t>(j.records.size()));
    if (!formatoViejo) {
        Put32(b, 36, static_cast<uint32_t>(j.anchors.size()));
        for (const auto& a : j.anchors) {
            Append64(b, a.offset);
            Append64(b, a.length);
            Append64(b, a.hash);
        }
    }
    for (const auto& r : j.records) {
        Append64(b, r.offset);
        Append64(b, r.bytes.size());
        b.insert(b.end(), r.bytes.begin(), r.bytes.end());
        if (!formatoViejo)
            for (const uint64_t h : r.newSectors) Append64(b, h);
    }
    Put64(b, 40, b.size() - 64);
    sfs::SealJournal(b);
    return b;
}

// The parts of the journal the cut save left.
sfs::HotJournal Partes(const Escena& e) {
    const auto v = sfs::JudgeJournal(e.diario, &e.dejado);
    EXPECT_EQ(v.kind, sfs::JournalVerdict::Hot) << v.why;
    return v.journal.value_or(sfs::HotJournal{});
}

template <class F>
std::function<std::vector<uint8_t>(const Escena&)> Cambiado(F cambia) {
    return [cambia](const Escena& e) {
        sfs::HotJournal j = Partes(e);
        cambia(j, e);
        return Serializa(j);
    };
}

enum Resultado { Aplica, Aparta, Ignora };

struct Fila {
    const char* nombre;  // also the name of its fuzz_journal seed
    std::function<std::vector<uint8_t>(const Escena&)> archivo;
    std::function<std::vector<uint8_t>(const Escena&)> diario;
    Resultado resultado;
};

const std::vector<Fila>& Filas() {
    using E = const Escena&;
    static const std::vector<Fila> filas = {
        // The file's own journal, at every moment its save can have left the file.
        {"own-journal-pages-cut-midway", [](E e) { return e.dejado; }, [](E e) { return e.diario; }, Aplica},
        {"own-journal-pages-all-written", [](E e) { return e.despues; }, [](E e) { return e.diario; }, Aplica},
        {"own-journal-rollback-cut-short", [](E e) { return e.antes; }, [](E e) { return e.diario; }, Aplica},
        {"own-journal-rebuilt-from-parts", [](E e) { return e.dejado; }, Cambiado([](auto&, E) {}), Aplica},
        // Another examinee's journal, copied beside this file, and the other way round.
        {"other-examinee-journal", [](E e) { return e.antes; }, [](E e) { return e.diarioOtro; }, Aparta},
        {"own-journal-beside-other-examinee", [](E e) { return e.otro; }, [](E e) { return e.diario; }, Aparta},
        // A backup copy restored over the file, the hot journal left beside it.
        {"backup-restored-over-file", [](E e) { return e.respaldo; }, [](E e) { return e.diario; }, Aparta},
        {"older-format",
         [](E e) { return e.dejado; },
         [](E e) { return Serializa(Partes(e), true); },
         Aparta},
        // Sealed journals naming sizes no save of this file had.
        {"size-before-save-1TiB", [](E e) { return e.dejado; },
         Cambiado([](sfs::HotJournal& j, E) { j.originalSize = 1ull << 40; }), Aparta},
        {"sizes-1TiB-and-10TiB", [](E e) { return e.dejado; },
         Cambiado([](sfs::HotJournal& j, E) {
             j.originalSize = 1ull << 40;
             j.newSize = 10ull << 40;
         }),
         Aparta},
        {"records-moved-one-block", [](E e) { return e.dejado; },
         Cambiado([](sfs::HotJournal& j, E) {
             for (auto& r : j.records) r.offset += 4096;
             j.originalSize += 4096;
             j.newSize += 4096;
         }),
         Aparta},
        {"anchor-moved-one-block", [](E e) { return e.dejado; },
         Cambiado([](sfs::HotJournal& j, E) {
             ASSERT_FALSE(j.anchors.empty());
             j.anchors[0].offset += 4096;
         }),
         Aparta},
        {"binds-nothing-and-cuts-the-file", [](E e) { return e.dejado; },
         Cambiado([](sfs::HotJournal& j, E e) {
             j = sfs::HotJournal{};
             j.originalSize = 4096;
             j.newSize = e.dejado.size() * 2;
         }),
         Aparta},
        // Not hot: never flushed whole, or invalidated; left alone.
        {"cut-short-before-flush", [](E e) { return e.antes; },
         [](E e) { return std::vector<uint8_t>(e.diario.begin(), e.diario.begin() + e.diario.size() / 2); },
         Ignora},
        {"invalidated", [](E e) { return e.despues; },
         [](E e) {
             auto d = e.diario;
             std::fill(d.begin(), d.begin() + 8, 0);
             return d;
         },
         Ignora},
        {"not-a-journal", [](E e) { return e.antes; },
         [](E) {
             const std::string t = journalfixture::Texto(5000, 9);
             return std::vector<uint8_t>(t.begin(), t.end());
         },
         Ignora},
    };
    return filas;
}

// A way into a state file with a journal beside it: what it reads, what
// it says beyond that, and whether it may change the disk.
struct Lectura {
    std::vector<uint8_t> bytes;
    std::string aviso;
    bool escribe = true;
};

struct Via {
    const char* nombre;
    std::function<Lectura(const fs::path&)> lee;
};

const std::vector<Via>& Vias() {
    static const std::vector<Via> vias = {
        {"tesvar-tool check (ReadHotJournal)",
         [](const fs::path& f) {
             Lectura l{FileBytes(f), "", false};
             if (const auto j = sfs::ReadHotJournal(f, &l.aviso)) sfs::ApplyJournal(*j, l.bytes);
             return l;
         }},
        {"tesvar-tool items (ReadRolledBack)",
         [](const fs::path& f) {
             Lectura l;
             l.bytes = sfs::ReadRolledBack(f, &l.aviso);
             return l;
         }},
        {"the login (the player's open)",
         [](const fs::path& f) {
             sfs::TSFSJournaledFile archivo(f);
             archivo.SetExclusive(true);
             Lectura l;
             l.bytes = archivo.Open();
             l.aviso = archivo.Warning();
             return l;
         }},
        {"RollBackJournal",
         [](const fs::path& f) {
             Lectura l;
             sfs::RollBackJournal(f, {}, &l.aviso);
             l.bytes = FileBytes(f);
             return l;
         }},
    };
    return vias;
}

}  // namespace

TEST(JournalAjeno, OnlyTheFilesOwnJournalIsAppliedAndAnyOtherIsSetAsideUntouched) {
    const Escena& e = LaEscena();
    // The scene: the cut save left the file torn, neither old nor new.
    ASSERT_NE(e.dejado, e.antes);
    ASSERT_NE(e.dejado, e.despues);
    // TESVAR_FUZZ_SEEDS=<folder> writes the table's journals as seeds of fuzz_journal.
    const char* semillas = std::getenv("TESVAR_FUZZ_SEEDS");
    for (const Fila& f : Filas()) {
        SCOPED_TRACE(f.nombre);
        const auto archivo = f.archivo(e);
        const auto diario = f.diario(e);
        if (semillas) Escribe(fs::path(semillas) / f.nombre, diario);
        const auto esperado = f.resultado == Aplica ? e.antes : archivo;
        const auto veredicto = sfs::JudgeJournal(diario, &archivo);
        EXPECT_EQ(veredicto.kind, f.resultado == Aplica   ? sfs::JournalVerdict::Hot
                                  : f.resultado == Aparta ? sfs::JournalVerdict::Foreign
                                                          : sfs::JournalVerdict::None)
            << veredicto.why;
        for (const Via& via : Vias()) {
            SCOPED_TRACE(via.nombre);
            TempDir dir;
            const fs::path file = dir / "FA0001.dat";
            Escribe(file, archivo);
            Escribe(sfs::JournalPath(file), diario);
            const Lectura l = via.lee(file);
            EXPECT_TRUE(l.bytes == esperado);
            EXPECT_EQ(!l.aviso.empty(), f.resultado == Aparta) << l.aviso;
            EXPECT_LE(fs::file_size(file), std::max(archivo.size(), e.antes.size())) << "the file grew";
            if (!l.escribe) {
                EXPECT_TRUE(FileBytes(file) == archivo);
                EXPECT_TRUE(FileBytes(sfs::JournalPath(file)) == diario);
                continue;
            }
            EXPECT_TRUE(FileBytes(file) == esperado);
            EXPECT_EQ(fs::exists(sfs::ForeignJournalPath(file)), f.resultado == Aparta);
            if (f.resultado == Aparta) {
                EXPECT_TRUE(FileBytes(sfs::ForeignJournalPath(file)) == diario);
                EXPECT_FALSE(fs::exists(sfs::JournalPath(file)));
            }
            EXPECT_FALSE(sfs::ReadHotJournal(file));
        }
        if (f.resultado == Aplica) {
            auto fs = NewContainer();
            fs->LoadFromBytes(esperado);
            EXPECT_TRUE(CheckContainer(*fs).empty());
        }
    }
}

namespace {

// The bytes of every file below a folder, links as links: what must stay
// as it is outside the exam's folder.
std::map<std::string, std::string> Contenido(const fs::path& carpeta) {
    std::map<std::string, std::string> c;
    for (const auto& e : fs::recursive_directory_iterator(carpeta)) {
        const auto nombre = fs::relative(e.path(), carpeta).string();
        if (e.is_symlink())
            c[nombre] = "-> " + fs::read_symlink(e.path()).string();
        else if (e.is_regular_file())
            c[nombre] = ReadFileBytes(e.path());
        else
            c[nombre] = "(folder)";
    }
    return c;
}

struct Camino {
    const char* nombre;
    std::function<std::vector<uint8_t>(const Escena&)> archivo;
    std::function<void(const fs::path& diario, const fs::path& fuera, const Escena&)> planta;
};

const std::vector<Camino>& Caminos() {
    using E = const Escena&;
    static const std::vector<Camino> caminos = {
        {"a symbolic link to a file outside the folder", [](E e) { return e.antes; },
         [](const fs::path& d, const fs::path& fuera, E) {
             WriteFileBytes(fuera / "notas.txt", "no se toca");
             fs::create_symlink(fuera / "notas.txt", d);
         }},
        {"a symbolic link to a missing file outside the folder", [](E e) { return e.antes; },
         [](const fs::path& d, const fs::path& fuera, E) { fs::create_symlink(fuera / "nuevo.txt", d); }},
        {"a symbolic link to the file's own hot journal kept outside", [](E e) { return e.despues; },
         [](const fs::path& d, const fs::path& fuera, E e) {
             Escribe(fuera / "diario", e.diario);
             fs::create_symlink(fuera / "diario", d);
         }},
        {"a folder", [](E e) { return e.antes; },
         [](const fs::path& d, const fs::path&, E) {
             fs::create_directory(d);
             WriteFileBytes(d / "dentro.txt", "x");
         }},
        {"a FIFO", [](E e) { return e.antes; },
         [](const fs::path& d, const fs::path&, E) { ASSERT_EQ(::mkfifo(d.c_str(), 0644), 0); }},
    };
    return caminos;
}

}  // namespace

TEST(JournalAjeno, AJournalNameThatIsNotAPlainFileIsNeverFollowedReadOrWrittenThrough) {
    const Escena& e = LaEscena();
    for (const Camino& c : Caminos()) {
        for (const bool herramienta : {true, false}) {
            SCOPED_TRACE(std::string(c.nombre) + (herramienta ? ", tesvar-tool" : ", the player"));
            TempDir dir, fuera;
            const fs::path file = dir / "FA0001.dat";
            const auto archivo = c.archivo(e);
            Escribe(file, archivo);
            c.planta(sfs::JournalPath(file), fuera.path(), e);
            const auto afuera = Contenido(fuera.path());
            if (herramienta) {
                std::string aviso;
                EXPECT_TRUE(sfs::ReadRolledBack(file, &aviso) == archivo);
                EXPECT_NE(aviso.find("set aside"), std::string::npos) << aviso;
            } else {
                auto fs = NewContainer();
                fs->SetExclusive(true);
                fs->OpenFile(file);
                EXPECT_TRUE(Image(*fs) == archivo);
                EXPECT_NE(fs->JournalWarning().find("set aside"), std::string::npos) << fs->JournalWarning();
                Store(*fs, "R2.xml", journalfixture::Texto(9000, 77));
                fs->CommitToFile(file);
                EXPECT_TRUE(fs->LastCommitJournaled());
                EXPECT_TRUE(FileBytes(file) == Image(*fs));
                EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(sfs::JournalPath(file))));
            }
            EXPECT_TRUE(fs::exists(fs::symlink_status(sfs::ForeignJournalPath(file))));
            EXPECT_EQ(Contenido(fuera.path()), afuera);
        }
    }
}

namespace {

// Permissions bind root only once it gives up its rights: the guarded code
// runs with those of "nobody".
class ComoNadie {
public:
    ComoNadie() {
        if (::geteuid() != 0) return;
        activo_ = ::setegid(65534) == 0 && ::seteuid(65534) == 0;
    }
    ~ComoNadie() {
        if (activo_) {
            (void)!::seteuid(0);
            (void)!::setegid(0);
        }
    }
    ComoNadie(const ComoNadie&) = delete;
    ComoNadie& operator=(const ComoNadie&) = delete;

private:
    bool activo_ = false;
};

}  // namespace

TEST(JournalSoloLectura, AJournalThatMayNotBeWrittenKeepsNoExamineeOutAndIsReplaced) {
    const Escena& e = LaEscena();
    struct Caso {
        const char* nombre;
        std::vector<uint8_t> archivo, diario, esperado;
    };
    auto invalidado = e.diario;
    std::fill(invalidado.begin(), invalidado.begin() + 8, 0);
    const std::vector<Caso> casos = {
        {"not hot (invalidated)", e.despues, invalidado, e.despues},
        {"hot", e.dejado, e.diario, e.antes},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        TempDir dir;
        const fs::path file = dir / "FA0001.dat";
        Escribe(file, c.archivo);
        Escribe(sfs::JournalPath(file), c.diario);
        fs::permissions(dir.path(), fs::perms::all);
        fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                                  fs::perms::group_write | fs::perms::others_read | fs::perms::others_write);
        fs::permissions(sfs::JournalPath(file), fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
        {
            ComoNadie nadie;
            errno = 0;
            const int rw = ::open(sfs::JournalPath(file).c_str(), O_RDWR);
            if (rw >= 0) ::close(rw);
            ASSERT_LT(rw, 0) << "the journal must not be writable here";
            auto fs = NewContainer();
            fs->SetExclusive(true);
            ASSERT_NO_THROW(fs->OpenFile(file));
            EXPECT_TRUE(Image(*fs) == c.esperado);
            EXPECT_EQ(fs->JournalWarning(), "");
            Store(*fs, "R2.xml", journalfixture::Texto(9000, 78));
            ASSERT_NO_THROW(fs->CommitToFile(file));
            EXPECT_TRUE(fs->LastCommitJournaled());
            EXPECT_TRUE(FileBytes(file) == Image(*fs));
        }
        EXPECT_FALSE(sfs::ReadHotJournal(file));
        EXPECT_FALSE(fs::exists(sfs::ForeignJournalPath(file)));
    }
}

namespace {

// A player's container bound to its state file and holding it locked,
// after a first save of the whole file and a journaled one.
std::unique_ptr<TSingleFileSystem> Jugador(const fs::path& file) {
    auto fs = journalfixture::Paquete();
    fs->SetExclusive(true);
    fs->CommitToFile(file);
    Store(*fs, "R1.xml", journalfixture::Texto(7000, 1));
    fs->CommitToFile(file);
    return fs;
}

bool EsElArchivo(int fd, ino_t ino) {
    struct stat st {};
    return ::fstat(fd, &st) == 0 && st.st_ino == ino;
}

}  // namespace

// A clean-up script deletes the journal (or puts a link in its place) while
// the player runs, and then the player is killed in the middle of a save's
// pages: the journal that rolls the save back must be there, by its name.
TEST(JournalQuitado, AJournalRemovedWhileThePlayerRunsIsMadeAgainBeforeAnyPageIsWritten) {
    struct Caso {
        const char* nombre;
        std::function<void(const fs::path& diario, const fs::path& fuera)> antesDelGuardado;
        bool duranteElFlush;  // removed while its bytes go to disk
    };
    const std::vector<Caso> casos = {
        {"deleted before the save", [](const fs::path& d, const fs::path&) { fs::remove(d); }, false},
        {"replaced by a link to a file outside",
         [](const fs::path& d, const fs::path& fuera) {
             fs::remove(d);
             WriteFileBytes(fuera / "x.txt", "no se toca");
             fs::create_symlink(fuera / "x.txt", d);
         },
         false},
        {"deleted while its bytes were flushed", nullptr, true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        TempDir dir, fuera;
        const fs::path file = dir / "FA0001.dat";
        auto fs = Jugador(file);
        ASSERT_TRUE(fs->LastCommitJournaled());
        const auto antes = Image(*fs);
        struct stat st {};
        ASSERT_EQ(::stat(file.c_str(), &st), 0);
        const ino_t ino = st.st_ino;
        if (c.antesDelGuardado) c.antesDelGuardado(sfs::JournalPath(file), fuera.path());
        const auto afuera = Contenido(fuera.path());

        bool quitar = c.duranteElFlush;
        sfs::JournalIO io;
        io.pwrite = [&](int fd, const void* data, std::size_t size, uint64_t offset) -> long {
            if (EsElArchivo(fd, ino)) {  // the kill, in the first write of pages
                (void)!::pwrite(fd, data, (size / 2) & ~std::size_t{511}, static_cast<off_t>(offset));
                errno = EIO;
                return -1;
            }
            return ::pwrite(fd, data, size, static_cast<off_t>(offset));
        };
        io.sync = [&](int fd) {
            if (quitar && !EsElArchivo(fd, ino)) {
                quitar = false;
                ::unlink(sfs::JournalPath(file).c_str());
            }
            return ::fdatasync(fd);
        };
        fs->SetJournalIO(io);
        Store(*fs, "R5.xml", journalfixture::Texto(20000, 5));
        Store(*fs, "Reactivos.cfg", "R1.xml|1|x|S|0|1||0.5\r\n");
        EXPECT_THROW(fs->CommitToFile(file), durable::FileError);

        // The crash: the next start finds what is on disk now.
        TempDir despues;
        const fs::path copia = despues / "FA0001.dat";
        fs::copy_file(file, copia);
        ASSERT_TRUE(fs::is_regular_file(fs::symlink_status(sfs::JournalPath(file))));
        fs::copy_file(sfs::JournalPath(file), sfs::JournalPath(copia));
        EXPECT_TRUE(Reopened(copia) == antes);
        EXPECT_EQ(Contenido(fuera.path()), afuera);
    }
}

// tesvar-tool reads the file while its player is in the middle of a save
// (held up in the flush after its pages): nothing on disk may change under
// the player, and the tool sees the last complete save.
TEST(JournalJugador, AToolReadDuringASaveTouchesNothingAndGivesTheLastCompleteSave) {
    TempDir dir;
    const fs::path file = dir / "FA0001.dat";
    auto fs = Jugador(file);
    const auto antes = Image(*fs);
    Store(*fs, "R5.xml", journalfixture::Texto(20000, 5));
    const auto despues = Image(*fs);

    std::promise<void> enElFlush, sigue;
    std::shared_future<void> sigueF = sigue.get_future().share();
    int flushes = 0;
    sfs::JournalIO io;
    io.sync = [&](int fd) {
        if (++flushes == 2) {  // the file's, after its pages
            enElFlush.set_value();
            sigueF.wait();
        }
        return ::fdatasync(fd);
    };
    fs->SetJournalIO(io);
    std::thread guardado([&] { fs->CommitToFile(file); });
    enElFlush.get_future().wait();

    const auto archivo = FileBytes(file), diario = FileBytes(sfs::JournalPath(file));
    EXPECT_EQ(sfs::JudgeJournal(diario, &archivo).kind, sfs::JournalVerdict::Hot);
    std::string aviso;
    EXPECT_TRUE(sfs::ReadRolledBack(file, &aviso) == antes);
    EXPECT_NE(aviso.find("open in a player"), std::string::npos) << aviso;
    EXPECT_THROW(sfs::RollBackJournal(file), sfs::FileLockedError);
    EXPECT_TRUE(FileBytes(file) == archivo);
    EXPECT_TRUE(FileBytes(sfs::JournalPath(file)) == diario);
    sigue.set_value();
    guardado.join();

    EXPECT_TRUE(FileBytes(file) == despues);
    EXPECT_TRUE(sfs::ReadRolledBack(file, &aviso) == despues);
    EXPECT_NE(aviso.find("open in a player"), std::string::npos) << aviso;
    fs.reset();
    EXPECT_TRUE(sfs::ReadRolledBack(file, &aviso) == despues);
    EXPECT_EQ(aviso, "");
}

TEST(JournalJugador, AFileItsPlayerHoldsIsNeitherBoundNorRolledBackByAnother) {
    TempDir dir;
    const fs::path file = dir / "FA0001.dat";
    auto jugador = Jugador(file);
    const auto guardado = Image(*jugador);

    auto segundo = NewContainer();
    segundo->SetExclusive(true, std::chrono::milliseconds(100));
    EXPECT_THROW(segundo->OpenFile(file), sfs::FileLockedError);
    EXPECT_THROW(sfs::RollBackJournal(file), sfs::FileLockedError);
    // Without exclusive use it is read as its player saved it, and saving
    // over it is refused.
    auto lector = NewContainer();
    lector->OpenFile(file);
    EXPECT_TRUE(Image(*lector) == guardado);
    EXPECT_NE(lector->JournalWarning().find("open in a player"), std::string::npos);
    Store(*lector, "R1.xml", "otro");
    EXPECT_THROW(lector->CommitToFile(file), sfs::FileLockedError);
    EXPECT_TRUE(FileBytes(file) == guardado);

    jugador.reset();
    EXPECT_NO_THROW(segundo->OpenFile(file));
}

// A whole-file save renames a new file over the old one: the lock must be on
// the new file before it takes the name, or a second window could slip in.
TEST(JournalJugador, TheLockPassesToTheNewFileOfAWholeSaveWithoutAGap) {
    TempDir dir;
    const fs::path file = dir / "FA0001.dat";
    auto fs = Jugador(file);
    std::atomic<bool> fin{false};
    std::atomic<int> huecos{0}, intentos{0};
    std::thread intruso([&] {
        while (!fin) {
            const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
            if (fd < 0) continue;
            ++intentos;
            struct stat abierto {}, nombre {};
            if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::fstat(fd, &abierto) == 0 &&
                ::stat(file.c_str(), &nombre) == 0 && abierto.st_ino == nombre.st_ino)
                ++huecos;
            ::close(fd);
        }
    });
    for (int vuelta = 0; vuelta < 40; ++vuelta) {
        // A fresh image is written whole.
        fs->LoadFromBytes(Image(*fs));
        Store(*fs, "R1.xml", journalfixture::Texto(7000, static_cast<uint32_t>(vuelta)));
        fs->CommitToFile(file);
        ASSERT_FALSE(fs->LastCommitJournaled());
    }
    fin = true;
    intruso.join();
    EXPECT_GT(intentos.load(), 0);
    EXPECT_EQ(huecos.load(), 0);
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    EXPECT_NE(::flock(fd, LOCK_EX | LOCK_NB), 0);
    ::close(fd);
}
