// The roster (Tesvar1.dat) and the programme list (Tesvar2.dat): list cipher
// files of comma-separated records under the roster key.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "StringData.h"

class Notificador;

// The roster component: looks examinees up and appends registrations.
class TFichas {
public:
    TFichas(uint16_t claveLista, Notificador& avisos) : clave_(claveLista), avisos_(avisos) {}

    std::string Delimitador = ",";

    // False when the file does not exist. Otherwise the first line whose text
    // before the first delimiter equals `ficha` exactly (case and blanks
    // count) becomes the current record. Throws when the file can't be read.
    bool FindRecord(const std::string& ficha, const std::filesystem::path& roster);
    // Field i (from 1) of the record found; empty when missing.
    std::string Field(int i) const { return registro_.Field(i); }
    // Appends one line to the roster, rewriting the file atomically. False for
    // an empty line; on an error its text is shown (error box) and it gives
    // false, leaving the file as it was.
    bool AppendRecord(const std::string& linea, const std::filesystem::path& roster);

private:
    uint16_t clave_;
    Notificador& avisos_;
    TStringData registro_;
};

// The programme list: code, name and package number of each programme.
class TLista {
public:
    explicit TLista(uint16_t claveLista) : clave_(claveLista) {}
    // Throws when the file is missing or unreadable.
    void LoadList(const std::filesystem::path& ruta);
    int Count() const { return static_cast<int>(nombres_.size()); }
    const std::string& Code(int i) const { return codigos_.at(static_cast<size_t>(i)); }
    const std::string& Name(int i) const { return nombres_.at(static_cast<size_t>(i)); }
    const std::string& PackageNumber(int i) const { return paquetes_.at(static_cast<size_t>(i)); }
    const std::vector<std::string>& Names() const { return nombres_; }

private:
    uint16_t clave_;
    std::vector<std::string> lineas_, codigos_, nombres_, paquetes_;
};
