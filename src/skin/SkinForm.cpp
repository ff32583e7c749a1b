/*
 * Implements the skinned surface that lives on its host widget. LoadSkin reads the definition,
 * shapes the host from the mask, and only checks the up, down and hover pictures; CargaImagenes
 * decodes them on first paint or touch and builds canvas_. All drawing goes to canvas_: Redraw
 * rebuilds it whole, while presses and hover copy one area's rectangle from a picture and repaint
 * its texts. Mouse events find the area with AreaAt, change its look and report it by name through
 * the notify callbacks; presses outside the areas may drag the host. The keyboard moves a focus
 * frame (enfocada_) over the focusable areas, and ActualizaFoco keeps it valid whenever the
 * enabled list or the roles change.
 */
#include "SkinForm.h"

#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QWindow>
#include <algorithm>
#include <filesystem>

#include "MarcoFoco.h"
#include "SkinAccesible.h"
#include "SkinPictures.h"
#include "Win1252.h"
#include "Win1252Qt.h"

using skin::HotAreaInfoRec;
using skin::HotAreaKind;

namespace {

// How far from its parent's edges a dragged host keeps the point being held.
constexpr int kMargenAgarre = 16;

}  // namespace

TSkinForm::TSkinForm(QWidget* owner) : QWidget(owner) {
    skin::InstalaAccesibilidad();
    // Mouse tracking delivers moves with no button held, which the hover looks and the hints need;
    // hover looks come from mouseMoveEvent, not from WA_Hover.
    setMouseTracking(true);
    // There is no Tab stop until ActualizaFoco finds a focusable area.
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_Hover, false);
    hintTimer_.setSingleShot(false);
    connect(&hintTimer_, &QTimer::timeout, this, &TSkinForm::OnTimer);
    // The label has no parent, so it is a separate tooltip window, owned by the unique_ptr.
    hintWindow_ = std::make_unique<QLabel>(nullptr, Qt::ToolTip | Qt::FramelessWindowHint);
    hintWindow_->setMargin(3);
    hintWindow_->setStyleSheet(
        QStringLiteral("QLabel { background: #FFFFE1; color: black; border: 1px solid black; }"));
    if (owner) {
        // A top-level host takes the panel's shape alone, without a frame.
        if (owner->isWindow()) owner->setWindowFlag(Qt::FramelessWindowHint, true);
        // The filter lets eventFilter follow the host's resizes.
        owner->installEventFilter(this);
    }
    FillHost();
}

TSkinForm::~TSkinForm() {
    if (parentWidget()) parentWidget()->removeEventFilter(this);
}

void TSkinForm::FillHost() {
    if (parentWidget()) setGeometry(0, 0, parentWidget()->width(), parentWidget()->height());
}

bool TSkinForm::eventFilter(QObject* watched, QEvent* e) {
    if (watched == parentWidget() && e->type() == QEvent::Resize) FillHost();
    // Only the host's resizes are acted on; the base call returns false, so the host still gets
    // the event.
    return QWidget::eventFilter(watched, e);
}

void TSkinForm::SetBotonesValidos(const std::vector<std::string>& names) {
    // ActualizaFoco runs before Redraw, so the frame leaves any area that was just disabled.
    botonesValidos_ = names;
    ActualizaFoco();
    Redraw();
}

bool TSkinForm::IsEnabled(const std::string& name) const {
    // An empty list disables every area.
    for (const auto& n : botonesValidos_)
        if (win1252::EqualsNoCase(n, name)) return true;
    return false;
}

int TSkinForm::AreaAt(int x, int y) const {
    // Where areas overlap, the one listed first in the file takes the point.
    for (size_t i = 0; i < areas_.size(); ++i)
        if (areas_[i].Contains(x, y)) return static_cast<int>(i);
    return -1;
}

void TSkinForm::LoadSkin(const QString& path) {
    FillHost();
    QWidget* host = parentWidget();
    // Clearing the old shape first means a skin without a mask leaves the host unshaped.
    if (host) host->clearMask();
    const std::filesystem::path file(path.toStdString());
    // This may throw skin::SkinError before areas_, title_ or the pictures are replaced; those
    // stay as they were, but the host's mask is already cleared.
    const skin::SkinDefinition d = skin::ReadSkinDefinition(file);
    hoverLook_ = d.hoverLook;
    title_ = d.title;
    areas_ = d.hotAreas;
    // Indices from the old skin mean nothing in the new area list, so the frame is dropped before
    // ActualizaFoco sets the Tab policy.
    enfocada_ = -1;
    ActualizaFoco();

    // Pictures taken from resources are not looked for on disk; otherwise the mask path must name
    // a file.
    const bool maskExists = d.loadFromResource || QFileInfo(QString::fromStdString(d.maskPath)).isFile();
    if (!maskExists) {
        update();
        return;
    }
    // The mask shapes the host at once; the other three are only checked
    // here, so that a missing or unreadable picture still stops loading.
    QImage mask = skin::LoadSkinPicture(d.maskPath, d.loadFromResource);
    for (const std::string* picture : {&d.upPath, &d.downPath, &d.onPath})
        skin::CheckSkinPicture(*picture, d.loadFromResource);
    // Members change only after every load and check has passed, so a failing picture leaves the
    // previous pictures in place.
    mask_ = std::move(mask);
    // Blank pictures plus a pending record mean CargaImagenes decodes them later; canvas_ stays
    // null until then, and the paint paths test for that.
    up_ = down_ = on_ = canvas_ = QImage();
    pendientes_ = std::make_unique<ImagenesPendientes>(
        ImagenesPendientes{d.upPath, d.downPath, d.onPath, d.loadFromResource});
    if (host) host->resize(mask_.size());
    setGeometry(0, 0, mask_.width(), mask_.height());
    // The host takes the mask's size, and the region built from keyColor_ and tolerance_ cuts it
    // to shape.
    if (host) host->setMask(skin::RegionFromMask(mask_, keyColor_, tolerance_));
    update();
}

void TSkinForm::CargaImagenes() {
    if (!pendientes_) return;
    // Taking the record out first makes this run only once, and clears pendientes_ before Redraw,
    // which draws nothing while it is set.
    const auto p = std::move(pendientes_);
    // Checked when the skin was loaded; a picture that fails to decode after
    // all leaves its looks blank rather than stopping the exam.
    const auto carga = [&](const std::string& picture) {
        try {
            return skin::LoadSkinPicture(picture, p->fromResource);
        } catch (const skin::SkinError&) {
            return QImage();
        }
    };
    up_ = carga(p->up);
    down_ = carga(p->down);
    on_ = carga(p->on);
    // The canvas has the mask's size; Redraw lays the up picture over the black fill.
    canvas_ = QImage(mask_.size(), QImage::Format_RGB32);
    canvas_.fill(Qt::black);
    Redraw();
}

void TSkinForm::SetAreaText(const std::string& name, int which, const std::string& text) {
    for (auto& a : areas_) {
        // Names are compared exactly here, unlike the case-insensitive enabled list. A `which`
        // other than 1 or 2 changes no text but still announces and repaints.
        if (a.name != name) continue;
        if (which == 1) a.text1 = text;
        if (which == 2) a.text2 = text;
    }
    for (size_t i = 0; i < areas_.size(); ++i)
        if (areas_[i].name == name) skin::AnunciaCambioArea(this, static_cast<int>(i));
    Redraw();
}

void TSkinForm::SetAreaDown(const std::string& name, bool down) {
    for (auto& a : areas_)
        if (a.name == name) {
            a.down = down;
            return;
        }
}

// Copies the area's rectangle from the picture to the same place on canvas_, so the pictures are
// read in the mask's layout. This also triggers the deferred decoding; a null picture (one that
// failed to decode) leaves the area unchanged.
void TSkinForm::CopyFrom(const QImage& picture, const HotAreaInfoRec& a) {
    CargaImagenes();
    if (canvas_.isNull() || picture.isNull()) return;
    QPainter p(&canvas_);
    const QRect r(a.x, a.y, a.width, a.height);
    p.drawImage(r, picture, r);
    update(r);
}

void TSkinForm::PaintTexts(const HotAreaInfoRec& a, Look look) {
    if (pendientes_) return;  // drawn whole once the pictures are there
    if (canvas_.isNull()) return;
    QPainter p(&canvas_);
    p.setFont(skin::SkinFont(a.fontName, a.fontSize, a.fontStyle));
    const QFontMetrics fm = p.fontMetrics();
    auto draw = [&](const QRect& box, const std::string& text, const QColor& color) {
        // Empty text, or a box of zero or negative width (boxWidth at least the area's width, for
        // text 2), draws nothing.
        if (text.empty() || box.width() <= 0) return;
        p.setPen(color);
        // Text too long for its box is cut with an ellipsis on the right.
        const QString elided = fm.elidedText(win1252::ToQString(text), Qt::ElideRight, box.width());
        p.drawText(box, Qt::AlignCenter | Qt::TextSingleLine, elided);
    };
    const QRect whole(a.x, a.y, a.width, a.height);
    if (!IsEnabled(a.name)) {
        // Disabled: engraved, whatever the file's colours say.
        draw(whole, a.text1, Qt::white);
        // White underneath and black one pixel up and to the left give the engraved look.
        draw(whole.translated(-1, -1), a.text1, Qt::black);
    } else {
        const skin::TColor c = look == Look::Up ? a.upColor : look == Look::Down ? a.downColor : a.hoverColor;
        const QColor color = skin::ToQColor(c);
        // With a second text, the area splits at boxWidth: for example x 10, width 100, boxWidth
        // 60 puts text 1 in 10..69 and text 2 in 70..109.
        if (a.text2.empty()) {
            draw(whole, a.text1, color);
        } else {
            draw(QRect(a.x, a.y, a.boxWidth, a.height), a.text1, color);
            draw(QRect(a.x + a.boxWidth, a.y, a.width - a.boxWidth, a.height), a.text2, color);
        }
    }
    update(whole);
}

void TSkinForm::PaintTitle() {
    if (canvas_.isNull() || title_.titulo.empty()) return;
    QPainter p(&canvas_);
    p.setFont(skin::SkinFont(title_.fontName, title_.size, title_.style));
    p.setPen(skin::ToQColor(title_.color));
    // The title is clipped to the move region, both corners included as in InMoveRegion; it starts
    // at (x, y) and runs on within that clip.
    p.setClipRect(QRect(QPoint(title_.left, title_.top), QPoint(title_.right, title_.bottom)));
    p.drawText(QRect(title_.x, title_.y, canvas_.width(), canvas_.height()), Qt::AlignLeft | Qt::AlignTop,
               win1252::ToQString(title_.titulo));
}

void TSkinForm::Redraw() {
    // Nothing is drawn while pictures are pending or no mask is loaded, but a widget repaint is
    // still asked for, and that paint decodes the pictures.
    if (!pendientes_ && !canvas_.isNull()) {
        // The up picture resets every area. Toggles that are down get their down rectangle back,
        // then every area's texts are painted, then the title on top.
        QPainter(&canvas_).drawImage(0, 0, up_);
        for (const auto& a : areas_) {
            if (a.toggle && a.down) CopyFrom(down_, a);
            PaintTexts(a, a.down ? Look::Down : Look::Up);
        }
        PaintTitle();
    }
    update();
}

void TSkinForm::paintEvent(QPaintEvent*) {
    // The first paint decodes the deferred pictures.
    CargaImagenes();
    QPainter p(this);
    if (!canvas_.isNull()) p.drawImage(0, 0, canvas_);
    if (!hasFocus() || enfocada_ < 0) return;
    // The frame is two pixels wide, inset one pixel at the top and left and two at the bottom and
    // right.
    skin::DibujaMarcoFoco(p, RectArea(enfocada_).adjusted(1, 1, -2, -2), 2);
}

void TSkinForm::StartMove(const QPointF& globalPos) {
    QWidget* host = parentWidget();
    if (!host) return;
    // A window that the platform can move needs no hand drag. Otherwise the start point, host
    // position and grip are kept for mouseMoveEvent.
    if (host->isWindow() && host->windowHandle() && host->windowHandle()->startSystemMove()) return;
    dragging_ = true;
    dragStart_ = InHostParent(globalPos);
    hostStartPos_ = host->pos();
    grip_ = host->mapFromGlobal(globalPos).toPoint();
}

QPointF TSkinForm::InHostParent(const QPointF& globalPos) const {
    const QWidget* host = parentWidget();
    const QWidget* parent = host && !host->isWindow() ? host->parentWidget() : nullptr;
    // A top-level host moves in screen coordinates, so the point comes back unchanged.
    return parent ? parent->mapFromGlobal(globalPos) : globalPos;
}

QPoint TSkinForm::KeepGrip(QPoint hostPos) const {
    // The point the examinee holds is a point by which the host can be
    // dragged; as long as it stays on the parent, the host can be pulled
    // back by it. It keeps a margin from the parent's edges (less only where
    // the drag started closer to them), so it never ends up hidden behind one.
    const QWidget* host = parentWidget();
    const QWidget* parent = host ? host->parentWidget() : nullptr;
    if (!parent) return hostPos;
    // The held point's place in the parent when the drag began.
    const QPoint start = hostStartPos_ + grip_;
    // The range is [16, size - 17], widened to take in the start point. For example, width 200 and
    // start 5 give lo 5 and hi 183, so a held x of -20 becomes 5.
    auto clamp = [](int value, int start, int size) {
        int lo = std::min(kMargenAgarre, start);
        int hi = std::max(size - 1 - kMargenAgarre, start);
        if (lo > hi) lo = hi = size / 2;
        return std::clamp(value, lo, hi);
    };
    const QPoint held = hostPos + grip_;
    // The held point is clamped, then grip_ is taken off again to give the host's position.
    return QPoint(clamp(held.x(), start.x(), parent->width()), clamp(held.y(), start.y(), parent->height())) - grip_;
}

void TSkinForm::mousePressEvent(QMouseEvent* e) {
    // These are reset for every button, so any press ends an earlier pressed state.
    lastHit_.clear();
    pressed_ = false;
    if (e->button() != Qt::LeftButton) return;
    const QPoint pt = e->position().toPoint();
    const int i = AreaAt(pt.x(), pt.y());
    if (i < 0) {
        // Outside every area, the press drags when EasyMove is on or when it lands in the title's
        // move region.
        if (easyMove_ || (title_.moveWithRegion && title_.InMoveRegion(pt.x(), pt.y())))
            StartMove(e->globalPosition());
        return;
    }
    // Set over a disabled area too; mouseMoveEvent only acts on it for enabled areas.
    pressed_ = true;
    const HotAreaInfoRec& a = areas_[static_cast<size_t>(i)];
    if (!IsEnabled(a.name)) return;
    // The keyboard goes on from the area the mouse used.
    if (Enfocable(i)) enfocada_ = i;
    Presiona(i);
    // Presses are reported only for enabled areas.
    if (OnMouseDownNotify) OnMouseDownNotify(a.name, e->button(), e->modifiers(), pt.x(), pt.y());
}

void TSkinForm::Presiona(int i) {
    HotAreaInfoRec& a = areas_[static_cast<size_t>(i)];
    // The down picture goes on first, for the press look. A toggle then releases the other radio
    // toggles of its group, repainted up, and flips itself, so a radio toggle that is already down
    // goes up on a second press. The texts take the down colour whatever the new state is.
    CopyFrom(down_, a);
    lastHit_ = a.name;
    if (a.toggle) {
        for (auto& other : areas_) {
            if (&other == &a || !other.toggle || other.kind != HotAreaKind::Radio || other.group != a.group)
                continue;
            other.down = false;
            CopyFrom(up_, other);
            PaintTexts(other, Look::Up);
        }
        a.down = !a.down;
        CopyFrom(a.down ? down_ : up_, a);
    }
    PaintTexts(a, Look::Down);
}

void TSkinForm::mouseReleaseEvent(QMouseEvent* e) {
    pressed_ = false;
    // A drag that started from the title or EasyMove ends here without a notification.
    if (dragging_) {
        // The move ends here; the release belongs to it and is not a click.
        dragging_ = false;
        Redraw();
        return;
    }
    const QPoint pt = e->position().toPoint();
    const int i = AreaAt(pt.x(), pt.y());
    const std::string name = i >= 0 ? areas_[static_cast<size_t>(i)].name : std::string();
    // Redraw drops the press and hover looks. A release over no area is reported with an empty
    // name; a release over a disabled area is not reported.
    Redraw();
    if ((i < 0 || IsEnabled(name)) && OnMouseUpNotify)
        OnMouseUpNotify(name, e->button(), e->modifiers(), pt.x(), pt.y());
}

void TSkinForm::mouseMoveEvent(QMouseEvent* e) {
    if (dragging_) {
        if (QWidget* host = parentWidget())
            host->move(KeepGrip(hostStartPos_ + (InHostParent(e->globalPosition()) - dragStart_).toPoint()));
        return;
    }
    const QPoint pt = e->position().toPoint();
    // Every move starts from a full Redraw, so the area just left gets back its stored look.
    Redraw();
    const int i = AreaAt(pt.x(), pt.y());
    std::string name;
    if (i >= 0) {
        const HotAreaInfoRec& a = areas_[static_cast<size_t>(i)];
        name = a.name;
        const bool p = pressed_, d = a.down;
        // A disabled area keeps its look whatever the pointer does.
        if (IsEnabled(a.name)) {
            // The hover picture shows when hover looks are on and the area is neither pressed nor
            // down, or when hover looks are off and it is pressed or down; in the second case a
            // down area keeps its down colours.
            if ((!p && !d) == hoverLook_) {
                CopyFrom(on_, a);
                PaintTexts(a, d ? Look::Down : Look::Hover);
            } else if (p) {
                CopyFrom(a.toggle ? (d ? up_ : down_) : down_, a);
                PaintTexts(a, Look::Down);
            }
        }
        // Hints follow disabled areas as well.
        UpdateHint(a);
    } else {
        // Resetting the anchor lets the same area's hint start again when the pointer comes back.
        hintAnchor_ = QPoint(0, 0);
        hintTimer_.stop();
        HideHint();
    }
    if (OnMouseMoveNotify) OnMouseMoveNotify(name, e->modifiers(), pt.x(), pt.y());
}

void TSkinForm::leaveEvent(QEvent*) {
    Redraw();
    hintAnchor_ = QPoint(0, 0);
    // A hint still waiting to appear belongs to the area just left.
    hintTimer_.stop();
    HideHint();
}

void TSkinForm::UpdateHint(const HotAreaInfoRec& a) {
    if (!showHint_) return;
    const QPoint anchor(a.x + a.width, a.y + a.height);
    // The area's bottom-right corner identifies it, so moves inside one area do not restart the
    // timer.
    if (anchor == hintAnchor_) return;
    hintAnchor_ = anchor;
    hintTimer_.stop();
    hintText_ = win1252::ToQString(a.hint);
    if (hintText_.isEmpty()) {
        HideHint();
        return;
    }
    // One line when it fits in 400 pixels, otherwise wrapped at that width.
    hintWindow_->setText(hintText_);
    // The margin on both sides plus a one-pixel border on each side.
    const int frame = 2 * hintWindow_->margin() + 2;
    const int natural = hintWindow_->fontMetrics().horizontalAdvance(hintText_) + frame;
    const int width = std::min(natural, 400);
    hintWindow_->setWordWrap(natural > 400);
    // When heightForWidth gives nothing usable, the size hint's height is used.
    const int height = hintWindow_->heightForWidth(width);
    hintWindow_->setFixedSize(width, height > 0 ? height : hintWindow_->sizeHint().height());
    // Below the area's corner; above it where the screen ends first (the
    // menu bar lies on the screen's bottom edge in full screen), and never
    // past the screen's right edge.
    QPoint at = mapToGlobal(anchor);
    if (const QScreen* screen = this->screen()) {
        const QRect bounds = screen->geometry();
        // For example, a corner at y 1050 on a screen 1080 high and a hint 50 high: 1100 > 1080,
        // so the hint ends at the area's top instead.
        if (at.y() + hintWindow_->height() > bounds.bottom() + 1)
            at.setY(mapToGlobal(QPoint(0, a.y)).y() - hintWindow_->height());
        at.setX(std::max(bounds.left(), std::min(at.x(), bounds.right() + 1 - hintWindow_->width())));
    }
    hintWindow_->move(at);
    HideHint();
    // The hint stays hidden until OnTimer shows it 300 ms later.
    hintTimer_.start(300);
}

QRect TSkinForm::HintGeometry() const { return hintWindow_->geometry(); }

void TSkinForm::HideHint() {
    if (hintShown_) hintWindow_->hide();
    hintShown_ = false;
}

void TSkinForm::OnTimer() {
    // The one timer alternates: the first timeout shows the hint and rearms for hintPauseHide_ ms,
    // the next one hides it and stops.
    if (!hintShown_) {
        hintWindow_->show();
        hintWindow_->raise();
        hintShown_ = true;
        hintTimer_.start(hintPauseHide_);
    } else {
        HideHint();
        hintTimer_.stop();
    }
}

// ---- keyboard ----

bool TSkinForm::AreaHabilitada(int i) const {
    return i >= 0 && i < static_cast<int>(areas_.size()) && IsEnabled(areas_[static_cast<size_t>(i)].name);
}

QRect TSkinForm::RectArea(int i) const {
    // Indices out of range give an empty rectangle.
    if (i < 0 || i >= static_cast<int>(areas_.size())) return {};
    const HotAreaInfoRec& a = areas_[static_cast<size_t>(i)];
    return QRect(a.x, a.y, a.width, a.height);
}

void TSkinForm::SetAccesible(const std::string& name, Accesible a) {
    // Names match without regard to case, so a later setting replaces an earlier one; every change
    // re-checks the focus frame.
    for (auto& [n, valor] : accesibles_)
        if (win1252::EqualsNoCase(n, name)) {
            valor = std::move(a);
            ActualizaFoco();
            return;
        }
    accesibles_.emplace_back(name, std::move(a));
    ActualizaFoco();
}

TSkinForm::Accesible TSkinForm::AccesibleDe(int i) const {
    if (i < 0 || i >= static_cast<int>(areas_.size())) return {};
    for (const auto& [n, valor] : accesibles_)
        if (win1252::EqualsNoCase(n, areas_[static_cast<size_t>(i)].name)) return valor;
    Accesible a;
    // Without a setting, a toggle area is announced as a check box and any other area as a button.
    if (areas_[static_cast<size_t>(i)].toggle) a.rol = QAccessible::CheckBox;
    return a;
}

bool TSkinForm::Enfocable(int i) const {
    if (!AreaHabilitada(i)) return false;
    const QAccessible::Role rol = AccesibleDe(i).rol;
    // Areas with any other role can be enabled and clicked yet never take the frame.
    return rol == QAccessible::Button || rol == QAccessible::CheckBox || rol == QAccessible::RadioButton;
}

int TSkinForm::SiguienteEnfocable(int desde, int paso) const {
    const int n = static_cast<int>(areas_.size());
    // The search starts one step past desde, so -1 with step 1 (or the size with step -1) searches
    // the whole list.
    for (int i = desde + paso; i >= 0 && i < n; i += paso)
        if (Enfocable(i)) return i;
    return -1;
}

void TSkinForm::ActualizaFoco() {
    // Only a surface with something to click is a stop of the Tab key.
    const bool alguna = SiguienteEnfocable(-1, 1) >= 0;
    setFocusPolicy(alguna ? Qt::TabFocus : Qt::NoFocus);
    if (enfocada_ >= 0 && !Enfocable(enfocada_)) {
        // The area with the frame was turned off: the frame goes to the
        // next one that can take it.
        int otra = SiguienteEnfocable(enfocada_, 1);
        // The frame goes to the next later area, or else to an earlier one, or to none (-1).
        if (otra < 0) otra = SiguienteEnfocable(enfocada_, -1);
        enfocada_ = otra;
        AnunciaFoco();
    }
    // With nothing left to focus, keyboard focus passes to the next widget.
    if (!alguna && hasFocus()) focusNextPrevChild(true);
}

void TSkinForm::EnfocaArea(int indice) {
    if (!Enfocable(indice) || indice == enfocada_) return;
    enfocada_ = indice;
    update();
    AnunciaFoco();
}

void TSkinForm::AnunciaFoco() {
    // Screen readers hear of the frame only while the surface has focus.
    if (hasFocus() && enfocada_ >= 0) skin::AnunciaFocoArea(this, enfocada_);
}

bool TSkinForm::Pulsa(const std::string& name) {
    // A hidden or disabled surface, or a name not in the enabled list, gives false without any
    // press.
    if (!isVisible() || !isEnabled() || !IsEnabled(name)) return false;
    int i = -1;
    for (size_t k = 0; k < areas_.size(); ++k)
        if (win1252::EqualsNoCase(areas_[k].name, name)) {
            i = static_cast<int>(k);
            break;
        }
    if (i < 0) return false;
    const HotAreaInfoRec& a = areas_[static_cast<size_t>(i)];
    // The name and centre are copied because the notify callbacks run program code that may change
    // areas_.
    const std::string id = a.name;
    // The centre uses integer halving: x 10 and width 25 give 22.
    const QPoint centro(a.x + a.width / 2, a.y + a.height / 2);
    Presiona(i);
    if (OnMouseDownNotify) OnMouseDownNotify(id, Qt::LeftButton, Qt::NoModifier, centro.x(), centro.y());
    // The release is reproduced as mouseReleaseEvent does it: pressed_ is cleared and the surface
    // fully redrawn.
    pressed_ = false;
    Redraw();
    if (OnMouseUpNotify) OnMouseUpNotify(id, Qt::LeftButton, Qt::NoModifier, centro.x(), centro.y());
    return true;
}

void TSkinForm::keyPressEvent(QKeyEvent* e) {
    // Ctrl, Alt and Meta combinations are ignored, so they go on to the parent widgets.
    if (e->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) {
        e->ignore();
        return;
    }
    switch (e->key()) {
        case Qt::Key_Space:
        case Qt::Key_Return:
        case Qt::Key_Enter:
            // Auto-repeat is skipped, so holding Space clicks only once.
            if (enfocada_ >= 0 && !e->isAutoRepeat()) Pulsa(areas_[static_cast<size_t>(enfocada_)].name);
            return;
        case Qt::Key_Left:
        case Qt::Key_Up:
        case Qt::Key_Right:
        case Qt::Key_Down: {
            // Left and Up go back in file order, Right and Down go forward; at either end the
            // frame stays where it is.
            const int paso = e->key() == Qt::Key_Left || e->key() == Qt::Key_Up ? -1 : 1;
            const int otra = SiguienteEnfocable(enfocada_, paso);
            if (otra >= 0) EnfocaArea(otra);
            return;
        }
        default:
            e->ignore();
    }
}

void TSkinForm::focusInEvent(QFocusEvent* e) {
    // Shift+Tab enters at the last focusable area and Tab at the first; for any other reason the
    // frame stays where it was if that area can still take it.
    if (e->reason() == Qt::BacktabFocusReason) enfocada_ = SiguienteEnfocable(static_cast<int>(areas_.size()), -1);
    else if (e->reason() == Qt::TabFocusReason || !Enfocable(enfocada_)) enfocada_ = SiguienteEnfocable(-1, 1);
    update();
    QWidget::focusInEvent(e);
    AnunciaFoco();
}

void TSkinForm::focusOutEvent(QFocusEvent* e) {
    // The repaint removes the frame, which paintEvent draws only while the surface has focus.
    update();
    QWidget::focusOutEvent(e);
}

bool TSkinForm::focusNextPrevChild(bool next) {
    // Tab walks the areas of the surface first, then leaves it.
    if (hasFocus()) {
        // Tab moves the frame inside the surface first; focus leaves only past the last area, or
        // before the first.
        const int otra = SiguienteEnfocable(enfocada_, next ? 1 : -1);
        if (otra >= 0) {
            EnfocaArea(otra);
            return true;
        }
    }
    return QWidget::focusNextPrevChild(next);
}
