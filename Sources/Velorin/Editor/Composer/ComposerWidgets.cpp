/*
 * Lays out and paints the composer's widgets. AdaptiveGridLayout picks a column count from the
 * width it is given and places items in rows, and TileGrid fills it with OptionTiles that it
 * reuses by key whenever its items are replaced. KindPills sets its eight Pills in two rows of
 * four and draws a capsule under the current one that slides between them once the row has been
 * shown. Entrance cross-fades a card's old picture with the card as it rises into place. Every
 * paint resolves colours from colorEnvironmentFor, and each animated value calls update() when it
 * moves, so a widget repaints as its animation advances.
 */
#include "Velorin/Editor/Composer/ComposerWidgets.h"

#include <QEnterEvent>
#include <QFontMetricsF>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QLinearGradient>
#include <QPainter>

#include <algorithm>
#include <cmath>

#include "Velorin/Design/Controls/FocusRing.h"
#include "Velorin/Design/Effects/Rainbow.h"
#include "Velorin/Design/Feedback.h"
#include "Velorin/Design/Paint/ContinuousShape.h"
#include "Velorin/Design/Paint/Fonts.h"
#include "Velorin/Design/Paint/Symbols.h"
#include "Velorin/Design/Theme.h"

namespace velorin::composer {
namespace {

// tileOnSpring eases a tile's on amount; the other three drive the tiles' and pills' first
// appearance and the sliding capsule.
constexpr Spring tileOnSpring{0.35, 0.65, 0};
constexpr Spring tileAppearSpring{0.45, 0.72, 0};
constexpr Spring pillAppearSpring{0.45, 0.75, 0};
constexpr Spring capsuleSpring{0.45, 0.7, 0};

// The tile's corner radius; its borders and focus ring inset it by half their pen width so that
// each stroke stays inside the fill.
constexpr double tileRadius = 14;
constexpr double tileVerticalPadding = 12;
constexpr double tileSidePadding = 6;
constexpr double tileGap = 8;           // between icon and title
constexpr double tileTitleHeight = 30;  // at least, two lines of 12 points
constexpr double tileTitlePoints = 12;
// A hovered tile that is off grows by 4%; a tile that has not yet appeared starts at 80% of its
// size.
constexpr double hoverScaleTile = 1.04;
constexpr double hiddenScaleTile = 0.8;

constexpr double pillVerticalPadding = 9;
constexpr double pillGap = 7;
constexpr double pillSymbolPoints = 12.5;
constexpr double pillTextPoints = 13;
constexpr double hoverScalePill = 1.03;
constexpr double pillRise = 8;  // points below its place before it comes in
// Gap in whole pixels between pill columns and between the two pill rows.
constexpr int pillSpacing = 8;

}  // namespace

// --- AdaptiveGridLayout ---

AdaptiveGridLayout::AdaptiveGridLayout(double minimum, double maximum, int spacing, QWidget* parent)
    : QLayout(parent), minimum_(minimum), maximum_(maximum), gap_(spacing) {
    // With zero margins the grid's cells line up with the edges of the widget that holds it.
    setContentsMargins(0, 0, 0, 0);
}

// The layout owns its items: takeAt hands an item back to the caller, and any item still held is
// deleted here.
AdaptiveGridLayout::~AdaptiveGridLayout() {
    for (auto* item : items_) delete item;
}

void AdaptiveGridLayout::addItem(QLayoutItem* item) { items_.push_back(item); }

// Out-of-range indices give nullptr, which is how QLayout walks its items until it runs out.
QLayoutItem* AdaptiveGridLayout::itemAt(int index) const {
    return index >= 0 && index < count() ? items_[static_cast<std::size_t>(index)] : nullptr;
}

// Removes the item without deleting it; the caller now owns it.
QLayoutItem* AdaptiveGridLayout::takeAt(int index) {
    if (index < 0 || index >= count()) return nullptr;
    QLayoutItem* item = items_[static_cast<std::size_t>(index)];
    items_.erase(items_.begin() + index);
    return item;
}

// One more gap is added to the width so that n columns fit when n * minimum + (n - 1) * gap <=
// width. For example, with minimum 100, gap 8 and width 324 the room is 332 and 332 / 108 gives 3
// columns; at width 0 or less the result is still 1.
int AdaptiveGridLayout::columns(int width) const {
    const double room = std::max(0, width) + gap_;
    return std::max(1, static_cast<int>(std::floor(room / (minimum_ + gap_))));
}

// Prefers a width of three columns at their minimum plus the two gaps between them, with the
// height that width would need.
QSize AdaptiveGridLayout::sizeHint() const {
    const auto margins = contentsMargins();
    const int width = static_cast<int>(std::ceil(minimum_ * 3 + gap_ * 2)) + margins.left() + margins.right();
    return {width, heightForWidth(width)};
}

QSize AdaptiveGridLayout::minimumSize() const {
    const auto margins = contentsMargins();
    // The height follows the width (heightForWidth); a single column's would
    // be far taller than any row the grid is given.
    return {static_cast<int>(std::ceil(minimum_)) + margins.left() + margins.right(), 0};
}

// Only measures: the same arrangement runs with a zero-height rect and places nothing.
int AdaptiveGridLayout::heightForWidth(int width) const { return arrange(QRect(0, 0, width, 0), false); }

// The stored geometry has to be set first, as QLayout expects, before the items are placed.
void AdaptiveGridLayout::setGeometry(const QRect& rect) {
    QLayout::setGeometry(rect);
    arrange(rect, true);
}

// Places the items row by row within the rect less its margins and returns the height used,
// margins included; when apply is false it only measures. Empty items, such as hidden widgets,
// take no cell, so the items after them close the gap.
int AdaptiveGridLayout::arrange(const QRect& outer, bool apply) const {
    const auto margins = contentsMargins();
    const QRect rect = outer.marginsRemoved(margins);
    std::vector<QLayoutItem*> shown;
    for (auto* item : items_) {
        if (!item->isEmpty()) shown.push_back(item);
    }
    const int cols = columns(rect.width());
    // Divides the width left after the gaps. For example, 324 wide with 3 columns and gap 8 gives
    // (324 - 16) / 3 ≈ 102.67 per column; a positive maximum_ caps this, and the width never drops
    // below 1.
    double column = (rect.width() - gap_ * (cols - 1)) / double(cols);
    if (maximum_ > 0) column = std::min(column, maximum_);
    column = std::max(column, 1.0);
    const double used = column * cols + gap_ * (cols - 1);
    // When maximum_ keeps the columns narrower than the room, the leftover width is split evenly
    // so the block of columns is centred.
    const double left = rect.left() + std::max(0.0, (rect.width() - used) / 2);
    int y = rect.top();
    for (std::size_t start = 0; start < shown.size(); start += static_cast<std::size_t>(cols)) {
        const std::size_t end = std::min(shown.size(), start + static_cast<std::size_t>(cols));
        int rowHeight = 0;
        for (std::size_t i = start; i < end; ++i) {
            const QSize hint = shown[i]->sizeHint();
            // A row is as tall as its tallest item, asked at the column's width whenever it has a
            // height-for-width.
            const int h = shown[i]->hasHeightForWidth() ? shown[i]->heightForWidth(int(column)) : hint.height();
            rowHeight = std::max(rowHeight, h);
        }
        if (apply) {
            for (std::size_t i = start; i < end; ++i) {
                // Each edge is rounded from its exact position rather than adding rounded widths,
                // so the cells stay gap_ apart without drift accumulating across a row.
                const double x = left + (column + gap_) * double(i - start);
                const int x0 = static_cast<int>(std::round(x));
                const int x1 = static_cast<int>(std::round(x + column));
                shown[i]->setGeometry(QRect(x0, y, x1 - x0, rowHeight));
            }
        }
        // After the last row this adds one gap too many; the step after the loop takes it back.
        y += rowHeight + gap_;
    }
    // With no items y never moved, so the height comes out as the margins alone.
    if (!shown.empty()) y -= gap_;
    return y - rect.top() + margins.top() + margins.bottom();
}

// --- Icons ---

void paintOptionIcon(QPainter& painter, const QRectF& rect, std::string_view symbol, bool on,
                     const ColorEnvironment& environment) {
    const ThemeColor color = on ? Theme::ink : Theme::inkMuted;
    // An on option is drawn in full ink and an off one in muted ink, at 18 × 1.2 points.
    Symbols::draw(painter, rect, symbol, color.resolve(environment), 18 * 1.2);
}

void paintWindowDiagram(QPainter& painter, const QRectF& rect, WindowCommand command, bool on,
                        const ColorEnvironment& environment) {
    // Save and restore around this keep the painter's translation, pen and render hints away from
    // the caller.
    painter.save();
    painter.translate(rect.topLeft());
    const QSizeF size = rect.size();
    const QColor colour = Theme::inkMuted.resolve(environment);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    QColor screen = colour;
    // The screen is the muted colour at 12% of its alpha, and the rect's origin has been moved to
    // (0, 0).
    screen.setAlphaF(screen.alphaF() * 0.12f);
    painter.fillPath(continuousRoundedRect(QRectF(QPointF(0, 0), size), 8), screen);
    const QRectF target = ComposerRules::windowTarget(command, ComposerRules::windowInner(size));
    const QPainterPath targetPath = continuousRoundedRect(target, 4);
    // An on target fades from full colour at the top to 70% alpha at the bottom; an off target is
    // a flat 45%.
    if (on) {
        QLinearGradient gradient(target.topLeft(), target.bottomLeft());
        QColor top = colour;
        QColor bottom = colour;
        bottom.setAlphaF(bottom.alphaF() * 0.7f);
        gradient.setColorAt(0, top);
        gradient.setColorAt(1, bottom);
        painter.fillPath(targetPath, gradient);
    } else {
        QColor idle = colour;
        idle.setAlphaF(idle.alphaF() * 0.45f);
        painter.fillPath(targetPath, idle);
    }
    // Moving to the next display has no half to show, so a white arrow is drawn centred over the
    // whole diagram.
    if (command == WindowCommand::nextDisplay) {
        Symbols::draw(painter, QRectF(QPointF(0, 0), size), "arrow.right", Qt::white, 11 * 1.25);
    }
    painter.restore();
}

// --- Appearing ---

void appearOnce(Presence& presence, Spring spring, double delay) {
    // Runs only the first time: a presence already shown is left as it is, so showing the widget
    // again replays nothing.
    if (presence.isPresent()) return;
    // With reduced motion the presence turns on with no animation, though the delay is still
    // passed along.
    presence.set(true, Display::reduceMotion() ? std::nullopt : std::optional(Animation::spring(spring)), delay);
}

// --- Entrance ---

Entrance::Entrance(Spring spring, double rise, QWidget* card)
    : QGraphicsEffect(card), card_(card), spring_(spring), rise_(rise), presence_(true, [this] { moved(); }) {}

// Replays the card's entrance, cross-fading from how it looks now. With no motion, or while the
// card is hidden, it simply shows the card at rest and drops any old picture.
void Entrance::play() {
    if (Motion::instant() || Display::reduceMotion() || !card_->isVisible()) {
        leaving_ = QPixmap();
        presence_.show();
        updateBoundingRect();
        return;
    }
    // The card as it stands now, drawn without this effect; a card still on
    // its way in leaves from where it had come to.
    leavingFrom_ = opacity();
    // These values are read before the jump below resets the presence; a card interrupted
    // mid-entrance leaves from where it stood and how faded it was.
    leavingOffset_ = offset();
    // Turning the effect off makes grab() return the card without this effect's offset and fade
    // applied.
    setEnabled(false);
    QPixmap picture = card_->grab();
    setEnabled(true);
    // The jump to hidden has no animation, so the card starts its rise from the bottom.
    presence_.set(false, std::nullopt);
    leaving_ = std::move(picture);  // after the jump, which drops a picture at rest
    presence_.set(true, Animation::spring(spring_));
    updateBoundingRect();
}

// The old picture starts at the opacity the card had when play() ran and fades out as progress()
// reaches 1; with no picture it contributes nothing.
double Entrance::leavingOpacity() const {
    return leaving_.isNull() ? 0 : leavingFrom_ * std::clamp(1 - progress(), 0.0, 1.0);
}

// Called on every step of the presence; once it comes to rest, the old picture is no longer
// needed, so it is dropped and the painted area shrinks back.
void Entrance::moved() {
    if (!presence_.isMoving() && !leaving_.isNull()) {
        leaving_ = QPixmap();
        updateBoundingRect();
    }
    update();
}

QRectF Entrance::boundingRectFor(const QRectF& rect) const {
    // Room for the card's travel, above when the spring overshoots, and for
    // the old card where it stood.
    QRectF room = rect.adjusted(0, -rise_, 0, rise_);
    if (!leaving_.isNull()) {
        // Pixmap size is in device pixels; dividing by the ratio gives logical units. For example,
        // 200 × 100 at ratio 2 covers 100 × 50.
        const QSizeF size = QSizeF(leaving_.size()) / leaving_.devicePixelRatio();
        room = room.united(QRectF(QPointF(0, leavingOffset_), size));
    }
    return room;
}

void Entrance::draw(QPainter* painter) {
    // At rest with no old picture, the card is drawn directly with no offscreen pixmap.
    if (progress() >= 1 && !presence_.isMoving() && leaving_.isNull()) {
        drawSource(painter);
        return;
    }
    QPoint origin;
    const QPixmap pixmap = sourcePixmap(Qt::LogicalCoordinates, &origin);
    painter->save();
    const double base = painter->opacity();
    // The old picture is drawn first so the incoming card paints over it; both fades multiply the
    // opacity the painter already had.
    if (const double gone = leavingOpacity(); gone > 0) {
        painter->setOpacity(base * gone);
        painter->drawPixmap(QPointF(0, leavingOffset_), leaving_);
    }
    painter->setOpacity(base * opacity());
    painter->drawPixmap(QPointF(origin) + QPointF(0, offset()), pixmap);
    painter->restore();
}

// --- OptionTile ---

OptionTile::OptionTile(QString title, QSizeF iconSize, IconPainter icon, int index, QWidget* parent)
    : QAbstractButton(parent),
      iconSize_(iconSize),
      icon_(std::move(icon)),
      index_(index),
      onAmount_(0.0, [this] { update(); }),
      hoverAmount_(0.0, [this] { update(); }),
      bounce_([this] { update(); }),
      appearing_(false, [this] { update(); }),
      display_([this] { update(); }) {
    // Object name and dynamic properties expose the tile's title and on state to anything that
    // queries widget properties.
    setObjectName("composer.tile");
    setText(title);
    setProperty("title", title);
    setProperty("on", false);
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_Hover);
    // Tiles widen to fill their grid cell, but their height stays at the size hint.
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

OptionTile::~OptionTile() = default;

void OptionTile::setOn(bool on) {
    // Setting the same state again does nothing, so no animation restarts and no bounce plays.
    if (on == on_) return;
    on_ = on;
    setProperty("on", on);
    onAmount_.animateTo(on ? 1.0 : 0.0, Animation::spring(tileOnSpring));
    // A tile's first state is no change: only a tile on screen bounces.
    if (bounces_ && appearing_.isPresent()) bounce_.play();
}

void OptionTile::setTitle(const QString& title) {
    if (title == text()) return;
    setText(title);
    setProperty("title", title);
    // Tells the grid the hint may have changed, since layouts cache size hints.
    updateGeometry();
    update();
}

void OptionTile::setIcon(IconPainter icon) {
    icon_ = std::move(icon);
    update();
}

// Height is padding on both sides plus icon, gap and title room. For example, a 36-point-high icon
// gives 24 + 36 + 8 + 30 = 98. The width is the grid's minimum column, so the grid decides the
// actual width.
QSize OptionTile::sizeHint() const {
    const double height = tileVerticalPadding * 2 + iconSize_.height() + tileGap + tileTitleHeight;
    return {int(TileGrid::minimumColumn), int(std::ceil(height))};
}

QSize OptionTile::minimumSizeHint() const { return sizeHint(); }

void OptionTile::enterEvent(QEnterEvent* event) {
    QAbstractButton::enterEvent(event);
    hovering_ = true;
    hoverAmount_.animateTo(1.0, Animation::spring(Theme::snappy));
}

void OptionTile::leaveEvent(QEvent* event) {
    QAbstractButton::leaveEvent(event);
    hovering_ = false;
    hoverAmount_.animateTo(0.0, Animation::spring(Theme::snappy));
}

void OptionTile::showEvent(QShowEvent* event) {
    QAbstractButton::showEvent(event);
    appearOnce(appearing_, tileAppearSpring, ComposerRules::tileDelay(index_));
}

// Paints the tile as a whole, scaled about its centre by its appearance and hover, then its icon,
// title, check and focus ring in that order.
void OptionTile::paintEvent(QPaintEvent*) {
    const ColorEnvironment env = colorEnvironmentFor(this);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const double shown = appearing_.progress();
    const double on = onAmount_.value();
    // Hover growth is ignored on an on tile.
    const double hover = on_ ? 0 : hoverAmount_.value();
    // Appearance and hover multiply. For example, halfway in (0.5) and fully hovered gives (0.8 +
    // 0.1) × 1.04 = 0.936.
    const double scale = (hiddenScaleTile + (1 - hiddenScaleTile) * shown) * (1 + (hoverScaleTile - 1) * hover);
    painter.setOpacity(std::clamp(shown, 0.0, 1.0));
    const QRectF bounds = QRectF(rect());
    painter.translate(bounds.center());
    painter.scale(scale, scale);
    painter.translate(-bounds.center());

    const QRectF tile = bounds.adjusted(1, 1, -1, -1);
    const QPainterPath shape = continuousRoundedRect(tile, tileRadius);
    // The fill's opacity rises from 0.3 for an off tile to 0.8 for an on one, following the
    // animated amount.
    painter.fillPath(shape, Theme::warmWhite.opacity(0.3 + 0.5 * on).resolve(env));
    // The border switches at the midpoint of the on animation, from a faint 1-point line to a
    // stronger 1.5-point one.
    if (on > 0.5) {
        painter.setPen(QPen(Theme::ink.opacity(0.55).resolve(env), 1.5));
        painter.drawPath(continuousRoundedRect(tile.adjusted(0.75, 0.75, -0.75, -0.75), tileRadius - 0.75));
    } else {
        painter.setPen(QPen(Theme::inkFaint.resolve(env), 1));
        painter.drawPath(continuousRoundedRect(tile.adjusted(0.5, 0.5, -0.5, -0.5), tileRadius - 0.5));
    }

    const QRectF iconRect(bounds.center().x() - iconSize_.width() / 2, bounds.top() + tileVerticalPadding,
                          iconSize_.width(), iconSize_.height());
    if (icon_) {
        painter.save();
        // The bounce scales only the icon, about its own centre.
        const double bounce = bounce_.scale();
        painter.translate(iconRect.center());
        painter.scale(bounce, bounce);
        painter.translate(-iconRect.center());
        icon_(painter, iconRect, env);
        painter.restore();
    }

    const QRectF titleRect(bounds.left() + tileSidePadding, iconRect.bottom() + tileGap,
                           bounds.width() - 2 * tileSidePadding, tileTitleHeight);
    painter.setPen(Theme::ink.resolve(env));
    painter.setFont(Fonts::system(tileTitlePoints, on_ ? QFont::Bold : QFont::DemiBold));
    QFontMetricsF metrics(painter.font());
    // At most two lines; the second is cut short when the title runs on.
    QString title = text();
    const QRectF needed = metrics.boundingRect(titleRect, Qt::AlignHCenter | Qt::TextWordWrap, title);
    // Two lines of spacing plus one point of slack; anything taller has run onto a third line.
    if (needed.height() > metrics.lineSpacing() * 2 + 1) {
        // Elides to about two lines' worth of width, less one average character, since word
        // wrapping leaves some room unused at the end of the first line.
        title = metrics.elidedText(title, Qt::ElideRight, titleRect.width() * 2 - metrics.averageCharWidth());
    }
    painter.drawText(titleRect, Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap, title);

    if (on > 0.01) {
        // The check at the top trailing corner pops in with the on state.
        const double side = 15 * 1.2;
        // An 18-point square inset 6 points from the tile's top and right edges.
        const QRectF check(bounds.right() - 6 - side, bounds.top() + 6, side, side);
        painter.save();
        painter.setOpacity(painter.opacity() * std::clamp(on, 0.0, 1.0));
        // Clamping at 1.2 instead of 1 lets the spring's overshoot briefly swell the check past
        // full size, up to 1.14.
        const double s = 0.3 + 0.7 * std::clamp(on, 0.0, 1.2);
        painter.translate(check.center());
        painter.scale(s, s);
        painter.translate(-check.center());
        painter.setPen(Qt::NoPen);
        painter.setBrush(Theme::ink.resolve(env));
        painter.drawEllipse(check.adjusted(2, 2, -2, -2));
        Symbols::draw(painter, check.adjusted(3, 3, -3, -3), "checkmark", Theme::milk.resolve(env), side * 0.62);
        painter.restore();
    }
    // The honey ring traces the same inset path as the thin border.
    if (focusRing_.shows()) {
        painter.setPen(QPen(Theme::honey.resolve(env), 2));
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(continuousRoundedRect(tile.adjusted(0.5, 0.5, -0.5, -0.5), tileRadius - 0.5));
    }
}

// --- TileGrid ---

TileGrid::TileGrid(QWidget* parent) : QWidget(parent) {
    // A maximum of 0 leaves the columns uncapped, so tiles stretch to share the whole width.
    layout_ = new AdaptiveGridLayout(minimumColumn, 0, spacing, this);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
}

TileGrid::~TileGrid() = default;

// Replaces the tiles with items in the given order. A tile whose key is already shown is kept and
// updated in place, keeping its connection, its bounce setting and its appeared state; other items
// get new tiles. Each item's icon is moved out of the vector.
void TileGrid::setItems(std::vector<Item> items) {
    std::vector<std::pair<std::string, OptionTile*>> kept;
    for (std::size_t i = 0; i < items.size(); ++i) {
        auto& item = items[i];
        OptionTile* tile = nullptr;
        auto it =
            std::find_if(tiles_.begin(), tiles_.end(), [&](const auto& entry) { return entry.first == item.key; });
        if (it != tiles_.end()) {
            tile = it->second;
            tiles_.erase(it);
            tile->setTitle(item.title);
            tile->setIcon(std::move(item.icon));
        } else {
            // The item's position sets the delay with which a new tile comes in; a kept tile keeps
            // the index it was made with.
            tile = new OptionTile(item.title, item.iconSize, std::move(item.icon), static_cast<int>(i), this);
            tile->setBounces(item.bounces);
            // The key is captured by value, so the signal names the item even after tiles_ is
            // rebuilt.
            connect(tile, &OptionTile::clicked, this, [this, key = item.key] { emit tapped(key); });
        }
        tile->setOn(item.on);
        kept.emplace_back(item.key, tile);
    }
    for (auto& [key, tile] : tiles_) {
        tile->hide();
        tile->deleteLater();  // it may be the one being clicked
    }
    while (layout_->count() > 0) delete layout_->takeAt(0);
    for (auto& [key, tile] : kept) {
        layout_->addWidget(tile);
        tile->show();
    }
    tiles_ = std::move(kept);
    // Invalidating the layout and the grid's geometry makes the parent lay out again for the new
    // row count.
    layout_->invalidate();
    updateGeometry();
}

// The tiles in the order of the last setItems call.
std::vector<OptionTile*> TileGrid::tiles() const {
    std::vector<OptionTile*> list;
    for (const auto& [key, tile] : tiles_) list.push_back(tile);
    return list;
}

// --- KindPills ---

class KindPills::Pill : public QAbstractButton {
public:
    // A capsule-shaped button for one composer kind; its index sets when it comes in.
    Pill(ComposerKind kind, int index, QWidget* parent)
        : QAbstractButton(parent),
          kind_(kind),
          index_(index),
          hover_(0.0, [this] { update(); }),
          appearing_(false, [this] { update(); }) {
        setObjectName("composer.pill");
        const auto& texts = ComposerRules::texts(kind);
        // The pill's label is converted from UTF-8 with an explicit length, since the view may not
        // end in a terminator.
        setText(QString::fromUtf8(texts.pill.data(), qsizetype(texts.pill.size())));
        setProperty("kind", text());
        setCursor(Qt::PointingHandCursor);
        setAttribute(Qt::WA_Hover);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }

    ComposerKind kind() const { return kind_; }
    void setOn(bool on) {
        if (on == on_) return;
        on_ = on;
        setProperty("on", on);
        update();
    }

    QSize sizeHint() const override {
        QFontMetricsF metrics(Fonts::system(pillTextPoints, QFont::Bold));
        // Room for the symbol box, the gap, the bold label and 16 points of padding. Measuring in
        // bold keeps the hint the same whether the pill is on or off.
        const double width = pillSymbolPoints * 1.3 + pillGap + metrics.horizontalAdvance(text()) + 16;
        return {int(std::ceil(width)), int(std::ceil(metrics.height() + 2 * pillVerticalPadding))};
    }
    // A narrow minimum lets the grid squeeze pills; paintEvent then elides the label.
    QSize minimumSizeHint() const override { return {10, sizeHint().height()}; }

protected:
    bool hitButton(const QPoint& position) const override {
        // Clicks count only inside the capsule, not in its corners.
        return continuousCapsule(QRectF(rect())).contains(QPointF(position));
    }
    void enterEvent(QEnterEvent* event) override {
        QAbstractButton::enterEvent(event);
        hover_.animateTo(1.0, Animation::spring(Theme::snappy));
    }
    void leaveEvent(QEvent* event) override {
        QAbstractButton::leaveEvent(event);
        hover_.animateTo(0.0, Animation::spring(Theme::snappy));
    }
    void showEvent(QShowEvent* event) override {
        QAbstractButton::showEvent(event);
        appearOnce(appearing_, pillAppearSpring, ComposerRules::pillDelay(index_));
    }
    void paintEvent(QPaintEvent*) override {
        const ColorEnvironment env = colorEnvironmentFor(this);
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const double shown = appearing_.progress();
        painter.setOpacity(std::clamp(shown, 0.0, 1.0));
        // The pill rises from pillRise points below its place as it appears.
        painter.translate(0, (1 - shown) * pillRise);
        const QRectF bounds(rect());
        // Only off pills get their own glass; the on pill is drawn over the capsule that KindPills
        // paints beneath it.
        if (!on_) paintRainbowGlass(painter, bounds, false, false, env);
        const double scale = on_ ? 1 : 1 + (hoverScalePill - 1) * hover_.value();
        painter.translate(bounds.center());
        painter.scale(scale, scale);
        painter.translate(-bounds.center());
        const QColor colour = (on_ ? Theme::ink : Theme::inkMuted).resolve(env);
        const QFont font = Fonts::system(pillTextPoints, on_ ? QFont::Bold : QFont::DemiBold);
        QFontMetricsF metrics(font);
        const double symbolSide = pillSymbolPoints * 1.3;
        // The label gets at most the width left after the symbol and gap, and the whole group is
        // centred in the pill.
        const double textWidth = std::min(metrics.horizontalAdvance(text()), bounds.width() - symbolSide - pillGap);
        const double total = symbolSide + pillGap + textWidth;
        const double x = bounds.center().x() - total / 2;
        const auto& texts = ComposerRules::texts(kind_);
        Symbols::draw(painter, QRectF(x, bounds.center().y() - symbolSide / 2, symbolSide, symbolSide), texts.symbol,
                      colour, pillSymbolPoints * 1.2);
        painter.setFont(font);
        painter.setPen(colour);
        // One extra point of width keeps the label from being elided just because of rounding.
        const QRectF textRect(x + symbolSide + pillGap, bounds.top(), textWidth + 1, bounds.height());
        painter.drawText(textRect, Qt::AlignVCenter | Qt::AlignLeft,
                         metrics.elidedText(text(), Qt::ElideRight, textRect.width()));
        if (focusRing_.shows()) {
            painter.setPen(QPen(Theme::honey.resolve(env), 2));
            painter.setBrush(Qt::NoBrush);
            painter.drawPath(continuousCapsule(bounds.adjusted(1, 1, -1, -1)));
        }
    }

private:
    ComposerKind kind_;
    int index_;
    bool on_ = false;
    AnimatedValue<double> hover_;
    Presence appearing_;
    FocusRing focusRing_{this};
};

// Lays out the eight pills in two rows of four with equal column stretch. The first pill starts
// on, matching current_.
KindPills::KindPills(QWidget* parent)
    : QWidget(parent), capsule_(QRectF(), [this] { update(); }), display_([this] { update(); }) {
    setObjectName("composer.pills");
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(pillSpacing);
    grid->setVerticalSpacing(pillSpacing);
    int index = 0;
    for (ComposerKind kind : allComposerKinds) {
        auto* pill = new Pill(kind, index, this);
        connect(pill, &QAbstractButton::clicked, this, [this, kind] { emit tapped(kind); });
        // Index 0–3 goes to the first row and 4–7 to the second, column index % 4.
        grid->addWidget(pill, index / 4, index % 4);
        pills_.push_back(pill);
        ++index;
    }
    for (int column = 0; column < 4; ++column) grid->setColumnStretch(column, 1);
    pills_.front()->setOn(true);
}

KindPills::~KindPills() = default;

// Looks the pill up by the kind's enum value, which works because pills_ follows allComposerKinds,
// and that list is in enum order.
QAbstractButton* KindPills::pill(ComposerKind kind) const { return pills_[static_cast<std::size_t>(kind)]; }

void KindPills::setCurrent(ComposerKind kind) {
    if (kind == current_) return;
    current_ = kind;
    for (auto* pill : pills_) pill->setOn(pill->kind() == kind);
    // Before the first show the pills have no real geometry, so the capsule jumps there instead of
    // sliding.
    if (placed_) {
        capsule_.animateTo(targetCapsule(), Animation::spring(capsuleSpring));
    } else {
        capsule_.setValue(targetCapsule());
    }
}

QRectF KindPills::targetCapsule() const { return QRectF(pills_[static_cast<std::size_t>(current_)]->geometry()); }

// After a resize the pills have moved, so the capsule snaps to the current pill rather than
// sliding.
void KindPills::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    capsule_.setValue(targetCapsule());
}

void KindPills::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // From now on changes of kind animate the capsule.
    placed_ = true;
    capsule_.setValue(targetCapsule());
}

void KindPills::paintEvent(QPaintEvent*) {
    const QRectF capsule = capsule_.value();
    // An empty capsule, as before any layout, paints nothing.
    if (capsule.isEmpty()) return;
    const ColorEnvironment env = colorEnvironmentFor(this);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPainterPath shape = continuousCapsule(capsule);
    // A soft shadow under the capsule, inside the room between the pills.
    for (int i = 3; i >= 1; --i) {
        QColor shade = Theme::shadow.resolve(env);
        shade.setAlphaF(shade.alphaF() * 0.18f / 3);
        painter.fillPath(continuousCapsule(capsule.translated(0, 2).adjusted(-i, -i + 1, i, i)), shade);
    }
    painter.fillPath(shape, Theme::warmWhite.opacity(0.92).resolve(env));
    painter.save();
    painter.setClipPath(shape);
    // A 2.5-point rainbow strip along the capsule's bottom, inset 14 points from each end and
    // clipped to its shape.
    const QRectF band(capsule.left() + 14, capsule.bottom() - 2.5, capsule.width() - 28, 2.5);
    QLinearGradient rainbow(band.topLeft(), band.topRight());
    const int count = int(Rainbow::colors.size());
    // count + 1 stops wrap the last stop back to the first colour at position 1, so both ends of
    // the band match.
    for (int i = 0; i <= count; ++i)
        rainbow.setColorAt(double(i) / count, Rainbow::colors[std::size_t(i % count)].toQColor());
    painter.fillRect(band, rainbow);
    painter.restore();
    painter.setPen(QPen(Theme::rim.resolve(env), 1));
    painter.drawPath(continuousCapsule(capsule.adjusted(0.5, 0.5, -0.5, -0.5)));
}

// --- SymbolIcon ---

SymbolIcon::SymbolIcon(std::string_view symbol, double points, QWidget* parent)
    : QWidget(parent), symbol_(symbol), points_(points), display_([this] { update(); }) {
    // A square of ceil(points × 1.3); for example, 12 points give 16 × 16. The symbol itself is
    // drawn at points × 1.2 within it.
    const int side = int(std::ceil(points * 1.3));
    setFixedSize(side, side);
    setProperty("symbol", QString::fromUtf8(symbol.data(), qsizetype(symbol.size())));
}

void SymbolIcon::setSymbol(std::string_view symbol) {
    // An unchanged symbol causes no repaint.
    if (symbol == symbol_) return;
    symbol_ = std::string(symbol);
    setProperty("symbol", QString::fromStdString(symbol_));
    update();
}

void SymbolIcon::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    Symbols::draw(painter, QRectF(rect()), symbol_, Theme::inkMuted.resolve(colorEnvironmentFor(this)), points_ * 1.2);
}

// --- PlainField ---

PlainField::PlainField(const QString& placeholder, double points, QWidget* parent)
    : QWidget(parent), display_([this] { recolor(); }) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // A frameless, transparent line edit, so only the text and placeholder show over whatever is
    // behind the field.
    edit_ = new QLineEdit(this);
    edit_->setFrame(false);
    edit_->setFont(Fonts::system(points, QFont::Medium));
    edit_->setPlaceholderText(placeholder);
    edit_->setAttribute(Qt::WA_TranslucentBackground);
    edit_->setStyleSheet("QLineEdit { background: transparent; }");
    layout->addWidget(edit_);
    // Focus given to the field goes to the line edit.
    setFocusProxy(edit_);
    recolor();
}

// Colours are resolved from the environment found for this widget, so they are resolved again
// after it is moved to a new parent.
void PlainField::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::ParentChange) recolor();
}

void PlainField::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    recolor();
}

void PlainField::recolor() {
    const ColorEnvironment env = colorEnvironmentFor(this);
    QPalette palette = edit_->palette();
    palette.setColor(QPalette::Text, Theme::ink.resolve(env));
    // The placeholder is muted ink at 80%, and the base is transparent so no box shows behind the
    // text.
    palette.setColor(QPalette::PlaceholderText, Theme::inkMuted.opacity(0.8).resolve(env));
    palette.setColor(QPalette::Base, Qt::transparent);
    edit_->setPalette(palette);
}

// --- HeaderIcon ---

HeaderIcon::HeaderIcon(QWidget* parent) : QWidget(parent), display_([this] { update(); }) {
    setObjectName("composer.headerIcon");
    // A fixed 36-point square with an 11-point corner radius; the symbol is drawn at 16 × 1.25
    // points.
    setFixedSize(36, 36);
}

void HeaderIcon::setSymbol(std::string_view symbol) {
    if (symbol == symbol_) return;
    symbol_ = std::string(symbol);
    update();
}

void HeaderIcon::paintEvent(QPaintEvent*) {
    const ColorEnvironment env = colorEnvironmentFor(this);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(continuousRoundedRect(QRectF(rect()), 11), Theme::inkFaint.resolve(env));
    Symbols::draw(painter, QRectF(rect()), symbol_, Theme::ink.resolve(env), 16 * 1.25);
}

}  // namespace velorin::composer
