/*
 * Runs tesvar-tool grade and preview on a fixture item and reads the score section back out of its
 * output. Contestado turns the fixture into an answered copy by putting saved options into its
 * empty answers element, and Entre pulls the text of one tag out of the tool's output, so each
 * test is a run of the tool followed by tag comparisons. The preview test then feeds the file it
 * saved back into grade, so both commands must agree on the same score.
 */
#include <gtest/gtest.h>

#include "TestPaths.h"

using testsupport::Quote;
using testsupport::RunTool;

namespace {

std::filesystem::path Item() { return testsupport::RepoTestData() / "items" / "reactivo1.xml"; }

// The fixture item with saved answers.
std::filesystem::path Contestado(const testsupport::TempDir& dir, const std::string& opciones) {
    std::string doc = testsupport::ReadFileBytes(Item());
    std::string r = "<respuestas><opciones>";
    // Each character becomes one option element in order, so "10000" gives five options with only
    // the first set to 1.
    for (char c : opciones) r += std::string("<opcion>") + c + "</opcion>";
    r += "</opciones><CantPlay>1</CantPlay></respuestas>";
    // 25 is the length of "<respuestas></respuestas>", so the whole empty element is replaced; if
    // the fixture lacks it, find gives npos and replace throws std::out_of_range.
    doc.replace(doc.find("<respuestas></respuestas>"), 25, r);
    // The option string is part of the file name, so every case in one TempDir gets its own file.
    const auto p = dir / ("item" + opciones + ".xml");
    testsupport::WriteFileBytes(p, doc);
    return p;
}

std::string Entre(const std::string& s, const std::string& etiqueta) {
    const auto a = s.find("<" + etiqueta + ">");
    const auto b = s.find("</" + etiqueta + ">");
    return a == std::string::npos || b == std::string::npos
               ? "<none>"
               : s.substr(a + etiqueta.size() + 2, b - a - etiqueta.size() - 2);
}

}  // namespace

TEST(ItemTool, GradePrintsTheScoreSectionOfEveryKindOfAnswer) {
    testsupport::TempDir dir;
    const struct {
        const char* opciones;
        const char* calificacion;
        const char* correctas;
    } casos[] = {{"00000", "0", "0"}, {"10000", "2", "1"}, {"00100", "-0.25", "0"}, {"00001", "0", "0"}};
    for (const auto& c : casos) {
        const auto r = RunTool("grade " + Quote(Contestado(dir, c.opciones)));
        ASSERT_EQ(r.exitCode, 0) << r.err;
        EXPECT_EQ(r.out.rfind("<CALIFICA>", 0), 0u) << r.out;
        EXPECT_EQ(Entre(r.out, "CALIFICACION"), c.calificacion) << c.opciones;
        EXPECT_EQ(Entre(r.out, "CORRECTAS"), c.correctas) << c.opciones;
    }
    // The unanswered fixture is graded too, only to check its accented text.
    const auto r = RunTool("grade " + Quote(Item()));
    EXPECT_NE(r.out.find("Mediterráneo"), std::string::npos);  // printed for the terminal in UTF-8
}

TEST(ItemTool, GradeRefusesWhatItCannotGrade) {
    testsupport::TempDir dir;
    testsupport::WriteFileBytes(dir / "roto.xml", "<datos><identificacion><tipo_reactivo>1</tipo_reactivo>");
    testsupport::WriteFileBytes(
        dir / "tipo9.xml",
        "<datos><identificacion><tipo_reactivo>9</tipo_reactivo></identificacion></datos>");
    // A truncated document, an unsupported item type, a missing file and a missing media folder
    // must each exit 1 with exactly one line on stderr.
    for (const std::string& args : {"grade " + Quote(dir / "roto.xml"), "grade " + Quote(dir / "tipo9.xml"),
                                    "grade " + Quote(dir / "no-existe.xml"),
                                    "grade " + Quote(Item()) + " --media " + Quote(dir / "nada")}) {
        const auto r = RunTool(args);
        EXPECT_EQ(r.exitCode, 1) << args;
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    }
    // Exit code 2 marks a usage error, such as a missing argument or option.
    EXPECT_EQ(RunTool("grade").exitCode, 2);
    EXPECT_EQ(RunTool("preview " + Quote(Item())).exitCode, 2);  // --media is required
}

TEST(ItemTool, PreviewSavesTheAnswersItPrints) {
    testsupport::TempDir dir;
    const auto media = testsupport::RepoTestData() / "items";
    const auto salida = dir / "guardado.xml";
    const auto r = RunTool("preview " + Quote(Contestado(dir, "01000")) + " --media " + Quote(media) +
                           " --plain-media --close-after 100 --save " + Quote(salida));
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(r.out.find("<opcion>1</opcion>"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("<CantPlay>1</CantPlay>"), std::string::npos);
    EXPECT_EQ(Entre(r.out, "CALIFICACION"), "-0.25");
    const std::string guardado = testsupport::ReadFileBytes(salida);
    // The saved answers must be written as a single line with no newline.
    EXPECT_EQ(guardado.find('\n'), std::string::npos);
    const auto otra = RunTool("grade " + Quote(salida));
    EXPECT_EQ(Entre(otra.out, "CALIFICACION"), "-0.25");
}
