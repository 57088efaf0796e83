/*
 * Reads the JSON window report that the shell-side scripts send and writes the JSON commands they
 * carry out. parseReport turns an object with a "windows" array and an "active" id into a Report.
 * command and placeCommand each produce one JSON object as text.
 */
#include "Platform/Linux/Wayland/ShellReport.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "Support/JsonFields.h"

namespace velorin::linux_platform::shell {
namespace {

using nlohmann::json;
namespace fields = velorin::json::fields;

std::string text(const json& j, const char* name) { return fields::text(j, name).value_or(std::string()); }

}  // namespace

std::optional<Report> parseReport(std::string_view payload) {
    const auto j = fields::parse(payload);
    // Anything other than an object with a "windows" array is rejected as a whole. Bad entries
    // inside it are skipped one by one.
    if (!j || !j->is_object()) return std::nullopt;
    const json* list = fields::array(*j, "windows");
    if (!list) return std::nullopt;
    Report report;
    for (const auto& w : *list) {
        if (!w.is_object()) continue;
        CompositorWindow window;
        window.key = text(w, "id");
        // An entry without an id is skipped, since commands could not name it.
        if (window.key.empty()) continue;
        window.pid = fields::processId(w, "pid").value_or(0);
        window.appId = text(w, "appId");
        window.title = text(w, "title");
        window.hidden = fields::flag(w, "hidden").value_or(false);
        if (const auto frame = fields::numbers(w, "frame", 4)) {
            // The frame is kept only when there are four numbers and all are finite; a NaN or
            // infinity leaves the default.
            if (std::all_of(frame->begin(), frame->end(), [](double v) { return std::isfinite(v); })) {
                window.frame = Rect{{(*frame)[0], (*frame)[1]}, {(*frame)[2], (*frame)[3]}};
            }
        }
        report.windows.push_back(std::move(window));
    }
    const std::string active = text(*j, "active");
    // A missing or empty "active" leaves report.active empty.
    if (!active.empty()) report.active = active;
    return report;
}

std::string command(const std::string& op, const std::string& id) { return json{{"op", op}, {"id", id}}.dump(); }

std::string placeCommand(const std::string& id, const Rect& frame, std::uint64_t serial) {
    return json{{"op", "place"},
                {"id", id},
                {"serial", std::to_string(serial)},
                {"x", std::lround(frame.origin.x)},
                {"y", std::lround(frame.origin.y)},
                {"width", std::lround(frame.size.width)},
                {"height", std::lround(frame.size.height)}}
        .dump();
}

}  // namespace velorin::linux_platform::shell
