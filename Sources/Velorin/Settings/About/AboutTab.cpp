/*
 * Builds the About page from four parts: a hero card, three how-to-start cards, the cheat sheet
 * and a privacy note. It then keeps the cheat sheet in step with the configuration. A
 * configuration change only schedules a refresh; refresh asks AboutRules for the entries, passes
 * them to CheatSheetGrid::setRows, and shows either the grid or the empty text. The grid keeps one
 * CheatRow per gesture in a map and reuses it across refreshes. It places the rows itself, row by
 * row, with a column count that follows its width.
 */
#include "Velorin/Settings/About/AboutTab.h"

#include <QHBoxLayout>
#include <QIcon>
#include <QPainter>
#include <QResizeEvent>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

#include "Platform/Platform.h"
#include "Support/Places.h"
#include "Velorin/App/AppModel.h"
#include "Velorin/App/DisplayNames.h"
#include "Velorin/Design/Controls/Chip.h"
#include "Velorin/Design/Controls/GlassCard.h"
#include "Velorin/Design/Controls/PillButton.h"
#include "Velorin/Design/Controls/SymbolTile.h"
#include "Velorin/Design/Controls/ThemedText.h"
#include "Velorin/Design/Paint/Fonts.h"
#include "Velorin/Design/Paint/Symbols.h"
#include "Velorin/Design/QtText.h"
#include "Velorin/Design/Theme.h"
#include "Velorin/Editor/SymbolPill.h"
#include "Velorin/Settings/TabPage.h"

namespace velorin {

namespace {

// A symbol on a filled circle (the gesture kind of a row, a step's number).
class Badge : public QWidget {
public:
    // int(size) truncates, so a size of 20.7 would give a 20 by 20 badge.
    Badge(double size, ThemeColor fill, QWidget* parent) : QWidget(parent), fill_(fill) {
        setFixedSize(int(size), int(size));
    }
    void setSymbol(std::string symbol, double points, ThemeColor color = Theme::inkMuted) {
        symbol_ = std::move(symbol);
        points_ = points;
        color_ = color;
        update();
    }
    void setNumber(int number, double points, ThemeColor color) {
        number_ = QString::number(number);
        points_ = points;
        color_ = color;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const ColorEnvironment environment = colorEnvironmentFor(this);
        painter.setPen(Qt::NoPen);
        painter.setBrush(fill_.resolve(environment));
        painter.drawEllipse(QRectF(rect()));
        // Neither setter clears the other's value and the symbol is checked first, so once a badge
        // has a symbol it never shows a number.
        if (!symbol_.empty()) {
            Symbols::draw(painter, QRectF(rect()), symbol_, color_.resolve(environment), points_);
        } else if (!number_.isEmpty()) {
            painter.setFont(Fonts::system(points_, QFont::Bold));
            painter.setPen(color_.resolve(environment));
            painter.drawText(QRectF(rect()), Qt::AlignCenter, number_);
        }
    }

private:
    ThemeColor fill_;
    ThemeColor color_ = Theme::ink;
    std::string symbol_;
    QString number_;
    double points_ = 11;
};

class IconView : public QWidget {
public:
    // 84 matches the SymbolTile that appIcon uses when no theme icon exists, so the hero row is
    // laid out the same either way.
    IconView(QIcon icon, QWidget* parent) : QWidget(parent), icon_(std::move(icon)) { setFixedSize(84, 84); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        icon_.paint(&painter, rect());
    }

private:
    QIcon icon_;
};

// The app's own icon: the installed theme icon, else its mark on the accent.
QWidget* appIcon(QWidget* parent) {
    const QIcon icon = QIcon::fromTheme("velorin");
    if (icon.isNull()) return new SymbolTile("hand.tap.fill", true, 84, parent);
    return new IconView(icon, parent);
}

struct Step {
    int number;
    const char* symbol;
    const char* title;
    const char* text;
};

constexpr Step steps[] = {
    {1, "hand.tap.fill", "Tap with a few fingers",
     "Three, four or five fingers; once, twice, three times, or held. Corners count too. Light taps and full "
     "clicks both work."},
    {2, "square.stack.3d.up.fill", "Packs decide what happens",
     "Each pack is a set of shortcuts for one app. The same tap can open a tab in your browser and start a chat in "
     "Claude."},
    {3, "slider.horizontal.3", "Make it yours",
     "Add your own shortcuts, pick the apps they work in, and tune the timing until it fits your hand."},
};

GlassCard* stepCard(const Step& step, QWidget* parent) {
    auto* card = new GlassCard(16, 20, ThemeColor::clear(), parent);
    // The step's number names its card too, as about.step2 for the second.
    card->setObjectName(QString("about.step%1").arg(step.number));
    auto* content = new QWidget(card);
    // Every card gets at least 118 points of content height, however short its text.
    content->setMinimumHeight(118);
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    auto* head = new QHBoxLayout;
    head->setSpacing(8);
    auto* number = new Badge(20, Theme::honey, content);
    // The number is drawn in the on-accent colour on honey. The step's symbol follows on a clear
    // 16-point badge.
    number->setNumber(step.number, 11, Theme::onAccent);
    head->addWidget(number);
    auto* symbol = new Badge(16, ThemeColor::clear(), content);
    symbol->setSymbol(step.symbol, 13);
    head->addWidget(symbol);
    head->addStretch(1);
    column->addLayout(head);
    auto* title = new ThemedText(step.title, Fonts::system(13.5, QFont::DemiBold), Theme::ink, content);
    title->setWrapping(true);  // narrow windows give the three cards little width
    column->addWidget(title);
    auto* body = new ThemedText(step.text, Fonts::system(12), Theme::inkMuted, content);
    body->setWrapping(true);
    column->addWidget(body);
    // The trailing stretch keeps the text at the top when the card is taller than its content.
    column->addStretch(1);
    card->addContent(content);
    return card;
}

// One row of the cheat sheet.
class CheatRow : public QWidget {
public:
    explicit CheatRow(QWidget* parent) : QWidget(parent) {
        // A row reads from left to right: kind badge, gesture name, arrow, action, then the source
        // chip.
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(8);
        kind_ = new Badge(22, Theme::inkFaint, this);
        row->addWidget(kind_);
        gesture_ = new ThemedText("", Fonts::system(12, QFont::Medium), Theme::ink, this);
        gesture_->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        row->addWidget(gesture_);
        auto* arrow = new Badge(10, ThemeColor::clear(), this);
        arrow->setSymbol("arrow.right", 9);
        row->addWidget(arrow);
        action_ = new ThemedText("", Fonts::system(12), Theme::inkMuted, this);
        // With Ignored width, no minimum and stretch 1, the action takes whatever width is left.
        // It can be squeezed below its text width rather than widen the grid's column.
        action_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
        action_->setMinimumWidth(0);
        row->addWidget(action_, 1);
        row->addSpacing(4);
        chip_ = new Chip("", std::nullopt, Theme::inkFaint, Theme::inkMuted, this);
        row->addWidget(chip_);
    }
    void show(const CheatSheetEntry& entry, const AppConfig& config) {
        kind_->setSymbol(std::string(symbol(entry.gesture)), 11, Theme::ink);
        gesture_->setText(qt(displayName(entry.gesture)));
        // The width is fixed to the new text's hint after every setText, so the gesture name is
        // never squeezed by the action.
        gesture_->setFixedWidth(gesture_->sizeHint().width());
        action_->setText(qt(displayName(entry.action)));
        const SourceChip chip = AboutRules::sourceChip(entry.source, config);
        chip_->setText(qt(chip.text));
        chip_->setTint(chip.tint);
        // Screen readers get the whole row as one name, such as the gesture, an arrow, the action
        // and the source in brackets.
        setAccessibleName(gesture_->text() + " → " + action_->text() + " (" + chip_->text() + ")");
    }
    QString chipText() const { return chip_->text(); }

private:
    Badge* kind_;
    ThemedText* gesture_;
    ThemedText* action_;
    Chip* chip_;
};

}  // namespace

CheatSheetGrid::CheatSheetGrid(QWidget* parent) : QWidget(parent) {
    setObjectName("about.cheatSheet");
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    // Height-for-width lets the parent layout ask how tall the grid must be at a given width,
    // since more columns mean fewer rows.
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

void CheatSheetGrid::setRows(const std::vector<CheatSheetEntry>& entries, const AppConfig& config) {
    // A row found for an entry's gesture moves from rows_ into kept. Whatever is still in rows_
    // after the loop belongs to gestures that are gone.
    std::unordered_map<Gesture, QWidget*> kept;
    order_.clear();
    for (const auto& entry : entries) {
        QWidget* widget = nullptr;
        if (auto it = rows_.find(entry.gesture); it != rows_.end()) {
            widget = it->second;
            rows_.erase(it);
        } else {
            widget = new CheatRow(this);
            // Qt leaves a child made after its parent is visible hidden until it is shown, hence
            // the explicit show.
            widget->show();
        }
        static_cast<CheatRow*>(widget)->show(entry, config);
        kept[entry.gesture] = widget;
        order_.push_back(entry.gesture);
    }
    // Rows whose gesture no longer works everywhere go.
    for (auto& [gesture, widget] : rows_) {
        widget->hide();
        // Hidden at once, but freed on a later turn of the event loop rather than deleted here.
        widget->deleteLater();
    }
    rows_ = std::move(kept);
    // updateGeometry tells the layout that the height for a given width changed with the row
    // count. layoutRows places the rows at the current width straight away, without waiting for a
    // resize.
    updateGeometry();
    layoutRows();
}

std::vector<QWidget*> CheatSheetGrid::rowWidgets() const {
    std::vector<QWidget*> widgets;
    // at() relies on order_ and rows_ holding the same gestures, which setRows sets together.
    for (const auto& gesture : order_) widgets.push_back(rows_.at(gesture));
    return widgets;
}

int CheatSheetGrid::columnsFor(int width) {
    // Gives the most columns n with n × 330 + (n − 1) × 18 ≤ width, and at least one. A width of
    // 700 gives 718 / 348 = 2 and 677 gives 695 / 348 = 1, so two columns start at 678.
    return std::max(1, (width + columnSpacing) / (minColumnWidth + columnSpacing));
}

int CheatSheetGrid::heightForWidth(int width) const {
    if (order_.empty()) return 0;
    const int columns = columnsFor(width);
    // Rows round up: 5 entries in 2 columns make 3 rows, 3h + 2 × 8 tall. Here h is the first
    // row's hint height, which is the height every row is given.
    const int rows = int((order_.size() + std::size_t(columns) - 1) / std::size_t(columns));
    const int rowHeight = rows_.at(order_.front())->sizeHint().height();
    return rows * rowHeight + (rows - 1) * rowSpacing;
}

// At the minimum column width there is one column, so the hint is all rows stacked.
QSize CheatSheetGrid::sizeHint() const { return QSize(minColumnWidth, heightForWidth(minColumnWidth)); }

void CheatSheetGrid::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    layoutRows();
}

void CheatSheetGrid::layoutRows() {
    if (order_.empty()) return;
    const int columns = columnsFor(width());
    // Columns share the width left after the gaps: 700 wide with 2 columns gives (700 − 18) / 2 =
    // 341 each.
    const int columnWidth = std::max(1, (width() - (columns - 1) * columnSpacing) / columns);
    const int rowHeight = rows_.at(order_.front())->sizeHint().height();
    for (std::size_t i = 0; i < order_.size(); ++i) {
        // Entries fill left to right, then down. With 2 columns and width 700, entry 3 goes to
        // column 1, row 1, at x 359 and y h + 8.
        const int column = int(i % std::size_t(columns));
        const int row = int(i / std::size_t(columns));
        rows_.at(order_[i])->setGeometry(column * (columnWidth + columnSpacing), row * (rowHeight + rowSpacing),
                                         columnWidth, rowHeight);
    }
}

AboutTab::AboutTab(AppModel& model, QWidget* parent) : QWidget(parent), model_(model) {
    setObjectName("aboutTab");
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* page = new TabPage(this);
    outer->addWidget(page);
    QWidget* host = page->widget();

    // The hero card.
    auto* hero = new GlassCard(20, 20, ThemeColor::clear(), host);
    auto* heroContent = new QWidget(hero);
    auto* heroRow = new QHBoxLayout(heroContent);
    heroRow->setContentsMargins(0, 0, 0, 0);
    heroRow->setSpacing(18);
    heroRow->addWidget(appIcon(heroContent), 0, Qt::AlignVCenter);
    auto* heroColumn = new QVBoxLayout;
    heroColumn->setSpacing(6);
    auto* nameRow = new QHBoxLayout;
    nameRow->setSpacing(8);
    nameRow->addWidget(new ThemedText("Velorin", Fonts::rounded(26, QFont::Bold), Theme::ink, heroContent), 0,
                       Qt::AlignBaseline);
    // The chip reads Version followed by the bundle's short version string, or the fallback when
    // the bundle has none.
    version_ = new Chip("Version " + qt(AboutRules::version(platform::current().bundle())), std::nullopt,
                        Theme::inkFaint, Theme::inkMuted, heroContent);
    version_->setObjectName("about.version");
    nameRow->addWidget(version_, 0, Qt::AlignVCenter);
    nameRow->addStretch(1);
    heroColumn->addLayout(nameRow);
    heroColumn->addWidget(
        new ThemedText("Your trackpad, as a shortcut panel.", Fonts::system(14), Theme::inkMuted, heroContent));
    auto* links = new QHBoxLayout;
    links->setContentsMargins(0, 4, 0, 0);
    links->setSpacing(8);
    struct Link {
        const char* title;
        const char* symbol;
        const char* address;
    };
    const Link linkButtons[] = {{"What's new", "sparkles", AboutRules::releasesAddress},
                                {"Report a problem", "ladybug.fill", AboutRules::newIssueAddress}};
    for (const auto& [title, symbol, address] : linkButtons) {
        auto* link = new SymbolPill(symbol, 13, title, false, heroContent);
        // The names come from comparing the address pointer with the releases constant. This
        // matches because linkButtons stores the constants themselves.
        link->setObjectName(QString("about.link.") + (address == AboutRules::releasesAddress ? "whatsNew" : "report"));
        // The address is copied into a string the lambda holds by value. A click opens it, and the
        // result of open is discarded.
        const std::string url = address;
        connect(link, &QAbstractButton::clicked, this, [url] { (void)platform::current().workspace().open(url); });
        links->addWidget(link);
    }
    links->addStretch(1);
    heroColumn->addLayout(links);
    heroRow->addLayout(heroColumn, 1);
    hero->addContent(heroContent);
    page->add(hero);

    // How to start.
    auto* stepsRow = new QHBoxLayout;
    stepsRow->setSpacing(14);
    // Each step card gets stretch 1, so the three share the row's width equally, aligned to their
    // tops.
    for (const Step& step : steps) stepsRow->addWidget(stepCard(step, host), 1, Qt::AlignTop);
    page->add(stepsRow);

    // The cheat sheet.
    auto* sheet = new GlassCard(16, 20, ThemeColor::clear(), host);
    auto* sheetContent = new QWidget(sheet);
    auto* sheetColumn = new QVBoxLayout(sheetContent);
    sheetColumn->setContentsMargins(0, 0, 0, 0);
    sheetColumn->setSpacing(10);
    auto* header = new QHBoxLayout;
    auto* heading =
        new ThemedText("Your gestures right now", Fonts::system(12, QFont::DemiBold), Theme::inkMuted, sheetContent);
    heading->setSymbol("list.bullet.rectangle.fill");
    header->addWidget(heading);
    header->addStretch(1);
    header->addWidget(
        new Chip("Works in every app", std::string("globe"), Theme::inkFaint, Theme::inkMuted, sheetContent));
    sheetColumn->addLayout(header);
    empty_ = new ThemedText("Nothing yet. Switch on a pack, or add a shortcut of your own.", Fonts::system(12.5),
                            Theme::inkMuted, sheetContent);
    empty_->setObjectName("about.empty");
    empty_->setWrapping(true);
    sheetColumn->addWidget(empty_);
    // The empty text and the grid share the column; refresh shows just one of them.
    grid_ = new CheatSheetGrid(sheetContent);
    sheetColumn->addWidget(grid_);
    auto* footer =
        new ThemedText("App packs add more while their app is in front. See the Packs tab for each one's list.",
                       Fonts::system(11.5), Theme::inkMuted, sheetContent);
    footer->setWrapping(true);
    sheetColumn->addWidget(footer);
    sheet->addContent(sheetContent);
    page->add(sheet);

    // The privacy note.
    auto* privacy = new GlassCard(16, 20, ThemeColor::clear(), host);
    auto* privacyContent = new QWidget(privacy);
    auto* privacyRow = new QHBoxLayout(privacyContent);
    privacyRow->setContentsMargins(0, 0, 0, 0);
    privacyRow->setSpacing(12);
    auto* shield = new Badge(22, ThemeColor::clear(), privacyContent);
    shield->setSymbol("lock.shield.fill", 18, Theme::success);
    privacyRow->addWidget(shield, 0, Qt::AlignTop);
    auto* privacyColumn = new QVBoxLayout;
    privacyColumn->setSpacing(4);
    privacyColumn->addWidget(
        new ThemedText("Private by design", Fonts::system(13, QFont::DemiBold), Theme::ink, privacyContent));
    auto* privacyText =
        new ThemedText(QString::fromStdString("Velorin runs entirely on " + places::name(places::Place::computer) +
                                              ". No account and no tracking."),
                       Fonts::system(12.5), Theme::inkMuted, privacyContent);
    privacyText->setWrapping(true);
    privacyColumn->addWidget(privacyText);
    privacyRow->addLayout(privacyColumn, 1);
    privacy->addContent(privacyContent);
    page->add(privacy);
    page->finish();

    // A configuration change only schedules a refresh through refreshLater_. The first fill runs
    // at once, so the tab opens complete.
    observations_.add(model_.engine().config(), [this](const AppConfig&) { scheduleRefresh(); });
    refresh();
}

// Clears the observations in the body, before any member or child widget is destroyed.
AboutTab::~AboutTab() { observations_.clear(); }

void AboutTab::scheduleRefresh() { refreshLater_.schedule(); }

void AboutTab::refresh() {
    const AppConfig& config = model_.config();
    // The entries are computed once and used both to fill the rows and to choose between the grid
    // and the empty text.
    const auto entries = AboutRules::everywhere(config);
    grid_->setRows(entries, config);
    grid_->setVisible(!entries.empty());
    empty_->setVisible(entries.empty());
}

}  // namespace velorin
