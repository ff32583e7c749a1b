#include "Instalacion.h"

#include <stdexcept>

#include "Salidas.h"
#include "ToolCommand.h"

namespace tool {

claves::TClaves TakeKeys(std::vector<std::string>& args) {
    std::string file, folder;
    const bool hasFile = TakeOption(args, "--keys", file);
    const bool hasFolder = TakeOption(args, "--program-folder", folder);
    if (hasFile && hasFolder) throw UsageError("give --keys or --program-folder, not both");
    // The key file is read: no output of the run may go over it.
    if (hasFile) RegistraEntrada(file);
    if (hasFolder) RegistraEntrada(std::filesystem::path(folder) / claves::ArchivoClaves);
    try {
        if (hasFile) return claves::LeeArchivoClaves(file, claves::ClavesCompiladas());
        if (hasFolder) return claves::ClavesInstalacion(folder);
    } catch (const std::runtime_error& e) {
        throw ToolError(e.what());
    }
    return claves::ClavesCompiladas();
}

std::string TakePackagePassword(std::vector<std::string>& args, bool* given) {
    std::string password;
    const bool tiene = TakeOption(args, "--password", password);
    // The key options are taken in both cases, so that they are never left
    // over as unknown options.
    const claves::TClaves keys = TakeKeys(args);
    claves::UsaClaves(keys);
    if (given) *given = tiene;
    return tiene ? password : claves::PasswordPaquete(keys);
}

}  // namespace tool
