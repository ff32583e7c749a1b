#include "BloqueoExclusivo.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#endif

#ifdef _WIN32

BloqueoExclusivo::BloqueoExclusivo(const std::filesystem::path& archivo) {
    // No sharing at all: a second open of the file fails while this handle lives.
    HANDLE h = CreateFileW(archivo.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_ALWAYS,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) return;
    handle_ = h;
    tomado_ = true;
}

BloqueoExclusivo::~BloqueoExclusivo() {
    if (handle_) CloseHandle(static_cast<HANDLE>(handle_));
}

#else

BloqueoExclusivo::BloqueoExclusivo(const std::filesystem::path& archivo) {
    fd_ = ::open(archivo.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd_ < 0) return;
    // flock belongs to the open file description: two opens in one process
    // exclude each other as two processes do.
    tomado_ = ::flock(fd_, LOCK_EX | LOCK_NB) == 0;
}

BloqueoExclusivo::~BloqueoExclusivo() {
    if (fd_ >= 0) ::close(fd_);
}

#endif
