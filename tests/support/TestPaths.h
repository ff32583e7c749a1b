// Small helpers shared by the test programs: where the sources and test data
// are, scratch folders that clean up after themselves, and running
// tesvar-tool as a separate process.
#pragma once

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <stdexcept>
#include <string>
#include <sys/wait.h>

namespace testsupport {

inline std::filesystem::path SourceDir() { return TESVAR_SOURCE_DIR; }
inline std::filesystem::path RepoTestData() { return SourceDir() / "tests" / "data"; }

// A fresh folder under the system temp folder, removed when the object dies.
class TempDir {
public:
    TempDir() {
        std::random_device rd;
        path_ = std::filesystem::temp_directory_path() /
                ("tesvar-test-" + std::to_string(rd()) + std::to_string(rd()));
        std::filesystem::create_directories(path_);
    }
    ~TempDir() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

private:
    std::filesystem::path path_;
};

inline std::string ReadFileBytes(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// A fixture file the test cannot do without. A missing or unreadable one
// throws, so the test fails naming the file instead of going on with no data.
inline std::string ReadFixture(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    if (!in) throw std::runtime_error("test fixture missing or unreadable: " + p.string());
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) throw std::runtime_error("test fixture unreadable: " + p.string());
    return bytes;
}

inline void WriteFileBytes(const std::filesystem::path& p, const std::string& bytes) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

struct ProcessResult {
    int exitCode = -1;
    std::string out;  // standard output
    std::string err;  // standard error
};

// Runs a shell command line; stdout and stderr are captured separately.
inline ProcessResult RunCommand(const std::string& commandLine) {
    TempDir tmp;
    const auto errFile = tmp / "stderr";
    const std::string full = commandLine + " 2>'" + errFile.string() + "'";
    ProcessResult r;
    FILE* pipe = popen(full.c_str(), "r");
    if (!pipe) return r;
    std::array<char, 4096> buf{};
    size_t n;
    while ((n = fread(buf.data(), 1, buf.size(), pipe)) > 0) r.out.append(buf.data(), n);
    const int status = pclose(pipe);
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    r.err = ReadFileBytes(errFile);
    return r;
}

#ifdef TESVAR_TOOL_PATH
// Runs tesvar-tool with the given (already shell-quoted) arguments.
inline ProcessResult RunTool(const std::string& args) {
    return RunCommand(std::string("'") + TESVAR_TOOL_PATH + "' " + args);
}
#endif

inline std::string Quote(const std::filesystem::path& p) { return "'" + p.string() + "'"; }

}  // namespace testsupport
