#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Plays a short game with real input under one real window manager and checks what a player sees.

Starts its own Xvfb (a free display from -displayfd), a private D-Bus session, a private
XDG_RUNTIME_DIR and HOME, the window manager (or a Wayland compositor: nested in the Xvfb, or
mutter headless with its remote-desktop input and screen-cast stream over a private PipeWire),
and the game with --trace. Each step is a pointer click, a click on a title bar, a minimize, a
destroyed native window, or a message box answered with its OK button; after each step it checks
  - the trace against the headless transcript of the same steps (drommelby --script),
  - on X11: every window's client area at its place (all moved by one offset where the desktop's
    panels leave too little room, every frame in the work area), the windows stacked in the game's
    order with the front one active (_NET_ACTIVE_WINDOW), and each title (_NET_WM_NAME, and the
    _NET_WM_VISIBLE_NAME a window manager shows) the game's caption,
  - in the desktop mode on Wayland: each window where the game put it, dialogs over the game,
  - that no window in front hides (nearly) all of a control that a step clicks,
  - that the game and the window manager are quiet: no stream of activations or restacking on
    the root window, and little CPU time, over a second of idle.
Exit status 0 when all holds, 1 on a failure, 77 when the window manager cannot run here.

Usage: wm_play.py --wm NAME --game DROMMELBY --layoutdump LAYOUTDUMP [--failshot FILE.png]
                  [--shot STEP FILE.png]...
"""
import argparse
import json
import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time

SKIP = 77
TICK = os.sysconf("SC_CLK_TCK")
QUIET_SECONDS = 1.0
MAX_CPU = 0.05        # of one CPU, over the quiet second: the game and the window manager
MAX_ROOT_CHANGES = 2  # activations and restackings over the quiet second

X11_WMS = {
    "none": None,
    "openbox": ["openbox", "--sm-disable"],
    "xfwm4": ["xfwm4", "--compositor=off", "--sm-client-disable"],
    "metacity": ["metacity", "--sm-disable", "--no-composite"],
    "marco": ["marco", "--sm-disable", "--no-composite"],
    "kwin_x11": ["kwin_x11", "--no-kactivities"],  # compositing off (KWIN_COMPOSE=N), as xfwm4's
    # as players run them: compositing on, GNOME's window manager on Xorg, and GNOME Shell with its top bar
    "xfwm4_composited": ["xfwm4", "--compositor=on", "--sm-client-disable"],
    "kwin_x11_composited": ["kwin_x11", "--no-kactivities"],
    "mutter_x11": ["mutter", "--x11", "--replace", "--sm-disable"],
    "gnome_shell_x11": ["gnome-shell", "--x11", "--replace", "--sm-disable"],
}
COMPOSITED = {"xfwm4_composited", "kwin_x11_composited", "mutter_x11", "gnome_shell_x11"}
WAYLAND = {
    "weston": lambda sock: ["weston", "--backend=x11-backend.so", f"--socket={sock}", "--width=1024",
                            "--height=768", "--idle-time=0", "--config=" + os.environ["WM_PLAY_WORK"] + "/weston.ini"],
    # headless, as GNOME's own tests run it: input and the screen through its remote-desktop interface
    "mutter": lambda sock: ["mutter", "--headless", "--wayland", "--no-x11", "--virtual-monitor", "1024x768",
                            f"--wayland-display={sock}"],
    "kwin_wayland": lambda sock: ["kwin_wayland", "--x11-display", os.environ.get("DISPLAY", ""), "--socket", sock,
                                  "--width", "1024", "--height", "768", "--no-lockscreen"],
}

# The steps: (what, argument). "click FORM.CONTROL" clicks the middle of the control; "frame FORM"
# clicks the window's title bar; "minimize FORM" minimizes it (xdotool windowminimize); "destroy FORM"
# destroys its native window (xdotool windowclose), which the game takes as a close by the frame;
# "f6 FORM" presses F6 (the window at the back to the front) until FORM is in front; "msgbox FORM.CONTROL"
# clicks a control that opens a message box, checks the box (centred over that window, and on X11 its
# title and that it is active), and answers it with a click on its OK button (with Enter on Wayland).
STEPS = [
    ("msgbox", "title.Command2"),  # Story: its message box over the title window, answered
    ("click", "title.Command1"),   # Start
    ("click", "Form1.Command5"),   # East
    ("click", "Form2.Command3"),   # West: back
    ("click", "Form1.Command2"),   # North
    ("click", "Form4.Command4"),   # South: back
    ("click", "info.Command6"),    # Hand
    ("click", "Form1.Picture2"),   # on the mailbox: the close-up opens
    ("click", "info.Command1"),    # Look
    ("click", "inbox.Picture2"),   # on the letter
    ("click", "info.Command7"),    # the inventory opens
    ("click", "inven.Command3"),   # and closes
    ("click", "info.Command7"),    # and opens again
    ("minimize", "inven"),
    ("click", "info.Command7"),    # the game shows the inventory: it comes back
    ("minimize", "info"),
    ("f6", "info"),                # F6 until the information window is in front again: it comes back
    ("destroy", "inven"),          # as its Close button
    ("click", "info.Command7"),    # a new native window
    ("click", "inven.Command3"),
    ("click", "inbox.Command1"),   # the close-up closes
    ("click", "info.Command6"),
    ("click", "Form1.Picture2"),   # and opens again
    ("frame", "Form1"),            # the scene's title bar: the scene comes to the front
    ("click", "inbox.Command1"),   # the close-up closes
    ("click", "Form1.Command8"),   # Quit
    ("click", "quit.Command3"),    # Cancel
    ("click", "Form1.Command8"),
    ("click", "quit.Command1"),    # Yes: the game ends
]

# GNOME Shell composites every frame on the CPU here: its entry plays fewer steps, still Start, several
# scenes, the inventory, a close-up, a minimize, a title bar, a message box and the quit question.
LEAN = {"gnome_shell_x11"}
LEAN_SKIPS = {("click", "info.Command1"), ("click", "inbox.Picture2"), ("minimize", "info"), ("f6", "info"),
              ("destroy", "inven")}

TEAL = (0x00, 0x80, 0x80)  # the desktop's background
ACTIVE_TITLE = (0x00, 0x00, 0x80)
EVENT = re.compile(r"^\d+ ((?:load|show|hide|unload|line|msgbox|timer|tick|ignored|terminate)\b.*)$")


class Skip(Exception):
    pass


class Fail(Exception):
    pass


def run(*cmd, check=True, timeout=10):
    try:
        r = subprocess.run(cmd, capture_output=True, text=True, timeout=timeout)
    except subprocess.TimeoutExpired:
        raise Fail(f"{' '.join(cmd)} did not finish in {timeout} s")
    if check and r.returncode != 0:
        raise Fail(f"{' '.join(cmd)} failed: {r.stderr.strip()}")
    return r.stdout


# --- X11 queries -------------------------------------------------------------------------------

def xprop(wid, *props, root=False):
    args = ["xprop", "-root"] if root else ["xprop", "-id", str(wid)]
    out = run(*args, *props, check=False)
    values = {}
    for line in out.splitlines():
        m = re.match(r"^([A-Z_]+)(?:\(([A-Z_0-9]+)\))?(?: = |: +)(.*)$", line)
        # xprop answers "NAME:  not found." for a property the window does not have.
        if m and m.group(3) not in ("not found.", "no such atom on any window."):
            values[m.group(1)] = m.group(3)
    return values


def compositing_manager():
    """Whether a compositing manager runs on the display: the owner of the _NET_WM_CM_S0 selection."""
    import ctypes
    import ctypes.util
    x = ctypes.CDLL(ctypes.util.find_library("X11"))
    x.XOpenDisplay.restype = ctypes.c_void_p
    x.XOpenDisplay.argtypes = [ctypes.c_char_p]
    x.XInternAtom.restype = ctypes.c_ulong
    x.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
    x.XGetSelectionOwner.restype = ctypes.c_ulong
    x.XGetSelectionOwner.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
    x.XCloseDisplay.argtypes = [ctypes.c_void_p]
    dpy = x.XOpenDisplay(None)
    if not dpy:
        raise Fail("cannot open the display")
    try:
        return x.XGetSelectionOwner(dpy, x.XInternAtom(dpy, b"_NET_WM_CM_S0", 0)) != 0
    finally:
        x.XCloseDisplay(dpy)


def window_ids(text):
    return [int(w, 16) for w in re.findall(r"0x[0-9a-f]+", text or "")]


def unquote(text):
    if text is None or not text.startswith('"'):
        return None
    return json.loads(text)  # xprop quotes like JSON for our captions


def geometry(wid):
    out = run("xwininfo", "-id", str(wid), check=False)
    g = {}
    for key, pat in (("x", r"Absolute upper-left X:\s+(-?\d+)"), ("y", r"Absolute upper-left Y:\s+(-?\d+)"),
                     ("w", r"Width:\s+(\d+)"), ("h", r"Height:\s+(\d+)")):
        m = re.search(pat, out)
        g[key] = int(m.group(1)) if m else None
    g["viewable"] = "IsViewable" in out
    return g


def largest_blob(mask, cell=4):
    """The bounding box of the largest connected patch of a change mask (focus marks and the pointer
    change small patches elsewhere), in cells of a few pixels."""
    w, h = (mask.size[0] + cell - 1) // cell, (mask.size[1] + cell - 1) // cell
    small = mask.reduce(cell).load()  # a cell is set where any of its pixels is
    seen, best = set(), None
    for y0 in range(h):
        for x0 in range(w):
            if (x0, y0) in seen or not small[x0, y0]:
                continue
            todo, cells = [(x0, y0)], []
            seen.add((x0, y0))
            while todo:
                x, y = todo.pop()
                cells.append((x, y))
                for nx, ny in ((x + 1, y), (x - 1, y), (x, y + 1), (x, y - 1)):
                    if 0 <= nx < w and 0 <= ny < h and (nx, ny) not in seen and small[nx, ny]:
                        seen.add((nx, ny))
                        todo.append((nx, ny))
            if not best or len(cells) > len(best):
                best = cells
    if not best:
        return None
    xs, ys = [c[0] for c in best], [c[1] for c in best]
    box = (min(xs) * cell, min(ys) * cell, (max(xs) + 1) * cell, (max(ys) + 1) * cell)
    return mask.crop(box).getbbox() and tuple(a + b for a, b in zip(mask.crop(box).getbbox(), box[:2] * 2))


def check_uncovered(dotted, rect, above):
    """Fails when the windows in front (their frames: x, y, width, height) leave too little of the control's
    rect to see and hit. The game's own layout has a title bar over the edge of a control (the close-up's
    Close button under the Information window's), more of it under a window manager with tall title bars;
    a tenth of the control, in a strip at least 5 pixels high and wide, is what a player still finds and hits."""
    x, y, w, h = rect
    from itertools import product
    visible = [(px, py) for px, py in product(range(x, x + w), range(y, y + h))
               if not any(ax <= px < ax + aw and ay <= py < ay + ah for ax, ay, aw, ah in above.values())]
    if visible:
        vw = max(p[0] for p in visible) - min(p[0] for p in visible) + 1
        vh = max(p[1] for p in visible) - min(p[1] for p in visible) + 1
    if not visible or len(visible) < w * h // 10 or min(vw, vh) < 5:
        covering = {f: r for f, (ax, ay, aw, ah) in above.items() if ax < x + w and x < ax + aw
                    and ay < y + h and y < ay + ah for r in [f"frame {aw}x{ah} at {ax},{ay}"]}
        raise Fail(f"{dotted} ({w}x{h} at {x},{y}) is {1 - len(visible) / (w * h):.0%} covered by the windows "
                   f"in front: {covering}")


def cpu_ticks(pid):
    try:
        with open(f"/proc/{pid}/stat") as f:
            fields = f.read().rsplit(")", 1)[1].split()
        return int(fields[11]) + int(fields[12])
    except (OSError, IndexError):
        return None


class RemoteDesktop:
    """Real input into a headless mutter, and its screen, the way a remote-desktop client has them: a
    session of org.gnome.Mutter.RemoteDesktop linked to an org.gnome.Mutter.ScreenCast stream of the
    monitor (absolute pointer motion is in that stream's coordinates); the stream's frames come over
    PipeWire into a GStreamer pipeline that keeps the latest."""

    BTN_LEFT = 0x110  # the kernel's button code

    def __init__(self):
        import gi
        gi.require_version("Gst", "1.0")
        from gi.repository import Gio, GLib, Gst
        self.Gio, self.GLib, self.Gst = Gio, GLib, Gst
        self.bus = Gio.bus_get_sync(Gio.BusType.SESSION)
        self.pipe = None
        deadline = time.time() + 20
        while not self.bus_name_has_owner("org.gnome.Mutter.RemoteDesktop"):
            if time.time() > deadline:
                raise Skip("mutter offers no remote-desktop interface")
            time.sleep(0.1)
        state = self.call("org.gnome.Mutter.DisplayConfig", "/org/gnome/Mutter/DisplayConfig",
                          "org.gnome.Mutter.DisplayConfig", "GetCurrentState")
        connector = state[1][0][0][0]
        self.session = self.call("org.gnome.Mutter.RemoteDesktop", "/org/gnome/Mutter/RemoteDesktop",
                                 "org.gnome.Mutter.RemoteDesktop", "CreateSession")[0]
        sid = self.call("org.gnome.Mutter.RemoteDesktop", self.session, "org.freedesktop.DBus.Properties", "Get",
                        GLib.Variant("(ss)", ("org.gnome.Mutter.RemoteDesktop.Session", "SessionId")))[0]
        cast = self.call("org.gnome.Mutter.ScreenCast", "/org/gnome/Mutter/ScreenCast", "org.gnome.Mutter.ScreenCast",
                         "CreateSession",
                         GLib.Variant("(a{sv})", ({"remote-desktop-session-id": GLib.Variant("s", sid)},)))[0]
        # cursor-mode 0: the pointer is not in the frames
        self.stream = self.call("org.gnome.Mutter.ScreenCast", cast, "org.gnome.Mutter.ScreenCast.Session",
                                "RecordMonitor",
                                GLib.Variant("(sa{sv})", (connector, {"cursor-mode": GLib.Variant("u", 0)})))[0]
        nodes = []
        self.bus.signal_subscribe("org.gnome.Mutter.ScreenCast", "org.gnome.Mutter.ScreenCast.Stream",
                                  "PipeWireStreamAdded", self.stream, None, Gio.DBusSignalFlags.NONE,
                                  lambda *a: nodes.append(a[5].unpack()[0]))
        self.call("org.gnome.Mutter.RemoteDesktop", self.session, "org.gnome.Mutter.RemoteDesktop.Session", "Start")
        # The session's virtual keyboard comes into being with its first key, which is lost: a Shift now.
        self.key("Shift_L")
        context = GLib.MainContext.default()
        deadline = time.time() + 10
        while not nodes:
            if time.time() > deadline:
                raise Fail("mutter's screen-cast stream did not reach PipeWire")
            context.iteration(False)
            time.sleep(0.01)
        Gst.init(None)
        self.pipe = Gst.parse_launch(f"pipewiresrc path={nodes[0]} always-copy=true ! videoconvert ! "
                                     "video/x-raw,format=RGB ! fakesink name=sink enable-last-sample=true sync=false")
        self.sink = self.pipe.get_by_name("sink")
        self.pipe.set_state(Gst.State.PLAYING)

    def call(self, dest, path, iface, method, args=None):
        try:
            return self.bus.call_sync(dest, path, iface, method, args, None, self.Gio.DBusCallFlags.NONE, 5000,
                                      None).unpack()
        except self.GLib.Error as e:
            raise Fail(f"{iface}.{method}: {e.message}")

    def bus_name_has_owner(self, name):
        return self.call("org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "NameHasOwner",
                         self.GLib.Variant("(s)", (name,)))[0]

    def click(self, x, y):
        rd = ("org.gnome.Mutter.RemoteDesktop", self.session, "org.gnome.Mutter.RemoteDesktop.Session")
        self.call(*rd, "NotifyPointerMotionAbsolute", self.GLib.Variant("(sdd)", (self.stream, x, y)))
        time.sleep(0.05)
        self.call(*rd, "NotifyPointerButton", self.GLib.Variant("(ib)", (self.BTN_LEFT, True)))
        time.sleep(0.05)
        self.call(*rd, "NotifyPointerButton", self.GLib.Variant("(ib)", (self.BTN_LEFT, False)))

    def key(self, name):
        keysym = {"Return": 0xff0d, "Shift_L": 0xffe1}[name]
        rd = ("org.gnome.Mutter.RemoteDesktop", self.session, "org.gnome.Mutter.RemoteDesktop.Session")
        for pressed in (True, False):
            self.call(*rd, "NotifyKeyboardKeysym", self.GLib.Variant("(ub)", (keysym, pressed)))
            time.sleep(0.05)

    def shot(self):
        """The latest frame of the stream (it sends one whenever the screen changed)."""
        from PIL import Image
        deadline = time.time() + 5
        while not (sample := self.sink.get_property("last-sample")):
            if time.time() > deadline:
                raise Fail("no frame from mutter's screen-cast stream")
            time.sleep(0.05)
        st = sample.get_caps().get_structure(0)
        w, h = st.get_value("width"), st.get_value("height")
        buf = sample.get_buffer()
        ok, info = buf.map(self.Gst.MapFlags.READ)
        try:
            data = bytes(info.data)
        finally:
            buf.unmap(info)
        return Image.frombytes("RGB", (w, h), data, "raw", "RGB", len(data) // h)

    def stop(self):
        if self.pipe:
            self.pipe.set_state(self.Gst.State.NULL)
            self.pipe = None


class Game:
    """The game under test: its process, its trace, its windows on the X server."""

    def __init__(self, game, env, work):
        self.trace_path = os.path.join(work, "trace")
        self.trace_file = open(self.trace_path, "w")
        self.proc = subprocess.Popen([game, "--trace"], env=env, stdout=subprocess.DEVNULL, stderr=self.trace_file)

    def events(self):
        with open(self.trace_path) as f:
            return [m.group(1) for m in map(EVENT.match, f.read().splitlines()) if m]

    def stderr_tail(self, n=15):
        with open(self.trace_path) as f:
            return "".join(f.readlines()[-n:])

    def windows(self):
        """Our top-level windows by form name (from WM_WINDOW_ROLE), with their state."""
        out = run("xdotool", "search", "--pid", str(self.proc.pid), check=False)
        found = {}
        for wid in (int(w) for w in out.split()):
            p = xprop(wid, "WM_WINDOW_ROLE", "_NET_WM_NAME", "WM_NAME", "WM_STATE", "_NET_WM_STATE",
                      "_NET_WM_VISIBLE_NAME")
            role = unquote(p.get("WM_WINDOW_ROLE"))
            if not role:
                continue
            g = geometry(wid)
            iconic = "HIDDEN" in (p.get("_NET_WM_STATE") or "")
            state = run("xprop", "-id", str(wid), "WM_STATE", check=False)
            if re.search(r"window state: Iconic", state):
                iconic = True
            # The name the window manager shows, where it differs from the window's own (a numbered duplicate).
            w = dict(g, id=wid, role=role, name=unquote(p.get("_NET_WM_NAME")), wm_name=unquote(p.get("WM_NAME")),
                     visible_name=unquote(p.get("_NET_WM_VISIBLE_NAME")), iconic=iconic)
            # A form's window destroyed and made anew: the one on screen counts.
            if role not in found or (w["viewable"] and not found[role]["viewable"]):
                found[role] = w
        return found


class Session:
    """Display, window manager and game for one run."""

    def __init__(self, args, work):
        self.args = args
        self.work = work
        self.layout = {f["name"]: f for f in json.loads(run(args.layoutdump))["forms"]}
        self.wm = args.wm
        self.wayland = args.wm in WAYLAND
        self.wm_proc = None
        self.wm_log = os.path.join(work, "wm.log")
        self.commands = []  # the headless equivalent of the steps so far

    # --- start -------------------------------------------------------------------------------

    def start_wm(self):
        env = dict(os.environ)
        if self.wm == "none":
            return
        if self.wayland:
            cmd = WAYLAND[self.wm]("wl-drommelby")
            exe = shutil.which(cmd[0])
            if not exe:
                raise Skip(f"{cmd[0]} is not installed")
            try:
                subprocess.run([exe, "--version"], capture_output=True, timeout=10)
            except PermissionError:
                # Debian's kwin_wayland carries a file capability (cap_sys_resource); where the capability
                # bounding set lacks it, as in containers, exec fails. A copy without it runs the same.
                copy = os.path.join(self.work, "bin", os.path.basename(exe))
                os.makedirs(os.path.dirname(copy), exist_ok=True)
                shutil.copy(exe, copy)
                cmd[0] = copy
            except (OSError, subprocess.TimeoutExpired) as e:
                raise Skip(f"{exe} does not start: {e}")
        else:
            cmd = X11_WMS[self.wm]
            if not shutil.which(cmd[0]):
                raise Skip(f"{cmd[0]} is not installed")
        if self.wm == "weston":  # no panel with a launcher that a stray click could start
            with open(os.path.join(self.work, "weston.ini"), "w") as f:
                f.write("[shell]\npanel-position=none\nlocking=false\n")
        if self.wm == "kwin_x11":
            env["KWIN_COMPOSE"] = "N"
        if self.wm == "kwin_x11_composited":
            env["KWIN_COMPOSE"] = "O2"  # OpenGL, on Mesa's software renderer here
        if self.wm.startswith("gnome_shell"):
            self.gnome_shell_env(env)
        if self.wm == "mutter":
            self.start_pipewire()
            env.pop("DISPLAY", None)  # headless: no window on the Xvfb
        self.wm_proc = subprocess.Popen(cmd, env=env, stdout=open(self.wm_log, "w"), stderr=subprocess.STDOUT,
                                        start_new_session=True)
        deadline = time.time() + 30
        while time.time() < deadline:
            if self.wm_proc.poll() is not None:
                raise Skip(f"{self.wm} exited with status {self.wm_proc.returncode} at start: "
                           + self.wm_log_tail())
            if self.wm_ready():
                # The rest of its start-up: panels, backgrounds, settings.
                time.sleep(0.5)
                if self.wm in COMPOSITED:
                    self.wait_for(compositing_manager, f"{self.wm} to composite the screen")
                if self.wm.startswith("gnome_shell"):
                    self.leave_overview()
                if self.wm in COMPOSITED:
                    self.wait_idle()
                if self.wm == "mutter":
                    self.remote = RemoteDesktop()
                return
            time.sleep(0.1)
        raise Skip(f"{self.wm} did not become ready in 30 s: " + self.wm_log_tail())

    def start_pipewire(self):
        """A PipeWire of the session's own, with its session manager, for the screen-cast stream."""
        for name in ("pipewire", "wireplumber"):
            if not shutil.which(name):
                raise Skip(f"{name} is not installed")
        try:
            import gi
            gi.require_version("Gst", "1.0")
            from gi.repository import Gio, Gst  # noqa: F401
        except (ImportError, ValueError) as e:
            raise Skip(f"GLib's and GStreamer's Python bindings are missing: {e}")
        log = open(os.path.join(self.work, "pipewire.log"), "w")
        self.helpers = [subprocess.Popen(["pipewire"], stdout=log, stderr=subprocess.STDOUT, start_new_session=True)]
        self.wait_for(lambda: os.path.exists(os.path.join(os.environ["XDG_RUNTIME_DIR"], "pipewire-0")),
                      "PipeWire's socket", timeout=10)
        self.helpers.append(subprocess.Popen(["wireplumber"], stdout=log, stderr=subprocess.STDOUT,
                                             start_new_session=True))

    def gnome_shell_env(self, env):
        """GNOME Shell's settings, and a bus of its own standing in for the system's."""
        # Where systemd runs the machine's seats, the shell asks logind on the system bus, and without
        # an answer its start fails; a private bus without logind does.
        if os.path.exists("/run/systemd/seats"):
            p = subprocess.Popen(["dbus-daemon", "--session", "--nofork", "--print-address=1"],
                                 stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True, start_new_session=True)
            self.system_bus = p
            env["DBUS_SYSTEM_BUS_ADDRESS"] = p.stdout.readline().strip()
        # The settings as a player's, but no banner over the windows (the one a root session gets).
        folder = os.path.join(os.environ["XDG_CONFIG_HOME"], "glib-2.0", "settings")
        os.makedirs(folder, exist_ok=True)
        with open(os.path.join(folder, "keyfile"), "w") as f:
            f.write("[org/gnome/desktop/notifications]\nshow-banners=false\n")
        env["GSETTINGS_BACKEND"] = "keyfile"

    def leave_overview(self):
        """GNOME Shell starts in its overview; Escape leaves it, as a player would."""
        def active():
            out = run("gdbus", "call", "--session", "--dest", "org.gnome.Shell", "--object-path", "/org/gnome/Shell",
                      "--method", "org.freedesktop.DBus.Properties.Get", "org.gnome.Shell", "OverviewActive",
                      check=False)
            return "true" in out if out else None
        # The overview comes at the end of its start-up animation.
        self.wait_for(lambda: active(), "GNOME Shell's overview at its start", timeout=20)
        deadline = time.time() + 10
        while active():
            if time.time() > deadline:
                raise Fail("GNOME Shell stays in its overview")
            run("xdotool", "key", "Escape")
            time.sleep(0.5)

    def wait_idle(self):
        """A compositing window manager's start-up (its effects, the overview's animation) until it is idle."""
        def idle():
            before = cpu_ticks(self.wm_proc.pid)
            time.sleep(0.5)
            return ((cpu_ticks(self.wm_proc.pid) or 0) - (before or 0)) / TICK < MAX_CPU * 0.5
        self.wait_for(idle, f"{self.wm} idle after its start", timeout=20)

    def wm_log_tail(self):
        try:
            with open(self.wm_log) as f:
                return " | ".join(line.strip() for line in f.readlines()[-6:])
        except OSError:
            return ""

    def wm_ready(self):
        if self.wayland:
            return os.path.exists(os.path.join(os.environ["XDG_RUNTIME_DIR"], "wl-drommelby"))
        return bool(window_ids(xprop(0, "_NET_SUPPORTING_WM_CHECK", root=True).get("_NET_SUPPORTING_WM_CHECK")))

    def start_game(self):
        env = dict(os.environ, QT_LOGGING_RULES="*.debug=false")
        # The game writes nothing; it keeps the real home, as a player's game does (with an empty one,
        # the game under a nested mutter took no clicks).
        for k in ("HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_DATA_HOME"):
            env.pop(k, None)
        if os.environ.get("WM_PLAY_HOME"):
            env["HOME"] = os.environ["WM_PLAY_HOME"]
        if self.wayland:
            env.update(QT_QPA_PLATFORM="wayland", WAYLAND_DISPLAY="wl-drommelby")
        else:
            env["QT_QPA_PLATFORM"] = "xcb"
            env.pop("WAYLAND_DISPLAY", None)
        self.game = Game(self.args.game, env, self.work)

    # --- the model's side: the headless transcript of the same steps -------------------------

    def headless(self):
        script = "\n".join(self.commands + ["print windows"]) + "\n"
        r = subprocess.run([self.args.game, "--script", "-"], input=script, capture_output=True, text=True,
                           timeout=10)
        if r.returncode != 0:
            raise Fail(f"the headless game refused the steps: {r.stderr.strip()}")
        lines = r.stdout.splitlines()
        events = [ln for ln in lines if not ln.startswith(("> ", "= "))]
        printed = [ln for ln in lines if ln.startswith("= windows")]  # none after the game's end
        windows = printed[-1].split()[2:] if printed else []
        return events, windows

    # --- input --------------------------------------------------------------------------------

    def client_origin(self, w, form):
        """The screen point of the client area's top-left: below the menu bar, if any."""
        return w["x"], w["y"] + w["h"] - self.layout[form]["height"]

    def frame_rect(self, w):
        e = [int(v) for v in re.findall(r"\d+", xprop(w["id"], "_NET_FRAME_EXTENTS").get("_NET_FRAME_EXTENTS", ""))]
        left, right, top, bottom = e if len(e) == 4 else (0, 0, 0, 0)
        return w["x"] - left, w["y"] - top, w["w"] + left + right, w["h"] + top + bottom

    def click_point(self, dotted):
        """A point of the control that no window stacked above its own covers (title bars differ in height);
        no window's frame may hide nearly all of it: a player would have to move windows to go on."""
        form, control = dotted.split(".")
        c = next(c for c in self.layout[form]["controls"] if c["name"] == control)
        windows = self.game.windows()
        w = windows.get(form)
        if not w or not w["viewable"]:
            raise Fail(f"{form} is not on the screen to click {dotted}")
        x, y = self.client_origin(w, form)
        stack = self.stacking(windows)
        above = {f: self.frame_rect(windows[f]) for f in stack[:stack.index(form)]} if form in stack else {}
        check_uncovered(dotted, (x + c["x"], y + c["y"], c["w"], c["h"]), above)
        for fy in (0.5, 0.3, 0.7, 0.15, 0.85, 0.05, 0.95):
            for fx in (0.5, 0.3, 0.7, 0.15, 0.85):
                px, py = x + c["x"] + int(c["w"] * fx), y + c["y"] + int(c["h"] * fy)
                if not any(ax <= px < ax + aw and ay <= py < ay + ah for ax, ay, aw, ah in above.values()):
                    return px, py
        raise Fail(f"{dotted} is covered by the windows in front of {form}")

    pointer = (500, 500)
    remote = None

    def click_at(self, x, y):
        self.pointer = (x, y)
        if self.remote:
            self.remote.click(x, y)
            return
        # (--sync would wait for ever when the pointer is there already; a nested compositor follows
        # the pointer from its motion events, so it moves a little first)
        # A nested compositor may place a button press at the pointer's place of a few frames before.
        settle = "0.4" if self.wayland else "0.1"
        run("xdotool", "mousemove", str(x + 1), str(y), "sleep", "0.05", "mousemove", str(x), str(y), "sleep", settle,
            "click", "1")

    def do(self, what, arg):
        """Plays one step; returns False when it does not apply under this window manager."""
        if what == "msgbox":
            before = self.shot() if self.wayland else None
            self.do("click", arg)
            self.wait_for(lambda: any(e.startswith("msgbox ") for e in self.game.events()[-1:]), "the message box")
            title = json.loads(re.match(r'msgbox \d+ ("(?:[^"\\]|\\.)*")', self.game.events()[-1]).group(1))
            x0, y0, x1, y1 = self.check_message_box(arg.split(".")[0], title, before)
            if self.wayland:
                # the box in the desktop window, found by what changed: Enter, its default button
                self.key("Return")
                how = "on Enter"
            else:
                # its OK button, in the middle of its bottom row, as a player answers it
                self.click_at((x0 + x1) // 2, y1 - 24)
                how = "on a click on its OK button"
            self.wait_for(lambda: not self.message_box_shown(title, before), f"the message box {title!r} to close {how}")
            return True
        if what == "click":
            if self.wayland:
                form, control = arg.split(".")
                c = next(c for c in self.layout[form]["controls"] if c["name"] == control)
                x, y = self.wayland_origin(form)
                order = self.headless()[1]  # front first, as the desktop window stacks them
                above = {f: self.wayland_frame(f) for f in order[:order.index(form)]} if form in order else {}
                check_uncovered(arg, (x + c["x"], y + c["y"], c["w"], c["h"]), above)
                point = x + c["x"] + c["w"] // 2, y + c["y"] + c["h"] // 2
                self.click_at(*point)
                self.commands.append(f"click {arg}")
                return True
            self.click_at(*self.click_point(arg))
            self.commands.append(f"click {arg}")
            return True
        if self.wayland:
            if what == "frame":  # the subwindow's title bar
                lay = self.layout[arg]
                self.click_at(self.area[0] + lay["left"] + lay["width"] // 2,
                              self.area[1] + lay["top"] + self.top // 2)
                self.commands.append(f"activate {arg}")
                return True
            return False  # subwindows have no minimize box, and no native window to destroy
        w = self.game.windows().get(arg)
        if what == "frame":
            if self.wm == "none":
                return False
            fx, fy, fw, fh = self.frame_rect(w)
            self.click_at(w["x"] + w["w"] // 2, (fy + w["y"]) // 2)  # the middle of the title bar
            self.commands.append(f"activate {arg}")
            return True
        if what == "minimize":
            if self.wm == "none":
                return False
            run("xdotool", "windowminimize", str(w["id"]))
            self.wait_for(lambda: self.game.windows()[arg]["iconic"], f"{arg} minimized")
            time.sleep(0.3)
            # The window manager activates another window; for the game that is the player's choice.
            active = self.active_role()
            if active and active != arg:
                self.commands.append(f"activate {active}")
            return True
        if what == "f6":
            for presses in range(8):
                order = self.headless()[1]
                if order[0] == arg:
                    print(f"         F6 pressed {presses} times", flush=True)
                    return True
                run("xdotool", "key", "F6")
                self.commands.append(f"activate {order[-1]}")
                time.sleep(0.5)
            raise Fail(f"F6 did not bring {arg} to the front")
        if what == "destroy":
            run("xdotool", "windowclose", str(w["id"]))
            close = self.layout[arg]["close"]
            self.commands.append(f"click {arg}.{close}")
            return True
        raise Fail(f"unknown step {what}")

    # --- Wayland: the desktop mode, found on the screen ---------------------------------------
    # A Wayland client cannot tell where its windows are, so the driver finds the desktop window by
    # its teal background and each subwindow at its place in it, the quit dialog too.

    def shot(self):
        if self.remote:
            return self.remote.shot()
        from PIL import Image
        path = os.path.join(self.work, "shot.png")
        run("import", "-window", "root", path)
        # The grab of a screenshot left a nested mutter thinking the pointer gone until it crossed into
        # its window again; the pointer crosses in again for the nested compositors.
        if self.wayland:
            run("xdotool", "mousemove", "1270", "790", "sleep", "0.3", "mousemove", *map(str, self.pointer), "sleep", "0.3")
        return Image.open(path).convert("RGB")

    def find_desktop(self):
        from PIL import Image, ImageChops
        def found():
            im = self.shot()
            diff = ImageChops.difference(im, Image.new("RGB", im.size, TEAL)).convert("L")
            box = diff.point(lambda v: 255 if v == 0 else 0).getbbox()
            if not box:
                return False
            ax, ay = box[0], box[1]
            px = im.load()
            fx, fy = ax + self.layout["title"]["left"], ay + self.layout["title"]["top"]
            fw = next((x - fx for x in range(fx, im.size[0]) if px[x, fy + 2] == TEAL), 0)
            fh = next((y - fy for y in range(fy, im.size[1]) if px[fx + 2, y] == TEAL), 0)
            border = (fw - self.layout["title"]["width"]) // 2
            top = fh - self.layout["title"]["height"] - border
            if not (0 <= border < 12 and 10 < top < 50):
                return False
            self.area, self.border, self.top = (ax, ay), border, top
            self.desktop_box = box  # the desktop window's client area
            return True
        self.wait_for(found, "the desktop window with the title window in it")

    def menu_height(self, form):
        """The menu bar's height, measured below the window (the desktop is teal there at first)."""
        if not any(c["kind"] == "menu" for c in self.layout[form]["controls"]):
            return 0
        if form not in self.menus:
            im = self.shot()
            px = im.load()
            fx, fy = self.area[0] + self.layout[form]["left"], self.area[1] + self.layout[form]["top"]
            fh = next((y - fy for y in range(fy, im.size[1]) if px[fx + 2, y] == TEAL), 0)
            self.menus[form] = fh - self.layout[form]["height"] - self.border - self.top
        return self.menus[form]

    def wayland_origin(self, form):
        lay = self.layout[form]
        return (self.area[0] + lay["left"] + self.border,
                self.area[1] + lay["top"] + self.top + self.menu_height(form))

    def wayland_frame(self, form):
        """The window's frame in the desktop mode: x, y, width, height on the screen."""
        lay = self.layout[form]
        x, y = self.wayland_origin(form)
        menu = self.menu_height(form)
        return (x - self.border, y - menu - self.top, lay["width"] + 2 * self.border,
                self.top + menu + lay["height"] + self.border)

    def key(self, name):
        if self.remote:
            self.remote.key(name)
        else:
            run("xdotool", "key", name)

    def message_box_shown(self, title, before):
        """Where the message box is on the screen (x0, y0, x1, y1), or None."""
        if self.wayland:
            # what changed over the game's window since before it appeared, if that is the size of a box
            # (not the desktop window's title, which may turn inactive)
            from PIL import ImageChops, ImageDraw
            diff = ImageChops.difference(before, self.shot()).convert("L").point(lambda v: 255 if v else 0)
            x0, y0, x1, y1 = self.desktop_box
            draw = ImageDraw.Draw(diff)
            for r in ([0, 0, diff.size[0], y0 - 1], [0, y1, diff.size[0], diff.size[1]], [0, 0, x0 - 1, diff.size[1]],
                      [x1, 0, diff.size[0], diff.size[1]]):
                draw.rectangle(r, fill=0)
            self.last_box = box = largest_blob(diff)
            return box if box and box[2] - box[0] > 150 and box[3] - box[1] > 60 else None
        wid = self.message_box_id(title)
        if not wid:
            return None
        g = geometry(wid)
        return g["x"], g["y"], g["x"] + g["w"], g["y"] + g["h"]

    def check_message_box(self, owner, title, before):
        """The message box the game shows: over the window it belongs to, titled as the game says, active.
        Returns its box on the screen (its client area on X11; with its frame in the desktop mode)."""
        if self.wayland:
            x0, y0, x1, y1 = self.desktop_box
            lay = self.layout[owner]
            ox, oy = self.wayland_origin(owner)
            want = (ox + lay["width"] // 2, oy + lay["height"] // 2)
            def over_game():  # the whole box, not a part of it that reaches into the game's window
                box = self.message_box_shown(title, before)
                return box and x0 < box[0] and y0 < box[1] and box[2] < x1 and box[3] < y1 and (
                    abs((box[0] + box[2]) // 2 - want[0]) < 40 and abs((box[1] + box[3]) // 2 - want[1]) < 60)
            try:
                self.wait_for(over_game, f"the message box {title!r} over the game's window", timeout=5)
            except Fail:
                raise Fail(f"the message box {title!r} is not centred over {owner} ({want}) in the game's window "
                           f"{self.desktop_box}: what changed when it appeared spans {self.last_box}")
            return self.last_box
        self.wait_for(lambda: self.message_box_id(title), f"the message box {title!r} on the screen")
        wid = self.message_box_id(title)
        p = xprop(wid, "_NET_WM_NAME", "_NET_WM_VISIBLE_NAME")
        shown = unquote(p.get("_NET_WM_VISIBLE_NAME")) or unquote(p.get("_NET_WM_NAME"))
        problems = []
        if shown != title:
            problems.append(f"shown as {shown!r}")
        g = geometry(wid)
        o = self.game.windows()[owner]
        cx, cy = g["x"] + g["w"] // 2, g["y"] + g["h"] // 2
        if not (o["x"] <= cx < o["x"] + o["w"] and o["y"] <= cy < o["y"] + o["h"]):
            problems.append(f"at {g['x']},{g['y']} {g['w']}x{g['h']}, not over {owner} "
                            f"({o['w']}x{o['h']} at {o['x']},{o['y']})")
        if self.wm != "none":
            deadline = time.time() + 3
            while (active := window_ids(xprop(0, "_NET_ACTIVE_WINDOW", root=True).get("_NET_ACTIVE_WINDOW"))[:1]) != [
                    wid] and time.time() < deadline:
                time.sleep(0.1)
            if active != [wid]:
                problems.append("not the active window")
        if problems:
            raise Fail(f"the message box {title!r}: " + "; ".join(problems))
        return g["x"], g["y"], g["x"] + g["w"], g["y"] + g["h"]

    def message_box_id(self, title):
        ids = run("xdotool", "search", "--all", "--onlyvisible", "--pid", str(self.game.proc.pid), "--name",
                  "^" + re.escape(title) + "$", check=False).split()
        return int(ids[0]) if ids else None

    def title_active(self, form):
        """Whether the form's subwindow shows the active title colour at its title bar's right end."""
        lay = self.layout[form]
        x = self.area[0] + lay["left"] + self.border + lay["width"] - 30
        y = self.area[1] + lay["top"] + self.top // 2 + self.border // 2
        im = self.shot()
        return im.getpixel((x, y)) == ACTIVE_TITLE

    # --- checks -------------------------------------------------------------------------------

    def wait_for(self, cond, what, timeout=10):
        deadline = time.time() + timeout
        while time.time() < deadline:
            if cond():
                return
            time.sleep(0.05)
        raise Fail(f"timed out waiting for {what}")

    def active_role(self):
        if self.wm == "none":
            wid = run("xdotool", "getwindowfocus", check=False).strip()
            ids = [int(wid)] if wid.isdigit() else []
        else:
            ids = window_ids(xprop(0, "_NET_ACTIVE_WINDOW", root=True).get("_NET_ACTIVE_WINDOW"))
        for w in self.game.windows().values():
            if ids and w["id"] == ids[0]:
                return w["role"]
        return None

    def stacking(self, windows):
        """Our shown windows, front to back, as the X server stacks them (their frames, under a window manager)."""
        by_id = {w["id"]: w["role"] for w in windows.values() if w["viewable"] and not w["iconic"]}
        out = run("xwininfo", "-root", "-tree", check=False)
        tops = []  # the root's children, as listed: the topmost first
        for line in out.splitlines():
            m = re.match(r"^( +)(0x[0-9a-f]+) ", line)
            if not m:
                continue
            if len(m.group(1)) == 5:
                tops.append([])
            if tops and int(m.group(2), 16) in by_id:
                tops[-1].append(by_id[int(m.group(2), 16)])
        return [role for top in tops for role in top]

    def check_windows(self, expected):
        problems = []
        windows = self.game.windows()
        shown = [f for f in expected if f in windows and not windows[f]["iconic"]]
        # Where the desktop's panels leave too little of the screen for the layout at its places, every
        # window moves by one offset; never one window on its own.
        offsets = [(windows[f]["x"] - self.layout[f]["left"], windows[f]["y"] - self.layout[f]["top"])
                   for f in shown if windows[f]["viewable"]]
        dx, dy = max(set(offsets), key=offsets.count) if offsets else (0, 0)
        area = [int(v) for v in re.findall(r"-?\d+", xprop(0, "_NET_WORKAREA", root=True).get("_NET_WORKAREA", ""))][:4]
        for form in expected:
            w = windows.get(form)
            lay = self.layout[form]
            if not w or not w["viewable"]:
                if not (w and w["iconic"]):
                    problems.append(f"{form} is not on the screen")
                continue
            extra = w["h"] - lay["height"]  # the menu bar
            menu = any(c["kind"] == "menu" for c in lay["controls"])
            if (w["x"], w["y"], w["w"]) != (lay["left"] + dx, lay["top"] + dy, lay["width"]) or not (
                    0 < extra < 40 if menu else extra == 0):
                problems.append(f"{form} at {w['x']},{w['y']} {w['w']}x{w['h']}, expected {lay['left'] + dx},"
                                f"{lay['top'] + dy} {lay['width']}x{lay['height']}{' and a menu bar' if menu else ''}"
                                + (f" (the layout moved by {dx},{dy})" if (dx, dy) != (0, 0) else ""))
            if len(area) == 4 and not w["iconic"]:
                fx, fy, fw, fh = self.frame_rect(w)
                ax, ay, aw, ah = area
                if fy < ay or fx < ax or fx + fw > ax + aw:
                    problems.append(f"{form}'s frame ({fw}x{fh} at {fx},{fy}) is outside the work area "
                                    f"({aw}x{ah} at {ax},{ay})")

            if w["name"] != lay["caption"] or w["wm_name"] != lay["caption"]:
                problems.append(f"{form} is titled {w['name']!r} (WM_NAME {w['wm_name']!r}), "
                                f"expected {lay['caption']!r}")
            if w["visible_name"] not in (None, lay["caption"]):
                problems.append(f"{form} is shown as {w['visible_name']!r} (_NET_WM_VISIBLE_NAME), "
                                f"expected {lay['caption']!r}")
        for form, w in windows.items():
            if w["viewable"] and form not in expected:
                problems.append(f"{form} is on the screen but not in the game's windows")
        stack = self.stacking(windows)
        if stack != shown:
            problems.append(f"stacked {stack} (front first), the game's order is {shown}")
        if shown and shown[0] == expected[0]:
            active = self.active_role()
            if active != expected[0]:
                problems.append(f"active window is {active}, expected {expected[0]}")
        return problems

    def animations_done(self, timeout=3.0):
        """A compositing window manager animates a window that opens, closes or minimizes for a few
        tenths of a second (longer on a busy machine, and the first one compiles its shaders); idle is
        what comes after: half a second without. One that never stops is still caught by quiet()."""
        deadline, calm = time.time() + timeout, 0
        while time.time() < deadline and calm < 2:
            before = cpu_ticks(self.wm_proc.pid)
            time.sleep(0.25)
            calm = calm + 1 if ((cpu_ticks(self.wm_proc.pid) or 0) - (before or 0)) / TICK / 0.25 < MAX_CPU else 0

    def quiet(self):
        """Root-window changes and CPU time of the game and the window manager over an idle second."""
        spy = None
        if not self.wayland and self.wm != "none":
            spy = subprocess.Popen(["xprop", "-spy", "-root", "_NET_ACTIVE_WINDOW", "_NET_CLIENT_LIST_STACKING"],
                                   stdout=subprocess.PIPE, text=True)
        time.sleep(0.2)  # xprop has printed the present values
        pids = {"game": self.game.proc.pid}
        if self.wm_proc:
            pids[self.wm] = self.wm_proc.pid
        before = {k: cpu_ticks(p) for k, p in pids.items()}
        t0 = time.time()
        time.sleep(QUIET_SECONDS)
        used = {k: ((cpu_ticks(p) or 0) - (before[k] or 0)) / TICK / (time.time() - t0) for k, p in pids.items()}
        changes = 0
        if spy:
            spy.terminate()
            out = spy.communicate()[0]
            changes = max(0, len(out.splitlines()) - 2)
        return changes, used

    def step_check(self, index, what, arg):
        events, windows = self.headless()
        self.wait_for(lambda: len(self.game.events()) >= len(events), f"the trace of step {index}")
        time.sleep(0.3)  # let the windows and the window manager settle
        problems = []
        got = self.game.events()
        if got != events:
            problems.append("trace differs from the headless transcript:\n    trace:    "
                            + "\n              ".join(got[len(got) - 6:]) + "\n    expected: "
                            + "\n              ".join(events[len(events) - 6:]))
        terminated = events and events[-1] == "terminate"
        if not terminated and self.wayland and windows:
            deadline = time.time() + 3
            while not (front := self.title_active(windows[0])) and time.time() < deadline:
                time.sleep(0.1)
            if not front:
                problems.append(f"{windows[0]} does not show the active title at its place in the desktop")
        if not terminated and not self.wayland:
            # The window manager may take a moment to place, stack and activate what the game asked for.
            deadline = time.time() + 3
            while (found := self.check_windows(windows)) and time.time() < deadline:
                time.sleep(0.1)
            problems += found
        if not terminated:
            if self.wm in COMPOSITED or self.wm == "mutter":
                self.animations_done()
            changes, used = self.quiet()
            if self.wm in COMPOSITED and used[self.wm] > MAX_CPU and changes <= MAX_ROOT_CHANGES:
                # A compositing manager's one-off work (GNOME Shell's script engine collecting its
                # garbage) may fall into the second; a loop that answers the game takes the next too.
                print(f"         {self.wm} used {used[self.wm]:.0%} of a CPU in {QUIET_SECONDS} s of idle; "
                      "once more", flush=True)
                changes, used = self.quiet()
            if changes > MAX_ROOT_CHANGES:
                problems.append(f"{changes} activations or restackings in {QUIET_SECONDS} s of idle")
            for who, share in used.items():
                if share > MAX_CPU:
                    problems.append(f"{who} used {share:.0%} of a CPU in {QUIET_SECONDS} s of idle")
            self.figures.append((index, changes, used))
        return problems

    def play(self):
        self.figures = []
        self.start_wm()
        self.start_game()
        self.menus = {}
        if not self.wayland:
            self.wait_for(lambda: "title" in self.game.windows() and self.game.windows()["title"]["viewable"],
                          "the title window", timeout=20)
        else:
            self.find_desktop()
        problems = self.step_check(0, "start", "")
        if problems:
            raise Fail("at the start:\n  " + "\n  ".join(problems))
        steps = [st for st in STEPS if self.wm not in LEAN or st not in LEAN_SKIPS]
        for i, (what, arg) in enumerate(steps, 1):
            if not self.do(what, arg):
                print(f"step {i:2}: {what} {arg}: does not apply here")
                continue
            problems = self.step_check(i, what, arg)
            changes, used = self.figures[-1][1:] if self.figures and self.figures[-1][0] == i else (0, {})
            print(f"step {i:2}: {what} {arg}: " + ("ok" if not problems else "FAILED") +
                  (f" (idle: {changes} root changes, " + ", ".join(f"{k} {v:.1%} CPU" for k, v in used.items()) + ")"
                   if used else ""), flush=True)
            if problems:
                raise Fail(f"after step {i} ({what} {arg}):\n  " + "\n  ".join(problems))
            for step, path in self.args.shot:
                if int(step) == i:
                    self.screenshot(os.path.abspath(path))
        try:
            status = self.game.proc.wait(timeout=10)
        except subprocess.TimeoutExpired:
            raise Fail("the game did not end after Yes")
        if status != 0:
            raise Fail(f"the game exited with status {status}")

    def screenshot(self, path):
        if self.remote:
            self.remote.shot().save(path)
            return
        run("import", "-window", "root", path)

    def stop(self):
        if self.remote:
            self.remote.stop()
        for p in (getattr(self, "game", None) and self.game.proc, self.wm_proc, getattr(self, "system_bus", None),
                  *getattr(self, "helpers", [])):
            if p and p.poll() is None:
                try:
                    os.killpg(p.pid, signal.SIGTERM) if p is self.wm_proc else p.terminate()
                    p.wait(timeout=5)
                except (OSError, subprocess.TimeoutExpired):
                    p.kill()


def inner(args):
    work = os.environ["WM_PLAY_WORK"]
    s = Session(args, work)
    try:
        s.play()
        print(f"{args.wm}: every step as the game says; quiet after each")
        return 0
    except Skip as e:
        print(f"skipped: {e}")
        return SKIP
    except Fail as e:
        print(f"FAIL under {args.wm}: {e}")
        if getattr(s, "game", None):
            print("--- the game's standard error, last lines:\n" + s.game.stderr_tail())
        print("--- the window manager's log, last lines: " + s.wm_log_tail())
        if args.failshot:
            try:
                s.screenshot(args.failshot)
                print(f"screenshot: {args.failshot}")
            except Fail:
                pass
        return 1
    finally:
        s.stop()


def private_session(script, tools, prefix, screen, xvfb_args=(), prepare=None):
    """Runs `script --inner` with this program's arguments in a session of its own: an Xvfb of its own (a free
    display from -displayfd, `screen`), a private D-Bus session, XDG_RUNTIME_DIR and HOME. `prepare(env)`
    runs against the new server first. Returns the exit status, or SKIP when a tool or the server is missing."""
    for tool in tools:
        if not shutil.which(tool):
            print(f"skipped: {tool} is not installed")
            return SKIP
    work = tempfile.mkdtemp(prefix=prefix)
    xvfb = None
    try:
        runtime = os.path.join(work, "runtime")
        home = os.path.join(work, "home")
        os.makedirs(runtime, mode=0o700)
        os.makedirs(home)
        r, w = os.pipe()
        xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(w), "-screen", "0", screen, "-nolisten", "tcp",
                                 *xvfb_args], pass_fds=(w,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(w)
        with os.fdopen(r) as f:
            display = f.readline().strip()
        if not display:
            print("skipped: Xvfb did not start")
            return SKIP
        env = dict(os.environ, DISPLAY=f":{display}", XDG_RUNTIME_DIR=runtime, HOME=home,
                   XDG_CONFIG_HOME=os.path.join(home, ".config"), XDG_CACHE_HOME=os.path.join(home, ".cache"),
                   XDG_DATA_HOME=os.path.join(home, ".local/share"), GSETTINGS_BACKEND="memory", NO_AT_BRIDGE="1",
                   WM_PLAY_WORK=work, WM_PLAY_HOME=os.environ.get("HOME", ""))
        for k in ("WAYLAND_DISPLAY", "DBUS_SESSION_BUS_ADDRESS", "SESSION_MANAGER", "XDG_SESSION_TYPE",
                  "XDG_CURRENT_DESKTOP", "QT_QPA_PLATFORM"):
            env.pop(k, None)
        if prepare:
            prepare(env)
        cmd = ["dbus-run-session", "--", sys.executable, os.path.abspath(script), "--inner"] + sys.argv[1:]
        return subprocess.run(cmd, env=env).returncode
    finally:
        if xvfb:
            xvfb.terminate()
            xvfb.wait()
        shutil.rmtree(work, ignore_errors=True)


def outer(args):
    # A nested compositor's output is a 1024 x 768 window; the screen around it lets the pointer enter it.
    screen = "1280x800x24" if args.wm in WAYLAND else "1024x768x24"
    return private_session(__file__, ("Xvfb", "xdotool", "xprop", "xwininfo", "dbus-run-session"), "wm-play-",
                           screen)

def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("--wm", required=True, choices=sorted(list(X11_WMS) + list(WAYLAND)))
    ap.add_argument("--game", required=True)
    ap.add_argument("--layoutdump", required=True, help="the program that prints the windows' layout")
    ap.add_argument("--failshot", help="a screenshot of the screen on a failure")
    ap.add_argument("--shot", nargs=2, action="append", default=[], metavar=("STEP", "FILE.png"),
                    help="a screenshot of the screen after that step")
    ap.add_argument("--inner", action="store_true", help=argparse.SUPPRESS)
    args = ap.parse_args()
    return inner(args) if args.inner else outer(args)


if __name__ == "__main__":
    sys.exit(main())
