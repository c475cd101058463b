// SPDX-License-Identifier: GPL-3.0-or-later
// The game is built from its list of windows; every control and window a
// handler names is resolved then, so a misspelt name stops it at once.
#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "app/World.h"
#include "core/Game.h"
#include "runtime/HeadlessFront.h"

namespace drommelby::test {
namespace {

// The game's windows and one more, built by `extra`.
std::vector<WindowFactory> worldWith(WindowFactory extra) {
    std::vector<WindowFactory> windows(world().begin(), world().end());
    windows.push_back(extra);
    return windows;
}

TEST(GameTest, AMisspeltNameStopsTheGameWhenItIsBuilt) {
    struct Case {
        WindowFactory window;
        const char* message;
    };
    const std::vector<Case> cases = {
        {[](Game& g) {
             FormDef f("probe", "Probe", 0, 0, 1500, 1500);
             const Control mailbox = g.control("Form1.Pictrue2");
             f.button("Go", "Go", 0, 0, 600, 300);
             f.onClick("Go", [mailbox] { mailbox.hide(); });
             return f;
         },
         "the window probe names a control the game does not have: Form1.Pictrue2"},
        {[](Game& g) {
             FormDef f("probe", "Probe", 0, 0, 1500, 1500);
             const Window inventory = g.window("inventory");
             f.button("Go", "Go", 0, 0, 600, 300);
             f.onClick("Go", [inventory] { inventory.show(); });
             return f;
         },
         "the window probe names a window the game does not have: inventory"},
        {[](Game& g) {
             FormDef f("probe", "Probe", 0, 0, 1500, 1500);
             g.control("Form1");  // no control at all
             return f;
         },
         "the window probe names a control the game does not have: Form1"},
        {[](Game&) {
             FormDef f("probe", "Probe", 0, 0, 1500, 1500);
             f.button("Command1", "Close", 0, 0, 600, 300);
             f.closeControl = "Comand1";  // what the frame's close box clicks
             return f;
         },
         "the window probe names a control the game does not have: probe.Comand1"},
    };
    for (const Case& c : cases) {
        HeadlessFront front;
        const auto windows = worldWith(c.window);
        try {
            Game game(front, windows);
            ADD_FAILURE() << "built although " << c.message;
        } catch (const std::logic_error& e) {
            EXPECT_EQ(std::string(e.what()), c.message);
        }
    }
}

TEST(GameTest, NamesAreResolvedAcrossWindowsDefinedLater) {
    // The probe names a control of a window defined after it, as the Information
    // window's fuse names the escape car.
    std::vector<WindowFactory> windows = {[](Game& g) {
        FormDef f("first", "First", 0, 0, 1500, 1500);
        const Control later = g.control("second.Box");
        f.button("Go", "Go", 0, 0, 600, 300);
        f.onClick("Go", [later] { later.hide(); });
        return f;
    }};
    windows.insert(windows.end(), world().begin(), world().end());
    windows.push_back([](Game&) {
        FormDef f("second", "Second", 0, 0, 1500, 1500);
        f.box("Box", "", 0, 0, 300, 300);
        return f;
    });
    HeadlessFront front;
    Game game(front, windows);
    Runtime& rt = game.runtime();
    rt.show(rt.findForm("first"));
    ASSERT_TRUE(rt.click(rt.find("first.Go")));
    EXPECT_FALSE(rt.peek(rt.find("second.Box"))->visible) << "the click reached the later window's box";
    EXPECT_THROW(game.control("Form1.Picture2"), std::logic_error) << "names are given while the game is built";
}

}  // namespace
}  // namespace drommelby::test
