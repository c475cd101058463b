# SPDX-License-Identifier: GPL-3.0-or-later
# A private X session for the tests of headed browsers: its own Xvfb (a free display
# through -displayfd), its own D-Bus session bus, home and runtime directory, and real X
# key events (xdotool) into it.
import os
import shutil
import subprocess
import tempfile


class XSession:
    def __init__(self, screen="1280x1024x24", wm=True):
        for tool in ("Xvfb", "xdotool", "dbus-daemon"):
            if not shutil.which(tool):
                print("SKIP: %s is not installed" % tool)
                raise SystemExit(77)
        self.work = tempfile.mkdtemp(prefix="drommelby-x-")
        self.procs = []
        home, run = os.path.join(self.work, "home"), os.path.join(self.work, "run")
        os.makedirs(home)
        os.makedirs(run, mode=0o700)
        r, w = os.pipe()
        xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(w), "-screen", "0", screen, "-nolisten", "tcp"],
                                pass_fds=(w,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.procs.append(xvfb)
        os.close(w)
        with os.fdopen(r) as f:
            display = f.readline().strip()
        if not display:
            self.close()
            print("SKIP: Xvfb did not start")
            raise SystemExit(77)
        self.display = ":" + display
        env = dict(os.environ, DISPLAY=self.display, HOME=home, XDG_RUNTIME_DIR=run,
                   XDG_CONFIG_HOME=os.path.join(home, ".config"), XDG_CACHE_HOME=os.path.join(home, ".cache"),
                   XDG_DATA_HOME=os.path.join(home, ".local/share"), GSETTINGS_BACKEND="memory")
        for k in ("WAYLAND_DISPLAY", "DBUS_SESSION_BUS_ADDRESS", "SESSION_MANAGER", "XDG_SESSION_TYPE",
                  "XDG_CURRENT_DESKTOP", "QT_QPA_PLATFORM", "MOZ_HEADLESS"):
            env.pop(k, None)
        bus = subprocess.Popen(["dbus-daemon", "--session", "--nofork", "--print-address=1"], env=env,
                               stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
        self.procs.append(bus)
        env["DBUS_SESSION_BUS_ADDRESS"] = bus.stdout.readline().strip()
        self.env = env
        if wm and shutil.which("openbox"):  # a window manager gives the browser's window the focus
            self.procs.append(subprocess.Popen(["openbox", "--sm-disable"], env=env, stdout=subprocess.DEVNULL,
                                               stderr=subprocess.DEVNULL))

    def run(self, *args):
        return subprocess.run(list(args), env=self.env, check=True, capture_output=True, text=True).stdout

    def key(self, *keys):
        """Real X key events through the XTEST extension, to the window that has the focus."""
        self.run("xdotool", "key", "--delay", "40", *keys)

    def close(self):
        for p in reversed(self.procs):
            p.terminate()
            try:
                p.wait(5)
            except subprocess.TimeoutExpired:
                p.kill()
                p.wait()
        shutil.rmtree(self.work, ignore_errors=True)
