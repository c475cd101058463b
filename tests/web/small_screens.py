#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
# The desktop on screens of every size (the DevTools protocol's device metrics):
# whole device pixels per game pixel everywhere; a phone turned sideways and a
# window at 150 % zoom show the whole desktop without scrolling; a large window
# has it centred; on a phone held upright the window that comes forward is
# scrolled into view; a window dragged far off keeps its title bar on the desktop.
# Usage: small_screens.py SITE_DIR
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import webtest  # noqa: E402

check = webtest.check

LAYOUT = """
var d = document.getElementById('desktop').getBoundingClientRect(), e = document.documentElement, v = visualViewport;
return {dpr: devicePixelRatio, scale: Desk.scale, left: d.left, right: d.right, top: d.top, bottom: d.bottom,
        vx: v.offsetLeft, vw: v.width, vh: v.height, sw: e.scrollWidth, sh: e.scrollHeight};
"""


def rect(b, form):
    return b.js("var r = document.querySelector('[data-form=\"' + arguments[0] + '\"]').getBoundingClientRect();"
                "return {left: r.left, right: r.right, top: r.top, bottom: r.bottom};", form)


def start(b, url, width, height, ratio, mobile):
    b.driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride", {
        "width": width, "height": height, "deviceScaleFactor": ratio, "mobile": mobile})
    b.open(url)
    b.click_control("title.Command1")
    b.settle(lambda: b.pointer_click(b.point_of("msgbox.OK")))
    return b.js(LAYOUT)


def main():
    site = webtest.Site(sys.argv[1])
    b = webtest.Browser()
    try:
        # name, CSS pixels, pixel ratio, mobile, the whole desktop in view
        for name, w, h, ratio, mobile, whole in (
                ("a phone turned sideways", 844, 390, 3, True, True),
                ("a window of 1200 x 900 at 150 % zoom", 800, 600, 1.5, False, True),
                ("a large window", 1600, 1000, 1, False, True),
                ("a phone held upright", 390, 844, 3, True, False)):
            at = start(b, site.url, w, h, ratio, mobile)
            steps = at["scale"] * at["dpr"]
            check(abs(steps - round(steps)) < 1e-6 and at["scale"] >= 2 / 3 - 1e-6,
                  "%s: %g device pixels per game pixel, a whole number, at least 2/3 CSS px" % (name, steps))
            if whole:
                check(at["left"] >= 0 and at["top"] >= 0 and at["right"] <= at["vw"] + 0.5
                      and at["bottom"] <= at["vh"] + 0.5, "%s: the whole desktop in view (%s)" % (name, at))
                check(abs(at["left"] - (at["vw"] - at["right"])) <= 1, "%s: the desktop centred (%s)" % (name, at))
            else:
                # Form1 is the window that came forward with Start: as much of it as fits is in view.
                r = rect(b, "Form1")
                check(at["sw"] > at["vw"] and r["left"] >= at["vx"] - 0.5 and r["right"] <= at["vx"] + at["vw"] + 0.5,
                      "%s: the desktop is wider than the screen, and the window that came forward is in view "
                      "(%s, %s)" % (name, r, at))

        # A window dragged far to the right and down keeps its title bar on the desktop, and comes back.
        start(b, site.url, 1200, 900, 1, False)
        bar = b.title_bar_point("Form1")
        actions = webtest.ActionBuilder(b.driver)
        actions.pointer_action.move_to_location(int(bar["x"]), int(bar["y"])).pointer_down()
        for step in range(1, 9):
            actions.pointer_action.move_to_location(min(1199, int(bar["x"]) + 150 * step), min(899, int(bar["y"]) + 90 * step))
        actions.pointer_action.pointer_up()
        actions.perform()
        at, r = b.js(LAYOUT), rect(b, "Form1")
        check(r["left"] > bar["x"], "the window moved with the pointer")
        check(r["left"] <= at["right"] - 40 and r["top"] + 18 <= at["bottom"] + 0.5,
              "its title bar stays on the desktop (%s, %s)" % (r, at))
        back = b.title_bar_point("Form1")
        check(back is not None, "its title bar can still be grabbed")
    finally:
        b.close()
        site.close()
    if webtest.failures:
        return 1
    print("crisp on every screen: whole desktops in view, centred, the front window scrolled to, drags kept reachable")
    return 0


if __name__ == "__main__":
    sys.exit(main())
