/*
 * Maps Linux apps to macOS bundle identifiers. A fixed table sends desktop entry ids and window
 * classes to the counterpart's identifier, with terminal emulators collapsed onto Terminal's.
 * bundleIdentifier applies the table to a desktop entry's id, then its StartupWMClass, then its
 * terminal flag. entryForBundleIdentifier runs that mapping backwards by trying each entry, while
 * entryForWindowClass finds the entry behind a window. Every lookup scans its table linearly, and
 * nothing keeps state between calls.
 */
#include "Platform/Linux/Apps/AppIdentity.h"

#include <algorithm>
#include <cctype>
#include <iterator>
#include <utility>

namespace velorin::linux_platform {
namespace {

// The identifier that terminals are reported under, both for the listed emulators and for any
// entry flagged as a terminal emulator.
constexpr std::string_view terminalApp = "com.apple.Terminal";

// Desktop entry ids and window classes of the Linux builds (distribution
// packages, vendor packages and Flatpaks) of apps the built-in packs name.
constexpr std::pair<std::string_view, std::string_view> counterparts[] = {
    {"google-chrome", "com.google.Chrome"},
    {"google-chrome-stable", "com.google.Chrome"},
    {"com.google.chrome", "com.google.Chrome"},
    {"firefox", "org.mozilla.firefox"},
    {"firefox-esr", "org.mozilla.firefox"},
    {"org.mozilla.firefox", "org.mozilla.firefox"},
    {"brave-browser", "com.brave.Browser"},
    {"com.brave.browser", "com.brave.Browser"},
    {"vivaldi-stable", "com.vivaldi.Vivaldi"},
    {"vivaldi", "com.vivaldi.Vivaldi"},
    {"zen", "app.zen-browser.zen"},
    {"app.zen_browser.zen", "app.zen-browser.zen"},
    {"code", "com.microsoft.VSCode"},
    {"code-oss", "com.microsoft.VSCode"},
    {"visual-studio-code", "com.microsoft.VSCode"},
    {"com.visualstudio.code", "com.microsoft.VSCode"},
    {"cursor", "com.todesktop.230313mzl4w4u92"},
    {"windsurf", "com.exafunction.windsurf"},
    {"zed", "dev.zed.Zed"},
    {"dev.zed.zed", "dev.zed.Zed"},
    {"jetbrains-idea", "com.jetbrains.intellij"},
    {"jetbrains-idea-ce", "com.jetbrains.intellij.ce"},
    {"jetbrains-pycharm", "com.jetbrains.pycharm"},
    {"jetbrains-pycharm-ce", "com.jetbrains.pycharm.ce"},
    {"jetbrains-clion", "com.jetbrains.CLion"},
    {"jetbrains-goland", "com.jetbrains.goland"},
    {"jetbrains-webstorm", "com.jetbrains.WebStorm"},
    {"jetbrains-phpstorm", "com.jetbrains.PhpStorm"},
    {"jetbrains-rider", "com.jetbrains.rider"},
    {"jetbrains-rubymine", "com.jetbrains.rubymine"},
    {"com.mitchellh.ghostty", "com.mitchellh.ghostty"},
    {"ghostty", "com.mitchellh.ghostty"},
    {"dev.warp.warp", "dev.warp.Warp-Stable"},
    {"warp-terminal", "dev.warp.Warp-Stable"},
    {"neovide", "com.neovide.neovide"},
    {"slack", "com.tinyspeck.slackmacgap"},
    {"com.slack.slack", "com.tinyspeck.slackmacgap"},
    {"discord", "com.hnc.Discord"},
    {"com.discordapp.discord", "com.hnc.Discord"},
    {"spotify", "com.spotify.client"},
    {"spotify-client", "com.spotify.client"},
    {"com.spotify.client", "com.spotify.client"},
    {"obsidian", "md.obsidian"},
    {"md.obsidian.obsidian", "md.obsidian"},
    {"notion-app", "notion.id"},
    {"notion", "notion.id"},
    {"linear", "com.linear"},
    {"figma-linux", "com.figma.Desktop"},
    {"figma", "com.figma.Desktop"},
    {"blender", "org.blenderfoundation.blender"},
    {"org.blender.blender", "org.blenderfoundation.blender"},
    {"unity", "com.unity3d.UnityEditor5.x"},
    {"unityeditor", "com.unity3d.UnityEditor5.x"},
    {"com.blackmagicdesign.resolve", "com.blackmagic-design.DaVinciResolve"},
    {"resolve", "com.blackmagic-design.DaVinciResolve"},
    {"davinci-resolve", "com.blackmagic-design.DaVinciResolve"},
    {"chatgpt", "com.openai.chat"},
    {"claude", "com.anthropic.claudefordesktop"},
    {"claude-desktop", "com.anthropic.claudefordesktop"},
    {"perplexity-comet", "ai.perplexity.comet"},
    {"arc", "company.thebrowser.Browser"},
    // Terminal emulators without a macOS build of their own stand for Terminal,
    // so the terminal pack applies to them.
    {"org.gnome.terminal", terminalApp},
    {"gnome-terminal", terminalApp},
    {"gnome-terminal-server", terminalApp},
    {"org.gnome.console", terminalApp},
    {"kgx", terminalApp},
    {"org.gnome.ptyxis", terminalApp},
    {"app.devsuite.ptyxis", terminalApp},
    {"org.kde.konsole", terminalApp},
    {"konsole", terminalApp},
    {"kitty", terminalApp},
    {"alacritty", terminalApp},
    {"org.alacritty.alacritty", terminalApp},
    {"foot", terminalApp},
    {"footclient", terminalApp},
    {"org.codeberg.dnkl.foot", terminalApp},
    {"org.wezfurlong.wezterm", terminalApp},
    {"wezterm", terminalApp},
    {"xterm", terminalApp},
    {"uxterm", terminalApp},
    {"debian-xterm", terminalApp},
    {"debian-uxterm", terminalApp},
    {"com.gexperts.tilix", terminalApp},
    {"tilix", terminalApp},
    {"terminator", terminalApp},
    {"xfce4-terminal", terminalApp},
    {"io.elementary.terminal", terminalApp},
    {"com.raggesilver.blackbox", terminalApp},
};

// The macOS identifiers of terminal emulators: the apps where command is
// pressed as Ctrl+Shift.
constexpr std::string_view terminalIdentifiers[] = {
    terminalApp,     "com.googlecode.iterm2",  "com.mitchellh.ghostty", "dev.warp.Warp-Stable", "net.kovidgoyal.kitty",
    "org.alacritty", "com.github.wez.wezterm",
};

std::string lower(std::string_view s) {
    // Lowers letters byte by byte, with the unsigned char cast keeping high bytes valid for
    // tolower; every case-insensitive comparison here goes through it.
    std::string out(s);
    for (auto& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

bool equalsIgnoringCase(std::string_view a, std::string_view b) { return lower(a) == lower(b); }

}  // namespace

std::optional<std::string> knownBundleIdentifier(std::string_view name) {
    // Table keys are written in lower case because the name is lowered before comparing; a key
    // with a capital letter could never match. The first matching row wins.
    const std::string key = lower(name);
    // This app's own app id or bundle identifier, in any case, maps to its bundle identifier
    // before the table is consulted.
    if (key == velorinAppId || key == lower(velorinIdentifier)) return std::string(velorinIdentifier);
    for (const auto& [linuxName, bundle] : counterparts) {
        if (linuxName == key) return std::string(bundle);
    }
    return std::nullopt;
}

std::vector<std::string> counterpartIdentifiers() {
    // Identifiers come in order of first appearance in the table, with duplicates dropped by a
    // linear search; Terminal's appears once even though many rows map to it.
    std::vector<std::string> ids;
    for (const auto& [linuxName, bundle] : counterparts) {
        if (std::find(ids.begin(), ids.end(), bundle) == ids.end()) ids.emplace_back(bundle);
    }
    return ids;
}

// Compared exactly, case included, unlike knownBundleIdentifier, so the identifier must be spelled
// as this list spells it.
bool isTerminalIdentifier(std::string_view bundleIdentifierText) {
    return std::find(std::begin(terminalIdentifiers), std::end(terminalIdentifiers), bundleIdentifierText) !=
           std::end(terminalIdentifiers);
}

// Order matters: the id is tried first, so an id in the table wins over a StartupWMClass that maps
// elsewhere; an unknown id such as "org.example.Notes" is returned as written, case kept.
std::string bundleIdentifier(const DesktopEntry& entry) {
    if (auto known = knownBundleIdentifier(entry.id)) return *known;
    if (!entry.startupWMClass.empty()) {
        if (auto known = knownBundleIdentifier(entry.startupWMClass)) return *known;
    }
    // Any other terminal emulator its entry declares as one.
    if (entry.terminalEmulator) return std::string(terminalApp);
    return entry.id;
}

const DesktopEntry* entryForWindowClass(const std::vector<DesktopEntry>& entries, std::string_view windowClass,
                                        std::string_view instance) {
    // All entries are checked for a StartupWMClass match before any id match, so a declared class
    // beats an earlier entry whose id happens to match.
    for (const auto& e : entries) {
        if (!e.startupWMClass.empty() && equalsIgnoringCase(e.startupWMClass, windowClass)) return &e;
    }
    for (const auto& e : entries) {
        // The last dotted part of the id: "org.example.Notes" gives "Notes", which matches a
        // window class "notes"; an id without dots is compared whole.
        const auto dot = e.id.rfind('.');
        const std::string_view last =
            dot == std::string::npos ? std::string_view(e.id) : std::string_view(e.id).substr(dot + 1);
        for (std::string_view name : {windowClass, instance}) {
            // Empty names are skipped, so an empty instance cannot match an id ending in '.',
            // whose last part is empty.
            if (!name.empty() && (equalsIgnoringCase(e.id, name) || equalsIgnoringCase(last, name))) return &e;
        }
    }
    return nullptr;
}

const DesktopEntry* entryForBundleIdentifier(const std::vector<DesktopEntry>& entries,
                                             std::string_view bundleIdentifierText) {
    // Recomputes each entry's reported identifier and compares exactly; where several entries
    // report the same one, such as every terminal reporting Terminal's, the first in the vector is
    // returned.
    for (const auto& e : entries) {
        if (bundleIdentifier(e) == bundleIdentifierText) return &e;
    }
    return nullptr;
}

}  // namespace velorin::linux_platform
