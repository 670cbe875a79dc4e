/*
 * Checks KeptOnScreen, which returns the top-left point that puts a window on one of the given
 * screens, moving it as little as possible.
 */
#include <gtest/gtest.h>

#include "base/ScreenPlace.h"
#include "support/QtPrinters.h"

namespace olvane {
namespace {

TEST(ScreenPlaceTest, AWindowIsMovedTheLeastToLieOnAScreen) {
    const QRect laptop(0, 0, 1366, 768);
    const QRect wide(1366, 0, 1920, 1080);
    // Below the bottom edge: 580 + 240 = 820 passes 768, so y becomes 768 - 240 = 528. Across both
    // screens: x from 1300 to 1600 covers 66 px of the laptop and 234 of the wide screen, so it
    // moves onto the wide one at x 1366. A window larger than its screen goes to that screen's
    // corner. With no screens the window stays where it is.
    const struct {
        const char* what;
        QList<QRect> screens;
        QRect window;
        QPoint place;
    } cases[] = {
        {"on the screen", {laptop}, QRect(100, 100, 200, 300), QPoint(100, 100)},
        {"below the bottom edge", {laptop}, QRect(709, 580, 121, 240), QPoint(709, 528)},
        {"off the right and the bottom", {laptop}, QRect(1300, 700, 200, 100), QPoint(1166, 668)},
        {"above and left of the screen", {laptop}, QRect(-50, -20, 200, 100), QPoint(0, 0)},
        {"on the second screen", {laptop, wide}, QRect(2000, 900, 300, 100), QPoint(2000, 900)},
        {"across both: onto the one it covers most",
         {laptop, wide},
         QRect(1300, 100, 300, 100),
         QPoint(1366, 100)},
        {"on a screen that is gone", {laptop}, QRect(2800, 100, 200, 100), QPoint(1166, 100)},
        {"larger than the screen", {laptop}, QRect(300, 200, 1500, 900), QPoint(0, 0)},
        {"no screens known", {}, QRect(5000, 5000, 10, 10), QPoint(5000, 5000)},
    };
    for (const auto& c : cases) EXPECT_EQ(KeptOnScreen(c.window, c.screens), c.place) << c.what;
}

}  // namespace
}  // namespace olvane
