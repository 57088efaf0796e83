/*
 * Builds the gesture studio: a pad that listens for a gesture, a capsule naming the caught
 * gesture, a line with action and target chips and a Save button, a clash warning, a Saved card,
 * and popovers for choosing the action and the target. All state lives in GestureStudioSession.
 * Each change it reports calls refresh(), which compares the session with what was last drawn,
 * sets every part's Presence with a spring or none, and then applyLooks() turns the presences into
 * fade, visibility and scale. The first refresh draws at rest. Popovers follow the session's
 * choosing flags through the window's SheetHost, and listening starts the first time the window is
 * shown.
 */
#include "Velorin/Editor/Studio/GestureStudio.h"

#include <QAbstractButton>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QVBoxLayout>

#include <array>
#include <cmath>

#include "Engine/Engine.h"
#include "Velorin/App/AppLookups.h"
#include "Velorin/App/AppModel.h"
#include "Velorin/App/DisplayNames.h"
#include "Velorin/App/LivePadFeed.h"
#include "Velorin/Design/Controls/FocusRing.h"
#include "Velorin/Design/Controls/PillButton.h"
#include "Velorin/Design/Controls/ThemedScrollBar.h"
#include "Velorin/Design/Controls/ThemedText.h"
#include "Velorin/Design/Display.h"
#include "Velorin/Design/Effects/PixelBurst.h"
#include "Velorin/Design/Effects/Rainbow.h"
#include "Velorin/Design/Layers/EffectsOverlay.h"
#include "Velorin/Design/Layers/OverlayShadow.h"
#include "Velorin/Design/Layers/SheetHost.h"
#include "Velorin/Design/Motion/Fade.h"
#include "Velorin/Design/Motion/SymbolBounce.h"
#include "Velorin/Design/PackVisuals/PackTile.h"
#include "Velorin/Design/Paint/ContinuousShape.h"
#include "Velorin/Design/Paint/Fonts.h"
#include "Velorin/Design/Paint/Shadow.h"
#include "Velorin/Design/Paint/Symbols.h"
#include "Velorin/Design/QtText.h"
#include "Velorin/Design/Theme.h"
#include "Velorin/Design/Water/PadStage.h"
#include "Velorin/Design/Water/ReadableOnWater.h"
#include "Velorin/Editor/Composer/ActionComposer.h"
#include "Velorin/Editor/GestureListener.h"
#include "Velorin/Editor/ListeningRing.h"
#include "Velorin/Editor/Studio/GestureStudioMotion.h"
#include "Velorin/Editor/Studio/GestureStudioRules.h"
#include "Velorin/Editor/Studio/GestureStudioSession.h"
#include "Velorin/Editor/SymbolPill.h"
#include "Velorin/Editor/WindowShownWatch.h"

namespace velorin {

namespace studio {

// A surface of the studio: a capsule or a rounded rectangle filled with its
// layers, edged with a rim, and casting its shadow on the window's effects
// overlay (absent: none). It may be drawn scaled about its centre as it comes
// and goes, inside room kept around it for a spring's overshoot.
class Surface : public QWidget {
public:
    // The fills are painted in order, each one over the last.
    struct Look {
        std::optional<double> radius;  // absent: a capsule
        std::vector<ThemeColor> fills;
        ThemeColor rim = Theme::rim;
        std::optional<ShadowStyle> shadow;  // its colour's alpha is the opacity of Theme.shadow
        double room = 0;                    // points around the surface for it to grow past its size
    };

    // Only a look with a shadow gets an OverlayShadow. The shadow asks for the current scaled
    // outline, and for a style whose colour is the theme's shadow at the look's alpha, resolved on
    // every call so it follows the appearance.
    Surface(QWidget* parent, Look look) : QWidget(parent), look_(std::move(look)) {
        if (!look_.shadow) return;
        shadow_ = std::make_unique<OverlayShadow>(
            this, [this] { return outline(body()); },
            [this] {
                ShadowStyle style = *look_.shadow;
                style.color = Theme::shadow.opacity(look_.shadow->color.alphaF()).resolve(colorEnvironmentFor(this));
                return style;
            });
    }

    // Drawn at `scale` about its centre.
    void setScale(double scale) {
        // An unchanged scale returns early, sparing a repaint and a shadow refresh on animation
        // steps that change nothing.
        if (scale == scale_) return;
        scale_ = scale;
        update();
        // The shadow follows body(), which depends on the scale, so it has to be refreshed along
        // with it.
        if (shadow_) shadow_->refresh();
    }
    double scale() const { return scale_; }

protected:
    // Where the surface lies unscaled: the widget without its room.
    QRectF bounds() const { return QRectF(rect()).adjusted(look_.room, look_.room, -look_.room, -look_.room); }
    // Where it is drawn now.
    QRectF body() const {
        // Scales the unscaled bounds about their centre. Example: bounds of 100 by 40 at scale 1.1
        // give 110 by 44 on the same centre, reaching 5 and 2 points into the room.
        const QRectF inner = bounds();
        const QPointF c = inner.center();
        return QRectF(c.x() - inner.width() * scale_ / 2, c.y() - inner.height() * scale_ / 2, inner.width() * scale_,
                      inner.height() * scale_);
    }
    // Puts `painter` in the scaled surface's coordinates, for what is drawn on it.
    void scaleOnto(QPainter& painter) const {
        // Translate to the centre, scale, then translate back: the same transform body() applies
        // to the rectangle, so content drawn afterwards lines up with the scaled surface.
        const QPointF centre = bounds().center();
        painter.translate(centre);
        painter.scale(scale_, scale_);
        painter.translate(-centre);
    }
    QPainterPath outline(const QRectF& bounds) const {
        // Without a radius the outline is a capsule fitted to the bounds.
        if (!look_.radius) return continuousCapsule(bounds);
        QPainterPath path;
        path.addRoundedRect(bounds, *look_.radius, *look_.radius);
        return path;
    }
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        applyFade(painter, this);
        painter.setRenderHint(QPainter::Antialiasing);
        const ColorEnvironment environment = colorEnvironmentFor(this);
        // The half-point inset keeps the 1-point rim wholly inside the widget.
        const QPainterPath shape = outline(body().adjusted(0.5, 0.5, -0.5, -0.5));
        for (const ThemeColor& fill : look_.fills) painter.fillPath(shape, fill.resolve(environment));
        painter.setPen(QPen(look_.rim.resolve(environment), 1));
        painter.drawPath(shape);
    }
    void showEvent(QShowEvent* event) override {
        QWidget::showEvent(event);
        // The shadow's outline depends on the widget's geometry, so it is refreshed when the
        // widget is shown and after every resize.
        if (shadow_) shadow_->refresh();
    }
    void resizeEvent(QResizeEvent* event) override {
        QWidget::resizeEvent(event);
        if (shadow_) shadow_->refresh();
    }

private:
    Look look_;
    double scale_ = 1;
    std::unique_ptr<OverlayShadow> shadow_;
};

// A black colour whose alpha carries the opacity; Surface keeps only that alpha and recolours the
// shadow with the theme's. down is the vertical offset.
ShadowStyle shadowOf(double opacity, double radius, double down) {
    return ShadowStyle{QColor::fromRgbF(0, 0, 0, float(opacity)), radius, QPointF(0, down)};
}

// The caught gesture's name in white on a dark capsule.
class Capsule final : public Surface {
public:
    // A capsule with two translucent fills, a translucent rim and no shadow.
    explicit Capsule(QWidget* parent)
        : Surface(parent, {std::nullopt,
                           {ThemeColor::plain(0x14171C, 0.35), ThemeColor::plain(0x000000, 0.4)},
                           ThemeColor::plain(0xFFFFFF, 0.15),
                           std::nullopt}) {
        setObjectName("studio.capsule");
        // The pointer passes through the capsule to whatever lies under it on the pad.
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    void setText(const QString& text) {
        if (text == text_) return;
        text_ = text;
        // adjustSize takes up the new hint at once. Re-centring is left to layoutPad, which
        // refresh calls afterwards.
        adjustSize();
        update();
    }
    QString text() const { return text_; }
    QSize sizeHint() const override {
        const QFontMetricsF metrics(font());
        // 22 points beside the text on each side and 10 above and below.
        return QSize(int(std::ceil(metrics.horizontalAdvance(text_) + 44)), int(std::ceil(metrics.height() + 20)));
    }

protected:
    void paintEvent(QPaintEvent* event) override {
        Surface::paintEvent(event);
        QPainter painter(this);
        applyFade(painter, this);
        painter.setRenderHint(QPainter::TextAntialiasing);
        // Text drawn in the scaled coordinates grows and shrinks with the capsule.
        scaleOnto(painter);
        painter.setFont(font());
        painter.setPen(Qt::white);
        painter.drawText(rect(), Qt::AlignCenter, text_);
    }

private:
    QString text_;
};

// A chip of the line: a symbol, its title and the up-down chevron on capsule glass.
class ChipButton final : public QAbstractButton {
public:
    ChipButton(std::string symbol, QWidget* parent)
        : QAbstractButton(parent), symbol_(std::move(symbol)), titleShown_(true, [this] { update(); }) {
        setCursor(Qt::PointingHandCursor);
        setFont(Fonts::system(13.5, QFont::DemiBold));
        // With the Maximum policy the chip can shrink below its hint, down to minimumSizeHint, on
        // a narrow line, but it never grows past its hint.
        setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    }
    void setSymbol(std::string symbol) {
        if (symbol == symbol_) return;
        symbol_ = std::move(symbol);
        update();
    }
    const std::string& symbol() const { return symbol_; }
    // A new title comes up from below while the old one leaves upwards, along
    // `animation`; without one it simply stands.
    void setTitle(const QString& title, const std::optional<Animation>& animation) {
        // The old text is kept so it can be drawn leaving. With no animation, or when the old
        // title was empty, the new one simply stands. Otherwise titleShown_ first jumps to hidden
        // without motion and is then animated to shown, so the entrance restarts from the
        // beginning even if an earlier one was still running.
        if (title == text()) return;
        leavingTitle_ = text();
        setText(title);
        updateGeometry();
        if (animation && !leavingTitle_.isEmpty()) {
            titleShown_.set(false, std::nullopt);
            titleShown_.set(true, animation);
        }
        update();
    }
    // The incoming title's look now (at rest: as it is).
    TransitionLook titleLook() const { return titleShown_.look(GestureStudioMotion::chipTitle, titleHeight()); }
    QSize sizeHint() const override {
        const QFontMetricsF metrics(font());
        // Left padding 13, the symbol, a 7 gap, the title, a 7 gap, the 9-wide chevron and right
        // padding 13. These terms match where paintEvent places each piece.
        const double w = 13 + symbolSide + 7 + metrics.horizontalAdvance(text()) + 7 + 9 + 13;
        return QSize(int(std::ceil(w)), int(std::ceil(metrics.height() + 16)));
    }
    // At least 80 wide; below the preferred width the title is elided.
    QSize minimumSizeHint() const override { return QSize(80, sizeHint().height()); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        applyFade(painter, this);
        painter.setRenderHint(QPainter::Antialiasing);
        const ColorEnvironment environment = colorEnvironmentFor(this);
        const QRectF bounds = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        paintRainbowGlass(painter, bounds, false, false, environment);
        const QColor muted = Theme::inkMuted.resolve(environment);
        double x = 13;
        const double mid = height() / 2.0;
        Symbols::draw(painter, QRectF(x, mid - symbolSide / 2, symbolSide, symbolSide), symbol_, muted, symbolSide);
        x += symbolSide + 7;
        // The chevron's left edge, 13 + 9 in from the right, mirrors the trailing terms of
        // sizeHint.
        const double chevronLeft = width() - 13 - 9;
        const QFontMetricsF metrics(font());
        painter.setFont(font());
        painter.setPen(Theme::ink.resolve(environment));
        // Clamped at zero so a very narrow chip gets an empty title rectangle rather than one of
        // negative width.
        const QRectF titleRect(x, 0, std::max(0.0, chevronLeft - 7 - x), height());
        // Titles on their way are clipped to the chip's capsule.
        painter.save();
        painter.setClipPath(continuousCapsule(bounds), Qt::IntersectClip);
        auto title = [&](const QString& text, const TransitionLook& look) {
            // A fully transparent title is not drawn at all.
            if (look.opacity <= 0) return;
            painter.save();
            // Multiplied into the opacity applyFade has already set, so a chip that is fading out
            // fades its titles too.
            painter.setOpacity(painter.opacity() * look.opacity);
            painter.drawText(titleRect.translated(0, look.dy), Qt::AlignVCenter | Qt::AlignLeft,
                             metrics.elidedText(text, Qt::ElideRight, titleRect.width()));
            painter.restore();
        };
        // While the title is moving, the leaving title is drawn at the reversed progress with the
        // leaving flag set, so it rises out as the new one rises in. Both use the same rectangle
        // and clip.
        if (titleShown_.isMoving()) {
            title(leavingTitle_,
                  GestureStudioMotion::chipTitle.lookAt(1 - titleShown_.progress(), titleHeight(), true));
        }
        title(text(), titleLook());
        painter.restore();
        // Drawn after the restore, so the chevron is outside the title clip.
        Symbols::draw(painter, QRectF(chevronLeft, mid - 5, 10, 10), "chevron.up.chevron.down", muted, 9);
        if (focusRing_.shows()) {
            painter.setPen(QPen(Theme::honey.resolve(environment), 2));
            painter.drawPath(continuousCapsule(bounds.adjusted(1, 1, -1, -1)));
        }
    }

private:
    double titleHeight() const { return QFontMetricsF(font()).height(); }

    static constexpr double symbolSide = 14;
    std::string symbol_;
    QString leavingTitle_;
    Presence titleShown_;
    FocusRing focusRing_{this};
};

// The line under the pad: the gesture, the action, the target and "Save", on a capsule.
class Line final : public Surface {
public:
    // One translucent fill, the theme rim and a soft shadow, no wider than lineMaxWidth.
    explicit Line(QWidget* parent)
        : Surface(parent, {std::nullopt, {Theme::warmWhite.opacity(0.66)}, Theme::rim, shadowOf(0.18, 14, 6)}) {
        setObjectName("studio.line");
        setMaximumWidth(GestureStudio::lineMaxWidth);
    }
};

// "Saved": the check, the word and what was saved, on a rounded card. The
// card paints all of it itself, so that it can be drawn scaled as it comes
// and goes; it keeps room around itself for a spring's overshoot.
class SavedCard final : public Surface {
public:
    // Radius 28 with two layered fills, a deeper shadow than the line's, and room around the card
    // for the spring.
    explicit SavedCard(QWidget* parent)
        : Surface(parent,
                  {28.0, {Theme::milk, Theme::warmWhite.opacity(0.6)}, Theme::rim, shadowOf(0.3, 30, 12), room}),
          bounce_([this] { update(); }) {
        setObjectName("studio.saved");
        setAttribute(Qt::WA_TransparentForMouseEvents);
        // The gesture's capsule and the pad's glows lie beneath the card, not over it.
        EffectsOverlay::setCoversEffects(this);
    }
    void setLine(const QString& text) {
        if (text == line_) return;
        line_ = text;
        // updateGeometry tells any layout that the hint changed; adjustSize resizes the card to it
        // at once.
        updateGeometry();
        adjustSize();
        update();
    }
    QString line() const { return line_; }
    void bounce() { bounce_.play(); }
    double checkScale() const { return bounce_.scale(); }

    QSize sizeHint() const override {
        // Width is the widest of the check, the title and the line, plus padding and room on both
        // sides. Height stacks the check, the title and the line with spacing between them.
        // Example: if the line is widest at 200, the card is 200 + 72 + 8 = 280 wide.
        const double w = std::max({checkSide, QFontMetricsF(titleFont()).horizontalAdvance(title()),
                                   QFontMetricsF(lineFont()).horizontalAdvance(line_)}) +
                         2 * paddingX + 2 * room;
        const double h = checkSide + spacing + QFontMetricsF(titleFont()).height() + spacing +
                         QFontMetricsF(lineFont()).height() + 2 * paddingY + 2 * room;
        return QSize(int(std::ceil(w)), int(std::ceil(h)));
    }

protected:
    void paintEvent(QPaintEvent* event) override {
        Surface::paintEvent(event);
        QPainter painter(this);
        applyFade(painter, this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::TextAntialiasing);
        const ColorEnvironment environment = colorEnvironmentFor(this);
        scaleOnto(painter);
        // The content is laid out in unscaled bounds because scaleOnto has already put the painter
        // in the scaled surface's coordinates.
        const QRectF content = bounds().adjusted(paddingX, paddingY, -paddingX, -paddingY);
        const QRectF check(content.center().x() - checkSide / 2, content.top(), checkSide, checkSide);
        painter.save();
        // The check gets its own bounce scale about its centre, on top of the card's scale.
        painter.translate(check.center());
        painter.scale(bounce_.scale(), bounce_.scale());
        painter.translate(-check.center());
        // The check's disc in the floor colour, the mark in ink.
        painter.setPen(Qt::NoPen);
        painter.setBrush(Theme::milk.resolve(environment));
        painter.drawEllipse(check.adjusted(6, 6, -6, -6));
        Symbols::draw(painter, check, "checkmark.circle.fill", Theme::ink.resolve(environment), checkSide);
        painter.restore();

        const double titleHeight = QFontMetricsF(titleFont()).height();
        // The title sits spacing below the check, and the line sits spacing below the title.
        const QRectF titleRect(content.left(), check.bottom() + spacing, content.width(), titleHeight);
        painter.setFont(titleFont());
        painter.setPen(Theme::ink.resolve(environment));
        painter.drawText(titleRect, Qt::AlignCenter, title());
        const QRectF lineRect(content.left(), titleRect.bottom() + spacing, content.width(),
                              QFontMetricsF(lineFont()).height());
        painter.setFont(lineFont());
        painter.setPen(Theme::inkMuted.resolve(environment));
        painter.drawText(lineRect, Qt::AlignCenter, line_);
    }

private:
    static constexpr double room = 4;  // points around the card for the spring to grow it past its size
    static constexpr double paddingX = 36;
    static constexpr double paddingY = 26;
    static constexpr double spacing = 10;
    static constexpr double checkSide = 58;
    static QString title() { return QString::fromUtf8(GestureStudioRules::savedTitle); }
    static QFont titleFont() { return Fonts::rounded(22, QFont::Bold); }
    static QFont lineFont() { return Fonts::system(13, QFont::Medium); }

    QString line_;
    SymbolBounce bounce_;
};

// A row of the target popover: its icon, title and subtitle, and a check when chosen.
class TargetRow final : public QAbstractButton {
public:
    // The icon is reparented to the row. Every child ignores the mouse so that each click lands on
    // the row button itself.
    TargetRow(QWidget* icon, const QString& title, const QString& subtitle, bool selected, QWidget* parent)
        : QAbstractButton(parent), selected_(selected) {
        setCursor(Qt::PointingHandCursor);
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(10, 7, 10, 7);
        row->setSpacing(10);
        icon->setParent(this);
        icon->setAttribute(Qt::WA_TransparentForMouseEvents);
        row->addWidget(icon, 0, Qt::AlignVCenter);
        auto* texts = new QVBoxLayout;
        texts->setSpacing(1);
        auto* titleText = new ThemedText(title, Fonts::system(13, QFont::DemiBold), Theme::ink, this);
        auto* subtitleText = new ThemedText(subtitle, Fonts::system(11, QFont::Medium), Theme::inkMuted, this);
        for (auto* text : {titleText, subtitleText}) {
            text->setAttribute(Qt::WA_TransparentForMouseEvents);
            texts->addWidget(text);
        }
        row->addLayout(texts, 1);
        auto* check = new QWidget(this);
        check->setFixedSize(14, 14);
        check->setAttribute(Qt::WA_TransparentForMouseEvents);
        // The check widget always exists but is visible only on the selected row.
        check->setVisible(selected_);
        // The row filters the check's events and paints the checkmark itself, in the row's colour
        // environment.
        check->installEventFilter(this);
        row->addWidget(check, 0, Qt::AlignVCenter);
        setText(title);
    }
    bool isSelected() const { return selected_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // The filter is installed only on the check, so a paint event here is the check's. It is
        // consumed once the mark is drawn, and any other event goes on to the base class.
        if (event->type() == QEvent::Paint) {
            auto* check = static_cast<QWidget*>(watched);
            QPainter painter(check);
            Symbols::draw(painter, QRectF(check->rect()), "checkmark", Theme::ink.resolve(colorEnvironmentFor(this)),
                          12);
            return true;
        }
        return QAbstractButton::eventFilter(watched, event);
    }
    void paintEvent(QPaintEvent*) override {
        const bool ring = focusRing_.shows();
        // A row at rest draws nothing. Only a selected, hovered or focused row gets a background
        // or a ring.
        if (!selected_ && !underMouse() && !ring) return;
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const ColorEnvironment environment = colorEnvironmentFor(this);
        if (selected_ || underMouse()) {
            QPainterPath shape;
            shape.addRoundedRect(QRectF(rect()), 9, 9);
            // A selected row gets the full faint fill, and a hovered one gets half of it.
            const ThemeColor fill = selected_ ? Theme::inkFaint : Theme::inkFaint.opacity(0.5);
            painter.fillPath(shape, fill.resolve(environment));
        }
        if (ring) {
            QPainterPath outline;
            // The ring is inset by one with a radius one smaller, following the fill's curve.
            outline.addRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 8, 8);
            painter.setPen(QPen(Theme::honey.resolve(environment), 2));
            painter.drawPath(outline);
        }
    }
    void enterEvent(QEnterEvent* event) override {
        QAbstractButton::enterEvent(event);
        // Repaints so the hover fill appears or goes away straight away.
        update();
    }
    void leaveEvent(QEvent* event) override {
        QAbstractButton::leaveEvent(event);
        update();
    }

private:
    bool selected_;
    FocusRing focusRing_{this};
};

// A popover's body: a scroll view on the raised surface, with a rim, and an
// arrow on the edge that faces its chip. Where the window is short it is
// shortened and its content scrolls.
class Panel final : public QWidget {
public:
    static constexpr int arrowHeight = 8;
    static constexpr int minimumPanelHeight = 160;

    // Made without a parent; the maker hands it on in a unique_ptr. The width is fixed from size.
    // The minimum height lets a short window shorten the panel to 160 plus the arrow, and the
    // content then scrolls.
    Panel(const char* name, QSize size, QWidget* content) : QWidget(nullptr), size_(size) {
        setObjectName(name);
        setAttribute(Qt::WA_TranslucentBackground);
        setFixedWidth(size.width());
        setMinimumHeight(minimumPanelHeight + arrowHeight);
        layout_ = new QVBoxLayout(this);
        auto* scroll = new QScrollArea(this);
        scroll->setWidgetResizable(true);
        scroll->setFrameShape(QFrame::NoFrame);
        scroll->viewport()->setAutoFillBackground(false);
        // The scroll area uses the themed scroll bar.
        ThemedScrollBar::install(scroll);
        scroll->setWidget(content);
        // Set after setWidget, which turns it on.
        content->setAutoFillBackground(false);
        scroll->setAutoFillBackground(false);
        layout_->addWidget(scroll);
        placeArrow();
    }
    // The arrow's height is added to the requested size because the card gives that strip up to
    // the arrow.
    QSize sizeHint() const override { return {size_.width(), size_.height() + arrowHeight}; }
    QSize minimumSizeHint() const override { return {size_.width(), minimumPanelHeight + arrowHeight}; }

protected:
    bool event(QEvent* event) override {
        // Any dynamic property change makes the panel re-read its placement, so the margins and
        // the arrow side follow wherever the host has placed it.
        if (event->type() == QEvent::DynamicPropertyChange) placeArrow();
        return QWidget::event(event);
    }
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const ColorEnvironment environment = colorEnvironmentFor(this);
        const QPainterPath shape = outline();
        // The two fills are layered, the translucent one over the opaque one.
        for (const ThemeColor& fill : {Theme::milk, Theme::warmWhite.opacity(0.6)})
            painter.fillPath(shape, fill.resolve(environment));
        painter.setPen(QPen(Theme::inkFaint.resolve(environment), 1));
        painter.drawPath(shape);
    }

private:
    static constexpr double radius = 14;

    Qt::Edge arrowEdge() const {
        const auto placed = SheetHost::placementOf(this);
        // With no placement the arrow side defaults to the top.
        return placed ? placed->arrowEdge : Qt::TopEdge;
    }
    QRectF card() const {
        // The card gives up arrowHeight on the arrow's side for the arrow to stand in.
        QRectF card = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        if (arrowEdge() == Qt::BottomEdge) {
            card.setBottom(card.bottom() - arrowHeight);
        } else {
            card.setTop(card.top() + arrowHeight);
        }
        return card;
    }
    QPainterPath outline() const {
        const QRectF body = card();
        QPainterPath shape;
        shape.addRoundedRect(body, radius, radius);
        const auto placed = SheetHost::placementOf(this);
        // With no placement the card is drawn without an arrow.
        if (!placed) return shape;
        // The arrow's x is clamped so its base stays clear of the rounded corners. Example: a
        // panel 300 wide allows x from 22 to 278, so an arrowX of 10 is drawn at 22.
        const double x = std::clamp(double(placed->arrowX), radius + arrowHeight, width() - radius - arrowHeight);
        const bool down = placed->arrowEdge == Qt::BottomEdge;
        // The base sits one point inside the card so the union joins without a seam along the
        // edge.
        const double base = down ? body.bottom() - 1 : body.top() + 1;
        const double tip = down ? body.bottom() + arrowHeight : body.top() - arrowHeight;
        QPainterPath arrow;
        // The base is 2 × (arrowHeight + 1) wide, and the tip lies arrowHeight beyond the card's
        // edge.
        arrow.moveTo(x - arrowHeight - 1, base);
        arrow.lineTo(x, tip);
        arrow.lineTo(x + arrowHeight + 1, base);
        arrow.closeSubpath();
        return shape.united(arrow);
    }
    void placeArrow() {
        const bool down = arrowEdge() == Qt::BottomEdge;
        // The margins keep the arrow's strip clear of the scroll view and leave one point
        // elsewhere for the rim.
        layout_->setContentsMargins(1, 1 + (down ? 0 : arrowHeight), 1, 1 + (down ? arrowHeight : 0));
        update();
    }

    QSize size_;
    QVBoxLayout* layout_ = nullptr;
};

// The hairline between "My shortcuts" and the packs.
class Divider final : public QWidget {
public:
    explicit Divider(QWidget* parent) : QWidget(parent) { setFixedHeight(9); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        // A 1-point line at y 4 in a 9-point-tall widget, so it sits in the middle.
        painter.fillRect(QRectF(0, 4, width(), 1), Theme::inkFaint.resolve(colorEnvironmentFor(this)));
    }
};

// The symbol of the "My shortcuts" row, 22 points wide.
class MineIcon final : public QWidget {
public:
    explicit MineIcon(QWidget* parent) : QWidget(parent) { setFixedSize(22, 22); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        Symbols::draw(painter, QRectF(rect()), "hand.tap.fill", Theme::inkMuted.resolve(colorEnvironmentFor(this)), 16);
    }
};

// The listening mark and its call, white with a soft dark shadow. The call is
// painted here, with room around it for its shadow, and so is the shadow of
// the mark's dot.
class Listening final : public QWidget {
public:
    explicit Listening(QWidget* parent) : QWidget(parent) {
        setObjectName("studio.listening");
        setAttribute(Qt::WA_TransparentForMouseEvents);
        // The ring is a child widget; its position is set on resize.
        ring_ = new ListeningRing(this);
    }
    QString text() const { return QString::fromUtf8(GestureStudioRules::listeningText); }
    QSize sizeHint() const override {
        const QFontMetricsF metrics(font());
        // Width is the wider of the ring and the text; height stacks the ring, spacing and the
        // text. The margin on every side leaves room for the text's halo.
        const double w = std::max(ListeningRing::side, metrics.horizontalAdvance(text())) + 2 * margin();
        const double h = ListeningRing::side + spacing + metrics.height() + 2 * margin();
        return QSize(int(std::ceil(w)), int(std::ceil(h)));
    }
    // Where the call's text lies, its shadow around it.
    QRectF textRect() const {
        const double m = margin();
        // The text's rectangle starts spacing below the ring and spans the width inside the
        // margins.
        return QRectF(m, m + ListeningRing::side + spacing, width() - 2 * m, QFontMetricsF(font()).height());
    }

protected:
    void resizeEvent(QResizeEvent* event) override {
        QWidget::resizeEvent(event);
        // The ring is centred horizontally, margin down from the top.
        ring_->move((width() - ring_->width()) / 2, int(margin()));
    }
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        applyFade(painter, this);
        painter.setRenderHint(QPainter::TextAntialiasing);
        painter.setRenderHint(QPainter::Antialiasing);
        // The mark's dot casts the same shadow, beneath it.
        QPainterPath dot;
        // The dot's shadow takes the opacity and radius of the first dark-appearance layer and has
        // no offset, whatever the current appearance.
        dot.addEllipse(QRectF(ring_->geometry()).center(), ListeningRing::dotSide / 2, ListeningRing::dotSide / 2);
        paintShadow(painter, dot,
                    ShadowStyle{QColor::fromRgbF(0, 0, 0, float(GestureStudioRules::listeningShadowDark[0].opacity)),
                                GestureStudioRules::listeningShadowDark[0].radius,
                                {}});
        // White at 90% with a black halo whose layers depend on whether the appearance is dark.
        HaloText::draw(painter, textRect(), Qt::AlignCenter, text(), font(), QColor::fromRgbF(1, 1, 1, 0.9f), Qt::black,
                       GestureStudioRules::listeningShadow(colorEnvironmentFor(this).isDark()));
    }

private:
    static constexpr double spacing = 8;
    // The margin is the largest of 12 and the halo margins of both appearances, so the size does
    // not change when the appearance flips.
    static double margin() {
        return std::max({12, haloMargin(GestureStudioRules::listeningShadow(false)),
                         haloMargin(GestureStudioRules::listeningShadow(true))});
    }

    ListeningRing* ring_ = nullptr;
};

}  // namespace studio

using namespace studio;

GestureStudio::GestureStudio(AppModel& model, std::optional<std::string> packID, std::function<void()> done,
                             QWidget* parent)
    : QWidget(parent),
      model_(model),
      session_(std::make_unique<GestureStudioSession>(model, std::move(packID), std::move(done))) {
    setObjectName("gestureStudio");
    setFocusPolicy(Qt::ClickFocus);  // for its keys; no Tab stop itself
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(18);

    // Header: the close button at the leading end, the title centred over the row.
    auto* header = new QGridLayout;
    close_ = new SymbolPill("xmark", 13, QString(), false, this);
    close_->setObjectName("studio.close");
    close_->setToolTip(GestureStudioRules::closeHelp);
    // Closing goes through the session, which holds the done callback.
    connect(close_, &QAbstractButton::clicked, this, [this] { session_->close(); });
    header->addWidget(close_, 0, 0, Qt::AlignLeft | Qt::AlignVCenter);
    auto* title = new ThemedText(GestureStudioRules::title, Fonts::rounded(20, QFont::Bold), Theme::ink, this);
    title->setReadableOnWater(true);
    // The title shares the close button's cell, so it centres over the whole row while the button
    // keeps to the left.
    header->addWidget(title, 0, 0, Qt::AlignCenter);
    column->addLayout(header);

    // The pad with its overlays.
    padHolder_ = new QWidget(this);
    padHolder_->setObjectName("studio.pad");
    padHolder_->setMaximumWidth(padMaxWidth);
    // The pad's width can grow up to padMaxWidth, but its exact size is set later by layoutPad.
    padHolder_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    pad_ = new PadStage(padHolder_);
    feed_ = std::make_unique<LivePadFeed>(model_, pad_);
    listening_ = new Listening(padHolder_);
    listening_->setFont(Fonts::system(15, QFont::DemiBold));
    capsule_ = new Capsule(padHolder_);
    capsule_->setFont(Fonts::rounded(26, QFont::Black));
    retry_ = new SymbolPill("arrow.counterclockwise", 12, QString(), false, padHolder_);
    retry_->setObjectName("studio.retry");
    retry_->setToolTip(GestureStudioRules::retryHelp);
    // Retry asks the session to listen again.
    connect(retry_, &QAbstractButton::clicked, this, [this] { session_->listen(); });
    column->addWidget(padHolder_, 0, Qt::AlignHCenter);

    hint_ = new ThemedText(GestureStudioRules::hintText, Fonts::system(13, QFont::Medium), Theme::inkMuted, this);
    hint_->setObjectName("studio.hint");
    hint_->setWrapping(true);
    hint_->setCentred(true);
    hint_->setReadableOnWater(true);
    hint_->setMaximumWidth(lineMaxWidth);

    // The line, over its slot in the layout: it comes up from below the slot.
    line_ = new Line(this);
    // The row's layout belongs to the line, so the chips and Save are the line's children and
    // slide with it.
    auto* row = new QHBoxLayout(line_);
    row->setSpacing(10);
    lineGesture_ = new ThemedText(QString(), Fonts::system(14, QFont::Bold), Theme::ink, line_);
    row->addWidget(lineGesture_);
    auto* arrow = new ThemedText(QString(), Fonts::system(11, QFont::Black), Theme::inkMuted, line_);
    arrow->setSymbol("arrow.right");
    // Fixed widths keep the arrow and "in" from stretching or shrinking as the chip titles change.
    arrow->setFixedWidth(arrow->sizeHint().width());
    row->addWidget(arrow);
    actionChip_ = new ChipButton("playpause.fill", line_);
    actionChip_->setObjectName("studio.actionChip");
    connect(actionChip_, &QAbstractButton::clicked, this,
            [this] { session_->setChoosingAction(!session_->choosingAction()); });
    row->addWidget(actionChip_);
    auto* in = new ThemedText(QStringLiteral("in"), Fonts::system(13, QFont::DemiBold), Theme::inkMuted, line_);
    in->setFixedWidth(in->sizeHint().width());
    row->addWidget(in);
    targetChip_ = new ChipButton("hand.tap.fill", line_);
    targetChip_->setObjectName("studio.targetChip");
    connect(targetChip_, &QAbstractButton::clicked, this,
            [this] { session_->setChoosingTarget(!session_->choosingTarget()); });
    row->addWidget(targetChip_);
    row->addStretch(1);
    row->addSpacing(6);
    save_ = new PillButton(QStringLiteral("Save"), true, line_);
    save_->setObjectName("studio.save");
    // Save keeps room around itself for its largest swell.
    save_->setSwellRoom(GestureStudioMotion::swollenScale);
    connect(save_, &QAbstractButton::clicked, this, [this] { session_->save(); });
    row->addWidget(save_);
    // The room Save keeps for its swell comes out of the line's padding.
    const QMarginsF swell = save_->swellMargins();
    // Example: with swell margins of 3 on the top, right and bottom, the margins become 18, 5, 5,
    // 5, so Save's visible edge still keeps the 8-point padding.
    row->setContentsMargins(18, 8 - int(swell.top()), 8 - int(swell.right()), 8 - int(swell.bottom()));
    line_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // The slot is an empty placeholder holding the line's place in the layout. The line is not in
    // any layout; placeLine sets it over the slot, moved by its slide.
    lineSlot_ = new QWidget(this);
    lineSlot_->setObjectName("studio.lineSlot");
    lineSlot_->setAttribute(Qt::WA_TransparentForMouseEvents);
    lineSlot_->setMaximumWidth(lineMaxWidth);
    lineSlot_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // Sized from the line's hints. Refresh re-reads these whenever the chip titles change.
    lineSlot_->setFixedHeight(line_->sizeHint().height());
    lineSlot_->setMinimumWidth(line_->minimumSizeHint().width());
    // The filter lets the line follow the slot whenever the slot moves or resizes.
    lineSlot_->installEventFilter(this);
    auto* lineRow = new QHBoxLayout;
    lineRow->addStretch(0);
    lineRow->addWidget(lineSlot_, 1);
    lineRow->addStretch(0);
    // The hint and the line take turns in one place; on the way they cross there.
    auto* turns = new QGridLayout;
    turns->setContentsMargins(0, 0, 0, 0);
    // Without an alignment the hint is given the height its wrapped lines need at its width.
    auto* hintRow = new QHBoxLayout;
    hintRow->addStretch(0);
    hintRow->addWidget(hint_, 1);
    hintRow->addStretch(0);
    // Both rows share cell 0,0. The hint is pinned to the top, and the line row fills the cell.
    turns->addLayout(hintRow, 0, 0, Qt::AlignTop);
    turns->addLayout(lineRow, 0, 0);
    column->addLayout(turns);

    clash_ = new ThemedText(QString(), Fonts::system(12, QFont::DemiBold), Theme::warning, this);
    clash_->setObjectName("studio.clash");
    clash_->setSymbol("exclamationmark.triangle.fill");
    clash_->setReadableOnWater(true);
    clash_->setWrapping(true);
    clash_->setMaximumWidth(lineMaxWidth);
    // Stretch factors of 1, 100 and 1 give nearly all the spare width to the warning, up to
    // lineMaxWidth, with a little room on each side to centre it.
    clash_->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    auto* clashRow = new QHBoxLayout;
    clashRow->addStretch(1);
    clashRow->addWidget(clash_, 100);
    clashRow->addStretch(1);
    column->addLayout(clashRow);
    // The final stretch keeps everything pressed to the top.
    column->addStretch(1);

    // The line is raised above the hint it crosses during the swap.
    line_->raise();
    // The card is outside every layout; layoutPad centres it on the whole studio.
    savedCard_ = new SavedCard(this);
    savedCard_->hide();

    // Every session change calls refresh. The destructor clears this callback.
    session_->onChanged([this] { refresh(); });
    // The live configuration changes what the chips, the clash and the targets read.
    watch_ = new WindowShownWatch(this, [this](bool shown) {
        // The first showing starts listening. Later showings and every hiding are reported to the
        // session.
        if (!shown) {
            session_->windowHidden();
        } else if (!started_) {
            started_ = true;
            session_->listen();
        } else {
            session_->windowShown();
        }
    });
    // If the window is already shown, listening starts now, and started_ keeps the watch from
    // starting it a second time.
    if (watch_->isShown()) {
        started_ = true;
        session_->listen();
    }
    // Listening without a touchpad says so in place of the hint, as long as none is read.
    observations_.add(model_.engine().isRunning(), [this](bool) { refresh(); });
    observations_.add(model_.engine().startError(), [this](const std::optional<std::string>&) { refresh(); });
    // This first refresh runs with drawn_ false, so every part is drawn in its state at rest.
    refresh();
}

GestureStudio::~GestureStudio() {
    // The callback is cleared first so that no session change during teardown reaches refresh.
    session_->onChanged({});
    // The host may be going too (the whole window is): the popovers are only
    // let go, and leave the host when they are deleted.
    for (QWidget* popover : {actionPopover_.data(), targetPopover_.data()}) {
        if (!popover) continue;
        popover->hide();
        // Deletion is deferred to the event loop rather than done here.
        popover->deleteLater();
    }
}

ActionComposer* GestureStudio::composer() const { return composer_; }

void GestureStudio::refresh() {
    const GestureStudioSession& s = *session_;
    const bool caught = s.gesture().has_value();
    const bool reduce = Display::reduceMotion();
    // The first drawing stands as it is; later changes move.
    auto moving = [&](const Spring& spring) {
        // Until the first drawing every part jumps to its state. After that,
        // GestureStudioMotion::moving picks the motion from the spring and the reduce-motion
        // setting.
        return drawn_ ? GestureStudioMotion::moving(spring, reduce) : std::nullopt;
    };
    // Compared with what the last refresh drew; both flags are false on the first drawing.
    const bool gestureChanged = drawn_ && s.gesture() != drawnGesture_;
    const bool targetChanged = drawn_ && s.target() != drawnTarget_;
    refreshing_ = true;

    // One flow motion is shared by all five parts of the listening-or-caught swap, so the hint and
    // the line cross in step, as do the listening mark and the capsule.
    const auto flow = moving(GestureStudioMotion::flow);
    listeningShown_.set(!caught, flow);
    capsuleShown_.set(caught, flow);
    retryShown_.set(caught, flow);
    hintShown_.set(!caught, flow);
    lineShown_.set(caught, flow);
    // When the engine reports no pad, its message replaces the hint, in the warning colour and
    // with the warning symbol. The hint is rewritten only while it is to show.
    if (!caught) {
        const auto noPad = GestureListener::noPadText(model_.engine());
        hint_->setText(noPad ? qt(*noPad) : QString::fromUtf8(GestureStudioRules::hintText));
        hint_->setColor(noPad ? Theme::warning : Theme::inkMuted);
        hint_->setSymbol(noPad ? std::optional<std::string>("exclamationmark.triangle.fill") : std::nullopt);
    }
    // A part on its way out keeps what it showed.
    if (caught) {
        capsule_->setText(qt(displayName(*s.gesture())));
        lineGesture_->setText(qt(displayName(*s.gesture())));
        // The minimum width follows the new name, so the gesture's text is not squeezed by the
        // chips.
        lineGesture_->setMinimumWidth(lineGesture_->sizeHint().width());
    }
    const auto chosen = moving(GestureStudioMotion::choiceSpring);
    actionChip_->setSymbol(std::string(GestureStudioRules::actionSymbol(s.action().kind())));
    actionChip_->setTitle(qt(GestureStudioRules::actionTitle(s.action())), chosen);
    targetChip_->setTitle(qt(s.targetName()), chosen);
    // The line's hints change with the chip titles, so the slot is resized to match them.
    lineSlot_->setMinimumWidth(line_->minimumSizeHint().width());
    lineSlot_->setFixedHeight(line_->sizeHint().height());

    const auto clash = s.clash();
    clashShown_.set(caught && clash.has_value(),
                    drawn_ ? GestureStudioMotion::clashMotion(gestureChanged, targetChanged, reduce) : std::nullopt);
    if (clash) clash_->setText(qt(*clash));

    // The card's line is set only while saved, so a card on its way out keeps its text.
    if (s.saved()) savedCard_->setLine(qt(GestureStudioRules::savedLine(s.gesture(), s.action())));
    savedShown_.set(s.saved(), moving(GestureStudioMotion::savedSpring));
    // The check bounces whenever saved flips, in either direction, after the first drawing.
    if (drawn_ && s.saved() != drawnSaved_) savedCard_->bounce();

    // Save is sent to a new swell only when the bump value differs from the last one drawn.
    if (s.bump() != drawnBump_) {
        const GestureStudioMotion::Swell swell = GestureStudioMotion::swell(s.bump());
        save_->swellTo(swell.scale, moving(swell.spring));
    }

    // Remembered for the next refresh's comparisons.
    drawn_ = true;
    drawnGesture_ = s.gesture();
    drawnTarget_ = s.target();
    drawnBump_ = s.bump();
    drawnSaved_ = s.saved();
    refreshing_ = false;
    // applyLooks turns the Presence values set above into fade, visibility and scale.
    applyLooks();

    // Each new splash count bursts pixels on the pad, and also on the card while saved.
    if (s.splashes() != splashesShown_) {
        splashesShown_ = s.splashes();
        pixelSplash(padHolder_, splashesShown_, false, false);
        if (s.saved()) pixelSplash(savedCard_, splashesShown_, false, false);
    }
    // layoutPad re-centres the parts whose sizes may just have changed, and then the popovers are
    // matched to the choosing flags.
    layoutPad();
    syncPopovers();
}

// Maps a part to its Presence. The final return is reached only for a value outside the
// enumerators.
const Presence& GestureStudio::presentation(Part part) const {
    switch (part) {
        case Part::listening:
            return listeningShown_;
        case Part::capsule:
            return capsuleShown_;
        case Part::retry:
            return retryShown_;
        case Part::hint:
            return hintShown_;
        case Part::line:
            return lineShown_;
        case Part::clash:
            return clashShown_;
        case Part::saved:
            return savedShown_;
    }
    return savedShown_;
}

// Each look is measured against its part's current height, so a slide covers the part's own
// height. The line uses its slot's height because the line itself is the thing moved.
TransitionLook GestureStudio::look(Part part) const {
    switch (part) {
        case Part::listening:
            return listeningShown_.look(GestureStudioMotion::listening, listening_->height());
        case Part::capsule:
            return capsuleShown_.look(GestureStudioMotion::capsule, capsule_->height());
        case Part::retry:
            return retryShown_.look(GestureStudioMotion::retry, retry_->height());
        case Part::hint:
            return hintShown_.look(GestureStudioMotion::hint, hint_->height());
        case Part::line:
            return lineShown_.look(GestureStudioMotion::line, lineSlot_->height());
        case Part::clash:
            return clashShown_.look(GestureStudioMotion::clash, clash_->height());
        case Part::saved:
            return savedShown_.look(GestureStudioMotion::savedCard, savedCard_->height());
    }
    return {};
}

double GestureStudio::savedCheckScale() const { return savedCard_->checkScale(); }

// Picks the action or the target chip and returns its incoming title's look.
TransitionLook GestureStudio::chipTitleLook(Chip chip) const {
    return (chip == Chip::action ? actionChip_ : targetChip_)->titleLook();
}

void GestureStudio::applyLooks() {
    // Sets the fade from the look and the visibility from isShown, then returns the look for
    // callers that also need its scale.
    auto show = [this](QWidget* widget, Part part) {
        const Presence& shown = presentation(part);
        const TransitionLook now = look(part);
        setFade(widget, now.opacity);
        widget->setVisible(shown.isShown());
        return now;
    };
    show(listening_, Part::listening);
    capsule_->setScale(show(capsule_, Part::capsule).scale);
    show(retry_, Part::retry);
    show(hint_, Part::hint);
    // The slot is shown and hidden with the line, so the layout keeps room for the line only while
    // it shows.
    lineSlot_->setVisible(lineShown_.isShown());
    show(line_, Part::line);
    // The line is placed after its look is applied, so its position uses the current slide.
    placeLine();
    show(clash_, Part::clash);
    savedCard_->setScale(show(savedCard_, Part::saved).scale);
    // A visible card is raised above the pad and the line it covers.
    if (savedCard_->isVisible()) savedCard_->raise();
}

void GestureStudio::placeLine() {
    // The line sits on its slot, moved down by the look's dy rounded to whole pixels. Example: a
    // dy of 12.6 places it 13 below the slot.
    line_->setGeometry(lineSlot_->geometry().translated(0, int(std::lround(look(Part::line).dy))));
}

bool GestureStudio::eventFilter(QObject* watched, QEvent* event) {
    // Any move or resize of the slot puts the line back over it.
    if (watched == lineSlot_ && (event->type() == QEvent::Move || event->type() == QEvent::Resize)) placeLine();
    return QWidget::eventFilter(watched, event);
}

void GestureStudio::syncPopovers() {
    SheetHost* host = SheetHost::of(this);
    // Without a SheetHost there is nowhere to present a popover, and nothing is opened or
    // dismissed.
    if (!host) return;
    const GestureStudioSession& s = *session_;
    // A popover shows exactly while the session is choosing what it offers.
    auto sync = [&](bool choosing, QPointer<QWidget>& popover, std::unique_ptr<QWidget> (GestureStudio::*make)(),
                    QWidget* anchor, void (GestureStudioSession::*stopChoosing)(bool)) {
        // A popover opens when choosing starts and none is open, and it is dismissed when choosing
        // ends. If the host closes it first, the callback turns choosing off in the session, and
        // the QPointer skips that call if the studio has already gone.
        if (choosing && !popover) {
            popover = host->presentPopover((this->*make)(), anchor, {[self = QPointer(this), stopChoosing] {
                                               if (self) (self->session_.get()->*stopChoosing)(false);
                                           }});
        } else if (!choosing && popover) {
            host->dismiss(popover);
            // Cleared so that the next round of choosing opens a fresh popover.
            popover = nullptr;
        }
    };
    sync(s.choosingAction(), actionPopover_, &GestureStudio::makeActionPopover, actionChip_,
         &GestureStudioSession::setChoosingAction);
    sync(s.choosingTarget(), targetPopover_, &GestureStudio::makeTargetPopover, targetChip_,
         &GestureStudioSession::setChoosingTarget);
}

std::unique_ptr<QWidget> GestureStudio::makeActionPopover() {
    auto* body = new QWidget;
    auto* layout = new QVBoxLayout(body);
    layout->setContentsMargins(16, 16, 16, 16);
    // composer_ lives inside the popover body and goes when the body goes.
    composer_ = new ActionComposer(session_->action(), body);
    composer_->setObjectName("studio.composer");
    // Each edit reaches the session as it is made; chosen tells the session the choice is
    // finished.
    connect(composer_, &ActionComposer::actionEdited, this,
            [this](const Action& action) { session_->setAction(action); });
    connect(composer_, &ActionComposer::chosen, this, [this] { session_->actionChosen(); });
    layout->addWidget(composer_);
    layout->addStretch(1);
    return std::make_unique<Panel>("studio.actionPopover", actionPanelSize, body);
}

std::unique_ptr<QWidget> GestureStudio::makeTargetPopover() {
    const AppConfig& config = model_.config();
    const auto& target = session_->target();
    auto* body = new QWidget;
    auto* layout = new QVBoxLayout(body);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->setSpacing(2);
    // A target whose pack is gone is shown as My shortcuts, where it will save.
    const bool mineChosen = !GestureStudioRules::targetPack(config, target);
    auto* mine = new TargetRow(new MineIcon(body), GestureStudioRules::mineTitle, GestureStudioRules::mineSubtitle,
                               mineChosen, body);
    mine->setObjectName("studio.target.mine");
    // nullopt as the target stands for My shortcuts.
    connect(mine, &QAbstractButton::clicked, this, [this] { session_->chooseTarget(std::nullopt); });
    layout->addWidget(mine);
    layout->addWidget(new Divider(body));
    for (const Pack& pack : GestureStudioRules::packChoices(config)) {
        auto* tile = new PackTile(appLookup(), pack, true, 22, body);
        auto* row = new TargetRow(tile, QString::fromStdString(pack.name),
                                  qt(GestureStudioRules::packSubtitle(config.isPackEnabled(pack.id))),
                                  !mineChosen && target == pack.id, body);
        row->setObjectName("studio.target");
        // The row also carries the pack's id as the packID property.
        row->setProperty("packID", QString::fromStdString(pack.id));
        connect(row, &QAbstractButton::clicked, this, [this, id = pack.id] { session_->chooseTarget(id); });
        layout->addWidget(row);
    }
    layout->addStretch(1);
    return std::make_unique<Panel>("studio.targetPopover", targetPanelSize, body);
}

void GestureStudio::layoutPad() {
    // The pad keeps its own proportions and greatest width inside the room it is offered.
    const int offered = std::min(padMaxWidth, std::max(200, this->width()));
    const QSizeF fitted = PadStage::fittedSize(QSizeF(offered, offered / PadStage::aspectRatio));
    // Flooring keeps the holder within the fitted size.
    const int width = int(std::floor(fitted.width()));
    const int height = int(std::floor(fitted.height()));
    padHolder_->setFixedSize(width, height);
    pad_->setGeometry(0, 0, width, height);
    listening_->adjustSize();
    // The listening mark and the capsule are centred on the pad.
    listening_->move((width - listening_->width()) / 2, (height - listening_->height()) / 2);
    capsule_->adjustSize();
    capsule_->move((width - capsule_->width()) / 2, (height - capsule_->height()) / 2);
    retry_->adjustSize();
    // Retry sits 14 points in from the pad's top-right corner, raised above the other overlays.
    retry_->move(width - retry_->width() - 14, 14);
    retry_->raise();
    savedCard_->adjustSize();
    // The card is centred on the whole studio, not on the pad.
    savedCard_->move((this->width() - savedCard_->width()) / 2, (this->height() - savedCard_->height()) / 2);
}

void GestureStudio::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // Every resize refits the pad and re-centres its overlays and the card.
    layoutPad();
}

void GestureStudio::keyPressEvent(QKeyEvent* event) {
    // Keys the SheetKeys handle are consumed; any other key goes to QWidget.
    if (keys().handle(event)) return;
    QWidget::keyPressEvent(event);
}

SheetKeys GestureStudio::keys() {
    // Both handlers go through the session: the first closes and the second saves.
    return {[this] { session_->close(); }, [this] { session_->save(); }};
}

}  // namespace velorin
