#include "SkinForm.h"

#include <QFileInfo>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QWindow>
#include <algorithm>
#include <filesystem>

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
    setMouseTracking(true);
    setAttribute(Qt::WA_Hover, false);
    hintTimer_.setSingleShot(false);
    connect(&hintTimer_, &QTimer::timeout, this, &TSkinForm::OnTimer);
    hintWindow_ = std::make_unique<QLabel>(nullptr, Qt::ToolTip | Qt::FramelessWindowHint);
    hintWindow_->setMargin(3);
    hintWindow_->setStyleSheet(
        QStringLiteral("QLabel { background: #FFFFE1; color: black; border: 1px solid black; }"));
    if (owner) {
        // A top-level host takes the panel's shape alone, without a frame.
        if (owner->isWindow()) owner->setWindowFlag(Qt::FramelessWindowHint, true);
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
    return QWidget::eventFilter(watched, e);
}

void TSkinForm::SetBotonesValidos(const std::vector<std::string>& names) {
    botonesValidos_ = names;
    Redraw();
}

bool TSkinForm::IsEnabled(const std::string& name) const {
    for (const auto& n : botonesValidos_)
        if (win1252::EqualsNoCase(n, name)) return true;
    return false;
}

int TSkinForm::AreaAt(int x, int y) const {
    for (size_t i = 0; i < areas_.size(); ++i)
        if (areas_[i].Contains(x, y)) return static_cast<int>(i);
    return -1;
}

void TSkinForm::LoadSkin(const QString& path) {
    FillHost();
    QWidget* host = parentWidget();
    if (host) host->clearMask();
    const std::filesystem::path file(path.toStdString());
    const skin::SkinDefinition d = skin::ReadSkinDefinition(file);
    hoverLook_ = d.hoverLook;
    title_ = d.title;
    areas_ = d.hotAreas;

    const bool maskExists = d.loadFromResource || QFileInfo(QString::fromStdString(d.maskPath)).isFile();
    if (!maskExists) {
        update();
        return;
    }
    QImage mask = skin::LoadSkinPicture(d.maskPath, d.loadFromResource);
    QImage up = skin::LoadSkinPicture(d.upPath, d.loadFromResource);
    QImage down = skin::LoadSkinPicture(d.downPath, d.loadFromResource);
    QImage on = skin::LoadSkinPicture(d.onPath, d.loadFromResource);
    mask_ = std::move(mask);
    up_ = std::move(up);
    down_ = std::move(down);
    on_ = std::move(on);
    if (host) host->resize(mask_.size());
    setGeometry(0, 0, mask_.width(), mask_.height());
    canvas_ = QImage(mask_.size(), QImage::Format_RGB32);
    canvas_.fill(Qt::black);
    if (host) host->setMask(skin::RegionFromMask(mask_, keyColor_, tolerance_));
    Redraw();
}

void TSkinForm::SetAreaText(const std::string& name, int which, const std::string& text) {
    for (auto& a : areas_) {
        if (a.name != name) continue;
        if (which == 1) a.text1 = text;
        if (which == 2) a.text2 = text;
    }
    Redraw();
}

void TSkinForm::SetAreaDown(const std::string& name, bool down) {
    for (auto& a : areas_)
        if (a.name == name) {
            a.down = down;
            return;
        }
}

void TSkinForm::CopyFrom(const QImage& picture, const HotAreaInfoRec& a) {
    if (canvas_.isNull() || picture.isNull()) return;
    QPainter p(&canvas_);
    const QRect r(a.x, a.y, a.width, a.height);
    p.drawImage(r, picture, r);
    update(r);
}

void TSkinForm::PaintTexts(const HotAreaInfoRec& a, Look look) {
    if (canvas_.isNull()) return;
    QPainter p(&canvas_);
    p.setFont(skin::SkinFont(a.fontName, a.fontSize, a.fontStyle));
    const QFontMetrics fm = p.fontMetrics();
    auto draw = [&](const QRect& box, const std::string& text, const QColor& color) {
        if (text.empty() || box.width() <= 0) return;
        p.setPen(color);
        const QString elided = fm.elidedText(win1252::ToQString(text), Qt::ElideRight, box.width());
        p.drawText(box, Qt::AlignCenter | Qt::TextSingleLine, elided);
    };
    const QRect whole(a.x, a.y, a.width, a.height);
    if (!IsEnabled(a.name)) {
        // Disabled: engraved, whatever the file's colours say.
        draw(whole, a.text1, Qt::white);
        draw(whole.translated(-1, -1), a.text1, Qt::black);
    } else {
        const skin::TColor c = look == Look::Up ? a.upColor : look == Look::Down ? a.downColor : a.hoverColor;
        const QColor color = skin::ToQColor(c);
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
    p.setClipRect(QRect(QPoint(title_.left, title_.top), QPoint(title_.right, title_.bottom)));
    p.drawText(QRect(title_.x, title_.y, canvas_.width(), canvas_.height()), Qt::AlignLeft | Qt::AlignTop,
               win1252::ToQString(title_.titulo));
}

void TSkinForm::Redraw() {
    if (!canvas_.isNull()) {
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
    if (canvas_.isNull()) return;
    QPainter(this).drawImage(0, 0, canvas_);
}

void TSkinForm::StartMove(const QPointF& globalPos) {
    QWidget* host = parentWidget();
    if (!host) return;
    if (host->isWindow() && host->windowHandle() && host->windowHandle()->startSystemMove()) return;
    dragging_ = true;
    dragStart_ = InHostParent(globalPos);
    hostStartPos_ = host->pos();
    grip_ = host->mapFromGlobal(globalPos).toPoint();
}

QPointF TSkinForm::InHostParent(const QPointF& globalPos) const {
    const QWidget* host = parentWidget();
    const QWidget* parent = host && !host->isWindow() ? host->parentWidget() : nullptr;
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
    const QPoint start = hostStartPos_ + grip_;
    auto clamp = [](int value, int start, int size) {
        int lo = std::min(kMargenAgarre, start);
        int hi = std::max(size - 1 - kMargenAgarre, start);
        if (lo > hi) lo = hi = size / 2;
        return std::clamp(value, lo, hi);
    };
    const QPoint held = hostPos + grip_;
    return QPoint(clamp(held.x(), start.x(), parent->width()), clamp(held.y(), start.y(), parent->height())) - grip_;
}

void TSkinForm::mousePressEvent(QMouseEvent* e) {
    lastHit_.clear();
    pressed_ = false;
    if (e->button() != Qt::LeftButton) return;
    const QPoint pt = e->position().toPoint();
    const int i = AreaAt(pt.x(), pt.y());
    if (i < 0) {
        if (easyMove_ || (title_.moveWithRegion && title_.InMoveRegion(pt.x(), pt.y())))
            StartMove(e->globalPosition());
        return;
    }
    HotAreaInfoRec& a = areas_[static_cast<size_t>(i)];
    pressed_ = true;
    if (!IsEnabled(a.name)) return;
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
    if (OnMouseDownNotify) OnMouseDownNotify(a.name, e->button(), e->modifiers(), pt.x(), pt.y());
}

void TSkinForm::mouseReleaseEvent(QMouseEvent* e) {
    pressed_ = false;
    if (dragging_) {
        // The move ends here; the release belongs to it and is not a click.
        dragging_ = false;
        Redraw();
        return;
    }
    const QPoint pt = e->position().toPoint();
    const int i = AreaAt(pt.x(), pt.y());
    const std::string name = i >= 0 ? areas_[static_cast<size_t>(i)].name : std::string();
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
    Redraw();
    const int i = AreaAt(pt.x(), pt.y());
    std::string name;
    if (i >= 0) {
        const HotAreaInfoRec& a = areas_[static_cast<size_t>(i)];
        name = a.name;
        const bool p = pressed_, d = a.down;
        // A disabled area keeps its look whatever the pointer does.
        if (IsEnabled(a.name)) {
            if ((!p && !d) == hoverLook_) {
                CopyFrom(on_, a);
                PaintTexts(a, d ? Look::Down : Look::Hover);
            } else if (p) {
                CopyFrom(a.toggle ? (d ? up_ : down_) : down_, a);
                PaintTexts(a, Look::Down);
            }
        }
        UpdateHint(a);
    } else {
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
    const int frame = 2 * hintWindow_->margin() + 2;
    const int natural = hintWindow_->fontMetrics().horizontalAdvance(hintText_) + frame;
    const int width = std::min(natural, 400);
    hintWindow_->setWordWrap(natural > 400);
    const int height = hintWindow_->heightForWidth(width);
    hintWindow_->setFixedSize(width, height > 0 ? height : hintWindow_->sizeHint().height());
    // Below the area's corner; above it where the screen ends first (the
    // menu bar lies on the screen's bottom edge in full screen), and never
    // past the screen's right edge.
    QPoint at = mapToGlobal(anchor);
    if (const QScreen* screen = this->screen()) {
        const QRect bounds = screen->geometry();
        if (at.y() + hintWindow_->height() > bounds.bottom() + 1)
            at.setY(mapToGlobal(QPoint(0, a.y)).y() - hintWindow_->height());
        at.setX(std::max(bounds.left(), std::min(at.x(), bounds.right() + 1 - hintWindow_->width())));
    }
    hintWindow_->move(at);
    HideHint();
    hintTimer_.start(300);
}

QRect TSkinForm::HintGeometry() const { return hintWindow_->geometry(); }

void TSkinForm::HideHint() {
    if (hintShown_) hintWindow_->hide();
    hintShown_ = false;
}

void TSkinForm::OnTimer() {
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
