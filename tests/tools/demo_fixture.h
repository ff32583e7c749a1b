// One demo installation for every demo test of this program: make-demo runs
// once, the suites only read what it wrote, and the folder goes at exit.
#pragma once

#include <gtest/gtest.h>

#include "TestPaths.h"

class DemoInstalacion : public ::testing::Test {
protected:
    static void SetUpTestSuite() { Instalacion(); }
    static std::filesystem::path Folder() { return Instalacion().dir.path() / "demo"; }
    static const testsupport::ProcessResult& Result() { return Instalacion().result; }

private:
    struct Datos {
        testsupport::TempDir dir;
        testsupport::ProcessResult result;
        Datos() { result = testsupport::RunTool("make-demo " + testsupport::Quote(dir.path() / "demo")); }
    };
    static Datos& Instalacion() {
        static Datos datos;
        return datos;
    }
};
