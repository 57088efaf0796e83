#pragma once
// Sheets and popovers of the settings window are overlays inside it, never
// separate modal windows: a `SheetHost` covers the view it is made for, dims
// it, and shows the sheets presented on it, the last one on top and centred.
// A sheet over another sheet dims the one beneath as the window is dimmed, and
// nothing of a lower sheet (its glows and shadows included) shows through one
// above it.
// While any sheet is shown the host tells its view (`presentingChanged`), which
// disables what lies beneath (the tab bar, its Ctrl+1…6, the tab), so nothing
// can destroy a sheet's owner mid-edit. The host owns its sheets and their
// keys: Escape or a click on the dimmer asks the top sheet's presenter to
// cancel it, Return or Enter to take its default; a sheet never closes itself.
//
// A view deep inside the window finds the host with `SheetHost::of(this)`, or
// with `SheetHost::over(this)`, which covers a window that has none (a view
// shown on its own, a preview, a test).

#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

class QKeyEvent;

namespace velorin {

// What a sheet's keys do. `cancel` answers Escape and clicks outside the
// sheet; `accept` answers Return and Enter (without one, they do nothing).
struct SheetKeys {
    SheetKeys(std::function<void()> cancel = {}, std::function<void()> accept = {})
        : cancel(std::move(cancel)), accept(std::move(accept)) {}

    std::function<void()> cancel;
    std::function<void()> accept;

    // Runs the action `event` stands for; false when it stands for none.
    bool handle(QKeyEvent* event) const;
};

class SheetHost : public QWidget {
    Q_OBJECT
public:
    // Covers `covered` (made its child, kept above its other children).
    explicit SheetHost(QWidget* covered);
    ~SheetHost() override;

    // The host of the nearest of `widget` and its ancestors that has one.
    static SheetHost* of(const QWidget* widget);
    // That host, or a new one covering `widget`'s window.
    static SheetHost& over(QWidget* widget);

    // Shows `sheet` on top, taking it. Its `keys` answer Escape, Return and
    // clicks on the dimmer; the presenter decides and calls `dismiss`.
    template <typename Sheet>
    Sheet* present(std::unique_ptr<Sheet> sheet, SheetKeys keys = {}) {
        Sheet* shown = sheet.get();
        showSheet(std::unique_ptr<QWidget>(std::move(sheet)), std::move(keys), nullptr);
        return shown;
    }
    // A popover: like a sheet, but placed beside `anchor` (a widget of the
    // covered window), centred on it and kept inside the window's margins
    // (see `placePopover`). The popover learns where it went, to point its
    // arrow at the anchor, from `placementOf` (it is told by a dynamic
    // property change).
    template <typename Popover>
    Popover* presentPopover(std::unique_ptr<Popover> popover, QWidget* anchor, SheetKeys keys = {}) {
        Popover* shown = popover.get();
        showSheet(std::unique_ptr<QWidget>(std::move(popover)), std::move(keys), anchor);
        return shown;
    }
    // Takes the sheet off and deletes it later; a sheet not shown is ignored.
    void dismiss(QWidget* sheet);
    // Dismisses `sheet` from the host that shows it, if any does.
    static void dismissShown(QWidget* sheet);

    bool isPresenting() const { return !sheets_.empty(); }
    QWidget* topSheet() const;

    static constexpr int margin = 24;     // between a sheet and the window's edges
    static constexpr int popoverGap = 6;  // between a popover and its anchor

    // Where a popover goes against its anchor.
    struct PopoverPlacement {
        QRect frame;
        Qt::Edge arrowEdge = Qt::TopEdge;  // the popover's edge that faces the anchor
        int arrowX = 0;                    // where on that edge the anchor's middle is, from the popover's left
        bool operator==(const PopoverPlacement&) const = default;
    };
    // A popover of `wanted` size beside `anchor`, inside `area` (all in one
    // coordinate space): below the anchor where it fits, else above where it
    // fits, else on the side with more room, as tall as that room allows but
    // never shorter than `minimumHeight`. It never covers the anchor. It is
    // centred on the anchor across, as far as the area allows.
    static PopoverPlacement placePopover(QSize wanted, int minimumHeight, QRect anchor, QRect area);
    // The placement a shown popover was given; none for a sheet.
    static std::optional<PopoverPlacement> placementOf(const QWidget* popover);

signals:
    void presentingChanged(bool presenting);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    struct Entry {
        QPointer<QWidget> sheet;
        SheetKeys keys;
        QPointer<QWidget> anchor;  // popovers only
    };
    void showSheet(std::unique_ptr<QWidget> sheet, SheetKeys keys, QWidget* anchor);
    void layoutSheets();
    void prune();
    void requestDismissTop();
    // A sheet deleted without being dismissed: the host lets go of it.
    void sheetDestroyed(QObject* sheet);
    // Puts the second dimmer under the topmost sheet that lies over another
    // one (popovers leave what they point at undimmed), or hides it.
    void placeDimmer();
    static void paintDim(QWidget& on);

    class Dimmer;
    std::vector<Entry> sheets_;
    Dimmer* dimmer_ = nullptr;
};

}  // namespace velorin
