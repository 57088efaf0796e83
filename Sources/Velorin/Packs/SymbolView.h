#pragma once
// One symbol, drawn centred in a fixed square, optionally on a filled circle.

#include <QWidget>

#include <optional>
#include <string>

#include "Velorin/Design/Display.h"
#include "Velorin/Design/Paint/Color.h"

namespace velorin {

class SymbolView : public QWidget {
    Q_OBJECT
public:
    SymbolView(std::string symbol, double points, ThemeColor color, double side, QWidget* parent = nullptr);

    const std::string& symbol() const { return symbol_; }
    void setSymbol(std::string symbol);
    void setColor(ThemeColor color);
    void setDisc(std::optional<ThemeColor> disc);
    // Turns the glyph about its centre, degrees clockwise.
    void setRotation(double degrees);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::string symbol_;
    double points_;
    ThemeColor color_;
    double side_;
    std::optional<ThemeColor> disc_;
    double rotation_ = 0;
    DisplayObserver display_;
};

}  // namespace velorin
