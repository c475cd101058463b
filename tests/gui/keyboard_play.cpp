// SPDX-License-Identifier: GPL-3.0-or-later
// Plays the winning game in real windows with key presses alone: F6 to bring
// a window forward, Tab to move the focus, Space to press, Enter on message
// boxes. On an X server the keys go through it (XTest), as a keyboard's do.
// Prints the trace (milliseconds since start, with every key the game took)
// and the keys pressed.
//
// Usage: keyboard_play WALKTHROUGH.script [TRACE_FILE]
#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QMessageBox>
#include <QTimer>
#include <QtTest>
#include <fstream>
#include <iostream>
#include <sstream>
#include <variant>

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#undef KeyPress  // Xlib's macros of these names would hide Qt's event types
#undef KeyRelease

#include "app/ScriptRun.h"
#include "app/WindowedGame.h"
#include "core/Game.h"
#include "runtime/Transcript.h"
#include "runtime/qt/Look.h"
#include "runtime/qt/QtFront.h"
#include "runtime/qt/WindowMirror.h"

using namespace drommelby;

namespace {

class Keyboard : public QObject {
public:
    Keyboard() {
        if (QGuiApplication::platformName() == QLatin1String("xcb")) display_ = XOpenDisplay(nullptr);
        qApp->installEventFilter(this);
    }
    ~Keyboard() override {
        if (display_) XCloseDisplay(display_);
    }
    bool real() const { return display_ != nullptr; }

    // One key press; `shift` held around it.
    void press(Qt::Key key, bool shift = false) {
        ++count_;
        log_ << (shift ? "Shift+" : "") << name(key) << ' ';
        if (display_) {
            const KeyCode code = XKeysymToKeycode(display_, keysym(key));
            const KeyCode shiftCode = XKeysymToKeycode(display_, XK_Shift_L);
            if (shift) XTestFakeKeyEvent(display_, shiftCode, True, 0);
            XTestFakeKeyEvent(display_, code, True, 0);
            XTestFakeKeyEvent(display_, code, False, 0);
            if (shift) XTestFakeKeyEvent(display_, shiftCode, False, 0);
            XSync(display_, False);
            // Wait until the program has taken the key's release (a button acts on it), however busy
            // the machine is.
            const int target = releases_ + 1;
            QElapsedTimer t;
            t.start();
            while (releases_ < target && t.elapsed() < 10000)
                QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
            QCoreApplication::processEvents();
        } else {
            QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : QApplication::activeWindow();
            if (target) QTest::keyClick(target, key, shift ? Qt::ShiftModifier : Qt::NoModifier);
            QCoreApplication::processEvents();
        }
    }
    int count() const { return count_; }
    std::string log() const { return log_.str(); }

protected:
    bool eventFilter(QObject* watched, QEvent* e) override {
        if (e->type() == QEvent::KeyRelease && watched->isWindowType() &&
            static_cast<QKeyEvent*>(e)->key() != Qt::Key_Shift)
            ++releases_;
        return false;
    }

private:
    static KeySym keysym(Qt::Key key) {
        switch (key) {
            case Qt::Key_Tab: return XK_Tab;
            case Qt::Key_Space: return XK_space;
            case Qt::Key_F6: return XK_F6;
            case Qt::Key_Return: return XK_Return;
            default: return XK_VoidSymbol;
        }
    }
    static const char* name(Qt::Key key) {
        switch (key) {
            case Qt::Key_Tab: return "Tab";
            case Qt::Key_Space: return "Space";
            case Qt::Key_F6: return "F6";
            case Qt::Key_Return: return "Enter";
            default: return "?";
        }
    }
    Display* display_ = nullptr;
    int count_ = 0;
    int releases_ = 0;
    std::ostringstream log_;
};

}  // namespace

int main(int argc, char** argv) try {
    QApplication app(argc, argv);
    qt::applyClassicLook(app);
    if (argc < 2) {
        std::cerr << "usage: keyboard_play WALKTHROUGH.script [TRACE_FILE]\n";
        return 2;
    }
    std::ifstream in(argv[1]);
    std::stringstream text;
    text << in.rdbuf();

    WindowedGame windowed;
    Game& game = windowed.game;
    qt::QtFront& front = windowed.front;
    qt::WindowMirror& windows = windowed.windows;
    Runtime& rt = game.runtime();
    std::ofstream traceFile;
    if (argc > 2) traceFile.open(argv[2]);
    std::ostream& traceOut = argc > 2 ? static_cast<std::ostream&>(traceFile) : std::cerr;
    Transcript trace(rt, traceOut, game.lineId(), [&front] { return std::to_string(front.nowMs()) + " "; });
    trace.recordKeys(true);  // so that the game can be played again headless from its trace
    rt.addObserver(trace);

    auto parsed = parseScript(text.str(), rt);
    if (auto* e = std::get_if<ScriptError>(&parsed)) {
        std::cerr << "keyboard_play: line " << e->line << ": " << e->message << "\n";
        return 2;
    }
    Keyboard keys;
    // Message boxes are answered with Enter.
    QTimer answer;
    answer.setInterval(100);
    QObject::connect(&answer, &QTimer::timeout, [&] {
        if (qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) keys.press(Qt::Key_Return);
    });
    answer.start();
    game.start();
    QTest::qWait(300);

    for (const Command& c : std::get<std::vector<Command>>(parsed)) {
        if (rt.terminated()) break;
        if (c.op == Command::Op::Wait) {
            QTest::qWait(static_cast<int>(c.ms) + 200);
            continue;
        }
        if (c.op >= Command::Op::PrintLine) continue;  // nothing to press
        if (c.op != Command::Op::Click) {
            std::cerr << "keyboard_play: only click and wait are played: " << c.text << "\n";
            return 2;
        }
        // Bring the window forward, then move the focus to the control and press it.
        for (int i = 0; rt.activeForm() != c.control.form; ++i) {
            if (i > 40) {
                std::cerr << "keyboard_play: cannot bring " << rt.form(c.control.form).name << " forward\n";
                return 1;
            }
            keys.press(Qt::Key_F6);
        }
        QWidget* target = windows.window(c.control.form)->widgetOf(c.control.control);
        for (int i = 0; QApplication::focusWidget() != target; ++i) {
            if (i > 60) {
                std::cerr << "keyboard_play: Tab does not reach " << rt.nameOf(c.control) << "\n";
                return 1;
            }
            keys.press(Qt::Key_Tab);
        }
        keys.press(Qt::Key_Space);
    }
    for (int i = 0; i < 50 && !rt.terminated(); ++i) QTest::qWait(100);
    rt.removeObserver(trace);
    std::cout << "keyboard_play: " << keys.count() << " key presses" << (keys.real() ? " through the X server" : "")
              << (rt.terminated() ? ", the game ended" : ", the game did not end") << "\n"
              << "keys: " << keys.log() << "\n";
    return rt.terminated() ? 0 : 1;
} catch (const std::exception& e) {
    std::cerr << "keyboard_play: " << e.what() << "\n";
    return 1;
}
