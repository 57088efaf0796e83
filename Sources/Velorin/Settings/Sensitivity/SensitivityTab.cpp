/*
 * Builds the sensitivity tab: a page with the header, a card holding one row per table entry, and
 * the reset button, plus the preview to the right. Each row's slider reaches its configuration
 * field through a ValueBinding on the model. A slider step writes through that binding, moves the
 * focus and updates that row's text at once. Any change to the engine's configuration queues a
 * refresh, which copies the engine's values into every text, every slider not being dragged, and
 * the preview. Reset writes the defaults and rolls the texts.
 */
#include "Velorin/Settings/Sensitivity/SensitivityTab.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include "Velorin/App/AppModel.h"
#include "Velorin/Design/Controls/GlassCard.h"
#include "Velorin/Design/Controls/LiquidSlider.h"
#include "Velorin/Design/Controls/NumericText.h"
#include "Velorin/Design/Controls/PillButton.h"
#include "Velorin/Design/Controls/TabHeader.h"
#include "Velorin/Design/Controls/ThemedText.h"
#include "Velorin/Design/Feedback.h"
#include "Velorin/Design/Paint/Fonts.h"
#include "Velorin/Design/Theme.h"
#include "Velorin/Settings/Sensitivity/SensitivityPreview.h"
#include "Velorin/Settings/TabPage.h"

namespace velorin {

namespace {

// The getter reads the model's live configuration on each call. The setter copies the whole
// AppConfig, changes one field and sets the copy back. Both lambdas keep a reference to the model,
// so the model must outlive the binding.
template <typename T>
ValueBinding<T> fieldBinding(AppModel& model, T RecognizerConfig::*member) {
    return ValueBinding<T>{
        [&model, member] { return model.config().recognizer.*member; },
        [&model, member](T value) {
            AppConfig config = model.config();
            config.recognizer.*member = value;
            model.setConfig(std::move(config));
        },
    };
}

}  // namespace

ValueBinding<double> SensitivityTab::binding(AppModel& model, const SensitivityRow& row) {
    struct Make {
        AppModel& model;
        // Time fields are double members and bind directly.
        ValueBinding<double> operator()(double RecognizerConfig::*member) const { return fieldBinding(model, member); }
        ValueBinding<double> operator()(float RecognizerConfig::*member) const {
            // Distance fields are float members; widened lets the tab treat every row as a double.
            return widened(fieldBinding(model, member));
        }
    };
    return std::visit(Make{model}, row.field);
}

// Children are made before refresh() runs at the end, since refresh needs every row's slider and
// text as well as preview_.
SensitivityTab::SensitivityTab(AppModel& model, QWidget* parent) : QWidget(parent), model_(model) {
    setObjectName("sensitivityTab");
    auto* outer = new QHBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(18);
    outer->setAlignment(Qt::AlignTop);

    auto* page = new TabPage(this);
    QWidget* host = page->widget();
    page->add(new TabHeader(
        "Sensitivity",
        "How Velorin tells taps, holds and corners apart. The preview shows each setting as you drag it.", host));

    // The same padding and corner radius as a SettingsCard, but this card has no title.
    auto* card = new GlassCard(16, 20, ThemeColor::clear(), host);
    auto* content = new QWidget(card);
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(20);
    // makeRow fills rows_[i] as a side effect, in table order.
    for (std::size_t i = 0; i < rows_.size(); ++i) column->addWidget(makeRow(i, content));
    card->addContent(content);
    page->add(card);

    auto* resetRow = new QHBoxLayout;
    resetRow->addStretch(1);
    auto* reset = new PillButton("Reset to Defaults", false, host);
    reset->setSymbol("arrow.counterclockwise");
    reset->setTicks(false);  // the reset plays its own, once
    reset->setObjectName("sensitivity.reset");
    reset_ = reset;
    resetRow->addWidget(reset);
    page->add(resetRow);
    page->finish();
    outer->addWidget(page, 1);

    // The preview is a child of the tab, not of the page, so it stays beside the page and sits at
    // the top.
    preview_ = new SensitivityPreview(this);
    outer->addWidget(preview_, 0, Qt::AlignTop);

    connect(reset_, &QAbstractButton::clicked, this, [this] { resetToDefaults(); });
    // Fires on every change to the engine's configuration, including this tab's own writes and the
    // reset. The refresh is queued rather than run inside the notification.
    observations_.add(model_.engine().config(), [this](const AppConfig&) { scheduleRefresh(); });
    // Shows the engine's current values now, before any change arrives.
    refresh();
}

// Observers are dropped before the members and children are destroyed.
SensitivityTab::~SensitivityTab() { observations_.clear(); }

QWidget* SensitivityTab::makeRow(std::size_t index, QWidget* parent) {
    // The reference points into the static table, so the format lambda below may keep it for as
    // long as the slider lives.
    const SensitivityRow& setting = SensitivityRules::rows()[index];
    Row& row = rows_[index];
    row.binding = binding(model_, setting);

    auto* box = new QWidget(parent);
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    auto* heading = new QHBoxLayout;
    heading->addWidget(new ThemedText(setting.title, Fonts::system(13, QFont::DemiBold), Theme::ink, box));
    heading->addStretch(1);
    // The desktop's system faces draw digits of equal width (Qt 6.4 has no font features).
    row.value = new NumericText(Fonts::system(12, QFont::DemiBold), Theme::inkMuted, box);
    row.value->setObjectName(QString("sensitivity.value.%1").arg(index));
    heading->addWidget(row.value);
    column->addLayout(heading);

    const auto format = [&setting](double v) {
        return QString::fromStdString(SensitivityRules::valueText(setting, v));
    };
    // The slider starts at the model's current value and covers the row's lower…upper range.
    row.slider = new LiquidSlider(row.binding.get(), setting.lower, setting.upper, format, box);
    row.slider->setObjectName(QString("sensitivity.slider.%1").arg(index));
    column->addWidget(row.slider);
    // The index is captured by value, so each slider reports its own row.
    connect(row.slider, &LiquidSlider::valueChanged, this, [this, index](double v) { changed(index, v); });

    auto* help = new ThemedText(setting.help, Fonts::system(11.5), Theme::inkMuted, box);
    help->setWrapping(true);
    column->addWidget(help);
    return box;
}

// For example, moving the travel slider right after the tap slider switches the focus from tap to
// travel. The preview then highlights travel, row 3's text fades to ink and the others fade to
// muted.
void SensitivityTab::changed(std::size_t index, double value) {
    // Every step is a complete write: the engine re-arms and the file is saved.
    rows_[index].binding.set(value);
    const SensitivityFocus focus = SensitivityRules::rows()[index].focus;
    // Repeated steps on the same slider keep the focus and do not replay the fades.
    if (focus_ != focus) {
        focus_ = focus;
        // The preview's highlight and the value texts move with the snappy spring.
        preview_->setFocus(focus_);
        for (std::size_t i = 0; i < rows_.size(); ++i)
            rows_[i].value->fadeColorTo(SensitivityRules::rows()[i].focus == focus_ ? Theme::ink : Theme::inkMuted,
                                        Theme::snappy);
    }
    // The value text follows at once; the rest comes with the queued refresh.
    showValue(index, rows_[index].binding.get());
}

void SensitivityTab::showValue(std::size_t index, double stored, std::optional<Spring> roll) {
    // The text is taken from the stored value, not clamped to the row's range.
    const QString text = QString::fromStdString(SensitivityRules::valueText(SensitivityRules::rows()[index], stored));
    if (roll)
        rows_[index].value->rollTo(text, *roll);
    else
        rows_[index].value->setText(text);
}

void SensitivityTab::resetToDefaults() {
    // One haptic here; the button's own ticks are turned off.
    playHaptic(HapticPattern::alignment);
    // The whole recogniser block is replaced. Sliders and the preview follow through the queued
    // refresh that the configuration observation triggers.
    const RecognizerConfig defaults = SensitivityRules::defaults();
    AppConfig config = model_.config();
    config.recognizer = defaults;
    model_.setConfig(std::move(config));
    // The values roll to their defaults with the reset's spring.
    for (std::size_t i = 0; i < rows_.size(); ++i)
        showValue(i, SensitivityRules::read(defaults, SensitivityRules::rows()[i]), Theme::wobble);
}

void SensitivityTab::scheduleRefresh() { refreshLater_.schedule(); }

void SensitivityTab::refresh() {
    // Read from the engine, not from the tab or the model's copy, so outside changes show too.
    const RecognizerConfig& tuning = model_.engine().config().get().recognizer;
    for (std::size_t i = 0; i < rows_.size(); ++i) {
        const SensitivityRow& setting = SensitivityRules::rows()[i];
        const double stored = SensitivityRules::read(tuning, setting);
        showValue(i, stored);
        // A value the slider cannot hold (not finite) leaves the knob where it is.
        if (std::isfinite(stored) && !rows_[i].slider->isDragging()) {
            // Blocking valueChanged stops setValue from re-entering changed(), which would write
            // the value back and move the focus.
            const QSignalBlocker quiet(rows_[i].slider);
            rows_[i].slider->setValue(stored);
        }
    }
    // The preview glides to the new values itself.
    preview_->setConfig(tuning);
}

}  // namespace velorin
