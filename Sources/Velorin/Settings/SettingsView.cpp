/*
 * Stacks the settings window's layers (water, content with tab bar and tab frame, studio, save
 * notice, sheets) and keeps them in step with the model. Observations on the selected tab, the
 * studio flag, the save messages and the engine's state drive showSelectedTab, followStudio,
 * showNotice and refreshWater. A tab change builds the new view from its factory, plays
 * TabTransition over snapshots of both views and deletes the old view later. The studio is created
 * each time it opens; a spring-driven progress fades and blurs the content while scaling the
 * studio in, and applyStudioProgress removes the studio once it has closed. refreshLayers turns
 * the see-through setting into the backdrop and water opacity.
 */
#include "Velorin/Settings/SettingsView.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QGraphicsEffect>
#include <QKeyEvent>
#include <QPainter>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

#include "Platform/Platform.h"
#include "Velorin/App/AppModel.h"
#include "Velorin/App/SettingsWindowWidget.h"
#include "Velorin/Design/Controls/TabBar.h"
#include "Velorin/Design/Effects/PresentedView.h"
#include "Velorin/Design/Layers/SheetHost.h"
#include "Velorin/Design/Motion/LiquidTab.h"
#include "Velorin/Design/Theme.h"
#include "Velorin/Settings/SaveNotice.h"
#include "Velorin/Settings/SeeThroughPreference.h"

namespace velorin {

// Paints the outgoing and incoming tabs' snapshots while the tab changes:
// the old one blurs, fades, sinks and shrinks quickly; the new one resolves
// from the same look at the pace of the tab bar's spring.
class TabTransition final : public QWidget {
public:
    // The layer ignores the mouse and starts hidden; every frame of either animated value repaints
    // it.
    explicit TabTransition(QWidget* parent) : QWidget(parent), outgoing_(0.0), incoming_(0.0) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        outgoing_.setOnFrame([this] { frame(); });
        incoming_.setOnFrame([this] { frame(); });
        hide();
    }
    // The frame callbacks capture this, so they are cleared first.
    ~TabTransition() override {
        outgoing_.setOnFrame({});
        incoming_.setOnFrame({});
    }

    // Plays from `from` to `to` (both laid out in this layer's rect); `to` is
    // hidden meanwhile and shown when both halves are done.
    void play(QWidget* from, QWidget* to) {
        // Any transition still running is ended first: its hidden view is shown again and its
        // snapshots are dropped.
        finish();
        outgoingShot_ = from->grab().toImage();
        // Both snapshots are taken while `to` is still visible and laid out.
        incomingShot_ = to->grab().toImage();
        live_ = to;
        to->hide();
        // The outgoing shot runs from 0 to 1 and the incoming shot from 1 to 0. The new tab
        // therefore resolves from the very look the old one fades into.
        outgoing_.setValue(0);
        incoming_.setValue(1);
        // The layer covers exactly the new view's rectangle, so the snapshots line up with it.
        setGeometry(to->geometry());
        show();
        raise();
        outgoing_.animateTo(1, LiquidTab::removal());
        incoming_.animateTo(0, LiquidTab::insertion());
    }

    void finish() {
        // Does nothing when idle. live_ is a QPointer, so a view deleted in the meantime is
        // skipped.
        if (!isVisible() && !live_) return;
        hide();
        outgoingShot_ = QImage();
        incomingShot_ = QImage();
        if (live_) live_->show();
        live_ = nullptr;
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        paintLook(painter, outgoingShot_, outgoing_.value());
        paintLook(painter, incomingShot_, incoming_.value());
    }

private:
    // A snapshot with the blur transition's look `amount` of the way to active.
    void paintLook(QPainter& painter, const QImage& shot, double amount) const {
        if (shot.isNull()) return;
        const BlurTransition::Look look = BlurTransition::at(amount);
        // A fully transparent look skips the blur work altogether.
        if (look.opacity <= 0) return;
        painter.save();
        painter.setOpacity(look.opacity);
        // Scales around the centre, then shifts by the look's offset.
        const QPointF centre = QRectF(rect()).center();
        painter.translate(centre + look.offset);
        painter.scale(look.scale, look.scale);
        painter.translate(-centre);
        if (look.blur >= 0.5) {
            // A cheap soft blur: down and up again, as far as the radius asks.
            const double factor = std::max(1.0, look.blur * shot.devicePixelRatio() / 2);
            const QSize small(std::max(1, int(shot.width() / factor)), std::max(1, int(shot.height() / factor)));
            QImage soft = shot.scaled(small, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                              .scaled(shot.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
            // Keeps the softened shot at the same logical size as the sharp one.
            soft.setDevicePixelRatio(shot.devicePixelRatio());
            painter.drawImage(QPointF(0, 0), soft);
        } else {
            painter.drawImage(QPointF(0, 0), shot);
        }
        painter.restore();
    }

    void frame() {
        update();
        // Once both halves rest, finish() shows the live view and drops the snapshots.
        if (!outgoing_.isAnimating() && !incoming_.isAnimating()) finish();
    }

    QImage outgoingShot_;
    QImage incomingShot_;
    QPointer<QWidget> live_;
    AnimatedValue<double> outgoing_;
    AnimatedValue<double> incoming_;
};

namespace {

// A studio slot without a studio still lets the user out: Escape ends it.
class EmptyStudio : public QWidget {
public:
    EmptyStudio(std::function<void()> done, QWidget* parent) : QWidget(parent), done_(std::move(done)) {
        // Strong focus lets it take the focus that followStudio gives it, so Escape reaches it.
        setFocusPolicy(Qt::StrongFocus);
    }

protected:
    void keyPressEvent(QKeyEvent* event) override {
        // Keys that SheetKeys takes stop here; other keys go on to QWidget's default handling.
        if (SheetKeys{done_}.handle(event)) return;
        QWidget::keyPressEvent(event);
    }

private:
    std::function<void()> done_;
};

// Gives the default object name "tabView.<name>" for views whose factory sets none; a value
// outside the enum gives an empty name.
QString tabName(SettingsTab tab) {
    switch (tab) {
        case SettingsTab::packs:
            return "packs";
        case SettingsTab::shortcuts:
            return "shortcuts";
        case SettingsTab::sensitivity:
            return "sensitivity";
        case SettingsTab::trackpad:
            return "trackpad";
        case SettingsTab::general:
            return "general";
        case SettingsTab::about:
            return "about";
    }
    return {};
}

constexpr Spring studioSpring{0.5, 0.85, 0};

// The content under the studio: faded and blurred (a cheap soft blur, down
// and up again, as the tab change draws it).
class UnderStudioEffect final : public QGraphicsEffect {
public:
    explicit UnderStudioEffect(QObject* parent) : QGraphicsEffect(parent) {}
    // Unchanged values cause no repaint, so frames that hold the same look cost nothing.
    void set(double opacity, double blur) {
        if (opacity == opacity_ && blur == blur_) return;
        opacity_ = opacity;
        blur_ = blur;
        update();
    }

protected:
    void draw(QPainter* painter) override {
        // Near-zero opacity draws nothing.
        if (opacity_ <= 0.001) return;
        QPoint offset;
        // Taken in device pixels; the world transform is reset below so that the offset applies in
        // the same space.
        const QPixmap source = sourcePixmap(Qt::DeviceCoordinates, &offset, QGraphicsEffect::NoPad);
        if (source.isNull()) return;
        QImage shot = source.toImage();
        // The blur factor scales with the device's pixel ratio, or with 1 if the painter has no
        // device.
        const double dpr = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
        if (blur_ >= 0.5) {
            const double factor = std::max(1.0, blur_ * dpr / 2);
            const QSize small(std::max(1, int(shot.width() / factor)), std::max(1, int(shot.height() / factor)));
            shot = shot.scaled(small, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                       .scaled(source.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        }
        painter->save();
        painter->setWorldTransform(QTransform());
        // Multiplies into the painter's current opacity rather than replacing it.
        painter->setOpacity(painter->opacity() * opacity_);
        painter->drawImage(offset, shot);
        painter->restore();
    }

private:
    double opacity_ = 1;
    double blur_ = 0;
};

}  // namespace

SettingsView::StudioLook SettingsView::studioLookAt(double progress, bool reduceMotion) {
    StudioLook look;
    // Content values use the clamped progress, while the studio's presence gets the raw progress.
    // For example, 0.25 gives content opacity 0.75 and a quarter of contentBlurUnderStudio.
    const double p = std::clamp(progress, 0.0, 1.0);
    look.contentOpacity = 1 - p;
    look.contentBlur = contentBlurUnderStudio * p;
    const PresenceLook studio = PresenceStyle{studioStartScale, 0}.lookAt(progress, reduceMotion);
    look.studioOpacity = studio.opacity;
    look.studioScale = studio.scale;
    return look;
}

SettingsView::StudioLook SettingsView::studioLook() const {
    // Uses the spring's live value and the system's reduce-motion setting.
    return studioLookAt(studioProgress_.value(), Display::reduceMotion());
}

// applyStudioProgress runs on each studio frame, and refreshLayers runs whenever display_ reports
// a change. Siblings made later stack above earlier ones, hence the order of creation below.
SettingsView::SettingsView(AppModel& model, SettingsContent content, QWidget* parent)
    : QWidget(parent),
      model_(model),
      slots_(std::move(content)),
      studioProgress_(0.0, [this] { applyStudioProgress(); }),
      display_([this] { refreshLayers(); }) {
    setObjectName("settingsView");

    seeThrough_ = new SeeThroughPreference(this);
    connect(seeThrough_, &SeeThroughPreference::changed, this, [this] { refreshLayers(); });

    // Back to front: the water, the content, the studio, the notice, the sheets.
    if (slots_.water) water_ = slots_.water(this);
    // Reparented here whatever parent the factory used. It is mouse-transparent, so clicks reach
    // the content on top of it.
    if (water_.widget) {
        water_.widget->setParent(this);
        water_.widget->setObjectName("water");
        water_.widget->setAttribute(Qt::WA_TransparentForMouseEvents);
    }

    contentLayer_ = new QWidget(this);
    contentLayer_->setObjectName("contentLayer");
    auto* stack = new QVBoxLayout(contentLayer_);
    stack->setContentsMargins(0, tabBarTop, 0, 0);
    stack->setSpacing(0);
    tabBar_ = new TabBar(settingsTabItems, contentLayer_);
    // Clicks on the bar only set the model; the selectedTab observation then shows the tab, so
    // menu changes and clicks take one path.
    tabBar_->setSelection(settingsTabIndex(model_.selectedTab.get()));
    connect(tabBar_, &TabBar::selectionChanged, this, [this](int tab) { model_.selectedTab.set(settingsTabAt(tab)); });
    stack->addWidget(tabBar_, 0, Qt::AlignHCenter);
    tabFrame_ = new QWidget(contentLayer_);
    tabFrame_->setObjectName("tabFrame");
    auto* frame = new QVBoxLayout(tabFrame_);
    frame->setContentsMargins(tabMargins);
    frame->setSpacing(0);
    stack->addWidget(tabFrame_, 1);
    // Placed inside the tab frame so that its geometry shares coordinates with the tab views.
    transition_ = new TabTransition(tabFrame_);

    notice_ = new SaveNotice(this);
    sheets_ = new SheetHost(this);
    connect(sheets_, &SheetHost::presentingChanged, this, [this](bool presenting) {
        blockTabs(presenting);
        // A tab chosen elsewhere (the menu) while a sheet was open is shown now.
        if (!presenting) showSelectedTab();
    });

    // Tab choices made elsewhere, such as the menu, move the bar's selection and switch the view.
    observations_.add(model_.selectedTab, [this](const SettingsTab& tab) {
        tabBar_->setSelection(settingsTabIndex(tab));
        showSelectedTab();
    });
    observations_.add(model_.studioOpen, [this](const bool&) { followStudio(); });
    observations_.add(model_.saveError, [this](const std::optional<std::string>&) { showNotice(); });
    observations_.add(model_.unreadSettings, [this](const std::optional<std::string>&) { showNotice(); });
    Engine& engine = model_.engine();
    // The water depends on live touches, the last fired gesture and the configuration;
    // refreshWater ignores input that has not changed.
    observations_.add(engine.liveTouches(), [this](const std::vector<Touch>&) { refreshWater(); });
    observations_.add(engine.lastFired(), [this](const std::optional<Engine::Fired>&) { refreshWater(); });
    observations_.add(engine.config(), [this](const AppConfig&) { refreshWater(); });

    // Initial state: the selected tab, any pending notice, and a studio that is already open.
    showSelectedTab();
    showNotice();
    if (model_.studioOpen.get()) followStudio();
    refreshLayers();
    layoutLayers();
}

// A failed save is the newer news; a settings file that couldn't be read stays told beneath it.
void SettingsView::showNotice() {
    const auto& error = model_.saveError.get();
    // The notice gets the unread-settings message when there is no save error; both are optional
    // strings, so it can also get none.
    notice_->setText(error ? error : model_.unreadSettings.get());
}

SettingsView::~SettingsView() {
    // Observers go first: deleting children must not call back into a half-gone view.
    observations_.clear();
}

bool SettingsView::drawsFill() const {
    // The fill backdrop always paints; the other backdrops paint only when no compositing host is
    // found.
    if (layers_.backdrop == Backdrop::fill) return true;
    const auto* host = qobject_cast<const SettingsWindowWidget*>(window());
    // Where nothing composites, the desktop can't show through: the fill stays.
    return !host || host->backdrop() == WindowEffects::Backdrop::opaque;
}

void SettingsView::paintEvent(QPaintEvent*) {
    if (!drawsFill()) return;
    QPainter painter(this);
    // The milk colour is resolved for this widget's colour environment, light or dark.
    painter.fillRect(rect(), Theme::milk.resolve(colorEnvironmentFor(this)));
}

void SettingsView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    layoutLayers();
}

// The water, content and sheets cover the whole view, while the studio is inset. The notice is
// raised on every layout, and the sheets only while they are presenting.
void SettingsView::layoutLayers() {
    const QRect all = rect();
    if (water_.widget) water_.widget->setGeometry(all);
    contentLayer_->setGeometry(all);
    if (studio_) studio_->setGeometry(all.marginsRemoved(studioMargins));
    notice_->place(all);
    notice_->raise();
    sheets_->setGeometry(all);
    if (sheets_->isPresenting()) sheets_->raise();
}

void SettingsView::showSelectedTab() {
    const SettingsTab tab = model_.selectedTab.get();
    // The same tab with a live view does nothing; a view that has already been deleted is rebuilt.
    if (shownTab_ == tab && tabView_) return;
    // The tab beneath an open sheet owns it: the switch waits until it closes.
    if (sheets_->isPresenting() && tabView_) return;
    QPointer<QWidget> old = tabView_;
    QWidget* view = nullptr;
    // A missing factory, an empty factory or a null result all fall through to the empty area.
    if (auto it = slots_.tabs.find(tab); it != slots_.tabs.end() && it->second) view = it->second(model_, tabFrame_);
    if (!view) view = new QWidget(tabFrame_);  // a tab still to come: an empty area
    if (view->objectName().isEmpty()) view->setObjectName("tabView." + tabName(tab));
    tabFrame_->layout()->addWidget(view);
    // Sized explicitly so that a snapshot taken before the layout runs has the right size.
    view->setGeometry(tabFrame_->contentsRect().marginsRemoved(tabMargins));
    tabView_ = view;
    shownTab_ = tab;
    // Animates only when the old view and this view are both on screen and motion is not instant.
    const bool animate = old && old->isVisible() && isVisible() && !Motion::instant();
    if (animate) {
        view->show();
        // Lays the new view out before TabTransition grabs it.
        tabFrame_->layout()->activate();
        transition_->play(old, view);
    } else {
        // Ends any transition in progress so that its hidden view is shown.
        transition_->finish();
        view->show();
    }
    if (old) {
        // Hidden now, deleted later: the switch may come from inside the old tab.
        old->hide();
        old->deleteLater();
    }
    refreshWater();
}

void SettingsView::followStudio() {
    const bool open = model_.studioOpen.get();
    if (open && !studio_) {
        // Closing goes through the model: clearing studioOpen calls followStudio again.
        auto done = [this] { model_.studioOpen.set(false); };
        QWidget* studio = slots_.studio ? slots_.studio(model_, done, this) : nullptr;
        if (!studio) studio = new EmptyStudio(done, this);
        studio->setParent(this);
        if (studio->objectName().isEmpty()) studio->setObjectName("studio");
        studio_ = studio;
        studio_->setGeometry(rect().marginsRemoved(studioMargins));
        // Starts transparent and at studioStartScale, so its first frame does not appear at full
        // size.
        auto* look = new PresenceEffect(studio_);
        look->setLook(PresenceLook{0, studioStartScale, 0});
        studio_->setGraphicsEffect(look);
        studio_->show();
        studio_->raise();
        // Keeps the save notice above the new studio.
        notice_->raise();
        QWidget* focused = QApplication::focusWidget();
        // Only focus that lies inside the content layer is remembered for the return.
        focusBeforeStudio_ = focused && contentLayer_->isAncestorOf(focused) ? focused : nullptr;
        studio_->setFocus(Qt::OtherFocusReason);
    }
    // Clicks reach only the studio while it is open.
    contentLayer_->setEnabled(!open && !sheets_->isPresenting());
    // Runs applyStudioProgress on every frame until the spring reaches 1 (open) or 0 (closed).
    studioProgress_.animateTo(open ? 1.0 : 0.0, Animation::spring(studioSpring));
    refreshWater();
}

void SettingsView::applyStudioProgress() {
    const double p = studioProgress_.value();
    // Fully closed: the content is drawn without effects, the focus returns, and the studio is
    // hidden and deleted later.
    if (p <= 0.0005 && !model_.studioOpen.get()) {
        contentLayer_->setGraphicsEffect(nullptr);
        contentLayer_->show();
        focusContentAfterStudio();
        if (studio_) {
            // A new studio each time it opens, so its own state starts over.
            studio_->hide();
            studio_->deleteLater();
            studio_ = nullptr;
        }
        return;
    }
    const StudioLook look = studioLook();
    // Between the two ends the content gets an UnderStudioEffect. At full opacity, or when hidden,
    // it gets no effect.
    const bool contentShown = look.contentOpacity > 0.0005;
    const bool wasShown = contentLayer_->isVisible();
    contentLayer_->setVisible(contentShown);
    if (contentShown && look.contentOpacity < 0.9995) {
        auto* under = dynamic_cast<UnderStudioEffect*>(contentLayer_->graphicsEffect());
        if (!under) {
            under = new UnderStudioEffect(contentLayer_);
            contentLayer_->setGraphicsEffect(under);
        }
        under->set(look.contentOpacity, look.contentBlur);
    } else if (!contentShown || look.contentOpacity >= 0.9995) {
        contentLayer_->setGraphicsEffect(nullptr);
    }
    // Content that reappears while the studio closes takes the focus back.
    if (contentShown && !wasShown && !model_.studioOpen.get()) focusContentAfterStudio();
    if (studio_) {
        // Removes the effect once the studio shows at full opacity and a scale of 1.
        if (look.studioOpacity >= 0.9995 && std::abs(look.studioScale - 1) < 0.0005) {
            studio_->setGraphicsEffect(nullptr);  // at rest, drawn as it is
        } else {
            auto* presence = dynamic_cast<PresenceEffect*>(studio_->graphicsEffect());
            if (!presence) {
                presence = new PresenceEffect(studio_);
                studio_->setGraphicsEffect(presence);
            }
            presence->setLook(PresenceLook{look.studioOpacity, look.studioScale, 0});
        }
    }
}

// The closing studio hands the focus back to where it was before it opened
// (else to the content), given by code: no focus ring. Left to itself, the
// hidden studio would pass it on as a Tab press does, ringing the first tab.
void SettingsView::focusContentAfterStudio() {
    QWidget* focused = QApplication::focusWidget();
    // Focus that already sits outside the studio is left where it is.
    if (focused && !(studio_ && (studio_ == focused || studio_->isAncestorOf(focused)))) return;
    QWidget* target = focusBeforeStudio_;
    focusBeforeStudio_ = nullptr;
    // A remembered widget that is hidden or disabled gives way to the tab view or, failing that,
    // the content layer.
    if (!target || !target->isVisibleTo(this) || !target->isEnabled())
        target = tabView_ ? tabView_.data() : contentLayer_;
    target->setFocus(Qt::OtherFocusReason);
}

void SettingsView::blockTabs(bool blocked) {
    // Disabled, the tab bar takes no clicks and its Ctrl+1…6 do nothing.
    contentLayer_->setEnabled(!blocked && !model_.studioOpen.get());
    tabBar_->setEnabled(!blocked);
    tabBar_->setShortcutsEnabled(!blocked);
}

void SettingsView::refreshLayers() {
    // The stored strength, reduced to its effective value when something blocks see-through, picks
    // the backdrop and the water opacity.
    const double s =
        SeeThrough::effective(seeThrough_->stored(), SeeThroughPreference::block(this) != SeeThroughBlock::none);
    const WindowLayers layers = WindowLayers::forStrength(s);
    // Only a real change updates the window's see-through state and repaints the fill.
    if (layers != layers_) {
        layers_ = layers;
        if (auto* host = qobject_cast<SettingsWindowWidget*>(window())) {
            host->setSeeThrough(layers_.backdrop == Backdrop::desktop);
        }
        update();
    }
    refreshWater();
}

void SettingsView::refreshWater() {
    if (!water_.surface) return;
    Engine& engine = model_.engine();
    WaterFeed feed;
    // Before any tab has been shown, the selected tab stands in.
    feed.tab = shownTab_.value_or(model_.selectedTab.get());
    feed.studioOpen = model_.studioOpen.get();
    // The feed holds addresses of the engine's current values; input() builds the water's input
    // from them.
    feed.liveTouches = &engine.liveTouches().get();
    feed.lastFired = &engine.lastFired().get();
    feed.config = &engine.config().get();
    feed.opacity = layers_.waterOpacity;
    feed.dark = colorEnvironmentFor(this).isDark();
    feed.reduceMotion = Display::reduceMotion();
    WaterInput input = feed.input();
    // Identical input is not sent to the surface again.
    if (fed_ == input) return;
    fed_ = input;
    water_.surface->update(input);
}

void SettingsView::keyPressEvent(QKeyEvent* event) {
    // The keypad flag is dropped so that keypad keys match the same shortcuts.
    const auto modifiers = event->modifiers() & ~Qt::KeypadModifier;
    // Shift+F10 sends a keyboard context-menu event at the centre of the focused widget in this
    // view. The key is accepted even when no such widget has focus.
    if (event->key() == Qt::Key_F10 && modifiers == Qt::ShiftModifier) {
        QWidget* focused = QApplication::focusWidget();
        if (focused && isAncestorOf(focused)) {
            const QPoint middle = focused->rect().center();
            QContextMenuEvent menu(QContextMenuEvent::Keyboard, middle, focused->mapToGlobal(middle), Qt::NoModifier);
            QApplication::sendEvent(focused, &menu);
        }
        event->accept();
        return;
    }
    const bool escape = event->key() == Qt::Key_Escape && modifiers == Qt::NoModifier;
    const bool closeKeys = event->key() == Qt::Key_W && modifiers == Qt::ControlModifier;
    // Escape or Ctrl+W closes the window unless a sheet is presenting. Escape is not taken while
    // the studio is open, but Ctrl+W still closes the window then.
    if ((escape || closeKeys) && !sheets_->isPresenting() && !(escape && studio_)) {
        event->accept();
        window()->close();
        return;
    }
    QWidget::keyPressEvent(event);
}

}  // namespace velorin
