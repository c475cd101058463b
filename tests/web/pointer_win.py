#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
# The winning game in the browser with real pointer events at pointOf() points,
# the real walk and the real nine-second fuse: the page's events() must equal the
# native transcript's events for the same script.  Input during the walk is
# dropped.  Screenshots at the title, in the first scene, during the walk, at the
# winning box and at the end.
# Usage: pointer_win.py SITE_DIR DROMMELBY WIN_SCRIPT SCREENSHOT_DIR [chromium|webkit]
import os
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import webtest  # noqa: E402


def main():
    site_dir, drommelby, script, shots = sys.argv[1:5]
    engine = sys.argv[5] if len(sys.argv) > 5 else "chromium"
    prefix = "web-" if engine == "chromium" else engine + "-"
    os.makedirs(shots, exist_ok=True)
    _, expected = webtest.native_script(drommelby, script)
    site = webtest.Site(site_dir)
    browser = webtest.Browser(engine=engine)
    try:
        b = browser
        b.open(site.url)
        b.screenshot(os.path.join(shots, prefix + "title.png"))

        def answer_box():
            if any(e.startswith('msgbox 48 "You won!"') for e in b.events()):
                b.screenshot(os.path.join(shots, prefix + "won.png"))
            b.pointer_click(b.point_of("msgbox.OK"))

        first_scene = True
        for cmd in webtest.script_commands(script):
            if cmd[0] == "click" and len(cmd) == 2:
                name = cmd[1]
                walk = name == "Form2.Command1"  # with the letter posted: the mail carrier walks
                if walk:
                    # Where the player will try to click during the walk; it must change nothing.
                    elsewhere = b.point_of("Form2.Command3")
                b.click_control(name)
                if walk:
                    time.sleep(1.2)
                    if not b.busy():
                        print("FAIL: the walk did not hold the page")
                        return 1
                    b.screenshot(os.path.join(shots, prefix + "walk.png"))
                    b.pointer_click(elsewhere)
                    b.keys(webtest.Keys.SPACE)
                b.settle(answer_box)
                if first_scene and name == "title.Command1":
                    first_scene = False
                    b.screenshot(os.path.join(shots, prefix + "start.png"))
            elif cmd[0] == "click":
                raise SystemExit("pointer_win: clicks at pixels are not played here")
            elif cmd[0] == "activate":
                b.pointer_click(b.title_bar_point(cmd[1]))
            elif cmd[0] == "key":
                raise SystemExit("pointer_win: keys are played by keyboard_win.py")
            elif cmd[0] == "wait":
                # Real time: the fuse ticks on the page's own clock.
                end = time.monotonic() + int(cmd[1]) / 1000 + 0.05
                while time.monotonic() < end:
                    time.sleep(0.05)
                deadline = time.monotonic() + 5
                while "tick info.Timer1" not in b.events() and time.monotonic() < deadline:
                    time.sleep(0.02)
                b.settle(answer_box)
        deadline = time.monotonic() + 5
        while "terminate" not in b.events() and time.monotonic() < deadline:
            time.sleep(0.05)
        b.screenshot(os.path.join(shots, prefix + "over.png"))
        events = b.events()
        if not webtest.compare(expected, events, "the pointer game's events"):
            return 1
        if not b.js("return !!document.querySelector('[data-control=\"over.again\"]');"):
            print("FAIL: the page does not say that the game is over")
            return 1
        print("won with the pointer in %s: %d events, equal to the native transcript's" % (engine, len(events)))
        return 0
    finally:
        browser.close()
        site.close()


if __name__ == "__main__":
    sys.exit(main())
