// The demo's containers: the media package Tesvar3.dat (painted pictures and
// spoken prompts, enciphered with the media key) and one exam package per
// folder demo/items/paquete<N> (Tesvar<N+3>.dat: the item table and the item
// documents). Every document is loaded by its item type's model and every
// media file it names must exist, so a broken demo never gets installed.
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <fstream>
#include <pugixml.hpp>
#include <sstream>

#include "Claves.h"
#include "TSFSFileStream.h"
#include "Salidas.h"
#include "TSingleFileSystem.h"
#include "ToolCommand.h"
#include "UCargaCrypt.h"
#include "UTiposReactivo.h"
#include "cmd_demo.h"
#include "cmd_demo_art.h"

namespace demo {

namespace {

namespace fs = std::filesystem;

// The whole file is read in binary mode, so no line endings are translated. A file that cannot be
// opened becomes a ToolError naming its path.
std::string ReadBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw tool::ToolError("cannot read " + file.string());
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// The program gets at most 60000 ms (one minute). If it does not start, times out, crashes or
// exits non-zero, the result is a ToolError carrying its trimmed standard error.
void Run(const QString& program, const QStringList& args) {
    QProcess process;
    process.start(program, args);
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0)
        throw tool::ToolError(program.toStdString() + " failed (is it installed?): " +
                              process.readAllStandardError().trimmed().toStdString());
}

// sourceDir/audio/<name>.txt spoken in Spanish and encoded as <name>.mp3.
void AddSpokenPrompts(const fs::path& sourceDir, std::map<std::string, std::string>& media) {
    // Every temporary file lives in this folder, which QTemporaryDir removes when it goes out of
    // scope.
    QTemporaryDir tmp;
    if (!tmp.isValid()) throw tool::ToolError("cannot make a temporary folder for the spoken prompts");
    std::vector<fs::path> texts;
    for (const auto& e : fs::directory_iterator(sourceDir / "audio"))
        if (e.path().extension() == ".txt") texts.push_back(e.path());
    // Directory order is unspecified, so the texts are sorted to encode the prompts in the same
    // order on every run.
    std::sort(texts.begin(), texts.end());
    for (const auto& text : texts) {
        // Every prompt reuses the same two temporary files. Each text overwrites the previous
        // sound, which is already read into the map before the next one is made.
        const QString wav = tmp.filePath("voz.wav"), mp3 = tmp.filePath("voz.mp3");
        // espeak-ng uses the es-419 voice at speed 145 and writes a WAV file. lame then encodes it
        // as mono at 48 kbit/s. "saludo.txt" becomes the entry "saludo.mp3".
        Run("espeak-ng",
            {"-v", "es-419", "-s", "145", "-f", QString::fromStdString(text.string()), "-w", wav});
        Run("lame", {"--quiet", "-m", "m", "-b", "48", wav, mp3});
        media[text.stem().string() + ".mp3"] = ReadBytes(mp3.toStdString());
    }
}

void WriteEntry(TSingleFileSystem& container, const std::string& name, const std::string& bytes) {
    TSFSFileStream entry(container, name, fmSFSCreate);
    TMemoryStream source(bytes);
    entry.LoadFromStream(source);
}

// The line is split on the separator. "a||b" gives {"a", "", "b"}, but getline drops a trailing
// empty field, so "a|b|" gives only {"a", "b"}.
std::vector<std::string> Fields(const std::string& line, char separator) {
    std::vector<std::string> f;
    std::istringstream in(line);
    for (std::string field; std::getline(in, field, separator);) f.push_back(field);
    return f;
}

// The media files a document names (pictures, sounds, button pictures).
std::vector<std::string> MediaNames(const std::string& document) {
    pugi::xml_document doc;
    doc.load_string(document.c_str());
    std::vector<std::string> names;
    for (const char* tag :
         {"arch_imagen", "arch_audio", "arch_texto", "imagen", "imagen1", "imagen2", "imagen3"})
        for (const auto& hit : doc.select_nodes((std::string("//") + tag).c_str()))
            if (*hit.node().child_value()) names.push_back(hit.node().child_value());
    return names;
}

void CheckItem(const std::string& where, int type, const std::string& document,
               const std::map<std::string, std::string>& media) {
    // A null model means no model exists for this type number.
    auto model = reactivos::CrearModeloReactivo(type);
    if (!model)
        throw tool::ToolError(where + ": item type " + std::to_string(type) + " cannot be loaded yet");
    // A false Load result and any runtime_error thrown by Load are both reported with the
    // document's path in front.
    try {
        if (!model->Load(document)) throw tool::ToolError(where + ": empty item document");
    } catch (const std::runtime_error& e) {
        throw tool::ToolError(where + ": " + e.what());
    }
    // Every name must be a key of the media map. That map already holds the painted pictures and
    // the spoken prompts.
    for (const auto& name : MediaNames(document))
        if (!media.count(name)) throw tool::ToolError(where + ": names the missing media file " + name);
}

// Each table line gives the document's file name in field 0 and its item type number in field 1.
// The table is rebuilt with CRLF endings and stored after all the documents.
void WriteExamPackage(const fs::path& folder, const fs::path& file,
                      const std::map<std::string, std::string>& media) {
    TSingleFileSystem container(claves::PasswordPaquete());
    std::string table;
    std::istringstream lines(
        ToCodePage(ReadBytes(folder / "Reactivos.cfg"), (folder / "Reactivos.cfg").string()));
    for (std::string line; std::getline(lines, line);) {
        // Stripping a trailing CR lets a table saved with CRLF line endings pass the same checks.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty()) continue;
        const auto f = Fields(line, '|');
        const std::string where = (folder / f[0]).string();
        if (f.size() < 6) throw tool::ToolError(where + ": item table line with fewer than six fields");
        const std::string document = ToCodePage(ReadBytes(folder / f[0]), where);
        // std::stoi throws invalid_argument on a non-numeric type. WritePackages turns that into a
        // readable error.
        CheckItem(where, std::stoi(f[1]), document, media);
        WriteEntry(container, f[0], document);
        table += line + "\r\n";
    }
    if (table.empty()) throw tool::ToolError(folder.string() + ": the item table is empty");
    WriteEntry(container, "Reactivos.cfg", table);
    tool::EscribeArchivo(file, container.ImageBytes());
}

}  // namespace

// The media map must be complete before any item is checked. Folder "paquete2" gives substr(7) =
// "2", so it is written as Tesvar5.dat.
void WritePackages(const fs::path& sourceDir, const fs::path& target) {
    std::map<std::string, std::string> media = PaintItemMedia();
    // Each family paints its own pictures; two of one name would show one
    // family's picture in the other's items.
    for (auto& [name, bytes] : PaintAreaItemMedia())
        if (!media.emplace(name, std::move(bytes)).second)
            throw tool::ToolError("two demo pictures are named " + name);
    AddSpokenPrompts(sourceDir, media);
    try {
        std::vector<fs::path> exams;
        for (const auto& e : fs::directory_iterator(sourceDir / "items"))
            if (e.is_directory() && e.path().filename().string().rfind("paquete", 0) == 0)
                exams.push_back(e.path());
        for (const auto& folder : exams) {
            const int number = std::stoi(folder.filename().string().substr(7));
            WriteExamPackage(folder, target / ("Tesvar" + std::to_string(number + 3) + ".dat"), media);
        }
        TSingleFileSystem container(claves::PasswordPaquete());
        const std::string mediaKey = claves::ClaveMediaPlana();
        // The reference binding enciphers each entry in place, so the map holds enciphered bytes
        // from this point on.
        for (auto& [name, bytes] : media) {
            CifraMedia(bytes, mediaKey);
            WriteEntry(container, name, bytes);
        }
        tool::EscribeArchivo(target / "Tesvar3.dat", container.ImageBytes());
    } catch (const ESFSError& e) {
        throw tool::ToolError(e.what());
    } catch (const std::invalid_argument&) {
        throw tool::ToolError("an item table or package folder holds a number that is not one");
    }
}

}  // namespace demo
