#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
# The page's entry points and test hooks, in headless Chromium: numbers out of range given
# to every exported entry point are ignored (no exception, no event, the game plays on);
# pointOf finds the part of a control that another window leaves free (the mailbox with the
# Inventory over its left half), and a click there reaches that control.
# Usage: page_hooks.py SITE_DIR
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import webtest  # noqa: E402
from webtest import check  # noqa: E402

OUT_OF_RANGE = """
var bad = [[-1, 0], [999, 0], [0, -1], [0, 999], [-2147483648, 2147483647]];
var calls = [];
bad.forEach(function(b) {
  calls.push(['drommelby_pointer', ['number', 'number', 'number'], [b[0], 5, 5]]);
  calls.push(['drommelby_click', ['number', 'number'], b]);
  calls.push(['drommelby_press', ['number', 'number'], b]);
  calls.push(['drommelby_close', ['number'], [b[0]]]);
  calls.push(['drommelby_activate', ['number'], [b[0]]]);
  calls.push(['drommelby_reachable', ['number', 'number'], b]);
  calls.push(['drommelby_hit', ['number', 'number', 'number'], [b[0], 5, 5]]);
});
calls.push(['drommelby_key', ['string', 'number'], ['', 0]]);
calls.push(['drommelby_key', ['string', 'number'], ['Ctrl+Alt+Shift+NoSuchKey', 1]]);
var thrown = [];
var run = function(i) {
  if (i === calls.length) return Promise.resolve(thrown);
  var c = calls[i];
  return Promise.resolve().then(function() { return Module.ccall(c[0], 'number', c[1], c[2], {async: true}); })
      .catch(function(e) { thrown.push(c[0] + '(' + c[2].join(', ') + '): ' + e); })
      .then(function() { return run(i + 1); });
};
return run(0);
"""


def main():
    site = webtest.Site(sys.argv[1])
    browser = webtest.Browser()
    try:
        b = browser
        b.open(site.url)
        b.click_control("title.Command1")
        b.settle(lambda: b.pointer_click(b.point_of("msgbox.OK")))
        before = b.events()
        thrown = b.js(OUT_OF_RANGE)
        check(thrown == [], "entry points threw on numbers out of range: %s" % thrown[:4])
        check(b.events() == before, "numbers out of range made events: %s" % b.events()[len(before):])

        # The Inventory window over the mailbox's left half: a point on its right half is found.
        b.click_control("info.Command7")  # "Inventory"
        b.settle(lambda: b.pointer_click(b.point_of("msgbox.OK")))
        covered = b.js("""
            var m = document.querySelector('[data-control="Form1.Picture2"]').getBoundingClientRect();
            var inv = document.querySelector('[data-form="inven"]').getBoundingClientRect();
            return inv.left < m.left + m.width / 2 && inv.right > m.left && inv.right < m.right &&
                   inv.top < m.top && inv.bottom > m.bottom;""")
        check(covered, "the Inventory window does not cover the mailbox's left half as the test expects")
        b.click_control("info.Command6")  # "Hand": the mailbox opens when clicked
        p = b.point_of("Form1.Picture2")
        if check(p is not None, "pointOf found no point of the half-covered mailbox"):
            inv = b.js("return document.querySelector('[data-form=\"inven\"]').getBoundingClientRect().right;")
            check(p["x"] >= inv, "pointOf's point %s lies under the Inventory window" % p)
            n = len(b.events())
            b.pointer_click(p)
            b.settle(lambda: b.pointer_click(b.point_of("msgbox.OK")))
            check("show inbox" in b.events()[n:],
                  "the click at pointOf's point did not reach the mailbox: %s" % b.events()[n:])
        check(b.point_of("Form1.NoSuchControl") is None, "pointOf named a point for no control")
        if webtest.failures:
            return 1
        print("entry points ignore numbers out of range; pointOf finds the free half of a covered control")
        return 0
    finally:
        browser.close()
        site.close()


if __name__ == "__main__":
    sys.exit(main())
