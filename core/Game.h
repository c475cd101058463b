// SPDX-License-Identifier: GPL-3.0-or-later
// The game: the forms runtime with the windows it is given, the shared
// GameState, and what handlers use to read and answer the information line
// and to reach controls and windows.
#pragma once

#include <deque>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/GameState.h"
#include "runtime/Runtime.h"

namespace drommelby {

class Game;

// Builds one window: its layout and the handlers attached to it.
using WindowFactory = FormDef (*)(Game&);

// A control of the game, named while the windows are built and resolved once
// every window is defined.  Every access goes through the runtime, so it loads
// the control's form when needed.
class Control {
public:
    bool visible() const { return rt_->visible(id()); }
    void show() const { rt_->setVisible(id(), true); }
    void hide() const { rt_->setVisible(id(), false); }
    bool enabled() const { return rt_->enabled(id()); }
    void enable() const { rt_->setEnabled(id(), true); }
    void disable() const { rt_->setEnabled(id(), false); }
    int left() const { return rt_->left(id()); }
    void setLeft(int twips) const { rt_->setLeft(id(), twips); }
    bool value() const { return rt_->value(id()); }
    void select() const { rt_->setValue(id(), true); }
    const std::string& caption() const { return rt_->caption(id()); }
    void setCaption(std::string text) const { rt_->setCaption(id(), std::move(text)); }
    ControlId id() const { return *slot_; }

private:
    friend class Game;
    Control(Runtime& rt, const ControlId& slot) : rt_(&rt), slot_(&slot) {}
    Runtime* rt_;
    const ControlId* slot_;
};

// A window of the game, named and resolved as controls are.
class Window {
public:
    void show() const { rt_->show(index()); }
    void hide() const { rt_->hide(index()); }
    void unload() const { rt_->unload(index()); }
    int index() const { return *slot_; }

private:
    friend class Game;
    Window(Runtime& rt, const int& slot) : rt_(&rt), slot_(&slot) {}
    Runtime* rt_;
    const int* slot_;
};

class Game {
public:
    // Defines the given windows on a fresh runtime; nothing is shown yet.  A
    // control or window that a factory names but no window defines (a handle,
    // or a window's closeControl) stops the construction with a std::logic_error
    // naming it.
    Game(Front& front, std::span<const WindowFactory> windows);
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    // Program start: the title window is loaded and shown.
    void start();

    Runtime& runtime() { return rt_; }
    const Runtime& runtime() const { return rt_; }
    GameState state;

    // The information line: the Caption of info.Label1.
    const std::string& line() { return rt_.caption(lineId_); }
    void setLine(std::string text) { rt_.setCaption(lineId_, std::move(text)); }
    ControlId lineId() const { return lineId_; }

    // While the windows are built: a control by "form.control", a window by name.
    Control control(std::string_view dotted);
    Window window(std::string_view name);

    // A defined window by name; it must exist.
    int formIndex(std::string_view name) const;

    void messageBox(const MessageBox& box) { rt_.messageBox(box); }
    void terminate() { rt_.terminate(); }

private:
    struct Pending {
        std::string name;
        ControlId* control = nullptr;  // one of the two
        int* form = nullptr;
        std::size_t by = 0;  // the window whose factory named it
    };
    void resolve();

    Runtime rt_;
    ControlId lineId_;
    std::deque<ControlId> controlSlots_;  // stable addresses for the handles
    std::deque<int> formSlots_;
    std::vector<Pending> pending_;
    std::size_t building_ = 0;
    bool built_ = false;
};

// The game's texts that more than one window shows.
namespace text {
extern const char* const kStory;
extern const char* const kWebAddress;
}  // namespace text

}  // namespace drommelby
