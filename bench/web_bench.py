#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
# The browser edition's figures, in headless Chromium, side by side with a floor
# page that shows only the title's picture in an <img> from the same server:
# bytes to the title and for the whole game (raw and gzip), time from navigation
# to the title's picture painted (Element Timing), the mail carrier's walk as
# painted (sampled every frame), and the fuse's lateness on the page's clock.
# Then the fuse and the walk in WebKitGTK and Firefox ESR, and in Firefox the title
# painted against the floor (largest contentful paint) with the bytes fetched by then.
# Usage: web_bench.py SITE_DIR DROMMELBY SCRIPTS_DIR [RUNS]
import gzip
import os
import statistics
import subprocess
import sys
import time
import urllib.parse

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "web"))
import webtest  # noqa: E402

FLOOR = b"""<!DOCTYPE html><html lang="en"><head><meta charset="utf-8"><title>floor</title></head>
<body><img src="pictures/title.png" alt="" elementtiming="title-picture"></body></html>"""

PAINTED = """
var done = arguments[arguments.length - 1];
new PerformanceObserver(function(list, obs) {
  list.getEntries().forEach(function(e) {
    if (e.identifier === 'title-picture') { obs.disconnect(); done(e.renderTime || e.loadTime); }
  });
}).observe({type: 'element', buffered: true});
"""


class Handler(webtest.QuietHandler):
    """The site, and the floor page beside it."""

    def do_GET(self):
        if urllib.parse.urlparse(self.path).path == "/floor.html":
            self.send_response(200)
            self.send_header("Content-Type", "text/html")
            self.send_header("Content-Length", str(len(FLOOR)))
            self.send_header("Cache-Control", "no-store")
            self.end_headers()
            self.wfile.write(FLOOR)
            return
        super().do_GET()


def sizes(site, paths):
    raw = gz = 0
    for p in paths:
        data = FLOOR if p == "floor.html" else open(os.path.join(site, p), "rb").read()
        raw += len(data)
        gz += len(gzip.compress(data, 9))
    return raw, gz


def fetched(b, base, before=None):
    """The site's files the page has fetched; with `before`, only those asked for before that time."""
    urls = b.js("var before = arguments[0]; return [location.href].concat(performance.getEntriesByType('resource')"
                ".filter(function(e) { return before === null || e.startTime < before; })"
                ".map(function(e) { return e.name; }));", before)
    paths = []
    for u in urls:
        p = urllib.parse.urlparse(u).path.lstrip("/") or "index.html"
        if u.startswith(base) and p not in paths:
            paths.append(p)
    return paths


def kb(n):
    return "%.1f kB" % (n / 1000)


WALK_SAMPLER = """window.__walk = []; window.__stop = false;
(function sample(t) {
  var m = document.querySelector('[data-control="Form2.mailman"]');
  window.__walk.push([performance.now(), m ? parseInt(m.style.left, 10) : null]);
  if (!window.__stop) requestAnimationFrame(sample);
})();"""


def walk_line(walk):
    """The walk as painted: the frames where the mail carrier stood somewhere new."""
    changes = []
    last = None
    for t, left in walk or []:
        if left is not None and left != last:
            if last is not None:
                changes.append((t, left))
            last = left
    gaps = [b2[0] - a[0] for a, b2 in zip(changes, changes[1:])]
    moved = abs(changes[-1][1] - walk[0][1]) if changes else 0
    return ("walk: %d px in %d painted frames over %.0f ms, median gap %.1f ms, widest gap %.1f ms (%.1f x)"
            % (moved, len(changes), changes[-1][0] - changes[0][0] if changes else 0,
               statistics.median(gaps) if gaps else 0, max(gaps) if gaps else 0,
               max(gaps) / statistics.median(gaps) if gaps else 0))


def fuse_and_walk(b, base, scripts, engine):
    """The fuse three times (the dynamite in the hand, at the door, twice) and the winning
    game's walk, played by pointer in one engine's browser."""
    late = []
    walk = None
    for name in ("death", "win"):
        b.open(base)
        script = os.path.join(scripts, name + ".script")
        for cmd in webtest.script_commands(script):
            if cmd[0] == "click":
                if cmd[1] == "Form2.Command1":
                    b.js(WALK_SAMPLER)
                b.click_control(cmd[1])
                b.settle(lambda: b.pointer_click(b.point_of("msgbox.OK")), limit=60)
                if cmd[1] == "Form2.Command1":
                    walk = b.js("window.__stop = true; return window.__walk;")
            elif cmd[0] == "wait":
                ticks = b.events().count("tick info.Timer1")
                # Nothing asked of the page until the fuse is past due: the driver's own calls run
                # on the page's thread and would hold the tick back (WebKit's by several ms).
                time.sleep(int(cmd[1]) / 1000 + 0.3)
                end = time.monotonic() + 15
                while b.events().count("tick info.Timer1") == ticks and time.monotonic() < end:
                    time.sleep(0.05)
                b.settle(lambda: b.pointer_click(b.point_of("msgbox.OK")), limit=60)
        ev, ts = b.events(), b.js("return window.drommelby.eventTimes();")
        on = None
        for e, t in zip(ev, ts):
            if e == "timer info.Timer1 on":
                on = t
            elif e == "tick info.Timer1" and on is not None:
                late.append(t - on - 9000)
                on = None
    return ["%s: fuse, lateness of the tick after 9000 ms (ms): " % engine + " ".join("%.2f" % x for x in late),
            "%s: %s" % (engine, walk_line(walk))]


def main():
    site, drommelby, scripts = sys.argv[1:4]
    runs = int(sys.argv[4]) if len(sys.argv) > 4 else 11
    served = webtest.Site(site, Handler)  # a browser going elsewhere mid-file is no error
    base = served.url
    b = webtest.Browser()
    out = []
    try:
        b.from_server_only()
        # Navigation to the title painted, alternating the game and the floor.
        game_ms, floor_ms, ready_ms = [], [], []
        for _ in range(runs):
            for url, times in ((base, game_ms), (base + "floor.html", floor_ms)):
                b.driver.get("about:blank")
                b.driver.get(url)
                times.append(b.driver.execute_async_script(PAINTED))
                if url == base:  # when the program itself showed the title (the page had shown it before)
                    ready_ms.append(b.driver.execute_async_script(
                        "var done = arguments[arguments.length - 1]; window.drommelby.ready.then(function() {"
                        " done(performance.getEntriesByName('title')[0].startTime); });"))
        title_paths = fetched(b, base)  # the floor's
        b.driver.get(base)
        painted = b.driver.execute_async_script(PAINTED)
        title_paths = fetched(b, base, painted)
        code = [p for p in title_paths if p.endswith((".wasm", ".js")) and p != "start.js"]
        code_raw, code_gz = sizes(site, code)
        title_raw, title_gz = sizes(site, title_paths)
        floor_raw, floor_gz = sizes(site, ["floor.html", "pictures/title.png"])
        g, f = statistics.median(game_ms), statistics.median(floor_ms)
        out.append("web: title painted after navigation, median of %d alternating runs: game %.1f ms, floor %.1f ms, "
                   "ratio %.2f" % (runs, g, f, g / f))
        r = statistics.median(ready_ms)
        out.append("web: the program running with the title shown, median: %.1f ms, ratio to the floor %.2f" % (r, r / f))
        out.append("  game runs (ms): " + " ".join("%.1f" % t for t in game_ms))
        out.append("  floor runs (ms): " + " ".join("%.1f" % t for t in floor_ms))
        all_code = sizes(site, ["drommelby.wasm", "drommelby.js"])
        out.append("web: code (wasm + js): %s raw, %s gzip; of it asked for before the title was painted: %s gzip"
                   % (kb(all_code[0]), kb(all_code[1]), kb(code_gz)))
        out.append("web: asked for before the title was painted (%d files: %s): %s raw, %s gzip; the floor page: "
                   "%s raw, %s gzip" % (len(title_paths), " ".join(title_paths), kb(title_raw), kb(title_gz),
                                        kb(floor_raw), kb(floor_gz)))
        stored = [os.path.relpath(os.path.join(r, n), site) for r, _, ns in os.walk(site) for n in ns
                  if not n.startswith(".")]
        site_raw, site_gz = sizes(site, stored)
        out.append("web: the site stored for offline play (%d files): %s raw, %s gzip" % (len(stored), kb(site_raw),
                                                                                         kb(site_gz)))

        out += fuse_and_walk(b, base, scripts, "chromium")
        all_paths = fetched(b, base)
        game_raw, game_gz = sizes(site, all_paths)
        out.append("web: everything for the whole winning game (%d files): %s raw, %s gzip"
                   % (len(all_paths), kb(game_raw), kb(game_gz)))
    finally:
        b.close()
    # The other engines: WebKitGTK through its WebDriver, Firefox ESR through puppeteer-core.
    wk = webtest.Browser(engine="webkit")
    try:
        out += fuse_and_walk(wk, base, scripts, "webkit")
    finally:
        wk.close()
    here = os.path.dirname(os.path.abspath(__file__))
    modules = os.path.join(os.path.dirname(site), "npm", "node_modules")
    lines = []
    for name in ("death", "win"):
        r = subprocess.run(["/usr/bin/node", os.path.join(here, "..", "tests", "web", "puppeteer", "play.js"), modules,
                            site, drommelby, os.path.join(scripts, name + ".script"), "bench"],
                           capture_output=True, text=True)
        lines += [l for l in r.stdout.splitlines() if l.startswith(("fuse ", "walk:"))]
        if r.returncode != 0:
            lines.append("failed: " + (r.stdout + r.stderr).strip()[-300:])
    r = subprocess.run(["/usr/bin/node", os.path.join(here, "firefox_title.js"), modules, site, str(runs)],
                       capture_output=True, text=True)
    out += ["firefox: " + l for l in r.stdout.splitlines()]
    late = [float(x) for l in lines if l.startswith("fuse ") for x in l.split(":", 1)[1].split()]
    out.append("firefox: fuse, lateness of the tick after 9000 ms (ms): " + " ".join("%.2f" % x for x in late))
    out += ["firefox: " + l for l in lines if not l.startswith("fuse ")]
    served.close()
    print("\n".join(out))


if __name__ == "__main__":
    main()
