#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Through the real accessibility bus: find the game's windows, press "Start",
"Look" and the house picture, read the information line and hear its message
announced as a notification that appears, and find the quit question a dialog
that holds its text.  Then, with every window shown at once, in both window
modes: the option buttons are radio buttons, the death window and the quit
question dialogs, and every window has a name of its own.

Run inside an X server and a D-Bus session with the accessibility bus up
(tests/a11y/atspi_test.sh does that).  Usage: atspi_test.py DROMMELBY EVERY_WINDOW LAYOUT.json
"""

import os
import subprocess
import sys
import time

import pyatspi
from gi.repository import GLib

from orca_play import Layout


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


def pump(seconds):
    """Lets the accessibility events that arrived reach their listeners."""
    end = time.time() + seconds
    context = GLib.MainContext.default()
    while time.time() < end:
        while context.iteration(False):
            pass
        time.sleep(0.02)


def wait_for(what, pred, root_fn, timeout=15.0):
    end = time.time() + timeout
    while time.time() < end:
        hit = find(root_fn(), pred)
        if hit is not None:
            return hit
        pump(0.2)
    sys.exit(f"FAIL: no {what} within {timeout} s")


def find_all(node, pred, depth=0, out=None):
    out = [] if out is None else out
    if node is None or depth > 30:
        return out
    try:
        if pred(node):
            out.append(node)
        for i in range(node.childCount):
            find_all(node.getChildAtIndex(i), pred, depth + 1, out)
    except Exception:
        pass
    return out


def app_of(desktop, proc):
    return wait_for("the application", lambda n: n.getRole() == pyatspi.ROLE_APPLICATION
                    and n.get_process_id() == proc.pid, lambda: desktop)


def stop(proc):
    proc.terminate()
    try:
        proc.wait(timeout=5)
    except subprocess.TimeoutExpired:
        proc.kill()


def press(node):
    actions = node.queryAction()
    for i in range(actions.nActions):
        if actions.getName(i) in ("press", "Press", "click"):
            actions.doAction(i)
            return
    sys.exit(f"FAIL: {node.name} offers no press action ({[actions.getName(i) for i in range(actions.nActions)]})")


ENV = dict(os.environ, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", QT_LOGGING_RULES="*.warning=false")


def play(game):
    shown = []  # (role, name) of every object that appeared
    listener = lambda e: shown.append((e.source.getRole(), e.source.name)) if e.detail1 else None  # noqa: E731
    pyatspi.Registry.registerEventListener(listener, "object:state-changed:showing")
    proc = subprocess.Popen([game, "--trace"], env=ENV, stderr=subprocess.PIPE, text=True)
    try:
        desktop = pyatspi.Registry.getDesktop(0)
        app = app_of(desktop, proc)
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
        end = time.time() + 10
        while (pyatspi.ROLE_NOTIFICATION, expected) not in shown and time.time() < end:
            pump(0.1)
        if (pyatspi.ROLE_NOTIFICATION, expected) not in shown:
            sys.exit(f"FAIL: no notification {expected!r} appeared; appeared: {shown}")
        print("announced as a notification:", expected)
        press(wait_for('"Quit" button', lambda n: n.getRole() == pyatspi.ROLE_PUSH_BUTTON and n.name == "Quit",
                       lambda: app))
        quit = wait_for("quit dialog", lambda n: n.getRole() == pyatspi.ROLE_DIALOG and n.name == "Are you sure?",
                        lambda: app)
        wait_for("the question in it", lambda n: n.getRole() == pyatspi.ROLE_LABEL
                 and n.name == "Are you sure you want to quit?", lambda: quit)
        print("the quit question is a dialog holding its text")
    finally:
        pyatspi.Registry.deregisterEventListener(listener, "object:state-changed:showing")
        stop(proc)


def scene_names(layout):
    """Per scene of the layout (a window that shares its caption with others), the names it can
    have by its place."""
    return [names for names in map(layout.window_names, layout.forms) if any(", " in n for n in names)]


def every_window(every, mode, scenes):
    proc = subprocess.Popen([every] + mode, env=ENV)
    try:
        app = app_of(pyatspi.Registry.getDesktop(0), proc)
        wait_for("the escape scene", lambda n: n.getRole() == pyatspi.ROLE_FRAME
                 and n.name == "Drommelby II, side of the rock", lambda: app)
        pump(0.5)
        radios = find_all(app, lambda n: n.getRole() == pyatspi.ROLE_RADIO_BUTTON)
        names = sorted(r.name for r in radios)
        checked = [r.name for r in radios if r.getState().contains(pyatspi.STATE_CHECKED)]
        if names != ["House", "Office"] or len(checked) != 1:
            sys.exit(f"FAIL {mode}: radio buttons {names}, checked {checked}")
        if find_all(app, lambda n: n.getRole() == pyatspi.ROLE_CHECK_BOX):
            sys.exit(f"FAIL {mode}: check boxes where there are none")
        dialogs = sorted(d.name for d in find_all(app, lambda n: n.getRole() == pyatspi.ROLE_DIALOG))
        if dialogs != ["Are you sure?", "You're dead!!"]:
            sys.exit(f"FAIL {mode}: dialogs {dialogs}")
        frames = [f.name for f in find_all(app, lambda n: n.getRole() == pyatspi.ROLE_FRAME)
                  if f.name.startswith("Drommelby II, ")]
        named = [[n for n in names if n in frames] for names in scenes]
        if len(frames) != len(scenes) or len(set(frames)) != len(frames) or any(len(n) != 1 for n in named):
            sys.exit(f"FAIL {mode}: the {len(scenes)} scenes are not each named by their place: {frames}")
        print(f"every window {' '.join(mode) or '(separate windows)'}: radio buttons {names}, dialogs {dialogs}, "
              f"{len(frames)} scenes by their place")
    finally:
        stop(proc)


def main():
    game, every, layout = sys.argv[1:4]
    scenes = scene_names(Layout(layout))
    play(game)
    every_window(every, [], scenes)
    every_window(every, ["--desktop"], scenes)
    print("PASS")


if __name__ == "__main__":
    main()
