#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
# The title window shows before the program has arrived: the page builds it from
# the build's recording (title.js) while the program loads, says that it is
# loading (the line under the desktop, the busy cursor over the windows), keeps a
# click on Start meanwhile, and the program then takes the window over exactly as
# it is, pixel for pixel, and plays the kept click.
# Usage: title_at_once.py SITE_DIR
import functools
import http.server
import io
import os
import sys
import threading
import time

from PIL import Image, ImageChops

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import webtest  # noqa: E402

check = webtest.check


class HeldBack(webtest.QuietHandler):
    """Serves the site, but the program's code only once the test lets it go."""
    release = threading.Event()

    def do_GET(self):
        if self.path.split("?")[0].endswith(".wasm"):
            HeldBack.release.wait(60)
        super().do_GET()


def wait_for(b, script, what, limit=20.0):
    end = time.monotonic() + limit
    while time.monotonic() < end:
        if b.js(script):
            return True
        time.sleep(0.02)
    check(False, what)
    return False


def title_picture(b):
    rect = b.js("var r = document.querySelector('[data-form=\"title\"]').getBoundingClientRect();"
                "return [r.left, r.top, r.right, r.bottom];")
    shot = Image.open(io.BytesIO(b.driver.get_screenshot_as_png())).convert("RGB")
    return shot.crop(tuple(int(round(v)) for v in rect))


def main():
    site_dir = sys.argv[1]
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), functools.partial(HeldBack, directory=site_dir))
    threading.Thread(target=server.serve_forever, daemon=True).start()
    url = "http://127.0.0.1:%d/" % server.server_address[1]
    b = webtest.Browser()
    try:
        # Every load from the server, none from the caches nor the stored site.
        b.driver.execute_cdp_cmd("Network.enable", {})
        b.driver.execute_cdp_cmd("Network.setCacheDisabled", {"cacheDisabled": True})
        b.driver.execute_cdp_cmd("Network.setBypassServiceWorker", {"bypass": True})
        b.driver.execute_cdp_cmd("Page.navigate", {"url": url})  # returns without waiting for the page
        wait_for(b, "var i = document.querySelector('[data-form=\"title\"] img.bitmap');"
                    "return !!(i && i.complete && i.naturalWidth && !i.closest('[hidden]'));",
                 "the title window shows while the program is held back")
        check(b.js("return window.drommelby.events().length") == 0, "no event before the program runs")
        check(b.js("var s = document.getElementById('status'); return getComputedStyle(s).visibility === 'visible'"
                   " && s.textContent.indexOf('Loading') >= 0;"), "the line under the desktop says that it is loading")
        start = b.js("var r = document.querySelector('[data-control=\"title.Command1\"]').getBoundingClientRect();"
                     "return {x: r.left + r.width / 2, y: r.top + r.height / 2};")
        check(b.js("return getComputedStyle(document.elementFromPoint(arguments[0].x, arguments[0].y)).cursor;", start)
              == "wait", "the busy cursor over the title window")
        before = title_picture(b)

        HeldBack.release.set()
        b.driver.execute_async_script("window.drommelby.ready.then(arguments[arguments.length - 1]);")
        check(b.events() == ["load title", "show title"], "the program starts as ever: %s" % b.events())
        check(b.js("return document.querySelectorAll('[data-form=\"title\"]').length") == 1,
              "one title window: the program took over the one shown")
        after = title_picture(b)
        diff = ImageChops.difference(before, after).getbbox()
        check(before.size == after.size and diff is None,
              "the program's title window looks exactly as the one shown before it (differs in %s)" % (diff,))
        check(b.js("return getComputedStyle(document.getElementById('status')).visibility") == "hidden",
              "the loading line is gone once the program runs")

        # Again, with Start clicked while the program is on its way: the click is kept and played.
        HeldBack.release.clear()
        b.driver.execute_cdp_cmd("Page.navigate", {"url": url})
        wait_for(b, "var i = document.querySelector('[data-form=\"title\"] img.bitmap');"
                    "return !!(i && i.complete && i.naturalWidth && !i.closest('[hidden]'));",
                 "the title window shows again while the program is held back")
        b.pointer_click(start)
        time.sleep(0.2)
        check(b.js("return !document.querySelector('[data-form=\"title\"]').hidden"),
              "the early click waits for the program")
        HeldBack.release.set()
        wait_for(b, "return window.drommelby.events().indexOf('unload title') >= 0",
                 "the click kept while loading plays Start once the program runs")
        logs = [e for e in b.driver.get_log("browser") if e.get("level") == "SEVERE"]
        check(not logs, "no error on the page: %s" % logs)
    finally:
        HeldBack.release.set()
        b.close()
        server.shutdown()
    if webtest.failures:
        sys.exit(1)
    print("the title shows before the program, loading shown, and the program takes it over unchanged and "
          "plays the click kept meanwhile")


if __name__ == "__main__":
    main()
