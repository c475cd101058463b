#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
# Offline and installable: a first visit stores the whole site, and the browser
# finds the game installable; then the network is cut (the
# DevTools protocol's offline mode, and the server itself stopped), the page is
# loaded again and the whole winning game is played from the stored copy, its
# events equal to the native transcript's.
# Usage: offline.py SITE_DIR DROMMELBY WIN_SCRIPT
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import webtest  # noqa: E402

check = webtest.check

STORED = """
var done = arguments[arguments.length - 1];
navigator.serviceWorker.ready.then(function() { return caches.keys(); }).then(function(names) {
  return Promise.all(names.map(function(n) { return caches.open(n).then(function(c) { return c.keys(); }); }));
}).then(function(lists) {
  done({stores: lists.length, files: lists.map(function(l) { return l.map(function(r) {
    return new URL(r.url).pathname; }); })});
}, function(e) { done({error: String(e)}); });
"""


def main():
    site_dir, drommelby, script = sys.argv[1:4]
    _, expected = webtest.native_script(drommelby, script)
    site = webtest.Site(site_dir)
    b = webtest.Browser()
    try:
        b.open(site.url)
        stored = b.driver.execute_async_script(STORED)
        files = stored.get("files", [[]])
        check(stored.get("stores") == 1, "the first visit stores the site once: %s" % stored)
        want = ["/", "/index.html", "/drommelby.js", "/drommelby.wasm", "/manifest.json", "/pictures/title.png",
                "/pictures/Form11.Picture4.png"]
        check(files and all(p in files[0] for p in want), "the store holds the page, the program and every picture")
        errors = b.driver.execute_cdp_cmd("Page.getInstallabilityErrors", {}).get("installabilityErrors")
        check(errors == [], "the browser can install it as an app: %s" % errors)
        manifest = b.driver.execute_cdp_cmd("Page.getAppManifest", {})
        check(not manifest.get("errors") and '"standalone"' in manifest.get("data", ""),
              "the manifest reads without errors, standalone: %s" % manifest.get("errors"))

        b.driver.execute_cdp_cmd("Network.enable", {})
        b.driver.execute_cdp_cmd("Network.emulateNetworkConditions", {
            "offline": True, "latency": 0, "downloadThroughput": -1, "uploadThroughput": -1})
        site.close()
        site = None
        b.open(b.driver.current_url)
        check(b.js("return !!navigator.serviceWorker.controller"), "the page came from the stored site")
        webtest.play_by_pointer(b, script)
        events = b.events()
        check(webtest.compare(expected, events, "the offline game's events"), "the whole game plays offline")
        check(b.js("return Array.from(document.images).every(function(i) { return !i.src || i.naturalWidth > 0; })"),
              "every picture is there")
        logs = [e for e in b.driver.get_log("browser") if e.get("level") == "SEVERE"]
        check(not logs, "no error on the page: %s" % logs)
    finally:
        b.close()
        if site:
            site.close()
    if webtest.failures:
        return 1
    print("stored on the first visit, then won with no network: %d events, equal to the native transcript's" %
          len(events))
    return 0


if __name__ == "__main__":
    sys.exit(main())
