/*
 * Looks examinees up in the roster, appends registrations to it and parses the programme list,
 * reading every file through LoadListCrypt under the key given at construction. FindRecord keeps
 * the matching line in registro_, where Field reads it.
 */
#include "Fichas.h"

#include <exception>

#include "Avisos.h"
#include "uSimpleCrypt.h"

bool TFichas::FindRecord(const std::string& ficha, const std::filesystem::path& roster) {
    if (!std::filesystem::exists(roster)) return false;
    std::vector<std::string> lineas;
    LoadListCrypt(roster, clave_, lineas);
    for (const auto& linea : lineas) {
        const auto corte = linea.find(Delimitador);
        // A line without delimiter has no key and matches nothing.
        const std::string clave = corte == std::string::npos ? std::string() : linea.substr(0, corte);
        if (!clave.empty() && clave == ficha) {
            registro_.SetText(linea, Delimitador);
            return true;
        }
    }
    return false;
}

bool TFichas::AppendRecord(const std::string& linea, const std::filesystem::path& roster) {
    TStringData comprobacion;
    // The line is checked before the file is touched, so a refused line causes no read and no
    // write.
    if (!comprobacion.SetText(linea, Delimitador)) return false;
    try {
        std::vector<std::string> lineas;
        LoadListCrypt(roster, clave_, lineas);
        lineas.push_back(linea);
        SaveListCrypt(roster, clave_, lineas);
        return true;
    } catch (const std::exception& e) {
        avisos_.Muestra(TipoAviso::Error, e.what());
        return false;
    }
}

void TLista::LoadList(const std::filesystem::path& ruta) {
    LoadListCrypt(ruta, clave_, lineas_);
    // The three vectors are rebuilt together, one entry per line, so index i names the same
    // programme in each.
    codigos_.clear();
    nombres_.clear();
    paquetes_.clear();
    for (const auto& linea : lineas_) {
        // code , name , package number [, anything else]
        const auto c1 = linea.find(',');
        const auto c2 = c1 == std::string::npos ? std::string::npos : linea.find(',', c1 + 1);
        const auto c3 = c2 == std::string::npos ? std::string::npos : linea.find(',', c2 + 1);
        // With no comma, substr(0, npos) keeps the whole line as the code, and the name and
        // package stay empty.
        codigos_.push_back(linea.substr(0, c1));
        nombres_.push_back(c1 == std::string::npos ? std::string() : linea.substr(c1 + 1, c2 - c1 - 1));
        // Fields after the third are dropped: "A1,Math,3,x" gives code "A1", name "Math", package
        // "3"; "A1,Math" gives an empty package.
        paquetes_.push_back(c2 == std::string::npos ? std::string() : linea.substr(c2 + 1, c3 == std::string::npos ? std::string::npos : c3 - c2 - 1));
    }
}
