# SPDX-License-Identifier: GPL-3.0-or-later
# What the browser tests share: the site served on a free port of 127.0.0.1,
# headless Chromium through chromedriver (both Debian's), the game's own
# transcript for a script, and pointer and keyboard players of the page.
import functools
import http.server
import os
import shutil
import subprocess
import sys
import tempfile
import threading
import time

from selenium import webdriver
from selenium.common.exceptions import WebDriverException  # noqa: F401
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.actions.action_builder import ActionBuilder
from selenium.webdriver.common.keys import Keys

CHROMIUM = "/usr/bin/chromium"
CHROMEDRIVER = "/usr/bin/chromedriver"


class QuietHandler(http.server.SimpleHTTPRequestHandler):
    def log_message(self, *args):
        pass


class Site:
    """The site directory served over HTTP on a free port of 127.0.0.1."""

    def __init__(self, directory, handler_class=None):
        handler = functools.partial(handler_class or QuietHandler, directory=directory)
        self.server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
        self.server.handle_error = lambda request, address: None  # a browser that goes away mid-file
        self.url = "http://127.0.0.1:%d/" % self.server.server_address[1]
        self.thread = threading.Thread(target=self.server.serve_forever, daemon=True)
        self.thread.start()

    def close(self):
        self.server.shutdown()
        self.server.server_close()


def skip_without_browser():
    for tool in (CHROMIUM, CHROMEDRIVER):
        if not os.access(tool, os.X_OK):
            print("SKIP: %s is not installed" % tool)
            sys.exit(77)


class XServer:
    """An X server of its own (Xvfb on a free display through -displayfd) with its own D-Bus
    session bus, home and runtime directory: the environment of a browser that needs one."""

    def __init__(self, screen="1280x1024x24"):
        for tool in ("Xvfb", "dbus-daemon"):
            if not shutil.which(tool):
                print("SKIP: %s is not installed" % tool)
                sys.exit(77)
        self.work = tempfile.mkdtemp(prefix="drommelby-x-")
        self.procs = []
        home, run = os.path.join(self.work, "home"), os.path.join(self.work, "run")
        os.makedirs(home)
        os.makedirs(run, mode=0o700)
        r, w = os.pipe()
        self.procs.append(subprocess.Popen(["Xvfb", "-displayfd", str(w), "-screen", "0", screen, "-nolisten", "tcp"],
                                           pass_fds=(w,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL))
        os.close(w)
        with os.fdopen(r) as f:
            display = f.readline().strip()
        if not display:
            self.close()
            print("SKIP: Xvfb did not start")
            sys.exit(77)
        env = dict(os.environ, DISPLAY=":" + display, HOME=home, XDG_RUNTIME_DIR=run,
                   XDG_CONFIG_HOME=os.path.join(home, ".config"), XDG_CACHE_HOME=os.path.join(home, ".cache"),
                   XDG_DATA_HOME=os.path.join(home, ".local/share"), GSETTINGS_BACKEND="memory")
        for k in ("WAYLAND_DISPLAY", "DBUS_SESSION_BUS_ADDRESS", "SESSION_MANAGER", "XDG_SESSION_TYPE",
                  "XDG_CURRENT_DESKTOP"):
            env.pop(k, None)
        bus = subprocess.Popen(["dbus-daemon", "--session", "--nofork", "--print-address=1"], env=env,
                               stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
        self.procs.append(bus)
        env["DBUS_SESSION_BUS_ADDRESS"] = bus.stdout.readline().strip()
        self.env = env

    def close(self):
        for p in reversed(self.procs):
            p.terminate()
            try:
                p.wait(5)
            except subprocess.TimeoutExpired:
                p.kill()
                p.wait()
        shutil.rmtree(self.work, ignore_errors=True)


MINIBROWSER = "/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser"
WEBKITDRIVER = "/usr/bin/WebKitWebDriver"


class Browser:
    """Headless Chromium with a fresh profile, driven through chromedriver; or, with
    engine="webkit", WebKitGTK's MiniBrowser through WebKitWebDriver on an X server of its own."""

    def __init__(self, width=1200, height=900, scale=1, engine="chromium"):
        self.x = None
        if engine == "webkit":
            self.start_webkit(width, height)
            return
        skip_without_browser()
        self.profile = tempfile.mkdtemp(prefix="drommelby-chromium-")
        opts = webdriver.ChromeOptions()
        opts.binary_location = CHROMIUM
        for flag in ("--headless", "--disable-gpu", "--disable-quic", "--no-first-run",
                     "--disable-background-networking", "--disable-component-update", "--disable-sync",
                     "--user-data-dir=" + self.profile, "--window-size=%d,%d" % (width, height),
                     "--force-device-scale-factor=%s" % scale):
            opts.add_argument(flag)
        if os.geteuid() == 0:
            opts.add_argument("--no-sandbox")
        self.driver = webdriver.Chrome(service=Service(CHROMEDRIVER), options=opts)
        self.driver.set_script_timeout(60)

    def start_webkit(self, width, height):
        for tool in (MINIBROWSER, WEBKITDRIVER):
            if not os.access(tool, os.X_OK):
                print("SKIP: %s is not installed" % tool)
                sys.exit(77)
        self.x = XServer()
        self.profile = tempfile.mkdtemp(prefix="drommelby-webkit-")
        opts = webdriver.WebKitGTKOptions()
        opts.binary_location = MINIBROWSER
        opts.add_argument("--automation")
        opts.add_argument("--geometry=%dx%d" % (width, height))
        saved = dict(os.environ)
        os.environ.clear()
        os.environ.update(self.x.env)  # the driver and its browser live on that server
        try:
            self.driver = webdriver.WebKitGTK(executable_path=WEBKITDRIVER, options=opts)
        except Exception:
            self.x.close()
            raise
        finally:
            os.environ.clear()
            os.environ.update(saved)
        self.driver.set_window_size(width, height)
        self.driver.set_script_timeout(60)

    def close(self):
        try:
            self.driver.quit()
        finally:
            shutil.rmtree(self.profile, ignore_errors=True)
            if self.x:
                self.x.close()

    def js(self, script, *args):
        return self.driver.execute_script(script, *args)

    def from_server_only(self):
        """Every load from the server: none from the browser's caches nor from the stored site."""
        self.driver.execute_cdp_cmd("Network.enable", {})
        self.driver.execute_cdp_cmd("Network.setCacheDisabled", {"cacheDisabled": True})
        self.driver.execute_cdp_cmd("Network.setBypassServiceWorker", {"bypass": True})

    def open(self, url):
        self.driver.get(url)
        self.driver.execute_async_script("window.drommelby.ready.then(arguments[arguments.length - 1]);")

    def events(self):
        return self.js("return window.drommelby.events();")

    def busy(self):
        return self.js("return window.drommelby.busy();")

    def box_open(self):
        return self.js("return !!document.querySelector('[data-control=\"msgbox.OK\"]');")

    def screenshot(self, path):
        self.driver.save_screenshot(path)

    # --- The pointer ------------------------------------------------------------------------------

    def point_of(self, name):
        return self.js("return window.drommelby.pointOf(arguments[0]);", name)

    def pointer_click(self, point):
        actions = ActionBuilder(self.driver)
        actions.pointer_action.move_to_location(int(point["x"]), int(point["y"]))
        actions.pointer_action.click()
        actions.perform()

    def title_bar_point(self, form):
        return self.js("""
            var bar = document.querySelector('[data-form="' + arguments[0] + '"] > .titlebar .caption');
            if (!bar || bar.closest('[hidden]')) return null;
            var r = bar.getBoundingClientRect();
            for (var x = r.left + 2; x < r.right; x += 8) {
              var hit = document.elementFromPoint(x, r.top + r.height / 2);
              if (hit && hit.closest('[data-form]') === bar.closest('[data-form]'))
                return {x: x + scrollX, y: r.top + r.height / 2 + scrollY};
            }
            return null;""", form)

    def click_control(self, name):
        """A click where the control is topmost; its window is brought forward first by its
        title bar if another window covers it there (as `click FORM.CONTROL` activates FORM)."""
        point = self.point_of(name)
        if point is None:
            bar = self.title_bar_point(name.split(".")[0])
            if bar is not None:
                self.pointer_click(bar)
                point = self.point_of(name)
        if point is None:
            raise AssertionError("no point where %s can be clicked" % name)
        self.pointer_click(point)

    def settle(self, on_box, limit=30.0):
        """Waits until no handler runs; each message box on the way is answered by on_box()."""
        end = time.monotonic() + limit
        while time.monotonic() < end:
            if self.box_open():
                on_box()
                continue
            if not self.busy():
                return
            time.sleep(0.01)
        raise AssertionError("the page stayed busy")

    # --- The keyboard -----------------------------------------------------------------------------

    def keys(self, *keys):
        chain = ActionChains(self.driver)
        for k in keys:
            chain.send_keys(k)
        chain.perform()

    def chord(self, modifiers, key):
        chain = ActionChains(self.driver)
        for m in modifiers:
            chain.key_down(m)
        chain.send_keys(key)
        for m in reversed(modifiers):
            chain.key_up(m)
        chain.perform()

    def active_form(self):
        return self.js("var w = document.querySelector('.win.active:not([hidden])'); return w && w.dataset.form;")

    def focused_control(self):
        return self.js("var e = document.activeElement; return e && e.dataset.control || null;")


failures = []


def check(ok, what):
    """Records and prints a failed expectation; the test goes on and fails at its end."""
    if not ok:
        failures.append(what)
        print("FAIL: " + what)
    return ok


def wait_for(b, script, what, limit=20.0):
    """Waits until the page's script answers true; a `check` that fails after `limit` seconds."""
    end = time.monotonic() + limit
    while time.monotonic() < end:
        if b.js(script):
            return True
        time.sleep(0.02)
    return check(False, what)


def native_script(drommelby, script):
    """The native program's transcript of a script, and its events alone (what the
    page's events() holds): without the echoed commands and the printed lines."""
    out = subprocess.run([drommelby, "--script", script], check=True, capture_output=True, text=True).stdout
    lines = out.splitlines()
    return lines, [l for l in lines if not l.startswith("> ") and not l.startswith("= ")]


def script_commands(script):
    with open(script) as f:
        for line in f:
            line = line.split("#", 1)[0].strip()
            if line:
                yield line.split()


def compare(expected, actual, what):
    if expected == actual:
        return True
    print("FAIL: %s differ from the native transcript's events" % what)
    for i in range(max(len(expected), len(actual))):
        e = expected[i] if i < len(expected) else "<none>"
        a = actual[i] if i < len(actual) else "<none>"
        if e != a:
            print("  first difference at event %d:\n    native: %s\n    page:   %s" % (i + 1, e, a))
            break
    return False


def play_by_pointer(b, script, begin=0, end=None):
    """Plays a script's clicks, activations and waits with the pointer, each message box
    answered with OK; its commands from `begin` to before `end` only, if given."""
    ok = lambda: b.pointer_click(b.point_of("msgbox.OK"))  # noqa: E731
    b.settle(ok)
    for n, cmd in enumerate(script_commands(script)):
        if n < begin:
            continue
        if end is not None and n >= end:
            return
        if cmd[0] == "click" and len(cmd) == 2:
            b.click_control(cmd[1])
        elif cmd[0] == "activate":
            b.pointer_click(b.title_bar_point(cmd[1]))
        elif cmd[0] == "wait":  # real time: the fuse ticks on the page's own clock
            time.sleep(int(cmd[1]) / 1000 + 0.05)
            deadline = time.monotonic() + 5
            while "tick info.Timer1" not in b.events() and time.monotonic() < deadline:
                time.sleep(0.02)
        elif cmd[0] == "print":
            continue
        else:
            raise SystemExit("play_by_pointer: %s is not played with the pointer" % " ".join(cmd))
        b.settle(ok)
    deadline = time.monotonic() + 5
    while "terminate" not in b.events() and time.monotonic() < deadline:
        time.sleep(0.05)
