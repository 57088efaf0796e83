/*
 * Carries out one Action by switching on its kind and calling a helper that reaches the platform
 * through desktop(). Key presses post a down and an up keyboard event with modifiers as flags;
 * media and brightness keys post a press and a release system-defined event; menu presses and
 * window moves go through the frontmost app's Accessibility elements. Apps, links and Mission
 * Control go through the workspace, and shortcuts through a launched tool. Failures seen at once
 * throw ActionError; failures the platform reports afterwards reach a wrapped callback.
 */
#include "Actions/ActionRunner.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Actions/MenuScanner.h"
#include "Actions/OpenTarget.h"
#include "Actions/Permissions.h"
#include "Actions/Unicode.h"
#include "Actions/WindowLayout.h"
#include "Platform/Platform.h"
#include "Support/Places.h"

namespace velorin {
namespace {

using M = KeyCombo::Modifiers;

// Key types of the brightness keys, beside the media keys' own.
constexpr std::int32_t brightnessUpKeyType = 2;
constexpr std::int32_t brightnessDownKeyType = 3;

// System-defined events: the auxiliary-key subtype, and the press and release words.
constexpr std::uint32_t systemDefinedType = 14;
constexpr std::int16_t auxKeySubtype = 8;
constexpr std::uint32_t keyPressWord = 0xA00;
constexpr std::uint32_t keyReleaseWord = 0xB00;

// Opened with the argument "1" by showDesktop.
constexpr const char* missionControlApp = "/System/Applications/Mission Control.app";
// Started with "run" and the shortcut name as separate arguments.
constexpr const char* shortcutsTool = "/usr/bin/shortcuts";

// Every helper reaches the platform through this one accessor.
Platform& desktop() { return platform::current(); }

// Called before any event is made, so an untrusted process posts nothing.
void requireAccessibility() {
    if (!Permissions::isAccessibilityTrusted()) throw ActionError::needsAccessibility();
}

// Builds the menu path text for menuItemNotFound, joined the same way as the action's description.
std::string joinedTitles(const std::vector<std::string>& path) {
    std::string text;
    for (std::size_t i = 0; i < path.size(); ++i) {
        if (i > 0) text += " \u25B8 ";
        text += path[i];
    }
    return text;
}

// Arrow keys sit in both arrowKeys and fnKeys, so control with the left arrow (123) gets control,
// numeric pad and secondary fn; F5 (96) alone gets secondary fn only.
std::uint64_t eventFlags(const KeyCombo& combo) {
    std::uint64_t flags = 0;
    if (combo.modifiers.contains(M::command)) flags |= event_flags::command;
    if (combo.modifiers.contains(M::shift)) flags |= event_flags::shift;
    if (combo.modifiers.contains(M::option)) flags |= event_flags::alternate;
    if (combo.modifiers.contains(M::control)) flags |= event_flags::control;
    if (combo.modifiers.contains(M::function)) flags |= event_flags::secondaryFn;
    if (ActionRunner::arrowKeys().contains(combo.keyCode)) flags |= event_flags::numericPad;
    if (ActionRunner::fnKeys().contains(combo.keyCode)) flags |= event_flags::secondaryFn;
    return flags;
}

// Both events are made and checked before either is posted, so a failure to make one posts no down
// without its up.
void press(const KeyCombo& combo) {
    requireAccessibility();
    EventSystem& events = desktop().eventSystem();
    // Without a source the events are still made, just not tied to the HID state.
    const auto source = events.createEventSource(EventSourceStateID::hidSystemState);
    auto down = events.createKeyboardEvent(source, combo.keyCode, true);
    auto up = events.createKeyboardEvent(source, combo.keyCode, false);
    if (!down || !up) throw ActionError::eventFailed();

    const std::uint64_t flags = eventFlags(combo);
    down->flags = flags;
    up->flags = flags;
    // Control with a letter also sets the typed text, so control-A carries the character 1 along
    // with its key code.
    if (auto character = ActionRunner::controlCharacter(combo)) {
        down->unicodeString = std::u16string(1, static_cast<char16_t>(*character));
        up->unicodeString = down->unicodeString;
    }
    // Modifiers travel only as flags; no separate modifier key events.
    events.post(EventTapLocation::hid, Event(*down));
    events.post(EventTapLocation::hid, Event(*up));
}

// Sends a press and then a release; each is made as a system-defined event and converted to a
// Quartz event before posting. A failure while making the release throws after the press has gone
// out.
void postSystemKey(std::int32_t keyType) {
    requireAccessibility();
    EventSystem& events = desktop().eventSystem();
    for (std::uint32_t word : {keyPressWord, keyReleaseWord}) {
        SystemDefinedEvent fields;
        fields.type = systemDefinedType;
        fields.location = Point{0, 0};
        fields.modifierFlags = word;
        fields.timestamp = 0;
        fields.windowNumber = 0;
        fields.subtype = auxKeySubtype;
        // Computed as a 32-bit word, then widened with its sign.
        fields.data1 = static_cast<std::int32_t>((static_cast<std::uint32_t>(keyType) << 16) | word);
        fields.data2 = -1;
        const auto event = events.createSystemDefinedEvent(fields);
        if (!event) throw ActionError::eventFailed();
        const auto quartz = events.quartzEvent(*event);
        if (!quartz) throw ActionError::eventFailed();
        events.post(EventTapLocation::hid, *quartz);
    }
}

// Fails with cannotOpen naming the executable when the process can't be started.
void launch(const std::string& executable, const std::vector<std::string>& arguments) {
    // Arguments are handed over one by one; nothing passes through a shell.
    if (!desktop().processes().start(executable, arguments)) throw ActionError::cannotOpen(executable);
}

// With toggle, an active first running instance is hidden instead; an inactive or missing one
// falls through to a normal open, which activates the app.
void openApp(const std::string& bundleID, bool toggle, const ActionRunner::LateFailure& failedLater) {
    Workspace& workspace = desktop().workspace();
    if (toggle) {
        const auto running = workspace.runningApplicationsWithBundleIdentifier(bundleID);
        if (!running.empty() && running.front().isActive) {
            workspace.hide(running.front().processIdentifier);
            return;
        }
    }
    const auto location = workspace.urlForApplication(bundleID);
    if (!location) throw ActionError::appNotFound(bundleID);
    OpenConfiguration configuration;
    configuration.activates = true;
    // The app may still fail to start (or to answer) once this has returned.
    std::function<void()> later;
    // The callback holds its own copies of failedLater and the bundle ID, since it may run after
    // this function returns.
    if (failedLater) later = [failedLater, bundleID] { failedLater(ActionError::cannotOpen(bundleID)); };
    workspace.openApplicationReporting(*location, configuration, std::move(later));
}

// Position and size must come back as a Point and a Size; anything else, a missing attribute
// included, counts as a window that can't be moved.
Rect frameOf(AXElement window) {
    Accessibility& ax = desktop().accessibility();
    const auto position = ax.copyAttributeValue(window, "AXPosition");
    const auto size = ax.copyAttributeValue(window, "AXSize");
    const auto* p = std::get_if<Point>(&position);
    const auto* s = std::get_if<Size>(&size);
    if (!p || !s) throw ActionError::cannotMoveWindow();
    return Rect{*p, *s};
}

// An empty value means createValue failed. That and a write returning anything but success throw
// cannotMoveWindow; failedLater covers a write that fails after returning success.
void setAttribute(AXElement window, const char* attribute, const std::optional<AttributeValue>& value,
                  const std::function<void()>& failedLater) {
    if (!value) throw ActionError::cannotMoveWindow();
    if (desktop().accessibility().setAttributeValueReporting(window, attribute, *value, failedLater) !=
        AXError::success) {
        throw ActionError::cannotMoveWindow();
    }
}

// Window commands go through the window manager or compositor, which needs no
// input access.
void moveWindow(WindowCommand command, const ActionRunner::LateFailure& failedLater) {
    Accessibility& ax = desktop().accessibility();
    const auto front = desktop().workspace().frontmostApplication();
    if (!front) throw ActionError::noFocusedWindow();
    // No frontmost app and no focused-window element both end in noFocusedWindow.
    const auto focused = ax.copyAttributeValue(ax.applicationElement(front->processIdentifier), "AXFocusedWindow");
    const auto* window = std::get_if<AXElement>(&focused);
    if (!window) throw ActionError::noFocusedWindow();
    const Rect current = frameOf(*window);

    const auto screens = desktop().screens().screens();
    // Each visible frame is converted using the first screen's height; with no screens that height
    // is 0 and the list stays empty.
    const double primaryHeight = screens.empty() ? 0 : screens.front().frame.size.height;
    std::vector<Rect> visible;
    for (const auto& screen : screens) visible.push_back(WindowLayout::axRect(screen.visibleFrame, primaryHeight));

    const auto target = WindowLayout::frame(command, current, visible);
    // When WindowLayout gives no frame, the window is left where it is and nothing is reported.
    if (!target) return;
    // A desktop that places the window after this returns tells of a failure
    // then: once for the three writes, and not at all when this run fails now.
    auto told = std::make_shared<bool>(false);
    std::function<void()> later;
    if (failedLater) {
        later = [failedLater, told] {
            // exchange returns the old value, so only the first late report gets through.
            if (std::exchange(*told, true)) return;
            failedLater(ActionError::cannotMoveWindow());
        };
    }
    // Size, then position, then size again: an app may refuse a size that doesn't fit
    // where the window was, and accept it once the window has moved.
    try {
        setAttribute(*window, "AXSize", ax.createValue(target->size), later);
        setAttribute(*window, "AXPosition", ax.createValue(target->origin), later);
    } catch (const ActionError&) {
        *told = true;
        throw;
    }
    // The third write's result is ignored here; a late failure from it still goes to later.
    if (auto again = ax.createValue(target->size))
        (void)ax.setAttributeValueReporting(*window, "AXSize", *again, later);
}

// Prefers pressing the item found in the frontmost app's menus; if trust is missing, there is no
// front app, the item isn't found or the press fails, the command's own key combination is
// pressed, which needs trust itself.
void pressMenu(const MenuCommand& command) {
    if (Permissions::isAccessibilityTrusted()) {
        if (const auto front = desktop().workspace().frontmostApplication()) {
            const auto item = MenuScanner::item(command.path, front->processIdentifier);
            if (item && desktop().accessibility().performAction(*item, "AXPress") == AXError::success) return;
        }
    }
    if (command.key) {
        press(*command.key);
        return;
    }
    // Asked again: the answer is about the permission now, not when the lookup began.
    if (Permissions::isAccessibilityTrusted()) throw ActionError::menuItemNotFound(joinedTitles(command.path));
    throw ActionError::needsAccessibility();
}

// A system command the desktop carries out itself; its failures read "Couldn't open …".
void runDesktopCommand(std::optional<std::string> (SystemControls::*command)(SystemControls::LateFailure),
                       const ActionRunner::LateFailure& failedLater) {
    SystemControls::LateFailure later;
    if (failedLater) later = [failedLater](const std::string& what) { failedLater(ActionError::cannotOpen(what)); };
    if (auto failure = (desktop().systemControls().*command)(std::move(later))) throw ActionError::cannotOpen(*failure);
}

void runSystem(SystemCommand command, const ActionRunner::LateFailure& failedLater) {
    switch (command) {
        case SystemCommand::lockScreen:
            // The session's manager hands the lock to the desktop's locker; without one, its shortcut.
            if (desktop().systemControls().lockSession()) return;
            // Key code 12 is Q in KeyCombo's names, so this presses control-command-Q.
            return press(KeyCombo(12, {M::control, M::command}));
        case SystemCommand::showDesktop: {
            OpenConfiguration configuration;
            // Nothing is reported from this open, neither at once nor later.
            configuration.arguments = {"1"};
            desktop().workspace().openApplication(missionControlApp, configuration);
            return;
        }
        case SystemCommand::missionControl:
            return press(KeyCombo::missionControl);
        case SystemCommand::appWindows:
            return press(KeyCombo::appExpose);
        case SystemCommand::spaceLeft:
            // 123 and 124 are the left and right arrows, so these press control-left and
            // control-right.
            return press(KeyCombo(123, M::control));
        case SystemCommand::spaceRight:
            return press(KeyCombo(124, M::control));
        case SystemCommand::sleepDisplay:
            return runDesktopCommand(&SystemControls::sleepDisplay, failedLater);
        case SystemCommand::screenSaver:
            return runDesktopCommand(&SystemControls::startScreenSaver, failedLater);
        case SystemCommand::darkMode:
            return runDesktopCommand(&SystemControls::toggleDarkMode, failedLater);
        case SystemCommand::brightnessUp:
            return postSystemKey(brightnessUpKeyType);
        case SystemCommand::brightnessDown:
            return postSystemKey(brightnessDownKeyType);
    }
}

void open(const std::string& text, const ActionRunner::LateFailure& failedLater) {
    const auto url = OpenTarget::url(text);
    // Text OpenTarget can't turn into a URL fails at once, naming the text as given.
    if (!url) throw ActionError::cannotOpen(text);
    std::function<void()> later;
    if (failedLater) later = [failedLater, text] { failedLater(ActionError::cannotOpen(text)); };
    // A false return is an immediate failure; later covers a call that returned true but was not
    // followed by an open.
    if (!desktop().workspace().openReporting(url->text(), std::move(later))) throw ActionError::cannotOpen(text);
}

void runShortcut(const std::string& name) {
    // An empty name is rejected before launching; any other name goes to the tool as one argument,
    // so spaces in it need no quoting.
    if (name.empty()) throw ActionError::cannotOpen("an empty shortcut");
    launch(shortcutsTool, {"run", name});
}

}  // namespace

// Passes an empty callback, so late failures go unheard.
void ActionRunner::run(const Action& action) const { run(action, {}); }

// Each case reads the payload of the type its kind names. Keystroke, media, menu and shortcut runs
// take no late callback, so all their failures surface at once.
void ActionRunner::run(const Action& action, const LateFailure& failedLater) const {
    switch (action.kind()) {
        case Action::Kind::openApp: {
            const auto& p = *action.as<Action::OpenApp>();
            return openApp(p.bundleID, p.toggle, failedLater);
        }
        case Action::Kind::keystroke:
            return press(action.as<Action::Keystroke>()->combo);
        case Action::Kind::window:
            return moveWindow(action.as<Action::Window>()->command, failedLater);
        case Action::Kind::media:
            return postSystemKey(nxKeyType(action.as<Action::Media>()->key));
        case Action::Kind::menuItem:
            return pressMenu(action.as<Action::MenuItem>()->command);
        case Action::Kind::system:
            return runSystem(action.as<Action::System>()->command, failedLater);
        case Action::Kind::open:
            return open(action.as<Action::Open>()->url, failedLater);
        case Action::Kind::shortcut:
            return runShortcut(action.as<Action::Shortcut>()->name);
    }
}

bool ActionRunner::mouseButtonDown() {
    EventSystem& events = desktop().eventSystem();
    // Left is checked first; the right button is asked about only when left is up.
    if (events.buttonState(EventSourceStateID::combinedSessionState, MouseButton::left)) return true;
    return events.buttonState(EventSourceStateID::combinedSessionState, MouseButton::right);
}

// Only command, option and control are compared, so shift and fn may also be held: control-shift-C
// gives 3, while control-command-C gives nothing. A letter's scalar minus 64 is its place in the
// alphabet, so A (65) gives 1.
std::optional<std::uint16_t> ActionRunner::controlCharacter(const KeyCombo& combo) {
    const M held = combo.modifiers & M{M::command, M::option, M::control};
    if (held != M::control) return std::nullopt;
    const auto name = KeyCombo::name(combo.keyCode);
    if (!name) return std::nullopt;
    const auto scalars = unicode::scalars(*name);
    if (scalars.size() != 1 || scalars.front() < U'A' || scalars.front() > U'Z') return std::nullopt;
    return static_cast<std::uint16_t>(scalars.front() - 64);
}

const std::set<std::uint16_t>& ActionRunner::arrowKeys() {
    // Built once on first call and kept for the rest of the program.
    static const std::set<std::uint16_t> codes = {123, 124, 125, 126};
    return codes;
}

const std::set<std::uint16_t>& ActionRunner::fnKeys() {
    // The arrows are listed here as well, so they get the function flag besides the numeric-pad
    // one.
    static const std::set<std::uint16_t> codes = {
        122, 120, 99,  118, 96,  97, 98, 100, 101, 109, 103, 111,  // F1…F12
        115, 119, 116, 121, 117,                                   // home, end, page up, page down, forward delete
        123, 124, 125, 126,                                        // the arrows
    };
    return codes;
}

}  // namespace velorin
