// The installation's keys: the multipliers and addends of the string and list
// ciphers, their two start keys, and the constants stored enciphered (package
// password, media key, roster key, settings stamp). The compiled values are
// defaults; an installation may override any of them with the key file
// ArchivoClaves in the program folder. Keys are never printed or logged: the
// error texts of this module name keys and lines, never values.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

namespace claves {

// One cipher's constants: state = (state + c) * Multiplicador + Sumando.
struct TPasoCifrado {
    uint16_t Multiplicador = 0;
    uint16_t Sumando = 0;
};

struct TClaves {
    TPasoCifrado Cadena;            // string cipher (M1, A1)
    TPasoCifrado Lista;             // list cipher (M2, A2)
    uint16_t ClaveInicio = 0;       // start key of the stored constants; also the settings file's list key
    uint16_t ClaveInicioMedia = 0;  // start key of the stored media key
    // Stored enciphered constants (raw bytes, as long as their plain texts).
    std::string PasswordPaquete;  // 8 characters under ClaveInicio
    std::string ClaveMedia;       // 8 characters under ClaveInicioMedia
    std::string ClaveFichas;      // decimal text under ClaveInicio
    std::string SeccionSello;     // 11 characters under ClaveInicio
    std::string ValorSello;       // 6 characters under ClaveInicio
};

// File name of the optional key file in the program folder.
inline constexpr const char* ArchivoClaves = "TesvarClaves.ini";

// The values compiled into the program.
const TClaves& ClavesCompiladas();

// The keys in use by this process; the compiled values until UsaClaves.
const TClaves& Claves();
void UsaClaves(const TClaves& claves);

// `base` overridden by the key file at `file`: lines NAME=value, blank lines
// and lines starting with '#' or ';' ignored. Names: M1 A1 M2 A2 START_KEY
// MEDIA_START_KEY (numbers 0..65535, decimal or 0x hex) and PACKAGE_PASSWORD
// MEDIA_KEY ROSTER_KEY STAMP_SECTION STAMP_VALUE (the enciphered bytes in
// hex, as `tesvar-tool constant encode` prints them). Throws
// std::runtime_error for an unreadable file, an unknown name or a bad value.
TClaves LeeArchivoClaves(const std::filesystem::path& file, const TClaves& base);

// The compiled values, overridden by programFolder/ArchivoClaves when that
// file exists. Throws as LeeArchivoClaves.
TClaves ClavesInstalacion(const std::filesystem::path& programFolder);

// Deciphered constants of a key set.
std::string PasswordPaquete(const TClaves& k = Claves());
std::string ClaveMediaPlana(const TClaves& k = Claves());
std::string SeccionSello(const TClaves& k = Claves());
std::string ValorSello(const TClaves& k = Claves());
// The roster key as the list key it stands for. Throws std::runtime_error
// when the deciphered text is not a number from 0 to 65535.
uint16_t ClaveFichas(const TClaves& k = Claves());

// Hex text of bytes (upper case, two digits a byte) and back; FromHex
// throws std::invalid_argument on odd length or a non-hex digit.
std::string ToHex(const std::string& bytes);
std::string FromHex(const std::string& hex);

}  // namespace claves
