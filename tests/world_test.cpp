// SPDX-License-Identifier: GPL-3.0-or-later
// The clearing and the rock, the basement and the elevator, the office, and
// the wooden door with both endings.
#include <gtest/gtest.h>

#include "Harness.h"

namespace drommelby::test {
namespace {

// Plays the game's scenes through the harness. A test picks a verb or carried item, clicks a
// control and compares the text of the effects, or reads visibility and game state directly. The
// constructor first clicks title.Command1 and info.Command7, so each test body starts after those
// two. GoogleTest builds a new fixture for each TEST_F, so nothing a test takes, opens or lights
// reaches the next one. Several tests jump to a form with show() or set pictures by hand, which
// skips the route the player would take there.
class WorldTest : public ::testing::Test {
protected:
    WorldTest() { h.run("click title.Command1\nclick info.Command7\n"); }

    Harness h;
};

// Digging must come before the jack: Label5 on the untouched rock only gives a refusal, while on
// the dug one it raises the rock. Taking the jack out leads back to Dug, not Untouched, since the
// hole remains.
TEST_F(WorldTest, TheRockStateTable) {
    // The items that the rows use are handed over first. Label5 has to be among them from the
    // start, because the state check below expects it to be carried whenever the rock is not
    // raised.
    for (const char* l : {"Label4", "Label5", "Label6", "Label7"}) h.give(l);
    h.run("click Form1.Command3");
    enum State { Untouched, Dug, Raised };
    // The state is read from two pictures: Form3.Picture3 visible means Raised, otherwise
    // Form3.Picture4 visible means Dug, otherwise Untouched. The two expectations run on every
    // reading, so a change that shows both pictures, or leaves the jack in the wrong place, fails
    // even where the message is right.
    auto state = [&] {
        const bool hole = h.visible("Form3.Picture4"), raised = h.visible("Form3.Picture3");
        EXPECT_FALSE(hole && raised);
        EXPECT_EQ(h.carried("Label5"), !raised) << "the jack is under the raised rock";
        return raised ? Raised : hole ? Dug : Untouched;
    };
    // A row holds the state before, the verb or item, the control clicked, the state after and the
    // effects. The rows form a chain: each one starts in the state where the one above ends, so a
    // row put in or taken out must keep that link. The second dig lists no "seen" entry because
    // the hole is already visible.
    playStateTable<State>(
        h, state,
        {
            {Untouched, "Label5", "Form3.Picture2", Untouched,
             "line \"You try to put the jack under the rock, but you can't lift the rock enough to wedge it "
             "under.\"\n"},
            {Untouched, "Look", "Form3.Picture2", Untouched, "line \"It is a large stone.\"\n"},
            {Untouched, "Hand", "Form3.Picture2", Untouched,
             "line \"You try to pick it up but can't because it is too heavy.\"\n"},
            {Untouched, "Label4", "Form3.Picture2", Untouched,
             "line \"What, you want to blow it up?  Sorry, no can do.\"\n"},
            {Untouched, "Label7", "Form3.Picture2", Untouched, ""},
            {Untouched, "Label6", "Form3.Picture2", Dug,
             "line \"You dig a small hole under the rock.\"\nseen Form3.Picture4 visible=1\n"},
            {Dug, "Label6", "Form3.Picture2", Dug, "line \"You dig a small hole under the rock.\"\n"},
            {Dug, "Label5", "Form3.Picture2", Raised,
             "line \"You wedge the jack under the rock and start pressing the handle.  The rock slowly rises.\"\n"
             "seen inven.Label5 visible=0\nseen Form3.Picture4 visible=0\nseen Form3.Picture3 visible=1\n"},
            {Raised, "Label6", "Form3.Picture3", Raised, "line \"There's no need for that.\"\n"},
            {Raised, "Label4", "Form3.Picture3", Raised, ""},
            {Raised, "Look", "Form3.Picture3", Raised, "load inrock\nshow inrock\n"},
            {Raised, "Hand", "Form3.Picture3", Dug,
             "line \"You take out the jack and the rock thumps back down.\"\n"
             "seen inven.Label5 visible=1\nseen Form3.Picture4 visible=1\nseen Form3.Picture3 visible=0\n"},
            {Dug, "Label5", "Form3.Picture2", Raised,
             "line \"You wedge the jack under the rock and start pressing the handle.  The rock slowly rises.\"\n"
             "seen inven.Label5 visible=0\nseen Form3.Picture4 visible=0\nseen Form3.Picture3 visible=1\n"},
            {Raised, "Hand", "Form3.Picture3", Dug,
             "line \"You take out the jack and the rock thumps back down.\"\n"
             "seen inven.Label5 visible=1\nseen Form3.Picture4 visible=1\nseen Form3.Picture3 visible=0\n"},
        });
}

// Digs the hole first, then raises the rock, and checks at both stages which picture receives the
// player's clicks.
TEST_F(WorldTest, TheHoleTakesClicksButAnswersNothingAndTheRaisedRockCoversAll) {
    h.give("Label6");
    h.run("click Form1.Command3");
    h.choose("Label6");
    h.run("click Form3.Picture2");
    const ControlId hole = h.rt().find("Form3.Picture4");
    const Rect r = h.rt().clipOf(hole);
    // The click goes by position, not by control name, so that the hit test decides who gets it.
    // The point lies one pixel inside the corner of the hole's clipped box: a corner at 40, 60
    // would give "click Form3 41 61".
    const std::string at = "click Form3 " + std::to_string(r.x + 1) + " " + std::to_string(r.y + 1);
    // Look is chosen so that the line has a known text. The click on the hole must leave it there,
    // whereas an answer would have replaced it.
    h.run("click info.Command1");
    EXPECT_EQ(h.effects(at), "hit Form3.Picture4\n");
    EXPECT_EQ(h.line(), "Look");
    // While raised, no point of the rock's box reaches the rock.
    h.give("Label5");
    // This works only because the hole was dug above; on an untouched rock the jack is refused and
    // Picture3 stays hidden.
    h.choose("Label5");
    h.run("click Form3.Picture2");
    EXPECT_FALSE(h.rt().reachablePoint(h.rt().find("Form3.Picture2")));
}

TEST_F(WorldTest, UnderTheRockTheMatchesAndTheButton) {
    h.run("click Form1.Command3");
    // The raised rock is made visible directly, without digging or using the jack. Looking at it
    // in the next step is what opens inrock.
    h.rt().setVisible(h.rt().find("Form3.Picture3"), true);
    h.run("click info.Command1\nclick Form3.Picture3");
    EXPECT_EQ(h.effects("click inrock.Picture1"), "line \"There is a hole under the rock.\"\n");
    // The verb is chosen again before each click, because the message of the click before has
    // taken its place on the line.
    h.run("click info.Command1");
    EXPECT_EQ(h.effects("click inrock.Picture4"), "line \"It is a box of matches.\"\n");
    h.run("click info.Command1");
    EXPECT_EQ(h.effects("click inrock.Picture2"),
              "line \"It a small box rooted the ground.  There is a button on the top.\"\n");
    h.run("click info.Command6");
    EXPECT_EQ(h.effects("click inrock.Picture4"),
              "line \"You get the matches.\"\nseen inven.Label7 visible=1\nseen inrock.Picture4 visible=0\n");
    EXPECT_TRUE(h.carried("Label7"));
    EXPECT_FALSE(h.visible("inrock.Picture4"));
    // Form5 must still be unloaded here, or the first press of the button could not show the "load
    // Form5" effect expected below.
    EXPECT_FALSE(h.rt().isLoaded(h.rt().findForm("Form5")));
    // The button is pressed twice. The first pass (i = 0) loads Form5 and makes its Picture7
    // visible; the second gives the message alone, since the form is loaded and the picture
    // visible by then.
    for (int i = 0; i < 2; ++i) {
        h.run("click info.Command6");
        EXPECT_EQ(h.effects("click inrock.Picture2"),
                  std::string("line \"You push the button.\"\n") +
                      (i == 0 ? "load Form5\nseen Form5.Picture7 visible=1\n" : ""));
    }
    EXPECT_FALSE(h.shown("Form5")) << "loaded hidden, not shown";
    EXPECT_TRUE(h.rt().peek(h.rt().find("Form5.Picture7"))->visible);
    h.run("click info.Command6\nclick Form3.Picture3");
    EXPECT_TRUE(h.shown("inrock")) << "lowering the rock leaves the close-up open";
    EXPECT_EQ(h.effects("click inrock.Command1"), "hide inrock\n");
}

// In the dark, Form8 answers through Picture2 and Picture3. Lighting the candle hides these two
// and shows Picture1, Picture4 and Picture5, so the same verbs get other answers afterwards.
TEST_F(WorldTest, TheBasementIsLitByTheMatchesAndStaysLit) {
    h.give("Label7");
    h.rt().show(h.rt().findForm("Form8"));
    h.run("click info.Command6");
    EXPECT_EQ(h.effects("click Form8.Picture3"), "") << "Hand on the dark table";
    EXPECT_FALSE(h.rt().reachablePoint(h.rt().find("Form8.Picture5"))) << "no box in the dark";
    h.run("click info.Command1");
    EXPECT_EQ(h.effects("click Form8.Picture2"), "line \"You are in a dark room.\"\n");
    h.run("click info.Command1");
    EXPECT_EQ(h.effects("click Form8.Picture3"), "line \"It is a table with a candlestick on it in the dark.\"\n");
    // Keeps the sequence of changes as they are reported. A change of Visible adds the control's
    // name with + or - for its new state, so hiding Picture2 adds "Form8.Picture2-". A change of
    // Caption adds just "line", whichever control it belongs to.
    struct Watch : Observer {
        Runtime* rt;
        std::vector<std::string> order;
        void propertyChanged(ControlId id, Property p) override {
            if (p == Property::Visible) order.emplace_back(rt->nameOf(id) + (rt->peek(id)->visible ? "+" : "-"));
            if (p == Property::Caption) order.emplace_back("line");
        }
    } watch;
    // The pointer has no initial value and the callback follows it, so it must be set before the
    // observer is added.
    watch.rt = &h.rt();
    h.choose("Label7");
    // Added only after Label7 is chosen, so that caption changes from the choice stay out of the
    // list. It is removed right after the click because it is a local that is destroyed before the
    // fixture's runtime.
    h.rt().addObserver(watch);
    h.run("click Form8.Picture3");
    h.rt().removeObserver(watch);
    // Five changes of visibility come first and the message comes last; a different order fails
    // even if the final picture is the same.
    EXPECT_EQ(watch.order, (std::vector<std::string>{"Form8.Picture2-", "Form8.Picture5+", "Form8.Picture3-",
                                                     "Form8.Picture1+", "Form8.Picture4+", "line"}));
    EXPECT_EQ(h.line(), "You light the candle.");
    EXPECT_TRUE(h.carried("Label7"));
    h.run("click info.Command1");
    EXPECT_EQ(h.effects("click Form8.Picture1"), "line \"You are in a lighted room.\"\n");
    h.run("click info.Command6");
    EXPECT_EQ(h.effects("click Form8.Picture4"),
              "line \"You really don't want to put out the candle, do you?  (The answer is 'no')\"\n");
    h.run("click info.Command1");
    EXPECT_EQ(h.effects("click Form8.Picture4"), "line \"It is the table with the lighted candle.\"\n");
    h.run("click info.Command1");
    EXPECT_EQ(h.effects("click Form8.Picture5"),
              "line \"It is some sort of box type thingy.  There is a door on it.\"\n");
    h.run("click Form8.Command1");
    h.rt().show(h.rt().findForm("Form8"));
    EXPECT_TRUE(h.visible("Form8.Picture1")) << "still lit on return";
}

// game.state.elevator holds where the elevator stands: 1 for the house, 0 for the office. Form9 is
// unloaded on every exit, so its load handler has to set the options and the view from that value
// each time, and Command1 picks Form8 or Form10 to match.
TEST_F(WorldTest, RidingTheElevator) {
    h.rt().show(h.rt().findForm("Form8"));
    // Sets up the lit basement by hand, with the same five pictures that lighting the candle
    // changes.
    for (const char* c : {"Picture2", "Picture3"}) h.rt().setVisible(h.rt().find("Form8", c), false);
    for (const char* c : {"Picture1", "Picture4", "Picture5"}) h.rt().setVisible(h.rt().find("Form8", c), true);
    h.run("click info.Command6");
    // The entry message is replaced at once by the elevator's load handler.
    EXPECT_EQ(h.effects("click Form8.Picture5"),
              "line \"You go in the boxy type thingy.\"\nhide Form8\nload Form9\nline \"\"\nshow Form9\n");
    EXPECT_TRUE(h.rt().peek(h.rt().find("Form9.Option1"))->value) << "the first ride starts at the house";
    EXPECT_TRUE(h.visible("Form9.house"));
    EXPECT_FALSE(h.visible("Form9.office"));
    // Leaving without touching the options goes back where it stands.
    EXPECT_EQ(h.effects("click Form9.Command1"), "line \"\"\nshow Form8\nunload Form9\n");
    EXPECT_EQ(h.game.state.elevator, 1);
    // Form9 was unloaded on leaving, so this enters a newly loaded elevator, which stands at the
    // house again because the state is still 1.
    h.run("click info.Command6\nclick Form8.Picture5");
    EXPECT_EQ(h.effects("click Form9.Option2"),
              "line \"You feel the elevator start to move and you go somewhere else.\"\n"
              "seen Form9.Option1 value=0\nseen Form9.Option2 value=1\nseen Form9.office visible=1\nseen Form9.house "
              "visible=0\n");
    EXPECT_FALSE(h.rt().peek(h.rt().find("Form9.Option1"))->value);
    EXPECT_TRUE(h.visible("Form9.office"));
    // Form10 is loaded here for the first time. Form8 was only hidden on entry, which is why the
    // exits to the basement list "show Form8" without a load.
    EXPECT_EQ(h.effects("click Form9.Command1"), "line \"\"\nload Form10\nshow Form10\nunload Form9\n");
    EXPECT_EQ(h.game.state.elevator, 0);
    // With the state at 0 the load handler turns Option1 off and Option2 on, shows the office and
    // hides the house, without a click on an option.
    EXPECT_EQ(h.effects("click Form10.Command1"),
              "line \"\"\nhide Form10\nload Form9\nline \"\"\nshow Form9\n"
              "seen Form9.Option1 value=0\nseen Form9.Option2 value=1\nseen Form9.office visible=1\nseen Form9.house "
              "visible=0\n")
        << "the load handler shows where the elevator stands";
    EXPECT_TRUE(h.rt().peek(h.rt().find("Form9.Option2"))->value);
    EXPECT_TRUE(h.visible("Form9.office"));
    h.run("click Form9.Option1");
    EXPECT_EQ(h.effects("click Form9.Command1"), "line \"\"\nshow Form8\nunload Form9\n");
    EXPECT_TRUE(h.visible("Form8.Picture1")) << "the basement still lit";
}

TEST_F(WorldTest, TheElevatorsPicturesAndItsOneStripView) {
    h.rt().show(h.rt().findForm("Form9"));
    struct Case {
        const char* control;
        const char* look;
    };
    const std::vector<Case> cases = {
        {"Form9.Picture1", "It is a consol with buttons...like on an elevator."},
        {"Form9.Picture2", "You are in the elevator."},
        {"Form9.house", "You are looking into the basement of the house."},
        {"Form9.Picture3", "You are looking into the basement of the house."},
    };
    for (const Case& c : cases) {
        h.run("click info.Command1");
        EXPECT_EQ(h.effects(std::string("click ") + c.control), "line " + quoteText(c.look) + "\n") << c.control;
    }
    // Picture3 gives the same answer as the house view, but its clipped box is a single pixel
    // high.
    const Rect strip = h.rt().clipOf(h.rt().find("Form9.Picture3"));
    EXPECT_EQ(strip.h, 1) << "clipped to a strip inside the house view";
    h.run("click Form9.Option2\nclick info.Command1");
    EXPECT_EQ(h.effects("click Form9.office"), "line \"You are looking into some sort of office.\"\n");
    EXPECT_EQ(h.effects("click Form9.Picture3"), "ignored click Form9.Picture3\n") << "hidden with the house view";
}

// Closing the drawer unloads drawer2, so the next opening loads it again and must leave out what
// was already taken. The envelope is taken first and the pen later, so that the drawer is seen
// with one thing missing and then with both.
TEST_F(WorldTest, TheOfficeAndItsDrawerRebuiltOnEveryOpening) {
    h.rt().show(h.rt().findForm("Form10"));
    h.run("click info.Command1");
    EXPECT_EQ(h.effects("click Form10.Picture3"), "line \"It is a piece of paper.\"\n");
    h.run("click info.Command6");
    EXPECT_EQ(h.effects("click Form10.Picture3"),
              "line \"You get the  piece of paper.\"\nseen inven.Label8 visible=1\nseen Form10.Picture3 visible=0\n");
    EXPECT_TRUE(h.carried("Label8"));
    EXPECT_EQ(h.game.state.gotpaper, 1);
    // Hand has to be chosen anew, since the message about the paper replaced it.
    h.run("click info.Command6");
    EXPECT_EQ(h.effects("click Form10.Picture2"), "line \"You can't move it.\"\n");
    h.run("click info.Command6");
    EXPECT_EQ(h.effects("click Form10.Picture4"), "line \"You open the drawer.\"\nload drawer2\nshow drawer2\n");
    EXPECT_EQ(h.effects("click drawer2.Picture2"), "") << "the message replaced Hand";
    h.run("click info.Command6");
    EXPECT_EQ(h.effects("click drawer2.Picture2"),
              "line \"You get the blank envelope.\"\nseen inven.Label9 visible=1\nseen drawer2.Picture2 visible=0\n");
    EXPECT_EQ(h.effects("key Alt+C"), "unload drawer2\n");
    // Alt+C has unloaded the drawer, so this opening rebuilds it.
    h.run("click info.Command6\nclick Form10.Picture4");
    EXPECT_FALSE(h.visible("drawer2.Picture2")) << "only the pen is left";
    EXPECT_TRUE(h.visible("drawer2.Picture3"));
    h.run("click info.Command6");
    EXPECT_EQ(h.effects("click drawer2.Picture3"),
              "line \"You get the pen.\"\nseen inven.Label10 visible=1\nseen drawer2.Picture3 visible=0\n");
    // The drawer was not closed after the pen was taken, so this opening lists "show drawer2" and
    // no load.
    h.run("click info.Command6");
    EXPECT_EQ(h.effects("click Form10.Picture4"), "line \"You open the drawer.\"\nshow drawer2\n")
        << "already open: no rebuild";
    h.run("click info.Command1");
    EXPECT_EQ(h.effects("click drawer2.Picture1"), "line \"You have opened the drawer and are looking in it.\"\n");
    // Hand on the drawer's own picture closes it without a message. Hand therefore stays on the
    // line, and the next click on Picture4 can open the drawer without choosing the verb again.
    h.run("click info.Command6");
    EXPECT_EQ(h.effects("click drawer2.Picture1"), "unload drawer2\n");
    EXPECT_EQ(h.line(), "Hand");
    h.run("click Form10.Picture4");
    EXPECT_FALSE(h.visible("drawer2.Picture2"));
    EXPECT_FALSE(h.visible("drawer2.Picture3"));
    EXPECT_EQ(h.effects("click drawer2.Command1"), "unload drawer2\n");
    // The office forgets nothing: reloaded, the paper stays taken.
    h.rt().unload(h.rt().findForm("Form10"));
    h.rt().show(h.rt().findForm("Form10"));
    EXPECT_FALSE(h.visible("Form10.Picture3"));
    struct Look {
        const char* control;
        const char* text;
    };
    for (const Look& l : {Look{"Form10.Picture1", "You are in a room with a desk."},
                          Look{"Form10.Picture2", "It is a table with a lamp on it."},
                          Look{"Form10.Picture4", "It is a chest of drawers."}}) {
        h.run("click info.Command1");
        EXPECT_EQ(h.effects(std::string("click ") + l.control), "line " + quoteText(l.text) + "\n");
    }
}

// Follows the door from Closed to Loaded and back, then lights the dynamite in place and lets the
// timer blow the door while Form11 is not shown.
TEST_F(WorldTest, TheDoorStateTable) {
    h.give("Label4");
    h.give("Label7");
    h.rt().show(h.rt().findForm("Form11"));
    enum State { Closed, Loaded, Blown };
    // The car is asked first because the explosion leaves the dynamite's picture visible: with
    // both visible the state is Blown, not Loaded. The expectations tie dynamitein and the carried
    // Label4 to that picture, and the enabled Command2 to the car. They read through peek, as the
    // state is also taken while the form is not shown.
    auto state = [&] {
        const bool dyn = h.rt().peek(h.rt().find("Form11.Picture3"))->visible;
        const bool car = h.rt().peek(h.rt().find("Form11.Picture4"))->visible;
        const bool north = h.rt().peek(h.rt().find("Form11.Command2"))->enabled;
        EXPECT_EQ(h.game.state.dynamitein == 1, dyn);
        EXPECT_EQ(h.carried("Label4"), !dyn);
        EXPECT_EQ(north, car);
        return car ? Blown : dyn ? Loaded : Closed;
    };
    // The dynamite goes in, comes out and goes in again before it is lit. The lighting row must
    // stay last, because the steps below need a running timer and the dynamite still in the door.
    playStateTable<State>(
        h, state,
        {
            {Closed, "Look", "Form11.Picture2", Closed, "line \"It is a wodden door with a little hole.\"\n"},
            {Closed, "Hand", "Form11.Picture2", Closed, "line \"You try to open it but can't.\"\n"},
            {Closed, "Label7", "Form11.Picture2", Closed, ""},
            {Closed, "Label4", "Form11.Picture2", Loaded,
             "line \"You put the dynamite in the hole.\"\nseen inven.Label4 visible=0\nseen Form11.Picture3 "
             "visible=1\n"},
            {Loaded, "Look", "Form11.Picture3", Loaded, "line \"It is the dynamite.\"\n"},
            {Loaded, "Hand", "Form11.Picture3", Closed,
             "line \"You get the Dynamite.\"\nseen inven.Label4 visible=1\nseen Form11.Picture3 visible=0\n"},
            {Closed, "Label4", "Form11.Picture2", Loaded,
             "line \"You put the dynamite in the hole.\"\nseen inven.Label4 visible=0\nseen Form11.Picture3 "
             "visible=1\n"},
            {Loaded, "Label7", "Form11.Picture3", Loaded, "line \"You light the dynamite.\"\ntimer info.Timer1 on\n"},
        });
    EXPECT_EQ(h.effects("click Form11.Command2"), "ignored click Form11.Command2\n") << "North waits for the door";
    // The tick changes the scene while the player is elsewhere.
    h.run("click Form11.Command5");
    EXPECT_FALSE(h.shown("Form11"));
    EXPECT_EQ(h.effects("wait 9000"),
              "tick info.Timer1\nline \"The door blows up!\"\ntimer info.Timer1 off\n"
              "seen Form11.Command2 enabled=1\nseen Form11.Picture4 visible=1\n");
    // Reading the state once more also repeats its three cross-checks after the explosion.
    EXPECT_EQ(state(), Blown);
    h.rt().show(h.rt().findForm("Form11"));
    EXPECT_FALSE(h.rt().reachablePoint(h.rt().find("Form11.Picture2"))) << "the car covers the door";
    EXPECT_FALSE(h.rt().reachablePoint(h.rt().find("Form11.Picture3")));
    // None of these does anything to the car. Label4 is tried too, although the dynamite has left
    // the inventory by now.
    for (const char* verb : {"Hand", "Label7", "Label4"}) {
        h.act(verb);
        EXPECT_EQ(h.effects("click Form11.Picture4"), "") << verb;
    }
    h.act("Look");
    EXPECT_EQ(h.effects("click Form11.Picture4"), "line \"It an escape car!\"\n");
    for (const char* c : {"Command3", "Command4"})
        EXPECT_EQ(h.effects(std::string("click Form11.") + c), std::string("ignored click Form11.") + c + "\n");
}

// Taking the dynamite out does not stop the fuse. Where it is at the tick decides the outcome: in
// the hand the player dies and the door stays, so the car must remain hidden.
TEST_F(WorldTest, DynamiteLitInTheDoorAndTakenOutKills) {
    h.give("Label4");
    h.give("Label7");
    h.rt().show(h.rt().findForm("Form11"));
    h.choose("Label4");
    h.run("click Form11.Picture2");
    h.choose("Label7");
    h.run("click Form11.Picture3\nclick info.Command6\nclick Form11.Picture3");
    // Looks for the message anywhere in the effects, so other effects of dying may change without
    // failing this test.
    EXPECT_NE(h.effects("wait 9000").find("line \"The dynamite blows up in your hand!  (Stupid)\""), std::string::npos);
    EXPECT_TRUE(h.shown("died"));
    EXPECT_FALSE(h.visible("Form11.Picture4"));
}

// The opposite order: lit in the inventory, then put in the door after 8000 ms. The tick comes
// within the last 1000 ms, so putting it in does not restart the fuse.
TEST_F(WorldTest, DynamiteLitInTheHandAndPutInBlowsTheDoor) {
    h.give("Label4");
    h.give("Label7");
    h.rt().show(h.rt().findForm("Form11"));
    h.choose("Label7");
    h.run("click inven.Label4\nwait 8000");
    h.choose("Label4");
    h.run("click Form11.Picture2");
    EXPECT_EQ(h.effects("wait 1000"),
              "tick info.Timer1\nline \"The door blows up!\"\ntimer info.Timer1 off\n"
              "seen Form11.Command2 enabled=1\nseen Form11.Picture4 visible=1\n");
}

// The blown door is set up by hand and mailsent is written just before the press. With 0 the "Um,
// bye..." box must appear, with 1 the "You won!" box.
TEST_F(WorldTest, TheEndingIsChosenWhenNorthIsPressed) {
    for (int sent : {0, 1}) {
        // Each pass needs a game of its own, because either ending terminates the one it is played
        // in.
        Harness g;
        g.run("click title.Command1");
        g.rt().show(g.rt().findForm("Form11"));
        g.rt().setVisible(g.rt().find("Form11.Picture4"), true);
        g.rt().setEnabled(g.rt().find("Form11.Command2"), true);
        g.game.state.mailsent = static_cast<std::int16_t>(sent);  // e.g. collected after the explosion
        const std::string t = g.effects("click Form11.Command2");
        if (sent) {
            EXPECT_EQ(t,
                      "msgbox 48 \"You won!\" \"You jump into the escape car and drive away, satisfied that you "
                      "have avenged your friend's death and helped to stop plans to bomb the United "
                      "Nations.\\n\\nThank you very much for playing Drommelby II.  I hope you have enjoyed this "
                      "game.  If you haven't heard of the first Drommelby, you can get it and my other games at:\\n" +
                          std::string(text::kWebAddress) + "\"\nterminate\n");
        } else {
            EXPECT_EQ(t,
                      "msgbox 48 \"Um, bye...\" \"You jump in the car and drive away.  But you didn't finish the "
                      "game!  Oh well.\"\nterminate\n");
        }
        EXPECT_TRUE(g.rt().terminated());
    }
}

}  // namespace
}  // namespace drommelby::test
