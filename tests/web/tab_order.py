#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
# In the browser, Tab and Shift+Tab visit what the runtime's tab order says, in its order:
# every window open in every state that the winning game passes through (each distinct order
# once), brought forward as by its frame; and Shift+F6 goes back and forth between the two
# front windows.  The first windows and Shift+F6 by real key presses through chromedriver, the
# rest by keydown events dispatched in the page.
# Usage: tab_order.py SITE_DIR WIN_SCRIPT
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import webtest  # noqa: E402
from webtest import Keys, check  # noqa: E402


def walk(b, form, order, back, real):
    """Presses Tab (Shift+Tab) once per stop; the controls focused, against the runtime's order.
    `real`: key presses through chromedriver; else keydown events dispatched in the page (each
    then waits for the program's answer), which are the same to the page and many times faster."""
    here = b.focused_control()
    n = len(order)
    pos = order.index(here) if here in order else (0 if back else n - 1)
    want = []
    for _ in range(n):
        pos = (pos + (n - 1 if back else 1)) % n
        want.append(order[pos])
    if real:
        got = []
        for _ in range(n):
            if back:
                b.chord([Keys.SHIFT], Keys.TAB)
            else:
                b.keys(Keys.TAB)
            got.append(b.focused_control())
    else:
        got = b.driver.execute_async_script("""
            var n = arguments[0], back = arguments[1], done = arguments[arguments.length - 1], got = [];
            (async function() {
              for (var i = 0; i < n; i++) {
                var at = document.activeElement || document.body;
                at.dispatchEvent(new KeyboardEvent('keydown', {key: 'Tab', code: 'Tab', shiftKey: back,
                                                               bubbles: true, cancelable: true}));
                while (window.drommelby.busy()) await new Promise(function(r) { setTimeout(r, 0); });
                var e = document.activeElement;
                got.push(e && e.dataset.control || null);
              }
              done(got);
            })();""", n, back)
    return check(want == got, "%s %s: runtime %s, page %s" % (form, "Shift+Tab" if back else "Tab", want, got))


def main():
    site_dir, script = sys.argv[1:3]
    site = webtest.Site(site_dir)
    browser = webtest.Browser()
    try:
        b = browser
        b.open(site.url)
        seen, states, presses = set(), 0, 0
        shift_f6_checked = False
        for cmd in webtest.script_commands(script):
            if cmd[0] == "wait":
                break  # the fuse: every window has been seen by then
            if cmd[0] != "click":
                continue
            orders = b.js("return window.drommelby.tabOrders();")
            for form, order in orders.items():
                if not order or tuple(order) in seen:
                    continue
                seen.add(tuple(order))
                b.js("window.drommelby.activate(arguments[0]);", form)  # as a click on its frame
                if not check(b.active_form() == form, "%s comes forward" % form):
                    return 1
                real = states < 3  # the first windows by real keys
                if not (walk(b, form, order, False, real) and walk(b, form, order, True, real)):
                    return 1
                states += 1
                presses += 2 * len(order)
            if len(orders) >= 3 and not shift_f6_checked:
                # Shift+F6: the window behind the front one comes forward, and again goes back.
                first = b.active_form()
                b.chord([Keys.SHIFT], Keys.F6)
                second = b.active_form()
                b.chord([Keys.SHIFT], Keys.F6)
                check(second != first and b.active_form() == first,
                      "Shift+F6 goes back and forth: %s, %s, %s" % (first, second, b.active_form()))
                shift_f6_checked = True
            b.js("window.drommelby.press(arguments[0]);", cmd[1])  # where it is topmost, as the script's click
            b.settle(lambda: b.keys(Keys.ENTER))
        check(shift_f6_checked, "three windows were open once")
        check(states > 20, "the walk saw the game's windows (%d states)" % states)
        if webtest.failures:
            return 1
        print("Tab and Shift+Tab in the browser: %d window states, %d presses, as the runtime's order; Shift+F6 works"
              % (states, presses))
        return 0
    finally:
        browser.close()
        site.close()


if __name__ == "__main__":
    sys.exit(main())
