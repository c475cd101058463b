// SPDX-License-Identifier: GPL-3.0-or-later
// Starts the browser edition: the test hooks, the loading line under the desktop, the
// page's windows and the program.  The title window is in the page as HTML (web/title-page.js)
// and paints with no script before it; once it has, the windows' script (desk.js) and the
// build's recording of the title (title.js), which takes that window over, are run, and then
// the program's code is fetched, so that nothing competes with that first paint.
// drommelby.js then runs main(), which takes the title window over; after that the
// other windows' pictures are fetched and the site is stored for playing offline.
(function() {
  var shown;
  window.drommelby = {
    ready: new Promise(function(resolve) { shown = resolve; }),  // the title window is shown
    events: function() { return []; },
    pointOf: function() { return null; },
    _titleShown: function() {
      shown();
      Start.done();
    },
  };

  var Start = window.Start = {
    failed: false,
    // The line under the desktop: what is loading (with its progress, 0..1, or null for
    // none) or what failed, with a button that tries again.
    status: function(text, fraction, retry) {
      var line = document.getElementById('status');
      if (!line) return;
      line.style.visibility = text === null ? 'hidden' : '';  // its room stays: the desktop keeps its size
      if (text === null) return;
      var said = document.getElementById('status-text');
      if (said.textContent !== text) said.textContent = text;  // a live region: said again only when it changes
      var bar = document.getElementById('status-progress');
      bar.hidden = fraction === null || fraction === undefined;
      if (!bar.hidden && fraction >= 0) bar.value = fraction;
      if (!bar.hidden && fraction < 0) bar.removeAttribute('value');  // under way, size unknown
      var again = document.getElementById('status-retry');
      again.hidden = !retry;
      again.onclick = retry ? function() {
        again.onclick = null;
        again.hidden = true;
        retry();
      } : null;
    },
    busy: function(on) {
      var frame = document.getElementById('desktop-frame');
      if (frame) frame.classList.toggle('loading', on);
    },
    // A fetch that failed says so, and offers to try again; anything else means this
    // browser cannot run the program.
    fail: function(err, retry) {
      Start.failed = true;
      Start.busy(false);
      if (err && err.connection) Start.status('The connection failed: the game could not be loaded.', null, retry);
      else Start.status('Drommelby II could not start in this browser.', null, null);
      if (err) console.error(err);
    },
    done: function() {
      if (!window.Desk || !Desk.waiting) {
        Start.busy(false);
        Start.status(null);
      }
      if (window.Desk) Desk.loaded();
    },
  };

  // A promise that the image has loaded (true) or failed (false).
  Start.arrived = function(img) {
    if (img.complete) return Promise.resolve(img.naturalWidth > 0);
    return new Promise(function(resolve) {
      img.addEventListener('load', function() { resolve(true); }, {once: true});
      img.addEventListener('error', function() { resolve(false); }, {once: true});
    });
  };
  // A promise that the desktop's windows are on the screen: once their pictures are in and
  // painted, where the browser reports the paint of the title's picture (Element Timing);
  // else after two frames.
  Start.painted = function() {
    var pictures = Array.prototype.map.call(document.querySelectorAll('#desktop img[src]'), Start.arrived);
    return Promise.all(pictures).then(function(ok) {
      return new Promise(function(resolve) {
        var done = function() { setTimeout(resolve, 0); };
        setTimeout(done, 2000);  // a page that is not drawn (a tab in the background) loads all the same
        var types = window.PerformanceObserver && PerformanceObserver.supportedEntryTypes || [];
        if (ok.every(Boolean) && types.indexOf('element') >= 0 && document.querySelector('[elementtiming]')) {
          var seen = new PerformanceObserver(function(list) {
            if (!list.getEntries().some(function(e) { return e.identifier === 'title-picture'; })) return;
            seen.disconnect();
            done();
          });
          seen.observe({type: 'element', buffered: true});
        } else {
          requestAnimationFrame(function() { requestAnimationFrame(done); });
        }
      });
    });
  };

  // The windows' script and the title's recording, in the page as text until they are run.
  function runScripts() {
    document.querySelectorAll('script[data-after-paint]').forEach(function(held) {
      var s = document.createElement('script');
      s.text = held.text;
      held.replaceWith(s);
    });
  }

  // Until then, the first click on the desktop or key is kept for them (and they keep it in
  // turn until the program runs); the game's keys are not the browser's meanwhile either.
  var early = null;
  function keep(e) {
    if (window.Desk) return;
    if (e.type === 'click' && !e.target.closest('#desktop')) return;
    if (e.type === 'keydown') {
      if (['Control', 'Shift', 'Alt', 'AltGraph', 'Meta'].indexOf(e.key) >= 0) return;
      if (e.altKey || ['Tab', 'Enter', ' ', 'Escape', 'F1', 'F6'].indexOf(e.key) >= 0) e.preventDefault();
    }
    if (!early) early = e;
  }
  document.addEventListener('click', keep, true);
  document.addEventListener('keydown', keep, true);
  function playKept() {
    document.removeEventListener('click', keep, true);
    document.removeEventListener('keydown', keep, true);
    var e = early;
    early = null;
    if (!e || !window.Desk) return;
    if (e.type === 'click') e.target.dispatchEvent(new MouseEvent('click', e));
    else Desk.keydown(e);
  }

  // The line of keys under the desktop names those that work in this browser: Firefox keeps
  // Ctrl+Q for itself (it quits the browser), and there the Quit menu's letters quit.
  function keysLine() {
    var quit = document.getElementById('quit-key');
    if (quit && /\bFirefox\//.test(navigator.userAgent)) quit.textContent = 'Alt+Q then Q asks to quit';
  }

  function connection(err) {
    var e = err instanceof Error ? err : new Error(String(err));
    e.connection = true;
    return e;
  }

  // The program's code, with its progress on the loading line.
  var code = null, codeFailed = false;
  function fetchCode() {
    Start.failed = codeFailed = false;
    Start.busy(true);
    Start.status('Loading the game…', -1, null);
    code = fetch('drommelby.wasm', {credentials: 'same-origin'}).then(function(r) {
      if (!r.ok) throw new Error('drommelby.wasm: HTTP ' + r.status);
      var total = Number(r.headers.get('Content-Length')) || 0;
      if (!r.body || !r.body.getReader || !total) return r.arrayBuffer();
      var reader = r.body.getReader(), parts = [], got = 0;
      var next = function() {
        return reader.read().then(function(chunk) {
          if (chunk.done) {
            var all = new Uint8Array(got), at = 0;
            parts.forEach(function(p) { all.set(p, at); at += p.length; });
            return all;
          }
          parts.push(chunk.value);
          got += chunk.value.length;
          if (!Start.failed) Start.status('Loading the game…', Math.min(got / total, 1), null);
          return next();
        });
      };
      return next();
    }).catch(function(e) {
      codeFailed = true;
      throw connection(e);
    }).then(function(bytes) { return WebAssembly.compile(bytes); });
    return code;
  }

  function fetchScript() {
    var s = document.createElement('script');
    s.src = 'drommelby.js';
    s.onerror = function() {
      s.remove();
      Start.fail(connection('drommelby.js could not be fetched'), function() {
        if (codeFailed) fetchCode().catch(function() {});
        fetchScript();
      });
    };
    document.head.appendChild(s);
  }

  window.Module = {
    instantiateWasm: function(imports, receive) {
      var attempt = function() {
        code.then(function(m) { return WebAssembly.instantiate(m, imports); }).then(function(instance) {
          receive(instance);
        }, function(e) {
          Start.fail(e, function() {
            fetchCode();
            attempt();
          });
        });
      };
      attempt();
      return {};
    },
    printErr: function(text) { console.error(text); },
    onAbort: function(what) { Start.fail(new Error(String(what)), null); },
  };

  function begin() {
    if (typeof WebAssembly !== 'object') return Start.status('Drommelby II needs WebAssembly, which this browser lacks.', null, null);
    fetchCode().catch(function() {});  // a failure is reported where the code is used
    fetchScript();
  }
  document.addEventListener('DOMContentLoaded', function() {
    keysLine();
    // The title window waits unseen for its pictures, as every window does; then it shows, and
    // after the frame that paints it the scripts run.  A page without it builds it at once.
    var held = document.querySelector('#desktop > .win');
    var shown = held && Promise.all(Array.prototype.map.call(held.querySelectorAll('img[src]'), Start.arrived))
      .then(function(ok) {
        if (ok.every(Boolean)) {  // a picture that failed is the windows' to fetch again
          held.style.visibility = '';
          // The focus it is written with (autofocus does nothing in a window not yet seen).
          var focus = held.querySelector('[autofocus]');
          if (focus) focus.focus({preventScroll: true});
        }
        return new Promise(function(resolve) {
          requestAnimationFrame(function() { setTimeout(resolve, 0); });
          setTimeout(resolve, 500);  // a page that is not drawn (a tab in the background) goes on all the same
        });
      });
    Promise.resolve(shown).then(function() {
      runScripts();
      playKept();
      return window.Desk && Desk.painted;  // the program after the title's paint
    }).then(begin);
  });
})();
