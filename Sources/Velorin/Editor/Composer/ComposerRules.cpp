/*
 * The rules behind the composer's panels, kept apart from widgets as functions that take values
 * and return values. They map an action to its composer kind, give each kind its fixed texts and
 * default action, and name and symbolize media keys, window commands and preset key combinations.
 * They also work out the geometry of window diagrams, stagger delays for animations, how typed
 * link text resolves, and the sorted list of shortcut names from command output. Tables are built
 * once, as statics, on first use.
 */
#include "Velorin/Editor/Composer/ComposerRules.h"

#include <QCollator>
#include <QString>

#include <algorithm>

#include "Actions/KeyNames.h"
#include "Actions/OpenTarget.h"
#include "Support/Places.h"
#include "Velorin/App/DisplayNames.h"

namespace velorin {
namespace {

constexpr double diagramMargin = 4;  // points between the diagram's screen and its inner rectangle

using places::Place;
// The four preset combinations, each with its display name and symbol. presets, presetName and
// presetSymbol all read this table, so its order is the order of the preset tiles.
const std::array<std::pair<KeyCombo, std::pair<std::string_view, std::string_view>>, 4> presetTable{{
    {KeyCombo::missionControl, {places::spelled(Place::overview), "rectangle.3.group"}},
    {KeyCombo::appExpose, {places::spelled(Place::appWindows), "macwindow.on.rectangle"}},
    {KeyCombo::spotlight, {places::spelled(Place::search), "magnifyingglass"}},
    {KeyCombo::screenshot, {"Screenshot", "camera.viewfinder"}},
}};

}  // namespace

// Each action kind maps to exactly one composer kind. The final return covers values outside the
// listed cases.
ComposerKind ComposerRules::kindOf(const Action& action) {
    switch (action.kind()) {
        case Action::Kind::openApp:
            return ComposerKind::app;
        case Action::Kind::keystroke:
            return ComposerKind::keys;
        case Action::Kind::menuItem:
            return ComposerKind::menu;
        case Action::Kind::window:
            return ComposerKind::window;
        case Action::Kind::media:
            return ComposerKind::media;
        case Action::Kind::system:
            return ComposerKind::system;
        case Action::Kind::open:
            return ComposerKind::open;
        case Action::Kind::shortcut:
            return ComposerKind::shortcut;
    }
    return ComposerKind::app;
}

const ComposerKindTexts& ComposerRules::texts(ComposerKind kind) {
    using places::Place;
    // Built once, on first call, from the platform's own names for the places involved.
    static const std::string systemTitle = places::name(Place::systemControls) + " controls";
    static const std::string systemLine =
        "Locks, shows the desktop, switches " + places::name(Place::workspace) + "s and more.";
    static const std::array<ComposerKindTexts, 8> table{{
        {"App", "app.badge", "Open an app", "Brings the app to the front."},
        {"Keys", "command", "Press keys", "Presses any keyboard shortcut for you."},
        {"Menu", "filemenu.and.selection", "Menu command", "Clicks a command in the front app's menus."},
        {"Window", "rectangle.split.2x1", "Move the window", "Snaps the front window into place."},
        {"Media", "playpause.fill", "Media", "Controls what's playing."},
        {places::spelled(Place::systemControls), "macbook", systemTitle, systemLine},
        {"Website", "link", "Website or file", "Opens a link, a page in an app, a file or a folder."},
        {"Shortcut", "square.2.layers.3d.fill", "Run a Shortcut",
         "Runs a shortcut. There is no Shortcuts tool on Linux."},
    }};
    // Indexed by the kind's underlying value, so the rows must stay in the same order as the
    // ComposerKind enumerators.
    return table[static_cast<std::size_t>(kind)];
}

// The app, website and shortcut kinds start with empty strings, which their panels show as nothing
// chosen yet.
Action ComposerRules::defaultAction(ComposerKind kind) {
    switch (kind) {
        case ComposerKind::app:
            return Action::openApp("", true);
        case ComposerKind::keys:
            return Action::keystroke(KeyCombo::spotlight);
        case ComposerKind::menu:
            return Action::menuItem(MenuCommand());
        case ComposerKind::window:
            return Action::window(WindowCommand::leftHalf);
        case ComposerKind::media:
            return Action::media(MediaKey::playPause);
        case ComposerKind::system:
            return Action::system(SystemCommand::lockScreen);
        case ComposerKind::open:
            return Action::open("");
        case ComposerKind::shortcut:
            return Action::shortcut("");
    }
    return Action();
}

std::string_view ComposerRules::symbol(MediaKey key) {
    switch (key) {
        case MediaKey::playPause:
            return "playpause.fill";
        case MediaKey::next:
            return "forward.fill";
        case MediaKey::previous:
            return "backward.fill";
        case MediaKey::volumeUp:
            return "speaker.wave.3.fill";
        case MediaKey::volumeDown:
            return "speaker.wave.1.fill";
        case MediaKey::mute:
            return "speaker.slash.fill";
    }
    return "";
}

// Removes every occurrence of the "Window → " prefix, then upper-cases the first character through
// QString, so a non-ASCII first letter works too. For example, "Window → left half" becomes "Left
// half". Searching again from the same index is correct because the erase has already shifted the
// rest of the string.
std::string ComposerRules::shortName(WindowCommand command) {
    static const std::string prefix = "Window \u2192 ";
    std::string name(displayName(command));
    for (auto at = name.find(prefix); at != std::string::npos; at = name.find(prefix, at))
        name.erase(at, prefix.size());
    const QString text = QString::fromStdString(name);
    if (text.isEmpty()) return name;
    return (text.left(1).toUpper() + text.mid(1)).toStdString();
}

// Copies the combos out of presetTable in its order, so the preset tiles follow the table.
const std::array<KeyCombo, 4>& ComposerRules::presets() {
    static const std::array<KeyCombo, 4> combos{presetTable[0].first, presetTable[1].first, presetTable[2].first,
                                                presetTable[3].first};
    return combos;
}

// Any combination that is not a preset falls back to its spelled-out key text.
std::string ComposerRules::presetName(const KeyCombo& combo) {
    for (const auto& [preset, texts] : presetTable) {
        if (preset == combo) return std::string(texts.first);
    }
    return keyText(combo);
}

std::string_view ComposerRules::presetSymbol(const KeyCombo& combo) {
    for (const auto& [preset, texts] : presetTable) {
        if (preset == combo) return texts.second;
    }
    return "keyboard";
}

std::vector<std::string> ComposerRules::keycaps(const KeyCombo& combo) { return keyCaps(combo); }

// Each command's target inside the diagram rectangle r. For r = (0, 0, 100, 60), leftHalf gives
// (0, 0, 49, 60) and rightHalf gives (51, 0, 49, 60), leaving a 2-point gap between the halves.
// center insets by 20% across and 18% down, giving (20, 10.8, 60, 38.4).
QRectF ComposerRules::windowTarget(WindowCommand command, const QRectF& r) {
    const double w = r.width();
    const double h = r.height();
    switch (command) {
        case WindowCommand::leftHalf:
            return {r.left(), r.top(), w * 0.5 - 1, h};
        case WindowCommand::rightHalf:
            return {r.center().x() + 1, r.top(), w * 0.5 - 1, h};
        case WindowCommand::topHalf:
            return {r.left(), r.top(), w, h * 0.5 - 1};
        case WindowCommand::bottomHalf:
            return {r.left(), r.center().y() + 1, w, h * 0.5 - 1};
        case WindowCommand::maximize:
            return r;
        case WindowCommand::center:
            return r.adjusted(w * 0.2, h * 0.18, -w * 0.2, -h * 0.18);
        case WindowCommand::nextDisplay:
            return r.adjusted(w * 0.15, h * 0.15, -w * 0.15, -h * 0.15);
    }
    return r;
}

// Insets the diagram by diagramMargin on every side. For example, a 60 by 40 size gives (4, 4, 52,
// 32).
QRectF ComposerRules::windowInner(const QSizeF& size) {
    return {diagramMargin, diagramMargin, size.width() - 2 * diagramMargin, size.height() - 2 * diagramMargin};
}

// The delay grows by 0.03 per index with no upper bound; a negative index counts as 0. Tile delays
// stop growing at index 14, where they reach 0.35. App cell delays stop at index 16, where they
// reach 0.24.
double ComposerRules::pillDelay(int index) { return std::max(index, 0) * 0.03; }
double ComposerRules::tileDelay(int index) { return std::clamp(index, 0, 14) * 0.025; }
double ComposerRules::appCellDelay(int index) { return std::clamp(index, 0, 16) * 0.015; }

// Returns nothing for empty text or text OpenTarget cannot resolve. Otherwise it returns "Opens "
// plus the file path for files, or the resolved text for anything else.
std::optional<std::string> ComposerRules::linkStatus(std::string_view text, std::string_view homeFolder) {
    if (text.empty()) return std::nullopt;
    const auto location = OpenTarget::url(text, homeFolder);
    if (!location) return std::nullopt;
    return "Opens " + (location->isFile() ? location->path() : location->text());
}

// Empty text is not short-cut here; the answer rests only on what OpenTarget resolves.
bool ComposerRules::namesFile(std::string_view text, std::string_view homeFolder) {
    const auto location = OpenTarget::url(text, homeFolder);
    return location && location->isFile();
}

// Splits the output on newlines and drops empty lines, but does not trim the rest. It then sorts
// the names case-insensitively with a locale-aware QCollator. The sort is stable, so names the
// collator counts as equal keep their order from the output.
std::vector<std::string> ComposerRules::shortcutNames(std::string_view output) {
    const QString text = QString::fromUtf8(output.data(), static_cast<qsizetype>(output.size()));
    std::vector<QString> names;
    for (const auto& line : text.split(u'\n', Qt::SkipEmptyParts)) names.push_back(line);
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::stable_sort(names.begin(), names.end(),
                     [&](const QString& a, const QString& b) { return collator.compare(a, b) < 0; });
    std::vector<std::string> result;
    result.reserve(names.size());
    for (const auto& name : names) result.push_back(name.toStdString());
    return result;
}

}  // namespace velorin
