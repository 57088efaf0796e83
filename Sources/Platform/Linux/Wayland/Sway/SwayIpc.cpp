/*
 * Frames and unframes Sway's IPC messages and reads the JSON replies into plain structures.
 * `encode` writes the magic, the payload length and the type as native 32-bit integers, then the
 * payload. `Reader` buffers bytes as they arrive and hands out one whole message per call, and it
 * stops for good on a wrong prefix or an oversized length. `parseTree` walks a GET_TREE reply
 * depth-first through `nodes` and `floating_nodes` and turns each view container into a
 * `CompositorWindow`. `parseWindowEvent` and `commandsSucceeded` read the other replies through
 * the same field helpers.
 */
#include "Platform/Linux/Wayland/Sway/SwayIpc.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include <nlohmann/json.hpp>

#include "Support/JsonFields.h"

namespace velorin::linux_platform::sway {
namespace {

using nlohmann::json;
namespace fields = velorin::json::fields;

constexpr std::string_view magic = "i3-ipc";
// Six bytes of magic, then four bytes of length and four bytes of type.
constexpr std::size_t headerSize = 14;

// A missing or non-text field reads as an empty string, so callers can compare it to a name
// without checking first that it is present.
std::string text(const json& j, const char* name) { return fields::text(j, name).value_or(std::string()); }

// All four numbers must be present; if any one is missing there is no rectangle, never a partial
// one.
std::optional<Rect> rect(const json& j, const char* name) {
    const json* r = fields::object(j, name);
    if (!r) return std::nullopt;
    const auto x = fields::number(*r, "x"), y = fields::number(*r, "y");
    const auto width = fields::number(*r, "width"), height = fields::number(*r, "height");
    if (!x || !y || !width || !height) return std::nullopt;
    return Rect{{*x, *y}, {*width, *height}};
}

// A container that holds an app's window: Sway gives it an app id (Wayland)
// or window properties (XWayland).
bool isView(const json& node) {
    // An `app_id` that is present but null does not make a view by itself, so `window_properties`
    // decides in that case.
    return (node.contains("app_id") && !node["app_id"].is_null()) || node.contains("window_properties");
}

// Visits a parent before its children and `nodes` before `floating_nodes`, which gives the tree's
// order. `scratch` is passed by value, so only the descendants of the scratchpad workspace are
// marked hidden.
void collect(const json& node, bool scratch, Tree& tree, int depth) {
    // Trees are shallow; a deeper one is not Sway's.
    if (depth > 64 || !node.is_object()) return;
    const std::string type = text(node, "type");
    // Every container below this workspace inherits `scratch`, however deep it sits.
    if (type == "workspace" && text(node, "name") == "__i3_scratch") scratch = true;
    const auto id = fields::integer(node, "id");
    // Root, output and workspace nodes produce no window, but the walk still goes down into their
    // children.
    if (id && (type == "con" || type == "floating_con") && isView(node)) {
        CompositorWindow w;
        w.key = std::to_string(*id);
        w.pid = fields::processId(node, "pid").value_or(0);
        w.appId = text(node, "app_id");
        // Only when there is no app id, as with XWayland windows, does the X11 class take its
        // place.
        if (const json* properties = fields::object(node, "window_properties"); w.appId.empty() && properties) {
            w.appId = text(*properties, "class");
        }
        w.title = text(node, "name");
        w.hidden = scratch;
        // The container's rectangle leaves out its title bar, which sits above it.
        if (auto r = rect(node, "rect")) {
            // Example: rect y 100 and height 500 with a deco height of 24 gives a frame at y 76
            // with height 524. With no `deco_rect` the title height is 0.
            const double title = rect(node, "deco_rect").value_or(Rect{}).size.height;
            const Rect frame{{r->origin.x, r->origin.y - title}, {r->size.width, r->size.height + title}};
            // Numbers that overflow on the way give no frame rather than an infinite one.
            if (std::isfinite(frame.origin.y) && std::isfinite(frame.size.width) && std::isfinite(frame.size.height) &&
                std::isfinite(frame.origin.x)) {
                w.frame = frame;
            }
        }
        // If more than one node says it is focused, the last one in tree order wins.
        if (fields::flag(node, "focused").value_or(false)) tree.focused = w.key;
        tree.windows.push_back(std::move(w));
    }
    for (const char* children : {"nodes", "floating_nodes"}) {
        if (const json* list = fields::array(node, children)) {
            for (const auto& child : *list) collect(child, scratch, tree, depth + 1);
        }
    }
}

}  // namespace

// Example: type 4 with an empty payload gives exactly 14 bytes. The length is cut to 32 bits, and
// both integers keep the machine's byte order through `memcpy`.
std::string encode(std::uint32_t type, std::string_view payload) {
    std::string out(magic);
    const auto length = static_cast<std::uint32_t>(payload.size());
    char header[8];
    std::memcpy(header, &length, 4);
    std::memcpy(header + 4, &type, 4);
    out.append(header, 8);
    out.append(payload);
    return out;
}

void Reader::add(std::string_view bytes) {
    if (!broken_) buffer_.append(bytes);
}

// At most one message comes out per call, so callers loop until this gives nothing.
std::optional<Message> Reader::next() {
    if (broken_) return std::nullopt;
    // Even a partial header shows whether the stream is ours.
    const std::size_t prefix = std::min(buffer_.size(), magic.size());
    // A prefix of 0 on an empty buffer always matches. Example: "i3" alone passes and waits for
    // more bytes, while "x" breaks the reader at once.
    if (buffer_.compare(0, prefix, magic.substr(0, prefix)) != 0) {
        broken_ = true;
        buffer_.clear();
        return std::nullopt;
    }
    if (buffer_.size() < headerSize) return std::nullopt;
    std::uint32_t length = 0, type = 0;
    // The length sits at offset 6 and the type at offset 10, right after the magic.
    std::memcpy(&length, buffer_.data() + 6, 4);
    std::memcpy(&type, buffer_.data() + 10, 4);
    if (length > largestPayload) {
        broken_ = true;
        buffer_.clear();
        return std::nullopt;
    }
    // The header stays in the buffer and is read again on the next call, once the payload is
    // complete.
    if (buffer_.size() < headerSize + length) return std::nullopt;
    Message m{type, buffer_.substr(headerSize, length)};
    // Removing the consumed bytes puts the next message at offset 0.
    buffer_.erase(0, headerSize + length);
    return m;
}

std::optional<Tree> parseTree(std::string_view payload) {
    const auto j = fields::parse(payload);
    if (!j || !j->is_object() || text(*j, "type") != "root") return std::nullopt;
    Tree tree;
    collect(*j, false, tree, 0);
    return tree;
}

std::optional<WindowEvent> parseWindowEvent(std::string_view payload) {
    const auto j = fields::parse(payload);
    if (!j || !j->is_object()) return std::nullopt;
    // An empty or missing `change`, or a missing container or container id, means the payload is
    // not treated as an event.
    WindowEvent e{text(*j, "change"), {}};
    const json* container = fields::object(*j, "container");
    if (e.change.empty() || !container) return std::nullopt;
    const auto id = fields::integer(*container, "id");
    if (!id) return std::nullopt;
    e.key = std::to_string(*id);
    return e;
}

bool commandsSucceeded(std::string_view payload) {
    const auto j = fields::parse(payload);
    // An empty array counts as failure. Every entry needs `success` set to true, and an entry
    // without it fails.
    if (!j || !j->is_array() || j->empty()) return false;
    for (const auto& result : *j) {
        if (!fields::flag(result, "success").value_or(false)) return false;
    }
    return true;
}

// The key is inserted as it stands: "42" becomes `[con_id=42]`.
std::string criteria(const std::string& key) { return "[con_id=" + key + "]"; }

}  // namespace velorin::linux_platform::sway
