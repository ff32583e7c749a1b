// Container speed, side by side with raw AES-256 and memcpy over the same
// number of bytes in the same run:
//   - load a 20 MB enciphered image and read every entry;
//   - replace a 50 KB entry (raw and zlib) in a 10 MB image;
//   - save the whole image to a memory stream;
//   - an item switch as the package manager does it: replace a 50 KB entry
//     and save the image durably, against a plain durable write of as many
//     bytes.
#include <benchmark/benchmark.h>

#include <cryptopp/aes.h>
#include <cryptopp/modes.h>

#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <unistd.h>

#include "TSFSFileStream.h"
#include "TSingleFileSystem.h"

namespace {

// Deterministic per seed. Each step is a linear congruential update; every fourth byte (i % 4 ==
// 0) is the state's top byte and may take any value. The other three come from the 26-character
// XML snippet, and (x >> 16) % 26 stays within 0..25, so its terminating NUL is never picked and
// the data stays partly compressible.
std::string Bytes(size_t n, uint32_t seed) {
    std::string s(n, '\0');
    uint32_t x = seed * 2654435761u + 7;
    for (size_t i = 0; i < n; ++i) {
        x = x * 1103515245u + 12345u;
        s[i] = (i % 4) ? static_cast<char>("<item id='7'>texto</item>\n"[(x >> 16) % 26]) : static_cast<char>(x >> 24);
    }
    return s;
}

// Writes bytes as entry name through a create-mode stream; on an existing name the entry is
// replaced. compression is passed through unchanged (0 raw, 1 zlib in the benchmarks).
void Put(TSingleFileSystem& fs, const std::string& name, const std::string& bytes, int compression) {
    TSFSFileStream s(fs, name, fmSFSCreate, compression);
    TMemoryStream source(bytes);
    s.LoadFromStream(source);
}

// An enciphered image of about `megabytes` MB: 50 KB items.
std::vector<uint8_t> MakeImage(int megabytes, int compression) {
    // Creates megabytes × 20 entries of 50000 bytes, e.g. 20 → 400 entries named items\R0.xml …
    // items\R399.xml, each with its own seed, and returns a copy of the image bytes.
    TSingleFileSystem fs("exam password");
    for (int i = 0; i < megabytes * 20; ++i) Put(fs, "items\\R" + std::to_string(i) + ".xml", Bytes(50000, i), compression);
    return {fs.ImageBytes().begin(), fs.ImageBytes().end()};
}

// Built once and shared by the load, raw-decrypt and memcpy benchmarks so all three cover the same
// byte count.
const std::vector<uint8_t>& Image20() {
    static const std::vector<uint8_t> image = MakeImage(20, 0);
    return image;
}

// Each iteration starts from a new container, so loading and deciphering are timed along with the
// reads. FindFirst/FindNext return 0 while entries remain, and each entry is drained in 1 MiB
// reads until Read returns 0 or less.
void BM_LoadAndReadEveryEntry20MB(benchmark::State& state) {
    const auto& image = Image20();
    std::vector<char> buffer(1 << 20);
    for (auto _ : state) {
        TSingleFileSystem fs("exam password");
        fs.LoadFromBytes(image);
        TSearchRec rec;
        for (int rc = fs.FindFirst("items\\*.*", 0x20, rec); rc == 0; rc = fs.FindNext(rec)) {
            TSFSFileStream s(fs, "items\\" + rec.Name, fmSFSOpenRead);
            while (s.Read(buffer.data(), static_cast<int64_t>(buffer.size())) > 0) {
            }
        }
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * image.size()));
}
BENCHMARK(BM_LoadAndReadEveryEntry20MB)->Unit(benchmark::kMillisecond);

void BM_RawAes256Decrypt20MB(benchmark::State& state) {
    // The length is rounded down to whole 16-byte AES blocks, as ECB needs. The buffer's contents
    // do not affect the speed, so it is decrypted in place again and again.
    std::vector<uint8_t> data(Image20().size() / 16 * 16);
    uint8_t key[32] = {1, 2, 3};
    CryptoPP::ECB_Mode<CryptoPP::AES>::Decryption aes(key, sizeof key);
    for (auto _ : state) {
        aes.ProcessData(data.data(), data.data(), data.size());
        benchmark::DoNotOptimize(data.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * data.size()));
}
BENCHMARK(BM_RawAes256Decrypt20MB)->Unit(benchmark::kMillisecond);

void BM_Memcpy20MB(benchmark::State& state) {
    const auto& image = Image20();
    std::vector<uint8_t> copy(image.size());
    for (auto _ : state) {
        std::memcpy(copy.data(), image.data(), image.size());
        benchmark::DoNotOptimize(copy.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * image.size()));
}
BENCHMARK(BM_Memcpy20MB)->Unit(benchmark::kMillisecond);

// Argument 0 is raw and 1 is zlib; the image is built with the same setting. A 10 MB image holds
// 200 entries, so i % 200 always replaces an existing entry rather than adding one.
void BM_Replace50KBEntryIn10MB(benchmark::State& state) {
    const int compression = static_cast<int>(state.range(0));
    TSingleFileSystem fs("exam password");
    fs.LoadFromBytes(MakeImage(10, compression));
    const std::string item = Bytes(50000, 12345);
    int i = 0;
    for (auto _ : state) Put(fs, "items\\R" + std::to_string(i++ % 200) + ".xml", item, compression);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * item.size()));
}
BENCHMARK(BM_Replace50KBEntryIn10MB)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_RawAes256Encrypt50KB(benchmark::State& state) {
    // 50000 / 16 * 16 = 49984 bytes, the largest whole number of AES blocks within the entry size.
    std::vector<uint8_t> data(50000 / 16 * 16);
    uint8_t key[32] = {1, 2, 3};
    CryptoPP::ECB_Mode<CryptoPP::AES>::Encryption aes(key, sizeof key);
    for (auto _ : state) {
        aes.ProcessData(data.data(), data.data(), data.size());
        benchmark::DoNotOptimize(data.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * data.size()));
}
BENCHMARK(BM_RawAes256Encrypt50KB)->Unit(benchmark::kMicrosecond);

// A new memory stream each iteration, so each save starts empty; the throughput counts the whole
// image.
void BM_SaveImageToMemoryStream10MB(benchmark::State& state) {
    TSingleFileSystem fs("exam password");
    fs.LoadFromBytes(MakeImage(10, 0));
    for (auto _ : state) {
        TMemoryStream out;
        fs.SaveToStream(out);
        benchmark::DoNotOptimize(out.Data().data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * fs.ImageBytes().size()));
}
BENCHMARK(BM_SaveImageToMemoryStream10MB)->Unit(benchmark::kMillisecond);

void BM_Memcpy10MB(benchmark::State& state) {
    // The image is built only to get a byte count equal to the 10 MB image.
    std::vector<uint8_t> from(MakeImage(10, 0)), to(from.size());
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), from.size());
        benchmark::DoNotOptimize(to.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * from.size()));
}
BENCHMARK(BM_Memcpy10MB)->Unit(benchmark::kMillisecond);

// A fixed folder in the temporary directory, created if absent and reused by both durable-write
// benchmarks.
std::filesystem::path BenchFolder() {
    const auto dir = std::filesystem::temp_directory_path() / "tesvar-bench-container";
    std::filesystem::create_directories(dir);
    return dir;
}

// What an item switch costs the package manager: store the item, save the image.
void BM_ItemSwitchSaveToFile10MB(benchmark::State& state) {
    TSingleFileSystem fs("exam password");
    fs.LoadFromBytes(MakeImage(10, 0));
    const std::string item = Bytes(50000, 777);
    const auto path = BenchFolder() / "state.dat";
    int i = 0;
    for (auto _ : state) {
        Put(fs, "items\\R" + std::to_string(i++ % 200) + ".xml", item, 0);
        fs.SaveToFile(path);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * fs.ImageBytes().size()));
}
BENCHMARK(BM_ItemSwitchSaveToFile10MB)->Unit(benchmark::kMillisecond)->UseRealTime();

// The reference: write as many bytes to a file and flush them to disk.
void BM_PlainDurableWrite10MB(benchmark::State& state) {
    // The baseline: the same number of bytes as the image, written with truncate, looped until all
    // are written, then fsync'd so they reach the disk before close.
    const std::vector<uint8_t> bytes = MakeImage(10, 0);
    const auto path = BenchFolder() / "plain.dat";
    for (auto _ : state) {
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        size_t done = 0;
        while (done < bytes.size()) done += static_cast<size_t>(::write(fd, bytes.data() + done, bytes.size() - done));
        ::fsync(fd);
        ::close(fd);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_PlainDurableWrite10MB)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
