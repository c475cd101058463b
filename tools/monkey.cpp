// SPDX-License-Identifier: GPL-3.0-or-later
// Plays the game headless with seeded random events and checks its
// invariants after every one.  A failing run prints its seed and writes the
// shortest event stream found that still fails, as a --script file.
//
// Usage: monkey [--seeds N] [--first-seed S] [--events N] [--guide FILE]... [--out DIR]
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "monkey/Monkey.h"

using namespace drommelby::monkey;

// Reads the options, loads the guide files as script lines, then plays one fresh Monkey per seed,
// in rising order, with the same guides for each. The first seed that fails ends the program: its
// event stream is shortened, replayed for the heading and written out, so later seeds are not
// tried. Counts of a seed join the total only once it has passed. The exit code is 0 when no seed
// fails, 1 for a failure and 2 for a bad option or an unreadable guide.
int main(int argc, char** argv) {
    long seeds = 10, events = 100000;
    unsigned long long first = 1;
    std::vector<std::string> guidePaths;
    std::string outDir = ".";
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // Captures i by reference, so taking a value also moves the loop past it: for "--seeds 5"
        // the next turn starts after the 5.
        auto value = [&]() -> std::string {
            if (i + 1 >= argc) {
                std::cerr << "monkey: " << a << " needs a value\n";
                std::exit(2);
            }
            return argv[++i];
        };
        try {
            if (a == "--seeds")
                seeds = std::stol(value());
            else if (a == "--events")
                events = std::stol(value());
            else if (a == "--first-seed")
                first = std::stoull(value());
            else if (a == "--guide")
                guidePaths.push_back(value());
            else if (a == "--out")
                outDir = value();
            else {
                std::cerr << "monkey: unknown option '" << a << "'\n";
                return 2;
            }
        } catch (const std::exception&) {
            // Reached when std::stol or std::stoull throws, for text that does not start with a
            // number as well as for one out of range.
            std::cerr << "monkey: " << a << " needs a number\n";
            return 2;
        }
    }
    std::vector<std::vector<std::string>> guides;
    for (const std::string& path : guidePaths) {
        std::ifstream in(path);
        if (!in) {
            std::cerr << "monkey: cannot read " << path << "\n";
            return 2;
        }
        std::stringstream text;
        text << in.rdbuf();
        guides.push_back(scriptLines(text.str()));
    }
    Stats total;
    const auto start = std::chrono::steady_clock::now();
    for (long k = 0; k < seeds; ++k) {
        // With --first-seed 5, the third turn (k = 2) plays seed 7.
        const unsigned long long seed = first + static_cast<unsigned long long>(k);
        Stats stats;
        Monkey monkey(seed, guides);
        if (auto failure = monkey.run(events, stats)) {
            std::cerr << "monkey: seed " << seed << ", event " << stats.events << ": " << failure->what << "\n";
            const auto shortest = minimize(failure->stream);
            const std::string path = outDir + "/monkey-" + std::to_string(seed) + ".script";
            std::ofstream out(path);
            // The result of replay is dereferenced unchecked, which relies on the shortened stream
            // still failing.
            out << "# monkey seed " << seed << ": " << *replay(shortest) << "\n";
            for (const auto& line : shortest) out << line << "\n";
            std::cerr << "monkey: " << shortest.size() << " events reproduce it: drommelby --script " << path << "\n";
            return 1;
        }
        total += stats;
    }
    const double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // The last seed shown is inclusive: first 1 with 10 seeds prints 1..10.
    std::cout << "monkey: " << total.events << " events over " << seeds << " seeds (" << first << ".."
              << first + static_cast<unsigned long long>(seeds) - 1 << "), " << total.games << " games, " << total.walks
              << " walks of the mail carrier, " << total.doors << " doors blown, " << total.deaths << " deaths, "
              << total.wins << " wins, " << total.endings << " unfinished endings; no violation (" << secs << " s)\n";
    return 0;
}
