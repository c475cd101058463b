// SPDX-License-Identifier: GPL-3.0-or-later
// The page's side of the browser binding: the few DOM operations the mirror
// and the front call.  The page implements them (web/dom.js); strings are
// UTF-8, positions and sizes CSS pixels of the unscaled desktop.
#pragma once

#include <cstdint>

extern "C" {

// The constants the page needs, as JSON, before any other call: the control kinds by name
// ({"kind": {"Picture": 0, ...}, "style": {"information": 64, "exclamation": 48}}).
void drommelby_dom_constants(const char* json);
// The desktop that holds every window, sized to hold them all.
void drommelby_dom_desktop(int width, int height);
// A window, hidden until shown.  `background`: the picture of its client area, or "";
// `alert`: a message that screen readers read out when it shows.
void drommelby_dom_window(int form, const char* name, const char* caption, int left, int top, int width, int height,
                          const char* background, const char* icon, int dialog, int alert);
// The place the window shows, named beside its caption for screen readers ("": none).
void drommelby_dom_place(int form, const char* place);
// A control of a window, inside its container (`parent` -1: the client area);
// `z` stacks it among its siblings.
void drommelby_dom_control(int form, int control, int parent, int kind, const char* name, const char* caption, int left,
                           int top, int width, int height, const char* picture, std::uint32_t back,
                           const char* accessibleName, int pressable, const char* shortcut, int z);
void drommelby_dom_show(int form);
void drommelby_dom_hide(int form);
void drommelby_dom_remove(int form);
void drommelby_dom_activate(int form);                  // -1: none
void drommelby_dom_focus(int form, int control);        // the control with the keyboard's focus; -1: none
void drommelby_dom_stack(const int* forms, int count);  // front to back
void drommelby_dom_visible(int form, int control, int visible);
void drommelby_dom_enabled(int form, int control, int enabled);
void drommelby_dom_caption(int form, int control, const char* caption);
void drommelby_dom_left(int form, int control, int left);
void drommelby_dom_value(int form, int control, int value);
void drommelby_dom_information_line(int form, int control);  // this label is the information line
// One transcript line.
void drommelby_dom_event(const char* line, int length);

// The front's services.  The two that wait suspend the running handler (ASYNCIFY).
void drommelby_dom_wake(double delayMs);                                         // < 0: cancel
void drommelby_dom_message_box(int style, const char* title, const char* text);  // waits for OK
int drommelby_dom_sleep(double ms);                                              // waits; the keys dropped meanwhile
void drommelby_dom_say(const char* text);                                        // words for screen readers alone
void drommelby_dom_end();
}
