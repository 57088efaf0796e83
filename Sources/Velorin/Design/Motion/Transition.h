#pragma once
// How a view comes and goes while it stays in place in its layout: it fades,
// and may grow from a smaller scale about its centre or slide in from an
// edge by its own height, as its `Presence` moves from 0 (gone) to 1 (there).

namespace velorin {

struct TransitionLook {
    double opacity = 1;
    double scale = 1;  // about the view's centre
    double dy = 0;     // points down from where the view stands

    bool operator==(const TransitionLook&) const = default;
};

struct Transition {
    enum class Edge { none, top, bottom };

    double scale = 1;             // the scale it grows from and shrinks to (0.6)
    Edge insertion = Edge::none;  // the edge it comes in from, moving by its own height
    Edge removal = Edge::none;    // the edge it leaves towards

    static constexpr Transition opacity() { return {}; }
    static constexpr Transition scaled(double from) { return {from, Edge::none, Edge::none}; }
    static constexpr Transition moving(Edge edge) { return {1, edge, edge}; }

    // The look of a view `height` points high at `progress`, on its way in
    // (`leaving` false) or out. A spring may overshoot: the scale and the slide
    // follow it past the end, the opacity stops at 1.
    TransitionLook lookAt(double progress, double height, bool leaving) const;
};

}  // namespace velorin
