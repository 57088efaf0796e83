/*
 * Follows one contact of the pad frame by frame and, at its first lift, decides whether the report
 * carrying that lift must wait for the desktop's tap timer to run out. TapHold keeps the contact
 * in progress in contact_ between calls: where each finger landed, the most fingers seen, the
 * largest median travel and when the latest finger landed. ReportGate passes each report's frames
 * to its TapHold at the time that report will reach the desktop, and queues a held report and
 * every report after it, giving them back in order through due or flush.
 */
#include "MultitouchSupport/TapHold.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace velorin::multitouch {

namespace {

// Only a made or continuing touch is down; hovering, lingering and breaking contacts count as
// lifted.
bool isDown(const MTTouch& touch) {
    return touch.state == MTTouchStateMakeTouch || touch.state == MTTouchStateTouching;
}

// The recogniser's travel: the median of the fingers' distances from where they landed.
float median(std::vector<float> values) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    if (values.size() % 2 == 1) return values[middle];
    return (values[middle - 1] + values[middle]) * 0.5f;
}

}  // namespace

// fingers[0] is skipped because no tap has zero fingers.
bool BoundTaps::any() const {
    if (recording) return true;
    return std::any_of(fingers.begin() + 1, fingers.end(), [](bool b) { return b; }) ||
           std::any_of(corners.begin(), corners.end(), [](bool b) { return b; });
}

std::optional<double> TapHold::frame(const std::vector<MTTouch>& touches, double time) {
    std::vector<const MTTouch*> down;
    for (const MTTouch& touch : touches) {
        if (isDown(touch)) down.push_back(&touch);
    }
    // The first finger listed in the contact's first frame fixes the point later judged for a
    // corner tap.
    if (!contact_) {
        if (down.empty()) return std::nullopt;
        Contact fresh;
        fresh.start = time;
        fresh.firstX = down.front()->normalized.position.x;
        fresh.firstY = down.front()->normalized.position.y;
        contact_ = std::move(fresh);
    }
    Contact& contact = *contact_;
    contact.peakFingers = std::max(contact.peakFingers, static_cast<int>(down.size()));
    // Origins of fingers no longer down are dropped, so a path index that returns counts as a new
    // landing.
    std::erase_if(contact.origins, [&](const Origin& origin) {
        return std::none_of(down.begin(), down.end(), [&](const MTTouch* t) { return t->pathIndex == origin.id; });
    });
    std::vector<float> distances;
    for (const MTTouch* touch : down) {
        const float x = touch->normalized.position.x;
        const float y = touch->normalized.position.y;
        auto origin = std::find_if(contact.origins.begin(), contact.origins.end(),
                                   [&](const Origin& o) { return o.id == touch->pathIndex; });
        if (origin == contact.origins.end()) {
            contact.origins.push_back({touch->pathIndex, x, y});
            contact.lastLanding = time;  // libinput starts its tap timer again for every finger
            distances.push_back(0);
        } else {
            distances.push_back(std::hypot(x - origin->x, y - origin->y));
        }
    }
    // Travel only grows, so a contact that wandered and came back still counts as moved.
    contact.travel = std::max(contact.travel, median(std::move(distances)));
    // fingers starts at 0, so the first frame is never a lift, and a contact is judged once only:
    // 3 down, then 2, 1, 0 judges just the frame with 2.
    const bool firstLift = !contact.lifted && static_cast<int>(down.size()) < contact.fingers;
    contact.fingers = static_cast<int>(down.size());
    if (!firstLift) {
        if (down.empty()) contact_.reset();
        return std::nullopt;
    }
    contact.lifted = true;
    // A copy, because resetting contact_ below would leave the reference dangling.
    const Contact judged = contact;
    if (down.empty()) contact_.reset();

    // With the latest landing at 1.00 s, until is 1.25 s: a lift at 1.10 s waits until then, a
    // lift at 1.30 s goes at once.
    const double until = judged.lastLanding + desktopTapTimeoutSeconds + tapTimeoutMarginSeconds;
    // The desktop's timer already ran out (no tap for it), or no tap of ours: at once.
    if (!tapToClick_ || time >= until) return std::nullopt;
    if (judged.travel > taps_.maxTravel || time - judged.start > taps_.maxTapDuration) return std::nullopt;
    if (!bound(judged)) return std::nullopt;
    return until;
}

// Judged by the most fingers seen. With the origin at the bottom left and cornerSize 0.15, a
// one-finger landing at (0.05, 0.95) is near a side and the top edge, so it is corner 0, top left.
bool TapHold::bound(const Contact& contact) const {
    const int f = contact.peakFingers;
    if (f < 1 || f > 3) return false;  // the desktop clicks for one to three fingers only
    if (f == 1) {
        const float s = taps_.cornerSize;
        const float x = contact.firstX;
        const float y = contact.firstY;
        const bool side = x < s || x > 1 - s;
        std::optional<int> corner;
        if (side && y > 1 - s)
            corner = x < s ? 0 : 1;
        else if (side && y < s)
            corner = x < s ? 2 : 3;
        // A corner tap is the recogniser's, never a one-finger tap.
        if (corner) return taps_.recording || taps_.corners[static_cast<std::size_t>(*corner)];
    }
    return taps_.recording || taps_.fingers[static_cast<std::size_t>(f)];
}

std::vector<ReportGate::Report> ReportGate::add(Report report, const std::vector<std::vector<MTTouch>>& frames,
                                                double now) {
    // Behind a waiting report, this one goes out when the last of them does.
    const double out = queue_.empty() ? now : std::max(now, queue_.back().at);
    std::optional<double> held;
    for (const auto& touches : frames) {
        if (auto until = hold_.frame(touches, out)) held = until;
    }
    // Nothing held and nothing waiting: the report passes straight through.
    if (!held && queue_.empty()) return {std::move(report)};
    // A report that is not held but is behind others waits until the last of them goes, then due
    // releases whatever has come due by now.
    queue_.push_back({std::move(report), held.value_or(out)});
    return due(now);
}

std::optional<double> ReportGate::deadline() const {
    if (queue_.empty()) return std::nullopt;
    return queue_.front().at;
}

std::vector<ReportGate::Report> ReportGate::due(double now) {
    std::vector<Report> out;
    while (!queue_.empty() && queue_.front().at <= now) {
        out.push_back(std::move(queue_.front().report));
        queue_.pop_front();
    }
    return out;
}

std::vector<ReportGate::Report> ReportGate::flush() {
    std::vector<Report> out;
    for (Waiting& waiting : queue_) out.push_back(std::move(waiting.report));
    queue_.clear();
    return out;
}

}  // namespace velorin::multitouch
