"""Helpers for end-to-end tests of the real binary under X: start it, find its
windows, press keys with xdotool, capture the screen, dismiss dialogs, read
pixels and on-screen text from screenshots (ImageMagick, tesseract).

Tests that watch the game over minutes call private_display() and
claim_cpu() first: the game then has an X server of its own, so windows of
other programs on the shared display neither steal its focus nor pass for its
dialogs, and it keeps its frame time on a machine busy with builds."""
import contextlib
import ctypes
import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time

MAIN_WINDOW = "OpenGL Template"


def _die_with_parent():
    # A test killed by its timeout must not leave the game or the X server behind.
    try:
        ctypes.CDLL("libc.so.6", use_errno=True).prctl(1, signal.SIGTERM)  # PR_SET_PDEATHSIG
    except OSError:
        pass


class Game:
    """The game started from `build_dir` (its working directory, with the
    binary and resources/ in it). With frame_log, Mesa records every frame's
    duration (invisibly) so that a failure can tell whether the machine was
    too slow for what it checked."""

    def __init__(self, build_dir, env_extra=None, frame_log=False):
        self.build_dir = build_dir
        env = dict(os.environ)
        env.setdefault("SDL_AUDIODRIVER", "dummy")
        self.frame_dir = None
        if frame_log:
            self.frame_dir = tempfile.mkdtemp(prefix="rainlap-frames-")
            env.update({"GALLIUM_HUD": "frametime", "GALLIUM_HUD_VISIBLE": "false",
                        "GALLIUM_HUD_PERIOD": "0", "GALLIUM_HUD_DUMP_DIR": self.frame_dir})
        env.update(env_extra or {})
        self.stdout = tempfile.TemporaryFile()
        self.stderr = tempfile.TemporaryFile()
        self.proc = subprocess.Popen(["./rainlap"], cwd=build_dir, env=env,
                                     stdout=self.stdout, stderr=self.stderr,
                                     preexec_fn=_die_with_parent)

    def wait_exit(self, timeout):
        try:
            return self.proc.wait(timeout=timeout)
        except subprocess.TimeoutExpired:
            self.proc.kill()
            self.proc.wait()
            raise AssertionError("the game did not exit within %ss" % timeout)

    def output(self):
        self.stdout.seek(0)
        self.stderr.seek(0)
        return self.stdout.read().decode(errors="replace"), self.stderr.read().decode(errors="replace")

    def frame_times(self):
        """Milliseconds between buffer swaps so far, as Mesa saw them; empty
        without frame_log or on a driver that does not record them."""
        if not self.frame_dir:
            return []
        times = []
        for name in os.listdir(self.frame_dir):
            with open(os.path.join(self.frame_dir, name)) as f:
                for line in f:
                    try:
                        times.append(float(line))
                    except ValueError:
                        pass
        return times

    def kill(self):
        if self.proc.poll() is None:
            self.proc.kill()
            self.proc.wait()
        if self.frame_dir:
            shutil.rmtree(self.frame_dir, ignore_errors=True)


@contextlib.contextmanager
def private_display():
    """An Xvfb of our own for the duration of the block (DISPLAY points at it);
    the current display when Xvfb is not installed."""
    if not shutil.which("Xvfb"):
        yield os.environ.get("DISPLAY")
        return
    read_end, write_end = os.pipe()
    # -noreset: between two starts of the game nobody may be connected, and a server
    # restarting then would refuse the next start's connection.
    server = subprocess.Popen(["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1024x768x24",
                               "-nolisten", "tcp", "-noreset"], pass_fds=[write_end], stdout=subprocess.DEVNULL,
                              stderr=subprocess.DEVNULL, preexec_fn=_die_with_parent)
    os.close(write_end)
    number = b""
    with os.fdopen(read_end, "rb") as pipe:
        while not number.endswith(b"\n"):
            chunk = pipe.read(1)
            if not chunk:
                break
            number += chunk
    if not number.strip():
        server.kill()
        server.wait()
        raise AssertionError("Xvfb did not start")
    previous = os.environ.get("DISPLAY")
    os.environ["DISPLAY"] = ":" + number.decode().strip()
    try:
        yield os.environ["DISPLAY"]
    finally:
        if previous is None:
            os.environ.pop("DISPLAY", None)
        else:
            os.environ["DISPLAY"] = previous
        server.terminate()
        server.wait()


def claim_cpu():
    """Best effort: this test, its X server and the game form one scheduling
    group that outweighs other sessions (builds), since the game's pick-up
    test only sees every coin while frames stay short. Needs the right to
    raise priority; without it nothing changes."""
    try:
        os.setsid()
    except OSError:
        pass
    try:
        with open("/proc/self/autogroup", "w") as f:
            f.write("-10")
    except OSError:
        pass


def windows():
    """Top-level windows as {name: id}."""
    out = subprocess.run(["xwininfo", "-root", "-tree"], capture_output=True, text=True).stdout
    found = {}
    for m in re.finditer(r'^\s+(0x[0-9a-f]+) "([^"]*)"', out, re.M):
        found.setdefault(m.group(2), m.group(1))
    return found


def viewable(window):
    out = subprocess.run(["xwininfo", "-id", window], capture_output=True, text=True).stdout
    return "IsViewable" in out


def wait_window(name, timeout=30, game=None):
    end = time.time() + timeout
    while time.time() < end:
        if game is not None and game.proc.poll() is not None:
            raise AssertionError("the game exited (%s) before window %r appeared" % (game.proc.returncode, name))
        w = windows()
        for title, wid in w.items():
            if name in title:
                return wid
        time.sleep(0.2)
    raise AssertionError("window %r did not appear; windows: %s" % (name, list(windows())))


def key(name, window=None):
    cmd = ["xdotool", "key"]
    if window:
        cmd += ["--window", window]
    subprocess.run(cmd + [name], check=True)


def hold(name, seconds=0.3):
    """Keeps a key down across several frames: the game polls key state once a frame."""
    subprocess.run(["xdotool", "keydown", name], check=True)
    time.sleep(seconds)
    subprocess.run(["xdotool", "keyup", name], check=True)


def focus(window):
    subprocess.run(["xdotool", "windowfocus", "--sync", window], check=True)


def screenshot(window, path):
    subprocess.run(["import", "-window", window, path], check=True, capture_output=True)
    return path


def _magick_number(args):
    out = subprocess.run(["convert"] + args, check=True, capture_output=True, text=True).stdout
    return float(out.strip())


def mean_brightness(path, geometry):
    """Mean grey level, 0 to 1, of a region "WxH+X+Y" of a screenshot."""
    return _magick_number([path, "-crop", geometry, "+repage", "-colorspace", "gray",
                           "-format", "%[fx:mean]", "info:"])


def colour_fraction(path, geometry, colour, fuzz="15%"):
    """Share of the region's pixels within `fuzz` of `colour` ("rgb(r,g,b)")."""
    return _magick_number([path, "-crop", geometry, "+repage", "-alpha", "set", "-fuzz", fuzz,
                           "-transparent", colour, "-alpha", "extract", "-format", "%[fx:1-mean]", "info:"])


def difference(path_a, path_b, coarse=False):
    """Mean absolute difference of two screenshots, 0 (same) to 1. Coarse
    compares 32 x 24 thumbnails: the layout of the picture, not its details."""
    if coarse:
        thumbs = []
        for path in (path_a, path_b):
            thumbs.append(path + ".coarse.png")
            subprocess.run(["convert", path, "-resize", "32x24!", thumbs[-1]], check=True, capture_output=True)
        path_a, path_b = thumbs
    run = subprocess.run(["compare", "-metric", "MAE", path_a, path_b, "null:"], capture_output=True, text=True)
    m = re.search(r"\(([0-9.e+-]+)\)", run.stderr)
    if not m:
        raise AssertionError("compare gave no figure: %r" % run.stderr)
    return float(m.group(1))


def pixels(path, geometry, width, height):
    """A region "WxH+X+Y" of a screenshot scaled to width x height, as rows of
    (r, g, b), 0 to 255, top row first."""
    out = subprocess.run(["convert", path, "-crop", geometry, "+repage", "-resize", "%dx%d!" % (width, height),
                          "-depth", "8", "txt:-"], check=True, capture_output=True, text=True).stdout
    grid = [[(0, 0, 0)] * width for _ in range(height)]
    for m in re.finditer(r"^(\d+),(\d+): \(\s*(\d+),\s*(\d+),\s*(\d+)", out, re.M):
        x, y, r, g, b = (int(v) for v in m.groups())
        grid[y][x] = (r, g, b)
    return grid


def read_text(path, geometry, colour, fuzz="15%"):
    """On-screen text of one colour: the pixels near the text's fill colour are
    kept, black on white, and handed to tesseract as one line."""
    mask = path + ".text.png"
    subprocess.run(["convert", path, "-crop", geometry, "+repage", "-alpha", "set", "-fuzz", fuzz,
                    "-transparent", colour, "-alpha", "extract", "-resize", "50%", mask],
                   check=True, capture_output=True)
    out = subprocess.run(["tesseract", mask, "-", "--psm", "7"], capture_output=True, text=True).stdout
    # Stray marks at the ends of the line are the outline's, not the text's.
    return " ".join(out.replace("\u2019", "'").replace("\u2018", "'").split()).strip(" .,:;|_-")


def fail(message):
    print("FAIL:", message)
    sys.exit(1)
