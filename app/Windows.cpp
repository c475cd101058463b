#include "app/Windows.h"

#include <QApplication>
#include <QByteArray>
#include <cstdlib>
#include <iostream>
#include <memory>

#include "app/WindowedGame.h"
#include "core/Game.h"
#include "runtime/Transcript.h"
#include "runtime/qt/Assets.h"
#include "runtime/qt/Look.h"

namespace drommelby {

int playInWindows(const Options& opts, int argc, char** argv) {
    const bool platformSet = !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM");
    if (!platformSet && qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")) {
        std::cerr << "drommelby: no display to open windows on (run it under xvfb-run, or use --script)\n";
        return 1;
    }
    if (opts.scale > 1) {
        // Scales windows, positions, text and pictures as a whole.
        bool ok = false;
        double base = qEnvironmentVariable("QT_SCALE_FACTOR").toDouble(&ok);
        if (!ok || base <= 0) base = 1;
        qputenv("QT_SCALE_FACTOR", QByteArray::number(base * opts.scale));
    }
    QApplication::setApplicationName(QStringLiteral("drommelby"));
    // No display name: Qt would append it to every window's title, and each title is the game's caption.
    QApplication::setDesktopFileName(QStringLiteral("org.example.drommelby"));
    QApplication app(argc, argv);
    app.setQuitOnLastWindowClosed(false);
    qt::applyClassicLook(app);
    app.setWindowIcon(qt::programIcon());

    const auto mode = opts.windows == Options::Windows::Desktop    ? qt::WindowMirror::Mode::Desktop
                      : opts.windows == Options::Windows::Separate ? qt::WindowMirror::Mode::Separate
                                                                   : qt::WindowMirror::platformMode();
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
    const int status = app.exec();
    if (trace) game.runtime().removeObserver(*trace);
    return status;
}

}  // namespace drommelby
