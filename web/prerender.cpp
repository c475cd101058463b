// SPDX-License-Identifier: GPL-3.0-or-later
// Records, at build time, the page operations the browser edition makes to show
// its title window, as the script title.js that the page replays while the
// program itself still loads.  The same model and the same mirror make them, so
// the program's own calls find the window already built as they would build it.
#include <emscripten/emscripten.h>

#include "app/World.h"
#include "core/Game.h"
#include "runtime/HeadlessFront.h"
#include "runtime/web/DomMirror.h"

EM_JS(void, recordingBegins, (), {
    console.log(
        '// Recorded by the build (web/prerender.cpp): the title window as the program shows it.\nDesk.replay(function() {');
});
EM_JS(void, recordingEnds, (), { console.log('});'); });

int main() {
    using namespace drommelby;
    HeadlessFront front;
    Game game(front, world());
    web::DomMirror mirror;
    recordingBegins();
    mirror.attach(game.runtime(), game.lineId());
    game.start();
    recordingEnds();
    return 0;
}
