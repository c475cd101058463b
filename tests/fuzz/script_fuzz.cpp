// SPDX-License-Identifier: GPL-3.0-or-later
// libFuzzer target for the program's only outside input: the script reader,
// and playing whatever it accepts.
#include <cstddef>
#include <cstdint>
#include <ostream>
#include <streambuf>
#include <string_view>
#include <variant>

#include "app/ScriptRun.h"
#include "app/World.h"
#include "core/Game.h"
#include "runtime/HeadlessFront.h"

namespace {
// Swallows whatever the player prints. Reporting every byte as taken keeps the stream from
// failing, so a run goes on to its end.
class NullBuffer : public std::streambuf {
protected:
    int overflow(int c) override { return c; }
    std::streamsize xsputn(const char*, std::streamsize n) override { return n; }
};
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace drommelby;
    const std::string_view source(reinterpret_cast<const char*>(data), size);
    HeadlessFront front;
    Game game(front, world());
    ParsedScript parsed = parseScript(source, game.runtime());
    // The game is built before parsing because the parser needs its runtime. A rejected script
    // holds the other alternative, so nothing is played and the input still counts as handled.
    if (auto* commands = std::get_if<std::vector<Command>>(&parsed)) {
        NullBuffer buffer;
        std::ostream out(&buffer);
        runScript(*commands, game, front, out);
    }
    return 0;
}
