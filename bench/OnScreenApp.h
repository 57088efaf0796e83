#pragma once
// The one application of a bench that draws on the X server (Xvfb in the scripts), made with the
// surface format the water asks for before any window exists.

#include <cstdlib>

#include "Velorin/Design/Water/WaterLayer.h"

#include <QApplication>

namespace velorin::bench {

inline QApplication& onScreenApp() {
    static int argc = 1;
    static char name[] = "VelorinBench";
    static char* argv[] = {name, nullptr};
    static QApplication* made = [] {
        setenv("QT_QPA_PLATFORM", "xcb", 0);
        WaterLayer::useSurfaceFormat();
        return new QApplication(argc, argv);
    }();
    return *made;
}

}  // namespace velorin::bench
