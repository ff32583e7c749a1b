// make-demo: builds a complete demo installation (program folder) from the
// sources in demo/: the skins and pictures of the exam screen, painted here,
// and the installation's data files.
#include "cmd_demo.h"

#include <QApplication>
#include <filesystem>
#include <iostream>

#include "Claves.h"
#include "Salidas.h"
#include "ToolCommand.h"
#include "cmd_demo_art.h"

namespace fs = std::filesystem;

namespace demo {

GuiSession::GuiSession() {
    if (QCoreApplication::instance()) return;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "tesvar-tool";
    static char* argv[] = {name, nullptr};
    app_ = new QApplication(argc, argv);
}

GuiSession::~GuiSession() { delete app_; }

fs::path DefaultSourceDir() {
    // The sources sit beside the tool's own sources in the repository.
    return fs::path(TESVAR_DEMO_SOURCE_DIR);
}

}  // namespace demo

namespace {

const char* const kUsage = "make-demo [--sources DEMO_DIR] PROGRAM_FOLDER";

int RunMakeDemo(std::vector<std::string> args) {
    std::string sources;
    const bool sourcesGiven = tool::TakeOption(args, "--sources", sources);
    tool::ExpectPositional(args, 1, 1, kUsage);
    const fs::path sourceDir = sourcesGiven ? fs::path(sources) : demo::DefaultSourceDir();
    if (!fs::is_directory(sourceDir / "skins"))
        throw tool::ToolError("no demo sources in " + sourceDir.string() + " (expected a skins folder)");
    const fs::path target = args[0];
    // The sources and the installation's key file are read; nothing the
    // demo writes may land on one of them.
    tool::RegistraCarpeta(sourceDir);
    tool::RegistraEntrada(target / claves::ArchivoClaves);
    const fs::path skins = target / "SKINS";
    fs::create_directories(skins);
    demo::GuiSession gui;
    const auto skinFiles = demo::WriteSkins(sourceDir, skins);
    demo::WriteScreenPictures(skins);
    demo::WriteGuideSlides(skins);
    demo::WriteFormulaSheets(skins);
    demo::WriteDataFiles(sourceDir, target);
    demo::WritePackages(sourceDir, target);
    std::cout << "demo installation in " << target.string() << ": " << skinFiles.size() << " skins\n";
    return 0;
}

const tool::ToolCommandRegistration kMakeDemo{{
    "make-demo",
    kUsage,
    "build the demo installation (skins, pictures, data files) into a program folder",
    RunMakeDemo,
}};

}  // namespace
