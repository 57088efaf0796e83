// The menu command, website-or-file and Shortcuts panels of the composer.

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>
#include <QVBoxLayout>

#include <cmath>

#include "Platform/Platform.h"
#include "Velorin/Design/Controls/PillButton.h"
#include "Velorin/Design/Controls/ThemedText.h"
#include "Velorin/Design/Effects/RainbowViews.h"
#include "Velorin/Design/Paint/ContinuousShape.h"
#include "Velorin/Design/Paint/Fonts.h"
#include "Velorin/Design/Paint/Symbols.h"
#include "Velorin/Design/QtText.h"
#include "Velorin/Design/Theme.h"
#include "Velorin/Editor/Composer/ActionComposer.h"
#include "Velorin/Editor/Composer/ComposerPanels.h"
#include "Velorin/Editor/Composer/ComposerWidgets.h"
#include "Velorin/Editor/Composer/Keycaps.h"

namespace velorin::composer {
namespace {

// Default gap between the stacked rows of each panel in this file; panelColumn uses it unless a
// caller passes another.
constexpr int panelSpacing = 12;

// Puts a zero-margin vertical layout directly on the panel, so panel contents sit flush with the
// panel's edges and panels differ only in the gap between rows.
QVBoxLayout* panelColumn(QWidget* panel, int spacing = panelSpacing) {
    auto* column = new QVBoxLayout(panel);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(spacing);
    return column;
}

// Asked again from the platform's file manager on every call. The link panel passes the result to
// ComposerRules, so typed text is resolved against the home folder, and the file chooser starts
// there.
std::string homeFolder() { return platform::current().fileManager().homeDirectory(); }

// One title of a menu path on a faint capsule; the command's own in bold.
class Crumb : public QWidget {
public:
    // The DisplayObserver callback repaints the capsule when the display changes, so colors
    // resolved in paintEvent pick up the new environment. The fixed size policy makes the layout
    // give the crumb exactly its sizeHint.
    explicit Crumb(QWidget* parent) : QWidget(parent), display_([this] { update(); }) {
        setObjectName("composer.crumb");
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    }
    void setCrumb(const QString& text, bool last) {
        // Returning early when nothing changed spares a geometry pass for every crumb each time
        // showAction rebuilds the row.
        if (text == text_ && last == last_) return;
        text_ = text;
        last_ = last;
        // The text and weight are also mirrored into Qt dynamic properties, so they can be read
        // from the widget without reaching into its private fields.
        setProperty("text", text);
        setProperty("bold", last);
        // The width depends on both the text and the weight, so the layout must be told to ask for
        // sizeHint again.
        updateGeometry();
        update();
    }
    // Pads the text by 20 across and 10 down, then rounds up. For example, an advance of 53.2 and
    // a line height of 17 give a 74 by 27 capsule.
    QSize sizeHint() const override {
        QFontMetricsF metrics(font());
        return {int(std::ceil(metrics.horizontalAdvance(text_) + 20)), int(std::ceil(metrics.height() + 10))};
    }

protected:
    void paintEvent(QPaintEvent*) override {
        const ColorEnvironment env = colorEnvironmentFor(this);
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.fillPath(continuousCapsule(QRectF(rect())), Theme::inkFaint.resolve(env));
        painter.setFont(font());
        painter.setPen(Theme::ink.resolve(env));
        painter.drawText(QRectF(rect()), Qt::AlignCenter, text_);
    }

private:
    // paintEvent and sizeHint both use this font. A bold last crumb is wider than a medium one
    // with the same text, so the two must agree.
    QFont font() const { return Fonts::system(14, last_ ? QFont::Bold : QFont::Medium); }

    QString text_;
    bool last_ = false;
    DisplayObserver display_;
};

// A fixed 10 by 14 arrow set between two crumbs. Like Crumb, it repaints when the display changes.
class Chevron : public QWidget {
public:
    explicit Chevron(QWidget* parent) : QWidget(parent), display_([this] { update(); }) {
        setObjectName("composer.chevron");
        setFixedSize(10, 14);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        Symbols::draw(painter, QRectF(rect()), "chevron.right", Theme::inkMuted.resolve(colorEnvironmentFor(this)),
                      10 * 1.2);
    }

private:
    DisplayObserver display_;
};

// Shows either a wrapping hint, when no menu command is chosen yet, or the command's menu path as
// crumbs followed by its key combination. The button asks the composer to choose a command, and
// the panel learns the result only through a later showAction.
class MenuPanel : public Panel {
public:
    MenuPanel(ActionComposer& composer, QWidget* parent) : Panel(composer, parent) {
        auto* column = panelColumn(this);
        hint_ = new ThemedText(qt(ComposerRules::menuHint), Fonts::system(13, QFont::Medium), Theme::inkMuted, this);
        hint_->setObjectName("composer.menuHint");
        hint_->setWrapping(true);
        column->addWidget(hint_);
        crumbs_ = new QWidget(this);
        crumbRow_ = new QHBoxLayout(crumbs_);
        crumbRow_->setContentsMargins(0, 0, 0, 0);
        crumbRow_->setSpacing(6);
        // The key caps are a child of the crumb strip from the start, but they join the row only
        // when the command has a key.
        keys_ = new Keycaps(KeyCombo(), true, crumbs_);
        column->addWidget(crumbs_);
        choose_ = new PillButton(qt(ComposerRules::menuChooseFirst), true, this);
        choose_->setObjectName("composer.menuChoose");
        connect(choose_, &QAbstractButton::clicked, this, [this] { composer_.chooseMenuCommand(); });
        column->addWidget(choose_, 0, Qt::AlignLeft);
    }

    // An empty path switches the panel to the hint and makes the button primary with the "choose
    // first" text. Any other path shows the crumb strip and a secondary button with the "choose
    // another" text.
    void showAction(const Action& action) override {
        const auto* item = action.as<Action::MenuItem>();
        // An action of another kind falls back to an empty command, so the panel shows the hint
        // rather than stale crumbs.
        const MenuCommand command = item ? item->command : MenuCommand();
        const bool empty = command.path.empty();
        hint_->setVisible(empty);
        crumbs_->setVisible(!empty);
        choose_->setText(qt(empty ? ComposerRules::menuChooseFirst : ComposerRules::menuChooseAnother));
        choose_->setPrimary(empty);
        // Crumbs are kept by position; only those that come or go are made or dropped.
        while (crumbRow_->count() > 0) delete crumbRow_->takeAt(0);  // the item, not its widget
        // Pairs beyond the new path length are destroyed. For example, going from a three-title
        // path to a two-title path drops the last chevron and crumb. The first pair has no
        // chevron, so it is null-checked.
        while (crumbWidgets_.size() > command.path.size()) {
            auto [chevron, crumb] = crumbWidgets_.back();
            crumbWidgets_.pop_back();
            if (chevron) chevron->deleteLater();
            crumb->deleteLater();
        }
        for (std::size_t i = 0; i < command.path.size(); ++i) {
            if (i == crumbWidgets_.size()) {
                // The first crumb has nothing before it, so its slot stores a null chevron. Every
                // later crumb gets an arrow on its left.
                crumbWidgets_.emplace_back(i == 0 ? nullptr : new Chevron(crumbs_), new Crumb(crumbs_));
            }
            auto [chevron, crumb] = crumbWidgets_[i];
            if (chevron) {
                crumbRow_->addWidget(chevron, 0, Qt::AlignVCenter);
                chevron->show();
            }
            // Only the final title is bold. For a path of "File", "Export", the first crumb is
            // medium and the second is bold.
            crumb->setCrumb(QString::fromStdString(command.path[i]), i + 1 == command.path.size());
            crumbRow_->addWidget(crumb, 0, Qt::AlignVCenter);
            crumb->show();
        }
        if (command.key) {
            keys_->setCombo(*command.key);
            crumbRow_->addSpacing(6);
            crumbRow_->addWidget(keys_, 0, Qt::AlignVCenter);
        }
        // Hiding the caps matters even when they were not added to the row. As a child of the
        // strip, they would otherwise stay visible at their old position.
        keys_->setVisible(command.key.has_value());
        // The trailing stretch packs the crumbs and caps against the left edge.
        crumbRow_->addStretch(1);
    }

private:
    ThemedText* hint_ = nullptr;
    QWidget* crumbs_ = nullptr;
    QHBoxLayout* crumbRow_ = nullptr;
    Keycaps* keys_ = nullptr;
    // One pair per path position, reused across calls; the chevron is null only at index 0.
    std::vector<std::pair<Chevron*, Crumb*>> crumbWidgets_;
    PillButton* choose_ = nullptr;
};

// A text field in a glass frame, a file-chooser button, and a status line. Each edit becomes an
// Open action. showAction then feeds the resolved result back as an icon and a status line, and
// fitRow stacks the button under the field when the row is too narrow.
class LinkPanel : public Panel {
public:
    LinkPanel(ActionComposer& composer, QWidget* parent) : Panel(composer, parent) {
        auto* column = panelColumn(this);
        auto* row = new QHBoxLayout;
        row->setSpacing(8);
        // Kept so fitRow can switch the row between side by side and stacked.
        row_ = row;
        auto* glass = new RainbowGlass(false, true, this);
        glass->setObjectName("composer.linkGlass");
        auto* fieldRow = new QHBoxLayout(glass);
        fieldRow->setContentsMargins(14, 10, 14, 10);
        fieldRow->setSpacing(8);
        icon_ = new SymbolIcon("link", 14, glass);
        icon_->setObjectName("composer.linkIcon");
        fieldRow->addWidget(icon_, 0, Qt::AlignVCenter);
        auto* field = new PlainField(qt(ComposerRules::linkPlaceholder), 14, glass);
        // Signals are connected to the inner line edit, and text is read from it, not from the
        // PlainField wrapper.
        field_ = field->edit();
        field_->setObjectName("composer.linkField");
        fieldRow->addWidget(field, 1);
        row->addWidget(glass, 1);
        auto* choose = new PillButton("Choose File\u2026", false, this);
        choose->setObjectName("composer.chooseFile");
        row->addWidget(choose, 0, Qt::AlignVCenter);
        choose_ = choose;
        column->addLayout(row);
        status_ = new ThemedText("", Fonts::system(12, QFont::Medium), Theme::inkMuted, this);
        status_->setObjectName("composer.linkStatus");
        status_->setWrapping(true);
        column->addWidget(status_);

        // Every keystroke is the action; what resolves is worked out from it.
        connect(field_, &QLineEdit::textEdited, this,
                [this](const QString& text) { composer_.write(Action::open(text.toStdString())); });
        // Return confirms only if the text last shown by showAction resolves to a target. Empty or
        // unresolvable text leaves the composer as it is.
        connect(field_, &QLineEdit::returnPressed, this, [this] {
            if (ComposerRules::linkStatus(text_, homeFolder())) composer_.confirm();
        });
        connect(choose, &QAbstractButton::clicked, this, [this] {
            ActionComposer::FileRequest request;
            request.what = ActionComposer::FileRequest::What::fileOrFolder;
            // The file panel accepts either a file or a folder and opens in the home folder. A
            // chosen path becomes an Open action through pick.
            request.startFolder = QString::fromStdString(homeFolder());
            // The composer outlives the panel; it guards the answer.
            ActionComposer* composer = &composer_;
            composer_.runFilePanel(request,
                                   [composer](const std::string& path) { composer->pick(Action::open(path)); });
        });
    }

    // Everything here is derived from the action the composer holds, not from the field, so edits,
    // file picks and outside changes all show the same way.
    void showAction(const Action& action) override {
        const auto* open = action.as<Action::Open>();
        // Any action that is not an Open clears the panel to empty text.
        text_ = open ? open->url : std::string();
        const QString text = QString::fromStdString(text_);
        if (field_->text() != text) field_->setText(text);  // only then: the cursor stays while typing
        const std::string home = homeFolder();
        // Text that resolves to a file shows a document icon; anything else, including unresolved
        // text, shows the link icon.
        icon_->setSymbol(ComposerRules::namesFile(text_, home) ? "doc.fill" : "link");
        // A resolved target shows "Opens …" with a checkmark. Otherwise the general link hint
        // shows, with no symbol.
        if (auto status = ComposerRules::linkStatus(text_, home)) {
            status_->setText(QString::fromStdString(*status));
            status_->setSymbol("checkmark.circle.fill");
        } else {
            status_->setText(qt(ComposerRules::linkHint));
            status_->setSymbol(std::nullopt);
        }
    }

protected:
    // The width decides whether the button fits beside the field, so the row is refitted on every
    // resize.
    void resizeEvent(QResizeEvent* event) override {
        Panel::resizeEvent(event);
        fitRow();
    }

private:
    // The placeholder is read whole: where the field beside the button is
    // too narrow for it, the button goes under the field.
    void fitRow() {
        // Measures the full placeholder text in the field's own font, so the row only stays side
        // by side if the whole placeholder fits.
        const int placeholder = field_->fontMetrics().horizontalAdvance(field_->placeholderText());
        // The glass's padding, the icon and its spacing, and the line edit's own margins.
        const int field = placeholder + 2 * 14 + icon_->width() + 8 + 8;
        // Continuing the example with 8 spacing and a 110-wide button: 238 + 8 + 110 = 356, so a
        // panel 340 wide stacks the button under the field.
        const bool narrow = field + row_->spacing() + choose_->sizeHint().width() > width();
        const auto direction = narrow ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight;
        // Leaves the layout untouched when the direction is already right, so most resizes change
        // nothing.
        if (row_->direction() == direction) return;
        row_->setDirection(direction);
        // When stacked, the button sits at the left under the field. Side by side, it is centred
        // vertically next to the glass.
        row_->setAlignment(choose_, narrow ? Qt::AlignLeft : Qt::AlignVCenter);
    }

    // The URL text from the last showAction; returnPressed checks this value rather than the
    // field.
    std::string text_;
    QBoxLayout* row_ = nullptr;
    SymbolIcon* icon_ = nullptr;
    QLineEdit* field_ = nullptr;
    QWidget* choose_ = nullptr;
    ThemedText* status_ = nullptr;
};

// Lists the shortcut names held by the composer as tiles, and a tap picks that shortcut. While the
// list is empty, a message stands in for the grid: "reading" until the composer reports a load,
// and "none" after that.
class ShortcutPanel : public Panel {
public:
    ShortcutPanel(ActionComposer& composer, QWidget* parent) : Panel(composer, parent) {
        auto* column = panelColumn(this);
        grid_ = new TileGrid(this);
        column->addWidget(grid_);
        empty_ = new QWidget(this);
        auto* row = new QHBoxLayout(empty_);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(12);
        message_ = new ThemedText(qt(ComposerRules::shortcutsReading), Fonts::system(13, QFont::Medium),
                                  Theme::inkMuted, empty_);
        message_->setObjectName("composer.shortcutsMessage");
        message_->setWrapping(true);
        row->addWidget(message_, 1);
        column->addWidget(empty_);
        connect(grid_, &TileGrid::tapped, this,
                [this](const std::string& name) { composer_.pick(Action::shortcut(name)); });
        // A finished load redraws with the new names while keeping the currently chosen name
        // marked.
        connect(&composer_, &ActionComposer::shortcutsLoaded, this, [this] { redraw(); });
    }

    void showAction(const Action& action) override {
        const auto* shortcut = action.as<Action::Shortcut>();
        name_ = shortcut ? shortcut->name : std::string();
        redraw();
    }

protected:
    // Each time the panel is shown, it asks the composer to load the shortcut list. The answer
    // arrives through shortcutsLoaded.
    void showEvent(QShowEvent* event) override {
        Panel::showEvent(event);
        composer_.loadShortcuts();
    }

private:
    // Both showAction and each load call this. It rebuilds every tile from the composer's current
    // list and the chosen name.
    void redraw() {
        const auto& names = composer_.shortcuts();
        grid_->setVisible(!names.empty());
        empty_->setVisible(names.empty());
        message_->setText(
            qt(composer_.loadedShortcuts() ? ComposerRules::shortcutsNone : ComposerRules::shortcutsReading));
        std::vector<TileGrid::Item> items;
        for (const auto& name : names) {
            // A tile is marked on only when its name equals the chosen shortcut exactly.
            const bool on = name == name_;
            // The shortcut name is both the tile key and its title, so a tap hands that name
            // straight back to Action::shortcut.
            items.push_back({name, QString::fromStdString(name), optionIconSize,
                             [on](QPainter& painter, const QRectF& rect, const ColorEnvironment& env) {
                                 paintOptionIcon(painter, rect, "square.2.layers.3d.fill", on, env);
                             },
                             on, true});
        }
        grid_->setItems(std::move(items));
    }

    std::string name_;
    TileGrid* grid_ = nullptr;
    QWidget* empty_ = nullptr;
    ThemedText* message_ = nullptr;
};

}  // namespace

// Each factory returns a new panel parented to parent; it does not call showAction itself.
Panel* makeMenuPanel(ActionComposer& composer, QWidget* parent) { return new MenuPanel(composer, parent); }
Panel* makeLinkPanel(ActionComposer& composer, QWidget* parent) { return new LinkPanel(composer, parent); }
Panel* makeShortcutPanel(ActionComposer& composer, QWidget* parent) { return new ShortcutPanel(composer, parent); }

}  // namespace velorin::composer
