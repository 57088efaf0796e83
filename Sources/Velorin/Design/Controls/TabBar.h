#pragma once
// The settings window's floating tab bar: one capsule of glass holding a
// button per tab, in the order it is given the tabs. The selected tab carries a
// rainbow blob that glides from tab to tab, bursts into pixels where it
// lands and is answered by one haptic tick. Ctrl and a tab's number (1 for
// the first) select it from anywhere in the window.
//
// The bar holds no selection of its own beyond what it shows: the window
// sets it with `setSelection` and follows `selectionChanged`. Tabs are told
// by their index in the bar; which tab of the window an index stands for is
// the window's own knowledge.

#include "Velorin/Design/Controls/TabBarItem.h"
#include "Velorin/Design/Display.h"
#include "Velorin/Design/Layers/OverlayShadow.h"
#include "Velorin/Design/Motion/Animated.h"

#include <QKeySequence>
#include <QWidget>

#include <span>
#include <vector>

class QAbstractButton;
class QShortcut;

namespace velorin {

class RovingFocus;

class TabBar : public QWidget {
    Q_OBJECT

public:
    static constexpr double padding = 4;  // points around the buttons
    static constexpr double spacing = 2;  // points between buttons
    static constexpr double fontPoints = 12.5;
    static constexpr double symbolPoints = 15;  // the symbol beside the title
    static constexpr double labelSpacing = 6;   // points between symbol and title
    static constexpr double buttonHorizontalPadding = 13;
    static constexpr double buttonVerticalPadding = 8;
    static constexpr double blobLevel = 1.2;  // brim-full
    static constexpr double blobGrain = 0.2;

    static QString title(const TabBarItem& item);
    // The title, then " (Ctrl+" (the key that presses ⌘ on Linux), the tab's number and ")". Numbers start at 1.
    static QString toolTip(const TabBarItem& item, int number);
    // Ctrl and the tab's number.
    static QKeySequence keyEquivalent(int number);

    // The tabs in the bar's order (their texts outlive the bar: string
    // literals); the first is selected.
    explicit TabBar(std::span<const TabBarItem> items, QWidget* parent = nullptr);
    ~TabBar() override;

    std::span<const TabBarItem> items() const { return items_; }
    int selection() const { return selection_; }
    // The window's own change (a model update): the blob moves there at once,
    // with no haptic and no splash.
    void setSelection(int tab);
    // What a click or a key equivalent does: nothing for the selected tab;
    // otherwise one haptic, the blob glides with the wobble spring, and a
    // splash where it lands.
    void select(int tab);

    int splashes() const { return splashes_; }
    QAbstractButton* button(int tab) const;
    // The tab's symbol's scale now: 1 at rest, less while it bounces.
    double symbolScale(int tab) const;
    // The blob's frame now, in the bar's coordinates.
    QRectF blobRect() const;
    bool isGliding() const { return blob_.isAnimating(); }

    // Sheets and popovers that block the window turn the key equivalents off.
    void setShortcutsEnabled(bool enabled);
    bool shortcutsEnabled() const { return shortcutsEnabled_; }

signals:
    void selectionChanged(int tab);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    class Button;
    void apply(int tab);
    QRectF buttonRect(int tab) const;
    void paintBlob(QPainter& painter, const QRectF& blob, const ColorEnvironment& environment);

    std::vector<TabBarItem> items_;
    int selection_ = 0;
    int splashes_ = 0;
    bool shortcutsEnabled_ = true;
    std::vector<Button*> buttons_;
    RovingFocus* roving_ = nullptr;
    std::vector<QShortcut*> shortcuts_;
    AnimatedValue<QRectF> blob_;
    OverlayShadow shadow_;
    DisplayObserver display_;
};

}  // namespace velorin
