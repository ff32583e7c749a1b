#include "BloqueoExclusivo.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#endif

#ifdef _WIN32

BloqueoExclusivo::BloqueoExclusivo(const std::filesystem::path& archivo) {
    // No sharing at all: a second open of the file fails while this handle
    // lives. A reparse point (a link) is opened as itself, never followed.
    HANDLE h = CreateFileW(archivo.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_ALWAYS,
                           FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        ocupado_ = GetLastError() == ERROR_SHARING_VIOLATION;
        return;
    }
    handle_ = h;
    tomado_ = true;
}

BloqueoExclusivo::~BloqueoExclusivo() {
    if (handle_) CloseHandle(static_cast<HANDLE>(handle_));
}

#else

BloqueoExclusivo::BloqueoExclusivo(const std::filesystem::path& archivo) {
    constexpr int kSinSeguir = O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC;
    for (int intento = 0; intento < 8; ++intento) {
        int fd = ::open(archivo.c_str(), O_RDWR | O_CREAT | kSinSeguir, 0644);
        // flock needs no right to write: a lock file that may only be read
        // (or is immutable) still locks.
        if (fd < 0 && (errno == EACCES || errno == EPERM || errno == EROFS))
            fd = ::open(archivo.c_str(), O_RDONLY | kSinSeguir);
        if (fd < 0) return;
        struct stat abierto {};
        if (::fstat(fd, &abierto) != 0 || !S_ISREG(abierto.st_mode)) {
            ::close(fd);
            return;
        }
        // flock belongs to the open file description: two opens in one
        // process exclude each other as two processes do.
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            ocupado_ = errno == EWOULDBLOCK;
            ::close(fd);
            return;
        }
        // A lock on a file deleted or replaced meanwhile guards nothing: the
        // name must still lead to the locked file.
        struct stat porNombre {};
        if (::lstat(archivo.c_str(), &porNombre) == 0 && porNombre.st_dev == abierto.st_dev &&
            porNombre.st_ino == abierto.st_ino) {
            fd_ = fd;
            tomado_ = true;
            return;
        }
        ::close(fd);
    }
}

BloqueoExclusivo::~BloqueoExclusivo() {
    if (fd_ >= 0) ::close(fd_);
}

#endif
