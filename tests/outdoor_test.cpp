// SPDX-License-Identifier: GPL-3.0-or-later
// Outside the house: the mailbox, the bushes and the mail carrier, the
// mailbox letter's close-ups, the front door.
#include <gtest/gtest.h>

#include "Harness.h"

namespace drommelby::test {
namespace {

// Plays scripted clicks against a headless game and compares the transcript each click leaves, the
// text of the information line and the game's state flags. A test puts a verb or an inventory item
// into the line, clicks a picture, and checks whether the picture answered and what the line holds
// afterwards. Some tests set flags such as mailbox or paperin by hand to skip the steps that lead
// there. State lives in two places that are checked side by side: flags in the game state, which
// outlast a window, and control properties, which are lost when a window is unloaded and must then
// be restored from the flags.
class OutdoorTest : public ::testing::Test {
protected:
    // gtest builds a new fixture for each test, so these two opening clicks run on a new Harness
    // and flags changed by one test do not reach the next. The script is split at line breaks and
    // its steps run in order.
    OutdoorTest() { h.run("click title.Command1\nclick info.Command7\n"); }
    std::string line() { return h.line(); }

    Harness h;
};

TEST_F(OutdoorTest, HandOnTheMailboxOpensItAndKeepsHandForTheLetter) {
    h.run("click info.Command6");
    // The mailbox takes Hand without clearing the line, as no "line" entry appears. That lets the
    // next click take the letter with the same Hand; were the verb used up here, the letter click
    // would do nothing.
    EXPECT_EQ(h.effects("click Form1.Picture2"), "load inbox\nshow inbox\n");
    EXPECT_EQ(line(), "Hand");
    EXPECT_EQ(h.effects("click inbox.Picture2"),
              "line \"You get the letter.\"\nseen inven.Label1 visible=1\nseen inbox.Picture2 visible=0\n");
    EXPECT_TRUE(h.visible("inven.Label1"));
    EXPECT_FALSE(h.visible("inbox.Picture2"));
    h.run("click info.Command1");
    EXPECT_EQ(h.effects("click inbox.Picture1"), "line \"You are looking in the mailbox.\"\n");
    h.run("click inbox.Command1\nclick info.Command6");
    // Only "show" this time: closing the window had hidden it and not unloaded it, so no second
    // load appears and the letter taken before stays gone.
    EXPECT_EQ(h.effects("click Form1.Picture2"), "show inbox\n") << "the same window, the letter gone";
}

TEST_F(OutdoorTest, HandOnTheMailboxWhileTheLetterIsPostedRefuses) {
    // Set by hand, 1 stands for the state after posting, which the posting test reaches by clicks.
    // Hand is refused in this state, while 0 and 2 both open the box.
    h.game.state.mailbox = 1;
    h.run("click info.Command6");
    EXPECT_EQ(h.effects("click Form1.Picture2"),
              "line \"You don't really want to take the letter back out, do you?\"\n");
    // The refusal must not even touch a property of inbox, since touching an unloaded form loads
    // it hidden. The load expected further down also depends on the form being unloaded here.
    EXPECT_FALSE(h.rt().isLoaded(h.rt().findForm("inbox")));
    // 2 is the value left once the mail carrier has taken the letter. The refusal replaced Hand in
    // the line, so the verb has to be chosen again.
    h.game.state.mailbox = 2;
    h.run("click info.Command6");
    EXPECT_EQ(h.effects("click Form1.Picture2"), "load inbox\nshow inbox\n");
}

TEST_F(OutdoorTest, TheMailboxTellsWhatTheOfficeEnvelopeLacks) {
    h.give("Label9");
    struct Case {
        int paperin, addressed, stamped;
        const char* message;
    };
    // Seven of the eight combinations of the three flags; 1, 1, 1 is left out because nothing is
    // lacking then. The message joins one sentence per missing thing in a fixed order, contents,
    // writing, stamp, each led by two spaces: 1, 0, 0 drops the first sentence and keeps the other
    // two.
    const std::vector<Case> cases = {
        {0, 0, 0,
         "  There isn't anything in the envelope.  There isn't anything written on the envelope.  There has to be a "
         "stamp!"},
        {1, 0, 0, "  There isn't anything written on the envelope.  There has to be a stamp!"},
        {0, 1, 0, "  There isn't anything in the envelope.  There has to be a stamp!"},
        {0, 0, 1, "  There isn't anything in the envelope.  There isn't anything written on the envelope."},
        {1, 1, 0, "  There has to be a stamp!"},
        {1, 0, 1, "  There isn't anything written on the envelope."},
        {0, 1, 1, "  There isn't anything in the envelope."},
    };
    for (const Case& c : cases) {
        h.game.state.paperin = static_cast<std::int16_t>(c.paperin);
        h.game.state.addressed = static_cast<std::int16_t>(c.addressed);
        h.game.state.stamped = static_cast<std::int16_t>(c.stamped);
        for (int attempt = 0; attempt < 2; ++attempt) {  // never doubled
            // The answer overwrote the line, so the envelope has to be chosen again before the
            // second attempt.
            h.choose("Label9");
            EXPECT_EQ(h.effects("click Form1.Picture2"), "line " + quoteText(c.message) + "\n");
            // The list of lacking things must be empty again after it was shown. Text left in it
            // would put the first attempt's sentences in front of the second's.
            EXPECT_EQ(h.game.state.missing, "");
        }
    }
    // Fourteen refused attempts have changed neither the mailbox nor the inventory.
    EXPECT_EQ(h.game.state.mailbox, 0);
    EXPECT_TRUE(h.visible("inven.Label9"));
}

TEST_F(OutdoorTest, TheCompleteEnvelopeIsPostedOnce) {
    h.give("Label9");
    // letterready is set along with the three flags that the refusals are about; the refusal cases
    // above leave it as it was.
    h.game.state.paperin = h.game.state.addressed = h.game.state.stamped = h.game.state.letterready = 1;
    h.choose("Label9");
    EXPECT_EQ(h.effects("click Form1.Picture2"),
              "line \"You put the letter in the box.\"\nseen inven.Label9 visible=0\n");
    EXPECT_EQ(h.game.state.mailbox, 1);
    EXPECT_FALSE(h.visible("inven.Label9"));
    // Posting hid the label, so a second try ends at the inventory: "Choose" enters the line but
    // the click on the label is ignored. run() returns the echoed "> " lines too, which effects()
    // leaves out.
    EXPECT_EQ(h.run("click inven.Command1\nclick inven.Label9"),
              "> click inven.Command1\nline \"Choose\"\n> click inven.Label9\nignored click inven.Label9\n");
}

// An empty expectation means that the picture has no answer to what the line holds. The last case
// shows that a verb serves one answer: looking at the house replaces "Look" with a message, so the
// mailbox then finds no verb.
TEST_F(OutdoorTest, PicturesAnswerOnlyTheirVerbsAndOnlyOnce) {
    struct Case {
        const char* setup;  // puts an action into the line
        const char* control;
        const char* expect;  // transcript of the click
    };
    h.give("Label1");
    h.give("Label2");
    const std::vector<Case> cases = {
        {"click info.Command1", "Form1.Picture1", "line \"You are looking at a small house.\"\n"},
        {"click info.Command1", "Form1.Picture2", "line \"It is a mailbox.\"\n"},
        {"click info.Command6", "Form1.Picture1", ""},
        {"click inven.Command1\nclick inven.Label1", "Form1.Picture2", ""},   // "Envelope": nobody answers
        {"click inven.Command1", "Form1.Picture2", ""},                       // "Choose"
        {"click info.Command1\nclick Form1.Picture1", "Form1.Picture2", ""},  // a message
    };
    for (const Case& c : cases) {
        h.run(c.setup);
        // Taken after the setup, because the setup itself changes the line.
        const std::string before = line();
        EXPECT_EQ(h.effects(std::string("click ") + c.control), c.expect) << c.setup << " / " << c.control;
        // True for the empty string. A click that nobody answers must leave the line alone, so
        // that the player can aim the same verb at something else.
        if (!*c.expect) {
            EXPECT_EQ(line(), before) << "the verb stays";
        }
    }
}

TEST_F(OutdoorTest, ExitsEmptyTheLineAndSouthIsDisabled) {
    for (const char* exit : {"Command2", "Command3", "Command5"}) {
        // Each exit leaves Form1, so each gets a game of its own, and the fixture's game is still
        // at the starting window for the checks after the loop.
        Harness fresh;
        fresh.run("click title.Command1\nclick info.Command1");
        const std::string t = fresh.effects(std::string("click Form1.") + exit);
        // The first 19 characters are the two entries the exits share: 8 for the emptied line and
        // 11 for the hidden form, line breaks included. What follows names the destination and
        // differs from exit to exit.
        EXPECT_EQ(t.substr(0, 19), "line \"\"\nhide Form1\n") << exit;
    }
    EXPECT_EQ(h.effects("click Form1.Command4"), "ignored click Form1.Command4\n");
    h.run("click info.Command1");
    EXPECT_EQ(h.effects("click Form1.Command8"), "load quit\nshow quit\n");
    EXPECT_EQ(line(), "Look") << "Quit leaves the line";
}

TEST_F(OutdoorTest, TheBushesAreRebuiltOnEveryVisitAndTheTwigTakenOnce) {
    h.run("click Form1.Command5\nclick info.Command6");
    EXPECT_EQ(
        h.effects("click Form2.Picture2"),
        "line \"You pull the twig out of the bush.\"\nseen inven.Label2 visible=1\nseen Form2.Picture2 visible=0\n");
    EXPECT_TRUE(h.visible("inven.Label2"));
    EXPECT_EQ(h.game.state.gottwig, 1);
    // Leaving unloads Form2, where other windows are merely hidden. Its controls fall back to
    // their design state, so the taken twig can stay away only through gottwig, which the load
    // handler reads on the next visit.
    EXPECT_EQ(h.effects("click Form2.Command3"), "line \"\"\nshow Form1\nunload Form2\n");
    EXPECT_EQ(h.effects("click Form1.Command5"),
              "line \"\"\nhide Form1\nload Form2\nshow Form2\nseen Form2.Picture2 visible=0\n")
        << "the load handler hides the twig taken before";
    EXPECT_FALSE(h.visible("Form2.Picture2")) << "the load handler hides the taken twig";
    // Picture4 is the mailbox with the flag up and Picture5 the one with it down; just one of them
    // shows at a time, here the first since nothing has been taken by the carrier.
    EXPECT_TRUE(h.visible("Form2.Picture4"));
    EXPECT_FALSE(h.visible("Form2.Picture5"));
    for (const char* disabled : {"Command2", "Command4", "Command5"})
        EXPECT_EQ(h.effects(std::string("click Form2.") + disabled),
                  std::string("ignored click Form2.") + disabled + "\n");
    h.run("click info.Command1");
    EXPECT_EQ(h.effects("click Form2.Picture1"),
              "line \"You are hiding behind some bushes, looking at the path and the house.\"\n");
    h.run("click info.Command1");
    EXPECT_EQ(h.effects("click Form2.Picture4"), "line \"It is the mailbox with the flag up.\"\n");
    h.run("click info.Command6");
    EXPECT_EQ(h.effects("click Form2.Picture4"), "") << "the letter goes only through the mailbox and Wait";
}

TEST_F(OutdoorTest, WaitBeforeAndAfterTheLetterIsPosted) {
    h.run("click Form1.Command5");
    // 1 is left out because it starts the carrier's walk.
    for (int mailbox : {0, 2}) {
        h.game.state.mailbox = static_cast<std::int16_t>(mailbox);
        EXPECT_EQ(h.effects("click Form2.Command1"), "line \"You wait for a while.  La de da.\"\n");
    }
    // Still 0 although mailbox was set to 2 by hand: waiting does not derive mailsent from
    // mailbox, the walk sets it.
    EXPECT_EQ(h.game.state.mailsent, 0);
}

TEST_F(OutdoorTest, TheMailCarrierWalksToTheMailboxAndTakesTheLetter) {
    h.run("click Form1.Command5");
    h.game.state.mailbox = 1;
    h.run("click inven.Command1");  // whatever the line holds
    // Watch the walk from inside: every move, in order.
    struct Watch : Observer {
        Runtime* rt;
        ControlId man;
        std::vector<int> lefts;
        std::vector<std::string> events;
        // Called during the click, for each change as it happens. The carrier's moves go to lefts
        // as numbers; visibility and enabling of any control, his included, go to events in order.
        // peek() reads the new value without loading a form.
        void propertyChanged(ControlId id, Property p) override {
            if (id == man && p == Property::Left)
                lefts.push_back(rt->peek(id)->left);
            else if (p == Property::Visible || p == Property::Enabled)
                events.push_back(
                    rt->nameOf(id) + (p == Property::Visible ? " visible=" : " enabled=") +
                    ((p == Property::Visible ? rt->peek(id)->visible : rt->peek(id)->enabled) ? "1" : "0"));
        }
    } watch;
    watch.rt = &h.rt();
    watch.man = h.rt().find("Form2.mailman");
    h.rt().addObserver(watch);
    // The "seen" entries give the net result of the click: one final left for the carrier instead
    // of his 4800 moves, and nothing for controls that were switched and switched back, such as
    // the verbs.
    EXPECT_EQ(h.effects("click Form2.Command1"),
              "line \"You hide in the bushes, and the friendly little mail man comes.  He takes your letter out and "
              "puts it in his bag, then leaves.\"\n"
              "seen Form2.Picture5 visible=1\nseen Form2.Picture4 visible=0\nseen Form2.mailman left=4800\n");
    // The game belongs to the fixture and outlives this local observer, so it has to be taken out
    // before the function ends; the later visit is also kept out of the lists.
    h.rt().removeObserver(watch);
    // One write per twip from 1 to 4800, which at 15 twips a pixel is a walk of 320 pixels. The
    // size is asserted first because the loop below indexes by it.
    ASSERT_EQ(watch.lefts.size(), 4800u);
    for (int i = 0; i < 4800; ++i) ASSERT_EQ(watch.lefts[static_cast<std::size_t>(i)], i + 1);
    // The order matters: verbs and the exit are locked before the carrier appears, so the player
    // cannot act or leave during the walk. The exit is unlocked last, after the flag pictures are
    // swapped and he is hidden.
    EXPECT_EQ(watch.events, (std::vector<std::string>{
                                "info.Command1 enabled=0", "info.Command6 enabled=0", "info.Command7 enabled=0",
                                "Form2.Command3 enabled=0", "Form2.mailman visible=1", "info.Command1 enabled=1",
                                "info.Command6 enabled=1", "info.Command7 enabled=1", "Form2.Picture4 visible=0",
                                "Form2.Picture5 visible=1", "Form2.mailman visible=0", "Form2.Command3 enabled=1"}));
    EXPECT_EQ(h.game.state.mailbox, 2);
    EXPECT_EQ(h.game.state.mailsent, 1);
    // Back later: the flag is down at once and no carrier.
    h.run("click Form2.Command3\nclick Form1.Command5");
    EXPECT_TRUE(h.visible("Form2.Picture5"));
    EXPECT_FALSE(h.visible("Form2.Picture4"));
    EXPECT_FALSE(h.visible("Form2.mailman"));
    EXPECT_EQ(h.effects("click Form2.Command1"), "line \"You wait for a while.  La de da.\"\n");
}

TEST_F(OutdoorTest, TheStampIsPeeledOnceAndTheLetterOpensAndCloses) {
    h.give("Label1");
    h.run("click inven.Command2\nclick inven.Label1");
    EXPECT_EQ(h.effects("click envel.Picture2"), "line \"It is an unused stamp.\"\n");
    h.run("click info.Command6");
    EXPECT_EQ(h.effects("click envel.Picture1"), "line \"You open the envelope.\"\nload letter\nshow letter\n");
    EXPECT_TRUE(h.visible("envel.Picture2")) << "the stamp stays";
    h.run("click info.Command1");
    EXPECT_EQ(h.effects("click letter.Picture1"), "line \"It is the letter in the envelope.\"\n");
    h.run("click info.Command6");
    // Hand on the letter goes back to the envelope and leaves the line as it is, so the same Hand
    // peels the stamp in the next step.
    EXPECT_EQ(h.effects("click letter.Picture1"), "hide letter\nshow envel\n");
    EXPECT_EQ(
        h.effects("click envel.Picture2"),
        "line \"You peel the stamp off the letter.\"\nseen inven.Label11 visible=1\nseen envel.Picture2 visible=0\n");
    EXPECT_TRUE(h.visible("inven.Label11"));
    EXPECT_EQ(h.game.state.gotstamp, 1);
    h.run("click envel.Command1\nclick inven.Command2\nclick inven.Label1");
    EXPECT_FALSE(h.visible("envel.Picture2")) << "gone after Close and reopening";
    // Unloaded and loaded anew, the load handler keeps it gone.
    h.rt().unload(h.rt().findForm("envel"));
    // The envelope window was unloaded just before, so these clicks load it with its design state
    // and the stamp would be back if gotstamp were not consulted.
    h.run("click inven.Command2\nclick inven.Label1");
    EXPECT_FALSE(h.visible("envel.Picture2"));
    EXPECT_EQ(h.effects("click letter.Command1"), "ignored click letter.Command1\n");
}

TEST_F(OutdoorTest, TheFrontDoorAnswersOneVerbPerClick) {
    h.give("Label2");
    h.run("click Form1.Command2");
    struct Case {
        const char* setup;
        const char* expect;
    };
    const std::vector<Case> cases = {
        {"click info.Command1", "line \"There is a doornob and a keyhole.\"\n"},
        {"click info.Command6", "line \"You wiggle the doornob, but it is locked.\"\n"},
        {"click inven.Command1\nclick inven.Label1", ""},
    };
    // Needed before the loop: the third setup chooses this item, and a click on a hidden label
    // would be ignored.
    h.give("Label1");
    for (const Case& c : cases) {
        h.run(c.setup);
        EXPECT_EQ(h.effects("click Form4.Picture2"), c.expect) << c.setup;
    }
    h.choose("Label2");
    // The house leaves the twig in the line, so the door can take it in the next step without a
    // new choice.
    EXPECT_EQ(h.effects("click Form4.Picture1"), "") << "Twig on the house does nothing";
    EXPECT_EQ(h.effects("click Form4.Picture2"),
              "line \"You use the twig to pick the lock.\"\nhide Form4\nload Form5\nshow Form5\n");
    EXPECT_TRUE(h.visible("inven.Label2")) << "the twig is not used up";
    // Out again: the door is locked again, the twig opens it again.
    EXPECT_EQ(h.effects("click Form5.Command4"), "line \"The door locks behind you.\"\nhide Form5\nshow Form4\n");
    h.run("click info.Command6");
    EXPECT_EQ(h.effects("click Form4.Picture2"), "line \"You wiggle the doornob, but it is locked.\"\n");
    h.choose("Label2");
    // Form5 was hidden on the way out and is still loaded, so it is only shown. Having been inside
    // does not unlock the door: it takes the twig again.
    EXPECT_EQ(h.effects("click Form4.Picture2"),
              "line \"You use the twig to pick the lock.\"\nhide Form4\nshow Form5\n");
    h.run("click Form5.Command4\nclick info.Command1");
    EXPECT_EQ(h.effects("click Form4.Picture1"), "line \"It is the front of the house.\"\n");
    for (const char* c : {"Command2", "Command3", "Command5"})
        EXPECT_EQ(h.effects(std::string("click Form4.") + c), std::string("ignored click Form4.") + c + "\n");
    EXPECT_EQ(h.effects("click Form4.Command4"), "line \"\"\nhide Form4\nshow Form1\n");
}

}  // namespace
}  // namespace drommelby::test
