// SPDX-License-Identifier: GPL-3.0-or-later
// The forms runtime: windows and controls with their run-time state, the
// window operations, one event dispatcher, timers and hit testing.  It knows
// nothing of any toolkit; fronts observe it and feed input back.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/Front.h"
#include "runtime/Geometry.h"
#include "runtime/Keys.h"
#include "runtime/Layout.h"

namespace drommelby {

struct ControlState {
    bool visible = true;
    bool enabled = true;  // timers: running
    bool value = false;
    int left = 0;
    std::string caption;
    std::int64_t due = -1;  // timers: when the next tick falls due, in microseconds
};

// Thrown by terminate() to unwind the running handler; caught by the dispatcher.
struct Terminated {};

class Runtime {
public:
    explicit Runtime(Front& front);
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    // --- Definitions -------------------------------------------------------
    int define(FormDef def);
    int formCount() const { return static_cast<int>(defs_.size()); }
    const FormDef& form(int form) const { return defs_.at(static_cast<std::size_t>(form)); }
    const ControlDef& control(ControlId id) const;
    int findForm(std::string_view name) const;  // -1 if unknown
    ControlId find(std::string_view form, std::string_view control) const;
    ControlId find(std::string_view dotted) const;  // "Form1.Picture2"
    std::string nameOf(ControlId id) const;
    const std::vector<int>& children(int form, int parent) const;  // z-order; parent -1: the form

    void addObserver(Observer& o);
    void removeObserver(Observer& o);

    // --- Window operations -----------------------------------------------
    void show(int form);
    void hide(int form);
    void unload(int form);
    void touch(int form);     // loads the form hidden if it is not loaded
    bool activate(int form);  // a click on the frame: to the front and active
    // F6: the window at the back comes to the front, so that again and again it goes round them all.
    void cycleWindows();
    // Shift+F6: the window behind the front one comes forward; again, and it goes back and forth between two.
    void swapFrontWindows();

    bool isLoaded(int form) const { return state(form).loaded; }
    bool isVisible(int form) const { return state(form).loaded && state(form).visible; }
    int activeForm() const { return active_; }
    std::vector<int> windows() const;  // visible forms, front to back

    // --- Properties; each access loads an unloaded form first ------------
    bool visible(ControlId id);
    void setVisible(ControlId id, bool v);
    bool enabled(ControlId id);
    void setEnabled(ControlId id, bool v);
    const std::string& caption(ControlId id);
    void setCaption(ControlId id, std::string text);
    int left(ControlId id);
    void setLeft(ControlId id, int twips);
    bool value(ControlId id);
    void setValue(ControlId id, bool v);

    // --- Keyboard focus -------------------------------------------------------
    // Each loaded window has one control with the focus, or none.  Tab and Shift+Tab go round
    // the controls that can take it (buttons, option buttons, and pictures and labels that
    // answer clicks; shown, enabled and not covered everywhere) in reading order: top to bottom,
    // then left to right by their place now.  A control that stops being able to take the focus
    // hands it to the next one in that order.  A window the game shows has the focus on its first
    // control; a window that comes back to the front keeps it where it was.
    ControlId focusOf(int form) const;                // invalid: none (or the form is not loaded)
    std::vector<ControlId> tabOrder(int form) const;  // what Tab visits when the window is in front
    bool takesFocus(ControlId id) const;              // whether it is in its window's tab order now
    // The player put the focus there (the pointer, a screen reader); refused where Tab could not go.
    bool setFocus(ControlId id);

    // The state of a control without loading anything; nullptr if its form is not loaded.
    const ControlState* peek(ControlId id) const;

    // --- Geometry, in pixels relative to the form's client area ----------
    Rect clientRect(int form) const;
    Rect rectOf(ControlId id) const;                          // unclipped
    Rect clipOf(ControlId id) const;                          // clipped by every container and the client area
    bool onScreen(ControlId id) const;                        // form visible, control and its containers visible
    ControlId hitTest(int form, Point p) const;               // invalid id: the form itself (or outside)
    std::optional<Point> reachablePoint(ControlId id) const;  // a point where it is topmost

    // --- Events --------------------------------------------------------------
    // The player clicked this control (already hit-tested, or a menu item).
    // False when the click cannot reach it: nothing happened.
    bool click(ControlId id);
    // A click on this control where it is topmost, as a pointer would make it;
    // false when it is covered everywhere or cannot be clicked.
    bool clickWhereTopmost(ControlId id);
    // The close box of the window's frame: the form's close control, or hide.
    bool closeByFrame(int form);
    // A key pressed in the active window. True if it did something.  Besides the menus' shortcuts
    // and Alt letters: Tab and Shift+Tab move the focus, Space presses the control with the focus,
    // Enter presses a picture or label with the focus (not a button), F6 and Shift+F6 bring another
    // window forward (cycleWindows, swapFrontWindows). A held key presses once: its repeats do nothing.
    bool key(const Key& k);
    // The front's clock has moved on: deliver the ticks that are due.
    void clockAdvanced();

    // --- Services for handlers --------------------------------------------
    void messageBox(const MessageBox& box);
    void terminate();  // inside a handler it does not return

    // True while a handler runs (also while it waits for a message box or a
    // frame): the player's clicks and keys are refused, and ticks are held.
    bool busy() const { return depth_ > 0; }
    // While a handler shows its frames one by one (the walk) the bindings drop the player's input.
    // A key dropped then is answered with these words, for the player to hear: once a wait.
    static constexpr std::string_view kWaitWords = "Please wait.";
    // The words for a key that the binding drops now; empty outside a wait or once they were said in it.
    std::string_view keyDropped();
    bool terminated() const { return terminated_; }
    // The menu of the active window opened by its Alt letter, whose items a
    // plain letter now picks (as `key Alt+H` then `key O`); -1 for none.
    int openMenu() const { return openMenu_; }
    // The player opened this menu of the active window otherwise (the pointer): as after its Alt letter.
    bool openMenuOf(ControlId menu);
    // The item of a menu that a letter picks: the first shown and enabled one whose caption has
    // that accelerator; -1 for none.
    int menuItemFor(ControlId menu, char letter) const;

private:
    struct FormState {
        bool loaded = false;
        bool visible = false;
        std::vector<ControlState> controls;
        int focus = -1;  // the control with the keyboard's focus; -1: none
    };

    const FormState& state(int form) const { return forms_.at(static_cast<std::size_t>(form)); }
    FormState& state(int form) { return forms_.at(static_cast<std::size_t>(form)); }
    ControlState& touched(ControlId id);  // loads the form if needed
    void checkId(ControlId id) const;
    bool canClick(ControlId id) const;
    bool clickable(int form, int index, bool needEnabled) const;
    template <class F>
    void runEvent(F&& body);
    // The enabled timer that falls due first (the first of equals in stack and table order).
    ControlId earliestTimer() const;
    void deliverDueTicks();
    void scheduleWake();
    void toFront(int form);
    void setActive(int form);
    void reactivate();
    void presentIfMoved(ControlId id, int oldLeft);
    ControlId hitIn(int form, int parent, Point origin, const Rect& clip, Point p) const;
    std::optional<Point> uncoveredPoint(ControlId id) const;  // as reachablePoint, shown window or not
    bool canTakeFocus(int form, int control) const;
    bool uncovered(ControlId id) const;             // uncoveredPoint() != nullopt, fast where nothing overlaps it
    int firstTabStop(int form) const;               // -1: none
    void settleFocus();                             // the focus of the windows whose controls a handler moved
    std::vector<int> readingOrder(int form) const;  // every control of a kind that takes the focus
    bool placeFocus(int form, int control);         // true if it moved; tells no one
    bool revalidateFocus(int form);                 // moves a focus that can no longer stay; true if it did
    // How a control that changes stands to the focused one of its window: a change of the focused
    // control, one that holds it or one it holds may take the focus away; one above it only where
    // its place (overFocus) is over the focused control; one below it never.
    enum class FocusRelation : std::uint8_t { NoFocus, Family, OnTop, Beneath };
    FocusRelation relationToFocus(ControlId changed) const;
    bool overFocus(ControlId changed, const Rect& place) const;
    void focusMoved(int form);
    bool moveFocusByTab(int form, bool forward);
    bool pressFocused(int form, bool enter);

    template <class Fn>
    void notify(Fn&& fn) {
        for (Observer* o : observers_) fn(*o);
    }

    Front& front_;
    std::vector<FormDef> defs_;
    std::vector<std::vector<std::vector<int>>> children_;  // [form][parent + 1]
    std::vector<FormState> forms_;
    std::vector<int> stack_;  // loaded forms, front to back
    std::vector<Observer*> observers_;
    int active_ = -1;
    int openMenu_ = -1;  // index of the open menu of the active form
    int depth_ = 0;
    bool presenting_ = false;  // in the front's presentFrame: input is dropped
    bool toldToWait_ = false;  // the wait words were said since the outermost handler began
    bool tickPending_ = false;
    std::vector<int> focusToSettle_;  // windows whose controls the running handler moved
    bool terminated_ = false;
};

}  // namespace drommelby
