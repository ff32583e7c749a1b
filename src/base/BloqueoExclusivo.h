// An exclusive lock on a file, held for as long as the object lives. The
// operating system holds it on an open handle, so a crash or a kill of the
// holder releases it at once: it can never be left stuck. A second holder,
// in this process or another, is refused instead of waiting.
#pragma once

#include <filesystem>

class BloqueoExclusivo {
public:
    // Creates the file when missing (it stays, empty, after the lock ends).
    explicit BloqueoExclusivo(const std::filesystem::path& archivo);
    ~BloqueoExclusivo();
    BloqueoExclusivo(const BloqueoExclusivo&) = delete;
    BloqueoExclusivo& operator=(const BloqueoExclusivo&) = delete;

    bool Tomado() const { return tomado_; }

private:
#ifdef _WIN32
    void* handle_ = nullptr;
#else
    int fd_ = -1;
#endif
    bool tomado_ = false;
};
