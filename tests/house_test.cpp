// SPDX-License-Identifier: GPL-3.0-or-later
// Inside the house: the hall and its table, the bedroom and the dresser,
// the store room.
#include <gtest/gtest.h>

#include "Harness.h"

namespace drommelby::test {
namespace {

// Clicks its way through the rooms of the house and compares the exact text of what each click
// brings about. Each test gets a new game that the constructor has already walked into the hall,
// Form5. A verb is picked in the info window, Look with Command1 and Hand with Command6, and then
// applied by clicking a picture. Effects are compared as whole strings, so an extra, absent or
// reordered effect fails as well. Where the outcome depends on what covers what, the tests ask the
// runtime's hit test instead.
class HouseTest : public ::testing::Test {
protected:
    // inven.Label2 is made visible directly, so that the script can click it on the way in without
    // first playing for it. It has to be shown before the second script runs; the last click of
    // that script ends in Form5, where the tests begin.
    HouseTest() {
        h.run("click title.Command1\nclick info.Command7\n");
        h.rt().setVisible(h.rt().find("inven.Label2"), true);
        h.run("click Form1.Command2\nclick inven.Command1\nclick inven.Label2\nclick Form4.Picture2");
    }
    // The pointer from peek is used untested, so the control's form has to be loaded. Form5 is,
    // from the constructor on.
    int left(const char* dotted) { return h.rt().peek(h.rt().find(dotted))->left; }
    // What a click at the stairs' place reaches.
    std::string atStairs() {
        const ControlId stairs = h.rt().find("Form5.Picture7");
        const Rect r = h.rt().rectOf(stairs);
        // Probes the centre of the stairs: with x 100 and width 41 that is 100 + 20 = 120. If the
        // table covers this point, the hit is the table's picture and not the stairs.
        const ControlId hit = h.rt().hitTest(stairs.form, {r.x + r.w / 2, r.y + r.h / 2});
        return hit.valid() ? h.rt().nameOf(hit) : "";
    }

    // The test framework builds a new fixture for each test, so a moved table or a taken item does
    // not carry over to the next one.
    Harness h;
};

// The table's Left goes 4560, 2880, 4320, 2880, 4320. Pushing it back lands 240 short of where it
// began, so the first position is seen only once. Both 4560 and 4320 still cover the centre of the
// stairs; 2880 uncovers it.
TEST_F(HouseTest, TheTableHasThreeStatesAndCoversTheStairsInTwo) {
    h.rt().setVisible(h.rt().find("Form5.Picture7"), true);  // the button under the rock was pushed
    struct State {
        int left5;
        bool table, aside;
        const char* atStairs;
    };
    // Left is read from Picture5 in all three states. While the table is aside Picture5 is hidden
    // and Picture6 shows, but the hidden picture still carries the position.
    auto check = [&](const State& s, const char* what) {
        EXPECT_EQ(left("Form5.Picture5"), s.left5) << what;
        EXPECT_EQ(h.visible("Form5.Picture5"), s.table) << what;
        EXPECT_EQ(h.visible("Form5.Picture6"), s.aside) << what;
        EXPECT_EQ(atStairs(), s.atStairs) << what;
    };
    check({4560, true, false, "Form5.Picture5"}, "in place");
    // The stairs are visible by now but covered, so the click counts as ignored and does not move
    // the table beneath the pointer.
    EXPECT_EQ(h.effects("click Form5.Picture7"), "ignored click Form5.Picture7\n");
    h.run("click info.Command6");
    EXPECT_EQ(h.effects("click Form5.Picture5"),
              "line \"You scoot the table over a little.\"\n"
              "seen Form5.Picture6 visible=1\nseen Form5.Picture5 visible=0\nseen Form5.Picture5 left=2880\n");
    check({2880, false, true, "Form5.Picture7"}, "pushed aside");
    h.run("click info.Command6");
    EXPECT_EQ(h.effects("click Form5.Picture6"),
              "line \"You scoot the table back to where it was.\"\n"
              "seen Form5.Picture6 visible=0\nseen Form5.Picture5 visible=1\nseen Form5.Picture5 left=4320\n");
    check({4320, true, false, "Form5.Picture5"}, "pushed back");
    EXPECT_EQ(h.effects("click Form5.Picture7"), "ignored click Form5.Picture7\n");
    h.run("click info.Command6\nclick Form5.Picture5");
    check({2880, false, true, "Form5.Picture7"}, "aside again");
    h.run("click info.Command6\nclick Form5.Picture6");
    check({4320, true, false, "Form5.Picture5"}, "never 4560 again");
}

// Both pictures of the table have to answer Look with the same sentence. The checks of position
// and visibility after it make sure that Look did not also push the table.
TEST_F(HouseTest, LookOnTheTableDoesNotMoveIt) {
    h.run("click info.Command1");
    EXPECT_EQ(h.effects("click Form5.Picture5"), "line \"It is a table.\"\n");
    EXPECT_EQ(left("Form5.Picture5"), 4560);
    h.run("click info.Command6\nclick Form5.Picture5\nclick info.Command1");
    EXPECT_EQ(h.effects("click Form5.Picture6"), "line \"It is a table.\"\n");
    EXPECT_TRUE(h.visible("Form5.Picture6"));
}

// The table's place and the stairs' visibility have to outlast the hall being hidden, first by
// going outside and then by going down to Form8.
TEST_F(HouseTest, StairsRevealedWhileTheHallIsHiddenAreReachedOnlyWithTheTableAside) {
    h.run("click info.Command6\nclick Form5.Picture5\nclick Form5.Command4");  // aside, then out
    EXPECT_FALSE(h.shown("Form5"));
    h.rt().setVisible(h.rt().find("Form5.Picture7"), true);  // as the button under the rock does
    h.run("click Form4.Command4");
    // Coming in again takes the same clicks as in the constructor, so the label has to be shown
    // once more before it is clicked.
    h.rt().setVisible(h.rt().find("inven.Label2"), true);
    h.run("click Form1.Command2\nclick inven.Command1\nclick inven.Label2\nclick Form4.Picture2");
    EXPECT_EQ(atStairs(), "Form5.Picture7");
    h.run("click info.Command1");
    EXPECT_EQ(h.effects("click Form5.Picture7"), "line \"You see some stairs leading down.\"\n");
    h.run("click info.Command6");
    EXPECT_EQ(h.effects("click Form5.Picture7"), "line \"\"\nhide Form5\nload Form8\nshow Form8\n");
    h.run("click Form8.Command1");
    EXPECT_EQ(atStairs(), "Form5.Picture7") << "still uncovered when coming back up";
}

TEST_F(HouseTest, TheHallsPicturesAndExits) {
    struct Case {
        const char* verb;
        const char* control;
        const char* expect;
    };
    // An empty expected text is a case of its own: Hand on Picture1 or Picture2 must do nothing at
    // all, not even clear the information line, which would appear as an empty line effect.
    const std::vector<Case> cases = {
        {"Command1", "Picture1",
         "line \"You are in the house.  There are stairs to the North and a door to the East.\"\n"},
        {"Command1", "Picture2", "line \"There are some stairs leading up.\"\n"},
        {"Command6", "Picture2", ""},
        {"Command1", "Picture3", "line \"It is a sofa.\"\n"},
        {"Command6", "Picture3", "line \"What, you want to take a nap?\"\n"},
        {"Command6", "Picture1", ""},
    };
    for (const Case& c : cases) {
        // The verb is picked for each row, so that no row depends on whether the one before used
        // it up.
        h.run(std::string("click info.") + c.verb);
        EXPECT_EQ(h.effects(std::string("click Form5.") + c.control), c.expect) << c.verb << " " << c.control;
    }
    EXPECT_EQ(h.effects("click Form5.Command3"), "ignored click Form5.Command3\n");
    EXPECT_EQ(h.effects("click Form5.Command5"), "line \"\"\nhide Form5\nload Form6\nshow Form6\n");
    // No load is expected on the way back, because Form5 was only hidden.
    EXPECT_EQ(h.effects("click Form6.Command3"), "line \"\"\nhide Form6\nshow Form5\n");
    EXPECT_EQ(h.effects("click Form5.Command2"), "line \"\"\nhide Form5\nload Form7\nshow Form7\n");
}

// One pick of Hand lasts through the opening of two windows and is spent by the first item taken.
// The car jack therefore gives nothing until Command6 is clicked again.
TEST_F(HouseTest, OneHandOpensDresserAndDrawerAndTakesTheDynamite) {
    h.run("click Form5.Command5\nclick info.Command6");
    EXPECT_EQ(h.effects("click Form6.Picture3"), "load drawer\nshow drawer\n");
    EXPECT_EQ(h.effects("click drawer.Picture1"), "load indrawer\nshow indrawer\n");
    EXPECT_EQ(h.effects("click indrawer.Picture2"),
              "line \"You get the dynamite.\"\nseen inven.Label4 visible=1\nseen indrawer.Picture2 visible=0\n");
    EXPECT_TRUE(h.visible("inven.Label4"));
    EXPECT_EQ(h.effects("click indrawer.Picture3"), "") << "the jack needs Hand again";
    h.run("click info.Command6");
    EXPECT_EQ(h.effects("click indrawer.Picture3"),
              "line \"You get the car jack.\"\nseen inven.Label5 visible=1\nseen indrawer.Picture3 visible=0\n");
    EXPECT_TRUE(h.visible("inven.Label5"));
    EXPECT_FALSE(h.visible("indrawer.Picture2"));
    EXPECT_FALSE(h.visible("indrawer.Picture3"));
    // The empty drawer still answers; Hand on it closes it and brings the dresser forward.
    h.run("click info.Command1");
    EXPECT_EQ(h.effects("click indrawer.Picture1"), "line \"It is the inside of the drawer.\"\n");
    h.run("click info.Command6");
    EXPECT_EQ(h.effects("click indrawer.Picture1"), "hide indrawer\nshow drawer\n");
    h.run("click info.Command6");
    // The lack of a load is the point: the drawer window opened earlier comes back instead of
    // being built a second time.
    EXPECT_EQ(h.effects("click Form6.Picture3"), "show drawer\n") << "nothing is duplicated";
}

TEST_F(HouseTest, TheBedroomsPictures) {
    h.run("click Form5.Command5");
    struct Case {
        const char* verb;
        const char* control;
        const char* expect;
    };
    const std::vector<Case> cases = {
        {"Command1", "Form6.Picture1", "line \"You seem to be in a bedroom.  There is a bed and a dresser.\"\n"},
        {"Command1", "Form6.Picture2", "line \"It's a bed.\"\n"},
        {"Command6", "Form6.Picture2", "line \"It's nice and soft.\"\n"},
        {"Command1", "Form6.Picture3", "line \"It is a dresser.  A lamp on it lights the room.\"\n"},
    };
    for (const Case& c : cases) {
        h.run(std::string("click info.") + c.verb);
        EXPECT_EQ(h.effects(std::string("click ") + c.control), c.expect) << c.control;
    }
    // Opening needs Hand and describing needs Look, so the verb is switched at each level on the
    // way down to the drawer's contents.
    h.run("click info.Command6\nclick Form6.Picture3\nclick info.Command1");
    EXPECT_EQ(h.effects("click drawer.Picture1"), "line \"It is the dresser.\"\n");
    h.run("click info.Command6\nclick drawer.Picture1\nclick info.Command1");
    EXPECT_EQ(h.effects("click indrawer.Picture2"), "line \"It is a stick of dynamite.\"\n");
    EXPECT_TRUE(h.visible("indrawer.Picture2")) << "Look does not take it";
    h.run("click info.Command1");
    EXPECT_EQ(h.effects("click indrawer.Picture3"), "line \"It is a car jack.\"\n");
    for (const char* c : {"Command2", "Command4", "Command5"})
        EXPECT_EQ(h.effects(std::string("click Form6.") + c), std::string("ignored click Form6.") + c + "\n");
    // Leaving the bedroom leaves the close-ups open; they work from anywhere.
    h.run("click Form6.Command3\nclick Form5.Command4");
    EXPECT_TRUE(h.shown("drawer"));
    EXPECT_TRUE(h.shown("indrawer"));
    h.run("click info.Command6");
    EXPECT_EQ(h.effects("click indrawer.Picture2"),
              "line \"You get the dynamite.\"\nseen inven.Label4 visible=1\nseen indrawer.Picture2 visible=0\n");
    EXPECT_EQ(h.effects("click drawer.Command1"), "hide drawer\n");
    EXPECT_EQ(h.effects("click indrawer.Command1"), "hide indrawer\n");
}

// Form7 is unloaded on leaving, while Form6 is only hidden, so the picture's own state is lost
// between visits and state.gottrowel has to keep a taken trowel away. The test leaves and returns
// twice: without the trowel, which must be there again, and with it.
TEST_F(HouseTest, TheTrowelComesBackUntilTakenAndThenStaysGone) {
    h.run("click Form5.Command2\nclick info.Command1");
    EXPECT_EQ(h.effects("click Form7.Picture2"), "line \"It is a small trowel.\"\n");
    EXPECT_EQ(h.effects("click Form7.Command4"), "line \"\"\nshow Form5\nunload Form7\n");
    h.run("click Form5.Command2");
    EXPECT_TRUE(h.visible("Form7.Picture2")) << "left without it: still there";
    h.run("click info.Command6");
    EXPECT_EQ(h.effects("click Form7.Picture2"),
              "line \"You get the trowel.\"\nseen inven.Label6 visible=1\nseen Form7.Picture2 visible=0\n");
    EXPECT_TRUE(h.visible("inven.Label6"));
    EXPECT_EQ(h.game.state.gottrowel, 1);
    h.run("click Form7.Command4\nclick Form5.Command2");
    EXPECT_FALSE(h.visible("Form7.Picture2"));
    h.run("click info.Command1");
    EXPECT_EQ(h.effects("click Form7.Picture1"),
              "line \"You are in what appears to be an empty store room.  There is a table in the middle of it.\"\n");
    for (const char* c : {"Command2", "Command3", "Command5"})
        EXPECT_EQ(h.effects(std::string("click Form7.") + c), std::string("ignored click Form7.") + c + "\n");
}

}  // namespace
}  // namespace drommelby::test
