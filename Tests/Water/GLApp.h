#pragma once
// The one application of a water test program, made with the surface format the water asks for
// before any window exists. Included by one file of each program.

#include "Velorin/Design/Water/WaterLayer.h"

#include <QApplication>

extern "C" const char* __lsan_default_suppressions() {
    // Fontconfig, D-Bus (the xcb platform) and Mesa's drivers keep allocations for the life of the process.
    return "leak:libfontconfig.so\nleak:swrast_dri.so\nleak:libLLVM\nleak:libGLX_mesa.so\nleak:libX11.so\nleak:libdbus-"
           "1.so\n";
}

namespace velorin::testing {

inline QApplication& glApp() {
    static int argc = 1;
    static char name[] = "velorin-water-tests";
    static char* argv[] = {name, nullptr};
    static QApplication* made = [] {
        WaterLayer::useSurfaceFormat();
        return new QApplication(argc, argv);
    }();
    return *made;
}

}  // namespace velorin::testing
