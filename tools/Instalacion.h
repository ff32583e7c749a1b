// What the tool takes from an installation: its keys and, through them, the
// package password and the roster key. Every subcommand that reads enciphered
// files finds them the same way.
#pragma once

#include <string>
#include <vector>

#include "Claves.h"

namespace tool {

// The help line of the options TakeKeys reads.
inline constexpr const char* kKeysOptions = "[--keys FILE | --program-folder DIR]";

// The installation's keys: those of the key file given with --keys, or of
// the program folder given with --program-folder, else the compiled values.
claves::TClaves TakeKeys(std::vector<std::string>& args);

// The container password: --password P when given; otherwise the package
// password of the installation's keys (TakeKeys), which the process then
// uses for everything else it deciphers (roster, score areas). `given` tells
// which of the two it is, for messages; the password itself is never shown.
std::string TakePackagePassword(std::vector<std::string>& args, bool* given = nullptr);

}  // namespace tool
