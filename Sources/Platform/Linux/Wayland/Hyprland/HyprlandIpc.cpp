/*
 * Turns Hyprland's command-socket JSON and event-socket bytes into the shared window model, with
 * no socket involved. parseClients and parseActiveWindow read their payloads through the JSON
 * field helpers. Both rely on addressKey, so a window's key is the same lower-case hex whether it
 * came from a JSON address or an event. EventReader keeps one buffer across add calls and returns
 * whole lines from next until a line grows too long; after that it stays broken. The remaining
 * functions build dispatcher arguments and find the socket folder.
 */
#include "Platform/Linux/Wayland/Hyprland/HyprlandIpc.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

#include <nlohmann/json.hpp>

#include "Support/JsonFields.h"

namespace velorin::linux_platform::hyprland {
namespace {

using nlohmann::json;
namespace fields = velorin::json::fields;

// Absent or non-text fields become an empty string, so callers test for emptiness rather than
// presence.
std::string text(const json& j, const char* name) { return fields::text(j, name).value_or(std::string()); }

bool flag(const json& j, const char* name) { return fields::flag(j, name).value_or(false); }

// A client without a valid hex address is dropped: with no key it could not be matched against
// events or commands.
std::optional<CompositorWindow> windowOf(const json& c) {
    if (!c.is_object()) return std::nullopt;
    const auto key = addressKey(text(c, "address"));
    if (!key) return std::nullopt;
    CompositorWindow w;
    w.key = *key;
    // A missing or unreadable pid becomes 0.
    w.pid = fields::processId(c, "pid").value_or(0);
    w.appId = text(c, "class");
    // An empty class falls back to initialClass, and an empty appId is possible if both are empty.
    if (w.appId.empty()) w.appId = text(c, "initialClass");
    w.title = text(c, "title");
    // Minimised windows live on special workspaces, out of sight.
    const json* workspace = fields::object(c, "workspace");
    // rfind with position 0 is a prefix test, so a name like "special:minimized" counts; a
    // workspace without a name gives an empty text, which does not.
    const bool special = workspace && text(*workspace, "name").rfind("special", 0) == 0;
    w.hidden = flag(c, "hidden") || special;
    const auto at = fields::numbers(c, "at", 2);
    const auto size = fields::numbers(c, "size", 2);
    // The frame is set only when both "at" and "size" give two numbers; otherwise it keeps
    // CompositorWindow's default.
    if (at && size) w.frame = Rect{{(*at)[0], (*at)[1]}, {(*size)[0], (*size)[1]}};
    return w;
}

}  // namespace

// Example: "0x55A1B2" gives "55a1b2", and "55a1" without a prefix is taken as it is. A bare "0x"
// is empty once stripped and is absent, as is anything over 16 digits.
std::optional<std::string> addressKey(std::string_view address) {
    if (address.rfind("0x", 0) == 0 || address.rfind("0X", 0) == 0) address.remove_prefix(2);
    if (address.empty() || address.size() > 16) return std::nullopt;
    std::string key;
    for (char c : address) {
        // The casts to unsigned char keep isxdigit and tolower defined for bytes above 127.
        if (!std::isxdigit(static_cast<unsigned char>(c))) return std::nullopt;
        key += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return key;
}

// A reply that is not a JSON array is absent. Elements with no usable address are skipped by
// windowOf.
std::optional<std::vector<CompositorWindow>> parseClients(std::string_view payload) {
    const auto j = fields::parse(payload);
    if (!j || !j->is_array()) return std::nullopt;
    std::vector<CompositorWindow> windows;
    for (const auto& c : *j) {
        // Windows that are not mapped are not on screen in any way.
        if (c.is_object() && c.contains("mapped") && !flag(c, "mapped")) continue;
        if (auto w = windowOf(c)) windows.push_back(std::move(*w));
    }
    return windows;
}

// There are three outcomes. "{}" gives an empty inner value. An object with a valid address gives
// its key. Anything else, including an object whose address is not hex, gives an empty outer
// value.
std::optional<std::optional<std::string>> parseActiveWindow(std::string_view payload) {
    const auto j = fields::parse(payload);
    if (!j || !j->is_object()) return std::nullopt;
    if (j->empty()) return std::optional<std::string>();
    auto key = addressKey(text(*j, "address"));
    if (!key) return std::nullopt;
    return key;
}

void EventReader::add(std::string_view bytes) {
    // Once the reader is broken, incoming bytes are thrown away so the buffer stops growing.
    if (!broken_) buffer_.append(bytes);
}

// Returns at most one line per call; the caller loops until it gets nothing.
std::optional<Event> EventReader::next() {
    if (broken_) return std::nullopt;
    const auto end = buffer_.find('\n');
    if (end == std::string::npos) {
        // A partial line that is already past longestLine, with no newline yet, breaks the reader
        // without waiting for its end.
        if (buffer_.size() > longestLine) {
            broken_ = true;
            buffer_.clear();
        }
        return std::nullopt;
    }
    const std::string line = buffer_.substr(0, end);
    buffer_.erase(0, end + 1);
    if (line.size() > longestLine) {
        broken_ = true;
        buffer_.clear();
        return std::nullopt;
    }
    const auto split = line.find(">>");
    // A line with no ">>" becomes an event named by the whole line, with empty data.
    if (split == std::string::npos) return Event{line, {}};
    // Only the first ">>" splits the line, so the data may itself contain ">>".
    return Event{line.substr(0, split), line.substr(split + 2)};
}

bool changesWindows(const Event& event) {
    static const char* names[] = {"activewindowv2", "openwindow",  "closewindow",        "movewindow",
                                  "movewindowv2",   "minimized",   "changefloatingmode", "activespecial",
                                  "workspace",      "workspacev2", "focusedmon"};
    return std::any_of(std::begin(names), std::end(names), [&](const char* n) { return event.name == n; });
}

// The key is bare hex from addressKey, so the prefix is put back: "55a1" becomes "address:0x55a1".
std::string windowArgument(const std::string& key) { return "address:0x" + key; }

std::string socketFolder(const std::string& runtimeFolder, const std::string& signature) {
    std::error_code ec;
    const std::string current = runtimeFolder + "/hypr/" + signature;
    // An empty runtime folder, a missing directory, or an error from the check (caught in ec)
    // falls back to /tmp/hypr.
    if (!runtimeFolder.empty() && std::filesystem::is_directory(current, ec)) return current;
    return "/tmp/hypr/" + signature;
}

}  // namespace velorin::linux_platform::hyprland
