/*
 * Draws and positions the settings window's save-error capsule, and drives its slide and fade from
 * one presence value. setText changes the text and, only when visibility flips, starts the spring
 * toward 1 or 0. Each animation frame calls moved, which reruns place against the last area and
 * repaints, then hides the widget once presence has settled at zero after a clear. place must
 * first be given the parent's rect, because an empty area leaves the geometry untouched.
 * paintEvent fits the text into the capsule through fitted, which keeps a quoted path's ends
 * readable.
 */
#include "Velorin/Settings/SaveNotice.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

#include "Velorin/Design/Display.h"
#include "Velorin/Design/Paint/Symbols.h"
#include "Velorin/Design/Theme.h"

namespace velorin {

namespace {

// The symbol is drawn as a square of this side, so this value also sets the symbol's width and
// height.
constexpr double fontPixels = 12;
constexpr double symbolGap = 6;

QFont noticeFont() {
    QFont font;
    font.setPixelSize(int(fontPixels));
    font.setWeight(QFont::DemiBold);
    return font;
}

}  // namespace

// presence_ starts at 0, so the first text slides in from below. Its frame callback is moved, so
// every animation step repositions and repaints the notice.
SaveNotice::SaveNotice(QWidget* parent) : QWidget(parent), presence_(0.0, [this] { moved(); }) {
    setObjectName("saveNotice");
    // Clicks pass through to whatever lies under the capsule.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    hide();
}

void SaveNotice::setText(const std::optional<std::string>& text) {
    const bool showing = text.has_value();
    if (showing) {
        const QString next = QString::fromStdString(*text);
        // An unchanged text skips the relayout. A new text that arrives while the notice is
        // showing resizes and re-centres it without restarting the animation.
        if (next != text_) {
            text_ = next;
            setAccessibleName(text_);
            updateGeometry();
            place(area_);
            update();
        }
    }
    // Only a change between shown and hidden animates. A cleared text leaves text_ as it was, so
    // the leaving capsule still reads the last message.
    if (showing == showing_) return;
    showing_ = showing;
    // The widget is shown before the spring starts so that the first frames are visible. Hiding
    // waits for moved.
    if (showing_) show();
    presence_.animateTo(showing_ ? 1.0 : 0.0, Animation::spring(Theme::wobble));
}

QSize SaveNotice::sizeHint() const {
    const QFontMetricsF metrics(noticeFont());
    // Example: a 200px text advance gives 12 + 6 + 200 + 28 = 246 pixels wide.
    const double width = fontPixels + symbolGap + metrics.horizontalAdvance(text_) + 2 * horizontalPadding;
    // The height never drops below the symbol's 12 pixels. With a 15px line height it is 15 + 18 =
    // 33.
    const double height = std::max(metrics.height(), fontPixels) + 2 * verticalPadding;
    return QSize(int(std::ceil(width)), int(std::ceil(height)));
}

QString SaveNotice::fitted(const QString& text, const QFontMetricsF& metrics, double width) {
    if (metrics.horizontalAdvance(text) <= width) return text;
    // The last quoted text that is a path.
    const qsizetype close = text.lastIndexOf('"');
    // close > 0 keeps the second search from starting at -1. With a lone quote or no quote, open
    // is -1 and the code falls through to eliding the whole text.
    const qsizetype open = close > 0 ? text.lastIndexOf('"', close - 1) : -1;
    // Only a quoted span that contains a slash counts as a path. Any other quoted text is elided
    // together with the rest.
    if (open >= 0 && text.mid(open + 1, close - open - 1).contains('/')) {
        const QString before = text.left(open + 1);
        const QString after = text.mid(close);
        const QString path = text.mid(open + 1, close - open - 1);
        const double room = width - metrics.horizontalAdvance(before) - metrics.horizontalAdvance(after);
        // Enough of the path to be told apart: its first folder and its file's name.
        if (room >= metrics.horizontalAdvance(QStringLiteral("/home/\u2026/config.json"))) {
            return before + metrics.elidedText(path, Qt::ElideMiddle, room) + after;
        }
    }
    return metrics.elidedText(text, Qt::ElideMiddle, width);
}

void SaveNotice::place(const QRect& area) {
    area_ = area;
    if (area_.isEmpty()) return;
    // The width is capped at the area less 14 on each side, so a long text narrows the capsule and
    // fitted elides within it.
    const QSize size = sizeHint().boundedTo(QSize(area_.width() - 2 * bottomSpace, area_.height()));
    // Out of sight below the bottom edge at presence 0, in place at 1.
    const double p = presence_.value();
    // Example: for an area 400 tall at top 0 (bottom 399) and a capsule 33 tall, the resting top
    // is 400 - 14 - 33 = 353 and the hidden top is 400. At presence 0.5 the top is 376.5, which
    // rounds to 377.
    const int restingTop = area_.bottom() + 1 - bottomSpace - size.height();
    const int hiddenTop = area_.bottom() + 1;
    const int top = int(std::lround(hiddenTop + (restingTop - hiddenTop) * p));
    setGeometry(area_.left() + (area_.width() - size.width()) / 2, top, size.width(), size.height());
}

void SaveNotice::moved() {
    place(area_);
    // The notice hides only once a clear has settled. A spring still overshooting below zero, or a
    // text set again mid-exit, keeps it visible.
    if (!showing_ && presence_.value() <= 0.001 && !presence_.isAnimating()) hide();
    update();
}

void SaveNotice::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The spring can overshoot past 1 or below 0, so the opacity is clamped into range.
    painter.setOpacity(std::clamp(presence_.value(), 0.0, 1.0));
    const ColorEnvironment environment = colorEnvironmentFor(this);
    // The half-pixel inset puts the capsule's edge on pixel centres.
    const QRectF bounds = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath capsule;
    capsule.addRoundedRect(bounds, bounds.height() / 2, bounds.height() / 2);
    // The warning tint lies under a thin frosted layer (the material is a
    // translucent theme fill here: nothing blurs what lies behind a child).
    painter.fillPath(capsule, Theme::warning.opacity(0.35).resolve(environment));
    painter.fillPath(capsule, Theme::warmWhite.opacity(0.45).resolve(environment));

    const QColor ink = Theme::ink.resolve(environment);
    const QRectF content =
        QRectF(rect()).adjusted(horizontalPadding, verticalPadding, -horizontalPadding, -verticalPadding);
    const QRectF symbolRect(content.left(), content.center().y() - fontPixels / 2, fontPixels, fontPixels);
    Symbols::draw(painter, symbolRect, "exclamationmark.triangle.fill", ink, fontPixels);
    painter.setFont(noticeFont());
    painter.setPen(ink);
    const QRectF textRect = content.adjusted(fontPixels + symbolGap, 0, 0, 0);
    // The text is elided at paint time against the actual width, which place may have capped below
    // sizeHint.
    const QString shown = fitted(text_, QFontMetricsF(noticeFont()), textRect.width());
    painter.drawText(textRect, Qt::AlignVCenter | Qt::AlignLeft, shown);
}

}  // namespace velorin
