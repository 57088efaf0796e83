/*
 * Lays out a glass symbol, a borderless line edit and a clear button that shows only while there
 * is text, then paints capsule glass with a sliding rainbow band and a fading wash behind them.
 * Every text change passes through edited, which restarts the wash fade when the field turns empty
 * or non-empty, moves the splash anchor after the text, fires the splash when the text grew, and
 * re-emits textChanged. washFrom_ and washStart_ carry the fade between edited, washNow and
 * paintEvent. A frame clock listener, held only while the field is shown and motion is not
 * reduced, repaints often enough to keep the rainbow moving.
 */
#include "Velorin/Packs/SearchField.h"

#include <QAbstractButton>
#include <QDateTime>
#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

#include "Velorin/Design/Controls/SymbolButton.h"
#include "Velorin/Design/Controls/ThemedText.h"
#include "Velorin/Design/Effects/PixelBurst.h"
#include "Velorin/Design/Effects/Rainbow.h"
#include "Velorin/Design/Motion/Animation.h"
#include "Velorin/Design/Paint/ContinuousShape.h"
#include "Velorin/Design/Paint/Fonts.h"
#include "Velorin/Design/Paint/Symbols.h"
#include "Velorin/Design/Theme.h"
#include "Velorin/Packs/Art/PackArtLayout.h"
#include "Velorin/Packs/SymbolView.h"

namespace velorin {

namespace {

QFont fieldFont() { return Fonts::system(SearchField::fontPoints, QFont::Medium); }

// Seconds since 1 January 2001, the reference date the rainbow's phase counts from.
double secondsSinceReference() {
    static const qint64 reference = QDateTime(QDate(2001, 1, 1), QTime(0, 0), Qt::UTC).toMSecsSinceEpoch();
    return double(QDateTime::currentMSecsSinceEpoch() - reference) / 1000.0;
}

}  // namespace

// The display observer re-themes the line edit and repaints whenever it calls back.
SearchField::SearchField(QWidget* parent)
    : QWidget(parent), display_([this] {
          themeTextField(edit_, this);
          update();
      }) {
    setObjectName("packsSearch");
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(12, 8, 12, 8);
    row->setSpacing(6);
    glass_ = new SymbolView("magnifyingglass", fontPoints, Theme::inkMuted, 16, this);
    row->addWidget(glass_);
    edit_ = new QLineEdit(this);
    edit_->setObjectName("packsSearch.field");
    edit_->setFrame(false);
    edit_->setFont(fieldFont());
    edit_->setPlaceholderText("Search packs or apps");
    edit_->setAttribute(Qt::WA_TranslucentBackground);
    themeTextField(edit_, this);
    // A transparent edit lets the painted glass and wash show through behind the text.
    edit_->setStyleSheet("QLineEdit { background: transparent; }");
    row->addWidget(edit_, 1);
    clear_ = new SymbolButton("xmark.circle.fill", fontPoints, 16, this);
    clear_->setObjectName("packsSearch.clear");
    // Without focus, clicking the clear button leaves the caret in the text.
    clear_->setFocusPolicy(Qt::NoFocus);
    clear_->hide();
    // Clearing goes through setText, so edited still hides the button and emits textChanged.
    connect(clear_, &QAbstractButton::clicked, this, [this] { setText({}); });
    row->addWidget(clear_);
    // The anchor is only a position for the splash: it ignores the mouse, and placeSplash moves it
    // after the text.
    splashAnchor_ = new QWidget(this);
    splashAnchor_->setAttribute(Qt::WA_TransparentForMouseEvents);
    splashAnchor_->resize(6, 14);
    splash_ = std::make_unique<PixelSplash>(splashAnchor_);
    // The splash starts at typed_'s count of 0; edited then passes only higher counts.
    splash_->update(0, false, true);
    connect(edit_, &QLineEdit::textChanged, this, &SearchField::edited);
}

SearchField::~SearchField() {
    // The listener is removed first, so the clock cannot call frame on a widget being destroyed.
    stopFrames();
    splash_.reset();
}

QString SearchField::text() const { return edit_->text(); }
void SearchField::setText(const QString& text) { edit_->setText(text); }
QAbstractButton* SearchField::clearButton() const { return clear_; }

// For example, 10 seconds gives fmod(10, 4) = 2, so the phase is 0.5.
double SearchField::phase(double seconds) { return std::fmod(seconds, travelSeconds) / travelSeconds; }

double SearchField::splashX() const {
    const double w = QFontMetricsF(fieldFont()).horizontalAdvance(edit_->text());
    // For example, 100 points of text puts the anchor at 131; 800 points is capped at 600 and
    // gives 631.
    return std::min(w, splashReach) + splashOffset;
}

void SearchField::placeSplash() {
    // Centred vertically: a 36-point field and the 14-point anchor give y = 11.
    splashAnchor_->move(int(std::lround(splashX())), (height() - splashAnchor_->height()) / 2);
}

void SearchField::edited(const QString& text) {
    // Only a longer text counts as growth, so deleting, or replacing the text with one of the same
    // length, fires no splash.
    const bool grew = text.size() > last_.size();
    const bool emptiness = text.isEmpty() != last_.isEmpty();
    if (emptiness) {
        // washFrom_ is read before last_ changes, so a fade reversed midway starts from the
        // opacity shown now.
        washFrom_ = washNow();
        // A start of -1 under instant motion makes washNow return the target at once.
        washStart_ = Motion::instant() ? -1 : (clock_ ? clock_->now() : FrameClock::current().now());
    }
    last_ = text;
    clear_->setVisible(!text.isEmpty());
    placeSplash();
    if (grew) {
        ++typed_;
        splash_->update(typed_, false, true);
    }
    update();
    emit textChanged(text);
}

double SearchField::washNow() const {
    // The target follows last_, so it is 0 while the field is empty.
    const double target = last_.isEmpty() ? 0 : washOpacity;
    if (washStart_ < 0) return target;
    const double now = clock_ ? clock_->now() : FrameClock::current().now();
    const double fraction = (now - washStart_) / washSeconds;
    if (fraction >= 1) return target;
    // The fade eases from washFrom_ toward the target over washSeconds, then holds the target.
    return washFrom_ + (target - washFrom_) * PackArtLayout::easeInOut(fraction);
}

QSize SearchField::sizeHint() const {
    const QFontMetricsF m(fieldFont());
    // The height is the taller of the font and the 16-point symbols, plus the 8-point top and
    // bottom margins.
    return QSize(320, int(std::ceil(std::max(m.height(), 16.0) + 16)));
}

void SearchField::startFrames() {
    // Calling it again while a listener is held does nothing.
    if (clock_) return;
    clock_ = &FrameClock::current();
    token_ = clock_->addListener([this](double now) { frame(now); });
}

void SearchField::stopFrames() {
    if (!clock_) return;
    clock_->removeListener(token_);
    clock_ = nullptr;
}

void SearchField::frame(double now) {
    // The rainbow moves at 30 frames a second at most.
    if (lastFrame_ >= 0 && now - lastFrame_ < 1.0 / framesPerSecond - 1e-6) return;
    lastFrame_ = now;
    update();
}

void SearchField::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    themeTextField(edit_, this);  // the appearance may have been forced on a parent since
    // Under Reduce Motion no listener is added, so the rainbow only moves when something else
    // repaints.
    if (!Display::reduceMotion()) startFrames();
}

// Escape clears a search first, as desktop search fields do; on an empty
// field it goes on to the window.
void SearchField::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape && !edit_->text().isEmpty()) {
        edit_->clear();
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

void SearchField::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    stopFrames();
}

void SearchField::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // A new height changes the anchor's vertical centre.
    placeSplash();
}

void SearchField::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const ColorEnvironment env = colorEnvironmentFor(this);
    const QRectF r(rect());
    paintRainbowGlass(painter, r, false, true, env);

    const QPainterPath capsule = continuousCapsule(r);
    painter.save();
    painter.setClipPath(capsule);
    // The phase comes from wall time, not from when the field was shown.
    const double p = phase(secondsSinceReference());
    const double w = r.width();
    // Two copies of a gradient twice the field's width, slid left by the phase,
    // so the ends meet without a seam.
    QLinearGradient gradient(QPointF(-w * p, 0), QPointF(-w * p + 2 * w, 0));
    const auto& colors = Rainbow::colors;
    const int n = int(colors.size());
    // The stop at 1.0 repeats the first colour so the repeated copies meet without a seam; six
    // colours give stops at 0, 1/6, … 1.
    for (int i = 0; i <= n; ++i) gradient.setColorAt(double(i) / n, colors[std::size_t(i % n)].toQColor());
    gradient.setSpread(QGradient::RepeatSpread);
    const double wash = washNow();
    if (wash > 0) {
        painter.setOpacity(wash);
        painter.fillRect(r, gradient);
        painter.setOpacity(1);
    }
    // The bottom band is always drawn at full opacity, with or without text.
    painter.fillRect(QRectF(0, r.height() - bandHeight, w, bandHeight), gradient);
    painter.restore();
}

}  // namespace velorin
