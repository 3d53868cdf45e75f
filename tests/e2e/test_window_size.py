"""Any window size on the real game: a window resized to a wider, a taller and
a larger shape shows the 800 x 600 picture scaled to fit with black bars, and
back at 800 x 600 the picture fills the window again. Then, with a window
manager running (on X only a window manager carries out a full-screen
request), F11 and Alt+Enter each switch to full screen, where the picture is
scaled to the screen and the free view still turns with the mouse, and back.
Runs on an X server of its own, wider than the picture's shape."""
import contextlib
import os
import subprocess
import sys
import tempfile
import time

from rainlap_e2e import (Game, difference, fail, focus, key, mean_brightness, press_until, private_display,
                         quit_with_escape, screenshot)

SCREEN = (1280, 720)


def size(window):
    out = subprocess.run(["xdotool", "getwindowgeometry", window], capture_output=True, text=True).stdout
    for line in out.splitlines():
        if "Geometry:" in line:
            w, h = line.split()[-1].split("x")
            return int(w), int(h)
    return None


def wait_for(what, check, timeout=60):
    """Polls `check` (a function returning (ok, detail)) until it holds; frames
    come as fast as the machine allows, so only the deadline is generous."""
    end = time.time() + timeout
    detail = None
    while time.time() < end:
        ok, detail = check()
        if ok:
            return detail
        time.sleep(0.3)
    fail("%s: %s" % (what, detail))


def shows_with_bars(window, shot, box, width, height):
    """The picture fills `box` (x, y, w, h) of a width x height window and
    everything outside it is black."""
    x, y, w, h = box
    screenshot(window, shot)
    bars = []
    if x > 0:
        bars += ["%dx%d+0+0" % (x, height), "%dx%d+%d+0" % (width - x - w, height, x + w)]
    if y > 0:
        bars += ["%dx%d+0+0" % (width, y), "%dx%d+0+%d" % (width, height - y - h, y + h)]
    bar_light = max([mean_brightness(shot, g) for g in bars] or [0.0])
    # The picture's own edges: its left, right, top and bottom strips are lit.
    strips = ["8x%d+%d+%d" % (h, x, y), "8x%d+%d+%d" % (h, x + w - 8, y),
              "%dx8+%d+%d" % (w, x, y), "%dx8+%d+%d" % (w, x, y + h - 8)]
    picture_light = min(mean_brightness(shot, g) for g in strips)
    ok = bar_light < 0.01 and picture_light > 0.05
    return ok, "bars %.3f (want black), picture edges %.3f (want lit)" % (bar_light, picture_light)


@contextlib.contextmanager
def window_manager(window):
    """Openbox on the test display, started after the game's window is shown
    (the harness follows top-level windows, which a window manager wraps),
    and ready once it manages that window: it then sets the window's WM_STATE."""
    wm = subprocess.Popen(["openbox", "--sm-disable"], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        def managed():
            out = subprocess.run(["xprop", "-id", window, "WM_STATE"], capture_output=True, text=True).stdout
            return "window state" in out, out.strip()
        wait_for("the window manager managing the game's window", managed)
        yield
    finally:
        wm.terminate()
        wm.wait()


def full_screen(game, shots):
    window = game.window
    width, height = SCREEN
    full_box = (160, 0, 960, 720)
    with window_manager(window):
        for toggle in ["F11", "alt+Return"]:
            focus(window)
            key(toggle)
            wait_for("full screen after %s" % toggle, lambda: (size(window) == SCREEN, size(window)))
            wait_for("the picture scaled to the screen after %s" % toggle, lambda: shows_with_bars(
                window, os.path.join(shots, "full-%s.png" % toggle), full_box, width, height))
            if toggle == "F11":
                free_view_turns(game, shots)
            key(toggle)
            wait_for("the window again after %s" % toggle, lambda: (size(window) == (800, 600), size(window)))
            wait_for("the window's own picture after %s" % toggle, lambda: shows_with_bars(
                window, os.path.join(shots, "back-%s.png" % toggle), (0, 0, 800, 600), 800, 600))


def free_view_turns(game, shots):
    """Four presses of V bring the free view; a relative mouse move turns it."""
    taken = [0]

    def shot():
        taken[0] += 1
        return screenshot(game.window, os.path.join(shots, "free-%03d.png" % taken[0]))

    def changed_from(before):
        def check():
            now = shot()
            return now if difference(before, now) >= 0.02 else None
        return check

    current = shot()
    for i in range(4):
        current = press_until(game, "v", changed_from(current), "view %d" % (i + 1))
    last = [current]

    def standing():
        before, last[0] = last[0], shot()
        return difference(before, last[0]) < 0.02, "the picture still changes"

    wait_for("the free view standing still", standing)
    still = last[0]
    # Relative, as a mouse moves: the game reads raw pointer motion.
    subprocess.run(["xdotool", "mousemove_relative", "--", "80", "0"], check=True)
    wait_for("the mouse turning the free view in full screen",
             lambda: (difference(still, shot()) >= 0.02, "the picture stays"))


def main(build_dir):
    shots = tempfile.mkdtemp(prefix="rainlap-window-size-")
    game = Game(build_dir)
    try:
        if not game.start_up():
            fail("the game did not start: %s" % "; ".join(game.problems))
        window = game.window
        wait_for("the 800 x 600 window", lambda: (size(window) == (800, 600), size(window)))
        wait_for("the window's own picture", lambda: shows_with_bars(
            window, os.path.join(shots, "window.png"), (0, 0, 800, 600), 800, 600))

        for width, height, box in [(1000, 600, (100, 0, 800, 600)), (800, 700, (0, 50, 800, 600)),
                                   (1280, 720, (160, 0, 960, 720)), (800, 600, (0, 0, 800, 600))]:
            subprocess.run(["xdotool", "windowsize", window, str(width), str(height)], check=True)
            wait_for("the window resized to %d x %d" % (width, height),
                     lambda: (size(window) == (width, height), size(window)))
            wait_for("the picture in %s of the %d x %d window, black round it" % (box, width, height),
                     lambda: shows_with_bars(window, os.path.join(shots, "%dx%d.png" % (width, height)),
                                             box, width, height))

        full_screen(game, shots)
        quit_with_escape(game)
    finally:
        game.kill()
    print("ok; pictures in", shots)


if __name__ == "__main__":
    with private_display("%dx%dx24" % SCREEN):
        main(os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else "build"))
