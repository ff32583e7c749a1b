// Journals from outside, beside a small state file (journal_fixture.h):
// judged in memory against the file as a save cut short left it, as it was
// before and after that save, a backup of it and another examinee's file;
// then rolled back on disk beside the file as it was left. Any input must
// end in a rollback that restores only what the journal holds, or in no
// change at all: never a crash, a hang, an unbounded allocation or a file
// grown past what the file and the journal hold; and the disk must end as
// the judgement in memory says.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <span>
#include <string>
#include <vector>

#include "journal_fixture.h"

namespace {

namespace fs = std::filesystem;

const journalfixture::Escena& LaEscena() {
    static const journalfixture::Escena e = journalfixture::Construye();
    return e;
}

// A folder of its own for the rollbacks on disk, in memory when the system
// has one.
class Carpeta {
public:
    Carpeta() {
        std::random_device rd;
        const fs::path base = fs::is_directory("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
        path_ = base / ("tesvar-fuzz-journal-" + std::to_string(rd()) + std::to_string(rd()));
        fs::create_directories(path_);
    }
    ~Carpeta() {
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

void Escribe(const fs::path& p, std::span<const uint8_t> bytes) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

void Falla(bool falla) {
    if (falla) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto& e = LaEscena();
    const std::span<const uint8_t> diario(data, size);
    for (const auto* archivo : {&e.dejado, &e.antes, &e.despues, &e.respaldo, &e.otro}) {
        const auto v = sfs::JudgeJournal(diario, archivo);
        Falla(v.kind == sfs::JournalVerdict::Foreign && v.why.empty());
        if (v.kind != sfs::JournalVerdict::Hot) continue;
        Falla(v.journal->originalSize > archivo->size() + size);
        auto imagen = *archivo;
        sfs::ApplyJournal(*v.journal, imagen);
        Falla(imagen.size() != v.journal->originalSize);
    }

    static Carpeta carpeta;
    const fs::path file = carpeta.path() / "FA0001.dat";
    Escribe(file, e.dejado);
    Escribe(sfs::JournalPath(file), diario);
    sfs::JournalIO sinFlush;
    sinFlush.sync = [](int) { return 0; };
    std::string aviso;
    const bool aplicado = sfs::RollBackJournal(file, sinFlush, &aviso);

    const auto v = sfs::JudgeJournal(diario, &e.dejado);
    auto esperado = e.dejado;
    if (v.kind == sfs::JournalVerdict::Hot) sfs::ApplyJournal(*v.journal, esperado);
    Falla(aplicado != (v.kind == sfs::JournalVerdict::Hot));
    Falla(journalfixture::Lee(file) != esperado);
    Falla(fs::exists(sfs::ForeignJournalPath(file)) != (v.kind == sfs::JournalVerdict::Foreign));
    Falla(aviso.empty() != (v.kind != sfs::JournalVerdict::Foreign));
    Falla(aplicado && sfs::ReadHotJournal(file).has_value());
    std::error_code ec;
    fs::remove(sfs::JournalPath(file), ec);
    fs::remove(sfs::ForeignJournalPath(file), ec);
    return 0;
}
