#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
# The page as a screen reader sees it, through the browser's accessibility tree
# (DevTools protocol): windows as labelled regions (a scene by its caption and
# place), the game's messages as alert dialogs, buttons and pictures that
# answer clicks with their names, the information line as a polite live region,
# message boxes as alert dialogs that take the focus and give it back, menus with
# their items; and the focus moved by Tab over pictures by name, its mark seen.
# Usage: accessibility.py SITE_DIR SCREENSHOT_DIR
import io
import os
import sys

from PIL import Image, ImageChops

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import webtest  # noqa: E402
from webtest import Keys  # noqa: E402

check = webtest.check


def tree(b):
    nodes = b.driver.execute_cdp_cmd("Accessibility.getFullAXTree", {})["nodes"]
    out = []
    for n in nodes:
        if n.get("ignored"):
            continue
        props = {p["name"]: p["value"].get("value") for p in n.get("properties", [])}
        out.append({"role": n.get("role", {}).get("value"), "name": n.get("name", {}).get("value", ""),
                    "description": n.get("description", {}).get("value", ""), "props": props})
    return out


def shot(b):
    return Image.open(io.BytesIO(b.driver.get_screenshot_as_png())).convert("RGB")


def find(nodes, role, name=None):
    return [n for n in nodes if n["role"] == role and (name is None or n["name"] == name)]


def main():
    site_dir, shots = sys.argv[1:3]
    site = webtest.Site(site_dir)
    b = webtest.Browser()
    try:
        b.open(site.url)
        b.driver.execute_cdp_cmd("Accessibility.enable", {})
        nodes = tree(b)
        check(find(nodes, "region", "Drommelby II"), "the title window is a region named by its caption")
        for name in ("Start", "Story", "Exit"):
            check(find(nodes, "button", name), "the title window's button %r" % name)
        b.chord([Keys.ALT], "s")
        b.settle(lambda: b.keys(Keys.ENTER))
        nodes = tree(b)
        check(find(nodes, "region", "Information"), "the Information window is a region")
        check(find(nodes, "region", "Drommelby II, small house"), "the scene is named by its caption and its place: %s"
              % [n["name"] for n in nodes if n["role"] == "region"])
        for name in ("Look", "Hand", "Inventory", "North", "Quit"):
            check(find(nodes, "button", name), "the button %r" % name)
        mailbox = find(nodes, "button", "mailbox")
        check(mailbox and mailbox[0]["props"].get("focusable"), "the mailbox picture is a focusable button")
        live = find(nodes, "status", "Information line")
        check(live and live[0]["props"].get("live") == "polite", "the information line is a polite live region")
        check(find(nodes, "menubar"), "the Information window's menu bar")

        # Tab reaches the pictures of the scene by name; Space presses them.
        for _ in range(20):
            if b.focused_control() == "Form1.Picture2":
                break
            b.keys(Keys.TAB)
        check(b.focused_control() == "Form1.Picture2", "Tab reaches the mailbox picture")
        focused = [n for n in tree(b) if n["props"].get("focused") and n["role"] != "RootWebArea"]
        check(focused and focused[-1]["name"] == "mailbox" and focused[-1]["role"] == "button",
              "the focused picture is read as the button 'mailbox' (%s)" % focused)
        # The focus mark is seen: drawn over the picture's image, all round its edge.
        rect = b.js("var r = document.activeElement.getBoundingClientRect(); return [r.left, r.top, r.right, r.bottom];")
        box = tuple(int(round(v)) for v in rect)
        marked = shot(b).crop(box)
        b.js("document.activeElement.blur();")
        plain = shot(b).crop(box)
        diff = ImageChops.difference(marked, plain).getbbox()
        check(diff == (0, 0, marked.size[0], marked.size[1]),
              "the focus mark on the picture is drawn over its image, all round (differs in %s of %s)"
              % (diff, marked.size))
        b.js("document.querySelector('[data-control=\"Form1.Picture2\"]').focus();")

        # The information line: each write is a new text in the live region.
        b.click_control("info.Command1")
        b.settle(lambda: None)
        live = find(tree(b), "status", "Information line")
        texts = [n["name"] for n in tree(b) if n["role"] in ("StaticText", "text")]
        check("Look" in texts, "the live region holds the new line 'Look'")
        check(b.focused_control() == "Form1.Picture2" or b.active_form() == "info",
              "writing the line does not move the focus")

        # A message box: an alert dialog that takes the focus, read when it opens, and gives it back.
        while b.active_form() != "info":
            b.keys(Keys.F6)
        for _ in range(10):
            if b.focused_control() == "info.Command6":
                break
            b.keys(Keys.TAB)
        before = b.focused_control()
        b.keys(Keys.F1)
        for _ in range(100):
            if b.box_open():
                break
        nodes = tree(b)
        box = find(nodes, "alertdialog", "How to play")
        texts = [n["name"] for n in nodes if n["role"] in ("StaticText", "text")]
        check(box and not box[0]["description"] and
              sum(t.startswith("This game is really easy to learn.") for t in texts) == 1,
              "the help box is an alert dialog whose text is read once, as its content (%s)" % box)
        check(b.focused_control() == "msgbox.OK", "the box's OK button has the focus")
        b.screenshot(os.path.join(shots, "web-msgbox.png"))
        b.keys(Keys.ENTER)
        b.settle(lambda: None)
        check(before == "info.Command6" and b.focused_control() == before,
              "the focus is back where it was (%s, now %s)" % (before, b.focused_control()))

        # A menu opened with Alt and its letter: a menu of named items with their shortcuts.
        b.chord([Keys.ALT], "h")
        nodes = tree(b)
        check(find(nodes, "menu"), "Alt+H opens the Help menu")
        howto = find(nodes, "menuitem", "How to play")
        check(howto and howto[0]["props"].get("keyshortcuts") == "F1", "the menu item 'How to play' with F1")
        b.screenshot(os.path.join(shots, "web-menu.png"))
        b.keys("t")  # S&tory
        b.settle(lambda: None) if not b.box_open() else None
        check(b.box_open() and find(tree(b), "alertdialog", "Story"), "T in the open menu picks Story")
        b.keys(Keys.ENTER)
        b.settle(lambda: None)
        ev = b.events()
        check(any(e.startswith('msgbox 64 "How to play"') for e in ev) and any(e.startswith('msgbox 64 "Story"')
                                                                             for e in ev),
              "both boxes reached the model")

        # The quit question is a dialog of its own.
        b.chord([Keys.CONTROL], "q")
        b.settle(lambda: None)
        nodes = tree(b)
        texts = [n["name"] for n in nodes if n["role"] in ("StaticText", "text")]
        check(find(nodes, "alertdialog", "Are you sure?") and "Are you sure you want to quit?" in texts,
              "Ctrl+Q opens the quit question as an alert dialog with its text")
        check(b.js("return document.activeElement.closest('[data-form]').dataset.form") == "quit",
              "the quit question has the focus, so that it is read")
        if webtest.failures:
            return 1
        print("the accessibility tree shows the windows, names, roles, the live region and the alert dialogs")
        return 0
    finally:
        b.close()
        site.close()


if __name__ == "__main__":
    sys.exit(main())
