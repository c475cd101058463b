// SPDX-License-Identifier: GPL-3.0-or-later
// Starts the browser edition: the test hooks, and the program's code compiled
// while the page still loads; drommelby.js then runs main(), which shows the title.
(function() {
  var shown;
  window.drommelby = {
    ready: new Promise(function(resolve) { shown = resolve; }),  // the title window is shown
    events: function() { return []; },
    pointOf: function() { return null; },
    _titleShown: function() { shown(); },
  };
  var code = fetch('drommelby.wasm', {credentials: 'same-origin'});
  var compiled = WebAssembly.compileStreaming ? WebAssembly.compileStreaming(code) :
      code.then(function(r) { return r.arrayBuffer(); }).then(function(b) { return WebAssembly.compile(b); });
  var failed = function() {
    var p = document.createElement('p');
    p.textContent = 'Drommelby II could not start in this browser.';
    document.body.prepend(p);
  };
  window.Module = {
    instantiateWasm: function(imports, receive) {
      // The program runs once the title window the page built from the recording is on the
      // screen: its first run would otherwise hold that paint back.
      Promise.all([compiled, window.Desk && Desk.painted]).then(function(r) { return WebAssembly.instantiate(r[0], imports); })
          .then(function(instance) { receive(instance); }, failed);
      return {};
    },
    printErr: function(text) { console.error(text); },
    onAbort: failed,
  };
})();
