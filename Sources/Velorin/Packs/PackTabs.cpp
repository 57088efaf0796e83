/*
 * Draws and lays out the pack tab strip. PackTabButton paints one tab's title and its optional
 * count badge. PackTabStrip keeps one button per tab id in a row, marks the selected one and moves
 * an animated pill rectangle under it, painted by liquid_ with grain and a rim. PackTabs wraps the
 * strip in a scroll area without scroll bars, which the wheel scrolls sideways and whose edges
 * fade while tabs lie beyond them. The owner passes the whole list and the selected id to setTabs
 * each time; a click only emits selectionRequested and waits for the next setTabs.
 */
#include "Velorin/Packs/PackTabs.h"

#include <QEvent>

#include <QFontMetricsF>
#include <QGraphicsOpacityEffect>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>
#include <QWheelEvent>

#include <algorithm>

#include "Velorin/Design/Controls/RovingFocus.h"
#include "Velorin/Design/Effects/PixelBurst.h"
#include "Velorin/Design/Effects/Rainbow.h"
#include "Velorin/Design/Paint/ContinuousShape.h"
#include "Velorin/Design/Paint/Fonts.h"
#include "Velorin/Design/Theme.h"

namespace velorin {

namespace {

constexpr double spacing = 6;
constexpr double verticalMargin = 2;
constexpr double paddingX = 14;
constexpr double paddingY = 7;
constexpr double badgeSpacing = 5;
constexpr double badgePaddingX = 6;
constexpr double badgePaddingY = 1;
constexpr double pillLevel = 1.2;
constexpr double grainStrength = 0.2;
constexpr double rimWidth = 0.8;

QFont titleFont() { return Fonts::system(13, QFont::DemiBold); }
QFont badgeFont() { return Fonts::system(11, QFont::Bold); }

// A capsule around the count's digits: for 12, it is the digits' advance plus 12 wide and the
// font's height plus 2 tall.
QSizeF badgeSize(int count) {
    const QFontMetricsF m(badgeFont());
    return QSizeF(m.horizontalAdvance(QString::number(count)) + 2 * badgePaddingX, m.height() + 2 * badgePaddingY);
}

}  // namespace

// ---- PackTabButton

PackTabButton::PackTabButton(PackTab tab, QWidget* parent)
    : QAbstractButton(parent), tab_(std::move(tab)), display_([this] { update(); }) {
    setObjectName(QString::fromStdString("packTabs." + tab_.id));
    setCursor(Qt::PointingHandCursor);
    setAccessibleName(QString::fromStdString(tab_.title));
}

void PackTabButton::setTab(PackTab tab) {
    // An unchanged tab skips the relayout and the repaint. A new title or count needs
    // updateGeometry, because the size hint is derived from them.
    if (tab == tab_) return;
    tab_ = std::move(tab);
    updateGeometry();
    update();
}

void PackTabButton::setSelected(bool selected) {
    if (selected == selected_) return;
    selected_ = selected;
    update();
}

QSize PackTabButton::sizeHint() const {
    const QFontMetricsF m(titleFont());
    double w = m.horizontalAdvance(QString::fromStdString(tab_.title));
    double h = m.height();
    if (tab_.count) {
        const QSizeF badge = badgeSize(*tab_.count);
        w += badgeSpacing + badge.width();
        h = std::max(h, badge.height());
    }
    // Title width plus the badge and its gap, with paddingX on each side. A 40-wide title with a
    // 26-wide badge gives 40 + 5 + 26 + 28 = 99.
    return QSize(int(std::ceil(w + 2 * paddingX)), int(std::ceil(h + 2 * paddingY)));
}

void PackTabButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const ColorEnvironment env = colorEnvironmentFor(this);
    const QColor text = selected_ ? QColor(Qt::white) : Theme::ink.resolve(env);
    const QFontMetricsF m(titleFont());
    const QString title = QString::fromStdString(tab_.title);
    double x = paddingX;
    const double mid = height() / 2.0;
    auto drawText = [&](const QRectF& r, const QString& s, const QFont& font) {
        painter.setFont(font);
        // On the selected tab, the white text gets a half-transparent black copy one pixel lower,
        // which draws as a shadow.
        if (selected_) {
            painter.setPen(QColor(0, 0, 0, 128));
            painter.drawText(r.translated(0, 1), Qt::AlignCenter, s);
        }
        painter.setPen(text);
        painter.drawText(r, Qt::AlignCenter, s);
    };
    const double titleWidth = m.horizontalAdvance(title);
    drawText(QRectF(x, mid - m.height() / 2, titleWidth, m.height()), title, titleFont());
    x += titleWidth;
    if (tab_.count) {
        const QSizeF badge = badgeSize(*tab_.count);
        const QRectF r(x + badgeSpacing, mid - badge.height() / 2, badge.width(), badge.height());
        painter.setPen(Qt::NoPen);
        painter.setBrush((selected_ ? Theme::onAccent.opacity(0.15) : Theme::inkFaint).resolve(env));
        painter.drawPath(continuousCapsule(r));
        drawText(r, QString::number(*tab_.count), badgeFont());
    }
    if (focusRing_.shows()) {
        painter.setPen(QPen(Theme::honey.resolve(env), 1.5));
        painter.setBrush(Qt::NoBrush);
        // The ring sits 1 pixel inside the button so that its 1.5-wide line is not cut off at the
        // edge.
        painter.drawPath(continuousCapsule(QRectF(rect()).adjusted(1, 1, -1, -1)));
    }
}

// ---- PackTabStrip

PackTabStrip::PackTabStrip(QWidget* parent)
    : QWidget(parent),
      pill_(QRectF(),
            [this] {
                // Each step of the pill's animation moves pillAnchor_ along with it and repaints
                // the strip.
                pillAnchor_->setGeometry(pill_.value().toAlignedRect());
                update();
            }),
      pillAnchor_(new QWidget(this)),
      liquid_(this, pillLevel),
      display_([this] { update(); }) {
    setObjectName("packTabs.strip");
    // The strip is one Tab stop, the selected tab; the arrow keys move among the tabs.
    roving_ = new RovingFocus(this);
    // The anchor lets clicks through to the tabs and sits lowest among the strip's children, so it
    // never covers a button.
    pillAnchor_->setAttribute(Qt::WA_TransparentForMouseEvents);
    pillAnchor_->lower();
    splash_ = std::make_unique<PixelSplash>(pillAnchor_);
    // The splash starts at count 0, the same value splashes_ starts at; setTabs passes each later
    // count.
    splash_->update(0, false, false);
}

// The splash is dropped first, while pillAnchor_ (which it was made on) and every other member
// still exist.
PackTabStrip::~PackTabStrip() { splash_.reset(); }

PackTabButton* PackTabStrip::button(const std::string& id) const {
    for (auto* b : buttons_) {
        if (b->tab().id == id) return b;
    }
    return nullptr;
}

void PackTabStrip::setTabs(const std::vector<PackTab>& tabs, const std::string& selected) {
    // Buttons are rebuilt only when the id sequence changes: a different count, or any position
    // holding another id. New titles or counts on their own are handled by setTab below.
    bool changedIds = tabs.size() != buttons_.size();
    for (std::size_t i = 0; !changedIds && i < tabs.size(); ++i) changedIds = buttons_[i]->tab().id != tabs[i].id;
    if (changedIds) {
        // Buttons are kept by tab id; only tabs that come or go are made or dropped.
        std::vector<PackTabButton*> next;
        for (const auto& tab : tabs) {
            PackTabButton* b = button(tab.id);
            if (!b) {
                b = new PackTabButton(tab, this);
                const std::string id = tab.id;
                connect(b, &QAbstractButton::clicked, this, [this, id] {
                    // The handler reads selected_ when it fires, so pressing the tab that is
                    // already selected asks for nothing.
                    if (id != selected_) emit selectionRequested(id);
                });
                b->show();
            }
            next.push_back(b);
        }
        for (auto* b : buttons_) {
            if (std::find(next.begin(), next.end(), b) == next.end()) {
                b->hide();
                // Dropped buttons are hidden at once and deleted once control returns to the event
                // loop.
                b->deleteLater();
            }
        }
        buttons_ = std::move(next);
        roving_->setMembers(std::vector<QWidget*>(buttons_.begin(), buttons_.end()));
        // Tab comes to the strip where it stands, not after the cards made before it.
        QWidget* previous = this;
        for (auto* b : buttons_) {
            QWidget::setTabOrder(previous, b);
            previous = b;
        }
    }
    for (std::size_t i = 0; i < tabs.size(); ++i) buttons_[i]->setTab(tabs[i]);
    // The pill slides and the splash fires only when an earlier selection changes. The first
    // setTabs, with selected_ still empty, just places the pill.
    const bool moved = selected != selected_ && !selected_.empty();
    selected_ = selected;
    for (auto* b : buttons_) b->setSelected(b->tab().id == selected_);
    roving_->setCurrent(button(selected_));
    if (moved) {
        ++splashes_;
        splash_->update(splashes_, false, false);
    }
    const QRectF from = pill_.value();
    resize(sizeHint());
    // Resizing can arrange the row right away through resizeEvent, which snaps the pill to its
    // target. Putting the pill back where it stood lets arrange(moved) spring it from there.
    if (moved && !from.isNull()) pill_.setValue(from);
    arrange(moved);
}

QSize PackTabStrip::sizeHint() const {
    double w = 0;
    double h = 0;
    for (auto* b : buttons_) {
        const QSize s = b->sizeHint();
        w += s.width();
        h = std::max(h, double(s.height()));
    }
    // Widths plus the spacing between neighbours, and the tallest height plus both margins. Tabs
    // 68 and 99 wide and 30 tall give 173 by 34.
    if (!buttons_.empty()) w += spacing * double(buttons_.size() - 1);
    return QSize(int(std::ceil(w)), int(std::ceil(h + 2 * verticalMargin)));
}

void PackTabStrip::arrange(bool animated) {
    double x = 0;
    QRectF target;
    for (auto* b : buttons_) {
        const QSize s = b->sizeHint();
        b->setGeometry(int(x), int(verticalMargin), s.width(), s.height());
        if (b->isSelected()) target = QRectF(b->geometry());
        x += s.width() + spacing;
    }
    // With no selected button the pill is left empty, and paintEvent then skips it. An empty pill
    // is never animated from, so the first target is set directly.
    if (target.isNull()) {
        pill_.setValue(QRectF());
    } else if (animated && !pill_.value().isNull()) {
        pill_.animateTo(target, Animation::spring(Theme::wobble));
    } else {
        pill_.setValue(target);
    }
    update();
}

void PackTabStrip::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    arrange(false);
}

void PackTabStrip::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    liquid_.refresh();
}

void PackTabStrip::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    liquid_.refresh();
}

void PackTabStrip::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const ColorEnvironment env = colorEnvironmentFor(this);
    for (auto* b : buttons_) {
        if (b->isSelected()) continue;
        paintRainbowGlass(painter, QRectF(b->geometry()), false, false, env);
    }
    const QRectF pill = pill_.value();
    if (pill.isEmpty()) return;
    const QPainterPath capsule = continuousCapsule(pill);
    painter.save();
    // Liquid and grain are clipped to the capsule, so neither spills past the pill's rounded ends.
    painter.setClipPath(capsule);
    liquid_.paint(painter, pill, env);
    paintPixelGrain(painter, pill, grainStrength);
    painter.restore();
    painter.setPen(QPen(Theme::rim.resolve(env), rimWidth));
    painter.setBrush(Qt::NoBrush);
    // The rim's path is inset by half its width, so the whole 0.8-wide line falls inside the pill.
    painter.drawPath(continuousCapsule(pill.adjusted(rimWidth / 2, rimWidth / 2, -rimWidth / 2, -rimWidth / 2)));
}

// ---- PackTabs

PackTabs::PackTabs(QWidget* parent) : QScrollArea(parent), strip_(new PackTabStrip) {
    setFocusPolicy(Qt::NoFocus);  // the tabs take the focus, not the strip's scroller
    setObjectName("packTabs");
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The strip keeps the size it gives itself rather than the viewport's, so a row wider than the
    // area scrolls sideways.
    setWidgetResizable(false);
    viewport()->setAutoFillBackground(false);
    setAutoFillBackground(false);
    setWidget(strip_);
    // setWidget turns the strip's background on: off again, the water shows through.
    strip_->setAutoFillBackground(false);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    fade_ = new QGraphicsOpacityEffect(this);
    fade_->setOpacity(1);
    fade_->setEnabled(false);
    viewport()->setGraphicsEffect(fade_);
}

bool PackTabs::eventFilter(QObject* watched, QEvent* event) {
    // The base filter runs first. On the strip's resize it updates the scroll bar's range, which
    // updateFade then reads.
    const bool handled = QScrollArea::eventFilter(watched, event);
    // The strip sizes itself to its tabs; the area follows its height.
    if (watched == strip_ && event->type() == QEvent::Resize) {
        updateGeometry();
        updateFade();
    }
    return handled;
}

void PackTabs::resizeEvent(QResizeEvent* event) {
    QScrollArea::resizeEvent(event);
    updateFade();
}

void PackTabs::scrollContentsBy(int dx, int dy) {
    QScrollArea::scrollContentsBy(dx, dy);
    updateFade();
}

void PackTabs::wheelEvent(QWheelEvent* event) {
    QScrollBar* bar = horizontalScrollBar();
    const QPoint pixels = event->pixelDelta();
    const QPoint angle = event->angleDelta();
    // Sideways first, as a touchpad gives it; else the vertical wheel. A
    // notch of the wheel (120) moves the strip half as many points.
    const int delta =
        !pixels.isNull() ? (pixels.x() != 0 ? pixels.x() : pixels.y()) : (angle.x() != 0 ? angle.x() : angle.y()) / 2;
    // A wheel notch down gives angleDelta.y of -120, so delta is -60 and the value grows by 60,
    // showing tabs further right. A touchpad's pixel delta is used as it is, without halving.
    const int target = std::clamp(bar->value() - delta, bar->minimum(), bar->maximum());
    if (delta == 0 || target == bar->value()) {
        event->ignore();  // nothing to move: the page scrolls
        return;
    }
    bar->setValue(target);
    event->accept();
}

void PackTabs::updateFade() {
    const QScrollBar* bar = horizontalScrollBar();
    // The left edge fades while the strip is scrolled past its start, the right while it is short
    // of its end. A strip that fits shows neither, and the effect is switched off.
    fadesLeft_ = bar->value() > bar->minimum();
    fadesRight_ = bar->value() < bar->maximum();
    fade_->setEnabled(fadesLeft_ || fadesRight_);
    if (!fade_->isEnabled()) return;
    const double w = std::max(1, viewport()->width());
    // Each ramp covers fadeWidth of the width, capped at 45% so the two never meet. 28 of 400
    // gives 0.07, while a 40-wide viewport stops at 0.45.
    const double share = std::min(0.45, fadeWidth / w);
    QLinearGradient mask(0, 0, w, 0);
    mask.setColorAt(0, fadesLeft_ ? Qt::transparent : Qt::black);
    mask.setColorAt(share, Qt::black);
    mask.setColorAt(1 - share, Qt::black);
    mask.setColorAt(1, fadesRight_ ? Qt::transparent : Qt::black);
    fade_->setOpacityMask(QBrush(mask));
}

// The width is a plain 400. The height is the strip's own, so the area is exactly one row tall.
QSize PackTabs::sizeHint() const { return QSize(400, strip_->sizeHint().height()); }

}  // namespace velorin
