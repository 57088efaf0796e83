#pragma once
// Work that one owner puts on the installed platform's main queue: what is
// still pending when the owner goes (or cancels it) never runs. Adapters
// that time out, retry or look again use it instead of their own timers, so
// tests move their deadlines in virtual time. Main thread only.

#include <functional>
#include <memory>
#include <vector>

#include "Platform/MainQueue.h"

namespace velorin {

class PendingWork {
public:
    PendingWork() = default;
    ~PendingWork() { cancelAll(); }
    PendingWork(const PendingWork&) = delete;
    PendingWork& operator=(const PendingWork&) = delete;

    // Runs `body` `seconds` from now (0: on a later turn). Nothing is
    // scheduled while no platform is installed (the process is ending, or
    // not yet started): the item stays cancelled.
    std::shared_ptr<WorkItem> after(double seconds, std::function<void()> body);
    void cancelAll();

private:
    std::vector<std::weak_ptr<WorkItem>> items_;
};

// A deadline that can be set again: starting it cancels the one before.
class Deadline {
public:
    explicit Deadline(PendingWork& work) : work_(work) {}
    void start(double seconds, std::function<void()> body) {
        stop();
        item_ = work_.after(seconds, std::move(body));
    }
    void stop() {
        if (item_) item_->cancel();
        item_.reset();
    }
    bool isActive() const { return item_ && !item_->isCancelled(); }

private:
    PendingWork& work_;
    std::shared_ptr<WorkItem> item_;
};

}  // namespace velorin
