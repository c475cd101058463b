// SPDX-License-Identifier: GPL-3.0-or-later
// A soak of the real windows: a seeded random stream of pointer clicks and
// keys on whatever windows are open, message boxes answered as they come, a
// fresh game whenever one ends.  It must not crash, hang or leak.
//
// Usage: gui_soak [EVENTS] [SEED]   (QT_QPA_PLATFORM=offscreen)
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QtTest>
#include <iostream>
#include <memory>
#include <random>

#include "app/WindowedGame.h"
#include "core/Game.h"
#include "runtime/Runtime.h"
#include "runtime/qt/Look.h"
#include "runtime/qt/QtFront.h"
#include "runtime/qt/WindowMirror.h"

using namespace drommelby;

// Each round either sends one click or key, or replaces a game that has terminated. Exit code 1
// means that a game still running had no window open, which would leave a player with nothing to
// act on.
int main(int argc, char** argv) {
    QApplication app(argc, argv);
    qt::applyClassicLook(app);
    const long events = argc > 1 ? std::atol(argv[1]) : 20000;
    // Without a second argument the seed is 1, so plain runs draw the same sequence of picks.
    std::mt19937 rng(argc > 2 ? static_cast<unsigned>(std::atol(argv[2])) : 1u);
    // Gives 0 to n - 1, so n must be at least 1; pick(4) gives 0, 1, 2 or 3.
    auto pick = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); };

    // Message boxes are modal: answer each one soon after it opens.
    QTimer answer;
    answer.setInterval(2);
    // A handler that opens a box does not return to the loop below until the box closes. The timer
    // still fires inside the box's own event loop and can press OK there.
    QObject::connect(&answer, &QTimer::timeout, [] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()))
            box->button(QMessageBox::Ok)->click();
    });
    answer.start();

    auto game = std::make_unique<WindowedGame>();
    game->game.start();
    long games = 1, clicks = 0, keys = 0;
    const int letters[] = {Qt::Key_Q, Qt::Key_T, Qt::Key_O, Qt::Key_A, Qt::Key_S, Qt::Key_X, Qt::Key_C, Qt::Key_H};
    for (long i = 0; i < events; ++i) {
        Runtime& rt = game->game.runtime();
        // This round sends no event but counts towards the total. The old game is destroyed before
        // the next is built, so the two never have windows at the same time.
        if (rt.terminated()) {
            game.reset();
            QCoreApplication::processEvents();
            game = std::make_unique<WindowedGame>();
            game->game.start();
            ++games;
            continue;
        }
        const std::vector<int> open = rt.windows();
        if (open.empty()) {
            std::cerr << "gui_soak: no window is open\n";
            return 1;
        }
        qt::FormWindow* w = game->windows.window(open[static_cast<std::size_t>(pick(static_cast<int>(open.size())))]);
        if (pick(100) < 80) {
            QWidget* client = w->client();
            const QPoint p(pick(client->width()), pick(client->height()));
            // Bare client area has no child, so the client itself takes the click. The point is
            // mapped because mouseClick expects the target's own coordinates.
            QWidget* target = client->childAt(p);
            if (!target) target = client;
            QTest::mouseClick(target, Qt::LeftButton, {}, target->mapFrom(client, p));
            ++clicks;
        } else {
            QWidget* active = game->windows.activeWindow();
            if (!active) active = w;
            switch (pick(4)) {
                case 0: QTest::keyClick(active, Qt::Key_Q, Qt::ControlModifier); break;
                case 1: QTest::keyClick(active, Qt::Key_F1); break;
                case 2:
                    QTest::keyClick(active, static_cast<Qt::Key>(letters[pick(static_cast<int>(std::size(letters)))]),
                                    Qt::AltModifier);
                    break;
                default: QTest::keyClick(active, Qt::Key_Escape); break;
            }
            ++keys;
        }
        // Input goes straight to the widgets, so posted events and timers get their turn here.
        if (i % 64 == 0) QCoreApplication::processEvents();
    }
    // Destroyed before the report, so a crash while the last game is torn down comes before the
    // line that says there was none.
    game.reset();
    std::cout << "gui_soak: " << clicks << " pointer clicks and " << keys << " keys over " << games
              << " games, no crash\n";
    return 0;
}
