"""The player's files and the command line on the real binary, with HOME and
the XDG folders in a temporary folder.

The command line: --help and --version answer on standard output with code 0,
an unknown option gets the usage on standard error and code 2, a --replay file
that is missing or not a replay one line naming it and code 2, and none of
them opens a window.
Volume: the effect on 1 is recorded (SDL's disk audio driver) at the default
volume; then settings.toml is written with a lower effects volume, and the
next start plays the same effect quieter. The file is read, not rewritten.
F12 saves the frame as shown in the pictures folder named in user-dirs.dirs,
prints the path on standard output, and the PNG is the window's picture with
its text."""
import array
import os
import re
import shutil
import subprocess
import sys
import tempfile
import wave

from broken_content import message_lines
from rainlap_e2e import (EFFECT, Game, MixedAudio, fail, home_env, key, private_display, quit_with_escape, read_text,
                         wait_for)

QUIET = 25  # percent of full volume
COINS_LINE, WHITE = "300x80+0+0", "rgb(255,255,255)"


def command_line(build_dir):
    def rainlap(*args):
        return subprocess.run(["./rainlap"] + list(args), cwd=build_dir, capture_output=True, text=True,
                              timeout=EFFECT, env=dict(os.environ, DISPLAY=""))

    shown = rainlap("--help")
    if shown.returncode != 0 or "--fullscreen" not in shown.stdout or "--quality" not in shown.stdout:
        fail("--help: code %d, %r" % (shown.returncode, shown.stdout))
    version = rainlap("--version")
    if version.returncode != 0 or not version.stdout.startswith("rainlap "):
        fail("--version: code %d, %r" % (version.returncode, version.stdout))
    refused = rainlap("--no-such-option")
    if refused.returncode != 2 or "--quality" not in refused.stderr or refused.stdout:
        fail("an unknown option: code %d, out %r, err %r" % (refused.returncode, refused.stdout, refused.stderr))
    folder = tempfile.mkdtemp(prefix="rainlap-replays-")
    try:
        garbage = os.path.join(folder, "garbage.replay")
        with open(garbage, "wb") as f:
            f.write(b"best_score = 18\n")
        for what, path in (("missing", os.path.join(folder, "none.replay")), ("garbage", garbage)):
            replay = rainlap("--replay", path)
            lines = replay.stderr.splitlines()
            if replay.returncode != 2 or len(lines) != 1 or path not in lines[0] or replay.stdout:
                fail("--replay of a %s file: code %d, out %r, err %r"
                     % (what, replay.returncode, replay.stdout, replay.stderr))
    finally:
        shutil.rmtree(folder, ignore_errors=True)


def loudness(audio, span):
    """The sum of absolute sample values over a span of the recorded output:
    the silence around the effect adds nothing, however long the span."""
    start = span[0] - span[0] % 2
    with open(audio.path, "rb") as f:
        f.seek(start)
        data = f.read(span[1] - start)
    samples = array.array("h", data[:len(data) - len(data) % 2])
    return sum(abs(s) for s in samples)


def effect_loudness(build_dir, home, seconds, extra=None):
    """Starts the game, plays the effect on 1, quits; how loud the effect was
    and the game's (stdout, stderr)."""
    audio = MixedAudio(tempfile.mkdtemp())
    game = Game(build_dir, dict(audio.env(), **home_env(home)))
    try:
        if not game.start_up():
            fail("; ".join(game.problems))
        span = audio.after_key(game, "1", seconds)
        level = loudness(audio, span)
        if extra:
            extra(game)
        quit_with_escape(game)
        return level, game.output()
    finally:
        game.kill()
        shutil.rmtree(os.path.dirname(audio.path), ignore_errors=True)


def screenshot_on_f12(game, pictures):
    """F12: a path on standard output within the pictures folder, a PNG there
    the window's size that looks like the window."""
    key("F12")

    def printed():
        lines = [line for line in game.output()[0].splitlines() if line.endswith(".png")]
        return lines[-1] if lines else None

    path = wait_for(printed, EFFECT, "the screenshot's path on standard output", 0.2, game)
    if os.path.dirname(path) != pictures or not os.path.isfile(path):
        fail("screenshot path %r, expected a file in %s" % (path, pictures))
    shape = subprocess.run(["identify", "-format", "%m %w %h", path], capture_output=True, text=True).stdout
    if shape.split() != ["PNG", "800", "600"]:
        fail("the screenshot is %r, expected an 800 x 600 PNG" % shape)
    # The frame with its text: the coin count reads from the file as from the
    # screen. (The car moves on between F12 and any screenshot of the window,
    # so the two pictures are not compared pixel by pixel.)
    text = read_text(path, COINS_LINE, WHITE, fuzz="10%")
    if not re.fullmatch(r"Coins: ?\d+", text):
        fail("the screenshot's coin count reads %r" % text)
    spread = float(subprocess.run(["convert", path, "-colorspace", "gray", "-format", "%[fx:standard_deviation]",
                                   "info:"], check=True, capture_output=True, text=True).stdout)
    if spread < 0.1:
        fail("the screenshot is nearly plain (grey spread %.3f), not the scene" % spread)


def main(build_dir):
    command_line(build_dir)
    with wave.open(os.path.join(build_dir, "resources", "Audio", "Boing.wav")) as w:
        seconds = w.getnframes() / w.getframerate()
    home = tempfile.mkdtemp(prefix="rainlap-home-")
    try:
        loud, _ = effect_loudness(build_dir, home, seconds)
        if loud <= 0:
            fail("the effect was silent at the default volume")

        settings = os.path.join(home, "config", "rainlap", "settings.toml")
        os.makedirs(os.path.dirname(settings))
        written = "music_volume = 80\neffects_volume = %d\n" % QUIET
        with open(settings, "w") as f:
            f.write(written)
        pictures = os.path.join(home, "Shots")
        with open(os.path.join(home, "config", "user-dirs.dirs"), "w") as f:
            f.write('XDG_PICTURES_DIR="$HOME/Shots"\n')

        quiet, (out, err) = effect_loudness(build_dir, home, seconds, lambda game: screenshot_on_f12(game, pictures))
        # The mixer scales each sample: a quarter of the volume is a quarter as loud, give or take rounding.
        if not 0 < quiet < loud * (QUIET + 10) / 100:
            fail("effects at %d %% gave %.1f, at full volume %.1f" % (QUIET, quiet, loud))
        with open(settings) as f:
            if f.read() != written:
                fail("the settings file changed without a change of settings")
        if message_lines(err) or "rainlap:" in err:
            fail("messages with good files: %r" % err)
        print("effect %d at full volume, %d at %d %%" % (loud, quiet, QUIET))
    finally:
        shutil.rmtree(home, ignore_errors=True)
    print("1 passed, 0 failed")


if __name__ == "__main__":
    with private_display():
        main(sys.argv[1])
