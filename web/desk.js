// SPDX-License-Identifier: GPL-3.0-or-later
// The page's windows: the desktop that holds them (scaling, stacking, dragging), the DOM
// windows and controls that the C++ mirror asks for (web/dom.js passes its calls on), message
// boxes, menus, the keyboard, and the test hooks on window.drommelby.  A plain script, run by
// web/start.js once the title window the page holds as HTML has painted, before the program:
// the build's recording of that window (title.js) then takes its elements over, and the
// program's own calls find it built.
// Input goes to the model through the program's exported functions, one handler at a time;
// while one waits, input is dropped; before the program runs, the first click or key is
// kept and played once it does.  A window shows only once its pictures are in: they are
// fetched in the order a player meets them, after the title's.
var Desk = {
  forms: {},        // form index -> {el, client, name, ctrls: {index -> control}}
  names: {},        // "FORM.CONTROL" -> control
  events: [],       // transcript lines
  times: [],        // their times, ms on the page's clock
  busy: false,      // a handler runs or waits
  dropped: 0,       // keys dropped while it shows its frames, since the program last asked
  said: [],         // what the program gave screen readers to say (Desk.say)
  clockDue: false,  // the timer went off while it did
  over: false,
  box: null,        // the open message box
  menu: null,       // the open menu: {form, control, list}
  scale: 1,
  timer: 0,
  clockTurn: 0,     // the clock's deadline: each new one replaces the last
  clockPort: null,
  clockStep: null,
  width: 0,
  height: 0,
  desktop: null,
  ready: false,      // the program runs: input reaches the model
  replaying: false,  // the page builds windows from recorded calls (title.js)
  kept: new WeakSet(),  // the elements of the page's own markup that the replay took over
  made: new WeakSet(),  // and those it made
  pending: null,     // the input kept while the program loads: {name, types, args, resolve}
  waiting: 0,        // windows shown by the model that wait for their pictures
  pictureOrder: [],  // every picture of the site, in the order they are fetched (order.js)
  fetched: {},       // picture URL -> the Image that holds it
  K: null,           // the program's constants: K.kind.Picture, K.style.exclamation, ...

  constants: function(json) { Desk.K = JSON.parse(json); },

  // Builds what the program's first calls will ask for, before it runs: the forms made now
  // are taken over by the program's own calls for them, unchanged.  What the page holds built
  // already (the title window's markup, web/title-page.js) is taken over instead of made again.
  replay: function(calls) {
    Desk.replaying = true;
    try {
      calls();
    } finally {
      Desk.replaying = false;
    }
    // The focus the markup gave at once is the runtime's now (showFocus keeps it where it is).
    document.querySelectorAll('#desktop [autofocus]').forEach(function(e) { e.removeAttribute('autofocus'); });
    Desk.painted = Start.painted();
  },
  painted: null,

  arrived: function(img) { return Start.arrived(img); },

  // The program has taken the title window over: the input kept meanwhile is played, and
  // the other windows' pictures are fetched, a few at a time in the order a player meets
  // them; then the whole site is stored for playing offline.
  loaded: function() {
    var p = Desk.pending;
    Desk.pending = null;
    if (p) setTimeout(function() { Desk.run(p.name, p.types, p.args).then(p.resolve); }, 0);
    var queue = Desk.pictureOrder.map(function(n) { return 'pictures/' + n + '.png'; });
    var lanes = 4;
    var next = function() {
      var url = queue.shift();
      if (!url) {
        if (--lanes === 0) Desk.store();
        return;
      }
      Desk.fetchPicture(url).then(next);
    };
    for (var i = 0; i < 4; i++) next();
  },
  fetchPicture: function(url) {
    var img = Desk.fetched[url];
    if (!img) {
      img = Desk.fetched[url] = new Image();
      img.src = url;
    }
    return Desk.arrived(img);
  },
  // Installable and stored for offline play: the manifest is named only now, so that the
  // browser fetches it and its icon after the game, not before the title.
  store: function() {
    if (!document.querySelector('link[rel="manifest"]')) {
      var link = document.createElement('link');
      link.rel = 'manifest';
      link.href = 'manifest.json';
      document.head.appendChild(link);
    }
    if ('serviceWorker' in navigator && window.isSecureContext) {
      navigator.serviceWorker.register('sw.js').catch(function(e) { console.warn('not stored for offline play:', e); });
    }
  },

  // A new element in parent (before `before`, else last); while replaying, the first element of
  // parent not taken over yet, where the page holds it already, which must be what would be made.
  el: function(tag, cls, parent, before) {
    if (Desk.replaying && parent) {
      for (var k = parent.firstElementChild; k; k = k.nextElementSibling) {
        if (Desk.kept.has(k) || Desk.made.has(k)) continue;
        var wanted = (cls || '').split(' ').filter(Boolean);
        if (k.localName !== tag || !wanted.every(function(c) { return k.classList.contains(c); }))
          throw new Error('the page holds <' + k.localName + ' class="' + k.className + '"> where the windows make <' +
                          tag + ' class="' + (cls || '') + '">');
        Desk.kept.add(k);
        return k;
      }
    }
    var e = document.createElement(tag);
    if (cls) e.className = cls;
    if (parent) parent.insertBefore(e, before || null);
    if (Desk.replaying) Desk.made.add(e);
    return e;
  },

  // A caption with "&" marks: the letter after it underlined, "&&" a plain "&".
  mnemonic: function(target, caption) {
    if (Desk.replaying && Desk.kept.has(target)) {  // in the page already: its letter only
      var m = caption.replace(/&&/g, '').match(/&(.)/);
      return m ? m[1].toUpperCase() : '';
    }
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
      // Runs of plain letters as one text each, as the page's HTML holds them (and shapes them).
      var last = target.lastChild;
      if (last && last.nodeType === 3) last.appendData(c);
      else target.appendChild(document.createTextNode(c));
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
    document.addEventListener('keyup', function(e) {  // Alt let go alone: not the browser's menu bar either
      if (!Desk.over && ['Alt', 'AltGraph', ' ', 'Enter'].indexOf(e.key) >= 0) e.preventDefault();
    }, true);
    document.addEventListener('pointerdown', function(e) {
      if (Desk.menu && !e.target.closest('.menubar, .dropdown')) Desk.closeMenu(true);
    }, true);
    var hooks = window.drommelby || (window.drommelby = {});
    hooks.events = function() { return Desk.events.slice(); };
    hooks.eventTimes = function() { return Desk.times.slice(); };
    hooks.pointOf = Desk.pointOf;
    hooks.busy = function() { return Desk.busy || Desk.waiting > 0; };  // a handler runs or waits, or pictures do
    hooks.said = function() { return Desk.said.slice(); };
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

  // The desktop scales as a whole to the browser window in whole device pixels per pixel of
  // the game, so that it stays crisp: as many as fit with the loading line and the keys under
  // it, or as fit the window alone, but no pixel of the game smaller than two thirds of a CSS
  // pixel (on a phone of pixel ratio 3, 2 device pixels each).  Browser zoom changes the ratio
  // and the room, and the same rule holds.
  fit: function() {
    var dpr = window.devicePixelRatio || 1;
    var under = 0;
    ['status', 'keys'].forEach(function(id) {
      var e = document.getElementById(id);
      if (e && !e.hidden) under += e.offsetHeight + 8;
    });
    var availW = document.documentElement.clientWidth - 16, availH = window.innerHeight - 16;
    var steps = function(h) { return Math.floor(Math.min(availW / Desk.width, h / Desk.height) * dpr + 1e-6); };
    var least = Math.max(1, Math.ceil(dpr * 2 / 3 - 1e-6));
    var k = steps(availH - under);
    if (k < least) k = Math.max(least, steps(availH));
    Desk.scale = k / dpr;
    Desk.desktop.style.transform = 'scale(' + Desk.scale + ')';
    Desk.frame.style.width = Desk.width * Desk.scale + 'px';
    Desk.frame.style.height = Desk.height * Desk.scale + 'px';
  },

  // Where the desktop does not fit the browser window, the window that comes forward is
  // scrolled into view (on a phone, the visual viewport pans), as much of it as fits.
  reveal: function(f) {
    if (Desk.replaying || f.el.hidden) return;
    var r = f.el.getBoundingClientRect(), v = window.visualViewport;
    var vw = v ? v.width : document.documentElement.clientWidth, vh = v ? v.height : document.documentElement.clientHeight;
    var x0 = v ? v.offsetLeft : 0, y0 = v ? v.offsetTop : 0;
    if (r.left >= x0 && r.top >= y0 && r.right <= x0 + vw && r.bottom <= y0 + vh) return;
    f.el.scrollIntoView({block: 'nearest', inline: 'nearest'});
    // Only the page scrolls: the desktop and its frame clip, they never scroll.
    Desk.frame.scrollLeft = Desk.frame.scrollTop = Desk.desktop.scrollLeft = Desk.desktop.scrollTop = 0;
  },

  // One handler at a time; input while one runs or waits is dropped, a tick waits for it.
  run: function(name, types, args) {
    if (!Desk.ready && !Desk.over && !Desk.pending && name !== 'drommelby_clock') {
      return new Promise(function(resolve) { Desk.pending = {name: name, types: types, args: args, resolve: resolve}; });
    }
    if (Desk.busy || Desk.over || !Desk.ready) return Promise.resolve(0);
    if (Desk.waiting && name !== 'drommelby_clock') return Promise.resolve(0);  // a window waits for its pictures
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

  window: function(form, name, caption, left, top, width, height, background, icon, dialog, alert) {
    var built = Desk.forms[form];
    if (built && built.recorded && built.name === name) {  // the program takes it over as it is
      built.adopting = true;
      return;
    }
    var w = Desk.el('section', 'win' + (dialog ? ' dialog' : ''), Desk.desktop);
    w.dataset.form = name;
    if (!Desk.kept.has(w)) w.hidden = true;  // one the page holds is on the screen already
    w.tabIndex = -1;
    // A message of the game (the death, the question before quitting) is an alert dialog: its
    // text, its only content, is read when it opens and takes the focus.
    w.setAttribute('role', alert ? 'alertdialog' : dialog ? 'dialog' : 'region');
    w.style.left = left + 'px';
    w.style.top = top + 'px';
    var bar = Desk.el('div', 'titlebar', w);
    var ic = Desk.el('img', 'icon', bar);
    ic.alt = '';
    if (!ic.hasAttribute('src')) ic.dataset.src = 'pictures/' + (icon || 'drommelby') + '.png';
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
             recorded: Desk.replaying, adopting: false, caption: caption, place: ''};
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

  // Scenes share one caption; screen readers hear the place beside it.
  place: function(form, text) {
    var f = Desk.forms[form];
    if (!f || f.adopting || f.place === text) return;
    f.place = text;
    if (text) {  // a name of its own in place of the caption's
      f.el.removeAttribute('aria-labelledby');
      f.el.setAttribute('aria-label', f.caption + ', ' + text);
    } else {
      f.el.removeAttribute('aria-label');
      f.el.setAttribute('aria-labelledby', 'caption-' + f.name);
    }
  },

  picture: function(parent, name, timed) {
    var img = Desk.el('img', 'bitmap', parent);
    img.alt = '';
    img.draggable = false;
    if (timed) img.setAttribute('elementtiming', 'title-picture');
    if (!img.hasAttribute('src')) img.dataset.src = 'pictures/' + name + '.png';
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
        f.menubar = Desk.el('div', 'menubar', f.el, f.client);
        f.menubar.setAttribute('role', 'menubar');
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
    if (!f.shown) {  // the pictures of a window load when it first shows, if not fetched before
      f.shown = true;
      f.el.querySelectorAll('img[data-src]').forEach(function(img) {
        img.src = img.dataset.src;
        img.removeAttribute('data-src');
      });
      Desk.whenPictured(f);
    }
    f.el.hidden = false;
    if (Desk.replaying) return;
    if (f.el.classList.contains('active')) Desk.reveal(f);
    if (f.name === 'title') performance.mark('title');
    if (f.name === 'title' && window.drommelby && window.drommelby._titleShown) window.drommelby._titleShown();
  },
  // A window whose pictures are still on their way stays unseen until they are in, with the
  // busy cursor and the loading line; a failed fetch says so and offers to try again.
  whenPictured: function(f) {
    var imgs = Array.prototype.slice.call(f.el.querySelectorAll('img[src]'));
    if (imgs.every(function(i) { return i.complete && i.naturalWidth > 0; })) return;
    f.el.style.visibility = 'hidden';
    Desk.waiting++;
    if (!Desk.replaying) {
      Start.busy(true);
      Start.status('Loading the pictures…', -1, null);
    }
    var attempt = function() {
      Promise.all(imgs.map(Desk.arrived)).then(function(ok) {
        var failed = imgs.filter(function(img, i) { return !ok[i]; });
        if (failed.length) {
          Start.fail(Object.assign(new Error('pictures of ' + f.name), {connection: true}), function() {
            Start.busy(true);
            Start.status('Loading the pictures…', -1, null);
            failed.forEach(function(img) {
              var url = img.src;
              delete Desk.fetched[url];
              img.removeAttribute('src');
              img.src = url;
            });
            attempt();
          });
          return;
        }
        f.el.style.visibility = '';
        if (--Desk.waiting === 0 && Desk.ready && !Start.failed) {
          Start.busy(false);
          Start.status(null);
        }
        Desk.showFocus(f);  // the active window's focus, now that it can take it
      });
    };
    attempt();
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
    if (!f) return;
    Desk.reveal(f);
    Desk.showFocus(f);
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
  // Words for screen readers alone, in a live region of the page: a new node each time, so
  // that the same words are spoken again.
  say: function(text) {
    var region = document.getElementById('said');
    Desk.said.push(text);
    if (!region) return;
    region.textContent = '';
    Desk.el('span', '', region).textContent = text;
  },
  takeDropped: function() {
    var n = Desk.dropped;
    Desk.dropped = 0;
    return n;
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
        Module.ccall('drommelby_key', 'number', ['string', 'number'], ['Escape', 0]);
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
  // The keys the game uses, which the browser must not also act on (F6 and Shift+F6 would
  // take the keyboard out of the page, F1 open the browser's help, Alt a letter its menus).
  // Space and Enter press what has the runtime's focus, never through the browser's own
  // activation of a button as well (the key up is kept from the browser too).
  gameKey: function(e, name) {
    if (e.metaKey) return false;
    if (e.altKey || name === 'F1' || name === 'F6' || name === 'Tab' || name === 'Escape') return true;
    if (e.ctrlKey) return name === 'Q';
    return name === 'Enter' || name === 'Space';
  },
  keydown: function(e) {
    if (Desk.over) return;
    var name = Desk.keyName(e);
    if (e.key === 'Alt' || e.key === 'AltGraph') return e.preventDefault();  // never the browser's menu bar
    if (['Control', 'Shift', 'Meta'].indexOf(e.key) >= 0) return;
    if (Desk.gameKey(e, name)) e.preventDefault();
    if (Desk.box) {  // a message box is modal for the whole game
      if (name === 'Enter' || name === 'Space' || name === 'Escape') {
        e.preventDefault();  // the box answers it, not its button a second time
        Desk.closeBox();
      } else if (name === 'Tab') {
        Desk.box.ok.focus();
      }
      return;
    }
    if (Desk.busy) {  // a handler waits (a move): input is dropped, and the program told of it
      e.preventDefault();
      e.stopPropagation();
      if (!e.repeat) Desk.dropped++;
      return;
    }
    if (Desk.menu) return Desk.menuKey(e, name);
    var plain = !e.ctrlKey && !e.altKey && !e.metaKey;
    // F6 and Shift+F6 (Ctrl+Alt+N where the browser keeps F6), Tab and Shift+Tab, Space and Enter:
    // the runtime's, as every other key of the game.
    if (e.ctrlKey && e.altKey && name === 'N' && !e.shiftKey) name = 'F6', plain = true;
    if (plain && (name === 'F6' || name === 'Tab' || ((name === 'Space' || name === 'Enter') && !e.shiftKey))) {
      e.preventDefault();
      return Desk.run('drommelby_key', ['string', 'number'], [(e.shiftKey ? 'Shift+' : '') + name, e.repeat ? 1 : 0]);
    }
    if (!e.ctrlKey && !e.altKey && !/^F\d+$/.test(name) && name !== 'Escape') return;
    var text = (e.ctrlKey ? 'Ctrl+' : '') + (e.altKey ? 'Alt+' : '') + (e.shiftKey ? 'Shift+' : '') + name;
    Desk.run('drommelby_key', ['string', 'number'], [text, e.repeat ? 1 : 0]).then(function() {
      if (!Desk.ready || Desk.over) return;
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
      p.textContent = text;  // read once, as the dialog's content (a description too would read it twice)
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
    Desk.clockTurn++;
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

  // Page coordinates (CSS pixels) of a point where a pointer reaches the control, looked for
  // over the whole control (another window may cover part of it), or null where none does:
  // covered, hidden, or not loaded.  For the game's controls the model's hit test must agree.
  pointOf: function(name) {
    var target = null, c = null;
    if (name === 'msgbox.OK') {
      target = Desk.box && Desk.box.ok;
    } else {
      c = Desk.names[name];
      if (!c || !c.el || c.el.closest('[hidden]')) return null;
      target = c.el;
    }
    if (!target) return null;
    var K = Desk.K.kind;
    var game = c && (c.kind === K.Picture || c.kind === K.Button || c.kind === K.Label || c.kind === K.Option);
    var client = game && Desk.forms[c.form].client.getBoundingClientRect();
    var reaches = function(x, y) {
      if (x < 0 || y < 0 || x >= window.innerWidth || y >= window.innerHeight) return false;
      var hit = document.elementFromPoint(x, y);
      if (!hit || hit.closest('[data-control]') !== target) return false;
      if (!game) return true;
      var gx = Math.floor((x - client.left) / Desk.scale), gy = Math.floor((y - client.top) / Desk.scale);
      return Desk.call('drommelby_hit', ['number', 'number', 'number'], [c.form, gx, gy]) === c.index;
    };
    var at = function(x, y) { return {x: x + window.scrollX, y: y + window.scrollY}; };
    if (game) {  // the model's own choice first
      var p = Desk.call('drommelby_reachable', ['number', 'number'], [c.form, c.index]);
      if (p >= 0) {
        var px = client.left + ((p >> 16) + 0.5) * Desk.scale, py = client.top + ((p & 0xffff) + 0.5) * Desk.scale;
        if (reaches(px, py)) return at(px, py);
      }
    }
    // Then the middle of each cell of a grid over the control, in steps of whole pixels of the
    // game (every pixel of a small control).
    var b = target.getBoundingClientRect(), unit = game ? Desk.scale : 1;
    var cols = Math.max(1, Math.floor(b.width / unit)), rows = Math.max(1, Math.floor(b.height / unit));
    var sx = Math.ceil(cols / 24), sy = Math.ceil(rows / 24);
    for (var j = Math.floor(sy / 2); j < rows; j += sy)
      for (var i = Math.floor(sx / 2); i < cols; i += sx) {
        var x = b.left + (i + 0.5) * unit, y = b.top + (j + 0.5) * unit;
        if (reaches(x, y)) return at(x, y);
      }
    return null;
  },
};
