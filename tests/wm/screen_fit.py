#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The game's windows on a screen whose room changes while it runs, under one real X11 window manager.

  --case workarea   a 1024 x 768 screen with a panel of the test's own (_NET_WM_STRUT_PARTIAL) at the top,
                    then one at the left instead, then none: the windows keep their layout, all moved by
                    one offset so that every frame lies in the work area, and back at their places without
                    a panel.
  --case screen     the screen's size changed by RandR (Xvfb with -noreset): 1280 x 1024, then smaller
                    (while a message box is open), then back: at --scale N the windows move together to
                    fit the smaller screen (at scale 2, the game goes on at scale 1), and go back to their
                    places, at the scale asked for, when it grows again, whatever the window manager did.

After each step: the trace equals the headless transcript of the same steps, and every window that the
game shows is at its place moved by the one offset that all share, its frame inside the work area, at the
scale in use, stacked in the game's order with its front window active.
Its own Xvfb (a free display from -displayfd), D-Bus session, XDG_RUNTIME_DIR and HOME, as wm_play.py.
Exit status 0 when all holds, 1 on a failure, 77 when the window manager or a tool cannot run here.
"""
import argparse
import os
import re
import subprocess
import sys
import time

sys.dont_write_bytecode = True  # nothing written into the source tree
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import wm_play  # noqa: E402  (the window manager, the game, its windows and the headless transcript)
from wm_play import Fail, Skip, run, xprop  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
SETTLE = 8  # seconds that the game and the window manager may take to take a change in


class ScaledGame(wm_play.Game):
    """The game under test at --scale N."""

    def __init__(self, game, env, work, scale):
        self.trace_path = os.path.join(work, "trace")
        self.trace_file = open(self.trace_path, "w")
        self.proc = subprocess.Popen([game, "--trace", f"--scale={scale}"], env=env, stdout=subprocess.DEVNULL,
                                     stderr=self.trace_file)


class Fit(wm_play.Session):
    def __init__(self, args, work):
        super().__init__(args, work)
        self.scale = args.scale
        self.panel = None

    def start_game(self):
        env = dict(os.environ, QT_LOGGING_RULES="*.debug=false", QT_QPA_PLATFORM="xcb")
        # As wm_play's game: the real home, which the game does not write to.
        for k in ("HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_DATA_HOME", "WAYLAND_DISPLAY"):
            env.pop(k, None)
        if os.environ.get("WM_PLAY_HOME"):
            env["HOME"] = os.environ["WM_PLAY_HOME"]
        self.game = ScaledGame(self.args.game, env, self.work, self.scale)

    def click_point(self, dotted):
        """A point of the control, at the game's scale, that no window in front covers (as wm_play's)."""
        form, control = dotted.split(".")
        c = next(c for c in self.layout[form]["controls"] if c["name"] == control)
        windows = self.game.windows()
        w = windows.get(form)
        if not w or not w["viewable"]:
            raise Fail(f"{form} is not on the screen to click {dotted}")
        k = self.scale
        x, y = w["x"], w["y"] + w["h"] - self.layout[form]["height"] * k  # below the menu bar, if any
        stack = self.stacking(windows)
        above = [self.frame_rect(windows[f]) for f in stack[:stack.index(form)]] if form in stack else []
        for fy in (0.5, 0.3, 0.7, 0.15, 0.85):
            for fx in (0.5, 0.3, 0.7, 0.15, 0.85):
                px, py = x + int((c["x"] + c["w"] * fx) * k), y + int((c["y"] + c["h"] * fy) * k)
                if not any(ax <= px < ax + aw and ay <= py < ay + ah for ax, ay, aw, ah in above):
                    return px, py
        raise Fail(f"{dotted} is covered by the windows in front of {form}")

    # --- the screen -----------------------------------------------------------------------------

    def set_panel(self, side, size=0):
        if self.panel:
            self.panel.terminate()
            self.panel.wait()
            self.panel = None
        if side:
            self.panel = subprocess.Popen([sys.executable, os.path.join(HERE, "panel.py"), side, str(size)],
                                          stdout=subprocess.PIPE, text=True)
            if self.panel.stdout.readline().strip() != "ready":
                raise Fail("the panel did not start")
        print(f"panel: {f'{side} {size} px' if side else 'none'}", flush=True)

    def set_size(self, w, h):
        run("xrandr", "--output", "screen", "--mode", f"{w}x{h}")
        print(f"screen: {w}x{h}", flush=True)

    def workarea(self):
        v = [int(n) for n in re.findall(r"\d+", xprop(0, "_NET_WORKAREA", root=True).get("_NET_WORKAREA", ""))]
        if len(v) >= 4:
            return tuple(v[:4])
        out = run("xwininfo", "-root")
        return 0, 0, int(re.search(r"Width: +(\d+)", out).group(1)), int(re.search(r"Height: +(\d+)", out).group(1))

    # --- the check ------------------------------------------------------------------------------

    def placement(self, expected):
        """The problems with where the shown windows are, and the offset they share (None if they do not)."""
        windows = self.game.windows()
        ax, ay, aw, ah = self.workarea()
        offsets, problems = {}, []
        for form in expected:
            w = windows.get(form)
            if not w or not w["viewable"] or w["iconic"]:
                problems.append(f"{form} is not on the screen")
                continue
            lay = self.layout[form]
            if w["w"] != lay["width"] * self.scale:
                problems.append(f"{form} is {w['w']} px wide, {lay['width'] * self.scale} at scale {self.scale}")
            offsets[form] = (w["x"] - lay["left"] * self.scale, w["y"] - lay["top"] * self.scale)
            if w["visible_name"] not in (None, lay["caption"]):
                problems.append(f"{form} is shown as {w['visible_name']!r}, expected {lay['caption']!r}")
            fx, fy, fw, fh = self.frame_rect(w)
            if fx < ax or fy < ay or fx + fw > ax + aw or fy + fh > ay + ah:
                problems.append(f"{form}'s frame {fx},{fy} {fw}x{fh} is not inside the work area {ax},{ay} {aw}x{ah}")
        if not problems and self.stacking(windows) != list(expected):
            problems.append(f"stacked {self.stacking(windows)} (front first), the game's order is {list(expected)}")
        if not problems and expected and self.active_role() != expected[0]:
            problems.append(f"the active window is {self.active_role()}, expected {expected[0]}")
        if len(set(offsets.values())) > 1:
            problems.append("the windows are not moved together: " + ", ".join(
                f"{f} by {dx},{dy}" for f, (dx, dy) in offsets.items()))
        shared = next(iter(offsets.values())) if len(set(offsets.values())) == 1 else None
        return problems, shared

    def check(self, label, offset_ok):
        """Waits until the trace is the headless one and the windows are placed; `offset_ok` judges the offset."""
        events, order = self.headless()
        self.wait_for(lambda: len(self.game.events()) >= len(events), f"the trace of {label}")
        if self.game.events() != events:
            raise Fail(f"{label}: the trace differs from the headless transcript:\n    "
                       + "\n    ".join(self.game.events()[-6:]) + "\n  expected:\n    " + "\n    ".join(events[-6:]))
        if events and events[-1] == "terminate":
            return
        deadline = time.time() + SETTLE
        while True:
            problems, shared = self.placement(order)
            if shared is not None and not offset_ok(*shared):
                problems.append(f"the windows are moved by {shared[0]},{shared[1]}")
            if not problems:
                break
            if time.time() > deadline:
                raise Fail(f"{label}:\n  " + "\n  ".join(problems))
            time.sleep(0.1)
        # Still there a moment later: not a window manager's move that comes after ours.
        time.sleep(0.5)
        problems, again = self.placement(order)
        if problems or again != shared:
            raise Fail(f"{label}: the windows moved again: " + "; ".join(problems or [f"by {again}"]))
        print(f"{label}: {', '.join(order)} moved by {shared[0]},{shared[1]} (work area {self.workarea()})",
              flush=True)

    def click(self, dotted, offset_ok):
        self.do("click", dotted)
        self.check(f"click {dotted}", offset_ok)

    # --- the cases ------------------------------------------------------------------------------

    def play_workarea(self):
        top, left = 48, 64
        self.set_panel("top", top)
        self.start_game()
        self.wait_for(lambda: self.game.windows().get("title", {}).get("viewable"), "the title window", timeout=20)
        below = lambda dx, dy: dx == 0 and 0 < dy <= top  # noqa: E731
        beside = lambda dx, dy: dy == 0 and 0 < dx <= left  # noqa: E731
        home = lambda dx, dy: (dx, dy) == (0, 0)  # noqa: E731
        self.check("the title", below)
        for c in ("title.Command1", "info.Command6", "Form1.Picture2", "info.Command7"):
            self.click(c, below)
        self.set_panel("left", left)
        self.check("the panel moved to the left", beside)
        self.click("inven.Command3", beside)
        self.set_panel(None)
        self.check("no panel", home)
        # East and back West: a scene after a scene of the same caption.
        for c in ("inbox.Command1", "Form1.Command5", "Form2.Command3", "Form1.Command8", "quit.Command1"):
            self.click(c, home)

    def play_screen(self):
        small = (640, 480) if self.scale == 1 else (1024, 768)
        self.start_game()
        self.wait_for(lambda: self.game.windows().get("title", {}).get("viewable"), "the title window", timeout=20)
        home = lambda dx, dy: (dx, dy) == (0, 0)  # noqa: E731
        self.check("the title", home)
        # The screen shrinks while a message box is open: nothing is made anew under it, and once it is
        # answered, the fitting follows.
        self.do("click", "title.Command2")  # Story
        self.wait_for(lambda: self.game.events()[-1:] and self.game.events()[-1].startswith("msgbox"), "the box")
        self.set_size(*small)
        time.sleep(1.5)
        if not run("xdotool", "search", "--onlyvisible", "--pid", str(self.game.proc.pid), "--name", "^Story$",
                   check=False).split():
            raise Fail("the message box is gone after the screen changed")
        run("xdotool", "key", "Return")
        # At scale 1 the layout is a little taller than 640 x 480 leaves: all go up together. At scale 2
        # it does not fit 1024 x 768 at all: the game goes on at scale 1, at the windows' places.
        inside = (lambda dx, dy: dx == 0 and dy < 0) if self.scale == 1 else home  # noqa: E731
        asked, self.scale = self.scale, 1
        self.check("the smaller screen, the box answered", inside)
        for c in ("title.Command1", "info.Command6", "Form1.Picture2", "info.Command7"):
            self.click(c, inside)
        self.set_size(1280, 1024)
        self.scale = asked
        self.check("the screen grown back", home)
        said = [ln for ln in self.game.stderr_tail(1000).splitlines() if ln.startswith("drommelby: ")]
        want = ["drommelby: at scale 2 the windows do not fit on this screen; using scale 1"] if asked == 2 else []
        if said != want:
            raise Fail(f"the game said {said}, expected {want}")
        for c in ("inven.Command3", "inbox.Command1", "Form1.Command8", "quit.Command1"):
            self.click(c, home)

    def play(self):
        self.start_wm()
        getattr(self, "play_" + self.args.case)()
        try:
            status = self.game.proc.wait(timeout=10)
        except subprocess.TimeoutExpired:
            raise Fail("the game did not end after Yes")
        if status != 0:
            raise Fail(f"the game exited with status {status}")

    def stop(self):
        self.set_panel(None) if self.panel else None
        super().stop()


def inner(args):
    s = Fit(args, os.environ["WM_PLAY_WORK"])
    try:
        s.play()
        print(f"{args.wm}: the windows moved together and back, every step as the game says")
        return 0
    except Skip as e:
        print(f"skipped: {e}")
        return wm_play.SKIP
    except Fail as e:
        print(f"FAIL under {args.wm}: {e}")
        if getattr(s, "game", None):
            print("--- the game's standard error, last lines:\n" + s.game.stderr_tail())
        print("--- the window manager's log, last lines: " + s.wm_log_tail())
        if args.failshot:
            s.screenshot(args.failshot)
        return 1
    finally:
        s.stop()


def outer(args):
    tools = ["Xvfb", "xdotool", "xprop", "xwininfo", "dbus-run-session"] + (["xrandr"] if args.case == "screen" else [])

    def add_modes(env):
        # Xvfb offers only the size it started at: the smaller ones are added as modes of its one output.
        for w_, h_ in ((1024, 768), (640, 480)):
            name = f"{w_}x{h_}"
            subprocess.run(["xrandr", "--newmode", name, "60", str(w_), str(w_), str(w_), str(w_), str(h_),
                            str(h_), str(h_), str(h_)], env=env, check=True, capture_output=True)
            subprocess.run(["xrandr", "--addmode", "screen", name], env=env, check=True, capture_output=True)

    # -noreset: the server keeps its state when its last client goes (xrandr is one).
    screen = "1280x1024x24" if args.case == "screen" else "1024x768x24"
    return wm_play.private_session(__file__, tools, "screen-fit-", screen, ["-noreset"],
                                   add_modes if args.case == "screen" else None)

def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("--case", required=True, choices=["workarea", "screen"])
    ap.add_argument("--wm", required=True, choices=sorted(w for w in wm_play.X11_WMS if w != "none"))
    ap.add_argument("--scale", type=int, default=1)
    ap.add_argument("--game", required=True)
    ap.add_argument("--layoutdump", required=True, help="the program that prints the windows' layout")
    ap.add_argument("--failshot", help="a screenshot of the screen on a failure")
    ap.add_argument("--inner", action="store_true", help="(run inside the test's own display and bus)")
    args = ap.parse_args()
    return inner(args) if args.inner else outer(args)


if __name__ == "__main__":
    sys.exit(main())
