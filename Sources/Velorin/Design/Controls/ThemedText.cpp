/*
 * Paints one line or a wrapped paragraph in a theme colour that is resolved on every paint, with
 * an optional symbol drawn before the text. The setters store their state, then call
 * `updateGeometry()` when the size can change and `update()` when only the look does.
 * `symbolRoom()` is shared by the three size hints and by `textRect()`, so measuring and painting
 * reserve the same leading space for the symbol. `paintEvent` draws the symbol first and then the
 * text, and sends both through halos when readable-on-water is on. `themeTextField` gives a line
 * edit the theme's inks.
 */
#include "Velorin/Design/Controls/ThemedText.h"

#include <QLineEdit>
#include <QPainter>

#include <cmath>

#include "Velorin/Design/Display.h"
#include "Velorin/Design/Motion/Fade.h"
#include "Velorin/Design/Paint/Symbols.h"
#include "Velorin/Design/Theme.h"
#include "Velorin/Design/Water/ReadableOnWater.h"

namespace velorin {

namespace {
// Points between the symbol and the text; `symbolRoom()` adds them only when there is text.
constexpr double symbolGap = 6;
}

ThemedText::ThemedText(const QString& text, QFont font, ThemeColor color, QWidget* parent)
    : QWidget(parent), text_(text), font_(std::move(font)), color_(color) {
    setAccessibleName(text_);
    setFont(font_);  // what a caller measures the text with
    // Vertically fixed at one line's height until `setWrapping` turns on height-for-width.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

void ThemedText::setText(const QString& text) {
    // An unchanged value returns early, so nothing is relaid out or repainted.
    if (text == text_) return;
    text_ = text;
    setAccessibleName(text_);
    // The text's width feeds `sizeHint()`, so the layout must ask again.
    updateGeometry();
    update();
}

void ThemedText::setColor(ThemeColor color) {
    if (color == color_) return;
    color_ = color;
    // A colour never changes the size, so a repaint is enough.
    update();
}

void ThemedText::setWrapping(bool wraps) {
    if (wraps == wraps_) return;
    wraps_ = wraps;
    QSizePolicy policy = sizePolicy();
    // While wrapping, the height depends on the width, and an expanding horizontal policy lets the
    // layout give it the width that needs fewer lines.
    policy.setHeightForWidth(wraps_);
    if (wraps_) policy.setHorizontalPolicy(QSizePolicy::Expanding);
    setSizePolicy(policy);
    updateGeometry();
    update();
}

void ThemedText::setCentred(bool centred) {
    if (centred == centred_) return;
    centred_ = centred;
    update();
}

void ThemedText::setSymbol(std::optional<std::string> symbol, std::optional<ThemeColor> symbolColor) {
    // There is no equality check here, so every call relays out and repaints.
    symbol_ = std::move(symbol);
    symbolColor_ = symbolColor;
    updateGeometry();
    update();
}

void ThemedText::setReadableOnWater(bool on) {
    if (on == readable_) return;
    readable_ = on;
    update();
}

// A symbol alone (no text) has no gap after it: what follows is the layout's spacing.
double ThemedText::symbolRoom() const {
    if (!symbol_) return 0;
    // The symbol box is 0.95 of the line height, the same size `paintEvent` draws. For example, a
    // 20-point line with text gives 19 + 6 = 25; with no text it gives 19.
    return QFontMetricsF(font_).height() * 0.95 + (text_.isEmpty() ? 0 : symbolGap);
}

int ThemedText::heightForWidth(int width) const {
    const QFontMetricsF metrics(font_);
    const QMargins m = contentsMargins();
    if (!wraps_) return int(std::ceil(metrics.height())) + m.top() + m.bottom();
    // The room left after the margins and the symbol is floored at 1, so the bounding rect never
    // gets a zero or negative width.
    const double room = std::max(1.0, width - m.left() - m.right() - symbolRoom());
    // A 1e6-tall box leaves the height unconstrained, so the bounds report every wrapped line.
    const QRectF bounds = metrics.boundingRect(QRectF(0, 0, room, 1e6), Qt::TextWordWrap | Qt::AlignLeft, text_);
    // Even an empty text keeps one line's height.
    return int(std::ceil(std::max(bounds.height(), metrics.height()))) + m.top() + m.bottom();
}

QSize ThemedText::sizeHint() const {
    const QFontMetricsF metrics(font_);
    const QMargins m = contentsMargins();
    // The symbol room plus the text's full advance, with one point of slack beyond the measured
    // width.
    const double width = symbolRoom() + (text_.isEmpty() ? 0 : metrics.horizontalAdvance(text_) + 1);
    if (wraps_) {
        // A wrapping text prefers at most 420 points across, so a long paragraph asks for several
        // lines rather than one very wide row.
        const int w = int(std::ceil(std::min(width, 420.0))) + m.left() + m.right();
        return QSize(w, heightForWidth(w));
    }
    return QSize(int(std::ceil(width)) + m.left() + m.right(), int(std::ceil(metrics.height())) + m.top() + m.bottom());
}

QSize ThemedText::minimumSizeHint() const {
    const QFontMetricsF metrics(font_);
    const QMargins m = contentsMargins();
    if (wraps_) {
        // A wrapping text's minimum is the symbol plus about eight average characters across, and
        // the height its text takes at 120 points of content width.
        return QSize(int(std::ceil(symbolRoom() + metrics.averageCharWidth() * 8)) + m.left() + m.right(),
                     heightForWidth(120 + m.left() + m.right()));
    }
    // Room to shorten a long line to a few letters and "…", never more than the whole line: a wider
    // minimum would leave a short text ending before the widget's trailing edge.
    const double shortened = metrics.horizontalAdvance(QStringLiteral("…")) * 4;
    // For example, a 10-point ellipsis gives `shortened` = 40; a text 15 points wide gives `whole`
    // = 16, so the minimum is 16 plus the symbol room.
    const double whole = text_.isEmpty() ? 0 : metrics.horizontalAdvance(text_) + 1;
    return QSize(int(std::ceil(symbolRoom() + std::min(shortened, whole))) + m.left() + m.right(),
                 int(std::ceil(metrics.height())) + m.top() + m.bottom());
}

QRectF ThemedText::textRect() const { return QRectF(contentsRect()).adjusted(symbolRoom(), 0, 0, 0); }

void ThemedText::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    applyFade(painter, this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    // The environment is looked up on each paint, so a forced appearance on any parent takes
    // effect at the next repaint.
    const ColorEnvironment environment = colorEnvironmentFor(this);
    const QColor color = color_.resolve(environment);
    const QFontMetricsF metrics(font_);
    if (symbol_) {
        const double size = metrics.height() * 0.95;
        const QRectF inside(contentsRect());
        // A wrapped paragraph has its symbol aligned with the first line's top; a single line has
        // it centred vertically.
        const double top = wraps_ ? inside.top() : inside.center().y() - size / 2;
        const QRectF box(inside.left(), top, size, size);
        // Without its own colour, the symbol takes the text's colour.
        const QColor symbolColor = (symbolColor_ ? *symbolColor_ : color_).resolve(environment);
        if (readable_) {
            // The symbol sits on the water as the text does: with the same halos.
            const double dpr = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
            // The canvas is grown by the halo margin on each side so that the halos around the
            // symbol are not clipped.
            const int margin = haloMargin();
            QImage canvas(QSize(int(std::ceil((size + 2 * margin) * dpr)), int(std::ceil((size + 2 * margin) * dpr))),
                          QImage::Format_ARGB32_Premultiplied);
            canvas.setDevicePixelRatio(dpr);
            canvas.fill(Qt::transparent);
            {
                QPainter p(&canvas);
                p.setRenderHint(QPainter::Antialiasing);
                p.setRenderHint(QPainter::TextAntialiasing);
                Symbols::draw(p, QRectF(margin, margin, size, size), *symbol_, symbolColor, size * 0.9);
            }
            // Shifting back by the margin puts the symbol exactly on `box`.
            painter.drawImage(box.topLeft() - QPointF(margin, margin),
                              withHalos(canvas, Theme::milk.resolve(environment)));
        } else {
            Symbols::draw(painter, box, *symbol_, symbolColor, size * 0.9);
        }
    }
    const QRectF area = textRect();
    const int across = centred_ ? int(Qt::AlignHCenter) : int(Qt::AlignLeft);
    const int flags = wraps_ ? int(Qt::TextWordWrap) | across | int(Qt::AlignTop) : across | int(Qt::AlignVCenter);
    // A single line is cut at the right end to fit the area's width; a wrapped text is passed
    // whole.
    const QString shown = wraps_ ? text_ : metrics.elidedText(text_, Qt::ElideRight, area.width());
    if (readable_) {
        HaloText::draw(painter, area, flags, shown, font_, color, environment);
        return;
    }
    painter.setFont(font_);
    painter.setPen(color);
    painter.drawText(area, flags, shown);
}

void themeTextField(QLineEdit* edit, const QWidget* host) {
    if (!edit) return;
    const ColorEnvironment env = colorEnvironmentFor(host);
    QPalette p = edit->palette();
    // A transparent base lets the field show whatever its host paints beneath it.
    p.setColor(QPalette::Base, Qt::transparent);
    p.setColor(QPalette::Text, Theme::ink.resolve(env));
    p.setColor(QPalette::PlaceholderText, Theme::inkMuted.resolve(env));
    // The palette is set only when it differs, so repeated calls on an unchanged appearance leave
    // the field alone.
    if (p != edit->palette()) edit->setPalette(p);
}

}  // namespace velorin
