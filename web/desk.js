// SPDX-License-Identifier: GPL-3.0-or-later
// The page's windows: the desktop that holds them (scaling, stacking, dragging), the DOM
// windows and controls that the C++ mirror asks for (web/dom.js passes its calls on), message
// boxes, menus, the keyboard, and the test hooks on window.drommelby.  A plain script, loaded
// before the program, so that the title window can be built from its recorded calls
// (title.js) while the program still loads; the program's own calls then find it built.
// Input goes to the model through the program's exported functions, one handler at a time;
// while one waits, or before the program runs, input is dropped.
var Desk = {
  forms: {},        // form index -> {el, client, name, ctrls: {index -> control}}
  names: {},        // "FORM.CONTROL" -> control
  events: [],       // transcript lines
  times: [],        // their times, ms on the page's clock
  busy: false,      // a handler runs or waits
  clockDue: false,  // the timer went off while it did
  over: false,
  box: null,        // the open message box
  menu: null,       // the open menu: {form, control, list}
  scale: 1,
  timer: 0,
  width: 0,
  height: 0,
  desktop: null,
  ready: false,      // the program runs: input reaches the model
  replaying: false,  // the page builds windows from recorded calls (title.js)
  K: null,           // the program's constants: K.kind.Picture, K.style.exclamation, ...

  constants: function(json) { Desk.K = JSON.parse(json); },

  // Builds what the program's first calls will ask for, before it runs: the forms made now
  // are taken over by the program's own calls for them, unchanged.
  replay: function(calls) {
    Desk.replaying = true;
    try {
      calls();
    } finally {
      Desk.replaying = false;
    }
    // After the next frame: what was built is on the screen.
    Desk.painted = new Promise(function(resolve) {
      requestAnimationFrame(function() { setTimeout(resolve, 0); });
    });
  },
  painted: null,

  el: function(tag, cls, parent) {
    var e = document.createElement(tag);
    if (cls) e.className = cls;
    if (parent) parent.appendChild(e);
    return e;
  },

  // A caption with "&" marks: the letter after it underlined, "&&" a plain "&".
  mnemonic: function(target, caption) {
    target.textContent = '';
    var key = '';
    for (var i = 0; i < caption.length; i++) {
      var c = caption[i];
      if (c === '&' && i + 1 < caption.length) {
        c = caption[++i];
        if (c !== '&' && !key) {
          key = c.toUpperCase();
          Desk.el('u', '', target).textContent = c;
          continue;
        }
      }
      target.appendChild(document.createTextNode(c));
    }
    return key;
  },

  init: function(width, height) {
    if (Desk.desktop) return;  // built already from the recorded calls
    Desk.width = width;
    Desk.height = height;
    var frame = document.getElementById('desktop-frame') || Desk.el('div', '', document.body);
    frame.id = 'desktop-frame';
    var d = Desk.el('div', 'desktop', frame);
    d.id = 'desktop';
    d.setAttribute('role', 'application');
    d.setAttribute('aria-label', 'Drommelby II');
    d.style.width = width + 'px';
    d.style.height = height + 'px';
    Desk.desktop = d;
    Desk.frame = frame;
    Desk.fit();
    window.addEventListener('resize', Desk.fit);
    document.addEventListener('keydown', Desk.keydown, true);
    document.addEventListener('pointerdown', function(e) {
      if (Desk.menu && !e.target.closest('.menubar, .dropdown')) Desk.closeMenu(true);
    }, true);
    var hooks = window.drommelby || (window.drommelby = {});
    hooks.events = function() { return Desk.events.slice(); };
    hooks.eventTimes = function() { return Desk.times.slice(); };
    hooks.pointOf = Desk.pointOf;
    hooks.busy = function() { return Desk.busy; };  // a handler runs or waits
    // The runtime's tab order of each window shown ({name: ["FORM.CONTROL", ...]}); a window
    // brought forward as by its frame; a control pressed where it is topmost (a script's click).
    hooks.tabOrders = function() {
      var out = {};
      for (var i in Desk.forms)
        if (!Desk.forms[i].el.hidden) {
          var order = Module.ccall('drommelby_tab_order', 'string', ['number'], [Number(i)]);
          out[Desk.forms[i].name] = order ? order.split(' ') : [];
        }
      return out;
    };
    hooks.activate = function(name) {
      for (var i in Desk.forms)
        if (Desk.forms[i].name === name) Desk.call('drommelby_activate', ['number'], [Number(i)]);
    };
    hooks.press = function(name) {
      var c = Desk.names[name];
      if (c) Desk.run('drommelby_press', ['number', 'number'], [c.form, c.index]);
    };
  },

  // The desktop scales as a whole to the browser window, in whole device pixels per
  // pixel of the game, never below its own size.
  fit: function() {
    var dpr = window.devicePixelRatio || 1;
    var keys = document.getElementById('keys');
    var availW = document.documentElement.clientWidth - 16;
    var availH = window.innerHeight - 16 - (keys ? keys.offsetHeight + 8 : 0);
    var k = Math.floor(Math.min(availW / Desk.width, availH / Desk.height) * dpr + 1e-6);
    k = Math.max(k, Math.ceil(dpr - 1e-6), 1);
    Desk.scale = k / dpr;
    Desk.desktop.style.transform = 'scale(' + Desk.scale + ')';
    Desk.frame.style.width = Desk.width * Desk.scale + 'px';
    Desk.frame.style.height = Desk.height * Desk.scale + 'px';
  },

  // One handler at a time; input while one runs or waits is dropped, a tick waits for it.
  run: function(name, types, args) {
    if (Desk.busy || Desk.over || !Desk.ready) return Promise.resolve(0);
    Desk.busy = true;
    var done = function(r) {
      Desk.busy = false;
      if (Desk.clockDue && !Desk.over) {
        Desk.clockDue = false;
        Desk.run('drommelby_clock', [], []);
      }
      return r;
    };
    return Promise.resolve(Module.ccall(name, 'number', types, args, {async: true})).then(done, function(e) {
      done(0);
      throw e;
    });
  },
  call: function(name, types, args) {  // one that never runs a handler
    return Desk.busy || Desk.over || !Desk.ready ? -1 : Module.ccall(name, 'number', types, args);
  },

  // --- Windows --------------------------------------------------------------------------------

  window: function(form, name, caption, left, top, width, height, background, icon, dialog) {
    var built = Desk.forms[form];
    if (built && built.recorded && built.name === name) {  // the program takes it over as it is
      built.adopting = true;
      return;
    }
    var w = Desk.el('section', 'win' + (dialog ? ' dialog' : ''), Desk.desktop);
    w.dataset.form = name;
    w.hidden = true;
    w.tabIndex = -1;
    w.setAttribute('role', dialog ? 'dialog' : 'region');
    w.style.left = left + 'px';
    w.style.top = top + 'px';
    var bar = Desk.el('div', 'titlebar', w);
    var ic = Desk.el('img', 'icon', bar);
    ic.alt = '';
    ic.dataset.src = 'pictures/' + (icon || 'drommelby') + '.png';
    var cap = Desk.el('span', 'caption', bar);
    cap.id = 'caption-' + name;
    cap.textContent = caption;
    w.setAttribute('aria-labelledby', cap.id);
    var close = Desk.el('button', 'close', bar);
    close.tabIndex = -1;
    close.setAttribute('aria-label', 'Close');
    close.title = 'Close';
    var client = Desk.el('div', 'client', w);
    client.style.width = width + 'px';
    client.style.height = height + 'px';
    var f = {el: w, client: client, name: name, ctrls: {}, bar: bar, menubar: null, shown: false, focus: -1,
             recorded: Desk.replaying, adopting: false};
    if (background) Desk.picture(client, background, name === 'title');
    Desk.forms[form] = f;

    w.addEventListener('pointerdown', function(e) {
      if (e.button === 0) Desk.call('drommelby_activate', ['number'], [form]);
    });
    // The runtime keeps the focus: a press does not move it (the runtime does, for a button), and
    // a control focused otherwise (a screen reader) is told to it, or goes back where it has it.
    w.addEventListener('mousedown', function(e) {
      if (e.target.closest('.client [data-control]')) e.preventDefault();
    });
    w.addEventListener('focusin', function(e) {
      var c = Desk.controlOf(e.target, f);
      if (!c || c.el !== e.target || c.index === f.focus || Desk.box || Desk.menu) return;
      if (Desk.call('drommelby_set_focus', ['number', 'number'], [form, c.index]) !== 1) Desk.showFocus(f);
    });
    close.addEventListener('click', function(e) {
      e.stopPropagation();
      Desk.run('drommelby_close', ['number'], [form]);
    });
    bar.addEventListener('pointerdown', function(e) {
      if (e.button === 0 && e.target !== close) Desk.drag(f, e);
    });
    client.addEventListener('click', function(e) {
      var c = Desk.controlOf(e.target, f);
      if (e.detail === 0) {  // a button's click not by the pointer (a screen reader's; the keys go to the runtime)
        if (c && (c.kind === Desk.K.kind.Button || c.kind === Desk.K.kind.Option))
          Desk.run('drommelby_click', ['number', 'number'], [form, c.index]);
        return;
      }
      var r = client.getBoundingClientRect();
      var x = Math.floor((e.clientX - r.left) / Desk.scale), y = Math.floor((e.clientY - r.top) / Desk.scale);
      Desk.run('drommelby_pointer', ['number', 'number', 'number'], [form, x, y]);
    });
  },

  picture: function(parent, name, timed) {
    var img = Desk.el('img', 'bitmap', parent);
    img.alt = '';
    img.draggable = false;
    if (timed) img.setAttribute('elementtiming', 'title-picture');
    img.dataset.src = 'pictures/' + name + '.png';
    return img;
  },

  controlOf: function(target, f) {
    var e = target.closest('[data-control]');
    return e && f.ctrls[e.dataset.index];
  },

  drag: function(f, e) {
    if (Desk.busy || Desk.over) return;
    e.preventDefault();
    var bar = f.bar, x0 = e.clientX, y0 = e.clientY;
    var left0 = parseInt(f.el.style.left, 10), top0 = parseInt(f.el.style.top, 10);
    bar.setPointerCapture(e.pointerId);
    var move = function(m) {
      var l = Math.round(left0 + (m.clientX - x0) / Desk.scale), t = Math.round(top0 + (m.clientY - y0) / Desk.scale);
      // The title bar stays on the desktop.
      l = Math.max(40 - f.el.offsetWidth, Math.min(Desk.width - 40, l));
      t = Math.max(0, Math.min(Desk.height - bar.offsetHeight, t));
      f.el.style.left = l + 'px';
      f.el.style.top = t + 'px';
    };
    var up = function() {
      bar.removeEventListener('pointermove', move);
      bar.removeEventListener('pointerup', up);
      bar.removeEventListener('pointercancel', up);
    };
    bar.addEventListener('pointermove', move);
    bar.addEventListener('pointerup', up);
    bar.addEventListener('pointercancel', up);
  },

  control: function(form, index, parent, kind, name, caption, left, top, width, height, picture, back,
                    accessible, pressable, shortcut, z) {
    var f = Desk.forms[form];
    if (f.adopting) return;
    var full = f.name + '.' + name;
    var c = {form: form, index: index, kind: kind, name: full, el: null, caption: caption};
    f.ctrls[index] = c;
    Desk.names[full] = c;
    var holder = parent >= 0 ? f.ctrls[parent].el : f.client;
    var e;
    var K = Desk.K.kind;
    if (kind === K.Timer) return;  // a timer shows nothing
    if (kind === K.Menu) {         // a menu of the menu bar
      if (!f.menubar) {
        f.menubar = Desk.el('div', 'menubar');
        f.menubar.setAttribute('role', 'menubar');
        f.el.insertBefore(f.menubar, f.client);
      }
      e = Desk.el('button', 'menu', f.menubar);
      e.tabIndex = -1;
      e.setAttribute('role', 'menuitem');
      e.setAttribute('aria-haspopup', 'menu');
      e.setAttribute('aria-expanded', 'false');
      c.key = Desk.mnemonic(e, caption);
      if (c.key) e.setAttribute('aria-keyshortcuts', 'Alt+' + c.key);
      c.list = Desk.el('div', 'dropdown', f.el);
      c.list.setAttribute('role', 'menu');
      c.list.hidden = true;
      c.items = [];
      e.addEventListener('click', function(ev) {
        ev.stopPropagation();
        if (Desk.menu && Desk.menu.control === c) Desk.closeMenu(true);
        else if (!Desk.busy) Desk.openMenu(c, false);
      });
    } else if (kind === K.MenuItem) {
      var menu = f.ctrls[parent];
      e = Desk.el('button', 'item', menu.list);
      e.tabIndex = -1;
      e.setAttribute('role', 'menuitem');
      var label = Desk.el('span', 'label', e);
      c.key = Desk.mnemonic(label, caption);
      c.label = label;
      e.setAttribute('aria-label', label.textContent);  // its name without the shortcut beside it
      if (shortcut) {
        Desk.el('span', 'shortcut', e).textContent = shortcut;
        e.setAttribute('aria-keyshortcuts', shortcut);
      }
      menu.items.push(c);
      e.addEventListener('click', function(ev) {
        ev.stopPropagation();
        Desk.closeMenu(false);
        Desk.run('drommelby_click', ['number', 'number'], [form, index]);
      });
    } else {
      if (kind === K.Picture) {  // a picture box: its bitmap unscaled at the top-left, clipped
        e = Desk.el('div', 'pic', holder);
        e.style.backgroundColor = '#' + (back >>> 0).toString(16).padStart(6, '0');
        if (picture) Desk.picture(e, picture, false);
        e.setAttribute('aria-label', accessible);
        e.setAttribute('role', pressable ? 'button' : 'img');
      } else if (kind === K.Button) {
        e = Desk.el('button', 'btn', holder);
        e.type = 'button';
        c.key = Desk.mnemonic(e, caption);
        if (c.key) e.setAttribute('aria-keyshortcuts', 'Alt+' + c.key);
      } else if (kind === K.Label) {
        e = Desk.el('div', 'lbl', holder);
        e.textContent = caption;
        if (pressable) e.setAttribute('role', 'button');
      } else {  // an option button, whose mark only the model sets
        e = Desk.el('button', 'opt', holder);
        e.type = 'button';
        e.setAttribute('role', 'radio');
        e.setAttribute('aria-checked', 'false');
        Desk.el('span', 'mark', e);
        c.label = Desk.el('span', 'label', e);
        c.key = Desk.mnemonic(c.label, caption);
      }
      // Focusable where the runtime's Tab goes; the keys themselves reach the runtime (Desk.keydown).
      if (pressable) e.tabIndex = 0;
      e.style.left = left + 'px';
      e.style.top = top + 'px';
      e.style.width = width + 'px';
      e.style.height = height + 'px';
      e.style.zIndex = z;
    }
    c.el = e;
    e.dataset.control = full;
    e.dataset.index = index;
  },

  show: function(form) {
    var f = Desk.forms[form];
    if (!Desk.replaying) f.adopting = f.recorded = false;  // the program's own show: it owns the window now
    if (!f.shown) {  // the pictures of a window load when it first shows
      f.shown = true;
      f.el.querySelectorAll('img[data-src]').forEach(function(img) {
        img.src = img.dataset.src;
        img.removeAttribute('data-src');
      });
    }
    f.el.hidden = false;
    if (Desk.replaying) return;
    if (f.name === 'title') performance.mark('title');
    if (f.name === 'title' && window.drommelby && window.drommelby._titleShown) window.drommelby._titleShown();
  },
  hide: function(form) {
    var f = Desk.forms[form];
    if (Desk.menu && Desk.menu.control.form === form) Desk.closeMenu(false);
    f.el.hidden = true;
  },
  remove: function(form) {
    var f = Desk.forms[form];
    if (!f) return;
    if (Desk.menu && Desk.menu.control.form === form) Desk.closeMenu(false);
    for (var i in f.ctrls) delete Desk.names[f.ctrls[i].name];
    f.el.remove();
    delete Desk.forms[form];
  },
  activate: function(form) {
    for (var i in Desk.forms) Desk.forms[i].el.classList.toggle('active', Number(i) === form);
    var f = Desk.forms[form];
    if (f) Desk.showFocus(f);
  },
  // The control with the runtime's focus in that window (-1: none).
  focus: function(form, index) {
    var f = Desk.forms[form];
    if (!f) return;
    f.focus = index;
    Desk.showFocus(f);
  },
  // The active window shows the runtime's focus: its control, or the window itself.
  showFocus: function(f) {
    if (Desk.box || Desk.menu || !f.el.classList.contains('active') || f.el.hidden) return;
    var c = f.ctrls[f.focus];
    var to = c && c.el && !c.el.closest('[hidden]') ? c.el : f.el;
    if (document.activeElement !== to) to.focus({preventScroll: true});
  },
  activeForm: function() {
    return Object.values(Desk.forms).filter(function(f) { return f.el.classList.contains('active'); })[0];
  },
  stack: function(order) {
    for (var i = 0; i < order.length; i++) {
      var f = Desk.forms[order[i]];
      if (f) f.el.style.zIndex = 10 + order.length - i;
    }
  },

  // --- Properties -----------------------------------------------------------------------------

  visible: function(form, index, v) {
    var c = Desk.forms[form].ctrls[index];
    if (c && c.el) c.el.hidden = !v;
  },
  enabled: function(form, index, v) {
    var c = Desk.forms[form].ctrls[index];
    if (!c || !c.el) return;
    if (c.el.tagName === 'BUTTON') c.el.disabled = !v;
    else c.el.setAttribute('aria-disabled', v ? 'false' : 'true');
  },
  caption: function(form, index, text) {
    var c = Desk.forms[form].ctrls[index];
    if (!c || !c.el) return;
    c.caption = text;
    if (c.live) {  // a new node for every write, so that it is spoken even when the text is the same
      c.el.textContent = '';
      Desk.el('span', '', c.el).textContent = text;
    } else if (c.kind === Desk.K.kind.Label) {
      c.el.textContent = text;
    } else {
      c.key = Desk.mnemonic(c.label || c.el, text);
    }
  },
  left: function(form, index, px) {
    var c = Desk.forms[form].ctrls[index];
    if (c && c.el) c.el.style.left = px + 'px';
  },
  value: function(form, index, v) {
    var c = Desk.forms[form].ctrls[index];
    if (c && c.kind === Desk.K.kind.Option) c.el.setAttribute('aria-checked', v ? 'true' : 'false');
  },
  informationLine: function(form, index) {
    var c = Desk.forms[form].ctrls[index];
    c.live = true;
    c.el.setAttribute('role', 'status');
    c.el.setAttribute('aria-live', 'polite');
    c.el.setAttribute('aria-atomic', 'true');
    c.el.setAttribute('aria-label', 'Information line');
    c.el.textContent = '';
  },

  // --- Menus ----------------------------------------------------------------------------------

  openMenu: function(c, byKey) {
    Desk.closeMenu(false);
    var bar = c.el, list = c.list;
    var r = bar.getBoundingClientRect(), w = Desk.forms[c.form].el.getBoundingClientRect();
    list.style.left = (r.left - w.left) / Desk.scale + 'px';
    list.style.top = (r.bottom - w.top) / Desk.scale + 'px';
    list.hidden = false;
    bar.classList.add('open');
    bar.setAttribute('aria-expanded', 'true');
    Desk.menu = {control: c, byKey: byKey};
    // Its items' letters are the runtime's to pick, however it was opened.
    if (!byKey && !Desk.busy && Desk.ready) Module.ccall('drommelby_menu_opened', null, ['number', 'number'], [c.form, c.index]);
    var first = c.items.filter(function(i) { return !i.el.hidden && !i.el.disabled; })[0];
    (first ? first.el : bar).focus({preventScroll: true});
  },
  closeMenu: function(restore) {
    var m = Desk.menu;
    if (!m) return;
    Desk.menu = null;
    m.control.list.hidden = true;
    m.control.el.classList.remove('open');
    m.control.el.setAttribute('aria-expanded', 'false');
    // The model forgets a menu the keyboard opened.
    if (!Desk.busy && Desk.ready && Module.ccall('drommelby_open_menu', 'number', [], []) >= 0)
        Module.ccall('drommelby_key', 'number', ['string'], ['Escape']);
    var f = Desk.activeForm();
    if (restore && f) Desk.showFocus(f);
  },
  menuKey: function(e, name) {
    var m = Desk.menu, items = m.control.items.filter(function(i) { return !i.el.hidden && !i.el.disabled; });
    var at = items.findIndex(function(i) { return i.el === document.activeElement; });
    e.preventDefault();
    if (name === 'Escape' || name === 'Tab') return Desk.closeMenu(true);
    if (name === 'Down' || name === 'Up') {
      var n = items.length;
      if (n) items[((at < 0 ? (name === 'Down' ? -1 : 0) : at) + (name === 'Down' ? 1 : n - 1)) % n].el.focus();
      return;
    }
    if (name === 'Left' || name === 'Right') {
      var menus = Object.values(Desk.forms[m.control.form].ctrls).filter(function(c) { return c.kind === Desk.K.kind.Menu && !c.el.hidden; });
      var i = menus.indexOf(m.control);
      return Desk.openMenu(menus[(i + (name === 'Right' ? 1 : menus.length - 1)) % menus.length], m.byKey);
    }
    var pick = null;
    if (name === 'Enter' || name === 'Space') pick = items[at];
    else if (name.length === 1 && !e.ctrlKey && !e.altKey && !e.metaKey) {
      var item = Module.ccall('drommelby_menu_item', 'number', ['number', 'number', 'string'], [m.control.form, m.control.index, name]);
      pick = items.filter(function(i) { return i.index === item; })[0];
    }
    if (pick) pick.el.click();
  },

  // --- The keyboard ---------------------------------------------------------------------------

  keyName: function(e) {
    var k = e.key;
    if (k === ' ') return 'Space';
    if (k.length === 1) return /^[a-z0-9]$/i.test(k) ? k.toUpperCase() : (e.code.match(/^(Key|Digit)(.)$/) || [])[2] || k;
    var named = {ArrowLeft: 'Left', ArrowRight: 'Right', ArrowUp: 'Up', ArrowDown: 'Down', Esc: 'Escape'};
    return named[k] || k;
  },
  keydown: function(e) {
    if (Desk.over || ['Control', 'Alt', 'Shift', 'Meta', 'AltGraph'].indexOf(e.key) >= 0) return;
    var name = Desk.keyName(e);
    if (Desk.box) {  // a message box is modal for the whole game
      if (name === 'Enter' || name === 'Space' || name === 'Escape') Desk.closeBox();
      else if (name === 'Tab') Desk.box.ok.focus();
      if (name === 'Enter' || name === 'Space' || name === 'Escape' || name === 'Tab' || e.altKey) e.preventDefault();
      return;
    }
    if (Desk.busy) {  // a handler waits (a move): input is dropped
      e.preventDefault();
      e.stopPropagation();
      return;
    }
    if (Desk.menu) return Desk.menuKey(e, name);
    var plain = !e.ctrlKey && !e.altKey && !e.metaKey;
    // F6 and Shift+F6 (Ctrl+Alt+N where the browser keeps F6), Tab and Shift+Tab, Space and Enter:
    // the runtime's, as every other key of the game.
    if (e.ctrlKey && e.altKey && name === 'N' && !e.shiftKey) name = 'F6', plain = true;
    if (plain && (name === 'F6' || name === 'Tab' || ((name === 'Space' || name === 'Enter') && !e.shiftKey))) {
      e.preventDefault();
      return Desk.run('drommelby_key', ['string'], [(e.shiftKey ? 'Shift+' : '') + name]);
    }
    if (!e.ctrlKey && !e.altKey && !/^F\d+$/.test(name) && name !== 'Escape') return;
    if (e.altKey || name === 'F1' || (e.ctrlKey && name === 'Q')) e.preventDefault();
    var text = (e.ctrlKey ? 'Ctrl+' : '') + (e.altKey ? 'Alt+' : '') + (e.shiftKey ? 'Shift+' : '') + name;
    Desk.run('drommelby_key', ['string'], [text]).then(function() {
      var m = Module.ccall('drommelby_open_menu', 'number', [], []);
      var act = Desk.activeForm();
      if (m >= 0 && act && act.ctrls[m]) Desk.openMenu(act.ctrls[m], true);
    });
  },

  // --- Message boxes --------------------------------------------------------------------------

  icons: {
    information: '<svg viewBox="0 0 32 32" width="32" height="32" aria-hidden="true"><circle cx="16" cy="16" r="14" fill="#fff" stroke="#000" stroke-width="1.5"/><circle cx="16" cy="16" r="11.5" fill="#0000c0"/><circle cx="16" cy="9.5" r="2.2" fill="#fff"/><path d="M13 14h4.5v9h2v2.5h-7V23h2v-6.5H13z" fill="#fff"/></svg>',
    exclamation: '<svg viewBox="0 0 32 32" width="32" height="32" aria-hidden="true"><path d="M16 2.5 30.5 29h-29z" fill="#ff0" stroke="#000" stroke-width="1.5" stroke-linejoin="round"/><path d="M14.3 10h3.4l-.7 11h-2z" fill="#000"/><circle cx="16" cy="24.8" r="1.9" fill="#000"/></svg>',
  },
  messageBox: function(style, title, text) {
    return new Promise(function(resolve) {
      var cover = Desk.el('div', 'modal', Desk.desktop);
      var box = Desk.el('div', 'win msgbox active', cover);
      box.dataset.form = 'msgbox';
      box.setAttribute('role', 'alertdialog');
      box.setAttribute('aria-modal', 'true');
      var bar = Desk.el('div', 'titlebar', box);
      var cap = Desk.el('span', 'caption', bar);
      cap.id = 'msgbox-title';
      cap.textContent = title;
      box.setAttribute('aria-labelledby', cap.id);
      var body = Desk.el('div', 'body', box);
      var icon = Desk.el('span', 'msgicon', body);
      icon.innerHTML = Desk.icons[style === Desk.K.style.exclamation ? 'exclamation' : 'information'];  // our own picture
      var p = Desk.el('p', 'text', body);
      p.id = 'msgbox-text';
      p.textContent = text;
      box.setAttribute('aria-describedby', p.id);
      var ok = Desk.el('button', 'btn ok', box);
      ok.type = 'button';
      ok.textContent = 'OK';
      ok.dataset.control = 'msgbox.OK';
      // Centred on the active window, on the desktop.
      var act = Object.values(Desk.forms).filter(function(f) { return f.el.classList.contains('active') && !f.el.hidden; })[0];
      var cx = Desk.width / 2, cy = Desk.height / 2;
      if (act) {
        cx = act.el.offsetLeft + act.el.offsetWidth / 2;
        cy = act.el.offsetTop + act.el.offsetHeight / 2;
      }
      box.style.left = Math.max(0, Math.min(Desk.width - box.offsetWidth, Math.round(cx - box.offsetWidth / 2))) + 'px';
      box.style.top = Math.max(0, Math.min(Desk.height - box.offsetHeight, Math.round(cy - box.offsetHeight / 2))) + 'px';
      Desk.box = {cover: cover, ok: ok, resolve: resolve};
      ok.addEventListener('click', Desk.closeBox);
      ok.focus({preventScroll: true});
    });
  },
  closeBox: function() {
    var b = Desk.box;
    if (!b) return;
    Desk.box = null;
    b.cover.remove();
    // The focus goes back where the runtime has it.
    var f = Desk.activeForm();
    if (f) Desk.showFocus(f);
    b.resolve();
  },

  // --- The end --------------------------------------------------------------------------------

  end: function() {
    Desk.over = true;
    clearTimeout(Desk.timer);
    Desk.closeMenu(false);
    for (var i in Desk.forms) Desk.forms[i].el.hidden = true;
    var over = Desk.el('div', 'win over active', Desk.desktop);
    over.setAttribute('role', 'dialog');
    over.setAttribute('aria-labelledby', 'over-text');
    over.dataset.form = 'over';
    var p = Desk.el('p', '', over);
    p.id = 'over-text';
    p.textContent = 'The game is over.';
    var again = Desk.el('button', 'btn', over);
    again.type = 'button';
    again.textContent = 'Play again';
    again.dataset.control = 'over.again';
    again.addEventListener('click', function() { location.reload(); });
    again.focus({preventScroll: true});
  },

  // --- Test hooks -----------------------------------------------------------------------------

  // Page coordinates (CSS pixels) of a point where the control is topmost and can be
  // clicked, or null: covered by another window, hidden, or not loaded.
  pointOf: function(name) {
    var target = null, x = 0, y = 0;
    if (name === 'msgbox.OK') {
      target = Desk.box && Desk.box.ok;
    } else {
      var c = Desk.names[name];
      if (!c || !c.el || c.el.closest('[hidden]')) return null;
      target = c.el;
      var K = Desk.K.kind;
      if (c.kind === K.Picture || c.kind === K.Button || c.kind === K.Label || c.kind === K.Option) {
        var p = Desk.call('drommelby_reachable', ['number', 'number'], [c.form, c.index]);
        if (p < 0) return null;
        var r = Desk.forms[c.form].client.getBoundingClientRect();
        x = r.left + ((p >> 16) + 0.5) * Desk.scale;
        y = r.top + ((p & 0xffff) + 0.5) * Desk.scale;
      }
    }
    if (!target) return null;
    if (!x) {
      var b = target.getBoundingClientRect();
      x = b.left + b.width / 2;
      y = b.top + b.height / 2;
    }
    var hit = document.elementFromPoint(x, y);
    if (!hit || hit.closest('[data-control]') !== target) return null;
    return {x: x + window.scrollX, y: y + window.scrollY};
  },
};
