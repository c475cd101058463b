// SPDX-License-Identifier: GPL-3.0-or-later
// A monkey that plays the game headless with seeded random event streams and
// checks the game's invariants after every event.
#pragma once

#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace drommelby {
class Game;
}

namespace drommelby::monkey {

// Every text the information line may hold.
const std::vector<std::string>& lineTexts();

struct Stats {
    long events = 0;
    long games = 0;
    long clicksReached = 0;
    long walks = 0;    // the mail carrier took the letter
    long doors = 0;    // the wooden door blew up
    long deaths = 0;   // the death window came up
    long wins = 0;     // the winning message box
    long endings = 0;  // the unfinished ending
    Stats& operator+=(const Stats& o);
};

// The invariants of a running game; check() after every event.
class Checker {
public:
    explicit Checker(Game& game);
    // What is wrong, or "" when every invariant holds.
    std::string check();

private:
    Game& game_;
    std::vector<std::int16_t> last_;  // the GameState integers after the previous event
    bool started_ = false;
};

struct Failure {
    std::string what;
    std::vector<std::string> stream;  // script lines from a fresh game up to the failing event
};

class Monkey {
public:
    // `guides` are walkthroughs; each game follows one, picked at random, in
    // bursts mixed into the noise, so that the monkey reaches the later states too.
    Monkey(std::uint64_t seed, std::vector<std::vector<std::string>> guides);
    // Plays `events` events, starting a fresh game whenever one ends.
    std::optional<Failure> run(long events, Stats& stats);

private:
    std::string nextEvent(Game& game);

    std::mt19937_64 rng_;
    void newGame();

    std::vector<std::vector<std::string>> guides_;
    const std::vector<std::string>* guide_ = nullptr;
    std::size_t cursor_ = 0;  // the next step of the walkthrough
    std::size_t burst_ = 0;   // walkthrough steps still to play in a row
};

// Plays a stream from a fresh game; what went wrong first, if anything.
std::optional<std::string> replay(const std::vector<std::string>& stream);
// The shortest stream found that still fails.
std::vector<std::string> minimize(std::vector<std::string> stream);
// The script lines of a file, without comments and blank lines.
std::vector<std::string> scriptLines(const std::string& text);

}  // namespace drommelby::monkey
