#pragma once
// The settings window's root view. Back to front: the backdrop (the
// `Theme.milk` fill, or the desktop showing through when the see-through
// strength is above 0), the water, the content (the tab bar and the selected
// tab), the gesture studio while the model's `studioOpen` is true, the save
// notice and the sheets. It owns no data: it reads and writes the `AppModel`
// and the "windowSeeThrough" default. Its slots are filled from a
// `SettingsContent` (see there for the seam the features plug into).
//
// Built once, with the model, and kept while the window is closed.

#include <QPointer>
#include <QWidget>

#include <optional>

#include "Velorin/App/Observations.h"
#include "Velorin/App/SettingsTab.h"
#include "Velorin/Design/Display.h"
#include "Velorin/Design/Motion/Animated.h"
#include "Velorin/Settings/SettingsContent.h"
#include "Velorin/Settings/WindowLayers.h"

namespace velorin {

class AppModel;
class SaveNotice;
class SeeThroughPreference;
class SheetHost;
class TabBar;
class TabTransition;

class SettingsView : public QWidget {
    Q_OBJECT
public:
    SettingsView(AppModel& model, SettingsContent content, QWidget* parent = nullptr);
    ~SettingsView() override;

    AppModel& model() const { return model_; }

    // For tests and the screenshots: what the layers show now.
    WindowLayers layers() const { return layers_; }
    bool drawsFill() const;
    QWidget* tabView() const { return tabView_; }
    std::optional<SettingsTab> shownTab() const { return shownTab_; }
    QWidget* studio() const { return studio_; }
    QWidget* contentLayer() const { return contentLayer_; }
    TabBar& tabBar() const { return *tabBar_; }
    SheetHost& sheets() const { return *sheets_; }
    SaveNotice& notice() const { return *notice_; }

    // How the content and the studio look at the studio's progress p (0 the
    // content alone … 1 the studio alone): the content fades and blurs away,
    // the studio fades in growing from 94 % about its centre (under Reduce
    // Motion it only fades).
    struct StudioLook {
        double contentOpacity = 1;
        double contentBlur = 0;  // radius, points
        double studioOpacity = 0;
        double studioScale = 1;
    };
    static StudioLook studioLookAt(double progress, bool reduceMotion);
    StudioLook studioLook() const;

    static constexpr int tabBarTop = 2;
    static constexpr double studioStartScale = 0.94;
    static constexpr double contentBlurUnderStudio = 12;
    static constexpr QMargins tabMargins{28, 18, 28, 20};
    static constexpr QMargins studioMargins{28, 12, 28, 20};

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    // Keys no control took: Escape and Ctrl+W close the window while no sheet
    // is open (Escape leaves an open studio to the studio); Shift+F10 opens
    // the context menu of what has the focus, as the Menu key does through
    // the desktop.
    void keyPressEvent(QKeyEvent* event) override;

private:
    void showSelectedTab();
    void followStudio();
    void showNotice();
    void refreshLayers();
    void refreshWater();
    void layoutLayers();
    void blockTabs(bool blocked);
    void applyStudioProgress();
    void focusContentAfterStudio();

    AppModel& model_;
    SettingsContent slots_;
    SeeThroughPreference* seeThrough_ = nullptr;
    WaterSlot water_;
    QWidget* contentLayer_ = nullptr;
    TabBar* tabBar_ = nullptr;
    TabTransition* transition_ = nullptr;
    QWidget* tabFrame_ = nullptr;
    QPointer<QWidget> tabView_;
    std::optional<SettingsTab> shownTab_;
    QPointer<QWidget> studio_;
    QPointer<QWidget> focusBeforeStudio_;  // where the focus goes back when the studio closes
    SaveNotice* notice_ = nullptr;
    SheetHost* sheets_ = nullptr;
    WindowLayers layers_;
    std::optional<WaterInput> fed_;
    AnimatedValue<double> studioProgress_;  // 0 content shown … 1 studio shown
    Observations observations_;
    DisplayObserver display_;
};

}  // namespace velorin
