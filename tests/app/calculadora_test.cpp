/*
 * Checks the Calculadora state machine without a screen. Keys written as the examinee sees them
 * are turned into hot-area names and fed one by one to Pulsa. Each case then compares the display
 * text and the trace of completed operations, with entries separated by ";". Other tests cover
 * division by zero reported through onAviso, invalid operations that throw ErrorCalculadora and
 * leave display, pending operator and trace as they were, Reset, and case-insensitive names.
 */
#include "Calculadora.h"

#include <gtest/gtest.h>

#include <map>
#include <sstream>

namespace {

// Keys as the examinee sees them, turned into the panel's hot-area names.
std::string Area(const std::string& key) {
    // Only symbols need a word. Digits and word keys such as SEN or BORRA pass through unchanged:
    // "5" becomes CALCULADORA_5 and "+-" becomes CALCULADORA_MASMENOS.
    static const std::map<std::string, std::string> names = {
        {".", "PUNTO"},    {"+", "SUMA"},     {"-", "RESTA"}, {"*", "MULTIPLICACION"},
        {"/", "DIVISION"}, {"^", "POTENCIA"}, {"=", "IGUAL"}, {"+-", "MASMENOS"},
    };
    auto it = names.find(key);
    return "CALCULADORA_" + (it != names.end() ? it->second : key);
}

void Press(Calculadora& c, const std::string& keys) {
    std::istringstream in(keys);
    std::string k;
    while (in >> k) c.Pulsa(Area(k));
}

struct Sequence {
    const char* keys;
    const char* display;
    const char* trace;
};

TEST(Calculadora, KeySequencesGiveDisplayAndTrace) {
    // Angles are in degrees (sen(30)=0.5). Results show up to twelve significant digits and switch
    // to a mantissa with a four-digit exponent when large or very small: 1/300000 gives E-0006,
    // while 1/100000 stays 0.00001. Typing stops at 15 integer digits but takes 16 after "0.". A
    // function key with an operator pending only completes that operation ("2 + 3 SEN" gives 5). A
    // digit after "=" starts a new number without a new trace entry.
    const Sequence cases[] = {
        {"", "0", ""},
        {"-", "-0", ""},
        {"- 5", "-5", ""},
        {"0 5", "5", ""},
        {"0 . 0 5", "0.05", ""},
        {"2 + 3 =", "5", "2+3=5"},
        {"2 + 3 + 4 =", "9", "2+3=5;5+4=9"},
        {"3 0 SEN", "0.5", "sen(30)=0.5"},
        {"9 RAIZ", "3", "sqrt(9)=3"},
        {"2 ^ 1 0 =", "1024", "2^10=1024"},
        {"1 . 5 EXP 3 =", "1500", "1.5Exp3=1500"},
        {"2 EXP 3 =", "2000", "2Exp3=2000"},
        {"2 + 3 = 7 =", "7", "2+3=5"},
        {"5 + - 3 =", "2", "5+-3=2"},
        {"5 - - 3 =", "8", "5--3=8"},
        {"- 4 * 2 =", "-8", "-4*2=-8"},
        {"7 BORRA", "0", ""},
        {"1 2 BORRA", "1", ""},
        {"- 5 BORRA", "0", ""},
        {"1 . 5 BORRA BORRA . 2", "12", ""},
        {"4 +-", "-4", ""},
        {"4 +- +-", "4", ""},
        {"2 + 3 SEN", "5", "2+3=5"},
        {"2 + 3 = C", "0", "2+3=5;OPERADOR_C"},
        {"9 0 COS", "0", "cos(90)=0"},
        {"1 8 0 SEN", "0", "sen(180)=0"},
        {"4 5 TAN", "1", "tan(45)=1"},
        {"1 0 0 LOG", "2", "log10(100)=2"},
        {"1 / 3 =", "0.333333333333", "1/3=0.333333333333"},
        {"2 / 3 =", "0.666666666667", "2/3=0.666666666667"},
        {"1 0 0 0 0 0 0 * 1 0 0 0 0 0 0 =", "1E0012", "1000000*1000000=1E0012"},
        {"1 / 3 0 0 0 0 0 =", "3.33333333333E-0006", "1/300000=3.33333333333E-0006"},
        {"1 / 1 0 0 0 0 0 =", "0.00001", "1/100000=0.00001"},
        {"1 2 3 4 5 6 7 8 9 0 1 2 3 4 5 6", "123456789012345", ""},
        {"0 . 1 2 3 4 5 6 7 8 9 0 1 2 3 4 5 6", "0.1234567890123456", ""},
        {"2 + 3 = 4 RAIZ", "2", "2+3=5;sqrt(4)=2"},
    };
    for (const auto& s : cases) {
        // A fresh calculator for each case, so no display, pending operator or trace carries over.
        Calculadora c;
        Press(c, s.keys);
        EXPECT_EQ(c.Display(), s.display) << s.keys;
        EXPECT_EQ(c.Traza(), s.trace) << s.keys;
    }
}

TEST(Calculadora, DivisionByZeroShowsTheMessageAndKeepsTheAccumulator) {
    Calculadora c;
    std::vector<std::string> avisos;
    c.onAviso = [&](const std::string& t) { avisos.push_back(t); };
    Press(c, "8 / 0 =");
    EXPECT_EQ(avisos, std::vector<std::string>{"No se puede dividir entre cero"});
    EXPECT_EQ(c.Display(), "8");
    EXPECT_EQ(c.Traza(), "");
    // The failed division leaves '=' as the pending operator and adds nothing to the trace.
    EXPECT_EQ(c.Pendiente(), '=');
}

TEST(Calculadora, InvalidOperationsLeaveTheCalculatorAsItWas) {
    struct Case {
        const char* before;
        const char* key;
        const char* display;
        char pending;
    };
    // The "before" keys reach a state and "key" is the one expected to fail. The cases are: the
    // root of a negative number, log of 0 or of a negative number, tan 90, a negative base with a
    // fractional power, an overflowing power, and a root pressed while + is pending.
    const Case cases[] = {
        {"4 +-", "RAIZ", "-4", ' '},      {"0", "LOG", "0", ' '},
        {"5 +-", "LOG", "-5", ' '},       {"9 0", "TAN", "90", ' '},
        {"2 +- ^ . 5", "=", "0.5", '^'},  {"1 0 ^ 9 9 9 9 9", "=", "99999", '^'},
        {"3 + 4 +- ", "RAIZ", "-4", '+'},
    };
    for (const auto& k : cases) {
        Calculadora c;
        Press(c, k.before);
        const std::string trace = c.Traza();
        // Area maps "=" to IGUAL, just as Press does for the keys before it.
        EXPECT_THROW(c.Pulsa(Area(k.key)), ErrorCalculadora) << k.before << " " << k.key;
        EXPECT_EQ(c.Display(), k.display) << k.before;
        EXPECT_EQ(c.Pendiente(), k.pending) << k.before;
        EXPECT_EQ(c.Traza(), trace) << k.before;
    }
    // The machine goes on normally afterwards.
    Calculadora c;
    Press(c, "4 +-");
    // Press is wrapped in EXPECT_THROW, since the exception leaves Pulsa.
    EXPECT_THROW(Press(c, "RAIZ"), ErrorCalculadora);
    // -4 + 6 gives 2, which shows the failed RAIZ left -4 in place as the operand.
    Press(c, "+ 6 =");
    EXPECT_EQ(c.Display(), "2");
}

TEST(Calculadora, ResetKeepsTheTraceAndNamesAreCaseInsensitive) {
    Calculadora c;
    Press(c, "2 + 3 =");
    c.Reset();
    EXPECT_EQ(c.Display(), "0");
    EXPECT_EQ(c.Traza(), "2+3=5");
    c.Pulsa("calculadora_7");
    c.Pulsa("Calculadora_Suma");
    // Names outside the calculator's keys are ignored without an exception, so 7 + 1 = 8 still
    // comes out.
    c.Pulsa("CALCULADORA_CERRAR");  // not a key of the calculator
    c.Pulsa("OTRA_COSA");
    c.Pulsa("CALCULADORA_1");
    c.Pulsa("calculadora_igual");
    EXPECT_EQ(c.Display(), "8");
    // LimpiaTraza is the call that empties the trace that Reset keeps.
    c.LimpiaTraza();
    EXPECT_EQ(c.Traza(), "");
}

}  // namespace
