// SPDX-License-Identifier: GPL-3.0-or-later
// Real Win32 windows that mirror the runtime: one top-level window per loaded form at its place,
// the system's buttons, option buttons and labels, the binding's own picture control, the menus
// with their shortcuts; the player's input fed back to the model.
#pragma once

#include "runtime/win32/System.h"

#include <functional>
#include <memory>
#include <vector>

#include "runtime/Front.h"

namespace drommelby {
class Runtime;
struct Key;
}  // namespace drommelby

namespace drommelby::win32 {

class FormWindow;

// The scale of the windows on a screen and where the layout's origin goes on the desktop.
struct Fit {
    int scale = 1;
    POINT origin{0, 0};
};

// The largest whole scale up to `asked` at which every window, in its frame, fits `workArea` with the
// whole layout moved by one offset, and that offset: the layout from `corner` (the top left corner of
// the screen) moved as little as it takes into the work area; not at all where the windows are inside
// at their places.
Fit fitLayout(const Runtime& rt, int asked, const RECT& workArea, POINT corner);

class WindowMirror : public Observer {
public:
    // `scale`: device pixels per pixel of the game (the system's DPI and --scale, a whole number);
    // `origin`: where the layout's origin lies on the desktop (see fitLayout).
    explicit WindowMirror(int scale, POINT origin = {0, 0});
    ~WindowMirror() override;
    WindowMirror(const WindowMirror&) = delete;
    WindowMirror& operator=(const WindowMirror&) = delete;

    // A change of a window's DPI works the scale out again as at the start: `times` is --scale, `asked`
    // the scale the start asked for; `fallback(asked, used)` says where the windows do not fit at the
    // scale a DPI asks for (once for each such outcome).
    void followDpi(int times, int asked, std::function<void(int, int)> fallback);

    void attach(Runtime& rt);
    Runtime* runtime() const { return rt_; }
    int scale() const { return scale_; }
    // Where the layout's origin lies on the desktop: the top left corner of the screen it was fitted to,
    // moved as the work area there asks (fitLayout).
    POINT origin() const { return origin_; }
    HFONT font() const { return font_; }
    // Every text written to this label (the information line) is announced to screen readers.
    void setAnnouncedLabel(ControlId label) { announced_ = label; }

    HWND window(int form) const;  // nullptr if the form has none
    HWND activeWindow() const;
    // The form whose window holds this window handle; -1 for none.
    int formOf(HWND hwnd) const;
    // Whether the model takes the player's input now: between handlers, and not while frames are presented.
    bool acceptsInput() const;
    void setInputBlocked(bool blocked) { blocked_ = blocked; }
    // A key pressed while input is blocked: the runtime's words for it, if any, to screen readers.
    void keyDropped();
    // Every form window enabled or not (a message box is modal for the whole game).
    void enableAll(bool enabled);
    // Hides every window for good: the program ends.
    void closeAll();

    // A message of the loop, before it is dispatched: a press that chooses a window, and the keys
    // of the game (Tab, Space, Enter, F6 to the runtime; the menus' shortcuts; Alt letters).  True if
    // it was taken.
    bool preTranslate(MSG& msg);

    // --- Observer ----------------------------------------------------------------------
    void formLoaded(int form) override;
    void formShown(int form) override;
    void formHidden(int form) override;
    void formUnloaded(int form) override;
    void formActivated(int form) override;
    void stackChanged() override;
    void propertyChanged(ControlId id, Property what) override;
    void focusChanged(int form) override;

    // --- From the windows --------------------------------------------------------------
    void userClick(ControlId id);
    void keyPress(ControlId id);  // a screen reader's press: as the pointer, where nothing covers it
    void frameClosed(int form);
    void pointerActivated(int form);  // the player pressed in a window
    void systemActivated(int form);   // the system reports the window active
    void focusTaken(ControlId id);    // a control got the keyboard focus
    void echoCheck(int form);         // no press followed the system's activation of this window
    // The system's WM_DPICHANGED for this top-level window.
    void dpiChanged(HWND hwnd, int dpi);

private:
    struct Applying {
        explicit Applying(bool& flag) : flag_(flag), was_(flag) { flag_ = true; }
        ~Applying() { flag_ = was_; }
        Applying(const Applying&) = delete;
        Applying& operator=(const Applying&) = delete;
        bool& flag_;
        bool was_;
    };
    FormWindow* form(int f) const;
    void restack();
    void requestActivation(int form);
    void showFocus(int form);
    void handOver(int form);
    // Every window again at this scale and origin: sizes, places, fonts and pictures.
    void relayout(int scale, POINT origin);

    Runtime* rt_ = nullptr;
    int scale_ = 1;
    POINT origin_{0, 0};
    int times_ = 1;
    int asked_ = 1;  // the scale the screen asked for when the scale was last worked out
    std::function<void(int, int)> fallback_;
    bool relayingOut_ = false;  // our own moves: a DPI change they bring about is not followed
    HFONT font_ = nullptr;
    std::vector<std::unique_ptr<FormWindow>> forms_;
    std::vector<int> stacked_;  // the shown windows, front to back, as last put in order
    int requested_ = -1;        // the window we asked to activate, until the system reports it
    // The windows we showed lately, and when: the system (a window manager focusing what it maps) may
    // report one of them active late, when the game has made another active since.
    std::vector<std::pair<int, ULONGLONG>> shown_;
    // When we last hid a window: the window manager then focuses one of its own choosing.
    ULONGLONG hiddenAt_ = 0;
    bool applying_ = false;
    bool blocked_ = false;
    ControlId announced_;
};

}  // namespace drommelby::win32
