// A small examinee's state file and the journals its saves leave, made the
// same way every time (no password, a fixed clock): the file beside which
// fuzz_journal judges journals, and the scene of the journal tests' table of
// hostile journals, whose journals are fuzz_journal's seeds.
#pragma once

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "SfsJournal.h"
#include "TSFSFileStream.h"
#include "TSingleFileSystem.h"

namespace journalfixture {

struct Escena {
    std::vector<uint8_t> antes;       // the file before the save that was cut short
    std::vector<uint8_t> despues;     // what that save was writing
    std::vector<uint8_t> dejado;      // the file as it was left: cut in the middle of its pages
    std::vector<uint8_t> diario;      // the hot journal it left
    std::vector<uint8_t> respaldo;    // a copy of the file taken two saves earlier
    std::vector<uint8_t> otro;        // another examinee's file from the same package, as its save left it
    std::vector<uint8_t> diarioOtro;  // the hot journal of that save
};

inline std::string Texto(std::size_t n, uint32_t semilla) {
    std::string s(n, '\0');
    uint32_t x = semilla * 2654435761u + 1;
    for (auto& c : s) {
        x = x * 1103515245u + 12345u;
        c = "abcdefgh ij\n<>"[(x >> 16) % 14];
    }
    return s;
}

inline void Guarda(TSingleFileSystem& fs, const std::string& nombre, const std::string& contenido) {
    TMemoryStream fuente(contenido);
    TSFSFileStream(fs, nombre, fmSFSCreate).LoadFromStream(fuente);
}

inline std::vector<uint8_t> Lee(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary | std::ios::ate);
    if (!in) return {};
    std::vector<uint8_t> bytes(static_cast<std::size_t>(in.tellg()));
    in.seekg(0);
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return bytes;
}

// The exam package as every examinee's file starts.
inline std::unique_ptr<TSingleFileSystem> Paquete() {
    auto fs = std::make_unique<TSingleFileSystem>();
    fs->SetClock([] { return 133000000000000000ull; });
    std::string tabla;
    for (int n = 1; n <= 6; ++n) {
        const std::string nombre = "R" + std::to_string(n) + ".xml";
        tabla += nombre + "|1|x|S|0|0||\r\n";
        Guarda(*fs, nombre, Texto(3000 + 1000 * static_cast<std::size_t>(n), static_cast<uint32_t>(n)));
    }
    Guarda(*fs, "Reactivos.cfg", tabla);
    return fs;
}

// Writes that fail at write number `falla` (counted from 1 over the
// journal's and the file's writes) after writing the first half of their
// bytes, cut at a sector as a disk cuts a write.
inline sfs::JournalIO CortaEnLaEscritura(int falla) {
    auto cuenta = std::make_shared<int>(0);
    sfs::JournalIO io;
    io.pwrite = [cuenta, falla](int fd, const void* data, std::size_t size, uint64_t offset) -> long {
        if (++*cuenta == falla) {
            (void)!::pwrite(fd, data, (size / 2) & ~std::size_t{511}, static_cast<off_t>(offset));
            errno = EIO;
            return -1;
        }
        return ::pwrite(fd, data, size, static_cast<off_t>(offset));
    };
    io.sync = [](int) { return 0; };  // the scene is not about power cuts
    return io;
}

// One examinee's run: answers saved, then a save cut in its pages.
// `respaldo` gets the file as it was two saves before the cut.
inline void Examinado(const std::filesystem::path& archivo, uint32_t semilla, std::vector<uint8_t>* respaldo,
                      std::vector<uint8_t>* antes, std::vector<uint8_t>* despues, std::vector<uint8_t>& dejado,
                      std::vector<uint8_t>& diario) {
    auto fs = Paquete();
    fs->SetJournalIO(CortaEnLaEscritura(0));
    fs->CommitToFile(archivo);
    for (int vuelta = 1; vuelta <= 3; ++vuelta) {
        if (vuelta == 2 && respaldo) *respaldo = Lee(archivo);
        Guarda(*fs, "R" + std::to_string(vuelta) + ".xml", Texto(2500 + 700 * vuelta, semilla + vuelta));
        fs->CommitToFile(archivo);
    }
    if (antes) *antes = Lee(archivo);
    // The cut save touches a document, the item table and a new entry, so
    // that several runs of blocks change and the image grows.
    Guarda(*fs, "R5.xml", Texto(14000, semilla + 50));
    Guarda(*fs, "Reactivos.cfg", "R1.xml|1|x|S|0|1||0.5\r\n" + Texto(200, semilla));
    Guarda(*fs, "extra\\R9.xml", Texto(6000, semilla + 9));
    if (despues) *despues = std::vector<uint8_t>(fs->ImageBytes().begin(), fs->ImageBytes().end());
    fs->SetJournalIO(CortaEnLaEscritura(3));  // the journal, one run of pages, then half of the next
    try {
        fs->CommitToFile(archivo);
    } catch (const durable::FileError&) {
    }
    dejado = Lee(archivo);
    diario = Lee(sfs::JournalPath(archivo));
}

inline Escena Construye() {
    std::random_device rd;
    const auto carpeta = std::filesystem::temp_directory_path() /
                         ("tesvar-journal-fixture-" + std::to_string(rd()) + std::to_string(rd()));
    std::filesystem::create_directories(carpeta);
    Escena e;
    Examinado(carpeta / "FA0001.dat", 100, &e.respaldo, &e.antes, &e.despues, e.dejado, e.diario);
    Examinado(carpeta / "FA0002.dat", 200, nullptr, nullptr, nullptr, e.otro, e.diarioOtro);
    std::error_code ec;
    std::filesystem::remove_all(carpeta, ec);
    return e;
}

}  // namespace journalfixture
