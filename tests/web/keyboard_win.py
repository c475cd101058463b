#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
# The winning game in the browser with the keyboard alone: F6 (and its
# alternative Ctrl+Alt+N), or Shift+F6 for the window right behind, to bring a
# window forward, Tab to move the focus, Space to press, Alt with the underlined
# letter on the title window, Enter on message boxes.  Its events must equal the native transcript's for the same script.
# Keys pressed while the mail carrier walks are dropped, and screen readers told to wait, once a walk.
# Usage: keyboard_win.py SITE_DIR DROMMELBY WIN_SCRIPT
import os
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import webtest  # noqa: E402
from webtest import Keys  # noqa: E402


BEHIND = """
var shown = Array.prototype.slice.call(document.querySelectorAll('#desktop > .win[data-form]:not([hidden])'));
shown.sort(function(a, b) { return Number(b.style.zIndex) - Number(a.style.zIndex); });
return shown[1] ? shown[1].dataset.form : null;"""


FRAMES = "return Desk.busy && !Desk.box;"  # a handler waits for its frames, not for a message box


def main():
    site_dir, drommelby, script = sys.argv[1:4]
    _, expected = webtest.native_script(drommelby, script)
    site = webtest.Site(site_dir)
    browser = webtest.Browser()
    presses = backs = told = unsure = 0
    try:
        b = browser

        def answer_box():
            b.keys(Keys.ENTER)

        b.open(site.url)
        for cmd in webtest.script_commands(script):
            if cmd[0] == "wait":
                time.sleep(int(cmd[1]) / 1000 + 0.05)
                deadline = time.monotonic() + 5
                while "tick info.Timer1" not in b.events() and time.monotonic() < deadline:
                    time.sleep(0.02)
                b.settle(answer_box)
                continue
            if cmd[0] != "click":
                continue
            name = cmd[1]
            form = name.split(".")[0]
            if name == "title.Command1":  # "&Start"
                b.chord([Keys.ALT], "s")
                presses += 1
                b.settle(answer_box)
                continue
            # The window right behind the front one comes forward with Shift+F6.
            if b.active_form() != form and b.js(BEHIND) == form:
                b.chord([Keys.SHIFT], Keys.F6)
                presses += 1
                backs += 1
            for turn in range(30):
                if b.active_form() == form:
                    break
                # The window at the back comes forward; every third time by the alternative key.
                if turn % 3 == 2:
                    b.chord([Keys.CONTROL, Keys.ALT], "n")
                else:
                    b.keys(Keys.F6)
                presses += 1
            else:
                print("FAIL: F6 did not bring %s forward; active: %s; the last events: %s"
                      % (form, b.active_form(), b.events()[-6:]))
                return 1
            for _ in range(60):
                if b.focused_control() == name:
                    break
                b.keys(Keys.TAB)
                presses += 1
            else:
                print("FAIL: Tab did not reach %s" % name)
                return 1
            b.keys(Keys.SPACE)
            presses += 1
            if b.js(FRAMES):  # a handler shows its frames (the walk): two keys now are dropped
                b.keys("z", "z")  # a plain letter does nothing, should it come after the walk
                if b.js(FRAMES):
                    told += 1
                else:
                    unsure += 1
            b.settle(answer_box)
        said = b.js("return window.drommelby.said();")
        region = b.js("var r = document.getElementById('said'); return [r.getAttribute('role'), r.textContent];")
        # Once a wait: each wait whose keys both came while it lasted said it once; where the wait may
        # have ended before the keys, once or not at all.
        if not told or set(said) != {"Please wait."} or not told <= len(said) <= told + unsure or \
                region != ["status", "Please wait."]:
            print("FAIL: keys dropped in %d waits (%d more perhaps), the page said %r, its live region %r"
                  % (told, unsure, said, region))
            return 1
        deadline = time.monotonic() + 5
        while "terminate" not in b.events() and time.monotonic() < deadline:
            time.sleep(0.05)
        if not webtest.compare(expected, b.events(), "the keyboard game's events"):
            return 1
        print("won with the keyboard alone in the browser: %d key presses (%d of them Shift+F6), events equal to the "
              "native transcript's; %d said to wait" % (presses, backs, len(said)))
        return 0
    finally:
        browser.close()
        site.close()


if __name__ == "__main__":
    sys.exit(main())
