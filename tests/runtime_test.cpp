// SPDX-License-Identifier: GPL-3.0-or-later
// The forms runtime's rules, on small windows made for the tests.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "runtime/HeadlessFront.h"
#include "runtime/Runtime.h"
#include "runtime/Stacking.h"
#include "runtime/Transcript.h"

namespace drommelby {
namespace {

// A front that records message boxes and frames between the effects.
class RecordingFront : public HeadlessFront {
public:
    // Borrowed from the fixture, which sets it in its constructor; messageBox() writes through it
    // without a check, so it must be set before a box can come up.
    std::vector<std::string>* log = nullptr;
    int frames = 0;
    // Runs while the handler that opened the box is still waiting for it, so onBox can try things
    // in the middle of a handler.
    void messageBox(const MessageBox& box) override {
        log->push_back("box " + std::to_string(box.style) + " " + box.title + " " + box.text);
        if (onBox) onBox();
    }
    void presentFrame() override {
        ++frames;
        if (onFrame) onFrame();
    }
    // Both hooks are empty unless a test fills them, and are checked before each call.
    std::function<void()> onBox;
    std::function<void()> onFrame;
};

// Sets up two forms on a recording front, and leaves two records: log for what handlers, boxes and
// ticks did, in order, and the transcript for the runtime's effects. Nothing is loaded at first; a
// test decides when a form is shown or touched. Both records are emptied when taken, so a check
// sees only what came since the last one.
class RuntimeTest : public ::testing::Test {
protected:
    RuntimeTest() {
        front.log = &log;
        // "main": a scene with a nested picture that reaches out of its container.
        FormDef main("main", "Main", 0, 0, 3000, 1500);
        // Positions and sizes are in twips, 15 to the pixel: this button lies at pixel (160, 80)
        // and is 40 by 20 pixels.
        main.button("Go", "&Go", 2400, 1200, 600, 300);
        main.picture("Back", "", 0, 0, 3000, 1200, 200, 80, 8);
        main.picture("Inner", "Back", 150, 150, 900, 600, 60, 40, 8);
        // Sticks out of Inner, which is 900 by 600 twips. From (300, 300) only 600 by 300 twips
        // remain inside, 40 by 20 pixels.
        main.box("Deep", "Inner", 300, 300, 1500, 1500);               // mostly clipped by Inner
        main.picture("Under", "Back", 150, 150, 300, 300, 20, 20, 8);  // below Inner everywhere
        main.option("OptA", "Back", "A", 1500, 150, 600, 255).selected();
        main.option("OptB", "Back", "B", 1500, 450, 600, 255);
        main.option("OptC", "", "C", 1500, 1230, 600, 255).selected();  // another container
        main.timer("Fuse", 9000);
        main.menu("file", "&File");
        main.menuItem("exit", "file", "E&xit").shortcut("Ctrl+Q");
        // The flag is read when the handler runs, so a test can set it after the form was defined
        // and have it apply to the next load.
        main.onLoad([this] {
            log.emplace_back("load handler main");
            if (hideInnerOnLoad) rt.setVisible(rt.find("main.Inner"), false);
        });
        main.closeControl = "Go";
        // Under is left out on purpose: several tests need a picture that answers no click and so
        // cannot take the focus. c is captured by value, since the loop variable is gone when the
        // handlers run.
        for (const char* c : {"Back", "Inner", "Deep", "OptA", "OptB", "OptC", "exit"})
            main.onClick(c, [this, c] { log.emplace_back(std::string("click ") + c); });
        main.onClick("Go", [this] {
            // Also checked at click time, so a test can install its own handler long after the
            // form was defined.
            if (onGo) return onGo();
            log.emplace_back("click Go");
        });
        // The front's clock counts in microseconds while advance() takes milliseconds, hence the
        // division: a tick 9000 ms after the start logs "tick at 9000".
        main.onTick("Fuse", [this] { log.emplace_back("tick at " + std::to_string(front.now() / 1000)); });
        rt.define(std::move(main));

        FormDef other("other", "Other", 0, 0, 1500, 1500);
        other.button("Ok", "&Ok", 0, 0, 600, 300);
        other.onClick("Ok", [this] { log.emplace_back("click Ok"); });
        rt.define(std::move(other));
        // Attached after the forms were defined and before any test shows one, so the first entry
        // is the first load.
        rt.addObserver(transcript);
    }

    ControlId id(const char* dotted) const { return rt.find(dotted); }
    int f(const char* name) const { return rt.findForm(name); }
    std::vector<std::string> takeLog() { return std::exchange(log, {}); }
    // Swaps in an empty stream and returns the old text. out stays the same object, which matters
    // because the transcript goes on writing to it.
    std::string takeTranscript() { return std::exchange(out, {}).str(); }

    std::vector<std::string> log;
    bool hideInnerOnLoad = false;
    std::function<void()> onGo;  // replaces what a click on main.Go does
    RecordingFront front;
    Runtime rt{front};
    std::ostringstream out;
    // Declared last, since members are built in order: it needs rt and out, and rt needs front.
    // They are destroyed in reverse, so the transcript goes before what it refers to.
    Transcript transcript{rt, out, ControlId{}};
};

TEST_F(RuntimeTest, ShowLoadsRunsLoadHandlerThenShowsInFrontAndActive) {
    rt.show(f("other"));
    rt.show(f("main"));
    EXPECT_EQ(takeTranscript(), "load other\nshow other\nload main\nshow main\n");
    EXPECT_EQ(takeLog(), std::vector<std::string>{"load handler main"});
    // Windows are listed front to back, so the one shown last comes first.
    EXPECT_EQ(rt.windows(), (std::vector<int>{f("main"), f("other")}));
    EXPECT_EQ(rt.activeForm(), f("main"));
    rt.show(f("other"));  // already loaded: no load handler, to the front
    EXPECT_EQ(takeTranscript(), "show other\n");
    EXPECT_TRUE(takeLog().empty());
    EXPECT_EQ(rt.windows().front(), f("other"));
}

TEST_F(RuntimeTest, HideKeepsControlStateUnloadDiscardsIt) {
    rt.show(f("main"));
    rt.setVisible(id("main.Inner"), false);
    rt.setLeft(id("main.Under"), 1);
    // Selecting OptB also clears OptA, the design choice, so the check after the unload can tell a
    // fresh form from a kept one.
    rt.setValue(id("main.OptB"), true);
    rt.hide(f("main"));
    rt.show(f("main"));
    EXPECT_FALSE(rt.visible(id("main.Inner")));
    EXPECT_EQ(rt.left(id("main.Under")), 1);
    EXPECT_TRUE(rt.value(id("main.OptB")));
    rt.unload(f("main"));
    // peek() does not load the form, unlike visible() and left(), so null proves that the controls
    // are gone.
    EXPECT_EQ(rt.peek(id("main.Inner")), nullptr);
    rt.show(f("main"));
    EXPECT_TRUE(rt.visible(id("main.Inner")));
    EXPECT_EQ(rt.left(id("main.Under")), 150);
    // The design's selection is back, and with it the position 150 and the visible Inner.
    EXPECT_TRUE(rt.value(id("main.OptA")));
    EXPECT_EQ(takeTranscript(), "load main\nshow main\nhide main\nshow main\nunload main\nload main\nshow main\n");
}

TEST_F(RuntimeTest, TouchingAnyPropertyOfAnUnloadedFormLoadsItHidden) {
    using Touch = std::function<void(Runtime&, ControlId)>;
    const std::vector<std::pair<const char*, Touch>> touches = {
        {"read Visible", [](Runtime& r, ControlId c) { (void)r.visible(c); }},
        {"write Visible", [](Runtime& r, ControlId c) { r.setVisible(c, false); }},
        {"read Left", [](Runtime& r, ControlId c) { (void)r.left(c); }},
        {"write Enabled", [](Runtime& r, ControlId c) { r.setEnabled(c, false); }},
        {"read Caption", [](Runtime& r, ControlId c) { (void)r.caption(c); }},
        {"write Value", [](Runtime& r, ControlId c) { r.setValue(c, true); }},
    };
    hideInnerOnLoad = true;
    for (const auto& [what, touch] : touches) {
        SCOPED_TRACE(what);
        // Does nothing on the first round, when the form is not loaded yet; later it brings the
        // form back to unloaded. The records are emptied next so that the unload entry does not
        // count.
        rt.unload(f("main"));
        takeTranscript();
        takeLog();
        touch(rt, id("main.OptB"));
        // Just the load, with no "show": the window must not appear because a property was used.
        EXPECT_EQ(takeTranscript(), "load main\n");
        EXPECT_EQ(takeLog(), std::vector<std::string>{"load handler main"});
        EXPECT_TRUE(rt.isLoaded(f("main")));
        EXPECT_FALSE(rt.isVisible(f("main")));
        EXPECT_FALSE(rt.peek(id("main.Inner"))->visible) << "the load handler ran first";
    }
}

TEST_F(RuntimeTest, LeftReadsBackExactlyAsWrittenAndMovesOnePixelPer15Twips) {
    rt.show(f("main"));
    const ControlId under = id("main.Under");
    const int start = rt.left(under);
    // From 150 to 210 twips, so four pixel borders are crossed while the exact twips must still
    // read back. Rounding the stored value to pixels would break a handler that moves a control by
    // one twip at a time.
    for (int twips = start; twips <= start + 60; ++twips) {
        rt.setLeft(under, twips);
        ASSERT_EQ(rt.left(under), twips);
        EXPECT_EQ(rt.rectOf(under).x, toPixels(twips));
    }
    EXPECT_EQ(toPixels(-120), -8);
    // Rounds down, not towards zero: -1 twip is already pixel -1, while 14 twips are still pixel
    // 0. Truncating would make pixel 0 twice as wide as the others.
    EXPECT_EQ(toPixels(-1), -1);
    EXPECT_EQ(toPixels(14), 0);
    EXPECT_EQ(toPixels(4800), 320);
}

TEST_F(RuntimeTest, SelectingAnOptionClearsOnlyTheOptionsOfItsContainer) {
    rt.show(f("main"));
    rt.setValue(id("main.OptB"), true);
    EXPECT_FALSE(rt.value(id("main.OptA")));
    EXPECT_TRUE(rt.value(id("main.OptB")));
    EXPECT_TRUE(rt.value(id("main.OptC"))) << "OptC lies in another container";
    // A click selects the option before its handler runs.
    ASSERT_TRUE(rt.click(id("main.OptA")));
    EXPECT_TRUE(rt.value(id("main.OptA")));
    EXPECT_FALSE(rt.value(id("main.OptB")));
    // Only the last entry is compared, because the load handler has logged before it.
    EXPECT_EQ(takeLog().back(), "click OptA");
}

TEST_F(RuntimeTest, HitTestFindsTheTopmostVisibleControlClippedByItsContainers) {
    rt.show(f("main"));
    const int m = f("main");
    struct Case {
        Point p;
        const char* expect;  // "" for the form itself
    };
    // Back (0,0 200x80); Inner (10,10 60x40) over Under (10,10 20x20); Deep at (30,30) in Inner, clipped to 40x20.
    const std::vector<Case> cases = {
        {{5, 5}, "main.Back"},   {{12, 12}, "main.Inner"}, {{35, 35}, "main.Deep"},
        {{69, 49}, "main.Deep"}, {{75, 35}, "main.Back"},  {{35, 55}, "main.Back"},
        {{165, 5}, "main.Back"}, {{105, 12}, "main.OptA"}, {{165, 85}, "main.Go"},
        {{5, 90}, ""},           {{200, 5}, ""},           {{-1, 5}, ""},
    };
    for (const Case& c : cases) {
        const ControlId hit = rt.hitTest(m, c.p);
        EXPECT_EQ(hit.valid() ? rt.nameOf(hit) : std::string(), c.expect) << c.p.x << "," << c.p.y;
    }
    EXPECT_EQ(rt.nameOf(rt.hitTest(m, {105, 85})), "main.OptC");
    // Hidden controls let the click through; disabled ones still take it.
    rt.setVisible(id("main.Inner"), false);
    // Deep went with its container, so the picture below Inner takes the click.
    EXPECT_EQ(rt.nameOf(rt.hitTest(m, {12, 12})), "main.Under");
    rt.setEnabled(id("main.Go"), false);
    // A disabled control still covers its place: the hit finds it, the click is refused, and
    // nothing behind it is tried.
    EXPECT_EQ(rt.nameOf(rt.hitTest(m, {165, 85})), "main.Go");
    EXPECT_FALSE(rt.click(id("main.Go")));
}

TEST_F(RuntimeTest, AControlCoveredEverywhereCannotBeReached) {
    rt.show(f("main"));
    // Both start at (10, 10) in Back, Inner with 60 by 40 pixels and Under with 20 by 20, so no
    // pixel of Under is on top.
    EXPECT_FALSE(rt.reachablePoint(id("main.Under"))) << "Inner covers it";
    auto p = rt.reachablePoint(id("main.Inner"));
    ASSERT_TRUE(p);
    // The point has to belong to the control itself. One inside the clipped Deep would lie within
    // Inner's rectangle too, but a click there would go to Deep.
    EXPECT_EQ(rt.hitTest(f("main"), *p), id("main.Inner")) << "not on its child Deep";
    p = rt.reachablePoint(id("main.Back"));
    ASSERT_TRUE(p);
    EXPECT_EQ(rt.hitTest(f("main"), *p), id("main.Back"));
    rt.setVisible(id("main.Inner"), false);
    EXPECT_TRUE(rt.reachablePoint(id("main.Under")));
    EXPECT_FALSE(rt.reachablePoint(id("main.Deep"))) << "its container is hidden";
}

TEST_F(RuntimeTest, ClicksReachOnlyVisibleEnabledControlsOfVisibleForms) {
    EXPECT_FALSE(rt.click(id("main.Go"))) << "form not loaded";
    EXPECT_FALSE(rt.isLoaded(f("main"))) << "a refused click loads nothing";
    // Loads the form without showing it, so this refusal comes from the hidden window and not from
    // an unloaded form.
    rt.touch(f("main"));
    EXPECT_FALSE(rt.click(id("main.Go"))) << "form hidden";
    rt.show(f("main"));
    EXPECT_TRUE(rt.click(id("main.Go")));
    rt.setVisible(id("main.Back"), false);
    // Inner's own flag is still true; a click needs the whole chain of containers to be visible.
    EXPECT_FALSE(rt.click(id("main.Inner"))) << "container hidden";
    EXPECT_FALSE(rt.click(id("main.Fuse"))) << "timers take no clicks";
    // Of the six attempts one got through, and the load handler ran once, on the touch.
    EXPECT_EQ(takeLog(), (std::vector<std::string>{"load handler main", "click Go"}));
}

TEST_F(RuntimeTest, TimerTicksIntervalAfterEnablingAndReEnablingLeavesTheCountdown) {
    rt.show(f("main"));
    const ControlId fuse = id("main.Fuse");
    takeLog();
    // Time spent before enabling does not count: switched on at 1000 with an interval of 9000, the
    // timer is due at 10000.
    front.advance(rt, 1000);
    rt.setEnabled(fuse, true);
    front.advance(rt, 5000);
    rt.setEnabled(fuse, true);  // lit again while burning
    // Brings the clock to 9999, one short of due. Had enabling it again at 6000 restarted the
    // countdown, the tick would come at 15000 instead.
    front.advance(rt, 3999);
    EXPECT_TRUE(takeLog().empty());
    front.advance(rt, 1);
    EXPECT_EQ(takeLog(), std::vector<std::string>{"tick at 10000"});
    front.advance(rt, 9000);
    EXPECT_EQ(takeLog(), std::vector<std::string>{"tick at 19000"}) << "every Interval while enabled";
    rt.setEnabled(fuse, false);
    front.advance(rt, 100000);
    EXPECT_TRUE(takeLog().empty());
    // The second enabling is recorded although it changes nothing in the countdown.
    EXPECT_EQ(takeTranscript(),
              "load main\nshow main\ntimer main.Fuse on\ntimer main.Fuse on\ntick main.Fuse\n"
              "tick main.Fuse\ntimer main.Fuse off\n");
}

TEST_F(RuntimeTest, ATickThatFallsDueDuringAHandlerIsDeliveredAfterIt) {
    rt.show(f("main"));
    rt.setEnabled(id("main.Fuse"), true);
    onGo = [this] {
        log.emplace_back("go begins");
        // Ticks fall due at 9000 and 18000 while the handler is still running. Neither may cut in;
        // they are held back and merged into one, delivered at 20000 when the handler has ended.
        front.advance(rt, 20000);  // time passes inside the handler, as in a walk: two periods
        EXPECT_TRUE(rt.busy());
        log.emplace_back("go ends");
    };
    takeLog();
    ASSERT_TRUE(rt.click(id("main.Go")));
    EXPECT_EQ(takeLog(), (std::vector<std::string>{"go begins", "go ends", "tick at 20000"})) << "missed ticks merge";
    // The late tick did not shift the rhythm: the next is due at 27000, three intervals after
    // enabling, and not at 29000.
    front.advance(rt, 7000);
    EXPECT_EQ(takeLog(), std::vector<std::string>{"tick at 27000"}) << "in the timer's own rhythm";
}

TEST_F(RuntimeTest, AMessageBoxPausesTheHandlerAndClicksAreRefusedMeanwhile) {
    rt.show(f("main"));
    onGo = [this] {
        log.emplace_back("before");
        rt.messageBox({.style = kStyleExclamation, .title = "T", .text = "text"});
        log.emplace_back("after");
    };
    // Called while the box is open, so the click comes in the middle of the Go handler. It must be
    // refused, or the handler of Back would run inside that of Go.
    front.onBox = [this] { log.emplace_back(rt.click(id("main.Back")) ? "nested click ran" : "nested click refused"); };
    takeLog();
    ASSERT_TRUE(rt.click(id("main.Go")));
    // "after" comes last: the handler picks up where it stopped once the box is closed.
    EXPECT_EQ(takeLog(), (std::vector<std::string>{"before", "box 48 T text", "nested click refused", "after"}));
    EXPECT_NE(takeTranscript().find("msgbox 48 \"T\" \"text\"\n"), std::string::npos);
}

TEST_F(RuntimeTest, TerminateEndsTheHandlerAtOnceAndEverythingAfterIt) {
    rt.show(f("main"));
    rt.setEnabled(id("main.Fuse"), true);
    onGo = [this] {
        rt.messageBox({.style = kStyleExclamation, .title = "bye", .text = ""});
        // Does not return to the handler: neither the log line nor the show() below takes effect.
        rt.terminate();
        log.emplace_back("after terminate");
        rt.show(f("other"));
    };
    takeLog();
    takeTranscript();
    // Still true, since the click was taken and its handler ran; ending the game does not turn it
    // into a refused click.
    ASSERT_TRUE(rt.click(id("main.Go")));
    EXPECT_TRUE(rt.terminated());
    EXPECT_EQ(takeLog(), std::vector<std::string>{"box 48 bye "});
    EXPECT_FALSE(rt.click(id("main.Back")));
    // The fuse was burning and would have ticked at 9000 and 18000.
    front.advance(rt, 20000);
    EXPECT_TRUE(takeLog().empty()) << "no tick after terminate";
    EXPECT_EQ(takeTranscript(), "msgbox 48 \"bye\" \"\"\nterminate\n");
}

TEST_F(RuntimeTest, HidingTheActiveWindowActivatesTheFrontmostRemaining) {
    rt.show(f("other"));
    rt.show(f("main"));
    rt.hide(f("main"));
    EXPECT_EQ(rt.activeForm(), f("other"));
    rt.show(f("main"));
    // Puts other in front so that main is behind when its picture is clicked.
    rt.activate(f("other"));
    EXPECT_EQ(rt.windows().front(), f("other"));
    ASSERT_TRUE(rt.click(id("main.Back")));  // a click activates its window first
    EXPECT_EQ(rt.activeForm(), f("main"));
    EXPECT_EQ(rt.windows().front(), f("main"));
    rt.unload(f("main"));
    EXPECT_EQ(rt.activeForm(), f("other"));
    rt.hide(f("other"));
    // With no visible window left there is no active form.
    EXPECT_EQ(rt.activeForm(), -1);
}

TEST_F(RuntimeTest, KeysGoToTheActiveWindowOnly) {
    rt.show(f("main"));
    rt.show(f("other"));
    takeLog();
    struct Case {
        const char* key;
        const char* expect;  // what the handler logs, "" for nothing
    };
    const std::vector<Case> withOtherActive = {{"Ctrl+Q", ""}, {"Alt+G", ""}, {"Alt+O", "click Ok"}};
    for (const Case& c : withOtherActive) {
        // Repeated each round, so a key that moved the windows could not change what the next one
        // meets.
        rt.activate(f("other"));
        // *c.expect is 0 for the empty string, so key() must return true just where a handler is
        // expected to run.
        EXPECT_EQ(rt.key(*parseKey(c.key)), *c.expect != 0) << c.key;
        const auto got = takeLog();
        EXPECT_EQ(got.empty() ? "" : got.back(), std::string(c.expect)) << c.key;
    }
    rt.activate(f("main"));
    const std::vector<Case> withMainActive = {
        {"Ctrl+Q", "click exit"}, {"Alt+G", "click Go"}, {"Alt+O", ""}, {"F1", ""}};
    for (const Case& c : withMainActive) {
        EXPECT_EQ(rt.key(*parseKey(c.key)), *c.expect != 0) << c.key;
        const auto got = takeLog();
        EXPECT_EQ(got.empty() ? "" : got.back(), std::string(c.expect)) << c.key;
    }
    // Alt with a menu's letter opens it; the item's letter then picks the item.
    EXPECT_TRUE(rt.key(*parseKey("Alt+F")));
    // openMenu() gives the number of the control within the active form, not a ControlId, and -1
    // when no menu is open.
    EXPECT_EQ(rt.openMenu(), id("main.file").control);
    EXPECT_TRUE(rt.key(*parseKey("X")));
    EXPECT_EQ(takeLog(), std::vector<std::string>{"click exit"});
    // Picking an item closes the menu, so a further letter would no longer reach it.
    EXPECT_EQ(rt.openMenu(), -1);
    // A disabled button's accelerator does nothing.
    rt.setEnabled(id("main.Go"), false);
    EXPECT_FALSE(rt.key(*parseKey("Alt+G")));
}

// The names of the controls of a tab order, or of the focus, for readable comparisons.
std::vector<std::string> names(const Runtime& rt, const std::vector<ControlId>& ids) {
    std::vector<std::string> out;
    out.reserve(ids.size());
    for (ControlId c : ids) out.push_back(rt.nameOf(c));
    return out;
}
// "none" stands for no focus, because nameOf() is asked only for a valid id.
std::string focusName(const Runtime& rt, int form) {
    const ControlId c = rt.focusOf(form);
    return c.valid() ? rt.nameOf(c) : "none";
}

// Observers learn of each move of the focus.
struct FocusMoves : Observer {
    std::vector<int> forms;
    void focusChanged(int form) override { forms.push_back(form); }
};

TEST_F(RuntimeTest, TabGoesRoundTheWindowInReadingOrderOverWhatCanTakeTheFocus) {
    rt.show(f("main"));
    takeLog();
    // Buttons, options and pictures that answer clicks, top to bottom and left to right by their place
    // in the window; "Under" answers no click.
    const std::vector<std::string> all = {"main.Back", "main.Inner", "main.OptA", "main.Deep",
                                          "main.OptB", "main.Go",    "main.OptC"};
    // Sorted by the top edge, then by the left, in window coordinates whatever the container.
    // Inner and OptA share top pixel 10, Deep and OptB share 30, so x decides; Go at 80 comes
    // before OptC at 82.
    EXPECT_EQ(names(rt, rt.tabOrder(f("main"))), all);
    EXPECT_EQ(focusName(rt, f("main")), "main.Back");
    std::vector<std::string> visited;
    for (std::size_t i = 0; i < all.size(); ++i) {
        EXPECT_TRUE(rt.key(*parseKey("Tab")));
        visited.push_back(focusName(rt, f("main")));
    }
    // The expected round starts at the second control, because the first already had the focus,
    // and ends back at the first.
    std::vector<std::string> round(all.begin() + 1, all.end());
    round.push_back(all.front());
    EXPECT_EQ(visited, round);
    EXPECT_TRUE(rt.key(*parseKey("Shift+Tab")));
    EXPECT_EQ(focusName(rt, f("main")), "main.OptC");
    // Hidden (with what it holds), disabled, or moved: the order is the window's as it is now.
    rt.setVisible(id("main.Inner"), false);
    rt.setEnabled(id("main.OptB"), false);
    rt.setLeft(id("main.Go"), 0);
    // Hiding Inner takes Deep along. Go moved to the left edge keeps its place, as its top edge is
    // still above that of OptC.
    EXPECT_EQ(names(rt, rt.tabOrder(f("main"))),
              (std::vector<std::string>{"main.Back", "main.OptA", "main.Go", "main.OptC"}));
    // The options' container disabled takes them all out.
    rt.setEnabled(id("main.Back"), false);
    // OptA is enabled itself but lies in Back. OptC stays, being placed directly on the form.
    EXPECT_EQ(names(rt, rt.tabOrder(f("main"))), (std::vector<std::string>{"main.Go", "main.OptC"}));
    EXPECT_TRUE(takeLog().empty()) << "Tab presses nothing";
}

TEST_F(RuntimeTest, TheFocusMovesOnWhenItsControlCanNoLongerTakeIt) {
    // A stone that a lid can cover, as a raised rock covers the stone it lifts.
    FormDef pit("pit", "Pit", 0, 0, 3000, 1500);
    // Defined first and therefore on top, like Inner over Under. Shown, it spans 0 to 1500 by 0 to
    // 900 twips and covers the whole stone, which spans 300 to 1200 by 150 to 750.
    pit.picture("Lid", "", 0, 0, 1500, 900, 100, 60, 8).hidden();
    pit.picture("Stone", "", 300, 150, 900, 600, 60, 40, 8);
    pit.button("West", "West", 0, 1200, 900, 255);
    pit.button("East", "East", 1500, 1200, 900, 255);
    pit.onClick("Stone", [] {});
    pit.onClick("Lid", [] {});
    rt.define(std::move(pit));
    struct Case {
        const char* focus;
        std::function<void(Runtime&)> change;
        const char* then;
    };
    // Without the lid the reading order is Stone, West, East. When a control drops out, the focus
    // goes to the next one after it, from the last round to the first, and skips those that cannot
    // take it.
    const std::vector<Case> cases = {
        {"pit.Stone", [](Runtime& r) { r.setVisible(r.find("pit.Stone"), false); }, "pit.West"},
        {"pit.West", [](Runtime& r) { r.setEnabled(r.find("pit.West"), false); }, "pit.East"},
        {"pit.East", [](Runtime& r) { r.setVisible(r.find("pit.East"), false); }, "pit.Stone"},  // round the window
        // Covered everywhere: the lid comes on top of the stone (and is before it in reading order).
        {"pit.Stone", [](Runtime& r) { r.setVisible(r.find("pit.Lid"), true); }, "pit.West"},
        {"pit.Stone", [](Runtime& r) { r.setLeft(r.find("pit.Stone"), 9000); }, "pit.West"},  // out of the window
        // Nothing else can take it: none.
        {"pit.West",
         [](Runtime& r) {
             // West goes last, so the focus has nowhere to go at the moment it leaves. In another
             // order it would first move to a neighbour and be reported more than once.
             r.setEnabled(r.find("pit.East"), false);
             r.setVisible(r.find("pit.Stone"), false);
             r.setVisible(r.find("pit.West"), false);
         },
         "none"},
        // A hidden window keeps its rules: the focus moves there too.
        {"pit.Stone",
         [](Runtime& r) {
             r.hide(r.findForm("pit"));
             r.setVisible(r.find("pit.Stone"), false);
         },
         "pit.West"},
    };
    FocusMoves moves;
    rt.addObserver(moves);
    for (const Case& c : cases) {
        // Unloading brings back the design state, so the hidden and disabled controls of one case
        // do not affect the next.
        rt.unload(f("pit"));
        rt.show(f("pit"));
        ASSERT_TRUE(rt.setFocus(id(c.focus))) << c.focus;
        // setFocus() may have reported a move of its own; only those caused by the change are to
        // be counted.
        moves.forms.clear();
        c.change(rt);
        EXPECT_EQ(focusName(rt, f("pit")), c.then) << c.focus << " -> " << c.then;
        EXPECT_EQ(moves.forms, std::vector<int>{f("pit")}) << "told once: " << c.then;
    }
    // rt outlives this local observer, so it has to be taken out before the function ends.
    rt.removeObserver(moves);
    // Space goes to the control with the focus, never to one it left.
    rt.unload(f("pit"));
    rt.show(f("pit"));
    ASSERT_TRUE(rt.setFocus(id("pit.Stone")));
    rt.setVisible(id("pit.Lid"), true);
    // A refused setFocus() leaves the focus where it had moved when the lid came down.
    EXPECT_FALSE(rt.setFocus(id("pit.Stone"))) << "covered everywhere";
    EXPECT_EQ(focusName(rt, f("pit")), "pit.West");
    takeLog();
    EXPECT_FALSE(rt.key(*parseKey("Enter"))) << "Enter on a button";
}

TEST_F(RuntimeTest, AHandlerSlidingACoverOverTheFocusMovesItOnceWhenItEnds) {
    FormDef pit("pit", "Pit", 0, 0, 3000, 1500);
    // Starts past the right edge of the 3000 twips wide window and, once over the stone, ends at
    // 1500, well left of the lever.
    pit.picture("Lid", "", 4500, 0, 1500, 900, 100, 60, 8);  // off the window, to the right
    pit.picture("Stone", "", 300, 150, 900, 600, 60, 40, 8);
    pit.picture("Lever", "", 2400, 150, 300, 300, 20, 20, 8);
    pit.button("West", "West", 0, 1200, 900, 255);
    pit.onClick("Stone", [] {});
    FocusMoves moves;
    std::vector<std::string> during;
    pit.onClick("Lever", [&] {
        // 31 writes, from 4500 down to 0 in steps of 150. On its way the lid also passes over the
        // lever, which is free again at the end.
        for (int x = 4500; x >= 0; x -= 150) rt.setLeft(rt.find("pit.Lid"), x);  // slides over the stone
        // Noted inside the handler: the stone is covered by now, yet still has the focus and no
        // move was reported. Settling at each step could send the focus to a control that is
        // covered only in passing.
        during.push_back(focusName(rt, rt.findForm("pit")) + " " + std::to_string(moves.forms.size()));
    });
    rt.define(std::move(pit));
    rt.show(f("pit"));
    ASSERT_TRUE(rt.setFocus(id("pit.Stone")));
    rt.addObserver(moves);
    ASSERT_TRUE(rt.clickWhereTopmost(id("pit.Lever")));
    rt.removeObserver(moves);
    EXPECT_EQ(during, std::vector<std::string>{"pit.Stone 0"}) << "settled when the handler ends";
    // A clicked picture does not take the focus, so it got here by the settling: the lever has the
    // same top edge as the stone and lies to its right, ahead of West.
    EXPECT_EQ(focusName(rt, f("pit")), "pit.Lever");  // the next in reading order
    EXPECT_EQ(moves.forms, std::vector<int>{f("pit")});
    // Outside a handler a move settles at once.
    rt.setLeft(id("pit.Lid"), 4500);
    ASSERT_TRUE(rt.setFocus(id("pit.Stone")));
    rt.setLeft(id("pit.Lid"), 0);
    EXPECT_EQ(focusName(rt, f("pit")), "pit.Lever");
}

TEST_F(RuntimeTest, AShownWindowFocusesItsFirstControlAndOneThatComesBackKeepsIt) {
    rt.show(f("main"));
    // Two steps from Back: Inner, then OptA.
    rt.key(*parseKey("Tab"));
    rt.key(*parseKey("Tab"));
    EXPECT_EQ(focusName(rt, f("main")), "main.OptA");
    rt.show(f("other"));
    EXPECT_EQ(focusName(rt, f("other")), "other.Ok");
    rt.activate(f("main"));  // back by its frame, F6 or Shift+F6: where it was
    EXPECT_EQ(focusName(rt, f("main")), "main.OptA");
    // Swaps the two front windows. With two windows open, F6 brings back the same one from the
    // back.
    EXPECT_TRUE(rt.key(*parseKey("Shift+F6")));
    EXPECT_EQ(rt.activeForm(), f("other"));
    EXPECT_TRUE(rt.key(*parseKey("F6")));
    EXPECT_EQ(rt.activeForm(), f("main"));
    EXPECT_EQ(focusName(rt, f("main")), "main.OptA");
    rt.show(f("main"));  // shown again by the game: its first control
    EXPECT_EQ(focusName(rt, f("main")), "main.Back");
    rt.unload(f("main"));
    EXPECT_EQ(focusName(rt, f("main")), "none");
    EXPECT_FALSE(rt.key(*parseKey("F6"))) << "one window";
    // A window with nothing to take the focus has none, and Tab does nothing there.
    rt.show(f("main"));
    // One call takes out everything inside Back as well; with Go disabled and OptC hidden, no
    // candidate is left in the window.
    rt.setEnabled(id("main.Back"), false);
    rt.setEnabled(id("main.Go"), false);
    rt.setVisible(id("main.OptC"), false);
    rt.show(f("main"));
    EXPECT_EQ(focusName(rt, f("main")), "none");
    EXPECT_FALSE(rt.key(*parseKey("Tab")));
    EXPECT_FALSE(rt.key(*parseKey("Space")));
    // A pressed button or option button takes the focus; a clicked picture does not.
    rt.setEnabled(id("main.Go"), true);
    ASSERT_TRUE(rt.click(id("main.Go")));
    EXPECT_EQ(focusName(rt, f("main")), "main.Go");
    rt.setEnabled(id("main.Back"), true);
    // Back is partly covered by its children, so this clicks at a point where it is on top itself.
    // The focus stays on Go, unlike after the button press above.
    ASSERT_TRUE(rt.clickWhereTopmost(id("main.Back")));
    EXPECT_EQ(focusName(rt, f("main")), "main.Go");
    EXPECT_FALSE(rt.setFocus(id("main.Under"))) << "it answers no click";
}

TEST_F(RuntimeTest, SpaceAndEnterPressTheControlWithTheFocusAsTheWindowsDo) {
    rt.show(f("main"));
    takeLog();
    struct Case {
        const char* focus;
        const char* key;
        const char* expect;  // what the handler logs, "" for nothing
    };
    const std::vector<Case> cases = {
        {"main.Go", "Space", "click Go"},     {"main.Go", "Enter", ""},  // a button: Space only
        {"main.OptB", "Space", "click OptB"}, {"main.OptB", "Enter", ""},     {"main.Back", "Space", "click Back"},
        {"main.Back", "Enter", "click Back"},  // a picture: both
        {"main.Deep", "Enter", "click Deep"}, {"main.Go", "Shift+Space", ""}, {"main.Go", "Ctrl+Enter", ""},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(rt.setFocus(id(c.focus))) << c.focus;
        EXPECT_EQ(rt.key(*parseKey(c.key)), *c.expect != 0) << c.focus << " " << c.key;
        const auto got = takeLog();
        // Covers the keys that do nothing too: the log must then be empty, not merely lack the
        // expected entry.
        EXPECT_EQ(got.empty() ? "" : got.back(), std::string(c.expect)) << c.focus << " " << c.key;
    }
    // Space on an option button selects it as a click would, besides running its handler.
    EXPECT_TRUE(rt.value(id("main.OptB")));
    // The key reaches the active window's focus only.
    rt.show(f("other"));
    // Each window keeps its own focus, so it can be set in one that is behind. Space still goes to
    // the active window, where Ok has the focus.
    rt.setFocus(id("main.Go"));
    EXPECT_TRUE(rt.key(*parseKey("Space")));
    EXPECT_EQ(takeLog(), std::vector<std::string>{"click Ok"});
}

TEST_F(RuntimeTest, AHeldKeyPressesOnceItsRepeatsDoNothing) {
    rt.show(f("main"));
    rt.show(f("other"));
    // With two windows open and main in front, each of the four keys would have an effect if it
    // were not a repeat, F6 included.
    rt.activate(f("main"));
    takeLog();
    for (const char* name : {"Tab", "Space", "Alt+G", "F6"}) {
        Key held = *parseKey(name);
        // The flag is set by hand, since parseKey() is given only the key's name. key() must
        // return false and change nothing.
        held.repeat = true;
        const ControlId focus = rt.focusOf(f("main"));
        EXPECT_FALSE(rt.key(held)) << name;
        EXPECT_EQ(rt.focusOf(f("main")), focus) << name;
        EXPECT_EQ(rt.activeForm(), f("main")) << name;
    }
    EXPECT_EQ(takeLog(), std::vector<std::string>{});
    EXPECT_TRUE(rt.key(*parseKey("Alt+G")));  // the same key pressed again
    EXPECT_EQ(takeLog(), std::vector<std::string>{"click Go"});
}

TEST_F(RuntimeTest, AMenuOpenedByThePointerTakesItsItemsLettersAsOneOpenedByAlt) {
    rt.show(f("main"));
    takeLog();
    EXPECT_EQ(rt.menuItemFor(id("main.file"), 'X'), id("main.exit").control);
    // The item's shortcut is Ctrl+Q, but inside an open menu only the letter marked in the caption
    // counts, the X of "E&xit".
    EXPECT_EQ(rt.menuItemFor(id("main.file"), 'Q'), -1);
    EXPECT_FALSE(rt.openMenuOf(id("main.Go"))) << "not a menu";
    ASSERT_TRUE(rt.openMenuOf(id("main.file")));
    EXPECT_EQ(rt.openMenu(), id("main.file").control);
    EXPECT_TRUE(rt.key(*parseKey("X")));
    EXPECT_EQ(takeLog(), std::vector<std::string>{"click exit"});
    rt.setEnabled(id("main.exit"), false);
    EXPECT_EQ(rt.menuItemFor(id("main.file"), 'X'), -1) << "a disabled item";
    rt.show(f("other"));
    // The active window has changed to other, and a menu opens only in the active one.
    EXPECT_FALSE(rt.openMenuOf(id("main.file"))) << "a menu of a window behind";
}

TEST_F(RuntimeTest, ADoubledAmpersandIsALiteralAndNoAccelerator) {
    // The caption is read from the left in pairs: "&&" is one literal ampersand, and a single one
    // marks the letter after it. In "&&&Go" the first two make the literal and the third marks G.
    // One at the very end marks nothing.
    const std::vector<std::pair<const char*, char>> captions = {
        {"E&xit", 'X'}, {"&&Salt", 0}, {"Salt && &Pepper", 'P'}, {"&&&Go", 'G'}, {"End&", 0}, {"&&", 0}, {"", 0}};
    for (const auto& [caption, letter] : captions) EXPECT_EQ(accelerator(caption), letter) << caption;

    FormDef amp("amp", "Amp", 0, 0, 1500, 1500);
    amp.button("Both", "&&Salt && &Pepper", 0, 0, 1500, 300);
    amp.onClick("Both", [this] { log.emplace_back("click Both"); });
    rt.define(std::move(amp));
    rt.show(f("amp"));
    takeLog();
    EXPECT_FALSE(rt.key(*parseKey("Alt+S"))) << "the letter after a literal ampersand";
    // The only single ampersand stands before Pepper, behind two literal ones, so P is the letter.
    EXPECT_TRUE(rt.key(*parseKey("Alt+P")));
    EXPECT_EQ(takeLog(), std::vector<std::string>{"click Both"});
}

TEST_F(RuntimeTest, AHandlerMovingAVisibleControlPresentsAFramePerPixel) {
    rt.show(f("main"));
    // Moves Under from 150 to 300 twips in 150 writes of one twip each, as a walk in the game
    // does.
    onGo = [this] {
        const ControlId under = id("main.Under");
        while (rt.left(under) != 150 + 150) rt.setLeft(under, rt.left(under) + 1);
    };
    ASSERT_TRUE(rt.click(id("main.Go")));
    // 150 twips are 10 pixels, so just ten of the writes show a new picture; the ones between
    // change only the stored twips.
    EXPECT_EQ(front.frames, 10);
    rt.setVisible(id("main.Back"), false);
    rt.setLeft(id("main.Under"), 0);  // outside a handler, or hidden: nothing to pace
    EXPECT_EQ(front.frames, 10);
}

TEST_F(RuntimeTest, AKeyDroppedWhileFramesShowIsToldToWaitOnceAWalk) {
    rt.show(f("main"));
    std::vector<std::string> heard;
    front.onFrame = [&] {
        // The first key dropped in a handler gets the words, and the later ones get an empty text,
        // whether they come in the same frame or the next.
        for (int i = 0; i < 2; ++i) heard.emplace_back(rt.keyDropped());  // two keys a frame
    };
    onGo = [this] {
        const ControlId under = id("main.Under");
        // 15 twips are one pixel, so these three moves present three frames.
        for (int i = 0; i < 3; ++i) rt.setLeft(under, rt.left(under) + 15);
        rt.messageBox({0, "Box", "Wait"});
    };
    front.onBox = [&] { heard.emplace_back("box:" + std::string(rt.keyDropped())); };  // no frames: no words
    ASSERT_TRUE(rt.click(id("main.Go")));
    ASSERT_TRUE(rt.click(id("main.Go")));  // the next walk tells it again
    // Three frames with two keys each make six entries, of which only the first has words; the
    // seventh comes from the box, where no frames are running.
    const std::vector<std::string> once{"Please wait.", "", "", "", "", "", "box:"};
    // The second click must give the same seven entries again, so the mark that the player was
    // told is cleared between handlers.
    std::vector<std::string> twice = once;
    twice.insert(twice.end(), once.begin(), once.end());
    EXPECT_EQ(heard, twice);
    EXPECT_EQ(rt.keyDropped(), "");  // outside a handler
}

TEST_F(RuntimeTest, FrameCloseClicksTheFormsCloseControlOrHides) {
    rt.show(f("other"));
    rt.show(f("main"));
    takeLog();
    // Closing by the frame goes through closeControl and so runs the handler of Go, as a click on
    // the button would. The form is not hidden by the frame itself.
    EXPECT_TRUE(rt.closeByFrame(f("main")));
    EXPECT_EQ(takeLog(), std::vector<std::string>{"click Go"});
    // This form names no close control, so it is just hidden and keeps its controls.
    EXPECT_TRUE(rt.closeByFrame(f("other")));
    EXPECT_FALSE(rt.isVisible(f("other")));
    EXPECT_TRUE(rt.isLoaded(f("other")));
}

TEST(KeysTest, ParsesKeyNames) {
    // Input may be in any letter case and with the modifiers in any order; text() gives one
    // spelling, with Ctrl before Alt.
    const std::vector<std::pair<const char*, const char*>> good = {
        {"Ctrl+Q", "Ctrl+Q"}, {"ctrl+q", "Ctrl+Q"},       {"F1", "F1"},   {"Alt+s", "Alt+S"},
        {"enter", "Enter"},   {"Shift+Tab", "Shift+Tab"}, {"F12", "F12"}, {"Alt+Ctrl+X", "Ctrl+Alt+X"}};
    for (const auto& [in, canon] : good) {
        auto k = parseKey(in);
        ASSERT_TRUE(k) << in;
        EXPECT_EQ(k->text(), canon);
    }
    // Refused are a modifier without a key, an unknown or repeated modifier, more than one letter,
    // function keys outside F1 to F12 and a number with a leading zero.
    for (const char* bad : {"", "Ctrl+", "Hyper+Q", "F0", "F13", "Ctrl+Ctrl+Q", "QQ", "+", "F01"})
        EXPECT_FALSE(parseKey(bad)) << bad;
}

TEST(StackingTest, RaisesTheFewestWindowsThatBringTheScreenIntoTheModelsOrder) {
    using V = std::vector<int>;
    struct Case {
        V stacked, want, raise;
    };
    // What is raised is the shortest front part of the wanted order that leaves the rest already
    // in order on the screen. From 1, 2, 3 to 2, 3, 1 that part is 2, 3, since 1 alone is in
    // order; window 4, not yet on the screen, must be raised together with those in front of it.
    for (const auto& [stacked, want, raise] : std::vector<Case>{
             {{1, 2, 3}, {1, 2, 3}, {}},            // in order already
             {{1, 2, 3}, {3, 1, 2}, {3}},           // one from the back to the front
             {{1, 2, 3}, {2, 3, 1}, {2, 3}},        // the front one to the back: the others over it
             {{1, 2, 3}, {4, 1, 2, 3}, {4}},        // a new window in front
             {{1, 2, 3}, {1, 2, 4, 3}, {1, 2, 4}},  // a new window further back: raised with those over it
             {{1, 9, 2}, {2, 1}, {2}},              // a window gone does not count
             {{}, {1, 2}, {1, 2}},                  // nothing known of the screen: all
             {{1, 2}, {}, {}},                      // nothing shown
         })
        EXPECT_EQ(windowsToRaise(stacked, want), raise)
            << ::testing::PrintToString(stacked) << " to " << ::testing::PrintToString(want);
}

TEST(GeometryTest, RegionSubtractKeepsWhatIsUncovered) {
    Region r(Rect{0, 0, 10, 10});
    // Cuts a hole of 36 from the middle of 100, leaving a frame that a single rectangle cannot
    // describe.
    r.subtract({2, 2, 6, 6});
    long area = 0;
    // Adding up gives 64 only if the pieces do not overlap, so this checks that as well as the
    // hole.
    for (const Rect& x : r.rects()) area += x.area();
    EXPECT_EQ(area, 100 - 36);
    // Covers the pieces and the hole alike; taking away what is already gone must leave no empty
    // remains.
    r.subtract({0, 0, 10, 10});
    EXPECT_TRUE(r.empty());
}

}  // namespace
}  // namespace drommelby
