// SPDX-License-Identifier: GPL-3.0-or-later
// What the forms runtime needs from the front that shows it (services), and
// what it tells every interested party (observers).
#pragma once

#include <cstdint>
#include <string>

#include "runtime/Keys.h"

namespace drommelby {

struct ControlId {
    int form = -1;
    int control = -1;
    bool valid() const { return form >= 0 && control >= 0; }
    friend bool operator==(const ControlId&, const ControlId&) = default;
};

enum class Property : std::uint8_t { Visible, Enabled, Caption, Left, Value, TimerEnabled };

// Message box styles, as the game numbers them.
inline constexpr int kStyleInformation = 64;
inline constexpr int kStyleExclamation = 48;

// A message box: modal for the whole game, one OK button, the icon by style;
// a line break in the text starts a new line.  Written with designated
// initializers, so that the title and the text cannot be swapped unseen:
// {.style = kStyleInformation, .title = "Story", .text = ...}.
struct MessageBox {
    int style = kStyleInformation;
    std::string title;
    std::string text;
    friend bool operator==(const MessageBox&, const MessageBox&) = default;
};

class Front {
public:
    virtual ~Front() = default;

    // Microseconds on the front's clock (virtual headless, real in windows).
    virtual std::int64_t now() = 0;
    // Call Runtime::clockAdvanced() once now() has reached `us`; -1 cancels.
    virtual void wakeAt(std::int64_t us) = 0;
    // Shows a modal message box and returns when the player has dismissed it.
    virtual void messageBox(const MessageBox& box) = 0;
    // A handler has moved a visible control; show the change before it goes on.
    virtual void presentFrame() = 0;
    // The program ends: close every window.
    virtual void terminate() = 0;
};

class Observer {
public:
    virtual ~Observer() = default;
    virtual void formLoaded(int /*form*/) {}  // before its load handler runs
    virtual void formShown(int /*form*/) {}   // every show; the form is then in front and active
    virtual void formHidden(int /*form*/) {}
    virtual void formUnloaded(int /*form*/) {}
    virtual void formActivated(int /*form*/) {}  // -1: no window is active
    virtual void stackChanged() {}               // the front-to-back order of windows changed
    virtual void propertyChanged(ControlId /*id*/, Property /*what*/) {}
    // The keyboard's focus within that form moved (Runtime::focusOf tells where); also when the
    // form shows with the focus already on its first control.
    virtual void focusChanged(int /*form*/) {}
    // A key that the active window takes (no handler runs and the program has not ended), before its effects.
    virtual void keyPressed(const Key& /*key*/) {}
    virtual void messageBox(const MessageBox& /*box*/) {}
    virtual void tick(ControlId /*timer*/) {}  // before its handler runs
    virtual void terminated() {}
};

}  // namespace drommelby
