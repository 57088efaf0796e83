/*
 * Builds, names, copies, stores and hashes packs. A category becomes its stored text through
 * rawValue and its display title through title. newCustom makes an empty user pack and duplicated
 * makes a user-owned copy of another pack; both get a fresh "custom-" id. toJson writes every
 * field except an absent accent, and fromJson reads it back, requiring only id and name and
 * filling defaults for the rest. The hash feeds the same fields in a fixed order, so packs that
 * compare equal hash alike.
 */
#include "Config/Pack.h"

#include "Config/StoredForms.h"
#include "Support/Uuid.h"

namespace velorin {
namespace {

// Each call draws a fresh Uuid, so two packs made one after another never share an id.
std::string newCustomId() { return "custom-" + Uuid::generate().lowercased(); }

}  // namespace

// Gives the stored text for a category. The return after the switch only runs for a value that
// names no enumerator, and it falls back to "general".
std::string_view rawValue(Pack::Category category) {
    using Category = Pack::Category;
    switch (category) {
        case Category::general:
            return "general";
        case Category::ai:
            return "ai";
        case Category::browsers:
            return "browsers";
        case Category::code:
            return "code";
        case Category::creative:
            return "creative";
        case Category::work:
            return "work";
        case Category::social:
            return "social";
    }
    return "general";
}

// Gives the display heading for a category. Two categories show wider titles than their stored
// names suggest: work is "Notes & work" and social is "Chat & music".
std::string_view Pack::title(Category category) {
    switch (category) {
        case Category::general:
            return "General";
        case Category::ai:
            return "AI";
        case Category::browsers:
            return "Browsers";
        case Category::code:
            return "Code";
        case Category::creative:
            return "Creative";
        case Category::work:
            return "Notes & work";
        case Category::social:
            return "Chat & music";
    }
    return "General";
}

// apps is copied into iconApps before it is moved into apps; swapping these two lines would leave
// iconApps empty. Name, summary, bindings and library keep their defaults.
Pack Pack::newCustom(std::vector<std::string> apps) {
    Pack p;
    p.id = newCustomId();
    p.symbol = std::string(customSymbol);
    p.iconApps = apps;
    p.apps = std::move(apps);
    p.category = Category::general;
    p.custom = true;
    p.accent = customAccent;
    return p;
}

// Makes a user-owned copy of this pack with a fresh pack id and " (mine)" added to the name.
Pack Pack::duplicated() const {
    Pack copy;
    copy.id = newCustomId();
    copy.name = name + " (mine)";
    copy.summary = summary;
    copy.symbol = symbol;
    copy.apps = apps;
    copy.iconApps = iconApps;
    copy.category = category;
    copy.bindings.reserve(bindings.size() + library.size());
    // Spares are folded in after the shortcuts, so the copy's library stays empty. A pack with 4
    // shortcuts and 2 spares gives a copy with 6 bindings, each with a new id so no binding id is
    // shared with the source.
    for (const auto* list : {&bindings, &library}) {
        for (Binding b : *list) {
            b.id = Uuid::generate();
            copy.bindings.push_back(std::move(b));
        }
    }
    copy.custom = true;
    // The copy keeps the source's accent when it has one, else takes customAccent.
    copy.accent = accent.value_or(customAccent);
    return copy;
}

Json Pack::toJson() const {
    Json out = Json::object();
    out["id"] = id;
    out["name"] = name;
    out["summary"] = summary;
    out["symbol"] = symbol;
    out["apps"] = storedforms::writeStrings(apps);
    out["bindings"] = storedforms::writeBindings(bindings);
    out["library"] = storedforms::writeBindings(library);
    out["iconApps"] = storedforms::writeStrings(iconApps);
    out["category"] = std::string(rawValue(category));
    out["custom"] = custom;
    // The accent key is written only when set, so an absent accent stays absent after a round
    // trip.
    if (accent) out["accent"] = *accent;
    return out;
}

Pack Pack::fromJson(const json::Reader& reader) {
    reader.requireObject();
    Pack p;
    p.id = reader.require("id").string();
    p.name = reader.require("name").string();
    p.summary = reader.stringOr("summary", "");
    p.symbol = reader.stringOr("symbol", std::string(customSymbol));
    // An absent apps, bindings or library key leaves that list empty.
    if (auto apps = reader.member("apps")) p.apps = storedforms::readStrings(*apps);
    if (auto bindings = reader.member("bindings")) p.bindings = storedforms::readBindings(*bindings);
    if (auto library = reader.member("library")) p.library = storedforms::readBindings(*library);
    if (auto iconApps = reader.member("iconApps")) {
        p.iconApps = storedforms::readStrings(*iconApps);
    } else {
        p.iconApps = p.apps;  // an older pack draws the icons of the apps it is for
    }
    // Without a category key the pack keeps the default category that Pack sets.
    if (auto category = reader.member("category")) p.category = decodeStoredEnum<Category>(*category);
    p.custom = reader.boolOr("custom", false);
    if (auto accent = reader.member("accent")) p.accent = accent->uint32();
    return p;
}

}  // namespace velorin

std::size_t std::hash<velorin::Pack>::operator()(const velorin::Pack& p) const noexcept {
    velorin::storedforms::Hasher h;
    h.feed(std::string_view(p.id));
    h.feed(std::string_view(p.name));
    h.feed(std::string_view(p.summary));
    h.feed(std::string_view(p.symbol));
    h.feed(p.apps);
    // Each list's size is fed before its elements, so moving a binding from bindings into library
    // changes the hash even though the sequence of binding hashes stays the same.
    for (const auto* list : {&p.bindings, &p.library}) {
        h.feed(list->size());
        for (const auto& b : *list) h.feed(std::hash<velorin::Binding>{}(b));
    }
    h.feed(p.iconApps);
    h.feed(velorin::rawValue(p.category));
    h.feedByte(p.custom ? 1 : 0);
    // The presence byte keeps an absent accent from hashing like an accent of 0.
    if (p.accent) {
        h.feedByte(1);
        h.feed(static_cast<std::size_t>(*p.accent));
    } else {
        h.feedByte(0);
    }
    return h.value();
}
