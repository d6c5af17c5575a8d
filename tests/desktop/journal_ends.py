#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Ends the program in every way but its own and starts it again.

Run under tests/desktop/with_openbox.sh with the journal session program
(tests/ui/journal_session.cpp) and the real program. A session makes
comparisons and is ended at a random moment by kill -9, SIGTERM, SIGHUP or
the death of its X server; started again on the same state folder, the
window must show the log as it was: the log of every step done, or of one
more when the end came inside a step. The log expected is worked out here
from the rules of the log, not from the program. Then two programs at once
on one state folder, a read-only state folder, and the real program at a
lost X connection.
"""

import os
import random
import signal
import subprocess
import sys
import tempfile
import time

SESSION = sys.argv[1]
PROGRAM = sys.argv[2]
MOMENTS = int(os.environ.get("KLINGENMASS_JOURNAL_MOMENTS", "20"))
failures = []


def fail(what):
    failures.append(what)
    print("FEHLER:", what, flush=True)


# --- the log's rules -------------------------------------------------------

def value(text):
    """A value box's text as a number, or None: leading blanks, an optional
    sign, decimal digits up to 2147483647 (the session types nothing else)."""
    digits = text.lstrip(" ")
    sign = 1
    if digits[:1] in "+-" and digits[:1] != "":
        sign = -1 if digits[0] == "-" else 1
        digits = digits[1:]
    if not digits.isdigit() or int(digits) > 2147483647 + (sign < 0):
        return None
    return sign * int(digits)


def gaps(attack, parry):
    """An attack set against a parry: the lower of the two earns its owner
    the gap. Returns (modifier of the attacker's attack, of the defender's parry)."""
    return (parry - attack, 0) if attack < parry else (0, attack - parry)


class Log:
    def __init__(self):
        self.row = 1
        self.armed = True
        self.rows = {}

    def step(self, fields):
        if fields[0] == "new":
            self.row += 1
            self.armed = True
            return
        typed, name1, name2 = fields[1:5], fields[5], fields[6]
        if not self.armed:
            return  # the reminder, nothing else
        self.armed = False
        values = [value(text) for text in typed]
        if None in values:
            return
        at1, pa1, at2, pa2 = values
        am1, pm2 = gaps(at1, pa2)
        am2, pm1 = gaps(at2, pa1)
        self.rows[self.row] = [
            "Wählen sie eine Waffe" if name1 == "Spieler" else name1, str(am1), str(pm1),
            "Wählen sie eine Waffe" if name2 == "NPC" else name2, str(am2), str(pm2)]

    def seen(self):
        """What the window shows after a start on this log's journal: the log,
        or a fresh one when no row was ever written."""
        if not self.rows:
            return [("next", "1. Vergleich", "armed")]
        lines = [("row", f"{row}. Vergleich", *cells) for row, cells in sorted(self.rows.items())]
        lines.append(("next", f"{self.row}. Vergleich", "armed" if self.armed else "spent"))
        return sorted(lines, key=lambda line: int(line[1].split(".")[0]))


def expected_logs(output):
    """The log after every step done, and after one more begun."""
    log, logs = Log(), []
    pending = None
    for line in output.splitlines():
        fields = line.split("\t")
        if fields[0] == "begin":
            pending = fields[1:]
        elif fields[0] == "done":
            log.step(pending)
            pending = None
    logs.append(log.seen())
    if pending is not None:
        log.step(pending)
        logs.append(log.seen())
    return logs


# --- running the session ---------------------------------------------------

def environment(state, display=None):
    env = dict(os.environ, XDG_STATE_HOME=state, QT_QPA_PLATFORM="xcb")
    if display:
        env["DISPLAY"] = display
    return env


def start(state, *arguments, display=None, prefix=()):
    """The session's console: stdout read as it comes, stderr kept in a file."""
    errors = tempfile.TemporaryFile(mode="w+")
    process = subprocess.Popen([*prefix, SESSION, *arguments], env=environment(state, display),
                               stdout=subprocess.PIPE, stderr=errors, text=True)
    process.errors = errors
    return process


def finish(process, timeout=120):
    """Waits for the end; returns what it printed after what was read already."""
    out = process.stdout.read()
    process.wait(timeout=timeout)
    process.errors.seek(0)
    return out, process.errors.read()


def wait_ready(process):
    first = process.stdout.readline()
    if first.strip() != "ready":
        fail(f"die Sitzung startete nicht: {first!r}")
        return False
    return True


def read_back(state, *arguments, prefix=()):
    process = start(state, "read", *arguments, prefix=prefix)
    out, err = finish(process)
    lines = [tuple(line.split("\t")) for line in out.splitlines()]
    boxes = [line[1] for line in lines if line[0] == "box"]
    log = [line for line in lines if line[0] in ("row", "next")]
    return boxes, log, process.returncode, err


class ExtraXServer:
    """An X server of its own, to be killed under the session."""

    def __enter__(self):
        read, write = os.pipe()
        self.process = subprocess.Popen(["Xvfb", "-displayfd", str(write), "-screen", "0", "1280x800x24",
                                         "-nolisten", "tcp"], pass_fds=(write,),
                                        stderr=subprocess.DEVNULL)
        os.close(write)
        with os.fdopen(read) as display:
            self.display = ":" + display.readline().strip()
        return self

    def __exit__(self, *_):
        if self.process.poll() is None:
            self.process.kill()
        self.process.wait()


def end_session(kind, seed, state):
    """One session ended one way at a random moment; returns its output."""
    server = ExtraXServer() if kind == "x" else None
    display = server.__enter__().display if server else None
    try:
        process = start(state, "run", str(seed), display=display)
        if not wait_ready(process):
            process.kill()
            process.wait()
            return None
        time.sleep(random.Random(seed).uniform(0.05, 1.5))
        if kind == "x":
            server.process.kill()
        else:
            process.send_signal({"kill": signal.SIGKILL, "term": signal.SIGTERM, "hup": signal.SIGHUP}[kind])
        out, err = finish(process)
    finally:
        if server:
            server.__exit__()
    code = process.returncode
    if kind == "kill" and code != -signal.SIGKILL:
        fail(f"kill -9, Start {seed}: Ende mit {code}")
    if kind in ("term", "hup") and code != 0:
        fail(f"{kind}, Start {seed}: Ende mit {code} statt 0: {err}")
    if kind in ("term", "hup") and not out.endswith("done\n"):
        fail(f"{kind}, Start {seed}: der Schritt, in dem das Signal kam, wurde nicht beendet")
    if kind == "x" and "X11 connection" in err:
        fail(f"verlorene X-Verbindung, Start {seed}: {err}")
    return out


def compare(what, log, expected):
    if log not in expected:
        fail(f"{what}: das Fenster zeigt\n  {log}\nerwartet\n  " + "\n  oder ".join(map(str, expected)))


def ends_at_random_moments():
    for kind in ("kill", "term", "hup", "x"):
        for moment in range(MOMENTS):
            seed = 1000 * (1 + ("kill", "term", "hup", "x").index(kind)) + moment
            with tempfile.TemporaryDirectory() as state:
                out = end_session(kind, seed, state)
                if out is None:
                    continue
                expected = expected_logs(out)
                boxes, log, code, err = read_back(state)
                compare(f"{kind}, Start {seed}", log, expected)
                back = [box for box in boxes if "wieder da" in box]
                rows = [line for line in log if line[0] == "row"]
                if len(back) != (1 if rows else 0):
                    fail(f"{kind}, Start {seed}: Meldungen {boxes}")
                if rows and back and f"bis Zeile {rows[-1][1].split('.')[0]}." not in back[0]:
                    fail(f"{kind}, Start {seed}: Meldung {back[0]!r} zum Log {rows[-1]}")
        print(f"{kind}: {MOMENTS} Enden geprüft", flush=True)


def two_programs_at_once():
    with tempfile.TemporaryDirectory() as state:
        first = start(state, "run", "11")
        second = start(state, "run", "12")
        if not (wait_ready(first) and wait_ready(second)):
            return
        time.sleep(1.0)
        first.kill()
        out_first, _ = finish(first)
        # The second one goes on writing meanwhile, and its journal is the newer one.
        time.sleep(0.5)
        boxes, log, _, _ = read_back(state)
        compare("zwei Programme, das erste beendet", log, expected_logs(out_first))
        if second.poll() is not None:
            fail("das zweite Programm lief nicht weiter")
        second.kill()
        out_second, _ = finish(second)
        boxes, log, _, _ = read_back(state)
        compare("zwei Programme, danach das zweite beendet", log, expected_logs(out_second))
    print("zwei Programme geprüft", flush=True)


def read_only(state):
    """Runs with the state folder mounted read-only, in a mount namespace of its own."""
    folder = os.path.join(state, "klingenmass")
    os.makedirs(folder, exist_ok=True)
    return ("unshare", "-rm", "sh", "-c",
            f'mount --bind "$0" "$0" && mount -o remount,bind,ro "$0" && exec "$@"', folder)


def read_only_state_folder():
    with tempfile.TemporaryDirectory() as state:
        # Nothing there: said once, and the comparisons work on.
        process = start(state, "compare", "3", prefix=read_only(state))
        out, err = finish(process)
        lines = [line.split("\t") for line in out.splitlines()]
        said = [line[1] for line in lines if line[0] == "box" and "kein Journal" in line[1]]
        if len(said) != 1 or "nur lesbar" not in said[0]:
            fail(f"schreibgeschützter Ordner: Meldungen {out!r} {err}")
        if sum(1 for line in lines if line[0] == "row") != 3:
            fail(f"schreibgeschützter Ordner: es wurde nicht weiter verglichen: {out!r}")
        # A log left there by a program that is gone still comes back.
        out = end_session("kill", 77, state)
        boxes, log, code, err = read_back(state, prefix=read_only(state))
        compare("schreibgeschützter Ordner mit Journal", log, expected_logs(out))
        if not any("kein Journal" in box for box in boxes):
            fail(f"schreibgeschützter Ordner mit Journal: Meldungen {boxes}")
    print("schreibgeschützter Ordner geprüft", flush=True)


def xdotool(display, *arguments):
    return subprocess.run(["xdotool", *arguments], env=dict(os.environ, DISPLAY=display),
                          stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, timeout=30).stdout


def wait_for_window(display, title):
    for _ in range(300):
        if xdotool(display, "search", "--onlyvisible", "--name", title).strip():
            return True
        time.sleep(0.1)
    fail(f"kein Fenster {title!r} erschien")
    return False


def real_program_at_lost_display():
    """The program itself, not the session: a user answers the notice and
    makes one comparison by keyboard, then the X server dies. The console
    stays free of English lines, and the row comes back."""
    with tempfile.TemporaryDirectory() as state, ExtraXServer() as server:
        manager = subprocess.Popen(["openbox", "--sm-disable"], env=dict(os.environ, DISPLAY=server.display),
                                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        # The window manager is ready once it has announced itself on the root window.
        for _ in range(100):
            check = subprocess.run(["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"], capture_output=True,
                                   text=True, env=dict(os.environ, DISPLAY=server.display))
            if "window id" in check.stdout:
                break
            time.sleep(0.1)
        process = subprocess.Popen([PROGRAM], env=environment(state, server.display),
                                   stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
        journal = os.path.join(state, "klingenmass")
        written = lambda: sum(os.path.getsize(os.path.join(journal, name)) for name in os.listdir(journal))
        # The notice, then the window with the focus on the first value box.
        wait_for_window(server.display, "Klingenmass")
        xdotool(server.display, "key", "--delay", "200", "Return")
        time.sleep(1)
        start = written()
        # Tab to "Berechne" and press it: the journal grows by the row.
        xdotool(server.display, "key", "--delay", "100", "Tab", "Tab", "Tab", "Tab", "space")
        for _ in range(100):
            if written() > start + 40:
                break
            time.sleep(0.1)
        server.process.kill()
        out, err = process.communicate(timeout=60)
        manager.wait(timeout=60)
        if out or err:
            fail(f"verlorene X-Verbindung: die Konsole zeigt {out + err!r}")
        boxes, log, _, _ = read_back(state)
        expected = [("row", "1. Vergleich", "Wählen sie eine Waffe", "0", "0", "Wählen sie eine Waffe", "0", "0"),
                    ("next", "1. Vergleich", "spent")]
        compare("das Programm bei verlorener X-Verbindung", log, [expected])
    print("verlorene X-Verbindung des Programms geprüft", flush=True)


ends_at_random_moments()
two_programs_at_once()
read_only_state_folder()
real_program_at_lost_display()
sys.exit(1 if failures else 0)
