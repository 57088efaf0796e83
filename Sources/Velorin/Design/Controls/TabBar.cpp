/*
 * Builds one checkable button per item in a horizontal row, with a window-wide Ctrl and number
 * shortcut for each, and paints a glass capsule with a rainbow blob behind the selected button.
 * `selection_` is the index of the checked button, and only `apply` changes which button is
 * checked. Clicks and shortcuts go through `select`, which glides the blob with a spring and
 * starts a splash. `setSelection` moves the blob without that. While the blob is not animating,
 * its frame is the selected button's geometry, so it follows layout changes.
 */
#include "Velorin/Design/Controls/TabBar.h"

#include "Velorin/Design/Controls/ControlGlass.h"
#include "Velorin/Design/Controls/FocusRing.h"
#include "Velorin/Design/Controls/RovingFocus.h"
#include "Velorin/Design/Effects/PixelBurst.h"
#include "Velorin/Design/Effects/Rainbow.h"
#include "Velorin/Design/Feedback.h"
#include "Velorin/Design/Motion/SymbolBounce.h"
#include "Velorin/Design/Paint/ContinuousShape.h"
#include "Velorin/Design/Paint/Fonts.h"
#include "Velorin/Design/Paint/Shadow.h"
#include "Velorin/Design/Paint/Symbols.h"
#include "Velorin/Design/Theme.h"

#include <QAbstractButton>
#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QLinearGradient>
#include <QPainter>
#include <QShortcut>

#include <cmath>

namespace velorin {

namespace {
// Rim, shadow and gloss of the blob, then the shadow under the selected tab's glyphs; opacities
// are in 0…1 and offsets point downward.
constexpr double blobRimWidth = 0.8;
constexpr double blobShadowOpacity = 0.35;
constexpr double blobShadowRadius = 8;
constexpr QPointF blobShadowOffset{0, 3};
constexpr double blobGlossOpacity = 0.4;
constexpr double labelShadowOpacity = 0.5;
constexpr double labelShadowRadius = 2;
constexpr QPointF labelShadowOffset{0, 1};

// The selected title is DemiBold and the others Medium, so a tab's width changes with selection;
// `sizeHint` and `paintEvent` must measure with the same font.
QFont labelFont(bool selected) { return Fonts::system(TabBar::fontPoints, selected ? QFont::DemiBold : QFont::Medium); }
}  // namespace

// One tab: its symbol and title; the bar paints the blob behind it.
class TabBar::Button final : public QAbstractButton {
public:
    Button(TabBar* bar, const TabBarItem& item, int tab)
        : QAbstractButton(bar), bar_(bar), tab_(tab), symbol_(item.symbol), splash_(this, 0), bounce_([this] {
              update();
          }) {
        setText(TabBar::title(item));
        // The object name is "tab." followed by the item's name decoded as UTF-8, the name the
        // item's comment says the button is found by.
        setObjectName(QStringLiteral("tab.%1").arg(QString::fromUtf8(item.name.data(), qsizetype(item.name.size()))));
        // The tooltip's number is the index plus one, the same numbering the bar's shortcuts use.
        setToolTip(TabBar::toolTip(item, tab + 1));
        setAccessibleName(text());
        setCheckable(true);
        setFocusPolicy(Qt::TabFocus);
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        // A click only asks the bar; because `nextCheckState` is empty, the check state changes
        // only when the bar calls `setSelected`.
        connect(this, &QAbstractButton::clicked, this, [this] { bar_->select(tab_); });
    }

    int tab() const { return tab_; }
    PixelSplash& splash() { return splash_; }
    double symbolScale() const { return bounce_.scale(); }

    // Setting the state it already has does nothing. A change bounces the symbol and asks for a
    // new layout, because the bolder or lighter title changes the width.
    void setSelected(bool selected) {
        if (selected == isChecked()) return;
        setChecked(selected);
        // Both the newly and the previously selected symbols bounce.
        bounce_.play();
        updateGeometry();
    }

    // Example: a title advancing 50 points gives 15 + 6 + 50 + 2 × 13 = 97 points wide, and
    // max(font height, 15) + 16 high, both rounded up.
    QSize sizeHint() const override {
        const QFontMetricsF metrics(labelFont(isChecked()));
        const double w = TabBar::symbolPoints + TabBar::labelSpacing + metrics.horizontalAdvance(text()) +
                         2 * TabBar::buttonHorizontalPadding;
        const double h = std::max(metrics.height(), TabBar::symbolPoints) + 2 * TabBar::buttonVerticalPadding;
        return QSize(int(std::ceil(w)), int(std::ceil(h)));
    }
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    // The bar decides the selection; a click only asks for it.
    void nextCheckState() override {}

    // Presses land only inside the capsule, so the corners outside its rounding do not press the
    // button.
    bool hitButton(const QPoint& position) const override {
        return continuousCapsule(QRectF(rect())).contains(QPointF(position));
    }

    void paintEvent(QPaintEvent*) override {
        const ColorEnvironment env = colorEnvironmentFor(this);
        const bool selected = isChecked();
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::TextAntialiasing);
        const QFont font = labelFont(selected);
        const QFontMetricsF metrics(font);
        const QRectF r(rect());
        const double contentWidth = TabBar::symbolPoints + TabBar::labelSpacing + metrics.horizontalAdvance(text());
        // The symbol and title are centred as one group: the symbol's left edge is half their
        // joint width left of the centre.
        const double x = r.center().x() - contentWidth / 2;
        const QRectF symbolRect(x, r.center().y() - TabBar::symbolPoints / 2, TabBar::symbolPoints,
                                TabBar::symbolPoints);
        // Adding half of ascent minus descent to the centre line centres the title's glyphs
        // vertically around it.
        const QPointF baseline(x + TabBar::symbolPoints + TabBar::labelSpacing,
                               r.center().y() + (metrics.ascent() - metrics.descent()) / 2);
        // The selected tab is drawn in white over the blob; the others are drawn in muted ink on
        // the glass.
        const QColor ink = selected ? QColor(Qt::white) : Theme::inkMuted.resolve(env);
        const std::string& symbol = symbol_;

        // The shadow goes under both the title and the symbol glyphs, and only for the selected
        // tab. It is drawn before them so it lies beneath.
        if (selected) {
            QPainterPath glyphs;
            glyphs.addText(baseline, font, text());
            glyphs.addText(QPointF(symbolRect.left(), symbolRect.bottom() - 1), Symbols::font(TabBar::symbolPoints),
                           Symbols::text(symbol));
            paintShadow(painter, glyphs,
                        {QColor::fromRgbF(0, 0, 0, float(labelShadowOpacity)), labelShadowRadius, labelShadowOffset},
                        false);
        }
        // Only the symbol takes the bounce scale, about its own centre; restoring before the text
        // keeps the title unscaled.
        painter.save();
        painter.translate(symbolRect.center());
        painter.scale(bounce_.scale(), bounce_.scale());
        painter.translate(-symbolRect.center());
        Symbols::draw(painter, symbolRect, symbol, ink, TabBar::symbolPoints);
        painter.restore();
        painter.setFont(font);
        painter.setPen(ink);
        painter.drawText(baseline, text());

        if (focusRing_.shows()) {
            painter.setBrush(Qt::NoBrush);
            painter.setPen(QPen(Theme::honey.resolve(env), 2));
            // The ring is inset by one pixel so the 2-pixel pen lies fully inside the button.
            painter.drawPath(continuousCapsule(r.adjusted(1, 1, -1, -1)));
        }
    }

private:
    TabBar* bar_;
    int tab_;
    std::string symbol_;
    PixelSplash splash_;
    SymbolBounce bounce_;
    FocusRing focusRing_{this};
};

QString TabBar::title(const TabBarItem& item) {
    return QString::fromUtf8(item.title.data(), qsizetype(item.title.size()));
}

QString TabBar::toolTip(const TabBarItem& item, int number) {
    return title(item) + QStringLiteral(" (Ctrl+") + QString::number(number) + QLatin1Char(')');
}

QKeySequence TabBar::keyEquivalent(int number) {
    // `Key_0` plus the number gives the digit key for the numbers 1 to 9.
    return QKeySequence(QKeyCombination(Qt::ControlModifier, Qt::Key(Qt::Key_0 + number)));
}

// The blob starts as an empty rect, so it is drawn at the selected button until a glide starts.
// The shadow's path is always the bar's whole capsule.
TabBar::TabBar(std::span<const TabBarItem> items, QWidget* parent)
    : QWidget(parent),
      items_(items.begin(), items.end()),
      blob_(QRectF()),
      shadow_(
          this, [this] { return continuousCapsule(QRectF(rect())); },
          [this] { return controlGlassShadow(colorEnvironmentFor(this)); }),
      display_([this] { update(); }) {
    setObjectName(QStringLiteral("tabBar"));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    auto* row = new QHBoxLayout(this);
    // Points are used as whole pixels here: 4 around the row and 2 between buttons.
    const int m = int(padding);
    row->setContentsMargins(m, m, m, m);
    row->setSpacing(int(spacing));
    for (int tab = 0; tab < int(items_.size()); ++tab) {
        auto* b = new Button(this, items_[std::size_t(tab)], tab);
        buttons_.push_back(b);
        row->addWidget(b, 0, Qt::AlignVCenter);
        auto* shortcut = new QShortcut(keyEquivalent(tab + 1), this);
        // With window context, the shortcut works while any widget of the bar's window has focus.
        shortcut->setContext(Qt::WindowShortcut);
        connect(shortcut, &QShortcut::activated, this, [this, tab] { select(tab); });
        shortcuts_.push_back(shortcut);
    }
    // The first tab starts checked to match `selection_`'s initial 0; it is checked directly, not
    // through `apply`, so no `selectionChanged` is emitted.
    if (!buttons_.empty()) buttons_[0]->setSelected(true);
    // One Tab stop, the selected tab; the arrow keys move among the tabs and Space picks one.
    roving_ = new RovingFocus(this);
    roving_->setMembers(std::vector<QWidget*>(buttons_.begin(), buttons_.end()));
    // Each glide frame repaints the bar, where the blob is drawn.
    blob_.setOnFrame([this] { update(); });
}

TabBar::~TabBar() = default;

// Indexes the buttons directly; `tab` must lie within them.
QAbstractButton* TabBar::button(int tab) const { return buttons_[std::size_t(tab)]; }

QRectF TabBar::buttonRect(int tab) const {
    // An index outside the buttons gives an empty rect, which `paintEvent` skips.
    return tab >= 0 && tab < int(buttons_.size()) ? QRectF(buttons_[std::size_t(tab)]->geometry()) : QRectF();
}

double TabBar::symbolScale(int tab) const { return buttons_[std::size_t(tab)]->symbolScale(); }

// Between glides the blob sits on the selected button's current geometry, so it follows changes of
// layout and button width.
QRectF TabBar::blobRect() const { return blob_.isAnimating() ? blob_.value() : buttonRect(selection_); }

// The old button is unchecked before the new one is checked, and `tab` must be a valid index. The
// roving stop moves to the new button, and `selectionChanged` is emitted for both `select` and
// `setSelection`.
void TabBar::apply(int tab) {
    buttons_[std::size_t(selection_)]->setSelected(false);
    selection_ = tab;
    buttons_[std::size_t(selection_)]->setSelected(true);
    roving_->setCurrent(buttons_[std::size_t(selection_)]);
    update();
    emit selectionChanged(tab);
}

void TabBar::setSelection(int tab) {
    if (tab == selection_) return;
    // Clears the blob's stored frame. Without a glide, `blobRect` then follows the selected
    // button, so the blob appears on the new tab at once.
    blob_.setValue(QRectF());
    apply(tab);
}

void TabBar::select(int tab) {
    if (tab == selection_) return;
    playHaptic(HapticPattern::alignment);
    // Captured before `apply`, because afterwards `blobRect` would already give the new button.
    // Mid-glide it is the blob's current frame, so a new glide starts from where the blob is now.
    const QRectF from = blobRect();
    apply(tab);
    // The new tab's width settles with its bolder title once the layout runs;
    // the blob glides toward where the button stands then.
    if (QLayout* l = layout()) l->activate();
    blob_.setValue(from);
    blob_.animateTo(buttonRect(tab), Animation::spring(Theme::wobble));
    // The count rises by one on each `select` and never falls; its new value goes to the landing
    // tab's splash.
    ++splashes_;
    buttons_[std::size_t(tab)]->splash().update(splashes_, false, false);
}

void TabBar::setShortcutsEnabled(bool enabled) {
    // The same state again does nothing; a change turns every tab's shortcut on or off together.
    if (enabled == shortcutsEnabled_) return;
    shortcutsEnabled_ = enabled;
    for (QShortcut* s : shortcuts_) s->setEnabled(enabled);
}

void TabBar::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The shadow's path is the bar's capsule, so it is refreshed whenever the bar's size changes
    // and when the bar is shown.
    shadow_.refresh();
}

void TabBar::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    shadow_.refresh();
}

void TabBar::paintBlob(QPainter& painter, const QRectF& blob, const ColorEnvironment& env) {
    const QPainterPath capsule = continuousCapsule(blob);
    // The glow under the blob takes the rainbow's colour at index 4, at the blob shadow's opacity.
    Rgba glow = Rainbow::colors[4];
    glow.alpha = blobShadowOpacity;
    paintShadow(painter, capsule, {glow.toQColor(), blobShadowRadius, blobShadowOffset});

    painter.save();
    // The clip keeps the liquid, grain and gloss inside the capsule; the save and restore drop the
    // clip and the overlay mode before the rim is drawn.
    painter.setClipPath(capsule, Qt::IntersectClip);
    // Brim-full: the liquid's top is flat, so it stands still.
    RainbowLiquid(blobLevel).paint(painter, blob, env);
    paintPixelGrain(painter, blob, blobGrain);
    // The gloss fades from white at 0.4 opacity at the top edge to transparent at the vertical
    // centre, blended in overlay mode.
    QLinearGradient gloss(blob.topLeft(), QPointF(blob.left(), blob.center().y()));
    gloss.setColorAt(0, QColor::fromRgbF(1, 1, 1, float(blobGlossOpacity)));
    gloss.setColorAt(1, QColor::fromRgbF(1, 1, 1, 0));
    painter.setCompositionMode(QPainter::CompositionMode_Overlay);
    painter.fillRect(blob, gloss);
    painter.restore();

    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(Theme::rim.resolve(env), blobRimWidth));
    // Inset by half the pen width, so the 0.8-point rim lies wholly inside the blob.
    const double h = blobRimWidth / 2;
    painter.drawPath(continuousCapsule(blob.adjusted(h, h, -h, -h)));
}

void TabBar::paintEvent(QPaintEvent*) {
    const ColorEnvironment env = colorEnvironmentFor(this);
    const QRectF r(rect());
    const QPainterPath capsule = continuousCapsule(r);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The glass is painted first and the blob over it; the buttons are child widgets, so their
    // symbols and titles paint above both.
    paintControlGlass(painter, capsule, env);

    const QRectF blob = blobRect();
    if (!blob.isEmpty()) paintBlob(painter, blob, env);
}

}  // namespace velorin
