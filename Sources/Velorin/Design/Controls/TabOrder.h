#pragma once
// Tab visits the controls of a view in the order its layouts show them (top
// to bottom, leading to trailing, a grid row by row), not in the order they
// were made: a part built later (a banner that comes and goes, rows rebuilt
// from the configuration) still takes its place where it is drawn.

class QWidget;

namespace velorin {

// Puts the focusable controls under `root` into the Tab chain in layout
// order, where the first of them stands now.
void tabInLayoutOrder(QWidget* root);

}  // namespace velorin
