/*
 * The sheet for one shortcut, built as a header, three numbered cards in a scroll area (gesture,
 * action, apps) and a footer. Every control writes its part of draft_. Gesture and app changes,
 * engine changes and recording changes also call refresh(), which recomputes the tile, the record
 * row, the no-touchpad note and the clash warning from draft_ and the listener. Recording runs
 * through listener_. stop() is reached from Cancel, Confirm, a hide and the window-shown watch.
 * done_ receives the draft on confirm and nullopt on cancel. growth_ enlarges the window on show
 * and is restored on a hide by the app, or on destruction.
 */
#include "Velorin/Editor/BindingEditor.h"

#include <QHBoxLayout>
#include <QHideEvent>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

#include "Engine/Engine.h"
#include "Velorin/App/AppModel.h"
#include "Velorin/App/DisplayNames.h"
#include "Velorin/Design/Controls/GlassCard.h"
#include "Velorin/Design/Controls/LiquidToggle.h"
#include "Velorin/Design/Controls/PillButton.h"
#include "Velorin/Design/Controls/SymbolTile.h"
#include "Velorin/Design/Controls/ThemedScrollBar.h"
#include "Velorin/Design/Controls/ThemedText.h"
#include "Velorin/Design/Display.h"
#include "Velorin/Design/Paint/Fonts.h"
#include "Velorin/Design/QtText.h"
#include "Velorin/Design/Theme.h"
#include "Velorin/Editor/AppScopePicker.h"
#include "Velorin/Editor/Composer/ActionComposer.h"
#include "Velorin/Editor/GesturePicker.h"
#include "Velorin/Editor/ListeningRing.h"
#include "Velorin/Editor/ShortcutEditorRules.h"
#include "Velorin/Editor/StepBadge.h"
#include "Velorin/Editor/WindowShownWatch.h"

namespace velorin {

// listener_ is bound to the model's engine, the same engine whose state refresh() reads.
BindingEditor::BindingEditor(AppModel& model, Binding draft, bool isNew, std::optional<std::vector<Binding>> siblings,
                             Done done, QWidget* parent)
    : QWidget(parent),
      model_(model),
      draft_(std::move(draft)),
      isNew_(isNew),
      siblings_(std::move(siblings)),
      done_(std::move(done)),
      listener_(model.engine()) {
    setObjectName("bindingEditor");
    // The width is capped at the same constant that sizeHint() reports.
    setMaximumWidth(width);
    // It takes the focus when shown, for its keys, but is no Tab stop itself.
    setFocusPolicy(Qt::ClickFocus);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(padding, padding, padding, padding);
    outer->setSpacing(spacing);
    // The sections scroll when the window is too short for them; header and footer stay.
    auto* scroll = new QScrollArea(this);
    scroll->setObjectName("editor.scroll");
    scroll->setFocusPolicy(Qt::ClickFocus);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    ThemedScrollBar::install(scroll);
    scroll->viewport()->setAutoFillBackground(false);
    // The sections widget has no parent until setWidget below, which hands it to the scroll area.
    auto* sections = new QWidget;
    auto* column = new QVBoxLayout(sections);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(spacing);

    // Header: the gesture's kind and the title.
    auto* header = new QHBoxLayout;
    header->setSpacing(12);
    // The tile starts from the draft's gesture. refresh() updates it as the gesture changes.
    tile_ = new SymbolTile(std::string(symbol(draft_.gesture)), true, 40, this);
    tile_->setObjectName("editor.tile");
    header->addWidget(tile_);
    auto* title =
        new ThemedText(qt(BindingEditorRules::title(isNew_)), Fonts::rounded(22, QFont::Bold), Theme::ink, this);
    title->setObjectName("editor.title");
    header->addWidget(title, 1);
    outer->addLayout(header);

    // 1: the gesture, recorded or chosen.
    auto* when = new QWidget(this);
    auto* whenColumn = new QVBoxLayout(when);
    whenColumn->setContentsMargins(0, 0, 0, 0);
    whenColumn->setSpacing(10);
    auto* recordRow = new QHBoxLayout;
    recordRow->setSpacing(10);
    ring_ = new ListeningRing(when);
    ring_->setObjectName("editor.listening");
    recordRow->addWidget(ring_);
    recordingText_ = new ThemedText(QString(), Fonts::system(15, QFont::DemiBold), Theme::ink, when);
    recordingText_->setObjectName("editor.recordingText");
    recordRow->addWidget(recordingText_, 1);
    record_ = new PillButton(QString(), true, when);
    record_->setObjectName("editor.record");
    connect(record_, &QAbstractButton::clicked, this, [this] { toggleRecording(); });
    recordRow->addWidget(record_);
    whenColumn->addLayout(recordRow);
    noPad_ = new ThemedText(QString(), Fonts::system(12, QFont::Medium), Theme::warning, when);
    noPad_->setObjectName("editor.noPad");
    noPad_->setSymbol("exclamationmark.triangle.fill");
    noPad_->setWrapping(true);
    whenColumn->addWidget(noPad_);
    picker_ = new GesturePicker(when);
    picker_->setObjectName("editor.gesturePicker");
    picker_->setGesture(draft_.gesture);
    // A picked gesture replaces the draft's gesture and is checked again for clashes in refresh().
    connect(picker_, &GesturePicker::gesturePicked, this, [this](const Gesture& gesture) {
        draft_.gesture = gesture;
        refresh();
    });
    whenColumn->addWidget(picker_);
    // The clash text depends only on whether a sibling list was given, so it is fixed at
    // construction.
    clash_ = new ThemedText(qt(BindingEditorRules::clashText(siblings_.has_value())), Fonts::system(12, QFont::Medium),
                            Theme::warning, when);
    clash_->setObjectName("editor.clash");
    clash_->setSymbol("exclamationmark.triangle.fill");
    whenColumn->addWidget(clash_);
    column->addWidget(section(QStringLiteral("When I\u2026"), 1, when));

    // 2: the action.
    composer_ = new ActionComposer(draft_.action, this);
    composer_->setObjectName("editor.composer");
    // Action edits only update the draft and trigger no refresh.
    connect(composer_, &ActionComposer::actionEdited, this, [this](const Action& action) { draft_.action = action; });
    column->addWidget(section(QStringLiteral("\u2026Velorin will"), 2, composer_));

    // 3: where it works.
    scope_ = new AppScopePicker(this);
    scope_->setObjectName("editor.scope");
    scope_->setApps(draft_.apps);
    connect(scope_, &AppScopePicker::appsEdited, this, [this](const std::vector<std::string>& apps) {
        draft_.apps = apps;
        refresh();
    });
    column->addWidget(section(QStringLiteral("Works in"), 3, scope_));
    column->addStretch(1);
    scroll->setWidget(sections);
    sections->setAutoFillBackground(false);  // after setWidget, which turns it on
    outer->addWidget(scroll, 1);
    scroll_ = scroll;

    // Footer.
    auto* footer = new QHBoxLayout;
    enabled_ = new LiquidToggle(QStringLiteral("Enabled"), draft_.enabled, this);
    enabled_->setObjectName("editor.enabled");
    enabled_->label()->setFont(Fonts::system(13, QFont::DemiBold));
    // The toggle only writes the draft; nothing else shown depends on it.
    connect(enabled_, &LiquidToggle::toggled, this, [this](bool on) { draft_.enabled = on; });
    footer->addWidget(enabled_);
    footer->addStretch(1);
    auto* cancelButton = new PillButton(QStringLiteral("Cancel"), false, this);
    cancelButton->setObjectName("editor.cancel");
    connect(cancelButton, &QAbstractButton::clicked, this, [this] { cancel(); });
    footer->addWidget(cancelButton);
    confirm_ = new PillButton(qt(BindingEditorRules::confirmText(isNew_)), true, this);
    confirm_->setObjectName("editor.confirm");
    connect(confirm_, &QAbstractButton::clicked, this, [this] { confirm(); });
    footer->addWidget(confirm_);
    outer->addLayout(footer);

    // The clash check follows the live configuration (a change made elsewhere shows at once).
    if (!siblings_) observations_.add(model_.engine().config(), [this](const AppConfig&) { refresh(); });
    // Listening without a touchpad says so, as long as none is read.
    observations_.add(model_.engine().isRunning(), [this](bool) { refresh(); });
    // A start error changing also refreshes, since the no-touchpad text is read from the engine.
    observations_.add(model_.engine().startError(), [this](const std::optional<std::string>&) { refresh(); });
    // When the window is hidden or minimised, recording stops. Showing the window again does not
    // restart it.
    watch_ = new WindowShownWatch(this, [this](bool shown) {
        if (!shown) stop();
    });
    refresh();
}

// The destructor also restores the window, in case no non-spontaneous hide came first.
BindingEditor::~BindingEditor() { growth_.restore(); }

QSize BindingEditor::sizeHint() const {
    const QSize sections = scroll_->widget()->sizeHint();
    const QSize whole = QWidget::sizeHint();
    // The scroll area's own hint is swapped for the full height of its sections, so the sheet asks
    // for room to show them all unscrolled. For example, a whole hint of 600, a scroll hint of 200
    // and sections of 900 give 600 − 200 + 900 = 1300.
    return QSize(width, whole.height() - scroll_->sizeHint().height() + sections.height());
}

// Each card holds a step badge and a muted title above its content, which the card takes over.
QWidget* BindingEditor::section(const QString& title, int step, QWidget* content) {
    auto* card = new GlassCard(14, 14, ThemeColor::clear(), this);
    auto* heading = new QHBoxLayout;
    heading->setSpacing(8);
    heading->addWidget(new StepBadge(step, card));
    heading->addWidget(new ThemedText(title, Fonts::system(13, QFont::DemiBold), Theme::inkMuted, card), 1);
    card->contentLayout()->setSpacing(10);
    card->contentLayout()->addLayout(heading);
    card->addContent(content);
    return card;
}

bool BindingEditor::showsClash() const {
    // The clash check compares against the pack's list when siblings were given, and otherwise
    // against the live configuration's bindings.
    const std::vector<Binding>& list = siblings_ ? *siblings_ : model_.config().bindings;
    return BindingEditorRules::clash(draft_, list) != nullptr;
}

void BindingEditor::toggleRecording() {
    if (listener_.isListening()) {
        stop();
        return;
    }
    // Each heard gesture replaces the draft's gesture and is mirrored in the picker, so both stay
    // in step.
    listener_.listen([this](const Gesture& gesture) {
        draft_.gesture = gesture;
        picker_->setGesture(gesture);
        refresh();
    });
    refresh();
}

void BindingEditor::stop() {
    // Calling stop() while idle does nothing, which lets every exit path call it without checking.
    if (!listener_.isListening()) return;
    listener_.stop();
    refresh();
}

void BindingEditor::cancel() {
    stop();
    // Recording stops before the result goes out, and an empty done_ is skipped.
    if (done_) done_(std::nullopt);
}

void BindingEditor::confirm() {
    stop();
    if (done_) done_(draft_);
}

void BindingEditor::refresh() {
    const bool recording = listener_.isListening();
    tile_->setSymbol(std::string(symbol(draft_.gesture)));
    ring_->setVisible(recording);
    recordingText_->setText(qt(BindingEditorRules::recordingRowText(recording, draft_.gesture)));
    recordingText_->setColor(recording ? Theme::warning : Theme::ink);
    record_->setText(qt(BindingEditorRules::recordButtonText(recording)));
    record_->setPrimary(!recording);
    picker_->setEnabled(!recording);
    // The no-touchpad note is asked of the engine only while recording; otherwise it is hidden.
    const auto noPad = recording ? GestureListener::noPadText(model_.engine()) : std::nullopt;
    if (noPad) noPad_->setText(qt(*noPad));
    noPad_->setVisible(noPad.has_value());
    clash_->setVisible(showsClash());
}

void BindingEditor::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // The whole editor is filled with the theme colour resolved for this widget's appearance.
    painter.fillRect(rect(), Theme::milk.resolve(colorEnvironmentFor(this)));
}

void BindingEditor::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Its sections are read in the window's height, not in a slot of it.
    growth_.grow(this, SheetHost::margin);
}

void BindingEditor::hideEvent(QHideEvent* event) {
    // Closed in any way: the request goes back; `done` is not called.
    stop();
    // A spontaneous hide, one coming from the window system, keeps the grown window. Only a hide
    // made by the application restores it.
    if (!event->spontaneous()) growth_.restore();
    QWidget::hideEvent(event);
}

}  // namespace velorin
