// The operations on packs and the effective bindings of AppConfig.

#include <algorithm>

#include "Config/AppConfig.h"
#include "Config/PackCatalog.h"

namespace velorin {
namespace {

// A pack as resolution reads it, without copying it.
struct PackView {
    // These pointers refer into the given catalog, PackCatalog, packOverrides or customPacks, so
    // they stay valid only while those are left unchanged, as they are within one resolved() call.
    const std::string* id;
    const std::string* name;
    const std::vector<Binding>* bindings;
};

bool contains(const std::vector<std::string>& list, std::string_view id) {
    return std::find(list.begin(), list.end(), id) != list.end();
}

}  // namespace

// reserve takes the exact final count. An edited built-in pack gets its edited list as its
// shortcuts and an emptied library, because the edited list already holds the spares.
std::vector<Pack> AppConfig::allPacks() const {
    std::vector<Pack> out;
    out.reserve(PackCatalog::all().size() + customPacks.size());
    for (const Pack& p : PackCatalog::all()) {
        auto edited = packOverrides.find(p.id);
        if (edited == packOverrides.end()) {
            out.push_back(p);
        } else {
            Pack q = p;
            q.bindings = edited->second;
            q.library.clear();
            out.push_back(std::move(q));
        }
    }
    out.insert(out.end(), customPacks.begin(), customPacks.end());
    return out;
}

std::optional<Pack> AppConfig::pack(std::string_view id) const {
    // The built-in pack is looked up first, so a custom pack that shares a built-in id is never
    // returned.
    if (const Pack* builtIn = PackCatalog::pack(id)) {
        Pack p = *builtIn;
        if (auto edited = packOverrides.find(id); edited != packOverrides.end()) {
            p.bindings = edited->second;
            p.library.clear();
        }
        return p;
    }
    for (const Pack& p : customPacks) {
        if (p.id == id) return p;
    }
    return std::nullopt;
}

std::vector<Binding> AppConfig::shortcuts(std::string_view id) const {
    // The edited list is returned as it is stored. Without one, a pack with 3 shortcuts and 2
    // spares gives 5 entries, shortcuts first.
    if (auto edited = packOverrides.find(id); edited != packOverrides.end()) return edited->second;
    auto p = pack(id);
    if (!p) return {};
    std::vector<Binding> list = std::move(p->bindings);
    list.insert(list.end(), p->library.begin(), p->library.end());
    return list;
}

void AppConfig::setShortcuts(std::vector<Binding> list, std::string_view id) {
    // Custom packs are searched before the catalog here, the reverse of pack().
    for (Pack& p : customPacks) {
        if (p.id == id) {
            // The list came from shortcuts(of:), which already holds the spares after the
            // shortcuts; keeping them as spares too would repeat them on every edit.
            p.bindings = std::move(list);
            p.library.clear();
            return;
        }
    }
    const Pack* builtIn = PackCatalog::pack(id);
    // A list for an id that matches no pack is dropped.
    if (!builtIn) return;
    // The size check comes first, so both std::equal calls stay inside list. For a catalog pack
    // with 2 shortcuts and 1 spare, the list must have 3 entries, with the first 2 equal to the
    // shortcuts and the third equal to the spare. Binding's == compares id, enabled, apps and
    // title too.
    const bool isCatalogs = list.size() == builtIn->bindings.size() + builtIn->library.size() &&
                            std::equal(builtIn->bindings.begin(), builtIn->bindings.end(), list.begin()) &&
                            std::equal(builtIn->library.begin(), builtIn->library.end(),
                                       list.begin() + static_cast<std::ptrdiff_t>(builtIn->bindings.size()));
    if (isCatalogs) {
        if (auto edited = packOverrides.find(id); edited != packOverrides.end()) packOverrides.erase(edited);
    } else {
        packOverrides.insert_or_assign(std::string(id), std::move(list));
    }
}

bool AppConfig::isCustomized(std::string_view id) const { return packOverrides.find(id) != packOverrides.end(); }

void AppConfig::resetPack(std::string_view id) {
    if (auto edited = packOverrides.find(id); edited != packOverrides.end()) packOverrides.erase(edited);
}

void AppConfig::savePack(Pack pack) {
    // A saved pack keeps its place in customPacks.
    for (Pack& p : customPacks) {
        if (p.id == pack.id) {
            p = std::move(pack);
            return;
        }
    }
    customPacks.push_back(std::move(pack));
}

void AppConfig::removePack(std::string_view id) {
    // Only customPacks and enabledPacks are changed; packOverrides keeps any entry for the id.
    std::erase_if(customPacks, [id](const Pack& p) { return p.id == id; });
    std::erase_if(enabledPacks, [id](const std::string& e) { return e == id; });
}

bool AppConfig::isPackEnabled(std::string_view id) const { return contains(enabledPacks, id); }

void AppConfig::setPack(std::string_view id, bool enabled) {
    // Erasing first means switching on an enabled pack moves it to the end: [a,b,c] with a
    // switched on becomes [b,c,a]. Switching off removes every copy of the id.
    std::erase_if(enabledPacks, [id](const std::string& e) { return e == id; });
    if (enabled) enabledPacks.emplace_back(id);
}

void AppConfig::switchOnInPlaceOf(std::string_view id, std::string_view original) {
    if (id == original) return;
    // The id is removed before original is located, so it ends up listed once. For [a,copy,b] with
    // original a, the result is [copy,b].
    std::erase_if(enabledPacks, [id](const std::string& e) { return e == id; });
    auto at = std::find(enabledPacks.begin(), enabledPacks.end(), original);
    if (at == enabledPacks.end()) {
        enabledPacks.emplace_back(id);
        return;
    }
    *at = std::string(id);
    // Removes any further entries of original left after the one that was replaced.
    std::erase_if(enabledPacks, [original](const std::string& e) { return e == original; });
}

AppConfig::Resolution AppConfig::resolved(std::optional<std::string_view> frontApp,
                                          const std::vector<Pack>* catalog) const {
    Resolution result;
    if (!isEnabled) return result;

    // The enabled packs in precedence order, as allPacks() would list them (or as the
    // given catalog does), looked up without building allPacks().
    auto find = [&](std::string_view id) -> std::optional<PackView> {
        // A given catalog is searched as it stands, with no edited lists applied.
        if (catalog) {
            for (const Pack& p : *catalog) {
                if (p.id == id) return PackView{&p.id, &p.name, &p.bindings};
            }
            return std::nullopt;
        }
        if (const Pack* p = PackCatalog::pack(id)) {
            auto edited = packOverrides.find(id);
            // Only the shortcuts take part in resolution, never a pack's spares.
            return PackView{&p->id, &p->name, edited == packOverrides.end() ? &p->bindings : &edited->second};
        }
        for (const Pack& p : customPacks) {
            if (p.id == id) return PackView{&p.id, &p.name, &p.bindings};
        }
        return std::nullopt;
    };
    std::vector<PackView> packs;
    packs.reserve(enabledPacks.size());
    for (const auto& id : enabledPacks) {
        // Enabled ids that name no pack are skipped.
        if (auto view = find(id)) packs.push_back(*view);
    }

    auto takes = [&](const Binding& b, bool forEveryApp) {
        // The contains check makes the first binding to claim a gesture win.
        return b.enabled && b.isGlobal() == forEveryApp && b.applies(frontApp) && !result.contains(b.gesture);
    };
    // The particular-app pass runs first, so a pack's binding scoped to the front app beats the
    // user's own binding for every app. With no front app, applies() admits only bindings for
    // every app, so the first pass adds nothing.
    for (const bool forEveryApp : {false, true}) {
        for (const Binding& b : bindings) {
            if (takes(b, forEveryApp)) result.emplace(b.gesture, ResolvedBinding{b.action, BindingSource::mine()});
        }
        for (const PackView& p : packs) {
            for (const Binding& b : *p.bindings) {
                if (takes(b, forEveryApp)) {
                    result.emplace(b.gesture, ResolvedBinding{b.action, BindingSource::pack(*p.id, *p.name)});
                }
            }
        }
    }
    return result;
}

std::unordered_map<Gesture, Action> AppConfig::activeBindings(std::optional<std::string_view> frontApp,
                                                              const std::vector<Pack>* catalog) const {
    std::unordered_map<Gesture, Action> out;
    // The sources are dropped and only the winning actions are kept.
    for (auto& [gesture, winner] : resolved(frontApp, catalog)) out.emplace(gesture, std::move(winner.action));
    return out;
}

std::unordered_set<Uuid> AppConfig::conflicts() const {
    std::unordered_set<Uuid> out;
    std::vector<const Binding*> earlier;
    for (const Binding& b : bindings) {
        // A disabled binding is never marked and never counts as an earlier one.
        if (!b.enabled) continue;
        for (const Binding* e : earlier) {
            // For A(G, every app), B(G, [x]) and C(G, every app), only C is marked, because B's
            // scope does not overlap A's.
            if (e->gesture == b.gesture && scopesOverlap(b.apps, e->apps)) {
                out.insert(b.id);
                break;
            }
        }
        earlier.push_back(&b);
    }
    return out;
}

bool AppConfig::scopesOverlap(const std::vector<std::string>& a, const std::vector<std::string>& b) {
    // [] with [] overlaps, [] with [x] does not, and [x,y] with [y] does.
    if (a.empty() && b.empty()) return true;
    if (a.empty() || b.empty()) return false;
    return std::any_of(a.begin(), a.end(), [&b](const std::string& app) { return contains(b, app); });
}

}  // namespace velorin
