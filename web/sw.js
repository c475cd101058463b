// SPDX-License-Identifier: GPL-3.0-or-later
// The browser edition's service worker: on the first visit it stores the whole site,
// then serves it from there, so that the game loads and plays with no network at all.
// One store per build, named by the build's version.  Each file is checked against the
// build's digest of it as it is stored, and the store is only used once all of them
// are in, so a stored copy is always one build's program with that build's pictures.
// A new build's worker takes over when no page of the old one is open any more.
var VERSION = '@VERSION@';
var FILES = @FILES@;  // path -> SHA-256 of its bytes, in hex
var STORE = 'drommelby-' + VERSION;

function hex(buffer) {
  return Array.from(new Uint8Array(buffer), function(b) { return b.toString(16).padStart(2, '0'); }).join('');
}

// One file, from the HTTP cache if that holds this build's bytes, else from the server.
function store(cache, path) {
  var get = function(mode) {
    return fetch(new Request(path, {cache: mode, credentials: 'same-origin'})).then(function(r) {
      if (!r.ok) throw new Error(path + ': HTTP ' + r.status);
      var type = r.headers.get('Content-Type');
      return r.arrayBuffer().then(function(body) {
        return crypto.subtle.digest('SHA-256', body).then(function(d) {
          return {same: hex(d) === FILES[path], body: body, type: type};
        });
      });
    });
  };
  return get('default').then(function(got) { return got.same ? got : get('reload'); }).then(function(got) {
    if (!got.same) throw new Error(path + ' on the server is not from this build');
    var headers = got.type ? {'Content-Type': got.type} : {};
    var puts = [cache.put(path, new Response(got.body, {headers: headers}))];
    if (path === 'index.html') puts.push(cache.put('./', new Response(got.body, {headers: headers})));
    return Promise.all(puts);
  });
}

self.addEventListener('install', function(e) {
  e.waitUntil(caches.open(STORE).then(function(cache) {
    return Promise.all(Object.keys(FILES).map(function(path) { return store(cache, path); }));
  }).catch(function(err) {
    // Half a store is no store: the next visit tries again.
    return caches.delete(STORE).then(function() { throw err; });
  }));
});

self.addEventListener('activate', function(e) {
  e.waitUntil(caches.keys().then(function(names) {
    return Promise.all(names.filter(function(n) { return n.indexOf('drommelby-') === 0 && n !== STORE; })
                           .map(function(n) { return caches.delete(n); }));
  }));
});

self.addEventListener('fetch', function(e) {
  var req = e.request;
  if (req.method !== 'GET' || new URL(req.url).origin !== location.origin) return;
  e.respondWith(caches.open(STORE).then(function(cache) {
    return cache.match(req, {ignoreSearch: true});
  }).then(function(hit) { return hit || fetch(req); }));
});
