/*
 * Exposes the custom-painted parts of the skinned surface and the item grid to a screen reader as
 * children of their widgets. Fabrica, installed once as a Qt accessibility factory, answers for
 * TSkinForm and TNMalla2 with a Compuesto subclass. That subclass creates each child's Parte on
 * first request, registers it with QAccessible and deletes it when the widget's interface is
 * destroyed. An Area or Celda keeps only its owner and index and asks the owner for text, state
 * and rectangle on each query, so only the ids are cached. The Anuncia functions find the child
 * through the same path and post focus, name or description events for it.
 */
#include "SkinAccesible.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QPointer>
#include <mutex>
#include <vector>

#include "Nmalla2.h"
#include "SkinForm.h"
#include "Win1252Qt.h"

namespace {

// One part of a custom-painted widget (a hot area, a grid cell): it has no
// object of its own, only its index in its parent.
class Parte : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    // The owner is held by a QPointer, so a part that outlives its widget becomes invalid instead
    // of dangling; indice_ is zero-based in both subclasses.
    Parte(QWidget* dueno, int indice) : dueno_(dueno), indice_(indice) {}

    // Existe rechecks the index against the owner's current count, so when the owner shrinks the
    // extra parts turn invalid rather than reading past its lists.
    bool isValid() const override { return !dueno_.isNull() && Existe(); }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return dueno_ ? dueno_->window()->windowHandle() : nullptr; }
    // The parent is the owner's own interface, which Fabrica creates as the matching Compuesto.
    QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(dueno_.data()); }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override {
        if (!isValid()) return {};
        const QRect r = RectLocal();
        // RectLocal is in the owner's coordinates; only the corner needs mapping to the screen,
        // because mapping keeps the size.
        return QRect(dueno_->mapToGlobal(r.topLeft()), r.size());
    }
    // Only the action interface is offered, so pressing is the one action a screen reader can
    // request.
    void* interface_cast(QAccessible::InterfaceType t) override {
        return t == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this) : nullptr;
    }
    QStringList actionNames() const override { return {pressAction()}; }
    QStringList keyBindingsForAction(const QString&) const override { return {QStringLiteral("Space")}; }
    int Indice() const { return indice_; }
    // What every part shares with its widget; the part adds its own.
    QAccessible::State state() const final {
        QAccessible::State s;
        // An invalid part reports nothing but invalid, so Estado in the subclasses never touches a
        // destroyed owner or an index out of range.
        if (!isValid()) {
            s.invalid = true;
            return s;
        }
        s.invisible = !dueno_->isVisible();
        s.disabled = !dueno_->isEnabled();
        Estado(s);
        return s;
    }

protected:
    virtual void Estado(QAccessible::State& s) const = 0;
    virtual bool Existe() const = 0;
    virtual QRect RectLocal() const = 0;
    QPointer<QWidget> dueno_;
    int indice_;
};

// The cast is unchecked; the owners passed here come from SuperficieAccesible, whose widget
// Fabrica confirmed with qobject_cast.
TSkinForm* Superficie(QWidget* w) { return static_cast<TSkinForm*>(w); }

class Area : public Parte {
public:
    using Parte::Parte;
    QAccessible::Role role() const override { return isValid() ? S()->AccesibleDe(indice_).rol : QAccessible::NoRole; }
    QString text(QAccessible::Text t) const override {
        if (!isValid()) return {};
        const skin::HotAreaInfoRec& a = S()->HotAreas()[static_cast<size_t>(indice_)];
        // The two texts are joined by one space, which is left out when the first is empty; "12"
        // and "de 40" give "12 de 40".
        QString textos = win1252::ToQString(a.text1);
        if (!a.text2.empty()) textos += (textos.isEmpty() ? QString() : QStringLiteral(" ")) + win1252::ToQString(a.text2);
        const QString hint = win1252::ToQString(a.hint);
        const std::string fijo = S()->AccesibleDe(indice_).nombre;
        switch (t) {
            // The name is taken from the first of these that is non-empty: the fixed accessible
            // name, the joined texts, the hint, and finally the area's name in the skin file.
            case QAccessible::Name:
                if (!fijo.empty()) return QString::fromStdString(fijo);
                if (!textos.trimmed().isEmpty()) return textos;
                return hint.isEmpty() ? QString::fromStdString(a.name) : hint;
            // With a fixed name the texts move to Value, so a changing text such as a clock is
            // read as the value of a stable name.
            case QAccessible::Value: return fijo.empty() ? QString() : textos;
            case QAccessible::Description: return hint;
            default: return {};
        }
    }
    void Estado(QAccessible::State& s) const override {
        TSkinForm* f = S();
        const skin::HotAreaInfoRec& a = f->HotAreas()[static_cast<size_t>(indice_)];
        // The owner's disabled flag is kept and the area's own one is added to it.
        s.disabled = s.disabled || !f->AreaHabilitada(indice_);
        s.focusable = f->Enfocable(indice_);
        // Focus is reported only while the surface has keyboard focus and its frame rests on this
        // area.
        s.focused = f->hasFocus() && f->AreaEnfocada() == indice_;
        s.checkable = a.toggle;
        s.checked = a.toggle && a.down;
    }
    void doAction(const QString& accion) override {
        if (isValid() && accion == pressAction())
            S()->Pulsa(S()->HotAreas()[static_cast<size_t>(indice_)].name);
    }

private:
    TSkinForm* S() const { return Superficie(dueno_.data()); }
    bool Existe() const override { return indice_ < static_cast<int>(S()->HotAreas().size()); }
    QRect RectLocal() const override { return S()->RectArea(indice_); }
};

class Celda : public Parte {
public:
    using Parte::Parte;
    QAccessible::Role role() const override { return QAccessible::ListItem; }
    QString text(QAccessible::Text t) const override {
        if (!isValid()) return {};
        switch (t) {
            // Indices are zero-based but grid cells are numbered from 1, so index 0 is "Reactivo
            // 1" and asks the grid about cell 1.
            case QAccessible::Name: return QStringLiteral("Reactivo %1").arg(indice_ + 1);
            case QAccessible::Description:
            case QAccessible::Value: return TNMalla2::TextoEstado(M()->CellStatus(indice_ + 1));
            default: return {};
        }
    }
    void Estado(QAccessible::State& s) const override {
        TNMalla2* m = M();
        s.focusable = true;
        s.selectable = true;
        s.selected = m->Seleccionada() == indice_ + 1;
        s.focused = m->hasFocus() && m->Cursor() == indice_ + 1;
        s.checkable = true;
        // Any status other than 0 counts as checked.
        s.checked = m->CellStatus(indice_ + 1) != 0;
    }
    void doAction(const QString& accion) override {
        if (isValid() && accion == pressAction()) M()->Pulsa(indice_ + 1);
    }

private:
    TNMalla2* M() const { return static_cast<TNMalla2*>(dueno_.data()); }
    // Only cells up to the smaller of NoBotones and Habilitados exist; 40 buttons with 30 enabled
    // expose 30 cells.
    bool Existe() const override { return indice_ < std::min(M()->NoBotones(), M()->Habilitados()); }
    QRect RectLocal() const override { return M()->RectCelda(indice_ + 1); }
};

// A custom-painted widget whose parts are children; each part's interface is
// registered once and lives as long as the widget's.
class Compuesto : public QAccessibleWidget {
public:
    Compuesto(QWidget* w, QAccessible::Role rol) : QAccessibleWidget(w, rol) {}
    ~Compuesto() override {
        // The registry owns each registered part, so deleting by id here is what ends the parts'
        // lives.
        for (QAccessible::Id id : ids_) QAccessible::deleteAccessibleInterface(id);
    }
    int childCount() const override { return Cuantas(); }
    QAccessibleInterface* child(int i) const override {
        if (i < 0 || i >= Cuantas()) return nullptr;
        // ids_ grows on demand and is mutable because child is const; an id of 0 marks a part not
        // yet registered.
        if (static_cast<size_t>(i) >= ids_.size()) ids_.resize(static_cast<size_t>(i) + 1, 0);
        QAccessible::Id& id = ids_[static_cast<size_t>(i)];
        if (id == 0) id = QAccessible::registerAccessibleInterface(Crea(i));
        return QAccessible::accessibleInterface(id);
    }
    int indexOfChild(const QAccessibleInterface* hijo) const override {
        // Matching is by pointer, and calling child registers every part up to the match.
        for (int i = 0; i < Cuantas(); ++i)
            if (child(i) == hijo) return i;
        return -1;
    }
    QAccessibleInterface* childAt(int x, int y) const override {
        // Coordinates are on the screen, as rect returns them; the first visible part containing
        // the point wins.
        for (int i = 0; i < Cuantas(); ++i) {
            QAccessibleInterface* h = child(i);
            if (h && !h->state().invisible && h->rect().contains(x, y)) return h;
        }
        return nullptr;
    }
    QAccessibleInterface* focusChild() const override {
        // A focus child exists only while the widget has keyboard focus and Enfocado gives an
        // index of 0 or more.
        const int i = widget()->hasFocus() ? Enfocado() : -1;
        return i >= 0 ? child(i) : nullptr;
    }

protected:
    virtual int Cuantas() const = 0;
    virtual int Enfocado() const = 0;
    virtual Parte* Crea(int i) const = 0;

private:
    mutable std::vector<QAccessible::Id> ids_;
};

class SuperficieAccesible : public Compuesto {
public:
    explicit SuperficieAccesible(TSkinForm* f) : Compuesto(f, QAccessible::Grouping) {}
    QString text(QAccessible::Text t) const override {
        QString s = Compuesto::text(t);
        // The surface is announced by the name of the panel that hosts it.
        if (t == QAccessible::Name && s.isEmpty() && widget()->parentWidget())
            s = widget()->parentWidget()->accessibleName();
        return s;
    }

protected:
    int Cuantas() const override { return static_cast<int>(F()->HotAreas().size()); }
    int Enfocado() const override { return F()->AreaEnfocada(); }
    Parte* Crea(int i) const override { return new Area(F(), i); }

private:
    TSkinForm* F() const { return static_cast<TSkinForm*>(widget()); }
};

class MallaAccesible : public Compuesto {
public:
    explicit MallaAccesible(TNMalla2* m) : Compuesto(m, QAccessible::List) {}
    QString text(QAccessible::Text t) const override {
        QString s = Compuesto::text(t);
        if (t == QAccessible::Name && s.isEmpty()) s = QStringLiteral("Reactivos del examen");
        return s;
    }

protected:
    // The clamp keeps a negative count from the grid from becoming a negative child count.
    int Cuantas() const override { return std::max(0, std::min(M()->NoBotones(), M()->Habilitados())); }
    // The cursor is 1-based; a cursor of 0 gives -1, so no child has focus.
    int Enfocado() const override { return M()->Cursor() - 1; }
    Parte* Crea(int i) const override { return new Celda(M(), i); }

private:
    TNMalla2* M() const { return static_cast<TNMalla2*>(widget()); }
};

// The class name is checked first and qobject_cast confirms it; any other object gets nullptr,
// leaving Qt's own interfaces in place.
QAccessibleInterface* Fabrica(const QString& clase, QObject* objeto) {
    if (clase == QLatin1String("TSkinForm"))
        if (auto* f = qobject_cast<TSkinForm*>(objeto)) return new SuperficieAccesible(f);
    if (clase == QLatin1String("TNMalla2"))
        if (auto* m = qobject_cast<TNMalla2*>(objeto)) return new MallaAccesible(m);
    return nullptr;
}

void Anuncia(QWidget* w, int indice, QAccessible::Event tipo) {
    // Without an active assistive client nothing is looked up, so no part gets created or
    // registered just to be announced.
    if (!QAccessible::isActive() || !w) return;
    QAccessibleInterface* padre = QAccessible::queryAccessibleInterface(w);
    // child registers the part if needed and returns nullptr for an index out of range, in which
    // case no event is sent.
    QAccessibleInterface* hijo = padre ? padre->child(indice) : nullptr;
    if (!hijo) return;
    QAccessibleEvent e(hijo, tipo);
    QAccessible::updateAccessibility(&e);
}

}  // namespace

namespace skin {

void InstalaAccesibilidad() {
    static std::once_flag una;
    // call_once installs the factory a single time even when several threads call this.
    std::call_once(una, [] { QAccessible::installFactory(Fabrica); });
}

void AnunciaFocoArea(TSkinForm* superficie, int indice) { Anuncia(superficie, indice, QAccessible::Focus); }
// Cell numbers are 1-based and child indices 0-based, hence the minus one.
void AnunciaFocoCelda(TNMalla2* malla, int numero) { Anuncia(malla, numero - 1, QAccessible::Focus); }
void AnunciaCambioArea(TSkinForm* superficie, int indice) { Anuncia(superficie, indice, QAccessible::NameChanged); }
void AnunciaCambioCelda(TNMalla2* malla, int numero) {
    // A cell's state is its Description text, so a change of state is posted as
    // DescriptionChanged.
    Anuncia(malla, numero - 1, QAccessible::DescriptionChanged);
}

}  // namespace skin
