"""Runs the game on a copy of its content with one file broken: missing, empty,
cut in half, or holding the wrong kind of data under the right name. Each run
dismisses every dialog as it comes, waits until the game draws a moving
picture, quits with Escape, and is held against the message lines expected
for the case: the same lines on standard error as captions of dialogs, no
crash, exit code 0.

Expected messages are one regular expression over the message lines joined by
line breaks. Where a loader's verdict on a cut file depends on where the cut
falls (a shader that still compiles but lacks main, an OBJ that ends cleanly
between lines), the expression admits each outcome the game may report."""
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time

from rainlap_e2e import (MAIN_WINDOW, Game, claim_cpu, difference, key, mean_brightness, private_display,
                         screenshot, viewable, windows)

KINDS = ("missing", "empty", "truncated", "png", "text")

# Raw bytes of a picture, for files that should hold something else, and text
# that no loader accepts as a picture, model, font or sound.
PNG_BYTES_FROM = "resources/textures/floaty.png"
TEXT = b"This is not what the name says it is.\nJust two lines of text.\n"

# Two screenshots in a row differ while the game runs: rain, car and camera move.
STILL = 0.002

CAPTIONS = ("Error", "Error loading mesh model", "Error loading mesh texture", "Fatal Error")


def shown(path):
    """A file name as the game's messages give it (with backslashes), as a pattern."""
    return re.escape(path.replace("/", "\\"))


def broken_bytes(original, kind, pristine):
    if kind == "missing":
        return None
    if kind == "empty":
        return b""
    if kind == "truncated":
        return original[:len(original) // 2]
    if kind == "png":
        with open(os.path.join(pristine, PNG_BYTES_FROM), "rb") as f:
            return f.read()
    if kind == "text":
        return TEXT
    raise ValueError(kind)


class Content:
    """A pristine copy of the build's runtime tree (binary and resources);
    every case gets a hard-linked clone in which only the broken file differs."""

    def __init__(self, build_dir):
        self.root = tempfile.mkdtemp(prefix="rainlap-content-")
        self.pristine = os.path.join(self.root, "pristine")
        os.mkdir(self.pristine)
        shutil.copytree(os.path.join(build_dir, "resources"), os.path.join(self.pristine, "resources"))
        shutil.copy2(os.path.join(build_dir, "rainlap"), os.path.join(self.pristine, "rainlap"))

    def clone(self, relative, kind):
        case = tempfile.mkdtemp(dir=self.root)
        subprocess.run(["cp", "-al", os.path.join(self.pristine, "resources"), case], check=True)
        os.link(os.path.join(self.pristine, "rainlap"), os.path.join(case, "rainlap"))
        if relative is None:
            return case
        target = os.path.join(case, relative)
        with open(target, "rb") as f:
            original = f.read()
        # The clone shares the pristine file's inode: replace it, never write through it.
        os.remove(target)
        data = broken_bytes(original, kind, self.pristine)
        if data is not None:
            with open(target, "wb") as f:
                f.write(data)
        return case

    def read(self, relative):
        with open(os.path.join(self.pristine, relative), "rb") as f:
            return f.read()

    def close(self):
        shutil.rmtree(self.root, ignore_errors=True)


class Outcome:
    def __init__(self):
        self.exit_code = None
        self.messages = []      # "caption: text" lines the game wrote to standard error
        self.dialogs = []       # captions of the dialogs that were dismissed, in order
        self.drawing = False    # the window showed a moving picture that is not all black
        self.problem = None     # why the run could not be completed
        self.faults = []        # what the case's own check found while the game ran


def message_lines(stderr):
    return [line for line in stderr.splitlines() if line.split(": ", 1)[0] in CAPTIONS]


def dialogs_shown():
    return [(name, wid) for name, wid in windows().items() if name != MAIN_WINDOW and viewable(wid)]


def dismiss(window):
    """Return on the dialog until it is gone (X may give the next dialog the same id)."""
    for _ in range(10):
        time.sleep(0.15)  # until the dialog reads keys
        subprocess.run(["xdotool", "key", "--window", window, "Return"], capture_output=True)
        for _ in range(10):
            if not viewable(window):
                return True
            time.sleep(0.05)
    return False


def run(directory, env_extra=None, during=None, timeout=60):
    """Starts the game in `directory` and drives it to the end; records what
    the game does and never raises for it. `during`, when given, is called
    once the game draws, before Escape, and returns the faults it found."""
    outcome = Outcome()
    game = Game(directory, env_extra)
    shots = tempfile.mkdtemp(prefix="rainlap-shots-")
    try:
        deadline = time.time() + timeout
        main = None
        previous = None
        count = 0
        while time.time() < deadline and outcome.problem is None:
            if game.proc.poll() is not None:
                outcome.problem = "the game ended by itself"
                break
            dialogs = dialogs_shown()
            for name, wid in dialogs:
                outcome.dialogs.append(name)
                if not dismiss(wid):
                    outcome.problem = "dialog %r stays open after Return" % name
            if dialogs:
                previous = None
                continue
            main = main or windows().get(MAIN_WINDOW)
            if main is None:
                time.sleep(0.05)
                continue
            count += 1
            shot = screenshot(main, os.path.join(shots, "%d.png" % count))
            # Set-up runs before the first frame, so a moving picture means every message has come.
            if previous is not None and difference(previous, shot) > STILL and not dialogs_shown():
                outcome.drawing = mean_brightness(shot, "800x600+0+0") > 0.02
                if not outcome.drawing:
                    outcome.problem = "the picture is all black"
                break
            previous = shot
        if outcome.problem is None and not outcome.drawing:
            outcome.problem = "no moving picture within %ss" % timeout
        if outcome.drawing and during is not None:
            outcome.faults = during()
        if game.proc.poll() is None:
            key("Escape")
            try:
                outcome.exit_code = game.proc.wait(timeout=20)
            except subprocess.TimeoutExpired:
                outcome.problem = (outcome.problem or "") + "; Escape did not end the game"
        else:
            outcome.exit_code = game.proc.returncode
    finally:
        game.kill()
        shutil.rmtree(shots, ignore_errors=True)
    outcome.messages = message_lines(game.output()[1])
    return outcome


def check(outcome, expected):
    """Faults of one run, empty when all is well."""
    faults = list(outcome.faults)
    if outcome.problem:
        faults.append(outcome.problem)
    if outcome.exit_code is not None and outcome.exit_code < 0:
        faults.append("killed by signal %d" % -outcome.exit_code)
    elif outcome.exit_code != 0:
        faults.append("exit code %s" % outcome.exit_code)
    if not re.fullmatch(expected, "\n".join(outcome.messages)):
        faults.append("messages %r do not match %r" % (outcome.messages, expected))
    captions = [line.split(": ", 1)[0] for line in outcome.messages]
    if outcome.dialogs != captions:
        faults.append("dialogs %r, but standard error has %r" % (outcome.dialogs, captions))
    return faults


def main(build_dir, cases):
    """Runs every case (file, kind, expected messages[, extra environment[,
    check while running]]) on its own copy of the content and reports each;
    exit code 1 when any failed."""
    claim_cpu()
    failed = 0
    with private_display():
        content = Content(build_dir)
        try:
            table = cases(content) if callable(cases) else cases
            for case in table:
                relative, kind, expected = case[:3]
                env_extra = case[3] if len(case) > 3 else None
                during = case[4] if len(case) > 4 else None
                outcome = run(content.clone(relative, kind), env_extra, during)
                faults = check(outcome, expected)
                name = "%s %s" % (relative or "all content", kind)
                if faults:
                    failed += 1
                    print("FAIL: %s: %s" % (name, "; ".join(faults)))
                else:
                    print("ok: %s" % name)
                sys.stdout.flush()
        finally:
            content.close()
    print("%d passed, %d failed" % (len(table) - failed, failed))
    sys.exit(1 if failed else 0)
