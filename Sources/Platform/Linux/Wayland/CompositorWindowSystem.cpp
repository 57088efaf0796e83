/*
 * Keeps what a compositor last reported, its windows and active key, and gives each key a small
 * numeric handle. It tells the change handler when the list or the active window changed. Move and
 * resize requests for one window in a turn are gathered in asked_, then flushed as one Placement
 * with a new serial. settle then watches that placement in watches_, looking again at doubling
 * intervals, and reports failure later through the command's PlacementFailure. Adapters feed it
 * through update, updateActive and forget, and it acts through their placeWindow, readFrame,
 * readFrameLater, activateWindow and minimizeWindow.
 */
#include "Platform/Linux/Wayland/CompositorWindowSystem.h"

#include <algorithm>
#include <cmath>
#include <tuple>

#include "Platform/Linux/Logging.h"

namespace velorin::linux_platform {
namespace {

// 1 << 20 is 1048576, the bound for sizes and for the absolute value of coordinates.
constexpr double largestPixels = 1 << 20;

std::string describe(const std::optional<Rect>& r) {
    if (!r) return "none";
    return std::to_string(r->origin.x) + "," + std::to_string(r->origin.y) + " " + std::to_string(r->size.width) + "x" +
           std::to_string(r->size.height);
}

// What the workspace's list of apps depends on; titles and frames change too
// often to be news.
bool sameList(const std::vector<CompositorWindow>& a, const std::vector<CompositorWindow>& b) {
    // The four-iterator std::equal also compares lengths, so an added or removed window counts as
    // a change.
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const auto& x, const auto& y) {
        return std::tie(x.key, x.pid, x.appId, x.hidden) == std::tie(y.key, y.pid, y.appId, y.hidden);
    });
}

}  // namespace

std::optional<Size> wholeSize(Size size) {
    // Rounding comes before the test, so 0.6 becomes 1 and passes while 0.4 becomes 0 and fails.
    // NaN fails every comparison, so the negated test rejects it.
    const double w = std::round(size.width), h = std::round(size.height);
    if (!(w >= 1 && h >= 1 && w <= largestPixels && h <= largestPixels)) return std::nullopt;
    return Size{w, h};
}

std::optional<Point> wholePoint(Point point) {
    const double x = std::round(point.x), y = std::round(point.y);
    // Negative coordinates pass, as long as they stay within ±2^20.
    if (!(std::abs(x) <= largestPixels && std::abs(y) <= largestPixels)) return std::nullopt;
    return Point{x, y};
}

// Handles start at 1 and only grow. A key keeps its handle while its window stays listed; a key
// that comes back after its window closed gets a new handle.
std::uint32_t CompositorWindowSystem::handleOf(const std::string& key) {
    if (auto it = handles_.find(key); it != handles_.end()) return it->second;
    const std::uint32_t handle = nextHandle_++;
    handles_[key] = handle;
    keys_[handle] = key;
    return handle;
}

DesktopWindow CompositorWindowSystem::desktopWindow(const CompositorWindow& w) {
    DesktopWindow d;
    d.id = handleOf(w.key);
    d.pid = w.pid;
    d.windowClass = w.appId;
    d.title = w.title;
    d.hidden = w.hidden;
    return d;
}

const CompositorWindow* CompositorWindowSystem::window(std::uint32_t handle) const {
    const auto key = keys_.find(handle);
    if (key == keys_.end()) return nullptr;
    // A linear search through the current list, so a handle whose key was purged, or never listed,
    // yields null.
    for (const auto& w : windows_) {
        if (w.key == key->second) return &w;
    }
    return nullptr;
}

std::optional<DesktopWindow> CompositorWindowSystem::activeWindow() {
    if (!active_) return std::nullopt;
    for (const auto& w : windows_) {
        if (w.key == *active_) return desktopWindow(w);
    }
    return std::nullopt;
}

std::vector<DesktopWindow> CompositorWindowSystem::clientWindows() {
    std::vector<DesktopWindow> out;
    for (const auto& w : windows_) out.push_back(desktopWindow(w));
    return out;
}

std::optional<Rect> CompositorWindowSystem::frame(std::uint32_t handle) {
    // A placement gathered this turn is sent before the frame is read, not after it.
    flushPlacement();
    const CompositorWindow* w = window(handle);
    if (!w) return std::nullopt;
    return readFrame(*w);
}

CompositorWindowSystem::CompositorWindowSystem() = default;
CompositorWindowSystem::~CompositorWindowSystem() = default;

const CompositorWindow* CompositorWindowSystem::windowWithKey(const std::string& key) const {
    const auto w = std::find_if(windows_.begin(), windows_.end(), [&](const auto& x) { return x.key == key; });
    return w == windows_.end() ? nullptr : &*w;
}

bool CompositorWindowSystem::ask(std::uint32_t handle, std::optional<Point> topLeft, std::optional<Size> size,
                                 PlacementFailure failed) {
    const CompositorWindow* w = window(handle);
    if (!w) return false;
    // A request for another window sends the gathered one first, so asked_ only ever covers one
    // window.
    if (asked_ && asked_->key != w->key) flushPlacement();
    if (!asked_) {
        asked_ = Asked{w->key, {}, {}, {}};
        // Only the first request of a turn schedules a flush; later ones merge into it. Example: a
        // resize, a move and another resize of one window become one placement with the last size
        // and the moved point.
        work_.after(0, [this] { flushPlacement(); });
    }
    if (topLeft) asked_->topLeft = topLeft;
    if (size) asked_->size = size;
    // What a later command asks of the same placement makes it that command's.
    asked_->failed = std::move(failed);
    return true;
}

void CompositorWindowSystem::flushPlacement() {
    if (!asked_) return;
    Asked asked = std::move(*asked_);
    asked_.reset();
    // Serials start at 1 and grow by one per placement, across all windows.
    const std::uint64_t serial = ++lastSerial_;
    // A placement still settling is superseded: its looks would undo this one.
    watches_[asked.key] = Watch{Placement{asked.key, {}, serial}, std::nullopt, std::move(asked.failed)};
    const CompositorWindow* w = windowWithKey(asked.key);
    // fail finds the watch just set, so the command's callback is told.
    if (!w) return fail(asked.key, serial, "the window closed, or the compositor went away");
    auto place = [this, key = asked.key, serial, topLeft = asked.topLeft, size = asked.size,
                  before = w->frame](std::optional<Rect> frame) {
        Watch* watch = watching(key, serial);
        if (!watch) return;  // superseded, or the compositor went away, while the frame was read
        if (!frame) return fail(key, serial, "its frame could not be read");
        if (!windowWithKey(key)) return fail(key, serial, "the window closed");
        // Only the parts asked for overwrite the frame read: a move to 10,20 of 0,0 800x600 gives
        // 10,20 800x600.
        if (topLeft) frame->origin = *topLeft;
        if (size) frame->size = *size;
        watch->placement.frame = *frame;
        watch->before = before;
        const Placement placement = watch->placement;
        if (!placeWindow(placement)) return fail(key, serial, "it could not be sent");
        // Checked again because placeWindow's callbacks may already have ended or replaced the
        // watch.
        if (watching(key, serial)) settle(key, serial, 0);
    };
    // What was not asked for is the frame as it is.
    if (asked.topLeft && asked.size) return place(Rect{});
    readFrameLater(*w, std::move(place));
}

CompositorWindowSystem::Watch* CompositorWindowSystem::watching(const std::string& key, std::uint64_t serial) {
    const auto it = watches_.find(key);
    // Both the key and the serial must match, so a callback for an older placement of the same
    // window finds nothing.
    return it != watches_.end() && it->second.placement.serial == serial ? &it->second : nullptr;
}

void CompositorWindowSystem::stopWatching(const std::string& key, std::uint64_t serial) {
    // A newer watch of the same key is kept.
    if (watching(key, serial)) watches_.erase(key);
}

void CompositorWindowSystem::fail(const std::string& key, std::uint64_t serial, const char* why) {
    Watch* watch = watching(key, serial);
    if (!watch) return;
    qCDebug(logWayland).noquote() << "placement" << serial << "of window" << QString::fromStdString(key)
                                  << "failed:" << why;
    // Moved out before erase, which destroys the watch.
    PlacementFailure failed = std::move(watch->failed);
    watches_.erase(key);
    tellFailure(std::move(failed));
}

void CompositorWindowSystem::tellFailure(PlacementFailure failed) {
    // Told on a turn of its own, never inside the command or read that found it.
    if (failed) work_.after(0, std::move(failed));
}

void CompositorWindowSystem::refused(std::uint64_t serial) {
    for (const auto& [key, watch] : watches_) {
        // A copy of the key: fail erases the entry that the structured binding refers to.
        if (watch.placement.serial == serial) return fail(std::string(key), serial, "the compositor refused it");
    }
}

bool CompositorWindowSystem::placing(std::uint64_t serial) const {
    return std::any_of(watches_.begin(), watches_.end(),
                       [&](const auto& w) { return w.second.placement.serial == serial; });
}

void CompositorWindowSystem::settle(const std::string& key, std::uint64_t serial, int check) {
    // A client busy drawing can answer an earlier configure last, and the
    // compositor then keeps a stale size or place: the frame is looked at
    // again a little later each time, and asked for once more while it has
    // not settled.
    work_.after(firstSettleCheckSeconds * (1 << check), [this, key, serial, check] {
        if (!watching(key, serial)) return;  // answered, superseded or failed meanwhile
        const CompositorWindow* w = windowWithKey(key);
        if (!w) return stopWatching(key, serial);  // it closed: nothing is left to place
        // The next look is timed from the answer, so a slow compositor is not
        // asked again before it answered.
        readFrameLater(*w, [this, key, serial, check](std::optional<Rect> frame) {
            const Watch* watch = watching(key, serial);
            if (!watch) return;
            if (!windowWithKey(key)) return stopWatching(key, serial);
            const Placement placement = watch->placement;
            // std::optional comparison: a frame that could not be read never equals the placed
            // one, so it does not settle the placement.
            if (frame == placement.frame) return stopWatching(key, serial);
            qCDebug(logWayland).noquote()
                << "window" << QString::fromStdString(key) << "is at" << QString::fromStdString(describe(frame))
                << "after placement" << serial << "to" << QString::fromStdString(describe(placement.frame));
            if (check + 1 == settleChecks) {
                // At the fourth look, a readable frame that moved from before was placed
                // differently and is not a failure. An unreadable frame, or one with no before,
                // fails.
                if (frame && watch->before && *frame != *watch->before) return stopWatching(key, serial);
                return fail(key, serial, "the window stayed where it was");
            }
            // A frame that can't be read now is looked at again later.
            if (frame && !placeWindow(placement)) return fail(key, serial, "it could not be sent again");
            if (watching(key, serial)) settle(key, serial, check + 1);
        });
    });
}

bool CompositorWindowSystem::moveFrame(std::uint32_t handle, Point topLeft, PlacementFailure failedLater) {
    const auto p = wholePoint(topLeft);
    // A point out of range returns false at once, and its callback is never scheduled.
    return p && ask(handle, p, std::nullopt, std::move(failedLater));
}

bool CompositorWindowSystem::resizeFrame(std::uint32_t handle, Size size, PlacementFailure failedLater) {
    const auto s = wholeSize(size);
    return s && ask(handle, std::nullopt, s, std::move(failedLater));
}

bool CompositorWindowSystem::activate(std::uint32_t handle) {
    // A gathered placement is sent before the window is activated.
    flushPlacement();
    const CompositorWindow* w = window(handle);
    return w && activateWindow(*w);
}

bool CompositorWindowSystem::iconify(std::uint32_t handle) {
    flushPlacement();
    const CompositorWindow* w = window(handle);
    return w && minimizeWindow(*w);
}

void CompositorWindowSystem::tell(Change change) {
    if (changed_) changed_(change);
}

void CompositorWindowSystem::update(std::vector<CompositorWindow> windows, std::optional<std::string> activeKey) {
    // An active key that is not in the list is dropped, so active_ names a reported window or
    // nothing.
    if (activeKey && std::none_of(windows.begin(), windows.end(), [&](const auto& w) { return w.key == *activeKey; })) {
        qCDebug(logWayland).noquote() << "the active window" << QString::fromStdString(*activeKey) << "is not among the"
                                      << windows.size() << "windows reported";
        activeKey.reset();
    }
    if (!activeKey) qCDebug(logWayland) << "no active window among" << windows.size() << "windows";
    // Gives the pid and app id of the keyed window. A key whose process or app id changed
    // therefore also counts as an active change.
    const auto appOf = [](const std::vector<CompositorWindow>& list, const std::optional<std::string>& key) {
        std::optional<std::pair<std::int32_t, std::string>> app;
        if (!key) return app;
        for (const auto& w : list) {
            if (w.key == *key) app = {w.pid, w.appId};
        }
        return app;
    };
    const bool wasKnown = known_;
    // Until the first report, everything counts as changed, so both notices go out.
    const bool listChanged = !wasKnown || !sameList(windows_, windows);
    const bool activeChanged =
        !wasKnown || active_ != activeKey || appOf(windows_, active_) != appOf(windows, activeKey);
    windows_ = std::move(windows);
    active_ = std::move(activeKey);
    known_ = true;
    // Handles of windows that closed are not needed again.
    for (auto it = handles_.begin(); it != handles_.end();) {
        const bool open =
            std::any_of(windows_.begin(), windows_.end(), [&](const auto& w) { return w.key == it->first; });
        if (open) {
            ++it;
            continue;
        }
        keys_.erase(it->second);
        it = handles_.erase(it);
    }
    // Notices come only after all state is replaced, the list first and then the active window.
    if (listChanged) tell(Change::clientList);
    if (activeChanged) tell(Change::activeWindow);
}

void CompositorWindowSystem::updateActive(std::optional<std::string> activeKey) {
    // Ignored before any report; a key not in the list is ignored too.
    if (!known_) return;
    if (activeKey &&
        std::none_of(windows_.begin(), windows_.end(), [&](const auto& w) { return w.key == *activeKey; })) {
        return;
    }
    // update gets a copy of the same list, so sameList holds and only an active change can be
    // told.
    update(windows_, std::move(activeKey));
}

void CompositorWindowSystem::forget() {
    if (known_) qCDebug(logWayland) << "the compositor went away: no windows, no front app";
    // What was asked of a compositor that is gone was not carried out, and
    // can't be looked at any more.
    std::vector<PlacementFailure> failed;
    // Each placement's callback is scheduled through tellFailure, so none of them runs inside
    // forget.
    if (asked_) failed.push_back(std::move(asked_->failed));
    asked_.reset();
    for (auto& [key, watch] : watches_) failed.push_back(std::move(watch.failed));
    watches_.clear();
    for (auto& f : failed) tellFailure(std::move(f));
    // Placements fail even when nothing was known; the rest runs only after a report had arrived.
    if (!known_) return;
    const bool hadActive = active_.has_value();
    const bool hadWindows = !windows_.empty();
    windows_.clear();
    active_.reset();
    // nextHandle_ is not reset, so a handle from before never names a window reported later.
    handles_.clear();
    keys_.clear();
    known_ = false;
    if (hadWindows) tell(Change::clientList);
    if (hadActive) tell(Change::activeWindow);
}

}  // namespace velorin::linux_platform
