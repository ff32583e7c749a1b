// Container images from outside: loading, listing and reading every entry,
// then one write and a reload of the result. Any input must end in a clean
// result or an ESFSError, never a crash, a hang or an unbounded allocation.
#include "TSFSFileStream.h"
#include "TSingleFileSystem.h"

#include <cstdint>
#include <vector>

namespace {

class NoAnswer : public IPasswordQuery {
public:
    bool QueryPassword(const std::string&, const std::string&, std::string&) override { return false; }
};

void ReadEverything(TSingleFileSystem& fs) {
    const auto& dir = fs.Directory();
    int64_t budget = 64 << 20;  // logical bytes read per input
    std::vector<char> buffer(1 << 16);
    for (int32_t slot = 0; slot < dir.SlotCount() && budget > 0; ++slot) {
        const sfs::DirEntry& e = dir.Item(slot);
        if (e.deleted || e.IsFolder()) continue;
        std::string path = e.name;
        for (int32_t parent = e.parent, depth = 0; parent >= 0 && parent < dir.SlotCount() && depth < 64; ++depth) {
            path = dir.Item(parent).name + "\\" + path;
            parent = dir.Item(parent).parent;
        }
        try {
            TSFSFileStream s(fs, path, fmSFSOpenRead, kSFSDefaultCompression, "pw");
            int64_t n;
            while (budget > 0 && (n = s.Read(buffer.data(), static_cast<int64_t>(buffer.size()))) > 0) budget -= n;
        } catch (const ESFSError&) {
        }
    }
    TSearchRec rec;
    for (int rc = fs.FindFirst("*.*", 0x3F, rec); rc == 0; rc = fs.FindNext(rec)) {
    }
    fs.FindClose(rec);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    // The first byte chooses the password the image is opened with.
    const std::string password = data[0] & 1 ? "pw" : "";
    NoAnswer noAnswer;
    TSingleFileSystem fs(password);
    fs.SetPasswordQuery(&noAnswer);
    try {
        fs.LoadFromBytes(std::vector<uint8_t>(data + 1, data + size));
    } catch (const ESFSError&) {
        return 0;
    }
    ReadEverything(fs);
    if (data[0] & 2) {
        try {
            TSFSFileStream s(fs, "fuzz\\new.txt", fmSFSCreate, data[0] >> 4 == 1 ? 1 : 0);
            const std::string text(5000, 'x');
            s.WriteBuffer(text.data(), static_cast<int64_t>(text.size()));
        } catch (const ESFSError&) {
        }
        try {
            TSingleFileSystem again(password);
            again.LoadFromBytes(std::vector<uint8_t>(fs.ImageBytes().begin(), fs.ImageBytes().end()));
            ReadEverything(again);
        } catch (const ESFSError&) {
        }
    }
    return 0;
}
