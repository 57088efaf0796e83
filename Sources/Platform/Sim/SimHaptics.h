/*
 * Records each performed pattern and time, in order, under a mutex, and writes a journal line such
 * as "haptic alignment now" for each.
 */
#pragma once
// Simulated haptics: records what was performed.

#include "Platform/Haptics.h"
#include "Platform/Sim/SimJournal.h"

#include <mutex>
#include <vector>

namespace velorin::sim {

struct HapticFeedback {
    HapticPattern pattern = HapticPattern::generic;
    HapticPerformanceTime time = HapticPerformanceTime::defaultTime;
    bool operator==(const HapticFeedback&) const = default;
};

class SimHaptics : public Haptics {
public:
    explicit SimHaptics(SimJournal& journal) : journal_(journal) {}

    void perform(HapticPattern pattern, HapticPerformanceTime time) override {
        std::lock_guard lock(mutex_);
        // The journal is written while the lock is held, so journal order matches the order of
        // `performed_`.
        performed_.push_back({pattern, time});
        journal_.write("haptic " + describe(pattern) + " " + describe(time));
    }

    // Gives a copy taken under the lock.
    std::vector<HapticFeedback> performed() const {
        std::lock_guard lock(mutex_);
        return performed_;
    }
    // Clears only these records; the journal keeps its lines.
    void clearRecords() {
        std::lock_guard lock(mutex_);
        performed_.clear();
    }

private:
    static std::string describe(HapticPattern pattern) {
        switch (pattern) {
            case HapticPattern::generic:
                return "generic";
            case HapticPattern::alignment:
                return "alignment";
            case HapticPattern::levelChange:
                return "levelChange";
        }
        // Fallback for a value outside the listed patterns.
        return "unknown";
    }
    static std::string describe(HapticPerformanceTime time) {
        switch (time) {
            case HapticPerformanceTime::defaultTime:
                return "default";
            case HapticPerformanceTime::now:
                return "now";
            case HapticPerformanceTime::drawCompleted:
                return "drawCompleted";
        }
        return "unknown";
    }

    SimJournal& journal_;
    mutable std::mutex mutex_;
    std::vector<HapticFeedback> performed_;
};

}  // namespace velorin::sim
