// SPDX-License-Identifier: GPL-3.0-or-later
// Turns a script into the steps of a real player on the screen, played headless beside it:
//   click X Y N   a pointer click at screen point X Y (the game at scale 1, every window at its place),
//                 where the control is topmost at that moment; for `activate FORM`, and before a click on a
//                 window that others cover, on its title bar
//   ok N          the message box that step opened is dismissed with its OK button
//   keys K... N   the keys K... (xdotool names) pressed instead, on a line "keys K... | COMMAND"
//   wait MS N     time passes
// N: how many transcript lines there are once the step has had its effect.  The headless transcript
// (without the commands) goes to the file given as the second argument.
#include <algorithm>
#include <exception>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "app/Script.h"
#include "app/ScriptRun.h"
#include "app/World.h"
#include "core/Game.h"
#include "runtime/HeadlessFront.h"
#include "runtime/Transcript.h"

using namespace drommelby;

namespace {

struct Lines : Observer {
    std::ostringstream* text = nullptr;
    std::vector<std::size_t> boxes;  // the line count when each message box opened
    std::size_t count() const {
        const std::string s = text->str();
        return static_cast<std::size_t>(std::count(s.begin(), s.end(), '\n'));
    }
    void messageBox(const MessageBox&) override { boxes.push_back(count()); }
};

Point origin(const Runtime& rt, int form) { return {toPixels(rt.form(form).left), toPixels(rt.form(form).top)}; }

// The screen rectangles of the windows in front of this one, with room for the window manager's frame.
std::vector<Rect> inFront(const Runtime& rt, int form) {
    std::vector<Rect> front;
    for (int f : rt.windows()) {
        if (f == form) break;
        const Rect r = rt.clientRect(f);
        const Point fo = origin(rt, f);
        front.push_back({fo.x - 6, fo.y - 30, r.w + 12, r.h + 36});
    }
    return front;
}

bool covered(const std::vector<Rect>& front, Point p) {
    return std::any_of(front.begin(), front.end(), [&](const Rect& r) { return r.contains(p); });
}

// A point of the window's title bar that no window in front covers, nearest its middle.
Point titleBar(const Runtime& rt, int form) {
    const Point o = origin(rt, form);
    const int w = rt.clientRect(form).w;
    const std::vector<Rect> front = inFront(rt, form);
    for (int d = 0; d < w / 2 - 40; d += 4)
        for (int x : {o.x + w / 2 - d, o.x + w / 2 + d})
            if (!covered(front, {x, o.y - 10})) return {x, o.y - 10};
    return {o.x + w / 2, o.y - 10};
}

// A point on the screen where the control is topmost in its window and no window in front of its own
// covers it (with room for the window manager's frame): the one nearest its middle.
std::optional<Point> screenPoint(const Runtime& rt, ControlId id) {
    const Rect clip = rt.clipOf(id);
    const Point o = origin(rt, id.form);
    const std::vector<Rect> front = inFront(rt, id.form);
    std::optional<Point> best;
    long bestDistance = 0;
    const int mx = clip.x + clip.w / 2, my = clip.y + clip.h / 2;
    for (int y = clip.y + 1; y < clip.bottom() - 1; y += 2)
        for (int x = clip.x + 1; x < clip.right() - 1; x += 2) {
            if (!(rt.hitTest(id.form, {x, y}) == id)) continue;
            const Point s{o.x + x, o.y + y};
            if (covered(front, s)) continue;
            const long d = static_cast<long>(x - mx) * (x - mx) + static_cast<long>(y - my) * (y - my);
            if (!best || d < bestDistance) {
                best = s;
                bestDistance = d;
            }
        }
    return best;
}

}  // namespace

int run(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: pointer_steps SCRIPT TRANSCRIPT\n";
        return 2;
    }
    std::ifstream in(argv[1]);
    std::string source, line;
    std::vector<std::string> keys;  // per script line
    while (std::getline(in, line)) {
        std::string k;
        if (line.rfind("keys ", 0) == 0 && line.find(" | ") != std::string::npos) {
            k = line.substr(5, line.find(" | ") - 5);
            line = line.substr(line.find(" | ") + 3);
        }
        keys.push_back(k);
        source += line + "\n";
    }
    HeadlessFront front;
    Game game(front, world());
    Runtime& rt = game.runtime();
    auto parsed = parseScript(source, rt);
    if (auto* e = std::get_if<ScriptError>(&parsed)) {
        std::cerr << argv[1] << ":" << e->line << ": " << e->message << "\n";
        return 2;
    }
    std::ostringstream events, echo;
    Transcript transcript(rt, events, game.lineId());
    Lines lines;
    lines.text = &events;
    rt.addObserver(transcript);
    rt.addObserver(lines);
    game.start();
    for (const Command& c : std::get<std::vector<Command>>(parsed)) {
        const std::string& k = keys.at(static_cast<std::size_t>(c.line - 1));
        std::ostringstream step;
        if (!k.empty()) {
            step << "keys " << k;
        } else if (c.op == Command::Op::Click) {
            auto p = screenPoint(rt, c.control);
            if (!p && rt.windows().front() != c.control.form) {
                // Covered by windows in front: the player first brings its window forward by its title bar.
                const Point t = titleBar(rt, c.control.form);
                rt.activate(c.control.form);
                std::cout << "click " << t.x << " " << t.y << " " << lines.count() << "\n";
                p = screenPoint(rt, c.control);
            }
            if (!p) {
                std::cerr << "line " << c.line << ": " << rt.nameOf(c.control) << " cannot be clicked\n";
                return 1;
            }
            step << "click " << p->x << " " << p->y;
        } else if (c.op == Command::Op::Activate) {
            // A click on the middle of the window's title bar.
            const Point t = titleBar(rt, c.form);
            step << "click " << t.x << " " << t.y;
        } else if (c.op == Command::Op::Wait) {
            step << "wait " << c.ms;
        } else {
            std::cerr << "line " << c.line << ": only clicks, keys and waits can be played\n";
            return 1;
        }
        lines.boxes.clear();
        runCommand(c, game, front, echo);
        const std::size_t after = lines.count();
        if (lines.boxes.empty()) {
            std::cout << step.str() << " " << after << "\n";
            continue;
        }
        std::cout << step.str() << " " << lines.boxes.front() << "\n";
        for (std::size_t i = 1; i < lines.boxes.size(); ++i) std::cout << "ok " << lines.boxes[i] << "\n";
        std::cout << "ok " << after << "\n";
    }
    std::ofstream(argv[2]) << events.str();
    return 0;
}

int main(int argc, char** argv) {
    try {
        return run(argc, argv);
    } catch (const std::exception& e) {
        std::cerr << "pointer_steps: " << e.what() << "\n";
        return 1;
    }
}
