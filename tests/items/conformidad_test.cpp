// One test body for every row of the item type table: what the exam relies on
// of every item type, whatever it asks. Each type brings one small answered
// document, tests/data/tipos/tipo<N>.xml.
#include <gtest/gtest.h>

#include <string>

#include "TestPaths.h"
#include "UTiposReactivo.h"
#include "UXML_Utils.h"

using reactivos::TTipoReactivo;

namespace {

std::filesystem::path Fixture(int tipo) {
    return testsupport::RepoTestData() / "tipos" / ("tipo" + std::to_string(tipo) + ".xml");
}

// The document with the first `quitar` replaced by `poner`.
std::string Cambia(std::string doc, const std::string& quitar, const std::string& poner) {
    const size_t i = doc.find(quitar);
    if (i != std::string::npos) doc.replace(i, quitar.size(), poner);
    return doc;
}

std::string Repite(const std::string& texto, int veces) {
    std::string r;
    for (int i = 0; i < veces; ++i) r += texto;
    return r;
}

// The first element `nombre` of a document, with its subtree (empty if none).
std::string Elemento(const std::string& doc, const std::string& nombre) {
    pugi::xml_document d;
    uxml::ParseDocument(doc, d);
    const pugi::xml_node e = uxml::FindChild(nombre, d.document_element());
    return e ? uxml::SerializeElement(e) : std::string();
}

class ConformidadTipo : public ::testing::TestWithParam<TTipoReactivo> {
protected:
    void SetUp() override {
        const auto ruta = Fixture(GetParam().tipo);
        ASSERT_TRUE(std::filesystem::exists(ruta))
            << "item type " << GetParam().tipo << " has no fixture " << ruta;
        documento = testsupport::ReadFileBytes(ruta);
    }
    std::unique_ptr<reactivos::TModeloReactivo> Nuevo() const {
        auto m = reactivos::CrearModeloReactivo(GetParam().tipo);
        EXPECT_TRUE(m);
        return m;
    }
    std::string documento;
};

}  // namespace

TEST_P(ConformidadTipo, ModelCarriesItsTableNumber) {
    EXPECT_EQ(Nuevo()->Tipo(), GetParam().tipo);
    EXPECT_TRUE(reactivos::EsTipoReactivo(GetParam().tipo));
    EXPECT_STRNE(GetParam().titulo, "");
}

TEST_P(ConformidadTipo, SaveReloadSaveGivesTheSameDocument) {
    auto m = Nuevo();
    ASSERT_TRUE(m->Load(documento));
    std::string primero;
    m->SaveAnswers(primero);
    EXPECT_EQ(primero.find_first_of("\r\n"), std::string::npos) << "a saved document is one line";
    EXPECT_EQ(primero.rfind(uxml::kDeclaracion, 0), 0u);

    auto otra = Nuevo();
    ASSERT_TRUE(otra->Load(primero));
    std::string segundo;
    otra->SaveAnswers(segundo);
    EXPECT_EQ(segundo, primero);
    EXPECT_EQ(otra->Score(), m->Score());
}

TEST_P(ConformidadTipo, RestoredAnswersGradeTheSameTwice) {
    auto m = Nuevo();
    ASSERT_TRUE(m->Load(documento));
    const std::string una = m->GradeItem();
    const std::string otra = m->GradeItem();
    EXPECT_EQ(una, otra);
    EXPECT_NE(una.find("<CALIFICA>"), std::string::npos);

    // Graded again after a save and a reload, the answers earn the same.
    std::string guardado;
    m->SaveAnswers(guardado);
    EXPECT_EQ(Elemento(guardado, "CALIFICA"), una);
    auto recargado = Nuevo();
    ASSERT_TRUE(recargado->Load(guardado));
    EXPECT_EQ(recargado->GradeItem(), una);
    EXPECT_EQ(recargado->Score(), m->Score());
    // The fixture is answered: its answers come back, not an empty item.
    EXPECT_EQ(Elemento(guardado, "respuestas"), Elemento(documento, "respuestas"));
}

TEST_P(ConformidadTipo, ABrokenDocumentLeavesTheModelUnloaded) {
    const struct {
        const char* nombre;
        std::string doc;
    } casos[] = {
        {"no respuestas", Cambia(Cambia(documento, "<respuestas>", "<otras>"), "</respuestas>", "</otras>")},
        {"not XML", documento.substr(0, documento.size() / 2)},
        {"points that are no number", Cambia(documento, "<puntos>", "<puntos>x")},
        // HTML nested so deep that laying it out would freeze the exam.
        {"HTML nested 100000 deep", Cambia(documento, "</datos>", "<nota><![CDATA[" + Repite("<div>", 100000) +
                                                                     "]]></nota></datos>")},
        {"escaped HTML nested 100000 deep",
         Cambia(documento, "</datos>", "<nota>" + Repite("&lt;ul&gt;&lt;li&gt;", 100000) + "</nota></datos>")},
    };
    for (const auto& c : casos) {
        auto m = Nuevo();
        EXPECT_THROW(m->Load(c.doc), uxml::TErrorReactivo) << c.nombre;
        EXPECT_FALSE(m->Cargado()) << c.nombre;
        std::string s;
        EXPECT_THROW(m->SaveAnswers(s), uxml::TErrorReactivo) << c.nombre;
        EXPECT_THROW(m->GradeItem(), uxml::TErrorReactivo) << c.nombre;
    }
    // A document that failed does not linger: a good one loads after it.
    auto m = Nuevo();
    EXPECT_THROW(m->Load(casos[0].doc), uxml::TErrorReactivo);
    EXPECT_TRUE(m->Load(documento));
    // Nine bytes or fewer leave the model empty without an error.
    auto vacio = Nuevo();
    EXPECT_FALSE(vacio->Load("<datos/> "));
    EXPECT_FALSE(vacio->Cargado());
}

INSTANTIATE_TEST_SUITE_P(TablaDeTipos, ConformidadTipo, ::testing::ValuesIn(reactivos::TiposReactivo()),
                         [](const auto& info) { return "Tipo" + std::to_string(info.param.tipo); });
