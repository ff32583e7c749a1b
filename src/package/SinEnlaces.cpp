#include "SinEnlaces.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <random>
#include <vector>

namespace sinenlaces {

namespace {

namespace fs = std::filesystem;

std::string Razon(int error) { return std::strerror(error); }

// A descriptor that closes itself.
class Fd {
public:
    explicit Fd(int fd = -1) : fd_(fd) {}
    ~Fd() {
        if (fd_ >= 0) ::close(fd_);
    }
    Fd(Fd&& otro) noexcept : fd_(otro.fd_) { otro.fd_ = -1; }
    Fd& operator=(Fd&& otro) noexcept {
        std::swap(fd_, otro.fd_);
        return *this;
    }
    int get() const { return fd_; }
    explicit operator bool() const { return fd_ >= 0; }

private:
    int fd_;
};

constexpr int kCarpeta = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;
// O_NONBLOCK: a pipe planted under a media name must not hang the exam at
// open; it is refused by its type right after.
constexpr int kLectura = O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK;

// The parts of a relative path, or none when one of them would leave the
// folder or the path is not relative.
std::optional<std::vector<std::string>> Partes(const fs::path& relativo) {
    if (relativo.empty() || relativo.is_absolute() || relativo.has_root_name()) return std::nullopt;
    std::vector<std::string> partes;
    for (const auto& p : relativo) {
        const std::string s = p.string();
        if (s.empty() || s == ".") continue;
        if (s == "..") return std::nullopt;
        partes.push_back(s);
    }
    if (partes.empty()) return std::nullopt;
    return partes;
}

// The folder `carpeta` itself, not through a link.
Fd AbreRaiz(const fs::path& carpeta) { return Fd(::open(carpeta.c_str(), kCarpeta)); }

// Walks the folders of `partes` (all but the last) from `raiz`; none when a
// part is missing, is not a folder or is a link.
Fd Desciende(Fd raiz, const std::vector<std::string>& partes) {
    Fd actual = std::move(raiz);
    for (std::size_t i = 0; actual && i + 1 < partes.size(); ++i)
        actual = Fd(::openat(actual.get(), partes[i].c_str(), kCarpeta));
    return actual;
}

std::string LeeTodo(int fd, const fs::path& ruta) {
    struct stat st {};
    if (::fstat(fd, &st) != 0) throw Error("cannot read " + ruta.string() + ": " + Razon(errno));
    // Back to blocking reads: a regular file never blocks, and the flag is
    // only there to keep the open itself from waiting on a pipe.
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    std::string bytes;
    bytes.reserve(static_cast<std::size_t>(st.st_size));
    char buffer[64 * 1024];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR) continue;
            throw Error("cannot read " + ruta.string() + ": " + Razon(errno));
        }
        if (n == 0) break;
        bytes.append(buffer, static_cast<std::size_t>(n));
    }
    return bytes;
}

// The content of the regular file opened at (dir, nombre) without following
// a link there; none when it is not one.
std::optional<std::string> LeeRegular(int dir, const char* nombre, const fs::path& ruta) {
    Fd fd(::openat(dir, nombre, kLectura));
    if (!fd) {
        if (errno == ENOENT || errno == ELOOP || errno == ENOTDIR || errno == ENXIO || errno == EISDIR)
            return std::nullopt;
        throw Error("cannot open " + ruta.string() + ": " + Razon(errno));
    }
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
    return LeeTodo(fd.get(), ruta);
}

// The folder `nombre` inside `dir`, made when missing; a link (or anything
// else that is not a folder) under that name is removed first, itself.
Fd CarpetaParaEscribir(int dir, const std::string& nombre, const fs::path& ruta) {
    Fd fd(::openat(dir, nombre.c_str(), kCarpeta));
    if (fd) return fd;
    struct stat st {};
    if (::fstatat(dir, nombre.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0) {
        if (!S_ISLNK(st.st_mode))
            throw Error("cannot use folder " + ruta.string() + ": something else has its name");
        if (::unlinkat(dir, nombre.c_str(), 0) != 0)
            throw Error("cannot remove the link " + ruta.string() + ": " + Razon(errno));
    }
    if (::mkdirat(dir, nombre.c_str(), 0777) != 0 && errno != EEXIST)
        throw Error("cannot make folder " + ruta.string() + ": " + Razon(errno));
    fd = Fd(::openat(dir, nombre.c_str(), kCarpeta));
    if (!fd) throw Error("cannot open folder " + ruta.string() + ": " + Razon(errno));
    return fd;
}

// The folder itself; a link in its place is replaced by a new folder.
Fd RaizParaEscribir(const fs::path& carpeta) {
    Fd fd = AbreRaiz(carpeta);
    if (fd) return fd;
    const fs::path padre = carpeta.parent_path().empty() ? fs::path(".") : carpeta.parent_path();
    Fd arriba(::open(padre.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!arriba) throw Error("cannot open folder " + padre.string() + ": " + Razon(errno));
    return CarpetaParaEscribir(arriba.get(), carpeta.filename().string(), carpeta);
}

std::string NumeroAlAzar() {
    static thread_local std::random_device rd;
    return std::to_string(rd());
}

void EscribeCompleto(int fd, std::string_view bytes, const fs::path& ruta) {
    const char* p = bytes.data();
    std::size_t resta = bytes.size();
    while (resta > 0) {
        const ssize_t n = ::write(fd, p, resta);
        if (n < 0) {
            if (errno == EINTR) continue;
            throw Error("cannot write " + ruta.string() + ": " + Razon(errno));
        }
        if (n == 0) throw Error("cannot write " + ruta.string() + ": nothing was written");
        p += n;
        resta -= static_cast<std::size_t>(n);
    }
}

}  // namespace

std::optional<std::string> Lee(const fs::path& ruta) { return LeeRegular(AT_FDCWD, ruta.c_str(), ruta); }

std::optional<std::string> LeeDentro(const fs::path& carpeta, const fs::path& ruta) {
    const fs::path relativo = ruta.lexically_normal().lexically_relative(carpeta.lexically_normal());
    const auto partes = Partes(relativo);
    if (!partes) return Lee(ruta);
    Fd dir = Desciende(AbreRaiz(carpeta), *partes);
    if (!dir) return std::nullopt;
    return LeeRegular(dir.get(), partes->back().c_str(), ruta);
}

std::optional<std::uint64_t> TamanoDentro(const fs::path& carpeta, const fs::path& relativo) {
    const auto partes = Partes(relativo);
    if (!partes) return std::nullopt;
    Fd dir = Desciende(AbreRaiz(carpeta), *partes);
    if (!dir) return std::nullopt;
    struct stat st {};
    if (::fstatat(dir.get(), partes->back().c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode))
        return std::nullopt;
    return static_cast<std::uint64_t>(st.st_size);
}

void EscribeDentro(const fs::path& carpeta, const fs::path& relativo, std::string_view bytes) {
    const fs::path destino = carpeta / relativo;
    const auto partes = Partes(relativo);
    if (!partes) throw Error("cannot write " + destino.string() + ": its path leaves the folder");
    Fd dir = RaizParaEscribir(carpeta);
    fs::path camino = carpeta;
    for (std::size_t i = 0; i + 1 < partes->size(); ++i) {
        camino /= (*partes)[i];
        dir = CarpetaParaEscribir(dir.get(), (*partes)[i], camino);
    }
    const std::string& nombre = partes->back();
    // A new name nothing has: O_EXCL refuses any file or link already there.
    std::string temporal;
    Fd fd;
    for (int intento = 0; intento < 100 && !fd; ++intento) {
        temporal = nombre + ".tmp-" + NumeroAlAzar();
        fd = Fd(::openat(dir.get(), temporal.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                         0666));
        if (!fd && errno != EEXIST)
            throw Error("cannot create a file beside " + destino.string() + ": " + Razon(errno));
    }
    if (!fd) throw Error("cannot create a file beside " + destino.string());
    try {
        EscribeCompleto(fd.get(), bytes, destino);
        if (::fsync(fd.get()) != 0) throw Error("cannot flush " + destino.string() + ": " + Razon(errno));
        fd = Fd();
        // The rename replaces whatever has the name, a link itself included.
        if (::renameat(dir.get(), temporal.c_str(), dir.get(), nombre.c_str()) != 0)
            throw Error("cannot replace " + destino.string() + ": " + Razon(errno));
    } catch (...) {
        ::unlinkat(dir.get(), temporal.c_str(), 0);
        throw;
    }
    ::fsync(dir.get());
}

bool AdmiteArchivoNuevo(const fs::path& carpeta, const std::string& nombre) {
    Fd dir(::open(carpeta.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!dir) return false;
    for (int intento = 0; intento < 100; ++intento) {
        const std::string prueba = intento == 0 ? nombre : nombre + "-" + NumeroAlAzar();
        Fd fd(
            ::openat(dir.get(), prueba.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
        if (fd) {
            fd = Fd();
            return ::unlinkat(dir.get(), prueba.c_str(), 0) == 0;
        }
        if (errno != EEXIST) return false;
    }
    return false;
}

bool CreaSiFalta(const fs::path& ruta, std::string_view contenido) {
    Fd fd(::open(ruta.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644));
    if (!fd) return errno == EEXIST;
    try {
        EscribeCompleto(fd.get(), contenido, ruta);
        ::fsync(fd.get());
    } catch (const Error&) {
        // The name is taken all the same: the mark is there, if short.
    }
    return true;
}

bool Existe(const fs::path& ruta) {
    struct stat st {};
    return ::lstat(ruta.c_str(), &st) == 0;
}

bool AbreParaEscribir(const fs::path& ruta) {
    Fd fd(::open(ruta.c_str(), O_RDWR | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK));
    if (!fd) return false;
    struct stat st {};
    return ::fstat(fd.get(), &st) == 0 && S_ISREG(st.st_mode);
}

}  // namespace sinenlaces
