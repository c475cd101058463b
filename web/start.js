// SPDX-License-Identifier: GPL-3.0-or-later
// Starts the browser edition: the test hooks, and what the compiled program
// needs to know before it loads (drommelby.js runs main(), which shows the title).
(function() {
  var shown;
  window.drommelby = {
    ready: new Promise(function(resolve) { shown = resolve; }),  // the title window is shown
    events: function() { return []; },
    pointOf: function() { return null; },
    _titleShown: function() { shown(); },
  };
  window.Module = {
    printErr: function(text) { console.error(text); },
    onAbort: function() {
      var p = document.createElement('p');
      p.textContent = 'Drommelby II could not start in this browser.';
      document.body.prepend(p);
    },
  };
})();
