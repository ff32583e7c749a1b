// What the state file keeps of the sittings besides the answers: the event
// log, read back as far as its pages are readable, and the finished mark
// that is kept apart from it.
#include <algorithm>
#include <memory>
#include <string_view>

#include "SfsError.h"
#include "TSFSFileStream.h"
#include "TSFSUserFileStream.h"
#include "TSingleFileSystem.h"
#include "UPaquetes.h"

namespace {

// Written with the finish, in pages of its own: damage to the event log does
// not take the end of the exam away.
constexpr const char* kTerminado = "Terminado.txt";

bool EsEncabezado(std::string_view linea) {
    if (!linea.empty() && linea.back() == '\r') linea.remove_suffix(1);
    return linea.size() >= 2 && linea.front() == '[' && linea.back() == ']';
}

}  // namespace

std::string LeeTextoLegible(TSingleFileSystem& fs, const std::string& nombre) {
    // Piece by piece, a data page each, so that a page that does not read
    // (its checksum, its key) costs only its own lines.
    const int64_t pagina = std::max<int64_t>(fs.Pages().DataSize(), 1);
    std::unique_ptr<TStream> flujo;
    int64_t trozo = pagina;
    try {
        auto s = std::make_unique<TSFSFileStream>(fs, nombre, fmSFSOpenRead);
        if (s->Compressed()) trozo = 4096;
        flujo = std::move(s);
    } catch (const ESFSError&) {
        // Opening reads the first page (a compressed entry's header); when
        // that page is the damaged one, the rest is read raw, as a plain log
        // is stored.
        flujo = std::make_unique<TSFSUserFileStream>(fs, nombre, fmSFSOpenRead, std::string());
    }
    TStream& entrada = *flujo;
    const int64_t tamano = entrada.GetSize();
    std::string texto, pedazo(static_cast<std::size_t>(trozo), '\0');
    bool cortada = false;  // the bytes now read follow a piece that was lost
    for (int64_t pos = 0; pos < tamano; pos += trozo) {
        const int64_t quiere = std::min(trozo, tamano - pos);
        int64_t leidos = 0;
        try {
            entrada.SetPosition(pos);
            leidos = std::clamp<int64_t>(entrada.Read(pedazo.data(), quiere), 0, quiere);
        } catch (const std::exception&) {
            leidos = 0;
        }
        std::string_view bien(pedazo.data(), static_cast<std::size_t>(leidos));
        if (cortada) {
            // The first line began in the lost piece, unless it is a whole
            // section header that happens to start here.
            const auto fin = bien.find('\n');
            if (fin == std::string_view::npos) {
                bien = {};  // all of it belongs to that line
            } else {
                if (!EsEncabezado(bien.substr(0, fin))) bien.remove_prefix(fin + 1);
                cortada = false;
            }
        }
        texto += bien;
        if (leidos < quiere && !cortada) {
            // The last line read is cut: it goes, and a line that no writer
            // makes says where the lost piece was.
            const auto fin = texto.find_last_of('\n');
            texto.erase(fin == std::string::npos ? 0 : fin + 1);
            texto += kLineaIlegible;
            texto += "\r\n";
            cortada = true;
        }
    }
    return texto;
}

bool TFPaquetes::MarcaTerminado() const {
    // Its name in the directory is the mark; its text is only for people.
    try {
        return paquete_ && paqueteAbierto_ && paquete_->FileExists(kTerminado);
    } catch (const std::exception&) {
        return false;
    }
}

bool TFPaquetes::StoreMarcaTerminado(const std::string& texto) {
    if (!paqueteAbierto_) return false;
    const bool existe = paquete_->FileExists(kTerminado);
    TSFSFileStream entrada(*paquete_, kTerminado, existe ? fmSFSOpenReadWrite : fmSFSCreate);
    TMemoryStream fuente(texto);
    entrada.LoadFromStream(fuente);
    return true;
}
