// The touchpad library's own view, for looking into a guest's case: lists the pads,
// starts them all and prints every contact frame, one line each, until killed:
//
//     <timestamp> <device> <count> [<id>:<state>:<x>:<y> ...]

#include <unistd.h>

#include <cstdio>

#include "MultitouchSupport/MultitouchSupport.h"

namespace {

int32_t printFrame(MTDeviceRef device, const MTTouch* touches, int32_t count, double timestamp, int32_t) {
    std::printf("%.6f %p %d", timestamp, static_cast<const void*>(device), count);
    for (int32_t i = 0; touches && i < count; ++i) {
        const MTTouch& t = touches[i];
        std::printf(" %d:%d:%.3f:%.3f", t.pathIndex, t.state, static_cast<double>(t.normalized.position.x),
                    static_cast<double>(t.normalized.position.y));
    }
    std::printf("\n");
    std::fflush(stdout);
    return 0;
}

}  // namespace

int main() {
    MTDeviceList* list = MTDeviceCreateList();
    if (!list || list->count == 0) {
        std::printf("no pads\n");
        return 1;
    }
    for (int32_t i = 0; i < list->count; ++i) {
        MTRegisterContactFrameCallback(list->devices[i], printFrame);
        MTDeviceStart(list->devices[i], 0);
    }
    std::printf("started %d\n", list->count);
    std::fflush(stdout);
    for (;;) pause();
}
