// SPDX-License-Identifier: GPL-3.0-or-later
// Starts the browser edition: the test hooks, the loading line under the desktop, and
// the program, whose code is fetched once the title window (built from the build's
// recording, title.js) is on the screen, so that nothing competes with that first paint.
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
    // After the title window is painted (web/desk.js), or at once without the recording.
    Promise.resolve(window.Desk && Desk.painted).then(begin);
  });
})();
