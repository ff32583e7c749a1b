// What an item form needs of the exam, handed to it when it is made: where
// its media are and how they are read, where its messages go, and the exam's
// random source. Nothing of this is kept process-wide, so two forms (or a
// test and the exam) never share a key or a seed by accident.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "Notificador.h"
#include "UAzar.h"
#include "UCargaCrypt.h"

struct TContextoReactivo {
    // The item media folder that media names of documents are resolved in.
    std::filesystem::path carpetaMedios;
    // The exam window's resource fetcher; none reads media straight from disk.
    TResourceFetcher fetcher;
    // Whether media files are enciphered, and the media key that deciphers
    // them (an author's preview of plain files switches deciphering off).
    bool mediosCifrados = true;
    std::string claveMedia;
    // Messages to the examinee; none: they are dropped.
    Notificador* avisos = nullptr;
    // The exam's random source (seeded at start-up; fixed in tests); none for
    // types that pick nothing.
    reactivos::TAzar* azar = nullptr;

    // The key the media loaders take: empty for plain media.
    std::string_view Clave() const {
        return mediosCifrados ? std::string_view(claveMedia) : std::string_view();
    }
};
