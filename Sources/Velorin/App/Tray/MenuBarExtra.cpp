/*
 * Shows the model's menu state as a tray icon and its context menu. Observers on the engine, the
 * model and the show-taps default all call scheduleRebuild, which posts at most one queued
 * rebuild. rebuild takes a MenuState snapshot and does nothing when it equals the one already
 * shown; otherwise it regenerates rows_, the actions and, when the symbol changed, the icon.
 * Chosen items and Ctrl key equivalents both reach choose() through a queued call, so each effect
 * runs after the menu has closed.
 */
#include "Velorin/App/Tray/MenuBarExtra.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QCursor>
#include <QIcon>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMenu>
#include <QSystemTrayIcon>

#include "Platform/Defaults.h"
#include "Platform/Platform.h"
#include "Velorin/App/AppModel.h"
#include "Velorin/App/Tray/TrayIcon.h"

namespace velorin {

MenuBarExtra::MenuBarExtra(AppModel& model, QObject* parent)
    : QObject(parent), model_(model), menu_(std::make_unique<QMenu>()), tray_(std::make_unique<QSystemTrayIcon>()) {
    menu_->setObjectName("menuBarMenu");
    tray_->setToolTip("Velorin");
    tray_->setContextMenu(menu_.get());
    // The menu is checked against the model each time it opens, not only after an observed change.
    connect(menu_.get(), &QMenu::aboutToShow, this, &MenuBarExtra::rebuild);
    // Lets eventFilter see the key presses that go to the open menu.
    menu_->installEventFilter(this);
    // Some trays show the menu only on a right click; a plain click opens it too.
    connect(tray_.get(), &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
        if (reason == QSystemTrayIcon::Trigger && !menu_->isVisible()) menu_->popup(QCursor::pos());
    });

    auto& engine = model_.engine();
    observations_.add(engine.config(), [this](const AppConfig&) { scheduleRebuild(); });
    observations_.add(engine.accessibilityTrusted(), [this](const bool&) { scheduleRebuild(); });
    observations_.add(engine.startError(), [this](const std::optional<std::string>&) { scheduleRebuild(); });
    observations_.add(engine.lastFired(), [this](const std::optional<Engine::Fired>&) { scheduleRebuild(); });
    observations_.add(model_.unreadSettings, [this](const std::optional<std::string>&) { scheduleRebuild(); });
    // Only the show-taps key matters here; the token is kept so the destructor can remove the
    // observer.
    defaultsToken_ = platform::current().defaults().addObserver([this](const std::string& key) {
        if (key == MenuContent::showTapsKey) scheduleRebuild();
    });

    // The first rebuild always sets the icon, because iconSymbol_ starts empty and no symbol is
    // empty.
    rebuild();
    // Shown whatever the tray's state: Qt docks the icon when a tray appears
    // later (autostart before the panel, a panel restart) and again after one
    // comes back.
    tray_->show();
}

MenuBarExtra::~MenuBarExtra() {
    if (defaultsToken_) platform::current().defaults().removeObserver(defaultsToken_);
}

bool MenuBarExtra::isTrayAvailable() { return QSystemTrayIcon::isSystemTrayAvailable(); }

void MenuBarExtra::choose(MenuEffect effect) {
    if (effect == MenuEffect::quit) {
        // Quit is handled here because MenuContent::perform ignores it.
        QCoreApplication::quit();
        return;
    }
    MenuContent::perform(effect, model_);
    // An effect may change what the menu shows, for example the show-taps default, which has no
    // model observer.
    scheduleRebuild();
}

bool MenuBarExtra::eventFilter(QObject* watched, QEvent* event) {
    if (watched != menu_.get() || event->type() != QEvent::KeyPress) return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    // The keypad flag is masked so keypad keys still count; Ctrl together with any other modifier,
    // such as Shift, does not match.
    if ((key->modifiers() & ~Qt::KeypadModifier) != Qt::ControlModifier) return false;
    for (const MenuRow& row : rows_) {
        // Compared as a Qt key code: a row's 'E' (69) equals Qt::Key_E, and ',' equals
        // Qt::Key_Comma.
        if (!row.commandKey || key->key() != static_cast<int>(row.commandKey) || row.effect == MenuEffect::none)
            continue;
        // As choosing the item does: the menu closes, then the effect runs.
        menu_->hide();
        const MenuEffect effect = row.effect;
        QMetaObject::invokeMethod(
            this, [this, effect] { choose(effect); }, Qt::QueuedConnection);
        return true;
    }
    return false;
}

void MenuBarExtra::scheduleRebuild() {
    // However many observers fire within one event-loop turn, only one rebuild runs.
    if (rebuildPending_) return;
    rebuildPending_ = true;
    QMetaObject::invokeMethod(this, &MenuBarExtra::rebuild, Qt::QueuedConnection);
}

void MenuBarExtra::rebuild() {
    // Cleared first, so a change observed during this rebuild schedules another.
    rebuildPending_ = false;
    const MenuState state = MenuContent::state(model_);
    // builtOnce_ forces the first build even when the model's state equals the default-constructed
    // shown_.
    if (builtOnce_ && state == shown_) return;
    builtOnce_ = true;
    shown_ = state;
    rows_ = MenuContent::rows(state);

    // Every previous action is dropped together with its triggered connection.
    menu_->clear();
    for (const MenuRow& row : rows_) {
        if (row.kind == MenuRow::Kind::separator) {
            menu_->addSeparator();
            continue;
        }
        // "&" marks a mnemonic in menus; names of packs and shortcuts may hold one.
        QAction* action = menu_->addAction(QString::fromStdString(row.title).replace('&', "&&"));
        switch (row.kind) {
            case MenuRow::Kind::toggle:
                action->setCheckable(true);
                action->setChecked(row.checked);
                break;
            case MenuRow::Kind::text:
                action->setEnabled(false);
                break;
            case MenuRow::Kind::button:
            case MenuRow::Kind::separator:
                break;
        }
        if (row.commandKey) action->setShortcut(QKeySequence(Qt::CTRL | static_cast<Qt::Key>(row.commandKey)));
        if (row.effect != MenuEffect::none) {
            const MenuEffect effect = row.effect;
            // Queued: the menu is rebuilt afterwards, which deletes this action.
            connect(action, &QAction::triggered, this, [this, effect] {
                QMetaObject::invokeMethod(
                    this, [this, effect] { choose(effect); }, Qt::QueuedConnection);
            });
        }
    }

    const std::string symbol(MenuContent::iconSymbol(state.isEnabled));
    if (symbol != iconSymbol_) {
        iconSymbol_ = symbol;
        tray_->setIcon(TrayIcon::icon(iconSymbol_, state.isEnabled));
    }
    emit rebuilt();
}

}  // namespace velorin
