// The app panel of the composer: a searchable grid of the running and
// installed apps, "Other…" for any app bundle, and the switch that makes the
// shortcut hide the app when it is already in front.

#include <QEnterEvent>
#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>

#include "Platform/Platform.h"
#include "Velorin/App/AppInfo.h"
#include "Velorin/Design/Controls/FocusRing.h"
#include "Velorin/Design/Controls/LiquidSwitch.h"
#include "Velorin/Design/Controls/PillButton.h"
#include "Velorin/Design/Controls/ThemedScrollBar.h"
#include "Velorin/Design/Controls/ThemedText.h"
#include "Velorin/Design/Effects/RainbowViews.h"
#include "Velorin/Design/Paint/ContinuousShape.h"
#include "Velorin/Design/Paint/Fonts.h"
#include "Velorin/Design/Paint/Symbols.h"
#include "Velorin/Design/Theme.h"
#include "Velorin/Editor/Composer/ActionComposer.h"
#include "Velorin/Editor/Composer/AppChoices.h"
#include "Velorin/Editor/Composer/ComposerPanels.h"
#include "Velorin/Editor/Composer/ComposerWidgets.h"

namespace velorin::composer {
namespace {

// The grid area has a fixed height, so a long app list scrolls inside it instead of growing the
// card.
constexpr int gridHeight = 216;
// The cell width range handed to AdaptiveGridLayout; cellMinimum is also the width each cell
// reports in sizeHint.
constexpr double cellMinimum = 82;
constexpr double cellMaximum = 110;
constexpr int cellSpacing = 6;
constexpr double iconSide = 40;
constexpr double cellRadius = 12;
constexpr Spring cellOnSpring{0.35, 0.65, 0};
constexpr Spring cellAppearSpring{0.4, 0.75, 0};

// One app: its icon (with a dot under it while it runs) over its name.
class AppCell : public QAbstractButton {
public:
    // Each change of onAmount_ (selection), hover_ (pointer) and appearing_ (entrance) repaints
    // the cell; the bundleID, on and running properties mirror its state so it can be read off the
    // widget.
    AppCell(const std::string& bundleID, const QString& name, int index, QWidget* parent)
        : QAbstractButton(parent),
          bundleID_(bundleID),
          index_(index),
          onAmount_(0.0, [this] { update(); }),
          hover_(0.0, [this] { update(); }),
          appearing_(false, [this] { update(); }),
          display_([this] { update(); }) {
        setObjectName("composer.app");
        setProperty("bundleID", QString::fromStdString(bundleID));
        setProperty("on", false);
        setProperty("running", false);
        setText(name);
        setToolTip(name);
        setCursor(Qt::PointingHandCursor);
        setAttribute(Qt::WA_Hover);
        // Without an icon from AppInfo, icon_ stays null and paintEvent skips the image.
        if (auto image = AppInfo::icon(bundleID)) icon_ = *image;
    }

    const std::string& bundleID() const { return bundleID_; }
    bool isOn() const { return on_; }
    bool isRunning() const { return running_; }
    // A change of running only moves the dot and repaints at once; a change of on animates
    // onAmount_ with a spring.
    void setState(bool on, bool running) {
        if (running != running_) {
            running_ = running;
            setProperty("running", running);
            update();
        }
        // Returning when on is unchanged keeps the spring from restarting on every showCells
        // rebuild.
        if (on == on_) return;
        on_ = on;
        setProperty("on", on);
        onAmount_.animateTo(on ? 1.0 : 0.0, Animation::spring(cellOnSpring));
    }

    QSize sizeHint() const override {
        QFontMetricsF metrics(Fonts::system(11, QFont::Bold));
        // The height stacks an 8-point top margin, the 40-point icon, a 5-point gap, one line of
        // the 11-point bold name and an 8-point bottom margin.
        return {int(cellMinimum), int(std::ceil(8 + iconSide + 5 + metrics.height() + 8))};
    }
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    // Any point inside the widget counts as a hit, including the margins around the icon and name.
    bool hitButton(const QPoint&) const override { return true; }
    void enterEvent(QEnterEvent* event) override {
        QAbstractButton::enterEvent(event);
        hovering_ = true;
        hover_.animateTo(1.0, Animation::spring(Theme::snappy));
    }
    void leaveEvent(QEvent* event) override {
        QAbstractButton::leaveEvent(event);
        hovering_ = false;
        hover_.animateTo(0.0, Animation::spring(Theme::snappy));
    }
    void showEvent(QShowEvent* event) override {
        QAbstractButton::showEvent(event);
        // The delay comes from the index the cell was made with, via ComposerRules::appCellDelay.
        appearOnce(appearing_, cellAppearSpring, ComposerRules::appCellDelay(index_));
    }
    void paintEvent(QPaintEvent*) override {
        const ColorEnvironment env = colorEnvironmentFor(this);
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        const double shown = appearing_.progress();
        // Hover enlarges only an unselected cell.
        const double hover = on_ ? 0 : hover_.value();
        // The scale grows from 0.85 to 1 as the cell appears, times up to 1.05 under hover; e.g.
        // fully shown and hovered gives 1.0 × 1.05 = 1.05.
        const double scale = (0.85 + 0.15 * shown) * (1 + 0.05 * hover);
        painter.setOpacity(std::clamp(shown, 0.0, 1.0));
        const QRectF bounds(rect());
        // Translate to the centre, scale, translate back: the cell grows and shrinks about its
        // centre instead of its top-left corner.
        painter.translate(bounds.center());
        painter.scale(scale, scale);
        painter.translate(-bounds.center());

        const QRectF cell = bounds.adjusted(1, 1, -1, -1);
        const double on = onAmount_.value();
        // The selected background is drawn while on_ holds or while onAmount_ is still above 0.01,
        // so deselecting fades out. The stroke is inset by 0.75, half its 1.5-point width, so it
        // stays inside the fill.
        if (on_ || on > 0.01) {
            painter.fillPath(continuousRoundedRect(cell, cellRadius), Theme::warmWhite.opacity(0.8 * on).resolve(env));
            painter.setPen(QPen(Theme::ink.opacity(0.55 * std::clamp(on, 0.0, 1.0)).resolve(env), 1.5));
            painter.drawPath(continuousRoundedRect(cell.adjusted(0.75, 0.75, -0.75, -0.75), cellRadius - 0.75));
        } else if (hovering_) {
            painter.fillPath(continuousRoundedRect(cell, cellRadius), Theme::inkFaint.resolve(env));
        }

        const QRectF icon(bounds.center().x() - iconSide / 2, bounds.top() + 8, iconSide, iconSide);
        if (!icon_.isNull()) painter.drawImage(icon, icon_);
        if (running_) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(Theme::inkMuted.resolve(env));
            // The 4-point dot spans from 2 to 6 points below the icon's bottom edge.
            painter.drawEllipse(QRectF(icon.center().x() - 2, icon.bottom() + 6 - 4, 4, 4));
        }
        const QFont font = Fonts::system(11, on_ ? QFont::Bold : QFont::Medium);
        painter.setFont(font);
        painter.setPen(Theme::ink.resolve(env));
        // The name line starts 5 points below the icon, inset 4 points on each side; a name wider
        // than that is cut with an ellipsis on the right.
        const QRectF name(bounds.left() + 4, icon.bottom() + 5, bounds.width() - 8, QFontMetricsF(font).height());
        painter.drawText(name, Qt::AlignHCenter | Qt::AlignTop,
                         QFontMetricsF(font).elidedText(text(), Qt::ElideRight, name.width()));
        // The honey outline is painted last, over the background, icon and name.
        if (focusRing_.shows()) {
            painter.setPen(QPen(Theme::honey.resolve(env), 2));
            painter.setBrush(Qt::NoBrush);
            painter.drawPath(continuousRoundedRect(cell, cellRadius));
        }
    }

private:
    FocusRing focusRing_{this};
    std::string bundleID_;
    int index_;
    QImage icon_;
    bool on_ = false;
    bool running_ = false;
    bool hovering_ = false;
    AnimatedValue<double> onAmount_;
    AnimatedValue<double> hover_;
    Presence appearing_;
    DisplayObserver display_;
};

// Mirrors the shown action's app and toggle in id_ and toggle_, which showAction refreshes, and
// rebuilds the grid from AppChoices on each action change and each search edit. A cell click or a
// file from Other… goes back to the composer as pick; the hide switch goes back as write.
class AppPanel : public Panel {
public:
    AppPanel(ActionComposer& composer, QWidget* parent) : Panel(composer, parent) {
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(12);

        auto* searchRow = new QHBoxLayout;
        searchRow->setSpacing(8);
        auto* glass = new RainbowGlass(false, true, this);
        auto* glassRow = new QHBoxLayout(glass);
        glassRow->setContentsMargins(12, 8, 12, 8);
        glassRow->setSpacing(6);
        glassRow->addWidget(new SymbolIcon("magnifyingglass", 13, glass), 0, Qt::AlignVCenter);
        auto* field = new PlainField("Search your apps", 13, glass);
        search_ = field->edit();
        search_->setObjectName("composer.appSearch");
        // The query is restored from the composer, so a panel made anew after a change of kind
        // shows the same search. It is set before the textChanged connection below, so it triggers
        // no rebuild here.
        search_->setText(composer_.appQuery());
        glassRow->addWidget(field, 1);
        searchRow->addWidget(glass, 1);
        auto* other = new PillButton("Other\u2026", false, this);
        other->setObjectName("composer.otherApp");
        other->setToolTip("Choose an app that isn't listed");
        searchRow->addWidget(other, 0, Qt::AlignVCenter);
        column->addLayout(searchRow);

        scroll_ = new QScrollArea(this);
        scroll_->setObjectName("composer.appGrid");
        scroll_->setFixedHeight(gridHeight);
        scroll_->setFrameShape(QFrame::NoFrame);
        scroll_->setWidgetResizable(true);
        scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        ThemedScrollBar::install(scroll_);
        // The card's glass shows through the grid.
        scroll_->setAutoFillBackground(false);
        scroll_->viewport()->setAutoFillBackground(false);
        grid_ = new QWidget;
        grid_->setAutoFillBackground(false);
        for (QWidget* w : {static_cast<QWidget*>(scroll_), scroll_->viewport(), grid_}) {
            QPalette palette = w->palette();
            palette.setColor(QPalette::Window, Qt::transparent);
            palette.setColor(QPalette::Base, Qt::transparent);
            w->setPalette(palette);
        }
        layout_ = new AdaptiveGridLayout(cellMinimum, cellMaximum, cellSpacing, grid_);
        layout_->setContentsMargins(4, 4, 4, 4);
        scroll_->setWidget(grid_);
        column->addWidget(scroll_);

        noMatch_ = new ThemedText("", Fonts::system(12, QFont::Medium), Theme::inkMuted, this);
        noMatch_->setObjectName("composer.noMatch");
        column->addWidget(noMatch_);

        auto* switchRow = new QHBoxLayout;
        switchRow->setSpacing(10);
        hide_ = new LiquidSwitch(true, std::nullopt, this);
        hide_->setObjectName("composer.hideSwitch");
        switchRow->addWidget(hide_, 0, Qt::AlignVCenter);
        auto* label = new ThemedText("If it's already in front, hide it instead", Fonts::system(13, QFont::Medium),
                                     Theme::ink, this);
        switchRow->addWidget(label, 1, Qt::AlignVCenter);
        column->addLayout(switchRow);

        // Each keystroke stores the query in the composer, where it outlives this panel, and then
        // rebuilds the cells.
        connect(search_, &QLineEdit::textChanged, this, [this](const QString& text) {
            composer_.setAppQuery(text);
            showCells();
        });
        connect(other, &QAbstractButton::clicked, this, [this] { chooseApp(); });
        // Writes the same app with the switch's new state, so there is no feedback and no chosen.
        connect(hide_, &QAbstractButton::clicked, this, [this](bool on) { composer_.write(Action::openApp(id_, on)); });
    }

    void showAction(const Action& action) override {
        // An action that isn't OpenApp leaves no cell selected and the switch off.
        const auto* app = action.as<Action::OpenApp>();
        id_ = app ? app->bundleID : std::string();
        toggle_ = app ? app->toggle : false;
        hide_->setOn(toggle_);
        showCells();
    }

private:
    // Each name is looked up once through AppInfo and kept for the panel's life. The returned
    // reference stays valid because std::map doesn't move its nodes on insert.
    const std::string& nameOf(const std::string& id) {
        auto it = names_.find(id);
        if (it == names_.end()) it = names_.emplace(id, AppInfo::name(id)).first;
        return it->second;
    }

    void showCells() {
        // Running apps are asked for afresh on every rebuild, so the dots and the order follow the
        // desktop at that moment; installed apps come from the process-wide cache.
        const auto running = AppChoices::runningNow();
        const auto shown = AppChoices::shown(running, InstalledApps::all(), composer_.appQuery(),
                                             [this](const std::string& id) { return nameOf(id); });
        // Cells are kept by identifier; only those that come or go are made or dropped.
        std::map<std::string, AppCell*> kept;
        while (layout_->count() > 0) delete layout_->takeAt(0);
        int index = 0;
        for (const auto& id : shown) {
            AppCell* cell = nullptr;
            // A reused cell is moved out of cells_ into kept, so whatever remains in cells_
            // afterwards is exactly the cells no longer shown.
            if (auto it = cells_.find(id); it != cells_.end()) {
                cell = it->second;
                cells_.erase(it);
            } else {
                // A new cell gets its position in this rebuild as its index; a reused cell keeps
                // the index it was made with.
                cell = new AppCell(id, QString::fromStdString(nameOf(id)), index, grid_);
                connect(cell, &QAbstractButton::clicked, this,
                        [this, id] { composer_.pick(Action::openApp(id, toggle_)); });
            }
            // A cell is on when it matches the action's app, and running when it is in this call's
            // running list.
            cell->setState(id == id_, std::find(running.begin(), running.end(), id) != running.end());
            layout_->addWidget(cell);
            cell->show();
            kept.emplace(id, cell);
            ++index;
        }
        for (auto& [id, cell] : cells_) {
            cell->hide();
            cell->deleteLater();  // it may be the one being clicked
        }
        cells_ = std::move(kept);
        layout_->invalidate();
        // The no-match text is refreshed on every rebuild but shows only when the filtered list is
        // empty.
        noMatch_->setVisible(shown.empty());
        noMatch_->setText(AppChoices::noMatch(composer_.appQuery()));
    }

    void chooseApp() {
        ActionComposer::FileRequest request;
        request.what = ActionComposer::FileRequest::What::application;
        request.startFolder = QString::fromStdString(platform::current().workspace().applicationsFolder());
        // toggle_ is copied now, so a later pick uses the switch as it stood when the panel
        // opened. runFilePanel calls back only while the composer exists, which keeps the raw
        // composer pointer from being used after the composer is gone.
        const bool toggle = toggle_;
        ActionComposer* composer = &composer_;
        composer_.runFilePanel(request, [composer, toggle](const std::string& path) {
            // A path that yields no bundle identifier picks nothing.
            if (auto id = platform::current().bundle().bundleIdentifierAtPath(path)) {
                composer->pick(Action::openApp(*id, toggle));
            }
        });
    }

    std::string id_;
    bool toggle_ = false;
    std::map<std::string, std::string> names_;
    QLineEdit* search_ = nullptr;
    QScrollArea* scroll_ = nullptr;
    QWidget* grid_ = nullptr;
    AdaptiveGridLayout* layout_ = nullptr;
    // Maps identifier to cell; showCells replaces it on every rebuild with the cells currently in
    // the grid.
    std::map<std::string, AppCell*> cells_;
    ThemedText* noMatch_ = nullptr;
    LiquidSwitch* hide_ = nullptr;
};

}  // namespace

// The panel is parented to parent, so Qt's object tree owns it.
Panel* makeAppPanel(ActionComposer& composer, QWidget* parent) { return new AppPanel(composer, parent); }

}  // namespace velorin::composer
