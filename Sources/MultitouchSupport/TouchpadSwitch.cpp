/*
 * Works out whether the desktop has switched a touchpad, or its tap-to-click, off.
 * switchSourcesFor and sessionTypeOf choose where to look from the desktop list and the session
 * type: a settings schema, KDE's kcminputrc, or X input device properties. kcminputrc text is
 * parsed line by line with KConfig's group, key and escape rules, leniently: malformed lines are
 * skipped and a pad's last value wins. Device properties count only in their expected format, and
 * TouchpadSwitch answers for one pad from the collected flags and lists.
 */
#include "MultitouchSupport/TouchpadSwitch.h"

#include <algorithm>
#include <charconv>
#include <map>
#include <tuple>

namespace velorin::multitouch {

namespace {

// Only spaces, tabs and carriage returns, because callers have already split the text at newlines.
std::string_view trim(std::string_view s) {
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
    while (!s.empty() && blank(s.front())) s.remove_prefix(1);
    while (!s.empty() && blank(s.back())) s.remove_suffix(1);
    return s;
}

// Lowers ASCII letters only; every other byte must match exactly.
bool equalsIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
               return lower(x) == lower(y);
           });
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// KConfig's escapes: \\ \s \t \n \r and \xNN; an unknown escape stands for itself.
std::string unescape(std::string_view s) {
    std::string out;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] != '\\' || i + 1 == s.size()) {
            out += s[i];
            continue;
        }
        const char next = s[++i];
        switch (next) {
            case 's':
                out += ' ';
                break;
            case 't':
                out += '\t';
                break;
            case 'n':
                out += '\n';
                break;
            case 'r':
                out += '\r';
                break;
            case 'x':
                if (i + 2 < s.size() && hexDigit(s[i + 1]) >= 0 && hexDigit(s[i + 2]) >= 0) {
                    out += static_cast<char>(hexDigit(s[i + 1]) * 16 + hexDigit(s[i + 2]));
                    i += 2;
                } else {
                    out += 'x';
                }
                break;
            default:
                out += next;
                break;
        }
    }
    return out;
}

// "[a][b][c]" as its names, without a trailing option such as [$i]; none when the line is
// not a well-formed header.
std::optional<std::vector<std::string>> groupOf(std::string_view line) {
    std::vector<std::string> names;
    while (!line.empty()) {
        if (line.front() != '[') return std::nullopt;
        const auto close = line.find(']');
        if (close == std::string_view::npos) return std::nullopt;
        names.push_back(unescape(line.substr(1, close - 1)));
        line = trim(line.substr(close + 1));
    }
    if (!names.empty() && !names.back().empty() && names.back().front() == '$') names.pop_back();
    if (names.empty()) return std::nullopt;
    return names;
}

// A negative value, trailing characters, an empty text or a value beyond int's range gives none.
std::optional<int> decimal(std::string_view s) {
    int value = 0;
    const auto [end, error] = std::from_chars(s.data(), s.data() + s.size(), value);
    if (error != std::errc() || end != s.data() + s.size() || s.empty() || value < 0) return std::nullopt;
    return value;
}

// KConfig's booleans; none for anything else (the key's default then holds).
std::optional<bool> boolean(std::string_view value) {
    for (const char* yes : {"true", "on", "yes", "1"}) {
        if (equalsIgnoringCase(value, yes)) return true;
    }
    for (const char* no : {"false", "off", "no", "0"}) {
        if (equalsIgnoringCase(value, no)) return false;
    }
    return std::nullopt;
}

// The key's name without its options ("Enabled[$i]" is "Enabled"); none for a localised
// key ("Name[de]"), which is another key.
std::optional<std::string_view> keyName(std::string_view key) {
    const auto open = key.find('[');
    if (open == std::string_view::npos) return key;
    if (open + 1 < key.size() && key[open + 1] == '$') return trim(key.substr(0, open));
    return std::nullopt;
}

}  // namespace

// Off when everything is off, when a pad listed off is the same pad whatever its port, or when
// kcminputrc turned off the pad's vendor, product and name.
bool TouchpadSwitch::isOff(const DeviceIdentity& pad) const {
    if (allOff) return true;
    if (std::any_of(devicesOff.begin(), devicesOff.end(),
                    [&](const DeviceIdentity& off) { return samePad(off, pad); })) {
        return true;
    }
    return std::any_of(padsOff.begin(), padsOff.end(), [&](const PadName& off) {
        return off.vendor == pad.vendor && off.product == pad.product && off.name == pad.name;
    });
}

// The mirror of isOff: taps click unless one of the same three tests turns tapping off.
bool TouchpadSwitch::tapsClick(const DeviceIdentity& pad) const {
    if (tapAllOff) return false;
    if (std::any_of(devicesTapOff.begin(), devicesTapOff.end(),
                    [&](const DeviceIdentity& off) { return samePad(off, pad); })) {
        return false;
    }
    return std::none_of(padsTapOff.begin(), padsTapOff.end(), [&](const PadName& off) {
        return off.vendor == pad.vendor && off.product == pad.product && off.name == pad.name;
    });
}

// The desktop list is split at colons, and each entry is trimmed and compared without case, so
// Budgie:GNOME selects the GNOME schema. kcminputrc is read only under KDE on Wayland, and device
// properties only in an X11 session.
SwitchSources switchSourcesFor(std::string_view currentDesktop, std::string_view sessionType) {
    SwitchSources sources;
    bool gnome = false;
    bool cinnamon = false;
    while (true) {
        const auto colon = currentDesktop.find(':');
        const std::string_view entry = trim(currentDesktop.substr(0, colon));
        if (equalsIgnoringCase(entry, "GNOME") || equalsIgnoringCase(entry, "Unity") ||
            equalsIgnoringCase(entry, "Budgie")) {
            gnome = true;
        }
        if (equalsIgnoringCase(entry, "X-Cinnamon") || equalsIgnoringCase(entry, "Cinnamon")) cinnamon = true;
        if (equalsIgnoringCase(entry, "KDE")) sources.kcminputrc = sessionType == "wayland";
        if (colon == std::string_view::npos) break;
        currentDesktop.remove_prefix(colon + 1);
    }
    sources.xinput = sessionType == "x11";
    // Cinnamon names GNOME too for what it shares with it, but keeps the touchpad in its own.
    if (cinnamon) {
        sources.schema = cinnamonTouchpadSchema;
    } else if (gnome) {
        sources.schema = gnomeTouchpadSchema;
    }
    return sources;
}

// A session type other than x11 or wayland, such as tty, gives way to the display flags; with
// neither flag set it is returned as given.
std::string sessionTypeOf(std::string_view xdgSessionType, bool waylandDisplay, bool display) {
    if (xdgSessionType == "x11" || xdgSessionType == "wayland") return std::string(xdgSessionType);
    if (waylandDisplay) return "wayland";
    if (display) return "x11";
    return std::string(xdgSessionType);
}

// Any value but these two leaves the pad on.
bool sendEventsSwitchesOff(std::string_view value, bool externalMousePresent) {
    if (value == "disabled") return true;
    if (value == disabledOnExternalMouse) return externalMousePresent;
    return false;
}

namespace {

// The pads whose group sets `name` last to `value`.
std::vector<PadName> kcminputrcPadsSaying(std::string_view text, std::string_view name, bool wanted) {
    using Key = std::tuple<int, int, std::string>;
    std::map<Key, bool> enabled;  // the last word of each pad's group
    std::vector<Key> order;       // as the pads first appear
    std::optional<Key> pad;       // the group the lines are in, when it is a pad's
    while (!text.empty()) {
        const auto end = text.find('\n');
        const std::string_view line = trim(text.substr(0, end));
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        if (line.empty() || line.front() == '#') continue;
        if (line.front() == '[') {
            // Any header, even a malformed one, ends the current pad group, so its keys are never
            // credited to the pad before it.
            pad.reset();
            const auto names = groupOf(line);
            // Only [Libinput][vendor][product][name] groups with decimal ids are pads.
            if (!names || names->size() != 4 || (*names)[0] != "Libinput") continue;
            const auto vendor = decimal((*names)[1]);
            const auto product = decimal((*names)[2]);
            if (!vendor || !product) continue;
            pad = Key{*vendor, *product, (*names)[3]};
            continue;
        }
        if (!pad) continue;
        const auto eq = line.find('=');
        if (eq == std::string_view::npos) continue;
        const auto key = keyName(trim(line.substr(0, eq)));
        if (!key || *key != name) continue;
        // Trimmed again after unescaping, so blanks written as escapes around the word do not
        // spoil it; a value that is not a boolean leaves the earlier one standing.
        const std::string raw = unescape(trim(line.substr(eq + 1)));
        const auto value = boolean(trim(raw));
        if (!value) continue;
        if (!enabled.count(*pad)) order.push_back(*pad);
        enabled[*pad] = *value;
    }
    std::vector<PadName> saying;
    for (const Key& key : order) {
        if (enabled[key] == wanted) saying.push_back({std::get<0>(key), std::get<1>(key), std::get<2>(key)});
    }
    return saying;
}

}  // namespace

std::vector<PadName> kcminputrcPadsOff(std::string_view text) { return kcminputrcPadsSaying(text, "Enabled", false); }

std::vector<PadName> kcminputrcPadsTapOff(std::string_view text) {
    return kcminputrcPadsSaying(text, "TapToClick", false);
}

namespace {

// An 8-bit integer property of exactly count items, each 0 or 1; anything else counts as absent.
bool isFlags(const std::optional<DeviceProperty>& property, std::size_t count) {
    if (!property || property->type != DeviceProperty::Type::integer || property->format != 8) return false;
    if (property->items.size() != count) return false;
    return std::all_of(property->items.begin(), property->items.end(), [](std::uint32_t v) { return v <= 1; });
}

}  // namespace

// Checked in order: a device-enabled flag of 0, then the first send-events mode flag, then the
// second. A missing or malformed property leaves the pad enabled.
DeviceEvents deviceEventsOf(const std::optional<DeviceProperty>& deviceEnabled,
                            const std::optional<DeviceProperty>& sendEventsModeEnabled) {
    if (isFlags(deviceEnabled, 1) && deviceEnabled->items[0] == 0) return DeviceEvents::disabled;
    if (isFlags(sendEventsModeEnabled, 2)) {
        if (sendEventsModeEnabled->items[0] == 1) return DeviceEvents::disabled;
        if (sendEventsModeEnabled->items[1] == 1) return DeviceEvents::disabledOnExternalMouse;
    }
    return DeviceEvents::enabled;
}

bool tappingOf(const std::optional<DeviceProperty>& tappingEnabled) {
    // Tapping counts as on unless the property is a well-formed single flag set to 0.
    return !(isFlags(tappingEnabled, 1) && tappingEnabled->items[0] == 0);
}

// Each item holds one byte of the path. Trailing NULs are dropped, and what remains must be
// non-empty, start with '/' and contain no other NUL.
std::optional<std::string> deviceNodeOf(const std::optional<DeviceProperty>& deviceNode) {
    if (!deviceNode || deviceNode->type != DeviceProperty::Type::string || deviceNode->format != 8) return std::nullopt;
    std::string path;
    for (const std::uint32_t byte : deviceNode->items) path += static_cast<char>(byte);
    while (!path.empty() && path.back() == '\0') path.pop_back();
    if (path.empty() || path.front() != '/' || path.find('\0') != std::string::npos) return std::nullopt;
    return path;
}

}  // namespace velorin::multitouch
