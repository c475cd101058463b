// SPDX-License-Identifier: GPL-3.0-or-later
// The browser edition's program: the game wired to the page's windows and
// services, with its transcript kept for the page (window.drommelby.events()).
#include <ostream>
#include <streambuf>
#include <string>

#include "app/World.h"
#include "core/Game.h"
#include "runtime/Transcript.h"
#include "runtime/web/Dom.h"
#include "runtime/web/DomMirror.h"
#include "runtime/web/WebFront.h"

namespace {

using namespace drommelby;

// Hands each transcript line to the page as it is flushed.
class PageLines : public std::streambuf {
protected:
    int overflow(int c) override {
        if (c != traits_type::eof()) line_ += static_cast<char>(c);
        return c;
    }
    std::streamsize xsputn(const char* s, std::streamsize n) override {
        line_.append(s, static_cast<std::size_t>(n));
        return n;
    }
    int sync() override {
        std::size_t start = 0;
        for (std::size_t nl = line_.find('\n'); nl != std::string::npos; nl = line_.find('\n', start)) {
            drommelby_dom_event(line_.data() + start, static_cast<int>(nl - start));
            start = nl + 1;
        }
        line_.erase(0, start);
        return 0;
    }

private:
    std::string line_;
};

struct PageGame {
    PageGame() {
        front.attach(game.runtime());
        mirror.attach(game.runtime(), game.lineId());
        game.runtime().addObserver(transcript);
    }
    web::DomMirror mirror;
    web::WebFront front;
    Game game{front, world()};
    PageLines lines;
    std::ostream out{&lines};
    Transcript transcript{game.runtime(), out, game.lineId()};
};

}  // namespace

int main() {
    static PageGame page;  // lives as long as the page
    page.game.start();
    return 0;
}
