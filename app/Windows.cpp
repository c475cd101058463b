// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/Windows.h"

#include <QApplication>
#include <QByteArray>
#include <QScreen>
#include <cmath>
#include <cstdlib>
#include <iostream>
#include <optional>
#include <vector>

#include "app/Display.h"
#include "app/Trace.h"
#include "app/WindowedGame.h"
#include "core/Game.h"
#include "runtime/HeadlessFront.h"
#include "runtime/Placement.h"
#include "runtime/qt/Assets.h"
#include "runtime/qt/Look.h"

namespace drommelby {
namespace {

// Every window's client area at scale 1; in the desktop mode, the area that holds them all.
std::vector<Rect> arrangement(bool desktop) {
    HeadlessFront front;
    Game game(front, world());
    return drommelby::arrangement(game.runtime(), desktop);
}

}  // namespace

int playInWindows(const Options& opts, int argc, char** argv) {
    DisplayProbe display;
    if (!display.problem().empty()) {
        std::cerr << "drommelby: " << display.problem() << '\n';
        return 1;
    }
    bool ok = false;
    double base = qEnvironmentVariable("QT_SCALE_FACTOR").toDouble(&ok);
    if (!ok || base <= 0) base = 1;
    double factor = base * opts.scale;
    // Scales windows, positions, text and pictures as a whole.
    if (opts.scale > 1) qputenv("QT_SCALE_FACTOR", QByteArray::number(factor));
    QApplication::setApplicationName(QStringLiteral("drommelby"));
    // No display name: Qt would append it to every window's title, and each title is the game's caption.
    QApplication::setDesktopFileName(QStringLiteral("org.example.drommelby"));
    std::optional<QApplication> app;
    app.emplace(argc, argv);

    const auto mode = opts.windows == Options::Windows::Desktop    ? qt::WindowMirror::Mode::Desktop
                      : opts.windows == Options::Windows::Separate ? qt::WindowMirror::Mode::Separate
                                                                   : qt::WindowMirror::platformMode();
    // No window may lie where its title bar cannot be reached: where the windows do not fit the screen's
    // available area at the scale asked for (or the screen's own), even all moved together, the largest
    // whole scale that fits is used. (The mirror moves them by that one offset, and again whenever the
    // screen or its panels change.)
    double askedScale = 0;
    if (QScreen* screen = QGuiApplication::primaryScreen(); screen && !screen->availableGeometry().isEmpty()) {
        const double total = screen->devicePixelRatio();  // device pixels per pixel of 96 dpi
        askedScale = total;
        const QRect g = screen->availableGeometry();
        const Rect area{static_cast<int>(std::lround(g.x() * total)), static_cast<int>(std::lround(g.y() * total)),
                        static_cast<int>(std::lround(g.width() * total)),
                        static_cast<int>(std::lround(g.height() * total))};
        const bool desktop = mode == qt::WindowMirror::Mode::Desktop;
        const std::vector<Rect> windows = arrangement(desktop);
        const int used = fittingScale(windows, static_cast<int>(std::floor(total)), area, desktop);
        if (used < total && !fits(windows, total, area, desktop)) {
            sayScaleFallback(total, used);
            app.reset();
            factor = factor * used / total;
            qputenv("QT_SCALE_FACTOR", QByteArray::number(factor));
            app.emplace(argc, argv);
        }
    }
    display.close();  // the toolkit has its own connection now
    app->setQuitOnLastWindowClosed(false);
    qt::applyClassicLook(*app);
    app->setWindowIcon(qt::programIcon());

    WindowedGame windowed(mode);
    // When the screen changes while the game runs, the same fitting again.
    windowed.windows.setAskedScale(askedScale, sayScaleFallback);
    Game& game = windowed.game;
    qt::QtFront& front = windowed.front;
    const TraceToStderr trace(opts.trace, game, [&front] { return front.nowMs(); });
    game.start();
    // Put the title window on the screen now, before the first paint loads the fonts.
    QGuiApplication::sync();
    return QApplication::exec();
}

}  // namespace drommelby
