// SPDX-License-Identifier: GPL-3.0-or-later
// Tab in real windows visits what the runtime's tab order says, in its order: every window open
// in every state that the winning game passes through, each distinct order once, in both window
// modes.  Tab and Shift+Tab are real key events through the toolkit.
//
// Usage: tab_order_test WIN.script
#include <QApplication>
#include <QtTest>
#include <fstream>
#include <iostream>
#include <set>
#include <sstream>
#include <variant>

#include "app/Script.h"
#include "app/WindowedGame.h"
#include "core/Game.h"
#include "runtime/qt/Look.h"
#include "runtime/qt/WindowMirror.h"

using namespace drommelby;
using Mode = qt::WindowMirror::Mode;

namespace {

// The control whose widget has the keyboard's focus, as "FORM.CONTROL"; "-" for none of the game's.
std::string focused(WindowedGame& g) {
    QWidget* w = QApplication::focusWidget();
    for (int f = 0; w && f < g.rt().formCount(); ++f)
        if (qt::FormWindow* win = g.windows.window(f))
            if (const int c = win->controlOf(w); c >= 0 && win->widgetOf(c) == w) return g.rt().nameOf({f, c});
    return "-";
}

// Tab (or Shift+Tab) as many times as the window has stops, from where its focus is: what the
// widgets' focus visits, against the runtime's order.  Empty when they agree.
std::string walk(WindowedGame& g, int form, bool back) {
    Runtime& rt = g.rt();
    const std::vector<ControlId> order = rt.tabOrder(form);
    const std::size_t n = order.size();
    auto at = std::find(order.begin(), order.end(), rt.focusOf(form));
    std::size_t pos = at == order.end() ? (back ? 0 : n - 1) : static_cast<std::size_t>(at - order.begin());
    std::string want, got;
    for (std::size_t i = 0; i < n; ++i) {
        pos = back ? (pos + n - 1) % n : (pos + 1) % n;
        QWidget* to = QApplication::focusWidget() ? QApplication::focusWidget() : QApplication::activeWindow();
        if (!to) return "no window has the keyboard";
        QTest::keyClick(to, back ? Qt::Key_Backtab : Qt::Key_Tab, back ? Qt::ShiftModifier : Qt::NoModifier);
        want += " " + rt.nameOf(order[pos]);
        got += " " + focused(g);
    }
    if (want == got) return {};
    return rt.form(form).name + (back ? " Shift+Tab:" : " Tab:") + "\n  runtime:" + want + "\n  widgets:" + got;
}

int play(Mode mode, const std::string& script) {
    WindowedGame g(mode);
    Runtime& rt = g.rt();
    auto parsed = parseScript(script, rt);
    if (auto* e = std::get_if<ScriptError>(&parsed)) {
        std::cerr << "tab_order_test: line " << e->line << ": " << e->message << "\n";
        return 2;
    }
    g.game.start();
    std::set<std::string> seen;  // the orders walked already
    int windows = 0, presses = 0;
    for (const Command& c : std::get<std::vector<Command>>(parsed)) {
        if (c.op == Command::Op::Wait) break;  // the fuse: every window has been seen by then
        if (c.op != Command::Op::Click) continue;
        // Each window now open, in front with the keyboard in turn.
        for (int f : rt.windows()) {
            const std::vector<ControlId> order = rt.tabOrder(f);
            std::string key;
            for (ControlId id : order) key += rt.nameOf(id) + " ";
            if (order.empty() || !seen.insert(key).second) continue;
            rt.activate(f);
            if (!QTest::qWaitFor([&] { return g.windows.window(f)->isFront(); }, 2000)) {
                std::cerr << "FAIL: " << rt.form(f).name << " does not come forward\n";
                return 1;
            }
            for (bool back : {false, true}) {
                const std::string diff = walk(g, f, back);
                if (!diff.empty()) {
                    std::cerr << "FAIL: before " << c.text << ", " << diff << "\n";
                    return 1;
                }
            }
            ++windows;
            presses += 2 * static_cast<int>(order.size());
        }
        if (!rt.clickWhereTopmost(c.control)) {
            std::cerr << "FAIL: " << c.text << " did not reach its control\n";
            return 1;
        }
        QCoreApplication::processEvents();
    }
    std::cout << (mode == Mode::Desktop ? "desktop" : "separate windows") << ": " << windows << " window states, "
              << presses << " Tab and Shift+Tab presses, as the runtime's order\n";
    return 0;
}

}  // namespace

int main(int argc, char** argv) try {
    QApplication app(argc, argv);
    qt::applyClassicLook(app);
    if (argc < 2) {
        std::cerr << "usage: tab_order_test WIN.script\n";
        return 2;
    }
    std::ifstream in(argv[1]);
    std::stringstream text;
    text << in.rdbuf();
    for (Mode mode : {Mode::Separate, Mode::Desktop})
        if (const int status = play(mode, text.str()); status != 0) return status;
    return 0;
} catch (const std::exception& e) {
    std::cerr << "tab_order_test: " << e.what() << "\n";
    return 1;
}
