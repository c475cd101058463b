#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
# The title window shows before the program has arrived: the page holds it as
# HTML, which paints as it is with none of the page's windows' script run (the
# script held back), and the script's replay of the build's recording (title.js)
# takes it over while the program loads; the page says that it is loading (the
# line under the desktop, the busy cursor over the windows), keeps a click on
# Start meanwhile, and the program then takes the window over exactly as it is,
# pixel for pixel, and plays the kept click.  The windows the page ends with are
# the same, element for element, as those of a page without the title's HTML,
# where the script builds the window itself from the recording.
# Usage: title_at_once.py SITE_DIR
import io
import os
import re
import sys
import threading
import time

from PIL import Image, ImageChops

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import webtest  # noqa: E402

check = webtest.check
wait_for = webtest.wait_for


class HeldBack(webtest.QuietHandler):
    """Serves the site, but the program's code only once the test lets it go; and the page as
    /html-only.html with the scripts it runs after the title's paint never run, and as
    /built.html without the title window's HTML."""
    release = threading.Event()

    def do_GET(self):
        path = self.path.split("?")[0]
        if path.endswith(".wasm"):
            HeldBack.release.wait(60)
        if path in ("/html-only.html", "/built.html"):
            page = open(os.path.join(self.directory, "index.html"), encoding="utf-8").read()
            if path == "/html-only.html":
                page, n = re.subn(r'<script type="text/plain" data-after-paint>', '<script type="text/plain">', page)
            else:
                page, n = re.subn(r'<div id="desktop-frame"[^\n]*</div>\n', '<div id="desktop-frame" class="loading">'
                                  '</div>\n', page)
            check(n > 0, "%s made from the page" % path)
            data = page.encode("utf-8")
            self.send_response(200)
            self.send_header("Content-Type", "text/html; charset=utf-8")
            self.send_header("Content-Length", str(len(data)))
            self.end_headers()
            self.wfile.write(data)
            return
        super().do_GET()


def title_picture(b):
    rect = b.js("var r = document.querySelector('[data-form=\"title\"]').getBoundingClientRect();"
                "return [r.left, r.top, r.right, r.bottom];")
    shot = Image.open(io.BytesIO(b.driver.get_screenshot_as_png())).convert("RGB")
    return shot.crop(tuple(int(round(v)) for v in rect))


# The windows on the desktop as a string that does not depend on the order of attributes nor
# of style properties; the focus; and the page's windows' own record of each control.
DESKTOP = """
function norm(n) {
  if (n.nodeType === 3) return JSON.stringify(n.data);
  if (n.nodeType !== 1) return '';
  var attrs = Array.prototype.map.call(n.attributes, function(a) {
    var v = a.name !== 'style' ? a.value : Array.prototype.slice.call(n.style).sort().map(function(p) {
      return p + ': ' + n.style.getPropertyValue(p);
    }).join('; ');
    return a.name + '=' + JSON.stringify(v);
  }).sort();
  return '<' + [n.localName].concat(attrs).join(' ') + '>' + Array.prototype.map.call(n.childNodes, norm).join('') +
         '</' + n.localName + '>';
}
var a = document.activeElement;
return {dom: norm(document.getElementById('desktop-frame')),
        focus: a && (a.dataset.control || a.dataset.form || a.localName),
        controls: Object.keys(Desk.names).sort().map(function(k) {
          var c = Desk.names[k];
          return [k, c.index, c.kind, c.key || '', !!(c.el && c.el.isConnected)];
        })};
"""


def shows(b, what):
    wait_for(b, "var i = document.querySelector('[data-form=\"title\"] img.bitmap'), w = i && i.closest('.win');"
                "return !!(i && i.complete && i.naturalWidth && !i.closest('[hidden]')"
                " && getComputedStyle(w).visibility === 'visible');", what)


def main():
    site_dir = sys.argv[1]
    site = webtest.Site(site_dir, HeldBack)
    url = site.url
    b = webtest.Browser()
    try:
        b.from_server_only()

        # The title window as the page's HTML alone, with no script of the page's windows run.
        b.driver.execute_cdp_cmd("Page.navigate", {"url": url + "html-only.html"})
        shows(b, "the title window shows from the page's HTML alone")
        time.sleep(0.3)
        check(b.js("return typeof window.Desk") == "undefined", "the page's windows' script was held back")
        check(b.js("return document.activeElement.dataset.control") == "title.Command1",
              "the HTML alone gives Start the focus")
        html_only = title_picture(b)

        b.driver.execute_cdp_cmd("Page.navigate", {"url": url})  # returns without waiting for the page
        wait_for(b, "var i = document.querySelector('[data-form=\"title\"] img.bitmap');"
                    "return !!(i && i.complete && i.naturalWidth && !i.closest('[hidden]'));",
                 "the title window shows while the program is held back")
        wait_for(b, "return !!(window.Desk && Desk.forms[0])", "the page's windows take the title window over")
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
        diff = ImageChops.difference(html_only, after).getbbox()
        check(html_only.size == after.size and diff is None,
              "the program's title window looks exactly as the page's HTML alone (differs in %s)" % (diff,))
        taken_over = b.js(DESKTOP)
        check(b.js("return getComputedStyle(document.getElementById('status')).visibility") == "hidden",
              "the loading line is gone once the program runs")

        # Without the title's HTML the page's windows build the title from the recording: the
        # same windows, element for element, the same pixels.
        b.driver.execute_cdp_cmd("Page.navigate", {"url": url + "built.html"})
        b.driver.execute_async_script("var done = arguments[arguments.length - 1];"
                                      "(function wait() { if (window.drommelby.ready) window.drommelby.ready.then(done);"
                                      " else setTimeout(wait, 10); })();")
        built = b.js(DESKTOP)
        for part in ("dom", "focus", "controls"):
            check(built[part] == taken_over[part], "the title window taken over from the page's HTML is the one the "
                  "windows build (%s):\n  built:      %s\n  taken over: %s" % (part, built[part], taken_over[part]))
        diff = ImageChops.difference(title_picture(b), after).getbbox()
        check(diff is None, "the title window built by the windows looks as the one taken over (differs in %s)"
              % (diff,))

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
        site.close()
    if webtest.failures:
        sys.exit(1)
    print("the title shows before the program, loading shown, and the program takes it over unchanged and "
          "plays the click kept meanwhile")


if __name__ == "__main__":
    main()
