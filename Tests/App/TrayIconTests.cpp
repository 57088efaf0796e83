/*
 * Checks that the tray icon can be read on dark, light and blue panel colours at 16, 22 and 32
 * pixels, and that the off state is visibly fainter than the on state. Each icon is painted over a
 * solid panel colour, and the share of pixels whose contrast ratio against that colour meets a
 * threshold is measured.
 */
#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <QPainter>

#include <cmath>

#include "QtTestApp.h"
#include "Velorin/App/Tray/MenuContent.h"
#include "Velorin/App/Tray/TrayIcon.h"

namespace velorin {
namespace {

double luminance(const QColor& c) {
    // Each sRGB channel is linearised: values up to 0.03928 are divided by 12.92, and the rest
    // follow the 2.4 power curve. The channels are then weighted 0.2126, 0.7152 and 0.0722.
    auto channel = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
}

double contrast(const QColor& a, const QColor& b) {
    const double la = luminance(a), lb = luminance(b);
    // The ratio runs from 1 for equal colours to 21 for black against white, since (1 + 0.05) / (0
    // + 0.05) = 21. The 0.05 keeps black from dividing by zero.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The share of the icon's square that stands out from the panel by `ratio`.
double shareStandingOut(const QImage& icon, const QColor& panel, double ratio) {
    QImage onPanel(icon.size(), QImage::Format_RGB32);
    onPanel.fill(panel);
    QPainter painter(&onPanel);
    painter.drawImage(0, 0, icon);
    painter.end();
    int standing = 0;
    for (int y = 0; y < onPanel.height(); ++y)
        for (int x = 0; x < onPanel.width(); ++x) standing += contrast(onPanel.pixelColor(x, y), panel) >= ratio;
    return double(standing) / (onPanel.width() * onPanel.height());
}

// Panels come dark and light, whatever the app's own palette says.
TEST(TrayIcon, readsOnDarkAndLightPanels_andIsFainterWhenOff) {
    testing::qtApp();
    const QColor panels[] = {QColor(0x1e, 0x1e, 0x1e), QColor(0x30, 0x34, 0x3b), QColor(0xf2, 0xf2, 0xf2),
                             QColor(0xd6, 0xd6, 0xd6), QColor(0x3d, 0x7a, 0xe0)};
    for (int size : {16, 22, 32}) {
        const QImage on = TrayIcon::image(MenuContent::iconSymbol(true), true, size);
        const QImage off = TrayIcon::image(MenuContent::iconSymbol(false), false, size);
        for (const QColor& panel : panels) {
            const QString where = panel.name() + " at " + QString::number(size);
            // On must stand out at ratio 3 over more than 15% of its square. Off must reach only
            // ratio 1.5 over 10%, and must cover less at ratio 3 than on does.
            EXPECT_GT(shareStandingOut(on, panel, 3.0), 0.15) << where.toStdString();
            EXPECT_GT(shareStandingOut(off, panel, 1.5), 0.10) << "off, " << where.toStdString();
            EXPECT_LT(shareStandingOut(off, panel, 3.0), shareStandingOut(on, panel, 3.0))
                << "off is fainter, " << where.toStdString();
        }
    }
}

}  // namespace
}  // namespace velorin
