// SPDX-License-Identifier: GPL-3.0-or-later
#include "monkey/Monkey.h"

#include <algorithm>
#include <memory>
#include <ostream>
#include <streambuf>
#include <unordered_set>
#include <variant>

#include "app/ScriptRun.h"
#include "app/World.h"
#include "core/Game.h"
#include "runtime/HeadlessFront.h"

namespace drommelby::monkey {
namespace {

// Plays random games without real windows and reports the first event after which a rule of the
// game is broken. Each event is chosen by random numbers and written as a script line, which is
// parsed and run against a live game; a checker then inspects the runtime and the game state. As
// events are plain text, a failing game can be kept as a list of lines, replayed from the start
// and cut down. A checker belongs to one game, since it compares with the values after the event
// before.
class NullBuffer : public std::streambuf {
protected:
    int overflow(int c) override { return c; }
    std::streamsize xsputn(const char*, std::streamsize n) override { return n; }
};

// One stream serves all calls. The buffer is declared first because the stream points to it: it is
// built earlier and destroyed later.
std::ostream& nowhere() {
    static NullBuffer buffer;
    static std::ostream out(&buffer);
    return out;
}

// The game being played, with what the monkey counts.
struct Session : Observer {
    HeadlessFront front;
    Game game{front, world()};
    Stats* stats = nullptr;
    // Registered before start, so that what start raises is heard too. With a null stats the game
    // plays the same but nothing is counted.
    explicit Session(Stats* s) : stats(s) {
        game.runtime().addObserver(*this);
        game.start();
    }
    // The body runs before the members are destroyed, so the game is still there to remove the
    // observer from.
    ~Session() override { game.runtime().removeObserver(*this); }
    void formShown(int form) override {
        if (stats && game.runtime().form(form).name == "died") ++stats->deaths;
    }
    // Endings are recognised by the title of their message box; a title changed in the game would
    // stop the count without failing anything.
    void messageBox(const MessageBox& box) override {
        if (!stats) return;
        if (box.title == "You won!") ++stats->wins;
        if (box.title == "Um, bye...") ++stats->endings;
    }
};

// Plays one script line; false if it does not parse (a bug of the monkey).
bool play(Session& s, const std::string& line) {
    auto parsed = parseScript(line, s.game.runtime());
    if (!std::holds_alternative<std::vector<Command>>(parsed)) return false;
    for (const Command& c : std::get<std::vector<Command>>(parsed)) runCommand(c, s.game, s.front, nowhere());
    return true;
}

// A control without state reads as false, the same as one that is hidden or disabled. Rules that
// must tell these apart test the form or the state first.
bool isSet(const Runtime& rt, ControlId id, bool ControlState::*field) {
    const ControlState* st = rt.peek(id);
    return st && st->*field;
}

}  // namespace

// A counter added to Stats needs a line here too, or sums over several runs leave it out.
Stats& Stats::operator+=(const Stats& o) {
    events += o.events;
    games += o.games;
    clicksReached += o.clicksReached;
    walks += o.walks;
    doors += o.doors;
    deaths += o.deaths;
    wins += o.wins;
    endings += o.endings;
    return *this;
}

// --- The invariants --------------------------------------------------------------------

Checker::Checker(Game& game) : game_(game) {}

// Returns the first broken rule as text, or an empty string. Call it after each event of a game:
// last_ and started_ carry over, and a value that rose and fell between two calls would go
// unnoticed.
std::string Checker::check() {
    const Runtime& rt = game_.runtime();
    const GameState& s = game_.state;
    if (rt.terminated()) return {};
    if (rt.busy()) return "a handler is still running between events";

    // GameState: values, the fields that only go up, and the ones that go together.
    std::vector<std::int16_t> now;
    for (const auto& f : GameState::kFields)
        if (f.flag) now.push_back(s.*f.flag);
    // now holds only the fields that have a flag, so it needs its own index k. If the second of
    // three fields has none, the third has i = 2 but k = 1.
    for (std::size_t i = 0, k = 0; i < GameState::kFields.size(); ++i) {
        const auto& f = GameState::kFields[i];
        if (!f.flag) continue;
        const std::int16_t v = now[k];
        const int top = f.name == "mailbox" ? 2 : 1;
        if (v < 0 || v > top) return std::string(f.name) + " holds " + std::to_string(v);
        // These two may drop from 1 to 0 again; another field that does so is an error. On the
        // first call last_ is empty and nothing is compared.
        const bool twoWay = f.name == "elevator" || f.name == "dynamitein";
        if (!last_.empty() && !twoWay && v < last_[k]) return std::string(f.name) + " went back";
        ++k;
    }
    last_ = now;
    if (s.letterready && !(s.paperin && s.addressed && s.stamped)) return "letterready without its three parts";
    if ((s.mailsent == 1) != (s.mailbox == 2)) return "mailsent and mailbox disagree";
    if (!s.missing.empty()) return "missing is not empty between events";

    auto id = [&](const char* dotted) { return rt.find(dotted); };
    auto shown = [&](const char* dotted) { return isSet(rt, id(dotted), &ControlState::visible); };
    // Not the opposite of shown: for an unloaded form both are false. Without the test of st, a
    // picture in a window not yet opened would count as taken.
    auto taken = [&](const char* dotted) {  // its form is loaded and the picture hidden
        const ControlState* st = rt.peek(id(dotted));
        return st && !st->visible;
    };
    auto loaded = [&](const char* form) { return rt.isLoaded(rt.findForm(form)); };

    if (!loaded("title")) started_ = true;
    if (started_) {
        if (loaded("title")) return "the title window came back";
        if (!rt.isVisible(rt.findForm("info"))) return "the Information window is not shown";
        static const std::unordered_set<std::string> texts(lineTexts().begin(), lineTexts().end());
        const std::string& line = rt.peek(game_.lineId())->caption;
        if (!texts.count(line)) return "the information line holds a text of no one: \"" + line + "\"";
    }

    // The inventory holds exactly what has happened.
    struct Item {
        const char* label;
        bool carried;
    };
    // Each row is compared both ways. Some end when the thing is used: the envelope is carried
    // while mailbox is 0 and gone at 1. Rows built on taken need inbox, indrawer and inrock to
    // stay loaded; unloading one after the taking would report its label as wrongly in.
    const Item items[] = {
        {"inven.Label1", taken("inbox.Picture2")},
        {"inven.Label2", s.gottwig == 1},
        {"inven.Label4", taken("indrawer.Picture2") && s.dynamitein == 0},
        {"inven.Label5", taken("indrawer.Picture3") && !shown("Form3.Picture3")},
        {"inven.Label6", s.gottrowel == 1},
        {"inven.Label7", taken("inrock.Picture4")},
        {"inven.Label8", s.gotpaper == 1 && s.paperin == 0},
        {"inven.Label9", s.gotenvelope == 1 && s.mailbox == 0},
        {"inven.Label10", s.gotpen == 1},
        {"inven.Label11", s.gotstamp == 1 && s.stamped == 0},
    };
    for (const Item& it : items)
        if (shown(it.label) != it.carried)
            return std::string(it.label) + (it.carried ? " is missing from" : " is wrongly in") + " the inventory";

    // Taken things stay taken where their windows are loaded.
    const std::pair<const char*, bool> gone[] = {
        {"Form2.Picture2", s.gottwig == 1},       {"envel.Picture2", s.gotstamp == 1},
        {"Form7.Picture2", s.gottrowel == 1},     {"Form10.Picture3", s.gotpaper == 1},
        {"drawer2.Picture2", s.gotenvelope == 1}, {"drawer2.Picture3", s.gotpen == 1},
    };
    for (const auto& [pic, takenFlag] : gone)
        if (rt.peek(id(pic)) && taken(pic) != takenFlag) return std::string(pic) + " disagrees with its flag";

    // Window facts.
    if (loaded("Form2") && shown("Form2.Picture4") == shown("Form2.Picture5"))
        return "not exactly one mailbox shows in Form2";
    if (loaded("Form9")) {
        const bool house = isSet(rt, id("Form9.Option1"), &ControlState::value);
        const bool office = isSet(rt, id("Form9.Option2"), &ControlState::value);
        if (house == office) return "not exactly one elevator option is selected";
        if (shown("Form9.house") != house || shown("Form9.office") != office)
            return "the elevator's view does not match its option";
    }
    if (loaded("Form5")) {
        const int left = rt.peek(id("Form5.Picture5"))->left;
        if (shown("Form5.Picture5") == shown("Form5.Picture6")) return "the table is in two places or none";
        // 4560 is the start, 2880 aside and 4320 pushed back. The next rule ties them to the
        // pictures: Picture6 shows at 2880 and at no other value.
        if (left != 4560 && left != 2880 && left != 4320) return "the table stands at Left " + std::to_string(left);
        if (shown("Form5.Picture6") != (left == 2880)) return "the table's Left disagrees with where it shows";
    }
    if (loaded("Form3") && shown("Form3.Picture3") && shown("Form3.Picture4")) return "the rock is dug and raised";
    if (loaded("Form8")) {
        const bool lit = shown("Form8.Picture1");
        if (shown("Form8.Picture2") == lit || shown("Form8.Picture3") == lit || shown("Form8.Picture4") != lit ||
            shown("Form8.Picture5") != lit)
            return "the basement is half dark, half lit";
    }
    // Being loaded is part of the comparison here, not a guard: dynamitein at 1 with Form11
    // unloaded fails as well.
    if ((loaded("Form11") && shown("Form11.Picture3")) != (s.dynamitein == 1))
        return "the dynamite in the door disagrees with dynamitein";
    if (loaded("Form11") && shown("Form11.Picture4") != isSet(rt, id("Form11.Command2"), &ControlState::enabled))
        return "North at the rock and the escape car disagree";
    if (isSet(rt, id("info.Timer1"), &ControlState::enabled) && !shown("inven.Label4") && s.dynamitein == 0)
        return "a fuse burns with no dynamite anywhere";

    const std::vector<int> open = rt.windows();
    if (rt.activeForm() >= 0 && !rt.isVisible(rt.activeForm())) return "a hidden window is active";
    if (!open.empty() && rt.activeForm() < 0) return "windows are open but none is active";
    // A running game must have an open window; an ended one has already returned at the top.
    if (open.empty()) return "no window is open";
    return {};
}

// --- The monkey ------------------------------------------------------------------------

Monkey::Monkey(std::uint64_t seed, std::vector<std::vector<std::string>> guides)
    : rng_(seed), guides_(std::move(guides)) {}

// guide_ points into guides_, so that vector must stay unchanged. Clearing burst_ keeps a burst
// from the last game from running on into the new one.
void Monkey::newGame() {
    cursor_ = burst_ = 0;
    guide_ =
        guides_.empty() ? nullptr : &guides_[std::uniform_int_distribution<std::size_t>(0, guides_.size() - 1)(rng_)];
}

// One roll from 0 to 99 picks the kind of event, and a case that finds nothing to do lets the roll
// fall to the next. A roll of 30 with no open window becomes a click on any control, as 30 is
// below 68 too.
std::string Monkey::nextEvent(Game& game) {
    const Runtime& rt = game.runtime();
    // n must be at least 1, as n - 1 would wrap round for 0; lists are tested for being empty
    // first. An added or moved draw changes the games that a seed produces.
    auto pick = [&](std::size_t n) {
        return static_cast<std::size_t>(std::uniform_int_distribution<std::size_t>(0, n - 1)(rng_));
    };
    auto chance = [&](int percent) { return static_cast<int>(pick(100)) < percent; };
    const std::vector<int> open = rt.windows();

    if (burst_ == 0 && guide_ && !guide_->empty() && chance(12)) burst_ = 1 + pick(12);
    if (burst_ > 0) {  // a few steps of the walkthrough in a row
        --burst_;
        return (*guide_)[cursor_++ % guide_->size()];
    }
    const int roll = static_cast<int>(pick(100));
    if (roll < 60 && !open.empty()) {  // a control of an open window
        const int f = open[pick(open.size())];
        std::vector<int> shown;
        const auto& defs = rt.form(f).controls;
        for (std::size_t c = 0; c < defs.size(); ++c) {
            const ControlState* st = rt.peek({f, static_cast<int>(c)});
            if (st && st->visible && defs[c].kind != Kind::Timer) shown.push_back(static_cast<int>(c));
        }
        if (!shown.empty()) {
            const std::string name = rt.nameOf({f, shown[pick(shown.size())]});
            // The ways out of the program: taken now and then, so that games last.
            const bool ends = name == "quit.Command1" || name == "died.Command2" || name == "Form11.Command2";
            if (!ends || chance(10)) return "click " + name;
        }
    }
    if (roll < 68) {  // any control at all, reachable or not
        const int f = static_cast<int>(pick(static_cast<std::size_t>(rt.formCount())));
        const auto& defs = rt.form(f).controls;
        if (!defs.empty()) return "click " + rt.nameOf({f, static_cast<int>(pick(defs.size()))});
    }
    if (roll < 78 && !open.empty()) {  // a point of an open window, sometimes just outside it
        const int f = open[pick(open.size())];
        const Rect r = rt.clientRect(f);
        // For a width of 200, pick gives 0 to 209 and x runs from -5 to 204, five pixels beyond
        // the inside on either side.
        const int spanX = r.w + 10, spanY = r.h + 10;
        const int x = static_cast<int>(pick(static_cast<std::size_t>(spanX))) - 5;
        const int y = static_cast<int>(pick(static_cast<std::size_t>(spanY))) - 5;
        return "click " + rt.form(f).name + " " + std::to_string(x) + " " + std::to_string(y);
    }
    if (roll < 85) {
        static const char* const named[] = {"Ctrl+Q", "F1", "Escape", "Enter", "Space", "Tab", "F4", "Ctrl+C"};
        if (chance(50)) return std::string("key ") + named[pick(std::size(named))];
        const char letter = static_cast<char>('A' + pick(26));
        return std::string("key ") + (chance(70) ? "Alt+" : "") + letter;
    }
    if (roll < 90) return "activate " + rt.form(static_cast<int>(pick(static_cast<std::size_t>(rt.formCount())))).name;
    const long ms = chance(50) ? static_cast<long>(pick(101)) : static_cast<long>(pick(20001));
    return "wait " + std::to_string(ms);
}

// The limit counts events, not games. The stream is cleared for each new game, so a failure
// carries just the lines that replay needs from a fresh start.
std::optional<Failure> Monkey::run(long events, Stats& stats) {
    auto session = std::make_unique<Session>(&stats);
    auto checker = std::make_unique<Checker>(session->game);
    std::vector<std::string> stream;
    ++stats.games;
    newGame();
    for (long i = 0; i < events; ++i) {
        if (session->game.runtime().terminated()) {
            // This destroys the game that the old checker refers to, so the checker is replaced at
            // once, before anything is checked.
            session = std::make_unique<Session>(&stats);
            checker = std::make_unique<Checker>(session->game);
            stream.clear();
            newGame();
            ++stats.games;
        }
        const std::string line = nextEvent(session->game);
        // Recorded before it is played, so that a line that throws or breaks a rule is part of the
        // failure.
        stream.push_back(line);
        const GameState before = session->game.state;
        const bool carBefore =
            isSet(session->game.runtime(), session->game.runtime().find("Form11.Picture4"), &ControlState::visible);
        std::string what;
        try {
            if (!play(*session, line)) what = "the monkey made a line that does not parse: " + line;
        } catch (const std::exception& e) {
            what = std::string("an exception escaped: ") + e.what();
        }
        ++stats.events;
        if (what.empty()) what = checker->check();
        if (!what.empty()) return Failure{what, stream};
        const GameState& after = session->game.state;
        if (after.mailsent && !before.mailsent) ++stats.walks;
        if (!carBefore &&
            isSet(session->game.runtime(), session->game.runtime().find("Form11.Picture4"), &ControlState::visible))
            ++stats.doors;
    }
    return std::nullopt;
}

// Plays and checks in the same order as run, so a recorded failure shows up again. Lines after the
// end of the game are ignored; no value means that nothing failed.
std::optional<std::string> replay(const std::vector<std::string>& stream) {
    Session session(nullptr);
    Checker checker(session.game);
    for (const std::string& line : stream) {
        if (session.game.runtime().terminated()) break;
        try {
            if (!play(session, line)) return "does not parse: " + line;
        } catch (const std::exception& e) {
            return std::string("an exception escaped: ") + e.what();
        }
        if (std::string what = checker.check(); !what.empty()) return what;
    }
    return std::nullopt;
}

// Stops when a pass with chunk 1 drops nothing, so no single line of a longer result can be
// spared. For 8 lines the chunks are 4, 2, 1, and 1 again while lines still go. A candidate is
// kept for any failure, even one with a different text.
std::vector<std::string> minimize(std::vector<std::string> stream) {
    // Delta debugging: drop ever smaller chunks while the stream still fails.
    for (std::size_t chunk = std::max<std::size_t>(1, stream.size() / 2);;
         chunk = std::max<std::size_t>(1, chunk / 2)) {
        bool shrunk = false;
        for (std::size_t at = 0; at < stream.size();) {
            std::vector<std::string> candidate(stream.begin(), stream.begin() + static_cast<long>(at));
            candidate.insert(candidate.end(), stream.begin() + static_cast<long>(std::min(at + chunk, stream.size())),
                             stream.end());
            if (!candidate.empty() && replay(candidate)) {
                // at stays put, because the lines after the dropped chunk have moved into its
                // place.
                stream = std::move(candidate);
                shrunk = true;
            } else {
                at += chunk;
            }
        }
        if (chunk == 1 && !shrunk) return stream;
    }
}

std::vector<std::string> scriptLines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t nl = text.find('\n', pos);
        if (nl == std::string::npos) nl = text.size();
        std::string line = text.substr(pos, nl - pos);
        pos = nl + 1;
        // Cut before the trailing blanks go, so "click a.b  # note" leaves "click a.b" and a line
        // with only a comment becomes empty and is dropped.
        if (const std::size_t hash = line.find('#'); hash != std::string::npos) line.resize(hash);
        while (!line.empty() && (line.back() == ' ' || line.back() == '\r' || line.back() == '\t')) line.pop_back();
        if (!line.empty()) lines.push_back(line);
    }
    return lines;
}

}  // namespace drommelby::monkey
