// An exclusive lock on a file, held for as long as the object lives. The
// operating system holds it on an open handle, so a crash or a kill of the
// holder releases it at once: it can never be left stuck. A second holder,
// in this process or another, is refused instead of waiting.
//
// Only a lock another holder has means "in use" (Ocupado). A lock file that
// cannot be had at all (a folder or a symbolic link in its place, one that
// may not be opened) is neither taken nor in use: whoever relies on it needs
// another lock as well. A symbolic link is never followed, so the lock
// never creates or touches a file outside its folder.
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
    // Another holder has the lock.
    bool Ocupado() const { return ocupado_; }

private:
#ifdef _WIN32
    void* handle_ = nullptr;
#else
    int fd_ = -1;
#endif
    bool tomado_ = false;
    bool ocupado_ = false;
};
