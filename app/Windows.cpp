// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/Windows.h"

#include <QApplication>
#include <QByteArray>
#include <QScreen>
#include <cmath>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <optional>
#include <vector>

#include "app/Display.h"
#include "app/WindowedGame.h"
#include "core/Game.h"
#include "runtime/HeadlessFront.h"
#include "runtime/Transcript.h"
#include "runtime/qt/Assets.h"
#include "runtime/qt/Look.h"

namespace drommelby {
namespace {

// Room that a window manager's title bar takes above a window.
constexpr int kTitleBar = 32;

// Every window's client area at scale 1, in pixels of 96 dpi; in the desktop mode, the area that
// holds them all inside the desktop window.
std::vector<Rect> arrangement(bool desktop) {
    HeadlessFront front;
    Game game(front, world());
    const Runtime& rt = game.runtime();
    std::vector<Rect> out;
    for (int f = 0; f < rt.formCount(); ++f) {
        const FormDef& d = rt.form(f);
        Rect r = rt.clientRect(f);
        r.x = toPixels(d.left);
        r.y = toPixels(d.top);
        for (const ControlDef& c : d.controls)
            if (c.kind == Kind::Menu) {
                r.h += 24;  // the menu bar
                break;
            }
        out.push_back(r);
    }
    if (desktop) {
        Rect all{0, 0, 0, 0};
        for (const Rect& r : out) {
            all.w = std::max(all.w, r.x + r.w);
            all.h = std::max(all.h, r.y + r.h);
        }
        return {all};
    }
    return out;
}

// Whether every window lies inside the screen's available area at this scale, with its title bar.
bool fits(const std::vector<Rect>& windows, double scale, const QRect& area, bool desktop) {
    for (const Rect& r : windows) {
        const double w = r.w * scale, h = r.h * scale;
        if (desktop) {
            if (w > area.width() || h + kTitleBar > area.height()) return false;
            continue;
        }
        const double x = r.x * scale, y = r.y * scale;
        if (x < area.left() || y - kTitleBar < area.top() || x + w > area.right() + 1 || y + h > area.bottom() + 1)
            return false;
    }
    return true;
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
    // No window may lie where its title bar cannot be reached: where the windows do not fit the screen
    // at the scale asked for (or the screen's own), the largest whole scale that fits is used.
    if (QScreen* screen = QGuiApplication::primaryScreen(); screen && !screen->availableGeometry().isEmpty()) {
        const double total = screen->devicePixelRatio();  // device pixels per pixel of 96 dpi
        const QRect g = screen->availableGeometry();
        const QRect area(std::lround(g.x() * total), std::lround(g.y() * total), std::lround(g.width() * total),
                         std::lround(g.height() * total));
        const bool desktop = mode == qt::WindowMirror::Mode::Desktop;
        const std::vector<Rect> windows = arrangement(desktop);
        int used = std::max(1, static_cast<int>(std::floor(total)));
        while (used > 1 && !fits(windows, used, area, desktop)) --used;
        if (used < total && !fits(windows, total, area, desktop)) {
            std::cerr << "drommelby: at scale " << total << " the windows do not fit on this screen; using scale "
                      << used << "\n";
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
    Game& game = windowed.game;
    qt::QtFront& front = windowed.front;
    std::unique_ptr<Transcript> trace;
    if (opts.trace) {
        trace = std::make_unique<Transcript>(game.runtime(), std::cerr, game.lineId(),
                                             [&front] { return std::to_string(front.nowMs()) + " "; });
        game.runtime().addObserver(*trace);
    }
    game.start();
    // Put the title window on the screen now, before the first paint loads the fonts.
    QGuiApplication::sync();
    const int status = QApplication::exec();
    if (trace) game.runtime().removeObserver(*trace);
    return status;
}

}  // namespace drommelby
