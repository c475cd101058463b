// SPDX-License-Identifier: GPL-3.0-or-later
// The fuse and the walk of the Windows program, in its real windows (under Wine in the benchmarks):
//   win_bench fuse N SCRIPT   N times: the dynamite lit as SCRIPT lights it (up to its first wait),
//                             then how late the fuse's tick comes after it is due: fuse_late_us=...
//   win_bench walk SCRIPT     SCRIPT played until the mail carrier's walk: its painted steps, its
//                             length and the gaps between steps
// Message boxes are passed over here, so that no one has to press OK.
#include "runtime/win32/System.h"
// after the system's headers
#include <mmsystem.h>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <vector>

#include "app/Script.h"
#include "app/World.h"
#include "core/Game.h"
#include "runtime/Runtime.h"
#include "runtime/win32/Win32Front.h"
#include "runtime/win32/WindowMirror.h"

using namespace drommelby;

namespace {

struct BenchFront : win32::Win32Front {
    using Win32Front::Win32Front;
    void messageBox(const drommelby::MessageBox&) override {}
};

struct Watch : Observer {
    Front* front = nullptr;
    ControlId mover;
    const Runtime* rt = nullptr;
    std::vector<std::int64_t> steps;  // when `mover` moved on by a pixel (a painted step)
    int pixel = -1;
    std::int64_t tickAt = -1;
    void propertyChanged(ControlId id, Property what) override {
        if (what != Property::Left || !(id == mover)) return;
        const int p = toPixels(rt->peek(id)->left);
        if (p == pixel) return;
        pixel = p;
        steps.push_back(front->now());
    }
    void tick(ControlId) override { tickAt = front->now(); }
};

std::vector<Command> load(const char* path, const Runtime& rt) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    auto parsed = parseScript(text.str(), rt);
    if (std::holds_alternative<ScriptError>(parsed)) return {};
    return std::get<std::vector<Command>>(parsed);
}

struct Session {
    win32::WindowMirror windows{1};
    BenchFront front{windows};
    Game game{front, world()};
    Watch watch;
    Session() {
        front.attach(game.runtime());
        windows.attach(game.runtime());
        watch.front = &front;
        watch.rt = &game.runtime();
        game.runtime().addObserver(watch);
        game.start();
    }
    void settle() {  // let the windows take what was done
        const std::int64_t until = front.now() + 30'000;
        const UINT_PTR timer = SetTimer(nullptr, 0, 10, nullptr);  // wakes the loop to look at the time
        front.run([&] { return front.now() >= until; });
        KillTimer(nullptr, timer);
    }
};

int fuse(int runs, const char* script) {
    for (int i = 0; i < runs; ++i) {
        Session s;
        Runtime& rt = s.game.runtime();
        for (const Command& c : load(script, rt)) {
            if (c.op == Command::Op::Wait) break;
            if (c.op == Command::Op::Click) rt.clickWhereTopmost(c.control);
        }
        const ControlState* timer = rt.peek(rt.find("info.Timer1"));
        if (!timer || !timer->enabled) return std::fprintf(stderr, "the script lights no fuse\n"), 1;
        const std::int64_t due = timer->due;
        s.front.run([&] { return s.watch.tickAt >= 0; });
        std::printf("fuse_late_us=%lld\n", static_cast<long long>(s.watch.tickAt - due));
    }
    return 0;
}

int walk(const char* script) {
    Session s;
    Runtime& rt = s.game.runtime();
    s.watch.mover = rt.find("Form2.mailman");
    for (const Command& c : load(script, rt)) {
        if (c.op == Command::Op::Click) rt.clickWhereTopmost(c.control);
        s.settle();
        if (!s.watch.steps.empty()) break;
    }
    const auto& t = s.watch.steps;
    if (t.size() < 2) return std::fprintf(stderr, "the script has no walk\n"), 1;
    std::vector<std::int64_t> gaps;
    for (std::size_t i = 1; i < t.size(); ++i) gaps.push_back(t[i] - t[i - 1]);
    std::sort(gaps.begin(), gaps.end());
    std::printf("walk_steps=%zu\nwalk_ms=%.1f\nwalk_gap_median_us=%lld\nwalk_gap_max_us=%lld\n", t.size(),
                (t.back() - t.front()) / 1000.0, static_cast<long long>(gaps[gaps.size() / 2]),
                static_cast<long long>(gaps.back()));
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    timeBeginPeriod(1);
    if (argc == 4 && !std::strcmp(argv[1], "fuse")) return fuse(std::atoi(argv[2]), argv[3]);
    if (argc == 3 && !std::strcmp(argv[1], "walk")) return walk(argv[2]);
    std::fprintf(stderr, "usage: win_bench fuse N SCRIPT | walk SCRIPT\n");
    return 2;
}
