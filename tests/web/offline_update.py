#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
# The stored site and a new build: the stored copy is always one build's whole
# site.  A server half way through an update (the new service worker, an old
# picture) is not stored; a whole new build is stored beside the old one, the
# page with a game under way goes on with the old build's files, and the next
# visit has the new build's alone.
# Usage: offline_update.py SITE_DIR WEB_OFFLINE_TOOL SW_TEMPLATE
import hashlib
import os
import shutil
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import webtest  # noqa: E402

check = webtest.check

PICTURE = "pictures/Form1.Picture1.png"

# Asks for the worker again, waits until any new one has been stored or given up, and
# lists the stores.
STORES = """
var done = arguments[arguments.length - 1];
navigator.serviceWorker.getRegistration().then(function(reg) {
  return reg.update().catch(function() {}).then(function() {
    return new Promise(function(settled) {
      (function look() { if (reg.installing) setTimeout(look, 50); else settled(); })();
    });
  });
}).then(function() { return caches.keys(); }).then(done, function(e) { done(String(e)); });
"""

# Waits until the registration's worker is active: only then does a new visit come from the store
# (the store can be complete while the worker is still on its way there).
ACTIVE = """
var done = arguments[arguments.length - 1];
navigator.serviceWorker.ready.then(function(reg) {
  var w = reg.active;
  if (w.state === 'activated') return done(true);
  w.addEventListener('statechange', function() { if (w.state === 'activated') done(true); });
}, function(e) { done(String(e)); });
"""

SEEN = """
var done = arguments[arguments.length - 1];
fetch(arguments[0]).then(function(r) { return r.arrayBuffer(); }).then(function(b) {
  return crypto.subtle.digest('SHA-256', b); }).then(function(d) {
  done(Array.from(new Uint8Array(d), function(x) { return x.toString(16).padStart(2, '0'); }).join(''));
}, function(e) { done(String(e)); });
"""


def digest(path):
    with open(path, "rb") as f:
        return hashlib.sha256(f.read()).hexdigest()


def wait_stores(b, want, limit=20.0):
    end = time.monotonic() + limit
    while True:
        stores = b.driver.execute_async_script(STORES)
        if sorted(stores) == sorted(want) or time.monotonic() > end:
            return stores
        time.sleep(0.2)


def main():
    site_src, tool, template = sys.argv[1:4]
    work = tempfile.mkdtemp(prefix="drommelby-site-")
    site_dir = os.path.join(work, "site")
    shutil.copytree(site_src, site_dir)
    sw = os.path.join(site_dir, "sw.js")
    version = lambda: "drommelby-" + open(sw).read().split("var VERSION = '")[1].split("'")[0]  # noqa: E731

    def rebuild():
        subprocess.run(["/usr/bin/python3", tool, site_dir, template, sw], check=True)

    site = webtest.Site(site_dir)
    b = webtest.Browser()
    try:
        b.open(site.url)
        old = version()
        old_picture = digest(os.path.join(site_dir, PICTURE))
        check(wait_stores(b, [old]) == [old], "the first visit stores its build")
        check(b.driver.execute_async_script(ACTIVE) is True, "the first visit's worker becomes active")
        b.open(site.url)
        check(b.js("return !!navigator.serviceWorker.controller"), "the second visit comes from the store")
        b.click_control("title.Command1")  # a game under way
        b.settle(lambda: b.pointer_click(b.point_of("msgbox.OK")))

        # The server half way through an update: the new build's worker, but an old picture.
        picture = os.path.join(site_dir, PICTURE)
        kept = open(picture, "rb").read()
        shutil.copyfile(os.path.join(site_dir, "pictures/Form10.Picture1.png"), picture)
        rebuild()
        new = version()
        new_picture = digest(picture)
        with open(picture, "wb") as f:
            f.write(kept)
        stores = wait_stores(b, [old, new], limit=3)
        check(stores == [old], "a half-updated server is not stored: %s" % stores)

        # The whole new build: stored beside the old one while the old page is open.
        shutil.copyfile(os.path.join(site_dir, "pictures/Form10.Picture1.png"), picture)
        stores = wait_stores(b, [old, new])
        check(sorted(stores) == sorted([old, new]), "the new build is stored beside the old one: %s" % stores)
        check(b.driver.execute_async_script(SEEN, PICTURE) == old_picture,
              "the page with a game under way goes on with its own build's picture")

        # The next visit, no page of the old build open: the new build alone.  A tab opened
        # as the old one closes may still get the old build; then that one is closed too.
        end = time.monotonic() + 40
        while True:
            old_tab = b.driver.current_window_handle
            b.driver.switch_to.new_window("tab")
            fresh = b.driver.current_window_handle
            b.driver.switch_to.window(old_tab)
            b.driver.close()
            b.driver.switch_to.window(fresh)
            time.sleep(0.3)
            b.open(site.url)
            stores, seen = b.driver.execute_async_script(STORES), b.driver.execute_async_script(SEEN, PICTURE)
            if (stores == [new] and seen == new_picture) or time.monotonic() > end:
                break
        state = b.js("return navigator.serviceWorker.getRegistration().then(function(r) { return {waiting: !!r.waiting,"
                     " controlled: navigator.serviceWorker.controller === r.active}; });")
        check(stores == [new], "the next visit has the new build alone: %s (%s)" % (stores, state))
        check(seen == new_picture, "and the new build's picture")
    finally:
        b.close()
        site.close()
        shutil.rmtree(work, ignore_errors=True)
    if webtest.failures:
        return 1
    print("the stored site is one build's: a half update is not stored, a whole one replaces the old on the next visit")
    return 0


if __name__ == "__main__":
    sys.exit(main())
