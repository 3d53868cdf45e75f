"""Helpers for end-to-end tests of the real binary under X: start it, follow
its windows, press keys, capture the screen, dismiss dialogs, read pixels and
on-screen text from screenshots (ImageMagick, tesseract).

Nothing here waits a fixed time for the game: windows are followed through the
X server's map events, the game's frames through Mesa's frame-time log (one
line per buffer swap), and everything else is waited for until it shows, with
deadlines generous enough for a machine busy with other work.

Every script runs on an X server of its own (private_display): windows of
other programs then neither steal the game's focus nor pass for its dialogs."""
import atexit
import contextlib
import ctypes
import os
import re
import select
import shutil
import signal
import struct
import subprocess
import sys
import tempfile
import time
import zlib

try:
    from Xlib import X, XK, Xatom, display as xdisplay, error as xerror
    from Xlib.protocol import event as xevent
except ImportError:  # pragma: no cover - reported, not hidden
    print("FAIL: python3-xlib is missing (scripts/install-deps.sh installs it)")
    sys.exit(1)

MAIN_WINDOW = "OpenGL Template"

# The variables the game chooses its language by, as gettext reads them.
LANGUAGE_VARIABLES = ("LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG")

# Deadlines: far beyond what any step takes on a busy machine, short enough
# that a game that hangs fails the test well within its ctest timeout.
START_UP = 120.0
EFFECT = 60.0


# Mesa's compiled shaders, kept for the script's later starts of the game: each
# start's own temporary home would otherwise hold an empty cache, and compiling
# every program anew took most of a start (seconds on llvmpipe). A player's
# starts find the cache filled too. Programs that fail are never cached, so a
# broken shader is compiled, and reported, every time.
_SHADER_CACHE = tempfile.mkdtemp(prefix="rainlap-shader-cache-")
atexit.register(shutil.rmtree, _SHADER_CACHE, True)


def _die_with_parent():
    # A test killed by its timeout must not leave the game or the X server behind.
    try:
        ctypes.CDLL("libc.so.6", use_errno=True).prctl(1, signal.SIGTERM)  # PR_SET_PDEATHSIG
    except OSError:
        pass


class Deadline:
    def __init__(self, seconds):
        self.end = time.monotonic() + seconds

    def left(self):
        return max(0.0, self.end - time.monotonic())

    def passed(self):
        return time.monotonic() >= self.end


class WaitFailed(AssertionError):
    pass


def wait_for(check, timeout=EFFECT, what="the effect", interval=0.1, game=None):
    """Calls check() until it returns something true and returns that; raises
    WaitFailed when the deadline passes (or the game ends) first."""
    deadline = Deadline(timeout)
    while True:
        value = check()
        if value:
            return value
        if game is not None and game.proc.poll() is not None:
            raise WaitFailed("the game exited (%s) while waiting for %s" % (game.proc.returncode, what))
        if deadline.passed():
            raise WaitFailed("%s did not show within %.0f s" % (what, timeout))
        time.sleep(interval)


class Windows:
    """The top-level windows of the display, followed through map and unmap
    events: every map is one window shown, whatever id it has (a dialog of a
    new process often gets the id of the one just closed)."""

    def __init__(self):
        self.display = xdisplay.Display()
        self.root = self.display.screen().root
        self.root.change_attributes(event_mask=X.SubstructureNotifyMask)
        self.display.sync()
        self._utf8 = self.display.intern_atom("UTF8_STRING")
        self._net_name = self.display.intern_atom("_NET_WM_NAME")

    def close(self):
        self.display.close()

    def name(self, window):
        """The window's title, or None when it is gone."""
        try:
            for atom, kind in ((self._net_name, self._utf8), (Xatom.WM_NAME, X.AnyPropertyType)):
                prop = window.get_full_property(atom, kind)
                if prop is not None and prop.value:
                    value = prop.value
                    return value.decode("utf-8", "replace") if isinstance(value, bytes) else str(value)
            return ""
        except xerror.XError:
            return None

    def next_event(self, timeout):
        """The next map, unmap or destroy of a top-level window as (kind,
        window), or None when there is none within `timeout` seconds."""
        deadline = Deadline(timeout)
        while True:
            while self.display.pending_events():
                e = self.display.next_event()
                if e.type == X.MapNotify:
                    return "map", e.window
                if e.type in (X.UnmapNotify, X.DestroyNotify):
                    return "unmap", e.window
            left = deadline.left()
            if left <= 0:
                return None
            select.select([self.display.fileno()], [], [], min(left, 0.1))

    def send_key(self, window, keysym_name):
        """A key press and release sent to one window, focus or not."""
        code = self.display.keysym_to_keycode(XK.string_to_keysym(keysym_name))
        for kind, mask in ((xevent.KeyPress, X.KeyPressMask), (xevent.KeyRelease, X.KeyReleaseMask)):
            e = kind(time=X.CurrentTime, root=self.root, window=window, same_screen=1, child=X.NONE,
                     root_x=0, root_y=0, event_x=0, event_y=0, state=0, detail=code)
            window.send_event(e, event_mask=mask)
        self.display.flush()


class Game:
    """The game started from `build_dir` (its working directory, with the
    binary and resources/ in it). Mesa writes every frame's duration to a log
    (invisibly): its first line says set-up is over and the first frame is on
    screen, and its length counts the frames drawn since. `args` go on the
    game's command line."""

    def __init__(self, build_dir, env_extra=None, args=()):
        self.build_dir = build_dir
        self.windows = Windows()  # before the game starts: no map goes unseen
        self.window = None        # the game's own window, as an id string for the tools
        self.dialogs = []         # captions of the dialogs dismissed, in order
        self.problems = []
        # English, whatever language whoever runs the tests reads, unless the
        # script names one: the screen is read as the game's own words.
        env = {name: value for name, value in os.environ.items() if name not in LANGUAGE_VARIABLES}
        env.setdefault("SDL_AUDIODRIVER", "dummy")
        env.setdefault("MESA_SHADER_CACHE_DIR", _SHADER_CACHE)
        self.frame_dir = tempfile.mkdtemp(prefix="rainlap-frames-")
        # The player's settings and records of a folder of its own, unless the
        # script names one: a test never reads or writes those of whoever runs it.
        self.home = tempfile.mkdtemp(prefix="rainlap-home-")
        env.update(home_env(self.home))
        env.update({"GALLIUM_HUD": "frametime", "GALLIUM_HUD_VISIBLE": "false",
                    "GALLIUM_HUD_PERIOD": "0", "GALLIUM_HUD_DUMP_DIR": self.frame_dir})
        env.update(env_extra or {})
        self.stdout = tempfile.TemporaryFile()
        self.stderr = tempfile.TemporaryFile()
        self.proc = subprocess.Popen(["./rainlap"] + list(args), cwd=build_dir, env=env,
                                     stdout=self.stdout, stderr=self.stderr,
                                     preexec_fn=_die_with_parent)

    def handle_windows(self, timeout):
        """Follows window events for up to `timeout` seconds: notes the game's
        window, and answers every other window shown (a dialog) with Return,
        then waits for that dialog to go. False when a dialog stays."""
        deadline = Deadline(timeout)
        while True:
            got = self.windows.next_event(min(deadline.left(), 0.1))
            if got is None:
                return True
            kind, window = got
            if kind != "map":
                continue
            name = self.windows.name(window)
            if name == MAIN_WINDOW and self.window is None:
                self.window = hex(window.id)
                continue
            if name is None:
                continue  # gone before it could be read: nothing was shown long enough to answer
            self.dialogs.append(name)
            self.windows.send_key(window, "Return")
            if not self._wait_unmap(window):
                self.problems.append("dialog %r stays open after Return" % name)
                return False

    def _wait_unmap(self, window):
        deadline = Deadline(EFFECT)
        while not deadline.passed():
            got = self.windows.next_event(deadline.left())
            if got and got[0] == "unmap" and got[1].id == window.id:
                return True
        return False

    def start_up(self, timeout=START_UP):
        """Dismisses the set-up's dialogs as they come until the first frame is
        on screen. False (with the reason in `problems`) when it never comes."""
        deadline = Deadline(timeout)
        while self.frame_count() == 0:
            if self.proc.poll() is not None:
                self.problems.append("the game exited (%s) before its first frame" % self.proc.returncode)
                return False
            if deadline.passed():
                self.problems.append("no frame within %.0f s" % timeout)
                return False
            if not self.handle_windows(0.1):
                return False
        # Every dialog of the set-up has been answered by now; the window's map,
        # which came before the frame, may still wait to be read.
        self.handle_windows(0.0)
        if self.window is None:
            self.problems.append("frames, but no window named %r was shown" % MAIN_WINDOW)
            return False
        return True

    def answer_dialogs_until_exit(self, timeout=START_UP):
        """For a game that ends by itself: answers every dialog it shows until
        it has ended, and returns its exit code."""
        deadline = Deadline(timeout)
        while self.proc.poll() is None and not deadline.passed():
            if not self.handle_windows(0.1):
                fail("; ".join(self.problems))
        return self.wait_exit(10)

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
        """Milliseconds between buffer swaps so far, as Mesa saw them."""
        times = []
        for name in os.listdir(self.frame_dir):
            with open(os.path.join(self.frame_dir, name)) as f:
                for line in f:
                    try:
                        times.append(float(line))
                    except ValueError:
                        pass
        return times

    def frame_count(self):
        return len(self.frame_times())

    def wait_frames(self, count, timeout=EFFECT):
        """Waits until `count` more frames have been drawn: the game has then
        taken every key and window event sent before the call."""
        target = self.frame_count() + count
        wait_for(lambda: self.frame_count() >= target, timeout, "%d more frames" % count, 0.05, self)

    @contextlib.contextmanager
    def held(self):
        """The game stopped (SIGSTOP) for the block, and let go after it: a
        picture already taken is read without the game drawing frames that no
        one looks at meanwhile, on cores the tests beside it are waiting for."""
        if self.proc.poll() is not None:
            yield
            return
        self.proc.send_signal(signal.SIGSTOP)
        try:
            yield
        finally:
            self.proc.send_signal(signal.SIGCONT)

    def kill(self):
        if self.proc.poll() is None:
            self.proc.kill()
            self.proc.wait()
        self.windows.close()
        shutil.rmtree(self.frame_dir, ignore_errors=True)
        shutil.rmtree(self.home, ignore_errors=True)


@contextlib.contextmanager
def private_display(screen="1024x768x24", options=()):
    """An Xvfb of our own, its screen `screen` and further server `options`, for
    the duration of the block (DISPLAY points at it); the current display when
    Xvfb is not installed."""
    if not shutil.which("Xvfb"):
        yield os.environ.get("DISPLAY")
        return
    read_end, write_end = os.pipe()
    # -noreset: between two starts of the game nobody may be connected, and a server
    # restarting then would refuse the next start's connection.
    server = subprocess.Popen(["Xvfb", "-displayfd", str(write_end), "-screen", "0", screen,
                               "-nolisten", "tcp", "-noreset", *options], pass_fds=[write_end], stdout=subprocess.DEVNULL,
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
        grabber = _grabbers.pop(os.environ["DISPLAY"], None)
        if grabber is not None:
            grabber.close()
        if previous is None:
            os.environ.pop("DISPLAY", None)
        else:
            os.environ["DISPLAY"] = previous
        server.terminate()
        server.wait()


def key(name):
    """A press and release through the real keyboard path (XTEST) to the focused window."""
    subprocess.run(["xdotool", "key", name], check=True)


def key_down(name):
    subprocess.run(["xdotool", "keydown", name], check=True)


def key_up(name):
    subprocess.run(["xdotool", "keyup", name], check=True)


def press_until(game, name, check, what, timeout=EFFECT):
    """Holds a key down until check() says its effect shows, lets it go, and
    waits until the game has seen it up (a key it latches counts again only
    then); returns what check() returned. The game reads key state once a
    frame, so a slow frame needs the key down for longer: nothing here
    assumes how long."""
    key_down(name)
    try:
        return wait_for(check, timeout, what, 0.05, game)
    finally:
        key_up(name)
        game.wait_frames(2)


class MixedAudio:
    """The game's mixed sound as SDL's disk audio driver writes it to a file:
    16-bit stereo at 44.1 kHz, sample by sample, at many times real speed. A
    span of the file is a span of the game's own sound time, whatever the load."""

    BYTES_PER_SECOND = 44100 * 2 * 2
    # Between the frame that takes a key and the mixer's first buffer that can
    # hold the sound it starts: a few 1024-sample buffers, with room to spare.
    LAG = BYTES_PER_SECOND // 4

    def __init__(self, directory):
        self.path = os.path.join(directory, "mixed.raw")

    def env(self):
        return {"SDL_AUDIODRIVER": "disk", "SDL_DISKAUDIOFILE": self.path, "SDL_DISKAUDIODELAY": "5"}

    def size(self):
        return os.path.getsize(self.path) if os.path.exists(self.path) else 0

    def loud_bytes(self, start, end):
        with open(self.path, "rb") as f:
            f.seek(start)
            data = f.read(end - start)
        return len(data) - data.count(0)

    def wait_until(self, size, game):
        wait_for(lambda: self.size() >= size, EFFECT, "the mixed sound up to byte %d" % size, 0.05, game)

    def after_key(self, game, name, seconds):
        """Presses `name` and returns the span (start, end) of the output that
        holds all a sound of up to `seconds` that the key starts."""
        start = self.size()
        key(name)
        game.wait_frames(3)
        end = self.size() + self.LAG + int(seconds * self.BYTES_PER_SECOND)
        self.wait_until(end, game)
        return start, end


def quit_with_escape(game, timeout=EFFECT):
    """Escape through the real keyboard path must end the game with code 0."""
    key("Escape")
    code = game.wait_exit(timeout)
    if code != 0:
        fail("exit code %s after Escape, expected 0" % code)


def focus(window):
    subprocess.run(["xdotool", "windowfocus", "--sync", window], check=True)


_grabbers = {}


def screenshot(window, path):
    """The window's picture as a PNG file at `path` (returned). Read straight
    from the X server: ImageMagick's import took half a second a picture,
    which the lap scripts pay hundreds of times."""
    name = os.environ.get("DISPLAY")
    if name not in _grabbers:
        _grabbers[name] = xdisplay.Display(name)
    connection = _grabbers[name]
    drawable = connection.create_resource_object("window", int(window, 16))
    geometry = drawable.get_geometry()
    width, height = geometry.width, geometry.height
    image = drawable.get_image(0, 0, width, height, X.ZPixmap, 0xFFFFFFFF)
    data = image.data if isinstance(image.data, bytes) else bytes(image.data)
    # Depth 24 in 32-bit pixels, least significant byte first: blue, green, red, pad.
    if image.depth != 24 or len(data) != width * height * 4 or connection.display.info.image_byte_order != X.LSBFirst:
        subprocess.run(["import", "-window", window, path], check=True, capture_output=True)
        return path
    rgb = bytearray(width * height * 3)
    rgb[0::3], rgb[1::3], rgb[2::3] = data[2::4], data[1::4], data[0::4]
    row = width * 3
    raw = b"".join(b"\x00" + rgb[y * row:(y + 1) * row] for y in range(height))

    def chunk(tag, body):
        return struct.pack(">I", len(body)) + tag + body + struct.pack(">I", zlib.crc32(tag + body) & 0xFFFFFFFF)

    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0))
                + chunk(b"IDAT", zlib.compress(raw, 1)) + chunk(b"IEND", b""))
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


def horizon(path):
    """How far down the 800 x 600 picture, in pixels, the first 10-pixel row
    that is less than half dusk sky (bluer than it is green) lies: where the
    ground begins, seen across the whole width."""
    for i, row in enumerate(pixels(path, "800x600+0+0", 50, 60)):
        if sum(1 for r, g, b in row if b > g + 10) < len(row) / 2:
            return 10 * i
    return 600


def read_text(path, geometry, colour, fuzz="15%", language="eng"):
    """On-screen text of one colour: the pixels near the text's fill colour are
    kept, black on white, and handed to tesseract as one line, read with its
    model of `language` (eng, deu, rus: tesseract-ocr-LANG)."""
    mask = path + ".text.png"
    subprocess.run(["convert", path, "-crop", geometry, "+repage", "-alpha", "set", "-fuzz", fuzz,
                    "-transparent", colour, "-alpha", "extract", "-resize", "50%", mask],
                   check=True, capture_output=True)
    out = subprocess.run(["tesseract", mask, "-", "--psm", "7", "-l", language],
                         capture_output=True, text=True).stdout
    # Stray marks at the ends of the line are the outline's, not the text's.
    return " ".join(out.replace("\u2019", "'").replace("\u2018", "'").split()).strip(" .,:;|_-")


def reads_as(text, expected):
    """Whether OCR's reading of a line is `expected`, case and spaces aside:
    tesseract takes this face's capitals for small letters at times ("ReStart"),
    and a frozen picture would repeat the misreading on every screenshot."""
    return "".join(text.split()).lower() == "".join(expected.split()).lower()


def read_outlined_text(path, geometry):
    """On-screen text read by its dark outline where its fill cannot be told
    from what is behind it (white letters on a white clear colour): the green
    channel keeps the outline dark and both the fill and a light ground light."""
    grey = path + ".outline.png"
    subprocess.run(["convert", path, "-crop", geometry, "+repage", "-channel", "G", "-separate",
                    "-resize", "50%", grey], check=True, capture_output=True)
    out = subprocess.run(["tesseract", grey, "-", "--psm", "7"], capture_output=True, text=True).stdout
    return " ".join(out.split()).strip(" .,:;|_-")


def home_env(home):
    """HOME and the XDG folders under `home`: settings in home/config, records in home/data."""
    return {"HOME": home, "XDG_CONFIG_HOME": os.path.join(home, "config"),
            "XDG_DATA_HOME": os.path.join(home, "data")}


COINS_LINE = "300x80+0+0"
# The coin line's word in the game's languages the tests read, by tesseract's model.
COINS_WORD = {"eng": "Coins", "deu": "Münzen", "rus": "Монеты"}


def coins_in(path, language="eng"):
    """The count at the top left as a number, or the text read when it is none.
    A tighter match than other text: near the sun the sky behind the count is
    a pale pink that a looser one takes for white."""
    text = read_text(path, COINS_LINE, "rgb(255,255,255)", fuzz="10%", language=language)
    m = re.fullmatch(COINS_WORD[language] + r": ?(\d+)", text)
    return int(m.group(1)) if m else text


def fail(message):
    print("FAIL:", message)
    sys.exit(1)
