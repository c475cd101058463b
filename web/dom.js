// SPDX-License-Identifier: GPL-3.0-or-later
// The page's side of the browser binding (an emscripten JS library): each DOM
// operation the C++ mirror and front call, passed on to the page's windows
// (web/desk.js), and the two waits that suspend the running handler.

mergeInto(LibraryManager.library, {
  drommelby_dom_constants: function(json) { Desk.constants(UTF8ToString(json)); },
  drommelby_dom_desktop: function(w, h) {
    Desk.init(w, h);
    Desk.ready = true;  // the program runs
  },
  drommelby_dom_window: function(form, name, caption, left, top, w, h, background, icon, dialog, alert) {
    Desk.window(form, UTF8ToString(name), UTF8ToString(caption), left, top, w, h, UTF8ToString(background),
                UTF8ToString(icon), dialog, alert);
  },
  drommelby_dom_place: function(form, place) { Desk.place(form, UTF8ToString(place)); },
  drommelby_dom_control: function(form, control, parent, kind, name, caption, left, top, w, h, picture, back,
                                  accessible, pressable, shortcut, z) {
    Desk.control(form, control, parent, kind, UTF8ToString(name), UTF8ToString(caption), left, top, w, h,
                 UTF8ToString(picture), back, UTF8ToString(accessible), pressable, UTF8ToString(shortcut), z);
  },
  drommelby_dom_show: function(form) { Desk.show(form); },
  drommelby_dom_hide: function(form) { Desk.hide(form); },
  drommelby_dom_remove: function(form) { Desk.remove(form); },
  drommelby_dom_activate: function(form) { Desk.activate(form); },
  drommelby_dom_focus: function(form, control) { Desk.focus(form, control); },
  drommelby_dom_stack: function(forms, count) { Desk.stack(Array.from(HEAP32.subarray(forms >> 2, (forms >> 2) + count))); },
  drommelby_dom_visible: function(form, control, v) { Desk.visible(form, control, v); },
  drommelby_dom_enabled: function(form, control, v) { Desk.enabled(form, control, v); },
  drommelby_dom_caption: function(form, control, text) { Desk.caption(form, control, UTF8ToString(text)); },
  drommelby_dom_left: function(form, control, px) { Desk.left(form, control, px); },
  drommelby_dom_value: function(form, control, v) { Desk.value(form, control, v); },
  drommelby_dom_information_line: function(form, control) { Desk.informationLine(form, control); },
  drommelby_dom_event: function(line, length) {
    Desk.events.push(UTF8ToString(line, length));
    Desk.times.push(performance.now());
  },
  // The clock wakes the program at a deadline, never before it, and at most a millisecond or
  // so after.  A browser may run a long timer late (Firefox, by most of a second after the
  // page loads), so the clock wakes a quarter of the time left early, again and again, and
  // waits out the last few milliseconds with messages to itself, which no browser holds back.
  drommelby_dom_wake: function(ms) {
    clearTimeout(Desk.timer);
    var due = performance.now() + ms, turn = ++Desk.clockTurn;
    if (ms < 0) return;
    if (!Desk.clockPort) {
      var channel = new MessageChannel();
      channel.port1.onmessage = function(e) { if (e.data === Desk.clockTurn) Desk.clockStep(); };
      Desk.clockPort = channel.port2;
    }
    Desk.clockStep = function() {
      if (turn !== Desk.clockTurn) return;  // a later deadline replaced this one
      var left = due - performance.now();
      if (left > 4) {
        Desk.timer = setTimeout(Desk.clockStep, left - Math.max(2, left / 4));
      } else if (left > 0) {
        Desk.clockPort.postMessage(turn);
      } else if (Desk.busy) {
        Desk.clockDue = true;  // one event at a time: the tick waits for the running handler
      } else {
        Desk.run('drommelby_clock', [], []);
      }
    };
    Desk.clockStep();
  },
  drommelby_dom_message_box__deps: ['$Asyncify'],
  drommelby_dom_message_box: function(style, title, text) {
    return Asyncify.handleAsync(function() { return Desk.messageBox(style, UTF8ToString(title), UTF8ToString(text)); });
  },
  drommelby_dom_sleep__deps: ['$Asyncify'],
  drommelby_dom_sleep: function(ms) {  // the keys dropped meanwhile
    return Asyncify.handleAsync(function() {
      return new Promise(function(r) { setTimeout(function() { r(Desk.takeDropped()); }, ms); });
    });
  },
  drommelby_dom_say: function(text) { Desk.say(UTF8ToString(text)); },
  drommelby_dom_end: function() { Desk.end(); },
});
