/*
 * Tests the uxml helpers that read and write item documents: CleanItemText normalising raw text,
 * path lookups with FindElement and the Read functions, score rounding, fixed-point formatting,
 * colour conversion, serialisation through SerializeDocument and TextoGuardado, and the size and
 * nesting bounds of CompruebaCotas. Parse runs text through CleanItemText and then ParseDocument,
 * and returns the root element.
 */
#include <gtest/gtest.h>

#include "UColor_Utils.h"
#include "UXML_Utils.h"

using namespace uxml;

namespace {
// The returned node belongs to doc, so doc must outlive every node taken from it.
pugi::xml_node Parse(pugi::xml_document& doc, const std::string& text) {
    ParseDocument(CleanItemText(text), doc);
    return doc.document_element();
}
}  // namespace

TEST(CleanItemText, RemovesBreaksUppercasesAnchorsAndExpandsInfinity) {
    // Line breaks and tabs are removed and anchor tags are uppercased. [INF] becomes &infin;,
    // &amp;nbsp; collapses to &nbsp;, quote entities become plain quotes, and the control
    // character and its numeric reference are dropped.
    EXPECT_EQ(CleanItemText("<p>\r\n\t<a href=\"x\">y</a>[INF]&amp;nbsp;&ldquo;q&rdquo;\x1F&#x1E;</p>"),
              "<p><A HREF=\"x\">y</A>&infin;&nbsp;\"q\"</p>");
}

TEST(FindElement, MatchesNamesWithoutCaseAndTakesFirstOfTwins) {
    pugi::xml_document doc;
    auto root = Parse(doc, "<datos><pantalla><ImgBack><x>5</x><x>6</x></ImgBack></pantalla></datos>");
    // Path segments match element names ignoring case; of the two x siblings the first, 5, is
    // read.
    EXPECT_EQ(ReadInt(root, "PANTALLA/IMGBACK/X"), 5);
    // A missing segment, or a path going below a leaf element, finds nothing.
    EXPECT_FALSE(FindElement("pantalla/nada/x", root));
    EXPECT_FALSE(FindElement("pantalla/ImgBack/x/y", root));
}

TEST(ReadText, FallsBackToCDataButReadTextAtDoesNot) {
    pugi::xml_document doc;
    auto root = Parse(doc,
                      "<datos><t><![CDATA[-1 \xB0"
                      "C]]></t><e>a &lt;b&gt; &amp;amp; &#233; &nbsp;</e></datos>");
    // ReadText falls back to the CDATA content when an element has no plain text, while ReadTextAt
    // reads plain text only and so gives "".
    EXPECT_EQ(ReadText(root, "t"),
              "-1 \xB0"
              "C");
    EXPECT_EQ(ReadTextAt("t", root), "");
    // Entities decode to the code page's bytes; HTML-only entities stay for the labels.
    EXPECT_EQ(ReadText(root, "e"), "a <b> & \xE9 &nbsp;");
    // A missing element reads as an empty string rather than throwing.
    EXPECT_EQ(ReadText(root, "missing"), "");
}

TEST(ReadNumbers, MissingOrEmptyCDataIsZeroButEmptyOrWordIsAnError) {
    pugi::xml_document doc;
    auto root = Parse(doc,
                      "<datos><m>-12</m><b><![CDATA[]]></b><c></c><d>doce</d><f>0.125</f><g><![CDATA[3]]></g>"
                      "<h>1e400</h></datos>");
    // For ReadInt, an absent element or an empty CDATA gives 0, but an empty plain element, a word
    // or a decimal throws TErrorReactivo.
    EXPECT_EQ(ReadInt(root, "m"), -12);
    EXPECT_EQ(ReadInt(root, "g"), 3);
    EXPECT_EQ(ReadInt(root, "b"), 0);
    EXPECT_EQ(ReadInt(root, "zz"), 0);
    EXPECT_THROW(ReadInt(root, "c"), TErrorReactivo);
    EXPECT_THROW(ReadInt(root, "d"), TErrorReactivo);
    EXPECT_THROW(ReadInt(root, "f"), TErrorReactivo);
    // With arguments 6 and 2, 0.125 reads as 0.13, empty CDATA as 0, and an empty plain element or
    // an out-of-range 1e400 throws.
    EXPECT_DOUBLE_EQ(ReadFloat(root, "f", 6, 2), 0.13);
    EXPECT_DOUBLE_EQ(ReadFloat(root, "b", 6, 2), 0);
    EXPECT_THROW(ReadFloat(root, "c", 6, 2), TErrorReactivo);
    EXPECT_THROW(ReadFloat(root, "h", 6, 2), TErrorReactivo);
}

TEST(RoundScore, RoundsHalfUpOnTheDecimalDigits) {
    const struct {
        double in, out;
    } cases[] = {
        {2.0 / 3, 0.667}, {0.0625, 0.063},  {-0.0625, -0.063}, {-0.25, -0.25}, {0.66666, 0.667},
        {0.9995, 1.0},    {0.0004, 0},      {0.0005, 0.001},   {1.0005, 1.0},  {123456.7894, 123456.789},
        {0, 0},           {99.9999, 100.0}, {1e-20, 0}};
    // RoundScore keeps three decimals with halves going up in size: 0.0625 gives 0.063 and -0.0625
    // gives -0.063. Tiny values such as 1e-20 give 0.
    for (const auto& c : cases) EXPECT_DOUBLE_EQ(RoundScore(c.in), c.out) << c.in;
    // RoundDecimal with 6 and 2 turns 1234567.5 into 1234570, so digits before the point are
    // rounded too.
    EXPECT_DOUBLE_EQ(RoundDecimal(1234567.5, 6, 2), 1234570);
}

TEST(FormatFixed, RoundsAsRoundScoreDoesNotAsFifteenDigits) {
    const struct {
        double in;
        int decimals;
        const char* out;
    } cases[] = {
        {1.005, 2, "1.00"},  // 1.00499999999999989...: fifteen digits would say 1.01
        {0.0625, 3, "0.063"}, {-0.0625, 3, "-0.063"}, {2.0 / 3, 2, "0.67"}, {1, 2, "1.00"},
        {0, 2, "0.00"},       {-0.001, 2, "0.00"},    {2.5, 0, "3"},        {-1234.5678, 1, "-1234.6"},
    };
    // A negative that rounds to zero is written "0.00" without a sign, and 2.5 with no decimals
    // gives "3".
    for (const auto& c : cases) EXPECT_EQ(FormatFixed(c.in, c.decimals), c.out) << c.in << " " << c.decimals;
}

TEST(Colors, BlueGreenRedHexAndDecimal) {
    // In ColorFromText, "$" marks hex and a plain number is decimal. 255 shows as #FF0000 because
    // the low byte is written first, and an empty text, a word or a bare "$" gives 0.
    EXPECT_EQ(ucolor::ColorToHtml(ucolor::ColorFromText("$2BC1FF")), "#FFC12B");
    EXPECT_EQ(ucolor::ColorToHtml(ucolor::ColorFromText("255")), "#FF0000");
    EXPECT_EQ(ucolor::ColorFromText(""), 0u);
    EXPECT_EQ(ucolor::ColorFromText("rojo"), 0u);
    EXPECT_EQ(ucolor::ColorFromText("$"), 0u);
}

TEST(Serialize, DocumentIsDeclarationAndTreeKeepingBytesAndCData) {
    pugi::xml_document doc;
    Parse(doc,
          "<?xml version=\"1.0\" encoding=\"Windows-1252\" ?>\r\n<datos>\r\n\t<t><![CDATA[<b>a]]></t>\r\n"
          "\t<u>Espa\xF1"
          "a &nbsp;&infin; a&amp;b</u>\r\n</datos>");
    // After serialisation and clean-up, the declaration, the CDATA and the single high byte
    // survive, &nbsp; and &infin; stay as entities, and a&amp;b appears as a&b.
    const std::string out = CleanItemText(SerializeDocument(doc));
    EXPECT_EQ(out,
              "<?xml version=\"1.0\" encoding=\"Windows-1252\" ?><datos><t><![CDATA[<b>a]]></t>"
              "<u>Espa\xF1"
              "a &nbsp;&infin; a&b</u></datos>");
    // Reading the written text again gives the same tree.
    pugi::xml_document again;
    // Parsing the cleaned text and cleaning its serialisation again must give the same text.
    ParseDocument(out, again);
    EXPECT_EQ(CleanItemText(SerializeDocument(again)), out);
}

// A stored document is cleaned up at saving and again at loading; values that
// hold what the clean-up or the parser would change must still read back as
// written, through any number of saves, in text and in CDATA alike.
TEST(Serialize, ValuesReadBackAsWrittenThroughRepeatedSaves) {
    // Each value holds something the clean-up or the parser could alter: entities, numeric
    // references, a bare ampersand or angle brackets. Each is stored both as text and as CDATA.
    const char* const kValores[] = {"&lt;",  "a&amp;b", "&#x1E;x",      "&#65;", "&ldquo;q&rdquo;", "&quot;&apos;&gt;",
                                    "R&D",   "&nbsp;",  "]&lt;nombre>", "x<3>2", "&amp;amp;"};
    for (const char* v : kValores) {
        for (const bool cdata : {false, true}) {
            pugi::xml_document doc;
            pugi::xml_node raiz = Parse(doc, "<datos/>");
            if (cdata)
                AppendCData(raiz, "v", v);
            else
                AppendText(raiz, "v", v);
            std::string texto = TextoGuardado(doc);
            for (int vez = 0; vez < 3; ++vez) {
                pugi::xml_document leido;
                // Parse cleans the text again before parsing, so every round passes through
                // clean-up on saving and on loading.
                EXPECT_EQ(ReadText(Parse(leido, texto), "v"), v) << (cdata ? "CDATA " : "text ") << v << " save " << vez;
                texto = TextoGuardado(leido);
            }
        }
    }
    // Nothing to protect: exactly what the plain clean-up gives.
    pugi::xml_document doc;
    Parse(doc, "<datos><u>a &nbsp;&infin; a&amp;b</u><t><![CDATA[<b>&nbsp;</b>]]></t></datos>");
    // With no value needing protection, TextoGuardado must equal CleanItemText applied to
    // SerializeDocument.
    EXPECT_EQ(TextoGuardado(doc), CleanItemText(SerializeDocument(doc)));
}

// Nesting is counted over raw, CDATA and escaped HTML alike, up to the bound
// and not one element beyond; elements that close themselves or whose end tag
// may be left out, comments and "<" of a comparison count nothing.
TEST(CompruebaCotas, BoundsTheNestingOfEveryHtmlText) {
    // anidado repeats a fragment n times, so "<div>" repeated n times nests n levels deep.
    const auto anidado = [](const std::string& abre, int n) {
        std::string t;
        for (int i = 0; i < n; ++i) t += abre;
        return t;
    };
    // max levels pass and max + 1 throw, whether the tags are raw, escaped or inside CDATA. A text
    // of kTamanoMaximo + 1 characters throws on size alone.
    const int max = kProfundidadMaxima;
    const struct {
        std::string texto;
        bool aceptado;
    } casos[] = {
        {anidado("<div>", max), true},
        {anidado("<div>", max + 1), false},
        {anidado("&lt;font&gt;", max + 1), false},
        {"<![CDATA[" + anidado("<b>", max + 1) + "]]>", false},
        {anidado("<div></div>", 10 * max), true},
        {anidado("<p>", 10 * max) + anidado("<li>", 10 * max) + anidado("<br>", 10 * max), true},
        {anidado("<img src=\"a.png\"/>", 10 * max) + anidado("<x/>", 10 * max), true},
        {anidado("<!-- c -->", 10 * max) + anidado("x < 3 and a <= b ", 10 * max), true},
        {anidado("&lt;ul&gt;&lt;li&gt;", max + 1), false},
        {std::string(kTamanoMaximo + 1, 'a'), false},
    };
    // Accepted texts must not throw; refused ones must throw TErrorReactivo. Failures are reported
    // by the first 40 characters of the text.
    for (const auto& c : casos) {
        if (c.aceptado)
            EXPECT_NO_THROW(CompruebaCotas(c.texto)) << c.texto.substr(0, 40);
        else
            EXPECT_THROW(CompruebaCotas(c.texto), TErrorReactivo) << c.texto.substr(0, 40);
    }
}
