/*
 * Builds and runs the phrase-to-gap matching item: a text view whose gaps are link occurrences,
 * and a column of phrase rows beside it. Presses and releases from gaps and rows, and keyboard
 * activation, all feed one carry state (frase_, origen_, arrastrando_, llevando_) that decides
 * whether the next release or click drops, lifts or cancels. Each placement change goes through
 * the model's Colocar or Quitar and is followed by MostrarRespuestas, which reloads the text from
 * the model and rebuilds the rows' colours and spoken names.
 */
#include "UReactivo26.h"

#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>

#include "UFabricaFormas.h"
#include "UHtmlLabel.h"
#include "UTextoTokens.h"
#include "UVisorFrase.h"
#include "UVistaComun.h"
#include "Win1252Qt.h"

using reactivos::TModeloReactivo26;

TFReactivo26::TFReactivo26(TContextoReactivo contexto, QWidget* owner)
    : TFormaReactivo(std::move(contexto), owner) {
    setObjectName("FReactivo26");
}

REGISTRA_FORMA(26, TFReactivo26)

void TFReactivo26::ConstruirTipo() {
    const TModeloReactivo26& m = modelo_;
    // The form starts with nothing carried and no release to swallow, whatever these fields held
    // before.
    frase_ = origen_ = -1;
    arrastrando_ = llevando_ = ignoraSoltar_ = false;
    // The stored background rectangle is applied only when the model has not read a layout of its
    // own.
    if (!m.LayoutLeido())
        if (auto* fondo = Contenido()->findChild<QLabel*>("ImgBack"))
            fondo->setGeometry(vista::RectQt(m.RectFondo()));

    instrucciones_ = vista::PanelHtml(Contenido(), "pnlInst", m.PanelInstrucciones(), m.Instrucciones());
    instrucciones_->setAccessibleName(QString::fromUtf8("Instrucciones"));

    texto_ = new TTextoTokens(Contenido());
    texto_->setObjectName("pnlTexto");
    texto_->setGeometry(vista::RectQt(m.PanelTokens().rect));
    TVistaTokens* v = texto_->Vista();
    v->setFont(vista::FuenteQt(m.PanelTokens().fuente, font()));
    v->SetColorTexto(vista::ColorQt(m.PanelTokens().fuente.color));
    v->setAccessibleName(QString::fromUtf8("Texto con espacios para completar"));
    // Names each gap for screen readers from its occurrence number, its text and whether the
    // model's token behind it holds a phrase. Being a callback, it reads the carry state when
    // called, so the gap a phrase was lifted from also says so.
    v->SetNombrador([this](const TVistaTokens::TOcurrencia& o, int i) {
        const int t = TokenDeLugar(i);
        const bool ocupado = t >= 0 && modelo_.Tokens()[t].Ocupado();
        QString nombre = QString::fromUtf8("Espacio %1 de %2: %3, %4")
                             .arg(i + 1)
                             .arg(texto_->Vista()->Cantidad())
                             .arg(o.texto.simplified())
                             .arg(ocupado ? QString::fromUtf8("ocupado") : QString::fromUtf8("libre"));
        if (llevando_ && origen_ == t && t >= 0) nombre += QString::fromUtf8(", frase levantada");
        return nombre;
    });
    connect(v, &TVistaTokens::presionado, this, [this](int i, QPoint) { PresionaToken(i); });
    // Releases go on in global coordinates because Suelta must tell whether they fall over the
    // text or over the phrase list.
    connect(v, &TVistaTokens::soltado, this, [this, v](QPoint pos) { Suelta(v->mapToGlobal(pos)); });
    connect(v, &TVistaTokens::activado, this, [this, v](int i) {
        // Mouse activation is ignored here because presses and releases already handle clicks;
        // only keyboard activation reaches ActivaToken.
        if (v->PorTeclado()) ActivaToken(i);
    });
    connect(v, &TVistaTokens::tecla, this, [this](int i, int key) {
        if (key == Qt::Key_Delete || key == Qt::Key_Backspace) {
            const int t = TokenDeLugar(i);
            // A carry that started at this same gap is cancelled first, so nothing stays carried
            // from a gap that Quitar then empties.
            if (llevando_ && origen_ == t) Cancela();
            if (modelo_.Quitar(t)) MostrarRespuestas();
        } else if (key == Qt::Key_Escape) {
            Cancela();
        }
    });
    ConstruirFrases();
}

void TFReactivo26::ConstruirFrases() {
    const reactivos::TPanelFrases26& pf = modelo_.PanelFrases();
    panelFrases_ = new QWidget(Contenido());
    panelFrases_->setObjectName("pnlParrafos");
    panelFrases_->setGeometry(vista::RectQt(pf.rect));
    panelFrases_->setAccessibleName(QString::fromUtf8("Lista de frases"));
    panelFrases_->setAutoFillBackground(true);
    QPalette pal = panelFrases_->palette();
    pal.setColor(QPalette::Window, vista::ColorQt(pf.colorFondo));
    panelFrases_->setPalette(pal);
    visores_.clear();
    const int n = static_cast<int>(modelo_.Frases().size());
    // Rows share the panel height by integer division: a 200-pixel panel with 3 phrases gives
    // 66-pixel rows and 2 blank pixels at the bottom; with no phrases no row is made.
    const int alto = n > 0 ? pf.rect.h / n : 0;
    const QFont fuente = vista::FuenteQt(pf.fuente, font());
    for (int k = 0; k < n; ++k) {
        auto* visor = new TVisorFrase(panelFrases_);
        visor->setObjectName(QString("Visor%1").arg(k));
        visor->setGeometry(0, k * alto, pf.rect.w, alto);
        visor->setFont(fuente);
        visor->SetMargen(6);  // the text clear of the list's edge and of the focus frame
        visor->SetFondo(vista::ColorQt(pf.colorFondo));
        visor->SetHtml(modelo_.Frases()[k].texto);
        connect(visor, &TVisorFrase::presionado, this, [this, k] { PresionaFrase(k); });
        connect(visor, &TVisorFrase::soltado, this, &TFReactivo26::Suelta);
        connect(visor, &TVisorFrase::activado, this, [this, k] { ActivaFrase(k); });
        connect(visor, &TVisorFrase::tecla, this, [this](int key) {
            if (key == Qt::Key_Escape) Cancela();
        });
        visores_.push_back(visor);
    }
}

void TFReactivo26::MostrarRespuestas() {
    if (!texto_) return;
    const reactivos::TPanelFrases26& pf = modelo_.PanelFrases();
    TVistaTokens* v = texto_->Vista();
    v->SetHtml(modelo_.Texto());
    // When a phrase is carried out of a gap, the first occurrence linked to that token's id is
    // marked; otherwise -1 clears the mark.
    v->SetMarcado(llevando_ && origen_ >= 0 ? v->PrimeraDe(win1252::ToQString(modelo_.Tokens()[origen_].id))
                                            : -1);
    for (int k = 0; k < CantidadVisores(); ++k) {
        TVisorFrase* visor = visores_[k];
        const int t = modelo_.TokenDe(k);
        visor->SetColores(vista::ColorQt(t >= 0 ? pf.colorContestada : pf.fuente.color),
                          vista::ColorQt(pf.colorSel));
        // A row shows as lifted only when the carry started from the list; a phrase lifted from a
        // gap is shown by the gap's mark instead.
        visor->SetLlevada(llevando_ && frase_ == k && origen_ < 0);
        QString nombre = QString::fromUtf8("Frase %1 de %2: %3, ")
                             .arg(k + 1)
                             .arg(CantidadVisores())
                             .arg(visor->TextoPlano().simplified());
        if (t >= 0) {
            const int lugar = v->PrimeraDe(win1252::ToQString(modelo_.Tokens()[t].id));
            nombre += QString::fromUtf8("colocada en el espacio %1").arg(lugar + 1);
        } else {
            nombre += QString::fromUtf8("sin colocar");
        }
        if (visor->Llevada()) nombre += QString::fromUtf8(", levantada");
        visor->setAccessibleName(nombre);
    }
}

int TFReactivo26::TokenDeLugar(int i) const {
    TVistaTokens* v = texto_->Vista();
    if (i < 0 || i >= v->Cantidad()) return -1;
    // Maps a view occurrence to the model's token through the occurrence's link target; an index
    // out of range gives -1.
    return modelo_.TokenDeEnlace(win1252::FromQString(v->Ocurrencia(i).destino));
}

// Records only what is carried and where from; callers set arrastrando_ or llevando_, which
// decides whether a release or a later click ends it.
void TFReactivo26::Lleva(int frase, int token) {
    frase_ = frase;
    origen_ = token;
}

void TFReactivo26::Cancela() {
    // Redraws only when something was in hand, so Escape or a stray click with nothing carried
    // changes nothing.
    const bool habia = llevando_ || arrastrando_;
    frase_ = origen_ = -1;
    llevando_ = arrastrando_ = false;
    if (habia) MostrarRespuestas();
}

void TFReactivo26::PresionaFrase(int k) {
    if (llevando_) {
        // A click on the list while something is carried drops it there.
        ignoraSoltar_ = true;
        // The press itself decides the outcome, so the flag set above makes Suelta skip the
        // release that follows. A phrase from a gap goes back to the list, another list phrase
        // replaces the carried one, and the same phrase is put down.
        if (origen_ >= 0 || frase_ != k) {
            if (origen_ >= 0) {
                SueltaEnLista();
                return;
            }
            Cancela();
            Lleva(k, -1);
            llevando_ = true;
            MostrarRespuestas();
            return;
        }
        Cancela();
        return;
    }
    Lleva(k, -1);
    arrastrando_ = true;
}

void TFReactivo26::PresionaToken(int i) {
    const int t = TokenDeLugar(i);
    if (llevando_) {
        ignoraSoltar_ = true;
        SueltaEnToken(t);
        return;
    }
    // Starts a drag from the gap with the phrase the model has there, which is -1 for an empty
    // gap.
    Lleva(modelo_.FraseEn(t), t);
    arrastrando_ = true;
}

void TFReactivo26::Suelta(QPoint global) {
    // Swallows exactly one release after a press that already acted.
    if (ignoraSoltar_) {
        ignoraSoltar_ = false;
        return;
    }
    if (!arrastrando_) return;
    arrastrando_ = false;
    TVistaTokens* v = texto_->Vista();
    if (texto_->viewport()->rect().contains(texto_->viewport()->mapFromGlobal(global))) {
        const int t = TokenDeLugar(v->OcurrenciaEn(v->mapFromGlobal(global)));
        // Releasing on the pressed gap while it holds a phrase counts as a click and lifts the
        // phrase.
        if (t >= 0 && t == origen_ && frase_ >= 0) {
            // A click on a gap holding a phrase picks the phrase up.
            llevando_ = true;
            MostrarRespuestas();
            return;
        }
        // Any other gap, or a point on the text outside every gap (t is -1), goes to the model.
        SueltaEnToken(t);
        return;
    }
    if (panelFrases_->rect().contains(panelFrases_->mapFromGlobal(global))) {
        if (origen_ >= 0) {
            SueltaEnLista();
            return;
        }
        const QWidget* bajo = panelFrases_->childAt(panelFrases_->mapFromGlobal(global));
        // Releasing on the pressed row lifts its phrase; any other release ends the drag through
        // Cancela.
        if (frase_ >= 0 && bajo == visores_[frase_]) {
            // A click on a phrase of the list picks it up.
            llevando_ = true;
            MostrarRespuestas();
            return;
        }
    }
    Cancela();
}

void TFReactivo26::SueltaEnToken(int t) {
    const int p = frase_;
    // State is cleared before the model changes so the redraw shows nothing carried; p keeps the
    // phrase that the clear wipes.
    frase_ = origen_ = -1;
    llevando_ = arrastrando_ = false;
    modelo_.Colocar(p, t);  // a gap that holds a phrase, or none, takes nothing
    MostrarRespuestas();
}

void TFReactivo26::SueltaEnLista() {
    const int t = origen_;
    frase_ = origen_ = -1;
    llevando_ = arrastrando_ = false;
    modelo_.Quitar(t);
    MostrarRespuestas();
}

// Keyboard on a row: a phrase from a gap returns to the list, the same row again puts its phrase
// down, otherwise this row's phrase is lifted.
void TFReactivo26::ActivaFrase(int k) {
    if (llevando_ && origen_ >= 0) {
        SueltaEnLista();
    } else if (llevando_ && frase_ == k) {
        Cancela();
    } else {
        Lleva(k, -1);
        llevando_ = true;
        MostrarRespuestas();
    }
}

void TFReactivo26::ActivaToken(int i) {
    const int t = TokenDeLugar(i);
    if (t < 0) return;
    if (llevando_) {
        if (origen_ == t)
            Cancela();
        else if (!modelo_.Tokens()[t].Ocupado())
            SueltaEnToken(t);
        return;  // an occupied gap takes nothing; the phrase stays carried
    }
    // With nothing carried, a gap lifts its phrase only when it holds one.
    if (modelo_.FraseEn(t) >= 0) {
        Lleva(modelo_.FraseEn(t), t);
        llevando_ = true;
        MostrarRespuestas();
    }
}

void TFReactivo26::mousePressEvent(QMouseEvent* e) {
    // A click away from the gaps and the list puts a carried phrase down.
    Cancela();
    TFormaReactivo::mousePressEvent(e);
}

void TFReactivo26::keyPressEvent(QKeyEvent* e) {
    // Escape is taken only while something is carried; otherwise it goes to the base form.
    if (e->key() == Qt::Key_Escape && (llevando_ || arrastrando_)) {
        Cancela();
        return;
    }
    TFormaReactivo::keyPressEvent(e);
}
