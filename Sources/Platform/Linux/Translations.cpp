/*
 * Maps well-known macOS paths and addresses to what stands for them here, and quotes arguments for
 * Exec= lines. specialApplication compares a path, with its trailing slashes removed, against two
 * fixed app paths. openCounterpart uses that for file URLs, turns system-settings addresses into
 * the permissions page or into nothing, and passes every other address through. quoteExecArgument
 * escapes for two layers, the Exec quoting first and the value layer after it.
 */
#include "Platform/Linux/Translations.h"

namespace velorin::linux_platform {
namespace {

const std::string missionControl = "/System/Applications/Mission Control.app";
const std::string screenSaverApp = "/System/Library/CoreServices/ScreenSaverEngine.app";
const std::string systemSettingsScheme = "x-apple.systempreferences:";

// rfind starting at position 0 can only match at the start, so this is a prefix test; an empty
// prefix always matches.
bool startsWith(const std::string& s, const std::string& prefix) { return s.rfind(prefix, 0) == 0; }

std::string stripTrailingSlash(std::string s) {
    while (s.size() > 1 && s.back() == '/') s.pop_back();
    return s;
}

}  // namespace

SpecialApplication specialApplication(const std::string& path) {
    const std::string p = stripTrailingSlash(path);
    if (p == missionControl) return SpecialApplication::showDesktop;
    if (p == screenSaverApp) return SpecialApplication::screenSaver;
    return SpecialApplication::none;
}

OpenCounterpart openCounterpart(const std::string& url, const std::optional<std::string>& permissionsPage) {
    if (startsWith(url, "file://")) {
        if (specialApplication(url.substr(7)) == SpecialApplication::screenSaver) {
            return {OpenCounterpart::Kind::screenSaver, {}};
        }
    }
    if (startsWith(url, systemSettingsScheme)) {
        // Only the Accessibility pane has a counterpart, and only when a page was given; without
        // one it opens nothing.
        if (url.find("Privacy_Accessibility") != std::string::npos && permissionsPage) {
            return {OpenCounterpart::Kind::page, *permissionsPage};
        }
        return {OpenCounterpart::Kind::nothing, {}};
    }
    return {OpenCounterpart::Kind::asGiven, url};
}

std::string quoteExecArgument(const std::string& argument) {
    std::string out = "\"";
    for (char c : argument) {
        // Inside the double quotes, a backslash goes before ", `, $ and \, and % is doubled.
        // Example: a$b becomes "a\$b" here, and then "a\\$b" after the second pass.
        if (c == '"' || c == '`' || c == '$' || c == '\\') out += '\\';
        if (c == '%') out += '%';
        out += c;
    }
    out += '"';
    // The value layer escapes backslashes once more.
    std::string escaped;
    for (char c : out) {
        if (c == '\\') escaped += '\\';
        escaped += c;
    }
    return escaped;
}

}  // namespace velorin::linux_platform
