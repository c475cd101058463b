#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
# A connection that fails: the program's code, then a scene's picture, cannot be
# fetched.  Each time the page says that the connection failed (not that the
# browser cannot run the game) and offers to try again; trying again once the
# server answers goes on where the player was, and no window shows meanwhile
# without its pictures.
# Usage: connection_failed.py SITE_DIR
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import webtest  # noqa: E402

check = webtest.check
wait_for = webtest.wait_for


class Failing(webtest.QuietHandler):
    """Serves the site, but answers 503 for the files in `failing`."""
    failing = {"/drommelby.wasm", "/pictures/Form1.Picture1.png"}

    def do_GET(self):
        if self.path.split("?")[0] in Failing.failing:
            self.send_error(503)
            return
        super().do_GET()


STATUS = "var s = document.getElementById('status'); return getComputedStyle(s).visibility === 'visible' && s.textContent;"
RETRY = "var r = document.getElementById('status-retry'); return !r.hidden && r;"


def try_again(b):
    r = b.js("var r = document.getElementById('status-retry').getBoundingClientRect();"
             "return {x: r.left + r.width / 2, y: r.top + r.height / 2};")
    b.pointer_click(r)


def main():
    site = webtest.Site(sys.argv[1], Failing)
    url = site.url
    b = webtest.Browser()
    try:
        b.from_server_only()
        b.driver.get(url)
        wait_for(b, RETRY, "the failed program's fetch offers to try again")
        text = b.js(STATUS) or ""
        check("connection failed" in text and "browser" not in text, "it says the connection failed: %r" % text)
        check(b.js("return !document.querySelector('[data-form=\"title\"]').hidden"), "the title stays")

        Failing.failing.discard("/drommelby.wasm")
        try_again(b)
        b.driver.execute_async_script("window.drommelby.ready.then(arguments[arguments.length - 1]);")
        check(b.js(STATUS) is False, "the line is gone once the program runs")

        # Start: the first scene's picture cannot be fetched.
        b.click_control("title.Command1")
        wait_for(b, RETRY, "the failed picture's fetch offers to try again")
        text = b.js(STATUS) or ""
        check("connection failed" in text, "it says the connection failed: %r" % text)
        check(b.js("return getComputedStyle(document.querySelector('[data-form=\"Form1\"]')).visibility") == "hidden",
              "the scene does not show without its picture")
        Failing.failing.clear()
        try_again(b)
        wait_for(b, "var w = document.querySelector('[data-form=\"Form1\"]'); return getComputedStyle(w).visibility"
                    " === 'visible' && Array.from(w.querySelectorAll('img')).every(function(i) {"
                    " return i.complete && i.naturalWidth; });", "the scene shows with its pictures once they arrive")
        b.settle(lambda: b.pointer_click(b.point_of("msgbox.OK")))
        before = len(b.events())
        b.click_control("info.Command6")  # the game goes on: the hand
        b.settle(lambda: b.pointer_click(b.point_of("msgbox.OK")))
        check(len(b.events()) > before, "the game goes on: %s" % b.events()[before - 1:])
    finally:
        b.close()
        site.close()
    if webtest.failures:
        return 1
    print("a failed fetch says the connection failed, and trying again goes on")
    return 0


if __name__ == "__main__":
    sys.exit(main())
