// tesvar-tool grade / preview: check how an item document scores, and look at
// it as the examinee will. Sections are printed in UTF-8 for the terminal;
// the document keeps its Windows-1252 bytes.
#include <QApplication>
#include <QTimer>
#include <QVBoxLayout>
#include <filesystem>
#include <iostream>

#include "Archivos.h"
#include "Claves.h"
#include "Salidas.h"
#include "ToolCommand.h"
#include "UFabricaFormas.h"
#include "UFormaReactivo.h"
#include "UTiposReactivo.h"
#include "UXML_Utils.h"
#include "Win1252.h"

namespace tool {
namespace {

// Any failure of the read, whatever std::exception it throws, leaves as a ToolError with the same
// message, so the command reports it like its other errors.
std::string LeeDocumento(const std::string& ruta) {
    try {
        return archivos::LeeArchivo(ruta);
    } catch (const std::exception& e) {
        throw ToolError(e.what());
    }
}

// The declared type must be one reactivos::EsTipoReactivo accepts; a document whose type cannot be
// read at all raises uxml::TErrorReactivo, which is turned into a ToolError as well.
int TipoDe(const std::string& doc) {
    try {
        const int tipo = reactivos::TipoDeclarado(doc);
        if (!reactivos::EsTipoReactivo(tipo))
            throw ToolError("identificacion/tipo_reactivo " + std::to_string(tipo) + " is not an item type");
        return tipo;
    } catch (const uxml::TErrorReactivo& e) {
        throw ToolError(e.what());
    }
}

// An empty name means the option was not given and passes; Preview refuses that case itself before
// calling here.
void ExigeCarpeta(const std::string& carpeta) {
    if (!carpeta.empty() && !std::filesystem::is_directory(carpeta))
        throw ToolError("media folder " + carpeta + " does not exist");
}

int Grade(std::vector<std::string> args) {
    const std::string usage = "grade ITEM.xml [--media DIR]";
    std::string media;
    // Options are taken out of args first, so ExpectPositional sees only the item path and demands
    // exactly one.
    TakeOption(args, "--media", media);
    ExpectPositional(args, 1, 1, usage);
    ExigeCarpeta(media);
    const std::string doc = LeeDocumento(args[0]);
    const int tipo = TipoDe(doc);
    // A null model means the declared type has no grading model, which is reported apart from a
    // type that is not an item type at all.
    auto modelo = reactivos::CrearModeloReactivo(tipo);
    if (!modelo) throw ToolError("item type " + std::to_string(tipo) + " cannot be graded yet");
    try {
        if (!modelo->Load(doc)) throw ToolError("the item document is empty");
        // GradeItem yields the score section in Windows-1252; only the printed copy is converted,
        // and the document is not rewritten.
        std::cout << win1252::ToUtf8(modelo->GradeItem());
    } catch (const uxml::TErrorReactivo& e) {
        throw ToolError(e.what());
    }
    return 0;
}

// The answers and score section of a saved document, for the author to read.
void ImprimeRespuestas(const std::string& guardado) {
    pugi::xml_document doc;
    uxml::ParseDocument(guardado, doc);
    // respuestas is printed before CALIFICA; either one missing from the root element is skipped
    // without a message.
    for (const char* nombre : {"respuestas", "CALIFICA"})
        if (pugi::xml_node e = uxml::FindChild(nombre, doc.document_element()))
            std::cout << win1252::ToUtf8(uxml::SerializeElement(e));
}

int Preview(std::vector<std::string> args) {
    const std::string usage =
        "preview ITEM.xml --media DIR [--plain-media] [--save OUT.xml] [--close-after MS]";
    std::string media, salida, cierre;
    TakeOption(args, "--media", media);
    TakeOption(args, "--save", salida);
    TakeOption(args, "--close-after", cierre);
    const bool plano = TakeFlag(args, "--plain-media");
    ExpectPositional(args, 1, 1, usage);
    if (media.empty()) throw UsageError("--media DIR is required; usage: " + usage);
    ExigeCarpeta(media);
    int milisegundos = 0;
    if (!cierre.empty()) {
        try {
            // std::stoi reads a leading number, so "1500" gives 1500 milliseconds; zero or below
            // later sets no timer, and text with no number is a usage error.
            milisegundos = std::stoi(cierre);
        } catch (const std::exception&) {
            throw UsageError("--close-after needs a number of milliseconds");
        }
    }
    // The answers never go over the document or a media file: checked
    // before the window opens, so no answering is lost to a refusal.
    RegistraEntrada(args[0]);
    RegistraCarpeta(media);
    if (!salida.empty()) CompruebaSalida(salida);
    const std::string doc = LeeDocumento(args[0]);
    const int tipo = TipoDe(doc);

    // Static, so argc and argv outlive the QApplication, which needs them to stay valid while it
    // exists.
    static int argc = 1;
    static char nombre[] = "tesvar-tool";
    static char* argv[] = {nombre, nullptr};
    QApplication app(argc, argv);
    QWidget ventana;
    ventana.setWindowTitle(QString("TESVAR - %1").arg(QString::fromStdString(args[0])));
    // The layout and the form are parented to ventana, which owns and deletes them.
    auto* l = new QVBoxLayout(&ventana);
    l->setContentsMargins(0, 0, 0, 0);
    TContextoReactivo contexto;
    contexto.carpetaMedios = media;
    contexto.mediosCifrados = !plano;
    contexto.claveMedia = claves::ClaveMediaPlana();
    TFormaReactivo* forma = CrearFormaReactivo(tipo, contexto, &ventana);
    if (!forma) throw ToolError("item type " + std::to_string(tipo) + " has no item form yet");
    // The form is held at TFormaReactivo's own kAncho by kAlto, so resizing the window does not
    // resize it.
    forma->setFixedSize(TFormaReactivo::kAncho, TFormaReactivo::kAlto);
    l->addWidget(forma);
    try {
        forma->LoadItem(doc);
    } catch (const uxml::TErrorReactivo& e) {
        throw ToolError(e.what());
    }
    ventana.show();
    // With a positive --close-after the window closes itself; closing the last window ends
    // app.exec(), so a preview can run unattended.
    if (milisegundos > 0) QTimer::singleShot(milisegundos, &ventana, &QWidget::close);
    app.exec();

    std::string guardado;
    try {
        // Answers are read after the event loop returns; forma is still alive because ventana, its
        // parent, lives to the end of the function.
        forma->SaveAnswers(guardado);
    } catch (const uxml::TErrorReactivo& e) {
        throw ToolError(e.what());
    }
    // The saved file is written before the sections are printed, and only when --save was given.
    if (!salida.empty()) EscribeArchivo(salida, guardado);
    ImprimeRespuestas(guardado);
    return 0;
}

const ToolCommandRegistration kGrade({"grade", "grade ITEM.xml [--media DIR]",
                                      "print the score section an item document's saved answers earn",
                                      Grade});
const ToolCommandRegistration kPreview(
    {"preview", "preview ITEM.xml --media DIR [--plain-media] [--save OUT.xml] [--close-after MS]",
     "show an item as the examinee sees it; on close print its answers and score section", Preview});

}  // namespace
}  // namespace tool
