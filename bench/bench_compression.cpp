// Compression of container entry blocks: speed and ratio of the PPMd
// variant G types (3, 4, 6) next to zlib level 9 and bzip2 level 9, on a
// catalogue-like XML text and on item documents (one document per block, as
// packages store them, and a whole corpus in one block).
#include <benchmark/benchmark.h>
#include <bzlib.h>
#include <zlib.h>

#include <cctype>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "PpmdGBlock.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Reads the whole file as one byte block and throws, naming the path, when it cannot be opened, so
// a missing input never passes through as an empty block.
Bytes ReadFile(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    if (!in) throw std::runtime_error("missing input file: " + p.string());
    return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Item documents in the shape packages hold: the same element skeleton with
// varied Spanish texts (Windows-1252 accents), numbers and layout values.
Bytes ItemDocuments(int count, uint32_t seed) {
    // The 28 words of the generated texts. A literal is split right after a hex escape because the
    // escape would otherwise also consume the following hex digit 'a'.
    static const char* kWords[] = {"la",
                                   "capital",
                                   "de",
                                   "Espa\xf1"
                                   "a",
                                   "observa",
                                   "mapa",
                                   "r\xedo",
                                   "monta\xf1"
                                   "a",
                                   "poblaci\xf3n",
                                   "cu\xe1l",
                                   "es",
                                   "el",
                                   "mayor",
                                   "n\xfamero",
                                   "fracci\xf3n",
                                   "suma",
                                   "calcula",
                                   "energ\xed"
                                   "a",
                                   "c\xe9lula",
                                   "historia",
                                   "siglo",
                                   "tri\xe1ngulo",
                                   "\xe1rea",
                                   "per\xedmetro",
                                   "escucha",
                                   "pregunta",
                                   "respuesta",
                                   "correcta"};
    // A fixed seed makes the generated bytes identical on every run, so every codec compresses
    // exactly the same input. The order of the rng() calls below decides the bytes, so reordering
    // them changes the corpus.
    std::mt19937 rng(seed);
    // Each call draws one word uniformly from the table; std::size counts the joined literals as
    // one element each.
    auto word = [&] { return std::string(kWords[rng() % std::size(kWords)]); };
    auto sentence = [&](int n) {
        std::string s = word();
        // The cast keeps toupper from receiving a negative char for the accented bytes; in the
        // default "C" locale those bytes are returned unchanged.
        s[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(s[0])));
        // Produces n words joined by single spaces with no trailing space; n = 1 yields one
        // capitalised word.
        for (int i = 1; i < n; ++i) s += " " + word();
        return s;
    };
    std::string all;
    // d feeds the identifiers, so documents differ beyond their random text: for d = 2 the id is
    // R1002 and the option ids are 200, 201, ….
    for (int d = 0; d < count; ++d) {
        std::string x = "<?xml version=\"1.0\" encoding=\"Windows-1252\" ?>\n<datos>\n\t<identificacion>\n";
        x += "\t\t<id_reactivo>R" + std::to_string(1000 + d) + "</id_reactivo>\n";
        // The item type is in the range 1..26.
        x += "\t\t<tipo_reactivo>" + std::to_string(1 + rng() % 26) + "</tipo_reactivo>\n";
        x += "\t\t<encabezado><![CDATA[<font color=\"#FFFFFF\" size=\"4\"><b>" + sentence(2) +
             "</b></font>]]></encabezado>\n\t</identificacion>\n";
        x +=
            "\t<pregunta><![CDATA[<p>" + sentence(8 + static_cast<int>(rng() % 20)) + "?</p>]]></pregunta>\n";
        x += "\t<opciones>\n";
        // Each item gets three to five options, and only the first (o == 0) is marked correct.
        const int options = 3 + static_cast<int>(rng() % 3);
        for (int o = 0; o < options; ++o) {
            // Each option text has 1..6 words.
            x += "\t\t<opcion>\n\t\t\t<texto><![CDATA[<p>" + sentence(1 + static_cast<int>(rng() % 6)) +
                 "</p>]]></texto>\n\t\t\t<id>" + std::to_string(100 * d + o) + "</id>\n\t\t\t<correcta>" +
                 (o == 0 ? "1" : "0") + "</correcta>\n\t\t</opcion>\n";
        }
        // The score is in the range 1..5.
        x += "\t</opciones>\n\t<puntos>" + std::to_string(1 + rng() % 5) + "</puntos>\n\t<pantalla>\n";
        // The background value is written after a '$' and has six digits, 100000..999999.
        x += "\t\t<width>620</width>\n\t\t<height>540</height>\n\t\t<colorFondo>$" +
             std::to_string(100000 + rng() % 900000) + "</colorFondo>\n";
        // The position values are x in 0..63 and y in 0..95, with a font size of 10..15; width,
        // height and font name are fixed, as in the packages.
        x += "\t\t<pnlPregunta><x>" + std::to_string(rng() % 64) + "</x><y>" + std::to_string(rng() % 96) +
             "</y><w>572</w><h>80</h><FontName>Arial</FontName><FontSize>" + std::to_string(10 + rng() % 6) +
             "</FontSize></pnlPregunta>\n\t</pantalla>\n</datos>\n";
        // The documents are concatenated into one block: OneItem asks for one of them and
        // ItemCorpus for 300.
        all += x;
    }
    return Bytes(all.begin(), all.end());
}

// Function-local statics build each input once, on first use, and share it between the compress
// and decompress benchmarks for that corpus.
const Bytes& Catalog() {
    static const Bytes data =
        ReadFile(std::filesystem::path(TESVAR_SOURCE_DIR) / "tests" / "data" / "ppmd-g" / "catalog.xml");
    return data;
}
// The seeds differ (7 and 11), so the single item is not the corpus' first document.
const Bytes& OneItem() {
    static const Bytes data = ItemDocuments(1, 7);
    return data;
}
const Bytes& ItemCorpus() {
    static const Bytes data = ItemDocuments(300, 11);
    return data;
}

enum class Codec { kPpmdType3, kPpmdType4, kPpmdType6, kZlib9, kBzip2_9 };

// Returns only the compressed payload, with no header or stored length; Decompress is given the
// original size separately.
Bytes Compress(Codec codec, const Bytes& in) {
    switch (codec) {
        case Codec::kPpmdType3:
            return ppmdg::EncodeBlock(in.data(), in.size(), *ppmdg::ParametersForType(3));
        case Codec::kPpmdType4:
            return ppmdg::EncodeBlock(in.data(), in.size(), *ppmdg::ParametersForType(4));
        case Codec::kPpmdType6:
            return ppmdg::EncodeBlock(in.data(), in.size(), *ppmdg::ParametersForType(6));
        case Codec::kZlib9: {
            // compressBound is zlib's worst-case output size, so compress2 at level 9 always has
            // room; the buffer is then trimmed to the size actually written.
            uLongf size = compressBound(in.size());
            Bytes out(size);
            if (compress2(out.data(), &size, in.data(), in.size(), 9) != Z_OK)
                throw std::runtime_error("zlib");
            out.resize(size);
            return out;
        }
        case Codec::kBzip2_9: {
            // The bzip2 output capacity is input plus 1% plus 600 bytes. The trailing arguments
            // are block size 9 (×100k), verbosity 0 and work factor 0, which selects the library
            // default.
            unsigned size = static_cast<unsigned>(in.size() + in.size() / 100 + 600);
            Bytes out(size);
            if (BZ2_bzBuffToBuffCompress(reinterpret_cast<char*>(out.data()), &size,
                                         const_cast<char*>(reinterpret_cast<const char*>(in.data())),
                                         static_cast<unsigned>(in.size()), 9, 0, 0) != BZ_OK)
                throw std::runtime_error("bzip2");
            out.resize(size);
            return out;
        }
    }
    // Reached only for a value outside the enumerators; it keeps every path returning.
    return {};
}

// The output is preallocated to the known original size. Any codec error, or a zlib or bzip2
// result of a different length, throws, so a mismatched round trip is never timed as a success.
Bytes Decompress(Codec codec, const Bytes& in, size_t size) {
    Bytes out(size);
    switch (codec) {
        case Codec::kPpmdType3:
        case Codec::kPpmdType4:
        case Codec::kPpmdType6:
            if (ppmdg::DecodeBlock(in.data(), in.size(), size, 50, out) != ppmdg::DecodeStatus::kOk)
                throw std::runtime_error("ppmd");
            break;
        case Codec::kZlib9: {
            uLongf n = size;
            if (uncompress(out.data(), &n, in.data(), in.size()) != Z_OK || n != size)
                throw std::runtime_error("zlib");
            break;
        }
        case Codec::kBzip2_9: {
            unsigned n = static_cast<unsigned>(size);
            if (BZ2_bzBuffToBuffDecompress(reinterpret_cast<char*>(out.data()), &n,
                                           const_cast<char*>(reinterpret_cast<const char*>(in.data())),
                                           static_cast<unsigned>(in.size()), 0, 0) != BZ_OK ||
                n != size)
                throw std::runtime_error("bzip2");
            break;
        }
    }
    return out;
}

// Throughput counts uncompressed input bytes in both directions, so compress and decompress MB/s
// compare directly. ratio is packed/original, so lower is better: 10000 bytes packed to 2500 gives
// 0.25.
void SetCounters(benchmark::State& state, const Bytes& in, const Bytes& packed) {
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * in.size()));
    state.counters["ratio"] = static_cast<double>(packed.size()) / static_cast<double>(in.size());
    state.counters["in_bytes"] = static_cast<double>(in.size());
}

// packed lives outside the loop so the last result is still there for the ratio counter.
void BM_Compress(benchmark::State& state, Codec codec, const Bytes& (*data)()) {
    const Bytes& in = data();
    Bytes packed;
    for (auto _ : state) {
        packed = Compress(codec, in);
        benchmark::DoNotOptimize(packed.data());
    }
    SetCounters(state, in, packed);
}

void BM_Decompress(benchmark::State& state, Codec codec, const Bytes& (*data)()) {
    const Bytes& in = data();
    // The single compression here happens before the timed loop. Each iteration then decodes the
    // whole block into a freshly allocated vector, so the allocation is part of the time.
    const Bytes packed = Compress(codec, in);
    for (auto _ : state) {
        Bytes out = Decompress(codec, packed, in.size());
        benchmark::DoNotOptimize(out.data());
    }
    SetCounters(state, in, packed);
}

struct Named {
    const char* name;
    Codec codec;
};
constexpr Named kCodecs[] = {{"ppmd-type3-o5-25MB", Codec::kPpmdType3},
                             {"ppmd-type4-o13-50MB", Codec::kPpmdType4},
                             {"ppmd-type6-o3-10MB", Codec::kPpmdType6},
                             {"zlib-9", Codec::kZlib9},
                             {"bzip2-9", Codec::kBzip2_9}};

struct Corpus {
    const char* name;
    const Bytes& (*data)();
};
// The inputs are held as function pointers, so a corpus is built or read only when a benchmark
// using it runs; a filtered-out corpus is never loaded.
constexpr Corpus kCorpora[] = {{"catalog", Catalog}, {"item", OneItem}, {"item-corpus", ItemCorpus}};

}  // namespace

// Registers 3 corpora × 5 codecs × 2 directions = 30 benchmarks, named Compress/<corpus>/<codec>
// and Decompress/<corpus>/<codec>. This happens before Initialize, so the filter flag selects
// among them by these names.
int main(int argc, char** argv) {
    for (const Corpus& corpus : kCorpora)
        for (const Named& codec : kCodecs) {
            benchmark::RegisterBenchmark((std::string("Compress/") + corpus.name + "/" + codec.name).c_str(),
                                         BM_Compress, codec.codec, corpus.data)
                ->Unit(benchmark::kMicrosecond);
            benchmark::RegisterBenchmark(
                (std::string("Decompress/") + corpus.name + "/" + codec.name).c_str(), BM_Decompress,
                codec.codec, corpus.data)
                ->Unit(benchmark::kMicrosecond);
        }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
