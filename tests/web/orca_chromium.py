#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
# Debian's Orca listening to a headed Chromium (accessibility on) that plays a script by real X
# keys (xdotool): F6 and Shift+F6 until the window is in front, Tab until the control has the
# focus, Space; Enter on message boxes.  All of it on an X server of its own with its own D-Bus
# session, accessibility bus, speech-dispatcher (a dummy voice), home and profile.  At the end:
# the page's events equal the native transcript's, every text written to the information line
# was spoken, every message box read, and the death window's and the quit question's text read
# when they opened.
# Usage: orca_chromium.py SITE_DIR DROMMELBY SCRIPT OUTDIR
import os
import re
import shutil
import subprocess
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(HERE, "..", "a11y"))
import webtest  # noqa: E402
from orca_play import Log, effects  # noqa: E402
from selenium import webdriver  # noqa: E402
from selenium.webdriver.chrome.service import Service  # noqa: E402

LAUNCHER = "/usr/libexec/at-spi-bus-launcher"


def start(env, args, out):
    return subprocess.Popen(args, env=env, stdout=open(out, "w"), stderr=subprocess.STDOUT)


def main():
    site_dir, drommelby, script, out = sys.argv[1:5]
    for tool in ("orca", "speech-dispatcher", "xdotool", LAUNCHER, webtest.CHROMIUM, webtest.CHROMEDRIVER):
        if not shutil.which(tool) and not os.access(tool, os.X_OK):
            print("SKIP: %s is not installed" % tool)
            return 77
    try:
        import pyatspi  # noqa: F401
    except ImportError:
        print("SKIP: python3-pyatspi is not installed")
        return 77
    shutil.rmtree(out, ignore_errors=True)
    os.makedirs(out)
    out = os.path.abspath(out)
    native, _ = webtest.native_script(drommelby, script)
    x = webtest.XServer()
    procs, driver, site = [], None, None
    env = x.env
    try:
        home = env["HOME"]
        os.makedirs(os.path.join(home, ".config", "speech-dispatcher"))
        # Speech goes nowhere: the dummy voice into ALSA's null device.
        with open(os.path.join(home, ".asoundrc"), "w") as f:
            f.write("pcm.!default { type null }\nctl.!default { type hw card 0 }\n")
        with open(os.path.join(home, ".config", "speech-dispatcher", "speechd.conf"), "w") as f:
            f.write('AudioOutputMethod "alsa"\nAddModule "dummy" "sd_dummy" "dummy.conf"\nDefaultModule dummy\n')
        procs.append(start(env, [LAUNCHER, "--launch-immediately"], os.path.join(out, "bus.out")))
        procs.append(start(env, ["speech-dispatcher", "--run-single", "--timeout", "0"], os.path.join(out, "speechd.out")))
        if shutil.which("openbox"):
            procs.append(start(env, ["openbox", "--sm-disable"], os.path.join(out, "openbox.out")))
        time.sleep(1)
        log = Log(os.path.join(out, "orca.log"))
        procs.append(start(env, [sys.executable, os.path.join(HERE, "..", "a11y", "orca_play.py"), "--orca", log.path],
                           os.path.join(out, "orca.out")))
        end = time.time() + 30
        while not any("Screen reader on." in s for s in log.said()) and time.time() < end:
            time.sleep(0.1)
            log.poll()
        if time.time() >= end:
            print("FAIL: Orca did not start")
            return 1

        site = webtest.Site(site_dir)
        profile = os.path.join(home, "chromium")
        opts = webdriver.ChromeOptions()
        opts.binary_location = webtest.CHROMIUM
        for flag in ("--force-renderer-accessibility", "--no-first-run", "--disable-gpu", "--password-store=basic",
                     "--disable-background-networking", "--disable-component-update", "--disable-sync",
                     "--user-data-dir=" + profile, "--window-size=1200,960", "--window-position=0,0"):
            opts.add_argument(flag)
        if os.geteuid() == 0:
            opts.add_argument("--no-sandbox")
        saved = dict(os.environ)
        os.environ.clear()
        os.environ.update(env)
        try:
            driver = webdriver.Chrome(service=Service(webtest.CHROMEDRIVER), options=opts)
        finally:
            os.environ.clear()
            os.environ.update(saved)
        driver.set_script_timeout(60)
        driver.get(site.url)
        driver.execute_async_script("window.drommelby.ready.then(arguments[arguments.length - 1]);")
        js = driver.execute_script

        def xdo(*args):
            return subprocess.run(["xdotool"] + list(args), env=env, check=True, capture_output=True,
                                  text=True).stdout.strip()

        win = xdo("search", "--sync", "--onlyvisible", "--class", "chromium").split("\n")[-1]
        xdo("windowactivate", "--sync", win)
        # A real click on the page, below the game's windows: the keyboard is in the page.
        spot = js("var k = document.getElementById('keys').getBoundingClientRect();"
                  "return [k.left + k.width / 2, k.bottom + 6, window.outerHeight - window.innerHeight];")
        geo = xdo("getwindowgeometry", "--shell", win)
        wx, wy = (int(re.search(r"%s=(\d+)" % k, geo).group(1)) for k in ("X", "Y"))
        xdo("mousemove", "--sync", str(int(wx + spot[0])), str(int(wy + spot[2] + spot[1])))
        xdo("click", "1")
        time.sleep(0.5)

        state = ("var a = document.activeElement, w = document.querySelector('.win.active:not([hidden])');"
                 "return [w && w.dataset.form, a && a.dataset.control || null,"
                 " !!document.querySelector('[data-control=\"msgbox.OK\"]'), window.drommelby.busy()];")
        presses = [0]

        def key(k):
            xdo("key", "--clearmodifiers", k)
            presses[0] += 1
            time.sleep(0.12)  # Orca speaks as a player hears it, key by key

        def settle():
            end = time.time() + 30
            while time.time() < end:
                form, _, box, busy = js(state)
                if box:
                    time.sleep(0.4)  # the box read before it is answered
                    key("Return")
                elif not busy:
                    return
                time.sleep(0.05)
            raise AssertionError("the page stayed busy")

        def forward(form):
            for turn in range(30):
                if js(state)[0] == form:
                    return
                key("shift+F6" if turn == 0 else "F6")
            raise AssertionError("F6 did not bring %s forward" % form)

        def listen(since):
            """As a player does: waits (a while) to hear what the information line now says."""
            texts = [t for k, t in effects(js("return window.drommelby.events();")[since:]) if k == "line" and t]
            if not texts:
                return
            want = re.sub(r"\s+", " ", texts[-1])
            end = time.time() + 4
            while time.time() < end:
                log.poll()
                if any(want in re.sub(r"\s+", " ", t) for t in log.said(heard[0])):
                    break
                time.sleep(0.05)
            heard[0] = log.mark()

        heard = [log.mark()]
        for cmd in webtest.script_commands(script):
            since = len(js("return window.drommelby.events();"))
            if cmd[0] == "click":
                name = cmd[1]
                forward(name.split(".")[0])
                for _ in range(40):
                    if js(state)[1] == name:
                        break
                    key("Tab")
                else:
                    raise AssertionError("Tab did not reach %s" % name)
                key("space")
            elif cmd[0] == "activate":
                forward(cmd[1])
            elif cmd[0] == "key":
                key("+".join(p.lower() if len(p) > 1 and p != p.upper() else p.lower() if len(p) == 1 else p
                             for p in cmd[1].split("+")))
            elif cmd[0] == "wait":
                time.sleep(int(cmd[1]) / 1000 + 0.3)
            settle()
            listen(since)
        end = time.time() + 5
        while "terminate" not in js("return window.drommelby.events();") and time.time() < end:
            time.sleep(0.1)
        time.sleep(1.5)  # Orca's last words
        log.poll()
        events = js("return window.drommelby.events();")
    finally:
        if driver:
            driver.quit()
        if site:
            site.close()
        for p in reversed(procs):
            p.terminate()
            try:
                p.wait(5)
            except subprocess.TimeoutExpired:
                p.kill()
        x.close()

    failures = []
    _, expected = webtest.native_script(drommelby, script)
    if not webtest.compare(expected, events, "the keys' events"):
        failures.append("the keys did not play the script")
    said = log.said()
    flat = [re.sub(r"\s+", " ", s) for s in said]
    played = effects(events)
    writes = [t for k, t in played if k == "line" and t]
    missing = [t for t in writes if not any(re.sub(r"\s+", " ", t) in s for s in flat)]
    for t in missing:
        failures.append("never spoken: %r" % t)
    for kind, text in played:
        if kind == "msgbox" and not any(re.sub(r"\s+", " ", text) in s for s in flat):
            failures.append("message box not read: %r" % text)
    shows = {t for k, t in played if k == "show"}
    for form, text in (("died", "You died! Sorry!"), ("quit", "Are you sure you want to quit?")):
        if form in shows and not any(text in s for s in flat):
            failures.append("%s: %r not read when it opened" % (form, text))
    with open(os.path.join(out, "spoken.txt"), "w") as f:
        f.write("\n".join(said) + "\n")
    print("%d key presses; information line: %d messages written, %d spoken; what Orca said: %s"
          % (presses[0], len(writes), len(writes) - len(missing), os.path.join(out, "spoken.txt")))
    if failures:
        print("FAIL:\n  " + "\n  ".join(failures))
        return 1
    print("PASS")
    return 0


if __name__ == "__main__":
    sys.exit(main())
