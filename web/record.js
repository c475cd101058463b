// SPDX-License-Identifier: GPL-3.0-or-later
// The page operations of web/dom.js, written out as calls of the page's windows
// (web/desk.js) instead of made: the build's recording of the title window.
mergeInto(LibraryManager.library, {
  $recordCall: function(name, args) {
    console.log('  Desk.' + name + '(' + args.map(function(a) { return JSON.stringify(a); }).join(', ') + ');');
  },
  drommelby_dom_constants__deps: ['$recordCall'],
  drommelby_dom_constants: function(json) { recordCall('constants', [UTF8ToString(json)]); },
  drommelby_dom_desktop__deps: ['$recordCall'],
  drommelby_dom_desktop: function(w, h) { recordCall('init', [w, h]); },
  drommelby_dom_window__deps: ['$recordCall'],
  drommelby_dom_window: function(form, name, caption, left, top, w, h, background, icon, dialog, alert) {
    recordCall('window', [form, UTF8ToString(name), UTF8ToString(caption), left, top, w, h, UTF8ToString(background),
                          UTF8ToString(icon), dialog, alert]);
  },
  drommelby_dom_place__deps: ['$recordCall'],
  drommelby_dom_place: function(form, place) { recordCall('place', [form, UTF8ToString(place)]); },
  drommelby_dom_control__deps: ['$recordCall'],
  drommelby_dom_control: function(form, control, parent, kind, name, caption, left, top, w, h, picture, back,
                                  accessible, pressable, shortcut, z) {
    recordCall('control', [form, control, parent, kind, UTF8ToString(name), UTF8ToString(caption), left, top, w, h,
                           UTF8ToString(picture), back >>> 0, UTF8ToString(accessible), pressable,
                           UTF8ToString(shortcut), z]);
  },
  drommelby_dom_show__deps: ['$recordCall'],
  drommelby_dom_show: function(form) { recordCall('show', [form]); },
  drommelby_dom_hide__deps: ['$recordCall'],
  drommelby_dom_hide: function(form) { recordCall('hide', [form]); },
  drommelby_dom_remove__deps: ['$recordCall'],
  drommelby_dom_remove: function(form) { recordCall('remove', [form]); },
  drommelby_dom_activate__deps: ['$recordCall'],
  drommelby_dom_activate: function(form) { recordCall('activate', [form]); },
  drommelby_dom_focus__deps: ['$recordCall'],
  drommelby_dom_focus: function(form, control) { recordCall('focus', [form, control]); },
  drommelby_dom_stack__deps: ['$recordCall'],
  drommelby_dom_stack: function(forms, count) {
    recordCall('stack', [Array.from(HEAP32.subarray(forms >> 2, (forms >> 2) + count))]);
  },
  drommelby_dom_visible__deps: ['$recordCall'],
  drommelby_dom_visible: function(form, control, v) { recordCall('visible', [form, control, v]); },
  drommelby_dom_enabled__deps: ['$recordCall'],
  drommelby_dom_enabled: function(form, control, v) { recordCall('enabled', [form, control, v]); },
  drommelby_dom_caption__deps: ['$recordCall'],
  drommelby_dom_caption: function(form, control, text) { recordCall('caption', [form, control, UTF8ToString(text)]); },
  drommelby_dom_left__deps: ['$recordCall'],
  drommelby_dom_left: function(form, control, px) { recordCall('left', [form, control, px]); },
  drommelby_dom_value__deps: ['$recordCall'],
  drommelby_dom_value: function(form, control, v) { recordCall('value', [form, control, v]); },
  drommelby_dom_information_line__deps: ['$recordCall'],
  drommelby_dom_information_line: function(form, control) { recordCall('informationLine', [form, control]); },
  drommelby_dom_event: function(line, length) {},
  drommelby_dom_wake: function(ms) {},
  drommelby_dom_message_box: function(style, title, text) { throw new Error('no message box at the start'); },
  drommelby_dom_sleep: function(ms) { throw new Error('no frames at the start'); },
  drommelby_dom_say: function(text) { throw new Error('nothing to say at the start'); },
  drommelby_dom_end: function() {},
});
