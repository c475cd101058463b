// SPDX-License-Identifier: GPL-3.0-or-later
// The windows' offset and scale on a screen's available area.
#include "runtime/Placement.h"

#include <gtest/gtest.h>

#include <optional>

namespace drommelby {
namespace {

// Two windows: one near the top left corner, one further in; their box with title bars is
// x 5..500, y 20..300 at scale 1.
const std::vector<Rect> kWindows{{5, 52, 100, 100}, {300, 200, 200, 100}};

struct Case {
    const char* what;
    Rect area;
    double scale;
    FrameMargins frame;
    bool fits;
    Point offset;
};

TEST(Placement, OneOffsetForAllWindowsIntoTheArea) {
    const Case cases[] = {
        {"at their places", {0, 0, 1024, 768}, 1, {}, true, {0, 0}},
        {"a panel at the top", {0, 48, 1024, 720}, 1, {}, true, {0, 28}},
        {"a panel at the left", {64, 0, 960, 768}, 1, {}, true, {59, 0}},
        {"the frame's border counts", {64, 0, 960, 768}, 1, {4, 32, 4, 4}, true, {63, 0}},
        {"a taller title bar", {0, 48, 1024, 720}, 1, {0, 40, 0, 0}, true, {0, 36}},
        {"a screen too short at the places", {0, 0, 640, 290}, 1, {}, true, {0, -10}},
        {"a screen too narrow on the right", {0, 0, 498, 768}, 1, {}, true, {-2, 0}},
        {"at scale 2: the title bar is the window manager's, unscaled", {0, 100, 1280, 924}, 2, {}, true, {0, 28}},
        {"too narrow at all: the left edge at the area's", {100, 0, 400, 768}, 1, {}, false, {95, 0}},
        {"too short at all: the top edge at the area's", {0, 40, 1024, 200}, 1, {}, false, {0, 20}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(fits(kWindows, c.scale, c.area, false, c.frame), c.fits);
        const Point got = offset(kWindows, c.scale, c.area, c.frame);
        EXPECT_EQ(got.x, c.offset.x);
        EXPECT_EQ(got.y, c.offset.y);
    }
}

TEST(Placement, EachWindowWithAFrameOfItsOwn) {
    // A menu bar in the first window's frame; a second window whose frame reaches higher.
    const struct {
        const char* what;
        std::vector<FrameMargins> frames;
        Rect area;
        Point offset;
    } cases[] = {
        {"the menu bar above the first", {{0, 56, 0, 0}, {}}, {0, 0, 1024, 768}, {0, 4}},
        {"the highest frame counts", {{4, 32, 4, 4}, {0, 200, 0, 0}}, {0, 48, 1024, 720}, {0, 48}},
        {"the first one's border at the left", {{8, 32, 8, 8}, {}}, {4, 0, 1020, 768}, {7, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_TRUE(fits(kWindows, c.frames, 1, c.area));
        const Point got = offset(kWindows, c.frames, 1, c.area);
        EXPECT_EQ(got.x, c.offset.x);
        EXPECT_EQ(got.y, c.offset.y);
    }
    EXPECT_FALSE(fits(kWindows, {{0, 56, 0, 0}, {}}, 1, {0, 0, 1024, 300}));  // its box: 304 high
}

TEST(Placement, TheLargestWholeScaleThatFits) {
    EXPECT_EQ(fittingScale(kWindows, 3, {0, 0, 1024, 768}, false), 2);
    EXPECT_EQ(fittingScale(kWindows, 2, {0, 100, 1024, 668}, false), 2);  // moved down, not shrunk
    EXPECT_EQ(fittingScale(kWindows, 3, {0, 0, 640, 480}, false), 1);
    EXPECT_EQ(fittingScale(kWindows, 3, {0, 0, 300, 200}, false), 1);                 // none fits: 1
    EXPECT_EQ(fittingScale(kWindows, {{0, 56, 0, 0}, {}}, 2, {0, 0, 1024, 560}), 2);  // its box: 552 high
    EXPECT_EQ(fittingScale(kWindows, {{0, 56, 0, 0}, {}}, 2, {0, 0, 1024, 540}), 1);
    // The DPI's whole multiples of 96 (at least one), times --scale.
    EXPECT_EQ(askedScale(96, 1), 1);
    EXPECT_EQ(askedScale(144, 1), 1);
    EXPECT_EQ(askedScale(192, 1), 2);
    EXPECT_EQ(askedScale(72, 2), 2);
    EXPECT_EQ(askedScale(288, 2), 6);
}

TEST(Placement, TheDesktopWindowFitsByItsSize) {
    const std::vector<Rect> desktop{{0, 0, 600, 500}};
    EXPECT_TRUE(fits(desktop, 1, {300, 300, 600, 532}, true));
    EXPECT_FALSE(fits(desktop, 1, {0, 0, 600, 531}, true));  // no room for its title bar
    EXPECT_FALSE(fits(desktop, 2, {0, 0, 1024, 768}, true));
}

}  // namespace
}  // namespace drommelby
