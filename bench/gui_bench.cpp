// SPDX-License-Identifier: GPL-3.0-or-later
// Benchmarks of the real windows, run on an X server (Xvfb):
//   gui_bench memory      peak RSS and PSS after every window of the game was shown once
//   gui_bench fuse N      N fuses: from lighting to the tick, how late
//   gui_bench walk        the mail carrier's walk: its length and the gaps between painted steps
#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QFile>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "app/WindowedGame.h"
#include "core/Game.h"
#include "runtime/Runtime.h"
#include "runtime/qt/Look.h"
#include "runtime/qt/QtFront.h"
#include "runtime/qt/WindowMirror.h"

using namespace drommelby;

namespace {

// Measures the game in real Qt windows and prints key=value lines. The first argument picks one of
// three measurements; each builds its own WindowedGame, starts it and clicks past the title before
// measuring. Time passes only while Qt's events are processed, by waitMs, by the fuse's own loop
// or inside the click that runs the walk. Memory figures come from /proc through procField, which
// gives -1 where the file or the field is not there.
long procField(const char* path, const char* name) {
    QFile f(QString::fromLatin1(path));
    if (!f.open(QIODevice::ReadOnly)) return -1;
    // The colon makes the name match whole: "Pss" must not take a "Pss_Anon:" line. From "VmRSS:
    // 1234 kB" the code below keeps 1234.
    const QByteArray key = QByteArray(name) + ':';
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith(key)) return line.mid(key.size()).trimmed().split(' ').first().toLong();
    return -1;
}

// Keeps windows painting and timers firing while it waits, which a plain sleep would not. A slow
// event handler can carry it past ms.
void waitMs(int ms) {
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

int memory() {
    WindowedGame g;
    g.game.start();
    waitMs(300);
    g.rt().click(g.rt().find("title.Command1"));
    for (int f = 0; f < g.rt().formCount(); ++f) {
        // No window is hidden again here, and the short wait lets this one paint before the next
        // is shown.
        g.rt().show(f);
        waitMs(20);
    }
    waitMs(500);
    std::printf("all_hwm_kb=%ld\nall_rss_kb=%ld\nall_pss_kb=%ld\n", procField("/proc/self/status", "VmHWM"),
                procField("/proc/self/status", "VmRSS"), procField("/proc/self/smaps_rollup", "Pss"));
    return 0;
}

int fuse(int runs) {
    for (int i = 0; i < runs; ++i) {
        WindowedGame g;
        g.game.start();
        g.rt().click(g.rt().find("title.Command1"));
        struct Watch : Observer {
            qt::QtFront* front;
            std::int64_t lit = -1, ticked = -1;
            void propertyChanged(ControlId, Property p) override {
                // Only the first change of a TimerEnabled property counts as the lighting; later
                // ones leave the time as it is.
                if (p == Property::TimerEnabled && lit < 0) lit = front->now();
            }
            void tick(ControlId) override { ticked = front->now(); }
        } watch;
        watch.front = &g.front;
        // Added after the title click, so that nothing before the lighting is taken for it.
        g.rt().addObserver(watch);
        g.game.state.dynamitein = 1;  // the door blows: no death window to answer
        g.rt().setEnabled(g.rt().find("info.Timer1"), true);
        QElapsedTimer t;
        t.start();
        while (watch.ticked < 0 && t.elapsed() < 20000) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        // The watch is a local of this run and goes before the game does, so the runtime must let
        // go of it first.
        g.rt().removeObserver(watch);
        // The fuse is nine seconds, in microseconds: lit at 1,000,000 and ticked at 10,000,450
        // prints 450.
        std::printf("fuse_late_us=%lld\n", static_cast<long long>(watch.ticked - watch.lit - 9'000'000));
        std::fflush(stdout);
    }
    return 0;
}

int walk() {
    WindowedGame g;
    g.game.start();
    g.rt().click(g.rt().find("title.Command1"));
    g.game.state.mailbox = 1;
    g.rt().show(g.rt().findForm("Form2"));
    waitMs(300);
    const ControlId id = g.rt().find("Form2.mailman");
    QWidget* man = g.windows.window(id.form)->widgetOf(id.control);
    // A step is visible when the window is flushed to the screen with the carrier at a new place.
    struct Flushed : QObject {
        QElapsedTimer clock;
        QWidget* man = nullptr;
        std::vector<std::pair<int, std::int64_t>> steps;  // x, microseconds
        bool eventFilter(QObject*, QEvent* e) override {
            // An update request that finds the carrier where he was last recorded is no new step,
            // so unrelated repaints do not count.
            if (e->type() == QEvent::UpdateRequest && man->isVisible() &&
                (steps.empty() || steps.back().first != man->x()))
                steps.emplace_back(man->x(), clock.nsecsElapsed() / 1000);
            // False passes the event on; the window would not repaint otherwise.
            return false;
        }
    } painted;
    painted.man = man;
    painted.clock.start();
    QWidget* window = g.windows.window(id.form);
    window->installEventFilter(&painted);
    // The filter is in place just for this click, so the steps recorded are those flushed before
    // it returns.
    g.rt().click(g.rt().find("Form2.Command1"));
    window->removeEventFilter(&painted);
    std::vector<std::int64_t> gaps;
    // Starting at 1 gives one gap fewer than steps, and none for zero or one step.
    for (std::size_t i = 1; i < painted.steps.size(); ++i)
        gaps.push_back(painted.steps[i].second - painted.steps[i - 1].second);
    std::vector<std::int64_t> sorted = gaps;
    std::sort(sorted.begin(), sorted.end());
    // With an even count this is the upper of the two middle gaps: of four, the third.
    const auto median = sorted.empty() ? 0 : sorted[sorted.size() / 2];
    const auto widest = sorted.empty() ? 0 : sorted.back();
    std::printf("walk_steps=%zu\nwalk_ms=%.1f\nwalk_gap_median_us=%lld\nwalk_gap_max_us=%lld\n", painted.steps.size(),
                painted.steps.empty() ? 0.0 : (painted.steps.back().second - painted.steps.front().second) / 1000.0,
                static_cast<long long>(median), static_cast<long long>(widest));
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    qt::applyClassicLook(app);
    if (argc >= 2 && !std::strcmp(argv[1], "memory")) return memory();
    if (argc >= 2 && !std::strcmp(argv[1], "fuse")) return fuse(argc >= 3 ? std::atoi(argv[2]) : 10);
    if (argc >= 2 && !std::strcmp(argv[1], "walk")) return walk();
    std::fprintf(stderr, "usage: gui_bench memory | fuse N | walk\n");
    return 2;
}
