/*
 * Pure arithmetic that converts root-window pixels to points and back, builds a window's visible
 * frame from its client rectangle and frame extents, and applies WM_NORMAL_HINTS size rules.
 * Nothing here talks to the X server; callers supply the measured rectangles.
 */
#include "Platform/Linux/X11/DesktopGeometry.h"

#include <algorithm>
#include <cmath>

namespace velorin::linux_platform {
namespace {
// A scale of zero or below is taken as 1, so conversions never divide by zero or flip sign.
double usable(double scale) { return scale > 0 ? scale : 1; }
}  // namespace

Point DesktopUnits::topLeftPoint(Point p) const {
    const double s = usable(scale);
    // With the primary at (1920, 0) and scale 2, root pixel (2120, 100) becomes (100, 50).
    return {(p.x - primary.origin.x) / s, (p.y - primary.origin.y) / s};
}

Point DesktopUnits::rootPixel(Point p) const {
    const double s = usable(scale);
    return {p.x * s + primary.origin.x, p.y * s + primary.origin.y};
}

Size DesktopUnits::points(Size z) const {
    const double s = usable(scale);
    return {z.width / s, z.height / s};
}

Size DesktopUnits::pixels(Size z) const {
    const double s = usable(scale);
    return {z.width * s, z.height * s};
}

Point DesktopUnits::bottomLeftPoint(Point p) const {
    const Point t = topLeftPoint(p);
    return {t.x, primary.size.height / usable(scale) - t.y};
}

Rect DesktopUnits::bottomLeftRect(const Rect& r) const {
    const Point topLeft = topLeftPoint(r.origin);
    const Size size = points(r.size);
    // The flip measures the rectangle's lower edge: at scale 2 on a 2160-pixel-high primary, y 100
    // and height 200 give 1080 - (50 + 100) = 930.
    return {{topLeft.x, primary.size.height / usable(scale) - (topLeft.y + size.height)}, size};
}

Rect WindowParts::visibleFrame() const {
    // A client at (100, 80) with a 30-pixel title bar and a 20-pixel shadow all round starts the
    // visible frame at (120, 70).
    return {{client.origin.x - decorations.left + shadow.left, client.origin.y - decorations.top + shadow.top},
            visibleSize(client.size)};
}

Point WindowParts::outerOrigin(Point visibleTopLeft) const {
    // The outer frame's corner is the client minus the decorations, which is the visible corner
    // minus the shadow.
    return {visibleTopLeft.x - shadow.left, visibleTopLeft.y - shadow.top};
}

Size WindowParts::clientSize(Size visible) const {
    return {visible.width - decorations.left - decorations.right + shadow.left + shadow.right,
            visible.height - decorations.top - decorations.bottom + shadow.top + shadow.bottom};
}

Size WindowParts::visibleSize(Size c) const {
    return {c.width + decorations.left + decorations.right - shadow.left - shadow.right,
            c.height + decorations.top + decorations.bottom - shadow.top - shadow.bottom};
}

FrameEdges decorationsWithin(const Rect& client, const Rect& outer, const std::optional<FrameEdges>& declared) {
    // A client that pokes out of the frame window counts as zero on that side.
    auto reach = [](double v) { return std::max(0.0, v); };
    const FrameEdges margins{reach(client.origin.x - outer.origin.x),
                             reach(outer.origin.x + outer.size.width - client.origin.x - client.size.width),
                             reach(client.origin.y - outer.origin.y),
                             reach(outer.origin.y + outer.size.height - client.origin.y - client.size.height)};
    if (!declared) return margins;
    // For a frame 1000 wide with the client at x 10 and 980 wide, each side reaches 10; a declared
    // left of 4 stays 4, while one of 40 drops to 10.
    return {std::min(declared->left, margins.left), std::min(declared->right, margins.right),
            std::min(declared->top, margins.top), std::min(declared->bottom, margins.bottom)};
}

namespace {
double constrained(double v, std::optional<double> min, std::optional<double> max, std::optional<double> base,
                   std::optional<double> inc) {
    // A maximum of zero or less counts as no maximum; the minimum is applied after it, so the
    // minimum wins where the two clash.
    if (max && *max > 0) v = std::min(v, *max);
    if (min) v = std::max(v, *min);
    if (inc && *inc > 1) {
        const double from = base ? *base : min ? *min : 0;
        // Snaps down to a whole step above the base: base 10, step 8 and 523 give 10 + 64 * 8 =
        // 522.
        if (v > from) v = from + std::floor((v - from) / *inc) * *inc;
        if (min && v < *min) v += *inc;  // the step below the minimum is not allowed
    }
    return v;
}
}  // namespace

Size constrainedClientSize(Size r, const SizeHints& h) {
    // Each axis is constrained on its own, from the matching component of every hint.
    auto part = [](const std::optional<Size>& s, bool width) -> std::optional<double> {
        if (!s) return std::nullopt;
        return width ? s->width : s->height;
    };
    return {
        constrained(r.width, part(h.minimum, true), part(h.maximum, true), part(h.base, true), part(h.increment, true)),
        constrained(r.height, part(h.minimum, false), part(h.maximum, false), part(h.base, false),
                    part(h.increment, false))};
}

}  // namespace velorin::linux_platform
