"""Runs the game on a copy of its content with one file broken: missing, empty,
cut in half, or holding the wrong kind of data under the right name. Each run
answers every dialog as it comes, waits for the first frame, checks that the
frame is drawn to its end (the coin count, drawn last, reads "Coins: N" where
the font and the text's shaders are intact), quits with Escape, and is held
against the message lines expected for the case: the same lines on standard
error as captions of dialogs, in the same order, no crash, exit code 0.

Expected messages are one regular expression over the message lines joined by
line breaks. The content is generated and cut at a fixed place, so each case
has one outcome, even where a loader's verdict depends on where the cut falls
(a shader that still compiles but lacks main, an OBJ that ends cleanly
between lines): the expression admits that outcome alone."""
import os
import re
import shutil
import subprocess
import sys
import tempfile

from rainlap_e2e import (EFFECT, Game, WaitFailed, key, mean_brightness, private_display, read_outlined_text,
                         read_text, screenshot, wait_for)

KINDS = ("missing", "empty", "truncated", "png", "text")

# Raw bytes of a picture, for files that should hold something else, and text
# that no loader accepts as a picture, model, font or sound.
PNG_BYTES_FROM = "resources/textures/floaty.png"
TEXT = b"This is not what the name says it is.\nJust two lines of text.\n"

# What the coin count needs besides the game itself: the font and the HUD's program.
FONT = "resources/Fonts/BigSpace.ttf"
HUD_FILES = (FONT, "resources/shaders/textOutlineShader.vert", "resources/shaders/textOutlineShader.frag")
COINS_LINE = "300x80+0+0"
WHITE = "rgb(255,255,255)"
WHOLE = "800x600+0+0"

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


class Case:
    """One run: `relative` broken as `kind` (None: all content in place), the
    message lines expected, extra environment, and a check made while the game
    runs (called with the game, returns the faults it found). The coin count
    must show unless the broken file is one it needs."""

    def __init__(self, relative, kind, expected, env=None, during=None):
        self.relative, self.kind, self.expected = relative, kind, expected
        self.env, self.during = env, during
        self.hud = relative not in HUD_FILES

    def name(self):
        return "%s %s" % (self.relative or "all content", self.kind)


class Outcome:
    def __init__(self):
        self.exit_code = None
        self.messages = []      # "caption: text" lines the game wrote to standard error
        self.dialogs = []       # captions of the dialogs that were answered, in order
        self.problem = None     # why the run could not be completed
        self.faults = []        # what the case's own check found while the game ran


def message_lines(stderr):
    return [line for line in stderr.splitlines() if line.split(": ", 1)[0] in CAPTIONS]


# Any count: the first frames compile the game's programs and the race counts
# their time, so on a busy machine the car may have taken a coin or several
# before the first picture that can be read.
DRAWN_COUNT = re.compile(r"Coins: \d+")


def coin_count(shot):
    text = read_text(shot, COINS_LINE, WHITE)
    if not DRAWN_COUNT.fullmatch(text):
        # Without the sky the clear colour behind the count is as white as its
        # letters; their outline still reads, where 0 and O look alike.
        text = re.sub(r"O$", "0", read_outlined_text(shot, COINS_LINE))
    return text


def frame_drawn(game, shots, hud):
    """None when the game's picture is not black and, with `hud`, the coin
    count reads "Coins: N"; otherwise what the last screenshot showed."""
    seen = {"shots": 0}

    def drawn():
        seen["shots"] += 1
        shot = screenshot(game.window, os.path.join(shots, "%d.png" % seen["shots"]))
        with game.held():
            seen["brightness"] = mean_brightness(shot, WHOLE)
            seen["text"] = coin_count(shot) if hud else None
        return seen["brightness"] > 0.02 and (not hud or DRAWN_COUNT.fullmatch(seen["text"]) is not None)

    try:
        wait_for(drawn, EFFECT, "the frame", 0.2, game)
    except WaitFailed:
        return ("the frame is not drawn to its end: brightness %.3f, coin count %r"
                % (seen.get("brightness", 0.0), seen.get("text")))
    return None


def run(directory, case):
    """Starts the game in `directory` and drives it to the end; records what
    the game does and never raises for it."""
    outcome = Outcome()
    game = Game(directory, case.env)
    shots = tempfile.mkdtemp(prefix="rainlap-shots-")
    try:
        if game.start_up():
            outcome.problem = frame_drawn(game, shots, case.hud)
            if outcome.problem is None and case.during is not None:
                outcome.faults = case.during(game)
            # A dialog after the first frame is answered and counted too.
            game.handle_windows(0.0)
        if game.problems:
            outcome.problem = "; ".join(filter(None, [outcome.problem] + game.problems))
        if game.proc.poll() is None:
            key("Escape")
            try:
                outcome.exit_code = game.proc.wait(timeout=EFFECT)
            except subprocess.TimeoutExpired:
                outcome.problem = (outcome.problem or "") + "; Escape did not end the game"
        else:
            outcome.exit_code = game.proc.returncode
    finally:
        outcome.dialogs = list(game.dialogs)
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
    """Runs every case (a list of Case, or a function of the content that
    makes one) on its own copy of the content and reports each; exit code 1
    when any failed."""
    failed = 0
    with private_display():
        content = Content(build_dir)
        try:
            table = cases(content) if callable(cases) else cases
            for case in table:
                outcome = run(content.clone(case.relative, case.kind), case)
                faults = check(outcome, case.expected)
                if faults:
                    failed += 1
                    print("FAIL: %s: %s" % (case.name(), "; ".join(faults)))
                else:
                    print("ok: %s" % case.name())
                sys.stdout.flush()
        finally:
            content.close()
    print("%d passed, %d failed" % (len(table) - failed, failed))
    sys.exit(1 if failed else 0)
