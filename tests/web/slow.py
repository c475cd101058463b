#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
# A slow connection (the DevTools protocol's throttling): the title shows with the
# loading line and the busy cursor, a click on Start while the program is still on
# its way starts the game once it is ready, and the first scenes are played with
# no window ever on the screen without its pictures (checked before every frame).
# Usage: slow.py SITE_DIR WIN_SCRIPT
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import webtest  # noqa: E402

check = webtest.check

# Before every frame: each window on the screen with a picture not yet in.
WATCH = """
window.__bare = [];
(function look() {
  document.querySelectorAll('.win:not([hidden])').forEach(function(w) {
    if (w.closest('[hidden]') || getComputedStyle(w).visibility !== 'visible') return;
    w.querySelectorAll('img').forEach(function(i) {
      if (!i.getAttribute('src') || !i.complete || !i.naturalWidth) window.__bare.push(w.dataset.form + ' ' + (i.getAttribute('src') || i.dataset.src));
    });
  });
  requestAnimationFrame(look);
})();
"""


def wait_for(b, script, what):  # a slow connection: longer than the others wait
    return webtest.wait_for(b, script, what, 30.0)


def main():
    site_dir, script = sys.argv[1:3]
    site = webtest.Site(site_dir)
    b = webtest.Browser()
    try:
        d = b.driver
        b.from_server_only()
        # 150 ms each way and 250 kB/s: the program takes about two seconds, the pictures a few more.
        d.execute_cdp_cmd("Network.emulateNetworkConditions", {
            "offline": False, "latency": 150, "downloadThroughput": 250000, "uploadThroughput": 250000})
        d.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument", {"source": WATCH})
        d.execute_cdp_cmd("Page.navigate", {"url": site.url})
        wait_for(b, "var i = document.querySelector('[data-form=\"title\"] img.bitmap');"
                    "return !!(i && i.complete && i.naturalWidth && !i.closest('[hidden]'));", "the title shows")
        loading = b.js("var s = document.getElementById('status'), start = document.querySelector("
                       "'[data-control=\"title.Command1\"]'), r = start.getBoundingClientRect();"
                       "return {ready: !!(window.Desk && Desk.ready), line: getComputedStyle(s).visibility === 'visible' && s.textContent,"
                       " cursor: getComputedStyle(start).cursor, x: r.left + r.width / 2, y: r.top + r.height / 2};")
        check(not loading["ready"], "the program is still on its way when the title shows")
        check(loading["line"] and "Loading the game" in loading["line"], "the loading line shows: %s" % loading["line"])
        check(loading["cursor"] == "wait", "the busy cursor over the title window")
        b.pointer_click(loading)
        check(not b.js("return !!(window.Desk && Desk.ready)"), "Start was clicked while the program was loading")
        wait_for(b, "return window.drommelby.events().indexOf('unload title') >= 0",
                 "the click on Start plays once the program is ready")
        # Into the first scenes; each click waits (settle) while a window waits for its pictures.
        webtest.play_by_pointer(b, script, 1, 12)
        bare = b.js("return window.__bare;")
        check(not bare, "no window on the screen without its pictures: %s" % sorted(set(bare))[:5])
        check("show envel" in b.events(), "the first scenes were played: %s" % b.events()[-3:])
        logs = [e for e in d.get_log("browser") if e.get("level") == "SEVERE"]
        check(not logs, "no error on the page: %s" % logs)
    finally:
        b.close()
        site.close()
    if webtest.failures:
        return 1
    print("on a slow connection: loading shown, the early Start kept, every window shown with its pictures")
    return 0


if __name__ == "__main__":
    sys.exit(main())
