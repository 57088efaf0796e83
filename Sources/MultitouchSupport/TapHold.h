#pragma once
// Which touch releases the desktop's tap-to-click must not see in time. libinput reads the
// same touches we do, so with tap-to-click on a bound one-, two- or three-finger tap (a corner
// tap among them) would also click. The first lift of such a tap (the first frame with fewer
// fingers down, which may be the last) is held back until libinput's tap timeout has passed
// since the last finger landed: libinput then takes the touch for a hold and clicks nothing.
// It is the first lift, not the last, that must wait: a finger lifted early restarts
// libinput's timer, and a three-finger touch whose timer runs out after a finger lifted clicks.
// Plain rules over contact frames; times are the caller's (the times the reports go out to
// the desktop).

#include <linux/input.h>

#include <array>
#include <deque>
#include <optional>
#include <vector>

#include "MultitouchSupport/MultitouchSupport.h"

namespace velorin::multitouch {

// libinput's tap timeout: a touch down longer than this is no tap.
inline constexpr double desktopTapTimeoutSeconds = 0.180;
// Beyond it, for the scheduling of the desktop's own timer.
inline constexpr double tapTimeoutMarginSeconds = 0.070;

// The taps the program has bound now, and the recogniser's measures of a tap.
struct BoundTaps {
    std::array<bool, 4> fingers{};  // [n]: a tap of n fingers (1…3), of any count, is bound
    std::array<bool, 4> corners{};  // top left, top right, bottom left, bottom right
    bool recording = false;         // a gesture is being recorded: every tap counts as bound
    float maxTravel = 0.03f;
    float cornerSize = 0.15f;
    double maxTapDuration = 0.3;

    // Whether any tap the desktop could click is bound.
    bool any() const;
    bool operator==(const BoundTaps&) const = default;
};

class TapHold {
public:
    void setTaps(const BoundTaps& taps) { taps_ = taps; }
    const BoundTaps& taps() const { return taps_; }
    void setTapToClick(bool on) { tapToClick_ = on; }
    bool tapToClick() const { return tapToClick_; }

    // Whether the pad's releases need watching at all: tap-to-click is on and some tap is bound.
    bool wanted() const { return tapToClick_ && taps_.any(); }

    // One frame of the pad, whose report goes out to the desktop at `time`. Gives when that
    // report may go out: nothing for at once, or a later time for the first lift of a bound tap.
    std::optional<double> frame(const std::vector<MTTouch>& touches, double time);

    // Forgets the touch in progress (the pad was let go, or came back).
    void reset() { contact_.reset(); }

private:
    struct Origin {
        int id;
        float x;
        float y;
    };
    struct Contact {
        double lastLanding = 0;  // when the latest finger of the contact landed
        double start = 0;
        int fingers = 0;  // down in the last frame
        int peakFingers = 0;
        bool lifted = false;  // a finger lifted: the contact's lift was judged
        float travel = 0;
        float firstX = 0;
        float firstY = 0;
        std::vector<Origin> origins;
    };

    bool bound(const Contact& contact) const;

    BoundTaps taps_;
    bool tapToClick_ = false;
    std::optional<Contact> contact_;
};

// The pad's reports on their way to the desktop. Each goes out at once, except a held release:
// it waits for its time, and every report after it waits behind it, in order. So a finger that
// lands while a release waits reaches the desktop only after that release, when the desktop's
// tap timer has run out: the held contact ends as a hold for it, and the new touch begins
// afresh (judged, in its turn, from when it goes out).
class ReportGate {
public:
    using Report = std::vector<input_event>;  // events up to and including a SYN_REPORT

    explicit ReportGate(TapHold& hold) : hold_(hold) {}

    // A report read at `now`, with the frames it gave. Gives the reports to send now.
    std::vector<Report> add(Report report, const std::vector<std::vector<MTTouch>>& frames, double now);
    // When the first waiting report is due; nothing while none waits.
    std::optional<double> deadline() const;
    // The reports due by `now`.
    std::vector<Report> due(double now);
    // Every waiting report, at once (the pad is being let go).
    std::vector<Report> flush();
    bool waiting() const { return !queue_.empty(); }

private:
    struct Waiting {
        Report report;
        double at;
    };
    TapHold& hold_;
    std::deque<Waiting> queue_;
};

}  // namespace velorin::multitouch
