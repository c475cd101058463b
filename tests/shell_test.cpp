// SPDX-License-Identifier: GPL-3.0-or-later
// The Information window, the Inventory window, the fuse, the death window
// and the quit confirmation, played as a player would.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>

#include "Harness.h"

namespace drommelby::test {
namespace {

// A started game with the Inventory window open.
class ShellTest : public ::testing::Test {
protected:
    // Each test starts from here: Start loads and shows info and Form1, and Command7 on info then
    // opens inven. The order matters, since info does not exist until Start is clicked. Because
    // inven is loaded by now, later tests expect "show inven" without a load line.
    ShellTest() { h.run("click title.Command1\nclick info.Command7\n"); }

    // GoogleTest builds a new fixture for each test, so no state, carried item or running timer
    // passes from one test to the next.
    Harness h;
};

// Four verb buttons are tried from five starting lines, twenty checks in all. Some starting lines
// already hold the verb about to be clicked, such as Look before Look, and the write is still
// expected in the transcript.
TEST_F(ShellTest, LookAndHandReplaceWhateverTheLineHolds) {
    h.give("Label2");
    for (const char* before : {"click inven.Command1\nclick inven.Label2",  // an item verb
                               "click info.Command1\nclick inven.Label2",   // a message
                               "click info.Command1", "click info.Command6", "click inven.Command2"}) {
        // The starting line is set up again before each button, because the click just tested has
        // overwritten it.
        h.run(before);
        EXPECT_EQ(h.effects("click info.Command1"), "line \"Look\"\n") << before;
        h.run(before);
        EXPECT_EQ(h.effects("click info.Command6"), "line \"Hand\"\n") << before;
        h.run(before);
        EXPECT_EQ(h.effects("click inven.Command2"), "line \"Look\"\n") << before;
        h.run(before);
        EXPECT_EQ(h.effects("click inven.Command1"), "line \"Choose\"\n") << before;
    }
}

// Hiding keeps the window loaded. That is why the second opening gives only a show line, and why
// an item given while the window was hidden is still there afterwards.
TEST_F(ShellTest, InventoryOpensOnceAndClosesByHiding) {
    EXPECT_EQ(h.effects("click info.Command7"), "show inven\n");
    EXPECT_EQ(h.effects("click inven.Command3"), "hide inven\n");
    h.give("Label6");
    EXPECT_EQ(h.effects("click info.Command7"), "show inven\n");
    EXPECT_TRUE(h.carried("Label6")) << "the items survive hiding";
    // The button's click brought info to the front first.
    EXPECT_EQ(h.run("print windows"), "> print windows\n= windows inven info Form1\n");
}

TEST_F(ShellTest, EveryItemLabelAnswersLookAndChoose) {
    // What the player reads on each item, and what Look and Choose write: in the
    // window's two columns, from the top; the letter from the mailbox ("Envelope")
    // has no description and is tested on its own.
    struct Item {
        const char* caption;
        const char* look;
        const char* verb;
    };
    // Caption and verb are separate columns because they can differ: the paper's label reads
    // "Paper from Office", but choosing it writes "Paper from office". The comparisons are exact,
    // down to case and double spaces.
    const std::vector<Item> items = {
        {"Twig", "It is a small twig.", "Twig"},
        {"Stamp", "It is an unused stamp.", "Stamp"},
        {"Dynamite", "It is a stick of dynamite.", "Dynamite"},
        {"Jack", "It is car jack.", "Jack"},
        {"Trowel", "It is a trowel.", "Trowel"},
        {"Matches", "It is a box of matches.", "Matches"},
        {"Paper from Office",
         "It seems to be plans to bomb the United Nations!  Oh my!  This has to be stopped!  You must send this to the "
         "president right away!",
         "Paper from office"},
        {"Envelope from drawer in office", "It is the envelope you got from the desk.",
         "Envelope from drawer in office"},
        {"Pen", "It is a pen.", "Pen"},
    };
    // The item label showing a caption, found as the player finds it: by what it reads.
    auto labelReading = [&](const std::string& caption) -> std::string {
        const int inven = h.rt().findForm("inven");
        const auto& controls = h.rt().form(inven).controls;
        for (std::size_t c = 0; c < controls.size(); ++c)
            if (controls[c].kind == Kind::Label && h.rt().caption({inven, static_cast<int>(c)}) == caption)
                return controls[c].name;
        // ADD_FAILURE marks the test as failed but does not stop it, so a label name must still be
        // returned for the loop to go on with the other items.
        ADD_FAILURE() << "no item reads " << caption;
        return "Label1";
    };
    for (const Item& it : items) {
        const std::string label = labelReading(it.caption);
        h.give(label);
        // A verb button is clicked before every item click, because the item's own answer replaces
        // the verb in the line. For the twig the line goes from "Look" to "It is a small twig.",
        // then "Choose" to "Twig", then "Hand", which the last click leaves as it is.
        h.run("click info.Command1");
        EXPECT_EQ(h.effects("click inven." + label), "line " + quoteText(it.look) + "\n") << it.caption;
        h.run("click inven.Command1");
        EXPECT_EQ(h.effects("click inven." + label), "line " + quoteText(it.verb) + "\n") << it.caption;
        h.run("click info.Command6");
        EXPECT_EQ(h.effects("click inven." + label), "") << "Hand on an item does nothing: " << it.caption;
    }
    // No item was clicked while another item's name stood in the line, so the parts of the letter
    // were never used on each other, although all of them are carried by now.
    EXPECT_EQ(h.game.state.letterready, 0);
}

// This label opens a window instead of writing a description. Look therefore stays in the line,
// and the next click, on the picture in envel, is still answered as a Look.
TEST_F(ShellTest, LookOnTheMailboxLetterOpensItAndKeepsLook) {
    h.give("Label1");
    h.run("click inven.Command2");
    EXPECT_EQ(h.effects("click inven.Label1"), "load envel\nshow envel\n");
    EXPECT_EQ(h.line(), "Look");
    EXPECT_EQ(h.effects("click envel.Picture1"), "line \"It is the envelope you got out of the mailbox.\"\n");
    h.choose("Label1");
    EXPECT_EQ(h.line(), "Envelope");
    EXPECT_EQ(h.effects("click envel.Picture2"), "") << "no handler answers Envelope";
    EXPECT_EQ(h.effects("click inven.Label1"), "");
}

// The line names the item in use and the click names its target, so the same pair in the other
// order is a different action. A pair without an answer leaves the line as it was, here
// "Dynamite".
TEST_F(ShellTest, OnlyMatchesOnTheDynamiteLightIt) {
    h.give("Label4");
    h.give("Label7");
    h.choose("Label4");
    EXPECT_EQ(h.effects("click inven.Label7"), "") << "Dynamite on the matches does nothing";
    EXPECT_EQ(h.line(), "Dynamite");
    h.choose("Label7");
    EXPECT_EQ(h.effects("click inven.Label4"),
              "line \"You light the wick on the dynamite.  It starts to burn.\"\ntimer info.Timer1 on\n");
    EXPECT_TRUE(h.carried("Label4"));
}

TEST_F(ShellTest, TheOfficeEnvelopeComesTogetherInAnyOrder) {
    std::array<const char*, 3> parts = {"Label8", "Label10", "Label11"};
    // next_permutation returns false once it has passed the last order, so it has to start from
    // the sorted one to reach all 3 x 2 x 1 = 6. Starting anywhere else would skip the earlier
    // orders.
    std::sort(parts.begin(), parts.end());
    int orders = 0;
    do {
        // Each order needs a game with nothing joined yet, so the fixture's h is left alone and
        // its two opening clicks are repeated on a new Harness.
        Harness fresh;
        fresh.run("click title.Command1\nclick info.Command7");
        for (const char* l : {"Label8", "Label9", "Label10", "Label11"})
            fresh.rt().setVisible(fresh.rt().find("inven", l), true);
        // Label9 is the envelope and the target every time. The flag is read before the first,
        // second and third part, so it must still be 0 with any two parts in place and turn 1 only
        // after the third.
        for (std::size_t i = 0; i < parts.size(); ++i) {
            EXPECT_EQ(fresh.game.state.letterready, 0) << "before part " << i;
            fresh.run(std::string("click inven.Command1\nclick inven.") + parts[i] + "\nclick inven.Label9");
        }
        const GameState& s = fresh.game.state;
        EXPECT_EQ(s.letterready, 1);
        EXPECT_EQ((std::array<int, 3>{s.paperin, s.addressed, s.stamped}), (std::array<int, 3>{1, 1, 1}));
        EXPECT_FALSE(fresh.visible("inven.Label8")) << "the paper is in the envelope";
        EXPECT_FALSE(fresh.visible("inven.Label11")) << "the stamp is on it";
        EXPECT_TRUE(fresh.visible("inven.Label10")) << "the pen stays";
        ++orders;
    } while (std::next_permutation(parts.begin(), parts.end()));
    EXPECT_EQ(orders, 6);
}

// The paper and the stamp are used up, which shows as their labels turning invisible. The pen is
// not, so its message comes without a "seen" line.
TEST_F(ShellTest, EachContributionWritesItsMessage) {
    for (const char* l : {"Label8", "Label9", "Label10", "Label11"}) h.give(l);
    h.choose("Label8");
    EXPECT_EQ(h.effects("click inven.Label9"),
              "line \"You put the paper in the envelope and seal it.\"\nseen inven.Label8 visible=0\n");
    // Addressing twice gives the same message both times and does not count as a second part: with
    // the stamp still missing, letterready stays 0.
    for (int i = 0; i < 2; ++i) {
        h.choose("Label10");
        EXPECT_EQ(h.effects("click inven.Label9"),
                  "line \"You write the address of the president on the envelope.\"\n");
    }
    EXPECT_EQ(h.game.state.letterready, 0);
    h.choose("Label11");
    EXPECT_EQ(h.effects("click inven.Label9"),
              "line \"You put the stamp onto the envelope.\"\nseen inven.Label11 visible=0\n");
    EXPECT_EQ(h.game.state.letterready, 1);
    // Look on the finished letter still gives the description the envelope had before anything was
    // added.
    h.run("click inven.Command2");
    EXPECT_EQ(h.effects("click inven.Label9"), "line \"It is the envelope you got from the desk.\"\n");
}

// The waits are in milliseconds and add up: 8999 brings nothing, and one more makes the 9000 at
// which the timer ticks. The handler switches the timer off itself, so the following 60000, long
// enough for six more ticks, stays silent.
TEST_F(ShellTest, TheFuseTicksOnceAfterNineSeconds) {
    h.give("Label4");
    h.give("Label7");
    h.choose("Label7");
    h.run("click inven.Label4");
    EXPECT_EQ(h.effects("wait 8999"), "");
    EXPECT_EQ(h.effects("wait 1"),
              "tick info.Timer1\n"
              "line \"The dynamite blows up in your hand!  (Stupid)\"\n"
              "timer info.Timer1 off\n"
              "load died\nshow died\n");
    EXPECT_TRUE(h.carried("Label4")) << "the dynamite is still carried";
    EXPECT_EQ(h.effects("wait 60000"), "") << "one tick per lighting";
}

TEST_F(ShellTest, TheTickBlowsTheDoorWhenTheDynamiteIsInIt) {
    // The state and the timer are set directly, without playing up to the door. With dynamitein at
    // 1 the tick takes the door branch, and no died window appears.
    h.game.state.dynamitein = 1;
    h.rt().setEnabled(h.rt().find("info.Timer1"), true);
    // Form11 has not been loaded yet, so the tick loads it in order to change its controls, but
    // there is no show line for it.
    EXPECT_EQ(h.effects("wait 9000"),
              "tick info.Timer1\n"
              "load Form11\n"
              "line \"The door blows up!\"\n"
              "timer info.Timer1 off\n"
              "seen Form11.Command2 enabled=1\n"
              "seen Form11.Picture4 visible=1\n");
    EXPECT_TRUE(h.rt().peek(h.rt().find("Form11.Picture4"))->visible);
    EXPECT_TRUE(h.rt().peek(h.rt().find("Form11.Command2"))->enabled);
    EXPECT_FALSE(h.shown("Form11")) << "the change waits for the player's return";
}

TEST_F(ShellTest, LightingAgainWhileItBurnsKeepsTheCountdown) {
    h.give("Label4");
    h.give("Label7");
    h.choose("Label7");
    h.run("click inven.Label4\nwait 5000");
    h.choose("Label7");
    h.run("click inven.Label4");
    // 5000 + 3999 is 8999 since the first lighting, and the next millisecond completes the 9000.
    // Had the second lighting restarted the timer, the tick would come only at 14000.
    EXPECT_EQ(h.effects("wait 3999"), "");
    EXPECT_NE(h.effects("wait 1").find("tick info.Timer1"), std::string::npos);
}

TEST_F(ShellTest, TryAgainGoesOnWithNothingReset) {
    h.give("Label4");
    h.give("Label7");
    h.give("Label2");
    h.game.state.gottwig = 1;
    h.choose("Label7");
    h.run("click inven.Label4\nwait 9000");
    // This is a copy, not a reference, so it can be compared with the live state after the click.
    // The twig and gottwig are there to show that progress unrelated to the dynamite survives too.
    const GameState before = h.game.state;
    // The tick has already stopped the timer, yet Try again turns it off once more and the
    // transcript reports it. That second switch matters when the fuse has been lit again in the
    // meantime.
    EXPECT_EQ(h.effects("click died.Command1"), "line \"\"\ntimer info.Timer1 off\nhide died\n");
    EXPECT_EQ(h.game.state, before);
    for (const char* l : {"Label2", "Label4", "Label7"}) EXPECT_TRUE(h.carried(l)) << l;
    // Lit again while the window still stands: Try again puts the fuse out.
    h.choose("Label7");
    h.run("click inven.Label4\nwait 9000");
    h.choose("Label7");
    h.run("click inven.Label4\nclick died.Command1");
    // 20000 is more than two full fuse lengths, so a timer left running would have shown the death
    // window again.
    EXPECT_EQ(h.effects("wait 20000"), "");
    EXPECT_FALSE(h.shown("died"));
}

TEST_F(ShellTest, ThereIsOneDeathWindowAndOneQuitWindow) {
    h.give("Label4");
    h.give("Label7");
    for (int i = 0; i < 2; ++i) {
        h.choose("Label7");
        h.run("click inven.Label4");
        const std::string t = h.effects("wait 9000");
        EXPECT_NE(t.find("show died"), std::string::npos);
        // The died window is not closed between the rounds. The second death must therefore show
        // the window that is already loaded.
        EXPECT_EQ(t.find("load died") != std::string::npos, i == 0) << "loaded on the first death only";
    }
    EXPECT_EQ(h.effects("click Form1.Command8"), "load quit\nshow quit\n");
    EXPECT_EQ(h.effects("click Form1.Command8"), "show quit\n");
    // Ctrl+Q belongs to the menu of info, so it works only after info is made active again.
    EXPECT_EQ(h.effects("key Ctrl+Q"), "") << "the quit window is active, not info";
    h.run("activate info");
    EXPECT_EQ(h.effects("key Ctrl+Q"), "show quit\n");
}

TEST_F(ShellTest, QuitConfirmationCancelsOrEndsTheProgram) {
    h.run("click info.Command1\nclick info.menuquit");
    EXPECT_TRUE(h.shown("quit"));
    // Cancelling only hides the window and leaves the line untouched, so the player can go on with
    // the verb chosen before.
    EXPECT_EQ(h.effects("click quit.Command3"), "hide quit\n");
    EXPECT_EQ(h.line(), "Look") << "the verb is still in force";
    h.run("click Form1.Command8");
    EXPECT_EQ(h.effects("click quit.Command1"), "terminate\n");
    EXPECT_TRUE(h.rt().terminated());
}

// The quit window does not stop the clock: the fuse lit before it opened still ticks at 9000. Exit
// on the death window then terminates without asking for confirmation.
TEST_F(ShellTest, TheFuseBurnsOnWhileTheQuestionStands) {
    h.give("Label4");
    h.give("Label7");
    h.choose("Label7");
    h.run("click inven.Label4\nclick Form1.Command8");
    EXPECT_NE(h.effects("wait 9000").find("show died"), std::string::npos);
    EXPECT_EQ(h.effects("click died.Command2"), "terminate\n") << "Exit ends at once";
}

TEST_F(ShellTest, MenuShortcutsActOnlyWhileInfoIsActive) {
    const std::string help = h.effects("click info.howto");
    // The first 30 characters run up to and including the space after "This", enough to tell which
    // box it is. The whole text is kept in help so that F1 can be compared with the menu click.
    EXPECT_EQ(help.substr(0, 30), "msgbox 64 \"How to play\" \"This ");
    h.run("activate Form1");
    EXPECT_EQ(h.effects("key F1"), "");
    EXPECT_EQ(h.effects("key Ctrl+Q"), "");
    h.run("activate info");
    EXPECT_EQ(h.effects("key F1"), help);
    EXPECT_EQ(h.effects("key Alt+H"), "") << "opens the Help menu";
    // A plain letter picks an entry from the menu opened by the Alt key before it, so Alt+H is
    // pressed again for the next entry.
    EXPECT_EQ(h.effects("key A"), "msgbox 64 \"About Drommelby II\" \"Drommelby II\\nVersion 1.0\\n" +
                                      std::string(text::kWebAddress) + "\"\n");
    h.run("key Alt+H");
    EXPECT_EQ(h.effects("key T"), "msgbox 64 \"Story\" " + quoteText(text::kStory) + "\n");
    h.run("key Alt+Q");
    EXPECT_EQ(h.effects("key Q"), "load quit\nshow quit\n");
}

TEST_F(ShellTest, TheMessageBoxesOfTheInformationWindow) {
    // The doubled backslash expects a backslash and an n as two characters, which keeps a message
    // of several lines on one line of the transcript.
    EXPECT_EQ(h.effects("click info.about"), "msgbox 64 \"About Drommelby II\" \"Drommelby II\\nVersion 1.0\\n" +
                                                 std::string(text::kWebAddress) + "\"\n");
    EXPECT_EQ(h.effects("click info.story"), "msgbox 64 \"Story\" " + quoteText(text::kStory) + "\n");
    EXPECT_EQ(h.effects("click info.howto"),
              "msgbox 64 \"How to play\" \"This game is really easy to learn.  To go North, press North.  To go "
              "South, press South.  To go West, press West.  To go East, press East.  To look at something, click "
              "on the 'Look' button in the Information box.  The word 'Look' will appear.  Then click on the thing you "
              "want to look at.  A description will appear in the Information box.  Same with "
              "getting/activation/manipulating things:  click on 'Hand' then click something.  To see your "
              "inventory, click 'Inventory.'  To use something in the inventory, click 'Choose,' then the thing "
              "you want to use.  To quit press hold down 'Ctrl' and press 'C.'\"\n");
    EXPECT_EQ(h.line(), "") << "message boxes leave the line alone";
}

}  // namespace
}  // namespace drommelby::test
