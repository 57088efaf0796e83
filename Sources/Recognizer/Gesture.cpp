/*
 * Gives each gesture its display text, its stored JSON form and its hash, and decodes that form
 * back. Every stored form is an object with exactly one key naming the case ("tap", "hold" or
 * "cornerTap"), whose value holds the case's fields. Corners are stored by name, not number.
 * Decoding goes through json::Reader, so each failure names the coding path of the bad value.
 */
#include "Recognizer/Gesture.h"

#include <algorithm>

namespace velorin {
namespace {

// rawValue and cornerFromRaw index this array by the Corner's numeric value, so its order fixes
// the stored name of each corner; renaming an entry breaks files already written.
constexpr std::array<std::string_view, 4> cornerNames{"topLeft", "topRight", "bottomLeft", "bottomRight"};
constexpr std::array<const char*, 4> countWords{"", "single", "double", "triple"};

}  // namespace

std::string_view Gesture::rawValue(Corner corner) { return cornerNames[static_cast<std::size_t>(corner)]; }

// Linear search of the four names; an unknown or differently cased name gives nothing, which
// fromJson turns into a decode error.
std::optional<Gesture::Corner> Gesture::cornerFromRaw(std::string_view raw) {
    for (std::size_t i = 0; i < cornerNames.size(); ++i) {
        if (cornerNames[i] == raw) return static_cast<Corner>(i);
    }
    return std::nullopt;
}

std::string Gesture::description() const {
    struct Visitor {
        std::string operator()(const Tap& t) const {
            // Counts above three read as triple; a stored count below zero (only a hand-edited file
            // holds one) reads like zero rather than indexing outside the word list.
            const auto index = static_cast<std::size_t>(std::clamp(t.count, 0, 3));
            // E.g. 2 fingers with count 2 read "2-finger double tap".
            return std::to_string(t.fingers) + "-finger " + countWords[index] + " tap";
        }
        std::string operator()(const Hold& h) const { return std::to_string(h.fingers) + "-finger hold"; }
        std::string operator()(const CornerTap& c) const {
            return "corner tap (" + std::string(rawValue(c.corner)) + ")";
        }
    };
    return std::visit(Visitor{}, payload_);
}

// A tap is stored as {"tap": {"count": 2, "fingers": 3}}, inner keys sorted when written; a corner
// tap keeps its name under "_0".
Json Gesture::toJson() const {
    struct Visitor {
        Json operator()(const Tap& t) const { return {{"tap", {{"fingers", t.fingers}, {"count", t.count}}}}; }
        Json operator()(const Hold& h) const { return {{"hold", {{"fingers", h.fingers}}}}; }
        Json operator()(const CornerTap& c) const { return {{"cornerTap", {{"_0", std::string(rawValue(c.corner))}}}}; }
    };
    return std::visit(Visitor{}, payload_);
}

Gesture Gesture::fromJson(const json::Reader& reader) {
    reader.requireObject();
    // A case member counts by its name, whatever its value: a null one is a payload of the wrong kind.
    const Json& object = reader.raw();
    const auto present = [&](const std::string& key) { return object.contains(key); };
    // Keys other than these three are ignored; none of them, or both "tap" and "hold", fails at
    // this object's path.
    if (int(present("tap")) + int(present("hold")) + int(present("cornerTap")) != 1) {
        reader.fail("Invalid number of keys found, expected one.");
    }
    const auto payload = [&](const std::string& key) {
        // Builds the child path as Reader::member would, so "bindings[2].gesture" gives
        // "bindings[2].gesture.tap" and field errors read "...tap.count"; requireObject then
        // rejects a null or scalar payload.
        const json::Reader inner(object.at(key), reader.path().empty() ? key : reader.path() + "." + key);
        inner.requireObject();
        return inner;
    };
    if (present("tap")) {
        const auto tap = payload("tap");
        return Gesture::tap(tap.require("fingers").integer<int>(), tap.require("count").integer<int>());
    }
    if (present("hold")) return Gesture::hold(payload("hold").require("fingers").integer<int>());
    const auto raw = payload("cornerTap").require("_0");
    const auto value = cornerFromRaw(raw.string());
    if (!value) raw.fail("Cannot initialize Corner from invalid String value " + raw.string());
    return Gesture::cornerTap(*value);
}

}  // namespace velorin

std::size_t std::hash<velorin::Gesture>::operator()(const velorin::Gesture& g) const noexcept {
    using G = velorin::Gesture;
    // Seeding with the variant index keeps a tap and a hold with equal fingers from hashing alike;
    // a corner is hashed by its stored name.
    std::size_t h = g.payload().index();
    auto mix = [&h](std::size_t v) { h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2); };
    if (const auto* t = g.asTap()) {
        mix(std::hash<int>{}(t->fingers));
        mix(std::hash<int>{}(t->count));
    } else if (const auto* hd = g.asHold()) {
        mix(std::hash<int>{}(hd->fingers));
    } else if (const auto* c = g.asCornerTap()) {
        mix(std::hash<std::string_view>{}(G::rawValue(c->corner)));
    }
    return h;
}
