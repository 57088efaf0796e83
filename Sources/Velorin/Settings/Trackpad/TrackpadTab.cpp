/*
 * Builds the trackpad tab and keeps its last-gesture area in step with the engine's last fired
 * record. TrackpadTab stacks a header, a row holding the pad and the finger guide, and a
 * LastGestureArea inside a TabPage, then subscribes to lastFired so each change reaches
 * LastGestureArea::show. show builds fresh content for the record; after the first call, a new
 * date turns old and new content into pictures, hides the real widgets, and lets paintEvent fade
 * and scale the pictures while presence_ runs from 0 to 1, after which frame() shows the real
 * content again. fitPad gives the pad whatever height is left whenever the tab resizes or the page
 * asks for a new layout.
 */
#include "Velorin/Settings/Trackpad/TrackpadTab.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

#include "Velorin/App/AppModel.h"
#include "Velorin/App/LivePadFeed.h"
#include "Velorin/Design/Controls/GlassCard.h"
#include "Velorin/Design/Controls/SymbolTile.h"
#include "Velorin/Design/Controls/TabHeader.h"
#include "Velorin/Design/Controls/ThemedText.h"
#include "Velorin/Design/Paint/Fonts.h"
#include "Velorin/Design/Theme.h"
#include "Velorin/Design/Water/PadStage.h"
#include "Velorin/Settings/TabPage.h"
#include "Velorin/Settings/Trackpad/FingerGuide.h"
#include "Velorin/Settings/Trackpad/TrackpadRules.h"

namespace velorin {

namespace {

// The card of one fired record: its gesture's symbol, "gesture → action", where it came from and its error.
QWidget* lastGestureCard(const Engine::Fired& fired, QWidget* parent) {
    // All texts come from TrackpadRules::card; this function only lays them out, so wording
    // changes belong there.
    const LastGestureCard texts = TrackpadRules::card(fired);
    auto* card = new GlassCard(12, 14, ThemeColor::clear(), parent);
    card->setObjectName("trackpad.lastGesture");
    card->setMaximumWidth(LastGestureArea::maxCardWidth);
    auto* content = new QWidget(card);
    auto* row = new QHBoxLayout(content);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    // The symbol tile sits left of a text column and is centred vertically against it, whether the
    // column has one, two or three rows.
    row->addWidget(new SymbolTile(texts.symbol, true, 36, content), 0, Qt::AlignVCenter);
    auto* column = new QVBoxLayout;
    column->setSpacing(2);
    auto* line = new QHBoxLayout;
    line->setSpacing(6);
    auto* gesture =
        new ThemedText(QString::fromStdString(texts.gesture), Fonts::system(14, QFont::DemiBold), Theme::ink, content);
    gesture->setObjectName("trackpad.lastGesture.gesture");
    line->addWidget(gesture);
    auto* arrow = new ThemedText("", Fonts::system(10, QFont::Bold), Theme::honey, content);
    arrow->setObjectName("trackpad.lastGesture.arrow");
    arrow->setSymbol("arrow.right");
    line->addWidget(arrow);
    auto* action = new ThemedText(QString::fromStdString(texts.action), Fonts::system(14), Theme::ink, content);
    action->setObjectName("trackpad.lastGesture.action");
    line->addWidget(action);
    // The gesture and the arrow keep their width; a long action is shortened.
    gesture->setFixedWidth(gesture->sizeHint().width());
    arrow->setFixedWidth(arrow->sizeHint().width());
    // The stretch after the action keeps the three texts packed to the left when the card is wider
    // than they are.
    line->addStretch(1);
    column->addLayout(line);
    // The source and error rows exist only when the rules set them, so a record without them gives
    // a one-line card.
    if (texts.source) {
        auto* source =
            new ThemedText(QString::fromStdString(*texts.source), Fonts::system(11.5), Theme::inkMuted, content);
        source->setObjectName("trackpad.lastGesture.source");
        column->addWidget(source);
    }
    if (texts.error) {
        auto* error = new ThemedText(QString::fromStdString(*texts.error), Fonts::system(11.5, QFont::Medium),
                                     Theme::warning, content);
        error->setObjectName("trackpad.lastGesture.error");
        // The error wraps instead of widening the card, so a long message adds height; place() and
        // sizeHint() ask heightForWidth so those extra lines fit.
        error->setWrapping(true);
        column->addWidget(error);
    }
    // Stretch 1 lets the column take all the width beside the fixed-size tile.
    row->addLayout(column, 1);
    card->addContent(content);
    return card;
}

}  // namespace

// presence_ starts at 1 and is handed frame() as its callback, so every animation step repaints
// and checks whether the transition has ended.
LastGestureArea::LastGestureArea(QWidget* parent) : QWidget(parent), presence_(1, [this] { frame(); }) {
    setObjectName("trackpad.lastGestureArea");
    // Fixed vertical policy: the height is always the sizeHint height, which TrackpadTab::fitPad
    // also subtracts when sizing the pad.
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

LastGestureArea::~LastGestureArea() = default;

// Parented to the area, so the widget is deleted with it or through deleteLater in show().
QWidget* LastGestureArea::makeContent(const std::optional<Engine::Fired>& fired) {
    if (fired) return lastGestureCard(*fired, this);
    auto* text =
        new ThemedText(TrackpadRules::noGestureText, Fonts::system(13, QFont::Medium), Theme::ink.opacity(0.78), this);
    text->setObjectName("trackpad.noGesture");
    text->setReadableOnWater(true);
    return text;
}

// The fired date identifies a record: a call with the date already shown does nothing, and
// repeated calls with no record compare nullopt to nullopt and do nothing too.
void LastGestureArea::show(const std::optional<Engine::Fired>& fired) {
    const std::optional<Date> date = fired ? std::optional<Date>(fired->date) : std::nullopt;
    if (started_ && date == shownDate_) return;
    // Only the first call (started_ still false) skips the animation, so the initial content
    // appears at once.
    const bool animate = started_;
    started_ = true;
    shownDate_ = date;

    // The old content leaves as a picture of itself; the handler that brought
    // the new record may still be running inside it, so it goes later.
    if (content_) {
        // Content hidden by a running transition is not visible, so it is not grabbed and
        // outgoing_ keeps the older picture it already holds.
        if (animate && content_->isVisible()) {
            outgoing_ = content_->grab();
            outgoingRect_ = content_->geometry();
        }
        content_->hide();
        content_->deleteLater();
    }
    // The new content is placed before it is grabbed so its picture has the area's current width
    // and the height for that width.
    content_ = makeContent(fired);
    place(content_);
    // updateGeometry makes the tab's layout ask for the new sizeHint; the resulting LayoutRequest
    // on the page widget refits the pad.
    updateGeometry();
    if (!animate) {
        content_->show();
        return;
    }
    // The new content grows in as a picture too, and is itself once in place.
    incoming_ = content_->grab();
    incomingRect_ = content_->geometry();
    content_->hide();
    // Resetting to 0 before animating makes every transition start with the old picture fully
    // present, even if one was still running.
    presence_.setValue(0);
    transitioning_ = true;
    presence_.animateTo(1, Animation::spring(Theme::wobble));
}

// Called on each presence_ step: it repaints, and once the value stops animating it drops both
// pictures, which also makes paintEvent return early from then on.
void LastGestureArea::frame() {
    update();
    if (!transitioning_ || presence_.isAnimating()) return;
    // In place: the pictures give way to the content itself.
    transitioning_ = false;
    outgoing_ = QPixmap();
    incoming_ = QPixmap();
    if (content_) content_->show();
}

// Width is the smallest of the area's width, 560 and the larger of the widget's size hints: in an
// 800-wide area a card hinting 420 gets 420 at x = (800 − 420) / 2 = 190; in a 300-wide area it
// gets 300 at x = 0. It always sits at the top.
void LastGestureArea::place(QWidget* widget) const {
    if (!widget) return;
    const int w =
        std::min({width(), maxCardWidth, std::max(widget->sizeHint().width(), widget->minimumSizeHint().width())});
    const int h = widget->hasHeightForWidth() ? widget->heightForWidth(w) : widget->sizeHint().height();
    widget->setGeometry((width() - w) / 2, 0, w, h);
}

// Without content it asks for 560 × 20; otherwise for the content's width capped at 560, with the
// height for that width so wrapped errors are counted.
QSize LastGestureArea::sizeHint() const {
    if (!content_) return QSize(maxCardWidth, 20);
    const int w = std::min(maxCardWidth, content_->sizeHint().width());
    const int h = content_->hasHeightForWidth() ? content_->heightForWidth(w) : content_->sizeHint().height();
    return QSize(w, h);
}

// A zero minimum width keeps the area from holding the window wider; the height stays that of the
// hint.
QSize LastGestureArea::minimumSizeHint() const { return QSize(0, sizeHint().height()); }

void LastGestureArea::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    place(content_);
}

// Paints only during a transition, when at least one picture exists.
void LastGestureArea::paintEvent(QPaintEvent*) {
    if (outgoing_.isNull() && incoming_.isNull()) return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const double p = presence_.value();
    // Each picture at its own presence: scale from 0.85, fading.
    const auto drawAt = [&](const QPixmap& picture, const QRect& rect, double amount) {
        if (picture.isNull()) return;
        const double opacity = std::clamp(amount, 0.0, 1.0);
        if (opacity <= 0) return;
        // Scale uses the unclamped amount, so a spring overshooting past 1 briefly scales above 1
        // while the opacity stays capped at 1; below 0 the picture is skipped.
        const double scale = startScale + (1 - startScale) * amount;
        painter.save();
        painter.setOpacity(opacity);
        const QPointF c = QRectF(rect).center();
        painter.translate(c);
        painter.scale(scale, scale);
        painter.translate(-c);
        painter.drawPixmap(rect, picture);
        painter.restore();
    };
    // Both pictures share one value: at p = 0.4 the old one draws at opacity 0.6 and scale 0.85 +
    // 0.15 × 0.6 = 0.94, the new one at 0.4 and 0.91, each around its own centre.
    drawAt(outgoing_, outgoingRect_, 1 - p);
    drawAt(incoming_, incomingRect_, p);
}

TrackpadTab::TrackpadTab(AppModel& model, QWidget* parent) : QWidget(parent), model_(model) {
    setObjectName("trackpadTab");
    // The pad shrinks to fit; where even the guide and the last gesture can't
    // fit (the window at its smallest), the tab scrolls rather than squeeze them.
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    page_ = new TabPage(this);
    outer->addWidget(page_);
    QWidget* host = page_->widget();
    QVBoxLayout* column = page_->column();
    column->setContentsMargins(0, 0, 0, 0);
    // The same spacing is counted twice in fitPad, once above and once below the pad row.
    column->setSpacing(spacing);
    header_ = new TabHeader(
        "Trackpad", "Touch the trackpad: the water moves under your fingers. Use it to tune Sensitivity.", host);
    column->addWidget(header_);

    auto* stage = new QHBoxLayout;
    stage->setSpacing(14);
    pad_ = new PadStage(host);
    // The pad takes stretch 1 and the guide 0, so the guide keeps its width and fitPad can
    // subtract that width plus the row's 14-point spacing.
    stage->addWidget(pad_, 1, Qt::AlignTop);
    guide_ = new FingerGuide(model_, host);
    stage->addWidget(guide_, 0, Qt::AlignTop);
    column->addLayout(stage);

    last_ = new LastGestureArea(host);
    column->addWidget(last_);
    page_->finish();
    // A taller or shorter last gesture asks the column for a new layout: the pad fits again.
    host->installEventFilter(this);

    feed_ = std::make_unique<LivePadFeed>(model_, pad_);
    // The explicit show afterwards builds the first content without animation, because started_ is
    // still false then.
    observations_.add(model_.engine().lastFired(),
                      [this](const std::optional<Engine::Fired>& fired) { last_->show(fired); });
    last_->show(model_.engine().lastFired().get());
}

// Observations go first so no lastFired change reaches last_ during teardown; the feed, which was
// given pad_, goes before QWidget's destructor deletes the child widgets.
TrackpadTab::~TrackpadTab() {
    observations_.clear();
    feed_.reset();
}

void TrackpadTab::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    fitPad();
}

// Any layout request on the page widget refits the pad; the event is always passed on so the
// layout still runs.
bool TrackpadTab::eventFilter(QObject* watched, QEvent* event) {
    if (watched == page_->widget() && event->type() == QEvent::LayoutRequest) fitPad();
    return QWidget::eventFilter(watched, event);
}

// The pad fits the height left under the header and over the last gesture.
void TrackpadTab::fitPad() {
    // Room under the header and over the last gesture: at height 700, a 60-point header and an
    // 80-point last gesture it is 700 − 60 − 32 − 80 = 528; a negative room is passed as 0.
    const int room = height() - header_->heightForWidth(width()) - 2 * spacing - last_->sizeHint().height();
    const int padWidth = width() - int(FingerGuide::width) - 14;
    const int fitted = int(PadStage::fittedSize(QSizeF(padWidth, std::max(0, room))).height());
    // Equal minimum and maximum heights stop the column layout from stretching or squeezing the
    // pad away from the fitted size.
    pad_->setMinimumHeight(fitted);
    pad_->setMaximumHeight(fitted);
}

}  // namespace velorin
