// SPDX-License-Identifier: GPL-3.0-or-later
// The game's flags and its one scratch text, shared by every window for the
// whole run.  Nothing resets it.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace drommelby {

struct GameState {
    std::int16_t elevator = 0;     // 1: the elevator stands at the house, 0: at the office
    std::int16_t gotenvelope = 0;  // the blank envelope was taken from the office drawer
    std::int16_t gotpen = 0;
    std::int16_t gotpaper = 0;
    std::int16_t gotstamp = 0;     // the stamp was peeled off the mailbox letter
    std::int16_t paperin = 0;      // the office envelope holds the paper
    std::int16_t addressed = 0;    // ... carries the president's address
    std::int16_t stamped = 0;      // ... carries the stamp
    std::int16_t letterready = 0;  // all three of the above
    std::string missing;           // what the office envelope lacks, built and emptied in one click
    std::int16_t mailbox = 0;      // 0 nothing posted, 1 letter in the mailbox, 2 collected
    std::int16_t gottwig = 0;
    std::int16_t mailsent = 0;    // the mail carrier took the letter
    std::int16_t dynamitein = 0;  // the dynamite sits in the hole of the wooden door
    std::int16_t gottrowel = 0;

    // The integer fields in declaration order, with `missing` at its place.
    struct Field {
        std::string_view name;
        std::int16_t GameState::*flag;  // nullptr for `missing`
    };
    static constexpr std::array<Field, 15> kFields = {{
        {"elevator", &GameState::elevator},
        {"gotenvelope", &GameState::gotenvelope},
        {"gotpen", &GameState::gotpen},
        {"gotpaper", &GameState::gotpaper},
        {"gotstamp", &GameState::gotstamp},
        {"paperin", &GameState::paperin},
        {"addressed", &GameState::addressed},
        {"stamped", &GameState::stamped},
        {"letterready", &GameState::letterready},
        {"missing", nullptr},
        {"mailbox", &GameState::mailbox},
        {"gottwig", &GameState::gottwig},
        {"mailsent", &GameState::mailsent},
        {"dynamitein", &GameState::dynamitein},
        {"gottrowel", &GameState::gottrowel},
    }};

    friend bool operator==(const GameState&, const GameState&) = default;
};

}  // namespace drommelby
