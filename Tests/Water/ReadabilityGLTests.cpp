// Text drawn straight on the water must stay readable: every such text of the
// settings window (tab headers, the empty states, "No gesture yet", the
// studio's title, hint and listening call) is rendered over the water at
// rest, as drawn on Mesa's software OpenGL with the switched-on packs' floor
// spots, in both appearances, and must reach a contrast of 4.5:1 against
// what lies right around its letters.

#include "AppModelFixture.h"
#include "Velorin/Design/Controls/GlassCard.h"
#include "Velorin/Design/Controls/TabHeader.h"
#include "Velorin/Design/Controls/ThemedText.h"
#include "Velorin/Design/Motion/Animation.h"
#include "Velorin/Design/PackVisuals/PackStyle.h"
#include "Velorin/Design/Theme.h"
#include "Velorin/Design/Water/PadStage.h"
#include "Velorin/Design/Water/WaterLayer.h"
#include "Velorin/Design/Water/WaterPicture.h"
#include "Velorin/Settings/SettingsContent.h"
#include "Velorin/Settings/SettingsView.h"

#include "GLApp.h"

#include <QApplication>
#include <QPainter>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace velorin {
namespace {

QApplication& app() { return testing::glApp(); }

constexpr double required = 4.5;

// Relative luminance of an sRGB colour.
double luminance(QRgb rgb) {
    auto linear = [](int c) {
        const double v = c / 255.0;
        return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(qRed(rgb)) + 0.7152 * linear(qGreen(rgb)) + 0.0722 * linear(qBlue(rgb));
}

double contrast(double a, double b) { return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05); }

double percentile(std::vector<double> values, double p) {
    std::sort(values.begin(), values.end());
    return values[std::size_t(std::clamp(p, 0.0, 1.0) * double(values.size() - 1))];
}

// The water at rest, `size` points, after the floor spots have faded in.
QImage waterAtRest(QSize size, const std::vector<FloorBlob>& blobs, bool dark) {
    double time = 100;
    WaterPicture water(nullptr, WaterLayer::surfaceFormat(), 0, [&] { return time; });
    water.resize(size);
    WaterInput input;
    input.blobs = blobs;
    input.dark = dark;
    water.update(input);
    for (int i = 0; i < 45; ++i) {
        time += 1.0 / 15;
        water.drawFrame();
    }
    EXPECT_TRUE(water.canDraw()) << "no OpenGL: these tests need Xvfb with Mesa";
    QImage image = water.image().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(1);
    return image;
}

struct Reading {
    double contrast = 0;
    int letters = 0;  // pixels of the letters measured
};

// How the text in `rect` reads in `shown` (the window as drawn over the
// water): the contrast between its letters' pixels and the pixels touching
// them, after the halos. `mask` is the same window drawn over a fill of
// the halos' colour `haloColor`, where the halos vanish and only the letters
// differ from the fill.
Reading read(const QImage& shown, const QImage& mask, QRect rect, QColor haloColor) {
    rect &= shown.rect();
    const int w = rect.width();
    const int h = rect.height();
    std::vector<double> coverage(std::size_t(std::max(0, w * h)), 0);
    double strongest = 0;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const QRgb m = mask.pixel(rect.left() + x, rect.top() + y);
            const double d = std::max({std::abs(qRed(m) - haloColor.red()), std::abs(qGreen(m) - haloColor.green()),
                                       std::abs(qBlue(m) - haloColor.blue())}) /
                             255.0;
            coverage[std::size_t(y * w + x)] = d;
            strongest = std::max(strongest, d);
        }
    }
    Reading reading;
    if (strongest < 0.1) return reading;
    auto at = [&](int x, int y) { return coverage[std::size_t(y * w + x)] / strongest; };
    std::vector<double> letters;
    std::vector<double> around;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const double c = at(x, y);
            const double l = luminance(shown.pixel(rect.left() + x, rect.top() + y));
            if (c >= 0.9) {
                letters.push_back(l);
                continue;
            }
            if (c > 0.1) continue;
            // Clear of the letters but touching one: what lies right under their edges.
            bool near = false;
            for (int dy = -1; dy <= 1 && !near; ++dy) {
                for (int dx = -1; dx <= 1 && !near; ++dx) {
                    const int nx = x + dx;
                    const int ny = y + dy;
                    near = nx >= 0 && ny >= 0 && nx < w && ny < h && at(nx, ny) >= 0.5;
                }
            }
            if (near) around.push_back(l);
        }
    }
    reading.letters = int(letters.size());
    if (letters.empty() || around.empty()) return reading;
    // The letters' colour (their fully covered pixels) against the pixels
    // touching them: the worst tenth, where the floor shows through most.
    const double text = percentile(letters, 0.5);
    const bool darkLetters = text < percentile(around, 0.5);
    reading.contrast = contrast(text, percentile(around, darkLetters ? 0.1 : 0.9));
    return reading;
}

// `layer` (with its children) drawn at `at` over `background`.
QImage drawnOver(QWidget& layer, QPoint at, const QImage& background) {
    QImage image = background;
    layer.render(&image, at, QRegion(), QWidget::DrawChildren);
    return image;
}

QImage filled(QSize size, QColor color) {
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(color);
    return image;
}

class ReadabilityTest : public testing::AppModelFixture {
protected:
    ReadabilityTest() {
        app();
        Motion::setInstant(true);
    }
    ~ReadabilityTest() override {
        delete view;
        Motion::setInstant(false);
    }

    static void settle() {
        for (int i = 0; i < 3; ++i) {
            QCoreApplication::sendPostedEvents();
            QCoreApplication::processEvents();
        }
    }

    void open(const AppConfig& config, bool dark) {
        delete view;
        view = nullptr;
        model.reset();
        sim.displaySettings().setDarkAppearance(dark);
        writeConfig(config);
        makeModel();
        sim.runUntilIdle();
        SettingsContent content = SettingsContent::standard();
        content.water = nullptr;  // drawn by the test, beneath
        view = new SettingsView(*model, std::move(content));
        view->resize(820, 580);
        view->show();
        settle();
    }

    // Every text drawn straight on the water that the window shows now (its
    // content, or the studio over it), measured over `water`.
    void measureTextsOnWater(const QImage& water, const std::string& where) {
        const QColor milk = Theme::milk.resolve(colorEnvironmentFor(view));
        QWidget* studio = view->studio();
        QWidget* layer = studio ? studio : view->contentLayer();
        const QPoint at = layer->pos();
        // The studio's pad lies between its texts and the window's water: it is drawn in the
        // picture, and left out of the masks (its call is measured over it, below).
        QWidget* pad = studio ? studio->findChild<QWidget*>("studio.pad") : nullptr;
        const QImage shown = drawnOver(*layer, at, water);
        if (pad) pad->hide();
        const QImage overMilk = drawnOver(*layer, at, filled(water.size(), milk));
        if (pad) pad->show();

        // Every text drawn straight on the water: headers, and lines with nothing of their own behind them.
        std::vector<QWidget*> texts;
        for (QWidget* w : layer->findChildren<TabHeader*>()) texts.push_back(w);
        for (ThemedText* t : layer->findChildren<ThemedText*>()) {
            bool onWater = true;
            for (QWidget* up = t->parentWidget(); up && up != layer && onWater; up = up->parentWidget()) {
                onWater = !qobject_cast<GlassCard*>(up) && up != pad && up->objectName() != "studio.line";
            }
            if (onWater) texts.push_back(t);
        }
        for (QWidget* text : texts) {
            // What shows of it (a page may have scrolled it out of sight).
            const QRect visible = text->visibleRegion().boundingRect();
            if (!text->isVisibleTo(view) || visible.height() < text->height() / 2) continue;
            SCOPED_TRACE(where + ": \"" + text->accessibleName().toStdString() + "\"");
            const Reading r = read(shown, overMilk, QRect(text->mapTo(view, visible.topLeft()), visible.size()), milk);
            ASSERT_GT(r.letters, 10);
            EXPECT_GE(r.contrast, required);
            ++measured;
        }
        // The studio's listening call: white with a dark shadow, over the pad's water.
        QWidget* call = studio ? studio->findChild<QWidget*>("studio.listening") : nullptr;
        if (call && call->isVisibleTo(view)) {
            SCOPED_TRACE(where + ": the listening call");
            QWidget* padWater = pad->findChild<PadStage*>();
            padWater->hide();
            const QImage overBlack = drawnOver(*layer, at, filled(view->size(), Qt::black));
            padWater->show();
            const Reading r = read(shown, overBlack, QRect(call->mapTo(view, QPoint(0, 0)), call->size()), Qt::black);
            ASSERT_GT(r.letters, 10);
            EXPECT_GE(r.contrast, required);
            ++measured;
        }
    }

    // Brings the studio's pad water to rest, its floor spots faded in.
    void padAtRest() {
        auto* pad = view->studio() ? view->studio()->findChild<PadStage*>() : nullptr;
        if (!pad) return;
        for (int i = 0; i < 45; ++i) {
            sim.advance(1.0 / 15);
            pad->drawFrame();
        }
    }

    SettingsView* view = nullptr;
    int measured = 0;
};

AppConfig withPacks(std::vector<std::string> packs) {
    AppConfig config = AppConfig::starter();
    config.bindings.clear();  // the shortcut list's empty state
    config.enabledPacks = std::move(packs);
    return config;
}

AppConfig withShortcuts(AppConfig config) {
    config.bindings = {testing::binding(Gesture::tap(3, 1), Action::media(MediaKey::playPause)),
                       testing::binding(Gesture::hold(4), Action::media(MediaKey::mute))};
    config.bindings.back().apps = {"com.apple.Safari", "com.google.Chrome"};
    return config;
}

TEST_F(ReadabilityTest, everyTextOnTheWaterReadsAtFourAndAHalfToOneInBothAppearances) {
    std::vector<std::string> every;
    for (const Pack& pack : AppConfig::starter().allPacks()) every.push_back(pack.id);
    const std::vector<std::pair<std::string, AppConfig>> configs = {
        {"no pack on", withPacks({})},
        {"the starter's packs", withPacks(AppConfig::starter().enabledPacks)},
        {"every pack on", withPacks(every)},
    };
    for (const bool dark : {false, true}) {
        for (const auto& [packs, config] : configs) {
            const std::string look = std::string(dark ? "dark" : "light") + ", " + packs;
            open(config, dark);
            const QImage water =
                waterAtRest(view->size(), PackStyle::floorBlobs(config.enabledPacks, config.allPacks()), dark);
            ASSERT_FALSE(water.isNull());
            for (const SettingsTab tab : {SettingsTab::packs, SettingsTab::shortcuts, SettingsTab::sensitivity,
                                          SettingsTab::trackpad, SettingsTab::general, SettingsTab::about}) {
                model->selectedTab.set(tab);
                settle();
                measureTextsOnWater(water, look + ", tab " + std::to_string(int(tab)));
            }
            // The shortcut list's group headings.
            model->setConfig(withShortcuts(config));
            settle();
            model->selectedTab.set(SettingsTab::shortcuts);
            settle();
            measureTextsOnWater(water, look + ", shortcuts listed");
            model->selectedTab.set(SettingsTab::shortcuts);
            model->studioOpen.set(true);
            settle();
            padAtRest();
            measureTextsOnWater(water, look + ", studio");
            model->studioOpen.set(false);
            settle();
        }
    }
    EXPECT_GT(measured, 30);
}

}  // namespace
}  // namespace velorin
