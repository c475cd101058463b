// SPDX-License-Identifier: GPL-3.0-or-later
// Shows every window of the game at once, in real windows, and waits to be
// ended: for looking at all of them over the accessibility bus.
// Usage: every_window [--desktop]
#include <QApplication>
#include <cstring>

#include "app/WindowedGame.h"
#include "runtime/qt/Look.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("drommelby"));
    drommelby::qt::applyClassicLook(app);
    const bool desktop = argc > 1 && std::strcmp(argv[1], "--desktop") == 0;
    drommelby::WindowedGame windowed(desktop ? drommelby::qt::WindowMirror::Mode::Desktop
                                             : drommelby::qt::WindowMirror::Mode::Separate);
    windowed.game.start();
    drommelby::Runtime& rt = windowed.rt();
    for (int f = 0; f < rt.formCount(); ++f) rt.show(f);
    return QApplication::exec();
}
