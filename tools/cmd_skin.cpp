// `tesvar-tool skin-view SKIN.ini`: shows a skin on an 800 x 600 screen like
// the exam's, optionally with the item number grid and the calculator, so
// whoever makes skins can see them (and click them) before an exam uses them.
#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QTextStream>
#include <QTimer>
#include <iostream>
#include <sstream>

#include "CalculadoraSkinFrame.h"
#include "Nmalla2.h"
#include "SkinFrame.h"
#include "ToolCommand.h"
#include "Win1252.h"

namespace {

// --enable: hot areas that react (default: all of the skin); --click: clicks
// those hot areas in turn; --hover: puts the pointer over a hot area (hover
// look, then its hint); --grid: the item number grid with malla_botones.png
// and malla_fondo.png (or .bmp) of DIR; --calculator: the calculator panel with that
// skin, --keys pressing its keys; --quit-after: closes the window (for
// screenshots).
const char* const kUsage =
    "skin-view SKIN.ini [--enable all|NAME,...] [--click NAME,...] [--hover NAME] [--grid DIR] "
    "[--calculator SKIN.ini [--keys \"2 + 3 =\"]] [--quit-after MS]";

std::vector<std::string> SplitList(const std::string& s) {
    std::vector<std::string> out;
    std::stringstream in(s);
    std::string item;
    while (std::getline(in, item, ','))
        if (!item.empty()) out.push_back(item);
    return out;
}

std::vector<std::string> AllNames(const TSkinForm& f) {
    std::vector<std::string> names;
    for (const auto& a : f.HotAreas()) names.push_back(a.name);
    return names;
}

QPointF CentreOf(const TSkinForm* form, const std::string& name) {
    for (const auto& a : form->HotAreas())
        if (win1252::EqualsNoCase(a.name, name)) return QPointF(a.x + a.width / 2.0, a.y + a.height / 2.0);
    throw tool::UsageError("no hot area named " + name);
}

void Send(TSkinForm* form, QEvent::Type type, QPointF p, Qt::MouseButton b, Qt::MouseButtons held) {
    QMouseEvent e(type, p, form->mapToGlobal(p), b, held, Qt::NoModifier);
    QApplication::sendEvent(form, &e);
}

// The pointer over a hot area, and clicks on hot areas, as the examinee makes them.
void Hover(TSkinForm* form, const std::string& name) {
    Send(form, QEvent::MouseMove, CentreOf(form, name), Qt::NoButton, Qt::NoButton);
}

void Click(TSkinForm* form, const std::string& name) {
    const QPointF p = CentreOf(form, name);
    Send(form, QEvent::MouseButtonPress, p, Qt::LeftButton, Qt::LeftButton);
    Send(form, QEvent::MouseButtonRelease, p, Qt::LeftButton, Qt::NoButton);
}

QImage GridPicture(const std::string& dir, const std::string& stem) {
    QImage img(QString::fromStdString(dir + "/" + stem + ".png"));
    if (img.isNull()) img.load(QString::fromStdString(dir + "/" + stem + ".bmp"));
    return img;
}

std::string CalculatorKey(const std::string& k) {
    static const std::pair<const char*, const char*> names[] = {
        {".", "PUNTO"},    {"+", "SUMA"},     {"-", "RESTA"}, {"*", "MULTIPLICACION"},
        {"/", "DIVISION"}, {"^", "POTENCIA"}, {"=", "IGUAL"}, {"+-", "MASMENOS"},
    };
    for (const auto& [key, name] : names)
        if (k == key) return std::string("CALCULADORA_") + name;
    return "CALCULADORA_" + k;
}

int Run(const std::vector<std::string>& argsIn) {
    std::vector<std::string> args = argsIn;
    std::string enable = "all", clicks, hover, gridDir, calculator, keys, quitAfter;
    tool::TakeOption(args, "--enable", enable);
    tool::TakeOption(args, "--click", clicks);
    tool::TakeOption(args, "--hover", hover);
    tool::TakeOption(args, "--grid", gridDir);
    tool::TakeOption(args, "--calculator", calculator);
    tool::TakeOption(args, "--keys", keys);
    tool::TakeOption(args, "--quit-after", quitAfter);
    tool::ExpectPositional(args, 1, 1, kUsage);

    int argc = 1;
    char name[] = "tesvar-tool";
    char* argv[] = {name, nullptr};
    QApplication app(argc, argv);

    QWidget screen;
    screen.setWindowTitle(QStringLiteral("TESVAR - skin-view"));
    screen.setFixedSize(800, 600);
    QPalette pal = screen.palette();
    pal.setColor(QPalette::Window, QColor(16, 18, 22));
    screen.setPalette(pal);
    screen.setAutoFillBackground(true);

    auto* frame = new TSkinFrame(&screen);
    frame->move(170, 60);
    frame->LoadSkin(QString::fromStdString(args[0]));
    frame->SetBotonesValidos(enable == "all" ? AllNames(*frame->SkinForm1) : SplitList(enable));
    frame->SkinForm1->OnMouseUpNotify = [](const std::string& id, Qt::MouseButton, Qt::KeyboardModifiers, int,
                                           int) { std::cout << "up " << win1252::ToUtf8(id) << std::endl; };

    if (!gridDir.empty()) {
        auto* grid = new TNMalla2(&screen);
        grid->move(21, 78);
        grid->SetNoBotones(180);
        grid->SetColumnas(5);
        grid->SetBotones(GridPicture(gridDir, "malla_botones"));
        grid->SetFondo(GridPicture(gridDir, "malla_fondo"));
        if (!grid->Botones().isNull()) grid->SetFont({grid->FontContestadoArriba.font, Qt::white});
        grid->SetHabilitados(37);
        for (int n : {1, 2, 3, 5, 8, 9}) grid->StoreCellStatus(n, 1);
        for (int n : {4, 12}) grid->StoreCellStatus(n, 2);
        grid->RedrawAll();
        grid->OnSelCelda = [](TNMalla2*, int n, int v) {
            std::cout << "cell " << n << " " << v << std::endl;
        };
        QTimer::singleShot(0, grid, [grid] {
            grid->MoveByKey(39);
            grid->MoveByKey(39);
            grid->MoveByKey(40);
        });
    }
    if (!calculator.empty()) {
        auto* calc = new TSkinFrameCalculator(&screen);
        calc->move(520, 220);
        calc->LoadSkin(QString::fromStdString(calculator));
        calc->SetBotonesValidos(AllNames(*calc->SkinForm1));
        std::stringstream in(keys);
        std::string k;
        while (in >> k) calc->PulsaTecla(CalculatorKey(k));
    }
    screen.show();
    for (const auto& c : SplitList(clicks)) Click(frame->SkinForm1, c);
    if (!hover.empty()) QTimer::singleShot(50, frame, [frame, hover] { Hover(frame->SkinForm1, hover); });
    if (!quitAfter.empty()) QTimer::singleShot(std::stoi(quitAfter), &app, &QApplication::quit);
    return app.exec();
}

const tool::ToolCommandRegistration kView({"skin-view", kUsage,
                                           "show a skin, the item grid and the calculator in a window", Run});

}  // namespace
