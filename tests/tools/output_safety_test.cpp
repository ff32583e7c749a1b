// Outputs of tesvar-tool: no command writes over a file it reads (by any
// name: the same path, a hard link, a symbolic link), over anything but a
// regular file, or through a symbolic link; a refused or failed write exits
// non-zero with the reason on stderr and leaves every file as it was. A
// write that goes through replaces the file whole, never in place.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>

#include "Claves.h"
#include "SalidaSegura.h"
#include "TestPaths.h"
#include "uSimpleCrypt.h"

namespace fs = std::filesystem;
using namespace testsupport;

namespace {

const std::string kPassword = "examen-2026";

// A hung tool (a pipe opened for writing waits for a reader) fails the row
// instead of stopping the suite.
ProcessResult Tool(const std::string& args) {
    return RunCommand(std::string("timeout 120 '") + TESVAR_TOOL_PATH + "' " + args);
}

// Names, kinds, link targets and contents of everything below `root`,
// links not followed: equal before and after when nothing was written.
std::string Huella(const fs::path& root) {
    std::vector<fs::path> paths;
    for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator(); ++it)
        paths.push_back(it->path());
    std::sort(paths.begin(), paths.end());
    std::string huella;
    for (const auto& p : paths) {
        struct stat st {};
        ::lstat(p.c_str(), &st);
        huella += fs::relative(p, root).string() + " " + std::to_string(st.st_mode & S_IFMT);
        if (S_ISLNK(st.st_mode)) huella += " -> " + fs::read_symlink(p).string();
        if (S_ISREG(st.st_mode)) huella += " " + std::to_string(std::hash<std::string>{}(ReadFileBytes(p)));
        huella += "\n";
    }
    return huella;
}

// Every kind of thing an output may wrongly be, beside the inputs of every
// writing command.
class Salidas : public testing::Test {
protected:
    static void SetUpTestSuite() {
        dir_ = new TempDir;
        const fs::path d = dir_->path();
        // An exam package named as a state file, its roster and score areas.
        fs::create_directories(d / "fuente");
        WriteFileBytes(d / "fuente" / "Reactivos.cfg", "R1.xml|1|x|S|2|0\r\n");
        WriteFileBytes(d / "fuente" / "R1.xml",
                       "<?xml version=\"1.0\" encoding=\"Windows-1252\" ?><datos><respuestas/></datos>");
        const auto r = RunTool("pack " + Quote(d / "F1001.dat") + " " + Quote(d / "fuente") + " --password " +
                               kPassword);
        ASSERT_EQ(r.exitCode, 0) << r.err;
        SaveListCrypt(d / "Tesvar1.dat", claves::ClaveFichas(), {"1001,LUIS,BT,1"});
        SaveListCrypt(d / "Tesvar_e.dat", claves::ClaveFichas(), {"[1]", "L1=Ciencias,0,0,0"});
        WriteFileBytes(d / "plano.txt", "1001,LUIS,BT,1\n");
        // A program folder with a key file and skins.
        fs::create_directories(d / "prog" / "SKINS");
        const claves::TClaves& k = claves::ClavesCompiladas();
        WriteFileBytes(d / "prog" / claves::ArchivoClaves,
                       "PACKAGE_PASSWORD=" + claves::ToHex(SimpleEncrypt(kPassword, k.ClaveInicio, k.Cadena)) +
                           "\n");
        WriteFileBytes(d / "prog" / "SKINS" / "fondo_examen.png", "not really a picture");
        // What is not a regular file.
        fs::create_directories(d / "carpeta");
        EXPECT_EQ(::mkfifo((d / "tubo").c_str(), 0644), 0) << std::strerror(errno);
        const int s = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un addr{};
        addr.sun_family = AF_UNIX;
        std::strncpy(addr.sun_path, (d / "enchufe").c_str(), sizeof addr.sun_path - 1);
        EXPECT_EQ(::bind(s, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0) << std::strerror(errno);
        ::close(s);
        // A device of our own: a test run as root must never risk the
        // system's. Without root, /dev/null cannot be replaced anyway.
        dispositivo_ = ::geteuid() == 0 ? d / "nulo" : fs::path("/dev/null");
        if (::geteuid() == 0) {
            EXPECT_EQ(::mknod(dispositivo_.c_str(), S_IFCHR | 0666, makedev(1, 3)), 0) << std::strerror(errno);
        }
        // Other names of inputs, and a link that leads nowhere yet.
        fs::create_symlink(d / "F1001.dat", d / "enlace-estado");
        fs::create_hard_link(d / "Tesvar_e.dat", d / "duro-areas");
        fs::create_symlink(d / "nuevo.pdf", d / "enlace-nuevo");
        // An item with its media.
        fs::create_directories(d / "item" / "media");
        WriteFileBytes(d / "item" / "R.xml", "<datos/>");
        WriteFileBytes(d / "item" / "media" / "foto.png", "png");
        // A package holding an entry named as the package itself.
        fs::create_directories(d / "arbol");
        fs::create_directories(d / "desempaque");
        WriteFileBytes(d / "arbol" / "a.txt", "a");
        WriteFileBytes(d / "arbol" / "pkg.dat", "p");
        EXPECT_EQ(RunTool("pack " + Quote(d / "desempaque" / "pkg.dat") + " " + Quote(d / "arbol")).exitCode, 0);
        fs::create_directories(d / "destino" / "a.txt");  // a folder where the export puts a file
        // skin-sample's first picture, taken by a folder.
        fs::create_directories(d / "muestras" / "muestra_mask.png");
        // Demo sources whose copy would land on themselves.
        fs::create_directories(d / "demo-src");
        fs::copy(SourceDir() / "demo" / "skins", d / "demo-src" / "skins", fs::copy_options::recursive);
        fs::create_directories(d / "demo-dst");
        fs::create_directory_symlink(d / "demo-src" / "skins", d / "demo-dst" / "SKINS");
    }
    static void TearDownTestSuite() {
        delete dir_;
        dir_ = nullptr;
    }

    static TempDir* dir_;
    static fs::path dispositivo_;
};

TempDir* Salidas::dir_ = nullptr;
fs::path Salidas::dispositivo_;

struct Caso {
    const char* nombre;
    std::string linea;  // {d}: the fixture folder, {dev}: the device
    const char* motivo;
};

std::string Sustituye(std::string linea, const fs::path& d, const fs::path& dev) {
    for (const auto& [marca, valor] : {std::pair<std::string, fs::path>{"{d}", d}, {"{dev}", dev}})
        for (std::size_t at; (at = linea.find(marca)) != std::string::npos;)
            linea.replace(at, marca.size(), valor.string());
    return linea;
}

const std::string kSummary = "summary {d}/F1001.dat {d}/Tesvar_e.dat --password " + kPassword + " --pdf ";
const std::string kList = "list encode --key roster {d}/plano.txt ";

TEST_F(Salidas, EveryWritingCommandRefusesItsInputsAndWhatIsNotARegularFile) {
    const Caso casos[] = {
        // summary --pdf
        {"pdf over the state file", kSummary + "{d}/F1001.dat", "is one of the files this command reads"},
        {"pdf over the score areas", kSummary + "{d}/Tesvar_e.dat", "is one of the files this command reads"},
        {"pdf over the roster beside the state file", kSummary + "{d}/Tesvar1.dat",
         "is one of the files this command reads"},
        {"pdf over the key file", kSummary + "{d}/prog/TesvarClaves.ini --program-folder {d}/prog",
         "is one of the files this command reads"},
        {"pdf over a link to the state file", kSummary + "{d}/enlace-estado", "is the same file as"},
        {"pdf over a hard link of the score areas", kSummary + "{d}/duro-areas", "is the same file as"},
        {"pdf through a link to a new file", kSummary + "{d}/enlace-nuevo", "is a symbolic link"},
        {"pdf over a folder", kSummary + "{d}/carpeta", "is a folder, not a regular file"},
        {"pdf over a device", kSummary + "{dev}", "is a character device, not a regular file"},
        {"pdf over a named pipe", kSummary + "{d}/tubo", "is a named pipe, not a regular file"},
        {"pdf over a socket", kSummary + "{d}/enchufe", "is a socket, not a regular file"},
        // list and media
        {"list over its input", kList + "{d}/plano.txt", "is one of the files this command reads"},
        {"list over the key file", kList + "{d}/prog/TesvarClaves.ini --program-folder {d}/prog",
         "is one of the files this command reads"},
        {"list decode over its input", "list decode --key roster {d}/Tesvar1.dat {d}/Tesvar1.dat",
         "is one of the files this command reads"},
        {"list over a device", kList + "{dev}", "is a character device"},
        {"list through a link", kList + "{d}/enlace-nuevo", "is a symbolic link"},
        {"media over its input", "media encode {d}/plano.txt {d}/plano.txt", "is one of the files this command reads"},
        {"media over a named pipe", "media decode {d}/plano.txt {d}/tubo", "is a named pipe"},
        {"media over a folder", "media encode {d}/plano.txt {d}/carpeta", "is a folder"},
        // pack and unpack
        {"pack into the folder it packs, over a file of it", "pack {d}/arbol/a.txt {d}/arbol",
         "is one of the files this command reads"},
        {"pack over a folder", "pack {d}/carpeta {d}/arbol", "is a folder"},
        {"pack through a link", "pack {d}/enlace-estado {d}/arbol", "is a symbolic link"},
        {"unpack an entry over the image itself", "unpack {d}/desempaque/pkg.dat {d}/desempaque",
         "is one of the files this command reads"},
        {"unpack an entry over a folder", "unpack {d}/desempaque/pkg.dat {d}/destino", "is a folder"},
        // item, typeset, skins, demo
        {"preview answers over the item", "preview {d}/item/R.xml --media {d}/item/media --save {d}/item/R.xml",
         "is one of the files this command reads"},
        {"preview answers over a media file",
         "preview {d}/item/R.xml --media {d}/item/media --save {d}/item/media/foto.png",
         "is one of the files this command reads"},
        {"typeset over a folder", "typeset --out {d}/carpeta x+1", "is a folder"},
        {"typeset through a link", "typeset --out {d}/enlace-nuevo x+1", "is a symbolic link"},
        {"typeset over a device", "typeset --out {dev} x+1", "is a character device"},
        {"skin-sample over a folder", "skin-sample {d}/muestras", "is a folder"},
        {"preview-skins over its own art", "preview-skins {d}/prog {d}/prog/SKINS/fondo_examen.png",
         "is one of the files this command reads"},
        {"make-demo over its own sources", "make-demo --sources {d}/demo-src {d}/demo-dst", "is the same file as"},
    };
    const fs::path d = dir_->path();
    const std::string antes = Huella(d);
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        const auto r = Tool(Sustituye(c.linea, d, dispositivo_));
        EXPECT_EQ(r.exitCode, 1) << r.err;
        EXPECT_NE(r.err.find(c.motivo), std::string::npos) << r.err;
        EXPECT_EQ(Huella(d), antes) << "a refused command changed a file";
    }
    // The device is still a device.
    struct stat st {};
    ASSERT_EQ(::stat(dispositivo_.c_str(), &st), 0);
    EXPECT_TRUE(S_ISCHR(st.st_mode));
}

// An output that exists is replaced by a new file, renamed into place: a
// hard link to the old one keeps the old bytes, and no scratch file is left.
TEST_F(Salidas, AnExistingOutputIsReplacedWholeNotWrittenInPlace) {
    TempDir tmp;
    const fs::path d = dir_->path();
    const std::string lineas[] = {
        kSummary + "{out}",
        kList + "{out}",
        "media encode {d}/plano.txt {out}",
        "pack {out} {d}/arbol",
        "typeset --out {out} x+1",
        "preview-skins " + Quote(SourceDir() / "no-such-folder") + " {out}",  // fails: the old file stays
    };
    for (std::size_t i = 0; i < std::size(lineas); ++i) {
        SCOPED_TRACE(lineas[i]);
        const fs::path out = tmp / ("salida" + std::to_string(i) + (i == 4 ? ".png" : ".dat"));
        WriteFileBytes(out, "old");
        fs::create_hard_link(out, tmp / ("testigo" + std::to_string(i)));
        std::string linea = Sustituye(lineas[i], d, dispositivo_);
        linea.replace(linea.find("{out}"), 5, out.string());
        const auto r = Tool(linea);
        const bool falla = i == 5;
        EXPECT_EQ(r.exitCode, falla ? 1 : 0) << r.err;
        EXPECT_EQ(ReadFileBytes(tmp / ("testigo" + std::to_string(i))), "old");
        EXPECT_EQ(ReadFileBytes(out) == "old", falla);
    }
    for (const auto& item : fs::directory_iterator(tmp.path()))
        EXPECT_EQ(item.path().filename().string().find(".tmp-"), std::string::npos) << item.path();
}

// What cannot be written to standard output fails the run; "-" itself is
// still a valid output where a command takes it.
TEST_F(Salidas, StandardOutputThatCannotBeWrittenIsAFailure) {
    const fs::path d = dir_->path();
    const std::string estado = Quote(d / "F1001.dat") + " --password " + kPassword;
    const std::string roster = "list decode --key roster " + Quote(d / "Tesvar1.dat") + " -";
    const auto bien = Tool(roster);
    EXPECT_EQ(bien.exitCode, 0) << bien.err;
    EXPECT_EQ(bien.out, "1001,LUIS,BT,1\n");
    for (const std::string& args : {roster, "results " + estado, "items " + estado, "ls " + estado,
                                     "cat " + estado.substr(0, estado.find(' ')) + " R1.xml --password " + kPassword,
                                     "summary " + estado + " " + Quote(d / "Tesvar_e.dat") + " 1"}) {
        SCOPED_TRACE(args);
        const auto r = Tool(args + " >/dev/full");
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_NE(r.err.find("cannot write to standard output"), std::string::npos) << r.err;
    }
}

// The output is looked at again once its content is ready: a link or a
// folder put in its place while the content was being made is not written
// over, and the scratch file goes.
TEST(SalidaSegura, ASwapWhileTheContentIsMadeIsCaughtBeforeTheRename) {
    TempDir tmp;
    const fs::path salida = tmp / "reporte.pdf", otro = tmp / "otro";
    WriteFileBytes(otro, "ajeno");
    salida::TEntradas entradas;
    const std::function<void(const fs::path&)> cambios[] = {
        [&](const fs::path& p) { fs::create_symlink(otro, p); },
        [&](const fs::path& p) { fs::create_directory(p); },
    };
    for (const auto& cambio : cambios) {
        std::error_code ec;
        fs::remove(salida, ec);
        EXPECT_THROW(salida::EscribeSalida(
                         salida,
                         [&](durable::Sink& sink) {
                             sink.Write("new", 3);
                             cambio(salida);
                         },
                         entradas),
                     salida::ErrorSalida);
        EXPECT_EQ(ReadFileBytes(otro), "ajeno");
        EXPECT_FALSE(fs::is_regular_file(fs::symlink_status(salida))) << "what was put there stays";
        std::size_t archivos = 0;
        for ([[maybe_unused]] const auto& item : fs::directory_iterator(tmp.path())) ++archivos;
        EXPECT_EQ(archivos, 2u) << "the scratch file is left behind";
    }
    // A failing write is reported, and the file keeps its old bytes.
    fs::remove(salida);
    WriteFileBytes(salida, "old");
    EXPECT_THROW(salida::EscribeSalida(salida, "new", entradas,
                                       [](int, const void*, std::size_t) -> long {
                                           errno = ENOSPC;
                                           return -1;
                                       }),
                 salida::ErrorSalida);
    EXPECT_EQ(ReadFileBytes(salida), "old");
}

}  // namespace
