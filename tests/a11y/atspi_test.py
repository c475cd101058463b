#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Through the real accessibility bus: find the game's windows, press "Start",
"Look" and the house picture, and read the information line.

Run inside an X server and a D-Bus session with the accessibility bus up
(tests/a11y/atspi_test.sh does that).  Usage: atspi_test.py DROMMELBY
"""

import os
import subprocess
import sys
import time

import pyatspi


def find(node, pred, depth=0):
    if node is None or depth > 30:
        return None
    try:
        if pred(node):
            return node
        for i in range(node.childCount):
            hit = find(node.getChildAtIndex(i), pred, depth + 1)
            if hit is not None:
                return hit
    except Exception:  # a node that went away while we looked
        return None
    return None


def wait_for(what, pred, root_fn, timeout=15.0):
    end = time.time() + timeout
    while time.time() < end:
        hit = find(root_fn(), pred)
        if hit is not None:
            return hit
        time.sleep(0.2)
    sys.exit(f"FAIL: no {what} within {timeout} s")


def press(node):
    actions = node.queryAction()
    for i in range(actions.nActions):
        if actions.getName(i) in ("press", "Press", "click"):
            actions.doAction(i)
            return
    sys.exit(f"FAIL: {node.name} offers no press action ({[actions.getName(i) for i in range(actions.nActions)]})")


def main():
    game = sys.argv[1]
    env = dict(os.environ, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", QT_LOGGING_RULES="*.warning=false")
    proc = subprocess.Popen([game, "--trace"], env=env, stderr=subprocess.PIPE, text=True)
    try:
        desktop = pyatspi.Registry.getDesktop(0)
        app = wait_for("application drommelby", lambda n: n.getRole() == pyatspi.ROLE_APPLICATION
                       and n.name.lower().startswith("drommelby"), lambda: desktop)
        print("found the application:", app.name)
        start = wait_for('"Start" button', lambda n: n.getRole() == pyatspi.ROLE_PUSH_BUTTON and n.name == "Start",
                         lambda: app)
        press(start)
        info = wait_for("Information window", lambda n: n.getRole() == pyatspi.ROLE_FRAME and n.name == "Information",
                        lambda: app)
        print("found the Information window")
        press(wait_for('"Look" button', lambda n: n.getRole() == pyatspi.ROLE_PUSH_BUTTON and n.name == "Look",
                       lambda: info))
        wait_for('information line reading "Look"', lambda n: n.getRole() == pyatspi.ROLE_LABEL and n.name == "Look",
                 lambda: info)
        house = wait_for("house picture", lambda n: n.name == "small house", lambda: app)
        print("found the picture:", house.name, "role", house.getRoleName())
        press(house)
        expected = "You are looking at a small house."
        line = wait_for("information line reading the answer",
                        lambda n: n.getRole() == pyatspi.ROLE_LABEL and n.name == expected, lambda: info)
        print("the information line reads:", line.name)
    finally:
        proc.terminate()
        try:
            proc.wait(timeout=5)
        except subprocess.TimeoutExpired:
            proc.kill()
    print("PASS")


if __name__ == "__main__":
    main()
