/*
 * Turns a bundle identifier into a display name and an icon image. `name` checks the fixed table
 * first. It then asks the platform workspace where the app is installed and takes the file
 * manager's display name for it with ".app" removed. Failing that, it cuts the identifier down to
 * its last dot-separated piece. `icon` asks the same workspace for the app's location and that
 * file's icon, then decodes the icon into a QImage from a file path or from encoded bytes. Nothing
 * here is cached, so each call asks the platform again.
 */
#include "Velorin/App/AppInfo.h"

#include <QByteArray>
#include <QString>

#include "Platform/FileManager.h"
#include "Platform/Platform.h"
#include "Platform/Workspace.h"

namespace velorin {

namespace {

// Removes every ".app" anywhere in the name, not only a trailing one. After erasing, the search
// resumes at the erase point, so adjacent repeats also go: "Tool.app.app" becomes "Tool".
std::string withoutAppSuffix(std::string name) {
    static const std::string suffix = ".app";
    for (auto at = name.find(suffix); at != std::string::npos; at = name.find(suffix, at)) {
        name.erase(at, suffix.size());
    }
    return name;
}

// Trailing dots are skipped before the last piece is cut. "com.example.Tool" gives "Tool", and
// "com.example.Tool." gives "Tool" as well. An identifier with no dot is returned up to any
// trailing dots.
std::string lastPiece(const std::string& bundleID) {
    const auto end = bundleID.find_last_not_of('.');
    // Empty or all-dot identifiers have no non-dot character, so they come back unchanged.
    if (end == std::string::npos) return bundleID;
    const auto dot = bundleID.rfind('.', end);
    const auto begin = dot == std::string::npos ? 0 : dot + 1;
    return bundleID.substr(begin, end + 1 - begin);
}

// A file path wins over encoded data when both are set. With neither set, or when Qt can't load
// what is given, the image stays null and the result is absent.
std::optional<QImage> decode(const Icon& icon) {
    QImage image;
    if (!icon.filePath.empty()) {
        image.load(QString::fromStdString(icon.filePath));
    } else if (!icon.encodedData.empty()) {
        // QImage::loadFromData takes an int length, so the byte count is narrowed here.
        image.loadFromData(reinterpret_cast<const uchar*>(icon.encodedData.data()),
                           static_cast<int>(icon.encodedData.size()));
    }
    if (image.isNull()) return std::nullopt;
    return image;
}

}  // namespace

// Built once, on the first call, as a function-local static, and shared by every caller
// afterwards. Lookup is an exact, case-sensitive match on the whole identifier. Some entries share
// one display name.
const std::map<std::string, std::string>& AppInfo::knownNames() {
    static const std::map<std::string, std::string> names{
        {"com.anthropic.claudefordesktop", "Claude"},
        {"com.google.Chrome", "Chrome"},
        {"com.apple.Safari", "Safari"},
        {"company.thebrowser.dia", "Dia"},
        {"company.thebrowser.Browser", "Arc"},
        {"com.brave.Browser", "Brave"},
        {"com.microsoft.VSCode", "VS Code"},
        {"com.todesktop.230313mzl4w4u92", "Cursor"},
        {"dev.zed.Zed", "Zed"},
        {"com.exafunction.windsurf", "Windsurf"},
        {"com.neovide.neovide", "Neovim"},
        {"com.jetbrains.pycharm", "PyCharm"},
        {"com.jetbrains.pycharm.ce", "PyCharm CE"},
        {"com.jetbrains.intellij", "IntelliJ IDEA"},
        {"com.jetbrains.intellij.ce", "IntelliJ IDEA CE"},
        {"com.jetbrains.WebStorm", "WebStorm"},
        {"com.jetbrains.goland", "GoLand"},
        {"com.jetbrains.CLion", "CLion"},
        {"com.jetbrains.rider", "Rider"},
        {"com.jetbrains.PhpStorm", "PhpStorm"},
        {"com.jetbrains.rubymine", "RubyMine"},
        {"com.apple.dt.Xcode", "Xcode"},
        {"com.apple.iphonesimulator", "Simulator"},
        {"com.mitchellh.ghostty", "Ghostty"},
        {"com.apple.Terminal", "Terminal"},
        {"com.googlecode.iterm2", "iTerm2"},
        {"dev.warp.Warp-Stable", "Warp"},
        {"org.mozilla.firefox", "Firefox"},
        {"app.zen-browser.zen", "Zen"},
        {"com.vivaldi.Vivaldi", "Vivaldi"},
        {"ai.perplexity.comet", "Comet"},
        {"com.openai.atlas", "ChatGPT Atlas"},
        {"com.openai.codex", "ChatGPT"},
        {"com.openai.chat", "ChatGPT"},
        {"com.nousresearch.hermes.setup", "Hermes"},
        {"ai.openclaw.mac", "OpenClaw"},
        {"com.timpler.screenstudio", "Screen Studio"},
        {"org.blenderfoundation.blender", "Blender"},
        {"com.unity3d.UnityEditor5.x", "Unity"},
        {"com.figma.Desktop", "Figma"},
        {"com.apple.FinalCut", "Final Cut Pro"},
        {"com.apple.logic10", "Logic Pro"},
        {"com.blackmagic-design.DaVinciResolve", "DaVinci Resolve"},
        {"md.obsidian", "Obsidian"},
        {"notion.id", "Notion"},
        {"com.linear", "Linear"},
        {"com.tinyspeck.slackmacgap", "Slack"},
        {"com.hnc.Discord", "Discord"},
        {"com.spotify.client", "Spotify"},
    };
    return names;
}

std::string AppInfo::name(const std::string& bundleID) {
    const auto& known = knownNames();
    // A table entry wins even when the app is installed under a different name.
    if (auto it = known.find(bundleID); it != known.end()) return it->second;
    auto& platform = platform::current();
    // The workspace answers with no path when no installed app has this identifier; the fallback
    // is then the identifier's last piece.
    if (auto path = platform.workspace().urlForApplication(bundleID)) {
        return withoutAppSuffix(platform.fileManager().displayName(*path));
    }
    return lastPiece(bundleID);
}

std::optional<QImage> AppInfo::icon(const std::string& bundleID) {
    auto& workspace = platform::current().workspace();
    const auto path = workspace.urlForApplication(bundleID);
    // Each missing step (no installed app, no icon) ends the lookup with no image rather than a
    // placeholder.
    if (!path) return std::nullopt;
    const auto icon = workspace.iconForFile(*path);
    if (!icon) return std::nullopt;
    return decode(*icon);
}

}  // namespace velorin
