// SPDX-License-Identifier: GPL-3.0-or-later
// The headless model: the whole winning game, and one click.
#include <benchmark/benchmark.h>

#include <fstream>
#include <memory>
#include <ostream>
#include <sstream>
#include <streambuf>
#include <variant>

#include "app/ScriptRun.h"
#include "app/World.h"
#include "core/Game.h"
#include "runtime/HeadlessFront.h"

using namespace drommelby;

namespace {

class NullBuffer : public std::streambuf {
protected:
    int overflow(int c) override { return c; }
    std::streamsize xsputn(const char*, std::streamsize n) override { return n; }
};

// The winning walkthrough, read once.
std::vector<Command> winningGame() {
    std::ifstream in(DROMMELBY_SCRIPTS "/win.script");
    std::stringstream s;
    s << in.rdbuf();
    HeadlessFront front;
    Game probe(front, world());
    return std::get<std::vector<Command>>(parseScript(s.str(), probe.runtime()));
}

// From the title window to "You won!": about 110 clicks, the 4800-step walk,
// and the fuse on virtual time.  The script is read once.
void WinningGame(benchmark::State& state) {
    const auto commands = winningGame();
    NullBuffer buffer;
    std::ostream out(&buffer);
    // NOLINTNEXTLINE(clang-analyzer-deadcode.DeadStores): the library's own loop
    for (auto _ : state) {
        HeadlessFront front;
        Game game(front, world());
        runScript(commands, game, front, out);
        if (!game.runtime().terminated()) state.SkipWithError("the game did not end");
    }
}
BENCHMARK(WinningGame)->Unit(benchmark::kMicrosecond);

// The same game without building the windows' definitions each time.
void WinningGamePlayOnly(benchmark::State& state) {
    const auto commands = winningGame();
    NullBuffer buffer;
    std::ostream out(&buffer);
    // NOLINTNEXTLINE(clang-analyzer-deadcode.DeadStores): the library's own loop
    for (auto _ : state) {
        state.PauseTiming();
        auto front = std::make_unique<HeadlessFront>();
        auto game = std::make_unique<Game>(*front, world());
        state.ResumeTiming();
        runScript(commands, *game, *front, out);
        state.PauseTiming();
        game.reset();
        front.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(WinningGamePlayOnly)->Unit(benchmark::kMicrosecond);

// One click dispatch: "Look" in the Information window, through the runtime.
void OneClick(benchmark::State& state) {
    HeadlessFront front;
    Game game(front, world());
    game.start();
    Runtime& rt = game.runtime();
    rt.click(rt.find("title.Command1"));
    const ControlId look = rt.find("info.Command1");
    // NOLINTNEXTLINE(clang-analyzer-deadcode.DeadStores): the library's own loop
    for (auto _ : state) benchmark::DoNotOptimize(rt.click(look));
}
BENCHMARK(OneClick);

// One hit test at the stairs' place in the hall.
void OneHitTest(benchmark::State& state) {
    HeadlessFront front;
    Game game(front, world());
    Runtime& rt = game.runtime();
    const int hall = rt.findForm("Form5");
    rt.show(hall);
    // NOLINTNEXTLINE(clang-analyzer-deadcode.DeadStores): the library's own loop
    for (auto _ : state) benchmark::DoNotOptimize(rt.hitTest(hall, {330, 130}));
}
BENCHMARK(OneHitTest);

}  // namespace

BENCHMARK_MAIN();
