/*
 * Builds the pack editor sheet on top of a PackEditorModel that holds the draft. Every control
 * edit calls a model setter and then refresh(), which updates the live preview card, rings the
 * chosen swatch, enables Save and rebuilds the shortcut rows. The body, with the preview and the
 * Card, Works in and Shortcuts sections, scrolls while the title and buttons stay fixed. Save,
 * Cancel and a confirmed Delete each call done_ at most once between them, guarded by finished_.
 * Delete opens a DeleteConfirmation through the SheetHost. Shortcuts open through
 * parts_.shortcutEditor, whose answer goes back to the model's finishEditing and is followed by a
 * refresh.
 */
#include "Velorin/Packs/PackEditor.h"

// Before any Qt header: Qt defines "slots" as a keyword.
#include "Velorin/Design/Controls/SymbolButton.h"
#include "Velorin/Design/QtText.h"
#include "Velorin/Packs/Card/PackCardRules.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>
#include <memory>

#include "Velorin/App/AppLookups.h"
#include "Velorin/App/DisplayNames.h"
#include "Velorin/Design/Controls/GlassCard.h"
#include "Velorin/Design/Controls/PillButton.h"
#include "Velorin/Design/Controls/ScrollHint.h"
#include "Velorin/Design/Controls/ThemedText.h"
#include "Velorin/Design/Effects/PresentedView.h"
#include "Velorin/Design/PackVisuals/PackStyle.h"
#include "Velorin/Design/Paint/ContinuousShape.h"
#include "Velorin/Design/Paint/Fonts.h"
#include "Velorin/Design/Paint/Symbols.h"
#include "Velorin/Design/Theme.h"
#include "Velorin/Editor/AppScopePicker.h"
#include "Velorin/Editor/BindingEditor.h"
#include "Velorin/Packs/Card/PackCard.h"
#include "Velorin/Packs/DeleteConfirmation.h"

namespace velorin {

namespace {

// A text field on a cream capsule with a faint rim.
class FieldCapsule : public QWidget {
public:
    // Takes over the given line edit: reparents it into a padded row, strips its frame and its
    // macOS focus ring, and recolours it when display_ calls back and each time the capsule is
    // shown.
    explicit FieldCapsule(QLineEdit* edit, QWidget* parent) : QWidget(parent), display_([this] { recolor(); }) {
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(12, 7, 12, 7);
        edit->setParent(this);
        edit->setFrame(false);
        edit->setAttribute(Qt::WA_MacShowFocusRect, false);
        edit->setFont(Fonts::system(13, QFont::Medium));
        row->addWidget(edit);
        edit_ = edit;
        recolor();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const ColorEnvironment env = colorEnvironmentFor(this);
        // Inset by a quarter point so the 0.5-point rim, which is centred on the path, lies wholly
        // inside the widget.
        const QPainterPath capsule = continuousCapsule(QRectF(rect()).adjusted(0.25, 0.25, -0.25, -0.25));
        painter.fillPath(capsule, Theme::cream.resolve(env));
        painter.setPen(QPen(Theme::inkFaint.resolve(env), 0.5));
        painter.drawPath(capsule);
    }
    void showEvent(QShowEvent* event) override {
        recolor();
        QWidget::showEvent(event);
    }

private:
    void recolor() { themeTextField(edit_, this); }
    QLineEdit* edit_ = nullptr;
    DisplayObserver display_;
};

}  // namespace

// One colour the pack can take: a 20-point disc, ringed while chosen.
class PackEditor::Swatch : public QAbstractButton {
public:
    // The 28-point square leaves 4 points around the 20-point disc. The ring's rectangle spans 1
    // to 27, and its 2-point pen reaches from 0 to 28, exactly the widget's edge.
    Swatch(std::uint32_t rgb, QWidget* parent) : QAbstractButton(parent), rgb_(rgb) {
        setFixedSize(28, 28);
        setCursor(Qt::PointingHandCursor);
        setToolTip(QStringLiteral("Use this colour"));
        setObjectName(QStringLiteral("packEditor.swatch"));
    }
    std::uint32_t rgb() const { return rgb_; }
    bool ringed() const { return ringed_; }
    // Repaints only on a real change, since refresh() calls this for every swatch after each edit.
    void setRinged(bool on) {
        if (on == ringed_) return;
        ringed_ = on;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF disc(4, 4, 20, 20);
        painter.setPen(Qt::NoPen);
        painter.setBrush(Rgba::hex(rgb_).toQColor());
        painter.drawEllipse(disc);
        if (ringed_) {
            painter.setBrush(Qt::NoBrush);
            painter.setPen(QPen(Theme::ink.resolve(colorEnvironmentFor(this)), 2));
            painter.drawEllipse(disc.adjusted(-3, -3, 3, 3));
        }
    }

private:
    std::uint32_t rgb_;
    bool ringed_ = false;
};

// One shortcut of the draft: its gesture on the pack's colour, what it does,
// and buttons that edit and remove it. A double click edits it too.
class PackEditor::Row : public QWidget {
public:
    // Each row keeps its binding's id. Edit and remove call back into the editor by that id, not
    // by position, so they still hit the right binding after the list reorders.
    Row(PackEditor* editor, const Uuid& id, QWidget* parent)
        : QWidget(parent), id_(id), display_([this] { update(); }) {
        setObjectName(QStringLiteral("packEditor.row"));
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(8);
        badge_ = new QWidget(this);
        badge_->setFixedSize(22, 22);
        // The badge and the arrow are plain widgets painted by this row's event filter, so neither
        // needs its own subclass.
        badge_->installEventFilter(this);
        row->addWidget(badge_);
        gesture_ = new ThemedText(QString(), Fonts::system(12, QFont::Medium), Theme::ink, this);
        gesture_->setObjectName(QStringLiteral("packEditor.row.gesture"));
        gesture_->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
        row->addWidget(gesture_);
        arrow_ = new QWidget(this);
        arrow_->setFixedSize(12, 16);
        arrow_->installEventFilter(this);
        row->addWidget(arrow_);
        action_ = new ThemedText(QString(), Fonts::system(12), Theme::inkMuted, this);
        action_->setObjectName(QStringLiteral("packEditor.row.action"));
        // The Ignored horizontal policy lets the action shrink below its text width, so a long
        // action is elided instead of widening the row, never below 40 points.
        action_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        action_->setMinimumWidth(40);
        row->addWidget(action_, 1);
        auto* edit = new SymbolButton("pencil", 14, 20, this);
        edit->setObjectName(QStringLiteral("packEditor.row.edit"));
        edit->setToolTip(QStringLiteral("Edit this shortcut"));
        connect(edit, &QAbstractButton::clicked, this, [editor, id] { editor->editShortcut(id); });
        row->addWidget(edit);
        auto* remove = new SymbolButton("minus.circle", 14, 20, this);
        remove->setObjectName(QStringLiteral("packEditor.row.remove"));
        remove->setToolTip(QStringLiteral("Remove this shortcut"));
        connect(remove, &QAbstractButton::clicked, this, [editor, id] { editor->removeShortcut(id); });
        row->addWidget(remove);
        editor_ = editor;
    }

    // Called on every refresh with the draft's preview pack, so the badge and arrow always take
    // the pack's current colour.
    void set(const Binding& binding, const Pack& preview) {
        identity_ = PackStyle::identity(preview);
        symbol_ = std::string(symbol(binding.gesture));
        gesture_->setText(qt(displayName(binding.gesture)));
        fullAction_ = qt(displayName(binding.action));
        // Elides to the label's current width, at least 40. Before layout that width may be too
        // small, so resizeEvent elides again from the full text kept in fullAction_.
        action_->setText(
            QFontMetricsF(action_->font()).elidedText(fullAction_, Qt::ElideRight, std::max(40, action_->width())));
        badge_->update();
        arrow_->update();
    }
    QString actionText() const { return fullAction_; }

protected:
    // Returning true after painting stops the plain child's own paint from running as well.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && (watched == badge_ || watched == arrow_)) {
            auto* w = static_cast<QWidget*>(watched);
            QPainter painter(w);
            painter.setRenderHint(QPainter::Antialiasing);
            // Colours resolve against this row's environment, not the child's.
            const ColorEnvironment env = colorEnvironmentFor(this);
            const QRectF r(w->rect());
            if (w == badge_) {
                painter.setPen(Qt::NoPen);
                painter.setBrush(brush(PackStyle::switchFill(identity_), r, env));
                painter.drawEllipse(r);
                Symbols::draw(painter, r, symbol_, PackStyle::onFill(identity_).resolve(env), 11);
            } else {
                Symbols::draw(painter, r, "arrow.right", PackStyle::accent(identity_).resolve(env), 9);
            }
            return true;
        }
        return QWidget::eventFilter(watched, event);
    }
    void mouseDoubleClickEvent(QMouseEvent* event) override {
        event->accept();
        editor_->editShortcut(id_);
    }
    void resizeEvent(QResizeEvent* event) override {
        QWidget::resizeEvent(event);
        action_->setText(
            QFontMetricsF(action_->font()).elidedText(fullAction_, Qt::ElideRight, std::max(40, action_->width())));
    }

private:
    Uuid id_;
    PackEditor* editor_ = nullptr;
    PackIdentity identity_;
    std::string symbol_;
    QString fullAction_;
    QWidget* badge_ = nullptr;
    ThemedText* gesture_ = nullptr;
    QWidget* arrow_ = nullptr;
    ThemedText* action_ = nullptr;
    DisplayObserver display_;
};

// The shared QPointer tells the done lambda which sheet to dismiss and whether it has already
// answered. The first answer clears it, so a second answer, or one after the sheet is destroyed,
// is dropped. It is filled only once present returns.
ShortcutEditorOpener standardShortcutEditor() {
    return [](AppModel& model, QWidget* from, const Binding& binding, bool isNew, const std::vector<Binding>& siblings,
              std::function<void(std::optional<Binding>)> done) {
        auto sheet = std::make_shared<QPointer<BindingEditor>>();
        auto editor = std::make_unique<BindingEditor>(model, binding, isNew, siblings,
                                                      [sheet, done](std::optional<Binding> result) {
                                                          if (!*sheet) return;  // answered once
                                                          BindingEditor* shown = *sheet;
                                                          *sheet = nullptr;
                                                          SheetHost::dismissShown(shown);
                                                          done(std::move(result));
                                                      });
        editor->setObjectName(QStringLiteral("packEditor.shortcutEditor"));
        // The keys are read before the editor is moved into present, because after the move the
        // unique_ptr is empty.
        const SheetKeys keys = editor->keys();
        *sheet = SheetHost::over(from).present(std::move(editor), keys);
    };
}

// lookup_ uses the lookup from parts when it gives one, and the shared appLookup() otherwise.
PackEditor::PackEditor(AppModel& model, Pack draft, bool isNew, std::function<void(PackEditorResult)> done,
                       PackEditorParts parts, QWidget* parent)
    : SheetSurface(22, 14, parent),
      model_(model),
      editor_(std::move(draft), isNew),
      done_(std::move(done)),
      parts_(std::move(parts)),
      lookup_(parts_.lookup ? *parts_.lookup : appLookup()) {
    setObjectName(QStringLiteral("packEditor"));
    setFocusPolicy(Qt::StrongFocus);

    title_ = new ThemedText(qt(editor_.title()), Fonts::rounded(22, QFont::Bold), Theme::ink, this);
    title_->setObjectName(QStringLiteral("packEditor.title"));
    column()->addWidget(title_);
    replacing_ = new ThemedText(QString(), Fonts::system(12), Theme::inkMuted, this);
    replacing_->setObjectName(QStringLiteral("packEditor.replacing"));
    replacing_->setWrapping(true);
    replacing_->hide();
    column()->addWidget(replacing_);

    auto* scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("packEditor.scroll"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->viewport()->setAutoFillBackground(false);
    auto* body = new QWidget(scroll);
    body->setAutoFillBackground(false);
    auto* bodyColumn = new QVBoxLayout(body);
    bodyColumn->setContentsMargins(0, 0, 0, 0);
    bodyColumn->setSpacing(14);

    // The live card.
    PackCardState previewState{editor_.preview(), true, std::nullopt, std::nullopt, false};
    preview_ = new PackCard(previewState, PackCardActions{}, parts_.directory, lookup_, {}, body);
    preview_->setObjectName(QStringLiteral("packEditor.preview"));
    // The preview ignores the mouse, so its buttons and menus cannot be used from inside the
    // editor.
    preview_->setAttribute(Qt::WA_TransparentForMouseEvents);
    bodyColumn->addWidget(preview_);
    // An overlay label over the preview that holds a snapshot of the previous state, for the fade
    // in refresh().
    previewBefore_ = new QLabel(body);
    previewBefore_->setObjectName(QStringLiteral("packEditor.previewBefore"));
    previewBefore_->setAttribute(Qt::WA_TransparentForMouseEvents);
    previewBefore_->hide();
    previewBeforePresence_ = std::make_unique<PresentedView>(previewBefore_, PresenceStyle{});

    // Card.
    auto* card = new QWidget(body);
    auto* cardColumn = new QVBoxLayout(card);
    cardColumn->setContentsMargins(0, 0, 0, 0);
    cardColumn->setSpacing(10);
    name_ = field(QStringLiteral("Name, like Notion or Video editing"));
    name_->setObjectName(QStringLiteral("packEditor.name"));
    name_->setText(qt(editor_.draft().name));
    name_->setCursorPosition(0);  // a long text opens at its start
    // textEdited fires only on user edits, not on the setText above, so loading the draft does not
    // write it back into the model.
    connect(name_, &QLineEdit::textEdited, this, [this](const QString& text) {
        editor_.setName(text.toStdString());
        refresh();
    });
    // The capsule goes into the layout, not the edit, because field() made the edit the capsule's
    // child.
    cardColumn->addWidget(name_->parentWidget());
    summary_ = field(QStringLiteral("What it's for, in one line"));
    summary_->setObjectName(QStringLiteral("packEditor.summary"));
    summary_->setText(qt(editor_.draft().summary));
    summary_->setCursorPosition(0);
    connect(summary_, &QLineEdit::textEdited, this, [this](const QString& text) {
        editor_.setSummary(text.toStdString());
        refresh();
    });
    cardColumn->addWidget(summary_->parentWidget());
    auto* colours = new QHBoxLayout;
    colours->setSpacing(8);
    colours->addWidget(
        new ThemedText(QStringLiteral("Colour"), Fonts::system(12, QFont::DemiBold), Theme::inkMuted, card));
    for (std::uint32_t rgb : PackEditorModel::swatches) {
        auto* swatch = new Swatch(rgb, card);
        // Each swatch captures its own colour; clicking it sets the accent, and refresh() moves
        // the ring to it.
        connect(swatch, &QAbstractButton::clicked, this, [this, rgb] {
            editor_.setAccent(rgb);
            refresh();
        });
        colours->addWidget(swatch);
        swatches_.push_back(swatch);
    }
    colours->addStretch(1);
    cardColumn->addLayout(colours);
    // section() moves the card's content into a GlassCard under a title, and the GlassCard takes
    // the content's old parent, the scroll body.
    bodyColumn->addWidget(section(QStringLiteral("Card"), card));

    // Works in.
    apps_ = new AppScopePicker(body);
    apps_->setObjectName(QStringLiteral("packEditor.apps"));
    apps_->setApps(editor_.draft().apps);
    connect(apps_, &AppScopePicker::appsEdited, this, [this](const std::vector<std::string>& apps) {
        editor_.setApps(apps);
        refresh();
    });
    bodyColumn->addWidget(section(QStringLiteral("Works in"), apps_));

    // Shortcuts.
    auto* shortcuts = new QWidget(body);
    auto* shortcutsColumn = new QVBoxLayout(shortcuts);
    shortcutsColumn->setContentsMargins(0, 0, 0, 0);
    shortcutsColumn->setSpacing(8);
    empty_ = new ThemedText(QStringLiteral("No shortcuts yet. Add the first one."), Fonts::system(12), Theme::inkMuted,
                            shortcuts);
    empty_->setObjectName(QStringLiteral("packEditor.noShortcuts"));
    shortcutsColumn->addWidget(empty_);
    rowsHost_ = new QWidget(shortcuts);
    rowsLayout_ = new QVBoxLayout(rowsHost_);
    rowsLayout_->setContentsMargins(0, 0, 0, 0);
    rowsLayout_->setSpacing(8);
    shortcutsColumn->addWidget(rowsHost_);
    auto* add = new PillButton(QStringLiteral("Add Shortcut…"), false, shortcuts);
    add->setObjectName(QStringLiteral("packEditor.addShortcut"));
    connect(add, &QAbstractButton::clicked, this, &PackEditor::addShortcut);
    shortcutsColumn->addWidget(add, 0, Qt::AlignLeft);
    bodyColumn->addWidget(section(QStringLiteral("Shortcuts"), shortcuts));
    bodyColumn->addStretch(1);

    scroll->setWidget(body);
    body->setAutoFillBackground(false);  // setWidget turned it on
    column()->addWidget(scroll, 1);
    scroll_ = scroll;
    scrollHint_ = new ScrollHint(scroll, Theme::milk);
    // In a window shorter than the sheet, the body scrolls and the title and
    // buttons stay; a control reached with the keyboard scrolls into view.
    connect(qApp, &QApplication::focusChanged, this, [scroll, body](QWidget*, QWidget* now) {
        // Margins of 0 across and 14 down leave one section gap of room around the focused
        // control.
        if (now && body->isAncestorOf(now)) scroll->ensureWidgetVisible(now, 0, 14);
    });

    // The buttons.
    auto* buttons = new QHBoxLayout;
    // A new pack has nothing to delete, so it gets no Delete button and delete_ stays null.
    if (!editor_.isNew()) {
        delete_ = new PillButton(QStringLiteral("Delete Pack"), false, this);
        delete_->setObjectName(QStringLiteral("packEditor.delete"));
        delete_->setTextColor(Theme::warning);
        connect(delete_, &QAbstractButton::clicked, this, &PackEditor::askToDelete);
        buttons->addWidget(delete_);
    }
    buttons->addStretch(1);
    cancel_ = new PillButton(QStringLiteral("Cancel"), false, this);
    cancel_->setObjectName(QStringLiteral("packEditor.cancel"));
    connect(cancel_, &QAbstractButton::clicked, this, &PackEditor::cancel);
    buttons->addWidget(cancel_);
    // Save is the only emphasised pill, and its label comes from the model, so it can differ for a
    // new pack.
    save_ = new PillButton(qt(editor_.saveTitle()), true, this);
    save_->setObjectName(QStringLiteral("packEditor.save"));
    connect(save_, &QAbstractButton::clicked, this, &PackEditor::save);
    buttons->addWidget(save_);
    column()->addLayout(buttons);

    // The first refresh sets the rings, Save and the rows. The preview cannot fade here because
    // the sheet is not yet visible.
    refresh();
}

// A confirmation still open when the editor is destroyed is dismissed along with it.
PackEditor::~PackEditor() { closeConfirmation(); }

// Wraps content in a GlassCard under a bold, muted title. The card takes the content's current
// parent and the content moves inside it, so the content must already sit under the body when this
// is called.
QWidget* PackEditor::section(const QString& title, QWidget* content) {
    auto* card = new GlassCard(14, 14, ThemeColor::clear(), content->parentWidget());
    auto* inner = new QWidget(card);
    auto* column = new QVBoxLayout(inner);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    column->addWidget(new ThemedText(title, Fonts::system(12, QFont::Bold), Theme::inkMuted, inner));
    content->setParent(inner);
    column->addWidget(content);
    card->addContent(inner);
    return card;
}

// The edit starts without a parent and is adopted by a FieldCapsule child of the editor. The
// capsule pointer is not kept; callers reach it through parentWidget().
QLineEdit* PackEditor::field(const QString& placeholder) {
    auto* edit = new QLineEdit;
    edit->setPlaceholderText(placeholder);
    new FieldCapsule(edit, this);
    return edit;
}

// An empty original hides the notice, though its text is still set.
void PackEditor::setReplacing(const QString& original) {
    replacing_->setText(QStringLiteral("Saving switches \u201C%1\u201D off and this copy on in its place, so your "
                                       "changes are the ones that run.")
                            .arg(original));
    replacing_->setVisible(!original.isEmpty());
}

QString PackEditor::titleText() const { return title_->text(); }

// The index follows the order of PackEditorModel::swatches. It is empty when the draft's accent is
// none of those colours.
std::optional<std::size_t> PackEditor::ringedSwatch() const {
    for (std::size_t i = 0; i < swatches_.size(); ++i)
        if (static_cast<Swatch*>(swatches_[i])->ringed()) return i;
    return std::nullopt;
}

std::vector<QWidget*> PackEditor::shortcutRows() const { return {rowOrder_.begin(), rowOrder_.end()}; }

void PackEditor::refresh() {
    PackCardState next{editor_.preview(), true, std::nullopt, std::nullopt, false};
    // Only a change of card state updates or animates the preview; edits that leave the card the
    // same skip both.
    if (!(next == preview_->state())) {
        // The preview springs to each new draft: what it showed fades out over what it shows now.
        if (preview_->isVisible() && !Motion::instant()) {
            previewBefore_->setPixmap(preview_->grab());
            previewBefore_->setGeometry(preview_->geometry());
            previewBefore_->show();
            previewBefore_->raise();
            previewBeforePresence_->show();
            // Once the snapshot has faded out it is hidden, so it cannot block or cover the live
            // card.
            previewBeforePresence_->leave(Animation::spring(Theme::snappy), [this] { previewBefore_->hide(); });
        }
        preview_->setState(std::move(next));
    }
    for (QWidget* w : swatches_) {
        auto* swatch = static_cast<Swatch*>(w);
        swatch->setRinged(editor_.draft().accent == swatch->rgb());
    }
    save_->setEnabled(editor_.canSave());
    refreshRows();
}

// Keeps one row per binding id, in draft order. Rows already in rows_ are taken out and reused,
// new ids get new rows, and repeated ids after the first are skipped. Whatever remains in rows_
// belongs to removed bindings. For example, rows A, B, C with a draft of C, A reuse C and A in
// that order, while B is hidden and deleted later.
void PackEditor::refreshRows() {
    const Pack preview = editor_.preview();
    const auto& list = editor_.draft().bindings;
    empty_->setVisible(list.empty());
    std::map<Uuid, Row*> kept;
    std::vector<Row*> order;
    for (const Binding& binding : list) {
        // A repeated id would otherwise take a second row under the same map key.
        if (kept.contains(binding.id)) continue;
        Row* row = nullptr;
        if (auto it = rows_.find(binding.id); it != rows_.end()) {
            row = it->second;
            rows_.erase(it);
        } else {
            row = new Row(this, binding.id, rowsHost_);
        }
        row->set(binding, preview);
        kept[binding.id] = row;
        order.push_back(row);
    }
    for (auto& [id, row] : rows_) {
        rowsLayout_->removeWidget(row);
        row->hide();
        row->deleteLater();  // its own button may be the one that removed it
    }
    rows_ = std::move(kept);
    while (rowsLayout_->count() > 0) delete rowsLayout_->takeAt(0);
    for (Row* row : order) {
        rowsLayout_->addWidget(row);
        row->show();
    }
    rowOrder_ = std::move(order);
    rowsHost_->setVisible(!rowOrder_.empty());
}

void PackEditor::save() {
    // finished_ makes Save, Cancel and Delete answer at most once between them, even if a button
    // is clicked again while done_ is running.
    if (finished_ || !editor_.canSave()) return;
    finished_ = true;
    done_(editor_.save());
}

// The second action clicks Save only while it is enabled, so the key cannot save a draft the model
// rejects.
SheetKeys PackEditor::keys() {
    return {[this] { cancel_->click(); },
            [this] {
                if (save_->isEnabled()) save_->click();
            }};
}

void PackEditor::cancel() {
    if (finished_) return;
    finished_ = true;
    done_(PackEditorModel::cancel());
}

void PackEditor::askToDelete() {
    // Ignored for a new pack and while a confirmation is open, so repeated clicks cannot stack
    // questions.
    if (editor_.isNew() || confirmation_) return;
    editor_.askToDelete();
    auto confirmation = std::make_unique<DeleteConfirmation>(
        qt(editor_.deleteTitle()), qt(editor_.deleteMessage()), [this] { confirmDelete(); },
        [this] { dismissDelete(); });
    const SheetKeys keys = confirmation->keys();
    // confirmation_ keeps what present returned, for closeConfirmation; the keys were read before
    // the move for the same reason as in standardShortcutEditor.
    confirmation_ = SheetHost::over(this).present(std::move(confirmation), keys);
}

void PackEditor::dismissDelete() {
    editor_.dismissDelete();
    closeConfirmation();
}

// Runs on cancel, on confirm and from the destructor. When no confirmation is open, it passes
// null.
void PackEditor::closeConfirmation() {
    SheetHost::dismissShown(confirmation_);
    confirmation_ = nullptr;
}

// finished_ stops a delete after Save or Cancel has already answered from calling done_ a second
// time.
void PackEditor::confirmDelete() {
    if (finished_) return;
    closeConfirmation();
    finished_ = true;
    done_(editor_.remove());
}

void PackEditor::addShortcut() {
    // While the model is editing a binding, a second add or edit is ignored, so only one shortcut
    // editor is open at a time.
    if (editor_.editingBinding()) return;
    editor_.addShortcut();
    openShortcutEditor();
}

void PackEditor::editShortcut(const Uuid& id) {
    if (editor_.editingBinding()) return;
    editor_.editShortcut(id);
    openShortcutEditor();
}

// Removal goes straight to the model, and refresh() then hides the row and deletes it later.
void PackEditor::removeShortcut(const Uuid& id) {
    editor_.removeShortcut(id);
    refresh();
}

void PackEditor::openShortcutEditor() {
    // Runs after the model has been told which binding to edit; with nothing being edited, there
    // is nothing to open.
    if (!editor_.editingBinding()) return;
    if (!parts_.shortcutEditor) {
        // Nothing can edit it here: the list stays as it was.
        editor_.finishEditing(std::nullopt);
        return;
    }
    const Binding binding = *editor_.editingBinding();
    // The answer may arrive after the editor is gone; the QPointer then turns it into a no-op.
    QPointer<PackEditor> self(this);
    parts_.shortcutEditor(model_, this, binding, editor_.editingIsNew(), editor_.draft().bindings,
                          [self](std::optional<Binding> result) {
                              if (!self) return;
                              self->editor_.finishEditing(std::move(result));
                              self->refresh();
                          });
}

}  // namespace velorin
