/*
 * Holds three widgets that show and edit one shortcut. `GestureChip` is a button drawn as the
 * gesture on a pack-tinted capsule with a symbol disc, or as a dashed "Add gesture" outline. Its
 * width is at least `minimumWidth` and at least the card's column width. `ShortcutRow` lays out
 * chip, app badge, eliding `Title`, keys, clash mark and globe, and `refresh()` derives all of
 * them from the binding, pack and flags. A chip click runs `choose()`, which presents a
 * `ShortcutPopover` through `SheetHost`. Confirm or remove is turned by `ShortcutRowRules` into a
 * changed binding. `finish()` closes the popover first and then emits it; `binding_` itself
 * changes only through `set()`.
 */
#include "Velorin/Packs/Card/ShortcutRow.h"

// Before any Qt header: Qt defines "slots" as a keyword.
#include "Velorin/Design/QtText.h"
#include "Velorin/Packs/Card/PackCardRules.h"

#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

#include <cmath>

#include "Actions/KeyNames.h"
#include "Velorin/App/AppLookups.h"
#include "Velorin/App/DisplayNames.h"
#include "Velorin/Design/Controls/PillButton.h"
#include "Velorin/Design/Controls/ThemedText.h"
#include "Velorin/Design/PackVisuals/AppBadge.h"
#include "Velorin/Design/PackVisuals/PackStyle.h"
#include "Velorin/Design/Paint/ContinuousShape.h"
#include "Velorin/Design/Paint/Fonts.h"
#include "Velorin/Design/Paint/Symbols.h"
#include "Velorin/Design/Theme.h"
#include "Velorin/Editor/GesturePicker.h"
#include "Velorin/Packs/Card/Keycap.h"
#include "Velorin/Packs/SymbolView.h"

namespace velorin {

namespace {

// The chip's measures, in points.
constexpr double chipDisc = 20;
// The gap separates the disc or plus from the label, the trailing space pads after the label, and
// the "add" values pad the dashed chip.
constexpr double chipGap = 5;
constexpr double chipTrailing = 7;
constexpr double addHorizontal = 8;
constexpr double addVertical = 3;
constexpr double textPoints = 11.5;

// One font for measuring and painting, so the size hints match the drawn text.
QFont chipFont() { return Fonts::system(textPoints, QFont::Medium); }

}  // namespace

// ---- GestureChip

GestureChip::GestureChip(QWidget* parent) : QAbstractButton(parent), display_([this] { update(); }) {
    setObjectName(QStringLiteral("shortcutRow.chip"));
    // Fixed, so the chip takes exactly `sizeHint()`, which already includes the column width.
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setCursor(Qt::PointingHandCursor);
}

void GestureChip::setGesture(std::optional<Gesture> gesture, const Pack& pack) {
    const PackIdentity identity = PackStyle::identity(pack);
    // The pack is compared by its style identity, so a pack change that leaves the identity alone
    // does not relayout or repaint.
    if (gesture == gesture_ && identity == pack_) return;
    gesture_ = std::move(gesture);
    pack_ = identity;
    // The accessible name follows the label: the gesture's display name or "Add gesture".
    setAccessibleName(label());
    updateGeometry();
    update();
}

QString GestureChip::label() const { return gesture_ ? qt(displayName(*gesture_)) : QStringLiteral("Add gesture"); }

void GestureChip::setColumnWidth(int width) {
    // An unchanged width causes no relayout.
    if (width == columnWidth_) return;
    columnWidth_ = width;
    updateGeometry();
}

QSize GestureChip::sizeHint() const {
    const QFontMetricsF m(chipFont());
    // With a gesture, the height is the larger of the disc and the text. The dashed chip adds
    // `addVertical` above and below the text, so a 14-point text height gives 20 in both cases.
    const double h = gesture_ ? std::max(chipDisc, m.height()) : 2 * addVertical + m.height();
    // Taking the column width makes every chip of a card as wide as the widest one.
    return QSize(std::max(naturalWidth(), columnWidth_), int(std::ceil(h)));
}

int GestureChip::naturalWidth() const {
    const QFontMetricsF m(chipFont());
    // The 9 is the plus symbol's width, the same as the plus rectangle in `paintEvent`. A gesture
    // label 80 wide gives 20 + 5 + 80 + 7 = 112, which is raised to `minimumWidth`.
    const double w = gesture_ ? chipDisc + chipGap + m.horizontalAdvance(label()) + chipTrailing
                              : 2 * addHorizontal + 9 + chipGap + m.horizontalAdvance(label());
    return std::max(minimumWidth, int(std::ceil(w)));
}

void GestureChip::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    const ColorEnvironment env = colorEnvironmentFor(this);
    const QRectF r(rect());
    if (gesture_) {
        // The capsule is the pack's accent at 14% opacity.
        painter.fillPath(continuousCapsule(r), PackStyle::accent(pack_).opacity(0.14).resolve(env));
        // The disc sits at the left edge, centred vertically.
        const QRectF disc(0, (r.height() - chipDisc) / 2, chipDisc, chipDisc);
        painter.setPen(Qt::NoPen);
        painter.setBrush(brush(PackStyle::switchFill(pack_), disc, env));
        painter.drawEllipse(disc);
        Symbols::draw(painter, disc, symbol(*gesture_), PackStyle::onFill(pack_).resolve(env), 10);
        painter.setFont(chipFont());
        painter.setPen(Theme::ink.resolve(env));
        const double x = chipDisc + chipGap;
        painter.drawText(QRectF(x, 0, r.width() - x, r.height()), Qt::AlignVCenter | Qt::AlignLeft, label());
        paintFocusRing(painter, env);
        // Returns so the dashed branch below is not drawn as well.
        return;
    }
    const QColor muted = Theme::inkMuted.resolve(env);
    QPen dash(Theme::inkMuted.opacity(0.4).resolve(env), 1);
    dash.setDashPattern({3, 3});
    painter.setPen(dash);
    painter.setBrush(Qt::NoBrush);
    // A half-pixel inset puts the 1-pixel dashed line on pixel centres, so it is not cut off at
    // the widget's edge.
    painter.drawPath(continuousCapsule(r.adjusted(0.5, 0.5, -0.5, -0.5)));
    // A 9-wide column for the plus after the leading padding, matching `naturalWidth()`.
    const QRectF plus(addHorizontal, 0, 9, r.height());
    Symbols::draw(painter, plus, "plus", muted, 9);
    painter.setFont(chipFont());
    painter.setPen(muted);
    const double x = plus.right() + chipGap;
    painter.drawText(QRectF(x, 0, r.width() - x, r.height()), Qt::AlignVCenter | Qt::AlignLeft, label());
    paintFocusRing(painter, env);
}

void GestureChip::paintFocusRing(QPainter& painter, const ColorEnvironment& env) const {
    // The ring is drawn last, over the content, only while `FocusRing` says it shows.
    if (!focusRing_.shows()) return;
    painter.setPen(QPen(Theme::honey.resolve(env), 2));
    painter.setBrush(Qt::NoBrush);
    // A 1-pixel inset keeps the 2-pixel pen inside the widget.
    painter.drawPath(continuousCapsule(QRectF(rect()).adjusted(1, 1, -1, -1)));
}

// ---- ShortcutPopover

ShortcutPopover::ShortcutPopover(const Binding& binding, const Gesture& draft, QWidget* parent)
    : SheetSurface(16, 12, parent), draft_(draft) {
    setObjectName(QStringLiteral("shortcutPopover"));
    auto* title =
        new ThemedText(qt(ShortcutRowRules::title(binding)), Fonts::rounded(15, QFont::Bold), Theme::ink, this);
    title->setObjectName(QStringLiteral("shortcutPopover.title"));
    column()->addWidget(title);

    picker_ = new GesturePicker(this);
    // The picker opens on the draft the row passes in.
    picker_->setGesture(draft_);
    // A pick only updates `draft_`; nothing leaves the popover until a button is pressed.
    connect(picker_, &GesturePicker::gesturePicked, this, [this](const Gesture& g) { draft_ = g; });
    column()->addWidget(picker_, 0, Qt::AlignLeft);

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(8);
    // Remove is offered only when the rules allow it, so `remove_` may stay null.
    if (ShortcutRowRules::offersRemove(binding)) {
        remove_ = new PillButton(QStringLiteral("Remove gesture"), false, this);
        remove_->setObjectName(QStringLiteral("shortcutPopover.remove"));
        connect(remove_, &QAbstractButton::clicked, this, [this] { emit removeRequested(); });
        buttons->addWidget(remove_);
    }
    // The stretch pushes the confirm button to the right, with remove, if present, on the left.
    buttons->addStretch(1);
    confirm_ = new PillButton(qt(ShortcutRowRules::confirmTitle(binding)), true, this);
    confirm_->setObjectName(QStringLiteral("shortcutPopover.confirm"));
    // Confirm emits the draft as it stands after the last pick.
    connect(confirm_, &QAbstractButton::clicked, this, [this] { emit confirmed(draft_); });
    buttons->addWidget(confirm_);
    column()->addLayout(buttons);
    // Takes focus from both Tab and click.
    setFocusPolicy(Qt::StrongFocus);
}

SheetKeys ShortcutPopover::keys() const {
    // The button is held by `QPointer`, so the key callback does nothing once the button is gone.
    // The cancel action is left empty for the presenter to fill.
    return {{}, [confirm = QPointer<PillButton>(confirm_)] {
                if (confirm) confirm->click();
            }};
}

// A fixed width of `width`, with the height the sheet's own hint gives for that content.
QSize ShortcutPopover::sizeHint() const { return QSize(width, SheetSurface::sizeHint().height()); }

// ---- ShortcutRow

// The title on one line, cut short at its end when there is no room.
class ShortcutRow::Title : public QWidget {
public:
    // The title widget repaints through its display observer.
    explicit Title(QWidget* parent) : QWidget(parent), display_([this] { update(); }) {
        setObjectName(QStringLiteral("shortcutRow.title"));
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    }
    void set(const QString& text, bool on) {
        // An unchanged text and state return early, with no relayout.
        if (text == text_ && on == on_) return;
        text_ = text;
        on_ = on;
        // A new text or weight may fit differently, so the tooltip is recomputed.
        setToolTip(isCut() ? text_ : QString());
        updateGeometry();
        update();
    }
    const QString& text() const { return text_; }
    bool isOn() const { return on_; }
    // The weight marks an on shortcut, and the size hint changes with it.
    QFont font() const { return Fonts::system(12, on_ ? QFont::DemiBold : QFont::Normal); }
    QSize sizeHint() const override {
        const QFontMetricsF m(font());
        return QSize(int(std::ceil(m.horizontalAdvance(text_))), int(std::ceil(m.height())));
    }
    // A minimum of 20 wide lets the layout shrink the title, which then elides instead of pushing
    // the row wider.
    QSize minimumSizeHint() const override { return QSize(20, sizeHint().height()); }
    // The title is cut when the full text's advance exceeds the current width.
    bool isCut() const { return QFontMetricsF(font()).horizontalAdvance(text_) > width(); }

protected:
    void resizeEvent(QResizeEvent* event) override {
        QWidget::resizeEvent(event);
        // A width change can change whether the text is cut.
        setToolTip(isCut() ? text_ : QString());
    }
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::TextAntialiasing);
        painter.setFont(font());
        painter.setPen((on_ ? Theme::ink : Theme::inkMuted).resolve(colorEnvironmentFor(this)));
        // The text is elided with an ellipsis at its end to fit the current width.
        const QString shown = QFontMetricsF(font()).elidedText(text_, Qt::ElideRight, width());
        painter.drawText(QRectF(rect()), Qt::AlignVCenter | Qt::AlignLeft, shown);
    }

private:
    QString text_;
    bool on_ = true;
    DisplayObserver display_;
};

// Uses the app's shared icon lookup.
ShortcutRow::ShortcutRow(Binding binding, Pack pack, bool clashes, bool editable, QWidget* parent)
    : ShortcutRow(std::move(binding), std::move(pack), clashes, editable, appLookup(), parent) {}

ShortcutRow::ShortcutRow(Binding binding, Pack pack, bool clashes, bool editable, AppLookup lookup, QWidget* parent)
    : QWidget(parent),
      binding_(std::move(binding)),
      pack_(std::move(pack)),
      clashes_(clashes),
      editable_(editable),
      lookup_(std::move(lookup)),
      draft_(ShortcutRowRules::initialDraft()) {
    setObjectName(QStringLiteral("shortcutRow"));
    setAttribute(Qt::WA_TranslucentBackground);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);

    chip_ = new GestureChip(this);
    // Clicks go to `choose()`, which also checks that the row is editable.
    connect(chip_, &QAbstractButton::clicked, this, &ShortcutRow::choose);
    row->addWidget(chip_, 0, Qt::AlignVCenter);

    // Starts with an empty bundle ID; `refresh()` sets it only for open-app actions.
    app_ = new AppBadge(lookup_, std::string(), 16, this);
    app_->setObjectName(QStringLiteral("shortcutRow.app"));
    row->addWidget(app_, 0, Qt::AlignVCenter);

    title_ = new Title(this);
    row->addWidget(title_, 0, Qt::AlignVCenter);

    keys_ = new Keycap(this);
    keys_->setObjectName(QStringLiteral("shortcutRow.keys"));
    row->addWidget(keys_, 0, Qt::AlignVCenter);

    // The expanding spacer pushes the clash mark and the globe to the right edge.
    row->addSpacerItem(new QSpacerItem(4, 0, QSizePolicy::Expanding, QSizePolicy::Minimum));

    clash_ = new SymbolView("exclamationmark.triangle.fill", 11, Theme::warning, 14, this);
    clash_->setObjectName(QStringLiteral("shortcutRow.clash"));
    clash_->setToolTip(QStringLiteral("Another shortcut in this pack uses the same gesture; only the first one runs."));
    row->addWidget(clash_, 0, Qt::AlignVCenter);

    globe_ = new SymbolView("globe", 10, Theme::inkMuted, 20, this);
    globe_->setObjectName(QStringLiteral("shortcutRow.globe"));
    globe_->setToolTip(QStringLiteral("Works in every app"));
    row->addWidget(globe_, 0, Qt::AlignVCenter);

    // Fills every part from the stored state.
    refresh();
}

ShortcutRow::~ShortcutRow() {
    // A popover lives on the window's overlay, not inside the row.
    SheetHost::dismissShown(popover_);
}

// All four values are replaced before `refresh()`, which reads them together.
void ShortcutRow::set(Binding binding, Pack pack, bool clashes, bool editable) {
    binding_ = std::move(binding);
    pack_ = std::move(pack);
    clashes_ = clashes;
    editable_ = editable;
    refresh();
}

QString ShortcutRow::title() const { return title_->text(); }

QString ShortcutRow::titleToolTip() const { return title_->toolTip(); }

void ShortcutRow::refresh() {
    // A switched-off binding shows the "Add gesture" chip even though it still holds a gesture.
    chip_->setGesture(binding_.enabled ? std::optional<Gesture>(binding_.gesture) : std::nullopt, pack_);
    // A disabled chip sends no clicks, so a row that is not editable never opens the popover.
    chip_->setEnabled(editable_);
    const auto tip = ShortcutRowRules::chipTooltip(binding_, editable_);
    // The chip has no tooltip when the rules give none.
    chip_->setToolTip(tip ? qt(*tip) : QString());

    const auto* open = binding_.action.as<Action::OpenApp>();
    // Only open-app actions set the badge; every other action hides it.
    if (open) app_->setBundleID(open->bundleID);
    app_->setVisible(open != nullptr);

    title_->set(qt(ShortcutRowRules::title(binding_)), binding_.enabled);

    const auto* keys = binding_.action.as<Action::Keystroke>();
    // Keys are written for the binding's own apps or, when it lists none, for the pack's apps.
    if (keys) keys_->setText(qt(keyText(keys->combo, keyTarget(binding_.apps.empty() ? pack_.apps : binding_.apps))));
    keys_->setVisible(keys != nullptr);

    clash_->setVisible(clashes_);
    // The globe's disc is the pack accent at 18% opacity.
    globe_->setDisc(PackStyle::accent(&pack_).opacity(0.18));
    globe_->setVisible(ShortcutRowRules::showsGlobe(binding_, pack_));
}

void ShortcutRow::choose() {
    // A second click while a popover is open does nothing.
    if (!editable_ || popover_) return;
    // Each opening starts from the stored gesture; picks left unconfirmed last time are dropped.
    draft_ = binding_.gesture;
    // `made` owns the popover until `presentPopover` takes it; the raw pointer is used for the
    // connections first.
    auto made = std::make_unique<ShortcutPopover>(binding_, draft_);
    auto* popover = made.get();
    connect(popover, &ShortcutPopover::confirmed, this,
            [this](const Gesture& g) { finish(ShortcutRowRules::confirmed(binding_, g)); });
    connect(popover, &ShortcutPopover::removeRequested, this, [this] { finish(ShortcutRowRules::removed(binding_)); });
    popover->pointAt(chip_);
    SheetKeys keys = popover->keys();
    // The cancel key closes the popover without emitting anything.
    keys.cancel = [this] { dismiss(); };
    // `popover_` is a `QPointer`, so it turns null if the host deletes the popover.
    popover_ = SheetHost::over(this).presentPopover(std::move(made), chip_, std::move(keys));
}

void ShortcutRow::dismiss() { finish(std::nullopt); }

void ShortcutRow::finish(std::optional<Binding> changed) {
    if (popover_) {
        // `popover_` is cleared before `dismissShown`, so a `finish()` reached again during the
        // dismissal skips this block.
        QWidget* popover = popover_;
        popover_ = nullptr;
        SheetHost::dismissShown(popover);
    }
    // Last: the owner may rebuild the card from the stored list.
    if (changed) emit this->changed(*changed);
}

}  // namespace velorin
