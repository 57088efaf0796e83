/*
 * Schedules work items on the installed platform's main queue and keeps only weak references to
 * them, so cancelAll reaches whatever is still alive.
 */
#include "Platform/PendingWork.h"

#include <algorithm>

#include "Platform/Platform.h"

namespace velorin {

std::shared_ptr<WorkItem> PendingWork::after(double seconds, std::function<void()> body) {
    // Drops items that are already released, so the list does not grow across calls.
    std::erase_if(items_, [](const auto& item) { return item.expired(); });
    auto item = std::make_shared<WorkItem>(std::move(body));
    if (!platform::isInstalled()) {
        item->cancel();
        return item;
    }
    items_.push_back(item);
    platform::current().mainQueue().asyncAfter(seconds, item);
    return item;
}

void PendingWork::cancelAll() {
    for (const auto& weak : items_) {
        if (auto item = weak.lock()) item->cancel();
    }
    items_.clear();
}

}  // namespace velorin
