#pragma once
// A borderless button that is one symbol: muted at rest, in ink while pressed,
// under the pointer or holding keyboard focus. Focus from a click or from code
// does not light it (the `FocusRing` rule).

#include <QAbstractButton>

#include <string>

#include "Velorin/Design/Controls/FocusRing.h"
#include "Velorin/Design/Display.h"

namespace velorin {

class SymbolButton : public QAbstractButton {
    Q_OBJECT
public:
    // The symbol at `points` in a square of `side` points.
    SymbolButton(std::string symbol, double points, int side, QWidget* parent = nullptr);

    const std::string& symbol() const { return symbol_; }
    // Whether it is drawn in ink now.
    bool isLit() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::string symbol_;
    double points_;
    FocusRing keyboardFocus_{this};
    DisplayObserver display_;
};

}  // namespace velorin
