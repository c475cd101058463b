#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Plays a game script by keys alone with the real screen reader listening, as a
blind player would: F6 until Orca names the window, Tab until it names the
control, Space; Enter on message boxes.  Orca's debug log is what the player
hears.  At the end it checks that every message written to the information line
was spoken, whole (nothing the game did next interrupted it), that the death
window and the quit question read their text, and that the game did what the
same script does headless.

Run inside an X server and a D-Bus session with the accessibility bus and
speech-dispatcher up (tests/a11y/orca_test.sh does that).

Usage: orca_play.py DROMMELBY LAYOUT.json SCRIPT OUTDIR [--windows | --desktop]
       orca_play.py --orca LOGFILE       (runs Orca itself, see run_orca)
"""

import json
import os
import re
import subprocess
import sys
import time

STEP_TIMEOUT = 8.0  # seconds for Orca to answer a key
WAIT = "notification Please wait."  # a key while the game drops input
INDENT = " " * 18  # of the lines after the first of a log entry
SPEECH = re.compile(r"SPEECH OUTPUT: '(.*)'(?: voice=\S+)?\s*\{[^{}]*\}\s*$", re.DOTALL)


def run_orca(log):
    """Debian's Orca with a line-buffered debug log, beside any other Orca of this user
    (its start-up refuses to run twice for one user, and names itself "orca")."""
    import types
    main = types.ModuleType("orca_main")  # not "__main__": it defines main() and does not run it
    with open("/usr/bin/orca") as f:
        exec(compile(f.read(), "/usr/bin/orca", "exec"), main.__dict__)
    from orca import debug
    debug.debugLevel = debug.LEVEL_ALL
    debug.eventDebugLevel = debug.LEVEL_OFF
    debug.debugFile = open(log, "w", buffering=1)
    main.otherOrcas = lambda: []
    main.setProcessName = lambda name: True
    sys.argv = ["orca", "--disable", "braille", "--disable", "braille-monitor"]
    sys.exit(main.main())


class Log:
    """Orca's debug log, read as it grows: what is spoken, and where speech is cut."""

    def __init__(self, path):
        self.path = path
        self.lines = []
        self._partial = ""
        self._pos = 0

    def poll(self):
        try:
            with open(self.path, "rb") as f:
                f.seek(self._pos)
                data = f.read()
        except FileNotFoundError:
            return False
        if not data:
            return False
        self._pos += len(data)
        text = self._partial + data.decode("utf-8", "replace")
        parts = text.split("\n")
        self._partial = parts.pop()
        self.lines.extend(parts)
        return True

    def mark(self):
        self.poll()
        return len(self.lines)

    def time(self, index):
        """The time of day, in seconds, that log line `index` (or the nearest line before it) has."""
        for line in reversed(self.lines[max(0, index - 50):index + 1]):
            m = re.match(r"^(\d\d):(\d\d):(\d\d\.\d+) - ", line)
            if m:
                return int(m.group(1)) * 3600 + int(m.group(2)) * 60 + float(m.group(3))
        return 0.0

    def events(self, start=0):
        """(index, kind, text) from line `start` on: kind "say" (an utterance, which may run
        over several lines) or "cut" (Orca interrupts what it is saying)."""
        out = []
        i = start
        while i < len(self.lines):
            line = self.lines[i]
            if "SPEECH OUTPUT: '" in line:
                j, text = i, line
                while not SPEECH.search(text) and j + 1 < len(self.lines) and j - i < 40:
                    j += 1
                    more = self.lines[j]
                    text += "\n" + (more[len(INDENT):] if more.startswith(INDENT) else more)
                m = SPEECH.search(text)
                if m:
                    out.append((i, "say", m.group(1)))
                i = j + 1
                continue
            if "DEFAULT: Interrupting presentation" in line:
                out.append((i, "cut", ""))
            i += 1
        return out

    def said(self, start=0):
        return [t for _, k, t in self.events(start) if k == "say"]


def plain(caption):
    """A caption as spoken: without its accelerator mark."""
    return re.sub(r"&(.)", r"\1", caption)


class Layout:
    """What the player hears of each window and control, from the game's layout."""

    def __init__(self, path):
        with open(path) as f:
            self.forms = {d["name"]: d for d in json.load(f)["forms"]}
        captions = [d["caption"] for d in self.forms.values()]
        self.shared = {c for c in captions if captions.count(c) > 1}

    def window_names(self, form):
        d = self.forms[form]
        if d["caption"] not in self.shared:
            return [d["caption"]]
        places = [c["named"] for c in d["controls"] if c["kind"] == "picture box" and c["parent"] is None
                  and c["named"] and 2 * c["w"] * c["h"] >= d["width"] * d["height"]]
        return [d["caption"] + ", " + p for p in places] or [d["caption"]]

    def tab_order(self, form):
        """The controls as Tab visits them: top to bottom, left to right (some are passed over)."""
        kinds = ("command button", "picture box", "label", "option button")
        controls = [c for c in self.forms[form]["controls"] if c["kind"] in kinds]
        return [c["name"] for c in sorted(controls, key=lambda c: (c["y"], c["x"]))]

    def control_says(self, form, control):
        """The start of what Orca says when this control takes the focus."""
        c = next(c for c in self.forms[form]["controls"] if c["name"] == control)
        kind = c["kind"]
        if kind == "command button":
            return plain(c["caption"]) + " push button"
        if kind == "picture box":
            return c["named"] + " image"
        return plain(c["caption"])


def window_of(utterance):
    """The window an utterance announces ("X frame.", "X dialog ..."), or None."""
    m = re.match(r"^(.*) (frame|dialog)(\.|$| )", utterance)
    return m.group(1) if m else None


def focused(utterance):
    """Whether an utterance names what took the focus ("Look push button.", "mailbox image.");
    key echoes end in a space, the containers Orca names first in no full stop."""
    return utterance.endswith(".") and not utterance.startswith("notification ") and window_of(utterance) is None


def steps(transcript):
    """The effects of each command of a headless transcript, in order (what comes before the first
    command, the start-up, is step 0), and whether it showed or hid a window."""
    out, moved = [[]], [False]
    for line in transcript:
        if line.startswith("> "):
            out.append([])
            moved.append(False)
        else:
            out[-1].extend(effects([line]))
            moved[-1] |= re.match(r"^(show|hide|unload) ", line) is not None
    return out, moved


class Player:
    def __init__(self, game, layout, outdir, desktop, script):
        self.layout = layout
        # What each step of the script does, from the same script played headless: after each
        # step the player waits for the game to have done it and for Orca to have said it.
        headless = subprocess.run([game, "--script", script], capture_output=True, text=True, check=True)
        self.steps, self.moved = steps(headless.stdout.splitlines())
        self.done = 0  # effects of the steps played so far
        self.outdir = outdir
        self.log = Log(os.path.join(outdir, "orca.log"))
        self.keys = []  # (log line index when pressed, key)
        self.front = None  # the window Orca last named
        self.recent = []  # the windows Orca named, the last one first
        self.waits = 0  # keys that the game dropped, telling the player to wait
        self.focus = None  # what Orca last named as having the focus
        self.orca = subprocess.Popen([sys.executable, os.path.abspath(__file__), "--orca", self.log.path],
                                     stdout=open(os.path.join(outdir, "orca.out"), "w"), stderr=subprocess.STDOUT)
        self.wait_for(lambda s: "Screen reader on." in s, 30, "Orca to start")
        self.trace_path = os.path.join(outdir, "game.trace")
        env = dict(os.environ, QT_LOGGING_RULES="*.warning=false")
        args = [game, "--trace"] + (["--desktop"] if desktop else ["--windows"])
        self.game = subprocess.Popen(args, env=env, stderr=open(self.trace_path, "w"))

    # --- listening ----------------------------------------------------------------------
    def wait_for(self, pred, timeout, what, start=None):
        start = self.log.mark() if start is None else start
        end = time.time() + timeout
        while time.time() < end:
            self.log.poll()
            for s in self.log.said(start):
                if pred(s):
                    return s
            time.sleep(0.03)
        self.fail(f"Orca did not say {what} within {timeout} s")

    def until(self, cond, timeout, what):
        """Waits for `cond()` (it reads the log or the game's trace), failing after `timeout` s."""
        end = time.time() + timeout
        while time.time() < end:
            self.log.poll()
            if cond():
                return
            time.sleep(0.03)
        self.fail(f"{what} within {timeout} s")

    def played(self):
        with open(self.trace_path) as f:
            return effects(f.read().splitlines())

    def effect(self, n):
        """The answer to the key of command `n`: the game's first effect of it, if it has any."""
        if n >= len(self.steps) or not self.steps[n]:
            return None
        return lambda start: len(self.played()) > self.done

    def window_and_focus(self, start):
        """Whether Orca, since log line `start`, named a window and then the control with its focus."""
        said = self.log.said(start)
        at = next((i for i in range(len(said) - 1, -1, -1) if window_of(said[i]) is not None), None)
        return at is not None and any(focused(s) for s in said[at + 1:])

    def finish_step(self, n, start):
        """Waits until the game has done what command `n` of the script does (its trace has the
        command's effects) and Orca has said it: every message written, each message box (answered
        with Enter), and the window that comes forward when the command shows or hides one.  Each
        is an event: no key is pressed while something of the step is still to come, so nothing
        said late is taken for the answer to a later key."""
        want = self.steps[n] if n < len(self.steps) else []
        base, i = self.done, 0
        while True:
            j = next((k for k in range(i, len(want)) if want[k][0] == "msgbox"), len(want) - 1)
            expected = [e for step in self.steps[:n] for e in step] + want[:j + 1]
            self.until(lambda: len(self.played()) >= len(expected), 2 * STEP_TIMEOUT,
                       f"the game did not do {want[i:j + 1]} (command {n} of the script)")
            played = self.played()[:len(expected)]
            if played != expected:
                self.fail(f"the keys did not play the script at its command {n}: played {played[base:]}, "
                          f"the script gives {expected[base:]}")
            for kind, text in want[i:j + 1]:
                if kind == "line" and text:
                    self.until(lambda: any(s in ("notification " + text, "notification " + text + ".")
                                           for s in self.log.said(start)), STEP_TIMEOUT, f"Orca did not say {text!r}")
            if j < i or want[j][0] != "msgbox":
                break
            self.until(lambda: any(s.startswith("alert ") for s in self.log.said(start)), STEP_TIMEOUT,
                       "Orca did not announce the message box")
            start = self.log.mark()
            self.key("Return", lambda st: self.window_and_focus(st) or self.game.poll() is not None
                     or any(s.startswith("alert ") for s in self.log.said(st)))
            i = j + 1
        self.done = base + len(want)
        if n < len(self.moved) and self.moved[n] and all(kind != "terminate" for kind, _ in want):
            self.until(lambda: self.window_and_focus(start), STEP_TIMEOUT,
                       "Orca did not name the window that came forward, and its focus,")
        self.quiet(0.3)
        self.heard(start)

    def quiet(self, period=0.35, limit=STEP_TIMEOUT):
        """Waits until Orca has logged nothing for `period` seconds."""
        end = time.time() + limit
        last = self.log.mark()
        still = time.time()
        while time.time() < end:
            time.sleep(0.05)
            now = self.log.mark()
            if now != last:
                last, still = now, time.time()
            elif time.time() - still >= period:
                return

    def heard(self, start):
        """Updates what the player knows from what Orca said since `start`."""
        for s in self.log.said(start):
            w = window_of(s)
            if w is not None:
                self.front = w
                self.focus = None
                self.recent = [w] + [r for r in self.recent if r != w]
            elif focused(s):
                self.focus = s

    def fail(self, why):
        tail = "\n".join("    " + s for s in self.log.said(max(0, len(self.log.lines) - 400))[-15:])
        sys.exit(f"FAIL: {why}\n  last spoken:\n{tail}")

    # --- keys -----------------------------------------------------------------------------
    def key(self, name, answered=None):
        """Presses a key and waits for its answer: `answered(start)`, a condition on what Orca said
        since log line `start`, else Orca's quiet.  A key that the game dropped (it says "Please
        wait.") is pressed again once the game takes input."""
        for _ in range(20):
            start = self.log.mark()
            self.keys.append((start, name))
            subprocess.run(["xdotool", "key", "--clearmodifiers", name], check=True)
            if answered:
                self.until(lambda: WAIT in self.log.said(start) or answered(start), STEP_TIMEOUT,
                           f"Orca did not say anything after {name}")
            else:
                self.quiet(0.3)
            if WAIT in self.log.said(start):  # the game is busy and dropped the key: wait a while, and press it again
                self.waits += 1
                time.sleep(5)
                self.quiet()
                continue
            self.heard(start)
            return self.log.said(start)
        self.fail(f"the game keeps dropping {name}")

    def bring_forward(self, form):
        names = self.layout.window_names(form)
        # The answer to F6 is complete once Orca has named the window and then its focus.
        if self.front not in names and len(self.recent) > 1 and self.recent[1] in names:
            self.key("shift+F6", self.window_and_focus)  # back to the window before
        for _ in range(30):
            if self.front in names:
                return
            self.key("F6", self.window_and_focus)
        self.fail(f"F6 does not bring {' / '.join(names)} forward")

    def move_focus(self, form, control):
        want = self.layout.control_says(form, control)
        # Shift+Tab where the control lies nearer behind the focus than ahead of it.
        order = self.layout.tab_order(form)
        here = [c for c in order if self.focus and self.focus.startswith(self.layout.control_says(form, c))]
        back = False
        if here:
            ahead = (order.index(control) - order.index(here[-1])) % len(order)
            back = ahead > len(order) - ahead
        for _ in range(40):
            if self.focus and self.focus.startswith(want):
                return
            self.key("shift+Tab" if back else "Tab", lambda start: any(focused(s) for s in self.log.said(start)))
        self.fail(f"Tab does not reach {want!r} in {self.front!r}")

    # --- the script -------------------------------------------------------------------------
    def play(self, script):
        # The game is up once Orca has named its first window and the focus in it.
        self.until(lambda: self.window_and_focus(0), 60, "Orca did not name the game's first window")
        self.finish_step(0, 0)
        n = 0  # the script's commands, as the headless transcript counts them
        for number, raw in enumerate(open(script), 1):
            line = raw.split("#", 1)[0].strip()
            if not line:
                continue
            op, *args = line.split()
            n += 1
            if op == "print":
                continue
            if self.game.poll() is not None:
                self.fail(f"the game ended before line {number}: {line}")
            if op == "click":
                form, control = args[0].split(".")
                self.bring_forward(form)
                self.move_focus(form, control)
                start = self.log.mark()
                self.key("space", self.effect(n))
            elif op == "activate":
                start = self.log.mark()
                self.bring_forward(args[0])
            elif op == "key":
                *mods, name = args[0].split("+")
                keys = "+".join([m.lower() for m in mods] + [name.lower() if len(name) == 1 else name])
                start = self.log.mark()
                self.key(keys, self.effect(n))
            elif op == "wait":
                start = self.log.mark()
                time.sleep(int(args[0]) / 1000)  # the game's timers run on real time
            else:
                self.fail(f"line {number}: cannot play {line!r} by keys")
            self.finish_step(n, start)
        for _ in range(50):
            if self.game.poll() is not None:
                break
            time.sleep(0.1)
        self.quiet()

    def stop(self):
        for p in (self.game, self.orca):
            if p.poll() is None:
                p.terminate()
                try:
                    p.wait(timeout=5)
                except subprocess.TimeoutExpired:
                    p.kill()


def unquote(text):
    out, i = [], 0
    while i < len(text):
        if text[i] == "\\" and i + 1 < len(text):
            out.append({"n": "\n"}.get(text[i + 1], text[i + 1]))
            i += 2
        else:
            out.append(text[i])
            i += 1
    return "".join(out)


def effects(lines):
    """The line writes and message boxes of a transcript or trace (times and echoes left out)."""
    out = []
    for line in lines:
        m = re.match(r'^(?:\d+ )?line "(.*)"$', line)
        if m:
            out.append(("line", unquote(m.group(1))))
        m = re.match(r'^(?:\d+ )?msgbox \d+ "(.*?)(?<!\\)" "(.*)"$', line)
        if m:
            out.append(("msgbox", unquote(m.group(2))))
        m = re.match(r"^(?:\d+ )?(show|terminate)\b ?(\S*)$", line)
        if m:
            out.append((m.group(1), m.group(2)))
    return out


def check(player, game, script):
    failures = []
    log = player.log
    log.poll()
    trace = open(player.trace_path).read().splitlines()
    played = effects(trace)
    headless = subprocess.run([game, "--script", script], capture_output=True, text=True)
    expected = effects(headless.stdout.splitlines())
    if played != expected:
        diff = next((i for i, (a, b) in enumerate(zip(played, expected)) if a != b), min(len(played), len(expected)))
        failures.append(f"the keys did not play the script: at effect {diff}, played "
                        f"{played[diff:diff + 2]}, the script gives {expected[diff:diff + 2]}")
    events = log.events()
    key_lines = [i for i, _ in player.keys]
    writes = [t for k, t in played if k == "line" and t]
    spoken, cut, missing = 0, [], []
    at = 0
    notes = [(i, t[len("notification "):]) for i, k, t in events if k == "say" and t.startswith("notification ")]
    for text in writes:
        hit = next((n for n in range(at, len(notes)) if notes[n][1] in (text, text + ".")), None)
        if hit is None:
            missing.append(text)
            continue
        spoken += 1
        at = hit + 1
        i = notes[hit][0]
        # Cut short: Orca interrupted speech while it would still be saying it (at about
        # 15 characters a second), before the player pressed another key.
        next_key = next((k for k in key_lines if k > i), len(log.lines))
        until = log.time(i) + 1 + len(text) / 15
        if any(k == "cut" and i < j < next_key and log.time(j) < until for j, k, _ in events):
            cut.append(text)
    said = log.said()
    print(f"information line: {len(writes)} messages written (of {sum(1 for k, _ in played if k == 'line')} "
          f"writes), {spoken} spoken by Orca, {len(cut)} of them cut short by the game")
    for text in missing:
        failures.append(f"never spoken: {text!r}")
    for text in cut:
        failures.append(f"cut short: {text!r}")
    for kind, text in played:
        if kind == "msgbox" and not any(text in s for s in said):
            failures.append(f"message box not read: {text!r}")
    shows = {t for k, t in played if k == "show"}
    for form, text in (("died", "You died!  Sorry!"), ("quit", "Are you sure you want to quit?")):
        if form in shows and not any(text in s for s in said):
            failures.append(f"{form}: {text!r} not read when it opened")
    with open(os.path.join(player.outdir, "spoken.txt"), "w") as f:
        f.write("\n".join(said) + "\n")
    return failures


def main():
    if len(sys.argv) == 3 and sys.argv[1] == "--orca":
        return run_orca(sys.argv[2])
    game, layout, script, outdir = sys.argv[1:5]
    desktop = "--desktop" in sys.argv[5:]
    os.makedirs(outdir, exist_ok=True)
    player = Player(game, Layout(layout), outdir, desktop, script)
    try:
        player.play(script)
    finally:
        player.stop()
    failures = check(player, game, script)
    print(f"{len(player.keys)} key presses, {player.waits} of them told to wait; "
          f"what Orca said: {os.path.join(outdir, 'spoken.txt')}")
    if failures:
        print("FAIL:\n  " + "\n  ".join(failures))
        return 1
    print("PASS")
    return 0


if __name__ == "__main__":
    sys.exit(main())
