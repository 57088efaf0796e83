/*
 * Builds the General page: a slot for the input-access part, the Startup and Trackpad cards side
 * by side, and the Window card with the see-through slider. Engine observations drive three show
 * methods. showAccessibility rebuilds the slot when the trust flag changes, showTrackpad switches
 * between the pulsing and still dots and sets the status text, and showSeeThrough syncs the value,
 * slider and note from the stored preference and the current block. GeneralRules picks the texts
 * and parts; this file turns its answers into widgets.
 */
#include "Velorin/Settings/General/GeneralTab.h"

#include <QAbstractButton>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QTimer>
#include <QVBoxLayout>

#include "Platform/Platform.h"
#include "Support/Places.h"
#include "Velorin/App/AppModel.h"
#include "Velorin/App/InputAccess.h"
#include "Velorin/App/PermissionBanner.h"
#include "Velorin/Design/Controls/FocusRing.h"
#include "Velorin/Design/Controls/LiquidSlider.h"
#include "Velorin/Design/Controls/LiquidToggle.h"
#include "Velorin/Design/Controls/PillButton.h"
#include "Velorin/Design/Controls/PulseDot.h"
#include "Velorin/Design/Controls/TabHeader.h"
#include "Velorin/Design/Controls/TabOrder.h"
#include "Velorin/Design/Controls/ThemedText.h"
#include "Velorin/Design/Feedback.h"
#include "Velorin/Design/Paint/Fonts.h"
#include "Velorin/Design/Paint/Symbols.h"
#include "Velorin/Design/Theme.h"
#include "Velorin/Settings/General/GeneralRules.h"
#include "Velorin/Settings/SeeThroughPreference.h"
#include "Velorin/Settings/SettingsCard.h"
#include "Velorin/Settings/TabPage.h"
#include "Velorin/Settings/ValueText.h"
#include "Velorin/Settings/WindowLayers.h"

namespace velorin {

namespace {

// A disclosure's label with its chevron; a click opens or closes what it names.
class DisclosureButton : public QAbstractButton {
public:
    DisclosureButton(const QString& text, QWidget* parent) : QAbstractButton(parent) {
        setText(text);
        setCheckable(true);
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::StrongFocus);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }
    // Wide enough for the chevron, the gap and the whole text plus 2 pixels. Tall enough for the
    // taller of text and chevron, plus 2.
    QSize sizeHint() const override {
        const QFontMetricsF metrics(font());
        return QSize(int(std::ceil(chevron + gap + metrics.horizontalAdvance(text()))) + 2,
                     int(std::ceil(std::max(metrics.height(), chevron))) + 2);
    }
    // The minimum width of 120 lets the button shrink below its text; paintEvent then elides the
    // text to fit.
    QSize minimumSizeHint() const override { return QSize(120, sizeHint().height()); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const ColorEnvironment environment = colorEnvironmentFor(this);
        const QColor ink = Theme::ink.resolve(environment);
        const QRectF mark(0, (height() - chevron) / 2, chevron, chevron);
        // Open, the chevron turns to point down.
        painter.save();
        painter.translate(mark.center());
        if (isChecked()) painter.rotate(90);
        painter.translate(-mark.center());
        Symbols::draw(painter, mark, "chevron.right", Theme::inkMuted.resolve(environment), chevron);
        painter.restore();
        painter.setFont(font());
        painter.setPen(ink);
        const QRectF textRect = QRectF(rect()).adjusted(chevron + gap, 0, 0, 0);
        // The text starts after the chevron and gap and is elided on the right to the width left.
        painter.drawText(textRect, Qt::AlignVCenter | Qt::AlignLeft,
                         QFontMetricsF(font()).elidedText(text(), Qt::ElideRight, textRect.width()));
        if (focusRing_.shows()) {
            QPen focus(Theme::honey.resolve(environment), 1.5);
            painter.setPen(focus);
            painter.setBrush(Qt::NoBrush);
            // Inset by 1 pixel so the 1.5-wide pen stays inside the button.
            painter.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 4, 4);
        }
    }

private:
    static constexpr double chevron = 12;
    static constexpr double gap = 6;
    FocusRing focusRing_{this};
};

// The still 7-point dot of a stopped trackpad.
class StillDot : public QWidget {
public:
    explicit StillDot(QWidget* parent) : QWidget(parent) { setFixedSize(7, 7); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(Theme::warning.resolve(colorEnvironmentFor(this)));
        painter.drawEllipse(QRectF(rect()));
    }
};

// The reset command on a cream rounded rectangle, selectable.
class CommandBox : public QWidget {
public:
    CommandBox(const QString& command, QWidget* parent) : QWidget(parent) {
        auto* layout = new QHBoxLayout(this);
        layout->setContentsMargins(10, 6, 10, 6);
        label_ = new QLabel(command, this);
        label_->setObjectName("general.command");
        QFont mono = QFontDatabase::systemFont(QFontDatabase::FixedFont);
        mono.setPixelSize(12);
        label_->setFont(mono);
        // Selectable by mouse and keyboard, so the command can also be copied by hand beside the
        // Copy button.
        label_->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
        layout->addWidget(label_);
        recolor();
    }
    void recolor() {
        QPalette palette = label_->palette();
        // The label's text colour lives in its palette, so a theme change needs a new palette, not
        // only a repaint.
        palette.setColor(QPalette::WindowText, Theme::ink.resolve(colorEnvironmentFor(this)));
        label_->setPalette(palette);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        recolorIfNeeded();
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath shape;
        shape.addRoundedRect(QRectF(rect()), 8, 8);
        painter.fillPath(shape, Theme::cream.resolve(colorEnvironmentFor(this)));
    }

private:
    void recolorIfNeeded() {
        const QColor ink = Theme::ink.resolve(colorEnvironmentFor(this));
        // Each paint of the box compares the label's colour with the current ink, so a theme
        // change reaches the label at the next paint.
        if (label_->palette().color(QPalette::WindowText) != ink) {
            // Later: setting a palette while painting would paint again at once.
            QTimer::singleShot(0, this, [this] { recolor(); });
        }
    }
    QLabel* label_ = nullptr;
};

}  // namespace

GeneralTab::GeneralTab(AppModel& model, QWidget* parent)
    : QWidget(parent), model_(model), display_([this] { showSeeThrough(); }) {
    setObjectName("generalTab");
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* page = new TabPage(this);
    outer->addWidget(page);
    QWidget* host = page->widget();

    page->add(new TabHeader("General", "Permissions, startup and what Velorin is doing right now.", host));

    auto* accessibility = new QWidget(host);
    // accessibility_ is the slot that showAccessibility empties and refills. TabPage::spacing
    // gives its parts the same gaps as the rest of the page.
    accessibility_ = new QVBoxLayout(accessibility);
    accessibility_->setContentsMargins(0, 0, 0, 0);
    accessibility_->setSpacing(TabPage::spacing);
    page->add(accessibility);

    // Startup and Trackpad, side by side, aligned to their tops.
    auto* pair = new QHBoxLayout;
    pair->setSpacing(14);
    auto* startup = new SettingsCard("Startup", "power", host);
    launch_ = new LiquidToggle("Launch Velorin at login", model_.launchAtLogin(), startup);
    launch_->setObjectName("general.launchAtLogin");
    launch_->label()->setFont(Fonts::system(13, QFont::Medium));
    startup->body()->addWidget(launch_);
    connect(launch_, &LiquidToggle::clicked, this, [this](bool on) {
        // If the system does not take the change, the re-read below sets the toggle back.
        model_.setLaunchAtLogin(on);
        // The toggle shows the system's answer, read again once the click is over.
        QTimer::singleShot(0, this, [this] { launch_->setOn(model_.launchAtLogin()); });
    });
    pair->addWidget(startup, 1, Qt::AlignTop);

    auto* trackpad = new SettingsCard("Trackpad", "rectangle.and.hand.point.up.left.fill", host);
    auto* statusRow = new QHBoxLayout;
    statusRow->setSpacing(8);
    pulse_ = new PulseDot(Theme::success, trackpad);
    // Both dots sit in the row; showTrackpad shows exactly one of them.
    stoppedDot_ = new StillDot(trackpad);
    status_ = new ThemedText("", Fonts::system(13, QFont::DemiBold), Theme::success, trackpad);
    status_->setObjectName("general.trackpadStatus");
    statusRow->addWidget(pulse_, 0, Qt::AlignVCenter);
    statusRow->addWidget(stoppedDot_, 0, Qt::AlignVCenter);
    statusRow->addWidget(status_, 1, Qt::AlignVCenter);
    trackpad->body()->addLayout(statusRow);
    pair->addWidget(trackpad, 1, Qt::AlignTop);
    page->add(pair);

    // The window's see-through strength.
    auto* window = new SettingsCard("Window", "macwindow", host);
    window->body()->setSpacing(8);
    auto* valueRow = new QHBoxLayout;
    valueRow->addWidget(new ThemedText("See-through window", Fonts::system(13, QFont::Medium), Theme::ink, window));
    valueRow->addStretch(1);
    // The desktop's system faces draw digits of equal width (Qt 6.4 has no font features).
    QFont digits = Fonts::system(12, QFont::DemiBold);
    value_ = new ThemedText("", digits, Theme::inkMuted, window);
    value_->setObjectName("general.seeThroughValue");
    valueRow->addWidget(value_);
    window->body()->addLayout(valueRow);
    slider_ = new LiquidSlider(
        0, 0, SeeThrough::maximum, [](double v) { return QString::fromStdString(ValueText::seeThrough(v)); }, window);
    slider_->setObjectName("general.seeThrough");
    slider_->setFixedHeight(26);
    window->body()->addWidget(slider_);
    note_ = new ThemedText("", Fonts::system(11.5), Theme::inkMuted, window);
    note_->setObjectName("general.seeThroughNote");
    note_->setWrapping(true);
    window->body()->addWidget(note_);
    page->add(window);
    page->finish();

    seeThrough_ = new SeeThroughPreference(this);
    connect(seeThrough_, &SeeThroughPreference::changed, this, [this] { showSeeThrough(); });
    connect(slider_, &LiquidSlider::valueChanged, this, [this](double v) {
        // Only a value that differs from the stored one is written. showSeeThrough also sets the
        // slider with its signals blocked, so a stored change does not echo back.
        if (v != seeThrough_->stored()) seeThrough_->set(v);
    });

    Engine& engine = model_.engine();
    // Queued: the change may come from a click inside the part it replaces.
    observations_.add(engine.accessibilityTrusted(),
                      [this](const bool&) { QTimer::singleShot(0, this, [this] { showAccessibility(); }); });
    // A change to either the run state or the start error refreshes the trackpad card.
    observations_.add(engine.isRunning(), [this](const bool&) { showTrackpad(); });
    observations_.add(engine.startError(), [this](const std::optional<std::string>&) { showTrackpad(); });
    // The three show calls fill the tab once, before any observation fires.
    showAccessibility();
    showTrackpad();
    showSeeThrough();
}

GeneralTab::~GeneralTab() { observations_.clear(); }

void GeneralTab::showAccessibility() {
    const bool trusted = model_.engine().accessibilityTrusted().get();
    // Rebuilds only when the flag differs from the one last shown, so a repeated notification
    // keeps the current widgets and any open disclosure.
    if (shownTrust_ == trusted) return;
    shownTrust_ = trusted;
    // takeAt(0) empties the slot until it returns null. Widgets are hidden now and freed later;
    // each layout item is deleted at once.
    while (QLayoutItem* item = accessibility_->takeAt(0)) {
        if (QWidget* w = item->widget()) {
            w->hide();
            w->deleteLater();
        }
        delete item;
    }
    QWidget* parent = accessibility_->parentWidget();
    switch (GeneralRules::accessibilityPart(trusted)) {
        case GeneralRules::AccessibilityPart::granted:
            accessibility_->addWidget(grantedCard());
            break;
        case GeneralRules::AccessibilityPart::missing:
            // When untrusted, the permission banner sits above the help card.
            accessibility_->addWidget(new PermissionBanner(model_, parent));
            accessibility_->addWidget(helpCard());
            break;
    }
    // The part made now still comes first for Tab, as it is drawn first.
    tabInLayoutOrder(this);
}

QWidget* GeneralTab::grantedCard() {
    auto* card = new SettingsCard("Input access", "checkmark.shield.fill", accessibility_->parentWidget());
    card->setObjectName("general.granted");
    auto* line = new ThemedText("Granted. Keystrokes, media keys and the touchpad work.",
                                Fonts::system(13, QFont::Medium), Theme::success, card);
    line->setSymbol("checkmark.circle.fill");
    line->setWrapping(true);
    card->body()->addWidget(line);
    return card;
}

void GeneralTab::addCommand(QVBoxLayout* column, QWidget* parent, const QString& command, const char* copyName) {
    auto* commandRow = new QHBoxLayout;
    commandRow->setSpacing(8);
    commandRow->addWidget(new CommandBox(command, parent));
    auto* copy = new PillButton("Copy", false, parent);
    copy->setObjectName(copyName);
    commandRow->addWidget(copy);
    commandRow->addStretch(1);
    column->addLayout(commandRow);
    // command is captured by value. A click plays the alignment haptic, then replaces the
    // pasteboard's contents with the command.
    connect(copy, &QAbstractButton::clicked, this, [command] {
        playHaptic(HapticPattern::alignment);
        Pasteboard& pasteboard = platform::current().pasteboard();
        pasteboard.clearContents();
        pasteboard.setString(command.toStdString());
    });
}

QWidget* GeneralTab::helpCard() {
    auto* card = new SettingsCard("Still not working?", "questionmark.circle.fill", accessibility_->parentWidget());
    card->setObjectName("general.stillNotWorking");

    // Which access is missing, why, and the commands that give it.
    const InputAccessFacts facts = currentInputAccessFacts();
    // Each missing access reason gets one block: its title, why, a command row with Copy for each
    // command, and the after note.
    for (const InputAccessReason reason : missingAccess(facts)) {
        const InputAccessSteps steps = inputAccessSteps(reason, facts);
        auto* column = new QVBoxLayout;
        column->setSpacing(6);
        auto* title =
            new ThemedText(QString::fromStdString(steps.title), Fonts::system(13, QFont::DemiBold), Theme::ink, card);
        title->setObjectName("general.reason");
        column->addWidget(title);
        auto* why = new ThemedText(
            QString::fromStdString(steps.why + " Run this in " + places::name(places::Place::terminal) + ":"),
            Fonts::system(12), Theme::inkMuted, card);
        why->setWrapping(true);
        column->addWidget(why);
        for (const auto& command : steps.commands)
            addCommand(column, card, QString::fromStdString(command), "general.stepCopy");
        auto* after = new ThemedText(QString::fromStdString(steps.after), Fonts::system(12, QFont::Medium),
                                     steps.logOut ? Theme::warning : Theme::inkMuted, card);
        after->setObjectName("general.after");
        after->setWrapping(true);
        column->addWidget(after);
        card->body()->addLayout(column);
    }

    auto* disclosure = new DisclosureButton("The rule is in place but keystrokes still don't work", card);
    disclosure->setObjectName("general.disclosure");
    disclosure->setFont(Fonts::system(12.5, QFont::Medium));
    // The disclosure sits 6 points above what it opens.
    auto* group = new QVBoxLayout;
    group->setSpacing(6);
    group->addWidget(disclosure);
    // group goes into the card now and receives the details below the disclosure further down.
    card->body()->addLayout(group);

    auto* details = new QWidget(card);
    details->setObjectName("general.disclosureDetails");
    auto* column = new QVBoxLayout(details);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    auto* explain = new ThemedText(
        QString::fromStdString("udev gives access when a device appears, so a device that was already there keeps "
                               "its old owner. Apply the rule again by running this in " +
                               places::name(places::Place::terminal) + ", then click Request Access again:"),
        Fonts::system(12), Theme::inkMuted, details);
    explain->setWrapping(true);
    column->addWidget(explain);
    addCommand(column, details, QString::fromStdString(GeneralRules::reapplyCommand()), "general.copy");
    details->hide();  // closed each time the tab is shown
    group->addWidget(details);
    // toggled follows the button's checked state; both start closed, so the details show only
    // while it is checked.
    connect(disclosure, &QAbstractButton::toggled, details, &QWidget::setVisible);
    return card;
}

void GeneralTab::showTrackpad() {
    const Engine& engine = model_.engine();
    // Reads both observed values at once, so whichever one changed, the card shows their combined
    // state.
    const auto status = GeneralRules::trackpadStatus(engine.isRunning().get(), engine.startError().get());
    pulse_->setVisible(status.listening);
    stoppedDot_->setVisible(!status.listening);
    status_->setText(QString::fromStdString(status.text));
    // The text colour follows the same listening flag as the dots.
    status_->setColor(status.listening ? Theme::success : Theme::warning);
}

void GeneralTab::showSeeThrough() {
    // Before the preference object exists, stored reads 0.
    const double stored = seeThrough_ ? seeThrough_->stored() : 0;
    const SeeThroughBlock block = SeeThroughPreference::block(this);
    if (value_) value_->setText(QString::fromStdString(ValueText::seeThrough(stored)));
    if (slider_) {
        // The blocker stops setValue from emitting valueChanged, which would otherwise write the
        // value back to the preference.
        const QSignalBlocker quiet(slider_);
        // The slider gets the sanitized value, while the label above shows the stored value
        // through ValueText.
        slider_->setValue(SeeThrough::sanitized(stored));
        // The slider takes input only when nothing blocks see-through; otherwise the note says why
        // it is off.
        slider_->setEnabled(block == SeeThroughBlock::none);
    }
    if (note_) note_->setText(QString::fromStdString(GeneralRules::seeThroughNote(block)));
}

}  // namespace velorin
