// SPDX-License-Identifier: GPL-3.0-or-later
// The title window: Start, Story and Exit.
#include <gtest/gtest.h>

#include "Harness.h"
#include "app/ScriptPrint.h"

namespace drommelby::test {
namespace {

// The game is put together by hand so that the transcript is attached before start() and catches
// the very first load and show.
TEST(TitleTest, TheProgramStartsWithTheTitleWindowAlone) {
    HeadlessFront front;
    Game game(front, world());
    std::ostringstream out;
    Transcript t(game.runtime(), out, game.lineId());
    game.runtime().addObserver(t);
    game.start();
    EXPECT_EQ(out.str(), "load title\nshow title\n");
    EXPECT_EQ(printWindows(game.runtime()), "= windows title");
    EXPECT_EQ(game.state, GameState{});
    const auto& d = game.runtime().form(game.formIndex("title"));
    EXPECT_EQ(d.caption, "Drommelby II");
    EXPECT_EQ((std::vector<int>{d.left, d.top, d.width, d.height}), (std::vector<int>{1740, 2070, 6435, 3195}));
    // t is declared after game and so is destroyed first. Removing it here keeps the runtime from
    // being left with an observer that no longer exists.
    game.runtime().removeObserver(t);
}

// The title goes last, after both new windows are up, and Form1 is shown after info, which makes
// it the active window in front.
TEST(TitleTest, StartSetsTheElevatorShowsInfoThenForm1AndDiscardsTheTitle) {
    Harness h;
    EXPECT_EQ(h.effects("click title.Command1"), "load info\nshow info\nload Form1\nshow Form1\nunload title\n");
    // Whole states are compared, so a change to any field other than elevator fails the test as
    // well.
    GameState expected;
    expected.elevator = 1;
    EXPECT_EQ(h.game.state, expected);
    EXPECT_EQ(h.line(), "");
    EXPECT_EQ(h.run("print windows"), "> print windows\n= windows Form1 info\n");
    EXPECT_EQ(h.effects("print Form1"), "= Form1 loaded visible active\n");
    // The title window is unloaded, not hidden, so a further click on it is reported as ignored.
    EXPECT_EQ(h.effects("click title.Command1"), "ignored click title.Command1\n");
}

TEST(TitleTest, StoryTellsTheStoryAndChangesNothing) {
    Harness h;
    const std::string box = std::string("msgbox 64 \"Story\" ") + quoteText(text::kStory) + "\n";
    // Repeating the click shows that the box comes up the same way every time.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(h.effects("click title.Command2"), box);
    EXPECT_EQ(h.effects("key Alt+T"), box);
    EXPECT_EQ(h.effects("print windows"), "= windows title\n");
    EXPECT_EQ(h.game.state, GameState{});
}

TEST(TitleTest, ExitAsksAndTheQuestionIsModeless) {
    Harness h;
    EXPECT_EQ(h.effects("key Alt+X"), "load quit\nshow quit\n");
    // The title window still answers while the question stands.
    EXPECT_EQ(h.effects("click title.Command1"), "load info\nshow info\nload Form1\nshow Form1\nunload title\n");
    EXPECT_TRUE(h.shown("quit"));
}

// Only Alt+S is pressed here; Alt+T and Alt+X are covered by the Story and Exit tests above.
TEST(TitleTest, AcceleratorsAreAltSTX) {
    Harness h;
    EXPECT_EQ(h.effects("key Alt+S"), "load info\nshow info\nload Form1\nshow Form1\nunload title\n");
}

}  // namespace
}  // namespace drommelby::test
